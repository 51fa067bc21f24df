#pragma once

#include <openjpeg.h>

/**
    What the JPEG 2000 decoder and encoder share around openjpeg: the codec, stream and picture of one job,
    released together whatever way the job ends, and a codec that prints nothing.

    Thread: any (one set per job).
*/
struct OpenJpegParts
{
    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;

    OpenJpegParts() = default;
    OpenJpegParts (const OpenJpegParts&) = delete;
    OpenJpegParts& operator= (const OpenJpegParts&) = delete;

    ~OpenJpegParts()
    {
        if (image != nullptr)   opj_image_destroy (image);
        if (stream != nullptr)  opj_stream_destroy (stream);
        if (codec != nullptr)   opj_destroy_codec (codec);
    }
};

/** Errors are reported by the calls' results; openjpeg's own messages would only go to the terminal. */
inline void silenceOpenJpegMessages (opj_codec_t* codec)
{
    const auto ignore = [] (const char*, void*) {};
    opj_set_info_handler (codec, ignore, nullptr);
    opj_set_warning_handler (codec, ignore, nullptr);
    opj_set_error_handler (codec, ignore, nullptr);
}
