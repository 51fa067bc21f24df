// Opening a photo: a 6000 x 4000 JPEG (a 24-megapixel photo) from its path to the working picture of
// 1401 pixels on the longer side, with the raw copy for the crop written and the fresh stack built. The
// render that follows is not part of it (renderNow does nothing here). The raw copy and the settings go to
// a temporary data folder. Reports milliseconds per open; the target is 400 ms.

#include "framework/app/GenericAppComponentLayers.h"

#include "core/image/SxImageRgbaBytes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace
{
    // Smooth colour with fine grain: about what a photo costs to decode.
    juce::File writeJpegPhoto (const juce::File& file, int width, int height)
    {
        std::vector<std::uint8_t> pixels ((size_t) width * (size_t) height * 3);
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
            }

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
            JSAMPROW row = pixels.data() + (size_t) c.next_scanline * (size_t) width * 3;
            jpeg_write_scanlines (&c, &row, 1);
        }
        jpeg_finish_compress (&c);
        jpeg_destroy_compress (&c);
        std::fclose (out);
        return file;
    }

    // The product's working size and layer mode, with the render left out.
    struct OpeningComponent : public GenericAppComponentLayers
    {
        bool usesLayers() override                              { return true; }
        juce::Rectangle<float> getPreviewImageBounds() override { return { 0.0f, 0.0f, 1400.0f, 1400.0f }; }
        void renderNow() override                               {}
    };

    void BM_OpenJpeg6000x4000 (benchmark::State& state)
    {
        const auto folder = juce::File::createTempFile ("open-bench");
        folder.createDirectory();
        setenv ("XDG_DATA_HOME", folder.getChildFile ("share").getFullPathName().toRawUTF8(), 1);

        const auto photo = writeJpegPhoto (folder.getChildFile ("photo.jpg"), 6000, 4000);

        {
            OpeningComponent component;
            component.setupAndDetectHost();
            component.setSize (1024, 660);

            for (auto _ : state)
            {
                if (! component.openImage (photo.getFullPathName(), 0) || component.workingImage == nullptr
                     || component.workingImage->width != 1401)
                    state.SkipWithError ("the photo did not open");
            }
        }

        folder.deleteRecursively();
    }
}

BENCHMARK (BM_OpenJpeg6000x4000)->Unit (benchmark::kMillisecond)->UseRealTime();
