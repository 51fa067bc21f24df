// Drawing a picture through a placed quad (the card's full-size photo renderer) and writing a quad's
// border-band mask. items_per_second counts destination pixels. Run from a Release build:
//   ./bench/bench_transformdraw
#include <benchmark/benchmark.h>

#include "core/canvas/SxTransform.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"

#include <memory>
#include <random>

namespace
{
    constexpr int photoWidth = 6000, photoHeight = 4000;
    constexpr int workingSide = 1400;

    std::unique_ptr<SxImageRgbaBytes> makePhoto (int width, int height, unsigned seed)
    {
        auto image = std::make_unique<SxImageRgbaBytes> (width, height);
        std::mt19937 random (seed);
        // The buffer is filled as one 32-bit word a pixel, so a single random number sets all four
        // channels.
        auto* words = reinterpret_cast<std::uint32_t*> (image->pixels);

        // Mostly opaque, as photos are, with some translucent pixels so the over step runs too.
        for (size_t i = 0; i < (size_t) width * (size_t) height; ++i)
        {
            const std::uint32_t v = random();
            // The low byte is alpha. About one word in sixteen has its top four bits zero and
            // takes bits 8 to 15 as alpha: 0x0123804f becomes 0x01238080, while 0x9123804f becomes
            // the opaque 0x912380ff.
            words[i] = (v & 0xffffff00u) | ((v >> 28) == 0 ? (v >> 8) & 0xff : 255);
        }

        return image;
    }

    // Builds a picture on its first request and keeps it until the process ends, so later runs
    // reuse it. The width alone picks the slot, so callers must keep to one size for the photo and
    // one for the working picture.
    const SxImageRgbaBytes& getPhoto (int width, int height)
    {
        static std::unique_ptr<SxImageRgbaBytes> photo, working;
        auto& p = width == photoWidth ? photo : working;

        if (p == nullptr)
            p = makePhoto (width, height, (unsigned) width);

        return *p;
    }

    // At orientation 0 the quad matches the picture's rectangle exactly; turned about the centre,
    // it leaves the picture's corners uncovered. The corners are updated last, once the fields
    // they depend on are set.
    SxTransform makeCoveringQuad (int width, int height, double orientation)
    {
        SxTransform t;
        t.center.x = (float) width / 2.0f;
        t.center.y = (float) height / 2.0f;
        t.scale.x = (float) width;
        t.scale.y = (float) height;
        t.orientation = orientation;
        t.updateCorners();
        return t;
    }

    // Arguments: side (0 the photo, 1 the working picture), turned (0 / 1), interpolate (0 / 1).
    void BM_DrawImage (benchmark::State& state)
    {
        const bool photo = state.range (0) == 0;
        const int width = photo ? photoWidth : workingSide;
        const int height = photo ? photoHeight : workingSide;
        const auto& source = getPhoto (photo ? photoWidth : workingSide, photo ? photoHeight : workingSide);

        SxImageRgbaBytes destination (width, height);
        // Filled once, outside the timed loop: each iteration draws over the result of the one
        // before.
        destination.fill (makeSxPixel (255, 240, 235, 230));
        SxTransform quad = makeCoveringQuad (width, height, state.range (1) != 0 ? 0.3 : 0.0);

        for (auto _ : state)
        {
            quad.drawImage (destination, source, nullptr, true, state.range (2) != 0, 1.0f);
            benchmark::DoNotOptimize (destination.pixels);
            benchmark::ClobberMemory();
        }

        // The iteration count comes first to keep the product in 64 bits: 100 draws of 24,000,000
        // pixels already exceed an int. Pixels a turned quad misses are counted too.
        state.SetItemsProcessed (state.iterations() * (int64_t) width * height);
        state.SetLabel (std::string (photo ? "6000x4000" : "1400x1400") + (state.range (1) != 0 ? " turned" : " unturned")
                        + (state.range (2) != 0 ? " bilinear" : " nearest"));
    }

    void BM_DrawCoverageMask (benchmark::State& state)
    {
        const bool photo = state.range (0) == 0;
        const int width = photo ? photoWidth : workingSide;
        const int height = photo ? photoHeight : workingSide;

        SxImageAlphaByte mask (width, height);
        SxTransform quad = makeCoveringQuad (width, height, state.range (1) != 0 ? 0.3 : 0.0);

        // The mask is allocated before the loop, so only the writing of the band is timed.
        for (auto _ : state)
        {
            quad.drawCoverageMask (mask, nullptr, 0.5f);
            benchmark::DoNotOptimize (mask.pixels);
            benchmark::ClobberMemory();
        }

        state.SetItemsProcessed (state.iterations() * (int64_t) width * height);
        state.SetLabel (std::string (photo ? "6000x4000" : "1400x1400") + (state.range (1) != 0 ? " turned" : " unturned"));
    }
}

// Two values for each of three arguments give eight runs; the rates are based on wall time.
BENCHMARK (BM_DrawImage)->ArgsProduct ({ { 0, 1 }, { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DrawCoverageMask)->ArgsProduct ({ { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMillisecond)->UseRealTime();
