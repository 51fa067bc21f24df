// The preset file: the bytes the writer lays down, the thumbnail's fit and look, and what each reader makes
// of every form, damaged ones included.
#include "framework/presets/PresetContainerFile.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/SxJPEGImageFormat.h"
#include "framework/presets/PresetThumbnail.h"

#include <gtest/gtest.h>

namespace
{
    // Reads four bytes as a little-endian int, whatever the host's byte order. There is no bounds
    // check, so offset + 4 must not exceed the block's size.
    int int32At (const juce::MemoryBlock& bytes, size_t offset)
    {
        return (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + offset);
    }

    // Puts the value into little-endian order before the copy, so int32At reads the same number
    // back. Four bytes are overwritten in place and the block keeps its size.
    void setInt32At (juce::MemoryBlock& bytes, size_t offset, int value)
    {
        const auto bits = juce::ByteOrder::swapIfBigEndian ((juce::uint32) value);
        bytes.copyFrom (&bits, (int) offset, 4);
    }

    // Builds a fresh set on each call, so a test can add keys to its own copy. LayerCount says 2
    // while only layer 0 is described; the tests here compare keys and values and build no layers.
    SxPropertySet snowSettings()
    {
        SxPropertySet set;
        set.setInt ("LayerCount", 2);
        set.setString ("ClassName0", "SnowLayer");
        set.setString ("Settings0", "flakes=300");
        return set;
    }

    // Gives the settings' bytes on their own, as the reference for what a container must hold
    // after its header.
    juce::MemoryBlock streamOf (const SxPropertySet& set)
    {
        juce::MemoryBlock bytes;
        juce::MemoryOutputStream out (bytes, false);
        set.writeToStream (out);
        out.flush();
        // The stream can grow the block beyond what was written, so the size is set to the written
        // count. Tests take getSize() as the exact stream length.
        bytes.setSize (out.getDataSize());
        return bytes;
    }

    // The caller receives a raw pointer and has to call release() on it.
    SxImageRgbaBytes* solidRender (int width, int height, SxPixel colour)
    {
        auto* render = new SxImageRgbaBytes (width, height);
        render->fill (colour);
        return render;
    }

    // The render is released as soon as the thumbnail is made, so the returned image has to stand
    // without the render.
    juce::Image thumbnailOf (int width, int height, SxPixel colour)
    {
        auto* render = solidRender (width, height, colour);
        auto thumbnail = PresetThumbnail::makeThumbnail (render, true);
        render->release();
        return thumbnail;
    }

    // EXPECT_TRUE is used because gtest's ASSERT macros cannot appear in a function that returns a
    // value. After a failure the caller still gets whatever is in the block.
    juce::MemoryBlock ver3Bytes (const SxPropertySet& set)
    {
        juce::MemoryBlock bytes;
        // With false here the settings are laid down as the plain stream, which the layout test
        // compares byte for byte.
        EXPECT_TRUE (PresetContainerFile::makeVer3Bytes (set, thumbnailOf (1000, 500, makeSxPixel (255, 200, 30, 30)),
                                                         false, bytes).wasOk());
        return bytes;
    }

    // Owns a temporary directory for one test. The destructor deletes it with its contents, also
    // when an ASSERT leaves the test early.
    class PresetFileFolder
    {
    public:
        PresetFileFolder()  { folder.createDirectory(); }
        ~PresetFileFolder() { folder.deleteRecursively(); }

        juce::File write (const juce::String& name, const juce::MemoryBlock& bytes) const
        {
            auto file = folder.getChildFile (name);
            // Writing the same name again replaces the earlier content, which lets the reader
            // matrix use one file name for its cases.
            file.replaceWithData (bytes.getData(), bytes.getSize());
            return file;
        }

        // createTempFile only picks an unused path; the constructor body, which runs after this
        // initialiser, creates the directory there.
        juce::File folder { juce::File::createTempFile ("presets") };
    };
}

//==============================================================================
TEST (PresetThumbnailTest, TheIntegerFitMatchesTheTable)
{
    // Box edges are inclusive. For 1000 x 500 the width shrinks to 400 and the height to 200, so
    // top is (400 - 200) / 2 = 100 and bottom is 100 + 200 - 1 = 299. The 1 x 300 and 300 x 1 rows
    // keep their size and sit at the top left, neither enlarged nor centred.
    struct Case { int w, h; PresetThumbnail::Box box; };
    const Case cases[] = {
        // render        box: left, top, right, bottom
        { 1000,  500,  {   0, 100, 399, 299 } },
        {  500, 1000,  { 100,   0, 299, 399 } },
        {  400,  400,  {   0,   0, 399, 399 } },
        {    1,  300,  {   0,   0,   0, 299 } },
        {  300,    1,  {   0,   0, 299,   0 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetThumbnail::fitThumbnailBox (c.w, c.h), c.box) << c.w << " x " << c.h;
}

// Unlike the integer fit, this one enlarges small renders: 40 x 40 fills all 400 pixels. For 4000
// x 1 the scaled height is only 0.1, yet the box keeps one row, with top and bottom both 199.
TEST (PresetThumbnailTest, TheFloatFitKeepsTheAspectCentred)
{
    struct Case { int w, h; PresetThumbnail::Box box; };
    const Case cases[] = {
        { 1000,  500,  {   0, 100, 399, 299 } },
        {  500, 1000,  { 100,   0, 299, 399 } },
        {   40,   40,  {   0,   0, 399, 399 } },
        { 4000,    1,  {   0, 199, 399, 199 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetThumbnail::fitThumbnailBoxFloat (c.w, c.h), c.box) << c.w << " x " << c.h;
}

TEST (PresetThumbnailTest, BarsAreBlackAndTransparencyShowsGrey)
{
    // The box for this size covers rows 100 to 299, so y = 50 and y = 350 fall in the bars and y =
    // 200 inside the picture. Red differs from blue in the fill, so swapped channels would show.
    const auto landscape = thumbnailOf (1000, 500, makeSxPixel (255, 200, 30, 30));
    ASSERT_EQ (landscape.getBounds(), juce::Rectangle<int> (0, 0, 400, 400));
    EXPECT_EQ (landscape.getPixelAt (200, 50), juce::Colour (0xff000000)) << "the bar above the box";
    EXPECT_EQ (landscape.getPixelAt (200, 350), juce::Colour (0xff000000)) << "the bar below the box";
    EXPECT_EQ (landscape.getPixelAt (200, 200), juce::Colour ((juce::uint8) 200, (juce::uint8) 30, (juce::uint8) 30));

    // A fully transparent render separates the two backgrounds: row 100 is the first row of the
    // box and shows grey, row 99 is the last row of the bar and stays black.
    const auto clear = thumbnailOf (1000, 500, makeSxPixel (0, 0, 0, 0));
    EXPECT_EQ (clear.getPixelAt (200, 200), juce::Colour (127, 127, 127)) << "inside the box";
    EXPECT_EQ (clear.getPixelAt (0, 100), juce::Colour (127, 127, 127)) << "the box's corner";
    EXPECT_EQ (clear.getPixelAt (200, 99), juce::Colour (0xff000000)) << "the bars stay black";

    // A null render gives an invalid image, not a blank one.
    EXPECT_FALSE (PresetThumbnail::makeThumbnail (nullptr, true).isValid());
}

//==============================================================================
TEST (PresetContainerFileTest, Ver3BytesHoldTheHeaderTheStreamAndA400PixelJpegAt72Dpi)
{
    auto settings = snowSettings();
    const auto stream = streamOf (settings);
    const auto n = (int) stream.getSize();
    const auto bytes = ver3Bytes (settings);

    // The header takes 12 bytes and the stream n, so the JPEG starts at 12 + n. Stopping here when
    // nothing follows keeps the pointer reads below from starting past the end.
    ASSERT_GT ((int) bytes.getSize(), 12 + n);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), 4), "VER3");
    // Offset and length together must reach exactly the end of the file. With n = 100 and a file
    // of 5112 bytes, the int at 4 is 112 and the int at 8 is 5000.
    EXPECT_EQ (int32At (bytes, 4), 12 + n);
    EXPECT_EQ (int32At (bytes, 8), (int) bytes.getSize() - (12 + n));
    EXPECT_EQ (int32At (bytes, 12), settings.getAllProperties().size()) << "the stream starts with its key count";
    EXPECT_EQ (std::memcmp (static_cast<const char*> (bytes.getData()) + 12, stream.getData(), (size_t) n), 0);

    const auto* jpeg = static_cast<const juce::uint8*> (bytes.getData()) + 12 + n;
    // FF D8 is the marker that opens a JPEG.
    EXPECT_EQ (jpeg[0], 0xff);
    EXPECT_EQ (jpeg[1], 0xd8);

    // JFIF APP0: "JFIF\0", version, unit 1 (dots per inch), then the densities, big-endian.
    ASSERT_EQ (jpeg[2], 0xff);
    // The fixed offsets below hold only if APP0 is the first segment, hence the ASSERT. Its marker
    // sits at 2 and its length at 4, which puts the identifier at 6, the unit at 13 and the
    // densities at 14 and 16.
    ASSERT_EQ (jpeg[3], 0xe0);
    EXPECT_EQ (std::memcmp (jpeg + 6, "JFIF", 5), 0);
    EXPECT_EQ (jpeg[13], 1);
    EXPECT_EQ ((jpeg[14] << 8) | jpeg[15], 72);
    EXPECT_EQ ((jpeg[16] << 8) | jpeg[17], 72);

    const auto decoded = PresetContainerFile::readEmbeddedThumbnail (bytes.getData(), bytes.getSize());
    EXPECT_EQ (decoded.getWidth(), 400);
    EXPECT_EQ (decoded.getHeight(), 400);
}

// First a write that breaks off must leave the old bytes and no stray file, then the same call
// without the fault must replace them.
TEST (PresetContainerFileTest, WrittenFilesReplaceTheTargetWholeOrNotAtAll)
{
    PresetFileFolder folder;
    const auto target = folder.folder.getChildFile ("Snow.pre");
    const juce::MemoryBlock old ("old preset", 10);
    target.replaceWithData (old.getData(), old.getSize());

    AtomicWriteFault fault;
    // Twenty bytes reach past the 12-byte header into the settings, so the write stops with the
    // file partly laid down.
    fault.failAfterBytes = 20;
    const auto thumbnail = thumbnailOf (400, 400, makeSxPixel (255, 10, 200, 10));
    EXPECT_TRUE (PresetContainerFile::writeVer3File (target, snowSettings(), thumbnail, false, &fault).failed());

    juce::MemoryBlock after;
    ASSERT_TRUE (target.loadFileAsData (after));
    EXPECT_EQ (after, old);
    EXPECT_EQ (folder.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << "no temporary file left";

    EXPECT_TRUE (PresetContainerFile::writeVer3File (target, snowSettings(), thumbnail, false).wasOk());
    EXPECT_EQ (PresetContainerFile::readPresetSettings (target, false).getAllProperties(),
               snowSettings().getAllProperties());
    EXPECT_EQ (PresetContainerFile::readEmbeddedThumbnail (target).getWidth(), 400);

    // Compressed settings read back the same.
    EXPECT_TRUE (PresetContainerFile::writeVer3File (target, snowSettings(), thumbnail, true).wasOk());
    EXPECT_EQ (PresetContainerFile::readPresetSettings (target, false).getAllProperties(),
               snowSettings().getAllProperties());
}

//==============================================================================
// Every form against every reader: settings for the replace path (XML accepted) and the add path (not),
// the thumbnail and the description.
TEST (PresetContainerFileTest, ReaderMatrix)
{
    auto settings = snowSettings();
    settings.setString ("PresetDescription", "Falling snow");
    const auto ver3 = ver3Bytes (settings);
    const auto stream = streamOf (settings);

    // An offset of 12 points the thumbnail at the settings stream, where no JPEG starts. The
    // settings must still load, so their reader cannot depend on this field.
    auto ver3Offset12 = ver3;
    setInt32At (ver3Offset12, 4, 12);

    // The JPEG length claims one byte more than the file has. The thumbnail is then refused
    // instead of being cut to fit, while settings and description still load.
    auto ver3PastEnd = ver3;
    setInt32At (ver3PastEnd, 8, int32At (ver3, 8) + 1);

    // In this form the stream follows the magic directly, so its key count sits at offset 4, where
    // VER3 keeps the JPEG offset.
    juce::MemoryBlock ver2;
    ver2.append ("VER2", 4);
    ver2.append (stream.getData(), stream.getSize());

    const auto xmlText = settings.createXml()->toString();
    const juce::MemoryBlock xml (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());

    // Cut inside the stream: the last value loses its end.
    const juce::MemoryBlock truncated (ver3.getData(), 12 + stream.getSize() - 3);
    const juce::MemoryBlock headerOnly (ver3.getData(), 12);

    juce::MemoryBlock garbage;
    for (int i = 0; i < 300; ++i)
        garbage.append ("\xff\x01<x", 4);

    // The length is given explicitly because the literal contains NULs. Offset, length and key
    // count are all zero, and a set without keys counts as not loaded.
    juce::MemoryBlock emptySet;
    emptySet.append ("VER3\0\0\0\0\0\0\0\0\0\0\0\0", 16);

    // A count that claims far more pairs than follow.
    auto overCounted = ver2;
    setInt32At (overCounted, 4, 1000000);

    // The table holds pointers to the blocks above, so those must stay alive and unchanged until
    // the loop ends.
    struct Case { const char* name; const juce::MemoryBlock* bytes; bool replaceLoads, addLoads, thumbnail, description; };
    const Case cases[] = {
        // name            bytes           replace  add    thumb  description
        { "ver3",          &ver3,          true,    true,  true,  true  },
        { "ver3 offset12", &ver3Offset12,  true,    true,  false, true  },
        { "ver3 past end", &ver3PastEnd,   true,    true,  false, true  },
        { "ver2",          &ver2,          true,    true,  false, true  },
        { "xml",           &xml,           true,    false, false, false },
        { "truncated",     &truncated,     false,   false, false, false },
        { "header only",   &headerOnly,    false,   false, false, false },
        { "over-counted",  &overCounted,   false,   false, false, false },
        { "garbage",       &garbage,       false,   false, false, false },
        { "empty set",     &emptySet,      false,   false, false, false },
    };

    PresetFileFolder folder;

    for (const auto& c : cases)
    {
        const auto file = folder.write ("Snow.prel", *c.bytes);
        auto replace = PresetContainerFile::readPresetSettings (file, true);
        auto add = PresetContainerFile::readPresetSettings (file, false);

        EXPECT_EQ (replace.getAllProperties().size() > 0, c.replaceLoads) << c.name;
        EXPECT_EQ (add.getAllProperties().size() > 0, c.addLoads) << c.name;

        if (c.replaceLoads)
        {
            // Loading at all is not enough: each key and value has to match, also where the offset
            // or length field was altered.
            EXPECT_EQ (replace.getAllProperties(), settings.getAllProperties()) << c.name;
        }

        EXPECT_EQ (PresetContainerFile::readEmbeddedThumbnail (file).isValid(), c.thumbnail) << c.name;
        EXPECT_EQ (PresetContainerFile::readPresetDescription (file) == "Falling snow", c.description) << c.name;
    }

    // Only preset extensions carry an embedded thumbnail; a missing file has nothing.
    EXPECT_FALSE (PresetContainerFile::readEmbeddedThumbnail (folder.write ("Snow.dat", ver3)).isValid());
    EXPECT_TRUE (PresetContainerFile::readEmbeddedThumbnail (folder.write ("Snow.PRE", ver3)).isValid());
    EXPECT_EQ (PresetContainerFile::readPresetSettings (folder.folder.getChildFile ("none.pre"), true).getAllProperties().size(), 0);
}

TEST (PresetContainerFileTest, Ver2BytesReadBackAndTheFormIsKnownByItsMagic)
{
    const auto bytes = PresetContainerFile::makeVer2Bytes (snowSettings());
    EXPECT_EQ (PresetContainerFile::formOf (bytes.getData(), bytes.getSize()), PresetContainerFile::Form::ver2);
    EXPECT_EQ (PresetContainerFile::readPresetSettings (bytes.getData(), bytes.getSize(), false).getAllProperties(),
               snowSettings().getAllProperties());
    // Three bytes are too few for a magic. Whatever carries no known magic is classed as XML, so
    // that result does not mean the data parses.
    EXPECT_EQ (PresetContainerFile::formOf ("VER", 3), PresetContainerFile::Form::xml);
}
