#include "core/image/SxImageFilters.h"

#include "core/image/SxParallelRows.h"
#include "core/image/SxPixelMath.h"
#include "core/image/SxPixelVectors.h"
#include "core/image/SxVectorPaths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

#if defined (__SSE2__)
 #include <immintrin.h>
#endif

// Every fast path below computes each byte with the same float, double and integer steps, in the same order,
// as the plain version in SxPlainFilters; the speed comes from doing those steps for several channels,
// columns or rows at once, from per-call tables built with the plain per-pixel steps, from helper threads
// over independent bands, and from skipping pixels whose bytes cannot change.

namespace
{
    using f32x4 = float __attribute__ ((vector_size (16)));
    using i32x4 = std::int32_t __attribute__ ((vector_size (16)));
    using u8x4 = std::uint8_t __attribute__ ((vector_size (4)));

    constexpr int bytesPerPixel = 4;

    /** trunc toward zero, saturated to +-2^30 (NaN gives 0), for sizes and offsets taken from floats. */
    int truncToInt (double v) noexcept
    {
        constexpr double limit = 1073741824.0;
        if (v != v)
            return 0;
        return v >= limit ? (1 << 30) : (v <= -limit ? -(1 << 30) : (int) v);
    }

    /** Channel of a value that the step guarantees to lie in 0..255 up to float drift; the clamp only keeps a
        drifting sum from wrapping around.
    */
    inline std::uint8_t clampedByte (int v) noexcept   { return (std::uint8_t) clampByte (v); }

    inline i32x4 pixelToInts (std::uint32_t p) noexcept
    {
        u8x4 b;
        std::memcpy (&b, &p, 4);
        return __builtin_convertvector (b, i32x4);
    }

    inline std::uint32_t intsToPixel (i32x4 v) noexcept
    {
        const u8x4 b = __builtin_convertvector (v, u8x4);
        std::uint32_t p;
        std::memcpy (&p, &b, 4);
        return p;
    }

    inline int channelOf (std::uint32_t p, int c) noexcept   { return (int) ((p >> (8 * c)) & 0xff); }

   #if defined (__SSE2__)
    /** The four bytes of a pixel as four 32-bit lanes. */
    inline __m128i pixelToLanes (std::uint32_t p) noexcept
    {
        const __m128i zero = _mm_setzero_si128();
        return _mm_unpacklo_epi16 (_mm_unpacklo_epi8 (_mm_cvtsi32_si128 ((int) p), zero), zero);
    }

    /** Four 32-bit lanes clamped into bytes, as one pixel. */
    inline std::uint32_t lanesToPixel (__m128i v) noexcept
    {
        v = _mm_packs_epi32 (v, v);
        return (std::uint32_t) _mm_cvtsi128_si32 (_mm_packus_epi16 (v, v));
    }

    /** roundedByte of four doubles (two halves), as one pixel: min (255, v + 0.5) truncated, with NaN and
        anything at or below 0 giving 0.
    */
    inline std::uint32_t roundedLanesToPixel (__m128d low, __m128d high) noexcept
    {
        const __m128d half = _mm_set1_pd (0.5), top = _mm_set1_pd (255.0);
        const __m128i a = _mm_cvttpd_epi32 (_mm_min_pd (top, _mm_add_pd (low, half)));
        const __m128i b = _mm_cvttpd_epi32 (_mm_min_pd (top, _mm_add_pd (high, half)));
        return lanesToPixel (_mm_unpacklo_epi64 (a, b));
    }
   #endif

    /** How many threads the machine offers; bands are never cut finer than that. */
    int getCoreCount() noexcept
    {
        return (int) std::max (1u, std::thread::hardware_concurrency());
    }

    /** Runs work (index) for first..end-1 on the cores, one contiguous run of indices per thread. */
    template <typename Work>
    void forEachIndexInBands (int first, int end, long long pixelsPerIndex, Work&& work)
    {
        forEachRowBand (first, end, (int) std::min<long long> (pixelsPerIndex, 1 << 30),
                        [&work] (int bandFirst, int bandEnd)
                        {
                            for (int i = bandFirst; i < bandEnd; ++i)
                                work (i);
                        });
    }

    //==============================================================================
    // Box blur radius and counts.

    /** r = trunc (radius + 0.5), capped at the larger side of the area: from there on every window holds the
        whole area and the running sums see exactly the same additions, so the bytes are the same.
    */
    int boxRadiusFor (double radius, int width, int height) noexcept
    {
        const int cap = std::max (width, height);
        const double r = radius + 0.5;
        return r >= (double) cap ? cap : truncToInt (r);
    }

    /** Pixels of the window around position p (radius r) that lie on a line of n pixels. */
    inline int windowCount (int p, int r, int n) noexcept
    {
        return std::min (p + r, n - 1) - std::max (p - r, 0) + 1;
    }

    /** Pixels of the window lo before and hi after position p that lie on a line of n pixels. */
    inline int windowCount (int p, int lo, int hi, int n) noexcept
    {
        return std::min (p + hi, n - 1) - std::max (p - lo, 0) + 1;
    }

    /** trunc (sum / count) with float sums, the box blurs' mean. */
    inline std::uint8_t boxMean (float sum, int count) noexcept
    {
        return clampedByte ((int) (sum / (float) count));
    }

    /** The area a two-buffer filter works on: the smaller width and height, and the rows of both. */
    struct BoxArea
    {
        const std::uint8_t* source = nullptr;
        size_t sourceStride = 0;
        std::uint8_t* destination = nullptr;
        size_t destinationStride = 0;
        int width = 0;
        int height = 0;
        int r = 0;
        const float* columnCounts = nullptr;   // fast path: (float) windowCount (x, r, width) for every x
    };

    /** The pixels a box blur writes: x = left..right, y = top..bottom. */
    struct WrittenSpan
    {
        int left = 0, top = 0, right = -1, bottom = -1;
    };

    //==============================================================================
    // Plain box blur: the running float sums in the order the formula gives, one channel at a time.

    template <int channels>
    void plainBoxBlurArea (const BoxArea& a, WrittenSpan span)
    {
        const int w = a.width, h = a.height, r = a.r;
        std::vector<float> columns ((size_t) w * channels, 0.0f);

        auto addRow = [&] (int y, float sign)
        {
            const std::uint8_t* row = a.source + (size_t) y * a.sourceStride;
            for (int i = 0; i < w * channels; ++i)
                columns[(size_t) i] = sign > 0 ? columns[(size_t) i] + (float) row[i]
                                               : columns[(size_t) i] - (float) row[i];
        };

        for (int y = 0; y < std::min (r, h); ++y)
            addRow (y, 1.0f);

        for (int y = 0; y <= span.bottom; ++y)
        {
            if (y + r < h)
                addRow (y + r, 1.0f);
            if (y - r - 1 >= 0)
                addRow (y - r - 1, -1.0f);

            if (y < span.top)
                continue;

            const int countY = windowCount (y, r, h);
            std::uint8_t* out = a.destination + (size_t) y * a.destinationStride;

            for (int c = 0; c < channels; ++c)
            {
                float sum = 0.0f;
                for (int x = 0; x < std::min (r, w); ++x)
                    sum += columns[(size_t) (x * channels + c)];

                for (int x = 0; x <= span.right; ++x)
                {
                    if (x + r < w)
                        sum += columns[(size_t) ((x + r) * channels + c)];
                    if (x - r - 1 >= 0)
                        sum -= columns[(size_t) ((x - r - 1) * channels + c)];

                    if (x >= span.left)
                        out[x * channels + c] = boxMean (sum, windowCount (x, r, w) * countY);
                }
            }
        }
    }

    //==============================================================================
    // Fast box blur.
    //
    // Column sums: every partial sum of a column is a whole number of at most 255 x height, so while that
    // stays below 2^24 the plain float sums are exact and equal the same sums kept in integers, which are
    // cheaper to step; taller pictures keep float sums. Each band of rows starts from a snapshot of the
    // column sums taken by a first sweep down the columns (split by columns, each on its own), so the
    // bands do not wait on each other. Row sums: the plain float running sums, step for step, with two
    // colour rows (or four mask rows) side by side so that a row's additions wait less on each other.

    constexpr long long exactFloatLimit = 1 << 24;

    /** to = from moved from the window of row y - 1 to the window of row y, for sum indices first..end-1;
        to may be from.
    */
    template <typename Sum>
    inline void stepColumnsInto (const BoxArea& a, const Sum* from, Sum* to, int y, int first, int end) noexcept
    {
        const std::uint8_t* in = y + a.r < a.height ? a.source + (size_t) (y + a.r) * a.sourceStride : nullptr;
        const std::uint8_t* out = y - a.r - 1 >= 0 ? a.source + (size_t) (y - a.r - 1) * a.sourceStride : nullptr;

        if (in != nullptr && out != nullptr)
        {
            if constexpr (std::is_integral_v<Sum>)
                for (int i = first; i < end; ++i)
                    to[i] = from[i] + ((int) in[i] - (int) out[i]);
            else
                for (int i = first; i < end; ++i)
                    to[i] = (from[i] + (float) in[i]) - (float) out[i];
        }
        else if (in != nullptr)
        {
            for (int i = first; i < end; ++i)
                to[i] = from[i] + (Sum) in[i];
        }
        else if (out != nullptr)
        {
            for (int i = first; i < end; ++i)
                to[i] = from[i] - (Sum) out[i];
        }
        else if (from != to)
        {
            std::copy (from + first, from + end, to + first);
        }
    }

    /** The column sums before row 0 is output (rows 0..r-1), for sum indices first..end-1. */
    template <typename Sum>
    void startColumns (const BoxArea& a, Sum* columns, int first, int end) noexcept
    {
        std::fill (columns + first, columns + end, (Sum) 0);
        for (int y = 0; y < std::min (a.r, a.height); ++y)
        {
            const std::uint8_t* row = a.source + (size_t) y * a.sourceStride;
            for (int i = first; i < end; ++i)
                columns[i] = columns[i] + (Sum) row[i];
        }
    }

   #if defined (__SSE2__)
    inline __m128 loadSums (const float* p) noexcept          { return _mm_loadu_ps (p); }
    inline __m128 loadSums (const std::int32_t* p) noexcept   { return _mm_cvtepi32_ps (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (p))); }

    /** Four means trunc (sum / count), clamped into bytes, as the low four bytes. */
    inline std::uint32_t packMeans (__m128 sum, __m128 count) noexcept
    {
        __m128i v = _mm_cvttps_epi32 (_mm_div_ps (sum, count));
        v = _mm_packs_epi32 (v, v);
        return (std::uint32_t) _mm_cvtsi128_si32 (_mm_packus_epi16 (v, v));
    }

    /** (float) (countX x countY) for every count of a row: the float product of two exact whole numbers is
        the rounded exact product, as the conversion of the integer product is.
    */
    inline __m128 countOf (int countX, __m128 countY) noexcept
    {
        return _mm_mul_ps (_mm_set1_ps ((float) countX), countY);
    }

    /** Output rows y (sums a) and y + 1 (sums b) of the colour blur; with one row, b is a and only row y is
        stored.
    */
    template <typename Sum>
    void rowPassRgba (const BoxArea& a, const Sum* sumsA, const Sum* sumsB, int y, bool twoRows) noexcept
    {
        const int w = a.width, r = a.r;
        const __m128 countYA = _mm_set1_ps ((float) windowCount (y, r, a.height));
        const __m128 countYB = _mm_set1_ps ((float) windowCount (twoRows ? y + 1 : y, r, a.height));
        std::uint8_t* outA = a.destination + (size_t) y * a.destinationStride;
        std::uint8_t* outB = twoRows ? outA + a.destinationStride : outA;

        __m128 sumA = _mm_setzero_ps(), sumB = _mm_setzero_ps();
        for (int x = 0; x < std::min (r, w); ++x)
        {
            sumA = _mm_add_ps (sumA, loadSums (sumsA + 4 * x));
            sumB = _mm_add_ps (sumB, loadSums (sumsB + 4 * x));
        }

        auto emit = [&] (int x, __m128 countA, __m128 countB)
        {
            const std::uint32_t pa = packMeans (sumA, countA), pb = packMeans (sumB, countB);
            std::memcpy (outB + 4 * x, &pb, 4);
            std::memcpy (outA + 4 * x, &pa, 4);
        };

        const int middleFirst = std::min (r + 1, w);
        const int middleEnd = std::max (middleFirst, w - r);

        for (int x = 0; x < middleFirst; ++x)
        {
            if (x + r < w)
            {
                sumA = _mm_add_ps (sumA, loadSums (sumsA + 4 * (x + r)));
                sumB = _mm_add_ps (sumB, loadSums (sumsB + 4 * (x + r)));
            }
            const __m128 countX = _mm_set1_ps (a.columnCounts[x]);
            emit (x, _mm_mul_ps (countX, countYA), _mm_mul_ps (countX, countYB));
        }

        const __m128 middleA = countOf (2 * r + 1, countYA), middleB = countOf (2 * r + 1, countYB);
        for (int x = middleFirst; x < middleEnd; ++x)
        {
            sumA = _mm_sub_ps (_mm_add_ps (sumA, loadSums (sumsA + 4 * (x + r))), loadSums (sumsA + 4 * (x - r - 1)));
            sumB = _mm_sub_ps (_mm_add_ps (sumB, loadSums (sumsB + 4 * (x + r))), loadSums (sumsB + 4 * (x - r - 1)));
            emit (x, middleA, middleB);
        }

        for (int x = middleEnd; x < w; ++x)
        {
            sumA = _mm_sub_ps (sumA, loadSums (sumsA + 4 * (x - r - 1)));
            sumB = _mm_sub_ps (sumB, loadSums (sumsB + 4 * (x - r - 1)));
            const __m128 countX = _mm_set1_ps (a.columnCounts[x]);
            emit (x, _mm_mul_ps (countX, countYA), _mm_mul_ps (countX, countYB));
        }
    }

    /** Output rows y .. y + rows - 1 (up to four) of the mask blur; lanes holds, for every x, the column sums
        of the four rows side by side (lanes past rows repeat the last row and are not stored).
    */
    template <typename Sum>
    void rowPassAlpha (const BoxArea& a, const Sum* lanes, int y, int rows, const WrittenSpan& span) noexcept
    {
        const int w = a.width, r = a.r;
        float countY[4];
        std::uint8_t* out[4];
        for (int k = 0; k < 4; ++k)
        {
            const int row = y + std::min (k, rows - 1);
            countY[k] = (float) windowCount (row, r, a.height);
            out[k] = a.destination + (size_t) row * a.destinationStride;
        }
        const __m128 countYs = _mm_loadu_ps (countY);

        __m128 sum = _mm_setzero_ps();
        for (int x = 0; x < std::min (r, w); ++x)
            sum = _mm_add_ps (sum, loadSums (lanes + 4 * x));

        auto emit = [&] (int x, __m128 count)
        {
            if (x < span.left)
                return;
            const std::uint32_t p = packMeans (sum, count);
            if (rows == 4)
            {
                out[0][x] = (std::uint8_t) p;
                out[1][x] = (std::uint8_t) (p >> 8);
                out[2][x] = (std::uint8_t) (p >> 16);
                out[3][x] = (std::uint8_t) (p >> 24);
                return;
            }
            for (int k = 0; k < rows; ++k)
                out[k][x] = (std::uint8_t) (p >> (8 * k));
        };

        const int end = span.right + 1;
        const int middleFirst = std::min (r + 1, end);
        const int middleEnd = std::min (end, std::max (std::min (r + 1, w), w - r));

        for (int x = 0; x < middleFirst; ++x)
        {
            if (x + r < w)
                sum = _mm_add_ps (sum, loadSums (lanes + 4 * (x + r)));
            emit (x, _mm_mul_ps (_mm_set1_ps (a.columnCounts[x]), countYs));
        }

        const __m128 middle = countOf (2 * r + 1, countYs);
        for (int x = middleFirst; x < middleEnd; ++x)
        {
            sum = _mm_sub_ps (_mm_add_ps (sum, loadSums (lanes + 4 * (x + r))), loadSums (lanes + 4 * (x - r - 1)));
            emit (x, middle);
        }

        for (int x = std::max (middleFirst, middleEnd); x < end; ++x)
        {
            if (x + r < w)
                sum = _mm_add_ps (sum, loadSums (lanes + 4 * (x + r)));
            if (x - r - 1 >= 0)
                sum = _mm_sub_ps (sum, loadSums (lanes + 4 * (x - r - 1)));
            emit (x, _mm_mul_ps (_mm_set1_ps (a.columnCounts[x]), countYs));
        }
    }

    /** Runs the output rows first..end-1 of a band from the column sums of the row before first (in cur). */
    template <int channels, typename Sum, typename AfterRow>
    void runBoxBand (const BoxArea& a, const WrittenSpan& span, std::vector<Sum>& cur, int first, int end,
                     AfterRow& afterRow)
    {
        const int w = a.width, n = w * channels;
        std::vector<Sum> other ((size_t) n);

        if constexpr (channels == 4)
        {
            for (int y = first; y < end; y += 2)
            {
                const bool twoRows = y + 1 < end;
                stepColumnsInto (a, cur.data(), other.data(), y, 0, n);
                if (twoRows)
                    stepColumnsInto (a, other.data(), cur.data(), y + 1, 0, n);
                else
                    cur.swap (other);

                rowPassRgba (a, twoRows ? other.data() : cur.data(), cur.data(), y, twoRows);
                afterRow (y);
                if (twoRows)
                    afterRow (y + 1);
            }
        }
        else
        {
            std::vector<Sum> lanes ((size_t) w * 4);

            for (int y = first; y < end; y += 4)
            {
                const int rows = std::min (4, end - y);
                for (int k = 0; k < 4; ++k)
                {
                    if (k < rows)
                        stepColumnsInto (a, cur.data(), cur.data(), y + k, 0, w);
                    for (int x = 0; x < w; ++x)
                        lanes[(size_t) (4 * x + k)] = cur[(size_t) x];
                }

                rowPassAlpha (a, lanes.data(), y, rows, span);
                for (int k = 0; k < rows; ++k)
                    afterRow (y + k);
            }
        }
    }

    template <int channels, typename Sum, typename AfterRow>
    void fastBoxBlurWithSums (const BoxArea& area, const WrittenSpan& span, AfterRow& afterRow)
    {
        // The window widths of the columns, once for the call.
        std::vector<float> columnCounts ((size_t) area.width);
        for (int x = 0; x < area.width; ++x)
            columnCounts[(size_t) x] = (float) windowCount (x, area.r, area.width);

        BoxArea a = area;
        a.columnCounts = columnCounts.data();
        const int w = a.width;
        const int rows = span.bottom - span.top + 1;
        const long long pixels = (long long) rows * w;
        const int bands = (int) std::max (1LL, std::min<long long> ({ (long long) getCoreCount(),
                                                                      (long long) (rows + 3) / 4,
                                                                      pixels / 65536 }));

        std::vector<int> bandStart ((size_t) bands + 1);
        for (int b = 0; b <= bands; ++b)
            bandStart[(size_t) b] = span.top + (int) ((long long) rows * b / bands);

        // The column sums before each band's first row, by one sweep down every column.
        const int n = w * channels;
        std::vector<std::vector<Sum>> snapshots ((size_t) bands, std::vector<Sum> ((size_t) n));
        const int strips = std::max (1, std::min (getCoreCount(), w / 64));

        forEachIndexInBands (0, strips, (long long) bandStart[(size_t) bands - 1] * w / strips + 1, [&] (int strip)
        {
            const int first = (int) ((long long) w * strip / strips) * channels;
            const int end = (int) ((long long) w * (strip + 1) / strips) * channels;
            std::vector<Sum> columns ((size_t) n);
            startColumns (a, columns.data(), first, end);

            for (int b = 0, y = 0; b < bands; ++b)
            {
                for (; y < bandStart[(size_t) b]; ++y)
                    stepColumnsInto (a, columns.data(), columns.data(), y, first, end);
                std::copy (columns.begin() + first, columns.begin() + end, snapshots[(size_t) b].begin() + first);
            }
        });

        forEachIndexInBands (0, bands, pixels / bands + 1, [&] (int b)
        {
            runBoxBand<channels> (a, span, snapshots[(size_t) b], bandStart[(size_t) b], bandStart[(size_t) b + 1],
                                  afterRow);
        });
    }
   #endif

    /** The fast box blur of the area into the span's pixels; afterRow (y) runs once each output row of the
        span is written, on the thread that wrote it.
    */
    template <int channels, typename AfterRow>
    void fastBoxBlurArea (const BoxArea& a, const WrittenSpan& span, AfterRow&& afterRow)
    {
        if (span.bottom < span.top || span.right < span.left)
            return;

       #if defined (__SSE2__)
        if (255LL * a.height < exactFloatLimit)
            fastBoxBlurWithSums<channels, std::int32_t> (a, span, afterRow);
        else
            fastBoxBlurWithSums<channels, float> (a, span, afterRow);
       #else
        plainBoxBlurArea<channels> (a, span);
        for (int y = span.top; y <= span.bottom; ++y)
            afterRow (y);
       #endif
    }

    BoxArea makeRgbaArea (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination)
    {
        BoxArea a;
        a.source = source.pixels;
        a.sourceStride = (size_t) source.width * bytesPerPixel;
        a.destination = destination.pixels;
        a.destinationStride = (size_t) destination.width * bytesPerPixel;
        a.width = std::min (source.width, destination.width);
        a.height = std::min (source.height, destination.height);
        return a;
    }

    BoxArea makeAlphaArea (const SxImageAlphaByte& source, SxImageAlphaByte& destination)
    {
        BoxArea a;
        a.source = source.pixels;
        a.sourceStride = (size_t) source.width;
        a.destination = destination.pixels;
        a.destinationStride = (size_t) destination.width;
        a.width = std::min (source.width, destination.width);
        a.height = std::min (source.height, destination.height);
        return a;
    }

    bool hasPixels (const BoxArea& a) noexcept
    {
        return a.source != nullptr && a.destination != nullptr && a.width > 0 && a.height > 0;
    }

    /** The pixels boxBlurAlpha writes: the rect's truncated edges, clipped to the area. */
    WrittenSpan alphaSpanFor (const SxRect* rect, int width, int height) noexcept
    {
        if (rect == nullptr)
            return { 0, 0, width - 1, height - 1 };

        return { std::max (0, truncToInt (rect->left)), std::max (0, truncToInt (rect->top)),
                 std::min (truncToInt (rect->right), width - 1), std::min (truncToInt (rect->bottom), height - 1) };
    }

    /** Copies the rows of the common area from one mask to another. */
    void copyAlphaArea (const SxImageAlphaByte& source, SxImageAlphaByte& destination)
    {
        if (&source == &destination || source.pixels == nullptr || destination.pixels == nullptr)
            return;

        const int w = std::min (source.width, destination.width), h = std::min (source.height, destination.height);
        for (int y = 0; y < h; ++y)
            std::memcpy (destination.pixels + (size_t) y * (size_t) destination.width,
                         source.pixels + (size_t) y * (size_t) source.width, (size_t) std::max (w, 0));
    }

    /** A fresh copy of a mask, for a filter whose source is also its destination. */
    SxImageAlphaByte* copyOfMask (const SxImageAlphaByte& mask)
    {
        auto* copy = new SxImageAlphaByte (mask.width, mask.height);
        if (mask.pixels != nullptr && copy->pixels != nullptr)
            std::memcpy (copy->pixels, mask.pixels, mask.getNumBytes());
        return copy;
    }

    /** Holds one reference and releases it at the end of a call. */
    template <typename Buffer>
    struct HeldBuffer
    {
        explicit HeldBuffer (Buffer* b) : buffer (b) {}
        ~HeldBuffer()                                { if (buffer != nullptr) buffer->release(); }
        HeldBuffer (const HeldBuffer&) = delete;
        HeldBuffer& operator= (const HeldBuffer&) = delete;
        Buffer* buffer;
    };

    //==============================================================================
    // The sharpening mix: with AVX2 the double steps of sharpenChannel for sixteen bytes at once; without, a
    // per-call table over (unblurred, blurred) filled with sharpenChannel (64 KB, worth it from this many
    // pixels), or the step itself.

   #if SX_HAS_AVX2_PATHS
    SX_AVX2 inline __m128i sharpenFourAvx2 (__m128i u, __m128i b, __m256d amount) noexcept
    {
        const __m256d v = _mm256_add_pd (_mm256_mul_pd (_mm256_cvtepi32_pd (_mm_sub_epi32 (u, b)), amount),
                                         _mm256_cvtepi32_pd (u));
        return _mm256_cvttpd_epi32 (_mm256_min_pd (_mm256_set1_pd (255.0), v));
    }

    SX_AVX2 void sharpenBytesAvx2 (const std::uint8_t* unblurred, const std::uint8_t* blurred, std::uint8_t* out,
                                   size_t n, double amount) noexcept
    {
        const __m256d a = _mm256_set1_pd (amount);
        size_t i = 0;
        for (; i + 16 <= n; i += 16)
        {
            const __m128i u = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (unblurred + i));
            const __m128i b = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (blurred + i));
            const __m128i q0 = sharpenFourAvx2 (_mm_cvtepu8_epi32 (u), _mm_cvtepu8_epi32 (b), a);
            const __m128i q1 = sharpenFourAvx2 (_mm_cvtepu8_epi32 (_mm_srli_si128 (u, 4)), _mm_cvtepu8_epi32 (_mm_srli_si128 (b, 4)), a);
            const __m128i q2 = sharpenFourAvx2 (_mm_cvtepu8_epi32 (_mm_srli_si128 (u, 8)), _mm_cvtepu8_epi32 (_mm_srli_si128 (b, 8)), a);
            const __m128i q3 = sharpenFourAvx2 (_mm_cvtepu8_epi32 (_mm_srli_si128 (u, 12)), _mm_cvtepu8_epi32 (_mm_srli_si128 (b, 12)), a);
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + i), _mm_packus_epi16 (_mm_packs_epi32 (q0, q1), _mm_packs_epi32 (q2, q3)));
        }
        for (; i < n; ++i)
            out[i] = (std::uint8_t) SxPlainFilters::sharpenChannel (unblurred[i], blurred[i], amount);
    }
   #endif

    constexpr long long mixTablePixels = 16384;

    class Sharpener
    {
    public:
        Sharpener (double mixAmount, long long pixels)
            : amount (mixAmount), vectorPaths (sxUseVectorPaths())
        {
            if (vectorPaths || pixels < mixTablePixels)
                return;

            table.resize (256 * 256);
            for (int u = 0; u < 256; ++u)
                for (int b = 0; b < 256; ++b)
                    table[(size_t) (u * 256 + b)] = (std::uint8_t) SxPlainFilters::sharpenChannel (u, b, amount);
        }

        /** out[i] = sharpenChannel (unblurred[i], blurred[i]) for n bytes; out may be either input. */
        void apply (const std::uint8_t* unblurred, const std::uint8_t* blurred, std::uint8_t* out, size_t n) const noexcept
        {
           #if SX_HAS_AVX2_PATHS
            if (vectorPaths)
                return sharpenBytesAvx2 (unblurred, blurred, out, n, amount);
           #endif
            if (! table.empty())
            {
                for (size_t i = 0; i < n; ++i)
                    out[i] = table[(size_t) unblurred[i] * 256 + blurred[i]];
            }
            else
            {
                for (size_t i = 0; i < n; ++i)
                    out[i] = (std::uint8_t) SxPlainFilters::sharpenChannel (unblurred[i], blurred[i], amount);
            }
        }

    private:
        double amount;
        bool vectorPaths;
        std::vector<std::uint8_t> table;
    };

    //==============================================================================
    // Gaussian blur helpers.

    constexpr double sqrtTwoPi = 2.5066282749176025;   // the float nearest to the square root of 2 pi

    /** The window of runningBoxPass: lo pixels before and hi after the output pixel; false when the pass
        leaves its output untouched.
    */
    bool boxWindowFor (int boxWidth, int offset, int& lo, int& hi) noexcept
    {
        if (boxWidth < 1)
            return false;

        if (boxWidth % 2 == 1)
        {
            lo = hi = (boxWidth - 1) / 2;
            return true;
        }

        if (offset == -1)      { lo = boxWidth / 2 - 1; hi = boxWidth / 2; return true; }
        if (offset == 1)       { lo = boxWidth / 2; hi = boxWidth / 2 - 1; return true; }
        return false;
    }

    inline int roundedDivide (int sum, int count, float reciprocal) noexcept
    {
        return count <= SxBoxDivision::maxCount ? SxBoxDivision::divide (sum, count, reciprocal)
                                                : (sum + count / 2) / count;
    }

    inline i32x4 roundedDivide (i32x4 sum, int count, float reciprocal) noexcept
    {
        if (count <= SxBoxDivision::maxCount)
        {
            const i32x4 half = { count / 2, count / 2, count / 2, count / 2 };
            const f32x4 numerator = __builtin_convertvector (sum + half, f32x4) + 0.5f;
            return __builtin_convertvector (numerator * reciprocal, i32x4);
        }

        return (sum + count / 2) / count;
    }

    /** The three box passes of a line (widths and offsets of the radius). */
    struct BoxPasses
    {
        int width[3];
        int offset[3];
    };

    BoxPasses boxPassesFor (int d) noexcept
    {
        if (d % 2 != 0)
            return { { d, d, d }, { 0, 0, 0 } };
        return { { d, d, d + 1 }, { -1, 1, 0 } };
    }

    /** Keeps a box width so large that every window covers a whole line of up to maxLength pixels at a
        smaller value of the same parity, whose windows still cover every line: the bytes are the same.
    */
    int capBoxWidth (int d, int maxLength) noexcept
    {
        const int cap = 2 * maxLength + 4;
        return d > cap ? cap + (d & 1) : d;
    }

    /** Asks for the bytes of a row segment ahead of their use: rows of a strip lie a whole picture row
        apart, a stride the hardware does not follow on its own.
    */
    inline void prefetchSegment (const std::uint8_t* p, size_t bytes) noexcept
    {
        for (size_t i = 0; i < bytes; i += 64)
            __builtin_prefetch (p + i);
    }

    constexpr int prefetchRows = 8;

    /** One box pass down the columns of a strip: input and output are strips of stripWidth pixels and height
        rows, with their own strides in bytes. All channels of a row step at once.
    */
    void boxPassDownStrip (int boxWidth, int offset, const std::uint8_t* in, size_t inStride, std::uint8_t* out,
                           size_t outStride, int stripWidth, int height, std::vector<std::int32_t>& sums)
    {
        int lo = 0, hi = 0;
        if (! boxWindowFor (boxWidth, offset, lo, hi))
            return;

        const int n = stripWidth * bytesPerPixel;
        sums.assign ((size_t) n, 0);
        std::int32_t* s = sums.data();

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
           #if defined (__SSE2__)
            if (entering && leaving)
            {
                const __m128i zero = _mm_setzero_si128();
                for (; i + 16 <= n; i += 16)
                {
                    const __m128i a = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (rowIn + i));
                    const __m128i b = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (rowOut + i));
                    const __m128i dLow = _mm_sub_epi16 (_mm_unpacklo_epi8 (a, zero), _mm_unpacklo_epi8 (b, zero));
                    const __m128i dHigh = _mm_sub_epi16 (_mm_unpackhi_epi8 (a, zero), _mm_unpackhi_epi8 (b, zero));
                    __m128i* sums4 = reinterpret_cast<__m128i*> (s + i);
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

            const int count = windowCount (j, lo, hi, height);
            std::uint8_t* o = out + (size_t) j * outStride;
            i = 0;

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
                    const __m128i packed = _mm_packus_epi16 (_mm_packs_epi32 (q[0], q[1]), _mm_packs_epi32 (q[2], q[3]));
                    _mm_storeu_si128 (reinterpret_cast<__m128i*> (o + i), packed);
                }
               #endif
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
        const __m256i order = _mm256_setr_epi32 (0, 4, 1, 5, 2, 6, 3, 7);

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
            if (entering && leaving)
            {
                for (; i + 32 <= n; i += 32)
                {
                    const __m256i a = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (rowIn + i));
                    const __m256i b = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (rowOut + i));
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
            for (; i < n; ++i)
                s[i] += (entering ? (int) rowIn[i] : 0) - (leaving ? (int) rowOut[i] : 0);

            const int count = windowCount (j, lo, hi, height);
            std::uint8_t* o = out + (size_t) j * outStride;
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

    SX_AVX2 inline __m256i pairToLanes (std::uint32_t a, std::uint32_t b) noexcept
    {
        return _mm256_cvtepu8_epi32 (_mm_cvtsi64_si128 ((long long) ((std::uint64_t) a | ((std::uint64_t) b << 32))));
    }

    /** rdiv of both lines' sums by one count, as the two pixels. */
    SX_AVX2 inline void dividePairAvx2 (__m256i sum, int count, float reciprocal, std::uint32_t& a, std::uint32_t& b) noexcept
    {
        __m256i q;
        if (count <= SxBoxDivision::maxCount)
        {
            const __m256 numerator = _mm256_add_ps (_mm256_cvtepi32_ps (_mm256_add_epi32 (sum, _mm256_set1_epi32 (count / 2))),
                                                    _mm256_set1_ps (0.5f));
            q = _mm256_cvttps_epi32 (_mm256_mul_ps (numerator, _mm256_set1_ps (reciprocal)));
        }
        else
        {
            alignas (32) std::int32_t lanes[8];
            _mm256_store_si256 (reinterpret_cast<__m256i*> (lanes), sum);
            for (auto& v : lanes)
                v = (v + count / 2) / count;
            q = _mm256_load_si256 (reinterpret_cast<const __m256i*> (lanes));
        }

        const __m256i packed = _mm256_packus_epi16 (_mm256_packs_epi32 (q, q), _mm256_packs_epi32 (q, q));
        a = (std::uint32_t) _mm_cvtsi128_si32 (_mm256_castsi256_si128 (packed));
        b = (std::uint32_t) _mm_cvtsi128_si32 (_mm256_extracti128_si256 (packed, 1));
    }

    /** runningBoxPass of two lines of one length at once, one in each half of the vector. */
    SX_AVX2 void runningBoxPassPairAvx2 (int boxWidth, int offset, const std::uint32_t* inA, const std::uint32_t* inB,
                                         std::uint32_t* outA, std::uint32_t* outB, int length)
    {
        int lo = 0, hi = 0;
        if (length <= 0 || ! boxWindowFor (boxWidth, offset, lo, hi))
            return;

        __m256i sum = _mm256_setzero_si256();
        for (int i = 0; i < std::min (hi, length); ++i)
            sum = _mm256_add_epi32 (sum, pairToLanes (inA[i], inB[i]));

        const int middleFirst = std::min (lo + 1, length);
        const int middleEnd = std::max (middleFirst, length - hi);

        for (int j = 0; j < middleFirst; ++j)
        {
            if (j + hi < length)
                sum = _mm256_add_epi32 (sum, pairToLanes (inA[j + hi], inB[j + hi]));
            const int count = windowCount (j, lo, hi, length);
            dividePairAvx2 (sum, count, SxBoxDivision::reciprocal (count), outA[j], outB[j]);
        }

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
            sum = _mm256_sub_epi32 (sum, pairToLanes (inA[j - lo - 1], inB[j - lo - 1]));
            const int c = windowCount (j, lo, hi, length);
            dividePairAvx2 (sum, c, SxBoxDivision::reciprocal (c), outA[j], outB[j]);
        }
    }
   #endif
}

//==============================================================================
// The per-pixel steps.

int SxPlainFilters::sharpenChannel (int unblurred, int blurred, double amount) noexcept
{
    const double v = (double) (unblurred - blurred) * amount + (double) unblurred;
    if (v >= 255.0)
        return 255;
    return v > 0.0 ? (int) v : 0;
}

void SxPlainFilters::putShadowUnder (std::uint8_t* pixel, int s, int red, int green, int blue) noexcept
{
    const int alpha = pixel[0];

    if (alpha == 0)
    {
        pixel[0] = (std::uint8_t) s;
        pixel[1] = (std::uint8_t) red;
        pixel[2] = (std::uint8_t) green;
        pixel[3] = (std::uint8_t) blue;
        return;
    }

    if (alpha == 255)
        return;

    const int under = div255 (s * (255 - alpha));
    const int n = alpha + under;
    const float f = (float) (1.0 / n);

    pixel[1] = (std::uint8_t) (int) ((float) (pixel[1] * alpha + red * under) * f);
    pixel[2] = (std::uint8_t) (int) ((float) (pixel[2] * alpha + green * under) * f);
    pixel[3] = (std::uint8_t) (int) ((float) (pixel[3] * alpha + blue * under) * f);
    pixel[0] = (std::uint8_t) n;
}

namespace
{
    using f64x2 = double __attribute__ ((vector_size (16)));

    /** The four channels of a pixel as doubles, in two halves of two lanes. */
    struct PixelDoubles
    {
        f64x2 low, high;
    };

    /** trunc (v + 0.5) of a weighted mean, kept in 0..255 (the kernel's weights are positive and sum to 1,
        so only a caller's own kernel can leave the range).
    */
    inline int roundedByte (double v) noexcept
    {
        const double r = v + 0.5;
        if (r >= 255.0)
            return 255;
        return r > 0.0 ? (int) r : 0;
    }

    inline std::uint32_t roundedPixel (const PixelDoubles& v) noexcept
    {
        return (std::uint32_t) roundedByte (v.low[0]) | ((std::uint32_t) roundedByte (v.low[1]) << 8)
             | ((std::uint32_t) roundedByte (v.high[0]) << 16) | ((std::uint32_t) roundedByte (v.high[1]) << 24);
    }

    inline PixelDoubles pixelToDoubles (std::uint32_t p) noexcept
    {
        return { f64x2 { (double) (p & 0xff), (double) ((p >> 8) & 0xff) },
                 f64x2 { (double) ((p >> 16) & 0xff), (double) (p >> 24) } };
    }

    /** convolveLine over a line already turned into doubles, four channels a pixel. */
    void convolveDoubles (const double* kernel, int n, const PixelDoubles* in, std::uint32_t* out, int length) noexcept
    {
        const int h = n / 2;

        for (int j = 0; j < length; ++j)
        {
            const int tFirst = std::max (0, h - j);
            const int tLast = std::min (n - 1, length - 1 - j + h);

            PixelDoubles sum { { 0.0, 0.0 }, { 0.0, 0.0 } };
            for (int t = tFirst; t <= tLast; ++t)
            {
                sum.low += kernel[t] * in[j - h + t].low;
                sum.high += kernel[t] * in[j - h + t].high;
            }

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
            if (divisor != 1.0)
                for (auto& v : a)
                    v = _mm_div_pd (v, d);

            const std::uint32_t p0 = roundedLanesToPixel (a[0], a[1]), p1 = roundedLanesToPixel (a[2], a[3]);
            std::memcpy (out + i, &p0, 4);
            std::memcpy (out + i + 4, &p1, 4);
        }
       #endif
        for (; i < m; ++i)
        {
            double sum = 0.0;
            for (int t = tFirst; t <= tLast; ++t)
                sum += kernel[t] * rows[t][i];
            out[i] = (std::uint8_t) roundedByte (divisor != 1.0 ? sum / divisor : sum);
        }
    }

   #if SX_HAS_AVX2_PATHS
    SX_AVX2 inline __m128i roundedFourAvx2 (__m256d v) noexcept
    {
        return _mm256_cvttpd_epi32 (_mm256_min_pd (_mm256_set1_pd (255.0), _mm256_add_pd (v, _mm256_set1_pd (0.5))));
    }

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

            for (int k = 0; k < 8; k += 4)
            {
                const __m128i packed = _mm_packus_epi16 (_mm_packs_epi32 (roundedFourAvx2 (a[k]), roundedFourAvx2 (a[k + 1])),
                                                         _mm_packs_epi32 (roundedFourAvx2 (a[k + 2]), roundedFourAvx2 (a[k + 3])));
                _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + i + 4 * k), packed);
            }
        }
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

    SX_AVX2 void convolveDoublesAvx2 (const double* kernel, int n, const PixelDoubles* in, std::uint32_t* out,
                                      int length) noexcept
    {
        const int h = n / 2;

        // Where the whole kernel lies on the line, eight pixels at a time: eight sums that do not wait on
        // each other, each still taking its taps in order.
        const int interiorFirst = std::min (h, length), interiorEnd = std::max (interiorFirst, length - (n - 1 - h));
        for (int j = interiorFirst; j + 8 <= interiorEnd; j += 8)
        {
            __m256d a[8];
            for (auto& v : a)
                v = _mm256_setzero_pd();
            for (int t = 0; t < n; ++t)
            {
                const __m256d w = _mm256_set1_pd (kernel[t]);
                const double* p = reinterpret_cast<const double*> (in + j - h + t);
                for (int k = 0; k < 8; ++k)
                    a[k] = _mm256_add_pd (a[k], _mm256_mul_pd (w, _mm256_loadu_pd (p + 4 * k)));
            }
            for (int k = 0; k < 8; ++k)
                out[j + k] = lanesToPixel (roundedFourAvx2 (a[k]));
        }
        const int blockedEnd = interiorFirst + (interiorEnd - interiorFirst) / 8 * 8;

        for (int j = 0; j < length; ++j)
        {
            if (j == interiorFirst && blockedEnd > interiorFirst)
                j = blockedEnd;
            if (j >= length)
                break;

            const int tFirst = std::max (0, h - j);
            const int tLast = std::min (n - 1, length - 1 - j + h);

            __m256d sum = _mm256_setzero_pd();
            for (int t = tFirst; t <= tLast; ++t)
                sum = _mm256_add_pd (sum, _mm256_mul_pd (_mm256_set1_pd (kernel[t]),
                                                         _mm256_loadu_pd (reinterpret_cast<const double*> (in + j - h + t))));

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
        for (; i < n; ++i)
            out[i] = (double) bytes[i];
    }

    SX_AVX2 void pixelsToDoublesAvx2 (const std::uint32_t* line, PixelDoubles* out, int length) noexcept
    {
        for (int j = 0; j < length; ++j)
            _mm256_storeu_pd (reinterpret_cast<double*> (out + j),
                              _mm256_cvtepi32_pd (_mm_cvtepu8_epi32 (_mm_cvtsi32_si128 ((int) line[j]))));
    }
   #endif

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
        ring.resize ((size_t) m * (size_t) n);
        std::vector<const double*> rows ((size_t) n);
        int converted = 0;   // rows 0..converted-1 have been put into the ring

        for (int j = 0; j < height; ++j)
        {
            const int tFirst = std::max (0, h - j);
            const int tLast = std::min (n - 1, height - 1 - j + h);

            for (; converted <= j - h + tLast; ++converted)
            {
                if (converted + prefetchRows < height)
                    prefetchSegment (in + (size_t) (converted + prefetchRows) * inStride, (size_t) m);
                bytesToDoubles (in + (size_t) converted * inStride, ring.data() + (size_t) (converted % n) * (size_t) m, m,
                                vectorPaths);
            }

            for (int t = tFirst; t <= tLast; ++t)
                rows[(size_t) t] = ring.data() + (size_t) ((j - h + t) % n) * (size_t) m;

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

    /** How gaussianBlur blurs at a radius: not at all (NaN), with the sampled kernel, or with box passes. */
    struct GaussianPlan
    {
        enum class Kind { none, kernel, boxes } kind = Kind::none;
        std::vector<double> kernel;
        BoxPasses passes {};
    };

    GaussianPlan planGaussian (double radius, int maxLength)
    {
        GaussianPlan plan;

        if (radius != radius)
            return plan;

        // Below -10 the sampled kernel would grow without bound with |radius|; such radii take the box
        // passes of |radius| instead.
        if (radius < 10.0 && radius > -10.0)
        {
            plan.kind = GaussianPlan::Kind::kernel;
            plan.kernel = makeGaussianKernel (radius);
            return plan;
        }

        plan.kind = GaussianPlan::Kind::boxes;
        plan.passes = boxPassesFor (capBoxWidth (getGaussianBoxWidth (std::abs (radius)), maxLength));
        return plan;
    }

    /** The blur of one line by the plan, from in into out; scratch and doubles are the caller's buffers. */
    template <typename BoxPass, typename Convolve>
    void blurLine (const GaussianPlan& plan, std::uint32_t* in, std::uint32_t* out, std::uint32_t* scratch, int length,
                   BoxPass&& boxPass, Convolve&& convolve)
    {
        if (plan.kind == GaussianPlan::Kind::kernel)
        {
            convolve (plan.kernel.data(), (int) plan.kernel.size(), in, out, length);
        }
        else
        {
            boxPass (plan.passes.width[0], plan.passes.offset[0], in, scratch, length);
            boxPass (plan.passes.width[1], plan.passes.offset[1], scratch, in, length);
            boxPass (plan.passes.width[2], plan.passes.offset[2], in, out, length);
        }
    }
}

//==============================================================================
// Box blurs.

void boxBlurRgba (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius)
{
    if (! ((double) radius + 0.5 >= 1.0))
    {
        if (&source != &destination)
            destination.copyPixelsFrom (source);
        return;
    }

    HeldBuffer<SxImageRgbaBytes> copy (&source == &destination ? SxImageRgbaBytes::clone (source) : nullptr);
    BoxArea a = makeRgbaArea (copy.buffer != nullptr ? *copy.buffer : source, destination);
    if (! hasPixels (a))
        return;

    a.r = boxRadiusFor (radius, a.width, a.height);
    fastBoxBlurArea<4> (a, { 0, 0, a.width - 1, a.height - 1 }, [] (int) {});
}

void boxBlurAlpha (const SxImageAlphaByte& source, SxImageAlphaByte& destination, const SxRect* rect, float radius)
{
    if (! (radius >= 1.0f))
    {
        copyAlphaArea (source, destination);
        return;
    }

    HeldBuffer<SxImageAlphaByte> copy (&source == &destination ? copyOfMask (source) : nullptr);
    BoxArea a = makeAlphaArea (copy.buffer != nullptr ? *copy.buffer : source, destination);
    if (! hasPixels (a))
        return;

    a.r = boxRadiusFor (radius, a.width, a.height);
    fastBoxBlurArea<1> (a, alphaSpanFor (rect, a.width, a.height), [] (int) {});
}

void SxPlainFilters::boxBlurRgba (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius)
{
    if (! ((double) radius + 0.5 >= 1.0))
    {
        if (&source != &destination)
            destination.copyPixelsFrom (source);
        return;
    }

    HeldBuffer<SxImageRgbaBytes> copy (&source == &destination ? SxImageRgbaBytes::clone (source) : nullptr);
    BoxArea a = makeRgbaArea (copy.buffer != nullptr ? *copy.buffer : source, destination);
    if (! hasPixels (a))
        return;

    a.r = boxRadiusFor (radius, a.width, a.height);
    plainBoxBlurArea<4> (a, { 0, 0, a.width - 1, a.height - 1 });
}

void SxPlainFilters::boxBlurAlpha (const SxImageAlphaByte& source, SxImageAlphaByte& destination, const SxRect* rect,
                                   float radius)
{
    if (! (radius >= 1.0f))
    {
        copyAlphaArea (source, destination);
        return;
    }

    HeldBuffer<SxImageAlphaByte> copy (&source == &destination ? copyOfMask (source) : nullptr);
    BoxArea a = makeAlphaArea (copy.buffer != nullptr ? *copy.buffer : source, destination);
    if (! hasPixels (a))
        return;

    a.r = boxRadiusFor (radius, a.width, a.height);
    plainBoxBlurArea<1> (a, alphaSpanFor (rect, a.width, a.height));
}

//==============================================================================
// Drop shadow.

namespace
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

void addDropShadow (SxImageRgbaBytes& image, SxPixel shadowColour, float radius, float dx, float dy)
{
    const int w = image.width, h = image.height;
    const int ox = truncToInt (dx), oy = truncToInt (dy);
    if (image.pixels == nullptr || w <= 0 || h <= 0 || std::abs (ox) >= w || std::abs (oy) >= h)
        return;

    // The pixels the moved shadow lands on; when all of them are opaque no byte can change.
    const int x0 = std::max (0, ox), x1 = std::min (w, w + ox);
    const int y0 = std::max (0, oy), y1 = std::min (h, h + oy);
    const size_t stride = (size_t) w * bytesPerPixel;

    bool anyTransparency = false;
    for (int y = y0; y < y1 && ! anyTransparency; ++y)
    {
        const std::uint8_t* row = image.pixels + (size_t) y * stride;
        for (int x = x0; x < x1; ++x)
            if (row[x * bytesPerPixel] != 255) { anyTransparency = true; break; }
    }
    if (! anyTransparency)
        return;

    SxImageAlphaByte mask (w, h), blurred (w, h);
    forEachRowBand (0, h, w, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
            copyAlphaRow (image.pixels + (size_t) y * stride, mask.pixels + (size_t) y * (size_t) w, w);
    });

    boxBlurAlpha (mask, blurred, nullptr, radius / 2);
    boxBlurAlpha (blurred, mask, nullptr, radius / 2);

    const int opacity = getSxPixelAlpha (shadowColour);
    const int red = getSxPixelRed (shadowColour), green = getSxPixelGreen (shadowColour), blue = getSxPixelBlue (shadowColour);
    std::uint8_t strength[256];
    for (int m = 0; m < 256; ++m)
        strength[m] = (std::uint8_t) div255 (m * opacity);

    const bool vectorPaths = sxUseVectorPaths();

    forEachRowBand (y0, y1, x1 - x0, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            std::uint8_t* row = image.pixels + (size_t) y * stride;
            const std::uint8_t* m = mask.pixels + (size_t) (y - oy) * (size_t) w;
            int x = x0;

           #if SX_HAS_AVX2_PATHS
            if (vectorPaths)
                x += shadowUnderRowAvx2 (row + (size_t) x0 * bytesPerPixel, m + (x0 - ox), x1 - x0, opacity, shadowColour);
           #else
            juce::ignoreUnused (vectorPaths);
           #endif

            for (; x < x1; ++x)
                if (row[x * bytesPerPixel] != 255)
                    SxPlainFilters::putShadowUnder (row + x * bytesPerPixel, strength[m[x - ox]], red, green, blue);
        }
    });
}

void SxPlainFilters::addDropShadow (SxImageRgbaBytes& image, SxPixel shadowColour, float radius, float dx, float dy)
{
    const int w = image.width, h = image.height;
    if (image.pixels == nullptr || w <= 0 || h <= 0)
        return;

    SxImageAlphaByte mask (w, h), blurred (w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask.pixels[y * w + x] = image.pixels[((size_t) y * (size_t) w + (size_t) x) * bytesPerPixel];

    SxPlainFilters::boxBlurAlpha (mask, blurred, nullptr, radius / 2);
    SxPlainFilters::boxBlurAlpha (blurred, mask, nullptr, radius / 2);

    const int ox = truncToInt (dx), oy = truncToInt (dy);
    const int opacity = getSxPixelAlpha (shadowColour);

    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const long long tx = (long long) x + ox, ty = (long long) y + oy;
            if (tx < 0 || ty < 0 || tx >= w || ty >= h)
                continue;

            const int s = div255 (mask.pixels[y * w + x] * opacity);
            putShadowUnder (image.pixels + ((size_t) ty * (size_t) w + (size_t) tx) * bytesPerPixel, s,
                            getSxPixelRed (shadowColour), getSxPixelGreen (shadowColour), getSxPixelBlue (shadowColour));
        }
    }
}

//==============================================================================
// Unsharp mask.

void applyUnsharpMask (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius, double amount)
{
    HeldBuffer<SxImageRgbaBytes> copy (&source == &destination ? SxImageRgbaBytes::clone (source) : nullptr);
    const SxImageRgbaBytes& from = copy.buffer != nullptr ? *copy.buffer : source;
    BoxArea a = makeRgbaArea (from, destination);
    if (! hasPixels (a))
        return;

    const Sharpener sharpener (amount, (long long) a.width * a.height);
    const size_t rowBytes = (size_t) a.width * bytesPerPixel;
    auto sharpenRow = [&] (int y)
    {
        std::uint8_t* out = a.destination + (size_t) y * a.destinationStride;
        const std::uint8_t* unblurred = a.source + (size_t) y * a.sourceStride;
        sharpener.apply (unblurred, out, out, rowBytes);
    };

    const float boxRadius = (float) (radius * 1.75);

    if (! ((double) boxRadius + 0.5 >= 1.0))
    {
        // The blur is a copy of the source.
        forEachRowBand (0, a.height, a.width, [&] (int first, int end)
        {
            for (int y = first; y < end; ++y)
            {
                const std::uint8_t* unblurred = a.source + (size_t) y * a.sourceStride;
                sharpener.apply (unblurred, unblurred, a.destination + (size_t) y * a.destinationStride, rowBytes);
            }
        });
        return;
    }

    a.r = boxRadiusFor (boxRadius, a.width, a.height);
    fastBoxBlurArea<4> (a, { 0, 0, a.width - 1, a.height - 1 }, sharpenRow);
}

void SxPlainFilters::applyUnsharpMask (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius,
                                       double amount)
{
    HeldBuffer<SxImageRgbaBytes> copy (&source == &destination ? SxImageRgbaBytes::clone (source) : nullptr);
    const SxImageRgbaBytes& from = copy.buffer != nullptr ? *copy.buffer : source;

    SxPlainFilters::boxBlurRgba (from, destination, (float) (radius * 1.75));

    const int w = std::min (from.width, destination.width), h = std::min (from.height, destination.height);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const std::uint8_t* u = from.pixels + ((size_t) y * (size_t) from.width + (size_t) x) * bytesPerPixel;
            std::uint8_t* b = destination.pixels + ((size_t) y * (size_t) destination.width + (size_t) x) * bytesPerPixel;
            for (int c = 0; c < bytesPerPixel; ++c)
                b[c] = (std::uint8_t) sharpenChannel (u[c], b[c], amount);
        }
    }
}

//==============================================================================
// Gaussian blur.

std::vector<double> makeGaussianKernel (double radius)
{
    const double s = std::abs (radius) + 1.0;
    const double reach = 2.0 * s;
    const int n = std::max (1, (int) std::ceil (reach - 0.5) * 2 + 1);
    const int c = n / 2;

    auto weight = [s] (double x) { return std::exp (-(x * x) / (2.0 * s * s)); };

    std::vector<double> kernel ((size_t) n);

    for (int k = c + 1; k < n; ++k)
    {
        double sum = 0.0;
        for (int i = 1; i <= 50; ++i)
        {
            const double x = ((double) (k - c) - 0.5) + 0.02 * i;
            if (x <= reach)
                sum += weight (x);
        }
        kernel[(size_t) k] = sum / 50.0;
        kernel[(size_t) (2 * c - k)] = kernel[(size_t) k];
    }

    double centre = 0.0;
    for (int i = 0; i <= 50; ++i)
        centre += weight (0.02 * i - 0.5);
    kernel[(size_t) c] = centre / 51.0;

    double total = 0.0;
    for (double v : kernel)
        total += v;
    for (double& v : kernel)
        v /= total;

    return kernel;
}

int getGaussianBoxWidth (double radius)
{
    return truncToInt (3.0 * radius * sqrtTwoPi / 4.0 + 0.5);
}

void runningBoxPass (int boxWidth, int offset, const std::uint32_t* input, std::uint32_t* output, int length)
{
    int lo = 0, hi = 0;
    if (length <= 0 || ! boxWindowFor (boxWidth, offset, lo, hi))
        return;

   #if defined (__SSE2__)
    __m128i sum = _mm_setzero_si128();
    for (int i = 0; i < std::min (hi, length); ++i)
        sum = _mm_add_epi32 (sum, pixelToLanes (input[i]));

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
    auto dividedAt = [&] (int j)
    {
        const int count = windowCount (j, lo, hi, length);
        return divided (count, _mm_set1_ps (SxBoxDivision::reciprocal (count)));
    };

    // Ends where the window is cut by the line, and the middle where it lies whole on it.
    const int middleFirst = std::min (lo + 1, length);
    const int middleEnd = std::max (middleFirst, length - hi);

    for (int j = 0; j < middleFirst; ++j)
    {
        if (j + hi < length)
            sum = _mm_add_epi32 (sum, pixelToLanes (input[j + hi]));
        output[j] = dividedAt (j);
    }

    const int count = lo + hi + 1;
    const __m128 reciprocal = _mm_set1_ps (SxBoxDivision::reciprocal (count));
    for (int j = middleFirst; j < middleEnd; ++j)
    {
        sum = _mm_sub_epi32 (_mm_add_epi32 (sum, pixelToLanes (input[j + hi])), pixelToLanes (input[j - lo - 1]));
        output[j] = divided (count, reciprocal);
    }

    for (int j = middleEnd; j < length; ++j)
    {
        sum = _mm_sub_epi32 (sum, pixelToLanes (input[j - lo - 1]));
        output[j] = dividedAt (j);
    }
   #else
    i32x4 sum = { 0, 0, 0, 0 };
    for (int i = 0; i < std::min (hi, length); ++i)
        sum += pixelToInts (input[i]);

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

void SxPlainFilters::runningBoxPass (int boxWidth, int offset, const std::uint32_t* input, std::uint32_t* output,
                                     int length)
{
    int lo = 0, hi = 0;
    if (length <= 0 || ! boxWindowFor (boxWidth, offset, lo, hi))
        return;

    int sum[4] = {};
    for (int i = 0; i < std::min (hi, length); ++i)
        for (int c = 0; c < 4; ++c)
            sum[c] += channelOf (input[i], c);

    for (int j = 0; j < length; ++j)
    {
        std::uint32_t p = 0;
        const int count = windowCount (j, lo, hi, length);

        for (int c = 0; c < 4; ++c)
        {
            if (j + hi < length)
                sum[c] += channelOf (input[j + hi], c);
            if (j - lo - 1 >= 0)
                sum[c] -= channelOf (input[j - lo - 1], c);

            p |= (std::uint32_t) ((sum[c] + count / 2) / count) << (8 * c);
        }

        output[j] = p;
    }
}

void convolveLine (const double* kernel, int kernelLength, const std::uint32_t* input, std::uint32_t* output, int length)
{
    if (kernel == nullptr || kernelLength < 1 || length <= 0)
        return;

    std::vector<PixelDoubles> line ((size_t) length);
    for (int j = 0; j < length; ++j)
        line[(size_t) j] = pixelToDoubles (input[j]);

    convolvePixelDoubles (kernel, kernelLength, line.data(), output, length, sxUseVectorPaths());
}

void SxPlainFilters::convolveLine (const double* kernel, int kernelLength, const std::uint32_t* input,
                                   std::uint32_t* output, int length)
{
    if (kernel == nullptr || kernelLength < 1 || length <= 0)
        return;

    const int h = kernelLength / 2;

    for (int j = 0; j < length; ++j)
    {
        const bool allInside = j - h >= 0 && j - h + kernelLength - 1 <= length - 1;
        std::uint32_t p = 0;

        for (int c = 0; c < 4; ++c)
        {
            double sum = 0.0, used = 0.0;

            for (int t = 0; t < kernelLength; ++t)
            {
                const int i = j - h + t;
                if (i < 0 || i >= length)
                    continue;
                sum += kernel[t] * (double) channelOf (input[i], c);
                used += kernel[t];
            }

            p |= (std::uint32_t) roundedByte (allInside ? sum : sum / used) << (8 * c);
        }

        output[j] = p;
    }
}

void gaussianBlur (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius, double amount)
{
    const int w = std::min (source.width, destination.width), h = std::min (source.height, destination.height);
    if (source.pixels == nullptr || destination.pixels == nullptr || w <= 0 || h <= 0)
        return;

    const GaussianPlan plan = planGaussian (radius, std::max (w, h));
    const Sharpener sharpener (amount, (long long) w * h);
    const bool vectorPaths = sxUseVectorPaths();
    const size_t sourceStride = (size_t) source.width * bytesPerPixel;
    const size_t destinationStride = (size_t) destination.width * bytesPerPixel;

    if (plan.kind == GaussianPlan::Kind::none)
    {
        forEachRowBand (0, h, w, [&] (int first, int end)
        {
            for (int y = first; y < end; ++y)
                sharpener.apply (source.pixels + (size_t) y * sourceStride, source.pixels + (size_t) y * sourceStride,
                                 destination.pixels + (size_t) y * destinationStride, (size_t) w * bytesPerPixel);
        });
        return;
    }

    // Rows go into the destination, or into a buffer of their own when the destination is the source that
    // the final mix still reads.
    const bool inPlace = &source == &destination;
    HeldBuffer<SxImageRgbaBytes> rowsHolder (inPlace ? new SxImageRgbaBytes (w, h) : nullptr);
    std::uint8_t* rows = inPlace ? rowsHolder.buffer->pixels : destination.pixels;
    const size_t rowsStride = inPlace ? (size_t) w * bytesPerPixel : destinationStride;

    forEachRowBand (0, h, w, [&] (int first, int end)
    {
        std::vector<std::uint32_t> in ((size_t) w), out ((size_t) w), scratch ((size_t) w);
        std::vector<PixelDoubles> doubles;
        auto convolve = [&doubles, vectorPaths] (const double* k, int n, const std::uint32_t* line, std::uint32_t* o, int length)
        {
            doubles.resize ((size_t) length);
            pixelsToDoubles (line, doubles.data(), length, vectorPaths);
            convolvePixelDoubles (k, n, doubles.data(), o, length, vectorPaths);
        };

        int y = first;

       #if SX_HAS_AVX2_PATHS
        if (vectorPaths && plan.kind == GaussianPlan::Kind::boxes)
        {
            // Two rows at a time, one in each half of the vectors.
            std::vector<std::uint32_t> in2 ((size_t) w), out2 ((size_t) w), scratch2 ((size_t) w);
            for (; y + 2 <= end; y += 2)
            {
                std::memcpy (in.data(), source.pixels + (size_t) y * sourceStride, (size_t) w * bytesPerPixel);
                std::memcpy (in2.data(), source.pixels + (size_t) (y + 1) * sourceStride, (size_t) w * bytesPerPixel);
                const auto& p = plan.passes;
                runningBoxPassPairAvx2 (p.width[0], p.offset[0], in.data(), in2.data(), scratch.data(), scratch2.data(), w);
                runningBoxPassPairAvx2 (p.width[1], p.offset[1], scratch.data(), scratch2.data(), in.data(), in2.data(), w);
                runningBoxPassPairAvx2 (p.width[2], p.offset[2], in.data(), in2.data(), out.data(), out2.data(), w);
                std::memcpy (rows + (size_t) y * rowsStride, out.data(), (size_t) w * bytesPerPixel);
                std::memcpy (rows + (size_t) (y + 1) * rowsStride, out2.data(), (size_t) w * bytesPerPixel);
            }
        }
       #endif

        for (; y < end; ++y)
        {
            std::memcpy (in.data(), source.pixels + (size_t) y * sourceStride, (size_t) w * bytesPerPixel);
            blurLine (plan, in.data(), out.data(), scratch.data(), w, runningBoxPass, convolve);
            std::memcpy (rows + (size_t) y * rowsStride, out.data(), (size_t) w * bytesPerPixel);
        }
    });

    // Columns in strips, every channel of a strip row at once, each strip mixed into the destination.
    constexpr int stripWidth = 128;
    const int strips = (w + stripWidth - 1) / stripWidth;

    forEachRowBand (0, strips, h * stripWidth, [&] (int firstStrip, int endStrip)
    {
        const size_t stripBytes = (size_t) h * stripWidth * bytesPerPixel;
        std::unique_ptr<std::uint8_t[]> first (new std::uint8_t[stripBytes]), second (new std::uint8_t[stripBytes]);
        std::vector<double> ring;
        std::vector<std::int32_t> boxSums;

        for (int strip = firstStrip; strip < endStrip; ++strip)
        {
            const int x0 = strip * stripWidth, sw = std::min (stripWidth, w - x0);
            const size_t stripStride = (size_t) sw * bytesPerPixel;
            const std::uint8_t* in = rows + (size_t) x0 * bytesPerPixel;

            if (plan.kind == GaussianPlan::Kind::kernel)
            {
                convolveDownStrip (plan.kernel.data(), (int) plan.kernel.size(), in, rowsStride, first.get(),
                                   stripStride, sw, h, ring, vectorPaths);
            }
            else
            {
                auto pass = boxPassDownStrip;
               #if SX_HAS_AVX2_PATHS
                if (vectorPaths)
                    pass = boxPassDownStripAvx2;
               #endif
                pass (plan.passes.width[0], plan.passes.offset[0], in, rowsStride, first.get(), stripStride, sw, h, boxSums);
                pass (plan.passes.width[1], plan.passes.offset[1], first.get(), stripStride, second.get(), stripStride,
                      sw, h, boxSums);
                pass (plan.passes.width[2], plan.passes.offset[2], second.get(), stripStride, first.get(), stripStride,
                      sw, h, boxSums);
            }

            for (int y = 0; y < h; ++y)
            {
                if (y + prefetchRows < h)
                {
                    prefetchSegment (source.pixels + (size_t) (y + prefetchRows) * sourceStride + (size_t) x0 * bytesPerPixel, stripStride);
                    prefetchSegment (destination.pixels + (size_t) (y + prefetchRows) * destinationStride + (size_t) x0 * bytesPerPixel, stripStride);
                }
                sharpener.apply (source.pixels + (size_t) y * sourceStride + (size_t) x0 * bytesPerPixel,
                                 first.get() + (size_t) y * stripStride,
                                 destination.pixels + (size_t) y * destinationStride + (size_t) x0 * bytesPerPixel,
                                 stripStride);
            }
        }
    });
}

void SxPlainFilters::gaussianBlur (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius,
                                   double amount)
{
    const int w = std::min (source.width, destination.width), h = std::min (source.height, destination.height);
    if (source.pixels == nullptr || destination.pixels == nullptr || w <= 0 || h <= 0)
        return;

    HeldBuffer<SxImageRgbaBytes> copy (&source == &destination ? SxImageRgbaBytes::clone (source) : nullptr);
    const SxImageRgbaBytes& from = copy.buffer != nullptr ? *copy.buffer : source;
    const GaussianPlan plan = planGaussian (radius, std::max (w, h));

    if (plan.kind != GaussianPlan::Kind::none)
    {
        // Rows of the source into the destination, through the row helpers.
        std::vector<std::uint8_t> sourceRow ((size_t) from.width * bytesPerPixel);
        std::vector<std::uint8_t> destinationRow ((size_t) destination.width * bytesPerPixel);
        const int longest = std::max (std::max (from.width, destination.width), std::max (from.height, destination.height));
        std::vector<std::uint32_t> in ((size_t) longest), out ((size_t) longest), scratch ((size_t) longest);

        for (int y = 0; y < h; ++y)
        {
            getImageRow (from, sourceRow.data(), y);
            std::memcpy (in.data(), sourceRow.data(), (size_t) w * bytesPerPixel);
            blurLine (plan, in.data(), out.data(), scratch.data(), w, SxPlainFilters::runningBoxPass,
                      SxPlainFilters::convolveLine);

            getImageRow (destination, destinationRow.data(), y);
            std::memcpy (destinationRow.data(), out.data(), (size_t) w * bytesPerPixel);
            setImageRow (destination, destinationRow.data(), y);
        }

        // Then the columns of the destination, through the column helpers.
        std::vector<std::uint32_t> column ((size_t) destination.height);
        for (int x = 0; x < w; ++x)
        {
            getImageColumn (destination, column.data(), x);
            std::copy (column.begin(), column.begin() + h, in.begin());
            blurLine (plan, in.data(), out.data(), scratch.data(), h, SxPlainFilters::runningBoxPass,
                      SxPlainFilters::convolveLine);
            std::copy (out.begin(), out.begin() + h, column.begin());
            setImageColumn (destination, column.data(), x);
        }
    }
    else
    {
        for (int y = 0; y < h; ++y)
            std::memcpy (destination.pixels + (size_t) y * (size_t) destination.width * bytesPerPixel,
                         from.pixels + (size_t) y * (size_t) from.width * bytesPerPixel, (size_t) w * bytesPerPixel);
    }

    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const std::uint8_t* u = from.pixels + ((size_t) y * (size_t) from.width + (size_t) x) * bytesPerPixel;
            std::uint8_t* b = destination.pixels + ((size_t) y * (size_t) destination.width + (size_t) x) * bytesPerPixel;
            for (int c = 0; c < bytesPerPixel; ++c)
                b[c] = (std::uint8_t) sharpenChannel (u[c], b[c], amount);
        }
    }
}

//==============================================================================
float getRandomFloat()
{
    static std::mutex generatorLock;
    const std::lock_guard<std::mutex> hold (generatorLock);
    return juce::Random::getSystemRandom().nextFloat();
}
