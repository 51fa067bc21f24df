#include "core/platform/FormatDecoders.h"

#include "core/platform/PictureLimits.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include <png.h>

namespace
{
    constexpr png_alloc_size_t maxPngChunkBytes = (png_alloc_size_t) 16 << 20;

    /** False when a chunk before the image data states more bytes than the file has left. libpng allocates
        and zeroes a buffer of the stated length before it finds the bytes missing, so a few hundred bytes
        could cost gigabytes; the read would fail at the end of the bytes anyway.
    */
    bool chunkLengthsFit (const std::uint8_t* data, std::size_t size) noexcept
    {
        constexpr std::size_t signatureBytes = 8, chunkOverhead = 12;

        for (std::size_t at = signatureBytes; at + 8 <= size;)
        {
            const std::uint64_t length = ((std::uint64_t) data[at] << 24) | ((std::uint64_t) data[at + 1] << 16)
                                       | ((std::uint64_t) data[at + 2] << 8) | (std::uint64_t) data[at + 3];

            if (std::memcmp (data + at + 4, "IDAT", 4) == 0)
                return true;

            if (length + chunkOverhead > size - at)
                return false;

            at += (std::size_t) length + chunkOverhead;
        }

        return true;
    }

    struct PngJob
    {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        std::size_t position = 0;
        DecodedRaster* raster = nullptr;
        PictureReadStatus status = PictureReadStatus::notAPicture;
        void* icc = nullptr;  // malloc'd copy of the embedded profile
        std::size_t iccLength = 0;
    };

    [[noreturn]] void jumpOnError (png_structp png, png_const_charp)
    {
        png_longjmp (png, 1);
    }

    void ignoreWarning (png_structp, png_const_charp) {}

    void readFromMemory (png_structp png, png_bytep out, png_size_t count)
    {
        auto* job = static_cast<PngJob*> (png_get_io_ptr (png));

        if (count > job->size - job->position)
            png_error (png, "truncated");

        std::memcpy (out, job->data + job->position, count);
        job->position += count;
    }

    // This frame holds only C objects: libpng's longjmp crosses libpng's frames and this one, never a C++
    // frame with something to destroy.
    void runPngDecode (PngJob& job)
    {
        png_structp png = png_create_read_struct (PNG_LIBPNG_VER_STRING, &job, jumpOnError, ignoreWarning);
        if (png == nullptr)
        {
            job.status = PictureReadStatus::outOfMemory;
            return;
        }

        png_infop info = png_create_info_struct (png);
        if (info == nullptr)
        {
            png_destroy_read_struct (&png, nullptr, nullptr);
            job.status = PictureReadStatus::outOfMemory;
            return;
        }

        if (setjmp (png_jmpbuf (png)) != 0)
        {
            png_destroy_read_struct (&png, &info, nullptr);
            return;
        }

        png_set_read_fn (png, &job, readFromMemory);
        png_set_user_limits (png, (png_uint_32) maxPictureSide, (png_uint_32) maxPictureSide);
        // A chunk's buffer is allocated from the length its header states before its bytes are read; no chunk
        // the program keeps (a profile, camera data) comes near this, and a forged length gets an error.
        png_set_chunk_malloc_max (png, maxPngChunkBytes);
        png_read_info (png, info);

        const auto width = png_get_image_width (png, info);
        const auto height = png_get_image_height (png, info);
        const int colourType = png_get_color_type (png, info);
        const int bitDepth = png_get_bit_depth (png, info);

        if (! isPictureSizeAllowed (width, height))
        {
            png_destroy_read_struct (&png, &info, nullptr);
            return;
        }

        png_charp profileName = nullptr;
        png_bytep profile = nullptr;
        png_uint_32 profileLength = 0;
        int compression = 0;

        if (png_get_iCCP (png, info, &profileName, &compression, &profile, &profileLength) != 0 && profileLength > 0)
        {
            job.icc = std::malloc (profileLength);
            if (job.icc != nullptr)
            {
                std::memcpy (job.icc, profile, profileLength);
                job.iccLength = profileLength;
            }
        }

        png_uint_32 resX = 0, resY = 0;
        int unit = 0;
        if (png_get_pHYs (png, info, &resX, &resY, &unit) != 0 && unit == PNG_RESOLUTION_METER && resX > 0 && resY > 0)
        {
            job.raster->dpiX = resX * 0.0254;
            job.raster->dpiY = resY * 0.0254;
        }

        const bool hasTransparency = png_get_valid (png, info, PNG_INFO_tRNS) != 0;
        const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;
        const bool isGrey = (colourType & PNG_COLOR_MASK_COLOR) == 0;

        if (bitDepth == 16)
            png_set_scale_16 (png);  // rounds, rather than dropping the low byte
        if (colourType == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb (png);
        if (isGrey && bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8 (png);
        if (hasTransparency)
            png_set_tRNS_to_alpha (png);

        RasterLayout layout = RasterLayout::argb;

        if (isGrey && job.icc != nullptr)
        {
            // A grey profile needs the grey samples.
            layout = hasAlpha ? RasterLayout::greyAlpha : RasterLayout::grey;
        }
        else
        {
            if (isGrey)
                png_set_gray_to_rgb (png);

            if (hasAlpha)
                png_set_swap_alpha (png);
            else
                png_set_filler (png, 0xff, PNG_FILLER_BEFORE);
        }

        const int passes = png_set_interlace_handling (png);
        png_read_update_info (png, info);

        if (png_get_rowbytes (png, info) != (png_size_t) width * (png_size_t) getRasterChannels (layout))
        {
            png_destroy_read_struct (&png, &info, nullptr);
            return;
        }

        if (! job.raster->allocate ((int) width, (int) height, layout))
        {
            job.status = PictureReadStatus::outOfMemory;
            png_destroy_read_struct (&png, &info, nullptr);
            return;
        }

        const std::size_t rowBytes = job.raster->getRowBytes();
        std::uint8_t* const first = job.raster->samples.get();

        // Interlaced pictures are read in passes, each pass combining into the rows already read.
        if (passes > 1)
            std::memset (first, 0, rowBytes * height);

        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row (png, first + (std::size_t) y * rowBytes, nullptr);

        png_destroy_read_struct (&png, &info, nullptr);
        job.status = PictureReadStatus::decoded;
    }
}

DecodeResult decodePng (const std::uint8_t* data, std::size_t size)
{
    if (! chunkLengthsFit (data, size))
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    return runDecodeJob<PngJob> (data, size, [] (PngJob& job) { runPngDecode (job); });
}
