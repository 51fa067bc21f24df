// Blend kernels and the straight-alpha over on a 24-megapixel photo and a 1400 x 1400 working picture.
// items_per_second counts pixels. Run from a Release build:
//   ./bench/bench_blendmodes --benchmark_filter=Kernel
#include <benchmark/benchmark.h>

#include "core/image/SxBlendModes.h"

#include <cstring>
#include <memory>
#include <random>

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

void kernelArguments (benchmark::internal::Benchmark* b)
{
    for (int mode = 0; mode < sxNumBlendModes; ++mode)
        for (int photo : { 1, 0 })
            for (int opaque : { 0, 1 })
                b->Args ({ mode, photo, opaque });
}

} // namespace

BENCHMARK (Kernel)->Apply (kernelArguments)->Unit (benchmark::kMillisecond)->UseRealTime();
