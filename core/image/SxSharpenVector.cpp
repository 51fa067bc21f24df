/*
 * Mixes unblurred and blurred bytes sixteen at a time, as four groups of four doubles, and leaves
 * the remainder to sharpenChannel.
 */
#include "core/image/SxImageFilterDetail.h"

// The sharpening mix with AVX2: the double steps of sharpenChannel for sixteen bytes at once.

#if SX_HAS_AVX2_PATHS
namespace
{
    SX_AVX2 inline __m128i sharpenFourAvx2 (__m128i u, __m128i b, __m256d amount) noexcept
    {
        const __m256d v = _mm256_add_pd (_mm256_mul_pd (_mm256_cvtepi32_pd (_mm_sub_epi32 (u, b)), amount),
                                         _mm256_cvtepi32_pd (u));
        // Capping at 255 must precede the conversion: a too large double would convert to the
        // lowest int and end up as 0. NaN passes through the minimum as its second operand,
        // converts to that same int and packs to 0, as in sharpenChannel.
        return _mm256_cvttpd_epi32 (_mm256_min_pd (_mm256_set1_pd (255.0), v));
    }
}

namespace SxFilterDetail
{
    SX_AVX2 void sharpenBytesAvx2 (const std::uint8_t* unblurred, const std::uint8_t* blurred, std::uint8_t* out,
                                   size_t n, double amount) noexcept
    {
        const __m256d a = _mm256_set1_pd (amount);
        size_t i = 0;
        for (; i + 16 <= n; i += 16)
        {
            // Both inputs are loaded before the store, so out may be the same pointer as either.
            const __m128i u = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (unblurred + i));
            const __m128i b = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (blurred + i));
            const __m128i q0 = sharpenFourAvx2 (_mm_cvtepu8_epi32 (u), _mm_cvtepu8_epi32 (b), a);
            const __m128i q1 = sharpenFourAvx2 (_mm_cvtepu8_epi32 (_mm_srli_si128 (u, 4)), _mm_cvtepu8_epi32 (_mm_srli_si128 (b, 4)), a);
            const __m128i q2 = sharpenFourAvx2 (_mm_cvtepu8_epi32 (_mm_srli_si128 (u, 8)), _mm_cvtepu8_epi32 (_mm_srli_si128 (b, 8)), a);
            const __m128i q3 = sharpenFourAvx2 (_mm_cvtepu8_epi32 (_mm_srli_si128 (u, 12)), _mm_cvtepu8_epi32 (_mm_srli_si128 (b, 12)), a);
            // The unsigned pack turns negative values into 0.
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + i), _mm_packus_epi16 (_mm_packs_epi32 (q0, q1), _mm_packs_epi32 (q2, q3)));
        }
        // For n = 20, bytes 16 to 19 are done here.
        for (; i < n; ++i)
            out[i] = (std::uint8_t) SxPlainFilters::sharpenChannel (unblurred[i], blurred[i], amount);
    }
}
#endif
