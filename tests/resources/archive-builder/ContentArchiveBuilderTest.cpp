/*
 * Builds small content archives from a temporary item folder and reads them back through
 * ContentArchive, checking that what goes in comes out. The fixture writes each item to disk and
 * keeps the same bytes in a map, so a test can build the folder with chosen options and compare
 * every item with what was written. Items in a packed category may be stored in another form, so
 * those pictures are checked by their pixels instead. Other tests cover repeatable output, shared
 * storage of equal items, scrambling, and refusals that must leave the previous result untouched.
 * Files have to be added before the build that should contain them, since each build reads the
 * folder afresh.
 */
#include "resources/archive-builder/ContentArchiveBuilder.h"

#include "core/archive/ContentArchive.h"
#include "core/archive/PackedImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace
{
    juce::MemoryBlock pngOf (const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    /** A picture whose alpha takes every kind of value: 0, 255 and partial ones, differing from row to row. */
    juce::Image transparentPicture()
    {
        // The software image type keeps the pixels in plain memory, so the result does not depend
        // on a native graphics backend.
        juce::Image image (juce::Image::ARGB, 9, 7, true, juce::SoftwareImageType());

        // The products stay inside a byte: 30 * 8 is 240 and 35 * 6 is 210. Alpha wraps at 256, so
        // pixel (8, 6) gets (296 + 546) % 256 = 74.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (30 * x), (juce::uint8) (35 * y), 200,
                                                      (juce::uint8) ((x * 37 + y * 91) % 256)));

        // These two pixels guarantee the extremes, alpha 0 at (0, 0) and 255 at (1, 0), where the
        // formula alone would give 0 and 37.
        image.setPixelAt (0, 0, juce::Colours::transparentBlack);
        image.setPixelAt (1, 0, juce::Colours::red);
        return image;
    }

    // Shared by glassPicture() and the test that compares the decoded colour with it.
    const juce::Colour glassColour (12, 140, 230);

    /** One colour throughout and alpha from 128 to 255, so the JPEG of its colour has nothing to blur. */
    juce::Image glassPicture()
    {
        juce::Image image (juce::Image::ARGB, 32, 32, true, juce::SoftwareImageType());

        // Alpha never falls below 128 because premultiplied 8-bit pixels lose colour precision as
        // alpha drops; at 128 one stored step is already about two levels of the straight colour.
        // The top value is reached too: at (15, 17) the product is 255, and 255 % 128 = 127 gives
        // alpha 255.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                image.setPixelAt (x, y, glassColour.withAlpha ((juce::uint8) (128 + (x * y) % 128)));

        return image;
    }

    // An RGB image has no alpha channel, so its PNG stays as it is even in a packed category.
    juce::Image opaquePicture()
    {
        juce::Image image (juce::Image::RGB, 5, 4, true, juce::SoftwareImageType());
        image.clear (image.getBounds(), juce::Colour (12, 140, 230));
        return image;
    }

    // The fixed seed makes the bytes the same on every call, and different seeds keep the items
    // from being equal to each other.
    juce::MemoryBlock randomBytes (int size, juce::int64 seed)
    {
        juce::MemoryBlock bytes ((size_t) size);
        juce::Random random (seed);
        random.fillBitsRandomly (bytes.getData(), bytes.getSize());
        return bytes;
    }

    /** MemoryBlock's own comparison hands null to memcmp for empty blocks. */
    bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        // Sizes are compared first, so memcmp cannot run past the shorter block, and two empty
        // blocks count as equal without calling it.
        return a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
    }

    // Copies the bytes, so a caller may pass the temporary that build() returns. The returned
    // function shares ownership of that copy and opens a new stream, starting at position 0, on
    // each call. The streams refer to the copy without owning it (the false argument), so a stream
    // must not outlive the last copy of the function.
    ContentArchive::StreamSource memorySource (const juce::MemoryBlock& bytes)
    {
        auto shared = std::make_shared<const juce::MemoryBlock> (bytes);
        return [shared] { return std::make_unique<juce::MemoryInputStream> (*shared, false); };
    }

    //==============================================================================
    class ContentArchiveBuilderTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // A random name: ctest runs these tests in parallel processes, each with a folder of its own.
            folder = juce::File::createTempFile ("glintwood-archive-builder-test");
            // createTempFile only picks an unused name, so the folder still has to be made. A
            // fatal failure in SetUp makes googletest skip the test body.
            ASSERT_TRUE (folder.createDirectory());

            addItem ("EffectPresets/Cards/Winter.pre", randomBytes (3000, 1));
            addItem ("EffectPresets/Cards/Winter.jpg", randomBytes (700, 2));   // shares the bare name: allowed
            addItem ("EffectPresets/Cards/Autumn.pre", randomBytes (10, 3));
            addItem ("Glintwood_Papers/01_t.png", pngOf (opaquePicture()));
            addItem ("Shapes/Basic/Star.png", pngOf (transparentPicture()));
            addItem ("Shapes/Basic/Glass.png", pngOf (glassPicture()));
            addItem ("Shapes/Basic/Square.png", pngOf (opaquePicture()));       // nothing to pack
            addItem ("Shapes/Basic/readme.txt", juce::MemoryBlock ("not a picture", 13));
            // UTF-8 text with a two-byte character: 3 letters, 2 bytes for the accented one, tab,
            // digit and newline make 8 bytes.
            addItem ("Lists/StockPresets14.tsv", juce::MemoryBlock ("Caf\xc3\xa9\t1\n", 8));
            // An item of no bytes must still be listed, along with its category, and read back as
            // empty.
            addItem ("Empty/nothing.bin", {});
            addItem ("alpha/z.txt", juce::MemoryBlock ("z", 1));                // lower case sorts after upper case

            // Written with writeText, so neither file enters the items map: the first supplies
            // options for its category and the second must not appear in the archive at all.
            writeText ("Glintwood_Papers/_optionData.txt", "01_t 100\n\"Big Paper\" 75\n");
            writeText ("Lists/.hidden", "left out");
        }

        void TearDown() override
        {
            folder.deleteRecursively();
        }

        // Writes the item to disk and records its bytes as the expected content. Use a new path
        // each time: emplace keeps the first entry, so a repeated path would change the file but
        // not the expectation.
        void addItem (const juce::String& path, const juce::MemoryBlock& bytes)
        {
            const auto file = folder.getChildFile (path);
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_TRUE (file.create());  // replaceWithData would delete a file of no bytes

            if (! bytes.isEmpty())
            {
                ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
            }

            // The argument may itself refer to an entry of this map, as when a test adds a copy of
            // an item; inserting into a std::map leaves such references valid.
            items.emplace (path, bytes);
        }

        void writeText (const juce::String& path, const juce::String& text)
        {
            const auto file = folder.getChildFile (path);
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_TRUE (file.replaceWithText (text));
        }

        // Uses EXPECT rather than ASSERT because googletest's fatal assertions need a function
        // returning void. After a failure the test goes on with whatever the block holds.
        juce::MemoryBlock build (ContentArchiveBuilder::Options options)
        {
            juce::MemoryBlock archive;
            juce::String error;
            EXPECT_TRUE (ContentArchiveBuilder (std::move (options)).build (folder, archive, error)) << error;
            return archive;
        }

        // The common options: Shapes/Basic is the one packed category, and the two flags choose
        // the form of the archive.
        static ContentArchiveBuilder::Options packing (bool compressedIndex, bool scrambled)
        {
            ContentArchiveBuilder::Options options;
            options.compressedIndex = compressedIndex;
            options.scrambled = scrambled;
            options.packedCategories = { "Shapes/Basic" };
            return options;
        }

        juce::File folder;
        // Keyed by path relative to the folder, with forward slashes. Looking up an unknown path
        // with [] inserts an empty block, so spell the paths exactly.
        std::map<juce::String, juce::MemoryBlock> items;
    };

    //==============================================================================
    TEST_F (ContentArchiveBuilderTest, EveryItemReadsBackByteEqualInEveryForm)
    {
        for (const bool compressedIndex : { true, false })
        {
            for (const bool scrambled : { true, false })
            {
                // The archive reads from its own copy of the built bytes, which the source keeps
                // alive.
                const ContentArchive archive (memorySource (build (packing (compressedIndex, scrambled))));
                SCOPED_TRACE (juce::String (compressedIndex ? "compressed" : "plain") + (scrambled ? " scrambled" : ""));

                EXPECT_EQ (archive.getBinaryFileVersion(), scrambled ? 1 : 0);
                EXPECT_EQ (archive.getCategories(),
                           juce::StringArray ({ "EffectPresets/Cards", "Empty", "Glintwood_Papers", "Lists", "Shapes/Basic", "alpha" }));
                EXPECT_EQ (archive.getItemNames ("EffectPresets/Cards", true),
                           juce::StringArray ({ "Autumn.pre", "Winter.jpg", "Winter.pre" }));
                EXPECT_EQ (archive.getItemNames ("Lists", true), juce::StringArray ({ "StockPresets14.tsv" }));

                for (const auto& [path, bytes] : items)
                {
                    // Square.png and readme.txt lie in the same packed category but are not
                    // skipped: without transparency, or without being a picture, they must come
                    // back unchanged.
                    if (path == "Shapes/Basic/Star.png" || path == "Shapes/Basic/Glass.png")
                        continue;  // packed

                    juce::MemoryBlock read;
                    // Splits at the last slash, since categories contain slashes themselves:
                    // "Shapes/Basic/readme.txt" gives "Shapes/Basic" and "readme.txt".
                    const auto category = path.upToLastOccurrenceOf ("/", false, false);
                    const auto name = path.fromLastOccurrenceOf ("/", false, false);
                    ASSERT_TRUE (archive.readItemBlock (category, name, read)) << path;
                    EXPECT_TRUE (sameBytes (read, bytes)) << path;
                }

                // Options are looked up by item name without its extension. A quoted name keeps
                // its quotes in the lookup, and its option is kept although no such picture
                // exists; an item without an option gives an empty string.
                EXPECT_EQ (archive.getItemOption ("Glintwood_Papers", "01_t"), "100");
                EXPECT_EQ (archive.getItemOption ("Glintwood_Papers", "\"Big Paper\""), "75");
                EXPECT_EQ (archive.getItemOption ("Lists", "StockPresets14"), juce::String());
            }
        }
    }

    TEST_F (ContentArchiveBuilderTest, PackedPicturesKeepTheirAlphaExactly)
    {
        const ContentArchive archive (memorySource (build (packing (true, true))));

        juce::MemoryBlock stored;
        // readItemBlock hands out the stored form, not a PNG, so the marker at its start shows
        // that the picture really was packed. The size check comes first so that four bytes can be
        // read.
        ASSERT_TRUE (archive.readItemBlock ("Shapes/Basic", "Star.png", stored));
        ASSERT_GT (stored.getSize(), 4u);
        EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (stored.getData()), 4), "QLPK");

        // The reference is decoded from the PNG the builder was given, so both sides have been
        // through the same PNG writing step.
        const auto source = juce::ImageFileFormat::loadFrom (items["Shapes/Basic/Star.png"].getData(),
                                                             items["Shapes/Basic/Star.png"].getSize());
        const auto decoded = archive.loadImage ("Shapes/Basic", "Star");
        ASSERT_TRUE (decoded.isValid());
        ASSERT_EQ (decoded.getWidth(), source.getWidth());
        ASSERT_EQ (decoded.getHeight(), source.getHeight());

        for (int y = 0; y < source.getHeight(); ++y)
            for (int x = 0; x < source.getWidth(); ++x)
                EXPECT_EQ (decoded.getPixelAt (x, y).getAlpha(), source.getPixelAt (x, y).getAlpha()) << x << "," << y;

        // The colour comes back as the JPEG keeps it: close, where there is nothing to blur (a few levels go
        // to the premultiplied round trips of writing the test picture and of reading it back).
        const auto glass = archive.loadImage ("Shapes/Basic", "Glass");
        ASSERT_TRUE (glass.isValid());

        for (int y = 0; y < glass.getHeight(); ++y)
        {
            for (int x = 0; x < glass.getWidth(); ++x)
            {
                const auto pixel = glass.getPixelAt (x, y);  // straightened by JUCE
                // Has to match the alpha formula in glassPicture().
                EXPECT_EQ (pixel.getAlpha(), 128 + (x * y) % 128);
                EXPECT_NEAR (pixel.getRed(), glassColour.getRed(), 8) << x << "," << y;
                EXPECT_NEAR (pixel.getGreen(), glassColour.getGreen(), 8) << x << "," << y;
                EXPECT_NEAR (pixel.getBlue(), glassColour.getBlue(), 8) << x << "," << y;
            }
        }
    }

    TEST_F (ContentArchiveBuilderTest, SameFolderGivesIdenticalArchives)
    {
        // Fails if anything that varies between two runs, such as a time stamp, gets into the
        // archive.
        EXPECT_EQ (build (packing (true, true)), build (packing (true, true)));
        EXPECT_EQ (build (packing (false, false)), build (packing (false, false)));
    }

    TEST_F (ContentArchiveBuilderTest, ItemsWithTheSameStoredBytesShareOneLocation)
    {
        // Built before the copies are added, as the baseline for the size check at the end.
        const auto before = build (packing (true, true));
        addItem ("Fun_Stuff/Star.png", items["Shapes/Basic/Star.png"]);         // packed in both
        addItem ("Lists/Copy.tsv", items["Lists/StockPresets14.tsv"]);          // stored as it is in both
        addItem ("Unpacked/Star.png", items["Shapes/Basic/Star.png"]);          // the PNG itself: other bytes

        auto options = packing (true, true);
        options.packedCategories.add ("Fun_Stuff");
        const auto bytes = build (options);
        const ContentArchive archive (memorySource (bytes));

        // Finds where an item is stored, using the fact that a record's locations run parallel to
        // its itemNames. The name must exist, because indexOf gives -1 for a missing one and that
        // is no valid index. A missing category gives -1, so two misspelt categories would compare
        // equal.
        const auto locationOf = [&archive] (const juce::String& category, const juce::String& name)
        {
            for (const auto& record : archive.getCategoryTable())
                if (record.name == category)
                    return record.locations[(size_t) record.itemNames.indexOf (name)];

            return -1;
        };

        EXPECT_EQ (locationOf ("Fun_Stuff", "Star.png"), locationOf ("Shapes/Basic", "Star.png"));
        // The 1024 bytes leave room for the index to grow by two categories and three item names.
        EXPECT_EQ (locationOf ("Lists", "Copy.tsv"), locationOf ("Lists", "StockPresets14.tsv"));
        EXPECT_NE (locationOf ("Unpacked", "Star.png"), locationOf ("Shapes/Basic", "Star.png"));

        juce::MemoryBlock original, copy, unpacked;
        ASSERT_TRUE (archive.readItemBlock ("Shapes/Basic", "Star.png", original));
        ASSERT_TRUE (archive.readItemBlock ("Fun_Stuff", "Star.png", copy));
        ASSERT_TRUE (archive.readItemBlock ("Unpacked", "Star.png", unpacked));
        EXPECT_TRUE (sameBytes (original, copy));
        EXPECT_TRUE (sameBytes (unpacked, items["Shapes/Basic/Star.png"]));

        // Only the unpacked copy (and the index) made the archive longer.
        EXPECT_LT (bytes.getSize(), before.getSize() + unpacked.getSize() + 1024);
    }

    TEST_F (ContentArchiveBuilderTest, ScrambledItemBytesDifferOnDiskButReadBackEqual)
    {
        const auto scrambledBytes = build (packing (true, true));
        const auto plainBytes = build (packing (true, false));
        const ContentArchive scrambled (memorySource (scrambledBytes));
        const ContentArchive plain (memorySource (plainBytes));

        // Items lie at the same places in both; only their bytes on disk differ.
        const auto& original = items["EffectPresets/Cards/Winter.pre"];
        const auto* onDiskScrambled = static_cast<const char*> (scrambledBytes.getData());
        const auto* onDiskPlain = static_cast<const char*> (plainBytes.getData());

        juce::MemoryBlock fromScrambled, fromPlain;
        ASSERT_TRUE (scrambled.readItemBlock ("EffectPresets/Cards", "Winter.pre", fromScrambled));
        ASSERT_TRUE (plain.readItemBlock ("EffectPresets/Cards", "Winter.pre", fromPlain));
        EXPECT_EQ (fromScrambled, original);
        EXPECT_EQ (fromPlain, original);

        // Find the item in the plain archive's bytes; the scrambled archive holds something else there.
        int location = -1;

        // Adding on the left instead of subtracting on the right avoids unsigned wrap-around
        // should the archive be shorter than the item.
        for (size_t i = 0; i + original.getSize() <= plainBytes.getSize(); ++i)
        {
            if (std::memcmp (onDiskPlain + i, original.getData(), original.getSize()) == 0)
            {
                location = (int) i;
                break;
            }
        }

        // Also catches an item that was not found, as location is then still -1.
        ASSERT_GE (location, 8);
        EXPECT_NE (std::memcmp (onDiskScrambled + location, original.getData(), original.getSize()), 0);
    }

    //==============================================================================
    TEST_F (ContentArchiveBuilderTest, RefusesWhatTheReaderCannotHold)
    {
        // Expects the build to fail with a message and to leave the caller's block as it was,
        // which the prefilled text reveals.
        const auto refuses = [this] (const ContentArchiveBuilder::Options& options, const char* what)
        {
            juce::MemoryBlock archive ("untouched", 9);
            juce::String error;
            EXPECT_FALSE (ContentArchiveBuilder (options).build (folder, archive, error)) << what;
            EXPECT_TRUE (error.isNotEmpty()) << what;
            EXPECT_EQ (archive, juce::MemoryBlock ("untouched", 9)) << what;
        };

        auto small = packing (true, true);
        // Too small for certain: Winter.pre alone holds 3000 bytes and is stored unpacked.
        small.maximumSize = 1000;
        refuses (small, "archive above the maximum size");

        {
            // Each case removes what it added, so that the next refusal can have only its own
            // cause.
            const auto stray = folder.getChildFile ("stray.txt");
            ASSERT_TRUE (stray.replaceWithText ("no category"));
            refuses (packing (true, true), "file directly in the item folder");
            stray.deleteFile();
        }
        {
            const auto reserved = folder.getChildFile ("binaryFileVersion/x.txt");
            ASSERT_TRUE (reserved.getParentDirectory().createDirectory());
            ASSERT_TRUE (reserved.replaceWithText ("x"));
            refuses (packing (true, true), "category named binaryFileVersion");
            reserved.getParentDirectory().deleteRecursively();
        }
        {
            // The name equals the category Glintwood_Papers followed by _optionData, which clashes
            // with the options that category already has.
            const auto clash = folder.getChildFile ("Glintwood_Papers_optionData/x.txt");
            ASSERT_TRUE (clash.getParentDirectory().createDirectory());
            ASSERT_TRUE (clash.replaceWithText ("x"));
            refuses (packing (true, true), "category named like an option category");
            clash.getParentDirectory().deleteRecursively();
        }

        // With the additions gone the same folder builds again, so the refusals came from them and
        // not from the fixture's own items.
        juce::MemoryBlock archive;
        juce::String error;
        EXPECT_TRUE (ContentArchiveBuilder (packing (true, true)).build (folder, archive, error)) << error;
    }

    TEST_F (ContentArchiveBuilderTest, FailedWriteLeavesTheOldArchive)
    {
        // Placed beside the folder, because a file directly inside it would make the build refuse.
        // TearDown does not reach it there, so the test deletes it itself.
        const auto output = folder.getSiblingFile (folder.getFileName() + ".bin");
        ASSERT_TRUE (output.replaceWithText ("old archive"));

        auto small = packing (true, true);
        small.maximumSize = 100;
        juce::String error;
        EXPECT_FALSE (ContentArchiveBuilder (small).writeArchive (folder, output, error));
        EXPECT_EQ (output.loadFileAsString(), "old archive");

        EXPECT_TRUE (ContentArchiveBuilder (packing (true, true)).writeArchive (folder, output, error)) << error;
        juce::MemoryBlock written;
        ASSERT_TRUE (output.loadFileAsData (written));
        // Relies on builds being repeatable: the file must hold exactly what an in-memory build of
        // the same folder gives.
        EXPECT_EQ (written, build (packing (true, true)));
        output.deleteFile();
    }
}
