/*
 * Encodes rows of pixels as an LZW-compressed TIFF with four 8-bit samples a pixel, built wholly
 * in memory. encodeTiff opens a libtiff handle whose file callbacks act on a SeekableMemoryOutput,
 * sets the tags, then converts and writes the rows from top to bottom. The finished bytes reach
 * the caller's block only after every step has succeeded, so a failure leaves that block as it
 * was.
 */
#include "core/platform/FormatEncoders.h"

#include "core/platform/SeekableMemoryOutput.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <tiffio.h>

namespace
{
    tmsize_t readOutput (thandle_t handle, void* out, tmsize_t count)
    {
        return count <= 0 ? 0 : (tmsize_t) static_cast<SeekableMemoryOutput*> (handle)->read (out, (std::uint64_t) count);
    }

    tmsize_t writeOutput (thandle_t handle, void* data, tmsize_t count)
    {
        // The output's write reports only success or failure, so the result is the full count or
        // -1, never a partial count.
        return count >= 0 && static_cast<SeekableMemoryOutput*> (handle)->write (data, (std::uint64_t) count) ? count : -1;
    }

    toff_t seekOutput (thandle_t handle, toff_t offset, int whence)
    {
        auto* m = static_cast<SeekableMemoryOutput*> (handle);
        std::int64_t base = 0;

        if (whence == SEEK_CUR)       base = (std::int64_t) m->position;
        else if (whence == SEEK_END)  base = (std::int64_t) m->size;

        // libtiff's offset type is unsigned, so a backward seek arrives as a huge number; the cast
        // makes it negative again. With a size of 100, SEEK_END and an offset of -8 give 92. A
        // target before the start is refused.
        const auto target = base + (std::int64_t) offset;
        return target >= 0 && m->seek ((std::uint64_t) target) ? (toff_t) target : (toff_t) -1;
    }

    // The output belongs to encodeTiff and outlives the handle, so closing has nothing to release.
    int closeOutput (thandle_t)                                 { return 0; }
    toff_t sizeOfOutput (thandle_t handle)                      { return static_cast<SeekableMemoryOutput*> (handle)->size; }
    int mapNothing (thandle_t, void**, toff_t*)                 { return 0; }
    void unmapNothing (thandle_t, void*, toff_t)                {}
    // A result of 1 tells libtiff that the message is dealt with, which keeps it from the
    // process-wide handlers. Failures show only in return values.
    int ignoreMessage (TIFF*, void*, const char*, const char*, va_list)   { return 1; }

    struct TiffCloser
    {
        void operator() (TIFF* tif) const noexcept      { TIFFClose (tif); }
    };

    std::unique_ptr<TIFF, TiffCloser> openOutput (SeekableMemoryOutput& output)
    {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (options == nullptr)
            return {};

        TIFFOpenOptionsSetErrorHandlerExtR (options, ignoreMessage, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR (options, ignoreMessage, nullptr);

        // "m": no memory mapping, which a growing block cannot offer.
        TIFF* tif = TIFFClientOpenExt ("picture", "wm", &output, readOutput, writeOutput, seekOutput, closeOutput,
                                       sizeOfOutput, mapNothing, unmapNothing, options);
        // libtiff has taken over the handlers by the time the open call returns, so the options
        // are freed whether or not it succeeded.
        TIFFOpenOptionsFree (options);
        return std::unique_ptr<TIFF, TiffCloser> (tif);
    }

    // About a quarter megabyte a strip: big enough for LZW to find its matches, small enough to read in parts.
    std::uint32_t getRowsPerStrip (int width) noexcept
    {
        // The width must not be zero, as it becomes the divisor. A width of 1000 gives 4000 bytes
        // a row and 65 rows a strip; a row longer than the whole strip budget would give 0, hence
        // the minimum of 1.
        const auto rowBytes = (std::size_t) width * 4;
        return (std::uint32_t) std::max<std::size_t> (1, ((std::size_t) 256 * 1024) / rowBytes);
    }

    // RGBA samples of row y, whatever order the rows come in.
    const std::uint8_t* getRgbaRow (const EncoderRows& rows, int y, std::uint8_t* scratch, std::uint8_t* rgba) noexcept
    {
        const std::uint8_t* row = rows.getRow (y, scratch);
        const auto width = (std::size_t) rows.width;

        switch (rows.order)
        {
            case EncoderSampleOrder::rgba:
                // Nothing is copied here, so the result is not the rgba buffer; the caller has to
                // compare pointers to know where the samples are.
                return row;

            case EncoderSampleOrder::argb:
                for (std::size_t x = 0; x < width; ++x, row += 4)
                {
                    // Alpha moves from first to last: the bytes 255, 10, 20, 30 become 10, 20, 30,
                    // 255.
                    rgba[x * 4]     = row[1];
                    rgba[x * 4 + 1] = row[2];
                    rgba[x * 4 + 2] = row[3];
                    rgba[x * 4 + 3] = row[0];
                }
                return rgba;

            case EncoderSampleOrder::rgb:
                for (std::size_t x = 0; x < width; ++x, row += 3)
                {
                    rgba[x * 4]     = row[0];
                    rgba[x * 4 + 1] = row[1];
                    rgba[x * 4 + 2] = row[2];
                    // The source has no alpha, so each pixel is made fully opaque.
                    rgba[x * 4 + 3] = 255;
                }
                return rgba;
        }

        return row;
    }
}

bool encodeTiff (const EncoderRows& rows, double dpiX, double dpiY, juce::MemoryBlock& out)
{
    // Written as a negated comparison so that NaN is refused as well as zero and negative values.
    if (! rows.isValid() || ! (dpiX > 0.0) || ! (dpiY > 0.0))
        return false;

    // Declared outside the block below because the TIFF handle keeps a pointer to it: the handle
    // must close first, and the bytes are read after that.
    SeekableMemoryOutput output;

    {
        auto tif = openOutput (output);
        if (tif == nullptr)
            return false;

        // Tells readers that the fourth sample is alpha and that the colours are not premultiplied
        // by it.
        const std::uint16_t extraSample = EXTRASAMPLE_UNASSALPHA;

        // The order matters in places: libtiff checks the number of extra samples against the
        // samples per pixel, and it knows the predictor tag only once the LZW codec has been
        // chosen. The chain stops at the first tag that is refused.
        const bool fieldsSet =
               TIFFSetField (tif.get(), TIFFTAG_IMAGEWIDTH, (std::uint32_t) rows.width)
            && TIFFSetField (tif.get(), TIFFTAG_IMAGELENGTH, (std::uint32_t) rows.height)
            && TIFFSetField (tif.get(), TIFFTAG_BITSPERSAMPLE, 8)
            && TIFFSetField (tif.get(), TIFFTAG_SAMPLESPERPIXEL, 4)
            && TIFFSetField (tif.get(), TIFFTAG_EXTRASAMPLES, 1, &extraSample)
            && TIFFSetField (tif.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB)
            && TIFFSetField (tif.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG)
            && TIFFSetField (tif.get(), TIFFTAG_COMPRESSION, COMPRESSION_LZW)
            && TIFFSetField (tif.get(), TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL)
            && TIFFSetField (tif.get(), TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT)
            && TIFFSetField (tif.get(), TIFFTAG_XRESOLUTION, (float) dpiX)
            && TIFFSetField (tif.get(), TIFFTAG_YRESOLUTION, (float) dpiY)
            && TIFFSetField (tif.get(), TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH)
            && TIFFSetField (tif.get(), TIFFTAG_ROWSPERSTRIP, getRowsPerStrip (rows.width));

        if (! fieldsSet)
            return false;

        std::vector<std::uint8_t> scratch ((std::size_t) rows.width * 4);
        std::vector<std::uint8_t> rgba ((std::size_t) rows.width * 4);

        for (int y = 0; y < rows.height; ++y)
        {
            // libtiff's predictor works on the row in place, so it gets a row of its own.
            const auto* row = getRgbaRow (rows, y, scratch.data(), rgba.data());
            if (row != rgba.data())
                std::memcpy (rgba.data(), row, rgba.size());

            // Rows go in ascending order, since a compressed strip can only be filled from its
            // first row onwards.
            if (TIFFWriteScanline (tif.get(), rgba.data(), (std::uint32_t) y, 0) < 0)
                return false;
        }

        // TIFFClose returns nothing, so the last strip and the directory are written here, where a
        // failure can still be noticed.
        if (! TIFFFlush (tif.get()))
            return false;
    }

    // Adds to whatever the block already holds, and takes the length from the output's size, not
    // from its buffer.
    out.append (output.bytes.getData(), (std::size_t) output.size);
    return true;
}
