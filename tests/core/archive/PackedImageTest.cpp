#include "core/archive/PackedImage.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
    constexpr int width = 4, height = 3;

    /** Rows differ from each other, so a decoder that skips the row deltas gets them wrong. */
    const std::vector<std::uint8_t> mixedAlpha {
        255,   0, 128,   1,
          0, 255,  77, 254,
        200, 200,   0, 255,
    };

    PackedItem soundItem (std::vector<std::uint8_t> alpha = mixedAlpha)
    {
        PackedItem item;
        item.width = width;
        item.height = height;
        item.colour = ContentArchiveFixture::encodePng (makeOpaqueTestPicture (width, height));
        item.alpha = compressAlphaRows (std::move (alpha), width);
        return item;
    }

    juce::Image decode (const juce::MemoryBlock& bytes)
    {
        return decodePackedImage (bytes.getData(), bytes.getSize());
    }

    //==============================================================================
    TEST (DecodePackedImage, PremultipliesTheColourByTheAlphaPlane)
    {
        const auto colour = makeOpaqueTestPicture (width, height);
        const auto image = decode (soundItem().build());

        ASSERT_TRUE (image.isValid());
        ASSERT_EQ (image.getFormat(), juce::Image::ARGB);
        ASSERT_EQ (image.getWidth(), width);
        ASSERT_EQ (image.getHeight(), height);

        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const auto pixel = *reinterpret_cast<const juce::PixelARGB*> (bitmap.getPixelPointer (x, y));
                const auto source = colour.getPixelAt (x, y);
                const unsigned a = mixedAlpha[(size_t) (y * width + x)];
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
        const auto colour = makeOpaqueTestPicture (width, height);
        const auto opaque = decode (soundItem (std::vector<std::uint8_t> (width * height, 255)).build());
        const auto clear = decode (soundItem (std::vector<std::uint8_t> (width * height, 0)).build());

        ASSERT_TRUE (opaque.isValid());
        ASSERT_TRUE (clear.isValid());

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                EXPECT_EQ (opaque.getPixelAt (x, y).getARGB(), colour.getPixelAt (x, y).getARGB());
                EXPECT_EQ (clear.getPixelAt (x, y).getARGB(), 0u);
            }
        }
    }

    TEST (DecodePackedImage, IgnoresInflatedBytesBeyondThePlane)
    {
        auto alpha = mixedAlpha;
        alpha.insert (alpha.end(), { 9, 9, 9, 9, 9 });
        auto item = soundItem();
        item.alpha = compressAlphaRows (alpha, width);

        EXPECT_TRUE (decode (item.build()).isValid());
    }

    //==============================================================================
    TEST (DecodePackedImage, EveryFailedCheckGivesTheNullImage)
    {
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
            { "width not the picture's",   [] (PackedItem& p) { p.width = width + 1; } },
            { "height not the picture's",  [] (PackedItem& p) { p.height = height - 1; } },
            { "colour size past the end",  [] (PackedItem& p) { p.overrideSizes = true; p.colourSize = 1u << 20; p.alphaSize = (std::uint32_t) p.alpha.getSize(); } },
            { "alpha size past the end",   [] (PackedItem& p) { p.overrideSizes = true; p.colourSize = (std::uint32_t) p.colour.getSize(); p.alphaSize = (std::uint32_t) p.alpha.getSize() + 1; } },
            // 0xfffffff0 + 0x30 + 24 is 0x38 in 32 bits: a wrapped sum would pass and send the decoder
            // four gigabytes past the item.
            { "sizes wrapping around",     [] (PackedItem& p) { p.overrideSizes = true; p.colourSize = 0xfffffff0u; p.alphaSize = 0x30u; } },
            { "sizes wrapping to zero",    [] (PackedItem& p) { p.overrideSizes = true; p.colourSize = 0xffffffe8u; p.alphaSize = 0u; } },
            { "alpha one byte short",      [] (PackedItem& p) { p.alpha = compressAlphaRows ({ mixedAlpha.begin(), mixedAlpha.end() - 1 }, width); } },
            { "alpha not zlib",            [] (PackedItem& p) { p.alpha = ContentArchiveFixture::bytesOf ("this is not a zlib stream"); } },
            { "alpha empty",               [] (PackedItem& p) { p.alpha.reset(); } },
            { "colour not a picture",      [] (PackedItem& p) { p.colour = ContentArchiveFixture::bytesOf ("no picture here"); } },
            { "colour empty",              [] (PackedItem& p) { p.colour.reset(); } },
            { "colour picture cut short",  [] (PackedItem& p) { p.colour.setSize (p.colour.getSize() / 2); } },
        };

        for (const auto& c : cases)
        {
            auto item = soundItem();
            c.spoil (item);
            const auto bytes = item.build();
            EXPECT_FALSE (decode (bytes).isValid()) << c.what;
        }
    }

    TEST (DecodePackedImage, TruncatedPackedItemsNeverDecodePastTheirEnd)
    {
        const auto bytes = soundItem().build();

        for (size_t size = 0; size < bytes.getSize(); ++size)
        {
            // A heap copy of exactly this size, so reading past it is caught by the address sanitizer.
            juce::HeapBlock<char> copy (juce::jmax<size_t> (size, 1));
            std::memcpy (copy.get(), bytes.getData(), size);
            EXPECT_FALSE (decodePackedImage (copy.get(), size).isValid()) << size;
        }
    }

    //==============================================================================
    TEST (DecodePackedImage, ShortOrUntaggedItemsArePlainPictureFiles)
    {
        EXPECT_FALSE (decodePackedImage (nullptr, 10).isValid());

        const auto png = ContentArchiveFixture::encodePng (makeOpaqueTestPicture (width, height));
        EXPECT_FALSE (decodePackedImage (png.getData(), 0).isValid());

        const auto plain = decode (png);
        ASSERT_TRUE (plain.isValid());
        EXPECT_EQ (plain.getWidth(), width);
        EXPECT_EQ (plain.getPixelAt (2, 1).getARGB(), makeOpaqueTestPicture (width, height).getPixelAt (2, 1).getARGB());

        // The tag with a header of 24 bytes and nothing more: too short for a packed picture, so it is read
        // as a picture file, which it is not.
        auto header = soundItem().build();
        header.setSize (24);
        EXPECT_FALSE (decode (header).isValid());

        EXPECT_FALSE (decode (ContentArchiveFixture::bytesOf ("QLPK")).isValid());

        // Damaged picture files give the null image. (JUCE's own PNG and JPEG readers, built against the
        // system's libpng and libjpeg, crash the process on these.)
        auto cutShort = png;
        cutShort.setSize (png.getSize() / 2);
        EXPECT_FALSE (decode (cutShort).isValid());

        auto badSignature = png;
        badSignature[0] = 0;
        EXPECT_FALSE (decode (badSignature).isValid());

        juce::MemoryOutputStream jpeg;
        juce::JPEGImageFormat().writeImageToStream (makeOpaqueTestPicture (width, height), jpeg);
        auto badJpeg = jpeg.getMemoryBlock();
        badJpeg.setSize (badJpeg.getSize() / 2);
        EXPECT_FALSE (decode (badJpeg).isValid());
        EXPECT_FALSE (decode (ContentArchiveFixture::bytesOf ("not a picture, and longer than 25 bytes")).isValid());
    }
}
