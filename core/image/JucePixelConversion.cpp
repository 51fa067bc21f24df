/*
 * Converts rows of pixels between straight alpha-first order and JUCE's premultiplied blue-first
 * order, in both directions. The public functions without a kernel argument go through a set of
 * function pointers chosen once for the processor; those with one take the named set directly.
 * Inside a set, each vector function handles whole groups of pixels and passes the remainder down,
 * from AVX2 to SSE2 to the plain loop. Each group is loaded completely before its result is
 * stored, which is what lets source and destination be the same memory.
 */
#include "core/image/JucePixelConversion.h"

#if defined (__x86_64__) || defined (__i386__)
 #include <immintrin.h>
 #define GLINTWOOD_X86_KERNELS 1
#else
 // With 0 the vector functions are not compiled at all, and getKernels answers each request with
 // the plain set.
 #define GLINTWOOD_X86_KERNELS 0
#endif

// Three kernels per conversion: the plain per-pixel formulas, SSE2 (every x86-64 processor) four pixels at a
// time and AVX2 eight at a time, each finishing the last pixels with the plain formulas. The vector steps are
// the same IEEE single-precision or 16-bit integer operations as the plain ones, so all three give identical
// bytes; the tests check all 65,536 (colour, alpha) pairs with every kernel the processor has.

namespace
{
    //==============================================================================
    void truncatedPlain (const std::uint8_t* s, std::uint8_t* d, std::size_t count) noexcept
    {
        for (std::size_t i = 0; i < count; ++i, s += 4, d += 4)
        {
            // All four bytes are read before the first write: in place, d[0] overwrites s[0], the
            // alpha that the next three lines still need.
            const std::uint8_t a = s[0], r = s[1], g = s[2], b = s[3];
            // Colour 200 with alpha 128: 128 / 255 is about 0.50196, times 200 about 100.39, cut
            // to 100.
            d[0] = premultiplyTruncated (b, a);
            d[1] = premultiplyTruncated (g, a);
            d[2] = premultiplyTruncated (r, a);
            d[3] = a;
        }
    }

    void roundedPlain (const std::uint8_t* s, std::uint8_t* d, std::size_t count) noexcept
    {
        for (std::size_t i = 0; i < count; ++i, s += 4, d += 4)
        {
            const std::uint8_t a = s[0], r = s[1], g = s[2], b = s[3];
            // This formula does not keep every opaque colour: 255 with alpha 255 gives (65,025 +
            // 127) >> 8 = 254, while 100 stays 100. The vector versions must reproduce exactly
            // this.
            d[0] = premultiplyRounded (b, a);
            d[1] = premultiplyRounded (g, a);
            d[2] = premultiplyRounded (r, a);
            d[3] = a;
        }
    }

    void unpremultiplyPlain (const std::uint8_t* s, std::uint8_t* d, std::size_t count) noexcept
    {
        for (std::size_t i = 0; i < count; ++i, s += 4, d += 4)
        {
            const std::uint8_t b = s[0], g = s[1], r = s[2], a = s[3];
            d[0] = a;
            // Colour 50 with alpha 100 gives 12,750 / 100 = 127. A colour above its alpha, such as
            // 200 with 100, would give 510 and is limited to 255.
            d[1] = unpremultiplyTruncated (r, a);
            d[2] = unpremultiplyTruncated (g, a);
            d[3] = unpremultiplyTruncated (b, a);
        }
    }

   #if GLINTWOOD_X86_KERNELS
    //==============================================================================
    // SSE2. Pixels are widened to four 32-bit lanes (floats) or 16-bit lanes in pixel order, so that the
    // byte order of each pixel can be reversed by shuffling 16-bit words.

    inline __m128i reverseWords (__m128i v) noexcept
    {
        // After widening, one pixel fills one 64-bit half, so reversing the four words of each
        // half turns alpha, red, green, blue into blue, green, red, alpha, or back, without moving
        // pixels.
        return _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (v, _MM_SHUFFLE (0, 1, 2, 3)), _MM_SHUFFLE (0, 1, 2, 3));
    }

    // Copies one pixel's factor into all four lanes, ready to multiply that pixel's four channels.
    template <int lane>
    inline __m128 spread (__m128 v) noexcept        { return _mm_shuffle_ps (v, v, _MM_SHUFFLE (lane, lane, lane, lane)); }

    struct Sse2Pixels
    {
        __m128i lo, hi;  // 16-bit words of pixels 0-1 and 2-3
        __m128 p[4];     // each pixel as four floats

        explicit Sse2Pixels (const std::uint8_t* s) noexcept
        {
            // Interleaving with zero bytes widens without sign extension, so 200 stays 200 rather
            // than becoming negative.
            const __m128i zero = _mm_setzero_si128();
            const __m128i px = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (s));
            lo = _mm_unpacklo_epi8 (px, zero);
            hi = _mm_unpackhi_epi8 (px, zero);
            // The second interleave gives 32-bit integers, the form the float conversion takes;
            // values from 0 to 255 are exact in single precision.
            p[0] = _mm_cvtepi32_ps (_mm_unpacklo_epi16 (lo, zero));
            p[1] = _mm_cvtepi32_ps (_mm_unpackhi_epi16 (lo, zero));
            p[2] = _mm_cvtepi32_ps (_mm_unpacklo_epi16 (hi, zero));
            p[3] = _mm_cvtepi32_ps (_mm_unpackhi_epi16 (hi, zero));
        }
    };

    void truncatedSse2 (const std::uint8_t* s, std::uint8_t* d, std::size_t count) noexcept
    {
        // Division by 255 is kept as a division, since multiplying by a rounded 1 / 255 could give
        // a different factor and, after truncation, a different byte.
        const __m128 divisor = _mm_set1_ps (255.0f), one = _mm_set1_ps (1.0f);
        std::size_t i = 0;

        for (; i + 4 <= count; i += 4)
        {
            const Sse2Pixels px (s + i * 4);  // alpha, red, green, blue

            // The four alphas divided by 255, as the plain formula does; alpha itself is multiplied by 1.
            const __m128 factors = _mm_div_ps (_mm_movelh_ps (_mm_unpacklo_ps (px.p[0], px.p[1]), _mm_unpacklo_ps (px.p[2], px.p[3])), divisor);
            // Lane 0 is the alpha, and its factor is replaced by 1; otherwise alpha 128 would be
            // multiplied by its own factor and come out as 64. The conversion truncates towards
            // zero, like the cast in premultiplyTruncated.
            const __m128i q0 = _mm_cvttps_epi32 (_mm_mul_ps (px.p[0], _mm_move_ss (spread<0> (factors), one)));
            const __m128i q1 = _mm_cvttps_epi32 (_mm_mul_ps (px.p[1], _mm_move_ss (spread<1> (factors), one)));
            const __m128i q2 = _mm_cvttps_epi32 (_mm_mul_ps (px.p[2], _mm_move_ss (spread<2> (factors), one)));
            const __m128i q3 = _mm_cvttps_epi32 (_mm_mul_ps (px.p[3], _mm_move_ss (spread<3> (factors), one)));

            // The packing steps saturate, but the values here are already within 0 to 255, so they
            // only narrow. The words are reversed between the two packs, while each channel still
            // has a word of its own.
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (d + i * 4),
                              _mm_packus_epi16 (reverseWords (_mm_packs_epi32 (q0, q1)), reverseWords (_mm_packs_epi32 (q2, q3))));
        }

        // Passes on the 0 to 3 pixels left over: for a count of 10, two rounds leave i at 8 and 2
        // pixels for the plain loop.
        truncatedPlain (s + i * 4, d + i * 4, count - i);
    }

    inline __m128i roundedWordsSse2 (__m128i words) noexcept
    {
        // Alpha's own multiplier is 256, so that (a x 256 + 127) >> 8 gives a back; c x a + 127 is at most
        // 65,152, exact in unsigned 16 bits.
        const __m128i alphaLanes = _mm_set_epi16 (0, 0, 0, -1, 0, 0, 0, -1);
        // _mm_set_epi16 lists the highest word first, so the 256s land in words 0 and 4, where
        // alpha sits in straight order.
        const __m128i alphaMultiplier = _mm_set_epi16 (0, 0, 0, 256, 0, 0, 0, 256);
        const __m128i alpha = _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (words, _MM_SHUFFLE (0, 0, 0, 0)), _MM_SHUFFLE (0, 0, 0, 0));
        // Colour lanes keep their pixel's alpha as multiplier, and the alpha lanes are cleared and
        // then set to 256. Alpha 0 needs no case of its own: 0 + 127 shifted right by 8 is 0, the
        // plain result.
        const __m128i multiplier = _mm_or_si128 (_mm_andnot_si128 (alphaLanes, alpha), alphaMultiplier);
        // The low 16 bits hold the whole sum, even in the alpha lane, where 255 x 256 + 127 is
        // 65,407. The shift must be the logical one, because sums above 32,767 have the top bit
        // set and an arithmetic shift would fill with ones.
        return reverseWords (_mm_srli_epi16 (_mm_add_epi16 (_mm_mullo_epi16 (words, multiplier), _mm_set1_epi16 (127)), 8));
    }

    void roundedSse2 (const std::uint8_t* s, std::uint8_t* d, std::size_t count) noexcept
    {
        const __m128i zero = _mm_setzero_si128();
        std::size_t i = 0;

        for (; i + 4 <= count; i += 4)
        {
            const __m128i px = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (s + i * 4));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (d + i * 4),
                              _mm_packus_epi16 (roundedWordsSse2 (_mm_unpacklo_epi8 (px, zero)), roundedWordsSse2 (_mm_unpackhi_epi8 (px, zero))));
        }

        roundedPlain (s + i * 4, d + i * 4, count - i);
    }

    // c x 255 / a in integer division equals trunc ((c x 255 + 0.25) x fl (1 / a)) in single precision: the
    // quarter keeps an exact quotient from falling below its integer, and the rounding errors (under
    // 0.008 / a) cannot lift a quotient with a remainder (at least 1 / a below the next integer) up to it.
    inline __m128i unpremultipliedWordsSse2 (__m128 p0, __m128 p1, __m128 r0, __m128 r1, __m128i words) noexcept
    {
        // Colour 20 with alpha 51: 5,100.25 times 1 / 51 is about 100.005, cut to 100, the same as
        // 5,100 / 51. Without the quarter, a reciprocal rounded downwards could leave an exact
        // quotient just under its integer and lose 1.
        const __m128 scale = _mm_set1_ps (255.0f), quarter = _mm_set1_ps (0.25f), limit = _mm_set1_ps (255.0f);
        // Infinite reciprocals (alpha 0) give quotients clamped to 255 here and cleared below.
        const __m128i q0 = _mm_cvttps_epi32 (_mm_min_ps (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (p0, scale), quarter), r0), limit));
        const __m128i q1 = _mm_cvttps_epi32 (_mm_min_ps (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (p1, scale), quarter), r1), limit));

        // Each pixel's own alpha into its alpha lane; pixels whose alpha is 0 cleared.
        const __m128i alphaLanes = _mm_set_epi16 (-1, 0, 0, 0, -1, 0, 0, 0);
        // The alpha lanes are words 3 and 7 here, as JUCE's order puts alpha last. Their computed
        // quotients are meaningless and are replaced by the original alpha words.
        const __m128i quotients = _mm_or_si128 (_mm_andnot_si128 (alphaLanes, _mm_packs_epi32 (q0, q1)), _mm_and_si128 (words, alphaLanes));
        const __m128i alpha = _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (words, _MM_SHUFFLE (3, 3, 3, 3)), _MM_SHUFFLE (3, 3, 3, 3));
        // The comparison uses alpha copied to all four words of its pixel, so a zero alpha clears
        // the whole pixel. Reversal comes last, since the masks above rely on alpha still being in
        // its source place.
        return reverseWords (_mm_andnot_si128 (_mm_cmpeq_epi16 (alpha, _mm_setzero_si128()), quotients));
    }

    void unpremultiplySse2 (const std::uint8_t* s, std::uint8_t* d, std::size_t count) noexcept
    {
        const __m128 one = _mm_set1_ps (1.0f);
        std::size_t i = 0;

        for (; i + 4 <= count; i += 4)
        {
            const Sse2Pixels px (s + i * 4);  // blue, green, red, alpha
            // _mm_movehl_ps puts the upper half of its second argument first, so pixels 0 and 1
            // are passed second to get the alphas in pixel order.
            const __m128 alphas = _mm_movehl_ps (_mm_unpackhi_ps (px.p[2], px.p[3]), _mm_unpackhi_ps (px.p[0], px.p[1]));
            // One division serves four pixels; alpha 0 gives infinity, which the helper deals
            // with.
            const __m128 reciprocals = _mm_div_ps (one, alphas);

            // The integer words go along with the floats because the helper takes the unchanged
            // alpha and its zero test from them.
            const __m128i lo = unpremultipliedWordsSse2 (px.p[0], px.p[1], spread<0> (reciprocals), spread<1> (reciprocals), px.lo);
            const __m128i hi = unpremultipliedWordsSse2 (px.p[2], px.p[3], spread<2> (reciprocals), spread<3> (reciprocals), px.hi);
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (d + i * 4), _mm_packus_epi16 (lo, hi));
        }

        unpremultiplyPlain (s + i * 4, d + i * 4, count - i);
    }

    //==============================================================================
    // AVX2: the same steps on both 128-bit halves at once (every shuffle used stays within its half), eight
    // pixels a round.
    #define GLINTWOOD_AVX2 __attribute__ ((target ("avx2")))

    // Each function that uses AVX2 intrinsics carries the target attribute, helpers included, so
    // the rest of the file can be compiled for processors without AVX2. Such code may run only
    // after the processor has been checked.
    GLINTWOOD_AVX2 inline __m256i reverseWords256 (__m256i v) noexcept
    {
        return _mm256_shufflehi_epi16 (_mm256_shufflelo_epi16 (v, _MM_SHUFFLE (0, 1, 2, 3)), _MM_SHUFFLE (0, 1, 2, 3));
    }

    template <int lane>
    GLINTWOOD_AVX2 inline __m256 spread256 (__m256 v) noexcept     { return _mm256_shuffle_ps (v, v, _MM_SHUFFLE (lane, lane, lane, lane)); }

    // Pixels 0-3 in the low half and 4-7 in the high half; p[k] holds pixel k and pixel k + 4.
    struct Avx2Pixels
    {
        // Unpacking works within each 128-bit half, so lo holds the words of pixels 0, 1, 4 and 5,
        // and hi those of 2, 3, 6 and 7.
        __m256i lo, hi;
        __m256 p[4];

        GLINTWOOD_AVX2 explicit Avx2Pixels (const std::uint8_t* s) noexcept
        {
            const __m256i zero = _mm256_setzero_si256();
            const __m256i px = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (s));
            lo = _mm256_unpacklo_epi8 (px, zero);
            hi = _mm256_unpackhi_epi8 (px, zero);
            p[0] = _mm256_cvtepi32_ps (_mm256_unpacklo_epi16 (lo, zero));
            p[1] = _mm256_cvtepi32_ps (_mm256_unpackhi_epi16 (lo, zero));
            p[2] = _mm256_cvtepi32_ps (_mm256_unpacklo_epi16 (hi, zero));
            p[3] = _mm256_cvtepi32_ps (_mm256_unpackhi_epi16 (hi, zero));
        }
    };

    GLINTWOOD_AVX2 void truncatedAvx2 (const std::uint8_t* s, std::uint8_t* d, std::size_t count) noexcept
    {
        const __m256 divisor = _mm256_set1_ps (255.0f), one = _mm256_set1_ps (1.0f);
        std::size_t i = 0;

        for (; i + 8 <= count; i += 8)
        {
            const Avx2Pixels px (s + i * 4);
            // Gathers alphas 0 to 3 in the low half and 4 to 7 in the high half, so that lane k of
            // the two halves matches the two pixels in p[k].
            const __m256 alphas = _mm256_shuffle_ps (_mm256_unpacklo_ps (px.p[0], px.p[1]), _mm256_unpacklo_ps (px.p[2], px.p[3]), _MM_SHUFFLE (1, 0, 1, 0));
            const __m256 factors = _mm256_div_ps (alphas, divisor);

            // Mask 0x11 selects lanes 0 and 4, the alpha of each of the two pixels, and gives them
            // the factor 1.
            const __m256i q0 = _mm256_cvttps_epi32 (_mm256_mul_ps (px.p[0], _mm256_blend_ps (spread256<0> (factors), one, 0x11)));
            const __m256i q1 = _mm256_cvttps_epi32 (_mm256_mul_ps (px.p[1], _mm256_blend_ps (spread256<1> (factors), one, 0x11)));
            const __m256i q2 = _mm256_cvttps_epi32 (_mm256_mul_ps (px.p[2], _mm256_blend_ps (spread256<2> (factors), one, 0x11)));
            const __m256i q3 = _mm256_cvttps_epi32 (_mm256_mul_ps (px.p[3], _mm256_blend_ps (spread256<3> (factors), one, 0x11)));

            // The packs also stay within their halves and so undo the split made by unpacking: the
            // pixels come out in order 0 to 7 with no permutation across halves.
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (d + i * 4),
                                 _mm256_packus_epi16 (reverseWords256 (_mm256_packs_epi32 (q0, q1)), reverseWords256 (_mm256_packs_epi32 (q2, q3))));
        }

        // The rest goes to SSE2 before the plain loop: 15 pixels are one round of 8 here, one of 4
        // there and 3 plain ones.
        truncatedSse2 (s + i * 4, d + i * 4, count - i);
    }

    GLINTWOOD_AVX2 inline __m256i roundedWordsAvx2 (__m256i words) noexcept
    {
        const __m256i alphaLanes = _mm256_set_epi16 (0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
        const __m256i alphaMultiplier = _mm256_set_epi16 (0, 0, 0, 256, 0, 0, 0, 256, 0, 0, 0, 256, 0, 0, 0, 256);
        const __m256i alpha = _mm256_shufflehi_epi16 (_mm256_shufflelo_epi16 (words, _MM_SHUFFLE (0, 0, 0, 0)), _MM_SHUFFLE (0, 0, 0, 0));
        // Each colour is multiplied by its pixel's alpha and each alpha by 256, as in
        // roundedWordsSse2; the two must change together to keep their bytes equal.
        const __m256i multiplier = _mm256_or_si256 (_mm256_andnot_si256 (alphaLanes, alpha), alphaMultiplier);
        return reverseWords256 (_mm256_srli_epi16 (_mm256_add_epi16 (_mm256_mullo_epi16 (words, multiplier), _mm256_set1_epi16 (127)), 8));
    }

    GLINTWOOD_AVX2 void roundedAvx2 (const std::uint8_t* s, std::uint8_t* d, std::size_t count) noexcept
    {
        const __m256i zero = _mm256_setzero_si256();
        std::size_t i = 0;

        for (; i + 8 <= count; i += 8)
        {
            const __m256i px = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (s + i * 4));
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (d + i * 4),
                                 _mm256_packus_epi16 (roundedWordsAvx2 (_mm256_unpacklo_epi8 (px, zero)), roundedWordsAvx2 (_mm256_unpackhi_epi8 (px, zero))));
        }

        roundedSse2 (s + i * 4, d + i * 4, count - i);
    }

    GLINTWOOD_AVX2 inline __m256i unpremultipliedWordsAvx2 (__m256 p0, __m256 p1, __m256 r0, __m256 r1, __m256i words) noexcept
    {
        const __m256 scale = _mm256_set1_ps (255.0f), quarter = _mm256_set1_ps (0.25f), limit = _mm256_set1_ps (255.0f);
        // The limit must be applied before the conversion, as an infinite product has no integer
        // value. The quarter matters for alpha 0 as well: with colour 0 the product is 0.25 x
        // infinity rather than 0 x infinity, which would be NaN.
        const __m256i q0 = _mm256_cvttps_epi32 (_mm256_min_ps (_mm256_mul_ps (_mm256_add_ps (_mm256_mul_ps (p0, scale), quarter), r0), limit));
        const __m256i q1 = _mm256_cvttps_epi32 (_mm256_min_ps (_mm256_mul_ps (_mm256_add_ps (_mm256_mul_ps (p1, scale), quarter), r1), limit));

        const __m256i alphaLanes = _mm256_set_epi16 (-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
        const __m256i quotients = _mm256_or_si256 (_mm256_andnot_si256 (alphaLanes, _mm256_packs_epi32 (q0, q1)), _mm256_and_si256 (words, alphaLanes));
        const __m256i alpha = _mm256_shufflehi_epi16 (_mm256_shufflelo_epi16 (words, _MM_SHUFFLE (3, 3, 3, 3)), _MM_SHUFFLE (3, 3, 3, 3));
        // Clearing by the alpha comparison turns the 255s left by infinite reciprocals into 0, as
        // the plain formula returns for alpha 0.
        return reverseWords256 (_mm256_andnot_si256 (_mm256_cmpeq_epi16 (alpha, _mm256_setzero_si256()), quotients));
    }

    GLINTWOOD_AVX2 void unpremultiplyAvx2 (const std::uint8_t* s, std::uint8_t* d, std::size_t count) noexcept
    {
        const __m256 one = _mm256_set1_ps (1.0f);
        std::size_t i = 0;

        for (; i + 8 <= count; i += 8)
        {
            const Avx2Pixels px (s + i * 4);
            // The upper lanes of the high unpacks hold the alphas here, because JUCE's pixels end
            // with alpha; truncatedAvx2 takes the lower lanes of the low unpacks instead.
            const __m256 alphas = _mm256_shuffle_ps (_mm256_unpackhi_ps (px.p[0], px.p[1]), _mm256_unpackhi_ps (px.p[2], px.p[3]), _MM_SHUFFLE (3, 2, 3, 2));
            const __m256 reciprocals = _mm256_div_ps (one, alphas);

            const __m256i lo = unpremultipliedWordsAvx2 (px.p[0], px.p[1], spread256<0> (reciprocals), spread256<1> (reciprocals), px.lo);
            const __m256i hi = unpremultipliedWordsAvx2 (px.p[2], px.p[3], spread256<2> (reciprocals), spread256<3> (reciprocals), px.hi);
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (d + i * 4), _mm256_packus_epi16 (lo, hi));
        }

        unpremultiplySse2 (s + i * 4, d + i * 4, count - i);
    }

    #undef GLINTWOOD_AVX2
   #endif

    //==============================================================================
    using RowFunction = void (*) (const std::uint8_t*, std::uint8_t*, std::size_t) noexcept;

    // One function per conversion, all from the same kernel, so a single choice settles the three.
    struct KernelSet
    {
        RowFunction truncated, rounded, unpremultiply;
    };

    // Does not ask whether the processor can run the kernel; callers check that with
    // isPixelKernelAvailable.
    KernelSet getKernels (PixelKernel kernel) noexcept
    {
       #if GLINTWOOD_X86_KERNELS
        switch (kernel)
        {
            case PixelKernel::avx2:   return { truncatedAvx2, roundedAvx2, unpremultiplyAvx2 };
            case PixelKernel::sse2:   return { truncatedSse2, roundedSse2, unpremultiplySse2 };
            // Leaves the switch for the return below, which also serves builds without vector
            // code.
            case PixelKernel::plain:  break;
        }
       #else
        (void) kernel;
       #endif
        return { truncatedPlain, roundedPlain, unpremultiplyPlain };
    }

    const KernelSet& getFastestKernels() noexcept
    {
        // The choice is made on the first call, and the language makes that initialisation safe
        // between threads. AVX2 is asked for first because a processor that has it has SSE2 too.
        static const KernelSet fastest = getKernels (isPixelKernelAvailable (PixelKernel::avx2) ? PixelKernel::avx2
                                                   : isPixelKernelAvailable (PixelKernel::sse2) ? PixelKernel::sse2
                                                                                                  : PixelKernel::plain);
        return fastest;
    }
}

bool isPixelKernelAvailable (PixelKernel kernel) noexcept
{
    switch (kernel)
    {
        case PixelKernel::plain:  return true;
       #if GLINTWOOD_X86_KERNELS
        // Asks the processor at run time, so one build can serve machines with and without the
        // extension.
        case PixelKernel::sse2:   return __builtin_cpu_supports ("sse2");
        case PixelKernel::avx2:   return __builtin_cpu_supports ("avx2");
       #else
        case PixelKernel::sse2:
        case PixelKernel::avx2:   return false;
       #endif
    }
    // Reached only by a value that is none of the enumerators.
    return false;
}

void convertStraightToJuceTruncated (const std::uint8_t* s, std::uint8_t* d, std::size_t count) noexcept     { getFastestKernels().truncated (s, d, count); }
void convertStraightToJuceRounded (const std::uint8_t* s, std::uint8_t* d, std::size_t count) noexcept       { getFastestKernels().rounded (s, d, count); }
void convertJuceToStraight (const std::uint8_t* s, std::uint8_t* d, std::size_t count) noexcept              { getFastestKernels().unpremultiply (s, d, count); }

void convertStraightToJuceTruncated (const std::uint8_t* s, std::uint8_t* d, std::size_t count, PixelKernel kernel) noexcept
{
    // The named kernel is used as it is, with no fallback: on a processor without AVX2,
    // PixelKernel::avx2 would run instructions it does not know. Check isPixelKernelAvailable
    // first.
    getKernels (kernel).truncated (s, d, count);
}

void convertStraightToJuceRounded (const std::uint8_t* s, std::uint8_t* d, std::size_t count, PixelKernel kernel) noexcept
{
    getKernels (kernel).rounded (s, d, count);
}

void convertJuceToStraight (const std::uint8_t* s, std::uint8_t* d, std::size_t count, PixelKernel kernel) noexcept
{
    getKernels (kernel).unpremultiply (s, d, count);
}
