#pragma once

// Helpers for the image buffer tests. Message thread (tests).

#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "tests/support/SamePixels.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <vector>

/** Holds the one reference a test got from a constructor or loader, and releases it at the end. */
template <typename ImageType>
struct HeldImage
{
    explicit HeldImage (ImageType* i = nullptr) : image (i) {}
    ~HeldImage()                                 { if (image != nullptr) image->release(); }
    HeldImage (const HeldImage&) = delete;
    HeldImage& operator= (const HeldImage&) = delete;

    ImageType* operator->() const                { return image; }
    ImageType& operator*() const                 { return *image; }
    ImageType* get() const                       { return image; }
    explicit operator bool() const               { return image != nullptr; }

    ImageType* image;
};

using HeldRgba = HeldImage<SxImageRgbaBytes>;
using HeldAlpha = HeldImage<SxImageAlphaByte>;

/** A buffer whose pixel bytes are all different, so a misplaced byte shows. */
inline SxImageRgbaBytes* makePatternImage (int width, int height, int seed = 0)
{
    auto* image = new SxImageRgbaBytes (width, height);

    for (size_t i = 0; i < image->getNumBytes(); ++i)
        image->pixels[i] = (std::uint8_t) ((i * 7 + (size_t) seed * 13 + 1) & 0xff);

    return image;
}

/** The zlib form (with header) of some bytes, as the stored image forms hold them. */
inline juce::MemoryBlock zlibCompress (const void* data, size_t size, int level = 9)
{
    juce::MemoryOutputStream out;

    {
        juce::GZIPCompressorOutputStream zlib (out, level);
        zlib.write (data, size);
        zlib.flush();
    }

    return out.getMemoryBlock();
}

/** Flag byte, int16 width, int16 height, then the given pixel bytes, as the compressed forms hold them. */
inline std::vector<std::uint8_t> makeImagePayload (std::uint8_t flag, int width, int height,
                                                   const std::vector<std::uint8_t>& pixelBytes)
{
    std::vector<std::uint8_t> payload { flag,
                                        (std::uint8_t) (width & 0xff), (std::uint8_t) ((width >> 8) & 0xff),
                                        (std::uint8_t) (height & 0xff), (std::uint8_t) ((height >> 8) & 0xff) };
    payload.insert (payload.end(), pixelBytes.begin(), pixelBytes.end());
    return payload;
}
