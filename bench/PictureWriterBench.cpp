// Saving a 6000 x 4000 photo (24 megapixels, opaque, with camera data) in each format into a file, the whole
// save call: encoding, camera data, and the write through a temporary file with its flush to disk.
// Reports megapixels per second as items per second (1 item = 1 pixel).
//
// Measured 2026-12-16, RelWithDebInfo, on the 8-core development machine while other builds loaded it heavily
// (load average 45-65): wall times mean nothing and CPU times are inflated. CPU time of the calling thread a save
// (openjpeg's worker threads not counted):
//   JPEG quality 0.8 with camera data, into a file   311 ms   1.9 MB
//   the JPEG encoder alone, into memory              243 ms   (libjpeg-turbo alone took 72 ms on a quiet machine;
//                                                             scaled alike, the whole save is about 90 ms)
//   PNG (zlib's default level)                       11.4 s   19.2 MB
//   TIFF (LZW, horizontal predictor)                 1.7 s    23.8 MB
//   JPEG 2000 quality 0.8 (ratio 11.6)               2.3 s    8.3 MB
//   JPEG 2000 lossless                               0.5 s    13.4 MB
// Run it again on a quiet machine before trusting any of these.
//
// The JPEG encoder alone, 2026-12-17, RelWithDebInfo, 8 cores, load about 2 (the same picture, quality 80):
//   one pass, optimised tables (rows read in order)    386 ms   1.90 MB
//   strips on one core                                  57.6 ms  2.08 MB
//   strips on all cores                                 8.8 ms   2.08 MB
//   cjpeg -quality 80 (libjpeg-turbo's own program)     113 ms   2.08 MB  (a process start and the PPM's read
//                                                                          included)
// Strips on one core take 0.51 of cjpeg's time, on all cores 1/12.8 of it.
//
// 2026-12-18, Release, 8 cores, nothing else running (a virtual machine whose speed drifts by a tenth or
// more), four runs: strips on one core 61.5-77.9 ms, on all cores 11.8-13.0 ms; cjpeg 101-133 ms wall, of
// which its own processor time (peer_cpu_ms, process start and the PPM's read included) 93-120 ms. Strips on
// one core take 0.5-0.7 of cjpeg's processor time, on all cores about a ninth of its wall time.

#include "bench/support/PhotoFiles.h"
#include "core/image/SxParallelRows.h"
#include "core/platform/FormatEncoders.h"
#include "core/platform/PictureWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
    constexpr int photoWidth = 6000;
    constexpr int photoHeight = 4000;

    // Smooth colour with fine grain, opaque: about what a photo costs to encode. Straight ARGB.
    const std::vector<std::uint8_t>& getPhoto()
    {
        static const std::vector<std::uint8_t> pixels = []
        {
            std::vector<std::uint8_t> p ((std::size_t) photoWidth * photoHeight * 4);
            std::uint32_t seed = 99;
            std::size_t i = 0;
            for (int y = 0; y < photoHeight; ++y)
                for (int x = 0; x < photoWidth; ++x)
                {
                    seed = seed * 1664525u + 1013904223u;
                    const int grain = (int) (seed >> 29);
                    p[i++] = 255;
                    p[i++] = (std::uint8_t) ((x * 255 / photoWidth + grain) & 0xff);
                    p[i++] = (std::uint8_t) ((y * 255 / photoHeight + grain) & 0xff);
                    p[i++] = (std::uint8_t) (((x + y) / 32 + grain) & 0xff);
                }
            return p;
        }();
        return pixels;
    }

    void saveRepeatedly (benchmark::State& state, SavedPictureFormat format, float quality, const char* extension)
    {
        SxExportBitmap bitmap;
        bitmap.width = photoWidth;
        bitmap.height = photoHeight;
        bitmap.rowBytes = (std::size_t) photoWidth * 4;
        bitmap.pixels = getPhoto().data();

        const auto cameraData = makeCameraData();
        const auto file = juce::File::createTempFile (extension);

        for (auto _ : state)
        {
            const auto result = writePictureFile (bitmap, format, quality, 300, 300, cameraData, file);
            if (result.failed())
                state.SkipWithError (result.getErrorMessage().toRawUTF8());
        }

        state.SetItemsProcessed ((int64_t) state.iterations() * photoWidth * photoHeight);
        state.counters["bytes"] = (double) file.getSize();
        file.deleteFile();
    }

    EncoderRows getPhotoRows (bool rowsFromAnyThread)
    {
        EncoderRows rows;
        rows.width = photoWidth;
        rows.height = photoHeight;
        rows.order = EncoderSampleOrder::argb;
        rows.rowsFromAnyThread = rowsFromAnyThread;
        const auto* pixels = getPhoto().data();
        rows.getRow = [pixels] (int y, std::uint8_t*) { return pixels + (std::size_t) y * photoWidth * 4; };
        return rows;
    }

    // The encoder alone into memory: one pass (rows read in order, optimised tables), the strips on one
    // core, and the strips on all cores (the save road's case).
    void encodeRepeatedly (benchmark::State& state, bool strips, int bands)
    {
        const auto rows = getPhotoRows (strips);
        JpegSettings settings;
        settings.quality = getJpegLibraryQuality (0.8f);
        std::size_t bytes = 0;

        for (auto _ : state)
        {
            const ScopedRowBandCount bandCount (bands);
            juce::MemoryOutputStream out (8 << 20);
            if (! encodeJpeg (rows, settings, out))
                state.SkipWithError ("the encoder failed");
            bytes = out.getDataSize();
        }

        state.SetItemsProcessed ((int64_t) state.iterations() * photoWidth * photoHeight);
        state.counters["bytes"] = (double) bytes;
    }

    void BM_EncodeJpeg80OnePass (benchmark::State& state)          { encodeRepeatedly (state, false, 0); }
    void BM_EncodeJpeg80StripsOneCore (benchmark::State& state)    { encodeRepeatedly (state, true, 1); }
    void BM_EncodeJpeg80StripsAllCores (benchmark::State& state)   { encodeRepeatedly (state, true, 0); }

    // The peer: libjpeg-turbo's own cjpeg at quality 80 on the same picture as a PPM file, written to a
    // file; a process start and the PPM's read are in its time.
    void BM_CjpegProgramQuality80 (benchmark::State& state)
    {
        const auto ppm = juce::File::createTempFile (".ppm");
        const auto jpeg = juce::File::createTempFile (".jpg");
        {
            juce::FileOutputStream out (ppm);
            out.writeText ("P6\n" + juce::String (photoWidth) + " " + juce::String (photoHeight) + "\n255\n", false, false, nullptr);
            const auto& argb = getPhoto();
            std::vector<std::uint8_t> row ((std::size_t) photoWidth * 3);
            for (int y = 0; y < photoHeight; ++y)
            {
                const auto* p = argb.data() + (std::size_t) y * photoWidth * 4;
                for (int x = 0; x < photoWidth; ++x)
                    for (int c = 0; c < 3; ++c)
                        row[(std::size_t) x * 3 + (std::size_t) c] = p[x * 4 + 1 + c];
                out.write (row.data(), row.size());
            }
        }

        const double childTimeBefore = waitedChildrenProcessorMilliseconds();

        for (auto _ : state)
        {
            juce::ChildProcess cjpeg;
            if (! cjpeg.start (juce::StringArray { "cjpeg", "-quality", "80", "-outfile",
                                                   jpeg.getFullPathName(), ppm.getFullPathName() }, 0)
                || ! cjpeg.waitForProcessToFinish (60000) || cjpeg.getExitCode() != 0)
            {
                state.SkipWithError ("cjpeg did not run (package libjpeg-turbo-progs)");
                break;
            }
        }

        // The peer's own processor time a run, start-up and file access included.
        state.counters["peer_cpu_ms"] = (waitedChildrenProcessorMilliseconds() - childTimeBefore)
                                          / (double) std::max<benchmark::IterationCount> (1, state.iterations());

        state.SetItemsProcessed ((int64_t) state.iterations() * photoWidth * photoHeight);
        state.counters["bytes"] = (double) jpeg.getSize();
        ppm.deleteFile();
        jpeg.deleteFile();
    }

    void BM_SaveJpegQuality80 (benchmark::State& state)      { saveRepeatedly (state, SavedPictureFormat::jpeg, 0.8f, ".jpg"); }
    void BM_SavePng (benchmark::State& state)                { saveRepeatedly (state, SavedPictureFormat::png, 1.0f, ".png"); }
    void BM_SaveTiff (benchmark::State& state)               { saveRepeatedly (state, SavedPictureFormat::tiff, 1.0f, ".tiff"); }
    void BM_SaveJpeg2000Quality80 (benchmark::State& state)  { saveRepeatedly (state, SavedPictureFormat::jpeg2000, 0.8f, ".jp2"); }
    void BM_SaveJpeg2000Lossless (benchmark::State& state)   { saveRepeatedly (state, SavedPictureFormat::jpeg2000, 1.0f, ".jp2"); }
}

BENCHMARK (BM_EncodeJpeg80OnePass)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_EncodeJpeg80StripsOneCore)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_EncodeJpeg80StripsAllCores)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK (BM_CjpegProgramQuality80)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK (BM_SaveJpegQuality80)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_SavePng)->Unit (benchmark::kMillisecond)->Iterations (2);
BENCHMARK (BM_SaveTiff)->Unit (benchmark::kMillisecond)->Iterations (2);
BENCHMARK (BM_SaveJpeg2000Quality80)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_SaveJpeg2000Lossless)->Unit (benchmark::kMillisecond)->Iterations (1);
