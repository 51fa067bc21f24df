/*
 * Encodes 8-bit rows as a JP2 file in memory, either lossless or at a target compression ratio.
 * The interleaved rows are first split into one openjpeg plane per channel. openjpeg then writes
 * through callbacks into a seekable buffer, and that buffer is appended to the caller's block once
 * the whole run has succeeded.
 */
#include "core/platform/FormatEncoders.h"

#include "core/platform/SeekableMemoryOutput.h"

#include <algorithm>
#include <vector>

#include "core/platform/OpenJpegSupport.h"

namespace
{
    // openjpeg expects the full count back, or -1 as its sign of failure.
    OPJ_SIZE_T writeOutput (void* data, OPJ_SIZE_T count, void* user)
    {
        return static_cast<SeekableMemoryOutput*> (user)->write (data, count) ? count : (OPJ_SIZE_T) -1;
    }

    OPJ_OFF_T skipOutput (OPJ_OFF_T count, void* user)
    {
        auto* m = static_cast<SeekableMemoryOutput*> (user);
        // Relative to the current position and possibly negative; a target before the start fails
        // instead of wrapping to a huge unsigned offset.
        const auto target = (std::int64_t) m->position + (std::int64_t) count;
        return target >= 0 && m->seek ((std::uint64_t) target) ? count : -1;
    }

    OPJ_BOOL seekOutput (OPJ_OFF_T offset, void* user)
    {
        return offset >= 0 && static_cast<SeekableMemoryOutput*> (user)->seek ((std::uint64_t) offset) ? OPJ_TRUE : OPJ_FALSE;
    }

    // The wavelet needs at least 2^(levels - 1) pixels on the shorter side; 6 levels is openjpeg's default.
    int getResolutionLevels (int width, int height) noexcept
    {
        int levels = 1;
        // A shorter side of 5 is halved to 2 and then 1, giving 3 levels. A side of 1 keeps the
        // single level, and 60 reaches the cap of 6.
        for (int side = std::min (width, height); side >= 2 && levels < 6; side /= 2)
            ++levels;
        return levels;
    }

    // Each component plane takes the samples of one channel of every row.
    void fillComponents (const EncoderRows& rows, opj_image_t& image)
    {
        const int channels = getEncoderChannels (rows.order);
        // Four bytes a pixel is room for the widest sample order.
        std::vector<std::uint8_t> scratch ((std::size_t) rows.width * 4);

        // File component c (red, green, blue, alpha) is sample sourceOf[c] of a pixel.
        static constexpr int fromArgb[4] = { 1, 2, 3, 0 };
        // Serves three-channel rows too: they have no fourth component, so the last entry goes
        // unused.
        static constexpr int fromRgba[4] = { 0, 1, 2, 3 };
        const int* sourceOf = rows.order == EncoderSampleOrder::argb ? fromArgb : fromRgba;

        for (int y = 0; y < rows.height; ++y)
        {
            const auto* row = rows.getRow (y, scratch.data());
            const auto offset = (std::size_t) y * (std::size_t) rows.width;

            for (OPJ_UINT32 c = 0; c < image.numcomps; ++c)
            {
                OPJ_INT32* plane = image.comps[c].data + offset;
                const auto* sample = row + sourceOf[c];

                for (int x = 0; x < rows.width; ++x, sample += channels)
                    plane[x] = *sample;
            }
        }
    }
}

bool encodeJpeg2000 (const EncoderRows& rows, const Jpeg2000Settings& settings, juce::MemoryBlock& out)
{
    if (! rows.isValid())
        return false;

    const int numComponents = getEncoderChannels (rows.order);

    opj_image_cmptparm_t componentParameters[4] {};
    for (int c = 0; c < numComponents; ++c)
    {
        auto& p = componentParameters[c];
        p.dx = p.dy = 1;
        p.w = (OPJ_UINT32) rows.width;
        p.h = (OPJ_UINT32) rows.height;
        p.prec = 8;
        p.sgnd = 0;
    }

    OpenJpegParts parts;
    parts.image = opj_image_create ((OPJ_UINT32) numComponents, componentParameters, OPJ_CLRSPC_SRGB);
    if (parts.image == nullptr)
        return false;

    // Creating the image sizes the planes but does not set its extent on the reference grid, which
    // the encoder works from.
    parts.image->x0 = parts.image->y0 = 0;
    parts.image->x1 = (OPJ_UINT32) rows.width;
    parts.image->y1 = (OPJ_UINT32) rows.height;

    if (numComponents == 4)
        parts.image->comps[3].alpha = 1;  // written as an opacity channel definition

    fillComponents (rows, *parts.image);

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters (&parameters);
    parameters.tcp_numlayers = 1;
    // Makes openjpeg follow the ratios in tcp_rates.
    parameters.cp_disto_alloc = 1;
    parameters.tcp_mct = 1;  // the colour transform over red, green and blue
    parameters.numresolution = getResolutionLevels (rows.width, rows.height);

    if (settings.lossless)
    {
        // Selects the reversible integer wavelet; the other branch takes the irreversible one,
        // which loses precision even without a rate limit.
        parameters.irreversible = 0;
        parameters.tcp_rates[0] = 0.0f;  // no rate limit: every bit is kept
    }
    else
    {
        parameters.irreversible = 1;
        // A ratio of 20 asks for about a twentieth of the raw size. Values below 1 would ask for
        // more than the raw size and are raised to 1.
        parameters.tcp_rates[0] = std::max (1.0f, settings.compressionRatio);
    }

    parts.codec = opj_create_compress (OPJ_CODEC_JP2);
    if (parts.codec == nullptr)
        return false;

    silenceOpenJpegMessages (parts.codec);

    if (! opj_setup_encoder (parts.codec, &parameters, parts.image))
        return false;

    opj_codec_set_threads (parts.codec, juce::jlimit (1, 8, juce::SystemStats::getNumCpus()));

    SeekableMemoryOutput output;
    parts.stream = opj_stream_create (OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    if (parts.stream == nullptr)
        return false;

    opj_stream_set_user_data (parts.stream, &output, nullptr);
    opj_stream_set_write_function (parts.stream, writeOutput);
    opj_stream_set_skip_function (parts.stream, skipOutput);
    opj_stream_set_seek_function (parts.stream, seekOutput);

    // The calls must run in this order, and the first failure stops the chain. Finishing goes back
    // to fill in the codestream box's length, which is why the output has to be seekable.
    if (! opj_start_compress (parts.codec, parts.image, parts.stream)
        || ! opj_encode (parts.codec, parts.stream)
        || ! opj_end_compress (parts.codec, parts.stream))
        return false;

    // Appended, so what out held before stays in front; the failing paths above leave it
    // untouched.
    out.append (output.bytes.getData(), (std::size_t) output.size);
    return true;
}
