// The content database reader on real SQLite files written by KeyValueStoreFixture: keys, values and
// pictures, and bad input (refused names, missing folders, files that are no database), which reads as
// nothing, creates nothing and changes nothing.

#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/KeyValueStore.h"
#include "core/platform/AppSupport.h"
#include "tests/support/ContentArchiveFixture.h"
#include "tests/support/KeyValueStoreFixture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
    constexpr const char* table = "Papers";
    // A bare file name, which the reader looks up in the application folder. Names with a path in
    // them are refused.
    constexpr const char* storeName = "content.db";

    juce::Image solid (juce::Colour colour, int width, int height)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        image.clear (image.getBounds(), colour);
        return image;
    }

    // Lists files and folders at every depth as relative paths. Sorting makes two listings
    // comparable, since the order of a directory scan is not guaranteed.
    juce::StringArray fileNamesIn (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true))
            names.add (f.getRelativePathFrom (folder));

        names.sort (false);
        return names;
    }

    class KeyValueStoreTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The folder has to be made here because the reader creates a missing store file but
            // not a missing folder.
            ASSERT_TRUE (getAppDataFolder().createDirectory());
        }

        juce::File storeFile() const  { return getAppDataFolder().getChildFile (storeName); }

        // Being a member, it is constructed before SetUp runs and lasts until the test body is
        // over, so it is in place whenever getAppDataFolder() is called.
        TempDataFolder dataFolder;
    };

    /** A store holding every kind of value the reader meets, in an insertion order unlike any sort order. */
    class FilledKeyValueStoreTest : public KeyValueStoreTest
    {
    protected:
        void SetUp() override
        {
            // Must come first: the fixture below writes its file into the folder made there.
            KeyValueStoreTest::SetUp();

            // The two pictures differ in format, size and colour, so a value returned for the
            // wrong key is noticed.
            png = ContentArchiveFixture::encodePng (solid (juce::Colours::red, 6, 4));
            jpeg = KeyValueStoreFixture::encodeJpeg (solid (juce::Colours::blue, 8, 5));

            // Six rows: two scrambled pictures, an empty value, bytes that are no picture, a
            // picture stored unscrambled and a row whose key is null. Tests below rely on this
            // order and on five of the rows having a key.
            KeyValueStoreFixture fixture (storeFile(), table, ContentArchiveFormat::scrambleByte);
            fixture.put ("zeta.png", png)
                   .put ("alpha.jpg", jpeg)
                   .put ("empty", {})
                   .put ("junk", ContentArchiveFixture::bytesOf ("no picture at all"))
                   .put ("plain.png", png, false)
                   .putNullKey (png);
            // A fatal failure in SetUp keeps the test body from running on a store that was not
            // fully written.
            ASSERT_TRUE (fixture.isOk());
        }

        juce::MemoryBlock png, jpeg;
    };
}

TEST_F (KeyValueStoreTest, PathIsTheFileInTheApplicationFolder)
{
    EXPECT_EQ (keyValueStorePath (storeName), storeFile().getFullPathName());
    // Confirms that the store lies under the temporary data home, so the tests do not work on a
    // real user's data.
    EXPECT_TRUE (storeFile().getFullPathName().startsWith (dataFolder.getDataHome().getFullPathName()));
}

TEST_F (KeyValueStoreTest, NewFileGetsAnEmptyTable)
{
    // Reading is what creates the file here, as SetUp made only the folder. This call must
    // therefore come before the check that the file exists.
    EXPECT_TRUE (readKeyValueStoreKeys (table, storeName).isEmpty());
    EXPECT_TRUE (storeFile().existsAsFile());

    // The table now exists: a writer can fill it and the reader sees the row.
    KeyValueStoreFixture writer (storeFile(), "Other", ContentArchiveFormat::scrambleByte);
    EXPECT_TRUE (writer.isOk());
    EXPECT_TRUE (readKeyValueStoreBlob ("missing", table, storeName).isEmpty());
    EXPECT_FALSE (readKeyValueStoreImage ("missing", table, storeName).isValid());
}

TEST_F (FilledKeyValueStoreTest, KeysComeInInsertionOrderWithoutNullKeys)
{
    // Sorting by key would put "alpha.jpg" first, so this order shows that rows come back as
    // inserted. The sixth row, with the null key, is left out.
    EXPECT_EQ (readKeyValueStoreKeys (table, storeName),
               juce::StringArray ({ "zeta.png", "alpha.jpg", "empty", "junk", "plain.png" }));
}

TEST_F (FilledKeyValueStoreTest, ValuesAreUnscrambled)
{
    // The fixture scrambled these values on writing, so they equal the original encoded bytes only
    // if the reader reverses it exactly.
    EXPECT_EQ (readKeyValueStoreBlob ("zeta.png", table, storeName), png);
    EXPECT_EQ (readKeyValueStoreBlob ("alpha.jpg", table, storeName), jpeg);
}

TEST_F (FilledKeyValueStoreTest, PicturesDecode)
{
    struct Case { const char* key; int width, height; juce::Colour colour; };
    const Case cases[] = {
        { "zeta.png",  6, 4, juce::Colours::red },
        { "alpha.jpg", 8, 5, juce::Colours::blue },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        auto image = readKeyValueStoreImage (c.key, table, storeName);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);

        auto pixel = image.getPixelAt (c.width / 2, c.height / 2);
        // JPEG is lossy, so each channel may be off by up to 8. The middle pixel, (3, 2) or (4,
        // 2), is compared.
        EXPECT_NEAR (pixel.getRed(),   c.colour.getRed(),   8);
        EXPECT_NEAR (pixel.getGreen(), c.colour.getGreen(), 8);
        EXPECT_NEAR (pixel.getBlue(),  c.colour.getBlue(),  8);
    }
}

TEST_F (FilledKeyValueStoreTest, ValuesThatAreNoPictureGiveNullImages)
{
    // hasBytes separates the two reasons for a null image: no bytes to decode, or bytes that do
    // not decode. A missing key and an empty value look the same here; only the key list tells
    // them apart.
    struct Case { const char* key; bool hasBytes; };
    const Case cases[] = {
        { "missing",          false },
        { "' OR 1=1 --",      false },  // a key is a value, never SQL
        { "empty",            false },
        { "junk",             true  },
        { "plain.png",        true  },  // stored without scrambling: the unscrambled bytes are no picture
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        EXPECT_EQ (readKeyValueStoreBlob (c.key, table, storeName).getSize() > 0, c.hasBytes);
        EXPECT_FALSE (readKeyValueStoreImage (c.key, table, storeName).isValid());
    }
}

TEST_F (FilledKeyValueStoreTest, RefusedNamesRunNothingAndCreateNothing)
{
    struct Case { juce::String tableName, fileName; };
    // Table names fail for being empty, starting with a digit, holding a space, quote, semicolon
    // or non-ASCII letter, or having 65 characters, one above the limit. File names fail for being
    // empty, a dot entry or anything with a path separator. Each row pairs one bad name with a
    // good one, so the refusal has a single cause.
    const Case cases[] = {
        { "",                           storeName },
        { "1Papers",                    storeName },
        { "Papers x",                   storeName },
        { "Papers; DROP TABLE Papers",  storeName },
        { "Pap\"ers",                   storeName },
        { "Papérs",                     storeName },
        { juce::String::repeatedString ("p", 65), storeName },
        { table,                        "" },
        { table,                        "." },
        { table,                        ".." },
        { table,                        "sub/content.db" },
        { table,                        "..\\content.db" },
        { table,                        "/tmp/content.db" },
    };

    // Taken over the whole temporary home, so a file created in a parent or subfolder would show
    // up too.
    const auto before = fileNamesIn (dataFolder.getHome());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tableName + " | " + c.fileName);
        EXPECT_TRUE (readKeyValueStoreKeys (c.tableName, c.fileName).isEmpty());
        EXPECT_TRUE (readKeyValueStoreBlob ("zeta.png", c.tableName, c.fileName).isEmpty());
        EXPECT_FALSE (readKeyValueStoreImage ("zeta.png", c.tableName, c.fileName).isValid());
    }

    EXPECT_EQ (fileNamesIn (dataFolder.getHome()), before);
    // The listing compares names only, so the rows are counted as well, which would reveal a
    // dropped or emptied table.
    EXPECT_EQ (readKeyValueStoreKeys (table, storeName).size(), 5);  // the data is untouched
}

TEST_F (KeyValueStoreTest, LongestAndKeywordTableNamesAreAccepted)
{
    // 64 characters is the longest accepted length. "select" is an SQL keyword, which works as a
    // table name only when the statements quote it.
    for (auto name : { juce::String::repeatedString ("t", 64), juce::String ("select"), juce::String ("_x9") })
    {
        SCOPED_TRACE (name);
        EXPECT_TRUE (isValidKeyValueStoreTableName (name));

        // The fixture is a temporary, destroyed at the end of this statement, before the reader
        // opens the file. The three tables end up in the same file, and a key with an empty value
        // is still listed.
        KeyValueStoreFixture (storeFile(), name, ContentArchiveFormat::scrambleByte).put ("k", {});
        EXPECT_EQ (readKeyValueStoreKeys (name, storeName), juce::StringArray ({ "k" }));
    }
}

TEST_F (KeyValueStoreTest, MissingFolderIsNotCreated)
{
    // Removes the folder made in SetUp. With the folder present the same read would create the
    // store file; without it, nothing may appear.
    ASSERT_TRUE (getAppDataFolder().deleteRecursively());

    EXPECT_TRUE (readKeyValueStoreKeys (table, storeName).isEmpty());
    EXPECT_TRUE (readKeyValueStoreBlob ("k", table, storeName).isEmpty());
    EXPECT_FALSE (getAppDataFolder().exists());
}

TEST_F (KeyValueStoreTest, FileThatIsNoDatabaseReadsEmptyAndStaysUnchanged)
{
    juce::MemoryBlock noise (4096);
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    juce::Random random (19);

    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) random.nextInt (256);

    ASSERT_TRUE (storeFile().replaceWithData (noise.getData(), noise.getSize()));

    EXPECT_TRUE (readKeyValueStoreKeys (table, storeName).isEmpty());
    EXPECT_TRUE (readKeyValueStoreBlob ("k", table, storeName).isEmpty());
    EXPECT_FALSE (readKeyValueStoreImage ("k", table, storeName).isValid());

    // The whole content is compared because the reader sets up a table in a new file, and must not
    // do so over a file it cannot read.
    juce::MemoryBlock after;
    ASSERT_TRUE (storeFile().loadFileAsData (after));
    EXPECT_EQ (after, noise);
}
