/*
 * Builds a small archive in memory, opens it through the reader and checks what the reader hands
 * back: names, raw bytes, decoded pictures, masks and option values. SetUp makes a new archive for
 * each parameterised test, so the tests share no state and can run in any order. Every such test
 * runs four times, with the index plain or compressed and the file version 0 or 1, and expects the
 * same answers from each form. The expected values below therefore follow directly from the
 * entries added in SetUp. The bare-name rule is tested separately at the end, without an archive.
 */
#include "core/archive/ContentArchive.h"
#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/PackedImage.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // The image is created without clearing, so its pixels are undefined until the fill covers the
    // full bounds.
    juce::Image solidPicture (juce::Colour colour, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
        image.clear (image.getBounds(), colour);
        return image;
    }

    // One form in which the same content is written. The expected content must not depend on
    // either field.
    struct Variant
    {
        bool compressedIndex;
        int binaryFileVersion;
    };

    // Test names must be unique and may not contain spaces or punctuation, so the fields are
    // joined as plain words: { true, 0 } gives "CompressedIndexVersion0".
    std::string variantName (const testing::TestParamInfo<Variant>& info)
    {
        return std::string (info.param.compressedIndex ? "CompressedIndex" : "PlainIndex")
                 + "Version" + std::to_string (info.param.binaryFileVersion);
    }

    // Mixes space, newline and tab as separators and has one quoted run with a space inside,
    // giving five tokens: 01_t, 100, "My Paper", 50 and red.
    const juce::String optionText ("01_t 100\n\"My Paper\" 50\tred");

    //==============================================================================
    class ContentArchiveReading : public testing::TestWithParam<Variant>
    {
    protected:
        void SetUp() override
        {
            ContentArchiveFixture fixture (GetParam().binaryFileVersion, ContentArchiveFormat::scrambleByte);

            packedStar.width = 4;
            packedStar.height = 2;
            packedStar.colour = ContentArchiveFixture::encodePng (makeOpaqueTestPicture (4, 2));
            // Alpha is given as plain values, two rows of four, and the helper stores row
            // differences modulo 256. The second row 255, 255, 7, 0 becomes 0, 255, 135, 1, so
            // decoding must add the row above with wrap-around.
            packedStar.alpha = compressAlphaRows ({ 255, 0, 128, 255, 255, 255, 7, 0 }, 4);

            // Each entry serves a case: two pictures and a text in one category, a stored name
            // with a folder part, a text with no content, a packed picture and an item of zero
            // bytes. Changing names, order or sizes here changes the expectations of several
            // tests.
            fixture.addCategory ("Papers", { { "01_t.png", ContentArchiveFixture::encodePng (solidPicture (juce::Colours::white, 3, 2)) },
                                             { "red.png", ContentArchiveFixture::encodePng (solidPicture (juce::Colour (255, 0, 0), 2, 2)) },
                                             { "notes.txt", ContentArchiveFixture::bytesOf ("hello archive") } })
                   .addText ("Papers_optionData", optionText)
                   .addCategory ("Folder", { { "Shapes/Star.png", ContentArchiveFixture::bytesOf ("star bytes") } })
                   .addText ("Empty", "")
                   .addCategory ("Packed", { { "Star.png", packedStar.build() } })
                   .addCategory ("Blank", { { "nothing.bin", juce::MemoryBlock() } });

            archiveBytes = fixture.build (GetParam().compressedIndex);
            // The source keeps its own copy of the bytes, so the archive does not depend on the
            // lifetime of archiveBytes.
            archive = std::make_unique<ContentArchive> (memorySource (archiveBytes));
        }

        PackedItem packedStar;
        juce::MemoryBlock archiveBytes;
        std::unique_ptr<ContentArchive> archive;
    };

    // The order is that in which the categories were added. The two text entries are not listed,
    // while "Blank" is, because an item of zero bytes still counts as an item.
    TEST_P (ContentArchiveReading, ListsOnlyCategoriesThatHoldItems)
    {
        EXPECT_EQ (archive->getCategories(), juce::StringArray ({ "Papers", "Folder", "Packed", "Blank" }));
        EXPECT_EQ (archive->getBinaryFileVersion(), GetParam().binaryFileVersion);

        EXPECT_EQ (archive->getItemCount ("Papers"), 3);
        EXPECT_EQ (archive->getItemCount ("Papers_optionData"), 0);
        EXPECT_EQ (archive->getItemCount ("papers"), 0);  // names are case-sensitive
        EXPECT_EQ (archive->getItemCount ("Nowhere"), 0);
    }

    // The flag selects the stored name, with folder and extension. An unknown category gives an
    // empty list rather than an error.
    TEST_P (ContentArchiveReading, GivesItemNamesBareOrAsStored)
    {
        EXPECT_EQ (archive->getItemNames ("Papers", false), juce::StringArray ({ "01_t", "red", "notes" }));
        EXPECT_EQ (archive->getItemNames ("Papers", true), juce::StringArray ({ "01_t.png", "red.png", "notes.txt" }));
        EXPECT_EQ (archive->getItemNames ("Folder", false), juce::StringArray ({ "Star" }));
        EXPECT_EQ (archive->getItemNames ("Folder", true), juce::StringArray ({ "Shapes/Star.png" }));
        EXPECT_TRUE (archive->getItemNames ("Nowhere", true).isEmpty());
    }

    // A name matches if it equals the whole stored name or the bare name, with case respected.
    // Half-stripped forms such as "Star.png" equal neither and are not found.
    TEST_P (ContentArchiveReading, FindsAFolderItemByStoredAndBareNameButNotByNameWithExtension)
    {
        const struct { const char* asked; bool found; } cases[] = {
            { "Shapes/Star.png", true },
            { "Star",            true },
            { "Star.png",        false },
            { "Shapes/Star",     false },
            { "star",            false },
        };

        for (const auto& c : cases)
        {
            juce::MemoryBlock block;
            EXPECT_EQ (archive->readItemBlock ("Folder", c.asked, block), c.found) << c.asked;

            if (c.found)
            {
                EXPECT_EQ (block, ContentArchiveFixture::bytesOf ("star bytes")) << c.asked;
            }
        }
    }

    TEST_P (ContentArchiveReading, ReadsItemBytesUnscrambled)
    {
        std::unique_ptr<char[]> data;
        // Starts at a value no read can produce, so a size that was never written would show.
        int size = -1;

        ASSERT_TRUE (archive->readItem ("Papers", "notes", data, size));
        ASSERT_EQ (size, 13);
        EXPECT_EQ (juce::String::fromUTF8 (data.get(), size), "hello archive");

        // Starts with five zero bytes to prove that the read replaces the old content instead of
        // appending to it.
        juce::MemoryBlock block (5, true);
        ASSERT_TRUE (archive->readItemBlock ("Papers", "notes.txt", block));
        EXPECT_EQ (block, ContentArchiveFixture::bytesOf ("hello archive"));

        // An item of no bytes is there, and empty.
        std::unique_ptr<char[]> nothing;
        ASSERT_TRUE (archive->readItem ("Blank", "nothing", nothing, size));
        // The pointer is set even for zero bytes, so together with the true result an empty item
        // can be told from a missing one. The size still held 13 from the first read, so the 0
        // must have been written.
        EXPECT_NE (nothing, nullptr);
        EXPECT_EQ (size, 0);
    }

    TEST_P (ContentArchiveReading, MissingItemLeavesTheOutputsUntouched)
    {
        // Four ways to miss: unknown item, unknown category, a text entry used as a category, and
        // wrong case.
        const struct { const char* category; const char* item; } missing[] = {
            { "Papers", "blue" }, { "Nowhere", "01_t" }, { "Papers_optionData", "01_t" }, { "papers", "01_t" },
        };

        for (const auto& m : missing)
        {
            // The address is compared, not the content, so a reader that resets or reallocates the
            // buffer before failing is caught.
            auto sentinel = std::make_unique<char[]> (1);
            auto* const before = sentinel.get();
            int size = -7;
            EXPECT_FALSE (archive->readItem (m.category, m.item, sentinel, size));
            EXPECT_EQ (sentinel.get(), before);
            EXPECT_EQ (size, -7);

            const auto original = ContentArchiveFixture::bytesOf ("keep me");
            juce::MemoryBlock block (original);
            EXPECT_FALSE (archive->readItemBlock (m.category, m.item, block));
            EXPECT_EQ (block, original);

            EXPECT_FALSE (archive->loadImage (m.category, m.item).isValid());
            EXPECT_EQ (archive->loadImageRgba (m.category, m.item), nullptr);
            EXPECT_EQ (archive->loadImageAlpha (m.category, m.item), nullptr);
        }
    }

    TEST_P (ContentArchiveReading, LoadsPicturesAsImagesBuffersAndMasks)
    {
        const auto image = archive->loadImage ("Papers", "01_t");
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), 3);
        EXPECT_EQ (image.getHeight(), 2);

        // The loader returns a raw pointer whose reference the caller must give back with
        // release(), so the deleter calls that instead of delete.
        std::unique_ptr<SxImageRgbaBytes, void (*) (SxImageRgbaBytes*)> rgba (archive->loadImageRgba ("Papers", "01_t"),
                                                                              [] (SxImageRgbaBytes* b) { b->release(); });
        ASSERT_NE (rgba, nullptr);
        ASSERT_EQ (rgba->width, 3);
        ASSERT_EQ (rgba->height, 2);

        for (size_t i = 0; i < rgba->getNumBytes(); ++i)
            EXPECT_EQ (rgba->pixels[i], 255) << i;

        // Both pictures are opaque, so the mask comes from colour and not from alpha: white gives
        // 255, and pure red gives (255 + 0 + 0) / 3 = 85.
        const struct { const char* item; int expected; } masks[] = { { "01_t", 255 }, { "red", 85 } };

        for (const auto& m : masks)
        {
            std::unique_ptr<SxImageAlphaByte, void (*) (SxImageAlphaByte*)> mask (archive->loadImageAlpha ("Papers", m.item),
                                                                                  [] (SxImageAlphaByte* a) { a->release(); });
            ASSERT_NE (mask, nullptr) << m.item;
            // Without this an empty mask would pass, as the loop below would compare nothing.
            ASSERT_GT (mask->getNumBytes(), 0u);

            for (size_t i = 0; i < mask->getNumBytes(); ++i)
                EXPECT_EQ (mask->pixels[i], m.expected) << m.item << " byte " << i;
        }

        // A text item is not a picture.
        EXPECT_FALSE (archive->loadImage ("Papers", "notes").isValid());
        EXPECT_EQ (archive->loadImageRgba ("Papers", "notes"), nullptr);
    }

    TEST_P (ContentArchiveReading, LoadsPackedPictures)
    {
        std::unique_ptr<char[]> data;
        int size = 0;
        ASSERT_TRUE (archive->readItem ("Packed", "Star", data, size));

        // readItem returns the packed bytes still undecoded. Decoding them directly gives the
        // reference that loadImage must match pixel by pixel.
        const auto direct = decodePackedImage (data.get(), (size_t) size);
        const auto loaded = archive->loadImage ("Packed", "Star");
        ASSERT_TRUE (loaded.isValid());
        EXPECT_EQ (loaded.getWidth(), 4);

        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ (loaded.getPixelAt (x, y).getARGB(), direct.getPixelAt (x, y).getARGB());

        // Fixed values from the alpha plane in SetUp. The comparison above would also pass if both
        // routes lost the transparency in the same way.
        EXPECT_EQ (loaded.getPixelAt (1, 0).getAlpha(), 0);
        EXPECT_EQ (loaded.getPixelAt (2, 0).getAlpha(), 128);
    }

    TEST_P (ContentArchiveReading, ReadsOptionsAsTheTokenAfterTheName)
    {
        // The lookup does not separate names from values: asking for "50", itself a value, returns
        // the next token, "red". An empty string stands for every kind of miss.
        const struct { const char* item; const char* expected; } cases[] = {
            { "01_t",         "100" },
            { "\"My Paper\"", "50" },          // one token, quotes included
            { "My",           "" },            // no token is "My": the quoted run stays whole
            { "50",           "red" },
            { "red",          "" },            // the last token has nothing after it
            { "blue",         "" },            // not in the text
        };

        for (const auto& c : cases)
            EXPECT_EQ (archive->getItemOption ("Papers", c.item), juce::String (c.expected)) << c.item;

        // The item exists, but its category has no option text, which also reads as empty.
        EXPECT_EQ (archive->getItemOption ("Folder", "Star"), juce::String());
    }

    // The tests above are only templates until they are instantiated here. A further index form or
    // file version needs its own entry in this list.
    INSTANTIATE_TEST_SUITE_P (AllForms, ContentArchiveReading,
                              testing::Values (Variant { false, 0 }, Variant { true, 0 },
                                               Variant { false, 1 }, Variant { true, 1 }),
                              variantName);

    //==============================================================================
    TEST (ContentArchiveNames, BareNameIsTheFileNameWithoutItsLastExtension)
    {
        // The folder part must be cut before the extension: taking the last dot of "a.b/c" first
        // would leave "a". Only the last extension goes, and a name ending in a slash leaves
        // nothing.
        const struct { const char* stored; const char* bare; } cases[] = {
            { "Shapes/Star.png", "Star" },
            { "a.b/c",           "c" },        // a dot in the folder part does not count
            { "archive.tar.gz",  "archive.tar" },
            { "noextension",     "noextension" },
            { "folder/",         "" },
            { "",                "" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (ContentArchive::getBareItemName (c.stored), juce::String (c.bare)) << c.stored;
    }
}
