// SxImageRgbaBytes: buffers from decoded pictures and from picture files.
#include "core/image/SxImageRgbaBytes.h"

#include "core/platform/PictureReader.h"
#include "core/platform/PlatformPicture.h"

#include <cstring>

// Copies the decoded pixels, leaving the source untouched; an undecoded picture is passed on as 0
// x 0. The block behind picture.pixels must hold at least getNumBytes() bytes.
SxImageRgbaBytes::SxImageRgbaBytes (const PlatformPicture& picture)
    : SxImageRgbaBytes (picture.isDecoded() ? picture.width : 0, picture.isDecoded() ? picture.height : 0)
{
    if (pixels != nullptr)
        std::memcpy (pixels, picture.pixels.get(), getNumBytes());
}

SxImageRgbaBytes::SxImageRgbaBytes (PlatformPicture&& picture)
    : id (takeNextId())
{
    ownsPixels = true;

    if (picture.isDecoded() && picture.width > 0 && picture.height > 0)
    {
        width = picture.width;
        height = picture.height;
        pixels = picture.pixels.release();  // allocated with new[], as this buffer frees its pixels
        // release() has left the source without pixels, so its sides drop to 0 to match.
        picture.width = 0;
        picture.height = 0;
    }
}

// The caller owns the result. Null means the file was unreadable or memory ran out; a file that is
// not a picture gives a default-constructed buffer instead.
SxImageRgbaBytes* SxImageRgbaBytes::loadFromFile (const juce::String& path)
{
    auto picture = readPictureFile (path);

    switch (picture.status)
    {
        case PictureReadStatus::decoded:      return new SxImageRgbaBytes (std::move (picture));
        case PictureReadStatus::notAPicture:  return new SxImageRgbaBytes();
        case PictureReadStatus::unreadable:
        case PictureReadStatus::outOfMemory:  break;
    }

    return nullptr;
}
