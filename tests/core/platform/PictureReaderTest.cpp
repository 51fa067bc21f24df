// The two roads a picture file takes, and what bad input gives.
#include "tests/core/platform/PictureTestHelpers.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/PictureReader.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Records which road each file took.
    class RecordingDecoders final : public PictureDecoders
    {
    public:
        // Notes the name and reports failure. The routing test needs no picture, only a record of
        // which method was called.
        PlatformPicture decodeCameraRawFile (const juce::File& file) override
        {
            rawFiles.add (file.getFileName());
            return PlatformPicture::failure (PictureReadStatus::notAPicture);
        }

        PlatformPicture decodePictureData (const std::uint8_t*, std::size_t size) override
        {
            // This road is given no file name, so the test can only tell a call by the list
            // growing.
            dataSizes.push_back (size);
            return PlatformPicture::failure (PictureReadStatus::notAPicture);
        }

        juce::StringArray rawFiles;
        std::vector<std::size_t> dataSizes;
    };

    struct ReaderScratchFolder
    {
        // The path below is a member initialiser, so it is set before this body runs. The
        // destructor removes the folder with its content, also when a failing ASSERT leaves the
        // test early.
        ReaderScratchFolder()     { folder.createDirectory(); }
        ~ReaderScratchFolder()    { folder.deleteRecursively(); }

        juce::File file (const juce::String& name) const    { return folder.getChildFile (name); }

        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("glintwood-picture-reader-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    };

    // The buffer is given back through its own release(), not with delete. A null result stays
    // null, so that tests can tell it from an empty buffer.
    std::unique_ptr<SxImageRgbaBytes, void (*) (SxImageRgbaBytes*)> load (const juce::File& file)
    {
        return { SxImageRgbaBytes::loadFromFile (file.getFullPathName()), [] (SxImageRgbaBytes* b) { if (b != nullptr) b->release(); } };
    }
}

//==============================================================================
TEST (PictureReader, RawExtensionsInAnyCaseTakeTheRawRoad)
{
    ReaderScratchFolder scratch;
    RecordingDecoders decoders;

    struct Case { const char* name; bool raw; };
    // Only the last extension counts, so "photo.nef.jpg" is no raw file but "photo.jpg.cr2" is.
    // "nef" has no dot and therefore no extension.
    const Case cases[] = { { "x.nef", true }, { "y.Cr2", true }, { "Z.NEF", true }, { "z.raw", false }, { ".tif", false },
                           { "nef", false }, { "photo.nef.jpg", false }, { "photo.jpg.cr2", true } };

    for (const auto& c : cases)
    {
        // Every name gets the same valid PNG, so the content cannot influence the road taken.
        writeBytes (scratch.file (c.name), writePng (makeQuadrantPicture (4, 4)));
        // The decoders are shared by all cases, so the list keeps growing. A file on the data road
        // must add exactly one entry to it, a raw file none.
        const auto before = decoders.dataSizes.size();

        readPictureFile (scratch.file (c.name).getFullPathName(), decoders);

        EXPECT_EQ (decoders.rawFiles.contains (c.name), c.raw) << c.name;
        EXPECT_EQ (decoders.dataSizes.size() == before + 1, ! c.raw) << c.name;
        // The name test on its own must agree with the road that readPictureFile really took.
        EXPECT_EQ (isCameraRawFileName (c.name), c.raw) << c.name;
    }
}

TEST (PictureReader, DataRoadDecodesByContentNotName)
{
    ReaderScratchFolder scratch;
    const auto picture = makeQuadrantPicture (6, 4);

    const auto file = scratch.file ("actually a png.jpg");
    writeBytes (file, writePng (picture));
    EXPECT_TRUE (picturesMatch (readPictureFile (file.getFullPathName()), picture, 0));

    // "z.raw" is not among the raw extensions, so it goes down the data road, where its bytes are
    // recognised as a TIFF.
    const auto tif = scratch.file ("z.raw");
    writeBytes (tif, writeTiff (picture));
    EXPECT_TRUE (picturesMatch (readPictureFile (tif.getFullPathName()), picture, 0));
}

TEST (PictureReader, UnreadableRawFileIsNoPicture)
{
    ReaderScratchFolder scratch;

    // A missing raw file gives an empty buffer of 0 x 0. This differs from other missing files,
    // which give null, as BadInputGivesNullOrEmptyNeverACrash checks.
    auto missing = load (scratch.file ("missing.NEF"));
    ASSERT_NE (missing, nullptr);
    EXPECT_EQ (missing->width, 0);
    EXPECT_EQ (missing->height, 0);

    // A raw file that exists but cannot be decoded ends in the same way as a missing one, and has
    // no pixels.
    scratch.file ("notes.cr2").replaceWithText ("not a camera file");
    auto text = load (scratch.file ("notes.cr2"));
    ASSERT_NE (text, nullptr);
    EXPECT_EQ (text->width, 0);
    EXPECT_EQ (text->pixels, nullptr);
}

//==============================================================================
TEST (PictureReader, BadInputGivesNullOrEmptyNeverACrash)
{
    ReaderScratchFolder scratch;

    enum class Expect { null, empty };
    struct Case { const char* name; juce::MemoryBlock bytes; Expect expect; };

    // A PNG whose header claims 100,000 x 100,000.
    auto hugePng = writePng (makeQuadrantPicture (4, 4));
    {
        auto* b = static_cast<std::uint8_t*> (hugePng.getData());
        // Width and height follow the 8-byte signature and the 8 bytes of chunk length and type,
        // so they start at 16 and 20. PNG stores them big-endian: 0x000186a0 is 100,000.
        const std::uint8_t side[4] = { 0x00, 0x01, 0x86, 0xa0 };
        std::memcpy (b + 16, side, 4);
        std::memcpy (b + 20, side, 4);
    }

    auto hugeBmp = writeBmp (makeQuadrantPicture (4, 4));
    {
        auto* b = static_cast<std::uint8_t*> (hugeBmp.getData());
        // The same 100,000, but little-endian as BMP wants it. The width is at 18, after the
        // 14-byte file header and the 4-byte header size, and the height is at 22.
        const std::uint8_t side[4] = { 0xa0, 0x86, 0x01, 0x00 };
        std::memcpy (b + 18, side, 4);
        std::memcpy (b + 22, side, 4);
    }

    auto hugePsd = writePsd (makeQuadrantPicture (4, 4));
    {
        auto* b = static_cast<std::uint8_t*> (hugePsd.getData());
        // PSD is big-endian. Signature, version, reserved bytes and channel count take 4 + 2 + 6 +
        // 2 = 14 bytes, then come height and width.
        const std::uint8_t side[4] = { 0x00, 0x01, 0x86, 0xa0 };
        std::memcpy (b + 14, side, 4);
        std::memcpy (b + 18, side, 4);
    }

    auto hugeJpeg = writeJpeg (makeQuadrantPicture (16, 16));
    {
        // The start-of-frame segment holds height and width as 16-bit numbers: at most 65,535 x 65,535.
        auto* b = static_cast<std::uint8_t*> (hugeJpeg.getData());
        // Looks for the baseline marker ff c0. Marker, segment length and precision take 2 + 2 + 1
        // bytes, so the sizes fill bytes 5 to 8. The bound i + 8 keeps the writes inside the
        // block.
        for (std::size_t i = 0; i + 8 < hugeJpeg.getSize(); ++i)
            if (b[i] == 0xff && b[i + 1] == 0xc0)
            {
                b[i + 5] = b[i + 6] = b[i + 7] = b[i + 8] = 0xff;
                break;
            }
    }

    auto hugeGif = writeGif (makeQuadrantPicture (4, 4));
    {
        auto* b = static_cast<std::uint8_t*> (hugeGif.getData());
        // Bytes 6 to 9 are the logical screen size. The image states its own size as well, so both
        // are raised to 65,535.
        b[6] = b[7] = b[8] = b[9] = 0xff;
        // The image descriptor follows the 768-byte palette.
        b[13 + 768 + 5] = b[13 + 768 + 6] = b[13 + 768 + 7] = b[13 + 768 + 8] = 0xff;
    }

    auto hugeTiff = writeTiff (makeQuadrantPicture (4, 4));
    {
        // Rewrite the width and length entries of the first directory (little-endian file).
        auto* b = static_cast<std::uint8_t*> (hugeTiff.getData());
        std::uint32_t ifd = 0;
        // Bytes 4 to 7 of a TIFF hold the offset of its first directory. That starts with a 16-bit
        // count, followed by entries of 12 bytes each.
        std::memcpy (&ifd, b + 4, 4);
        std::uint16_t count = 0;
        std::memcpy (&count, b + ifd, 2);
        for (std::uint16_t i = 0; i < count; ++i)
        {
            // Entry 2, for example, starts at ifd + 2 + 24. Within an entry the tag is at 0, the
            // type at 2, the count at 4 and the value at 8.
            auto* entry = b + ifd + 2 + i * 12;
            std::uint16_t tag = 0, type = 0;
            std::memcpy (&tag, entry, 2);
            std::memcpy (&type, entry + 2, 2);
            // Tags 256 and 257 are width and length. 100,000 does not fit a 16-bit SHORT, so the
            // type is changed to LONG (4), whose value still fits inside the entry.
            if (tag == 256 || tag == 257)
            {
                const std::uint32_t value = 100000;
                const std::uint16_t longType = 4;
                std::memcpy (entry + 2, &longType, 2);
                std::memcpy (entry + 8, &value, 4);
            }
        }
    }

    std::vector<Case> cases;
    cases.push_back ({ "empty.jpg", {}, Expect::empty });
    // 16 is the length of the text without its closing zero.
    cases.push_back ({ "notes.txt", juce::MemoryBlock ("just some words\n", 16), Expect::empty });
    cases.push_back ({ "huge.png", hugePng, Expect::empty });
    cases.push_back ({ "huge.bmp", hugeBmp, Expect::empty });
    cases.push_back ({ "huge.psd", hugePsd, Expect::empty });
    cases.push_back ({ "huge.jpg", hugeJpeg, Expect::empty });
    cases.push_back ({ "huge.gif", hugeGif, Expect::empty });
    cases.push_back ({ "huge.tif", hugeTiff, Expect::empty });

    for (const auto& c : cases)
    {
        const auto file = scratch.file (c.name);
        writeBytes (file, c.bytes);
        auto buffer = load (file);
        // A file that exists but holds no usable picture must give an empty buffer. Null is kept
        // for the three cases after the loop.
        ASSERT_NE (buffer, nullptr) << c.name;
        EXPECT_EQ (buffer->width, 0) << c.name;
        EXPECT_EQ (buffer->height, 0) << c.name;
    }

    // With nothing to open there is no buffer at all: a missing file, a folder and an empty path
    // each give null.
    EXPECT_EQ (load (scratch.file ("missing.png")), nullptr);
    EXPECT_EQ (load (scratch.folder), nullptr) << "a folder";
    EXPECT_EQ (SxImageRgbaBytes::loadFromFile ({}), nullptr) << "no path";
}

TEST (PictureReader, TruncatedAndDamagedFilesOfEveryFormatAreHandled)
{
    const auto picture = makeGradientPicture (48, 40, true);
    const auto opaque = makeGradientPicture (48, 40, false);

    auto fewColours = opaque;  // a GIF holds 256 colours at most
    // Setting the low six bits leaves four values per channel: 63, 127, 191 and 255. A value of
    // 100 becomes 127. That makes 4 * 4 * 4 = 64 colours at most, which fits the palette.
    for (auto& v : fewColours.rgba)
        v = (std::uint8_t) (v | 0x3f);

    TiffOptions lzw;
    lzw.compression = 5;
    PsdOptions packBits;
    packBits.packBits = true;
    packBits.alpha = true;
    BmpOptions bmp32;
    // 32 bits with bit fields and the 124-byte version 5 header, which has room for an alpha mask.
    // This gives the BMP decoder a second kind of header to be tested with.
    bmp32.bitsPerPixel = 32;
    bmp32.bitFields = true;
    bmp32.headerSize = 124;

    struct Case { const char* name; juce::MemoryBlock bytes; };
    const Case cases[] = {
        { "JPEG", writeJpeg (opaque) },
        { "PNG", writePng (picture) },
        { "TIFF", writeTiff (picture) },
        { "TIFF LZW", writeTiff (picture, lzw) },
        { "JPEG 2000", writeJpeg2000 (picture, true) },
        { "GIF", writeGif (fewColours) },
        { "BMP", writeBmp (opaque) },
        { "BMP bit fields", writeBmp (picture, bmp32) },
        { "PSD", writePsd (picture, packBits) },
    };

    for (const auto& c : cases)
    {
        const auto size = c.bytes.getSize();

        // Cut at many lengths, from inside the header to just short of the end.
        for (std::size_t length : { (std::size_t) 1, (std::size_t) 4, (std::size_t) 12, (std::size_t) 30, size / 8, size / 4,
                                    size / 3, size / 2, size * 2 / 3, size * 9 / 10, size - 2, size - 1 })
        {
            // The fractions depend on the file size and may come out as 0, or as the whole file,
            // which would not be a cut.
            if (length == 0 || length >= size)
                continue;

            // Called directly and not through decodeBytes, which would pass the full size of the
            // block.
            const auto decoded = decodePictureData (static_cast<const std::uint8_t*> (c.bytes.getData()), length);
            if (decoded.status == PictureReadStatus::decoded)
            {
                // Some decoders recover a picture from a cut file: it must be whole and sound.
                EXPECT_EQ (decoded.width, 48) << c.name << " cut at " << length;
                EXPECT_EQ (decoded.height, 40) << c.name << " cut at " << length;
                EXPECT_NE (decoded.pixels, nullptr);
            }
            else
            {
                // There is nothing in between: whatever does not decode must report notAPicture
                // and hold no pixels.
                EXPECT_EQ (decoded.status, PictureReadStatus::notAPicture) << c.name << " cut at " << length;
                EXPECT_EQ (decoded.pixels, nullptr);
            }
        }

        // Damaged bytes all through the file.
        juce::Random random (1234);
        // The generator starts from a fixed seed for each format, so a failure comes back in the
        // same way on the next run.
        for (int round = 0; round < 40; ++round)
        {
            // Every round starts from the intact file, so the damage does not add up. At most four
            // bytes change, as two hits may fall on the same place.
            juce::MemoryBlock damaged (c.bytes);
            auto* b = static_cast<std::uint8_t*> (damaged.getData());
            for (int hit = 0; hit < 4; ++hit)
                b[(std::size_t) random.nextInt ((int) size)] = (std::uint8_t) random.nextInt (256);

            const auto decoded = decodeBytes (damaged);
            // Damage may change the size or the colours without making the file unreadable, so
            // only the status and a size above zero are checked.
            EXPECT_TRUE (decoded.status == PictureReadStatus::decoded || decoded.status == PictureReadStatus::notAPicture) << c.name;
            if (decoded.isDecoded())
            {
                EXPECT_GT (decoded.width * decoded.height, 0);
            }
        }
    }
}

TEST (PictureReader, TruncatedFilesReachTheBufferAsNullOrEmpty)
{
    ReaderScratchFolder scratch;
    const auto opaque = makeGradientPicture (64, 64, false);

    struct Case { const char* name; juce::MemoryBlock bytes; };
    const Case cases[] = { { "cut.jpg", writeJpeg (opaque) }, { "cut.png", writePng (opaque) }, { "cut.tif", writeTiff (opaque) } };

    for (const auto& c : cases)
    {
        for (double fraction : { 0.05, 0.3, 0.6, 0.95 })
        {
            const auto file = scratch.file (c.name);
            // Keeps the first part of the file, with the length rounded down: 0.3 of 1,001 bytes
            // is 300.
            writeBytes (file, juce::MemoryBlock (c.bytes.getData(), (std::size_t) ((double) c.bytes.getSize() * fraction)));
            auto buffer = load (file);
            ASSERT_NE (buffer, nullptr) << c.name << " " << fraction;
            // The buffer is all or nothing: 0 x 0 or the full 64 x 64. A picture cut off at the
            // last readable row would fail.
            EXPECT_TRUE ((buffer->width == 0 && buffer->height == 0) || (buffer->width == 64 && buffer->height == 64))
                << c.name << " " << fraction;
        }
    }
}
