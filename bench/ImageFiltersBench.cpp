// Box blurs, the drop shadow, the unsharp mask and the Gaussian blur on a 24-megapixel photo and the
// 1400 x 1400 working picture.
// items_per_second counts pixels per second of CPU time summed over all threads, the single-core rate;
// the Time column is the wall-clock time on all cores. Run from a Release build:
//   ./bench/bench_imagefilters
//   taskset -c 0 ./bench/bench_imagefilters    (one core alone)
#include <benchmark/benchmark.h>

#include "bench/support/FilterBenchPictures.h"
#include "core/image/SxImageFilters.h"

#include <cstring>

using namespace FilterBenchPictures;

namespace
{
    void countPixels (benchmark::State& state, const SxImageRgbaBytes& image)
    {
        state.SetItemsProcessed ((int64_t) state.iterations() * image.width * image.height);
    }

    // Arguments: full size (1) or working picture (0), then the radius.
    void BM_BoxBlurRgba (benchmark::State& state)
    {
        const auto& source = getPhoto (state.range (0) != 0, false);
        SxImageRgbaBytes destination (source.width, source.height);
        for (auto _ : state)
            boxBlurRgba (source, destination, (float) state.range (1));
        countPixels (state, source);
    }
    BENCHMARK (BM_BoxBlurRgba)->Args ({ 1, 2 })->Args ({ 1, 10 })->Args ({ 1, 50 })->Args ({ 1, 200 })->Args ({ 1, 820 })->Args ({ 0, 2 })->Args ({ 0, 192 })
        ->Unit (benchmark::kMillisecond)->MeasureProcessCPUTime();

    void BM_BoxBlurAlpha (benchmark::State& state)
    {
        const auto& photo = getPhoto (state.range (0) != 0, true);
        SxImageAlphaByte source (photo.width, photo.height), destination (photo.width, photo.height);
        for (size_t i = 0; i < source.getNumBytes(); ++i)
            source.pixels[i] = photo.pixels[i * 4];
        for (auto _ : state)
            boxBlurAlpha (source, destination, nullptr, (float) state.range (1));
        countPixels (state, photo);
    }
    BENCHMARK (BM_BoxBlurAlpha)->Args ({ 1, 2 })->Args ({ 1, 50 })->Args ({ 1, 820 })->Args ({ 0, 20 })
        ->Unit (benchmark::kMillisecond)->MeasureProcessCPUTime();

    // Arguments: full size, radius, transparent surround (1) or opaque photo (0).
    void BM_AddDropShadow (benchmark::State& state)
    {
        const auto& photo = getPhoto (state.range (0) != 0, state.range (2) != 0);
        SxImageRgbaBytes image (photo.width, photo.height);
        for (auto _ : state)
        {
            state.PauseTiming();
            image.copyPixelsFrom (photo);
            state.ResumeTiming();
            addDropShadow (image, makeSxPixel (160, 0, 0, 0), (float) state.range (1), 12.0f, 12.0f);
        }
        countPixels (state, photo);
    }
    BENCHMARK (BM_AddDropShadow)->Args ({ 1, 40, 1 })->Args ({ 1, 40, 0 })->Args ({ 0, 40, 1 })
        ->Unit (benchmark::kMillisecond)->MeasureProcessCPUTime();

    // The card's radius: 80 x render scale, the scale being the larger side / 1024.
    void BM_UnsharpMask (benchmark::State& state)
    {
        const auto& source = getPhoto (state.range (0) != 0, false);
        SxImageRgbaBytes destination (source.width, source.height);
        const double radius = 80.0 * std::max (source.width, source.height) / 1024.0;
        for (auto _ : state)
            applyUnsharpMask (destination, source, radius, 0.6);
        countPixels (state, source);
    }
    BENCHMARK (BM_UnsharpMask)->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond)->MeasureProcessCPUTime();

    // Arguments: full size, radius x 100.
    void BM_GaussianBlur (benchmark::State& state)
    {
        const auto& source = getPhoto (state.range (0) != 0, false);
        SxImageRgbaBytes destination (source.width, source.height);
        for (auto _ : state)
            gaussianBlur (destination, source, (double) state.range (1) / 100.0, 0.65);
        countPixels (state, source);
    }
    BENCHMARK (BM_GaussianBlur)->Args ({ 0, 65 })->Args ({ 1, 1000 })->Args ({ 1, 5000 })->Args ({ 1, 20000 })
        ->Args ({ 0, 500 })->Unit (benchmark::kMillisecond)->MeasureProcessCPUTime();
}
