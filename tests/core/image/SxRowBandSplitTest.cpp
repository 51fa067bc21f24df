// The block copies, fills, resampling (nearest, bilinear, area average), tiling, masked and coloured overs
// and blends run their rows in bands: the bytes must be the same with one band and with seven, with the
// vector paths on and off.

#include "core/image/SxAlphaResample.h"
#include "core/image/SxBlendModes.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageFilters.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxParallelRows.h"

#include "SxFilterTestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace SxRowBandSplitTestFile
{

namespace
{
    using namespace FilterTestImages;

    // Deleter for the smart pointers below: it hands back the one reference a constructor or clone
    // gave, instead of calling delete on a reference-counted image.
    struct RowBandReleased
    {
        // A member template, so one deleter serves both the colour images and the masks.
        template <typename T>
        void operator() (T* image) const { image->release(); }
    };

    using Rgba = std::unique_ptr<SxImageRgbaBytes, RowBandReleased>;
    using Alpha = std::unique_ptr<SxImageAlphaByte, RowBandReleased>;

    // The tests rely on the same size and seed giving the same bytes in each call, as each
    // compared run builds its own picture.
    Rgba randomRgba (int width, int height, juce::int64 seed)
    {
        Rgba image (new SxImageRgbaBytes (width, height));
        fillRandomWithTransparency (*image, seed);
        return image;
    }

    Alpha randomAlpha (int width, int height, juce::int64 seed)
    {
        Alpha mask (new SxImageAlphaByte (width, height));
        fillRandom (*mask, seed);
        return mask;
    }

    /** What an operation leaves in a picture that starts as the random one of the seed. */
    Rgba runOnRgba (int width, int height, const std::function<void (SxImageRgbaBytes&)>& operation, int bands)
    {
        // Set before the picture is made, so the constructor also runs under this band count, and
        // held until the operation has returned.
        ScopedRowBandCount count (bands);
        // The seed is fixed, so two runs start from equal pictures. An operation that leaves some
        // pixels alone then still compares equal there, and a difference can only come from the
        // run itself.
        auto image = randomRgba (width, height, 77);
        operation (*image);
        return image;
    }

    // The mask counterpart of runOnRgba, with the same order of steps and its own fixed seed.
    Alpha runOnAlpha (int width, int height, const std::function<void (SxImageAlphaByte&)>& operation, int bands)
    {
        ScopedRowBandCount count (bands);
        auto mask = randomAlpha (width, height, 78);
        operation (*mask);
        return mask;
    }

    // One named operation, run several times on fresh pictures. The lambdas capture the test's
    // local images by reference, so a case must not outlive the test that builds it.
    struct RgbaCase
    {
        std::string name;
        std::function<void (SxImageRgbaBytes&)> operation;
    };

    // An odd size, so bands end mid-way and rows are not a multiple of the vector width.
    constexpr int width = 203, height = 157;
}

// Runs each operation on two equal pictures, once with one band and once with seven, and compares
// the results. The one-band result is the reference; no expected bytes are stored.
TEST (SxRowBandSplit, ColourKernelsGiveTheSameBytesWithOneBandOrSeven)
{
    // Much smaller than the 203 x 157 target, so tiling has to repeat it and the overlay case gets
    // a layer that cannot cover the picture.
    auto texture = randomRgba (37, 23, 3);
    auto source = randomRgba (width, height, 4);
    // Larger than the target in both directions, for the copies of unequal size and the reducing
    // resamples.
    auto bigSource = randomRgba (311, 263, 5);
    auto mask = randomAlpha (width, height, 6);
    // Lies inside the target on all four sides, so the bytes around it are compared too. Copied
    // within one picture to 3, 9, it overlaps its own source, where the order in which rows are
    // read and written matters.
    const SxRect region { 11.0f, 7.0f, 190.0f, 150.0f };

    // Each operation runs four times, for two path settings and two band counts, so it must change
    // only the image it is given and leave the shared sources as they were.
    const std::vector<RgbaCase> cases {
        { "clear", [] (SxImageRgbaBytes& image) { image.clear(); } },
        { "fill", [] (SxImageRgbaBytes& image) { image.fill (makeSxPixel (200, 10, 20, 30)); } },
        { "copyPixelsFrom same size", [&] (SxImageRgbaBytes& image) { image.copyPixelsFrom (*source); } },
        { "copyPixelsFrom larger", [&] (SxImageRgbaBytes& image) { image.copyPixelsFrom (*bigSource); } },
        { "copyRectFrom whole", [&] (SxImageRgbaBytes& image)
            { image.copyRectFrom (*source, { 0.0f, 0.0f, (float) width - 1, (float) height - 1 }, 0, 0); } },
        { "copyRectFrom part", [&] (SxImageRgbaBytes& image) { image.copyRectFrom (*bigSource, region, 5, 3); } },
        { "copyRectFrom itself", [&] (SxImageRgbaBytes& image) { image.copyRectFrom (image, region, 3, 9); } },
        { "clone", [] (SxImageRgbaBytes& image)
            { Rgba copy (SxImageRgbaBytes::clone (image)); image.fill (0); image.copyPixelsFrom (*copy); } },
        { "fillWithTiledImage", [&] (SxImageRgbaBytes& image) { image.fillWithTiledImage (*texture, 0.37f); } },
        { "resampleFrom nearest", [&] (SxImageRgbaBytes& image)
            { image.resampleFrom (*bigSource, { 0.0f, 0.0f, 310.0f, 262.0f }, { -20.0f, 4.0f, 180.0f, 170.0f }, 0); } },
        { "resampleFrom bilinear", [&] (SxImageRgbaBytes& image)
            { image.resampleFrom (*texture, { 0.0f, 0.0f, 36.0f, 22.0f }, { -30.0f, -12.0f, 230.0f, 140.0f }, 1); } },
        { "resampleFrom area", [&] (SxImageRgbaBytes& image)
            { image.resampleFrom (*bigSource, { -4.0f, 0.0f, 310.0f, 262.0f }, { -7.0f, 3.0f, 150.0f, 120.0f }, 3); } },
        { "resize area", [] (SxImageRgbaBytes& image) { image.resize (97, 61, 3); } },
        { "compositeOverWithMask", [&] (SxImageRgbaBytes& image) { image.compositeOverWithMask (*source, *mask, &region); } },
        { "fillColorThroughMask", [&] (SxImageRgbaBytes& image)
            { image.fillColorThroughMask (makeSxPixel (180, 250, 40, 90), *mask, nullptr); } },
        { "compositeOver", [&] (SxImageRgbaBytes& image) { SxImageRgbaBytes::compositeOver (image, *source); } },
        { "compositeOver region", [&] (SxImageRgbaBytes& image) { image.compositeOver (*source, &region); } },
        { "multiply", [&] (SxImageRgbaBytes& image) { blendMultiply (image, image, *source); } },
        { "screen into another output", [&] (SxImageRgbaBytes& image)
            { auto base = randomRgba (width, height, 9); blendScreen (image, *base, *source, &region); } },
        { "overlay with a smaller layer", [&] (SxImageRgbaBytes& image) { blendOverlay (image, image, *texture); } },
        { "lighten", [&] (SxImageRgbaBytes& image) { blendLighten (image, image, *source, 1.0f); } },
    };

    for (bool vectors : { true, false })
    {
        // Covers both band runs of a case, so pictures are only compared with others made under
        // the same path setting.
        VectorPaths paths (vectors);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name + (vectors ? ", vector paths" : ", plain paths"));
            const auto one = runOnRgba (width, height, c.operation, 1);
            // 157 rows do not divide by seven (7 x 22 = 154, with 3 left over), so the bands
            // cannot all be the same height.
            const auto seven = runOnRgba (width, height, c.operation, 7);
            // Compared as text so that a failure prints what differs; an empty string means no
            // difference.
            EXPECT_EQ (firstDifference (*one, *seven), "");
            EXPECT_TRUE (sameBytes (*one, *seven));
        }
    }
}

TEST (SxRowBandSplit, MaskCopiesGiveTheSameBytesWithOneBandOrSeven)
{
    auto source = randomAlpha (97, 61, 11);
    auto bigSource = randomAlpha (509, 401, 12);

    for (int mode = 0; mode <= 4; ++mode)
    {
        // The destination below spans 211 x 151 pixels, counting both edges: the 97 x 61 source is
        // enlarged to it and the 509 x 401 one reduced.
        for (const bool enlarging : { true, false })
        {
            SCOPED_TRACE ("mode " + std::to_string (mode) + (enlarging ? ", enlarging" : ", reducing"));
            const auto& from = enlarging ? *source : *bigSource;

            const auto operation = [&] (SxImageAlphaByte& mask)
            {
                // Both rectangles are built anew in each call, so the second run starts from the
                // same values whatever the copy does with them.
                SxRect sourceRect { 0.0f, 0.0f, (float) from.width - 1, (float) from.height - 1 };
                // Runs from -3 to 207 across a mask whose columns are 0 to 202, so it must be
                // clipped left and right. Its rows, 2 to 152, leave some at the top and bottom
                // outside.
                SxRect destRect { -3.0f, 2.0f, (float) width + 4, (float) height - 5 };
                copyImageRect (mask, from, sourceRect, destRect, mode);
            };

            const auto one = runOnAlpha (width, height, operation, 1);
            const auto seven = runOnAlpha (width, height, operation, 7);
            EXPECT_TRUE (sameBytes (*one, *seven));
        }
    }

    // Equal extents: the block copy, and a new mask's zeroed bytes.
    const auto copy = [&] (SxImageAlphaByte& mask)
    {
        // Spans 10 to 212 by 10 to 166, the same extent as the destination and well inside the 509
        // x 401 source. The offset makes source and destination rows differ.
        SxRect sourceRect { 10.0f, 10.0f, 10.0f + width - 1, 10.0f + height - 1 };
        SxRect destRect { 0.0f, 0.0f, (float) width - 1, (float) height - 1 };
        copyImageRect (mask, *bigSource, sourceRect, destRect, 1);
    };
    // The temporary masks live until the whole statement ends, so they can be dereferenced here
    // without being held in variables.
    EXPECT_TRUE (sameBytes (*runOnAlpha (width, height, copy, 1), *runOnAlpha (width, height, copy, 7)));

    // Must come before the two constructors below, so that their buffers are set up under seven
    // bands.
    ScopedRowBandCount seven (7);
    const Alpha fresh (new SxImageAlphaByte (width, height));
    // All 203 x 157 = 31871 bytes must be zero; a band left out would lower the count. The cast
    // matches the signed result of std::count.
    EXPECT_EQ (std::count (fresh->pixels, fresh->pixels + fresh->getNumBytes(), 0), (long) fresh->getNumBytes());
    const Rgba freshColour (new SxImageRgbaBytes (width, height));
    EXPECT_EQ (std::count (freshColour->pixels, freshColour->pixels + freshColour->getNumBytes(), 0),
               (long) freshColour->getNumBytes());
}

TEST (SxRowBandSplit, ByteBlocksCoverEveryByteOnce)
{
    // Nothing, a single byte, both sides of 65536, a short tail of 3 bytes after seven full
    // stretches (458755 in all), and far more stretches than bands.
    for (const size_t bytes : { (size_t) 0, (size_t) 1, (size_t) 65535, (size_t) 65536, (size_t) 65537,
                                (size_t) 7 * 65536 + 3, (size_t) 40 * 65536 })
    {
        for (const int bands : { 0, 1, 3, 7 })
        {
            ScopedRowBandCount count (bands);
            // One counter for each byte. The blocks may run on different threads without a lock,
            // because blocks that do not overlap never touch the same counter.
            std::vector<std::uint8_t> seen (bytes, 0);
            std::vector<std::uint8_t> source (bytes);

            for (size_t i = 0; i < bytes; ++i)
                source[i] = (std::uint8_t) (i * 31 + 7);

            forEachByteBlock (bytes, [&] (size_t offset, size_t length)
            {
                for (size_t i = offset; i < offset + length; ++i)
                    ++seen[i];
            });
            // Counts the ones: a missed byte stays 0 and a byte covered twice becomes 2, so either
            // makes the total fall short. For 0 bytes the expected total is 0.
            EXPECT_EQ (std::count (seen.begin(), seen.end(), 1), (long) bytes) << bytes << " bytes, " << bands;

            std::vector<std::uint8_t> copy (bytes, 0);
            // With 0 bytes both vectors are empty and data() may be null, so the call has to
            // accept a zero size.
            copyBytesInBands (copy.data(), source.data(), bytes);
            EXPECT_TRUE (copy == source);

            // Comes after the comparison with the source because it overwrites the copied bytes.
            fillBytesInBands (copy.data(), 0x5a, bytes);
            EXPECT_EQ (std::count (copy.begin(), copy.end(), 0x5a), (long) bytes);
        }
    }
}

TEST (SxRowBandSplit, NestedAndConcurrentCallsCoverEveryRowOnce)
{
    // Callers on several threads at once, each with bands that split rows again inside them, and more
    // bands than the machine has cores: every row is visited exactly once per call and every call returns.
    constexpr int rows = 301, callers = 4, rounds = 20;
    // 301 x 3 = 903 counters for each caller, sized before any thread starts, so nothing is
    // reallocated while the threads write.
    std::vector<std::vector<int>> visits (callers, std::vector<int> ((size_t) rows * 3, 0));
    std::vector<std::thread> threads;

    for (int c = 0; c < callers; ++c)
    {
        // The caller's number is captured by value, since the loop changes it while the threads
        // run. The counters are captured by reference and outlive the threads, which are joined
        // below.
        threads.emplace_back ([&visits, c]
        {
            auto& seen = visits[(size_t) c];

            for (int round = 0; round < rounds; ++round)
            {
                // Passes 0 in every third round and otherwise 5 to 15, for example 6 in round 1,
                // 15 in round 10 and 5 in round 11, so callers keep changing how they split.
                const ScopedRowBandCount count (round % 3 == 0 ? 0 : 5 + round % 11);

                forEachRowBand (0, rows, 1 << 16, [&seen] (int first, int end)
                {
                    for (int row = first; row < end; ++row)
                        forEachRowBand (0, 3, 1 << 20, [&seen, row] (int a, int b)
                        {
                            // Row and inner index together pick a counter of their own, up to 300
                            // x 3 + 2 = 902, so bands on different threads can count without a
                            // lock.
                            for (int k = a; k < b; ++k)
                                ++seen[(size_t) row * 3 + (size_t) k];
                        });
                });
            }
        });
    }

    // Joining makes the threads' writes visible to the checks below. A call that never returned
    // would hang the test here.
    for (auto& thread : threads)
        thread.join();

    // Each counter must have reached 20, one for each round; the caller's number is printed on
    // failure.
    for (int c = 0; c < callers; ++c)
        EXPECT_EQ (std::count (visits[(size_t) c].begin(), visits[(size_t) c].end(), rounds), (long) rows * 3) << c;
}

TEST (SxRowBandSplitThreads, FiltersAndKernelsFromThreeCallersOnSevenBandsGiveTheOneBandBytes)
{
    // Three callers at once, each splitting its rows into seven bands run by the shared helper threads: the
    // blurs, the shadow, sharpening, resampling, masked overs and blends give the bytes of one band.
    auto source = randomRgba (width, height, 21);
    auto texture = randomRgba (37, 23, 22);
    auto mask = randomAlpha (width, height, 23);
    const SxRect region { 11.0f, 7.0f, 190.0f, 150.0f };

    // Shared by all the threads, so operations may only read the captured sources; each run writes
    // to a picture of its own.
    const std::vector<RgbaCase> cases {
        { "gaussianBlur kernel", [&] (SxImageRgbaBytes& image) { gaussianBlur (image, *source, 4.5, -1.0); } },
        { "gaussianBlur boxes", [&] (SxImageRgbaBytes& image) { gaussianBlur (image, *source, 14.0, -1.0); } },
        { "boxBlurRgba", [&] (SxImageRgbaBytes& image) { boxBlurRgba (*source, image, 5.0f); } },
        { "addDropShadow", [] (SxImageRgbaBytes& image)
            { addDropShadow (image, makeSxPixel (160, 10, 20, 30), 6.0f, 3.0f, 4.0f); } },
        { "applyUnsharpMask", [&] (SxImageRgbaBytes& image) { applyUnsharpMask (image, *source, 3.0, 0.8); } },
        { "resampleFrom bilinear", [&] (SxImageRgbaBytes& image)
            { image.resampleFrom (*texture, { 0.0f, 0.0f, 36.0f, 22.0f }, { -30.0f, -12.0f, 230.0f, 140.0f }, 1); } },
        { "compositeOverWithMask", [&] (SxImageRgbaBytes& image) { image.compositeOverWithMask (*source, *mask, &region); } },
        { "overlay with a smaller layer", [&] (SxImageRgbaBytes& image) { blendOverlay (image, image, *texture); } },
    };

    // Made on this thread before the callers start, so the reference involves neither several
    // bands nor competing callers. It keeps the order of the cases, so one index serves both.
    std::vector<Rgba> oneBand;
    for (const auto& c : cases)
        oneBand.push_back (runOnRgba (width, height, c.operation, 1));

    constexpr int callers = 3;
    // A slot for each caller and case, allocated beforehand so that threads write without a lock.
    // They only store text; the checks wait until all have been joined.
    std::vector<std::vector<std::string>> differences (callers, std::vector<std::string> (cases.size()));
    std::vector<std::thread> threads;

    for (int caller = 0; caller < callers; ++caller)
        threads.emplace_back ([&, caller]
        {
            for (size_t i = 0; i < cases.size(); ++i)
            {
                const auto sevenBands = runOnRgba (width, height, cases[i].operation, 7);
                // The seven-band picture is passed first, the other way round from the first test,
                // which matters when reading the message.
                differences[(size_t) caller][i] = firstDifference (*sevenBands, *oneBand[i]);
            }
        });

    for (auto& thread : threads)
        thread.join();

    for (int caller = 0; caller < callers; ++caller)
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ (differences[(size_t) caller][i], "") << cases[i].name << ", caller " << caller;
}

} // namespace SxRowBandSplitTestFile
