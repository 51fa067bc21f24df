/*
 * Checks how an image buffer is written to a named data file, read back and deleted. A successful
 * read replaces the size and pixels and clears the id and the deletion mark; a failed one leaves
 * the buffer empty and the file where it was. The file holds width and height as two 16-bit
 * values, low byte first, and then the pixel bytes. Every test makes its TempDataFolder first,
 * because the expected file locations are derived from it.
 */
#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/AppSupport.h"
#include "tests/core/image/SxImageTestSupport.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
    juce::File appFolder (const TempDataFolder& folder)
    {
        return folder.getDataHome().getChildFile (fallbackAppName);
    }

    /** Caps the size of files this process may write, for the lifetime of the object. Writes past the cap
        fail with EFBIG as on a full disk; the signal that would end the process is ignored meanwhile.
    */
    struct FileSizeLimit
    {
        explicit FileSizeLimit (rlim_t bytes)
        {
            getrlimit (RLIMIT_FSIZE, &saved);
            // Ignored before the limit drops, so no write can meet the limit while the signal
            // still ends the process. The destructor undoes both in reverse order.
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            rlimit limited = saved;
            // Just the soft limit changes. The hard limit stays, so the destructor can raise the
            // soft one again without privileges.
            limited.rlim_cur = bytes;
            setrlimit (RLIMIT_FSIZE, &limited);
        }

        ~FileSizeLimit()
        {
            setrlimit (RLIMIT_FSIZE, &saved);
            std::signal (SIGXFSZ, previousHandler);
        }

        rlimit saved {};
        void (*previousHandler) (int) = nullptr;
    };
}

TEST (SxImageDataFile, WritesSizesThenPixelsIntoTheApplicationFolderAndReadsThemBack)
{
    TempDataFolder folder;
    // A width of 300 needs both of its header bytes: 300 = 1 * 256 + 44, so b[0] is 44 and b[1] is
    // 1. The file has 4 + 2400 = 2404 bytes.
    HeldRgba original (makePatternImage (300, 2));

    ASSERT_TRUE (original->writeToDataFile ("origBeforeEdit.tmp"));

    const auto file = appFolder (folder).getChildFile ("origBeforeEdit.tmp");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (SxImageRgbaBytes::getDataFile ("origBeforeEdit.tmp"), file);

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    ASSERT_EQ (bytes.getSize(), (size_t) (4 + 300 * 2 * 4));
    const auto* b = static_cast<const std::uint8_t*> (bytes.getData());
    EXPECT_EQ (b[0], 300 & 0xff);
    EXPECT_EQ (b[1], 300 >> 8);
    EXPECT_EQ (b[2], 2);
    EXPECT_EQ (b[3], 0);
    EXPECT_EQ (std::memcmp (b + 4, original->pixels, original->getNumBytes()), 0);

    HeldRgba loaded (new SxImageRgbaBytes());
    // Set before the read so that the check below proves the read clears it.
    loaded->deleteDataFileOnDestroy = true;
    ASSERT_TRUE (loaded->readFromDataFile ("origBeforeEdit.tmp", false));
    EXPECT_TRUE (samePixels (*loaded, *original));
    EXPECT_TRUE (loaded->ownsPixels);
    EXPECT_TRUE (loaded->id.isEmpty());
    EXPECT_FALSE (loaded->deleteDataFileOnDestroy);
    EXPECT_TRUE (file.existsAsFile());

    HeldRgba again (new SxImageRgbaBytes (1, 1));
    // With true as second argument the file is removed once the read has succeeded. The buffer
    // starts at 1 x 1, so its old size must give way.
    ASSERT_TRUE (again->readFromDataFile ("origBeforeEdit.tmp", true));
    EXPECT_TRUE (samePixels (*again, *original));
    EXPECT_FALSE (file.exists());
}

TEST (SxImageDataFile, MissingShortOrImpossibleFilesLeaveAnEmptyBuffer)
{
    TempDataFolder folder;
    appFolder (folder).createDirectory();

    struct Case { const char* name; std::vector<std::uint8_t> content; };
    // Sides are signed 16-bit values: 0xfe, 0xff is -2 and 0xff, 0x7f is 32767. The huge case
    // announces 32767 * 32767 * 4 = 4294705156 bytes, more than a 32-bit int holds, yet brings
    // four.
    const Case cases[] = {
        { "noPixels",    { 2, 0, 2, 0 } },
        { "zeroWidth",   { 0, 0, 2, 0, 1, 2, 3, 4 } },
        { "zeroHeight",  { 2, 0, 0, 0, 1, 2, 3, 4 } },
        { "negative",    { 0xfe, 0xff, 2, 0, 1, 2, 3, 4 } },
        { "huge",        { 0xff, 0x7f, 0xff, 0x7f, 1, 2, 3, 4 } },
        { "oneByte",     { 7 } },
        { "empty",       {} },
    };

    for (const auto& c : cases)
    {
        const auto file = appFolder (folder).getChildFile (c.name);
        ASSERT_TRUE (file.create());
        ASSERT_TRUE (file.appendData (c.content.data(), c.content.size()));

        // Starts with a size and pixels, so finding it empty afterwards shows that the failed read
        // cleared them.
        HeldRgba image (makePatternImage (3, 3));
        image->deleteDataFileOnDestroy = true;
        EXPECT_FALSE (image->readFromDataFile (c.name, true)) << c.name;
        EXPECT_EQ (image->width, 0) << c.name;
        EXPECT_EQ (image->pixels, nullptr) << c.name;
        EXPECT_TRUE (image->id.isEmpty()) << c.name;

        // A failed read deletes nothing.
        EXPECT_TRUE (appFolder (folder).getChildFile (c.name).exists()) << c.name;
    }

    HeldRgba image (new SxImageRgbaBytes (2, 2));
    EXPECT_FALSE (image->readFromDataFile ("doesNotExist", false));
    EXPECT_EQ (image->width, 0);
    EXPECT_EQ (image->pixels, nullptr);
    EXPECT_TRUE (image->id.isEmpty());
}

TEST (SxImageDataFile, AShortFileKeepsThePixelsThatAreThere)
{
    TempDataFolder folder;
    appFolder (folder).createDirectory();
    // A 2 x 1 image needs 8 pixel bytes but five follow the header: the first pixel is whole, the
    // second gets its 5 and zeros for the rest.
    const std::uint8_t content[] = { 2, 0, 1, 0, 1, 2, 3, 4, 5 };
    appFolder (folder).getChildFile ("short").replaceWithData (content, sizeof (content));

    HeldRgba image (new SxImageRgbaBytes());
    ASSERT_TRUE (image->readFromDataFile ("short", false));
    EXPECT_EQ (image->getPixel (0, 0), makeSxPixel (1, 2, 3, 4));
    EXPECT_EQ (image->getPixel (1, 0), makeSxPixel (5, 0, 0, 0));
}

// The names are the program's own constants; a name that climbs out of the folder is refused outright.
TEST (SxImageDataFile, NamesWithPathSeparatorsAreRefused)
{
    TempDataFolder folder;
    HeldRgba image (makePatternImage (2, 2));

    for (const char* name : { "../escape.tmp", "sub/file.tmp", "/tmp/glintwood-absolute.tmp", "..", ".", "",
                              "~/home.tmp", "back\\slash" })
    {
        EXPECT_FALSE (image->writeToDataFile (name)) << name;
        EXPECT_EQ (SxImageRgbaBytes::getDataFile (name), juce::File()) << name;
        EXPECT_FALSE (SxImageRgbaBytes::deleteDataFile (name)) << name;

        HeldRgba reader (new SxImageRgbaBytes());
        EXPECT_FALSE (reader->readFromDataFile (name, true)) << name;
    }

    // Return values alone would not reveal a file written before the refusal, so places these
    // names point to are checked as well.
    EXPECT_FALSE (folder.getDataHome().getChildFile ("escape.tmp").exists());
    EXPECT_FALSE (juce::File ("/tmp/glintwood-absolute.tmp").exists());
    EXPECT_FALSE (folder.getHome().getChildFile ("home.tmp").exists());
}

TEST (SxImageDataFile, SidesBeyondInt16AreNotWrittenAndTheOldFileStays)
{
    TempDataFolder folder;
    HeldRgba small (makePatternImage (3, 3));
    ASSERT_TRUE (small->writeToDataFile ("pano.tmp"));

    // 40000 exceeds 32767 and would read back as 40000 - 65536 = -25536 from a signed 16-bit
    // header.
    HeldRgba panorama (new SxImageRgbaBytes (40000, 1));
    EXPECT_FALSE (panorama->writeToDataFile ("pano.tmp"));

    HeldRgba back (new SxImageRgbaBytes());
    ASSERT_TRUE (back->readFromDataFile ("pano.tmp", false));
    EXPECT_TRUE (samePixels (*back, *small));
}

// A write that fails part-way (here: a file-size limit, as a full disk would) must leave the old file whole.
TEST (SxImageDataFile, AFailedWriteLeavesTheOldFile)
{
    TempDataFolder folder;
    HeldRgba old (makePatternImage (10, 10, 1));
    ASSERT_TRUE (old->writeToDataFile ("keep.tmp"));

    HeldRgba larger (makePatternImage (100, 100, 2));

    {
        FileSizeLimit limit (1000);
        EXPECT_FALSE (larger->writeToDataFile ("keep.tmp"));

        // 16 * 16 * 4 + 4 = 1028 bytes, 28 over the limit. The failure appears when the buffer is
        // flushed at the end, so the result of that last write has to count too.
        HeldRgba slightlyLarger (makePatternImage (16, 16, 3));  // fits the stream's buffer: one short final write
        EXPECT_FALSE (slightlyLarger->writeToDataFile ("keep.tmp"));
    }

    HeldRgba back (new SxImageRgbaBytes());
    ASSERT_TRUE (back->readFromDataFile ("keep.tmp", false));
    EXPECT_TRUE (samePixels (*back, *old));

    // No temporary file is left behind.
    EXPECT_EQ (appFolder (folder).getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    // Without ignoreHiddenFiles the count includes hidden names, so a hidden temporary file would
    // show here.
    EXPECT_EQ (appFolder (folder).getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST (SxImageDataFile, ABufferMarkedForDeletionRemovesTheFileNamedByItsId)
{
    TempDataFolder folder;
    auto* image = makePatternImage (2, 2);
    ASSERT_TRUE (image->writeToDataFile (image->id));

    // Taken before release(), which destroys the buffer and its id with it.
    const auto file = appFolder (folder).getChildFile (image->id);
    ASSERT_TRUE (file.existsAsFile());

    image->deleteDataFileOnDestroy = true;
    image->release();
    EXPECT_FALSE (file.exists());

    auto* kept = makePatternImage (2, 2);
    ASSERT_TRUE (kept->writeToDataFile (kept->id));
    const auto keptFile = appFolder (folder).getChildFile (kept->id);
    kept->release();
    EXPECT_TRUE (keptFile.existsAsFile());

    EXPECT_TRUE (SxImageRgbaBytes::deleteDataFile (keptFile.getFileName()));
    EXPECT_FALSE (keptFile.exists());
}
