// Vector building blocks shared by the fast paths of the pixel code (blend kernels, masked composites,
// resampling). Each gives exactly the bytes of the plain per-pixel step it replaces. Callers check
// sxUseVectorPaths() before calling anything marked SX_AVX2. The project builds with -ffp-contract=off,
// and nothing here fuses a multiply with an add: every float step rounds as the plain code's does.
//
// Thread: any.
#pragma once

#include <cstdint>

#if defined (__x86_64__) || defined (__i386__)
 #include <immintrin.h>
 #define SX_HAS_AVX2_PATHS 1
 #define SX_AVX2 __attribute__ ((target ("avx2")))
#else
 #define SX_HAS_AVX2_PATHS 0
#endif

#if SX_HAS_AVX2_PATHS

/** Channel c (0 alpha, 1 red, 2 green, 3 blue) of eight packed pixels, one pixel a 32-bit lane. */
SX_AVX2 inline __m256i channelOfEight (__m256i pixels, int c) noexcept
{
    if (c == 3)
        return _mm256_srli_epi32 (pixels, 24);

    const __m256i shifted = c == 0 ? pixels : (c == 1 ? _mm256_srli_epi32 (pixels, 8) : _mm256_srli_epi32 (pixels, 16));
    return _mm256_and_si256 (shifted, _mm256_set1_epi32 (0xff));
}

/** div255 of eight products, each at most 65535. */
SX_AVX2 inline __m256i div255OfEight (__m256i v) noexcept
{
    const __m256i half = _mm256_set1_epi32 (128);
    return _mm256_srli_epi32 (_mm256_add_epi32 (_mm256_add_epi32 (v, _mm256_srli_epi32 (_mm256_add_epi32 (v, half), 8)), half), 8);
}

/** A byte shuffle that moves byte `from` of every pixel to byte `to` of it and clears its other bytes. */
SX_AVX2 inline __m256i pixelByteMove (int from, int to) noexcept
{
    int words[4];

    for (int i = 0; i < 4; ++i)
        words[i] = (int) ((0x80808080u & ~(0xffu << (8 * to))) | ((unsigned) (4 * i + from) << (8 * to)));

    return _mm256_setr_epi32 (words[0], words[1], words[2], words[3], words[0], words[1], words[2], words[3]);
}

/** Eight pixels from their alpha, red, green and blue (0..255 a lane; lanes outside 0..255 come out as
    garbage in their own pixel only).
*/
SX_AVX2 inline __m256i packPixelsOfEight (__m256i a, __m256i r, __m256i g, __m256i b) noexcept
{
    // The packs give, per 128-bit half, the four alphas, then the four reds, greens and blues.
    const __m256i channelMajor = _mm256_packus_epi16 (_mm256_packus_epi32 (a, r), _mm256_packus_epi32 (g, b));
    const __m256i toPixels = _mm256_setr_epi8 (0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,
                                               0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    return _mm256_shuffle_epi8 (channelMajor, toPixels);
}

/** The over step's constants. A loop over many groups makes them once and keeps them in registers
    (overRowAvx2); otherwise the compiler tends to build them again for every group from general registers,
    on the same vector ports that the over step itself is short of.
*/
struct OverConstants
{
    __m256i byte;         // 0xff a lane: the byte mask, and the opaque alpha
    __m256i bias;         // 127
    __m256i multiplier;   // 0x8081
    __m256 one;           // 1.0f
};

SX_AVX2 inline OverConstants makeOverConstants() noexcept
{
    return { _mm256_set1_epi32 (0xff), _mm256_set1_epi32 (127), _mm256_set1_epi32 (0x8081), _mm256_set1_ps (1.0f) };
}

/** The over step's base share r = div255 (ab * (255 - as)) of eight pixels (as 0..255 a lane). The rounded
    quotient is floor ((v + 127) / 255) for every product v up to 65025, and that floor is the high half of
    (v + 127) * 0x8081 shifted right by 7. 255 - as is as with its eight bits flipped, with the byte mask
    the callers already hold instead of a constant of its own.
*/
SX_AVX2 inline __m256i overBaseShareOfEight (__m256i ab, __m256i as, const OverConstants& k) noexcept
{
    const __m256i v = _mm256_mullo_epi16 (ab, _mm256_xor_si256 (as, k.byte));
    return _mm256_srli_epi32 (_mm256_mulhi_epu16 (_mm256_add_epi32 (v, k.bias), k.multiplier), 7);
}

/** One colour channel of the over step: trunc (float (c * as + b * r) * t), from pairs holding c in the low
    and b in the high 16 bits of each lane and weights holding as and r the same way; one multiply-add gives
    the integer sum exactly.
*/
SX_AVX2 inline __m256i overChannelOfEight (__m256i pairs, __m256i weights, __m256 t) noexcept
{
    return _mm256_cvttps_epi32 (_mm256_mul_ps (_mm256_cvtepi32_ps (_mm256_madd_epi16 (pairs, weights)), t));
}

/** The pairs for overChannelOfEight: colour (0..255 a lane) in the low 16 bits, channel c of the base in the
    high 16 bits.
*/
SX_AVX2 inline __m256i overPairsOfEight (__m256i colour, __m256i base, int c) noexcept
{
    return _mm256_or_si256 (colour, _mm256_shuffle_epi8 (base, pixelByteMove (c, 2)));
}

/** float (1.0 / n) for the over step's alphas n = as + r: in double it is the float quotient 1.0f / n for
    every n up to 511, and a division costs less than a table gather.
*/
SX_AVX2 inline __m256 overReciprocalOfEight (__m256i n, const OverConstants& k) noexcept
{
    return _mm256_div_ps (k.one, _mm256_cvtepi32_ps (n));
}

/** The part of the over step that depends only on the two alphas: the layer alpha as, the output alpha
    as + r, the weights for overChannelOfEight and the reciprocal of the output alpha. Its division is the
    step's longest wait; a loop over many groups works it out for the next group before it finishes this one.
*/
struct OverAlphaOfEight
{
    __m256i as;          // layer alpha
    __m256i alpha;       // as + r, the output alpha (255 when as is)
    __m256i weights;     // as in the low, r in the high 16 bits
    __m256 reciprocal;   // float (1.0 / alpha)
};

/** The alpha part for layer alphas as (0..255 a lane) over the base pixels. */
SX_AVX2 inline OverAlphaOfEight overAlphaOfEight (__m256i base, __m256i as, const OverConstants& k) noexcept
{
    OverAlphaOfEight a;
    a.as = as;
    const __m256i r = overBaseShareOfEight (_mm256_and_si256 (base, k.byte), as, k);
    a.alpha = _mm256_add_epi32 (as, r);
    a.weights = _mm256_or_si256 (as, _mm256_slli_epi32 (r, 16));
    a.reciprocal = overReciprocalOfEight (a.alpha, k);
    return a;
}

/** The rest of the over step: colours red, green, blue (0..255 a lane) laid over the base pixels with the
    alpha part a. Alpha 255 needs no case of its own: its base share is 0, and c * 255 times float (1.0 / 255),
    which lies above 1/255, truncates to c.
*/
SX_AVX2 inline __m256i overOfEight (__m256i base, const OverAlphaOfEight& a, __m256i red, __m256i green, __m256i blue) noexcept
{
    // Channel by channel, written out so that every shuffle is a constant.
    const __m256i result = packPixelsOfEight (a.alpha, overChannelOfEight (overPairsOfEight (red, base, 1), a.weights, a.reciprocal),
                                              overChannelOfEight (overPairsOfEight (green, base, 2), a.weights, a.reciprocal),
                                              overChannelOfEight (overPairsOfEight (blue, base, 3), a.weights, a.reciprocal));

    // A transparent layer pixel leaves the base as it is (over a transparent base the division has no answer).
    return _mm256_blendv_epi8 (result, base, _mm256_cmpeq_epi32 (a.as, _mm256_setzero_si256()));
}

/** The straight-alpha over of eight pixels: colours red, green, blue (0..255 a lane) with alpha as (0..255)
    laid over the base pixels. Alpha 0 gives the base, alpha 255 the colour opaque, otherwise
    r = div255 (ab * (255 - as)), alpha as + r, each channel trunc (float (c * as + b * r) * float (1.0 / (as + r))).
*/
SX_AVX2 inline __m256i overEightAvx2 (__m256i base, __m256i as, __m256i red, __m256i green, __m256i blue) noexcept
{
    return overOfEight (base, overAlphaOfEight (base, as, makeOverConstants()), red, green, blue);
}

/** The colours of eight packed layer pixels laid over the base pixels, with the alpha part of the same pixels. */
SX_AVX2 inline __m256i overColoursOfEight (__m256i base, __m256i layer, const OverAlphaOfEight& a) noexcept
{
    return overOfEight (base, a, _mm256_shuffle_epi8 (layer, pixelByteMove (1, 0)),
                        _mm256_shuffle_epi8 (layer, pixelByteMove (2, 0)), _mm256_shuffle_epi8 (layer, pixelByteMove (3, 0)));
}

/** overEightAvx2 with the colour and alpha taken from eight packed layer pixels. */
SX_AVX2 inline __m256i overLayerEightAvx2 (__m256i base, __m256i layer, const OverConstants& k) noexcept
{
    return overColoursOfEight (base, layer, overAlphaOfEight (base, _mm256_and_si256 (layer, k.byte), k));
}

SX_AVX2 inline __m256i overLayerEightAvx2 (__m256i base, __m256i layer) noexcept
{
    return overLayerEightAvx2 (base, layer, makeOverConstants());
}

/** True when eight packed layer pixels are neither all transparent nor all opaque, the groups that need the
    over step; one vptest against the byte mask answers both.
*/
SX_AVX2 inline bool isMixedAlpha (__m256i layer, const OverConstants& k) noexcept
{
    return _mm256_testnzc_si256 (layer, k.byte) != 0;
}

/** True when all eight lanes are equal to value. */
SX_AVX2 inline bool allLanesEqual (__m256i lanes, int value) noexcept
{
    return _mm256_movemask_epi8 (_mm256_cmpeq_epi32 (lanes, _mm256_set1_epi32 (value))) == -1;
}

#endif
