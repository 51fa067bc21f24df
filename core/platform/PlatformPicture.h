#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

// The picture that the reading layer hands out: what SxImageRgbaBytes is made from. Plain record; any thread.

/** How a picture read ended. */
enum class PictureReadStatus
{
    decoded,      // pixels hold the picture
    unreadable,   // the file is missing, a folder, or could not be read
    notAPicture,  // nothing decodes the bytes, they are damaged past recovery, or the picture is too large
    outOfMemory   // the pixels could not be allocated
};

/** A decoded picture: width x height pixels of four bytes, in memory order alpha, red, green, blue, straight
    colour, rows packed top to bottom, already turned upright and converted to sRGB. Besides the pixels it
    carries the file's resolution and its camera data.
*/
struct PlatformPicture
{
    PictureReadStatus status = PictureReadStatus::notAPicture;
    int width = 0;
    int height = 0;
    std::unique_ptr<std::uint8_t[]> pixels;  // width * height * 4 bytes when status is decoded, else null

    double dpiX = 0.0;  // horizontal dots per inch; 0 when the file gives none
    double dpiY = 0.0;  // vertical dots per inch; 0 when the file gives none

    /** The file's EXIF block in its TIFF form (byte-order mark first, no "Exif" prefix), with the
        orientation set to 1 because the pixels are upright; empty when the file has no camera data.
    */
    juce::MemoryBlock exif;

    bool isDecoded() const noexcept     { return status == PictureReadStatus::decoded && pixels != nullptr; }

    static PlatformPicture failure (PictureReadStatus why)
    {
        PlatformPicture p;
        p.status = why;
        return p;
    }
};
