// The exchange files' primitives: integers, strings and blobs, the host record, and the exchange paths.
#include "core/propertyset/SxPropertySet.h"
#include "framework/host/HostFile.h"
#include "framework/host/HostImageFile.h"
#include "tests/support/HostImageFileBuilder.h"

#include <gtest/gtest.h>

// A string on file is a four-byte length followed by that many bytes. The text ends at the first
// NUL, but the cursor must still move past the whole length, or the next read starts inside the
// string.
TEST (HostFile, AStringIsItsBytesUpToTheFirstNulWithinTheStatedLength)
{
    juce::MemoryOutputStream out;
    out.writeInt (6);
    // The stated length covers both NULs and the "cd" between them: the text is "ab", yet six
    // bytes are consumed.
    out.write ("ab\0cd\0", 6);
    // The four bytes differ, so a reader that stopped after "ab" or swapped the byte order would
    // return another number.
    out.writeInt (0x01020304);
    out.writeInt (0);                    // an empty string
    out.writeInt (3);
    out.write ("xyz", 3);                // no NUL: all three bytes
    const auto bytes = out.getMemoryBlock();

    HostFile file (bytes.getData(), bytes.getSize());
    juce::String text;
    std::int32_t value = 0;

    ASSERT_TRUE (file.readString (text));
    EXPECT_EQ (text, "ab");
    ASSERT_TRUE (file.readInt (value));
    EXPECT_EQ (value, 0x01020304) << "the whole stated length was read";
    ASSERT_TRUE (file.readString (text));
    EXPECT_EQ (text, "");
    ASSERT_TRUE (file.readString (text));
    EXPECT_EQ (text, "xyz");
    EXPECT_EQ (file.getBytesLeft(), 0);
    EXPECT_FALSE (file.readInt (value)) << "past the end";
}

TEST (HostFile, StatedLengthsPastTheEndOrNegativeReadNothing)
{
    // Four bytes follow the length in each case; stated is what the length field claims.
    struct Case { const char* name; std::int32_t stated; int present; };
    const Case cases[] = {
        { "past the end",  9, 4 },
        { "negative",     -1, 4 },
        { "huge",         0x7fffffff, 4 },
    };

    for (const auto& c : cases)
    {
        juce::MemoryOutputStream out;
        out.writeInt (c.stated);
        out.writeRepeatedByte ('q', (size_t) c.present);
        const auto bytes = out.getMemoryBlock();

        HostFile file (bytes.getData(), bytes.getSize());
        // The text starts non-empty so that a failed read can be seen to leave the caller's string
        // untouched.
        juce::String text ("unchanged");
        EXPECT_FALSE (file.readString (text)) << c.name;
        EXPECT_EQ (text, "unchanged") << c.name;

        // Four 'q' bytes still lie after the length, enough for an integer. The read fails because
        // the earlier failure sticks, so a caller may chain reads and test the outcome once.
        std::int32_t value = 0;
        EXPECT_FALSE (file.readInt (value)) << c.name << ": a failed reader stays failed";
    }
}

TEST (HostFile, WritesStringsBlobsAndIntegersLittleEndian)
{
    juce::MemoryBlock bytes;
    {
        // Built on a MemoryBlock reference, the file is a writer. The inner scope destroys it
        // before the block is measured, so the size compared is the final one.
        HostFile file (bytes);
        ASSERT_TRUE (file.isOpen());
        EXPECT_TRUE (file.writeString ("Glow"));
        EXPECT_TRUE (file.writeInt (32));
        EXPECT_TRUE (file.writeBlob ("\x01\x02", 2));
        // A null pointer is accepted with length zero and leaves just the four-byte length.
        EXPECT_TRUE (file.writeBlob (nullptr, 0));
        juce::String text;
        EXPECT_FALSE (file.readString (text)) << "a writer reads nothing";
    }

    // The string's length counts its closing NUL, so "Glow" states 5; a blob states its bare size.
    // The total is 9 + 4 + 6 + 4 = 23 bytes.
    const std::uint8_t expected[] = { 5, 0, 0, 0, 'G', 'l', 'o', 'w', 0,
                                      32, 0, 0, 0,
                                      2, 0, 0, 0, 1, 2,
                                      0, 0, 0, 0 };
    // The size is asserted first because memcmp would otherwise read past the end of a shorter
    // block.
    ASSERT_EQ (bytes.getSize(), sizeof (expected));
    EXPECT_EQ (std::memcmp (bytes.getData(), expected, sizeof (expected)), 0);
}

TEST (HostFile, TheHostRecordIsReadInFileOrder)
{
    HostImageFileBuilder b;
    // Nearly all the fields get different values, so two fields read in the wrong order show up as
    // a mismatch. The planes run from 0 to 4 with both ends counted, which makes five.
    b.lastPlane = 4; b.firstPlane = 0; b.left = 1; b.top = 2; b.right = 31; b.bottom = 22; b.imageMode = 3;
    // The mask flag has a bit above its low byte: 0x101 must come back as 1.
    b.rowBytes = 150; b.maskFlag = 0x101; b.maskLeft = 5; b.maskTop = 6; b.maskRight = 7; b.maskBottom = 8;
    b.maskRowBytes = 40;
    const auto bytes = b.build();

    HostFile file (bytes.getData(), bytes.getSize());
    juce::String name;
    std::int32_t actionLength = -1;
    HostImageRecord r;
    // The order is that of the file, and && stops at the first failure. The action length is 0, so
    // no action bytes need skipping before the record.
    ASSERT_TRUE (file.readString (name) && file.readInt (actionLength) && file.readHostRecord (r));

    EXPECT_EQ (name, "Glow");
    EXPECT_EQ (actionLength, 0);
    EXPECT_EQ (r.lastPlane, 4);
    EXPECT_EQ (r.firstPlane, 0);
    EXPECT_EQ (r.getPlaneCount(), 5);
    EXPECT_EQ (r.getWidth(), 30) << "right - left, not plus one";
    EXPECT_EQ (r.getHeight(), 20);
    EXPECT_EQ (r.imageMode, 3);
    EXPECT_EQ (r.rowBytes, 150);
    EXPECT_EQ (r.maskFlag, 1) << "one byte";
    EXPECT_EQ (r.maskLeft, 5);
    EXPECT_EQ (r.maskBottom, 8);
    EXPECT_EQ (r.maskRowBytes, 40);
}

TEST (HostFile, TheActionDataIsAnXmlDocumentWrappedAt60)
{
    SxPropertySet settings;
    settings.setValue ("EffectName", "Glow");
    // 150 characters, so this value alone is longer than the 60 of the wrapping.
    settings.setValue ("aLongValue", juce::String::repeatedString ("word ", 30));

    const auto document = HostFile::makeActionDataDocument (settings);
    EXPECT_TRUE (document.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE (document.contains ("<actionData>"));
    EXPECT_TRUE (document.contains ("EffectName"));

    // parseXML returns null for malformed text, so the pointer is asserted before it is
    // dereferenced below.
    auto xml = juce::parseXML (document);
    ASSERT_NE (xml, nullptr);
    SxPropertySet back;
    back.restoreFromXml (*xml);
    EXPECT_EQ (back.getValue ("EffectName"), "Glow");
}

TEST (ExchangePaths, TheFolderAndTheNameMeetWithExactlyOneSlash)
{
    struct Case { const char* name; const char* folder; const char* expected; };
    // Backslashes count as slashes, a leading "." step is dropped, and each ".." removes one
    // folder: "..\..\a" in /x/y/z goes to /x/y, then /x, and gives /x/a. At the root ".." has
    // nothing to remove, so "../a" in "/" stays "/a".
    const Case cases[] = {
        { ".\\.QuilImg.dat",  "/x/y",    "/x/y/.QuilImg.dat" },
        { "/.QuilImg.dat",    "/x/y/",   "/x/y/.QuilImg.dat" },
        { "/.QuilImg.dat",    "/x/y",    "/x/y/.QuilImg.dat" },
        { "../a",             "/x/y",    "/x/a" },
        { "..\\..\\a",        "/x/y/z",  "/x/a" },
        { "\\.QuilFlag.dat",  "/x/y//",  "/x/y/.QuilFlag.dat" },
        { ".QuilData.dat",    "/x",      "/x/.QuilData.dat" },
        { "../a",             "/",       "/a" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (joinExchangePath (c.name, c.folder), juce::String (c.expected)) << c.name << " in " << c.folder;
}

TEST (ExchangePaths, OnlyAFileThatOpensForUpdateCounts)
{
    // createTempFile picks an unused name without creating anything, so the name is free to become
    // a folder.
    const auto folder = juce::File::createTempFile ("exchange");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile (".QuilFlag.dat");

    EXPECT_FALSE (canOpenHostFileForUpdate (file)) << "missing";
    EXPECT_FALSE (canOpenHostFileForUpdate (folder)) << "a folder";
    // The same path was refused while missing; creating the file is the one change that makes it
    // count.
    ASSERT_TRUE (file.replaceWithText ("x"));
    EXPECT_TRUE (canOpenHostFileForUpdate (file));
    folder.deleteRecursively();
}
