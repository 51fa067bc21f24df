// Buffers to and from JUCE images, on a 1400 x 1400 working picture and a 6000 x 4000 (24-megapixel) photo.
// Reports megapixels per second as items per second (1 item = 1 pixel; read "M/s" as megapixels/s).
// Every pixel has its own alpha, so no case profits from opaque shortcuts.

#include "core/image/SxImageRgbaBytes.h"

#include <benchmark/benchmark.h>

namespace
{
    struct BufferDeleter { void operator() (SxImageRgbaBytes* b) const { b->release(); } };
    using BufferPtr = std::unique_ptr<SxImageRgbaBytes, BufferDeleter>;

    BufferPtr makeMixedBuffer (int width, int height)
    {
        BufferPtr buffer (new SxImageRgbaBytes (width, height));
        std::uint32_t seed = 12345;
        for (size_t i = 0; i < buffer->getNumBytes(); ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            buffer->pixels[i] = (std::uint8_t) (seed >> 24);
        }
        return buffer;
    }

    void reportPixels (benchmark::State& state, int width, int height)
    {
        state.SetItemsProcessed ((int64_t) state.iterations() * width * height);
    }

    void BM_CreateJuceImage (benchmark::State& state)
    {
        const int w = (int) state.range (0), h = (int) state.range (1);
        auto buffer = makeMixedBuffer (w, h);

        for (auto _ : state)
        {
            auto image = buffer->createJuceImage();
            benchmark::DoNotOptimize (image);
        }

        reportPixels (state, w, h);
    }

    void BM_CopyToJuceImage (benchmark::State& state)
    {
        const int w = (int) state.range (0), h = (int) state.range (1);
        auto buffer = makeMixedBuffer (w, h);
        juce::Image image (juce::Image::ARGB, w, h, true);

        for (auto _ : state)
        {
            SxRect whole;
            buffer->copyToJuceImage (image, whole, false);
            benchmark::ClobberMemory();
        }

        reportPixels (state, w, h);
    }

    void BM_ConvertToJuceImageInPlace (benchmark::State& state)
    {
        const int w = (int) state.range (0), h = (int) state.range (1);
        auto buffer = makeMixedBuffer (w, h);

        // Each round converts the bytes the previous round left: the same work on the same amount of memory.
        for (auto _ : state)
        {
            auto image = buffer->convertToJuceImageInPlace();
            benchmark::DoNotOptimize (image);
            benchmark::ClobberMemory();
        }

        reportPixels (state, w, h);
    }

    void BM_ConstructFromJuceImage (benchmark::State& state)
    {
        const int w = (int) state.range (0), h = (int) state.range (1);
        auto source = makeMixedBuffer (w, h);
        const auto image = source->createJuceImage().createCopy();  // a plain JUCE image, premultiplied

        for (auto _ : state)
        {
            SxImageRgbaBytes buffer (image);
            benchmark::DoNotOptimize (buffer.pixels);
        }

        reportPixels (state, w, h);
    }

    void pictureSizes (benchmark::internal::Benchmark* b)
    {
        b->Args ({ 1400, 1400 })->Args ({ 6000, 4000 })->Unit (benchmark::kMillisecond);
    }
}

BENCHMARK (BM_CreateJuceImage)->Apply (pictureSizes);
BENCHMARK (BM_CopyToJuceImage)->Apply (pictureSizes);
BENCHMARK (BM_ConvertToJuceImageInPlace)->Apply (pictureSizes);
BENCHMARK (BM_ConstructFromJuceImage)->Apply (pictureSizes);
