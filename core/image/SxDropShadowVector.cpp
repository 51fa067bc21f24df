#include "core/image/SxImageFilterDetail.h"

// The drop shadow's vector steps: the alpha bytes of a row, and with AVX2 the shadow under eight pixels at
// once; the same bytes as the per-pixel steps of SxDropShadow.cpp.

namespace SxFilterDetail
{
    /** The alpha bytes of a row of pixels. */
    void copyAlphaRow (const std::uint8_t* pixels, std::uint8_t* alpha, int count) noexcept
    {
        int x = 0;
       #if defined (__SSE2__)
        const __m128i low = _mm_set1_epi32 (0xff);
        for (; x + 16 <= count; x += 16)
        {
            const __m128i* p = reinterpret_cast<const __m128i*> (pixels + 4 * x);
            const __m128i a = _mm_packs_epi32 (_mm_and_si128 (_mm_loadu_si128 (p), low), _mm_and_si128 (_mm_loadu_si128 (p + 1), low));
            const __m128i b = _mm_packs_epi32 (_mm_and_si128 (_mm_loadu_si128 (p + 2), low), _mm_and_si128 (_mm_loadu_si128 (p + 3), low));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (alpha + x), _mm_packus_epi16 (a, b));
        }
       #endif
        for (; x < count; ++x)
            alpha[x] = pixels[4 * x];
    }

   #if SX_HAS_AVX2_PATHS
    /** The shadow under eight pixels at a time: the pixel laid over the shadow pixel (s, colour) is exactly
        putShadowUnder, the straight-alpha over of the blend code. Returns how many pixels it did.
    */
    SX_AVX2 int shadowUnderRowAvx2 (std::uint8_t* row, const std::uint8_t* mask, int count, int opacity,
                                    SxPixel shadowColour) noexcept
    {
        const __m256i colour = _mm256_set1_epi32 ((int) (shadowColour & 0xffffff00u));
        const __m256i strength = _mm256_set1_epi32 (opacity);
        int x = 0;

        for (; x + 8 <= count; x += 8)
        {
            __m256i* p = reinterpret_cast<__m256i*> (row + 4 * x);
            const __m256i pixels = _mm256_loadu_si256 (p);
            const __m256i alpha = channelOfEight (pixels, 0);
            if (allLanesEqual (alpha, 255))
                continue;

            const __m256i m = _mm256_cvtepu8_epi32 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (mask + x)));
            const __m256i s = div255OfEight (_mm256_mullo_epi16 (m, strength));
            const __m256i under = _mm256_or_si256 (s, colour);
            _mm256_storeu_si256 (p, overEightAvx2 (under, alpha, channelOfEight (pixels, 1), channelOfEight (pixels, 2),
                                                   channelOfEight (pixels, 3)));
        }

        return x;
    }
   #endif
}
