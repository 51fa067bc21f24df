// Helpers shared by the content-archive tests. Test thread.
#pragma once

#include "core/archive/ContentArchive.h"
#include "tests/support/ContentArchiveFixture.h"

#include <cstdint>
#include <memory>
#include <vector>

/** A stream source over a copy of the bytes: a new stream at every call, as the application's source. */
inline ContentArchive::StreamSource memorySource (const juce::MemoryBlock& bytes)
{
    auto shared = std::make_shared<const juce::MemoryBlock> (bytes);
    return [shared] { return std::make_unique<juce::MemoryInputStream> (*shared, false); };
}

/** The fields of a packed picture's header and its two parts, assembled as they are given, so tests can
    state any header, sound or not.
*/
struct PackedItem
{
    std::int32_t version = 1;
    std::uint32_t width = 0, height = 0;
    juce::MemoryBlock colour;                // a picture file
    juce::MemoryBlock alpha;                 // already compressed
    bool overrideSizes = false;
    std::uint32_t colourSize = 0, alphaSize = 0;

    juce::MemoryBlock build() const
    {
        juce::MemoryOutputStream out;
        out.write ("QLPK", 4);
        out.writeInt (version);
        out.writeInt ((int) width);
        out.writeInt ((int) height);
        out.writeInt ((int) (overrideSizes ? colourSize : (std::uint32_t) colour.getSize()));
        out.writeInt ((int) (overrideSizes ? alphaSize : (std::uint32_t) alpha.getSize()));
        out << colour << alpha;
        return out.getMemoryBlock();
    }
};

/** zlib of the plane with every row stored as its difference from the row above. */
inline juce::MemoryBlock compressAlphaRows (std::vector<std::uint8_t> plane, size_t width)
{
    for (size_t i = plane.size(); i-- > width;)
        plane[i] = (std::uint8_t) (plane[i] - plane[i - width]);

    juce::MemoryOutputStream out;
    {
        juce::GZIPCompressorOutputStream zlib (out, 6);
        zlib.write (plane.data(), plane.size());
        zlib.flush();
    }
    return out.getMemoryBlock();
}

/** An opaque picture whose pixels all differ, so a decoder that mixes up pixels shows it. */
inline juce::Image makeOpaqueTestPicture (int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (40 + 50 * x), (juce::uint8) (200 - 60 * y), (juce::uint8) (17 * (x + y) + 3)));

    return image;
}
