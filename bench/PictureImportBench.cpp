// Reading picture files: a 6000 x 4000 JPEG (a 24-megapixel photo), a 1400 x 1400 PNG with alpha and a
// 4000 x 3000 uncompressed 8-bit RGB TIFF (a scan), all written here before measuring. Reports megapixels per second as items per second (1 item = 1 pixel).

#include "core/image/SxImageRgbaBytes.h"

#include "bench/support/PhotoFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <png.h>
#include <tiffio.h>

namespace
{
    // Encodes RGBA samples with libpng as 8 bits a channel without interlacing, so one pass over
    // the rows in order makes the whole picture. Row y starts at byte y * width * 4; at 1400 wide
    // that is 5600 bytes a row.
    juce::File writePngWithAlpha (int width, int height)
    {
        const auto file = juce::File::createTempFile (".png");
        const auto pixels = makePhotoSamples (width, height, 4);

        FILE* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
        png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct (png);
        png_init_io (png, out);
        png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                      PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info (png, info);
        for (int y = 0; y < height; ++y)
            png_write_row (png, pixels.data() + (size_t) y * (size_t) width * 4);
        png_write_end (png, info);
        png_destroy_write_struct (&png, &info);
        // png_destroy_write_struct leaves the FILE open. Closing it flushes the buffered tail, so
        // the picture is whole before the loader opens it by path.
        std::fclose (out);
        return file;
    }

    juce::File writeTiffScan (int width, int height)
    {
        const auto file = juce::File::createTempFile (".tif");
        const auto pixels = makePhotoSamples (width, height, 3);

        TIFF* tif = TIFFOpen (file.getFullPathName().toRawUTF8(), "w");
        // TIFFSetField is variadic and converts nothing to the tag's type, so each value is cast
        // to the width its tag expects.
        TIFFSetField (tif, TIFFTAG_IMAGEWIDTH, (std::uint32_t) width);
        TIFFSetField (tif, TIFFTAG_IMAGELENGTH, (std::uint32_t) height);
        TIFFSetField (tif, TIFFTAG_BITSPERSAMPLE, (std::uint16_t) 8);
        TIFFSetField (tif, TIFFTAG_SAMPLESPERPIXEL, (std::uint16_t) 3);
        TIFFSetField (tif, TIFFTAG_PHOTOMETRIC, (std::uint16_t) PHOTOMETRIC_RGB);
        TIFFSetField (tif, TIFFTAG_PLANARCONFIG, (std::uint16_t) PLANARCONFIG_CONTIG);
        TIFFSetField (tif, TIFFTAG_COMPRESSION, (std::uint16_t) COMPRESSION_NONE);
        // A strip holds 16 rows, 192,000 bytes at 4000 pixels of 3 samples. 3000 rows fill 187
        // strips and leave 8 rows for the last one.
        TIFFSetField (tif, TIFFTAG_ROWSPERSTRIP, (std::uint32_t) 16);
        // Samples are interleaved, so one scanline is a full row of width * 3 bytes. The
        // const_cast is there because TIFFWriteScanline takes a non-const buffer.
        for (int y = 0; y < height; ++y)
            TIFFWriteScanline (tif, const_cast<std::uint8_t*> (pixels.data()) + (size_t) y * (size_t) width * 3, (std::uint32_t) y, 0);
        // Closing writes out the pending strip and the directory; until then the file can't be
        // read as a TIFF.
        TIFFClose (tif);
        return file;
    }

    // The callers build the file while evaluating the argument, so encoding it stays outside the
    // timed loop. Loading and releasing are both timed.
    void loadRepeatedly (benchmark::State& state, const juce::File& file, int width, int height)
    {
        for (auto _ : state)
        {
            auto* buffer = SxImageRgbaBytes::loadFromFile (file.getFullPathName());
            // SkipWithError doesn't leave the body, so the lines below still run and need their
            // own null check.
            if (buffer == nullptr || buffer->width != width)
                state.SkipWithError ("the picture did not load");
            if (buffer != nullptr)
                buffer->release();
        }

        // The cast comes first so that the product is formed in 64 bits: 90 iterations of
        // 24,000,000 pixels already pass the range of a 32-bit int.
        state.SetItemsProcessed ((int64_t) state.iterations() * width * height);
        file.deleteFile();
    }

    void BM_LoadJpeg6000x4000 (benchmark::State& state)
    {
        loadRepeatedly (state, writeJpegPhoto (juce::File::createTempFile (".jpg"), 6000, 4000), 6000, 4000);
    }

    void BM_LoadPngWithAlpha1400x1400 (benchmark::State& state)
    {
        loadRepeatedly (state, writePngWithAlpha (1400, 1400), 1400, 1400);
    }

    void BM_LoadTiffScan4000x3000 (benchmark::State& state)
    {
        loadRepeatedly (state, writeTiffScan (4000, 3000), 4000, 3000);
    }
}

// Without UseRealTime the pixel rate is based on the calling thread's CPU time, not on wall time.
BENCHMARK (BM_LoadJpeg6000x4000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadPngWithAlpha1400x1400)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadTiffScan4000x3000)->Unit (benchmark::kMillisecond);
