// Reading picture files: a 6000 x 4000 JPEG (a 24-megapixel photo), a 1400 x 1400 PNG with alpha and a
// 4000 x 3000 uncompressed 8-bit RGB TIFF (a scan), all written here before measuring. Reports megapixels per second as items per second (1 item = 1 pixel).

#include "core/image/SxImageRgbaBytes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace
{
    // Smooth colour with fine grain: about what a photo costs to decode.
    std::vector<std::uint8_t> makePhoto (int width, int height, int channels)
    {
        std::vector<std::uint8_t> pixels ((size_t) width * (size_t) height * (size_t) channels);
        std::uint32_t seed = 99;
        size_t i = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                seed = seed * 1664525u + 1013904223u;
                const int grain = (int) (seed >> 29);
                pixels[i++] = (std::uint8_t) ((x * 255 / width + grain) & 0xff);
                pixels[i++] = (std::uint8_t) ((y * 255 / height + grain) & 0xff);
                pixels[i++] = (std::uint8_t) (((x + y) / 32 + grain) & 0xff);
                if (channels == 4)
                    pixels[i++] = (std::uint8_t) ((x / 8 + y / 8) & 0xff);
            }
        return pixels;
    }

    juce::File writeJpegPhoto (int width, int height)
    {
        const auto file = juce::File::createTempFile (".jpg");
        const auto pixels = makePhoto (width, height, 3);

        FILE* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
        jpeg_compress_struct c;
        jpeg_error_mgr errors;
        c.err = jpeg_std_error (&errors);
        jpeg_create_compress (&c);
        jpeg_stdio_dest (&c, out);
        c.image_width = (JDIMENSION) width;
        c.image_height = (JDIMENSION) height;
        c.input_components = 3;
        c.in_color_space = JCS_RGB;
        jpeg_set_defaults (&c);
        jpeg_set_quality (&c, 90, TRUE);
        jpeg_start_compress (&c, TRUE);
        while (c.next_scanline < c.image_height)
        {
            JSAMPROW row = const_cast<std::uint8_t*> (pixels.data()) + (size_t) c.next_scanline * (size_t) width * 3;
            jpeg_write_scanlines (&c, &row, 1);
        }
        jpeg_finish_compress (&c);
        jpeg_destroy_compress (&c);
        std::fclose (out);
        return file;
    }

    juce::File writePngWithAlpha (int width, int height)
    {
        const auto file = juce::File::createTempFile (".png");
        const auto pixels = makePhoto (width, height, 4);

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
        std::fclose (out);
        return file;
    }

    juce::File writeTiffScan (int width, int height)
    {
        const auto file = juce::File::createTempFile (".tif");
        const auto pixels = makePhoto (width, height, 3);

        TIFF* tif = TIFFOpen (file.getFullPathName().toRawUTF8(), "w");
        TIFFSetField (tif, TIFFTAG_IMAGEWIDTH, (std::uint32_t) width);
        TIFFSetField (tif, TIFFTAG_IMAGELENGTH, (std::uint32_t) height);
        TIFFSetField (tif, TIFFTAG_BITSPERSAMPLE, (std::uint16_t) 8);
        TIFFSetField (tif, TIFFTAG_SAMPLESPERPIXEL, (std::uint16_t) 3);
        TIFFSetField (tif, TIFFTAG_PHOTOMETRIC, (std::uint16_t) PHOTOMETRIC_RGB);
        TIFFSetField (tif, TIFFTAG_PLANARCONFIG, (std::uint16_t) PLANARCONFIG_CONTIG);
        TIFFSetField (tif, TIFFTAG_COMPRESSION, (std::uint16_t) COMPRESSION_NONE);
        TIFFSetField (tif, TIFFTAG_ROWSPERSTRIP, (std::uint32_t) 16);
        for (int y = 0; y < height; ++y)
            TIFFWriteScanline (tif, const_cast<std::uint8_t*> (pixels.data()) + (size_t) y * (size_t) width * 3, (std::uint32_t) y, 0);
        TIFFClose (tif);
        return file;
    }

    void loadRepeatedly (benchmark::State& state, const juce::File& file, int width, int height)
    {
        for (auto _ : state)
        {
            auto* buffer = SxImageRgbaBytes::loadFromFile (file.getFullPathName());
            if (buffer == nullptr || buffer->width != width)
                state.SkipWithError ("the picture did not load");
            if (buffer != nullptr)
                buffer->release();
        }

        state.SetItemsProcessed ((int64_t) state.iterations() * width * height);
        file.deleteFile();
    }

    void BM_LoadJpeg6000x4000 (benchmark::State& state)
    {
        loadRepeatedly (state, writeJpegPhoto (6000, 4000), 6000, 4000);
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

BENCHMARK (BM_LoadJpeg6000x4000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadPngWithAlpha1400x1400)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadTiffScan4000x3000)->Unit (benchmark::kMillisecond);
