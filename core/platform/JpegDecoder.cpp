#include "core/platform/FormatDecoders.h"

#include "core/platform/PictureLimits.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <cstdio>
#include <cstdlib>

#include "core/platform/JpegLibrarySupport.h"

namespace
{
    /** Huffman coding spends at least one bit on every 8 x 8 block of the first component, so a file holds
        at most 512 pixels a byte (1024 are allowed, and a megapixel to spare). libjpeg fills what is
        missing with grey: a few hundred bytes stating 100 megapixels would cost seconds and give nothing.
        Arithmetic coding, which can spend less, is not judged.
    */
    bool fileCouldHoldPicture (const jpeg_decompress_struct& cinfo, std::size_t fileSize) noexcept
    {
        if (cinfo.arith_code)
            return true;

        const auto pixels = (std::uint64_t) cinfo.image_width * (std::uint64_t) cinfo.image_height;
        constexpr std::uint64_t pixelsPerByte = 1024, spare = 1000000;
        return pixels <= spare || (pixels - spare) / pixelsPerByte <= (std::uint64_t) fileSize;
    }

    // A damaged progressive file can hold endless scans; a real one has a dozen or so.
    constexpr int maxProgressiveScans = 1000;

    void limitScans (j_common_ptr cinfo)
    {
        auto* dinfo = reinterpret_cast<j_decompress_ptr> (cinfo);
        if (dinfo->is_decompressor && dinfo->input_scan_number > maxProgressiveScans)
            jumpOnJpegError (cinfo);
    }

    // Everything the decoding frame changes lives here rather than in its locals, so that nothing is lost
    // when the error handler jumps back into it.
    struct JpegJob
    {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        DecodedRaster* raster = nullptr;
        PictureReadStatus status = PictureReadStatus::notAPicture;
        JOCTET* icc = nullptr;  // malloc'd by libjpeg
        unsigned int iccLength = 0;
        unsigned int scaleDenominator = 1;  // 1, 2, 4 or 8: the library's own reduced decoding
    };

    // This frame holds only C objects: the error handler's longjmp crosses libjpeg's frames and this one,
    // never a C++ frame with something to destroy.
    void runJpegDecode (JpegJob& job)
    {
        jpeg_decompress_struct cinfo;
        JpegErrorManager errors;
        jpeg_progress_mgr progress;

        cinfo.err = makeQuietJumpingErrors (errors);

        if (setjmp (errors.jump) != 0)
        {
            jpeg_destroy_decompress (&cinfo);
            job.status = job.status == PictureReadStatus::outOfMemory ? job.status : PictureReadStatus::notAPicture;
            return;
        }

        jpeg_create_decompress (&cinfo);
        progress.progress_monitor = limitScans;
        cinfo.progress = &progress;

        jpeg_mem_src (&cinfo, job.data, (unsigned long) job.size);
        jpeg_save_markers (&cinfo, JPEG_APP0 + 2, 0xffff);

        if (jpeg_read_header (&cinfo, TRUE) != JPEG_HEADER_OK
            || ! isPictureSizeAllowed (cinfo.image_width, cinfo.image_height)
            || ! fileCouldHoldPicture (cinfo, job.size))
        {
            jpeg_destroy_decompress (&cinfo);
            return;
        }

        jpeg_read_icc_profile (&cinfo, &job.icc, &job.iccLength);

        RasterLayout layout = RasterLayout::argb;

        switch (cinfo.jpeg_color_space)
        {
            case JCS_GRAYSCALE:
                // A grey profile needs grey samples; without one the decoder expands to the final form itself.
                layout = job.icc != nullptr ? RasterLayout::grey : RasterLayout::argb;
                break;
            case JCS_YCbCr:
            case JCS_RGB:
                layout = RasterLayout::argb;
                break;
            case JCS_CMYK:
            case JCS_YCCK:
                layout = RasterLayout::cmyk;
                job.raster->cmykInverted = cinfo.saw_Adobe_marker != 0;
                break;
            default:
                jpeg_destroy_decompress (&cinfo);
                return;
        }

        cinfo.out_color_space = layout == RasterLayout::argb ? JCS_EXT_ARGB
                              : (layout == RasterLayout::grey ? JCS_GRAYSCALE : JCS_CMYK);
        cinfo.scale_num = 1;
        cinfo.scale_denom = job.scaleDenominator;

        jpeg_start_decompress (&cinfo);

        if ((int) cinfo.output_components != getRasterChannels (layout)
            || ! job.raster->allocate ((int) cinfo.output_width, (int) cinfo.output_height, layout))
        {
            job.status = job.raster->samples == nullptr && (int) cinfo.output_components == getRasterChannels (layout)
                           ? PictureReadStatus::outOfMemory : PictureReadStatus::notAPicture;
            jpeg_destroy_decompress (&cinfo);
            return;
        }

        const std::size_t rowBytes = job.raster->getRowBytes();
        std::uint8_t* const first = job.raster->samples.get();

        // The library hands out at most rec_outbuf_height rows a call (one or two for most files); asking for
        // more only costs setting up pointers it never fills, once per row of a tall picture.
        constexpr JDIMENSION maxRowsPerCall = 16;
        const JDIMENSION rowsPerCall = std::clamp<JDIMENSION> ((JDIMENSION) cinfo.rec_outbuf_height, 1, maxRowsPerCall);

        while (cinfo.output_scanline < cinfo.output_height)
        {
            JSAMPROW rows[maxRowsPerCall];
            const JDIMENSION wanted = std::min<JDIMENSION> (rowsPerCall, cinfo.output_height - cinfo.output_scanline);

            for (JDIMENSION i = 0; i < wanted; ++i)
                rows[i] = first + (std::size_t) (cinfo.output_scanline + i) * rowBytes;

            if (jpeg_read_scanlines (&cinfo, rows, wanted) == 0)
                break;
        }

        if (cinfo.output_scanline < cinfo.output_height)
            std::memset (first + (std::size_t) cinfo.output_scanline * rowBytes, 0,
                         (std::size_t) (cinfo.output_height - cinfo.output_scanline) * rowBytes);

        if (cinfo.saw_JFIF_marker && cinfo.X_density > 0 && cinfo.Y_density > 0
            && (cinfo.density_unit == 1 || cinfo.density_unit == 2))
        {
            const double perInch = cinfo.density_unit == 1 ? 1.0 : 2.54;
            job.raster->dpiX = cinfo.X_density * perInch;
            job.raster->dpiY = cinfo.Y_density * perInch;
        }

        // Not finished: a truncated file would only report the missing end again.
        jpeg_destroy_decompress (&cinfo);
        job.status = PictureReadStatus::decoded;
    }
}

DecodeResult decodeJpeg (const std::uint8_t* data, std::size_t size)
{
    return decodeJpegReduced (data, size, 1);
}

DecodeResult decodeJpegReduced (const std::uint8_t* data, std::size_t size, int scaleDenominator)
{
    const auto denominator = scaleDenominator == 2 || scaleDenominator == 4 || scaleDenominator == 8
                               ? (unsigned int) scaleDenominator : 1u;

    return runDecodeJob<JpegJob> (data, size, [denominator] (JpegJob& job)
    {
        job.scaleDenominator = denominator;
        runJpegDecode (job);
    });
}
