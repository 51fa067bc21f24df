// The fast row conversions give exactly the plain formulas, for every (colour, alpha) pair.
#include "core/image/JucePixelConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    // Every (c, a) pair, 65,536 pixels: red is c, green and blue are other values, so that a channel
    // taken from the wrong place shows.
    int greenOf (int c)     { return (c + 85) & 255; }
    // The offsets 85 and 170 wrap at 256, so the three channels differ for every c: c = 100 gives
    // 100, 185 and 14. Each channel also runs through all 256 values, so each meets every alpha.
    int blueOf (int c)      { return (c + 170) & 255; }

    // Pixel a * 256 + c holds the pair (c, a). With alphaFirst the bytes are alpha, red, green,
    // blue; otherwise blue, green, red, alpha.
    std::vector<std::uint8_t> makeAllPairs (bool alphaFirst)
    {
        std::vector<std::uint8_t> pixels;
        pixels.reserve (256 * 256 * 4);
        for (int a = 0; a < 256; ++a)
            for (int c = 0; c < 256; ++c)
            {
                const auto r = (std::uint8_t) c, g = (std::uint8_t) greenOf (c), b = (std::uint8_t) blueOf (c);
                if (alphaFirst)
                    pixels.insert (pixels.end(), { (std::uint8_t) a, r, g, b });
                else
                    pixels.insert (pixels.end(), { b, g, r, (std::uint8_t) a });
            }
        return pixels;
    }

    // Written out again from the definitions, not from the header's helpers.
    int referenceTruncated (int c, int a)   { float f = (float) a / 255.0f; return (int) std::trunc ((float) c * f); }
    // Adds 127 and divides by 256, not 255, so 255 at alpha 255 gives 65152 >> 8 = 254.
    int referenceRounded (int c, int a)     { return a == 0 ? 0 : (c * a + 127) >> 8; }
    // Alpha 0 is answered first to avoid a division by zero. The limit catches colours above their
    // alpha: 200 at alpha 100 would be 510 and becomes 255, while 50 gives 127.
    int referenceUnpremultiplied (int c, int a) { return a == 0 ? 0 : (a == 255 ? c : std::min (255, c * 255 / a)); }
}

TEST (JucePixelConversion, PlainFormulasMatchTheirDefinitions)
{
    // Settles the header's single-value formulas first, because the kernel test below takes them
    // as its reference. ASSERT stops at the first wrong pair instead of reporting thousands.
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
        {
            ASSERT_EQ (premultiplyTruncated (c, a), referenceTruncated (c, a)) << c << ", " << a;
            ASSERT_EQ (premultiplyRounded (c, a), referenceRounded (c, a)) << c << ", " << a;
            ASSERT_EQ (unpremultiplyTruncated (c, a), referenceUnpremultiplied (c, a)) << c << ", " << a;
        }
}

TEST (JucePixelConversion, EveryKernelMatchesThePlainFormulasForAllPairs)
{
    const auto straight = makeAllPairs (true);
    // Includes pairs whose colour exceeds their alpha, which real premultiplied pixels don't have,
    // so the limit to 255 is tested in every kernel as well.
    const auto premultiplied = makeAllPairs (false);
    std::vector<std::uint8_t> out (straight.size());

    // Without this the loop could skip every kernel and pass without testing anything.
    ASSERT_TRUE (isPixelKernelAvailable (PixelKernel::plain));

    for (auto kernel : { PixelKernel::plain, PixelKernel::sse2, PixelKernel::avx2 })
    {
        // The vector kernels are tested only where they are reported as available, so the test
        // also passes on a machine without them.
        if (! isPixelKernelAvailable (kernel))
            continue;

        const auto name = kernel == PixelKernel::plain ? "plain" : (kernel == PixelKernel::sse2 ? "SSE2" : "AVX2");
        // Adds the kernel's name to each failure message raised in this pass of the loop.
        SCOPED_TRACE (name);

        // Straight alpha, red, green, blue in; JUCE's blue, green, red, alpha out.
        const auto checkPremultiplied = [&] (const char* formulaName, auto formula)
        {
            // A failed ASSERT in here leaves only the lambda, so the test goes on with the next
            // conversion.
            for (std::size_t i = 0; i < 65536; ++i)
            {
                const int a = straight[i * 4], c = straight[i * 4 + 1];
                ASSERT_EQ (out[i * 4], formula (blueOf (c), a)) << formulaName << " blue of " << c << ", " << a;
                ASSERT_EQ (out[i * 4 + 1], formula (greenOf (c), a)) << formulaName << " green of " << c << ", " << a;
                ASSERT_EQ (out[i * 4 + 2], formula (c, a)) << formulaName << " red " << c << ", " << a;
                ASSERT_EQ (out[i * 4 + 3], a) << formulaName;
            }
        };

        convertStraightToJuceTruncated (straight.data(), out.data(), 65536, kernel);
        // Must follow its conversion directly, since the next one overwrites the same output
        // buffer.
        checkPremultiplied ("truncated", premultiplyTruncated);

        convertStraightToJuceRounded (straight.data(), out.data(), 65536, kernel);
        checkPremultiplied ("rounded", premultiplyRounded);

        // In place, as convertToJuceImageInPlace uses it.
        auto inPlace = straight;
        convertStraightToJuceTruncated (inPlace.data(), inPlace.data(), 65536, kernel);
        // Converts again because the buffer holds the rounded result by now.
        convertStraightToJuceTruncated (straight.data(), out.data(), 65536, kernel);
        ASSERT_EQ (inPlace, out);

        // JUCE's blue, green, red, alpha in; straight alpha, red, green, blue out.
        convertJuceToStraight (premultiplied.data(), out.data(), 65536, kernel);
        for (std::size_t i = 0; i < 65536; ++i)
        {
            // In this layout red is byte 2 and alpha byte 3; in the output alpha comes first.
            const int c = premultiplied[i * 4 + 2], a = premultiplied[i * 4 + 3];
            ASSERT_EQ (out[i * 4], a);
            ASSERT_EQ (out[i * 4 + 1], unpremultiplyTruncated (c, a)) << "red " << c << ", " << a;
            ASSERT_EQ (out[i * 4 + 2], unpremultiplyTruncated (greenOf (c), a)) << "green of " << c << ", " << a;
            ASSERT_EQ (out[i * 4 + 3], unpremultiplyTruncated (blueOf (c), a)) << "blue of " << c << ", " << a;
        }
    }
}

TEST (JucePixelConversion, DefaultKernelsMatchThePlainOne)
{
    const auto straight = makeAllPairs (true);
    std::vector<std::uint8_t> fast (straight.size()), plain (straight.size());

    // Leaves out the kernel argument, so the default choice is what gets compared with the plain
    // kernel.
    convertStraightToJuceTruncated (straight.data(), fast.data(), 65536);
    convertStraightToJuceTruncated (straight.data(), plain.data(), 65536, PixelKernel::plain);
    EXPECT_EQ (fast, plain);

    convertStraightToJuceRounded (straight.data(), fast.data(), 65536);
    convertStraightToJuceRounded (straight.data(), plain.data(), 65536, PixelKernel::plain);
    EXPECT_EQ (fast, plain);

    // The alpha-first bytes serve as JUCE pixels here, with byte 3 taken as alpha. That is fine
    // because only the two outputs are compared with each other.
    convertJuceToStraight (straight.data(), fast.data(), 65536);
    convertJuceToStraight (straight.data(), plain.data(), 65536, PixelKernel::plain);
    EXPECT_EQ (fast, plain);
}

TEST (JucePixelConversion, OddCountsUseTheSameFormulasForTheLastPixels)
{
    // Fifteen pixels: the vector steps take the first eight or twelve, the plain formulas the rest. Pixel
    // k + 8 repeats pixel k, so any difference between the two shows.
    std::vector<std::uint8_t> straight;
    for (int k = 0; k < 15; ++k)
    {
        const int j = k % 8;
        straight.insert (straight.end(), { (std::uint8_t) (j * 37), (std::uint8_t) (250 - j), (std::uint8_t) (j * 29), (std::uint8_t) (j * 11 + 3) });
    }
    std::vector<std::uint8_t> out (straight.size());

    // The plus sign turns each lambda into a plain function pointer, giving the list one element
    // type. The wrappers also let the default kernel argument apply, which a pointer to the
    // conversion itself would not.
    for (auto convert : { +[] (const std::uint8_t* s, std::uint8_t* d, std::size_t n) { convertStraightToJuceTruncated (s, d, n); },
                          +[] (const std::uint8_t* s, std::uint8_t* d, std::size_t n) { convertStraightToJuceRounded (s, d, n); },
                          +[] (const std::uint8_t* s, std::uint8_t* d, std::size_t n) { convertJuceToStraight (s, d, n); } })
    {
        convert (straight.data(), out.data(), 15);
        // Pixels 8 to 14 are compared with 0 to 6; pixel 7 has no partner among fifteen.
        for (int k = 0; k < 7; ++k)
            for (int b = 0; b < 4; ++b)
                EXPECT_EQ (out[(std::size_t) ((8 + k) * 4 + b)], out[(std::size_t) (k * 4 + b)]) << "pixel " << k + 8;
    }
}

TEST (JucePixelConversion, ChannelsAreReorderedAndWorkInPlace)
{
    // Straight (alpha 255; red 10, green 20, blue 30) is blue, green, red, alpha in JUCE's memory.
    std::vector<std::uint8_t> pixel { 255, 10, 20, 30 };
    // At alpha 255 these colours pass through all three conversions unchanged, so only the byte
    // order can differ. Each call works on the result of the one before, so the order of the steps
    // matters.
    convertStraightToJuceTruncated (pixel.data(), pixel.data(), 1);
    EXPECT_EQ (pixel, (std::vector<std::uint8_t> { 30, 20, 10, 255 }));

    convertJuceToStraight (pixel.data(), pixel.data(), 1);
    EXPECT_EQ (pixel, (std::vector<std::uint8_t> { 255, 10, 20, 30 }));

    convertStraightToJuceRounded (pixel.data(), pixel.data(), 1);
    EXPECT_EQ (pixel, (std::vector<std::uint8_t> { 30, 20, 10, 255 }));
}
