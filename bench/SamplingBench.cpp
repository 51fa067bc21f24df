// Resampling, tiling, masked composites, flattening, alpha multiplication and the mask copy on
// 24-megapixel photos and 1400-pixel working pictures. items_per_second counts pixels (output pixels for
// the scaling operations unless the label says input). Run from a Release build:
//   ./bench/bench_sampling
#include <benchmark/benchmark.h>

#include "core/image/SxAlphaResample.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"

#include <cstring>
#include <memory>
#include <random>

namespace
{

constexpr int photoWidth = 6000, photoHeight = 4000;

// Fills the picture with random words whose low byte is then replaced to get the wanted mix of
// alpha values. The fixed seed gives the same pixels on every run.
std::unique_ptr<SxImageRgbaBytes> makePicture (int width, int height, bool mostlyOpaque, unsigned seed)
{
    auto image = std::make_unique<SxImageRgbaBytes> (width, height);
    std::mt19937 random (seed);
    auto* words = reinterpret_cast<std::uint32_t*> (image->pixels);

    for (size_t i = 0; i < (size_t) width * (size_t) height; ++i)
    {
        std::uint32_t v = random();
        // The top five bits give 0 to 31. Mostly opaque: only pick 0, one in 32, gets a varied low
        // byte. Mixed: a quarter get 0, a quarter 255 and half a varied value. For v = 0x90123456
        // pick is 18, so the word becomes 0x901234ff when mostly opaque and 0x90123434 when mixed.
        const std::uint32_t pick = v >> 27;
        // Clears the low byte so that the OR below sets it exactly. The varied value comes from
        // the second byte, which this mask leaves alone.
        v &= 0xffffff00u;
        if (mostlyOpaque)
            v |= pick == 0 ? (v >> 8) & 0xff : 255;
        else
            v |= pick < 8 ? 0 : (pick < 16 ? 255 : (v >> 8) & 0xff);
        words[i] = v;
    }

    return image;
}

std::unique_ptr<SxImageAlphaByte> makeMask (int width, int height, unsigned seed)
{
    auto mask = std::make_unique<SxImageAlphaByte> (width, height);
    std::mt19937 random (seed);
    for (size_t i = 0; i < mask->getNumBytes(); ++i)
    {
        const std::uint32_t v = random();
        // Three bits give 0 to 7: a quarter of the mask is 0, a quarter 255, and half takes the
        // low byte of v. 0xa1b2c37f gives pick 5 and so the value 127.
        const std::uint32_t pick = v >> 29;
        mask->pixels[i] = pick < 2 ? 0 : (pick < 4 ? 255 : (std::uint8_t) v);
    }
    return mask;
}

// Builds each of the two photos on first use and keeps it for later benchmarks. Callers fetch it
// before their timed loop, so the build isn't measured. The null check takes no lock, so call this
// from one thread at a time.
const SxImageRgbaBytes& getPhoto (bool mostlyOpaque)
{
    static std::unique_ptr<SxImageRgbaBytes> photos[2];
    auto& p = photos[mostlyOpaque ? 1 : 0];
    if (p == nullptr)
        p = makePicture (photoWidth, photoHeight, mostlyOpaque, mostlyOpaque ? 11 : 10);
    return *p;
}

// Its seed differs from those of getPhoto, so a composite never blends a picture with itself.
const SxImageRgbaBytes& getSecondPhoto()
{
    static auto p = makePicture (photoWidth, photoHeight, false, 12);
    return *p;
}

const SxImageAlphaByte& getPhotoMask()
{
    static auto m = makeMask (photoWidth, photoHeight, 13);
    return *m;
}

const char* alphaLabel (bool mostlyOpaque)     { return mostlyOpaque ? "mostly opaque" : "mixed alpha"; }

//==============================================================================
void ResampleBilinear (benchmark::State& state)
{
    const SxImageRgbaBytes& photo = getPhoto (false);
    SxImageRgbaBytes out (1400, 933);

    for (auto _ : state)
    {
        // The rectangles end at the last pixel's index, 1399 and 932 for a 1400 x 933 output. The
        // final argument selects the sampling: 1 here, 3 in ResampleAreaAverage, with everything
        // else equal.
        out.resampleFrom (photo, { 0, 0, photoWidth - 1, photoHeight - 1 }, { 0, 0, 1399, 932 }, 1);
        // Makes the compiler treat the output pixels as observed, so the writes can't be dropped.
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * 1400 * 933);
    state.SetLabel ("6000x4000 to 1400x933, output pixels");
}

void ResampleAreaAverage (benchmark::State& state)
{
    const SxImageRgbaBytes& photo = getPhoto (false);
    SxImageRgbaBytes out (1400, 933);

    for (auto _ : state)
    {
        out.resampleFrom (photo, { 0, 0, photoWidth - 1, photoHeight - 1 }, { 0, 0, 1399, 932 }, 3);
        benchmark::ClobberMemory();
    }

    // Counts the 24,000,000 input pixels, while ResampleBilinear counts 1,306,200 output pixels.
    // At equal times this one reports about 18 times the rate, so compare times instead.
    state.SetItemsProcessed (state.iterations() * (int64_t) photoWidth * photoHeight);
    state.SetLabel ("6000x4000 to 1400x933, input pixels");
}

/** In-place operations restore their buffer outside the timing. */
template <typename Operation>
void runInPlace (benchmark::State& state, const SxImageRgbaBytes& original, SxImageRgbaBytes& work, Operation&& operation)
{
    for (auto _ : state)
    {
        // The operation overwrites its own input, so without a fresh copy later iterations would
        // measure already processed pixels. The pause keeps that 96 MB copy out of the result.
        state.PauseTiming();
        // The byte count comes from the original, so work must be at least as large. Both are
        // photo-sized in every call here.
        std::memcpy (work.pixels, original.pixels, original.getNumBytes());
        state.ResumeTiming();

        operation();
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * (int64_t) original.width * original.height);
}

// One buffer shared by all the in-place benchmarks. Nothing carries over between them, since
// runInPlace overwrites it before each operation.
SxImageRgbaBytes& getWorkBuffer()
{
    static SxImageRgbaBytes work (photoWidth, photoHeight);
    return work;
}

void CompositeOverWithMask (benchmark::State& state)
{
    // Argument 0 takes the mixed-alpha destination, 1 the mostly opaque one; source and mask stay
    // the same.
    const bool opaque = state.range (0) != 0;
    SxImageRgbaBytes& work = getWorkBuffer();
    const SxImageRgbaBytes& source = getSecondPhoto();
    const SxImageAlphaByte& mask = getPhotoMask();
    runInPlace (state, getPhoto (opaque), work, [&] { work.compositeOverWithMask (source, mask); });
    state.SetLabel (std::string ("24 MP, destination ") + alphaLabel (opaque));
}

void FillColorThroughMask (benchmark::State& state)
{
    const bool opaque = state.range (0) != 0;
    SxImageRgbaBytes& work = getWorkBuffer();
    // The top byte is the alpha, 0xff or 0x80 (128). The colour bytes are equal, so the two cases
    // differ in alpha alone.
    const SxPixel colour = state.range (1) != 0 ? 0xff2080c0u : 0x802080c0u;
    const SxImageAlphaByte& mask = getPhotoMask();
    runInPlace (state, getPhoto (opaque), work, [&] { work.fillColorThroughMask (colour, mask); });
    state.SetLabel (std::string ("24 MP, ") + alphaLabel (opaque) + (state.range (1) != 0 ? ", opaque colour" : ", colour alpha 128"));
}

void FlattenOntoColor (benchmark::State& state)
{
    const bool opaque = state.range (0) != 0;
    SxImageRgbaBytes& work = getWorkBuffer();
    const SxImageRgbaBytes& photo = getPhoto (opaque);
    runInPlace (state, photo, work, [&] { work.flattenOntoColor (0xffffffffu); });
    state.SetLabel (std::string ("24 MP onto white, ") + alphaLabel (opaque));
}

void MultiplyAlphaBy (benchmark::State& state)
{
    SxImageRgbaBytes& work = getWorkBuffer();
    const SxImageRgbaBytes& other = getSecondPhoto();
    runInPlace (state, getPhoto (false), work, [&] { work.multiplyAlphaBy (other); });
    state.SetLabel ("24 MP");
}

void FillWithTiledImage (benchmark::State& state)
{
    // Static, so the runs at both scales tile the same texture and it is built only once.
    static auto texture = makePicture (512, 512, false, 14);
    SxImageRgbaBytes out (1400, 1400);
    // Benchmark arguments are integers, so the scale is passed in hundredths: 73 becomes 0.73.
    const float scale = (float) state.range (0) / 100.0f;

    for (auto _ : state)
    {
        out.fillWithTiledImage (*texture, scale);
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * 1400 * 1400);
    state.SetLabel ("1400x1400 from 512x512, scale " + std::to_string (scale));
}

void CopyImageRectBilinear (benchmark::State& state)
{
    SxImageAlphaByte out (1400, 933);
    const SxImageAlphaByte& mask = getPhotoMask();

    for (auto _ : state)
    {
        // Set up again in each iteration, so every call starts from the same rectangles whatever
        // it does with them.
        SxRect source { 0, 0, photoWidth - 1, photoHeight - 1 }, dest { 0, 0, 1399, 932 };
        copyImageRect (out, mask, source, dest, 1);
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * 1400 * 933);
    state.SetLabel ("mask 6000x4000 to 1400x933, output pixels");
}

void CopyImageRectBilinearEnlarge (benchmark::State& state)
{
    // The enlarging case: 700 to 1400 is exactly twice the width, and 466 to 933 slightly more
    // than twice the height.
    static auto small = makeMask (700, 466, 15);
    SxImageAlphaByte out (1400, 933);

    for (auto _ : state)
    {
        SxRect source { 0, 0, 699, 465 }, dest { 0, 0, 1399, 932 };
        copyImageRect (out, *small, source, dest, 1);
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * 1400 * 933);
    state.SetLabel ("mask 700x466 to 1400x933, output pixels");
}

} // namespace

// UseRealTime bases the rates on wall time, so work spread over several threads shows as a shorter
// run.
BENCHMARK (ResampleBilinear)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (ResampleAreaAverage)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (CompositeOverWithMask)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();
// Each pair is destination kind, then colour kind. The translucent colour is measured on the
// mixed-alpha photo only.
BENCHMARK (FillColorThroughMask)->Args ({ 0, 1 })->Args ({ 1, 1 })->Args ({ 0, 0 })->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (FlattenOntoColor)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (MultiplyAlphaBy)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (FillWithTiledImage)->Arg (100)->Arg (73)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (CopyImageRectBilinear)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (CopyImageRectBilinearEnlarge)->Unit (benchmark::kMillisecond)->UseRealTime();
