#include "core/platform/FormatEncoders.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "core/platform/JpegLibrarySupport.h"

namespace
{
    constexpr std::size_t outputBufferSize = 16384;

    // The compressed bytes go through a fixed buffer into the output stream; a stream that refuses them
    // ends the compression through the error handler.
    struct StreamDestination
    {
        jpeg_destination_mgr pub;
        juce::OutputStream* out;
        JOCTET buffer[outputBufferSize];
    };

    void initDestination (j_compress_ptr cinfo)
    {
        auto* dest = reinterpret_cast<StreamDestination*> (cinfo->dest);
        dest->pub.next_output_byte = dest->buffer;
        dest->pub.free_in_buffer = outputBufferSize;
    }

    boolean emptyOutputBuffer (j_compress_ptr cinfo)
    {
        auto* dest = reinterpret_cast<StreamDestination*> (cinfo->dest);

        if (! dest->out->write (dest->buffer, outputBufferSize))
            jumpOnJpegError (reinterpret_cast<j_common_ptr> (cinfo));

        initDestination (cinfo);
        return TRUE;
    }

    void termDestination (j_compress_ptr cinfo)
    {
        auto* dest = reinterpret_cast<StreamDestination*> (cinfo->dest);
        const auto used = outputBufferSize - dest->pub.free_in_buffer;

        if (used > 0 && ! dest->out->write (dest->buffer, used))
            jumpOnJpegError (reinterpret_cast<j_common_ptr> (cinfo));
    }

    bool isWritableMarker (const JpegMarker& marker) noexcept
    {
        const bool knownCode = (marker.code >= JPEG_APP0 && marker.code <= JPEG_APP0 + 15) || marker.code == JPEG_COM;
        return knownCode && marker.payload.getSize() <= 65533;
    }

    J_COLOR_SPACE getInputColourSpace (EncoderSampleOrder order) noexcept
    {
        switch (order)
        {
            case EncoderSampleOrder::rgb:   return JCS_RGB;
            case EncoderSampleOrder::rgba:  return JCS_EXT_RGBA;
            case EncoderSampleOrder::argb:  return JCS_EXT_ARGB;
        }
        return JCS_RGB;
    }

    struct JpegEncodeJob
    {
        const EncoderRows* rows = nullptr;
        const JpegSettings* settings = nullptr;
        StreamDestination* destination = nullptr;
        std::uint8_t* scratch = nullptr;
        bool written = false;
    };

    // This frame holds only C objects: the error handler's longjmp crosses libjpeg's frames and this one,
    // never a C++ frame with something to destroy. (getRow is called here but never jumps.)
    void runJpegEncode (JpegEncodeJob& job)
    {
        jpeg_compress_struct cinfo;
        JpegErrorManager errors;

        cinfo.err = makeQuietJumpingErrors (errors);

        if (setjmp (errors.jump) != 0)
        {
            jpeg_destroy_compress (&cinfo);
            job.written = false;
            return;
        }

        jpeg_create_compress (&cinfo);

        job.destination->pub.init_destination = initDestination;
        job.destination->pub.empty_output_buffer = emptyOutputBuffer;
        job.destination->pub.term_destination = termDestination;
        cinfo.dest = &job.destination->pub;

        const EncoderRows& rows = *job.rows;
        const JpegSettings& settings = *job.settings;

        cinfo.image_width = (JDIMENSION) rows.width;
        cinfo.image_height = (JDIMENSION) rows.height;
        cinfo.input_components = getEncoderChannels (rows.order);
        cinfo.in_color_space = getInputColourSpace (rows.order);

        jpeg_set_defaults (&cinfo);

        // After the defaults, which would otherwise reset them.
        cinfo.write_JFIF_header = TRUE;
        cinfo.density_unit = 1;
        cinfo.X_density = (UINT16) settings.densityX;
        cinfo.Y_density = (UINT16) settings.densityY;
        cinfo.dct_method = JDCT_FLOAT;
        cinfo.optimize_coding = TRUE;

        jpeg_set_quality (&cinfo, settings.quality < 1 ? 1 : (settings.quality > 100 ? 100 : settings.quality), TRUE);

        if (settings.fullChroma)
        {
            cinfo.comp_info[0].h_samp_factor = 1;
            cinfo.comp_info[0].v_samp_factor = 1;
        }

        jpeg_start_compress (&cinfo, TRUE);

        for (const auto& marker : settings.markers)
        {
            if (! isWritableMarker (marker))
                jumpOnJpegError (reinterpret_cast<j_common_ptr> (&cinfo));

            jpeg_write_marker (&cinfo, marker.code, static_cast<const JOCTET*> (marker.payload.getData()),
                               (unsigned int) marker.payload.getSize());
        }

        while (cinfo.next_scanline < cinfo.image_height)
        {
            auto* row = const_cast<JSAMPLE*> (rows.getRow ((int) cinfo.next_scanline, job.scratch));
            jpeg_write_scanlines (&cinfo, &row, 1);
        }

        jpeg_finish_compress (&cinfo);
        jpeg_destroy_compress (&cinfo);
        job.written = true;
    }
}

int getJpegLibraryQuality (float quality) noexcept
{
    const float q = quality < 0.0f || ! std::isfinite (quality) ? 0.85f : quality;
    return juce::jlimit (1, 100, (int) std::lround (q * 100.0f));
}

bool encodeJpeg (const EncoderRows& rows, const JpegSettings& settings, juce::OutputStream& out)
{
    if (! rows.isValid() || rows.width > JPEG_MAX_DIMENSION || rows.height > JPEG_MAX_DIMENSION)
        return false;

    std::vector<std::uint8_t> scratch ((std::size_t) rows.width * 4);
    auto destination = std::make_unique<StreamDestination>();
    destination->out = &out;

    JpegEncodeJob job;
    job.rows = &rows;
    job.settings = &settings;
    job.destination = destination.get();
    job.scratch = scratch.data();

    runJpegEncode (job);
    return job.written;
}
