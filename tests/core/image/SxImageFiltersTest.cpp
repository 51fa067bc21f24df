/*
 * Exercises the box blurs, the single-line passes, the Gaussian blur, the unsharp mask, the drop
 * shadow and the shared random number, mostly byte for byte. Expected values come from two
 * directions: arithmetic worked out here (window means, hand sums, traced pixels) and the
 * SxPlainFilters counterpart run on the same input. Comparing with both matters, since a mistake
 * shared by the fast and plain versions would pass a comparison of just those two. Loops over
 * `vector` build a VectorPaths object ahead of the filter calls and keep it alive through them, so
 * the same cases run with and without AVX2. The tests stand alone, except that the last one reads
 * the state of the process-wide random generator and needs nothing else to draw from it meanwhile.
 */
#include "core/image/SxImageFilters.h"
#include "core/image/SxPixelMath.h"
#include "tests/core/image/SxFilterTestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <thread>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace SxImageFiltersTestFile
{

using namespace FilterTestImages;

namespace
{
    /** Checks every pixel of a blurred colour picture against the window mean of the source. maxError 0
        asks for the exact mean.
    */
    void expectWindowMeans (const SxImageRgbaBytes& source, const SxImageRgbaBytes& blurred, int r, int maxError)
    {
        // The pictures may differ in size, so the check covers their common area. Each picture is
        // still indexed with its own row length: the source through the stride given to
        // WindowMeans, the result through blurred.width.
        const int w = std::min (source.width, blurred.width), h = std::min (source.height, blurred.height);

        for (int c = 0; c < 4; ++c)
        {
            // One table for each channel: row stride in bytes, then the step of 4 from pixel to
            // pixel, then the channel's byte offset. Passing w and h rather than the source's size
            // keeps pixels outside the common area out of the means.
            WindowMeans means (source.pixels, (size_t) source.width * 4, 4, c, w, h);
            int worst = 0;

            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    const int got = blurred.pixels[((size_t) y * (size_t) blurred.width + (size_t) x) * 4 + (size_t) c];
                    const int error = std::abs (got - means.mean (x, y, r));
                    // The assertion runs just when the error grows, not for each pixel, which
                    // keeps the large pictures quick. An error of 0 does not get here, so a
                    // maxError of 0 fails at the first wrong byte.
                    if (error > worst)
                    {
                        worst = error;
                        // A fatal assertion in a helper leaves the helper but not the test that
                        // called it, so the caller still goes on to its comparison with the plain
                        // result.
                        ASSERT_LE (worst, maxError) << "r " << r << " at " << x << ", " << y << " channel " << c;
                    }
                }
        }
    }

    // The mask version indexes both buffers with the source's width, so it needs two masks of
    // equal size, unlike the colour version above.
    void expectWindowMeans (const SxImageAlphaByte& source, const SxImageAlphaByte& blurred, int r, int maxError)
    {
        WindowMeans means (source.pixels, (size_t) source.width, 1, 0, source.width, source.height);

        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x)
                ASSERT_LE (std::abs (blurred.pixels[(size_t) y * (size_t) source.width + (size_t) x] - means.mean (x, y, r)),
                           maxError) << "r " << r << " at " << x << ", " << y;
    }

    // Channel 0 is the lowest byte of the pixel value: channelOf (0x11223344, 1) is 0x33.
    int channelOf (std::uint32_t p, int c)  { return (int) ((p >> (8 * c)) & 0xff); }

    // Puts v into all four channels, alpha included: grey (28) is 0x1c1c1c1c. v has to lie in
    // 0..255, as a larger value would carry into the next channel.
    std::uint32_t grey (int v)              { return (std::uint32_t) v * 0x01010101u; }
}

//==============================================================================
// Box blurs against the window mean.

TEST (SxBoxBlur, ColourBlurIsTheExactWindowMeanUpToRadius50)
{
    struct Case { int width, height; float radius; };
    // The window radius is the given one rounded to the nearest whole number: 0.5 and 1.0 both
    // give 1, and 2.4 gives 2. The 5 x 3 picture with radius 12 and the single pixel have windows
    // larger than the picture, so the mean has to divide by the pixels that really lie inside.
    const Case cases[] = { { 37, 23, 0.5f }, { 37, 23, 1.0f }, { 64, 9, 2.4f }, { 101, 67, 7.0f },
                           { 131, 97, 50.0f }, { 19, 140, 50.0f }, { 5, 3, 12.0f }, { 1, 1, 3.0f },
                           { 613, 411, 50.0f } };

    for (const auto& c : cases)
    {
        SxImageRgbaBytes source (c.width, c.height), fast (c.width, c.height), plain (c.width, c.height);
        fillRandom (source, c.width * 1000 + c.height);

        boxBlurRgba (source, fast, c.radius);
        SxPlainFilters::boxBlurRgba (source, plain, c.radius);

        const int r = (int) (c.radius + 0.5f);
        // The mean is checked before the comparison with the plain filter, so the output tells
        // whether the fast result is wrong in itself or merely differs from the plain one.
        expectWindowMeans (source, fast, r, 0);
        EXPECT_TRUE (sameBytes (fast, plain)) << c.width << "x" << c.height << " r " << r << ": " << firstDifference (fast, plain);
    }
}

// The same claim for single-channel masks, which have their own blur. A null rectangle means that
// the whole mask is written, and the window check relies on that.
TEST (SxBoxBlur, MaskBlurIsTheExactWindowMeanUpToRadius50)
{
    struct Case { int width, height; float radius; };
    const Case cases[] = { { 37, 23, 1.0f }, { 64, 9, 2.4f }, { 101, 67, 7.0f }, { 131, 97, 50.0f },
                           { 3, 200, 4.0f }, { 1, 1, 3.0f }, { 811, 405, 13.0f } };

    for (const auto& c : cases)
    {
        SxImageAlphaByte source (c.width, c.height), fast (c.width, c.height), plain (c.width, c.height);
        fillRandom (source, c.width * 7 + c.height);

        boxBlurAlpha (source, fast, nullptr, c.radius);
        SxPlainFilters::boxBlurAlpha (source, plain, nullptr, c.radius);

        expectWindowMeans (source, fast, (int) (c.radius + 0.5f), 0);
        EXPECT_TRUE (sameBytes (fast, plain)) << c.width << "x" << c.height;
    }
}

TEST (SxBoxBlur, LargeRadiiStayWithinOneOfTheMeanAndMatchThePlainSumsExactly)
{
    // Past r = 127 the float row sums are no longer whole numbers; the fast path must round them exactly
    // as the plain running sums do.
    for (float radius : { 300.0f, 820.0f })
    {
        SxImageRgbaBytes source (907, 533), fast (907, 533), plain (907, 533);
        fillRandom (source, (juce::int64) radius);

        boxBlurRgba (source, fast, radius);
        SxPlainFilters::boxBlurRgba (source, plain, radius);

        // One level of error is allowed here because the mean is truncated: a float sum that is
        // too small by a trace turns 100 into 99.9999 and so into 99. The comparison with the
        // plain filter that follows stays exact.
        expectWindowMeans (source, fast, (int) (radius + 0.5f), 1);
        EXPECT_TRUE (sameBytes (fast, plain)) << "radius " << radius << ": " << firstDifference (fast, plain);

        SxImageAlphaByte mask (1201, 397), fastMask (1201, 397), plainMask (1201, 397);
        fillRandom (mask, 5);
        boxBlurAlpha (mask, fastMask, nullptr, radius);
        SxPlainFilters::boxBlurAlpha (mask, plainMask, nullptr, radius);

        expectWindowMeans (mask, fastMask, (int) (radius + 0.5f), 1);
        EXPECT_TRUE (sameBytes (fastMask, plainMask)) << "radius " << radius;
    }
}

TEST (SxBoxBlur, PicturesTallerThanExactColumnSumsKeepFloatColumns)
{
    // Past 65793 rows a column sum can leave the whole numbers a float holds exactly, so the fast path keeps
    // float column sums there; they must round exactly as the plain ones.
    for (float radius : { 3.0f, 40000.0f })
    {
        // A float holds the whole numbers up to 2^24 = 16777216, and 65793 x 255 = 16777215, so
        // 70001 rows lie past the limit. Radius 40000 lets the window at row 35000 take in all the
        // rows, while radius 3 sums at most 7 of them; the pair covers tall pictures with both
        // large and small sums.
        SxImageRgbaBytes source (3, 70001), fast (3, 70001), plain (3, 70001);
        fillRandom (source, 97);
        boxBlurRgba (source, fast, radius);
        SxPlainFilters::boxBlurRgba (source, plain, radius);
        EXPECT_TRUE (sameBytes (fast, plain)) << radius << ": " << firstDifference (fast, plain);

        SxImageAlphaByte mask (2, 70001), fastMask (2, 70001), plainMask (2, 70001);
        fillRandom (mask, 98);
        boxBlurAlpha (mask, fastMask, nullptr, radius);
        SxPlainFilters::boxBlurAlpha (mask, plainMask, nullptr, radius);
        EXPECT_TRUE (sameBytes (fastMask, plainMask)) << radius;
    }
}

TEST (SxBoxBlur, RadiusBelowHalfCopiesAndHalfAlreadyBlurs)
{
    SxImageRgbaBytes source (29, 17), blurred (29, 17);
    fillRandom (source, 3);

    // 0.4 + 0.5 truncates to a window radius of 0, whose mean is the pixel itself; 0.5 + 0.5 gives
    // 1, the smallest real blur.
    boxBlurRgba (source, blurred, 0.4f);
    EXPECT_TRUE (sameBytes (source, blurred));

    boxBlurRgba (source, blurred, 0.5f);
    // Without this check a blur that merely copied at 0.5 would be reported just as a wrong mean
    // below.
    EXPECT_FALSE (sameBytes (source, blurred));
    expectWindowMeans (source, blurred, 1, 0);

    // The copying case is also run with source and destination being the same picture, where the
    // pixels must simply stay as they are.
    SxImageRgbaBytes same (source);
    boxBlurRgba (same, same, 0.4f);
    EXPECT_TRUE (sameBytes (source, same));
}

TEST (SxBoxBlur, SingleWhitePixelSpreadsIntoItsNeighbours)
{
    // The test depends on a new picture starting out as zeros, since a single pixel is set.
    SxImageRgbaBytes image (5, 5), blurred (5, 5);
    image.setPixel (0xffffffffu, 2, 2);
    boxBlurRgba (image, blurred, 1.0f);

    // Nine pixels share the white one: 255 / 9 = 28.33, stored as 28. Pixels two or more steps
    // away have windows that miss it and stay 0.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ (blurred.getPixel (x, y), std::abs (x - 2) <= 1 && std::abs (y - 2) <= 1 ? grey (28) : 0u) << x << ", " << y;

    SxImageRgbaBytes corner (5, 5);
    corner.setPixel (0xffffffffu, 0, 0);
    boxBlurRgba (corner, blurred, 1.0f);

    // At the border the window shrinks and the divisor with it. The corner averages 2 x 2 pixels,
    // 255 / 4 = 63.75, stored as 63, so the fraction is dropped and not rounded. Its neighbour
    // averages 3 x 2, 255 / 6 = 42.5, stored as 42.
    EXPECT_EQ (blurred.getPixel (0, 0), grey (63));
    EXPECT_EQ (blurred.getPixel (1, 0), grey (42));
    EXPECT_EQ (blurred.getPixel (0, 1), grey (42));
    EXPECT_EQ (blurred.getPixel (1, 1), grey (28));
    EXPECT_EQ (blurred.getPixel (2, 0), 0u);
}

TEST (SxBoxBlur, DifferentSizesBlurTheirCommonAreaOnly)
{
    // The common area is 25 x 12, its width set by the destination and its height by the source,
    // so neither picture contains the other.
    SxImageRgbaBytes source (40, 12), destination (25, 30);
    fillRandom (source, 11);
    fillRandom (destination, 12);
    const SxImageRgbaBytes before (destination);

    boxBlurRgba (source, destination, 3.0f);

    // Expected values come from blurring a source that was cropped first. This catches a blur that
    // lets source columns 25 and up leak into the windows near the right edge.
    SxImageRgbaBytes common (25, 12);
    // The rows are copied one at a time because the two pictures have different row lengths, 40
    // and 25 pixels.
    for (int y = 0; y < 12; ++y)
        std::memcpy (common.getLinePointer (y), source.getLinePointer (y), 25 * 4);
    SxImageRgbaBytes expected (25, 12);
    boxBlurRgba (common, expected, 3.0f);

    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 25; ++x)
            ASSERT_EQ (destination.getPixel (x, y), y < 12 ? expected.getPixel (x, y) : before.getPixel (x, y)) << x << ", " << y;

    SxImageAlphaByte mask (40, 12), smaller (25, 30);
    fillRandom (mask, 13);
    // 7 marks pixels that have not been written; rows 12 to 29 lie below the source and have to
    // keep it.
    std::memset (smaller.pixels, 7, smaller.getNumBytes());
    boxBlurAlpha (mask, smaller, nullptr, 3.0f);
    for (int y = 12; y < 30; ++y)
        for (int x = 0; x < 25; ++x)
            ASSERT_EQ (smaller.pixels[y * 25 + x], 7);
}

// In place, an output pixel overwrites an input that later windows still need, so the blur has to
// hold on to the original values for as long as a window can reach them. Radius 200 makes that
// reach nearly the whole picture.
TEST (SxBoxBlur, SameBufferGivesTheSameBytesAsASeparateOne)
{
    for (float radius : { 1.0f, 6.0f, 200.0f })
    {
        SxImageRgbaBytes source (203, 151), separate (203, 151);
        fillRandom (source, 21);
        SxImageRgbaBytes inPlace (source);

        boxBlurRgba (source, separate, radius);
        boxBlurRgba (inPlace, inPlace, radius);
        EXPECT_TRUE (sameBytes (separate, inPlace)) << radius;

        SxImageAlphaByte mask (203, 151), maskSeparate (203, 151), maskInPlace (203, 151);
        fillRandom (mask, 22);
        std::memcpy (maskInPlace.pixels, mask.pixels, mask.getNumBytes());
        boxBlurAlpha (mask, maskSeparate, nullptr, radius);
        boxBlurAlpha (maskInPlace, maskInPlace, nullptr, radius);
        EXPECT_TRUE (sameBytes (maskSeparate, maskInPlace)) << radius;
    }
}

TEST (SxBoxBlur, MaskRectWritesOnlyItsPixelsWhileWindowsReachOutside)
{
    // The four ints are the pixels expected to be written, with both edges included and
    // coordinates truncated: 10.7 to 40.9 covers columns 10 to 40. An all-zero rectangle therefore
    // still writes one pixel, (0, 0), and a right edge of 500 ends at column 88, the last one.
    struct Case { SxRect rect; int left, top, right, bottom; };
    const Case cases[] = {
        { { 10.7f, 5.2f, 40.9f, 30.0f }, 10, 5, 40, 30 },
        { { 0.0f, 0.0f, 0.0f, 0.0f }, 0, 0, 0, 0 },
        { { -20.0f, -3.0f, 500.0f, 8.0f }, 0, 0, 88, 8 },      // edges outside the mask are clipped, not written
        { { 30.0f, 20.0f, 10.0f, 50.0f }, 30, 20, 10, 50 },     // inverted: nothing is written
    };

    for (const auto& c : cases)
    {
        SxImageAlphaByte source (89, 61), fast (89, 61), plain (89, 61);
        fillRandom (source, 31);
        // Both outputs start as 3, so a write outside the rectangle shows up, and the byte
        // comparison at the end also covers the untouched area.
        std::memset (fast.pixels, 3, fast.getNumBytes());
        std::memset (plain.pixels, 3, plain.getNumBytes());

        boxBlurAlpha (source, fast, &c.rect, 4.0f);
        SxPlainFilters::boxBlurAlpha (source, plain, &c.rect, 4.0f);

        // The means are taken over the whole mask: the rectangle limits what is written, not what
        // is read. A pixel on its edge still averages source pixels beyond it.
        WindowMeans means (source.pixels, 89, 1, 0, 89, 61);
        for (int y = 0; y < 61; ++y)
            for (int x = 0; x < 89; ++x)
            {
                const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                ASSERT_EQ (fast.pixels[y * 89 + x], inside ? means.mean (x, y, 4) : 3) << x << ", " << y;
            }
        EXPECT_TRUE (sameBytes (fast, plain));
    }
}

TEST (SxBoxBlur, MaskRadiusBelowOneCopies)
{
    SxImageAlphaByte source (13, 7), blurred (13, 7);
    fillRandom (source, 41);
    boxBlurAlpha (source, blurred, nullptr, 0.9f);
    EXPECT_TRUE (sameBytes (source, blurred));
}

TEST (SxBoxBlur, NonFiniteRadiiAreSafe)
{
    SxImageRgbaBytes source (31, 17), blurred (31, 17);
    fillRandom (source, 43);

    // NaN and infinity have no int value, and converting them is undefined in C++, so such radii
    // must be settled before the window radius is worked out. NaN is expected to leave a plain
    // copy.
    boxBlurRgba (source, blurred, std::nanf (""));
    EXPECT_TRUE (sameBytes (source, blurred));

    // An endless radius averages the whole picture, as any radius past its larger side does.
    SxImageRgbaBytes whole (31, 17);
    boxBlurRgba (source, blurred, INFINITY);
    // 31 is the picture's larger side, so the window covers the whole picture from every pixel,
    // even from a corner.
    boxBlurRgba (source, whole, 31.0f);
    EXPECT_TRUE (sameBytes (whole, blurred));
}

//==============================================================================
// Division of runningBoxPass.

TEST (SxBoxDivision, ReciprocalDivisionIsExactForEverySumThatCanOccur)
{
    // floor ((sum + count / 2 + 0.5) x fl (1 / count)) only ever grows with sum, as floor ((sum + count / 2) /
    // count) does, and never falls below it; so it is exact on a whole run of sums giving quotient q as soon
    // as it is exact at the last sum of that run. That leaves 256 checks a count.
    for (int count = 1; count <= SxBoxDivision::maxCount; ++count)
    {
        const float reciprocal = SxBoxDivision::reciprocal (count);
        const int maxSum = 255 * count;

        for (int q = 0; q <= 256; ++q)
        {
            // The last sum whose rounded quotient is q, and the first whose is q + 1.
            const long long lastOfRun = (long long) (q + 1) * count - count / 2 - 1;
            // The two sums on either side of a step. For count 5 and q 0 they are 2 and 3: (2 + 2)
            // / 5 = 0 and (3 + 2) / 5 = 1. The first catches a quotient that steps up too early,
            // the second one that steps up too late.
            for (long long sum : { lastOfRun, lastOfRun + 1 })
            {
                // The highest runs go past the largest possible sum: for count 5 and q 255 the run
                // ends at 1277, but the sum cannot exceed 1275. That is why maxSum itself is
                // checked separately after the loop.
                if (sum >= 0 && sum <= maxSum)
                {
                    ASSERT_EQ (SxBoxDivision::divide ((int) sum, count, reciprocal), (int) ((sum + count / 2) / count))
                        << "sum " << sum << " count " << count;
                }
            }
        }

        ASSERT_EQ (SxBoxDivision::divide (0, count, reciprocal), 0);
        ASSERT_EQ (SxBoxDivision::divide (maxSum, count, reciprocal), 255);
    }
}

//==============================================================================
// Line passes.

TEST (SxRunningBoxPass, WindowsFollowWidthAndOffset)
{
    struct Case { int width, offset, before, after; };   // the window is j - before .. j + after
    // An odd width is centred whatever the offset. An even width cannot be centred: offset -1
    // gives it the extra pixel after j, offset 1 the extra pixel before j. Widths 60 and 61 are
    // longer than the line of 47 pixels, so their windows are cut off at one end or both.
    const Case cases[] = { { 5, 0, 2, 2 }, { 5, 1, 2, 2 }, { 1, 0, 0, 0 }, { 4, -1, 1, 2 }, { 4, 1, 2, 1 },
                           { 2, -1, 0, 1 }, { 2, 1, 1, 0 }, { 60, -1, 29, 30 }, { 61, 0, 30, 30 } };

    std::vector<std::uint32_t> line (47);
    juce::Random random (51);
    for (auto& p : line)
        p = (std::uint32_t) random.nextInt();

    for (const auto& c : cases)
    {
        std::vector<std::uint32_t> fast (line.size()), plain (line.size());
        runningBoxPass (c.width, c.offset, line.data(), fast.data(), (int) line.size());
        SxPlainFilters::runningBoxPass (c.width, c.offset, line.data(), plain.data(), (int) line.size());
        EXPECT_EQ (fast, plain) << c.width << " " << c.offset;

        for (int j = 0; j < (int) line.size(); ++j)
            for (int ch = 0; ch < 4; ++ch)
            {
                // The expected value counts just the pixels that land on the line and rounds to
                // nearest, halves upwards: a sum of 7 over 2 pixels gives (7 + 1) / 2 = 4. The
                // two-dimensional box blur drops the fraction instead.
                int sum = 0, count = 0;
                for (int i = std::max (0, j - c.before); i <= std::min ((int) line.size() - 1, j + c.after); ++i, ++count)
                    sum += channelOf (line[(size_t) i], ch);
                ASSERT_EQ (channelOf (fast[(size_t) j], ch), (sum + count / 2) / count) << c.width << " " << c.offset << " at " << j;
            }
    }
}

TEST (SxRunningBoxPass, EvenWidthWithoutOffsetLeavesTheOutputUntouched)
{
    const std::vector<std::uint32_t> line (20, grey (90));
    for (auto pass : { &runningBoxPass, &SxPlainFilters::runningBoxPass })
        for (int width : { 4, 0, -3 })
        {
            std::vector<std::uint32_t> out (20, 0xdeadbeefu);
            // Width 4 is refused because its offset is 0. Widths 0 and -3 get offset 1, one that
            // an even width accepts, so it must be the width itself that stops them.
            pass (width, width == 4 ? 0 : 1, line.data(), out.data(), 20);
            EXPECT_EQ (out, std::vector<std::uint32_t> (20, 0xdeadbeefu)) << width;
        }
}

TEST (SxGaussianKernel, SumsToOneSymmetricAndOddAtEveryRadius)
{
    for (double radius : { 0.0, 0.65, 1.0, 3.3, 9.99, -2.0 })
    {
        const auto kernel = makeGaussianKernel (radius);
        const int n = (int) kernel.size();
        // The spread is |radius| + 1, so radius 0 still gives a real kernel: 2 x 1 - 0.5 = 1.5,
        // rounded up to 2, makes 5 taps. The sign does not matter, which the radius -2 checks.
        const double s = std::abs (radius) + 1.0;

        EXPECT_EQ (n, (int) std::ceil (2.0 * s - 0.5) * 2 + 1) << radius;
        EXPECT_NEAR (std::accumulate (kernel.begin(), kernel.end(), 0.0), 1.0, 1e-12) << radius;
        for (int k = 0; k < n; ++k)
        {
            EXPECT_EQ (kernel[(size_t) k], kernel[(size_t) (n - 1 - k)]);
            // The taps must rise strictly up to the middle one; together with the symmetry check
            // this makes them fall again after it.
            if (k > 0 && k <= n / 2)
            {
                EXPECT_LT (kernel[(size_t) (k - 1)], kernel[(size_t) k]);
            }
        }
    }

    // The size rule worked through: 2 x 1.65 - 0.5 = 2.8, rounded up to 3, and 3 x 2 + 1 = 7.
    EXPECT_EQ (makeGaussianKernel (0.65).size(), 7u);
}

TEST (SxConvolveLine, LinesShorterThanTheKernelRenormalise)
{
    const auto kernel = makeGaussianKernel (2.0);   // 13 taps
    const int n = (int) kernel.size();

    // A flat short line stays flat only if the weights used are renormalised.
    for (auto convolve : { &convolveLine, &SxPlainFilters::convolveLine })
    {
        const std::vector<std::uint32_t> flat (3, grey (200));
        std::vector<std::uint32_t> out (3);
        convolve (kernel.data(), n, flat.data(), out.data(), 3);
        EXPECT_EQ (out, flat);

        // Two pixels: each output is the mean of both weighted by the taps that land, divided by their sum.
        const std::vector<std::uint32_t> two { grey (0), grey (255) };
        std::vector<std::uint32_t> pair (2);
        convolve (kernel.data(), n, two.data(), pair.data(), 2);
        // On a line of two pixels just two taps land: the middle one on the pixel itself and the
        // one beside it on the other. For pixel 0, which is black, the white neighbour counts with
        // the side tap, so the result is 255 x side / (centre + side), rounded to nearest.
        const double centre = kernel[(size_t) (n / 2)], side = kernel[(size_t) (n / 2 + 1)];
        EXPECT_EQ (channelOf (pair[0], 1), (int) (255.0 * side / (centre + side) + 0.5));
        EXPECT_EQ (channelOf (pair[1], 1), (int) (255.0 * centre / (centre + side) + 0.5));
    }
}

TEST (SxConvolveLine, FastLineEqualsPlainLine)
{
    std::vector<std::uint32_t> line (301);
    juce::Random random (61);
    for (auto& p : line)
        p = (std::uint32_t) random.nextInt();

    for (bool vector : { true, false })
    for (double radius : { 0.65, 4.0, 9.5 })
    {
        // Has to be built before the calls it governs and outlive them, hence a named object at
        // the top of the loop body.
        const VectorPaths paths (vector);
        const auto kernel = makeGaussianKernel (radius);
        // The kernels have 7, 21 and 43 taps, so the lengths cover lines shorter than a kernel,
        // one pixel longer than the largest, and much longer.
        for (int length : { 1, 5, 44, 301 })
        {
            std::vector<std::uint32_t> fast ((size_t) length), plain ((size_t) length);
            convolveLine (kernel.data(), (int) kernel.size(), line.data(), fast.data(), length);
            SxPlainFilters::convolveLine (kernel.data(), (int) kernel.size(), line.data(), plain.data(), length);
            EXPECT_EQ (fast, plain) << radius << " " << length;
        }
    }
}

//==============================================================================
// Gaussian blur.

namespace
{
    /** The blur built by hand from the line passes: rows, then columns. */
    SxImageRgbaBytes blurByLines (const SxImageRgbaBytes& source, double radius)
    {
        SxImageRgbaBytes out (source);
        const int w = source.width, h = source.height;
        // The line buffers serve rows and columns alike, so they are as long as the larger side.
        std::vector<std::uint32_t> a ((size_t) std::max (w, h)), b (a.size()), c (a.size());

        // Blurs the line held in a and leaves the result in c. The box passes also use a and b as
        // scratch, so a must be filled again before each call.
        auto blur = [&] (int length)
        {
            if (radius < 10.0)
            {
                const auto kernel = makeGaussianKernel (radius);
                convolveLine (kernel.data(), (int) kernel.size(), a.data(), c.data(), length);
                return;
            }
            const int d = getGaussianBoxWidth (radius);
            if (d % 2 == 1)
            {
                // Three centred passes. Reading and writing swap between a and b, so no pass
                // writes over the line it is reading.
                runningBoxPass (d, 0, a.data(), b.data(), length);
                runningBoxPass (d, 0, b.data(), a.data(), length);
                runningBoxPass (d, 0, a.data(), c.data(), length);
            }
            else
            {
                // An even width leans to one side, so the second pass leans the other way to
                // cancel the shift. With d = 30 the first window is j - 14 .. j + 15 and the
                // second j - 15 .. j + 14, together 29 pixels either way. The third pass has the
                // odd width 31 and needs no offset.
                runningBoxPass (d, -1, a.data(), b.data(), length);
                runningBoxPass (d, 1, b.data(), a.data(), length);
                runningBoxPass (d + 1, 0, a.data(), c.data(), length);
            }
        };

        // Rows are written back before the columns are read, so the columns work on blurred rows.
        // Each pass rounds to bytes, so doing the columns first could give different bytes.
        for (int y = 0; y < h; ++y)
        {
            std::memcpy (a.data(), out.getLinePointer (y), (size_t) w * 4);
            blur (w);
            std::memcpy (out.getLinePointer (y), c.data(), (size_t) w * 4);
        }
        for (int x = 0; x < w; ++x)
        {
            // The passes want neighbouring pixels side by side in memory, so a column is gathered
            // into a, blurred, and scattered back from c.
            getImageColumn (out, a.data(), x);
            blur (h);
            setImageColumn (out, c.data(), x);
        }
        return out;
    }
}

TEST (SxGaussianBlur, AmountZeroKeepsThePictureAndMinusOneIsThePlainBlur)
{
    // The radii reach all three routes of blurByLines: 0.65 and 2 use the kernel, 12 gives box
    // width 23 (odd) and 31 gives 58 (even).
    for (double radius : { 0.65, 2.0, 12.0, 31.0 })
    {
        SxImageRgbaBytes source (83, 57), out (83, 57);
        fillRandom (source, 71);

        gaussianBlur (out, source, radius, 0.0);
        EXPECT_TRUE (sameBytes (out, source)) << radius;

        // Both results fit source + amount x (source - blur): amount 0 leaves the source, and -1
        // cancels it and leaves the blur alone. This is what lets the blur be compared directly
        // with the passes.
        gaussianBlur (out, source, radius, -1.0);
        const SxImageRgbaBytes expected = blurByLines (source, radius);
        EXPECT_TRUE (sameBytes (out, expected)) << radius << ": " << firstDifference (out, expected);
    }
}

TEST (SxGaussianBlur, FlatPictureStaysFlatOnBothSidesOfRadius10)
{
    // 9.99 and 10.0 sit on either side of the switch from kernel to boxes. Amount 3 magnifies any
    // difference between source and blur, so weights that do not add up to one show more clearly.
    // At radius 60 the box is wider than the picture.
    for (double radius : { 0.65, 3.0, 9.99, 10.0, 25.0, 60.0 })
        for (double amount : { -1.0, 0.65, 3.0 })
        {
            SxImageRgbaBytes flat (71, 45), out (71, 45);
            flat.fill (makeSxPixel (200, 13, 140, 255));
            gaussianBlur (out, flat, radius, amount);
            EXPECT_TRUE (sameBytes (out, flat)) << radius << " " << amount << ": " << firstDifference (out, flat);
        }
}

TEST (SxGaussianBlur, BoxWidthFollowsTheThreeBoxRule)
{
    EXPECT_EQ (getGaussianBoxWidth (10.0), 19);    // 3 x 10 x 2.5066 / 4 = 18.8
    EXPECT_EQ (getGaussianBoxWidth (16.0), 30);    // even: offsets -1, +1, then width 31
    // 3 x 200 x 2.5066 / 4 = 375.99 gives 376, so the width is rounded to nearest and not
    // truncated; radius 16 shows the other direction, 30.08 giving 30.
    EXPECT_EQ (getGaussianBoxWidth (200.0), 376);
}

TEST (SxGaussianBlur, FastEqualsPlainOnRandomPictures)
{
    struct Case { int width, height; double radius, amount; };
    // The small pictures matter as much as the large ones: radius 3 has 17 taps against sides of 7
    // and 5, and the 1 x 9 picture has rows of a single pixel. An amount of -0.5 stops halfway
    // between source and blur.
    const Case cases[] = { { 97, 61, 0.65, 0.65 }, { 97, 61, 2.5, -1.0 }, { 301, 77, 9.99, 1.7 },
                           { 301, 77, 10.0, -1.0 }, { 150, 211, 16.0, 0.4 }, { 129, 33, 200.0, -1.0 },
                           { 7, 5, 3.0, 2.0 }, { 1, 9, 40.0, -0.5 }, { 421, 333, 0.65, 0.65 } };

    for (bool vector : { true, false })
    for (const auto& c : cases)
        for (bool inPlace : { false, true })
        {
            const VectorPaths paths (vector);
            SxImageRgbaBytes source (c.width, c.height);
            fillRandom (source, c.width + c.height);
            SxImageRgbaBytes fast (source), plain (source);

            if (inPlace)
            {
                // The destination comes first here, while the box blurs take the source first.
                // With both pictures of the same type, swapping them compiles without complaint.
                gaussianBlur (fast, fast, c.radius, c.amount);
                SxPlainFilters::gaussianBlur (plain, plain, c.radius, c.amount);
            }
            else
            {
                gaussianBlur (fast, source, c.radius, c.amount);
                SxPlainFilters::gaussianBlur (plain, source, c.radius, c.amount);
            }

            EXPECT_TRUE (sameBytes (fast, plain)) << c.width << "x" << c.height << " radius " << c.radius
                                                 << (inPlace ? " in place" : "") << (vector ? "" : " without AVX2")
                                                 << ": " << firstDifference (fast, plain);
        }
}

TEST (SxGaussianBlur, OddRadiiAreSafe)
{
    SxImageRgbaBytes source (23, 19), out (23, 19);
    fillRandom (source, 81);

    // Amount -1 asks for the pure blur, so getting the source back shows that a NaN radius skips
    // the blur altogether.
    gaussianBlur (out, source, std::nan (""), -1.0);
    EXPECT_TRUE (sameBytes (out, source));

    // Huge radii average the whole line, like any width past twice its length.
    SxImageRgbaBytes huge (23, 19), large (23, 19);
    // 1e300 does not fit an int, so the box width has to be bounded before it is converted. Radius
    // 1000 gives a width of about 1880 for lines of 23 and 19 pixels, so its passes already
    // average the whole line.
    gaussianBlur (huge, source, 1.0e300, -1.0);
    gaussianBlur (large, source, 1000.0, -1.0);
    EXPECT_TRUE (sameBytes (huge, large));

    // Far below -10 the sampled kernel would grow without bound; the box passes of |radius| run instead.
    SxImageRgbaBytes negative (23, 19), positive (23, 19);
    // By the kernel size rule tested above, this radius would ask for about 4 x 10^9 taps. Testing
    // just for radius < 10 would send it that way, since it is negative.
    gaussianBlur (negative, source, -1.0e9, -1.0);
    gaussianBlur (positive, source, 1.0e9, -1.0);
    EXPECT_TRUE (sameBytes (negative, positive));
}

//==============================================================================
// Unsharp mask.

TEST (SxUnsharpMask, FlatPictureIsUnchanged)
{
    SxImageRgbaBytes flat (64, 48), out (64, 48);
    flat.fill (makeSxPixel (255, 90, 10, 200));
    // The box radius is 1.75 times the given one: 0.2 gives 0.35, too small to blur, 1.0 gives
    // 1.75 and so window radius 2, and 109.6 gives 191.8, past the 127 up to which the float row
    // sums are whole numbers. The mean of a flat picture must come out exact in all three.
    for (double radius : { 0.2, 1.0, 109.6 })
    {
        applyUnsharpMask (out, flat, radius, 2.5);
        EXPECT_TRUE (sameBytes (out, flat)) << radius;
    }
}

TEST (SxUnsharpMask, EdgeOvershootsByTheAmountClampedWithAlphaTreatedAlike)
{
    // Left half (alpha, colour) = 100, right half 200; a box radius of 1.75 x 1 = r 2.
    SxImageRgbaBytes edge (20, 5), out (20, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 20; ++x)
            edge.setPixel (grey (x < 10 ? 100 : 200), x, y);

    applyUnsharpMask (out, edge, 1.0, 0.5);
    // Column 9: window of columns 7..11 holds three 100s and two 200s, mean 140; 100 + 0.5 x (100 - 140) = 80.
    // Column 10: mean 160; 200 + 0.5 x 40 = 220. Far from the edge nothing moves.
    EXPECT_EQ (out.getPixel (9, 2), grey (80));
    EXPECT_EQ (out.getPixel (10, 2), grey (220));
    // The window of columns 6..10 has four 100s and one 200: 600 / 5 = 120, and 100 + 0.5 x (100 -
    // 120) = 90. The rows are all alike, so the vertical part of the window changes nothing.
    EXPECT_EQ (out.getPixel (8, 2), grey (90));      // mean 120
    EXPECT_EQ (out.getPixel (0, 2), grey (100));
    EXPECT_EQ (out.getPixel (19, 2), grey (200));

    applyUnsharpMask (out, edge, 1.0, 5.0);
    EXPECT_EQ (out.getPixel (9, 2), grey (0));       // 100 - 200, clamped
    EXPECT_EQ (out.getPixel (10, 2), grey (255));    // 200 + 200, clamped
}

TEST (SxUnsharpMask, InPlaceEqualsSeparateAndFastEqualsPlain)
{
    struct Case { int width, height; double radius, amount; };
    // Radius 0.1 is too small to blur, so source and blur are equal and the amount has no effect.
    // 469 gives a box radius of 820.75, wider than the picture, and a negative amount moves the
    // picture towards its blur instead of away from it.
    const Case cases[] = { { 97, 61, 1.37 * 80, 0.8 }, { 613, 411, 4.0, 1.5 }, { 33, 21, 0.1, 0.7 },
                           { 301, 199, 469.0, 2.0 }, { 8, 300, 3.0, -0.5 } };

    for (bool vector : { true, false })
    for (const auto& c : cases)
    {
        const VectorPaths paths (vector);
        SxImageRgbaBytes source (c.width, c.height), separate (c.width, c.height), plain (c.width, c.height);
        fillRandom (source, c.width * 3 + c.height);
        SxImageRgbaBytes inPlace (source), plainInPlace (source);

        applyUnsharpMask (separate, source, c.radius, c.amount);
        // In place, the blur must not destroy the source, because each result needs the original
        // pixel as well as its mean.
        applyUnsharpMask (inPlace, inPlace, c.radius, c.amount);
        SxPlainFilters::applyUnsharpMask (plain, source, c.radius, c.amount);
        SxPlainFilters::applyUnsharpMask (plainInPlace, plainInPlace, c.radius, c.amount);

        EXPECT_TRUE (sameBytes (separate, inPlace)) << c.width << "x" << c.height;
        EXPECT_TRUE (sameBytes (separate, plain)) << c.width << "x" << c.height << ": " << firstDifference (separate, plain);
        EXPECT_TRUE (sameBytes (plain, plainInPlace));
    }
}

//==============================================================================
// Drop shadow.

TEST (SxDropShadow, OpaquePictureWithoutOffsetIsUnchanged)
{
    SxImageRgbaBytes image (57, 31);
    fillRandom (image, 91);
    // Alpha is the first byte of each pixel. Making it 255 leaves no room for a shadow: the part
    // that shows through is scaled by 255 - alpha = 0.
    for (size_t i = 0; i < image.getNumBytes(); i += 4)
        image.pixels[i] = 255;
    const SxImageRgbaBytes before (image);

    addDropShadow (image, makeSxPixel (200, 0, 0, 0), 12.0f, 0.0f, 0.0f);
    EXPECT_TRUE (sameBytes (image, before));

    SxPlainFilters::addDropShadow (image, makeSxPixel (200, 0, 0, 0), 12.0f, 0.0f, 0.0f);
    EXPECT_TRUE (sameBytes (image, before));
}

TEST (SxDropShadow, TransparentPicturePaintsTheBlurredSilhouetteInTheShadowColour)
{
    // An opaque block on a transparent picture; the shadow colour's alpha is the shadow's opacity.
    SxImageRgbaBytes image (60, 40);
    SxRect block { 20.0f, 10.0f, 34.0f, 24.0f };
    image.fillRect (block, makeSxPixel (255, 10, 200, 30));
    const SxImageRgbaBytes before (image);
    const SxPixel colour = makeSxPixel (153, 40, 50, 60);

    addDropShadow (image, colour, 8.0f, 0.0f, 0.0f);

    // The silhouette: the alpha plane's window means (r = trunc (4 + 0.5) = 4), taken twice.
    std::vector<std::uint8_t> alpha (60 * 40), once (60 * 40), twice (60 * 40);
    for (int i = 0; i < 60 * 40; ++i)
        alpha[(size_t) i] = before.pixels[i * 4];
    // Two blurs, each stored as bytes in between. The second has to start from the rounded values
    // of the first, or its means could be off by one.
    WindowMeans first (alpha.data(), 60, 1, 0, 60, 40);
    for (int i = 0; i < 60 * 40; ++i)
        once[(size_t) i] = (std::uint8_t) first.mean (i % 60, i / 60, 4);
    WindowMeans second (once.data(), 60, 1, 0, 60, 40);
    for (int i = 0; i < 60 * 40; ++i)
        twice[(size_t) i] = (std::uint8_t) second.mean (i % 60, i / 60, 4);

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
        {
            // The filled rectangle includes its right and bottom edges, so the block is 15 x 15
            // pixels. Being opaque, it hides the shadow beneath it.
            const bool inBlock = x >= 20 && x <= 34 && y >= 10 && y <= 24;
            // Outside the block the pixel is pure shadow: a mask value of 100 at opacity 153 gives
            // alpha 15300 / 255 = 60. Where the mask is 0, as at (0, 0), the alpha is 0 but the
            // shadow's colour bytes are still expected, so such a pixel is not left as plain 0.
            const SxPixel expected = inBlock ? before.getPixel (x, y)
                                             : makeSxPixel ((std::uint8_t) div255 (twice[(size_t) (y * 60 + x)] * 153), 40, 50, 60);
            ASSERT_EQ (image.getPixel (x, y), expected) << x << ", " << y;
        }
}

TEST (SxDropShadow, OffsetMovesTheShadowByWholePixels)
{
    SxImageRgbaBytes still (50, 50), moved (50, 50);
    SxRect block { 15.0f, 15.0f, 30.0f, 30.0f };
    still.fillRect (block, makeSxPixel (255, 255, 255, 255));
    SxRect sameBlock = block;
    moved.fillRect (sameBlock, makeSxPixel (255, 255, 255, 255));

    addDropShadow (still, makeSxPixel (255, 0, 0, 0), 6.0f, 0.0f, 0.0f);
    addDropShadow (moved, makeSxPixel (255, 0, 0, 0), 6.0f, 3.9f, -2.9f);   // trunc: (3, -2)

    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
        {
            const bool inBlock = x >= 15 && x <= 30 && y >= 15 && y <= 30;
            // The place in the unshifted picture whose shadow should appear at (x, y). -2.9
            // truncates towards zero to -2; rounding down would give -3 and move the shadow one
            // row further.
            const int sx = x - 3, sy = y + 2;
            // Skips pixels that say nothing about the shadow: those under the block in the moved
            // picture, those whose origin lies outside the picture, and those where the unshifted
            // picture shows its block instead of its shadow.
            if (inBlock || sx < 0 || sy >= 50 || (sx >= 15 && sx <= 30 && sy >= 15 && sy <= 30))
                continue;
            ASSERT_EQ (getSxPixelAlpha (moved.getPixel (x, y)), getSxPixelAlpha (still.getPixel (sx, sy))) << x << ", " << y;
        }

    // The strip the moved mask does not reach keeps its transparent pixels untouched.
    EXPECT_EQ (moved.getPixel (1, 20), 0u);
}

TEST (SxDropShadow, PartlyTransparentPixelsFollowTheDiv255Steps)
{
    // A uniform alpha of 128 blurs to a uniform mask of 128: s = div255 (128 x 255) = 128;
    // s' = div255 (128 x 127) = 64; n = 192; f = float (1 / 192).
    SxImageRgbaBytes image (9, 9);
    image.fill (makeSxPixel (128, 200, 100, 50));
    addDropShadow (image, makeSxPixel (255, 0, 0, 0), 4.0f, 0.0f, 0.0f);

    const float f = (float) (1.0 / 192);
    // 25600 is 200 x 128, the red value times the pixel's own alpha; a black shadow adds nothing
    // to it. Divided by the new alpha, 25600 / 192 = 133.33 and 12800 / 192 = 66.67, and both are
    // truncated, giving the 133 and 66 checked next.
    EXPECT_EQ (image.getPixel (4, 4), makeSxPixel (192, (std::uint8_t) (int) (25600.0f * f),
                                                   (std::uint8_t) (int) (12800.0f * f), (std::uint8_t) (int) (6400.0f * f)));
    EXPECT_EQ (image.getPixel (4, 4), makeSxPixel (192, 133, 66, 33));

    SxPixel p = makeSxPixel (77, 12, 240, 99);
    // The same step on a single pixel, with a full white shadow. 255 x 178 / 255 adds 178 to the
    // alpha of 77, making 255; red becomes (12 x 77 + 255 x 178) / 255 = 181.6, stored as 181.
    SxPlainFilters::putShadowUnder (reinterpret_cast<std::uint8_t*> (&p), 255, 255, 255, 255);
    const int under = div255 (255 * (255 - 77));
    EXPECT_EQ (getSxPixelAlpha (p), 77 + under);
    EXPECT_EQ (getSxPixelRed (p), (int) ((float) (12 * 77 + 255 * under) * (float) (1.0 / (77 + under))));
}

TEST (SxDropShadow, FastEqualsPlainOnRandomPictures)
{
    struct Case { int width, height; float radius, dx, dy; };
    // Among the edge cases, an offset of 12 moves the shadow wholly off a picture 10 pixels wide,
    // -0.5 truncates to no offset at all, and radius 0 leaves the silhouette unblurred.
    const Case cases[] = { { 97, 61, 8.0f, 0.0f, 0.0f }, { 613, 411, 40.0f, 7.5f, 12.2f }, { 33, 21, 1.5f, -3.0f, 2.0f },
                           { 301, 199, 300.0f, -40.9f, -0.5f }, { 10, 10, 5.0f, 12.0f, 0.0f }, { 64, 64, 0.0f, 1.0f, 1.0f } };

    for (bool vector : { true, false })
    for (const auto& c : cases)
    {
        const VectorPaths paths (vector);
        SxImageRgbaBytes fast (c.width, c.height);
        fillRandomWithTransparency (fast, c.width + 7 * c.height);
        // The shadow is painted into the picture it is given, so the copy for the plain filter has
        // to be taken before the fast one runs.
        SxImageRgbaBytes plain (fast);

        addDropShadow (fast, makeSxPixel (180, 20, 40, 60), c.radius, c.dx, c.dy);
        SxPlainFilters::addDropShadow (plain, makeSxPixel (180, 20, 40, 60), c.radius, c.dx, c.dy);
        EXPECT_TRUE (sameBytes (fast, plain)) << c.width << "x" << c.height << ": " << firstDifference (fast, plain);
    }
}

//==============================================================================
// Shared random number.

TEST (SxRandomFloat, ThreadsDrawingAtOnceShareOneSequenceWithoutRacing)
{
    // Unserialised, two threads reading the seed at once draw the same value and the sequence skips;
    // with the lock the values drawn by all threads together are exactly the sequence's next values.
    constexpr int threads = 8, draws = 100000;
    // Must be read before any worker starts: from this seed the test later rebuilds the values
    // that the workers are about to draw.
    const juce::int64 seed = juce::Random::getSystemRandom().getSeed();   // the shared generator cannot be reseeded

    // Sized in full before the threads start, so each worker fills its own inner vector and the
    // outer one does not move under them.
    std::vector<std::vector<float>> drawn (threads);
    std::vector<std::thread> workers;
    std::atomic<int> ready { 0 };
    for (int t = 0; t < threads; ++t)
        workers.emplace_back ([&drawn, &ready, t]
        {
            // Memory is reserved before the thread reports ready, so no allocation slows the
            // drawing loop and makes the threads overlap less.
            drawn[(size_t) t].reserve (draws);
            ++ready;
            while (ready.load() < threads) {}   // all start drawing together
            for (int i = 0; i < draws; ++i)
                drawn[(size_t) t].push_back (getRandomFloat());
        });
    // All workers must have finished before drawn is read, and before the locals they refer to go
    // out of scope.
    for (auto& w : workers)
        w.join();

    std::vector<float> all;
    for (const auto& d : drawn)
        all.insert (all.end(), d.begin(), d.end());

    for (float v : all)
        ASSERT_TRUE (v >= 0.0f && v < 1.0f) << v;

    juce::Random sequence (seed);
    std::vector<float> expected;
    for (int i = 0; i < threads * draws; ++i)
        expected.push_back (sequence.nextFloat());

    // Which thread gets which value changes from run to run, so both lists are sorted before they
    // are compared. Repeated values are kept, so one drawn twice in place of another still makes
    // the lists differ.
    std::sort (all.begin(), all.end());
    std::sort (expected.begin(), expected.end());
    EXPECT_TRUE (all == expected);
}

} // namespace SxImageFiltersTestFile
