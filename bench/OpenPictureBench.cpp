// Opening a photo: a 6000 x 4000 JPEG (a 24-megapixel photo with camera data) from its path.
//
//   BM_OpenJpeg6000x4000          to the working picture of 1401 pixels on the longer side, with the raw copy
//                                 for the crop written and the fresh stack built; the render that follows is
//                                 left out (renderNow does nothing here). Target: 400 ms.
//   BM_OpenJpegToFirstCard        the product's own component opening the photo up to its first rendered
//                                 card: openImage, then the message loop runs until the preview render's
//                                 completion has composed the card (timed at renderComplete). The counter
//                                 open_ms is the part until openImage returned.
//   BM_DecodeJpegToMemory         the decoder alone on the file's bytes, as the open path calls it.
//   BM_DjpegProgramToPpm          the peer: libjpeg-turbo's own djpeg (package libjpeg-turbo-progs) decoding
//                                 the same file to a PPM file; a process start and the PPM's write are in
//                                 its time.
// The raw copy and the settings go to a temporary data folder: argument 0 on the disk, 1 in memory
// (/dev/shm). Goal: the first card within 1.2 x djpeg.
//
// Measured 2026-12-17, RelWithDebInfo (a cold Release build did not fit the evening), 8 cores, each run pinned
// with taskset -c 0-7 while other builds and test runs loaded the machine to a load average of 17-24 (two to
// three runnable threads a core): every thread, djpeg's too, ran at a third to a half of its speed, and the
// wall times below are loaded figures that decide nothing. Medians of 5 repetitions, data in memory, two
// rounds of the old and the new program taken in turn; in brackets the CPU time of the calling thread:
//                                      before (old open)            after
//   djpeg to a PPM (peer)              231, 200 ms                  221, 215 ms
//   decoder alone (libjpeg to memory)  179 ms (159)                 189 ms (92)
//   open to the working picture        260, 377 ms (222, 340)       448, 361 ms (191, 184)
//   open to the first card             593, 535 ms (314, 353)       519, 604 ms (249, 247)
// Ratios to djpeg in the same run: first card 2.6-2.7 before, 2.3-2.8 after; the open alone 1.1-1.9 before,
// 1.7-2.0 after. The calling thread's CPU time fell by 14-46 %; the wall times did not follow on this
// machine, where the helper threads it now waits for (the raw copy's writer, the bands) got no free core.
// With the data on the disk, one 96 MB write of the raw copy took 0.73 s (strace) under the other programs'
// 1.5 GB of unwritten data: the kernel held it to the disk's pace. Run it again on a quiet machine.
//
// 2026-12-18, Release, 8 cores, nothing else running (a virtual machine whose speed drifts by a tenth or
// more from minute to minute: the decoder alone, the same code in every run, took 81-104 ms), medians of 5,
// two rounds; the open itself did not change today, the row bands under it did:
//                                      data on disk          data in memory
//   djpeg to a PPM (peer)              241-307 ms            186-208 ms      (its own processor time
//                                                                            186-244 ms: peer_cpu_ms)
//   open to the first card             164-212 ms            172-197 ms
//   ratio to djpeg in the same run     0.63-0.69             0.92-0.99

#include "card/app/GlintwoodAppComponent.h"
#include "framework/app/GenericAppComponentLayers.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/FormatDecoders.h"

#include "bench/support/PhotoFiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
    constexpr int photoWidth = 6000, photoHeight = 4000;

    /** Where a benchmark keeps its data folder and photo: argument 0 the disk (the temporary folder), 1 a
        folder in memory (/dev/shm), where no other program's writes to the disk hold the raw copy up.
    */
    juce::File getFolderBase (const benchmark::State& state)
    {
        return state.range (0) == 1 ? juce::File ("/dev/shm") : juce::File::getSpecialLocation (juce::File::tempDirectory);
    }

    const char* const folderLabels[] = { "data on disk", "data in memory" };

    /** A temporary data folder with the photo in it, for one benchmark. */
    struct OpeningFolder
    {
        explicit OpeningFolder (const juce::File& base)
            : folder (base.getNonexistentChildFile ("open-bench", "", false))
        {
            folder.createDirectory();
            setenv ("XDG_DATA_HOME", folder.getChildFile ("share").getFullPathName().toRawUTF8(), 1);
            writeJpegPhoto (photo, photoWidth, photoHeight, makeCameraData());
        }

        ~OpeningFolder()    { folder.deleteRecursively(); }

        juce::File folder;
        juce::File photo { folder.getChildFile ("photo.jpg") };
    };

    /** Keeps the render's log lines out of the benchmark's report. */
    struct QuietLog final : public juce::Logger
    {
        QuietLog()                                          { juce::Logger::setCurrentLogger (this); }
        ~QuietLog() override                                { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String&) override      {}
    };

    // The product's working size and layer mode, with the render left out.
    struct OpeningComponent : public GenericAppComponentLayers
    {
        bool usesLayers() override                              { return true; }
        juce::Rectangle<float> getPreviewImageBounds() override { return { 0.0f, 0.0f, 1400.0f, 1400.0f }; }
        void renderNow() override                               {}
    };

    void BM_OpenJpeg6000x4000 (benchmark::State& state)
    {
        OpeningFolder files (getFolderBase (state));
        state.SetLabel (folderLabels[state.range (0)]);

        {
            OpeningComponent component;
            component.setupAndDetectHost();
            component.setSize (1024, 660);

            for (auto _ : state)
            {
                if (! component.openImage (files.photo.getFullPathName(), 0) || component.workingImage == nullptr
                     || component.workingImage->width != 1401)
                    state.SkipWithError ("the photo did not open");
            }
        }
    }

    // The product as it runs: its card layer is chosen and rendered on the render thread once the photo is
    // open, and the completion composes the card on the message thread.
    struct TimedProduct : public GlintwoodAppComponent
    {
        void renderComplete() override
        {
            GlintwoodAppComponent::renderComplete();
            completedAt = juce::Time::getHighResolutionTicks();
        }

        juce::int64 completedAt = 0;
    };

    double secondsBetween (juce::int64 from, juce::int64 to)
    {
        return juce::Time::highResolutionTicksToSeconds (to - from);
    }

    void BM_OpenJpegToFirstCard (benchmark::State& state)
    {
        OpeningFolder files (getFolderBase (state));
        state.SetLabel (folderLabels[state.range (0)]);
        QuietLog quiet;
        double openSeconds = 0.0;

        {
            TimedProduct product;
            product.setupAndDetectHost();
            product.setSize (1024, 660);

            for (auto _ : state)
            {
                product.completedAt = 0;
                const auto start = juce::Time::getHighResolutionTicks();

                if (! product.openImage (files.photo.getFullPathName(), 0) || product.workingImage == nullptr
                     || product.workingImage->width != 1401)
                {
                    state.SkipWithError ("the photo did not open");
                    break;
                }

                openSeconds += secondsBetween (start, juce::Time::getHighResolutionTicks());

                if (! product.isRendering() && product.completedAt == 0)
                {
                    state.SkipWithError ("opening started no render");
                    break;
                }

                // The completion is a message: the loop runs as the program's would, idle but for it.
                while (product.completedAt == 0)
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

                if (product.renderedImage == nullptr)
                {
                    state.SkipWithError ("no card was composed");
                    break;
                }

                state.SetIterationTime (secondsBetween (start, product.completedAt));
            }

            product.waitForPreviewRender (true);
        }

        state.counters["open_ms"] = benchmark::Counter (openSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    }

    void BM_DecodeJpegToMemory (benchmark::State& state)
    {
        OpeningFolder files (getFolderBase (state));
        state.SetLabel (folderLabels[state.range (0)]);
        juce::MemoryBlock bytes;
        files.photo.loadFileAsData (bytes);

        for (auto _ : state)
        {
            auto decoded = decodeJpeg (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());

            if (decoded.status != PictureReadStatus::decoded || decoded.raster.width != photoWidth)
            {
                state.SkipWithError ("the photo did not decode");
                break;
            }

            benchmark::DoNotOptimize (decoded.raster.samples.get());
        }
    }

    void BM_DjpegProgramToPpm (benchmark::State& state)
    {
        OpeningFolder files (getFolderBase (state));
        state.SetLabel (folderLabels[state.range (0)]);
        const auto ppm = files.folder.getChildFile ("photo.ppm");

        const double childTimeBefore = waitedChildrenProcessorMilliseconds();

        for (auto _ : state)
        {
            juce::ChildProcess djpeg;

            if (! djpeg.start (juce::StringArray { "djpeg", "-outfile", ppm.getFullPathName(),
                                                   files.photo.getFullPathName() }, 0)
                || ! djpeg.waitForProcessToFinish (60000) || djpeg.getExitCode() != 0)
            {
                state.SkipWithError ("djpeg did not run (package libjpeg-turbo-progs)");
                break;
            }
        }

        // The peer's own processor time a run, start-up and file access included.
        state.counters["peer_cpu_ms"] = (waitedChildrenProcessorMilliseconds() - childTimeBefore)
                                          / (double) std::max<benchmark::IterationCount> (1, state.iterations());

        if (ppm.getSize() < (juce::int64) photoWidth * photoHeight * 3)
            state.SkipWithError ("djpeg wrote no whole picture");
    }
}

BENCHMARK (BM_DjpegProgramToPpm)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DecodeJpegToMemory)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_OpenJpeg6000x4000)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_OpenJpegToFirstCard)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseManualTime();
