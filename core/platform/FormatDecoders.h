#pragma once

#include "core/platform/DecodedRaster.h"

#include <cstddef>
#include <cstdint>

// One decoder per picture format, each in its own file, all fed the file's bytes. Each gives a raster in
// the file's own colour model, or notAPicture for bytes it cannot decode (damaged, truncated beyond what
// the library recovers, or larger than the picture limits), or outOfMemory. None of them throws, exits or
// writes to the console. Any thread.

DecodeResult decodeJpeg (const std::uint8_t* data, std::size_t size);
DecodeResult decodePng (const std::uint8_t* data, std::size_t size);
DecodeResult decodeTiff (const std::uint8_t* data, std::size_t size);
DecodeResult decodeJpeg2000 (const std::uint8_t* data, std::size_t size);
DecodeResult decodeGif (const std::uint8_t* data, std::size_t size);
DecodeResult decodeBmp (const std::uint8_t* data, std::size_t size);
DecodeResult decodePsd (const std::uint8_t* data, std::size_t size);

/** 16-bit sample to 8 bits, rounded to the nearest. */
constexpr std::uint8_t roundSample16 (unsigned v) noexcept
{
    return (std::uint8_t) ((v + 128) / 257);
}
