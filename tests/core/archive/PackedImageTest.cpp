/*
 * Builds small packed pictures, a colour picture file beside a compressed plane of alpha rows, and
 * checks what the whole decoder, the reduced decoder and the header reader make of them. A test
 * starts from a sound item, may damage one part of it, then builds the bytes and hands them over.
 * Expected pixels are worked out here from the same colour picture and alpha values, so exact
 * comparisons depend on a lossless PNG colour; the JPEG case allows a tolerance instead. Failure
 * is expected as a null image or a false result.
 */
#include "core/archive/PackedImage.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace
{
    // The sides differ so that swapped dimensions show up. Height 3 also leaves a block cut short
    // at the bottom when the picture is reduced by 2 or 4.
    constexpr int packedWidth = 4, packedHeight = 3;

    /** Rows differ from each other, so a decoder that skips the row deltas gets them wrong. */
    const std::vector<std::uint8_t> mixedAlpha {
        255,   0, 128,   1,
          0, 255,  77, 254,
        200, 200,   0, 255,
    };

    // The header claims 4 by 3 whatever the length of the alpha passed in, so a caller can make a
    // plane that is too short by giving fewer than 12 bytes.
    PackedItem soundItem (std::vector<std::uint8_t> alpha = mixedAlpha)
    {
        PackedItem item;
        item.width = packedWidth;
        item.height = packedHeight;
        // PNG keeps the colours exactly, which lets the tests compare decoded pixels without a
        // tolerance.
        item.colour = ContentArchiveFixture::encodePng (makeOpaqueTestPicture (packedWidth, packedHeight));
        item.alpha = compressAlphaRows (std::move (alpha), packedWidth);
        return item;
    }

    juce::Image decode (const juce::MemoryBlock& bytes)
    {
        return decodePackedImage (bytes.getData(), bytes.getSize());
    }

    //==============================================================================
    TEST (DecodePackedImage, PremultipliesTheColourByTheAlphaPlane)
    {
        const auto colour = makeOpaqueTestPicture (packedWidth, packedHeight);
        const auto image = decode (soundItem().build());

        ASSERT_TRUE (image.isValid());
        // The loop below casts the pixel memory to PixelARGB, so any other format would be
        // misread.
        ASSERT_EQ (image.getFormat(), juce::Image::ARGB);
        ASSERT_EQ (image.getWidth(), packedWidth);
        ASSERT_EQ (image.getHeight(), packedHeight);

        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < packedHeight; ++y)
        {
            for (int x = 0; x < packedWidth; ++x)
            {
                // The stored pixel is read directly because getPixelAt would undo the
                // premultiplication, and the rounding being tested would be lost.
                const auto pixel = *reinterpret_cast<const juce::PixelARGB*> (bitmap.getPixelPointer (x, y));
                const auto source = colour.getPixelAt (x, y);
                const unsigned a = mixedAlpha[(size_t) (y * packedWidth + x)];
                // For c = 200 and a = 128 this is (25600 + 127) >> 8 = 100. Full alpha needs its
                // own case: (255 * 255 + 127) >> 8 is 254, so opaque white would come out slightly
                // dark.
                auto expected = [a] (juce::uint8 c) { return a == 0 ? 0u : a == 255 ? (unsigned) c : (c * a + 127) >> 8; };

                EXPECT_EQ (pixel.getAlpha(), a) << x << "," << y;
                EXPECT_EQ (pixel.getRed(), expected (source.getRed())) << x << "," << y;
                EXPECT_EQ (pixel.getGreen(), expected (source.getGreen())) << x << "," << y;
                EXPECT_EQ (pixel.getBlue(), expected (source.getBlue())) << x << "," << y;
            }
        }
    }

    TEST (DecodePackedImage, FullAlphaKeepsTheColourPictureAndZeroAlphaGivesTransparentBlack)
    {
        const auto colour = makeOpaqueTestPicture (packedWidth, packedHeight);
        // The parentheses matter: they make 12 bytes of value 255, where braces would make a list
        // of two elements.
        const auto opaque = decode (soundItem (std::vector<std::uint8_t> (packedWidth * packedHeight, 255)).build());
        const auto clear = decode (soundItem (std::vector<std::uint8_t> (packedWidth * packedHeight, 0)).build());

        ASSERT_TRUE (opaque.isValid());
        ASSERT_TRUE (clear.isValid());

        for (int y = 0; y < packedHeight; ++y)
        {
            for (int x = 0; x < packedWidth; ++x)
            {
                // At full alpha nothing is scaled, so the colours must match to the last bit and
                // getPixelAt is precise enough here.
                EXPECT_EQ (opaque.getPixelAt (x, y).getARGB(), colour.getPixelAt (x, y).getARGB());
                EXPECT_EQ (clear.getPixelAt (x, y).getARGB(), 0u);
            }
        }
    }

    TEST (DecodePackedImage, IgnoresInflatedBytesBeyondThePlane)
    {
        auto alpha = mixedAlpha;
        // The plane needs 4 * 3 = 12 bytes, and this stream inflates to 17. The surplus is intact
        // data, so it tells a decoder that stops at 12 from one that demands an exact length.
        alpha.insert (alpha.end(), { 9, 9, 9, 9, 9 });
        auto item = soundItem();
        item.alpha = compressAlphaRows (alpha, packedWidth);

        EXPECT_TRUE (decode (item.build()).isValid());
    }

    //==============================================================================
    TEST (DecodePackedImage, EveryFailedCheckGivesTheNullImage)
    {
        // Each entry changes a sound item in one respect, so a failure points to one check.
        // Entries with false sizes set both sizes themselves. The alpha size is just one byte too
        // large, to catch an off-by-one bound, and in the last wrapping case 0xffffffe8 + 0 + 24
        // is exactly 0 in 32 bits. The header is tried both wider and lower than the colour
        // picture.
        const struct
        {
            const char* what;
            std::function<void (PackedItem&)> spoil;
        } cases[] = {
            { "version 0",                 [] (PackedItem& p) { p.version = 0; } },
            { "version 2",                 [] (PackedItem& p) { p.version = 2; } },
            { "width 0",                   [] (PackedItem& p) { p.width = 0; } },
            { "width 32769",               [] (PackedItem& p) { p.width = 32769; } },
            { "height 0",                  [] (PackedItem& p) { p.height = 0; } },
            { "height 32769",              [] (PackedItem& p) { p.height = 32769; } },
            { "width not the picture's",   [] (PackedItem& p) { p.width = packedWidth + 1; } },
            { "height not the picture's",  [] (PackedItem& p) { p.height = packedHeight - 1; } },
            { "colour size past the end",  [] (PackedItem& p) { p.overrideSizes = true; p.colourSize = 1u << 20; p.alphaSize = (std::uint32_t) p.alpha.getSize(); } },
            { "alpha size past the end",   [] (PackedItem& p) { p.overrideSizes = true; p.colourSize = (std::uint32_t) p.colour.getSize(); p.alphaSize = (std::uint32_t) p.alpha.getSize() + 1; } },
            // 0xfffffff0 + 0x30 + 24 is 0x38 in 32 bits: a wrapped sum would pass and send the decoder
            // four gigabytes past the item.
            { "sizes wrapping around",     [] (PackedItem& p) { p.overrideSizes = true; p.colourSize = 0xfffffff0u; p.alphaSize = 0x30u; } },
            { "sizes wrapping to zero",    [] (PackedItem& p) { p.overrideSizes = true; p.colourSize = 0xffffffe8u; p.alphaSize = 0u; } },
            { "alpha one byte short",      [] (PackedItem& p) { p.alpha = compressAlphaRows ({ mixedAlpha.begin(), mixedAlpha.end() - 1 }, packedWidth); } },
            { "alpha not zlib",            [] (PackedItem& p) { p.alpha = ContentArchiveFixture::bytesOf ("this is not a zlib stream"); } },
            { "alpha empty",               [] (PackedItem& p) { p.alpha.reset(); } },
            { "colour not a picture",      [] (PackedItem& p) { p.colour = ContentArchiveFixture::bytesOf ("no picture here"); } },
            { "colour empty",              [] (PackedItem& p) { p.colour.reset(); } },
            { "colour picture cut short",  [] (PackedItem& p) { p.colour.setSize (p.colour.getSize() / 2); } },
        };

        for (const auto& c : cases)
        {
            // A fresh item per case keeps one case's damage out of the next.
            auto item = soundItem();
            c.spoil (item);
            // Building comes after the spoiling, so the changed fields and blocks are what end up
            // in the bytes.
            const auto bytes = item.build();
            EXPECT_FALSE (decode (bytes).isValid()) << c.what;
        }
    }

    TEST (DecodePackedImage, TruncatedPackedItemsNeverDecodePastTheirEnd)
    {
        const auto bytes = soundItem().build();

        // The full size is left out because that one decodes. Lengths up to 24 are too short for a
        // packed picture and are tried as picture files; longer ones must fail in the packed
        // route.
        for (size_t size = 0; size < bytes.getSize(); ++size)
        {
            // A heap copy of exactly this size, so reading past it is caught by the address sanitizer.
            juce::HeapBlock<char> copy (juce::jmax<size_t> (size, 1));
            // The block has at least one byte even for size 0, because memcpy needs valid pointers
            // also when it copies nothing. The decoder is still told the true size.
            std::memcpy (copy.get(), bytes.getData(), size);
            EXPECT_FALSE (decodePackedImage (copy.get(), size).isValid()) << size;
        }
    }

    //==============================================================================
    TEST (DecodePackedImage, ShortOrUntaggedItemsArePlainPictureFiles)
    {
        // A null pointer must be refused even when the size claims there is data, and a valid
        // pointer must be refused when the size is 0.
        EXPECT_FALSE (decodePackedImage (nullptr, 10).isValid());

        const auto png = ContentArchiveFixture::encodePng (makeOpaqueTestPicture (packedWidth, packedHeight));
        EXPECT_FALSE (decodePackedImage (png.getData(), 0).isValid());

        const auto plain = decode (png);
        ASSERT_TRUE (plain.isValid());
        EXPECT_EQ (plain.getWidth(), packedWidth);
        EXPECT_EQ (plain.getPixelAt (2, 1).getARGB(), makeOpaqueTestPicture (packedWidth, packedHeight).getPixelAt (2, 1).getARGB());

        // The tag with a header of 24 bytes and nothing more: too short for a packed picture, so it is read
        // as a picture file, which it is not.
        auto header = soundItem().build();
        header.setSize (24);
        EXPECT_FALSE (decode (header).isValid());

        // Four bytes are fewer than the 24 of a header, so no header field may be read from them.
        EXPECT_FALSE (decode (ContentArchiveFixture::bytesOf ("QLPK")).isValid());

        // Damaged picture files give the null image. (JUCE's own PNG and JPEG readers, built against the
        // system's libpng and libjpeg, crash the process on these.)
        auto cutShort = png;
        // The PNG signature survives the cut, so the data is still taken for a PNG and fails only
        // once the reader runs out of bytes.
        cutShort.setSize (png.getSize() / 2);
        EXPECT_FALSE (decode (cutShort).isValid());

        auto badSignature = png;
        // Here the rest of the file is whole, and only the first signature byte no longer
        // identifies it as a PNG.
        badSignature[0] = 0;
        EXPECT_FALSE (decode (badSignature).isValid());

        juce::MemoryOutputStream jpeg;
        juce::JPEGImageFormat().writeImageToStream (makeOpaqueTestPicture (packedWidth, packedHeight), jpeg);
        auto badJpeg = jpeg.getMemoryBlock();
        badJpeg.setSize (badJpeg.getSize() / 2);
        EXPECT_FALSE (decode (badJpeg).isValid());
        // This text is long enough for a packed picture, so the missing tag and not the length
        // sends it to the picture readers.
        EXPECT_FALSE (decode (ContentArchiveFixture::bytesOf ("not a picture, and longer than 25 bytes")).isValid());
    }

    //==============================================================================
    /** The exact reduction: each block's mean alpha, and the mean straight colour of its covered pixels. */
    juce::Image reduceExactly (const juce::Image& colour, const std::vector<std::uint8_t>& alpha, int w, int h, int factor)
    {
        // Division rounding up, so a partial block still gets a pixel: 3 rows at factor 2 give (3
        // + 1) / 2 = 2 rows.
        const int ow = (w + factor - 1) / factor, oh = (h + factor - 1) / factor;
        // The image starts cleared, and blocks without a covered pixel are left that way as
        // transparent black.
        juce::Image result (juce::Image::ARGB, ow, oh, true);

        for (int by = 0; by < oh; ++by)
        {
            for (int bx = 0; bx < ow; ++bx)
            {
                // Two counts are needed because alpha is averaged over all pixels of the block,
                // but colour only over those with alpha above 0.
                unsigned count = 0, covered = 0, alphaSum = 0, sum[3] = {};

                // The upper bounds stop at the picture's edge. With height 3 and factor 2 the
                // second block row holds only y = 2, and count then reflects the smaller block.
                for (int y = by * factor; y < std::min (h, (by + 1) * factor); ++y)
                {
                    for (int x = bx * factor; x < std::min (w, (bx + 1) * factor); ++x)
                    {
                        const unsigned a = alpha[(size_t) (y * w + x)];
                        ++count;
                        alphaSum += a;

                        // A clear pixel's colour carries no meaning and is often black, so
                        // including it would darken the edges of a shape.
                        if (a == 0)
                            continue;

                        ++covered;
                        // Covered pixels weigh the same whatever their alpha: one of alpha 1
                        // counts as much as one of alpha 255.
                        const auto c = colour.getPixelAt (x, y);
                        sum[0] += c.getRed();
                        sum[1] += c.getGreen();
                        sum[2] += c.getBlue();
                    }
                }

                // This also keeps the colour mean below from dividing by zero.
                if (covered == 0)
                    continue;

                // Rounded to nearest. The top left 2 by 2 block of mixedAlpha holds 255, 0, 0,
                // 255, giving (510 + 2) / 4 = 128; the whole plane at factor 4 gives (1625 + 6) /
                // 12 = 135.
                const unsigned a = (alphaSum + count / 2) / count;
                auto channel = [&] (int c)
                {
                    // The mean is rounded before it is premultiplied, and premultiplied with the
                    // formula of the whole decoding. Changing the order or the rounding would
                    // shift results by one level and break the exact comparison.
                    const unsigned straight = (sum[c] + covered / 2) / covered;
                    return (juce::uint8) (a == 255 ? straight : (straight * a + 127) >> 8);
                };

                // The bitmap covers just this one pixel, so its data pointer is the pixel itself.
                // setARGB stores the values as given, which is why channel premultiplies them
                // first.
                juce::Image::BitmapData bitmap (result, bx, by, 1, 1, juce::Image::BitmapData::writeOnly);
                reinterpret_cast<juce::PixelARGB*> (bitmap.data)->setARGB ((juce::uint8) a, channel (0), channel (1), channel (2));
            }
        }

        return result;
    }

    // Needs an ARGB image because of the cast. Copying a juce::Image shares its pixels, and the
    // pixel is returned by value, so nothing refers to the bitmap after it is gone.
    juce::PixelARGB premultipliedAt (juce::Image image, int x, int y)
    {
        const juce::Image::BitmapData bitmap (image, x, y, 1, 1, juce::Image::BitmapData::readOnly);
        return *reinterpret_cast<const juce::PixelARGB*> (bitmap.data);
    }

    TEST (DecodePackedImageReduced, BlocksTakeTheMeanAlphaAndTheMeanColourOfTheirCoveredPixels)
    {
        // A PNG colour picture is reduced exactly, also where the blocks are cut short at the edges.
        const auto colour = makeOpaqueTestPicture (packedWidth, packedHeight);
        const auto bytes = soundItem().build();

        // Factor 2 gives 2 by 2 pixels with half-height blocks at the bottom; factor 4 gives a
        // single pixel from a 4 by 3 block.
        for (const int factor : { 2, 4 })
        {
            SCOPED_TRACE (factor);
            const auto reduced = decodePackedImageReduced (bytes.getData(), bytes.getSize(), factor);
            const auto expected = reduceExactly (colour, mixedAlpha, packedWidth, packedHeight, factor);
            ASSERT_TRUE (reduced.isValid());
            ASSERT_EQ (reduced.getWidth(), expected.getWidth());
            ASSERT_EQ (reduced.getHeight(), expected.getHeight());

            // Comparing the native value checks alpha and the three premultiplied colours at once,
            // rounding included.
            for (int y = 0; y < expected.getHeight(); ++y)
                for (int x = 0; x < expected.getWidth(); ++x)
                    EXPECT_EQ (premultipliedAt (reduced, x, y).getNativeARGB(), premultipliedAt (expected, x, y).getNativeARGB()) << x << "," << y;
        }

        // Any other factor, and an item that is not packed, are decoded whole.
        for (const int factor : { 1, 3, 16 })
        {
            // The width alone shows that nothing was reduced: rounding up, factor 3 would give 2
            // and factor 16 would give 1.
            const auto whole = decodePackedImageReduced (bytes.getData(), bytes.getSize(), factor);
            ASSERT_TRUE (whole.isValid());
            EXPECT_EQ (whole.getWidth(), packedWidth) << factor;
        }

        const auto png = ContentArchiveFixture::encodePng (colour);
        EXPECT_EQ (decodePackedImageReduced (png.getData(), png.getSize(), 2).getWidth(), packedWidth);

        // The header's size without decoding; none for anything that is not a sound packed picture.
        int w = 0, h = 0;
        // Both start at 0, so the values checked next must have been written by this call.
        EXPECT_TRUE (readPackedImageSize (bytes.getData(), bytes.getSize(), w, h));
        EXPECT_EQ (w, packedWidth);
        EXPECT_EQ (h, packedHeight);
        EXPECT_FALSE (readPackedImageSize (png.getData(), png.getSize(), w, h));
        auto badVersion = soundItem();
        badVersion.version = 2;
        const auto bad = badVersion.build();
        EXPECT_FALSE (readPackedImageSize (bad.getData(), bad.getSize(), w, h));
        EXPECT_FALSE (decodePackedImageReduced (bad.getData(), bad.getSize(), 2).isValid());

        // A short alpha plane fails as in the whole decoding.
        const auto cut = soundItem (std::vector<std::uint8_t> (packedWidth, 255)).build();
        // One row of 4 bytes stands where the header calls for three, so even the first block row
        // of factor 2 is incomplete.
        EXPECT_FALSE (decodePackedImageReduced (cut.getData(), cut.getSize(), 2).isValid());
    }

    TEST (DecodePackedImageReduced, AJpegColourReducedByTheLibraryIsCloseToTheExactReduction)
    {
        // A shape as the archive packs it: a shaded disc with a soft rim, its colour black where it is clear.
        constexpr int side = 256;
        // Cleared to black, which is the colour the pixels outside the disc keep.
        juce::Image colour (juce::Image::RGB, side, side, true);
        std::vector<std::uint8_t> alpha ((size_t) (side * side), 0);

        for (int y = 0; y < side; ++y)
        {
            for (int x = 0; x < side; ++x)
            {
                // 127.5 is the middle of an even side of 256, so the disc is symmetrical.
                const float d = std::hypot (x - 127.5f, y - 127.5f);
                // The rim fades over about 4 pixels: alpha is 0 at distance 110, 128 at 108, and
                // limited to 255 from 106 inwards. The limit comes before the cast because
                // converting an out-of-range float to a byte is undefined.
                const auto a = (std::uint8_t) juce::jlimit (0.0f, 255.0f, (110.0f - d) * 64.0f);
                alpha[(size_t) (y * side + x)] = a;

                // Red stays within 60 to 187 and green within 115 to 200, so neither cast can
                // wrap.
                if (a > 0)
                    colour.setPixelAt (x, y, juce::Colour ((juce::uint8) (60 + x / 2), (juce::uint8) (200 - y / 3), 90));
            }
        }

        juce::MemoryOutputStream jpeg;
        juce::JPEGImageFormat format;
        format.setQuality (0.95f);
        ASSERT_TRUE (format.writeImageToStream (colour, jpeg));

        PackedItem item;
        item.width = item.height = side;
        item.colour = jpeg.getMemoryBlock();
        item.alpha = compressAlphaRows (alpha, side);
        const auto bytes = item.build();

        // 256 divides evenly by all three factors, so no block is cut short here.
        for (const int factor : { 2, 4, 8 })
        {
            SCOPED_TRACE (factor);
            const auto reduced = decodePackedImageReduced (bytes.getData(), bytes.getSize(), factor);
            const auto expected = reduceExactly (colour, alpha, side, side, factor);
            ASSERT_TRUE (reduced.isValid());
            ASSERT_EQ (reduced.getWidth(), side / factor);
            ASSERT_EQ (reduced.getHeight(), side / factor);

            int worst = 0;
            double total = 0.0;

            for (int y = 0; y < reduced.getHeight(); ++y)
            {
                for (int x = 0; x < reduced.getWidth(); ++x)
                {
                    const auto a = premultipliedAt (reduced, x, y), b = premultipliedAt (expected, x, y);
                    // The alpha plane is not JPEG data, so it has to match exactly while the
                    // colours may differ.
                    EXPECT_EQ (a.getAlpha(), b.getAlpha()) << x << "," << y;

                    // The byte values are promoted to int before subtracting, so a difference can
                    // be negative and abs gives its true size.
                    for (const auto d : { std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                          std::abs (a.getBlue() - b.getBlue()) })
                    {
                        worst = std::max (worst, d);
                        total += d;
                    }
                }
            }

            // The two limits catch different errors: the largest difference finds a single bad
            // block, such as one on the rim, and the mean finds a slight shift spread over the
            // picture. At factor 8 the mean runs over 3 * 32 * 32 = 3072 values.
            EXPECT_LE (worst, 16);
            EXPECT_LE (total / (3.0 * reduced.getWidth() * reduced.getHeight()), 1.5);
        }
    }
}
