// Large JPEGs coded in strips on all cores: the joined file decodes, with the program's reader and with
// libjpeg itself, to exactly the pixels of the same picture coded in one pass.
#include "tests/core/platform/WrittenPictureReaders.h"

#include "core/image/SxParallelRows.h"
#include "core/platform/FormatDecoders.h"
#include "core/platform/FormatEncoders.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace
{
    /** ARGB rows with edges, gradients and noise, so every block codes something of its own. */
    std::vector<std::uint8_t> makeBusyArgb (int width, int height)
    {
        std::vector<std::uint8_t> argb ((std::size_t) width * (std::size_t) height * 4);
        // The fixed start value gives the same picture for the same size on each call.
        std::uint32_t noise = 12345;

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                // The product wraps at 32 bits by design. Only the top five bits are used below,
                // adding 0 to 31, since the low bits of such a generator repeat after a short
                // cycle.
                noise = noise * 1664525u + 1013904223u;
                auto* p = argb.data() + ((std::size_t) y * (std::size_t) width + (std::size_t) x) * 4;
                p[0] = 255;
                p[1] = (std::uint8_t) ((x * 255) / width);
                // The checks are 37 by 23 pixels, so their edges fall at changing places within
                // the 8 and 16 pixel blocks.
                p[2] = (std::uint8_t) (((x / 37 + y / 23) % 2) != 0 ? 200 : 40);
                // Gradient and noise can pass 255 and wrap, as 254 + 31 = 285 becomes 29, which
                // adds hard jumps near the bottom.
                p[3] = (std::uint8_t) (((y * 255) / height + (int) (noise >> 27)) & 0xff);
            }
        }

        return argb;
    }

    // The rows point into argb without a copy, so the vector must outlive them and keep its size.
    // getRow ignores the buffer it is offered because whole rows already lie in memory. The
    // anyThread flag is what lets a test ask for strips or for one pass.
    EncoderRows rowsOf (const std::vector<std::uint8_t>& argb, int width, int height, bool anyThread)
    {
        EncoderRows rows;
        rows.width = width;
        rows.height = height;
        rows.order = EncoderSampleOrder::argb;
        rows.rowsFromAnyThread = anyThread;
        const auto* pixels = argb.data();
        rows.getRow = [pixels, width] (int y, std::uint8_t*) { return pixels + (std::size_t) y * (std::size_t) width * 4; };
        return rows;
    }

    juce::MemoryBlock encode (const EncoderRows& rows, const JpegSettings& settings)
    {
        juce::MemoryBlock file;
        {
            // The stream lives in its own scope because the block may be larger than the data
            // until the stream is flushed or destroyed.
            juce::MemoryOutputStream out (file, false);
            EXPECT_TRUE (encodeJpeg (rows, settings, out));
        }
        return file;
    }

    /** The file's RGB pixels as libjpeg decodes them, or nothing when it stops with an error. */
    std::vector<std::uint8_t> decodeWithLibjpeg (const juce::MemoryBlock& file)
    {
        // pub has to be the first member: the handler gets a pointer to it and casts that back to
        // Errors.
        struct Errors { jpeg_error_mgr pub; std::jmp_buf jump; };
        jpeg_decompress_struct cinfo;
        Errors errors;
        cinfo.err = jpeg_std_error (&errors.pub);
        // libjpeg's own handler would end the process, and a replacement must not return, hence
        // the jump.
        errors.pub.error_exit = [] (j_common_ptr c) { std::longjmp (reinterpret_cast<Errors*> (c->err)->jump, 1); };
        errors.pub.output_message = [] (j_common_ptr) {};

        std::vector<std::uint8_t> pixels;

        // An error in the calls below comes back here with 1, and the empty result keeps a
        // half-decoded picture from passing as pixels.
        if (setjmp (errors.jump) != 0)
        {
            jpeg_destroy_decompress (&cinfo);
            return {};
        }

        jpeg_create_decompress (&cinfo);
        jpeg_mem_src (&cinfo, static_cast<const unsigned char*> (file.getData()), (unsigned long) file.getSize());
        jpeg_read_header (&cinfo, TRUE);
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress (&cinfo);

        // The output size is known only once decompression has started.
        pixels.resize ((std::size_t) cinfo.output_width * cinfo.output_height * 3);

        while (cinfo.output_scanline < cinfo.output_height)
        {
            JSAMPROW row = pixels.data() + (std::size_t) cinfo.output_scanline * cinfo.output_width * 3;
            jpeg_read_scanlines (&cinfo, &row, 1);
        }

        jpeg_finish_decompress (&cinfo);
        jpeg_destroy_decompress (&cinfo);
        return pixels;
    }

    /** How many times a marker (0xff, code) stands in the file. */
    int countMarkers (const juce::MemoryBlock& file, int firstCode, int lastCode)
    {
        const auto* bytes = static_cast<const std::uint8_t*> (file.getData());
        int count = 0;

        // In coded picture data a 0xff byte is followed by a stuffed zero, so a match there is a
        // real restart marker. Payloads of header segments are searched as well, and their bytes
        // can match by chance.
        for (std::size_t i = 0; i + 1 < file.getSize(); ++i)
            if (bytes[i] == 0xff && bytes[i + 1] >= firstCode && bytes[i + 1] <= lastCode)
                ++count;

        return count;
    }

    bool sameSamples (const DecodeResult& a, const DecodeResult& b)
    {
        // Both must have decoded, so two failures never count as equal.
        return a.status == PictureReadStatus::decoded && b.status == PictureReadStatus::decoded
            && a.raster.width == b.raster.width && a.raster.height == b.raster.height
            && std::memcmp (a.raster.samples.get(), b.raster.samples.get(),
                            a.raster.getRowBytes() * (std::size_t) a.raster.height) == 0;
    }
}

TEST (JpegStrips, AStripCodedFileDecodesToThePixelsOfAOnePassCoding)
{
    // All three sizes lie above two million pixels: 2.2, 2.56 and 2.4 million.
    struct Case { int width, height; bool fullChroma; int quality; };
    const Case cases[] = {
        { 2200, 1000, false, 80 },   // neither side a whole number of blocks; the last strip shorter
        { 1600, 1600, true, 92 },    // 4:4:4, blocks of 8
        { 4000, 600, false, 30 },    // wide: few block rows a strip
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height << (c.fullChroma ? " 4:4:4" : " 4:2:0"));

        const auto argb = makeBusyArgb (c.width, c.height);
        JpegSettings settings;
        settings.quality = c.quality;
        settings.fullChroma = c.fullChroma;

        const auto onePass = encode (rowsOf (argb, c.width, c.height, false), settings);
        const auto strips = encode (rowsOf (argb, c.width, c.height, true), settings);

        EXPECT_EQ (countMarkers (onePass, 0xdd, 0xdd), 0);
        EXPECT_EQ (countMarkers (strips, 0xdd, 0xdd), 1);   // one restart interval
        // Three restart markers mean at least four separately coded stretches.
        EXPECT_GE (countMarkers (strips, 0xd0, 0xd7), 3);   // between the strips

        const auto readOnePass = decodeJpeg (static_cast<const std::uint8_t*> (onePass.getData()), onePass.getSize());
        const auto readStrips = decodeJpeg (static_cast<const std::uint8_t*> (strips.getData()), strips.getSize());
        EXPECT_TRUE (sameSamples (readOnePass, readStrips));

        const auto libjpegOnePass = decodeWithLibjpeg (onePass);
        const auto libjpegStrips = decodeWithLibjpeg (strips);
        // A libjpeg error gives an empty vector, and two empty ones would compare equal, so the
        // size is checked first.
        ASSERT_EQ (libjpegStrips.size(), (std::size_t) c.width * (std::size_t) c.height * 3);
        EXPECT_TRUE (libjpegOnePass == libjpegStrips);
    }
}

TEST (JpegStrips, TheBytesDoNotDependOnTheCoresAndTheHeadersAreKept)
{
    constexpr int width = 2048, height = 1400;
    const auto argb = makeBusyArgb (width, height);

    JpegSettings settings;
    settings.quality = 80;
    settings.densityX = 300;
    settings.densityY = 300;
    JpegMarker comment;
    comment.code = 254;
    // The length leaves out the terminating zero. The APP1 payload below needs its length because
    // of the zeros inside it.
    comment.payload.append ("made here", 9);
    settings.markers.push_back (comment);
    JpegMarker app1;
    app1.code = 225;
    app1.payload.append ("Exif\0\0camera", 12);
    settings.markers.push_back (app1);

    const auto manyCores = encode (rowsOf (argb, width, height, true), settings);

    juce::MemoryBlock oneCore;
    {
        // Kept in a scope of its own, so that the single band applies to this one encoding only.
        const ScopedRowBandCount oneBand (1);
        oneCore = encode (rowsOf (argb, width, height, true), settings);
    }

    EXPECT_TRUE (manyCores == oneCore);

    const auto header = readJpegHeader (manyCores);
    ASSERT_TRUE (header.valid);
    EXPECT_TRUE (header.sawJfif);
    EXPECT_EQ (header.densityX, 300);
    EXPECT_EQ (header.lumaSamplingX, 2);
    // One APP1 and, below, one comment show that the extra markers are written once for the file
    // and not once for each strip.
    ASSERT_EQ (header.app1Payloads.size(), 1u);
    EXPECT_TRUE (header.app1Payloads[0] == app1.payload);
    EXPECT_EQ (countMarkers (manyCores, 0xfe, 0xfe), 1);
    EXPECT_EQ (countMarkers (manyCores, 0xd8, 0xd8), 1);   // one file: one start, one end
    EXPECT_EQ (countMarkers (manyCores, 0xd9, 0xd9), 1);
}

TEST (JpegStrips, SmallPicturesAndRowsReadInOrderAreCodedInOnePass)
{
    const auto argb = makeBusyArgb (1000, 1000);   // under two megapixels
    JpegSettings settings;

    // Rows may come from any thread here, but one million pixels are too few for strips.
    EXPECT_EQ (countMarkers (encode (rowsOf (argb, 1000, 1000, true), settings), 0xd0, 0xd7), 0);

    // Large enough at 2.4 million pixels, but its rows must be read in order. Strips need both
    // conditions.
    const auto big = makeBusyArgb (2000, 1200);
    EXPECT_EQ (countMarkers (encode (rowsOf (big, 2000, 1200, false), settings), 0xd0, 0xd7), 0);
}

TEST (JpegStrips, ACutStripFileGivesAClearResult)
{
    constexpr int width = 2200, height = 1200;
    const auto argb = makeBusyArgb (width, height);
    const auto file = encode (rowsOf (argb, width, height, true), JpegSettings());

    // Only the headers: refused, not a grey picture of 2.6 megapixels.
    const auto* bytes = static_cast<const std::uint8_t*> (file.getData());
    std::size_t scanHeaderEnd = 0;
    for (std::size_t i = 0; i + 3 < file.getSize(); ++i)
        if (bytes[i] == 0xff && bytes[i + 1] == 0xda)
        {
            // The two bytes after the marker give the header's length, high byte first, and count
            // themselves. With three components the length is 12, so the coded data starts at i +
            // 14.
            scanHeaderEnd = i + 2 + (std::size_t) ((bytes[i + 2] << 8) | bytes[i + 3]);
            break;
        }
    ASSERT_GT (scanHeaderEnd, 0u);

    // Sixteen bytes of coded data are left, too few to count as a picture.
    EXPECT_EQ (decodeJpeg (bytes, scanHeaderEnd + 16).status, PictureReadStatus::notAPicture);

    // Cut in the middle: the strips that are whole decode as they were coded, the rest is filled in.
    const auto whole = decodeJpeg (bytes, file.getSize());
    const auto half = decodeJpeg (bytes, file.getSize() / 2);
    ASSERT_EQ (whole.status, PictureReadStatus::decoded);
    ASSERT_EQ (half.status, PictureReadStatus::decoded);
    ASSERT_EQ (half.raster.width, width);
    // Only the top 64 rows are compared: the data runs from top to bottom, so they lie well before
    // the cut.
    EXPECT_EQ (std::memcmp (whole.raster.samples.get(), half.raster.samples.get(), whole.raster.getRowBytes() * 64), 0);
}
