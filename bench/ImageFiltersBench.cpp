// Box blurs, the drop shadow, the unsharp mask and the Gaussian blur on a 24-megapixel photo and the
// 1400 x 1400 working picture.
// items_per_second counts pixels per second of CPU time summed over all threads, the single-core rate;
// the Time column is the wall-clock time on all cores. Run from a Release build:
//   ./bench/bench_imagefilters
//   taskset -c 0 ./bench/bench_imagefilters    (one core alone)
//
// The filters split into one file per family (box blur, drop shadow, sharpening, Gaussian blur, each with its vector
// path beside it) against the one file before, measured 2026-12-18, Release, GCC, 30b2ab6^ (before) and 30b2ab6
// (after). Wall: taskset -c 6,7, medians of 5 repetitions, two rounds taken in turn (before, after, before, after)
// at a load average of 18-44 on 8 cores (other builds running, one on the same cores), so the filters' threads got
// about one core of the two and single figures vary by half; the time is the wall time, in brackets the process's
// CPU time. Instructions: callgrind, every thread, one call (a run of two repetitions less a run of one, the
// destination's allocation included), repeatable to 0.001 %.
//                              wall ms, round 1 / round 2                 instructions a call
//                              before               after                 before       after
//   box RGBA 24 MP r 50        113 / 128 (81/103)   162 / 121 (93/75)     827.4 M      827.2 M   -0.02 %
//   box RGBA 1400 r 2          5.3 / 5.4 (5.3/5.4)  14.3 / 10.6 (8.0/5.5) 69.25 M      69.26 M   +0.01 %
//   box RGBA 1400 r 192        7.3 / 8.3 (6.1/5.9)  8.4 / 9.9 (6.1/6.3)   71.37 M      71.11 M   -0.37 %
//   box alpha 24 MP r 50       43.5 / 41.1          34.0 / 39.6           863.1 M      864.4 M   +0.15 %
//   box alpha 1400 r 20        4.9 / 2.6            3.5 / 1.9             72.32 M      72.38 M   +0.09 %
//   drop shadow 24 MP opaque   21.6 / 12.2 (9.9/8.4) 8.7 / 21.1 (8.7/8.4) 226.14 M    226.14 M   0.00 %
//   drop shadow 24 MP surround 761 / 546 (564/429)  572 / 496 (466/408)  1014.3 M     1017.0 M  +0.26 %
//   drop shadow 1400 surround  8.6 / 7.6            5.6 / 11.4            94.03 M      94.16 M   +0.14 %
//   unsharp mask 24 MP         145 / 159 (129/115)  172 / 143 (118/115)   1157.8 M     1154.6 M  -0.28 %
//   unsharp mask 1400          13.7 / 9.9           10.4 / 20.1           96.90 M      96.66 M   -0.24 %
//   Gaussian 24 MP r 10        321 / 281 (228/192)  449 / 346 (288/259)   2323.4 M     2327.6 M  +0.18 %
//   Gaussian 1400 r 0.65       27.5 / 19.0          21.5 / 27.1           181.10 M     181.23 M  +0.07 %
//   Gaussian 1400 r 5          74.8 / 47.0          80.6 / 108            397.22 M     397.07 M  -0.04 %
// The other eight cases' wall medians spread as widely, with neither side ahead in both rounds; the 24 MP shadow
// over a transparent surround, after ahead in both, runs 0.26 % more instructions: that is the load. The
// instructions differ by 0.4 % at most, both ways: the split changed no filter's speed. The fast box blur's call
// after each row, now through a function pointer instead of an inlined template argument, costs one indirect
// call a row.
// The branch head of 2026-12-18 (e5a2028: the same filter sources, built with precompiled headers and lld):
// instructions a call equal to 30b2ab6's within 0.01 % (box RGBA 1400 r 2 and r 192, 24 MP r 50; box alpha 1400;
// unsharp mask 1400 and 24 MP; Gaussian 1400 r 0.65 and r 5), but for the 1400 drop shadow, 93.01 M (-1.2 %),
// whose AVX2 row step takes fewer instructions with the pixel vector helpers of the faster over. A third wall
// round (before, after, head) ran while the load fell from 14 to 9; its figures follow the load and decide
// nothing (box RGBA 24 MP r 50: 52 / 82 / 31 ms, Gaussian 24 MP r 10: 165 / 69 / 69 ms).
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
