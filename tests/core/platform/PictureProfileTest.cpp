// Embedded colour profiles are converted to sRGB; sRGB and untagged pictures are left alone.
#include "tests/core/platform/PictureTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
    // One pixel per swatch, mixing strong colours with greys and near black and white. The last
    // one is partly transparent, so a lost or altered alpha shows up as well.
    FixturePicture makeProfileSwatches()
    {
        FixturePicture p (8, 1);
        const std::uint8_t colours[8][3] = { { 0, 200, 0 }, { 200, 30, 40 }, { 30, 60, 220 }, { 128, 128, 128 },
                                             { 250, 250, 250 }, { 10, 10, 10 }, { 255, 0, 0 }, { 90, 160, 210 } };
        for (int x = 0; x < 8; ++x)
            p.set (x, 0, colours[x][0], colours[x][1], colours[x][2], (std::uint8_t) (x == 7 ? 99 : 255));
        return p;
    }

    // Works out what the reader should deliver. Only row 0 is converted, so the picture must be
    // one pixel high. The result starts as a copy, so whatever the conversion does not write keeps
    // its source value.
    FixturePicture convertedBy (const FixturePicture& picture, const juce::MemoryBlock& profile)
    {
        auto expected = picture;
        for (int x = 0; x < picture.width; ++x)
            convertWithLittleCms (profile, picture.at (x, 0), expected.at (x, 0));
        return expected;
    }

    // Compares alpha along with the colours. Both pictures must have the same size, as the index
    // runs over a and is used on b. The bytes are widened to int before subtracting, so 10 - 250
    // gives -240 and not a wrapped value.
    int largestDifference (const FixturePicture& a, const FixturePicture& b)
    {
        int largest = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i)
            largest = std::max (largest, std::abs (a.rgba[i] - b.rgba[i]));
        return largest;
    }
}

TEST (PictureProfiles, WideGamutPicturesComeBackInSrgb)
{
    const auto swatches = makeProfileSwatches();
    const auto profile = makeWideGamutProfile();
    const auto expected = convertedBy (swatches, profile);
    // Without this check a reader that ignores the profile could pass. The difference must exceed
    // 40, well above the tolerances of 1 and 8 used below.
    ASSERT_GT (largestDifference (swatches, expected), 40) << "the profile must make a visible difference";

    PngOptions png;
    png.iccProfile = profile;
    EXPECT_TRUE (picturesMatch (decodeBytes (writePng (swatches, png)), expected, 1)) << "PNG";

    TiffOptions tiff;
    // picturesMatch wants alpha exact and the last swatch has 99, so the TIFF must store alpha.
    // Unassociated means that the colours are not multiplied by it.
    tiff.alpha = TiffOptions::Alpha::unassociated;
    tiff.iccProfile = profile;
    EXPECT_TRUE (picturesMatch (decodeBytes (writeTiff (swatches, tiff)), expected, 1)) << "TIFF";

    PsdOptions psd;
    psd.alpha = true;
    psd.iccProfile = profile;
    EXPECT_TRUE (picturesMatch (decodeBytes (writePsd (swatches, psd)), expected, 1)) << "PSD";

    // JPEG is lossy: flat blocks of each swatch, compared at their centres.
    FixturePicture blocks (64, 8), expectedBlocks (64, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x)
        {
            // Each swatch becomes a block 8 pixels wide: columns 16 to 23 take swatch 2. Only the
            // three colour bytes are copied, because JPEG has no alpha and the block must be
            // opaque.
            std::memcpy (blocks.at (x, y), swatches.at (x / 8, 0), 3);
            blocks.at (x, y)[3] = 255;
        }

    JpegOptions jpeg;
    jpeg.iccProfile = profile;
    const auto decoded = decodeBytes (writeJpeg (blocks, jpeg));
    ASSERT_TRUE (decoded.isDecoded());
    for (int s = 0; s < 8; ++s)
    {
        // Swatch 3 is read at x = 3 * 8 + 4 = 28, in the middle of its block.
        const auto* d = pixelOf (decoded, s * 8 + 4, 4);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR (d[c + 1], expected.at (s, 0)[c], 8) << "JPEG swatch " << s << " channel " << c;
    }
}

TEST (PictureProfiles, SrgbTaggedAndUntaggedPicturesAreUnchanged)
{
    const auto swatches = makeProfileSwatches();

    PngOptions tagged;
    tagged.iccProfile = makeSrgbProfile();
    // Tolerance 0 is deliberate here: a needless conversion that moves a single value by 1 would
    // fail.
    EXPECT_TRUE (picturesMatch (decodeBytes (writePng (swatches, tagged)), swatches, 0)) << "sRGB-tagged PNG";
    EXPECT_TRUE (picturesMatch (decodeBytes (writePng (swatches)), swatches, 0)) << "untagged PNG";

    TiffOptions tiff;
    tiff.alpha = TiffOptions::Alpha::unassociated;
    tiff.iccProfile = makeSrgbProfile();
    EXPECT_TRUE (picturesMatch (decodeBytes (writeTiff (swatches, tiff)), swatches, 0)) << "sRGB-tagged TIFF";
}

TEST (PictureProfiles, ProfileThatDoesNotFitThePictureIsIgnored)
{
    // An RGB profile on a grey picture cannot describe it: the grey stays as it is.
    FixturePicture grey (6, 1);
    // Six greys from 0 to 200 in steps of 40, with equal channels, so the same picture serves for
    // the grey and the RGB file.
    for (int x = 0; x < 6; ++x)
        grey.set (x, 0, (std::uint8_t) (x * 40), (std::uint8_t) (x * 40), (std::uint8_t) (x * 40));

    TiffOptions tiff;
    tiff.greyscale = true;
    tiff.iccProfile = makeWideGamutProfile();
    EXPECT_TRUE (picturesMatch (decodeBytes (writeTiff (grey, tiff)), grey, 0));

    // Garbage where the profile should be.
    tiff.greyscale = false;
    // 300 zero bytes are longer than the 128-byte ICC header but lack the signature that a profile
    // must carry. The picture must still decode, with its pixels untouched.
    tiff.iccProfile = juce::MemoryBlock (300, true);
    EXPECT_TRUE (picturesMatch (decodeBytes (writeTiff (grey, tiff)), grey, 0));
}
