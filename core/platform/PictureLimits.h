#pragma once

#include "core/platform/MemoryAdvice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

// Size limits and allocation shared by the picture decoders. Any thread.

/** The longest side a decoded picture may have. */
constexpr std::int64_t maxPictureSide = 65535;

/** The most pixels a decoded picture may have. */
constexpr std::int64_t maxPicturePixels = 400 * 1000 * 1000;

/** True when a picture of this size may be decoded: both sides at least 1 and within the limits. A header
    that claims more is treated as "not a picture" before anything is allocated.
*/
inline bool isPictureSizeAllowed (std::int64_t width, std::int64_t height) noexcept
{
    return width >= 1 && height >= 1 && width <= maxPictureSide && height <= maxPictureSide
        && width * height <= maxPicturePixels;
}

/** numBytes uninitialised bytes (array new, so a buffer may take them over), or null when the allocation
    fails (no exception).
*/
inline std::unique_ptr<std::uint8_t[]> allocatePictureBytes (std::size_t numBytes) noexcept
{
    std::unique_ptr<std::uint8_t[]> bytes (new (std::nothrow) std::uint8_t[numBytes == 0 ? 1 : numBytes]);
    adviseLargePixelBlock (bytes.get(), numBytes);
    return bytes;
}
