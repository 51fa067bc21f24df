#pragma once

#include "core/platform/DecodedRaster.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// One decoder per picture format, each in its own file, all fed the file's bytes. Each gives a raster in
// the file's own colour model, or notAPicture for bytes it cannot decode (damaged, truncated beyond what
// the library recovers, or larger than the picture limits), or outOfMemory. None of them throws, exits or
// writes to the console. Any thread.

DecodeResult decodeJpeg (const std::uint8_t* data, std::size_t size);

/** A JPEG decoded at 1/2, 1/4 or 1/8 of its size by the library itself (ceil (width / d) x ceil (height / d)),
    much faster than decoding it whole and reducing it; any other scaleDenominator decodes it whole.
*/
DecodeResult decodeJpegReduced (const std::uint8_t* data, std::size_t size, int scaleDenominator);
DecodeResult decodePng (const std::uint8_t* data, std::size_t size);
DecodeResult decodeTiff (const std::uint8_t* data, std::size_t size);
DecodeResult decodeJpeg2000 (const std::uint8_t* data, std::size_t size);
DecodeResult decodeGif (const std::uint8_t* data, std::size_t size);
DecodeResult decodeBmp (const std::uint8_t* data, std::size_t size);
DecodeResult decodePsd (const std::uint8_t* data, std::size_t size);

/** Runs a decoding job of a C library that may longjmp out of it (libjpeg, libpng), then completes the
    result: the embedded profile the job malloc'd is kept only when the picture decoded and is freed either
    way, and a picture that did not decode leaves an empty raster. The job has the fields data, size,
    raster, status, icc and iccLength.
*/
template <typename Job, typename Run>
DecodeResult runDecodeJob (const std::uint8_t* data, std::size_t size, Run&& run)
{
    DecodeResult result;

    Job job;
    job.data = data;
    job.size = size;
    job.raster = &result.raster;

    run (job);

    if (job.icc != nullptr)
    {
        if (job.status == PictureReadStatus::decoded)
            result.raster.iccProfile.replaceAll (job.icc, job.iccLength);
        std::free (job.icc);
    }

    result.status = job.status;
    if (result.status != PictureReadStatus::decoded)
        result.raster = DecodedRaster();

    return result;
}

/** 16-bit sample to 8 bits, rounded to the nearest. */
constexpr std::uint8_t roundSample16 (unsigned v) noexcept
{
    return (std::uint8_t) ((v + 128) / 257);
}
