// Comparing decoded pictures with the pictures the fixtures were written from. Test thread.
#pragma once

#include "core/platform/PictureReader.h"
#include "core/platform/PlatformPicture.h"
#include "tests/core/platform/PictureFixtureWriters.h"

#include <gtest/gtest.h>

#include <cstdlib>

/** The decoded pixel (x, y) as alpha, red, green, blue. */
inline const std::uint8_t* pixelOf (const PlatformPicture& picture, int x, int y)
{
    return picture.pixels.get() + ((std::size_t) y * (std::size_t) picture.width + (std::size_t) x) * 4;
}

/** Every pixel within tolerance of the fixture (alpha exact unless alphaTolerance says otherwise). */
inline ::testing::AssertionResult picturesMatch (const PlatformPicture& decoded, const FixturePicture& expected,
                                                 int tolerance, int alphaTolerance = 0)
{
    if (! decoded.isDecoded())
        return ::testing::AssertionFailure() << "not decoded, status " << (int) decoded.status;

    if (decoded.width != expected.width || decoded.height != expected.height)
        return ::testing::AssertionFailure() << "size " << decoded.width << " x " << decoded.height << ", expected "
                                             << expected.width << " x " << expected.height;

    for (int y = 0; y < expected.height; ++y)
    {
        for (int x = 0; x < expected.width; ++x)
        {
            const auto* d = pixelOf (decoded, x, y);
            const auto* e = expected.at (x, y);

            const bool ok = std::abs (d[0] - e[3]) <= alphaTolerance && std::abs (d[1] - e[0]) <= tolerance
                         && std::abs (d[2] - e[1]) <= tolerance && std::abs (d[3] - e[2]) <= tolerance;
            if (! ok)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is ARGB (" << (int) d[0] << ", "
                                                     << (int) d[1] << ", " << (int) d[2] << ", " << (int) d[3] << "), expected ("
                                                     << (int) e[3] << ", " << (int) e[0] << ", " << (int) e[1] << ", "
                                                     << (int) e[2] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

/** The data road on bytes held in memory. */
inline PlatformPicture decodeBytes (const juce::MemoryBlock& bytes)
{
    return decodePictureData (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
}
