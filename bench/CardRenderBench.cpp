// The card layer's render, through GlintwoodEffect::getRenderedImage for the whole picture with a request as
// the stack makes it (scale = larger side / 1024, the photo as the current image), on the synthetic photo.
//
// Working card: a 1400 x 1400 photo on paper with shadow, snow, tone and texture and two placed items (a
// star, and a turned, outlined snowflake: bench/support's card look), without and with a mat; each iteration reports a change, so the card renders again (the texture is kept, as
// between two edits). Goal: 100 ms or less on 8 cores.
// Full size: the same card on a 6000 x 4000 photo with fullSize set, its texture made anew each time, as the
// first render at that size does. Counter peak_MB: the process's peak resident size during an iteration,
// the photo and every buffer included. Goals: 1.2 s on 8 cores, 1.5 GB when run alone.
// With artwork: the same card (mat-less) with three artwork layers of 2048-pixel library shapes above it,
// outlined, with shadows, rendered through the stack with the base photo layer at index 0: each iteration
// changes the card, so every layer above renders again. Goals: 100 ms at 1400 x 1400 and 1.4 s at
// 6000 x 4000 (fullSize, peak_MB as above, 1.5 GB) on 8 cores.
// Paper texture alone at 1400 x 933 and 6000 x 4000. Goals: 15 ms and 150 ms on 8 cores.
// Photo mats alone: pass 0 of each ready-made style on a 1400 x 1400 card, the photo at 80 % of it, as the
// card calls it. Goal: 30 ms each on 8 cores. The working card with a mat draws the costliest of them.
// "cores" runs the pixel kernels on every core, "one thread" on the calling thread only.
//
// Run from a Release build on a quiet machine:
//   ./bench/bench_cardrender

#include <benchmark/benchmark.h>

#include "bench/support/CardStandInStack.h"
#include "bench/support/SyntheticPhoto.h"
#include "card/layers/GlintwoodEffect.h"
#include "card/layers/PaperNoise.h"
#include "card/mats/HolidayPhotoMatRenderer.h"
#include "core/image/SxParallelRows.h"
#include "core/layers/LayerRenderRequest.h"
#include "framework/render/StaticImageLayer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
    const char* threadsLabel (int bands)     { return bands == 1 ? "one thread" : "cores"; }

    LayerRenderRequest wholePictureRequest (SxImageRgbaBytes& photo, bool fullSize)
    {
        LayerRenderRequest request;
        request.scale = (float) std::max (photo.width, photo.height) / 1024.0f;
        request.currentImage = &photo;
        request.baseImage = &photo;
        request.fullSize = fullSize;
        return request;
    }

    // Arguments: mat (0 none, 1 the costliest ready-made style), kernel bands (0 every core, 1 one thread).
    void BM_WorkingCard (benchmark::State& state)
    {
        const bool withMat = state.range (0) != 0;
        const int bands = (int) state.range (1);
        ScopedRowBandCount count (bands);

        auto photo = SyntheticPhoto::make (1400, 1400);
        GlintwoodEffect card;
        setUpBenchCard (card, *photo, withMat);

        auto request = wholePictureRequest (*photo, false);
        card.getRenderedImage (request);   // the texture, made once per size

        for (auto _ : state)
        {
            card.layerChanged (nullptr);
            auto* rendered = card.getRenderedImage (request);
            benchmark::DoNotOptimize (rendered);
        }

        state.SetLabel (std::string ("1400x1400, ") + (withMat ? "mat, " : "no mat, ") + threadsLabel (bands));
    }

    // Arguments: kernel bands (0 every core, 1 one thread), mat (0 none, 1 the costliest ready-made style).
    void BM_FullSizeCard (benchmark::State& state)
    {
        const int bands = (int) state.range (0);
        const bool withMat = state.range (1) != 0;
        ScopedRowBandCount count (bands);

        auto photo = SyntheticPhoto::make (SyntheticPhoto::fullWidth, SyntheticPhoto::fullHeight);
        GlintwoodEffect card;
        setUpBenchCard (card, *photo, withMat);
        auto request = wholePictureRequest (*photo, true);
        std::int64_t peak = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            card.paperTexture = juce::Image();    // a switch to full size meets a texture of the working size
            card.layerChanged (nullptr);
            const bool canReset = BenchMemory::resetPeak();
            state.ResumeTiming();

            auto* rendered = card.getRenderedImage (request);
            benchmark::DoNotOptimize (rendered);

            if (canReset)
                peak = std::max (peak, BenchMemory::peakResidentBytes());
        }

        state.counters["peak_MB"] = (double) peak / (1024.0 * 1024.0);
        state.SetLabel (std::string ("6000x4000, fullSize, ") + (withMat ? "mat, " : "") + threadsLabel (bands));
    }

    /** The base photo, the bench card and three artwork layers, the stack's scale that of the photo. */
    struct ArtworkStack
    {
        explicit ArtworkStack (SxImageRgbaBytes& photo)
        {
            stack.callback = &owner;
            base = new StaticImageLayer();
            base->image = &photo;
            owner.baseLayer = base;
            stack.addLayer (base);

            stack.addLayer (card = new GlintwoodEffect());
            setUpBenchCard (*card, photo, false);

            addBenchArtworkLayer (stack, photo, "Shapes/Stars/Gold Star", 0.3f, 0.7f, 0.36f, 0);
            addBenchArtworkLayer (stack, photo, "Shapes/Stars/Shooting Star", 0.6f, 0.35f, 0.4f, 1);
            addBenchArtworkLayer (stack, photo, "Shapes/Stars/North Star", 0.8f, 0.65f, 0.3f, 2);
        }

        ~ArtworkStack()     { base->image = nullptr; }

        BenchStackOwner owner;
        LayerManager stack;
        StaticImageLayer* base = nullptr;
        GlintwoodEffect* card = nullptr;
    };

    // Argument: kernel bands (0 every core, 1 one thread).
    void BM_WorkingCardWithArtwork (benchmark::State& state)
    {
        const int bands = (int) state.range (0);
        ScopedRowBandCount count (bands);

        auto photo = SyntheticPhoto::make (1400, 1400);
        ArtworkStack layers (*photo);
        layers.stack.renderLayers (nullptr, false, false);   // the texture, made once per size

        for (auto _ : state)
        {
            layers.card->layerChanged (nullptr);
            auto* rendered = layers.stack.renderLayers (nullptr, false, false);
            benchmark::DoNotOptimize (rendered);
        }

        state.SetLabel (std::string ("1400x1400, 3 artwork layers, ") + threadsLabel (bands));
    }

    // Argument: kernel bands (0 every core, 1 one thread).
    void BM_FullSizeCardWithArtwork (benchmark::State& state)
    {
        const int bands = (int) state.range (0);
        ScopedRowBandCount count (bands);

        auto photo = SyntheticPhoto::make (SyntheticPhoto::fullWidth, SyntheticPhoto::fullHeight);
        ArtworkStack layers (*photo);
        layers.stack.fullSize = true;
        std::int64_t peak = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            layers.card->paperTexture = juce::Image();
            layers.stack.invalidateAllLayers();
            const bool canReset = BenchMemory::resetPeak();
            state.ResumeTiming();

            auto* rendered = layers.stack.renderLayers (nullptr, false, false);
            benchmark::DoNotOptimize (rendered);

            if (canReset)
                peak = std::max (peak, BenchMemory::peakResidentBytes());
        }

        state.counters["peak_MB"] = (double) peak / (1024.0 * 1024.0);
        state.SetLabel (std::string ("6000x4000, fullSize, 3 artwork layers, ") + threadsLabel (bands));
    }

    // Arguments: ready-made mat style, kernel bands (0 every core, 1 one thread).
    void BM_MatStyle (benchmark::State& state)
    {
        const int style = (int) state.range (0);
        const int bands = (int) state.range (1);
        ScopedRowBandCount count (bands);

        auto photo = SyntheticPhoto::make (1400, 1400);
        GlintwoodEffect card;
        setUpBenchCard (card, *photo, false);     // the photo at 80 %, turned slightly, shadow down-right

        SxImageRgbaBytes destination (1400, 1400);
        auto request = wholePictureRequest (*photo, false);
        const auto spec = HolidayPhotoMat::makePresetSpec (style);

        for (auto _ : state)
        {
            HolidayPhotoMat::renderMat (&card, &destination, photo.get(), spec, request, 0);
            benchmark::DoNotOptimize (destination.pixels);
        }

        state.SetLabel (std::string (HolidayPhotoMat::presetStyles[style].name) + ", 1400x1400, " + threadsLabel (bands));
    }

    // Arguments: width, height, kernel bands (0 every core, 1 one thread).
    void BM_PaperTexture (benchmark::State& state)
    {
        const int width = (int) state.range (0), height = (int) state.range (1), bands = (int) state.range (2);
        ScopedRowBandCount count (bands);

        std::vector<std::uint8_t> texture ((size_t) width * (size_t) height);
        const double unitsPerPixel = 210.0 / std::max (width, height);

        for (auto _ : state)
        {
            generatePaperNoise (paperNoiseSeed, width, height, texture.data(), width,
                                width * unitsPerPixel, height * unitsPerPixel);
            benchmark::DoNotOptimize (texture.data());
        }

        state.SetItemsProcessed ((int64_t) state.iterations() * width * height);
        state.SetLabel (std::to_string (width) + "x" + std::to_string (height) + ", " + threadsLabel (bands));
    }
}

BENCHMARK (BM_WorkingCard)->Args ({ 0, 0 })->Args ({ 1, 0 })->Args ({ 0, 1 })->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_FullSizeCard)->Args ({ 0, 0 })->Args ({ 1, 0 })->Args ({ 0, 1 })->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
BENCHMARK (BM_WorkingCardWithArtwork)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_FullSizeCardWithArtwork)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
BENCHMARK (BM_PaperTexture)->Args ({ 1400, 933, 0 })->Args ({ 6000, 4000, 0 })->Args ({ 1400, 933, 1 })
                           ->Args ({ 6000, 4000, 1 })->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_MatStyle)->Apply ([] (benchmark::internal::Benchmark* b)
                                {
                                    for (int style = 0; style < HolidayPhotoMat::numPresetStyles; ++style)
                                        b->Args ({ style, 0 });
                                })
                       ->Unit (benchmark::kMillisecond)->UseRealTime();
