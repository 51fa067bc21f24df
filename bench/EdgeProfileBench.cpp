// Growing a shape mask by a radius (the outline stroke of artwork shapes). items_per_second counts mask
// pixels. Run from a Release build:
//   ./bench/bench_edgeprofile
#include <benchmark/benchmark.h>

#include "core/image/SxBevelStraightSoft2.h"
#include "core/image/SxEdgeProfile.h"
#include "core/image/SxImageAlphaByte.h"

#include <cmath>
#include <memory>
#include <random>

namespace
{
    // Times applyEdgeProfile from one shared shape into one destination, over and over. getShape
    // has makeShape draw a shape on first request and keeps it until the program ends, so the
    // drawing falls before the timed loop and later cases reuse the same mask. The loop passes the
    // shape as const, so each iteration starts from the same input.
    constexpr int side = 2000;

    /** A disc (ragged false), or a shape whose outline wanders in and out at many scales (ragged true),
        both antialiased over about a pixel. */
    std::unique_ptr<SxImageAlphaByte> makeShape (bool ragged)
    {
        auto mask = std::make_unique<SxImageAlphaByte> (side, side);
        // The fixed seed repeats the same phases on each run, so timings compare the same outline.
        std::mt19937 random (17);
        std::uniform_real_distribution<float> phase (0.0f, 6.2831853f);
        float phases[6];

        for (auto& p : phases)
            p = phase (random);

        const float centre = side / 2.0f;

        for (int y = 0; y < side; ++y)
        {
            for (int x = 0; x < side; ++x)
            {
                const float dx = (float) x - centre, dy = (float) y - centre;
                // The angle jumps between pi and -pi left of the centre; whole-number multiples of
                // it make the sines meet there, so the outline closes without a step.
                const float angle = std::atan2 (dy, dx);
                float radius = 800.0f;

                // The amplitudes add up to 129, so the radius stays within 671 to 929, inside the
                // 1000 pixels from centre to edge.
                if (ragged)
                    radius += 60.0f * std::sin (5.0f * angle + phases[0]) + 25.0f * std::sin (23.0f * angle + phases[1])
                            + 10.0f * std::sin (97.0f * angle + phases[2]) + 4.0f * std::sin (311.0f * angle + phases[3])
                            + 30.0f * std::sin (0.02f * (float) x + phases[4]) * std::sin (0.017f * (float) y + phases[5]);

                // A pixel exactly on the outline gets 0.5, stored as 127; half a pixel further in
                // gives 255, half a pixel further out 0.
                const float inside = radius - std::sqrt (dx * dx + dy * dy) + 0.5f;
                mask->pixels[(size_t) y * side + (size_t) x] = (std::uint8_t) (inside <= 0.0f ? 0 : (inside >= 1.0f ? 255 : (int) (inside * 255.0f)));
            }
        }

        return mask;
    }

    const SxImageAlphaByte& getShape (bool ragged)
    {
        static std::unique_ptr<SxImageAlphaByte> shapes[2];
        auto& s = shapes[ragged ? 1 : 0];

        if (s == nullptr)
            s = makeShape (ragged);

        return *s;
    }

    // Arguments: shape (0 disc, 1 ragged), radius, outward (0 / 1).
    void BM_ApplyEdgeProfile (benchmark::State& state)
    {
        const bool ragged = state.range (0) != 0;
        const int radius = (int) state.range (1);
        const bool outward = state.range (2) != 0;
        const auto& shape = getShape (ragged);
        SxImageAlphaByte destination (side, side);
        const SxBevelStraightSoft2 stroke;

        for (auto _ : state)
        {
            applyEdgeProfile (shape, destination, radius, outward, &stroke, 128);
            benchmark::DoNotOptimize (destination.pixels);
            benchmark::ClobberMemory();
        }

        state.SetItemsProcessed (state.iterations() * (int64_t) side * side);
        state.SetLabel (std::string (ragged ? "ragged" : "disc") + " r=" + std::to_string (radius) + (outward ? " outward" : " inward"));
    }
}

// The rate is taken from wall-clock time, so work done on other threads counts too.
BENCHMARK (BM_ApplyEdgeProfile)->ArgsProduct ({ { 0, 1 }, { 10, 40, 100 }, { 1 } })->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_ApplyEdgeProfile)->ArgsProduct ({ { 1 }, { 40 }, { 0 } })->Unit (benchmark::kMillisecond)->UseRealTime();
