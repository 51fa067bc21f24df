// The render pipeline on the card's stack (bench/support/CardStandInStack.h): the card layer and a shape.
//
// Preview: a 1400 x 1400 working picture; each iteration changes the card layer (so both layers render
// again), renders the whole picture on a worker thread, composites the stack on the calling thread as the
// completion does, and hands the result to a canvas, which makes its display copy. Target: 50 ms or less on
// 8 cores. "cores" runs the pixel kernels on every core, "one thread" on the calling thread only.
//
// Full size: a 6000 x 4000 original (working picture 1400 x 933) through the full-size render's steps on a
// worker thread: full-size mode, image switch, the render whose result the caller owns, the preview render
// again. The counters give the resident memory's peak during the iteration (peak_MB) and how far it rose
// above the resident size before it (added_MB).
//
// Run from a Release build on a quiet machine:
//   ./bench/bench_renderpipeline
//
// 2026-12-18, Release, 8 cores, nothing else running (a virtual machine whose speed drifts by a tenth or
// more from minute to minute), medians of 5, two rounds of the old and the new program taken in turn:
//                                          before            after
//   preview re-render, all cores           67.0, 62.6 ms     46.9, 42.7 ms   (37-38 ms in three runs at 04:40)
//   preview re-render, one thread          205, 192 ms       197, 160 ms
//   full size, all cores                   974, 916 ms       837, 774 ms
// What changed: the row bands are four a core and handed out as threads come free (a band that runs long
// no longer holds up a step), items and outlines split from 8 K pixels, and the helper threads watch the
// queue for 50 microseconds before they sleep: a preview render runs about a hundred banded steps, and each
// wake-up of a sleeping thread cost tens of microseconds.

#include <benchmark/benchmark.h>

#include "bench/support/CardStandInStack.h"
#include "bench/support/FilterBenchPictures.h"
#include "core/image/SxParallelRows.h"
#include "framework/document/GenericAppDocument.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>

namespace
{
    constexpr int workingSide = 1400;

    /** Runs the job on a thread of its own and waits for it, with the kernels' band count of the run. */
    template <typename Job>
    void runOnWorker (int bands, Job&& job)
    {
        std::thread worker ([bands, &job]
        {
            ScopedRowBandCount count (bands);
            job();
        });
        worker.join();
    }

    const char* threadsLabel (int bands)     { return bands == 1 ? "one thread" : "cores"; }

    // Argument: kernel bands (0 every core, 1 one thread).
    void BM_PreviewRender (benchmark::State& state)
    {
        const int bands = (int) state.range (0);
        ScopedRowBandCount count (bands);

        auto working = FilterBenchPictures::makePhoto (workingSide, workingSide, false);
        CardStandInStack card (working.get());
        GenericAppDocument canvas (false);
        const SxRect whole { 0.0f, 0.0f, (float) (workingSide - 1), (float) (workingSide - 1) };

        // The picture as it stands after opening: every layer has its output.
        canvas.setImage (card.stack.renderLayers (nullptr, false, false));

        for (auto _ : state)
        {
            card.changeLowestLayer();
            runOnWorker (bands, [&] { card.stack.renderLayers (&whole, false, false); });
            auto* composed = card.stack.renderLayers (nullptr, false, false);
            canvas.setImage (composed);
            benchmark::DoNotOptimize (composed);
        }

        canvas.setImage (nullptr);
        state.SetLabel (std::string ("1400x1400, ") + threadsLabel (bands));
    }

    // Argument: kernel bands (0 every core, 1 one thread).
    void BM_FullSizeRender (benchmark::State& state)
    {
        const int bands = (int) state.range (0);
        ScopedRowBandCount count (bands);

        auto original = FilterBenchPictures::makePhoto (FilterBenchPictures::photoWidth,
                                                        FilterBenchPictures::photoHeight, false);
        auto working = makeWorkingPicture (*original, workingSide);

        CardStandInStack card (working.get());
        card.stack.renderLayers (nullptr, false, false);

        std::int64_t peak = 0, added = 0;

        for (auto _ : state)
        {
            const bool canReset = BenchMemory::resetPeak();
            const auto before = BenchMemory::residentBytes();
            SxImageRgbaBytes* result = nullptr;

            runOnWorker (bands, [&] { result = card.renderAtFullSize (original.get()); });

            if (canReset)
            {
                peak = std::max (peak, BenchMemory::peakResidentBytes());
                added = std::max (added, BenchMemory::peakResidentBytes() - before);
            }

            if (result == nullptr)
            {
                state.SkipWithError ("the full-size render gave no picture");
                break;
            }

            benchmark::DoNotOptimize (result->pixels);
            result->release();
        }

        state.counters["peak_MB"] = (double) peak / (1024.0 * 1024.0);
        state.counters["added_MB"] = (double) added / (1024.0 * 1024.0);
        state.SetLabel (std::string ("6000x4000, ") + threadsLabel (bands));
    }
}

BENCHMARK (BM_PreviewRender)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_FullSizeRender)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
