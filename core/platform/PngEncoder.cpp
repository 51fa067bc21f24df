/*
 * Writes 8-bit RGB or RGBA rows as a non-interlaced PNG through libpng into a JUCE stream.
 * encodePng checks the input and owns the scratch row, then passes plain pointers in a
 * PngEncodeJob to runPngEncode, which drives libpng. A libpng error or a failed stream write jumps
 * back into runPngEncode, which frees libpng's structures and leaves written false.
 */
#include "core/platform/FormatEncoders.h"

#include <csetjmp>
#include <vector>

#include <png.h>

namespace
{
    // libpng requires its error handler not to return, so this one jumps to the setjmp in
    // runPngEncode.
    [[noreturn]] void jumpOnError (png_structp png, png_const_charp)
    {
        png_longjmp (png, 1);
    }

    void ignoreWarning (png_structp, png_const_charp) {}

    void writeToStream (png_structp png, png_bytep data, png_size_t count)
    {
        // The stream was handed over by png_set_write_fn. png_error does not return, so a failed
        // write abandons the picture at once.
        auto* out = static_cast<juce::OutputStream*> (png_get_io_ptr (png));
        if (! out->write (data, count))
            png_error (png, "write failed");
    }

    void flushStream (png_structp png)
    {
        static_cast<juce::OutputStream*> (png_get_io_ptr (png))->flush();
    }

    // Borrowed pointers only; what they point to belongs to encodePng or its caller and outlives
    // the call.
    struct PngEncodeJob
    {
        const EncoderRows* rows = nullptr;
        const PngSettings* settings = nullptr;
        juce::OutputStream* out = nullptr;
        std::uint8_t* scratch = nullptr;
        bool written = false;
    };

    // This frame holds only C objects: libpng's longjmp crosses libpng's frames and this one, never a C++
    // frame with something to destroy. (getRow is called here but never jumps.)
    void runPngEncode (PngEncodeJob& job)
    {
        png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, &job, jumpOnError, ignoreWarning);
        if (png == nullptr)
            return;

        png_infop info = png_create_info_struct (png);
        if (info == nullptr)
        {
            png_destroy_write_struct (&png, nullptr);
            return;
        }

        // Errors raised after this point come back here with a non-zero value. png and info are
        // set before setjmp and stay unchanged while libpng can still jump, so their values remain
        // defined for the cleanup.
        if (setjmp (png_jmpbuf (png)) != 0)
        {
            png_destroy_write_struct (&png, &info);
            job.written = false;
            return;
        }

        const EncoderRows& rows = *job.rows;
        const PngSettings& settings = *job.settings;
        const bool hasAlpha = rows.order != EncoderSampleOrder::rgb;

        png_set_write_fn (png, job.out, writeToStream, flushStream);
        png_set_IHDR (png, info, (png_uint_32) rows.width, (png_uint_32) rows.height, 8,
                      hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                      PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);

        png_color_8 significantBits {};
        significantBits.red = significantBits.green = significantBits.blue = 8;
        significantBits.alpha = hasAlpha ? 8 : 0;
        png_set_sBIT (png, info, &significantBits);

        png_set_pHYs (png, info, settings.pixelsPerMetreX, settings.pixelsPerMetreY, PNG_RESOLUTION_METER);

        if (settings.exif.getSize() > 0)
            png_set_eXIf_1 (png, info, (png_uint_32) settings.exif.getSize(),
                            static_cast<png_bytep> (const_cast<void*> (settings.exif.getData())));

        // Writes the chunks that precede the pixels, so everything stored in info above has to be
        // set by now.
        png_write_info (png, info);

        if (rows.order == EncoderSampleOrder::argb)
            png_set_swap_alpha (png);  // on writing: the rows are alpha first, the file wants it last

        // getRow may fill the scratch row or return memory of its own, so the returned pointer is
        // what counts. The scratch row is reused for the next line.
        for (int y = 0; y < rows.height; ++y)
            png_write_row (png, const_cast<png_bytep> (rows.getRow (y, job.scratch)));

        png_write_end (png, info);
        png_destroy_write_struct (&png, &info);
        job.written = true;
    }
}

bool encodePng (const EncoderRows& rows, const PngSettings& settings, juce::OutputStream& out)
{
    // A PNG chunk holds at most 2^31 - 1 bytes, which also keeps the later cast to png_uint_32
    // exact.
    if (! rows.isValid() || settings.exif.getSize() > 0x7fffffff)
        return false;

    std::vector<std::uint8_t> scratch ((std::size_t) rows.width * 4);

    PngEncodeJob job;
    job.rows = &rows;
    job.settings = &settings;
    job.out = &out;
    job.scratch = scratch.data();

    runPngEncode (job);
    return job.written;
}
