// The RAW road end to end: a small DNG written with libtiff, named like a camera file.
#include "tests/core/platform/PictureTestHelpers.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/CameraRawDecoder.h"
#include "core/platform/PictureReader.h"

#include <gtest/gtest.h>

namespace
{
    juce::File scratchFile (const juce::String& name)
    {
        // A name of its own, so that test programs running side by side never share a file.
        return juce::File::getSpecialLocation (juce::File::tempDirectory)
                 .getChildFile ("glintwood-raw-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + "-" + name);
    }

    // Left half dark, right half light, top row band bright red: enough to see size, tones and turning.
    FixturePicture makeScene()
    {
        FixturePicture p (64, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
            {
                if (y < 8)
                    p.set (x, y, 220, 30, 30);
                else if (x < 32)
                    p.set (x, y, 40, 40, 40);
                else
                    p.set (x, y, 200, 200, 200);
            }
        return p;
    }

    int brightness (const std::uint8_t* argb)     { return (argb[1] + argb[2] + argb[3]) / 3; }
}

TEST (CameraRaw, DngNamedNefIsDevelopedThroughTheRawRoad)
{
    const auto file = scratchFile ("scene.nef");
    writeLinearDng (file, makeScene());

    auto* buffer = SxImageRgbaBytes::loadFromFile (file.getFullPathName());
    const auto picture = readPictureFile (file.getFullPathName());
    file.deleteFile();

    ASSERT_NE (buffer, nullptr);
    EXPECT_EQ (buffer->width, 64);
    EXPECT_EQ (buffer->height, 48);
    buffer->release();

    ASSERT_TRUE (picture.isDecoded());
    EXPECT_EQ (pixelOf (picture, 10, 30)[0], 255) << "opaque";
    EXPECT_LT (brightness (pixelOf (picture, 10, 30)), brightness (pixelOf (picture, 50, 30)) - 60) << "dark half darker";

    const auto* band = pixelOf (picture, 32, 3);
    EXPECT_GT (band[1], band[2] + 60) << "red band stays red";
    EXPECT_GT (band[1], band[3] + 60);
}

TEST (CameraRaw, RawOrientationIsAppliedOnce)
{
    // Stored turned a quarter anticlockwise with orientation 6: libraw turns it upright, nothing turns it again.
    const auto upright = makeScene();
    FixturePicture stored (upright.height, upright.width);
    for (int y = 0; y < stored.height; ++y)
        for (int x = 0; x < stored.width; ++x)
            std::memcpy (stored.at (x, y), upright.at (upright.width - 1 - y, x), 4);

    const auto file = scratchFile ("turned.NEF");
    writeLinearDng (file, stored, 6);
    const auto picture = readPictureFile (file.getFullPathName());
    file.deleteFile();

    ASSERT_TRUE (picture.isDecoded());
    EXPECT_EQ (picture.width, 64);
    EXPECT_EQ (picture.height, 48);

    const auto* band = pixelOf (picture, 32, 3);
    EXPECT_GT (band[1], band[3] + 60) << "the red band is on top again";
    EXPECT_LT (brightness (pixelOf (picture, 10, 30)), brightness (pixelOf (picture, 50, 30)) - 60);
}
