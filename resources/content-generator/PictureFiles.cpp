/*
 * Turns a GeneratedPicture into PNG bytes, JPEG bytes or a JUCE image, and stores bytes on disk
 * when they differ from what is there. Both PNG encoders build a list of row pointers and pass it
 * to one libpng writer, which collects its output in memory. The JPEG path copies the pixels into
 * a software JUCE image and lets JUCE compress that. The encoders report failure as an empty
 * block, while the disk writer returns false.
 */
#include "resources/content-generator/PictureFiles.h"

#include <juce_graphics/juce_graphics.h>

#include <png.h>

#include <csetjmp>
#include <filesystem>

namespace
{
    struct PngSink
    {
        juce::MemoryOutputStream stream;
    };

    void writeToSink (png_structp png, png_bytep data, png_size_t length)
    {
        // The io pointer is the sink that writePng registers with png_set_write_fn.
        static_cast<PngSink*> (png_get_io_ptr (png))->stream.write (data, length);
    }

    // Nothing to flush in memory, but passing null instead would make libpng fall back to its own
    // flush, which treats the io pointer as a FILE*.
    void flushSink (png_structp) {}

    /** rows: one pointer per row of channels bytes per pixel. */
    juce::MemoryBlock writePng (int width, int height, int colourType, const std::vector<const std::uint8_t*>& rows,
                                int compressionLevel, bool fast)
    {
        auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        auto* info = png != nullptr ? png_create_info_struct (png) : nullptr;

        // info is also null when png could not be created, so this one test covers both failures.
        if (info == nullptr)
        {
            png_destroy_write_struct (&png, nullptr);
            return {};
        }

        // Constructed before setjmp, so a jump back from libpng finds it alive and the early
        // return still destroys it.
        PngSink sink;

        // libpng reports errors by jumping back here with a non-zero result, so this must come
        // before the calls below that can fail.
        if (setjmp (png_jmpbuf (png)))
        {
            png_destroy_write_struct (&png, &info);
            return {};
        }

        png_set_write_fn (png, &sink, writeToSink, flushSink);
        png_set_compression_level (png, compressionLevel);

        // Trying every row filter costs more than the compression itself; one filter suits smooth pictures.
        if (fast)
            png_set_filter (png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        // 8 bits per channel. rows needs exactly height entries, each with width pixels in the
        // layout colourType names, because libpng reads that many bytes from every pointer.
        png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, 8, colourType, PNG_INTERLACE_NONE,
                      PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info (png, info);

        for (auto* row : rows)
            png_write_row (png, row);

        png_write_end (png, info);
        png_destroy_write_struct (&png, &info);
        return sink.stream.getMemoryBlock();
    }
}

juce::MemoryBlock encodePng (const GeneratedPicture& picture, bool withAlpha, int compressionLevel, bool fast)
{
    std::vector<std::uint8_t> rgb;
    std::vector<const std::uint8_t*> rows;

    if (withAlpha)
    {
        // These pointers go straight into the picture's own RGBA bytes, so nothing is copied.
        for (int y = 0; y < picture.height; ++y)
            rows.push_back (picture.pixel (0, y));

        return writePng (picture.width, picture.height, PNG_COLOR_TYPE_RGB_ALPHA, rows, compressionLevel, fast);
    }

    // Sized in full before any row pointer is taken, since a later reallocation would leave those
    // pointers dangling.
    rgb.resize ((size_t) picture.width * (size_t) picture.height * 3);

    // Drops every fourth byte: pixel 5 moves from bytes 20 to 22 into bytes 15 to 17, and its
    // alpha at byte 23 is left out.
    for (size_t i = 0, n = (size_t) picture.width * (size_t) picture.height; i < n; ++i)
        for (size_t k = 0; k < 3; ++k)
            rgb[i * 3 + k] = picture.rgba[i * 4 + k];

    for (int y = 0; y < picture.height; ++y)
        rows.push_back (rgb.data() + (size_t) y * (size_t) picture.width * 3);

    return writePng (picture.width, picture.height, PNG_COLOR_TYPE_RGB, rows, compressionLevel, fast);
}

juce::MemoryBlock encodeMaskPng (const GeneratedPicture& picture, int compressionLevel)
{
    std::vector<std::uint8_t> greyAlpha ((size_t) picture.width * (size_t) picture.height * 2);
    std::vector<const std::uint8_t*> rows;

    // Pixel 2 takes its alpha from byte 11 and stores it in bytes 4 and 5; the picture's colour is
    // ignored.
    for (size_t i = 0, n = (size_t) picture.width * (size_t) picture.height; i < n; ++i)
        greyAlpha[i * 2] = greyAlpha[i * 2 + 1] = picture.rgba[i * 4 + 3];

    for (int y = 0; y < picture.height; ++y)
        rows.push_back (greyAlpha.data() + (size_t) y * (size_t) picture.width * 2);

    return writePng (picture.width, picture.height, PNG_COLOR_TYPE_GRAY_ALPHA, rows, compressionLevel, false);
}

juce::Image toImage (const GeneratedPicture& picture)
{
    // The pixels start uncleared (false), which is fine because the loop writes every one.
    juce::Image image (juce::Image::ARGB, picture.width, picture.height, false, juce::SoftwareImageType());
    juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < picture.height; ++y)
    {
        auto* line = reinterpret_cast<juce::PixelARGB*> (bitmap.getLinePointer (y));
        const auto* in = picture.pixel (0, y);

        for (int x = 0; x < picture.width; ++x, in += 4)
        {
            // The straight values are stored first and then scaled by alpha in place: red 200 at
            // alpha 128 becomes 100.
            line[x].setARGB (in[3], in[0], in[1], in[2]);
            line[x].premultiply();
        }
    }

    return image;
}

juce::MemoryBlock encodeJpeg (const GeneratedPicture& picture, float quality)
{
    juce::Image image (juce::Image::RGB, picture.width, picture.height, false, juce::SoftwareImageType());
    {
        // The inner scope releases the bitmap before the encoder reads the image.
        juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < picture.height; ++y)
        {
            const auto* in = picture.pixel (0, y);

            // Alpha is ignored rather than blended, so a transparent pixel shows whatever colour
            // it stores.
            for (int x = 0; x < picture.width; ++x, in += 4)
                reinterpret_cast<juce::PixelRGB*> (bitmap.getPixelPointer (x, y))->setARGB (255, in[0], in[1], in[2]);
        }
    }

    juce::MemoryOutputStream bytes;
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (quality);

    if (! jpeg.writeImageToStream (image, bytes))
        return {};

    return bytes.getMemoryBlock();
}

bool writeIfChanged (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // Comparing sizes first avoids reading a file that cannot match.
    if (file.existsAsFile() && file.getSize() == (juce::int64) bytes.getSize())
    {
        juce::MemoryBlock old;

        if (file.loadFileAsData (old) && old == bytes)
            return true;
    }

    // The workers write into the same new category folders at once. JUCE's createDirectory fails when another
    // thread makes a folder between its check and its mkdir; std::filesystem counts an existing folder as made.
    std::error_code error;
    const std::filesystem::path parent (file.getParentDirectory().getFullPathName().toStdString());
    // The outcome of each attempt is not checked here; the is_directory test after the loop
    // decides.
    for (int attempt = 0; attempt < 3 && ! std::filesystem::is_directory (parent, error); ++attempt)
        std::filesystem::create_directories (parent, error);

    if (! std::filesystem::is_directory (parent, error))
        return false;

    // JUCE writes to a temporary file and then swaps it in, so a failed write does not leave a
    // half-written target.
    return file.replaceWithData (bytes.getData(), bytes.getSize());
}
