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

/** The straight-alpha over of eight pixels: colours red, green, blue (0..255 a lane) with alpha as (0..255)
    laid over the base pixels. Alpha 0 gives the base, alpha 255 the colour opaque, otherwise
    r = div255 (ab * (255 - as)), alpha as + r, each channel trunc (float (c * as + b * r) * float (1.0 / (as + r))).
*/
SX_AVX2 inline __m256i overEightAvx2 (__m256i base, __m256i as, __m256i red, __m256i green, __m256i blue) noexcept
{
    const __m256i v255 = _mm256_set1_epi32 (255);
    const __m256i ab = channelOfEight (base, 0);

    // Every product below fits 16 bits, so the cheaper 16-bit multiply gives the 32-bit result.
    const __m256i r = div255OfEight (_mm256_mullo_epi16 (ab, _mm256_sub_epi32 (v255, as)));
    const __m256i n = _mm256_add_epi32 (as, r);
    // float (1.0 / n) in double is the float quotient 1.0f / n for every n up to 511, and a division costs
    // less than a table gather.
    const __m256 t = _mm256_div_ps (_mm256_set1_ps (1.0f), _mm256_cvtepi32_ps (n));

    const __m256i colour[3] = { red, green, blue };
    __m256i result = n;
    __m256i opaque = v255;

    for (int c = 0; c < 3; ++c)
    {
        const __m256i b = channelOfEight (base, c + 1);
        const __m256i sum = _mm256_add_epi32 (_mm256_mullo_epi16 (colour[c], as), _mm256_mullo_epi16 (b, r));
        const __m256i channel = _mm256_cvttps_epi32 (_mm256_mul_ps (_mm256_cvtepi32_ps (sum), t));
        result = _mm256_or_si256 (result, _mm256_slli_epi32 (_mm256_and_si256 (channel, _mm256_set1_epi32 (0xff)), 8 * (c + 1)));
        opaque = _mm256_or_si256 (opaque, _mm256_slli_epi32 (colour[c], 8 * (c + 1)));
    }

    result = _mm256_blendv_epi8 (result, opaque, _mm256_cmpeq_epi32 (as, v255));
    return _mm256_blendv_epi8 (result, base, _mm256_cmpeq_epi32 (as, _mm256_setzero_si256()));
}

/** True when all eight lanes are equal to value. */
SX_AVX2 inline bool allLanesEqual (__m256i lanes, int value) noexcept
{
    return _mm256_movemask_epi8 (_mm256_cmpeq_epi32 (lanes, _mm256_set1_epi32 (value))) == -1;
}

#endif
