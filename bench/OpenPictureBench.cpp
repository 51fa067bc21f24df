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
// The raw copy and the settings go to a temporary data folder. Goal: the first card within 1.2 x djpeg.
//
// Measured 2026-12-17, Release, 8 cores, whole run pinned with taskset -c 0-7 (load average given with the
// figures; other builds were running), mean of 5 repetitions:
//                                   before        after
//   djpeg to a PPM (peer)           (see below)
// Run it again on a quiet machine before trusting any figure.

#include "card/app/GlintwoodAppComponent.h"
#include "framework/app/GenericAppComponentLayers.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/FormatDecoders.h"

#include "bench/support/PhotoFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
    constexpr int photoWidth = 6000, photoHeight = 4000;

    /** A temporary data folder with the photo in it, for one benchmark. */
    struct OpeningFolder
    {
        OpeningFolder()
        {
            folder.createDirectory();
            setenv ("XDG_DATA_HOME", folder.getChildFile ("share").getFullPathName().toRawUTF8(), 1);
            writeJpegPhoto (photo, photoWidth, photoHeight, makeCameraData());
        }

        ~OpeningFolder()    { folder.deleteRecursively(); }

        juce::File folder { juce::File::createTempFile ("open-bench") };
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
        OpeningFolder files;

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
        OpeningFolder files;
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
        OpeningFolder files;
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
        OpeningFolder files;
        const auto ppm = files.folder.getChildFile ("photo.ppm");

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

        if (ppm.getSize() < (juce::int64) photoWidth * photoHeight * 3)
            state.SkipWithError ("djpeg wrote no whole picture");
    }
}

BENCHMARK (BM_DjpegProgramToPpm)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DecodeJpegToMemory)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_OpenJpeg6000x4000)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_OpenJpegToFirstCard)->Unit (benchmark::kMillisecond)->UseManualTime();
