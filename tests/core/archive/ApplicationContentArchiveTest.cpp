// The application's own archive, built by resources/content and found the way the program finds it: the
// bundle resource "Glintwood" of type "bin" beside this test program, read by the process-wide archive.
// It holds the card's content as the generator draws it; these tests hold it to the rules the card relies on.

#include "core/archive/ContentArchive.h"
#include "core/archive/ShapeFileLookup.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
    // Deleter for the raw pointers the image loaders hand out: it gives a buffer back through its
    // own release() instead of delete. unique_ptr skips its deleter for null, so a failed load
    // needs no special case.
    struct Released
    {
        // A template, so that one deleter serves both the RGBA and the alpha buffers.
        template <typename Buffer>
        void operator() (Buffer* buffer) const    { buffer->release(); }
    };

    using Picture = std::unique_ptr<SxImageRgbaBytes, Released>;

    // The result is null when the item cannot be loaded, so callers assert on it before they
    // dereference it.
    Picture load (const juce::String& category, const juce::String& name)
    {
        return Picture (loadContentArchiveImageRgba (category, name));
    }

    /** The alpha of pixel (x, y); pixels are stored alpha, red, green, blue. */
    int alphaAt (const SxImageRgbaBytes& picture, int x, int y)
    {
        // Four bytes a pixel with alpha first, so x * 4 is the alpha byte itself. The coordinates
        // are not checked here.
        return picture.getLinePointer (y)[x * 4];
    }

    // Stops at the first pixel whose alpha is not 255. A picture without pixels would count as
    // opaque.
    bool isOpaque (const SxImageRgbaBytes& picture)
    {
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (alphaAt (picture, x, y) != 255)
                    return false;

        return true;
    }

    // Shared by the category test and the shape test, so a new shape folder in the archive has to
    // be added here. The order matters too, because findShapeCategories() is compared with this
    // list unsorted.
    const juce::StringArray shapeFolders { "Shapes/Lettering", "Shapes/Ornaments", "Shapes/Snowflakes", "Shapes/Stars",
                                           "Shapes/Winter", "Shapes/Winter/Trees" };

    //==============================================================================
    TEST (ApplicationContentArchive, HoldsExactlyTheCardsCategories)
    {
        // Both lists are sorted the same way before the comparison, so the order in which the
        // archive stores its categories does not matter here, while a missing or an extra category
        // fails.
        auto categories = getContentArchiveCategories();
        categories.sort (false);

        juce::StringArray expected (shapeFolders);
        expected.addArray ({ "Fun_Stuff", "Glintwood_Papers", "Shapes", "SnowContent", "Thumbnail_Glintwood_Papers", "Thumbnail_Snow" });
        // The stock presets: their lists, and one folder of presets a library tab.
        expected.addArray ({ "EffectPresets", "EffectPresets/Celebrations", "EffectPresets/Christmas",
                             "EffectPresets/Classic Frames", "EffectPresets/Winter" });
        expected.sort (false);
        EXPECT_EQ (categories, expected);

        // Here the order is part of the rule: "Fun_Stuff" comes first, then the folders as listed
        // above. The papers, the snow, the presets and the bare "Shapes" must not turn up as shape
        // categories.
        juce::StringArray expectedShapes (shapeFolders);
        expectedShapes.insert (0, "Fun_Stuff");
        EXPECT_EQ (findShapeCategories(), expectedShapes);

        // "Shapes" itself holds only the table of old names; the pictures lie in its subfolders. A
        // picture put directly into it would fail here.
        EXPECT_EQ (getContentArchiveItemNames ("Shapes", true), juce::StringArray ({ "LegacyShapeNames.tsv" }));

        // The shipped archive takes the scrambled road.
        EXPECT_EQ (ContentArchive::getInstance().getBinaryFileVersion(), 1);
    }

    TEST (ApplicationContentArchive, PapersAreOpaqueTilesWithOptionsAndSheets)
    {
        const auto names = getContentArchiveItemNames ("Glintwood_Papers", false);
        ASSERT_GE (names.size(), 12);
        EXPECT_EQ (names[0], "01_t");  // the first paper name, the mats' default

        for (const auto* named : { "01_t", "56_evergreen-herringbone_t", "59_powder-blue-linen_t" })
            EXPECT_TRUE (names.contains (named)) << named;

        // Counts the papers that are not tiles, so that the check after the loop can tell whether
        // the sheet branch ran at all.
        int sheets = 0;

        for (const auto& name : names)
        {
            SCOPED_TRACE (name.toStdString());
            const auto paper = load ("Glintwood_Papers", name);
            ASSERT_NE (paper, nullptr);
            EXPECT_TRUE (isOpaque (*paper));

            // The ending "_t" alone decides which rules apply: a tile is 1024 x 1024 and carries
            // an option from 1 to 100, any other paper is a 2048 x 1536 sheet without one.
            if (name.endsWith ("_t"))
            {
                EXPECT_EQ (paper->width, 1024);
                EXPECT_EQ (paper->height, 1024);
                const auto option = getContentArchiveItemOption ("Glintwood_Papers", name);
                // containsOnly() is also true for an empty string, hence the second condition.
                // Allowing digits alone rules out signs, decimals and trailing text, which
                // getIntValue() would otherwise partly accept.
                EXPECT_TRUE (option.containsOnly ("0123456789") && option.isNotEmpty()) << option;
                EXPECT_GE (option.getIntValue(), 1);
                EXPECT_LE (option.getIntValue(), 100);
            }
            else
            {
                ++sheets;
                EXPECT_EQ (paper->width, 2048);
                EXPECT_EQ (paper->height, 1536);
                EXPECT_EQ (getContentArchiveItemOption ("Glintwood_Papers", name), juce::String());
            }
        }

        EXPECT_GE (sheets, 2);
    }

    /** Mean absolute difference between two columns (or rows), over the colour channels. */
    double meanDifference (const SxImageRgbaBytes& picture, bool columns, int a, int b)
    {
        // Two columns are compared row by row, so they are as long as the picture is high; two
        // rows are as long as it is wide.
        const int length = columns ? picture.height : picture.width;
        double sum = 0.0;

        for (int i = 0; i < length; ++i)
        {
            // For columns, i picks the line and a the pixel in it; for rows, a picks the line and
            // i the pixel. The same loop thus walks down or across.
            const auto* p = columns ? picture.getLinePointer (i) + a * 4 : picture.getLinePointer (a) + i * 4;
            const auto* q = columns ? picture.getLinePointer (i) + b * 4 : picture.getLinePointer (b) + i * 4;

            // Starts at 1 to skip the alpha byte, leaving red, green and blue.
            for (int k = 1; k < 4; ++k)
                sum += std::abs ((int) p[k] - (int) q[k]);
        }

        // Three channels a pixel: two columns of 1024 pixels that differ by 2 in every channel sum
        // to 6144, and 6144 / 3072 gives 2.
        return sum / (3.0 * length);
    }

    // A tile is seamless when the step from its last column back to its first is not much larger
    // than the usual step between neighbours inside it. Measuring against the tile's own texture
    // lets a coarse pattern have a larger step at the seam than a smooth one.
    TEST (ApplicationContentArchive, TilesAreSeamless)
    {
        for (const auto& name : getContentArchiveItemNames ("Glintwood_Papers", false))
        {
            // Sheets are not repeated side by side, so their edges need not meet.
            if (! name.endsWith ("_t"))
                continue;

            const auto tile = load ("Glintwood_Papers", name);
            ASSERT_NE (tile, nullptr) << name;

            for (const bool columns : { true, false })
            {
                const int size = columns ? tile->width : tile->height;
                double inside = 0.0;

                // Stops one short of the end, since each step compares i with i + 1: a side of
                // 1024 gives 1023 pairs, which is also the divisor below.
                for (int i = 0; i + 1 < size; ++i)
                    inside += meanDifference (*tile, columns, i, i + 1);

                inside /= size - 1;
                // The pair that meets when the tile is repeated: the last column or row against
                // the first.
                const double seam = meanDifference (*tile, columns, size - 1, 0);
                // With a mean inner step of 4.0 the seam may reach 6.0. A tile of one flat colour
                // passes as well, with 0 against 0.
                EXPECT_LE (seam, 1.5 * inside) << name << (columns ? " columns" : " rows");
            }
        }
    }

    TEST (ApplicationContentArchive, ThumbnailsMatchTheirCategoriesNameForName)
    {
        // Each pair names the full-size category first and the category of its thumbnails second.
        for (const auto& [content, thumbnails] : { std::pair<const char*, const char*> { "Glintwood_Papers", "Thumbnail_Glintwood_Papers" },
                                                   { "SnowContent", "Thumbnail_Snow" } })
        {
            const auto names = getContentArchiveItemNames (thumbnails, false);
            // The lists must agree in order as well as in content, because StringArray compares
            // element by element.
            EXPECT_EQ (names, getContentArchiveItemNames (content, false)) << thumbnails;

            for (const auto& name : names)
            {
                const auto thumbnail = load (thumbnails, name);
                ASSERT_NE (thumbnail, nullptr) << name;
                EXPECT_EQ (thumbnail->width, 200);
                EXPECT_EQ (thumbnail->height, 200);
                EXPECT_TRUE (isOpaque (*thumbnail)) << thumbnails << "/" << name;
            }
        }
    }

    TEST (ApplicationContentArchive, SnowPicturesAreSquareMasksWhoseGreyIsTheirAlpha)
    {
        const auto names = getContentArchiveItemNames ("SnowContent", false);
        ASSERT_GE (names.size(), 6);
        EXPECT_EQ (names[0], "1");

        for (const auto& name : names)
        {
            SCOPED_TRACE (name.toStdString());
            const auto snow = load ("SnowContent", name);
            // The same item decoded a second way, to one byte a pixel, so that its grey can be
            // held against the alpha of the RGBA picture.
            std::unique_ptr<SxImageAlphaByte, Released> mask (loadContentArchiveImageAlpha ("SnowContent", name));
            ASSERT_NE (snow, nullptr);
            ASSERT_NE (mask, nullptr);
            EXPECT_EQ (snow->width, snow->height);
            // Asserted rather than expected: the loops below run over the mask's size and index
            // both pictures with it.
            ASSERT_EQ (mask->width, snow->width);
            ASSERT_EQ (mask->height, snow->height);

            int flakePixels = 0, mismatches = 0;

            for (int y = 0; y < mask->height; ++y)
            {
                for (int x = 0; x < mask->width; ++x)
                {
                    const int alpha = alphaAt (*snow, x, y);
                    // The mask's rows follow each other without padding, so a pixel lies at y *
                    // width + x.
                    const int grey = mask->pixels[(size_t) y * (size_t) mask->width + (size_t) x];

                    // Handed out premultiplied and straightened again, a faint pixel keeps only about
                    // 255 / alpha levels of precision in its colour.
                    const int tolerance = alpha == 0 || alpha == 255 ? 0 : 255 / alpha + 2;
                    // A pixel of alpha 10 may differ by 255 / 10 + 2 = 27, one of alpha 200 by 3.
                    // Wholly clear and wholly opaque pixels must match exactly, and testing for 0
                    // first also avoids a division by zero.
                    mismatches += std::abs (grey - alpha) > tolerance ? 1 : 0;
                    flakePixels += alpha > 0 ? 1 : 0;
                }
            }

            EXPECT_EQ (mismatches, 0);
            // A wholly transparent picture would match its mask perfectly, so some flake must be
            // drawn.
            EXPECT_GT (flakePixels, 0);
        }
    }

    TEST (ApplicationContentArchive, ShapesAreFinishedPicturesWithATransparentBorder)
    {
        // Summed over all folders, to be compared with the size of "Fun_Stuff" at the end.
        int shapes = 0;

        for (const auto& folder : shapeFolders)
        {
            for (const auto& stored : getContentArchiveItemNames (folder, true))
            {
                SCOPED_TRACE ((folder + "/" + stored).toStdString());
                ++shapes;
                EXPECT_TRUE (stored.endsWith (".png"));

                // The copy in "Fun_Stuff" is the same item.
                juce::MemoryBlock bytes, copy;
                ASSERT_TRUE (readContentArchiveItemBlock (folder, stored, bytes));
                ASSERT_TRUE (readContentArchiveItemBlock ("Fun_Stuff", stored, copy));
                EXPECT_TRUE (bytes == copy);
                // Reading an item block hands out the stored bytes as they are, so the packing
                // mark still stands in front. Unpacking happens only on the way to a picture, in
                // load() below.
                EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), 4), "QLPK");  // packed

                const auto shape = load (folder, stored);
                ASSERT_NE (shape, nullptr);
                // Only the longer side is fixed; the shorter one follows the shape's proportions.
                EXPECT_EQ (juce::jmax (shape->width, shape->height), 2048);

                constexpr int border = 8;
                int opaque = 0, drawnInBorder = 0;

                for (int y = 0; y < shape->height; ++y)
                {
                    // With a height of 2048 these are rows 0 to 7 and 2040 to 2047. In such a row
                    // every pixel counts as border, in the others only the outer 8 at each end.
                    const bool borderRow = y < border || y >= shape->height - border;

                    for (int x = 0; x < shape->width; ++x)
                    {
                        const int alpha = alphaAt (*shape, x, y);
                        // At least one fully opaque pixel is required below, so that an empty or
                        // merely faint picture does not pass for a finished one.
                        opaque += alpha == 255 ? 1 : 0;

                        if (borderRow || x < border || x >= shape->width - border)
                            drawnInBorder += alpha != 0 ? 1 : 0;
                    }
                }

                EXPECT_GT (opaque, 0);
                EXPECT_EQ (drawnInBorder, 0);
            }
        }

        EXPECT_GE (shapes, 36);
        // Each shape was found in "Fun_Stuff" above, so a larger count there means an item that
        // none of the folders holds.
        EXPECT_EQ (getContentArchiveItemCount ("Fun_Stuff"), shapes);
    }

    TEST (ApplicationContentArchive, EveryLegacyNameFindsItsShape)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (readContentArchiveItemBlock ("Shapes", "LegacyShapeNames.tsv", bytes));
        // Each line holds an old name, a tab and the current path of the shape.
        const auto lines = juce::StringArray::fromLines (bytes.toString());
        bool intoNestedFolder = false, withoutExtension = false;

        for (const auto& line : lines)
        {
            if (line.isEmpty())
                continue;

            const auto oldName = line.upToFirstOccurrenceOf ("\t", false, false);
            const auto target = line.fromFirstOccurrenceOf ("\t", false, false);
            // Both flags stay set once a line has set them. They are asserted after the loop, so
            // that the table is known to contain a target in the nested folder and an old name
            // without an extension.
            intoNestedFolder = intoNestedFolder || target.startsWith ("Winter/Trees/");
            withoutExtension = withoutExtension || ! oldName.containsChar ('.');

            // The current name is not in the library under the old one, or the test would prove nothing.
            EXPECT_FALSE (getContentArchiveItemNames ("Fun_Stuff", false).contains (ContentArchive::getBareItemName (oldName))) << oldName;

            // An old name must be found both as the table writes it and with its extension taken
            // off.
            for (const auto& name : { oldName, ContentArchive::getBareItemName (oldName) })
            {
                Picture shape (findShapeFile (name));
                EXPECT_NE (shape, nullptr) << name << " -> " << target;
            }
        }

        EXPECT_TRUE (intoNestedFolder);
        EXPECT_TRUE (withoutExtension);
        // An unknown name gives null and no substitute picture; without this the non-null results
        // above would show nothing.
        EXPECT_EQ (Picture (findShapeFile ("No Such Shape")), nullptr);
    }
}
