// Blend kernels and the straight-alpha over on a 24-megapixel photo and a 1400 x 1400 working picture, with
// pixman's premultiplied OVER and MULTIPLY beside them. items_per_second counts pixels. Run from a Release build:
//   taskset -c 4-7 ./bench/bench_blendmodes --benchmark_filter=Kernel --benchmark_repetitions=5
//
// 2026-12-17, taskset -c 4-7 (4 bands on both sides), medians of 5, 24 MP mixed alpha, on a shared machine
// at load 18-20 on 8 cores (other builds running), so single runs vary by a quarter. Five rounds, each
// running the over and pixman OVER back to back:
//   straight-alpha over   1,310 Mpx/s before the multiply-add over step, 1,500 after (medians of the rounds)
//   pixman OVER           1,590 and 1,700; ratio by round 0.69-0.83 (median 0.73) before, 0.78-1.08 (0.84) after
//   slowest other kernel  Linear Light 208-332 Mpx/s; pixman MULTIPLY 96-136 Mpx/s: 2.2x-2.4x (Multiply 5.7x)
// Instructions in the over kernel (callgrind, 1400 x 1400 mixed alpha): 19.2 M before, 16.5 M after; pixman
// OVER's whole composite call 19.1 M.
//
// 2026-12-18, Release, 8 cores, nothing else running (a virtual machine), 24 MP mixed alpha, medians of 7-15
// with the two sides' repetitions interleaved at random (--benchmark_enable_random_interleaving=true):
//   straight-alpha over against pixman OVER: 0.72-1.14 in eighteen runs of the kernel as it stood before the
//   change below; one run decides nothing. On one core (taskset -c 3) the over took 1.59-1.62 ms on 1400 x 1400 against pixman's
//   1.20-1.32 (0.75-0.81): the kernel is slower than pixman's, which all cores' shared memory bandwidth
//   hides on the large picture only part of the time. llvm-mca (znver3) puts the loop at 14.2 cycles a
//   group of eight, bound by two vector ports (shuffles, packs, shifts, the division, the alpha tests);
//   keeping the step's constants in registers took it to 13.2 (1.50 and 1.80 ms against 1.19 and 1.58 on
//   one core; 0.90 and 0.93 of pixman on all cores, against 0.80 and 0.92 before, in the same session).
//   Slowest other kernel, Linear Light, 907-960 Mpx/s against pixman MULTIPLY 485-529 Mpx/s: 1.8x.
//
// 2026-12-18, later, same conditions, the program before and after the change below run in turn. One group's
// chain from load to store (the division above all) was longer than the processor's window could hide, so
// through a run of mixed groups the over now works out the next group's alphas and division before this
// group's colours. On one core, a 1,024-pixel row in L1: 0.69 -> 0.585 ns a pixel, pixman OVER 0.57.
// 1400 x 1400 on one core (taskset -c 3): 1.41-1.44 -> 1.28-1.29 ms against pixman's 1.14 (0.79-0.81 -> 0.89).
// 24 MP on all cores, pixman's time over ours per run (each line of the report read by its name: the 0.90 and
// 0.93 above were read by their place in it, which interleaved repetitions do not keep, and may be either
// way round): before 0.88-1.06 (median 0.91 of 5), after 0.87-1.09
// (median 0.99 of 9). Both sides then wait on memory (about 60 GB/s): the ratio is 1.0 give or take the
// machine's drift. Linear Light 890 Mpx/s against pixman MULTIPLY 512-552 Mpx/s: 1.6-1.7x.
//
// 2026-12-18, last, same machine and program. Those medians were taken seconds apart, and between them this
// machine's speed drifts by more than the two kernels differ: MemoryFloor (the same three streams, next to
// nothing computed) took 4.3-7.0 ms in consecutive runs. OverAgainstPixman times the two in turn inside every
// iteration; its "ratio" (pixman's time over ours), six runs of 1.5 s:
//   24 MP        0.86-0.96, median 0.955 (ours 5.0-6.4 ms)
//   1400 x 1400  0.92-0.97, median 0.95
// So on all cores the over is about 5% slower than pixman's OVER, not level with it. With the division taken
// out (inexact, for the measurement only) it is 0.99-1.01: the division is what is left. Exact ways round it,
// each measured the same way: rcpps and two Newton steps (exact for every output alpha 1..255) 0.84-0.94;
// both streams prefetched 512 bytes ahead 0.94-0.99 on 24 MP but 0.87-0.93 on 1400 x 1400; a table of the
// reciprocals read by a gather 0.64-0.76; blocks of four, eight or sixteen groups with all their alphas worked
// out first, and 64-byte aligned pictures: no change.
//   ./bench/bench_blendmodes --benchmark_filter='OverAgainst|MemoryFloor' --benchmark_min_time=1.5
//
// 2026-12-18, later again, same machine, paired as above. The over with its division was still longer a
// group than the processor's window could hide, so it did not find the next lines of the pictures in time:
// with its loop replaced by a byte max (for the measurement only) the pairing gave 1.02-1.08 on 24 MP and
// 1.20-1.29 on 1400 x 1400, where the over gave 0.90-0.96 in the same runs. The run through
// mixed groups now takes two groups a step, written out so that no registers are copied between them, and
// asks for both pictures' lines 512 bytes ahead once a step (prefetching once a group had not paid on the
// smaller picture). Six paired runs each, the program before and after taken in turn:
//   24 MP        before 0.97-1.06 (median 0.99), after 1.00-1.05 (median 1.03)
//   1400 x 1400  before 0.98-1.06 (median 0.99), after 1.03-1.08 (median 1.04)
//   one core (taskset -c 3), three runs: before 0.85-0.97 and 0.93-1.00, after 1.07 and 1.06-1.07
// Linear Light 677 Mpx/s against pixman MULTIPLY 416 Mpx/s: 1.6x.

#include <benchmark/benchmark.h>

#include "core/image/SxBlendModes.h"
#include "core/image/SxParallelRows.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <sched.h>

#if GLINTWOOD_BENCH_PIXMAN
 #include <pixman.h>
#endif

namespace
{

constexpr int photoWidth = 6000, photoHeight = 4000;
constexpr int workingSide = 1400;

/** Random colours; alpha mixed (a quarter transparent, a quarter opaque, the rest anything) or mostly opaque
    (one pixel in 32 not).
*/
std::unique_ptr<SxImageRgbaBytes> makePicture (int width, int height, bool mostlyOpaque, unsigned seed)
{
    auto image = std::make_unique<SxImageRgbaBytes> (width, height);
    std::mt19937 random (seed);
    auto* words = reinterpret_cast<std::uint32_t*> (image->pixels);
    const size_t count = (size_t) width * (size_t) height;

    for (size_t i = 0; i < count; ++i)
    {
        std::uint32_t v = random();
        const std::uint32_t pick = v >> 27;
        v &= 0xffffff00u;

        if (mostlyOpaque)
            v |= pick == 0 ? (v >> 8) & 0xff : 255;
        else
            v |= pick < 8 ? 0 : (pick < 16 ? 255 : (v >> 8) & 0xff);

        words[i] = v;
    }

    return image;
}

struct Pictures
{
    std::unique_ptr<SxImageRgbaBytes> base, layer, output;
};

const Pictures& getPictures (bool photo, bool mostlyOpaque)
{
    static Pictures cache[2][2];
    Pictures& p = cache[photo ? 1 : 0][mostlyOpaque ? 1 : 0];

    if (p.base == nullptr)
    {
        const int w = photo ? photoWidth : workingSide, h = photo ? photoHeight : workingSide;
        p.base = makePicture (w, h, mostlyOpaque, 1);
        p.layer = makePicture (w, h, mostlyOpaque, 2);
        p.output = std::make_unique<SxImageRgbaBytes> (w, h);
    }

    return p;
}

/** The cores this process may run on (a taskset narrows them). Every kernel here, ours and the peer's,
    splits its rows into that many bands, so both sides run on the same threads.
*/
int getAllowedCores()
{
    cpu_set_t set;
    CPU_ZERO (&set);

    if (sched_getaffinity (0, sizeof (set), &set) != 0)
        return 0;   // no count forced: the cores of the machine

    return CPU_COUNT (&set);
}

void runMode (int mode, SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer)
{
    switch (mode)
    {
        case 0:  SxImageRgbaBytes::compositeOver (output, layer); break;
        case 1:  blendDarken (output, base, layer); break;
        case 2:  blendMultiply (output, base, layer); break;
        case 3:  blendColorBurn (output, base, layer, 1.0f); break;
        case 4:  blendLighten (output, base, layer, 1.0f); break;
        case 5:  blendScreen (output, base, layer); break;
        case 6:  blendColorDodge (output, base, layer); break;
        case 7:  blendOverlay (output, base, layer); break;
        case 8:  blendSoftLight (output, base, layer); break;
        case 9:  blendHardLight (output, base, layer, 1.0f); break;
        case 10: blendVividLight (output, base, layer); break;
        case 11: blendLinearLight (output, base, layer); break;
        default: break;
    }
}

/** As the layer stack composites: the output starts as a copy of the picture below and is blended in place.
    The copy is outside the timing.
*/
void Kernel (benchmark::State& state)
{
    const int mode = (int) state.range (0);
    const bool photo = state.range (1) != 0;
    const bool mostlyOpaque = state.range (2) != 0;
    const Pictures& p = getPictures (photo, mostlyOpaque);
    const ScopedRowBandCount bands (getAllowedCores());

    for (auto _ : state)
    {
        state.PauseTiming();
        std::memcpy (p.output->pixels, p.base->pixels, p.base->getNumBytes());
        state.ResumeTiming();

        runMode (mode, *p.output, *p.output, *p.layer);
        benchmark::DoNotOptimize (p.output->pixels);
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * (int64_t) p.base->width * p.base->height);
    state.SetLabel ((getBlendModeName (mode) + (photo ? ", 24 MP" : ", 1400x1400")
                      + (mostlyOpaque ? ", mostly opaque" : ", mixed alpha")).toStdString());
}

/** The memory's own speed on the same streams: the layer's bytes maxed into a copy of the base, in place, in
    the same row bands. Next to nothing is computed, so a kernel that takes as long as this is held by memory
    alone, and no kernel on the large picture can be much faster.
*/
void MemoryFloor (benchmark::State& state)
{
    const bool photo = state.range (0) != 0;
    const Pictures& p = getPictures (photo, false);
    const ScopedRowBandCount bands (getAllowedCores());
    const size_t rowBytes = (size_t) p.base->width * 4;

    for (auto _ : state)
    {
        state.PauseTiming();
        std::memcpy (p.output->pixels, p.base->pixels, p.base->getNumBytes());
        state.ResumeTiming();

        forEachRowBand (0, p.base->height, p.base->width, [&p, rowBytes] (int first, int end)
        {
            std::uint8_t* out = p.output->pixels + (size_t) first * rowBytes;
            const std::uint8_t* layer = p.layer->pixels + (size_t) first * rowBytes;
            const size_t count = (size_t) (end - first) * rowBytes;

            for (size_t i = 0; i < count; ++i)
                out[i] = std::max (out[i], layer[i]);
        });

        benchmark::DoNotOptimize (p.output->pixels);
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * (int64_t) p.base->width * p.base->height);
    state.SetLabel (photo ? "byte max in place, 24 MP" : "byte max in place, 1400x1400");
}

#if GLINTWOOD_BENCH_PIXMAN
//==============================================================================
// The peer: pixman's OVER and MULTIPLY on the same pictures premultiplied into its a8r8g8b8 words (alpha in
// the top byte, where its fast paths look for it), in place over a copy of the base, in the same row bands.

struct PeerPictures
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> base, layer, output;
};

std::vector<std::uint32_t> toPremultipliedWords (const SxImageRgbaBytes& image)
{
    const size_t count = (size_t) image.width * (size_t) image.height;
    std::vector<std::uint32_t> words (count);

    for (size_t i = 0; i < count; ++i)
    {
        const std::uint8_t* p = image.pixels + i * 4;
        const std::uint32_t a = p[0];
        words[i] = (a << 24) | ((std::uint32_t) div255 (p[1] * (int) a) << 16)
                 | ((std::uint32_t) div255 (p[2] * (int) a) << 8) | (std::uint32_t) div255 (p[3] * (int) a);
    }

    return words;
}

const PeerPictures& getPeerPictures (bool photo, bool mostlyOpaque)
{
    static PeerPictures cache[2][2];
    PeerPictures& p = cache[photo ? 1 : 0][mostlyOpaque ? 1 : 0];

    if (p.base.empty())
    {
        const Pictures& ours = getPictures (photo, mostlyOpaque);
        p.width = ours.base->width;
        p.height = ours.base->height;
        p.base = toPremultipliedWords (*ours.base);
        p.layer = toPremultipliedWords (*ours.layer);
        p.output.resize (p.base.size());
    }

    return p;
}

/** pixman's OVER or MULTIPLY of the peer's layer into its output, in the row bands in force. */
void runPixman (PeerPictures& p, bool multiply)
{
    const int stride = p.width * 4;

    forEachRowBand (0, p.height, p.width, [&p, multiply, stride] (int first, int end)
    {
        const size_t start = (size_t) first * (size_t) p.width;
        pixman_image_t* source = pixman_image_create_bits (PIXMAN_a8r8g8b8, p.width, end - first, p.layer.data() + start, stride);
        pixman_image_t* destination = pixman_image_create_bits (PIXMAN_a8r8g8b8, p.width, end - first, p.output.data() + start, stride);
        pixman_image_composite32 (multiply ? PIXMAN_OP_MULTIPLY : PIXMAN_OP_OVER, source, nullptr, destination,
                                  0, 0, 0, 0, 0, 0, p.width, end - first);
        pixman_image_unref (source);
        pixman_image_unref (destination);
    });
}

void PixmanKernel (benchmark::State& state)
{
    const bool multiply = state.range (0) != 0;
    const bool photo = state.range (1) != 0;
    const bool mostlyOpaque = state.range (2) != 0;
    PeerPictures& p = const_cast<PeerPictures&> (getPeerPictures (photo, mostlyOpaque));
    const ScopedRowBandCount bands (getAllowedCores());

    for (auto _ : state)
    {
        state.PauseTiming();
        std::memcpy (p.output.data(), p.base.data(), p.base.size() * 4);
        state.ResumeTiming();

        runPixman (p, multiply);
        benchmark::DoNotOptimize (p.output.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * (int64_t) p.width * p.height);
    state.SetLabel (std::string (multiply ? "pixman MULTIPLY" : "pixman OVER") + " (premultiplied)"
                      + (photo ? ", 24 MP" : ", 1400x1400") + (mostlyOpaque ? ", mostly opaque" : ", mixed alpha"));
}

/** The straight-alpha over and pixman OVER taken in turn within each iteration, the side that goes first
    alternating, so that both see the same state of a machine whose speed drifts between repetitions; its
    time is the over's, and the counter "ratio" is pixman's total time over the over's (above 1, the over is
    faster). On a shared or virtual machine the kernels' own medians, measured seconds apart, drift by more
    than the difference between them.
*/
void OverAgainstPixman (benchmark::State& state)
{
    const bool photo = state.range (0) != 0;
    const Pictures& ours = getPictures (photo, false);
    PeerPictures& peer = const_cast<PeerPictures&> (getPeerPictures (photo, false));
    const ScopedRowBandCount bands (getAllowedCores());
    double oursSeconds = 0, peerSeconds = 0;
    bool oursFirst = true;

    // Each side starts from a fresh copy of its base; only its composite is timed.
    const auto timed = [] (auto&& prepare, auto&& composite)
    {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        composite();
        benchmark::ClobberMemory();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    };

    const auto timeOurs = [&]
    {
        return timed ([&ours] { std::memcpy (ours.output->pixels, ours.base->pixels, ours.base->getNumBytes()); },
                      [&ours] { SxImageRgbaBytes::compositeOver (*ours.output, *ours.layer); });
    };

    const auto timePeer = [&]
    {
        return timed ([&peer] { std::memcpy (peer.output.data(), peer.base.data(), peer.base.size() * 4); },
                      [&peer] { runPixman (peer, false); });
    };

    for (auto _ : state)
    {
        const double first = oursFirst ? timeOurs() : timePeer();
        const double second = oursFirst ? timePeer() : timeOurs();
        const double oursTime = oursFirst ? first : second;

        oursSeconds += oursTime;
        peerSeconds += oursFirst ? second : first;
        oursFirst = ! oursFirst;
        state.SetIterationTime (oursTime);
    }

    state.counters["ratio"] = oursSeconds > 0 ? peerSeconds / oursSeconds : 0.0;
    state.counters["pixman_ms"] = state.iterations() > 0 ? 1000.0 * peerSeconds / (double) state.iterations() : 0.0;
    state.SetItemsProcessed (state.iterations() * (int64_t) ours.base->width * ours.base->height);
    state.SetLabel (photo ? "over against pixman OVER, 24 MP, mixed alpha" : "over against pixman OVER, 1400x1400, mixed alpha");
}

void pixmanArguments (benchmark::internal::Benchmark* b)
{
    for (int multiply : { 0, 1 })
        for (int photo : { 1, 0 })
            for (int opaque : { 0, 1 })
                b->Args ({ multiply, photo, opaque });
}
#endif

void kernelArguments (benchmark::internal::Benchmark* b)
{
    for (int mode = 0; mode < sxNumBlendModes; ++mode)
        for (int photo : { 1, 0 })
            for (int opaque : { 0, 1 })
                b->Args ({ mode, photo, opaque });
}

} // namespace

BENCHMARK (Kernel)->Apply (kernelArguments)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (MemoryFloor)->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond)->UseRealTime();

#if GLINTWOOD_BENCH_PIXMAN
BENCHMARK (PixmanKernel)->Apply (pixmanArguments)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (OverAgainstPixman)->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond)->UseManualTime();
#endif
