// Whole-buffer copy, fill and flip on a 6000 x 4000 colour buffer (a 24-megapixel photo).
// Reports megapixels per second as items per second (1 item = 1 pixel; read "M/s" as megapixels/s).

#include "core/image/SxImageRgbaBytes.h"

#include <benchmark/benchmark.h>

namespace
{
    // Times whole-picture operations on a pair of equally large colour buffers. Each benchmark
    // builds its own Buffers before the loop, so allocation and the first filling stay out of the
    // timing, and the destructor releases both afterwards. The loops end each round with
    // ClobberMemory, which makes the compiler treat the written pixels as read.
    constexpr int benchWidth = 6000;
    constexpr int benchHeight = 4000;

    struct Buffers
    {
        Buffers()
            : source (new SxImageRgbaBytes (benchWidth, benchHeight)),
              destination (new SxImageRgbaBytes (benchWidth, benchHeight))
        {
            // 31 is odd, so the bytes run through all 256 values before repeating: index 9 gives
            // 279, stored as 23.
            for (size_t i = 0; i < source->getNumBytes(); ++i)
                source->pixels[i] = (std::uint8_t) (i * 31);
        }

        ~Buffers()
        {
            source->release();
            destination->release();
        }

        SxImageRgbaBytes* source;
        SxImageRgbaBytes* destination;
    };

    void reportPixels (benchmark::State& state)
    {
        // The product must be 64-bit: at 24 million pixels a round, 90 rounds already exceed a
        // 32-bit int.
        state.SetItemsProcessed ((int64_t) state.iterations() * benchWidth * benchHeight);
    }

    void BM_ImageCopyPixels (benchmark::State& state)
    {
        Buffers b;

        for (auto _ : state)
        {
            b.destination->copyPixelsFrom (*b.source);
            benchmark::ClobberMemory();
        }

        reportPixels (state);
    }

    void BM_ImageCopyRect (benchmark::State& state)
    {
        Buffers b;
        // Slightly smaller than the picture, yet reportPixels counts the full 24 million pixels;
        // the difference is about a tenth of a percent.
        const SxRect inner { 1, 1, benchWidth - 2.0f, benchHeight - 2.0f };

        for (auto _ : state)
        {
            b.destination->copyRectFrom (*b.source, inner, 1, 1);
            benchmark::ClobberMemory();
        }

        reportPixels (state);
    }

    void BM_ImageFill (benchmark::State& state)
    {
        Buffers b;

        for (auto _ : state)
        {
            b.destination->fill (makeSxPixel (255, 200, 30, 40));
            benchmark::ClobberMemory();
        }

        reportPixels (state);
    }

    void BM_ImageFillRect (benchmark::State& state)
    {
        Buffers b;

        for (auto _ : state)
        {
            // Made anew each round, so every call gets the same default rectangle whatever the
            // previous call did with it.
            SxRect all;
            b.destination->fillRect (all, makeSxPixel (255, 200, 30, 40));
            benchmark::ClobberMemory();
        }

        reportPixels (state);
    }

    void BM_ImageFlip (benchmark::State& state)
    {
        Buffers b;
        const bool horizontal = state.range (0) != 0;

        for (auto _ : state)
        {
            // Each round flips what the last one left; the contents change, the amount of work
            // does not.
            b.source->flip (horizontal);
            benchmark::ClobberMemory();
        }

        reportPixels (state);
    }
}

BENCHMARK (BM_ImageCopyPixels)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ImageCopyRect)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ImageFill)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ImageFillRect)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ImageFlip)->Arg (1)->ArgName ("horizontal")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ImageFlip)->Arg (0)->ArgName ("horizontal")->Unit (benchmark::kMillisecond);
