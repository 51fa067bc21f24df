// The host's image file: its pixels by image mode and planes, its selection, every stated length checked,
// and the file the program writes back.
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "framework/host/HostFile.h"
#include "framework/host/HostImageFile.h"
#include "tests/support/HostImageFileBuilder.h"

#include <gtest/gtest.h>

namespace
{
    using B = HostImageFileBuilder;

    // Reads the complete file, not just its head. The helper returns a value, so it can't use
    // ASSERT, which needs a void function; a failed read is reported and the contents come back as
    // far as they were filled.
    HostImageFile::Contents readWhole (const juce::MemoryBlock& bytes)
    {
        HostImageFile::Contents contents;
        const auto result = HostImageFile::read (bytes.getData(), bytes.getSize(), false, contents);
        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
        return contents;
    }

    std::uint32_t argbAt (const SxImageRgbaBytes& p, int x, int y)
    {
        // Rows are packed without padding, four bytes to a pixel: in a picture two wide, pixel (1,
        // 1) starts at (1 * 2 + 1) * 4 = 12.
        const auto* px = p.pixels + ((std::size_t) y * (std::size_t) p.width + (std::size_t) x) * 4;
        // The bytes lie in memory as alpha, red, green, blue. Shifting them together one by one
        // gives 0xAARRGGBB whatever the machine's byte order.
        return ((std::uint32_t) px[0] << 24) | ((std::uint32_t) px[1] << 16) | ((std::uint32_t) px[2] << 8) | px[3];
    }
}

TEST (HostImageFile, EachModeAndPlaneCountGivesItsPixels)
{
    struct Case
    {
        const char* name;
        int mode, planes, bytesPerPixel;
        // One pixel as it lies in the file, its planes side by side: the colours first, then
        // alpha, then the selection.
        juce::MemoryBlock pixel;
        std::uint32_t argb;     // alpha, red, green, blue
        // The mask is the selection inverted: 255 selected gives 0, 55 gives 200, and 0 gives 255.
        // Without a selection plane it is 0, the same as fully selected.
        int mask;
    };

    // Sixteen-bit samples run from 0 to 32768, and the expected bytes fit value * 255 / 32768
    // rounded down: 16384 gives 127.5, so 0x7f, and 128 gives 0.996, so 0. Anything above 32768 is
    // held at 255. Colours are not multiplied by alpha: 10, 20, 30 with alpha 40 stay 0a, 14, 1e
    // behind 0x28. A mode and plane count that don't go together, or an unknown mode, give
    // transparent black, not an error.
    const Case cases[] = {
        { "grey 8-bit",                1, 1, 1,  B::bytes ({ 77 }),                               0xff4d4d4d, 0 },
        { "grey 8-bit with alpha",     1, 2, 2,  B::bytes ({ 77, 128 }),                          0x804d4d4d, 0 },
        { "grey 16-bit 32768",        10, 1, 2,  B::samples16 ({ 32768 }),                        0xffffffff, 0 },
        { "grey 16-bit 16384",        10, 1, 2,  B::samples16 ({ 16384 }),                        0xff7f7f7f, 0 },
        { "grey 16-bit 128",          10, 1, 2,  B::samples16 ({ 128 }),                          0xff000000, 0 },
        { "grey 16-bit above 32768",  10, 1, 2,  B::samples16 ({ 65535 }),                        0xffffffff, 0 },
        { "grey 16-bit with alpha",   10, 2, 4,  B::samples16 ({ 16384, 32768 }),                 0xff7f7f7f, 0 },
        { "grey 16-bit alpha second", 10, 2, 4,  B::samples16 ({ 32768, 16384 }),                 0x7fffffff, 0 },
        { "RGB 8-bit",                 3, 3, 3,  B::bytes ({ 10, 20, 30 }),                       0xff0a141e, 0 },
        { "RGB 8-bit with alpha",      3, 4, 4,  B::bytes ({ 10, 20, 30, 40 }),                   0x280a141e, 0 },
        { "RGB 8-bit, selected",       3, 5, 5,  B::bytes ({ 10, 20, 30, 40, 255 }),              0x280a141e, 0 },
        { "RGB 8-bit, half selected",  3, 5, 5,  B::bytes ({ 10, 20, 30, 40, 55 }),               0x280a141e, 200 },
        { "RGB 8-bit, unselected",     3, 5, 5,  B::bytes ({ 10, 20, 30, 40, 0 }),                0x280a141e, 255 },
        { "RGB 16-bit",               11, 3, 6,  B::samples16 ({ 32768, 16384, 128 }),            0xffff7f00, 0 },
        { "RGB 16-bit with alpha",    11, 4, 8,  B::samples16 ({ 128, 32768, 16384, 16384 }),     0x7f00ff7f, 0 },
        { "RGB 16-bit, selected",     11, 5, 10, B::samples16 ({ 0, 0, 0, 32768, 32768 }),        0xff000000, 0 },
        { "RGB 16-bit, unselected",   11, 5, 10, B::samples16 ({ 0, 0, 0, 32768, 0 }),            0xff000000, 255 },
        { "RGB 8-bit, two planes",     3, 2, 2,  B::bytes ({ 10, 20 }),                           0x00000000, 0 },
        { "grey 8-bit, three planes",  1, 3, 3,  B::bytes ({ 10, 20, 30 }),                       0x00000000, 0 },
        { "unknown mode",              7, 3, 3,  B::bytes ({ 10, 20, 30 }),                       0x00000000, 0 },
    };

    for (const auto& c : cases)
    {
        // Two by two pixels, rows padded by three bytes: row i starts at i x row bytes.
        B b;
        // The last argument is the padding for each row, which has to agree with the three bytes
        // appended below.
        b.picture (2, 2, c.mode, c.planes, c.bytesPerPixel, 3);
        for (int row = 0; row < 2; ++row)
        {
            for (int x = 0; x < 2; ++x)
                b.pixels.append (c.pixel.getData(), c.pixel.getSize());
            // The filler differs from the expected samples, so a row start worked out from the
            // width alone would show. For 8-bit RGB the second row starts at byte 9, not at 2 * 3
            // = 6.
            b.pixels.append ("\xee\xee\xee", 3);
        }

        const auto contents = readWhole (b.build());
        const auto picture = HostImageFile::makePicture (contents);
        // Asserted before the sizes and pixels are read through the pointer.
        ASSERT_NE (picture.picture, nullptr) << c.name;
        ASSERT_EQ (picture.picture->width, 2) << c.name;
        ASSERT_EQ (picture.picture->height, 2) << c.name;
        ASSERT_EQ (picture.mask->width, 2) << c.name;

        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
            {
                EXPECT_EQ (argbAt (*picture.picture, x, y), c.argb) << c.name << " at " << x << ", " << y;
                // The mask holds one byte per pixel, packed with no row padding, so the index
                // needs no factor of four.
                EXPECT_EQ (picture.mask->pixels[y * 2 + x], c.mask) << c.name << " at " << x << ", " << y;
            }
    }
}

TEST (HostImageFile, ThePictureIsRightMinusLeftByBottomMinusTop)
{
    B b;
    b.picture (5, 3, 3, 3, 3);
    // The sides move but keep the 5 x 3 size given to picture(), so the row bytes and the pixel
    // block still fit. A negative left is valid: 1 - (-4) = 5.
    b.left = -4; b.right = 1; b.top = 100; b.bottom = 103;
    // The second argument fills the new bytes with zeros, so the pixels have a defined value.
    b.pixels.setSize (5 * 3 * 3, true);

    const auto picture = HostImageFile::makePicture (readWhole (b.build()));
    EXPECT_EQ (picture.picture->width, 5);
    EXPECT_EQ (picture.picture->height, 3);
}

TEST (HostImageFile, TheMaskBlockIsCopiedRowByRowAndInverted)
{
    B b;
    b.picture (3, 2, 3, 3, 3);
    b.pixels.setSize (3 * 2 * 3, true);
    b.maskFlag = 1;
    // Each mask row takes five bytes for three pixels; the two 99s at its end are padding that
    // must not reach the mask.
    b.maskRowBytes = 5;
    b.mask = B::bytes ({ 0, 10, 255, 99, 99,
                         30, 40, 50, 99, 99 });

    const auto picture = HostImageFile::makePicture (readWhole (b.build()));
    // Each byte is 255 minus the stored one: 10 gives 245 and 30 gives 225. The fourth value comes
    // from byte 5 of the block, the start of its second row.
    const std::uint8_t expected[] = { 255, 245, 0, 225, 215, 205 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (picture.mask->pixels[i], expected[i]) << i;

    // Without the flag the block is kept but not used.
    b.maskFlag = 0;
    const auto contents = readWhole (b.build());
    // Two rows of five bytes: the block is stored as it came, padding included.
    EXPECT_EQ (contents.maskRows.getSize(), 10u);
    const auto unmasked = HostImageFile::makePicture (contents);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (unmasked.mask->pixels[i], 0) << i;
}

TEST (HostImageFile, TheHeadIsOnlyTheNameAndTheActionLength)
{
    B b;
    b.categoryName = "Soft Light";
    b.actionData = B::bytes ({ 1, 2, 3 });
    // A whole read would refuse this length, so success shows that the head read stops before the
    // pixels.
    b.statedPixelLength = 0x7fffffff;    // the head read never gets there

    HostImageFile::Contents head;
    const auto bytes = b.build();
    ASSERT_TRUE (HostImageFile::read (bytes.getData(), bytes.getSize(), true, head).wasOk());
    EXPECT_EQ (head.categoryName, "Soft Light");
    // The length is reported although the three action bytes are not needed for the head.
    EXPECT_EQ (head.actionDataLength, 3);
    EXPECT_TRUE (head.pixelRows.isEmpty());
    // The record keeps its initial zero, since reading stops before it.
    EXPECT_EQ (head.record.rowBytes, 0);

    // The overload that takes a file has to give the same head as the one that takes memory.
    const auto file = juce::File::createTempFile (".QuilImg.dat");
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    HostImageFile::Contents fromFile;
    ASSERT_TRUE (HostImageFile::read (file, true, fromFile).wasOk());
    EXPECT_EQ (fromFile.categoryName, "Soft Light");
    EXPECT_EQ (fromFile.actionDataLength, 3);
    file.deleteFile();
}

TEST (HostImageFile, EveryStatedLengthIsChecked)
{
    // Each case damages one thing in an otherwise valid file. The reason is part of the expected
    // message, so a refusal by a different check doesn't pass.
    struct Case { const char* name; std::function<void (B&)> spoil; const char* reason; };

    // Setting a stated length changes the number written and leaves the data as it is, while
    // resizing pixels or mask changes the data. The limits are missed narrowly where possible: 11
    // row bytes for four 3-byte pixels that need 12, and 11 mask bytes for three rows of 4. The
    // oversized sides are 65535 each, with every coordinate within 16 bits, so it is the size of
    // the picture that is refused.
    const Case cases[] = {
        { "name past the end",        [] (B& b) { b.statedNameLength = 1 << 20; },               "category name" },
        { "negative name",            [] (B& b) { b.statedNameLength = -5; },                    "category name" },
        { "action data past the end", [] (B& b) { b.statedActionLength = 1 << 20; },             "action data" },
        { "negative action data",     [] (B& b) { b.statedActionLength = -1; },                  "action data" },
        { "negative width",           [] (B& b) { b.right = b.left - 2; },                       "not positive" },
        { "zero height",              [] (B& b) { b.bottom = b.top; },                           "not positive" },
        { "beyond 16 bits",           [] (B& b) { b.right = 70000; },                            "16 bits" },
        { "oversized sides",          [] (B& b) { b.left = -32768; b.right = 32767; b.top = -32768; b.bottom = 32767; },
                                                                                                  "too large" },
        { "row bytes below width",    [] (B& b) { b.rowBytes = 4 * 3 - 1; },                     "row bytes" },
        { "negative row bytes",       [] (B& b) { b.imageMode = 99; b.rowBytes = -1; },          "row bytes" },
        { "profile past the end",     [] (B& b) { b.statedProfileLength = 1 << 24; },            "profile" },
        { "pixel block past the end", [] (B& b) { b.statedPixelLength = (int) b.pixels.getSize() + 1000; }, "pixel block" },
        { "pixel block too short",    [] (B& b) { b.pixels.setSize (b.pixels.getSize() - 1); },  "fewer than its" },
        { "mask block past the end",  [] (B& b) { b.statedMaskLength = 100; },                   "mask block" },
        { "mask row bytes too few",   [] (B& b) { b.maskFlag = 1; b.maskRowBytes = 3; b.mask.setSize (20, true); }, "mask row bytes" },
        { "mask block too short",     [] (B& b) { b.maskFlag = 1; b.maskRowBytes = 4; b.mask.setSize (4 * 3 - 1, true); }, "mask block" },
        { "ends inside the record",   [] (B&) {},                                                "host record" },
    };

    for (const auto& c : cases)
    {
        B b;
        b.picture (4, 3, 3, 3, 3);
        b.pixels.setSize (4 * 3 * 3, true);
        // The damage comes after the valid 4 x 3 picture is set up, or picture() and setSize()
        // would overwrite it.
        c.spoil (b);

        auto bytes = b.build();
        // This case can't be made through the builder's fields, so the finished bytes are cut. The
        // 33 that remain are the name's length, "Glow" with its NUL, the action length, and the
        // first 20 bytes of the record.
        if (juce::String (c.reason) == "host record")
            bytes.setSize (4 + 5 + 4 + 20);

        HostImageFile::Contents contents;
        const auto result = HostImageFile::read (bytes.getData(), bytes.getSize(), false, contents);
        EXPECT_TRUE (result.failed()) << c.name;
        EXPECT_TRUE (result.getErrorMessage().contains (c.reason)) << c.name << ": " << result.getErrorMessage();
    }
}

TEST (HostImageFile, TheFileWrittenBackIsTheNameTheDocumentAndTheRows)
{
    const std::vector<std::uint8_t> rows { 1, 2, 3, 4, 5, 6 };
    // The outgoing file has no host record: the name and the document are followed directly by the
    // length of the rows and the rows themselves.
    const auto bytes = HostImageFile::makeOutgoing ("Lumenfold", "<actionData/>", rows);

    HostFile file (bytes.getData(), bytes.getSize());
    juce::String name, document;
    std::int32_t length = 0;
    // The document is read as a string with its own length, in the place where an incoming file
    // has its action data.
    ASSERT_TRUE (file.readString (name) && file.readString (document) && file.readInt (length));
    EXPECT_EQ (name, "Lumenfold");
    EXPECT_EQ (document, "<actionData/>");
    EXPECT_EQ (length, 6);

    std::uint8_t back[6] = {};
    // readBytes takes its count from the caller, so the length has to be read and checked first.
    ASSERT_TRUE (file.readBytes (back, 6));
    EXPECT_EQ (std::vector<std::uint8_t> (back, back + 6), rows);
    // Nothing may follow the rows.
    EXPECT_EQ (file.getBytesLeft(), 0);
}
