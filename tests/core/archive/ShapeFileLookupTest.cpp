// The shape library over fixture archives: which categories hold shapes, the lookup of a shape by path, by
// bare or stored name and by an old name, the legacy list's parsing, its one-time build under threads, and
// the scoped override through which the free functions reach a fixture.

#include "core/archive/ContentArchive.h"
#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "core/archive/ShapeFileLookup.h"
#include "core/image/SxImageRgbaBytes.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    using Items = std::vector<std::pair<juce::String, juce::MemoryBlock>>;

    /** A small opaque picture whose width tells which item was loaded. */
    juce::MemoryBlock pictureOfWidth (int width)
    {
        // The software image type keeps the pixels in plain memory rather than in the platform's
        // own kind of image.
        juce::Image image (juce::Image::RGB, width, 2, true, juce::SoftwareImageType());
        return ContentArchiveFixture::encodePng (image);
    }

    /** The width of the loaded picture (the caller's reference is released), or 0 for null. */
    int widthOf (SxImageRgbaBytes* picture)
    {
        // 0 stands for both a shape that was not found and one that could not be decoded, so
        // fixture pictures are at least 1 wide.
        if (picture == nullptr)
            return 0;

        // The width has to be read before the release, which may delete the picture.
        const int width = picture->width;
        picture->release();
        return width;
    }

    std::unique_ptr<ContentArchive> makeArchive (const ContentArchiveFixture& fixture)
    {
        // The archive is read from memory, so no test using it needs a file. The caller must keep
        // the returned pointer for as long as a lookup or an override uses the archive.
        return std::make_unique<ContentArchive> (memorySource (fixture.build (true)));
    }

    //==============================================================================
    TEST (ShapeFileLookup, KeepsShapeFoldersAndFunStuffHoldingPicturesSortedIgnoringCase)
    {
        // The categories are added out of order so that the sorting shows. Each item holds a real
        // PNG, even readme.txt, so a category without a picture name must be dropped because of
        // its names and not its contents.
        ContentArchiveFixture fixture (1, ContentArchiveFormat::scrambleByte);
        fixture.addCategory ("Shapes/zeta",       { { "a.png", pictureOfWidth (1) } })
               .addCategory ("shapes/lower",      { { "a.png", pictureOfWidth (1) } })       // prefix is case-sensitive
               .addCategory ("Shapes",            { { "a.png", pictureOfWidth (1) } })       // no slash
               .addCategory ("Shapes/Docs",       { { "readme.txt", pictureOfWidth (1) },
                                                    { "a.pngx", pictureOfWidth (1) } })      // no picture name
               .addCategory ("Shapes/Jpeg",       { { "c.JPEG", pictureOfWidth (1) } })
               .addCategory ("Shapes/mixed",      { { "readme.txt", pictureOfWidth (1) },
                                                    { "d.Jpg", pictureOfWidth (1) } })
               .addCategory ("Fun_Stuff",         { { "b.PNG", pictureOfWidth (1) } })
               .addCategory ("Other",             { { "e.png", pictureOfWidth (1) } })
               .addCategory ("Shapes/Alpha",      { { "f.png", pictureOfWidth (1) } })
               .addCategory ("Shapes/Empty",      {})
               .addText ("Shapes/Text_optionData", "a.png 1");
        const auto archive = makeArchive (fixture);

        // Fun_Stuff is the one category accepted without the "Shapes/" prefix; Other holds a
        // picture too but stays out.
        EXPECT_EQ (ShapeFileLookup (*archive).findShapeCategories(),
                   juce::StringArray ({ "Fun_Stuff", "Shapes/Alpha", "Shapes/Jpeg", "Shapes/mixed", "Shapes/zeta" }));
    }

    TEST (ShapeFileLookup, PictureNamesEndInAPictureExtensionInAnyLetterCase)
    {
        for (const auto* name : { "a.png", "a.PNG", "b.Jpg", "c.jpeg", "Shapes/d.JPEG" })
            EXPECT_TRUE (ShapeFileLookup::isPictureName (name)) << name;

        // Only the last extension counts, a dot is required before it, and the start of an
        // extension such as "jpe" is not enough.
        for (const auto* name : { "a", "a.gif", "a.png.txt", "png", "a_png", "a.jpe" })
            EXPECT_FALSE (ShapeFileLookup::isPictureName (name)) << name;
    }

    //==============================================================================
    /** The library of the lookup cases, each picture told apart by its width. */
    ContentArchiveFixture makeLibrary (const juce::String& legacyText)
    {
        // Star.png is in two shape categories with widths 3 and 5, so the result shows which was
        // searched first. Broken.png is unreadable in the first and 6 wide in the second, so a 6
        // would mean that the search went on after a failed decode. The legacy list is an item of
        // "Shapes", which is not a shape category itself.
        ContentArchiveFixture fixture (1, ContentArchiveFormat::scrambleByte);
        fixture.addCategory ("Fun_Stuff",           { { "Broken.png", ContentArchiveFixture::bytesOf ("not a picture") },
                                                      { "Star.png", pictureOfWidth (3) },
                                                      { "Tree.png", pictureOfWidth (4) } })
               .addCategory ("Shapes/Stars",        { { "Broken.png", pictureOfWidth (6) },
                                                      { "Comet.jpg", pictureOfWidth (7) },
                                                      { "Star.png", pictureOfWidth (5) } })
               .addCategory ("Shapes/Winter/Trees", { { "Pine.png", pictureOfWidth (8) } })
               .addCategory ("Other",               { { "Only.png", pictureOfWidth (9) } })
               .addCategory ("Shapes",              { { ShapeFileLookup::legacyItemName, ContentArchiveFixture::bytesOf (legacyText.toRawUTF8()) } });
        return fixture;
    }

    // Each line is an old name, a tab and a target below "Shapes/", so OldPine leads to
    // Shapes/Winter/Trees/Pine.png. The last two lines must find nothing: one target has no
    // folder, though a Star.png exists elsewhere, and the other names a missing item.
    const juce::String standardLegacyList ("OldPine\tWinter/Trees/Pine.png\n"
                                           "OldStar.gif\tStars/Star.png\n"
                                           "NoFolder\tStar.png\n"
                                           "Gone\tStars/Nothing.png\n");

    TEST (ShapeFileLookup, FindsShapesByPathNameAndOldName)
    {
        // Declared before the lookup made from it, so the archive is destroyed after the lookup.
        const auto archive = makeArchive (makeLibrary (standardLegacyList));
        const ShapeFileLookup lookup (*archive);

        struct Case { const char* path; int width; const char* why; };
        // The cases follow the fallbacks: the direct path, then the last part of the path among
        // the shape categories in sorted order, then the legacy list. Moved/Away/Star.png matches
        // no category, so Star.png is searched for and found in Fun_Stuff with width 3.
        // OldStar.gif is in no category, so the list turns it into Shapes/Stars/Star.png with
        // width 5.
        const Case cases[] = {
            { "Shapes/Stars/Star.png",   5, "the direct path" },
            { "Shapes/Stars/Star",       5, "the direct path with the bare name" },
            { "Other/Only.png",          9, "a direct path may name any category" },
            { "Star.png",                3, "stored name: Fun_Stuff sorts first" },
            { "Star",                    3, "bare name: Fun_Stuff sorts first" },
            { "Moved/Away/Star.png",     3, "a direct path that finds nothing falls back to the name" },
            { "Comet.jpg",               7, "stored name in a later category" },
            { "Comet",                   7, "bare name in a later category" },
            { "Comet.JPG",               0, "stored names compare exactly" },
            { "Broken.png",              0, "the first category holding the name decides, undecodable or not" },
            { "Broken",                  0, "the same by bare name" },
            { "Pine.png",                8, "a nested folder is searched too" },
            { "OldPine",                 8, "an old name without extension" },
            { "OldStar.gif",             5, "an old name with its extension" },
            { "OldStar",                 5, "an old name without its extension" },
            { "Some/Folder/OldStar.gif", 5, "an old name after a folder" },
            { "NoFolder",                0, "a legacy target without a folder" },
            { "Gone",                    0, "a legacy target that is missing" },
            { "Only.png",                0, "a category that is not a shape category is not searched" },
            { "Unknown",                 0, "an unknown name" },
            { "",                        0, "an empty path" },
        };

        // All cases share one lookup, so a legacy map built for an earlier case must also serve
        // the later ones.
        for (const auto& c : cases)
            EXPECT_EQ (widthOf (lookup.findShapeFile (c.path)), c.width) << c.path << ": " << c.why;
    }

    TEST (ShapeFileLookup, ReadsTheLegacyListLineByLine)
    {
        struct Case { const char* text; const char* name; int width; const char* why; };
        // A line can be found by its written key and by a bare key without folder and extension; a
        // key already taken is not replaced. "Old.png" on the first line therefore also claims
        // "Old", and the second line's "Old" is ignored, giving 8 and not 5. "Dir/Old.png" answers
        // to "Old" but not to "Old.png", since the written key still has its folder.
        const Case cases[] = {
            { "A\tStars/Star.png\nB\tWinter/Trees/Pine.png",        "B",        8, "LF" },
            { "A\tStars/Star.png\rB\tWinter/Trees/Pine.png",        "B",        8, "CR" },
            { "A\tStars/Star.png\r\nB\tWinter/Trees/Pine.png\r\n",  "B",        8, "CR LF" },
            { "A\tStars/Star.png\r\nB\tWinter/Trees/Pine.png\r\n",  "A",        5, "CR LF, first line" },
            { "A\tStars/Star.png\n\n\nB\tWinter/Trees/Pine.png",    "B",        8, "empty lines" },
            { "Dup\tStars/Star.png\nDup\tWinter/Trees/Pine.png",    "Dup",      5, "the first line wins" },
            { "Old.png\tWinter/Trees/Pine.png\nOld\tStars/Star.png","Old",      8, "a bare key from an earlier line wins" },
            { "Dir/Old.png\tStars/Star.png",                        "Old",      5, "the bare key drops the folder" },
            { "Dir/Old.png\tStars/Star.png",                        "Old.png",  0, "the written key keeps its folder" },
            { "\tStars/Star.png",                                   "",         0, "a tab at position 0" },
            { "NoTab Stars/Star.png",                               "NoTab",    0, "no tab" },
            { "Two\tStars/Star.png\textra",                         "Two",      0, "the target is all the text after the first tab" },
            { "",                                                   "A",        0, "an empty list" },
        };

        for (const auto& c : cases)
        {
            // The list is part of the archive, so a different text needs a new archive and a new
            // lookup.
            const auto archive = makeArchive (makeLibrary (c.text));
            EXPECT_EQ (widthOf (ShapeFileLookup (*archive).findShapeFile (c.name)), c.width) << c.why;
        }
    }

    TEST (ShapeFileLookup, AnArchiveWithoutALegacyListFindsNoOldNames)
    {
        // This archive has no "Shapes" category at all, so there is no place the legacy list could
        // be read from.
        ContentArchiveFixture fixture (0, 0);
        fixture.addCategory ("Shapes/Stars", { { "Star.png", pictureOfWidth (5) } });
        const auto archive = makeArchive (fixture);
        const ShapeFileLookup lookup (*archive);

        // The legacy list is asked directly here: Star exists as a shape, but it is not an old
        // name, so the answer is an empty string.
        EXPECT_EQ (lookup.getLegacyShapePath ("Star"), juce::String());
        EXPECT_EQ (widthOf (lookup.findShapeFile ("OldStar")), 0);
        // The missing list must not disturb the ordinary search. The width is 5 here because there
        // is no Fun_Stuff to come first.
        EXPECT_EQ (widthOf (lookup.findShapeFile ("Star")), 5);
    }

    //==============================================================================
    TEST (ShapeFileLookup, ThreadsMakingTheFirstLegacyLookupTogetherBuildTheMapOnce)
    {
        const auto bytes = makeLibrary (standardLegacyList).build (true);
        // The counter is shared because the archive takes the callable by value: any copy of it
        // still adds to the same number. It is atomic because several threads may open streams at
        // once.
        auto opens = std::make_shared<std::atomic<int>> (0);
        const auto source = memorySource (bytes);
        // Wraps the memory source so that each stream the archive opens is counted.
        const ContentArchive archive ([source, opens] { ++*opens; return source(); });
        const ShapeFileLookup lookup (archive);

        constexpr int numThreads = 8;
        // Counts the threads that have not yet reached the starting point.
        std::atomic<int> waiting { numThreads };
        std::atomic<int> found { 0 };
        std::vector<std::thread> threads;

        for (int i = 0; i < numThreads; ++i)
        {
            threads.emplace_back ([&]
            {
                // Each thread reports in once, then waits until the count is 0, so the first
                // lookups start as close together as possible. Yielding lets the remaining threads
                // arrive even when there are fewer cores than threads.
                for (--waiting; waiting.load() > 0;)
                    std::this_thread::yield();

                // The result is only counted here and checked on the main thread after joining.
                found += widthOf (lookup.findShapeFile ("OldPine")) == 8 ? 1 : 0;
            });
        }

        // The threads hold references to the locals of this test, so all must have ended before
        // the counters are read and before the test returns.
        for (auto& thread : threads)
            thread.join();

        // If each of the 8 threads read the legacy list itself, the count below would be 1 + 8 + 8
        // = 17 and not 10.
        EXPECT_EQ (found.load(), numThreads);
        // One stream for the index, one for the legacy list, one per picture.
        EXPECT_EQ (opens->load(), 1 + 1 + numThreads);
    }

    //==============================================================================
    TEST (ScopedContentArchiveOverride, SwapsAFixtureInForTheFreeFunctionsAndTheRealOneBack)
    {
        // Taken before any override is active, as the reference for the last check. Requiring a
        // known category keeps that check from passing with two empty lists.
        const auto realCategories = getContentArchiveCategories();
        ASSERT_TRUE (realCategories.contains ("Glintwood_Papers"));

        // Both archives are owned outside the scopes below, so they outlive the overrides that
        // point to them.
        const auto outer = makeArchive (makeLibrary (standardLegacyList));
        ContentArchiveFixture innerFixture (0, 0);
        innerFixture.addCategory ("Shapes/Inner", { { "Star.png", pictureOfWidth (11) } });
        const auto inner = makeArchive (innerFixture);

        {
            const ScopedContentArchiveOverride outerOverride (*outer);
            // The address is compared, so a copy or another archive with equal contents would not
            // pass.
            EXPECT_EQ (&getActiveContentArchive(), outer.get());
            EXPECT_EQ (findShapeCategories(), juce::StringArray ({ "Fun_Stuff", "Shapes/Stars", "Shapes/Winter/Trees" }));
            EXPECT_EQ (widthOf (findShapeFile ("OldPine")), 8);
            EXPECT_EQ (widthOf (loadContentArchiveImageRgba ("Other", "Only")), 9);

            {
                const ScopedContentArchiveOverride innerOverride (*inner);
                EXPECT_EQ (getContentArchiveCategories(), juce::StringArray ({ "Shapes/Inner" }));
                // Star is 11 wide in the inner archive and 3 in the outer one, so the width proves
                // which one answered.
                EXPECT_EQ (widthOf (findShapeFile ("Star")), 11);
                EXPECT_EQ (widthOf (findShapeFile ("OldPine")), 0);   // its own legacy map, from its own archive
            }

            // Ending the inner override brings back the archive that was active before it, the
            // outer one and not the real one.
            EXPECT_EQ (widthOf (findShapeFile ("Star")), 3);
        }

        EXPECT_EQ (&getActiveContentArchive(), &ContentArchive::getInstance());
        EXPECT_EQ (getContentArchiveCategories(), realCategories);
    }
}
