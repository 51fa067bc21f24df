// The tone tint and the saturation adjustment on a 24-megapixel photo and the 1400 x 1400 working picture.
// items_per_second counts pixels per second of CPU time summed over all threads, the single-core rate;
// the Time column is the wall-clock time on all cores. Run from a Release build:
//   ./bench/bench_coloradjustments
//   taskset -c 0 ./bench/bench_coloradjustments    (one core alone)
#include <benchmark/benchmark.h>

#include "bench/support/FilterBenchPictures.h"
#include "core/image/SxColorAdjustments.h"

using namespace FilterBenchPictures;

namespace
{
    void countPixels (benchmark::State& state, const SxImageRgbaBytes& image)
    {
        state.SetItemsProcessed ((int64_t) state.iterations() * image.width * image.height);
    }

    // The card's tint: its tone setting x 0.35. Works in place, as the card does.
    void BM_ApplyToneColor (benchmark::State& state)
    {
        const auto& photo = getPhoto (state.range (0) != 0, false);
        SxImageRgbaBytes image (photo);
        for (auto _ : state)
            applyToneColor (image, makeSxPixel (255, 200, 150, 90), nullptr, 0.35f * 0.5f);
        countPixels (state, photo);
    }
    BENCHMARK (BM_ApplyToneColor)->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond)->MeasureProcessCPUTime();

    // The card's saturation step: (1 - its saturation setting) x -0.75, in place.
    void BM_AdjustSaturation (benchmark::State& state)
    {
        const auto& photo = getPhoto (state.range (0) != 0, false);
        SxImageRgbaBytes image (photo);
        for (auto _ : state)
        {
            state.PauseTiming();
            image.copyPixelsFrom (photo);
            state.ResumeTiming();
            adjustSaturation (image, image, (1.0f - 0.5f) * -0.75f);
        }
        countPixels (state, photo);
    }
    BENCHMARK (BM_AdjustSaturation)->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond)->MeasureProcessCPUTime();

    void BM_ApplyHueSaturation (benchmark::State& state)
    {
        const auto& photo = getPhoto (state.range (0) != 0, false);
        SxImageRgbaBytes image (photo.width, photo.height);
        HueSaturationSettings settings {};
        settings.masterHue = 30;
        settings.rangeSaturation[2] = -40;
        settings.overlap = 50;
        for (auto _ : state)
            applyHueSaturation (settings, photo, image);
        countPixels (state, photo);
    }
    BENCHMARK (BM_ApplyHueSaturation)->Arg (1)->Unit (benchmark::kMillisecond)->MeasureProcessCPUTime();
}
