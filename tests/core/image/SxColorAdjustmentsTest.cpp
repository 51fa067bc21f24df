/*
 * Checks tone colour and the hue and saturation adjustments in two ways: against values derived by
 * hand from the formulas, and byte for byte against the plain versions in SxPlainColor. The tone
 * tests compare results with tintedChannel or with a second copy of the picture, since tinting
 * works in place. The hue and saturation tests first check the tables that
 * buildHueSaturationTables fills in the settings, then whole pictures run through them. Integer
 * HSL does not return every colour exactly, so several tests compare with a neutral run instead of
 * the source. VectorPaths objects choose the path for the scope they live in.
 */
#include "core/image/SxColorAdjustments.h"
#include "tests/core/image/SxFilterTestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace SxColorAdjustmentsTestFile
{

using namespace FilterTestImages;

namespace
{
    /** The tint of one channel written out once more, straight from its definition, for the table check. */
    int tintedChannel (int rgbSum, int channel, int toneChannel, float amount)
    {
        // 765 is three times 255, so l runs from 0 for black to 1 for white. The lower half rises
        // from black to the tone and the upper half from the tone to white: grey 128 has l = 0.502
        // and turns a tone channel of 200 into 1 + 199.2, truncated to 200.
        const float l = (float) rgbSum / 765.0f;
        float t = l <= 0.5f ? 2.0f * l * (float) toneChannel
                            : (2.0f * l - 1.0f) * 255.0f + (2.0f - 2.0f * l) * (float) toneChannel;
        // The level is cut to a whole number before the amount mixes it with the old channel, and
        // the mix is cut again. Joining the two steps would change some bytes.
        const int level = std::clamp ((int) t, 0, 255);
        return std::clamp ((int) ((float) level * amount + (float) channel * (1.0f - amount)), 0, 255);
    }

    int alphaOf (const SxImageRgbaBytes& image, int x, int y)   { return getSxPixelAlpha (image.getPixel (x, y)); }
}

//==============================================================================
// Tone colour.

TEST (SxToneColor, AmountOneKeepsBlackAndWhiteAndTurnsMiddleGreyIntoTheTone)
{
    // Three different alphas, so that a changed or exchanged alpha is noticed.
    SxImageRgbaBytes image (3, 1);
    image.setPixel (makeSxPixel (17, 0, 0, 0), 0, 0);
    image.setPixel (makeSxPixel (99, 128, 128, 128), 1, 0);
    image.setPixel (makeSxPixel (200, 255, 255, 255), 2, 0);

    applyToneColor (image, makeSxPixel (255, 200, 30, 90), nullptr, 1.0f);

    EXPECT_EQ (image.getPixel (0, 0), makeSxPixel (17, 0, 0, 0));
    EXPECT_EQ (image.getPixel (2, 0), makeSxPixel (200, 255, 255, 255));

    const SxPixel grey = image.getPixel (1, 0);
    EXPECT_EQ (getSxPixelAlpha (grey), 99);
    // Grey 128 lies just above the exact middle, so the tone is met only to within one.
    EXPECT_NEAR (getSxPixelRed (grey), 200, 1);
    EXPECT_NEAR (getSxPixelGreen (grey), 30, 1);
    EXPECT_NEAR (getSxPixelBlue (grey), 90, 1);
}

TEST (SxToneColor, TablesMatchTheFormulaOverEveryChannelAndSumPair)
{
    // One pixel for every red value c and every R + G + B from c to c + 510, so each (sum, channel) pair
    // a pixel can have is looked up; large enough for the table path.
    SxImageRgbaBytes image (511, 256);
    for (int c = 0; c < 256; ++c)
        for (int i = 0; i <= 510; ++i)
        {
            // The row is red and the column is green plus blue. Green fills up first and blue
            // takes the rest: i = 300 gives 255 and 45.
            const int green = std::min (255, i), blue = i - green;
            // The alpha changes along the row, so that a tint which touched it would be caught
            // below.
            image.setPixel (makeSxPixel ((std::uint8_t) (i & 0xff), (std::uint8_t) c, (std::uint8_t) green, (std::uint8_t) blue), i, c);
        }

    // The last tone has alpha 0 and is expected to tint like the others: the tone's own alpha
    // plays no part in the expected values.
    for (bool vector : { true, false })
    for (const auto& [tone, amount] : { std::pair { makeSxPixel (255, 200, 30, 90), 0.35f },
                                        std::pair { makeSxPixel (255, 0, 255, 128), 0.75f },
                                        std::pair { makeSxPixel (0, 255, 1, 77), 1.0f } })
    {
        const VectorPaths paths (vector);
        // A fresh copy for each round, because the tint overwrites its picture while image must
        // keep the values from before.
        SxImageRgbaBytes tinted (image);
        applyToneColor (tinted, tone, nullptr, amount);

        for (int c = 0; c < 256; ++c)
            for (int i = 0; i <= 510; ++i)
            {
                const SxPixel before = image.getPixel (i, c), after = tinted.getPixel (i, c);
                const int sum = c + i;
                ASSERT_EQ (getSxPixelRed (after), tintedChannel (sum, c, getSxPixelRed (tone), amount)) << c << ", " << sum;
                ASSERT_EQ (getSxPixelGreen (after), tintedChannel (sum, getSxPixelGreen (before), getSxPixelGreen (tone), amount));
                ASSERT_EQ (getSxPixelBlue (after), tintedChannel (sum, getSxPixelBlue (before), getSxPixelBlue (tone), amount));
                ASSERT_EQ (getSxPixelAlpha (after), getSxPixelAlpha (before));
            }
    }
}

TEST (SxToneColor, RectIsClippedIntoThePicture)
{
    // left to bottom are the pixels expected to change, both ends included. Fractions are dropped,
    // so 3.7 to 500 in a picture ten high means rows 3 to 9.
    struct Case { bool useRect; SxRect rect; int left, top, right, bottom; };
    const Case cases[] = {
        { true, { -5.0f, 3.7f, 6.2f, 500.0f }, 0, 3, 6, 9 },
        { true, { 2.0f, 2.0f, 2.0f, 4.9f }, 2, 2, 2, 4 },
        { true, { 0.0f, 0.0f, 0.0f, 0.0f }, 0, 0, 9, 9 },        // unset: the whole picture
        { true, makeEmptySxRect(), 0, 0, 9, 9 },
        { false, {}, 0, 0, 9, 9 },
        { true, { 40.0f, 40.0f, 60.0f, 60.0f }, 9, 9, 9, 9 },     // wholly outside collapses onto the corner
    };

    for (const auto& c : cases)
    {
        SxImageRgbaBytes image (10, 10);
        // Grey 100 under a pure red tone loses all green and blue, so each tinted pixel differs
        // from the fill and a comparison is enough to tell whether it was reached.
        image.fill (makeSxPixel (128, 100, 100, 100));
        applyToneColor (image, makeSxPixel (255, 255, 0, 0), c.useRect ? &c.rect : nullptr, 1.0f);

        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
            {
                const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                ASSERT_EQ (image.getPixel (x, y) != makeSxPixel (128, 100, 100, 100), inside) << x << ", " << y;
                ASSERT_EQ (alphaOf (image, x, y), 128);
            }
    }
}

TEST (SxToneColor, FastEqualsPlainOnRandomPictures)
{
    struct Case { int width, height; float amount; bool useRect; SxRect rect; };
    // Amounts below 0, far above 1 and not a number are included: whatever the plain version makes
    // of them, the fast one must give the same bytes.
    const Case cases[] = { { 37, 23, 0.35f, false, {} }, { 613, 411, 0.75f, false, {} },
                           { 613, 411, 0.2625f, true, { 13.5f, -2.0f, 590.2f, 300.9f } },
                           { 91, 45, 1.0f, true, { 80.0f, 40.0f, 100.0f, 50.0f } }, { 5, 900, 0.0f, false, {} },
                           { 300, 200, -3.5f, false, {} }, { 300, 200, 1.0e10f, false, {} }, { 300, 200, std::nanf (""), false, {} } };

    for (bool vector : { true, false })
    for (const auto& c : cases)
    {
        const VectorPaths paths (vector);
        SxImageRgbaBytes fast (c.width, c.height);
        fillRandom (fast, c.width * 31 + c.height);
        // Copied before either call, since both tint their picture in place.
        SxImageRgbaBytes plain (fast);
        // The tone follows from the size, so the cases do not all share one set of tables.
        const SxPixel tone = makeSxPixel (255, (std::uint8_t) (c.width & 0xff), 140, (std::uint8_t) (c.height & 0xff));

        applyToneColor (fast, tone, c.useRect ? &c.rect : nullptr, c.amount);
        SxPlainColor::applyToneColor (plain, tone, c.useRect ? &c.rect : nullptr, c.amount);
        EXPECT_TRUE (sameBytes (fast, plain)) << c.width << "x" << c.height << ": " << firstDifference (fast, plain);
    }
}

//==============================================================================
// Hue and saturation tables.

TEST (SxHueSaturationTables, ZeroFilledRecordIsNeutral)
{
    // The braces set every field to zero. Each of the three tables must then map every value to
    // itself in all six ranges.
    HueSaturationSettings settings {};
    buildHueSaturationTables (settings);

    for (int table = 0; table < 3; ++table)
        for (int range = 0; range < 6; ++range)
            for (int j = 0; j < 256; ++j)
                ASSERT_EQ (settings.transferTables[table][range][j], j) << table << " " << range;
}

TEST (SxHueSaturationTables, HueWrapsBy255)
{
    HueSaturationSettings up {};
    up.masterHue = 14.2;                   // trunc (14.2 x 255 / 360) = 10
    buildHueSaturationTables (up);
    // 250 + 10 = 260 wraps to 5 because 255 is taken off, not 256. A sum of exactly 255 is kept,
    // as the next line shows. Range 3 has no shift of its own and still follows the master.
    EXPECT_EQ (up.transferTables[HueSaturationSettings::hueTable][0][250], 5);
    EXPECT_EQ (up.transferTables[HueSaturationSettings::hueTable][3][245], 255);

    HueSaturationSettings down {};
    down.masterHue = -14.2;
    down.rangeHue[2] = -14.2;              // range shifts add to the master: -20
    buildHueSaturationTables (down);
    // 5 - 10 = -5 wraps to 250. For range 2 the degrees are added before the conversion: -28.4 x
    // 255 / 360 truncates to -20, and 5 - 20 = -15 wraps to 240.
    EXPECT_EQ (down.transferTables[HueSaturationSettings::hueTable][0][5], 250);
    EXPECT_EQ (down.transferTables[HueSaturationSettings::hueTable][2][5], 240);

    // The conversion wraps the same way: a hue just below 0 lands on 255, not 256.
    EXPECT_EQ (SxPlainColor::rgbToHsl (255, 0, 1).hue, 255);
}

TEST (SxHueSaturationTables, LightnessAndSaturationFollowTheirRules)
{
    HueSaturationSettings settings {};
    settings.masterLightness = 50;         // L = 63
    settings.rangeLightness[4] = -100;     // L = trunc (-50 x 1.27) = -63
    settings.masterSaturation = 100;       // S = 255
    settings.rangeSaturation[5] = -200;    // S = -255
    buildHueSaturationTables (settings);

    const auto& light = settings.transferTables[HueSaturationSettings::lightnessTable];
    const auto& sat = settings.transferTables[HueSaturationSettings::saturationTable];
    // Raising lightness moves a value part of the way to 255: 155 x 63 / 255 = 38, so 100 becomes
    // 138, and 255 has no way left to go.
    EXPECT_EQ (light[0][100], (155 * 63) / 255 + 100);
    EXPECT_EQ (light[0][255], 255);
    // Lowering it scales towards 0 instead: 192 is 255 - 63, and 100 becomes 75.
    EXPECT_EQ (light[4][100], (100 * 192) / 255);
    // Full saturation doubles the value: 127 x 510 / 255 = 254.
    EXPECT_EQ (sat[0][127], 254);
    EXPECT_EQ (sat[0][128], 255);          // 128 x 510 = 65280 > 65279
    // The master's 100 and the range's -200 add up to -100, which takes away all saturation.
    EXPECT_EQ (sat[5][255], 0);
}

//==============================================================================
// Hue and saturation on pictures.

TEST (SxHueSaturation, SaturationMinusOneMakesEveryPixelGreyAtItsLightness)
{
    SxImageRgbaBytes source (211, 97);
    fillRandom (source, 5);

    for (bool plain : { false, true })
    {
        SxImageRgbaBytes out (211, 97);
        if (plain)
            SxPlainColor::adjustSaturation (source, out, -1.0f);
        else
            adjustSaturation (source, out, -1.0f);

        for (int y = 0; y < 97; ++y)
            for (int x = 0; x < 211; ++x)
            {
                const SxPixel p = source.getPixel (x, y);
                const int r = getSxPixelRed (p), g = getSxPixelGreen (p), b = getSxPixelBlue (p);
                // Lightness is the middle of the largest and smallest channel, with halves rounded
                // up: 10 and 5 give 8. The remaining channel does not count.
                const int lightness = (std::max ({ r, g, b }) + std::min ({ r, g, b }) + 1) / 2;
                ASSERT_EQ (out.getPixel (x, y), makeSxPixel (getSxPixelAlpha (p), (std::uint8_t) lightness,
                                                             (std::uint8_t) lightness, (std::uint8_t) lightness));
            }
    }
}

TEST (SxHueSaturation, SaturationZeroKeepsGreysAndMovesColoursOnlyByTheRoundTrip)
{
    // Every colour once: 4096 x 4096 pixels.
    SxImageRgbaBytes all (4096, 4096);
    // The 24 low bits of i are the colour, red lowest. Each picture takes 64 MiB, and two are
    // alive at once.
    for (int i = 0; i < 4096 * 4096; ++i)
    {
        std::uint8_t* p = all.pixels + (size_t) i * 4;
        p[0] = (std::uint8_t) (i * 7);
        p[1] = (std::uint8_t) i;
        p[2] = (std::uint8_t) (i >> 8);
        p[3] = (std::uint8_t) (i >> 16);
    }

    SxImageRgbaBytes out (4096, 4096);
    adjustSaturation (all, out, 0.0f);

    int worst = 0;
    for (size_t i = 0; i < all.getNumBytes(); i += 4)
    {
        const std::uint8_t* a = all.pixels + i;
        const std::uint8_t* b = out.pixels + i;
        ASSERT_EQ (a[0], b[0]);
        // Greys have no saturation and their lightness (2v + 1) / 2 is v again, so they must come
        // back exactly.
        if (a[1] == a[2] && a[2] == a[3])
        {
            ASSERT_TRUE (a[1] == b[1] && a[2] == b[2] && a[3] == b[3]) << (int) a[1];
        }
        for (int c = 1; c < 4; ++c)
            worst = std::max (worst, std::abs (a[c] - b[c]));
    }

    // Measured once over all 16.7 million colours: the integer HSL round trip moves no channel further.
    EXPECT_EQ (worst, 4);
}

TEST (SxHueSaturation, MasterHueShiftOf120TurnsRedIntoGreen)
{
    SxImageRgbaBytes image (1, 1);
    image.setPixel (makeSxPixel (255, 255, 0, 0), 0, 0);

    HueSaturationSettings settings {};
    // 120 degrees become 120 x 255 / 360 = 85 on the hue scale, which is where green lies. The
    // checks leave 2 for the rounding of the round trip.
    settings.masterHue = 120;
    // Source and output are one picture here, so this also runs the in-place case.
    applyHueSaturation (settings, image, image);

    const SxPixel p = image.getPixel (0, 0);
    EXPECT_LE (getSxPixelRed (p), 2);
    EXPECT_GE (getSxPixelGreen (p), 253);
    EXPECT_LE (getSxPixelBlue (p), 2);
    EXPECT_EQ (getSxPixelAlpha (p), 255);
}

TEST (SxHueSaturation, PixelOnARangeThresholdBlendsTheTwoRanges)
{
    // (126, 255, 0) has hue 64, the yellow threshold; lightness 128, saturation 255.
    const auto hsl = SxPlainColor::rgbToHsl (126, 255, 0);
    // The blend worked out below holds only for these three values, so the test stops if the
    // conversion gives others.
    ASSERT_EQ (hsl.hue, 64);
    ASSERT_EQ (hsl.lightness, 128);
    ASSERT_EQ (hsl.saturation, 255);

    HueSaturationSettings settings {};
    settings.rangeSaturation[1] = -100;    // yellow loses all saturation, green keeps it

    // Overlap 100 gives ov = 21: the pixel is range 1 (64 + 21 > 64) and blends with range 2 at
    // w = (64 - 64 + 21) / 42 = 0.5, so its saturation becomes trunc (0 x 0.5 + 255 x 0.5) = 127.
    settings.overlap = 100;
    SxImageRgbaBytes image (2, 1);
    image.setPixel (makeSxPixel (255, 126, 255, 0), 0, 0);
    image.setPixel (makeSxPixel (255, 0, 255, 0), 1, 0);   // hue 85: green alone, 85 is not above 106 - 21
    SxImageRgbaBytes out (2, 1);
    applyHueSaturation (settings, image, out);

    // What the round trip alone gives back.
    SxImageRgbaBytes neutral (2, 1);
    applyHueSaturation (HueSaturationSettings {}, image, neutral);

    std::uint8_t expected[3];
    // The arguments are hue, saturation, lightness. Only the saturation differs from the unchanged
    // pixel, as the setting touches nothing else.
    SxPlainColor::hslToRgb (64, 127, 128, expected);
    EXPECT_EQ (out.getPixel (0, 0), makeSxPixel (255, expected[0], expected[1], expected[2]));
    // Shows that the setting had an effect on the first pixel; without it, a blend that did
    // nothing could be mistaken for the expected colour.
    EXPECT_NE (out.getPixel (0, 0), neutral.getPixel (0, 0));
    EXPECT_EQ (out.getPixel (1, 0), neutral.getPixel (1, 0));

    // Without overlap a hue equal to a threshold belongs to the range above it (64 + 0 is not above 64):
    // green alone, untouched by the yellow setting.
    settings.overlap = 0;
    applyHueSaturation (settings, image, out);
    EXPECT_EQ (out.getPixel (0, 0), neutral.getPixel (0, 0));

    // A hue of 63 is yellow and loses its saturation.
    image.setPixel (makeSxPixel (255, 130, 255, 0), 0, 0);
    ASSERT_EQ (SxPlainColor::rgbToHsl (130, 255, 0).hue, 63);
    applyHueSaturation (settings, image, out);
    // With no saturation left, all channels take the lightness (255 + 0 + 1) / 2 = 128.
    EXPECT_EQ (out.getPixel (0, 0), makeSxPixel (255, 128, 128, 128));
}

TEST (SxHueSaturation, FastEqualsPlainOnRandomPicturesAndSettings)
{
    // One generator serves all rounds, so an added or removed draw changes the settings of
    // everything after it.
    juce::Random random (77);

    for (int round = 0; round < 8; ++round)
    {
        // Even rounds ask for the vector path and odd ones do without it. The height depends on
        // the same parity, so the vector rounds use height 77 and the others 227.
        const VectorPaths paths (round % 2 == 0);
        HueSaturationSettings settings {};
        settings.masterHue = random.nextDouble() * 360 - 180;
        settings.masterLightness = random.nextDouble() * 200 - 100;
        settings.masterSaturation = random.nextDouble() * 200 - 100;
        for (int i = 0; i < 6; ++i)
        {
            settings.rangeHue[i] = random.nextDouble() * 360 - 180;
            // Added to a master of up to 100 either way, a range can pass 100, so the limits of
            // the tables are met as well.
            settings.rangeLightness[i] = random.nextDouble() * 100 - 50;
            settings.rangeSaturation[i] = random.nextDouble() * 100 - 50;
        }
        settings.overlap = round * 20;

        const int w = 101 + 200 * (round % 3), h = 77 + 150 * (round % 2);
        SxImageRgbaBytes source (w, h), fast (w, h), plain (w, h);
        fillRandom (source, round);

        applyHueSaturation (settings, source, fast);
        SxPlainColor::applyHueSaturation (settings, source, plain);
        EXPECT_TRUE (sameBytes (fast, plain)) << round << ": " << firstDifference (fast, plain);

        // The same settings once more with source and output in one buffer; the bytes must not
        // depend on that.
        SxImageRgbaBytes inPlace (source);
        applyHueSaturation (settings, inPlace, inPlace);
        EXPECT_TRUE (sameBytes (fast, inPlace)) << round;
    }
}

TEST (SxHueSaturation, ColoursAcrossTheWholeCubeGiveThePlainBytes)
{
    // A quarter of all colours, spread evenly through the cube: every red and green, each blue band of four.
    SxImageRgbaBytes all (2048, 2048);
    for (int i = 0; i < 2048 * 2048; ++i)
    {
        // i * 4 steps over three colours in four, and the added term moves the red start on by one
        // each time blue enters the next band of four. i = 65536 gives 262145, which is red 1,
        // green 0, blue 4. The largest value is 16777215, so the int does not overflow.
        const int colour = i * 4 + (i / 65536) % 4;
        std::uint8_t* p = all.pixels + (size_t) i * 4;
        p[0] = (std::uint8_t) (i * 13);
        p[1] = (std::uint8_t) colour;
        p[2] = (std::uint8_t) (colour >> 8);
        p[3] = (std::uint8_t) (colour >> 16);
    }

    // Every range takes the master saturation, while only range 3 shifts hue and only range 5
    // changes lightness. With the overlap, pixels near a threshold blend a range that has such an
    // extra with one that has none.
    HueSaturationSettings settings {};
    settings.masterSaturation = -37.5;     // the card's step at half saturation
    settings.rangeHue[3] = 40;
    settings.rangeLightness[5] = -30;
    settings.overlap = 60;

    SxImageRgbaBytes fast (2048, 2048), plain (2048, 2048);
    applyHueSaturation (settings, all, fast);
    SxPlainColor::applyHueSaturation (settings, all, plain);
    EXPECT_TRUE (sameBytes (fast, plain)) << firstDifference (fast, plain);
}

} // namespace SxColorAdjustmentsTestFile
