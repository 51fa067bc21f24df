// Saving a finished 6000 x 4000 card (24 megapixels) the way "Save Photo..." does once the user has confirmed
// the sheet: the full-size render of the card's stack (the shared stand-in stack of bench/support, which
// follows the card's layers when they replace the stand-ins), then the background writer, which takes the
// picture over, flattens it onto white and writes it as JPEG at quality 0.8 with camera data through the
// atomic write. An iteration ends when the file is on disk. Wall time (the write runs on the writer's thread).
// Counters: peak_MB, the resident memory's peak during an iteration; peak_rss_MB, the process's ru_maxrss.
// Goals: 1.0 s a save on 8 cores and 1 GB at most.
//
// Measured 2026-12-17, RelWithDebInfo, on the 8-core development machine with the real card layer in the stack
// while other builds ran (load average about 9): the figures are loaded and decide nothing.
//   render + flatten + JPEG 0.8 with camera data, atomic write   8.2 s a save (5.5 s CPU), 2.4 MB file
//   peak resident memory                                          623 MB
// 2026-12-17, RelWithDebInfo, 8 cores, load about 2, with the JPEG written in strips on all cores and the
// flattening in row bands: 1.14 s a save (0.88 s CPU of the calling thread), peak resident memory 678 MB.
// Run it again on a quiet machine, from a Release build, before trusting any figure.
//
// 2026-12-18, Release, 8 cores, nothing else running (a virtual machine whose speed still drifts by a tenth
// or more from minute to minute), medians of 5, two rounds of the old and the new program taken in turn:
//   before (row bands one a core, threads sleeping between steps)   1,017 and 934 ms a save, 680 MB peak
//   after (four bands a core, threads watching between steps)         879 and 849 ms a save, 680 MB peak
// The full-size render alone (bench_renderpipeline) went from 974 and 916 to 837 and 774 ms in the same
// rounds: after the render, flattening, the JPEG strips, the camera data and the atomic write take about
// 50-70 ms of a save.

#include "bench/support/PhotoFiles.h"
#include "bench/support/CardStandInStack.h"
#include "bench/support/FilterBenchPictures.h"
#include "core/image/SxImageRgbaBytes.h"
#include "framework/save/PictureSaveQueue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include <sys/resource.h>

namespace
{
    constexpr int workingSide = 1400;

    double maxResidentMegabytes()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) usage.ru_maxrss / 1024.0;      // kilobytes on Linux
    }

    void BM_SaveFullSizeCardAsJpeg (benchmark::State& state)
    {
        auto original = FilterBenchPictures::makePhoto (FilterBenchPictures::photoWidth,
                                                        FilterBenchPictures::photoHeight, false);
        auto working = makeWorkingPicture (*original, workingSide);

        CardStandInStack card (working.get());
        card.stack.renderLayers (nullptr, false, false);

        const auto cameraData = makeCameraData();
        const auto file = juce::File::createTempFile (".jpg");
        auto& queue = PictureSaveQueue::getInstance();
        std::int64_t peak = 0;

        for (auto _ : state)
        {
            const bool canReset = BenchMemory::resetPeak();

            PictureSaveJob job;
            job.picture = SxSmartRef<SxImageRgbaBytes>::adopt (card.renderAtFullSize (original.get()));

            if (job.picture == nullptr)
            {
                state.SkipWithError ("the full-size render gave no picture");
                break;
            }

            job.format = SavedPictureFormat::jpeg;
            job.quality = 0.8f;
            job.dpiX = job.dpiY = 300.0;
            job.exif = cameraData;
            job.target = file;

            queue.add (std::move (job));
            queue.waitUntilIdle();

            if (canReset)
                peak = std::max (peak, BenchMemory::peakResidentBytes());
        }

        if (! file.existsAsFile())
            state.SkipWithError ("the card was not written");

        state.SetItemsProcessed ((int64_t) state.iterations() * original->width * original->height);
        state.counters["bytes"] = (double) file.getSize();
        state.counters["peak_MB"] = (double) peak / (1024.0 * 1024.0);
        state.counters["peak_rss_MB"] = maxResidentMegabytes();
        file.deleteFile();
    }
}

BENCHMARK (BM_SaveFullSizeCardAsJpeg)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);
