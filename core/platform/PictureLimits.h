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

/** Canvases up to this many pixels (4 MiB of colour pixels, cheap to fill) may be painted as sparsely as
    their file likes.
*/
constexpr std::int64_t maxSparseCanvasPixels = 1024 * 1024;

/** A larger canvas needs its data to describe at least this share (1 in N) of its pixels. */
constexpr std::int64_t minCanvasCoverageDivisor = 16;

/** False for a canvas beyond maxSparseCanvasPixels of which the data describes fewer than one pixel in
    minCanvasCoverageDivisor: a format that places a small frame on a stated canvas (or lets the data end
    early) would otherwise turn a few hundred bytes into a huge, almost empty picture. Such a file is
    refused as "not a picture"; real pictures cover their canvas.
*/
constexpr bool isCanvasCoveredEnough (std::int64_t canvasPixels, std::int64_t describedPixels) noexcept
{
    return canvasPixels <= maxSparseCanvasPixels || describedPixels >= canvasPixels / minCanvasCoverageDivisor;
}

//==============================================================================
/** The pixel bytes one read of outside bytes (a property set, a layer stack, a preset, an archive lookup)
    may allocate in total, all its pictures and masks together: a 48-megapixel photo (192 MiB of colour
    pixels) with four layer pictures of its size, or the largest picture the stored forms keep
    (16384 x 16384) on its own. A crafted file of a few hundred bytes can claim several such pictures.
*/
constexpr std::int64_t maxPixelBytesPerRead = (std::int64_t) 1 << 30;

/** Opens the pixel budget of one read of outside bytes on the calling thread for its lifetime. A budget
    opened while another is open on the same thread joins it: a stack read inside a card read is one read.
    Readers that allocate pixels for outside bytes claim them first (claimPixelBytes) and refuse the
    picture when the claim fails.
*/
class ScopedPixelBudget
{
public:
    /** limitBytes is the read's budget; the program keeps maxPixelBytesPerRead. A smaller one lets a fuzz
        harness keep its pictures small. A nested budget keeps the limit of the outermost one.
    */
    explicit ScopedPixelBudget (std::int64_t limitBytes = maxPixelBytesPerRead) noexcept;
    ~ScopedPixelBudget();

    /** True when a claim was refused since the read began: the read is incomplete. */
    bool wasExceeded() const noexcept;

    ScopedPixelBudget (const ScopedPixelBudget&) = delete;
    ScopedPixelBudget& operator= (const ScopedPixelBudget&) = delete;
};

/** Takes numBytes from the budget open on this thread; false, taking nothing, when that would pass its
    limit (or numBytes is negative). True when no budget is open: a picture read on its own is limited by
    its own caps.
*/
bool claimPixelBytes (std::int64_t numBytes) noexcept;

/** The limit of the budget open on this thread, maxPixelBytesPerRead when none is: the most a decoder's
    own working memory for one picture may take.
*/
std::int64_t pixelBytesPerReadLimit() noexcept;

//==============================================================================
/** numBytes uninitialised bytes (array new, so a buffer may take them over), or null when the allocation
    fails (no exception).
*/
inline std::unique_ptr<std::uint8_t[]> allocatePictureBytes (std::size_t numBytes) noexcept
{
    std::unique_ptr<std::uint8_t[]> bytes (new (std::nothrow) std::uint8_t[numBytes == 0 ? 1 : numBytes]);
    adviseLargePixelBlock (bytes.get(), numBytes);
    return bytes;
}
