/*
 * Averages pixels with their neighbours along one axis at a time, with equal weights in the box
 * passes and kernel weights in the convolutions. A box pass keeps running sums: it starts them
 * just short of the first window, then adds what enters, takes away what leaves and divides by the
 * number of pixels inside. A convolution widens bytes to doubles, adds up the taps that lie on the
 * image and divides by their total weight where the kernel is cut. The vectorPaths flag picks AVX2
 * in the convolutions, while the AVX2 box passes are separate functions, so the caller must know
 * that the processor has it.
 */
#include "core/image/SxGaussianBlurDetail.h"

// The Gaussian blur's fast passes: box passes along lines and down strips, and the kernel convolution
// along lines and down strips, with SSE2 and, where the processor has it, AVX2; the same bytes as the
// plain versions in SxGaussianBlur.cpp.

using namespace SxFilterDetail;

namespace
{
   #if SX_HAS_AVX2_PATHS
    // Puts the four bytes of a into the low half as 32-bit lanes and those of b into the high
    // half, lowest byte first: a = 0x04030201 gives lanes 1, 2, 3, 4. The two lines then share one
    // vector without mixing.
    SX_AVX2 inline __m256i pairToLanes (std::uint32_t a, std::uint32_t b) noexcept
    {
        return _mm256_cvtepu8_epi32 (_mm_cvtsi64_si128 ((long long) ((std::uint64_t) a | ((std::uint64_t) b << 32))));
    }

    /** rdiv of both lines' sums by one count, as the two pixels. */
    SX_AVX2 inline void dividePairAvx2 (__m256i sum, int count, float reciprocal, std::uint32_t& a, std::uint32_t& b) noexcept
    {
        __m256i q;
        // Truncating (sum + count / 2 + 0.5) x reciprocal gives the rounded integer quotient. The
        // extra 0.5 keeps an exact multiple from landing just under its quotient when the
        // reciprocal is inexact: sum 5 and count 3 give 6.5 / 3 = 2.17, so 2. It cannot reach the
        // next quotient, because whole numerators are at least 1 apart.
        if (count <= SxBoxDivision::maxCount)
        {
            const __m256 numerator = _mm256_add_ps (_mm256_cvtepi32_ps (_mm256_add_epi32 (sum, _mm256_set1_epi32 (count / 2))),
                                                    _mm256_set1_ps (0.5f));
            q = _mm256_cvttps_epi32 (_mm256_mul_ps (numerator, _mm256_set1_ps (reciprocal)));
        }
        else
        {
            // Above maxCount the float product is not used and the lanes are divided as integers.
            // The array is aligned to 32 bytes because the store and load here require it.
            alignas (32) std::int32_t lanes[8];
            _mm256_store_si256 (reinterpret_cast<__m256i*> (lanes), sum);
            for (auto& v : lanes)
                v = (v + count / 2) / count;
            q = _mm256_load_si256 (reinterpret_cast<const __m256i*> (lanes));
        }

        // The packs work inside each 128-bit half, so line a stays in the low half and line b in
        // the high one. The lowest four bytes of a half are then its pixel.
        const __m256i packed = _mm256_packus_epi16 (_mm256_packs_epi32 (q, q), _mm256_packs_epi32 (q, q));
        a = (std::uint32_t) _mm_cvtsi128_si32 (_mm256_castsi256_si128 (packed));
        b = (std::uint32_t) _mm_cvtsi128_si32 (_mm256_extracti128_si256 (packed, 1));
    }
   #endif

    /** convolveLine over a line already turned into doubles, four channels a pixel. */
    void convolveDoubles (const double* kernel, int n, const PixelDoubles* in, std::uint32_t* out, int length) noexcept
    {
        // Tap h is the one that falls on the output pixel: tap t reads in[j - h + t].
        const int h = n / 2;

        for (int j = 0; j < length; ++j)
        {
            // Limits the taps to those that lie on the line. With n = 5, h = 2 and length 10,
            // pixel 0 uses taps 2 to 4 and pixel 9 uses taps 0 to 2, so no read goes outside in.
            const int tFirst = std::max (0, h - j);
            const int tLast = std::min (n - 1, length - 1 - j + h);

            PixelDoubles sum { { 0.0, 0.0 }, { 0.0, 0.0 } };
            for (int t = tFirst; t <= tLast; ++t)
            {
                sum.low += kernel[t] * in[j - h + t].low;
                sum.high += kernel[t] * in[j - h + t].high;
            }

            // A cut kernel is divided by the weight it really used, or the ends of the line would
            // darken. A whole kernel is not divided, so its weights have to add up to one already.
            if (tFirst != 0 || tLast != n - 1)
            {
                double used = 0.0;
                for (int t = tFirst; t <= tLast; ++t)
                    used += kernel[t];
                sum = { sum.low / used, sum.high / used };
            }

           #if defined (__SSE2__)
            out[j] = roundedLanesToPixel ((__m128d) sum.low, (__m128d) sum.high);
           #else
            out[j] = roundedPixel (sum);
           #endif
        }
    }

    /** One output row of a convolution down a strip: out[i] = roundedByte (sum over taps t of kernel[t] x
        rows[t][i], divided by divisor unless it is 1), for m doubles (m a multiple of 4). The sum of each
        lane starts at 0 and takes the taps in order, as convolveLine does.
    */
    void convolveRowsAt (const double* kernel, int tFirst, int tLast, const double* const* rows, double divisor,
                         std::uint8_t* out, int m) noexcept
    {
        int i = 0;
       #if defined (__SSE2__)
        // Each step makes two pixels: eight doubles in four registers of two.
        const __m128d d = _mm_set1_pd (divisor);
        for (; i + 8 <= m; i += 8)
        {
            __m128d a[4] = { _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd() };
            for (int t = tFirst; t <= tLast; ++t)
            {
                const __m128d w = _mm_set1_pd (kernel[t]);
                for (int k = 0; k < 4; ++k)
                    a[k] = _mm_add_pd (a[k], _mm_mul_pd (w, _mm_loadu_pd (rows[t] + i + 2 * k)));
            }
            // Dividing by 1 would change nothing, so whole kernels skip the slow division.
            if (divisor != 1.0)
                for (auto& v : a)
                    v = _mm_div_pd (v, d);

            // The pixels go out through memcpy because out is a byte pointer with no promised
            // 32-bit alignment.
            const std::uint32_t p0 = roundedLanesToPixel (a[0], a[1]), p1 = roundedLanesToPixel (a[2], a[3]);
            std::memcpy (out + i, &p0, 4);
            std::memcpy (out + i + 4, &p1, 4);
        }
       #endif
        // Takes the pixel left over when m is not a multiple of 8, or the whole row where there is
        // no SSE2.
        for (; i < m; ++i)
        {
            double sum = 0.0;
            for (int t = tFirst; t <= tLast; ++t)
                sum += kernel[t] * rows[t][i];
            out[i] = (std::uint8_t) roundedByte (divisor != 1.0 ? sum / divisor : sum);
        }
    }

   #if SX_HAS_AVX2_PATHS
    // Rounds by adding 0.5 and truncating, capped at 255: 12.5 gives 13 and 255.3 gives 255. There
    // is no lower cap here, so a negative sum is left to the packing that follows.
    SX_AVX2 inline __m128i roundedFourAvx2 (__m256d v) noexcept
    {
        return _mm256_cvttpd_epi32 (_mm256_min_pd (_mm256_set1_pd (255.0), _mm256_add_pd (v, _mm256_set1_pd (0.5))));
    }

    // Same result as convolveRowsAt. The multiply and the add stay separate steps, as a fused one
    // rounds once instead of twice and could change a byte. m must be a multiple of 4: the last
    // loop loads four doubles and writes four bytes at a time, and there is no loop for single
    // bytes after it.
    SX_AVX2 void convolveRowsAtAvx2 (const double* kernel, int tFirst, int tLast, const double* const* rows,
                                     double divisor, std::uint8_t* out, int m) noexcept
    {
        int i = 0;
        const __m256d d = _mm256_set1_pd (divisor);
        // Eight sums side by side, so that the additions of one sum, which wait on each other, overlap.
        for (; i + 32 <= m; i += 32)
        {
            __m256d a[8];
            for (auto& v : a)
                v = _mm256_setzero_pd();
            for (int t = tFirst; t <= tLast; ++t)
            {
                const __m256d w = _mm256_set1_pd (kernel[t]);
                for (int k = 0; k < 8; ++k)
                    a[k] = _mm256_add_pd (a[k], _mm256_mul_pd (w, _mm256_loadu_pd (rows[t] + i + 4 * k)));
            }
            if (divisor != 1.0)
                for (auto& v : a)
                    v = _mm256_div_pd (v, d);

            // Each half of the eight sums becomes 16 bytes. These packs are 128 bits wide, so the
            // bytes come out in order without a permute, and the unsigned one turns negative
            // values into 0.
            for (int k = 0; k < 8; k += 4)
            {
                const __m128i packed = _mm_packus_epi16 (_mm_packs_epi32 (roundedFourAvx2 (a[k]), roundedFourAvx2 (a[k + 1])),
                                                         _mm_packs_epi32 (roundedFourAvx2 (a[k + 2]), roundedFourAvx2 (a[k + 3])));
                _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + i + 4 * k), packed);
            }
        }
        // What is left after the blocks of 32, one pixel at a time and with the same order of
        // taps.
        for (; i < m; i += 4)
        {
            __m256d a = _mm256_setzero_pd();
            for (int t = tFirst; t <= tLast; ++t)
                a = _mm256_add_pd (a, _mm256_mul_pd (_mm256_set1_pd (kernel[t]), _mm256_loadu_pd (rows[t] + i)));
            if (divisor != 1.0)
                a = _mm256_div_pd (a, d);
            const std::uint32_t p = lanesToPixel (roundedFourAvx2 (a));
            std::memcpy (out + i, &p, 4);
        }
    }

    // AVX2 counterpart of convolveDoubles. The middle of the line is done first in blocks, then
    // one loop does both ends and the middle pixels that did not fill a block.
    SX_AVX2 void convolveDoublesAvx2 (const double* kernel, int n, const PixelDoubles* in, std::uint32_t* out,
                                      int length) noexcept
    {
        const int h = n / 2;

        // Where the whole kernel lies on the line, eight pixels at a time: eight sums that do not wait on
        // each other, each still taking its taps in order.
        const int interiorFirst = std::min (h, length), interiorEnd = std::max (interiorFirst, length - (n - 1 - h));
        // With n = 5 and length 20 the interior is pixels 2 to 17, done as blocks at 2 and 10. The
        // kernel is whole for all of them, so no division by the used weight is needed.
        for (int j = interiorFirst; j + 8 <= interiorEnd; j += 8)
        {
            __m256d a[8];
            for (auto& v : a)
                v = _mm256_setzero_pd();
            for (int t = 0; t < n; ++t)
            {
                const __m256d w = _mm256_set1_pd (kernel[t]);
                // Reads the pixels as a flat run of doubles, four to a pixel, so p + 4 * k is the
                // pixel that tap t needs for output j + k.
                const double* p = reinterpret_cast<const double*> (in + j - h + t);
                for (int k = 0; k < 8; ++k)
                    a[k] = _mm256_add_pd (a[k], _mm256_mul_pd (w, _mm256_loadu_pd (p + 4 * k)));
            }
            for (int k = 0; k < 8; ++k)
                out[j + k] = lanesToPixel (roundedFourAvx2 (a[k]));
        }
        // One past the last pixel done in blocks, worked out from the block count: an interior of
        // 12 pixels starting at 2 gives 2 + 8 = 10. It equals interiorFirst when no block fitted.
        const int blockedEnd = interiorFirst + (interiorEnd - interiorFirst) / 8 * 8;

        for (int j = 0; j < length; ++j)
        {
            // Jumps over the finished blocks once. The second test matters: without a block there
            // is nothing to skip.
            if (j == interiorFirst && blockedEnd > interiorFirst)
                j = blockedEnd;
            // The jump can land on the end of the line. With n = 1 or 2 no tap lies to the right
            // of the centre, so the interior runs up to length.
            if (j >= length)
                break;

            const int tFirst = std::max (0, h - j);
            const int tLast = std::min (n - 1, length - 1 - j + h);

            __m256d sum = _mm256_setzero_pd();
            for (int t = tFirst; t <= tLast; ++t)
                sum = _mm256_add_pd (sum, _mm256_mul_pd (_mm256_set1_pd (kernel[t]),
                                                         _mm256_loadu_pd (reinterpret_cast<const double*> (in + j - h + t))));

            // Same rule as in convolveDoubles: only a cut kernel is divided by the sum of its used
            // weights.
            if (tFirst != 0 || tLast != n - 1)
            {
                double used = 0.0;
                for (int t = tFirst; t <= tLast; ++t)
                    used += kernel[t];
                sum = _mm256_div_pd (sum, _mm256_set1_pd (used));
            }

            out[j] = lanesToPixel (roundedFourAvx2 (sum));
        }
    }
   #endif

   #if SX_HAS_AVX2_PATHS
    // Widens 16 bytes a step. The shifts by 4, 8 and 12 bring the next four bytes to the bottom,
    // where the conversion reads them. Bytes fit a double exactly, so nothing is rounded.
    SX_AVX2 void bytesToDoublesAvx2 (const std::uint8_t* bytes, double* out, int n) noexcept
    {
        int i = 0;
        for (; i + 16 <= n; i += 16)
        {
            const __m128i b = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (bytes + i));
            _mm256_storeu_pd (out + i, _mm256_cvtepi32_pd (_mm_cvtepu8_epi32 (b)));
            _mm256_storeu_pd (out + i + 4, _mm256_cvtepi32_pd (_mm_cvtepu8_epi32 (_mm_srli_si128 (b, 4))));
            _mm256_storeu_pd (out + i + 8, _mm256_cvtepi32_pd (_mm_cvtepu8_epi32 (_mm_srli_si128 (b, 8))));
            _mm256_storeu_pd (out + i + 12, _mm256_cvtepi32_pd (_mm_cvtepu8_epi32 (_mm_srli_si128 (b, 12))));
        }
        // The last bytes go singly, because a 16-byte load could read past the end of the row.
        for (; i < n; ++i)
            out[i] = (double) bytes[i];
    }

    // One pixel fills one PixelDoubles, channels in order from the lowest byte, which is the
    // layout convolveDoublesAvx2 loads.
    SX_AVX2 void pixelsToDoublesAvx2 (const std::uint32_t* line, PixelDoubles* out, int length) noexcept
    {
        for (int j = 0; j < length; ++j)
            _mm256_storeu_pd (reinterpret_cast<double*> (out + j),
                              _mm256_cvtepi32_pd (_mm_cvtepu8_epi32 (_mm_cvtsi32_si128 ((int) line[j]))));
    }
   #endif

    // vectorPaths may be true only on a processor with AVX2. Both ways give the same doubles, so
    // the choice affects speed alone.
    void bytesToDoubles (const std::uint8_t* bytes, double* out, int n, bool vectorPaths) noexcept
    {
       #if SX_HAS_AVX2_PATHS
        if (vectorPaths)
            return bytesToDoublesAvx2 (bytes, out, n);
       #else
        juce::ignoreUnused (vectorPaths);
       #endif
        for (int i = 0; i < n; ++i)
            out[i] = (double) bytes[i];
    }
}

namespace SxFilterDetail
{
    // Keeps one running sum per byte column and moves all of them down a row at a time. in and out
    // must not be the same memory: a row is read a second time when it leaves the window, by which
    // time its output row has been written.
    void boxPassDownStrip (int boxWidth, int offset, const std::uint8_t* in, size_t inStride, std::uint8_t* out,
                           size_t outStride, int stripWidth, int height, std::vector<std::int32_t>& sums)
    {
        int lo = 0, hi = 0;
        // Without a usable window the pass returns and leaves out untouched.
        if (! boxWindowFor (boxWidth, offset, lo, hi))
            return;

        const int n = stripWidth * bytesPerPixel;
        // The sums must start at zero, as the buffer may still hold those of an earlier strip.
        // Reusing it saves an allocation per call.
        sums.assign ((size_t) n, 0);
        std::int32_t* s = sums.data();

        // Adds rows 0 to hi - 1, one short of the first window, because the main loop adds row j +
        // hi itself. With lo = hi = 2, rows 0 and 1 go in here and row 2 at j = 0, while row 0
        // leaves at j = 3.
        for (int y = 0; y < std::min (hi, height); ++y)
            for (int i = 0; i < n; ++i)
                s[i] += in[(size_t) y * inStride + (size_t) i];

        for (int j = 0; j < height; ++j)
        {
            // Near the top no row leaves yet and near the bottom none enters. The missing row's
            // pointer is null and must not be read.
            const bool entering = j + hi < height, leaving = j - lo - 1 >= 0;
            const std::uint8_t* rowIn = entering ? in + (size_t) (j + hi) * inStride : nullptr;
            const std::uint8_t* rowOut = leaving ? in + (size_t) (j - lo - 1) * inStride : nullptr;

            // Asks early for the rows that will enter and leave prefetchRows steps later. The
            // tests keep the addresses inside the strip.
            if (j + hi + prefetchRows < height)
                prefetchSegment (in + (size_t) (j + hi + prefetchRows) * inStride, (size_t) n);
            if (j - lo - 1 + prefetchRows >= 0 && j - lo - 1 + prefetchRows < height)
                prefetchSegment (in + (size_t) (j - lo - 1 + prefetchRows) * inStride, (size_t) n);

            int i = 0;
           #if defined (__SSE2__)
            // The vector step needs both rows. For rows near the top or bottom i stays 0 and the
            // plain loop below does the full width.
            if (entering && leaving)
            {
                const __m128i zero = _mm_setzero_si128();
                for (; i + 16 <= n; i += 16)
                {
                    const __m128i a = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (rowIn + i));
                    const __m128i b = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (rowOut + i));
                    // Differences run from -255 to 255, so the bytes are widened to 16 bits before
                    // subtracting.
                    const __m128i dLow = _mm_sub_epi16 (_mm_unpacklo_epi8 (a, zero), _mm_unpacklo_epi8 (b, zero));
                    const __m128i dHigh = _mm_sub_epi16 (_mm_unpackhi_epi8 (a, zero), _mm_unpackhi_epi8 (b, zero));
                    __m128i* sums4 = reinterpret_cast<__m128i*> (s + i);
                    // Sign-extends to 32 bits: pairing a value with itself puts a copy in the
                    // upper half, and the arithmetic shift brings it down with its sign. -3 is
                    // 0xFFFD, becomes 0xFFFDFFFD and shifts to -3.
                    const __m128i d[4] = { _mm_srai_epi32 (_mm_unpacklo_epi16 (dLow, dLow), 16),
                                           _mm_srai_epi32 (_mm_unpackhi_epi16 (dLow, dLow), 16),
                                           _mm_srai_epi32 (_mm_unpacklo_epi16 (dHigh, dHigh), 16),
                                           _mm_srai_epi32 (_mm_unpackhi_epi16 (dHigh, dHigh), 16) };
                    for (int k = 0; k < 4; ++k)
                        _mm_storeu_si128 (sums4 + k, _mm_add_epi32 (_mm_loadu_si128 (sums4 + k), d[k]));
                }
            }
           #endif
            for (; i < n; ++i)
                s[i] += (entering ? (int) rowIn[i] : 0) - (leaving ? (int) rowOut[i] : 0);

            // The window is cut at the top and bottom, so the divisor changes there. With lo = hi
            // = 2 and a tall strip it is 3, 4, then 5 from row 2 on.
            const int count = windowCount (j, lo, hi, height);
            std::uint8_t* o = out + (size_t) j * outStride;
            i = 0;

            // Same rounding as dividePairAvx2: sum 13 and count 5 give (13 + 2 + 0.5) x 0.2 = 3.1,
            // so 3. Larger counts take the integer division below.
            if (count <= SxBoxDivision::maxCount)
            {
                const int half = count / 2;
                const float reciprocal = SxBoxDivision::reciprocal (count);
               #if defined (__SSE2__)
                const __m128i halves = _mm_set1_epi32 (half);
                const __m128 pointFive = _mm_set1_ps (0.5f), r = _mm_set1_ps (reciprocal);
                for (; i + 16 <= n; i += 16)
                {
                    __m128i q[4];
                    for (int k = 0; k < 4; ++k)
                    {
                        const __m128i v = _mm_add_epi32 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (s + i + 4 * k)), halves);
                        q[k] = _mm_cvttps_epi32 (_mm_mul_ps (_mm_add_ps (_mm_cvtepi32_ps (v), pointFive), r));
                    }
                    // The quotients already lie in 0 to 255, since a sum is at most 255 x count,
                    // so the saturating packs only narrow them.
                    const __m128i packed = _mm_packus_epi16 (_mm_packs_epi32 (q[0], q[1]), _mm_packs_epi32 (q[2], q[3]));
                    _mm_storeu_si128 (reinterpret_cast<__m128i*> (o + i), packed);
                }
               #endif
                // Uses the same float formula as the vector loop, so a column's byte does not
                // depend on whether it falls in a block or in the remainder.
                for (; i < n; ++i)
                    o[i] = (std::uint8_t) (int) (((float) (s[i] + half) + 0.5f) * reciprocal);
            }
            else
            {
                for (; i < n; ++i)
                    o[i] = (std::uint8_t) ((s[i] + count / 2) / count);
            }
        }
    }

   #if SX_HAS_AVX2_PATHS
    /** boxPassDownStrip with 32 bytes of a row a step (n a multiple of 32 is not required). */
    SX_AVX2 void boxPassDownStripAvx2 (int boxWidth, int offset, const std::uint8_t* in, size_t inStride,
                                       std::uint8_t* out, size_t outStride, int stripWidth, int height,
                                       std::vector<std::int32_t>& sums)
    {
        int lo = 0, hi = 0;
        if (! boxWindowFor (boxWidth, offset, lo, hi))
            return;

        const int n = stripWidth * bytesPerPixel;
        sums.assign ((size_t) n, 0);
        std::int32_t* s = sums.data();
        // Undoes the interleaving of the 256-bit packs, which work in each half separately. After
        // packing, the high half of q[0] sits in group 4 of four bytes, but it belongs to output
        // bytes 4 to 7, so it moves to group 1.
        const __m256i order = _mm256_setr_epi32 (0, 4, 1, 5, 2, 6, 3, 7);

        // As in boxPassDownStrip, the sums start one row short of the first window.
        for (int y = 0; y < std::min (hi, height); ++y)
            for (int i = 0; i < n; ++i)
                s[i] += in[(size_t) y * inStride + (size_t) i];

        for (int j = 0; j < height; ++j)
        {
            const bool entering = j + hi < height, leaving = j - lo - 1 >= 0;
            const std::uint8_t* rowIn = entering ? in + (size_t) (j + hi) * inStride : nullptr;
            const std::uint8_t* rowOut = leaving ? in + (size_t) (j - lo - 1) * inStride : nullptr;

            if (j + hi + prefetchRows < height)
                prefetchSegment (in + (size_t) (j + hi + prefetchRows) * inStride, (size_t) n);
            if (j - lo - 1 + prefetchRows >= 0 && j - lo - 1 + prefetchRows < height)
                prefetchSegment (in + (size_t) (j - lo - 1 + prefetchRows) * inStride, (size_t) n);

            int i = 0;
            // Only rows where one row enters and another leaves take the vector step.
            if (entering && leaving)
            {
                for (; i + 32 <= n; i += 32)
                {
                    const __m256i a = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (rowIn + i));
                    const __m256i b = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (rowOut + i));
                    // These conversions keep the bytes in order across both halves, unlike an
                    // unpack, so d0 to d3 match the sums at i, i + 8, i + 16 and i + 24 without a
                    // permute.
                    const __m256i dLow = _mm256_sub_epi16 (_mm256_cvtepu8_epi16 (_mm256_castsi256_si128 (a)),
                                                           _mm256_cvtepu8_epi16 (_mm256_castsi256_si128 (b)));
                    const __m256i dHigh = _mm256_sub_epi16 (_mm256_cvtepu8_epi16 (_mm256_extracti128_si256 (a, 1)),
                                                            _mm256_cvtepu8_epi16 (_mm256_extracti128_si256 (b, 1)));
                    __m256i* sums8 = reinterpret_cast<__m256i*> (s + i);
                    const __m256i d0 = _mm256_cvtepi16_epi32 (_mm256_castsi256_si128 (dLow));
                    const __m256i d1 = _mm256_cvtepi16_epi32 (_mm256_extracti128_si256 (dLow, 1));
                    const __m256i d2 = _mm256_cvtepi16_epi32 (_mm256_castsi256_si128 (dHigh));
                    const __m256i d3 = _mm256_cvtepi16_epi32 (_mm256_extracti128_si256 (dHigh, 1));
                    _mm256_storeu_si256 (sums8, _mm256_add_epi32 (_mm256_loadu_si256 (sums8), d0));
                    _mm256_storeu_si256 (sums8 + 1, _mm256_add_epi32 (_mm256_loadu_si256 (sums8 + 1), d1));
                    _mm256_storeu_si256 (sums8 + 2, _mm256_add_epi32 (_mm256_loadu_si256 (sums8 + 2), d2));
                    _mm256_storeu_si256 (sums8 + 3, _mm256_add_epi32 (_mm256_loadu_si256 (sums8 + 3), d3));
                }
            }
            // Finishes up to 31 bytes after the blocks, or the whole row when one of the two rows
            // is missing.
            for (; i < n; ++i)
                s[i] += (entering ? (int) rowIn[i] : 0) - (leaving ? (int) rowOut[i] : 0);

            const int count = windowCount (j, lo, hi, height);
            std::uint8_t* o = out + (size_t) j * outStride;
            // The division walks the row again from its start, now that all its sums are up to
            // date.
            i = 0;

            if (count <= SxBoxDivision::maxCount)
            {
                const int half = count / 2;
                const float reciprocal = SxBoxDivision::reciprocal (count);
                const __m256i halves = _mm256_set1_epi32 (half);
                const __m256 pointFive = _mm256_set1_ps (0.5f), r = _mm256_set1_ps (reciprocal);
                for (; i + 32 <= n; i += 32)
                {
                    const __m256i* sums8 = reinterpret_cast<const __m256i*> (s + i);
                    __m256i q[4];
                    for (int k = 0; k < 4; ++k)
                        q[k] = _mm256_cvttps_epi32 (_mm256_mul_ps (_mm256_add_ps (_mm256_cvtepi32_ps (
                                   _mm256_add_epi32 (_mm256_loadu_si256 (sums8 + k), halves)), pointFive), r));
                    const __m256i packed = _mm256_packus_epi16 (_mm256_packs_epi32 (q[0], q[1]), _mm256_packs_epi32 (q[2], q[3]));
                    // The permute is needed before storing, or groups of four bytes would land at
                    // the wrong pixels.
                    _mm256_storeu_si256 (reinterpret_cast<__m256i*> (o + i), _mm256_permutevar8x32_epi32 (packed, order));
                }
                for (; i < n; ++i)
                    o[i] = (std::uint8_t) (int) (((float) (s[i] + half) + 0.5f) * reciprocal);
            }
            else
            {
                for (; i < n; ++i)
                    o[i] = (std::uint8_t) ((s[i] + count / 2) / count);
            }
        }
    }

    /** runningBoxPass of two lines of one length at once, one in each half of the vector. */
    SX_AVX2 void runningBoxPassPairAvx2 (int boxWidth, int offset, const std::uint32_t* inA, const std::uint32_t* inB,
                                         std::uint32_t* outA, std::uint32_t* outB, int length)
    {
        int lo = 0, hi = 0;
        if (length <= 0 || ! boxWindowFor (boxWidth, offset, lo, hi))
            return;

        // Holds four channel sums for line A in the low half and four for line B in the high half.
        // It starts with the first hi pixels, and pixel hi joins at j = 0.
        __m256i sum = _mm256_setzero_si256();
        for (int i = 0; i < std::min (hi, length); ++i)
            sum = _mm256_add_epi32 (sum, pairToLanes (inA[i], inB[i]));

        // Splits the line by what the window does. With length 10 and lo = hi = 2, pixels 0 to 2
        // only gain, 3 to 7 gain and lose, and 8 and 9 only lose. The min and max keep the three
        // ranges in order when the line is shorter than the window.
        const int middleFirst = std::min (lo + 1, length);
        const int middleEnd = std::max (middleFirst, length - hi);

        for (int j = 0; j < middleFirst; ++j)
        {
            // The test matters on short lines, where the window's right end is already past the
            // line.
            if (j + hi < length)
                sum = _mm256_add_epi32 (sum, pairToLanes (inA[j + hi], inB[j + hi]));
            const int count = windowCount (j, lo, hi, length);
            dividePairAvx2 (sum, count, SxBoxDivision::reciprocal (count), outA[j], outB[j]);
        }

        // The whole window lies on the line here, so one count and one reciprocal serve the entire
        // middle.
        const int count = lo + hi + 1;
        const float reciprocal = SxBoxDivision::reciprocal (count);
        for (int j = middleFirst; j < middleEnd; ++j)
        {
            sum = _mm256_sub_epi32 (_mm256_add_epi32 (sum, pairToLanes (inA[j + hi], inB[j + hi])),
                                    pairToLanes (inA[j - lo - 1], inB[j - lo - 1]));
            dividePairAvx2 (sum, count, reciprocal, outA[j], outB[j]);
        }

        for (int j = middleEnd; j < length; ++j)
        {
            // Needs no lower bound test, as j is at least lo + 1 by now.
            sum = _mm256_sub_epi32 (sum, pairToLanes (inA[j - lo - 1], inB[j - lo - 1]));
            const int c = windowCount (j, lo, hi, length);
            dividePairAvx2 (sum, c, SxBoxDivision::reciprocal (c), outA[j], outB[j]);
        }
    }
   #endif

    /** The channels of a line of pixels as doubles. */
    void pixelsToDoubles (const std::uint32_t* line, PixelDoubles* out, int length, bool vectorPaths) noexcept
    {
       #if SX_HAS_AVX2_PATHS
        if (vectorPaths)
            return pixelsToDoublesAvx2 (line, out, length);
       #else
        juce::ignoreUnused (vectorPaths);
       #endif
        for (int j = 0; j < length; ++j)
            out[j] = pixelToDoubles (line[j]);
    }

    // Takes a line already widened by pixelsToDoubles, so a pixel is converted once although
    // several outputs read it.
    void convolvePixelDoubles (const double* kernel, int n, const PixelDoubles* in, std::uint32_t* out, int length,
                               bool vectorPaths) noexcept
    {
       #if SX_HAS_AVX2_PATHS
        if (vectorPaths)
            return convolveDoublesAvx2 (kernel, n, in, out, length);
       #else
        juce::ignoreUnused (vectorPaths);
       #endif
        convolveDoubles (kernel, n, in, out, length);
    }

    /** convolveLine down the columns of a strip, every channel of a row at once. Each input row is turned
        into doubles once, into a ring of kernel-length rows.
    */
    void convolveDownStrip (const double* kernel, int n, const std::uint8_t* in, size_t inStride,
                            std::uint8_t* out, size_t outStride, int stripWidth, int height,
                            std::vector<double>& ring, bool vectorPaths)
    {
        const int h = n / 2;
        const int m = stripWidth * bytesPerPixel;
        // Not cleared, since a slot is filled before it is read. The ring holds n rows, as many as
        // one window can span.
        ring.resize ((size_t) m * (size_t) n);
        std::vector<const double*> rows ((size_t) n);
        int converted = 0;   // rows 0..converted-1 have been put into the ring

        for (int j = 0; j < height; ++j)
        {
            const int tFirst = std::max (0, h - j);
            const int tLast = std::min (n - 1, height - 1 - j + h);

            // Converts rows up to the last one this window needs. With n = 5 and a tall strip, j =
            // 0 converts rows 0 to 2 and each later step adds one. Row 5 arrives at j = 3 and
            // overwrites slot 0, whose row 0 has just left the window.
            for (; converted <= j - h + tLast; ++converted)
            {
                if (converted + prefetchRows < height)
                    prefetchSegment (in + (size_t) (converted + prefetchRows) * inStride, (size_t) m);
                bytesToDoubles (in + (size_t) converted * inStride, ring.data() + (size_t) (converted % n) * (size_t) m, m,
                                vectorPaths);
            }

            // Lists the window's rows in tap order, whatever their place in the ring. tFirst keeps
            // j - h + t from going below 0, so the remainder is a valid slot. Entries outside
            // tFirst to tLast may be stale and are not read.
            for (int t = tFirst; t <= tLast; ++t)
                rows[(size_t) t] = ring.data() + (size_t) ((j - h + t) % n) * (size_t) m;

            // Stays exactly 1 for a whole kernel, which the row functions take as a sign not to
            // divide.
            double used = 1.0;
            if (tFirst != 0 || tLast != n - 1)
            {
                used = 0.0;
                for (int t = tFirst; t <= tLast; ++t)
                    used += kernel[t];
            }

            std::uint8_t* o = out + (size_t) j * outStride;
           #if SX_HAS_AVX2_PATHS
            if (vectorPaths)
            {
                convolveRowsAtAvx2 (kernel, tFirst, tLast, rows.data(), used, o, m);
                continue;
            }
           #else
            juce::ignoreUnused (vectorPaths);
           #endif
            convolveRowsAt (kernel, tFirst, tLast, rows.data(), used, o, m);
        }
    }
}

// Blurs one line with a sliding sum. output must not be the same memory as input, because input[j
// - lo - 1] is read after the output at that place has been written.
void runningBoxPass (int boxWidth, int offset, const std::uint32_t* input, std::uint32_t* output, int length)
{
    int lo = 0, hi = 0;
    if (length <= 0 || ! boxWindowFor (boxWidth, offset, lo, hi))
        return;

   #if defined (__SSE2__)
    __m128i sum = _mm_setzero_si128();
    for (int i = 0; i < std::min (hi, length); ++i)
        sum = _mm_add_epi32 (sum, pixelToLanes (input[i]));

    // Captures sum by reference, so it divides the sum as it stands at the call. The reciprocal is
    // ignored for counts above maxCount, which are divided as integers.
    auto divided = [&sum] (int count, __m128 reciprocal) -> std::uint32_t
    {
        if (count > SxBoxDivision::maxCount)
        {
            alignas (16) std::int32_t lanes[4];
            _mm_store_si128 (reinterpret_cast<__m128i*> (lanes), sum);
            for (auto& v : lanes)
                v = (v + count / 2) / count;
            return lanesToPixel (_mm_load_si128 (reinterpret_cast<const __m128i*> (lanes)));
        }

        const __m128 numerator = _mm_add_ps (_mm_cvtepi32_ps (_mm_add_epi32 (sum, _mm_set1_epi32 (count / 2))),
                                             _mm_set1_ps (0.5f));
        return lanesToPixel (_mm_cvttps_epi32 (_mm_mul_ps (numerator, reciprocal)));
    };
    // For the ends of the line, where the count has to be worked out anew for each pixel.
    auto dividedAt = [&] (int j)
    {
        const int count = windowCount (j, lo, hi, length);
        return divided (count, _mm_set1_ps (SxBoxDivision::reciprocal (count)));
    };

    // Ends where the window is cut by the line, and the middle where it lies whole on it.
    const int middleFirst = std::min (lo + 1, length);
    const int middleEnd = std::max (middleFirst, length - hi);

    // Nothing leaves yet, because j - lo - 1 is below 0 here.
    for (int j = 0; j < middleFirst; ++j)
    {
        if (j + hi < length)
            sum = _mm_add_epi32 (sum, pixelToLanes (input[j + hi]));
        output[j] = dividedAt (j);
    }

    const int count = lo + hi + 1;
    const __m128 reciprocal = _mm_set1_ps (SxBoxDivision::reciprocal (count));
    // One pixel enters and one leaves at each step, so the count stays fixed and the reciprocal is
    // computed once.
    for (int j = middleFirst; j < middleEnd; ++j)
    {
        sum = _mm_sub_epi32 (_mm_add_epi32 (sum, pixelToLanes (input[j + hi])), pixelToLanes (input[j - lo - 1]));
        output[j] = divided (count, reciprocal);
    }

    // The right end of the window is past the line, so the sum only loses pixels.
    for (int j = middleEnd; j < length; ++j)
    {
        sum = _mm_sub_epi32 (sum, pixelToLanes (input[j - lo - 1]));
        output[j] = dividedAt (j);
    }
   #else
    i32x4 sum = { 0, 0, 0, 0 };
    for (int i = 0; i < std::min (hi, length); ++i)
        sum += pixelToInts (input[i]);

    // The plain version has one loop and tests both ends of the window at each pixel instead of
    // splitting the line in three.
    for (int j = 0; j < length; ++j)
    {
        if (j + hi < length)
            sum += pixelToInts (input[j + hi]);
        if (j - lo - 1 >= 0)
            sum -= pixelToInts (input[j - lo - 1]);

        const int count = windowCount (j, lo, hi, length);
        output[j] = intsToPixel (roundedDivide (sum, count, SxBoxDivision::reciprocal (count)));
    }
   #endif
}
