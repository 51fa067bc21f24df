// The card's kept papers and snow pictures: shared while the archive holds the same bytes, read afresh when
// the item's bytes change under the same name, and null for a missing item.

#include "card/layers/CardPictureCache.h"
#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Builds an archive with one paper and one snow picture under fixed names, so two archives
    // differ only in their bytes. PNG is lossless, so the paper's colour comes back exactly.
    juce::MemoryBlock archiveWithPaperOf (juce::Colour colour)
    {
        juce::Image paper (juce::Image::RGB, 4, 3, true);
        paper.clear (paper.getBounds(), colour);
        juce::Image snow (juce::Image::RGB, 2, 2, true);
        // Brightness is the largest channel, so the red and the blue archive below, both with a
        // 200, get the same grey snow.
        snow.clear (snow.getBounds(), juce::Colour::greyLevel (colour.getBrightness()));

        return ContentArchiveFixture (1, ContentArchiveFormat::scrambleByte)
                   .addCategory ("Glintwood_Papers", { { "01_t.png", ContentArchiveFixture::encodePng (paper) } })
                   .addCategory ("SnowContent", { { "1.png", ContentArchiveFixture::encodePng (snow) } })
                   .build (true);
    }

    TEST (CardPictureCache, SharedWhileTheBytesStayAndReadAfreshWhenTheyChange)
    {
        // Starts from nothing kept, whatever ran earlier in the process.
        CardPictureCache::clear();
        // Both archives are declared ahead of the override scopes, so they outlive each of them.
        const ContentArchive red (memorySource (archiveWithPaperOf (juce::Colour (200, 10, 10))));
        const ContentArchive blue (memorySource (archiveWithPaperOf (juce::Colour (10, 10, 200))));

        // Reads one pixel and releases the caller's reference, so a picture passed in is used up.
        // A missing picture gives -1, which no channel value can equal.
        const auto redOf = [] (SxImageRgbaBytes* picture)
        {
            const int value = picture != nullptr ? getSxPixelRed (picture->getPixel (1, 1)) : -1;

            if (picture != nullptr)
                picture->release();

            return value;
        };

        {
            const ScopedContentArchiveOverride scope (red);
            auto* first = CardPictureCache::loadRgba ("Glintwood_Papers", "01_t");
            auto* second = CardPictureCache::loadRgba ("Glintwood_Papers", "01_t");
            ASSERT_NE (first, nullptr);
            // Both references are still held here, so equal pointers mean one shared picture and
            // not a reused address. Each load is paid back by its own release, the first inside
            // redOf.
            EXPECT_EQ (first, second);
            EXPECT_EQ (redOf (first), 200);
            second->release();

            EXPECT_EQ (CardPictureCache::loadRgba ("Glintwood_Papers", "missing"), nullptr);
            EXPECT_EQ (CardPictureCache::loadAlpha ("SnowContent", "missing"), nullptr);
        }

        // Two rounds switch blue, red, blue, red, so each load follows one from the other archive;
        // a picture kept by name alone would give the wrong red value.
        for (int round = 0; round < 2; ++round)
        {
            {
                const ScopedContentArchiveOverride scope (blue);
                EXPECT_EQ (redOf (CardPictureCache::loadRgba ("Glintwood_Papers", "01_t")), 10) << round;
            }
            {
                const ScopedContentArchiveOverride scope (red);
                EXPECT_EQ (redOf (CardPictureCache::loadRgba ("Glintwood_Papers", "01_t")), 200) << round;
            }
        }

        // The same item's mask and colour picture are kept apart.
        const ScopedContentArchiveOverride scope (red);
        auto* mask = CardPictureCache::loadAlpha ("SnowContent", "1");
        ASSERT_NE (mask, nullptr);
        EXPECT_EQ (mask->width, 2);
        auto* again = CardPictureCache::loadAlpha ("SnowContent", "1");
        EXPECT_EQ (again, mask);
        mask->release();
        again->release();

        // Leaves no test pictures behind for later tests.
        CardPictureCache::clear();
    }
}
