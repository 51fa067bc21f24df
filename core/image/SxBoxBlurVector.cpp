#include "core/image/SxImageFilterDetail.h"

// The fast box blur: integer or float column sums stepped several columns at once, row sums of two colour
// rows (or four mask rows) side by side, bands of rows on helper threads; the same bytes as
// the plain box blur of SxBoxBlur.cpp.

using namespace SxFilterDetail;

namespace
{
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

    template <int channels>
    void fastBoxBlurChannels (const BoxArea& a, const WrittenSpan& span, RowCallback& afterRow)
    {
       #if defined (__SSE2__)
        if (255LL * a.height < exactFloatLimit)
            fastBoxBlurWithSums<channels, std::int32_t> (a, span, afterRow);
        else
            fastBoxBlurWithSums<channels, float> (a, span, afterRow);
       #else
        plainBoxBlurArea (a, span, channels);
        for (int y = span.top; y <= span.bottom; ++y)
            afterRow (y);
       #endif
    }
}

void SxFilterDetail::fastBoxBlurArea (const BoxArea& a, const WrittenSpan& span, int channels, RowCallback afterRow)
{
    if (span.bottom < span.top || span.right < span.left)
        return;

    if (channels == 1)
        fastBoxBlurChannels<1> (a, span, afterRow);
    else
        fastBoxBlurChannels<4> (a, span, afterRow);
}
