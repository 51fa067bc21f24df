// The shapes' thumbnail cache: its file names, the drawing of a thumbnail, hits that decode nothing, cache
// files of the wrong size (never decoded) replaced, and every failure still answering without leaving a
// file behind. A temporary data folder and a small archive of our own.
#include "card/library/ShapeThumbnailCache.h"
#include "core/archive/ContentArchive.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"
#include "tests/support/ContentArchiveFixture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

namespace
{
    // Opaque from edge to edge, so the box around a thumbnail's visible pixels is exactly where
    // the picture was placed.
    juce::Image solid (int width, int height)
    {
        juce::Image picture (juce::Image::ARGB, width, height, true);
        picture.clear (picture.getBounds(), juce::Colours::red);
        return picture;
    }

    /** The bounding box of the pixels with some alpha. */
    juce::Rectangle<int> opaqueBounds (const juce::Image& image)
    {
        // Stays empty when no pixel reaches an alpha of 8. The first that does starts the box at 1
        // x 1 and later ones widen it; fainter pixels, such as those scaling leaves along an edge,
        // do not count.
        juce::Rectangle<int> box;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() >= 8)
                    box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });

        return box;
    }

    // Spelled out here instead of being asked of the cache, so a change of the folder's name or
    // its version fails the tests.
    juce::File cacheFolder()        { return getShapeThumbnailCacheFolder().getChildFile ("ThumbnailCache/Shapes-v1"); }

    // star1.png stands in two categories with the same bytes, so just the path can tell the two
    // apart. broken.png is a proper archive entry whose bytes are no picture.
    std::unique_ptr<ContentArchive> makeThumbnailArchive (const juce::MemoryBlock& star, const juce::MemoryBlock& wide,
                                                 const juce::MemoryBlock& tall)
    {
        ContentArchiveFixture fixture (0, 0);
        fixture.addCategory ("Fun_Stuff", { { "star1.png", star } });
        fixture.addCategory ("Shapes/Stars", { { "star1.png", star }, { "wide.png", wide }, { "tall.png", tall },
                                                { "broken.png", ContentArchiveFixture::bytesOf ("not a picture") } });
        return std::make_unique<ContentArchive> (memorySource (fixture.build (true)));
    }

    class ShapeThumbnailCacheTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A picture four times as wide as high and one twice as high as wide, so each is
            // limited by a different side of the square it is fitted into.
            archive = makeThumbnailArchive (starBytes, ContentArchiveFixture::encodePng (solid (1000, 250)),
                                   ContentArchiveFixture::encodePng (solid (50, 100)));
            scope = std::make_unique<ScopedContentArchiveOverride> (*archive);
        }

        // Worked out from starBytes at each call, so the answer moves to another name as soon as a
        // test changes those bytes.
        juce::File starFile() const
        {
            return cacheFolder().getChildFile (getShapeThumbnailFileName ("Shapes/Stars/star1.png", starBytes));
        }

        // Declared first and so removed last, after the archive and the override. The override
        // comes last because it refers to the archive and must go before it.
        TempDataFolder data;
        juce::MemoryBlock starBytes = ContentArchiveFixture::encodePng (solid (64, 64));
        std::unique_ptr<ContentArchive> archive;
        std::unique_ptr<ScopedContentArchiveOverride> scope;
    };
}

TEST_F (ShapeThumbnailCacheTest, FileNameIsTheTwoDigestsOfPathAndBytes)
{
    const auto path = juce::String ("Shapes/Stars/star1.png");
    const auto name = getShapeThumbnailFileName (path, starBytes);
    // Two MD5 digests of 32 hex digits, the dash and ".png": 32 + 1 + 32 + 4 = 69.
    EXPECT_EQ (name.length(), 69);
    // The path is digested as UTF-8 without its closing zero, the picture as the encoded PNG bytes
    // and not as pixels.
    EXPECT_EQ (name, juce::MD5 (path.toUTF8(), std::strlen (path.toRawUTF8())).toHexString() + "-"
                       + juce::MD5 (starBytes.getData(), starBytes.getSize()).toHexString() + ".png");
    // The cache lies under the temporary data home, so the tests leave the user's own thumbnails
    // alone.
    EXPECT_EQ (cacheFolder(), data.getDataHome().getChildFile ("Glintwood/ThumbnailCache/Shapes-v1"));
}

TEST_F (ShapeThumbnailCacheTest, TableOfCases)
{
    // The drawing: placed centred into (6, 6, 188, 188).
    struct Drawn { const char* item; juce::Rectangle<int> box; };

    // wide.png is 1000 x 250 and scales by 0.188 to 188 x 47, centred at y = 6 + (188 - 47) / 2 =
    // 76.5. tall.png is 50 x 100 and is enlarged to 94 x 188, at x = 6 + (188 - 94) / 2 = 53. The
    // checks allow 1 pixel for rounding.
    for (const auto& c : { Drawn { "wide.png", { 6, 76, 188, 48 } }, Drawn { "tall.png", { 53, 6, 94, 188 } } })
    {
        const auto thumbnail = makeShapeThumbnail ("Shapes/Stars", c.item);
        ASSERT_TRUE (thumbnail.isValid()) << c.item;
        EXPECT_EQ (thumbnail.getBounds(), juce::Rectangle<int> (0, 0, 200, 200));
        const auto box = opaqueBounds (thumbnail);
        EXPECT_NEAR (box.getX(), c.box.getX(), 1) << c.item;
        EXPECT_NEAR (box.getY(), c.box.getY(), 1) << c.item;
        EXPECT_NEAR (box.getWidth(), c.box.getWidth(), 1) << c.item;
        EXPECT_NEAR (box.getHeight(), c.box.getHeight(), 1) << c.item;
    }

    // A miss writes the file; a second call decodes nothing and gives the file's pixels.
    const auto first = makeShapeThumbnail ("Shapes/Stars", "star1.png");
    // Without this file the next call would be another miss, and the comparison of the counts
    // would say nothing about hits.
    ASSERT_TRUE (starFile().existsAsFile());
    // The count runs on through the whole test, so each check compares it with a value taken just
    // before.
    const int decodes = getShapeThumbnailDecodeCount();
    const auto second = makeShapeThumbnail ("Shapes/Stars", "star1.png");
    EXPECT_EQ (getShapeThumbnailDecodeCount(), decodes);
    EXPECT_EQ (second.getPixelAt (100, 100), first.getPixelAt (100, 100));

    // Wrongly sized cache files are misses and replaced; a huge header is refused unread.
    for (const int side : { 199, 400 })
    {
        // side is the width, and the height is the right 200, so one wrong side has to be enough:
        // 199 is a single pixel short. The file takes the star's own cache name, where the next
        // call looks.
        ASSERT_TRUE (starFile().replaceWithData (ContentArchiveFixture::encodePng (solid (side, 200)).getData(),
                                                 ContentArchiveFixture::encodePng (solid (side, 200)).getSize()));
        const int before = getShapeThumbnailDecodeCount();
        EXPECT_EQ (makeShapeThumbnail ("Shapes/Stars", "star1.png").getWidth(), 200);
        // One decode is the archive's picture being read again; using the wrong file would have
        // left the count as it was.
        EXPECT_EQ (getShapeThumbnailDecodeCount(), before + 1) << side;
        int w = 0, h = 0;
        ASSERT_TRUE (readPngSize (starFile(), w, h));
        EXPECT_EQ (w, 200) << side;
        EXPECT_EQ (h, 200) << side;
    }

    {
        auto header = ContentArchiveFixture::encodePng (solid (2, 2));
        auto* bytes = static_cast<std::uint8_t*> (header.getData());
        const std::uint8_t huge[] = { 0, 0, 0x4e, 0x20, 0, 0, 0x4e, 0x20 };   // 20000 x 20000
        // In a PNG the width and height follow 8 bytes of signature, 4 of chunk length and 4 of
        // chunk type, so they start at byte 16, each as 4 bytes with the highest first. The rest
        // still belongs to the 2 x 2 picture.
        std::memcpy (bytes + 16, huge, sizeof (huge));
        ASSERT_TRUE (starFile().replaceWithData (header.getData(), header.getSize()));
        int w = 0, h = 0;
        // Shows that the size reader does report the huge size, so the call below really meets it.
        ASSERT_TRUE (readPngSize (starFile(), w, h));
        EXPECT_EQ (w, 20000);
        EXPECT_EQ (makeShapeThumbnail ("Shapes/Stars", "star1.png").getWidth(), 200);
        ASSERT_TRUE (readPngSize (starFile(), w, h));
        EXPECT_EQ (w, 200) << "rewritten";
    }

    // The same item in two categories: two files.
    makeShapeThumbnail ("Fun_Stuff", "star1.png");
    // The bytes are the star's, so the second half of the name is the same and the first half
    // alone keeps the files apart.
    EXPECT_TRUE (cacheFolder().getChildFile (getShapeThumbnailFileName ("Fun_Stuff/star1.png", starBytes)).existsAsFile());
    EXPECT_NE (getShapeThumbnailFileName ("Fun_Stuff/star1.png", starBytes), starFile().getFileName());

    // Undecodable or missing bytes: a null picture and no file.
    const int files = cacheFolder().getNumberOfChildFiles (juce::File::findFiles);
    // broken.png is found but cannot be decoded; missing.png is in no category at all.
    EXPECT_TRUE (makeShapeThumbnail ("Shapes/Stars", "broken.png").isNull());
    EXPECT_TRUE (makeShapeThumbnail ("Shapes/Stars", "missing.png").isNull());
    EXPECT_EQ (cacheFolder().getNumberOfChildFiles (juce::File::findFiles), files);
}

TEST_F (ShapeThumbnailCacheTest, ChangedBytesGiveANewFileAndTheOldOneStays)
{
    makeShapeThumbnail ("Shapes/Stars", "star1.png");
    // Taken before the bytes change, since starFile() gives the new name afterwards.
    const auto oldFile = starFile();
    ASSERT_TRUE (oldFile.existsAsFile());

    starBytes = ContentArchiveFixture::encodePng (solid (64, 32));
    // The override refers to the old archive, so it has to go before that archive is replaced; a
    // new one is then set up for the new archive.
    scope.reset();
    archive = makeThumbnailArchive (starBytes, starBytes, starBytes);
    scope = std::make_unique<ScopedContentArchiveOverride> (*archive);

    makeShapeThumbnail ("Shapes/Stars", "star1.png");
    // The path is unchanged, so it is the digest of the bytes that makes the name differ.
    EXPECT_NE (starFile(), oldFile);
    EXPECT_TRUE (starFile().existsAsFile());
    EXPECT_TRUE (oldFile.existsAsFile());
}

TEST_F (ShapeThumbnailCacheTest, FolderTroublesStillGiveThePictureAndLeaveNoFile)
{
    // A file where the cache folder's parent should be.
    const auto thumbnailCache = getShapeThumbnailCacheFolder().getChildFile ("ThumbnailCache");
    // The data folder has to exist before a plain file can be put in it under the name the cache
    // needs for a folder.
    ASSERT_TRUE (getShapeThumbnailCacheFolder().createDirectory());
    ASSERT_TRUE (thumbnailCache.replaceWithText ("in the way"));
    EXPECT_TRUE (makeShapeThumbnail ("Shapes/Stars", "star1.png").isValid());
    // The 1 is the blocking file itself.
    EXPECT_EQ (getShapeThumbnailCacheFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1)
        << "no temporary file left";

    // A deleted "ThumbnailCache" folder is made again.
    ASSERT_TRUE (thumbnailCache.deleteFile());
    // The same call as before, now with a file to show for it: the earlier failure is not
    // remembered.
    EXPECT_TRUE (makeShapeThumbnail ("Shapes/Stars", "star1.png").isValid());
    EXPECT_TRUE (starFile().existsAsFile());
}
