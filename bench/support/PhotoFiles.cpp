/*
 * Makes repeatable sample pictures, writes them as JPEG files through libjpeg, and reads the
 * processor time of finished child processes. The writer draws its own samples and can embed the
 * block that the Exiv2 code builds; the time reading stands apart from both.
 */
#include "bench/support/PhotoFiles.h"

#include "core/platform/Exiv2.h"

#include <cstdio>

#include <sys/resource.h>

#include <jpeglib.h>

// Channels must be 3 or 4, since each pixel writes at least three samples into a buffer sized by
// channels.
std::vector<std::uint8_t> makePhotoSamples (int width, int height, int channels)
{
    std::vector<std::uint8_t> pixels ((size_t) width * (size_t) height * (size_t) channels);
    std::uint32_t seed = 99;
    size_t i = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            seed = seed * 1664525u + 1013904223u;
            // The top three bits give a grain of 0 to 7; the low bits of such a generator repeat
            // after short periods.
            const int grain = (int) (seed >> 29);
            // The mask wraps instead of clamping: at width 1000, x = 999 gives 254, and a grain of
            // 7 makes 261, stored as 5.
            pixels[i++] = (std::uint8_t) ((x * 255 / width + grain) & 0xff);
            pixels[i++] = (std::uint8_t) ((y * 255 / height + grain) & 0xff);
            pixels[i++] = (std::uint8_t) (((x + y) / 32 + grain) & 0xff);
            if (channels == 4)
                pixels[i++] = (std::uint8_t) ((x / 8 + y / 8) & 0xff);
        }
    return pixels;
}

juce::File writeJpegPhoto (const juce::File& file, int width, int height, const juce::MemoryBlock& cameraData)
{
    auto pixels = makePhotoSamples (width, height, 3);

    FILE* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    // The error handler has to be in place before the compressor is created, since creation
    // already reports through it.
    c.err = jpeg_std_error (&errors);
    jpeg_create_compress (&c);
    jpeg_stdio_dest (&c, out);
    c.image_width = (JDIMENSION) width;
    c.image_height = (JDIMENSION) height;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // Picks its settings from in_color_space, so that is set first; the quality follows, as the
    // defaults would overwrite it.
    jpeg_set_defaults (&c);
    jpeg_set_quality (&c, 90, TRUE);
    jpeg_start_compress (&c, TRUE);

    if (cameraData.getSize() > 0)
    {
        // The explicit length keeps the two zero bytes that end the identifier. A segment holds at
        // most 65533 bytes of data, which leaves 65527 for the camera data. It must be written
        // after jpeg_start_compress and before the first row.
        juce::MemoryBlock app1 ("Exif\0\0", 6);
        app1.append (cameraData.getData(), cameraData.getSize());
        jpeg_write_marker (&c, JPEG_APP0 + 1, static_cast<const JOCTET*> (app1.getData()), (unsigned int) app1.getSize());
    }

    while (c.next_scanline < c.image_height)
    {
        JSAMPROW row = pixels.data() + (size_t) c.next_scanline * (size_t) width * 3;
        jpeg_write_scanlines (&c, &row, 1);
    }
    jpeg_finish_compress (&c);
    jpeg_destroy_compress (&c);
    std::fclose (out);
    return file;
}

juce::MemoryBlock makeCameraData()
{
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Acme";
    exif["Exif.Image.Model"] = "Snapper 9";
    exif["Exif.Photo.DateTimeOriginal"] = "2024:12:01 10:20:30";
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational (1, 250);
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode (blob, Exiv2::littleEndian, exif);
    return juce::MemoryBlock (blob.data(), blob.size());
}

double waitedChildrenProcessorMilliseconds()
{
    rusage usage {};

    // The system's total only grows, so the cost of one child is the difference between a reading
    // before it starts and one after it was waited for.
    if (getrusage (RUSAGE_CHILDREN, &usage) != 0)
        return 0.0;

    const auto milliseconds = [] (const timeval& t) { return (double) t.tv_sec * 1000.0 + (double) t.tv_usec / 1000.0; };
    return milliseconds (usage.ru_utime) + milliseconds (usage.ru_stime);
}
