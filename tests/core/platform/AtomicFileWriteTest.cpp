// Replacing files so that a failed write never damages the file it was replacing.
#include "tests/core/platform/WrittenPictureReaders.h"

#include "core/platform/AtomicFileWrite.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    const juce::String oldContent = "the picture saved last week";

    juce::MemoryBlock makeNewContent()
    {
        juce::MemoryBlock bytes (4000);
        // The cast keeps the low eight bits, so byte 37 (259) becomes 3. As 7 is odd, the pattern
        // runs through all 256 byte values before it repeats, zero bytes included, which would
        // expose any handling of the data as text.
        for (std::size_t i = 0; i < bytes.getSize(); ++i)
            bytes[i] = (char) (i * 7);
        return bytes;
    }

    mode_t getPermissionBits (const juce::File& file)
    {
        struct stat info {};
        ::stat (file.getFullPathName().toRawUTF8(), &info);
        // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits.
        // If stat fails, the zeroed struct gives 0, which matches none of the modes expected
        // below.
        return info.st_mode & 07777;
    }
}

TEST (AtomicFileWrite, AFailureAnywhereLeavesTheOldFileAndNoTemporaryFile)
{
    const auto content = makeNewContent();

    // One row for each point of failure. With 4000 bytes of content, the half and last byte rows
    // stop at 2000 and 3999; the rename row uses -1 so that no byte limit applies and all the data
    // is written first.
    struct Case { const char* what; std::int64_t failAfterBytes; bool failAtRename; };
    const Case cases[] = {
        { "at 0 bytes",       0,                                   false },
        { "at 1 byte",        1,                                   false },
        { "at half",          (std::int64_t) content.getSize() / 2, false },
        { "at the last byte", (std::int64_t) content.getSize() - 1, false },
        { "at the rename",    -1,                                  true },
    };

    for (const auto& c : cases)
    {
        // A new folder for each case, so a file left behind by one failure can't show up in the
        // listing of the next.
        ScratchFolder folder;
        const auto target = folder.getFile ("card.png");
        ASSERT_TRUE (target.replaceWithText (oldContent));

        AtomicWriteFault fault;
        fault.failAfterBytes = c.failAfterBytes;
        fault.failAtRename = c.failAtRename;

        const auto result = replaceFileAtomically (target, content.getData(), content.getSize(), &fault);
        EXPECT_TRUE (result.failed()) << c.what;
        EXPECT_TRUE (result.getErrorMessage().contains ("card.png")) << c.what;
        EXPECT_EQ (target.loadFileAsString(), oldContent) << c.what;
        // The exact listing catches a leftover temporary file under whatever name it was given.
        EXPECT_EQ (folder.listNames(), juce::StringArray ("card.png")) << c.what;
    }
}

TEST (AtomicFileWrite, ASuccessfulWriteReplacesTheFileAndLeavesNothingElse)
{
    ScratchFolder folder;
    const auto target = folder.getFile ("card.png");
    ASSERT_TRUE (target.replaceWithText (oldContent));
    const auto content = makeNewContent();

    // A fault placed past the end of the data never fires.
    AtomicWriteFault late;
    // The limit is 4001 for 4000 bytes, so passing a fault object doesn't by itself make the write
    // fail.
    late.failAfterBytes = (std::int64_t) content.getSize() + 1;

    ASSERT_TRUE (replaceFileAtomically (target, content.getData(), content.getSize(), &late).wasOk());

    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    EXPECT_EQ (written, content);
    EXPECT_EQ (folder.listNames(), juce::StringArray ("card.png"));

    // A new file in an empty folder.
    const auto fresh = folder.getFile ("new.tiff");
    ASSERT_TRUE (replaceFileAtomically (fresh, "abc", 3).wasOk());
    EXPECT_EQ (fresh.loadFileAsString(), "abc");
}

TEST (AtomicFileWrite, AMissingFolderOrAFolderInTheWayGivesAnError)
{
    ScratchFolder folder;

    // The parent folder is not created on demand; the caller must make it first.
    const auto missing = replaceFileAtomically (folder.getFile ("gone/card.png"), "abc", 3);
    EXPECT_TRUE (missing.failed());
    EXPECT_TRUE (missing.getErrorMessage().contains ("does not exist"));

    // A directory already holds the target name. The write has to fail, keep that directory and
    // still clean up after itself.
    const auto inTheWay = folder.getFile ("card.png");
    ASSERT_TRUE (inTheWay.createDirectory());
    const auto result = replaceFileAtomically (inTheWay, "abc", 3);
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (inTheWay.isDirectory());
    EXPECT_EQ (folder.listNames(), juce::StringArray ("card.png"));
}

TEST (AtomicFileWrite, AReplacedFileKeepsItsPermissionBits)
{
    ScratchFolder folder;

    for (const mode_t mode : { (mode_t) 0640, (mode_t) 0600, (mode_t) 0755 })
    {
        const auto target = folder.getFile ("card.jpg");
        ASSERT_TRUE (target.replaceWithText (oldContent));
        // chmod ignores the umask, so the old file has exactly these bits before it is replaced.
        ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), mode), 0);

        ASSERT_TRUE (replaceFileAtomically (target, "new", 3).wasOk());
        EXPECT_EQ (getPermissionBits (target), mode);
    }

    // A new file gets the usual bits: 0666 less the umask.
    const mode_t mask = ::umask (022);
    ::umask (mask);
    const auto fresh = folder.getFile ("fresh.jpg");
    ASSERT_TRUE (replaceFileAtomically (fresh, "new", 3).wasOk());
    // The umask can only be read by setting it, hence the two calls above, which restore it before
    // the file is made. With a mask of 022 the expected bits are 0644.
    EXPECT_EQ (getPermissionBits (fresh), (mode_t) (0666 & ~mask));
}
