/*
 * Shifts hue, saturation and lightness of pictures and tints them towards a colour. For hue and
 * saturation, settings become lookup tables per hue range; each pixel is converted to HSL, sent
 * through the tables of its range, mixed with those of the next range near a border, and converted
 * back. The tint derives a level per channel from the pixel's R + G + B and mixes it with the old
 * channel. The per-pixel steps are shared by the plain and fast versions, and the vector code
 * repeats their arithmetic in the same order so that the bytes match.
 */
#include "core/image/SxColorAdjustments.h"

#include "core/image/SxParallelRows.h"
#include "core/image/SxPixelVectors.h"
#include "core/image/SxVectorPaths.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

// The fast versions compute every byte with the plain per-pixel steps below: the tint through per-call
// tables filled with those steps (the level depends only on R + G + B and the tone channel, the mix only on
// the level and the channel), the hue and saturation adjustment pixel by pixel; both over bands of rows on
// helper threads.

namespace
{
    constexpr int bytesPerPixel = 4;

    /** trunc (v) clamped to 0..255, in float; NaN gives 0. */
    inline int clampedTrunc (float v) noexcept
    {
        // Both limits are tested before the cast, because converting a float outside the int range
        // is undefined.
        if (v >= 255.0f)
            return 255;
        return v > 0.0f ? (int) v : 0;
    }

    /** trunc (v) of a double into int, saturated at +-2^30 (NaN gives 0), for settings that came in as
        any double.
    */
    inline int truncSetting (double v) noexcept
    {
        constexpr double limit = 1073741824.0;
        // NaN fails every comparison below and would reach the cast, so it is caught first.
        if (v != v)
            return 0;
        return v >= limit ? (1 << 30) : (v <= -limit ? -(1 << 30) : (int) v);
    }

    // Exclusive upper ends of the hue ranges, on a scale where a full turn is 255. Hues from 234
    // up pass the sixth end and belong to range 0 again, which therefore lies on both sides of the
    // wrap.
    const int rangeThresholds[7] = { 21, 64, 106, 149, 192, 234, 255 };

    /** A copy of the settings with the tables filled, for the call's own use. */
    HueSaturationSettings withTables (const HueSaturationSettings& settings)
    {
        HueSaturationSettings filled = settings;
        buildHueSaturationTables (filled);
        return filled;
    }

    /** The pixels of the rect, clipped into the image: x from trunc (left) to trunc (right), y likewise. */
    struct RectSpan
    {
        // The default is an empty span: right and bottom are inclusive, so -1 lies before 0 and
        // loops over it do not run.
        int left = 0, top = 0, right = -1, bottom = -1;
    };

    RectSpan toneSpanFor (const SxImageRgbaBytes& image, const SxRect* rect)
    {
        SxRect r = rect != nullptr ? *rect : SxRect {};
        // The bounds are the last valid indices, not the sizes: an image 100 wide gives a right
        // end of 99.
        clipRectToBounds (r, { 0.0f, 0.0f, (float) (image.width - 1), (float) (image.height - 1) });
        return { (int) r.left, (int) r.top, (int) r.right, (int) r.bottom };
    }

    bool hasPixels (const SxImageRgbaBytes& image) noexcept
    {
        return image.pixels != nullptr && image.width > 0 && image.height > 0;
    }

    /** Tables of one applyToneColor call. */
    struct ToneTables
    {
        // The sum runs from 0 to 3 x 255 = 765 inclusive, hence 766 entries.
        std::uint8_t level[3][766];        // red, green, blue level by R + G + B
        std::vector<std::uint8_t> mix;     // mix[level * 256 + channel]
    };

    /** From this many pixels the 64 KB mix table pays for itself; below, the steps run per pixel. */
    constexpr long long toneTablePixels = 16384;
}

//==============================================================================
// Per-pixel steps.

int SxPlainColor::toneLevel (int rgbSum, int toneChannel) noexcept
{
    // Black stays 0, middle brightness takes the tone itself and white becomes 255, with straight
    // lines between. A sum of 153 gives l = 0.2, so a tone of 200 yields 2 x 0.2 x 200 = 80.
    const float l = (float) rgbSum / 765.0f;
    const float tone = (float) toneChannel;
    const float t = l <= 0.5f ? 2.0f * l * tone
                              : (2.0f * l - 1.0f) * 255.0f + (2.0f - 2.0f * l) * tone;
    return clampedTrunc (t);
}

int SxPlainColor::toneMix (int level, int channel, float amount) noexcept
{
    // Amount 0 keeps the channel and 1 gives the level; amounts outside that range overshoot and
    // are clamped. Level 200, channel 100 and amount 0.25 give 50 + 75 = 125.
    return clampedTrunc ((float) level * amount + (float) channel * (1.0f - amount));
}

SxPlainColor::Hsl SxPlainColor::rgbToHsl (int red, int green, int blue) noexcept
{
    // Example: 200, 100, 50 has d = 150 and mx + mn = 250, so saturation is 150 x 255 / 250 = 153,
    // hue is 42.5 x 50 / 150 = 14.17, and the result is { 14, 153, 125 }.
    const int mx = std::max ({ red, green, blue });
    const int mn = std::min ({ red, green, blue });
    const double l = (mx + mn) * 0.5;
    double hue = 0.0, saturation = 0.0;

    if (mx != mn)
    {
        const int d = mx - mn;
        // The divisor cannot be 0 here: with mx above mn the sum is at least 1, and at most 509,
        // which leaves 2 in the other form.
        saturation = (double) (d * 255) / (double) (l < 128 ? mx + mn : 511 - (mx + mn));

        // On a tie for the maximum, red goes before green and green before blue; the vector path
        // picks in the same order.
        const double sector = mx == red   ? (double) (green - blue) / d
                            : mx == green ? (double) (blue - red) / d + 2
                                          : (double) (red - green) / d + 4;
        hue = 42.5 * sector;
        if (hue < 0)
            hue += 255;
        else if (hue > 255)
            hue -= 255;
    }

    // A hue just below a full turn, such as 254.8, rounds to 255, so tables indexed by hue need
    // 256 entries.
    return { (int) (hue + 0.5), (int) (saturation + 0.5), (int) (l + 0.5) };
}

void SxPlainColor::hslToRgb (int hue, int saturation, int lightness, std::uint8_t* rgb) noexcept
{
    // Grey has no hue, and taking the lightness directly keeps it free of rounding.
    if (saturation == 0)
    {
        rgb[0] = rgb[1] = rgb[2] = (std::uint8_t) lightness;
        return;
    }

    // m2 is the highest channel and m1 the lowest, both on a 0..1 scale. Hue 14, saturation 153
    // and lightness 125 give m2 = 408 x 125 / 65025 = 0.784 and m1 = 0.980 - 0.784 = 0.196.
    const double m2 = lightness > 127 ? ((double) (saturation + lightness) - (double) (saturation * lightness) / 255.0) / 255.0
                                      : (double) ((saturation + 255) * lightness) / 65025.0;
    const double m1 = lightness / 127.5 - m2;

    auto channel = [m1, m2] (int h)
    {
        // A full turn is 255 steps, so hue 255 means the same as hue 0. One wrap is enough for
        // hues in 0..255, since the callers below add or subtract just 85.
        if (h > 255)
            h -= 255;
        else if (h < 0)
            h += 255;

        double value;
        // Over the turn a channel rises for 42.5 steps, stays at m2 for 85, falls for 42.5 and
        // stays at m1 for the rest.
        if (h < 42.5)
            value = m1 + (m2 - m1) * h / 42.5;
        else if (h < 127.5)
            value = m2;
        else if (h < 170)
            value = m1 + (m2 - m1) * (170 - h) / 42.5;
        else
            value = m1;

        // The value is narrowed to float before it is scaled, and hslToRgbFour does the same;
        // scaling in double could round a borderline value to a different byte.
        return (std::uint8_t) (int) ((float) value * 255.0f + 0.5f);
    };

    // Red and blue read the same curve a third of a turn ahead and behind. Hue 14 reads it at 99,
    // 14 and 184 (-71 wrapped), giving 200, 99 and 50 for the example above: green loses one step
    // to the rounding of the hue.
    rgb[0] = channel (hue + 85);
    rgb[1] = channel (hue);
    rgb[2] = channel (hue - 85);
}

float SxPlainColor::getRangeOverlap (const HueSaturationSettings& settings) noexcept
{
    // The result is the half width, in hue steps, of the zone around a range border where two
    // ranges mix; a setting of 100 gives 21.
    return (float) (settings.overlap / 100 * 21);
}

SxPlainColor::RangeChoice SxPlainColor::chooseRange (int hue, float ov) noexcept
{
    // The overlap is added to each end, so a hue shortly past a border still finds the lower range
    // and can be mixed from there. k = 7 means that no end lay above the hue.
    int k = 0;
    while (k < 7 && ! ((float) rangeThresholds[k] + ov > (float) hue))
        ++k;

    // Here the hue lies less than ov from the end of range k, on either side. k = 6 is left out,
    // as it stands for range 0 beyond the wrap.
    if (k < 6 && ov > 1 && (float) hue > (float) rangeThresholds[k] - ov)
    {
        // The weight of the next range grows from 0 to 1 across the zone. Hue 50 with ov = 21
        // falls in range 1 (end 64): w = -14 + 21 = 7, so range 2 gets 7 / 42, a sixth. After
        // range 5 comes range 0.
        const float w = (float) (hue - rangeThresholds[k]) + ov;
        return { k, k + 1 == 6 ? 0 : k + 1, true, w / (2 * ov) };
    }

    // Both 6 and 7 fold back to range 0.
    return { k < 6 ? k : 0, 0, false, 0.0f };
}

SxPlainColor::Hsl SxPlainColor::transferHsl (const HueSaturationSettings& settings, const RangeChoice& choice,
                                             Hsl hsl) noexcept
{
    // Each table is indexed by range, then by the old value, so the three parts of hsl must lie in
    // 0..255, as rgbToHsl delivers them.
    const auto& hues = settings.transferTables[HueSaturationSettings::hueTable];
    const auto& lights = settings.transferTables[HueSaturationSettings::lightnessTable];
    const auto& sats = settings.transferTables[HueSaturationSettings::saturationTable];
    const int k = choice.range;

    // The range is chosen from the old hue alone, yet it also selects the saturation and lightness
    // tables.
    if (! choice.blend)
        return { hues[k][hsl.hue], sats[k][hsl.saturation], lights[k][hsl.lightness] };

    const int next = choice.next;
    const float weight = choice.weight;
    const int p = hues[k][hsl.hue], s = hues[next][hsl.hue];

    Hsl result;
    // Hues at most 127 steps apart mix directly: 40 and 60 with weight 0.25 give 45. The cast
    // truncates, as it does for lightness and saturation below.
    if (std::abs (p - s) <= 127)
        result.hue = (int) ((float) p * (1 - weight) + (float) s * weight);
    else
        result.hue = (int) ((float) p * (1 - weight) + (float) (s + 255) * weight) % 255;

    result.lightness = (int) ((float) lights[k][hsl.lightness] * (1 - weight) + (float) lights[next][hsl.lightness] * weight);
    result.saturation = (int) ((float) sats[k][hsl.saturation] * (1 - weight) + (float) sats[next][hsl.saturation] * weight);
    return result;
}

void SxPlainColor::hueSaturationPixel (const HueSaturationSettings& settings, float ov, const std::uint8_t* in,
                                       std::uint8_t* out) noexcept
{
    // All of the input pixel is read before the output is written, so out may be the same pixel as
    // in.
    const Hsl hsl = rgbToHsl (in[1], in[2], in[3]);
    const Hsl changed = transferHsl (settings, chooseRange (hsl.hue, ov), hsl);

    const std::uint8_t alpha = in[0];
    hslToRgb (changed.hue, changed.saturation, changed.lightness, out + 1);
    out[0] = alpha;
}

//==============================================================================
// The AVX2 path of applyHueSaturation: the two conversions of the plain steps for four pixels at once, one
// pixel a 64-bit lane, with every double step the plain code takes; the table step in between runs pixel by
// pixel through transferHsl.

#if SX_HAS_AVX2_PATHS
namespace
{
    SX_AVX2 inline __m256d laneMask (__m128i mask32) noexcept
    {
        // Sign extension turns a full 32-bit mask into a full 64-bit one, which the double blend
        // needs because it tests the top bit of each 64-bit lane.
        return _mm256_castsi256_pd (_mm256_cvtepi32_epi64 (mask32));
    }

    SX_AVX2 inline __m128i select32 (__m128i mask, __m128i ifTrue, __m128i ifFalse) noexcept
    {
        // The blend takes its second operand where the mask is set, hence the swapped order. It
        // works per byte, so each lane of the mask must be all ones or all zeros.
        return _mm_blendv_epi8 (ifFalse, ifTrue, mask);
    }

    SX_AVX2 inline __m128i roundedTruncate (__m256d v) noexcept
    {
        // Adds 0.5 and truncates, like the scalar (int) (v + 0.5). A rounding conversion would
        // send ties to even and differ at exact halves.
        return _mm256_cvttpd_epi32 (_mm256_add_pd (v, _mm256_set1_pd (0.5)));
    }

    /** rgbToHsl of four pixels (alpha, red, green, blue bytes a 32-bit lane). */
    SX_AVX2 void rgbToHslFour (__m128i pixels, __m128i& hue, __m128i& saturation, __m128i& lightness) noexcept
    {
        const __m128i byteMask = _mm_set1_epi32 (0xff);
        // Read as a little-endian 32-bit number, a pixel has alpha in its lowest byte and blue in
        // its highest, so blue needs a shift but no mask.
        const __m128i r = _mm_and_si128 (_mm_srli_epi32 (pixels, 8), byteMask);
        const __m128i g = _mm_and_si128 (_mm_srli_epi32 (pixels, 16), byteMask);
        const __m128i b = _mm_srli_epi32 (pixels, 24);

        const __m128i mx = _mm_max_epi32 (_mm_max_epi32 (r, g), b);
        const __m128i mn = _mm_min_epi32 (_mm_min_epi32 (r, g), b);
        const __m128i sum = _mm_add_epi32 (mx, mn);
        const __m128i d = _mm_sub_epi32 (mx, mn);
        const __m256d l = _mm256_mul_pd (_mm256_cvtepi32_pd (sum), _mm256_set1_pd (0.5));

        // l < 128 exactly when mx + mn < 256.
        const __m128i below = _mm_cmplt_epi32 (sum, _mm_set1_epi32 (256));
        // The integer sum replaces the comparison of l with 128: l = 127.5 is sum 255 and takes
        // the first form, l = 128 is sum 256 and takes the second.
        const __m128i den = select32 (below, sum, _mm_sub_epi32 (_mm_set1_epi32 (511), sum));
        __m256d sat = _mm256_div_pd (_mm256_cvtepi32_pd (_mm_mullo_epi32 (d, _mm_set1_epi32 (255))), _mm256_cvtepi32_pd (den));

        const __m128i isRed = _mm_cmpeq_epi32 (mx, r);
        // Lanes already taken by red are removed, which gives the scalar code's order on ties;
        // lanes that are neither red nor green count as blue.
        const __m128i isGreen = _mm_andnot_si128 (isRed, _mm_cmpeq_epi32 (mx, g));
        const __m128i numerator = select32 (isRed, _mm_sub_epi32 (g, b),
                                            select32 (isGreen, _mm_sub_epi32 (b, r), _mm_sub_epi32 (r, g)));
        const __m128i offset = select32 (isRed, _mm_setzero_si128(),
                                         select32 (isGreen, _mm_set1_epi32 (2), _mm_set1_epi32 (4)));
        const __m256d sector = _mm256_add_pd (_mm256_div_pd (_mm256_cvtepi32_pd (numerator), _mm256_cvtepi32_pd (d)),
                                              _mm256_cvtepi32_pd (offset));
        __m256d h = _mm256_mul_pd (_mm256_set1_pd (42.5), sector);

        const __m256d zero = _mm256_setzero_pd(), turn = _mm256_set1_pd (255.0);
        // Both masks come from the hue before any wrap, so a lane is wrapped at most once, as in
        // the scalar if / else.
        const __m256d negative = _mm256_cmp_pd (h, zero, _CMP_LT_OQ);
        const __m256d above = _mm256_cmp_pd (h, turn, _CMP_GT_OQ);
        h = _mm256_blendv_pd (_mm256_blendv_pd (h, _mm256_sub_pd (h, turn), above), _mm256_add_pd (h, turn), negative);

        // Grey lanes have divided 0 by d = 0 and hold NaN in the hue, and black ones in the
        // saturation too. They must become 0 before the conversion to int, since there is no
        // branch that skips them as in rgbToHsl.
        const __m256d grey = laneMask (_mm_cmpeq_epi32 (d, _mm_setzero_si128()));
        h = _mm256_blendv_pd (h, zero, grey);
        sat = _mm256_blendv_pd (sat, zero, grey);

        hue = roundedTruncate (h);
        saturation = roundedTruncate (sat);
        lightness = roundedTruncate (l);
    }

    /** m2 of hslToRgb for lightness above 127: (s + l - s x l / 255) / 255. */
    SX_AVX2 inline __m256d m2AboveMiddle (__m128i s, __m128i l) noexcept
    {
        // The sum and the product (at most 65025) are formed exactly in integers, and the two
        // divisions follow one by one as in hslToRgb. Folding them into a single division could
        // change the last bit.
        const __m256d v255 = _mm256_set1_pd (255.0);
        return _mm256_div_pd (_mm256_sub_pd (_mm256_cvtepi32_pd (_mm_add_epi32 (s, l)),
                                             _mm256_div_pd (_mm256_cvtepi32_pd (_mm_mullo_epi32 (s, l)), v255)), v255);
    }

    /** m2 of hslToRgb up to lightness 127: (s + 255) x l / 65025. */
    SX_AVX2 inline __m256d m2BelowMiddle (__m128i s, __m128i l) noexcept
    {
        return _mm256_div_pd (_mm256_cvtepi32_pd (_mm_mullo_epi32 (_mm_add_epi32 (s, _mm_set1_epi32 (255)), l)),
                              _mm256_set1_pd (65025.0));
    }

    /** hslToRgb of four pixels whose hues lie in 0..255, as red | green << 8 | blue << 16 a lane. */
    SX_AVX2 __m128i hslToRgbFour (__m128i h, __m128i s, __m128i l) noexcept
    {
        const __m256d ld = _mm256_cvtepi32_pd (l);
        const __m128i high = _mm_cmpgt_epi32 (l, _mm_set1_epi32 (127));
        const int highLanes = _mm_movemask_ps (_mm_castsi128_ps (high));

        // Only the forms some lane needs: photos mostly keep to one side of the middle lightness.
        __m256d m2;
        // Mixed lanes compute both forms and pick per lane; the result is the same whichever
        // branch runs.
        if (highLanes == 0xf)
            m2 = m2AboveMiddle (s, l);
        else if (highLanes == 0)
            m2 = m2BelowMiddle (s, l);
        else
            m2 = _mm256_blendv_pd (m2BelowMiddle (s, l), m2AboveMiddle (s, l), laneMask (high));

        const __m256d m1 = _mm256_sub_pd (_mm256_div_pd (ld, _mm256_set1_pd (127.5)), m2);

        // Channel hues, each wrapped once; exactly one of the three can lie on a slope.
        const __m128i turn = _mm_set1_epi32 (255), zero = _mm_setzero_si128();
        // Red, green and blue in the order of the scalar calls, so index c is also the byte
        // position used when packing below.
        __m128i hc[3] = { _mm_add_epi32 (h, _mm_set1_epi32 (85)), h, _mm_sub_epi32 (h, _mm_set1_epi32 (85)) };
        __m128i slopedAt[3], topAt[3], u = zero;

        for (int c = 0; c < 3; ++c)
        {
            // Both comparisons see the unwrapped hue, so each lane moves by at most one turn.
            hc[c] = select32 (_mm_cmpgt_epi32 (hc[c], turn), _mm_sub_epi32 (hc[c], turn),
                              select32 (_mm_cmplt_epi32 (hc[c], zero), _mm_add_epi32 (hc[c], turn), hc[c]));
            // The hues are whole numbers, so below 42.5 is the same as below 43, and below 127.5
            // the same as below 128.
            const __m128i rising = _mm_cmplt_epi32 (hc[c], _mm_set1_epi32 (43));          // h < 42.5
            const __m128i belowTop = _mm_cmplt_epi32 (hc[c], _mm_set1_epi32 (128));       // h < 127.5
            const __m128i belowEnd = _mm_cmplt_epi32 (hc[c], _mm_set1_epi32 (170));       // h < 170
            const __m128i falling = _mm_andnot_si128 (belowTop, belowEnd);
            slopedAt[c] = _mm_or_si128 (rising, falling);
            topAt[c] = _mm_andnot_si128 (rising, belowTop);
            // The distance from the foot of the slope: the hue itself when rising, 170 minus the
            // hue when falling.
            const __m128i uc = select32 (rising, hc[c], _mm_sub_epi32 (_mm_set1_epi32 (170), hc[c]));
            // Channels that are not on a slope contribute 0, so the OR collects the single sloped
            // distance of each lane. Hue 14 puts the channels at 99 (top), 14 (rising) and 184
            // (bottom), which leaves u = 14.
            u = _mm_or_si128 (u, _mm_and_si128 (slopedAt[c], uc));
        }

        // One slope per lane saves two divisions. It multiplies first and then divides by 42.5, in
        // the scalar order, to keep the rounding equal.
        const __m256d slope = _mm256_add_pd (m1, _mm256_div_pd (_mm256_mul_pd (_mm256_sub_pd (m2, m1), _mm256_cvtepi32_pd (u)),
                                                                _mm256_set1_pd (42.5)));
        __m128i rgb = zero;
        for (int c = 0; c < 3; ++c)
        {
            // Starts from m1, puts m2 on the top stretch and the slope where the channel is on
            // one; the two masks do not overlap.
            const __m256d value = _mm256_blendv_pd (_mm256_blendv_pd (m1, m2, laneMask (topAt[c])), slope, laneMask (slopedAt[c]));
            const __m128 f = _mm_add_ps (_mm_mul_ps (_mm256_cvtpd_ps (value), _mm_set1_ps (255.0f)), _mm_set1_ps (0.5f));
            rgb = _mm_or_si128 (rgb, _mm_slli_epi32 (_mm_and_si128 (_mm_cvttps_epi32 (f), _mm_set1_epi32 (0xff)), 8 * c));
        }

        // Grey: all three channels the lightness.
        const __m128i grey = _mm_or_si128 (_mm_or_si128 (l, _mm_slli_epi32 (l, 8)), _mm_slli_epi32 (l, 16));
        // Lanes with saturation 0 take the lightness unchanged, like the early return of hslToRgb.
        return select32 (_mm_cmpeq_epi32 (s, zero), grey, rgb);
    }

    SX_AVX2 void hueSaturationRowAvx2 (const HueSaturationSettings& settings, const SxPlainColor::RangeChoice* choices,
                                       float ov, const std::uint8_t* in, std::uint8_t* out, int count) noexcept
    {
        // Four pixels go through the vector conversion to HSL, one by one through the tables, and
        // through the vector conversion back. Saturation and lightness leave the tables as 0..255,
        // whereas the hue may not, which is why it is checked.
        int x = 0;
        for (; x + 4 <= count; x += 4)
        {
            const __m128i pixels = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (in + 4 * x));
            __m128i hue, saturation, lightness;
            rgbToHslFour (pixels, hue, saturation, lightness);

            alignas (16) std::int32_t h[4], s[4], l[4];
            _mm_store_si128 (reinterpret_cast<__m128i*> (h), hue);
            _mm_store_si128 (reinterpret_cast<__m128i*> (s), saturation);
            _mm_store_si128 (reinterpret_cast<__m128i*> (l), lightness);

            bool hueInRange = true;
            for (int k = 0; k < 4; ++k)
            {
                // The index is the hue before the change, which rgbToHslFour keeps in 0..255, the
                // size of the choices array.
                const auto& choice = choices[h[k]];
                if (choice.blend)
                {
                    const auto changed = SxPlainColor::transferHsl (settings, choice, { h[k], s[k], l[k] });
                    h[k] = changed.hue;
                    s[k] = changed.saturation;
                    l[k] = changed.lightness;
                }
                else
                {
                    // The same lookup as the unmixed case of transferHsl, written out here to
                    // spare the call for hues away from a range border.
                    const auto& tables = settings.transferTables;
                    h[k] = tables[HueSaturationSettings::hueTable][choice.range][h[k]];
                    s[k] = tables[HueSaturationSettings::saturationTable][choice.range][s[k]];
                    l[k] = tables[HueSaturationSettings::lightnessTable][choice.range][l[k]];
                }
                // As an unsigned number a negative hue becomes huge, so a single comparison covers
                // both ends.
                hueInRange = hueInRange && (unsigned) h[k] <= 255u;
            }

            // One hue out of range sends all four pixels through the scalar conversion, because
            // hslToRgbFour relies on hues in 0..255.
            if (! hueInRange)
            {
                // A hue shift past a full turn: the plain conversion, which takes any hue.
                for (int k = 0; k < 4; ++k)
                {
                    // The colour values are already held in h, s and l, so this also works when
                    // out and in are the same row.
                    out[4 * (x + k)] = in[4 * (x + k)];
                    SxPlainColor::hslToRgb (h[k], s[k], l[k], out + 4 * (x + k) + 1);
                }
                continue;
            }

            const __m128i rgb = hslToRgbFour (_mm_load_si128 (reinterpret_cast<const __m128i*> (h)),
                                              _mm_load_si128 (reinterpret_cast<const __m128i*> (s)),
                                              _mm_load_si128 (reinterpret_cast<const __m128i*> (l)));
            // The colours come back in the low three bytes and move up by one to make room for the
            // alpha of the source pixel.
            const __m128i result = _mm_or_si128 (_mm_and_si128 (pixels, _mm_set1_epi32 (0xff)), _mm_slli_epi32 (rgb, 8));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + 4 * x), result);
        }

        // The last count % 4 pixels. hueSaturationPixel chooses the range from ov again, with the
        // same outcome as the choices array.
        for (; x < count; ++x)
            SxPlainColor::hueSaturationPixel (settings, ov, in + 4 * x, out + 4 * x);
    }
}
#endif

//==============================================================================
void buildHueSaturationTables (HueSaturationSettings& settings)
{
    auto& hues = settings.transferTables[HueSaturationSettings::hueTable];
    auto& lights = settings.transferTables[HueSaturationSettings::lightnessTable];
    auto& sats = settings.transferTables[HueSaturationSettings::saturationTable];

    // Each range gets its own tables from the master setting plus its own, so the per-pixel code
    // does not need the master values.
    for (int i = 0; i < 6; ++i)
    {
        // The shift is held within +-2^20 so that the sums of the HSL conversion stay inside int (it
        // changes nothing below a million degrees).
        const int h = std::clamp (truncSetting ((settings.masterHue + settings.rangeHue[i]) * 255 / 360), -(1 << 20), 1 << 20);
        // A lightness setting of 100 becomes 127, about half way to white. The clamp to 255 keeps
        // the factor 255 + l below from turning negative.
        const int l = std::clamp (truncSetting ((settings.masterLightness + settings.rangeLightness[i]) * 127 / 100), -255, 255);
        // A saturation setting of 100 becomes 255, which doubles the value; -100 becomes -255,
        // which makes every entry 0.
        const int s = std::clamp (truncSetting ((settings.masterSaturation + settings.rangeSaturation[i]) * 255 / 100), -255, 255);

        for (int j = 0; j < 256; ++j)
        {
            // A shift beyond a full turn leaves values outside 0..255, as the one wrap gives them; they only
            // feed the HSL conversion, never an index.
            const int shifted = j + h;
            // With h = 20, hue 250 becomes 270 and wraps to 15.
            hues[i][j] = shifted < 0 ? shifted + 255 : (shifted > 255 ? shifted - 255 : shifted);

            // Darkening scales towards 0 and brightening closes part of the gap to 255. With l =
            // -127, 200 becomes 200 x 128 / 255 = 100; with l = 127, 100 becomes 155 x 127 / 255 +
            // 100 = 177.
            lights[i][j] = l < 0 ? ((j * (255 + l)) / 255) & 0xff
                                 : (((255 - j) * l) / 255 + j) & 0xff;

            // 65280 / 255 is 256, so products above 65279 are the ones that would leave a byte.
            // With s = 255, 127 gives 254, and 128 reaches 65280 and is capped at 255.
            sats[i][j] = j * (255 + s) > 65279 ? 255 : j * (255 + s) / 255;
        }
    }
}

//==============================================================================
void applyHueSaturation (const HueSaturationSettings& settings, const SxImageRgbaBytes& source,
                         SxImageRgbaBytes& destination)
{
    // Images of different size are handled over their common top left part; the rest of a larger
    // destination is left as it was.
    const int w = std::min (source.width, destination.width), h = std::min (source.height, destination.height);
    if (! hasPixels (source) || ! hasPixels (destination) || w <= 0 || h <= 0)
        return;

    // The tables are filled from the settings on every call, so the caller's object stays
    // unchanged and tables it already holds do not matter.
    const HueSaturationSettings filled = withTables (settings);
    const float ov = SxPlainColor::getRangeOverlap (filled);

    // The range of each hue, chosen once for the call.
    SxPlainColor::RangeChoice choices[256];
    // chooseRange depends on nothing but the hue and ov, so 256 results cover every pixel.
    for (int hue = 0; hue < 256; ++hue)
        choices[hue] = SxPlainColor::chooseRange (hue, ov);

    const bool vectorPaths = sxUseVectorPaths();

    // The bands share the tables and choices for reading and write separate destination rows, so
    // their order does not matter.
    forEachRowBand (0, h, w, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            // Rows lie one after another without padding, and each image steps by its own width.
            // The products are formed in size_t because an int could overflow on large pictures.
            const std::uint8_t* in = source.pixels + (size_t) y * (size_t) source.width * bytesPerPixel;
            std::uint8_t* out = destination.pixels + (size_t) y * (size_t) destination.width * bytesPerPixel;

           #if SX_HAS_AVX2_PATHS
            if (vectorPaths)
            {
                hueSaturationRowAvx2 (filled, choices, ov, in, out, w);
                continue;
            }
           #else
            juce::ignoreUnused (vectorPaths);
           #endif

            // The steps of hueSaturationPixel, with the range looked up instead of chosen anew for
            // each pixel.
            for (int x = 0; x < w; ++x, in += bytesPerPixel, out += bytesPerPixel)
            {
                const SxPlainColor::Hsl hsl = SxPlainColor::rgbToHsl (in[1], in[2], in[3]);
                const SxPlainColor::Hsl changed = SxPlainColor::transferHsl (filled, choices[hsl.hue], hsl);
                const std::uint8_t alpha = in[0];
                SxPlainColor::hslToRgb (changed.hue, changed.saturation, changed.lightness, out + 1);
                out[0] = alpha;
            }
        }
    });
}

void SxPlainColor::applyHueSaturation (const HueSaturationSettings& settings, const SxImageRgbaBytes& source,
                                       SxImageRgbaBytes& destination)
{
    const int w = std::min (source.width, destination.width), h = std::min (source.height, destination.height);
    if (! hasPixels (source) || ! hasPixels (destination))
        return;

    const HueSaturationSettings filled = withTables (settings);
    const float ov = getRangeOverlap (filled);

    // The plain version chooses the range for each pixel and uses one thread; the fast version has
    // to give the same bytes.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            hueSaturationPixel (filled, ov,
                                source.pixels + ((size_t) y * (size_t) source.width + (size_t) x) * bytesPerPixel,
                                destination.pixels + ((size_t) y * (size_t) destination.width + (size_t) x) * bytesPerPixel);
}

void adjustSaturation (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float amount)
{
    HueSaturationSettings settings;
    // The amount is a fraction and the setting a percentage: while the range's own saturation is
    // 0, amount 1 doubles the saturation and -1 removes it.
    settings.masterSaturation = amount * 100.0f;
    applyHueSaturation (settings, source, destination);
}

void SxPlainColor::adjustSaturation (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float amount)
{
    HueSaturationSettings settings;
    settings.masterSaturation = amount * 100.0f;
    SxPlainColor::applyHueSaturation (settings, source, destination);
}

//==============================================================================
// The AVX2 path of applyToneColor: eight pixels at once; the levels of the three channels come from one
// per-call table by R + G + B, and the mix takes the plain float steps of toneMix in every lane.

#if SX_HAS_AVX2_PATHS
namespace
{
    SX_AVX2 void toneRowAvx2 (std::uint8_t* pixels, int count, const std::int32_t* levels, float amount) noexcept
    {
        // 1 - amount is computed once, but with the same float operation as in toneMix, so every
        // lane mixes with the same factor.
        const __m256 a = _mm256_set1_ps (amount), rest = _mm256_set1_ps (1.0f - amount);
        const __m256 top = _mm256_set1_ps (255.0f);
        const __m256i byteMask = _mm256_set1_epi32 (0xff), zero = _mm256_setzero_si256();
        int x = 0;

        for (; x + 8 <= count; x += 8)
        {
            std::uint8_t* p = pixels + 4 * x;
            const __m256i px = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (p));
            const __m256i r = _mm256_and_si256 (_mm256_srli_epi32 (px, 8), byteMask);
            const __m256i g = _mm256_and_si256 (_mm256_srli_epi32 (px, 16), byteMask);
            const __m256i b = _mm256_srli_epi32 (px, 24);
            alignas (32) std::int32_t sums[8];
            // The sums are stored to memory to serve as table indices. Three bytes add up to at
            // most 765, which stays inside the 766 entries of levels.
            _mm256_store_si256 (reinterpret_cast<__m256i*> (sums), _mm256_add_epi32 (_mm256_add_epi32 (r, g), b));
            const __m256i level = _mm256_setr_epi32 (levels[sums[0]], levels[sums[1]], levels[sums[2]], levels[sums[3]],
                                                     levels[sums[4]], levels[sums[5]], levels[sums[6]], levels[sums[7]]);

            // Starts with the alpha byte alone; the three mixed channels are placed into the empty
            // bytes above it.
            __m256i result = _mm256_and_si256 (px, byteMask);
            const __m256i channel[3] = { r, g, b };
            for (int c = 0; c < 3; ++c)
            {
                // Each entry of levels holds red, green and blue levels in the same bytes as the
                // pixel. The logical shift and the mask also bring out a blue level of 128 or
                // more, which sets the sign bit.
                const __m256i t = _mm256_and_si256 (_mm256_srli_epi32 (level, 8 * (c + 1)), byteMask);
                const __m256 v = _mm256_add_ps (_mm256_mul_ps (_mm256_cvtepi32_ps (t), a),
                                                _mm256_mul_ps (_mm256_cvtepi32_ps (channel[c]), rest));
                // The upper limit is applied before the conversion, since a float too large for
                // int would convert to the most negative number and end up as 0. With v as the
                // second operand, the minimum passes NaN on; it converts to that negative number
                // and becomes 0, as in clampedTrunc.
                const __m256i mixed = _mm256_max_epi32 (_mm256_cvttps_epi32 (_mm256_min_ps (top, v)), zero);
                result = _mm256_or_si256 (result, _mm256_slli_epi32 (mixed, 8 * (c + 1)));
            }

            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (p), result);
        }

        for (; x < count; ++x)
        {
            std::uint8_t* p = pixels + 4 * x;
            // The sum has to be read before the loop starts to overwrite the channels it is made
            // of.
            const int level = levels[p[1] + p[2] + p[3]];
            for (int c = 0; c < 3; ++c)
                p[1 + c] = (std::uint8_t) SxPlainColor::toneMix ((level >> (8 * (c + 1))) & 0xff, p[1 + c], amount);
        }
    }
}
#endif

//==============================================================================
void applyToneColor (SxImageRgbaBytes& image, SxPixel toneColour, const SxRect* rect, float amount)
{
    if (! hasPixels (image))
        return;

    const RectSpan span = toneSpanFor (image, rect);
    if (span.right < span.left || span.bottom < span.top)
        return;

    const int tone[3] = { getSxPixelRed (toneColour), getSxPixelGreen (toneColour), getSxPixelBlue (toneColour) };
    // Both ends of the span are inclusive, hence the + 1; the product is taken in 64 bits.
    const long long pixels = (long long) (span.right - span.left + 1) * (span.bottom - span.top + 1);

    // Fewer than 16384 pixels would not repay filling 65536 mix entries, so small areas run the
    // steps directly on the calling thread.
    if (pixels < toneTablePixels)
    {
        for (int y = span.top; y <= span.bottom; ++y)
        {
            std::uint8_t* p = image.getLinePointer (y) + (size_t) span.left * bytesPerPixel;
            for (int x = span.left; x <= span.right; ++x, p += bytesPerPixel)
            {
                // Taken once per pixel: all three levels depend on the old colours, and the loop
                // replaces them one after another.
                const int sum = p[1] + p[2] + p[3];
                for (int c = 0; c < 3; ++c)
                    p[1 + c] = (std::uint8_t) SxPlainColor::toneMix (SxPlainColor::toneLevel (sum, tone[c]), p[1 + c], amount);
            }
        }
        return;
    }

   #if SX_HAS_AVX2_PATHS
    if (sxUseVectorPaths())
    {
        std::int32_t levels[766];
        // The three levels of a sum share one number, so the row code needs one lookup per pixel
        // instead of three.
        for (int sum = 0; sum <= 765; ++sum)
            levels[sum] = (SxPlainColor::toneLevel (sum, tone[0]) << 8) | (SxPlainColor::toneLevel (sum, tone[1]) << 16)
                        | (SxPlainColor::toneLevel (sum, tone[2]) << 24);

        // The bands read levels, which lives on this stack frame, by reference, so the table must
        // outlast all of them.
        forEachRowBand (span.top, span.bottom + 1, span.right - span.left + 1, [&] (int first, int end)
        {
            for (int y = first; y < end; ++y)
                toneRowAvx2 (image.getLinePointer (y) + (size_t) span.left * bytesPerPixel, span.right - span.left + 1,
                             levels, amount);
        });
        return;
    }
   #endif

    ToneTables tables;
    for (int c = 0; c < 3; ++c)
        for (int sum = 0; sum <= 765; ++sum)
            tables.level[c][sum] = (std::uint8_t) SxPlainColor::toneLevel (sum, tone[c]);

    // One entry for every pair of level and channel: level 200 with channel 100 is found at 200 x
    // 256 + 100 = 51300.
    tables.mix.resize (256 * 256);
    for (int level = 0; level < 256; ++level)
        for (int channel = 0; channel < 256; ++channel)
            tables.mix[(size_t) (level * 256 + channel)] = (std::uint8_t) SxPlainColor::toneMix (level, channel, amount);

    const std::uint8_t* mix = tables.mix.data();

    forEachRowBand (span.top, span.bottom + 1, span.right - span.left + 1, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            std::uint8_t* p = image.getLinePointer (y) + (size_t) span.left * bytesPerPixel;
            for (int x = span.left; x <= span.right; ++x, p += bytesPerPixel)
            {
                const int sum = p[1] + p[2] + p[3];
                // Each channel uses the level table of its own tone, but all three share one mix
                // table, because toneMix does not depend on which channel it serves.
                p[1] = mix[tables.level[0][sum] * 256 + p[1]];
                p[2] = mix[tables.level[1][sum] * 256 + p[2]];
                p[3] = mix[tables.level[2][sum] * 256 + p[3]];
            }
        }
    });
}

void SxPlainColor::applyToneColor (SxImageRgbaBytes& image, SxPixel toneColour, const SxRect* rect, float amount)
{
    if (! hasPixels (image))
        return;

    const RectSpan span = toneSpanFor (image, rect);
    const int tone[3] = { getSxPixelRed (toneColour), getSxPixelGreen (toneColour), getSxPixelBlue (toneColour) };

    // An empty span needs no test of its own here, since the loops then do not run.
    for (int y = span.top; y <= span.bottom; ++y)
    {
        for (int x = span.left; x <= span.right; ++x)
        {
            std::uint8_t* p = image.pixels + ((size_t) y * (size_t) image.width + (size_t) x) * bytesPerPixel;
            const int sum = p[1] + p[2] + p[3];
            for (int c = 0; c < 3; ++c)
                p[1 + c] = (std::uint8_t) toneMix (toneLevel (sum, tone[c]), p[1 + c], amount);
        }
    }
}
