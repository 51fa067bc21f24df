// The application's own archive, built by resources/content and found the way the program finds it: the
// bundle resource "Glintwood" of type "bin" beside this test program, read by the process-wide archive.

#include "core/archive/ContentArchive.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    TEST (ApplicationContentArchive, HoldsTheGeneratedItems)
    {
        const auto categories = getContentArchiveCategories();

        for (const auto* expected : { "Glintwood_Papers", "Thumbnail_Glintwood_Papers", "SnowContent", "Shapes/Basic" })
            EXPECT_TRUE (categories.contains (expected)) << expected;

        EXPECT_FALSE (categories.contains ("Glintwood_Papers_optionData"));
        EXPECT_EQ (getContentArchiveItemNames ("Glintwood_Papers", false), juce::StringArray ({ "01_t" }));
        EXPECT_EQ (getContentArchiveItemNames ("Glintwood_Papers", true), juce::StringArray ({ "01_t.png" }));
        EXPECT_EQ (getContentArchiveItemOption ("Glintwood_Papers", "01_t"), "100");

        // The shipped archive takes the scrambled road.
        EXPECT_EQ (ContentArchive::getInstance().getBinaryFileVersion(), 1);
    }

    TEST (ApplicationContentArchive, PaperAndThumbnailAreOpaquePictures)
    {
        for (const auto* category : { "Glintwood_Papers", "Thumbnail_Glintwood_Papers" })
        {
            auto* paper = loadContentArchiveImageRgba (category, "01_t");
            ASSERT_NE (paper, nullptr) << category;
            EXPECT_GT (paper->width, 0);
            EXPECT_EQ (getSxPixelAlpha (paper->getPixel (0, 0)), 255) << category;
            paper->release();
        }
    }

    TEST (ApplicationContentArchive, ShapeIsAPackedPictureWithTransparency)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (readContentArchiveItemBlock ("Shapes/Basic", "Star", bytes));
        EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), 4), "QLPK");

        const auto star = loadContentArchiveImage ("Shapes/Basic", "Star");
        ASSERT_TRUE (star.isValid());
        EXPECT_EQ (star.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_EQ (star.getPixelAt (star.getWidth() / 2, star.getHeight() / 2).getAlpha(), 255);
    }

    TEST (ApplicationContentArchive, SnowMaskGreyMatchesItsAlpha)
    {
        const auto snow = loadContentArchiveImage ("SnowContent", "1");
        auto* mask = loadContentArchiveImageAlpha ("SnowContent", "1");
        ASSERT_TRUE (snow.isValid());
        ASSERT_NE (mask, nullptr);
        ASSERT_EQ (mask->width, snow.getWidth());
        ASSERT_EQ (mask->height, snow.getHeight());

        int flakePixels = 0;

        for (int y = 0; y < mask->height; ++y)
        {
            for (int x = 0; x < mask->width; ++x)
            {
                const int alpha = snow.getPixelAt (x, y).getAlpha();
                const int grey = mask->pixels[(size_t) (y * mask->width + x)];

                // Stored straight, handed out premultiplied and straightened again, a faint pixel keeps only
                // about 255 / alpha levels of precision in its colour.
                if (alpha == 0 || alpha == 255)
                    EXPECT_EQ (grey, alpha) << x << "," << y;
                else
                    EXPECT_LE (std::abs (grey - alpha), 255 / alpha + 2) << x << "," << y << " alpha " << alpha;

                flakePixels += alpha > 0 ? 1 : 0;
            }
        }

        EXPECT_GT (flakePixels, 0);
        mask->release();
    }
}
