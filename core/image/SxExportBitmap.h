#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// What a buffer hands to the picture writers: a plain view of its pixels. Plain record; any thread.

/** width x height pixels of four bytes in memory order alpha, red, green, blue, straight (not premultiplied)
    colour, rowBytes apart, top row first. The pixels are either an owned copy (ownedPixels set; the view
    lives on its own) or borrowed from the buffer (ownedPixels null; the buffer must outlive the view and
    keep its pixels unchanged while a writer reads them).
*/
struct SxExportBitmap
{
    int width = 0;
    int height = 0;
    std::size_t rowBytes = 0;
    const std::uint8_t* pixels = nullptr;
    std::unique_ptr<std::uint8_t[]> ownedPixels;

    bool ownsPixels() const noexcept        { return ownedPixels != nullptr; }
};
