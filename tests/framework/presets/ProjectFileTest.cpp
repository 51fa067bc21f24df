// The project file: a stack, the colour history and the opened picture written whole and read back in each
// of its three forms, and anything short of a complete project refused with a reason.
#include "framework/presets/ProjectFile.h"

#include "core/image/SxImageStoredForm.h"
#include "framework/presets/PresetContainerFile.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
    // Lets a unique_ptr hold a picture that is given up through release() and not through delete.
    struct Released
    {
        void operator() (SxImageRgbaBytes* p) const noexcept { if (p != nullptr) p->release(); }
    };

    // Red follows x and green follows y, so a shifted, mirrored or transposed picture cannot pass
    // as equal. At the largest size used, 37 x 23, the values peak at 36 * 7 = 252 and 22 * 5 =
    // 110, so nothing wraps round.
    std::unique_ptr<SxImageRgbaBytes, Released> gradientPicture (int w, int h)
    {
        std::unique_ptr<SxImageRgbaBytes, Released> picture (new SxImageRgbaBytes (w, h));

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture->setPixel (makeSxPixel (255, (std::uint8_t) (x * 7), (std::uint8_t) (y * 5), 90), x, y);

        return picture;
    }

    // Holds neither a picture nor a resolution, so tests add the picture themselves and can check
    // the default resolution. Layers are numbered from 1 here.
    SxPropertySet stackSettings()
    {
        SxPropertySet set;
        set.setInt ("LayerCount", 2);
        set.setInt ("SelectedLayer", 2);
        set.setString ("ClassName1", "SnowLayer");
        set.setString ("ClassName2", "FrameLayer");
        set.setInt ("totalColors", 1);
        return set;
    }

    // The last argument clears the image, so its pixels are defined.
    juce::Image smallThumbnail()
    {
        return juce::Image (juce::Image::RGB, 400, 400, true);
    }

    bool samePixels (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        // The sizes are compared first, since the loops run over a's size and would otherwise read
        // outside a smaller b.
        if (a.width != b.width || a.height != b.height)
            return false;

        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.getPixel (x, y) != b.getPixel (x, y))
                    return false;

        return true;
    }

    // The load result is not checked; a file that cannot be read shows up as an empty block in the
    // caller's assertions.
    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    /** The older form: an int32, the set's XML text and a NUL, then the picture's tagged stream. */
    juce::MemoryBlock olderForm (const SxPropertySet& set, const SxImageRgbaBytes& picture)
    {
        // The set is only a detour to the compressed picture: saving under the prefix "p" leaves
        // base64 text in "p_data", and decoding that gives the raw bytes this form stores.
        SxPropertySet stored;
        EXPECT_TRUE (picture.saveToPropertySet (stored, "p", false));
        juce::MemoryBlock compressed;
        EXPECT_TRUE (SxImageStoredForm::decodeBase64 (stored.getValue ("p_data"), compressed));

        juce::MemoryOutputStream out;
        out.writeInt (1);
        out << set.createXml()->toString();
        // Writing a String with << adds no terminator, so the NUL that separates the XML from the
        // picture is written by hand.
        out.writeByte (0);
        out.write ("IMAG", 4);
        // The length counts only the compressed bytes that follow, not the tag or itself.
        out.writeInt ((int) compressed.getSize());
        out << compressed;
        return out.getMemoryBlock();
    }
}

// gtest builds a new fixture for each test, so each one gets its own folder. target() only names
// the project file and does not create it.
class ProjectFileTest : public ::testing::Test
{
protected:
    TempDataFolder folder;
    juce::File target() const   { return folder.getHome().getChildFile ("Winter.jhp"); }
};

TEST_F (ProjectFileTest, AWrittenProjectReadsBackWithItsPictureAndResolution)
{
    const auto picture = gradientPicture (37, 23);
    auto set = stackSettings();
    // The two resolutions differ, as do width and height, so mixing up the axes would be noticed.
    ASSERT_TRUE (ProjectFile::write (target(), set, *picture, 300, 150, smallThumbnail(), false).wasOk());

    const auto bytes = bytesOf (target());
    // A written project is itself a VER3 container, which is why the preset code can find its
    // thumbnail.
    EXPECT_EQ (PresetContainerFile::formOf (bytes.getData(), bytes.getSize()), PresetContainerFile::Form::ver3);
    EXPECT_TRUE (PresetContainerFile::readEmbeddedThumbnail (bytes.getData(), bytes.getSize()).isValid());

    ProjectFile::Contents contents;
    ASSERT_TRUE (ProjectFile::read (target(), contents).wasOk());
    EXPECT_EQ (contents.settings.getValue ("ClassName2"), "FrameLayer");
    EXPECT_EQ (contents.settings.getIntValue ("LayerCount"), 2);
    EXPECT_EQ (contents.dpiX, 300);
    EXPECT_EQ (contents.dpiY, 150);
    // Stops before the pointer is dereferenced on the next line.
    ASSERT_NE (contents.original, nullptr);
    EXPECT_TRUE (samePixels (*contents.original, *picture));
}

TEST_F (ProjectFileTest, TheOtherTwoFormsReadTooAndResolutionDefaultsTo72)
{
    const auto picture = gradientPicture (9, 4);

    auto withPicture = stackSettings();
    // VER2 carries the picture as properties under the original image key, whereas the older form
    // has it as a stream behind the XML. Neither input names a resolution, so both must come back
    // as 72.
    ASSERT_TRUE (picture->saveToPropertySet (withPicture, ProjectFile::originalImageKey, false));

    struct Case { const char* what; juce::MemoryBlock bytes; };
    const Case cases[] = {
        { "VER2",  PresetContainerFile::makeVer2Bytes (withPicture) },
        { "older", olderForm (stackSettings(), *picture) },
    };

    for (const auto& c : cases)
    {
        ProjectFile::Contents contents;
        const auto result = ProjectFile::read (c.bytes.getData(), c.bytes.getSize(), contents);
        ASSERT_TRUE (result.wasOk()) << c.what << ": " << result.getErrorMessage();
        EXPECT_EQ (contents.settings.getValue ("ClassName1"), "SnowLayer") << c.what;
        EXPECT_EQ (contents.dpiX, 72) << c.what;
        EXPECT_EQ (contents.dpiY, 72) << c.what;
        ASSERT_NE (contents.original, nullptr) << c.what;
        EXPECT_TRUE (samePixels (*contents.original, *picture)) << c.what;
    }
}

// Starts from one valid project and spoils a single thing per case. The project reader is stricter
// than the preset reader: a thumbnail cut short refuses the whole file, though the settings before
// it are complete.
TEST_F (ProjectFileTest, AnythingShortOfACompleteProjectIsRefusedWithAReason)
{
    const auto picture = gradientPicture (20, 10);
    auto set = stackSettings();
    ASSERT_TRUE (ProjectFile::write (target(), set, *picture, 72, 72, smallThumbnail(), false).wasOk());
    const auto whole = bytesOf (target());
    const auto size = whole.getSize();

    const auto cut = [&] (size_t n) { return juce::MemoryBlock (whole.getData(), n); };
    // XOR with a nonzero value is certain to change the byte. Both lambdas work on copies, so
    // whole stays intact for the next case.
    const auto flipped = [&] (size_t at) { auto b = whole; b[at] = (char) (b[at] ^ 0x5a); return b; };

    SxPropertySet noPicture = stackSettings();
    SxPropertySet noStack;
    ASSERT_TRUE (picture->saveToPropertySet (noStack, ProjectFile::originalImageKey, false));
    SxPropertySet brokenPicture = stackSettings();
    // Only the "_data" entry is set, the suffix under which saveToPropertySet keeps its base64
    // text, so the picture is present by key but cannot be rebuilt.
    brokenPicture.setString (juce::String (ProjectFile::originalImageKey) + "_data", "bm90IGEgcGljdHVyZQ==");

    struct Case { const char* what; juce::MemoryBlock bytes; };
    // Byte 7 is the high byte of the little-endian offset at 4, so 0x7f makes it at least
    // 0x7f000000. Byte 13 is the second byte of the key count at 12: for a count below 256 it goes
    // from 0 to 0x5a, which claims 23040 more pairs.
    const Case cases[] = {
        { "empty",                       {} },
        { "three bytes",                 cut (3) },
        { "the header alone",            cut (12) },
        { "cut inside the settings",     cut (40) },
        { "cut inside the thumbnail",    cut (size - 10) },
        { "offset pointing past the end", [&] { auto b = whole; b[7] = 0x7f; return b; }() },
        { "garbage",                     juce::MemoryBlock ("not a project at all, just some words", 37) },
        { "a stack without its picture", PresetContainerFile::makeVer2Bytes (noPicture) },
        { "a picture without its stack", PresetContainerFile::makeVer2Bytes (noStack) },
        { "a picture that decodes to nothing", PresetContainerFile::makeVer2Bytes (brokenPicture) },
        { "older form without a picture", [&] { auto b = olderForm (stackSettings(), *picture); return juce::MemoryBlock (b.getData(), b.getSize() - 20); }() },
        { "a damaged byte in the stream's count", flipped (13) },
    };

    for (const auto& c : cases)
    {
        // Fresh for each case, so the checks below show what this read left behind. A refused read
        // must hand out neither settings nor picture, even if one of them could be read.
        ProjectFile::Contents contents;
        const auto result = ProjectFile::read (c.bytes.getData(), c.bytes.getSize(), contents);
        EXPECT_TRUE (result.failed()) << c.what;
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty()) << c.what;
        EXPECT_EQ (contents.original, nullptr) << c.what;
        EXPECT_EQ (contents.settings.getAllProperties().size(), 0) << c.what;
    }

    ProjectFile::Contents contents;
    EXPECT_TRUE (ProjectFile::read (folder.getHome().getChildFile ("missing.jhp"), contents).failed());
}

TEST_F (ProjectFileTest, AFailedWriteLeavesTheOldProjectByteForByte)
{
    target().replaceWithText ("the old project");
    const auto picture = gradientPicture (8, 8);

    // Covers both stages of a write: first it breaks off after 20 bytes, then the bytes all go out
    // and the final rename fails. The -1 turns the byte limit off so that the second pass gets as
    // far as the rename.
    for (const bool atRename : { false, true })
    {
        AtomicWriteFault fault;
        fault.failAfterBytes = atRename ? -1 : 20;
        fault.failAtRename = atRename;

        auto set = stackSettings();
        EXPECT_TRUE (ProjectFile::write (target(), set, *picture, 72, 72, smallThumbnail(), false, &fault).failed()) << atRename;
        EXPECT_EQ (target().loadFileAsString(), "the old project") << atRename;
    }

    // No fault is passed here: a picture without pixels is refused by write itself, and the old
    // file must survive that as well.
    SxImageRgbaBytes empty (0, 0);
    auto set = stackSettings();
    EXPECT_TRUE (ProjectFile::write (target(), set, empty, 72, 72, smallThumbnail(), false).failed());
    EXPECT_EQ (target().loadFileAsString(), "the old project");
}
