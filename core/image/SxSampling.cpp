// SxImageRgbaBytes: the point sampler, resampling between rectangles, resizing, tiling, the masked and
// coloured over, flattening and alpha multiplication.
//
// Each operation has a plain form that follows its formula pixel by pixel and, where it is hot, a fast form
// beside it (axis tables computed once per call, row accumulators, AVX2) that gives the same bytes.
#include "core/image/SxImageRgbaBytes.h"

#include "core/image/SxBlendModes.h"
#include "core/image/SxCubicWeights.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxParallelRows.h"
#include "core/image/SxPixelSpan.h"
#include "core/image/SxPixelVectors.h"
#include "core/image/SxSampling.h"
#include "core/image/SxVectorPaths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace
{

//==============================================================================
/** Where resampling writes: this buffer's pixels, or a new block that a resize hands over afterwards. */
struct PixelView
{
    // Not owned by the view. Four bytes a pixel with alpha first; whoever fills the view must keep
    // the buffer alive for as long as the view is used.
    std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;

    // Rows are packed without padding, so the stride is width * 4. The size_t casts come before
    // the multiplications because the byte offset can pass the int range: 30000 x 30000 pixels
    // already take 3.6e9 bytes. y is not checked.
    std::uint8_t* row (int y) const noexcept    { return pixels + (size_t) y * (size_t) width * 4; }
};

inline bool isEmpty (const SxImageRgbaBytes& image) noexcept
{
    // A size of zero counts as empty because the clamps to size - 1 further down need at least one
    // pixel; with size 0 they could return -1.
    return image.pixels == nullptr || image.width <= 0 || image.height <= 0;
}

/** Runs rows (first, end) over first .. end - 1 in bands, or in order on this thread when the picture read
    is the one written (its rows are then read after earlier rows changed them, as they always were).
*/
template <typename Rows>
void forRowsUnlessAliased (bool aliased, int first, int end, int rowWidth, Rows&& rows)
{
    // The callback takes a half-open range and has to work for any split of the rows, so whatever
    // changes from row to row (the one-entry row axis, the column sums) is created inside it.
    if (aliased)
        rows (first, end);
    else
        forEachRowBand (first, end, rowWidth, rows);
}

inline const std::uint8_t* rowOf (const SxImageRgbaBytes& image, int y) noexcept
{
    // Same packed layout and size_t arithmetic as PixelView::row. The caller keeps y within
    // 0..height-1.
    return image.pixels + (size_t) y * (size_t) image.width * 4;
}

inline SxPixel loadPixel (const std::uint8_t* p) noexcept
{
    // The copy through memcpy needs no alignment of p. On a little-endian machine byte 0, the
    // alpha, lands in the low 8 bits, so channel c sits at bit 8 * c, which is how samplePixel
    // assembles its result.
    SxPixel v;
    std::memcpy (&v, p, 4);
    return v;
}

inline void storePixel (std::uint8_t* p, SxPixel v) noexcept
{
    std::memcpy (p, &v, 4);
}

/** The sampler's clamp of a position into 0..size-1; NaN counts as 0. */
inline float clampPosition (float v, int size) noexcept
{
    // The first test is negated so that NaN, which fails v >= 0, takes the 0 branch together with
    // the negatives. For size 10, -3 gives 0, 4.5 stays and 12.5 gives 9. The result can therefore
    // be cast to int and used as an index.
    return ! (v >= 0.0f) ? 0.0f : (v > (float) (size - 1) ? (float) (size - 1) : v);
}

inline int clampIndex (int v, int size) noexcept
{
    // Positions past an edge repeat the edge pixel, which is how the 4 x 4 neighbourhood in
    // samplePixel is filled near the borders.
    return v < 0 ? 0 : (v > size - 1 ? size - 1 : v);
}

//==============================================================================
// Bilinear rows. An axis table holds, for each output column (or row), the two source indices and the
// fraction exactly as sampleBilinear computes them, so a row of samples can be read without recomputing
// positions.

struct BilinearAxis
{
    std::vector<int> offset0, offset1;     // byte offsets (x * 4) for columns, indices for rows
    std::vector<float> fraction, rest;     // f and 1 - f
    // Left empty unless resize was asked for them; set takes the emptiness as the sign that they
    // are not wanted.
    std::vector<float> fraction4, rest4;   // the same, four times each (one per channel), for the vector path

    void resize (size_t n, bool forVectors = false)
    {
        offset0.resize (n);
        offset1.resize (n);
        fraction.resize (n);
        rest.resize (n);

        if (forVectors)
        {
            fraction4.resize (n * 4);
            rest4.resize (n * 4);
        }
    }

    // Position 2.25 with size 10 and scale 4 gives offsets 8 and 12, fraction 0.25 and rest 0.75.
    // Entry i must lie within the size given to resize; nothing here grows the tables.
    void set (size_t i, float position, int size, int scale) noexcept
    {
        const float c = clampPosition (position, size);
        const int i0 = (int) c;
        const float f = c - (float) i0;
        offset0[i] = i0 * scale;
        // The last index is its own neighbour: position 9 of size 10 gives index 9 twice with
        // fraction 0, so no read goes beyond the row. bilinearRowAvx2 recognises these entries by
        // the two offsets being equal.
        offset1[i] = (i0 < size - 1 ? i0 + 1 : i0) * scale;
        fraction[i] = f;
        rest[i] = 1.0f - f;

        if (! fraction4.empty())
            for (size_t k = 0; k < 4; ++k)
            {
                fraction4[i * 4 + k] = f;
                rest4[i * 4 + k] = 1.0f - f;
            }
    }
};

// Blends horizontally in both rows, then vertically, dropping the fraction after each stage. The
// intermediate truncation is part of the result: with top pair 10, 13, bottom pair 20, 21 and all
// weights 0.5, the rows give 11 and 20 and the pixel 15, where a single unrounded average would
// give 16.
inline void bilinearPixel (std::uint8_t* out, const std::uint8_t* p00, const std::uint8_t* p10,
                           const std::uint8_t* p01, const std::uint8_t* p11,
                           float fx, float gx, float fy, float gy) noexcept
{
    for (int c = 0; c < 4; ++c)
    {
        const int top = clampByte ((int) ((float) p00[c] * gx + (float) p10[c] * fx));
        const int bottom = clampByte ((int) ((float) p01[c] * gx + (float) p11[c] * fx));
        out[c] = (std::uint8_t) clampByte ((int) ((float) top * gy + (float) bottom * fy));
    }
}

// first and n are both column indices, n being the end and not a count from first. out points at
// column 0 of the output, so the vector row can call this for a pair in the middle and again for
// the tail.
void bilinearRowScalar (std::uint8_t* out, const std::uint8_t* row0, const std::uint8_t* row1,
                        const BilinearAxis& columns, size_t first, size_t n, float fy, float gy) noexcept
{
    for (size_t j = first; j < n; ++j)
        bilinearPixel (out + j * 4, row0 + columns.offset0[j], row0 + columns.offset1[j],
                       row1 + columns.offset0[j], row1 + columns.offset1[j],
                       columns.fraction[j], columns.rest[j], fy, gy);
}

#if SX_HAS_AVX2_PATHS

// Truncates toward zero first and clamps as integers afterwards, the order used by clampByte
// ((int) v) in bilinearPixel.
SX_AVX2 inline __m256i truncClampToBytes (__m256 v) noexcept
{
    return _mm256_min_epi32 (_mm256_max_epi32 (_mm256_cvttps_epi32 (v), _mm256_setzero_si256()), _mm256_set1_epi32 (255));
}

/** Two output pixels from one source row: their left and right neighbours (side by side in memory, so one
    8-byte load each) weighted by rest and fraction and truncated, channels in lanes.
*/
SX_AVX2 inline __m256i twoRowSamples (const std::uint8_t* a, const std::uint8_t* b, __m256 rest, __m256 fraction) noexcept
{
    // [left a, right a, left b, right b] -> [left a, left b, right a, right b]
    const __m128i both = _mm_castpd_si128 (_mm_loadh_pd (_mm_castsi128_pd (_mm_loadl_epi64 ((const __m128i*) (const void*) a)),
                                                         (const double*) (const void*) b));
    const __m128i grouped = _mm_shuffle_epi8 (both, _mm_setr_epi8 (0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15));
    const __m256 left = _mm256_cvtepi32_ps (_mm256_cvtepu8_epi32 (grouped));
    // The widening instruction reads only the low eight bytes, so the upper half, which holds the
    // two right neighbours, is moved down first.
    const __m256 right = _mm256_cvtepi32_ps (_mm256_cvtepu8_epi32 (_mm_unpackhi_epi64 (grouped, grouped)));
    return truncClampToBytes (_mm256_add_ps (_mm256_mul_ps (left, rest), _mm256_mul_ps (right, fraction)));
}

/** Two pixels an iteration, four channels each, the same single-precision steps as bilinearPixel. Pairs whose
    right neighbour is not the next pixel (the last column) take the scalar steps.
*/
SX_AVX2 void bilinearRowAvx2 (std::uint8_t* out, const std::uint8_t* row0, const std::uint8_t* row1,
                              const BilinearAxis& columns, size_t n, float fy, float gy) noexcept
{
    const __m256 vfy = _mm256_set1_ps (fy), vgy = _mm256_set1_ps (gy);
    const int* o0 = columns.offset0.data();
    const int* o1 = columns.offset1.data();
    size_t j = 0;

    for (; j + 2 <= n; j += 2)
    {
        // An 8-byte load takes a pixel and the one after it in memory. For the last source column
        // that would fetch the start of the next row, or run past the buffer in the last row, so
        // such a pair goes through the scalar steps even when only one of its columns is affected.
        if (o1[j] != o0[j] + 4 || o1[j + 1] != o0[j + 1] + 4)
        {
            bilinearRowScalar (out, row0, row1, columns, j, j + 2, fy, gy);
            continue;
        }

        // Eight floats from j * 4 cover both pixels of the pair: four copies of the weight for
        // column j, then four for column j + 1, matching the channel order that twoRowSamples
        // produces.
        const __m256 fraction = _mm256_loadu_ps (columns.fraction4.data() + j * 4);
        const __m256 rest = _mm256_loadu_ps (columns.rest4.data() + j * 4);
        const __m256i top = twoRowSamples (row0 + o0[j], row0 + o0[j + 1], rest, fraction);
        const __m256i bottom = twoRowSamples (row1 + o0[j], row1 + o0[j + 1], rest, fraction);
        // top and bottom are already truncated to integers here, as in the scalar form; keeping
        // them as floats until this step would change bytes.
        const __m256i v = truncClampToBytes (_mm256_add_ps (_mm256_mul_ps (_mm256_cvtepi32_ps (top), vgy),
                                                            _mm256_mul_ps (_mm256_cvtepi32_ps (bottom), vfy)));

        // Both 128-bit halves are narrowed in order from 32 to 16 to 8 bits. The store writes
        // exactly eight bytes, the two pixels, so it does not touch column j + 2.
        const __m128i words = _mm_packus_epi32 (_mm256_castsi256_si128 (v), _mm256_extracti128_si256 (v, 1));
        _mm_storel_epi64 ((__m128i*) (void*) (out + j * 4), _mm_packus_epi16 (words, words));
    }

    // With an odd n one column is left over; with an even n this loop does not run.
    bilinearRowScalar (out, row0, row1, columns, j, n, fy, gy);
}

#endif

void bilinearRow (std::uint8_t* out, const std::uint8_t* row0, const std::uint8_t* row1,
                  const BilinearAxis& columns, size_t n, float fy, float gy, bool vectorPath) noexcept
{
   #if SX_HAS_AVX2_PATHS
    // The column table must have been resized with forVectors true, since the AVX2 row reads
    // fraction4 and rest4. Builds without AVX2 ignore the flag and use the scalar row, which needs
    // only the single copies.
    if (vectorPath)
    {
        bilinearRowAvx2 (out, row0, row1, columns, n, fy, gy);
        return;
    }
   #endif
    juce::ignoreUnused (vectorPath);
    bilinearRowScalar (out, row0, row1, columns, 0, n, fy, gy);
}

//==============================================================================
// Resampling between rectangles.

struct Mapping
{
    // Kept as the caller gave them, without clipping. Only left..bottom below are cut to the
    // buffer, so cutting off part of the destination does not shift or rescale what remains.
    SxRect source, dest;
    float scaleX = 0.0f, scaleY = 0.0f;
    int left = 0, top = 0, right = -1, bottom = -1;   // destination pixels written

    // Maps a destination column to a position in the source. sourceXEnd (j) is the same expression
    // as sourceX (j + 1), so neighbouring area spans meet without a gap: with both left edges 0
    // and scale 2.5, column 3 covers 7.5 to 10 and column 4 starts at 10.
    float sourceX (int j) const noexcept      { return source.left + ((float) j - dest.left) * scaleX; }
    float sourceY (int i) const noexcept      { return source.top + ((float) i - dest.top) * scaleY; }
    float sourceXEnd (int j) const noexcept   { return source.left + ((float) (j + 1) - dest.left) * scaleX; }
    float sourceYEnd (int i) const noexcept   { return source.top + ((float) (i + 1) - dest.top) * scaleY; }
};

/** copyRectFrom's rule into a view: the source rectangle's top-left corner lands on (destX, destY),
    clipped to both.
*/
void copyRectInto (PixelView dest, const SxImageRgbaBytes& source, float sl, float st, float sr, float sb,
                   int destX, int destY) noexcept
{
    if (isEmpty (source))
        return;

    // dx and dy are the shifts from source to destination indices (destination column = source
    // column + dx). They are 64-bit because each operand can be as large as 2^30 in either
    // direction, so the difference can reach 2^31.
    const long long dx = (long long) destX - truncSaturated (sl);
    const long long dy = (long long) destY - truncSaturated (st);

    // The three lower bounds are the rectangle's left edge, the destination's first column and the
    // place where source column 0 lands. With sl = -2 and destX = 5, dx is 7: source columns -2
    // and -1 do not exist, so writing starts at column 7.
    const long long firstCol = std::max ({ (long long) destX, 0LL, dx });
    // The upper bounds are inclusive. With sl = 2, sr = 5 and destX = 10, dx is 8 and the last
    // column 13, so four columns are copied when neither buffer cuts them.
    const long long lastCol = std::min ({ dx + truncSaturated (sr), (long long) dest.width - 1, dx + source.width - 1 });
    const long long firstRow = std::max ({ (long long) destY, 0LL, dy });
    const long long lastRow = std::min ({ dy + truncSaturated (sb), (long long) dest.height - 1, dy + source.height - 1 });

    if (firstCol > lastCol || firstRow > lastRow)
        return;

    const size_t bytes = (size_t) (lastCol - firstCol + 1) * 4;

    // memmove rather than memcpy, because the source and destination parts of a row can overlap
    // when both are in the same buffer.
    for (long long y = firstRow; y <= lastRow; ++y)
        std::memmove (dest.row ((int) y) + firstCol * 4,
                      rowOf (source, (int) (y - dy)) + (firstCol - dx) * 4, bytes);
}

// Looks up the source column for each destination column once, then reuses that table for all
// rows. The caller has already ruled out an empty destination range, so the table has at least one
// entry.
void resampleNearest (PixelView dest, const SxImageRgbaBytes& source, const Mapping& map)
{
    const bool hasSource = ! isEmpty (source);
    std::vector<int> columns ((size_t) (map.right - map.left + 1));

    for (int j = map.left; j <= map.right; ++j)
    {
        // Truncation goes toward zero, so a position of -0.4 still reads column 0 while -1.0 is
        // outside. Columns outside the source are stored as -1 and written transparent below.
        const int x = truncSaturated (map.sourceX (j));
        columns[(size_t) (j - map.left)] = hasSource && x >= 0 && x < source.width ? x : -1;
    }

    forRowsUnlessAliased (dest.pixels == source.pixels, map.top, map.bottom + 1, (int) columns.size(), [&] (int first, int end)
    {
        for (int i = first; i < end; ++i)
        {
            // out starts at map.left because the column table is indexed from 0, not from the
            // destination column.
            std::uint8_t* out = dest.row (i) + map.left * 4;
            const int y = truncSaturated (map.sourceY (i));

            // A source row outside the source (below 0 or at or past its height) makes the row transparent.
            if (! hasSource || y < 0 || y >= source.height)
            {
                std::memset (out, 0, columns.size() * 4);
                continue;
            }

            const std::uint8_t* row = rowOf (source, y);
            for (size_t j = 0; j < columns.size(); ++j)
                storePixel (out + j * 4, columns[j] >= 0 ? loadPixel (row + columns[j] * 4) : 0);
        }
    });
}

// Without the vector path each pixel goes through sampleBilinear; with it the column positions are
// tabulated once and whole rows are blended from two source rows. Both forms have to give the same
// bytes.
void resampleBilinear (PixelView dest, const SxImageRgbaBytes& source, const Mapping& map, bool vectorPath)
{
    const size_t n = (size_t) (map.right - map.left + 1);

    // Nothing to sample: the destination range is made transparent rather than left as it was.
    if (isEmpty (source))
    {
        for (int i = map.top; i <= map.bottom; ++i)
            std::memset (dest.row (i) + map.left * 4, 0, n * 4);
        return;
    }

    const bool aliased = dest.pixels == source.pixels;

    if (! vectorPath)
    {
        forRowsUnlessAliased (aliased, map.top, map.bottom + 1, (int) n, [&] (int first, int end)
        {
            for (int i = first; i < end; ++i)
            {
                std::uint8_t* out = dest.row (i) + map.left * 4;
                const float y = map.sourceY (i);
                for (int j = map.left; j <= map.right; ++j)
                    storePixel (out + (j - map.left) * 4, sampleBilinear (source, map.sourceX (j), y));
            }
        });
        return;
    }

    // Filled before the rows are handed out and only read afterwards, so the bands can share it.
    BilinearAxis columns;
    columns.resize (n, true);
    for (int j = map.left; j <= map.right; ++j)
        columns.set ((size_t) (j - map.left), map.sourceX (j), source.width, 4);

    forRowsUnlessAliased (aliased, map.top, map.bottom + 1, (int) n, [&] (int first, int end)
    {
        // One entry, owned by the band, because set overwrites it for each row. It needs no vector
        // copies: bilinearRowAvx2 spreads the row's two weights over its lanes itself.
        BilinearAxis rows;
        rows.resize (1);

        for (int i = first; i < end; ++i)
        {
            // Scale 1 stores plain row indices, since rowOf multiplies by the stride; the columns
            // use scale 4 because they are added directly to a byte pointer.
            rows.set (0, map.sourceY (i), source.height, 1);
            bilinearRow (dest.row (i) + map.left * 4, rowOf (source, rows.offset0[0]), rowOf (source, rows.offset1[0]),
                         columns, n, rows.fraction[0], rows.rest[0], true);
        }
    });
}

/** The area span from v0 to v1 along an axis of the given size: indices trunc (v0) up to (not including)
    end = (v1 > v0 ? v1 : v0 + 1), at most size. False when end does not lie beyond trunc (v0).
*/
bool getAreaSpan (float v0, float v1, int size, int& first, int& last) noexcept
{
    // A span with no length, or a reversed one, is widened to one pixel so that it still selects
    // something. From 2.5 to 5 the span is indices 2..4; from 2 to 2.3 it is index 2 alone.
    float end = v1 > v0 ? v1 : v0 + 1.0f;
    if (end > (float) size)
        end = (float) size;

    // May be negative. The callers skip the indices below 0 when summing but still count them in
    // the average.
    first = truncSaturated (v0);

    // Written as a negated comparison so that a NaN position is refused too. A start at or past
    // the size is refused here as well: with size 10 and v0 = 10, end is cut to 10 and does not
    // lie beyond first.
    if (! (end > (float) first))
        return false;

    // The largest index below end.
    const int t = truncSaturated (end);
    // A whole end is excluded and a fractional one includes its pixel: end 5 gives last 4, end 5.2
    // gives last 5. As end is at most size, last is at most size - 1.
    last = (float) t >= end ? t - 1 : t;
    return true;
}

// Averages the block of source pixels under each destination pixel by direct summation. Also the
// fallback of resampleAreaFast for spans too large for 32-bit sums, so the two must agree on
// spans, counts and rounding.
void resampleAreaPlain (PixelView dest, const SxImageRgbaBytes& source, const Mapping& map)
{
    // Size 0 for an empty source leaves no span with an index at or above 0, so the summing loops
    // do not run and the null pixels are not read.
    const int sw = isEmpty (source) ? 0 : source.width;
    const int sh = isEmpty (source) ? 0 : source.height;

    forRowsUnlessAliased (dest.pixels == source.pixels, map.top, map.bottom + 1, map.right - map.left + 1, [&] (int first, int end)
    {
        for (int i = first; i < end; ++i)
        {
            int r0, r1;
            // A destination row without a source span keeps its old pixels, whereas a column
            // without one is written transparent further down. resampleAreaFast makes the same
            // distinction.
            if (! getAreaSpan (map.sourceY (i), map.sourceYEnd (i), sh, r0, r1))
                continue;

            // The start of the whole row here, since j below is the real destination column; the
            // other resamplers add map.left first.
            std::uint8_t* out = dest.row (i);

            for (int j = map.left; j <= map.right; ++j)
            {
                int c0, c1;
                if (! getAreaSpan (map.sourceX (j), map.sourceXEnd (j), sw, c0, c1))
                {
                    storePixel (out + j * 4, 0);
                    continue;
                }

                // Positions before the source count as transparent black.
                const long long count = ((long long) r1 - r0 + 1) * ((long long) c1 - c0 + 1);
                // 64-bit, so this form can take the blocks that the fast form's 32-bit sums cannot
                // hold.
                long long sums[4] = { 0, 0, 0, 0 };

                for (int r = std::max (r0, 0); r <= r1; ++r)
                    for (int c = std::max (c0, 0); c <= c1; ++c)
                        for (int k = 0; k < 4; ++k)
                            sums[k] += rowOf (source, r)[c * 4 + k];

                // Multiplying by the single-precision reciprocal and truncating is what
                // averageRowAvx2 does; a true division could give a different byte. Four pixels
                // summing to 1019 give 254.75, stored as 254.
                const float inverse = 1.0f / (float) count;
                for (int k = 0; k < 4; ++k)
                    out[j * 4 + k] = (std::uint8_t) (int) ((float) sums[k] * inverse);
            }
        }
    });
}

// The source columns under one destination column, worked out once per call. When valid is false
// the other fields are not to be used. first is already raised to 0, so first > last means that
// the span lies wholly before the source and sums to transparent black.
struct ColumnSpan
{
    int first, last, count;   // inside columns first..last; count includes columns before the source
    bool valid;
};

#if SX_HAS_AVX2_PATHS

/** Widens one source row into 32-bit column sums, replacing them (first row of a span) or adding to them. */
SX_AVX2 void accumulateRowAvx2 (std::uint32_t* sums, const std::uint8_t* row, size_t bytes, bool replace) noexcept
{
    // sums holds one entry per source byte, so 16 bytes widen into two groups of eight. Replacing
    // on the first row saves clearing the sums between destination rows.
    size_t k = 0;
    for (; k + 16 <= bytes; k += 16)
    {
        const __m128i b = _mm_loadu_si128 ((const __m128i*) (const void*) (row + k));
        __m256i lo = _mm256_cvtepu8_epi32 (b);
        __m256i hi = _mm256_cvtepu8_epi32 (_mm_srli_si128 (b, 8));
        __m256i* s0 = (__m256i*) (void*) (sums + k);
        __m256i* s1 = (__m256i*) (void*) (sums + k + 8);

        if (! replace)
        {
            lo = _mm256_add_epi32 (lo, _mm256_loadu_si256 (s0));
            hi = _mm256_add_epi32 (hi, _mm256_loadu_si256 (s1));
        }

        _mm256_storeu_si256 (s0, lo);
        _mm256_storeu_si256 (s1, hi);
    }

    // The bytes after the last full group of 16, with the same replace or add rule.
    for (; k < bytes; ++k)
        sums[k] = (replace ? 0u : sums[k]) + row[k];
}

/** One destination row from the column sums: each pixel sums its columns' four channels and scales them by
    1 / count, as the plain path does in single precision.
*/
SX_AVX2 void averageRowAvx2 (std::uint8_t* out, const std::uint32_t* sums, int lowest, const ColumnSpan* spans,
                             size_t n, int rowCount) noexcept
{
    for (size_t j = 0; j < n; ++j)
    {
        const ColumnSpan& s = spans[j];
        __m128i total = _mm_setzero_si128();

        // sums starts at source column lowest, hence the subtraction. An invalid span adds nothing
        // and gets factor 0 below, which yields a transparent pixel.
        if (s.valid)
            for (int c = s.first; c <= s.last; ++c)
                total = _mm_add_epi32 (total, _mm_loadu_si128 ((const __m128i*) (const void*) (sums + (size_t) (c - lowest) * 4)));

        // rowCount includes rows before the source just as s.count includes columns before it, so
        // those positions darken the average and lower its alpha, as in the plain form.
        const float inverse = s.valid ? 1.0f / (float) ((long long) rowCount * s.count) : 0.0f;
        const __m128i v = _mm_cvttps_epi32 (_mm_mul_ps (_mm_cvtepi32_ps (total), _mm_set1_ps (inverse)));
        const __m128i words = _mm_packus_epi32 (v, v);
        storePixel (out + j * 4, (SxPixel) _mm_cvtsi128_si32 (_mm_packus_epi16 (words, words)));
    }
}

/** The same averages from per-column sums of each destination row's source rows. */
void resampleAreaFast (PixelView dest, const SxImageRgbaBytes& source, const Mapping& map)
{
    // Needs a source with pixels; resampleInto sends an empty one to the plain form.
    const int sw = source.width, sh = source.height;
    const size_t n = (size_t) (map.right - map.left + 1);

    std::vector<ColumnSpan> spans (n);
    // Starts as an inverted range. If no destination column reaches into the source it stays
    // inverted and the sums below are given size 0.
    int lowest = sw, highest = -1;
    long long widest = 1;

    for (int j = map.left; j <= map.right; ++j)
    {
        ColumnSpan& s = spans[(size_t) (j - map.left)];
        int c0 = 0, c1 = -1;
        s.valid = getAreaSpan (map.sourceX (j), map.sourceXEnd (j), sw, c0, c1);
        if (! s.valid)
            continue;

        widest = std::max (widest, (long long) c1 - c0 + 1);
        // Capped because a span starting far before the source can be longer than an int holds.
        // The capped value is not used for averaging: widest keeps the real length, and 2^30 * 255
        // alone sends the call to the plain path.
        s.count = (int) std::min<long long> ((long long) c1 - c0 + 1, 1 << 30);
        s.first = std::max (c0, 0);
        s.last = c1;
        if (s.first <= s.last)
        {
            lowest = std::min (lowest, s.first);
            highest = std::max (highest, s.last);
        }
    }

    // The sums are 32-bit and the averaging converts them as signed 32-bit values: spans that could overflow
    // take the plain path.
    long long tallest = 1;
    // A pass over the rows to find the longest span, since the choice between the two forms is
    // made once for the whole call.
    for (int i = map.top; i <= map.bottom; ++i)
    {
        int r0, r1;
        if (getAreaSpan (map.sourceY (i), map.sourceYEnd (i), sh, r0, r1))
            tallest = std::max (tallest, (long long) r1 - r0 + 1);
    }

    // The largest possible channel sum is rows * columns * 255. Blocks of 2900 x 2900 give
    // 2,144,550,000 and stay here; 2902 x 2902 give 2,147,509,020, past 2^31, and go to the plain
    // form.
    if (tallest * widest * 255 >= (1LL << 31))
    {
        resampleAreaPlain (dest, source, map);
        return;
    }

    // Only the source columns that some destination column uses are summed, four channels each.
    const size_t sumCount = highest >= lowest ? (size_t) (highest - lowest + 1) * 4 : 0;

    // Every destination row sums its own source rows afresh, so bands need only their own sums.
    forRowsUnlessAliased (dest.pixels == source.pixels, map.top, map.bottom + 1, (int) n, [&] (int first, int end)
    {
        std::vector<std::uint32_t> sums (sumCount);

        for (int i = first; i < end; ++i)
        {
            int r0, r1;
            if (! getAreaSpan (map.sourceY (i), map.sourceYEnd (i), sh, r0, r1))
                continue;

            // The accumulating loop below has no row to run on in this case, so without the fill
            // the sums left by the previous destination row would be averaged again.
            if (r1 < 0)
                std::fill (sums.begin(), sums.end(), 0u);   // only rows before the source: transparent black

            // The first row inside the source replaces the old sums and the later ones add to
            // them.
            for (int r = std::max (r0, 0); r <= r1; ++r)
                accumulateRowAvx2 (sums.data(), rowOf (source, r) + lowest * 4, sums.size(), r == std::max (r0, 0));

            averageRowAvx2 (dest.row (i) + map.left * 4, sums.data(), lowest, spans.data(), n, r1 - r0 + 1);
        }
    });
}

#endif

// Chooses between a block copy and one of the resamplers, and works out the clipped destination
// range and scale they share. A mode outside 0..5 writes nothing, so a caller with a new block is
// left with its zeros.
void resampleInto (PixelView dest, const SxImageRgbaBytes& source, const SxRect& sourceRect, const SxRect& destRect,
                   int mode, bool vectorPath)
{
    if (mode < 0 || mode > 5 || dest.pixels == nullptr || dest.width <= 0 || dest.height <= 0)
        return;

    // Equal extents: a block copy.
    const int extentX = truncSaturated (sourceRect.right - sourceRect.left);
    // Extents are compared after truncation, so fractional differences are dropped and the mode no
    // longer matters. Source 0..99.4 onto destination 10..109.9 has extent 99 on both sides and is
    // copied as 100 columns starting at 10.
    const int extentY = truncSaturated (sourceRect.bottom - sourceRect.top);

    if (extentX == truncSaturated (destRect.right - destRect.left)
         && extentY == truncSaturated (destRect.bottom - destRect.top))
    {
        copyRectInto (dest, source, sourceRect.left, sourceRect.top,
                      sourceRect.left + (float) extentX, sourceRect.top + (float) extentY,
                      truncSaturated (destRect.left), truncSaturated (destRect.top));
        return;
    }

    Mapping map;
    map.source = sourceRect;
    map.dest = destRect;
    // The range is cut to the buffer here, while map.dest keeps the full rectangle that the
    // positions are measured from.
    map.left = std::max (truncSaturated (destRect.left), 0);
    map.right = std::min (truncSaturated (destRect.right), dest.width - 1);
    map.top = std::max (truncSaturated (destRect.top), 0);
    map.bottom = std::min (truncSaturated (destRect.bottom), dest.height - 1);

    // Both edges belong to a rectangle, hence the + 1: a source of 0..99 has 100 columns, a
    // destination of 0..49 has 50, and the scale below becomes 2. The counts are whole numbers, so
    // fractional sizes are truncated before the division.
    const int sourceCountX = truncSaturated (sourceRect.right - sourceRect.left + 1.0f);
    const int sourceCountY = truncSaturated (sourceRect.bottom - sourceRect.top + 1.0f);
    const int destCountX = truncSaturated (destRect.right - destRect.left + 1.0f);
    const int destCountY = truncSaturated (destRect.bottom - destRect.top + 1.0f);

    // A destination less than one pixel across has no scale.
    if (map.left > map.right || map.top > map.bottom || destCountX <= 0 || destCountY <= 0)
        return;

    map.scaleX = (float) sourceCountX / (float) destCountX;
    map.scaleY = (float) sourceCountY / (float) destCountY;

    // Judged by width alone; the heights do not enter into it. Mode 4 averages areas unless the
    // destination is wider than the source, and then goes bilinear along with modes 1, 2 and 5.
    const bool enlarging = destRect.right - destRect.left > sourceRect.right - sourceRect.left;

    if (mode == 0)
        resampleNearest (dest, source, map);
    else if (mode == 3 || (mode == 4 && ! enlarging))
    {
       #if SX_HAS_AVX2_PATHS
        if (vectorPath && ! isEmpty (source))
            resampleAreaFast (dest, source, map);
        else
       #endif
            resampleAreaPlain (dest, source, map);
    }
    else
        resampleBilinear (dest, source, map, vectorPath);
}

/** Hands a new owned block to the buffer; the old one is freed only when the buffer owned it. */
void replacePixels (SxImageRgbaBytes& image, std::uint8_t* block, int width, int height) noexcept
{
    // The old pixels go away here, so a caller that resamples from this same image must have
    // finished reading them. The delete[] matches the array new in allocatePixels.
    if (image.ownsPixels)
        delete[] image.pixels;

    image.pixels = block;
    image.width = width;
    image.height = height;
    image.ownsPixels = true;
}

/** A zeroed block of width x height pixels; null for an empty size, and (with ok false) when it cannot be
    allocated.
*/
std::uint8_t* allocatePixels (int width, int height, bool& ok) noexcept
{
    // An empty size and a failed allocation both return null; ok is what tells them apart, so
    // callers must test ok and not the pointer.
    ok = true;
    if (width <= 0 || height <= 0)
        return nullptr;

    const unsigned long long bytes = (unsigned long long) width * (unsigned long long) height * 4ULL;
    // The trailing parentheses zero the block, so pixels that no resampler writes come out
    // transparent. The comparison with SIZE_MAX matters where size_t is 32-bit, as the byte count
    // would otherwise be cut off by the cast.
    std::uint8_t* block = bytes <= (unsigned long long) SIZE_MAX ? new (std::nothrow) std::uint8_t[(size_t) bytes]() : nullptr;
    ok = block != nullptr;
    return block;
}

//==============================================================================
// The masked and coloured over, flattening and alpha multiplication.

inline void overWithMaskPixel (std::uint8_t* d, const std::uint8_t* s, int maskByte) noexcept
{
    // The product of mask and source alpha. Below 255 the combined alpha would truncate to 0, so
    // the pixel is left alone; this also keeps l at 1 or more, so the division further down has an
    // answer over a transparent base.
    const int c = maskByte * s[0];
    if (c < 255)
        return;

    const int f = c / 255;
    const int ab = d[0];
    // The output alpha kept as a fraction, for use as the colour divisor. Mask 128 and source
    // alpha 200 give c = 25600 and f = 100; over base alpha 55, l is about 133.43, stored as 133.
    // A base channel of 50 and a source channel of 250 then give about 199.89, rounded to 200:
    // alpha truncates, colours round.
    const double l = (double) ((255 - ab) * f) / 255.0 + (double) ab;
    const double inverse = 1.0 / l;
    d[0] = (std::uint8_t) (int) l;

    for (int k = 1; k < 4; ++k)
        d[k] = (std::uint8_t) clampByte ((int) (((double) d[k] * (l - (double) f) + (double) s[k] * (double) f) * inverse + 0.5));
}

#if SX_HAS_AVX2_PATHS

/** Four pixels of compositeOverWithMask in double precision, one pixel a lane. */
SX_AVX2 void overWithMaskRowAvx2 (std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int n) noexcept
{
    // Follows overWithMaskPixel step by step, including the multiplication by the reciprocal, so
    // that the bytes agree. A change to one formula has to be made in both.
    const __m128i byteMask = _mm_set1_epi32 (0xff);
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        int maskBytes;
        // Four mask bytes at once; if all are 0, no pixel of the group can reach a product of 255.
        std::memcpy (&maskBytes, m + i, 4);
        if (maskBytes == 0)
            continue;

        const __m128i src = _mm_loadu_si128 ((const __m128i*) (const void*) (s + i * 4));
        // The 16-bit multiply is enough because the product is at most 65025. The upper half of
        // each lane is 0 on both sides, so the lane holds the product as a positive 32-bit value.
        const __m128i c = _mm_mullo_epi16 (_mm_cvtepu8_epi32 (_mm_cvtsi32_si128 (maskBytes)), _mm_and_si128 (src, byteMask));
        const __m128i active = _mm_cmpgt_epi32 (c, _mm_set1_epi32 (254));

        if (_mm_testz_si128 (active, active))
            continue;

        const __m128i dst = _mm_loadu_si128 ((const __m128i*) (const void*) (d + i * 4));
        // For c = 25600 the product is 842,163,200, and shifted right by 23 it gives 100. The
        // largest c, 65025, gives 2,139,127,425, which still fits in 32 bits.
        const __m128i f = _mm_srli_epi32 (_mm_mullo_epi32 (c, _mm_set1_epi32 (0x8081)), 23);   // c / 255 for c < 65536
        const __m128i ab = _mm_and_si128 (dst, byteMask);
        const __m256d fd = _mm256_cvtepi32_pd (f);
        const __m256d l = _mm256_add_pd (_mm256_div_pd (_mm256_cvtepi32_pd (_mm_mullo_epi32 (_mm_sub_epi32 (_mm_set1_epi32 (255), ab), f)),
                                                        _mm256_set1_pd (255.0)),
                                         _mm256_cvtepi32_pd (ab));
        // In a lane that is not active l can be 0, making this infinite and the channels below
        // meaningless. Those lanes are dropped by the blend at the end.
        const __m256d inverse = _mm256_div_pd (_mm256_set1_pd (1.0), l);
        const __m256d keep = _mm256_sub_pd (l, fd);

        __m128i result = _mm256_cvttpd_epi32 (l);
        for (int k = 1; k < 4; ++k)
        {
            const __m256d dk = _mm256_cvtepi32_pd (_mm_and_si128 (_mm_srli_epi32 (dst, 8 * k), byteMask));
            const __m256d sk = _mm256_cvtepi32_pd (_mm_and_si128 (_mm_srli_epi32 (src, 8 * k), byteMask));
            const __m256d v = _mm256_add_pd (_mm256_mul_pd (_mm256_add_pd (_mm256_mul_pd (dk, keep), _mm256_mul_pd (sk, fd)), inverse),
                                             _mm256_set1_pd (0.5));
            const __m128i channel = _mm_min_epi32 (_mm_max_epi32 (_mm256_cvttpd_epi32 (v), _mm_setzero_si128()), _mm_set1_epi32 (255));
            result = _mm_or_si128 (result, _mm_slli_epi32 (channel, 8 * k));
        }

        // All four pixels are stored, but the inactive ones are written back with the bytes just
        // loaded.
        _mm_storeu_si128 ((__m128i*) (void*) (d + i * 4), _mm_blendv_epi8 (dst, result, active));
    }

    for (; i < n; ++i)
        overWithMaskPixel (d + i * 4, s + i * 4, m[i]);
}

/** Eight pixels of the over step with the colour (red, green, blue) and per-pixel alpha. */
SX_AVX2 void colourOverRowAvx2 (std::uint8_t* d, const std::uint8_t* coverage, int n, SxPixel colour,
                                 const std::uint8_t* coverageOfMask) noexcept
{
    // The colour's own alpha is not used here: coverageOfMask already combines it with each
    // possible mask byte.
    const __m256i red = _mm256_set1_epi32 (getSxPixelRed (colour));
    const __m256i green = _mm256_set1_epi32 (getSxPixelGreen (colour));
    const __m256i blue = _mm256_set1_epi32 (getSxPixelBlue (colour));
    int i = 0;

    for (; i + 8 <= n; i += 8)
    {
        // The table lookups are done one by one and the eight results are then loaded together as
        // the layer alphas.
        std::uint8_t f[8];
        for (int k = 0; k < 8; ++k)
            f[k] = coverageOfMask[coverage[i + k]];

        long long fBytes;
        std::memcpy (&fBytes, f, 8);
        // Coverage 0 leaves a pixel as it is, so a group with no coverage needs no load or store.
        if (fBytes == 0)
            continue;

        const __m256i as = _mm256_cvtepu8_epi32 (_mm_cvtsi64_si128 (fBytes));
        const __m256i base = _mm256_loadu_si256 ((const __m256i*) (const void*) (d + i * 4));
        _mm256_storeu_si256 ((__m256i*) (void*) (d + i * 4), overEightAvx2 (base, as, red, green, blue));
    }

    // The remaining pixels, blended onto themselves: the destination is passed both as output and
    // as base.
    for (; i < n; ++i)
    {
        const int f = coverageOfMask[coverage[i]];
        if (f != 0)
            sourceOverPixel (d + i * 4, d + i * 4, f, getSxPixelRed (colour), getSxPixelGreen (colour), getSxPixelBlue (colour));
    }
}

/** Eight pixels laid over a solid colour. */
SX_AVX2 void flattenRowAvx2 (std::uint8_t* d, int n, SxPixel colour) noexcept
{
    // The roles are reversed compared with colourOverRowAvx2: the solid colour is the base, and
    // the picture's own pixels are the layer laid over it and then overwritten.
    const __m256i base = _mm256_set1_epi32 ((int) colour);
    int i = 0;

    for (; i + 8 <= n; i += 8)
    {
        const __m256i p = _mm256_loadu_si256 ((const __m256i*) (const void*) (d + i * 4));
        const __m256i a = channelOfEight (p, 0);
        // An opaque group hides the colour completely, so it stays as it is.
        if (allLanesEqual (a, 255))
            continue;

        _mm256_storeu_si256 ((__m256i*) (void*) (d + i * 4),
                             overEightAvx2 (base, a, channelOfEight (p, 1), channelOfEight (p, 2), channelOfEight (p, 3)));
    }

    // The colour as bytes in memory, because sourceOverPixel takes its base through a pointer.
    std::uint8_t background[4];
    storePixel (background, colour);
    for (; i < n; ++i)
    {
        std::uint8_t* p = d + i * 4;
        sourceOverPixel (p, background, p[0], p[1], p[2], p[3]);
    }
}

// Scales the alpha of each pixel by the other picture's alpha and leaves the colour bytes alone.
// Each pixel depends only on its own two alphas, both read before the write.
SX_AVX2 void multiplyAlphaRowAvx2 (std::uint8_t* d, const std::uint8_t* o, int n) noexcept
{
    const __m256i byteMask = _mm256_set1_epi32 (0xff);
    int i = 0;

    for (; i + 8 <= n; i += 8)
    {
        const __m256i p = _mm256_loadu_si256 ((const __m256i*) (const void*) (d + i * 4));
        const __m256i other = _mm256_loadu_si256 ((const __m256i*) (const void*) (o + i * 4));
        // The other alpha is divided by 255 before the multiplication, in single precision, and
        // the product is truncated; the scalar lines use the same order. Alpha 200 with other
        // alpha 128 gives 200 * 0.50196 = 100.39, stored as 100.
        const __m256 factor = _mm256_div_ps (_mm256_cvtepi32_ps (_mm256_and_si256 (other, byteMask)), _mm256_set1_ps (255.0f));
        const __m256i a = _mm256_cvttps_epi32 (_mm256_mul_ps (_mm256_cvtepi32_ps (_mm256_and_si256 (p, byteMask)), factor));
        // The factor is at most 1, so the new alpha fits in the low byte and can be joined to the
        // three colour bytes without a clamp.
        _mm256_storeu_si256 ((__m256i*) (void*) (d + i * 4), _mm256_or_si256 (_mm256_andnot_si256 (byteMask, p), a));
    }

    for (; i < n; ++i)
        d[i * 4] = (std::uint8_t) (int) ((float) d[i * 4] * ((float) o[i * 4] / 255.0f));
}

#endif

} // namespace

//==============================================================================
SxPixel SxImageRgbaBytes::samplePixel (int mode, float x, float y) const noexcept
{
    // An image without pixels samples as transparent black; the clamps below need at least one row
    // and column.
    if (isEmpty (*this))
        return 0;

    if (mode == 1)
        return sampleBilinear (*this, x, y);

    const float cx = clampPosition (x, width);
    const float cy = clampPosition (y, height);
    const int x0 = (int) cx;
    const int y0 = (int) cy;

    // Unlike resampleNearest, which writes transparent pixels for positions outside the source,
    // this reads the nearest edge pixel, because the position has been clamped.
    if (mode == 0)
        return loadPixel (rowOf (*this, y0) + x0 * 4);

    const float fx = cx - (float) x0;
    const float fy = cy - (float) y0;

    const std::uint8_t* neighbours[4][4];
    // Rows and columns run from one before the base pixel to two after it. At x0 = 0 the columns
    // are 0, 0, 1, 2: the missing one repeats the edge.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            neighbours[j][i] = rowOf (*this, clampIndex (y0 - 1 + j, height)) + clampIndex (x0 - 1 + i, width) * 4;

    SxPixel result = 0;

    if (mode == 2)
    {
        // Mode 2 weights all sixteen neighbours by the product of a column weight and a row
        // weight, in one sum per channel.
        float wx[4], wy[4];
        catmullRomWeights (fx, wx);
        catmullRomWeights (fy, wy);

        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0f;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    sum += wx[i] * wy[j] * (float) neighbours[j][i][c];

            // Catmull-Rom weights can be negative, so near sharp edges the sum can fall below 0 or
            // rise above 255; the clamp handles that before the byte is shifted into place.
            result |= (SxPixel) clampByte (truncSaturated (sum + 0.5f)) << (8 * c);
        }

        return result;
    }

    // The remaining modes go through smoothCubic, along the four rows first and then down the
    // column of results. The row results stay as floats, so rounding happens only once, at the
    // end.
    for (int c = 0; c < 4; ++c)
    {
        float rows[4];
        for (int j = 0; j < 4; ++j)
            rows[j] = smoothCubic ((float) neighbours[j][0][c], (float) neighbours[j][1][c],
                                   (float) neighbours[j][2][c], (float) neighbours[j][3][c], fx);

        const float v = smoothCubic (rows[0], rows[1], rows[2], rows[3], fy);
        result |= (SxPixel) clampByte (truncSaturated (v + 0.5f)) << (8 * c);
    }

    return result;
}

void SxImageRgbaBytes::resampleFrom (const SxImageRgbaBytes& source, const SxRect& sourceRect, const SxRect& destRect,
                                     int mode) noexcept
{
    // The source may be this same picture; resampling then runs in order on this thread, and later
    // rows see what earlier rows wrote.
    resampleInto ({ pixels, width, height }, source, sourceRect, destRect, mode, sxUseVectorPaths());
}

void SxImageRgbaBytes::resize (int newWidth, int newHeight, int mode)
{
    // Negative sizes count as 0, which gives the buffer a null block and an empty picture.
    newWidth = std::max (newWidth, 0);
    newHeight = std::max (newHeight, 0);

    bool ok;
    std::uint8_t* block = allocatePixels (newWidth, newHeight, ok);
    if (! ok)
        return;   // no room for the new picture: the old one stays

    // Mode 50 skips resampling and hands over the zeroed block, so the result is a transparent
    // picture of the new size.
    if (mode != 50)
    {
        // Mode 4 is settled here by width only: area averaging when the picture gets narrower,
        // otherwise bilinear. A picture that changes only in height therefore goes bilinear.
        if (mode == 4)
            mode = newWidth < width ? 3 : 1;

        resampleInto ({ block, newWidth, newHeight }, *this,
                      { 0.0f, 0.0f, (float) (width - 1), (float) (height - 1) },
                      { 0.0f, 0.0f, (float) (newWidth - 1), (float) (newHeight - 1) },
                      mode, sxUseVectorPaths());
    }

    // Comes last because the resampling above still reads the old pixels through *this.
    replacePixels (*this, block, newWidth, newHeight);
}

void SxImageRgbaBytes::resizeToFill (const SxRect& target, int mode)
{
    // Right and bottom belong to the target, so 0..99 means 100 columns. Only the target's size is
    // used; a reversed or NaN rectangle gives 0.
    const int tw = std::max (truncSaturated (target.right - target.left + 1.0f), 0);
    const int th = std::max (truncSaturated (target.bottom - target.top + 1.0f), 0);

    SxRect dest { 0.0f, 0.0f, (float) (tw - 1), (float) (th - 1) };

    if (! isEmpty (*this))
    {
        const double aspect = (double) width / (double) height;
        // Starts from matching the width and switches to matching the height if the picture would
        // then be too short. A 400 x 200 picture for a 100 x 100 target has aspect 2 and would be
        // only 50 high, so it is scaled to 200 x 100.
        double coverWidth = tw, coverHeight = tw / aspect;

        if (th > tw / aspect)
        {
            coverWidth = th * aspect;
            coverHeight = th;
        }

        // Centred in the new buffer, whatever the target's position.
        const double offsetX = -(coverWidth - tw) / 2.0;
        // The overhang is shared between both sides. In the 200 x 100 case offsetX is -50 and dest
        // runs from -50 to 149 across and 0 to 99 down; column 0 of the new buffer then reads
        // source column 100, so the middle half of the picture is kept.
        const double offsetY = -(coverHeight - th) / 2.0;
        dest = { (float) offsetX, (float) offsetY, (float) (offsetX + coverWidth - 1.0), (float) (offsetY + coverHeight - 1.0) };
    }

    bool ok;
    std::uint8_t* block = allocatePixels (tw, th, ok);
    if (! ok)
        return;

    // dest can reach beyond the new block on two sides. resampleInto writes only the part inside
    // but measures positions from the full rectangle, which does the cropping.
    resampleInto ({ block, tw, th }, *this, { 0.0f, 0.0f, (float) (width - 1), (float) (height - 1) }, dest,
                  mode, sxUseVectorPaths());
    replacePixels (*this, block, tw, th);
}

void SxImageRgbaBytes::fillWithTiledImage (const SxImageRgbaBytes& texture, float scale) noexcept
{
    if (isEmpty (*this))
        return;

    if (isEmpty (texture))
    {
        // With no texture to repeat, the picture is cleared instead of keeping its old contents.
        clear();
        return;
    }

    // x / scale in single precision, the remainder in double, back to single.
    auto wrap = [scale] (int v, int size) { return (float) std::fmod ((double) ((float) v / scale), (double) size); };

    const bool aliased = texture.pixels == pixels;

    if (! sxUseVectorPaths())
    {
        forRowsUnlessAliased (aliased, 0, height, width, [&] (int first, int end)
        {
            for (int y = first; y < end; ++y)
                for (int x = 0; x < width; ++x)
                    storePixel (pixels + ((size_t) y * (size_t) width + (size_t) x) * 4,
                                sampleBilinear (texture, wrap (x, texture.width), wrap (y, texture.height)));
        });
        return;
    }

    BilinearAxis columns;
    // With scale 2 and a 64-wide texture, x = 130 gives 65 and wraps to 1. x = 127 gives 63.5,
    // which the axis table clamps to 63, so the last texture column is not blended with the first.
    columns.resize ((size_t) width, true);
    for (int x = 0; x < width; ++x)
        columns.set ((size_t) x, wrap (x, texture.width), texture.width, 4);

    forRowsUnlessAliased (aliased, 0, height, width, [&] (int first, int end)
    {
        BilinearAxis rows;
        rows.resize (1);

        for (int y = first; y < end; ++y)
        {
            rows.set (0, wrap (y, texture.height), texture.height, 1);
            bilinearRow (pixels + (size_t) y * (size_t) width * 4, rowOf (texture, rows.offset0[0]), rowOf (texture, rows.offset1[0]),
                         columns, (size_t) width, rows.fraction[0], rows.rest[0], true);
        }
    });
}

void SxImageRgbaBytes::compositeOverWithMask (const SxImageRgbaBytes& source, const SxImageAlphaByte& mask,
                                              const SxRect* region) noexcept
{
    if (isEmpty (*this) || isEmpty (source) || mask.pixels == nullptr)
        return;

    // The pixel at (x, y) uses the source and mask pixels at the same (x, y), so the span is cut
    // to all three sizes. A 100 x 80 picture with a 90 x 100 source and a 120 x 70 mask is changed
    // in columns 0..89 and rows 0..69.
    const SxPixelSpan span = (region != nullptr ? SxPixelSpan::fromRegion (*region) : SxPixelSpan::whole (width, height))
                                 .clippedTo (width, height)
                                 .clippedTo (source.width, source.height)
                                 .clippedTo (mask.width, mask.height);
    if (span.isEmpty())
        return;

    const bool vectorPath = sxUseVectorPaths();

    // Row y reads only row y of the source, so a source that is this picture is no obstacle to bands.
    forEachRowBand (span.top, span.bottom + 1, span.getWidth(), [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            std::uint8_t* d = pixels + ((size_t) y * (size_t) width + (size_t) span.left) * 4;
            const std::uint8_t* s = rowOf (source, y) + span.left * 4;
            // The mask has one byte a pixel and its own width as stride, so its offset is not
            // multiplied by 4.
            const std::uint8_t* m = mask.pixels + (size_t) y * (size_t) mask.width + (size_t) span.left;

           #if SX_HAS_AVX2_PATHS
            if (vectorPath)
            {
                overWithMaskRowAvx2 (d, s, m, span.getWidth());
                continue;
            }
           #endif
            juce::ignoreUnused (vectorPath);

            for (int i = 0; i < span.getWidth(); ++i)
                overWithMaskPixel (d + i * 4, s + i * 4, m[i]);
        }
    });
}

void SxImageRgbaBytes::fillColorThroughMask (SxPixel colour, const SxImageAlphaByte& mask, const SxRect* region) noexcept
{
    if (isEmpty (*this) || mask.pixels == nullptr)
        return;

    const SxPixelSpan span = (region != nullptr ? SxPixelSpan::fromRegion (*region) : SxPixelSpan::whole (width, height))
                                 .clippedTo (width, height)
                                 .clippedTo (mask.width, mask.height);
    if (span.isEmpty())
        return;

    // The coverage of each mask byte: the byte of trunc ((colour alpha / 255) * mask byte), single precision.
    const float alpha = (float) getSxPixelAlpha (colour) / 255.0f;
    // With colour alpha 128, mask byte 100 gives 0.50196 * 100 = 50.196, so coverage 50. The plain
    // loop below repeats this expression per pixel instead of reading the table, so the two must
    // be changed together.
    std::uint8_t coverageOfMask[256];
    for (int m = 0; m < 256; ++m)
        coverageOfMask[m] = (std::uint8_t) ((int) (alpha * (float) m) & 0xff);

    const bool vectorPath = sxUseVectorPaths();

    forEachRowBand (span.top, span.bottom + 1, span.getWidth(), [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            std::uint8_t* d = pixels + ((size_t) y * (size_t) width + (size_t) span.left) * 4;
            const std::uint8_t* m = mask.pixels + (size_t) y * (size_t) mask.width + (size_t) span.left;

           #if SX_HAS_AVX2_PATHS
            if (vectorPath)
            {
                colourOverRowAvx2 (d, m, span.getWidth(), colour, coverageOfMask);
                continue;
            }
           #endif
            juce::ignoreUnused (vectorPath);

            for (int i = 0; i < span.getWidth(); ++i)
            {
                const int f = (int) (alpha * (float) m[i]) & 0xff;
                if (f != 0)
                    sourceOverPixel (d + i * 4, d + i * 4, f, getSxPixelRed (colour), getSxPixelGreen (colour), getSxPixelBlue (colour));
            }
        }
    });
}

void SxImageRgbaBytes::flattenOntoColor (SxPixel colour, int) noexcept
{
    if (isEmpty (*this))
        return;

    std::uint8_t background[4];
    storePixel (background, colour);

    // Every pixel on its own: the rows are split over the cores (a full-size picture before its save).
    forEachRowBand (0, height, width, [this, colour, &background] (int firstRow, int endRow)
    {
       #if SX_HAS_AVX2_PATHS
        if (sxUseVectorPaths())
        {
            for (int y = firstRow; y < endRow; ++y)
                flattenRowAvx2 (pixels + (size_t) y * (size_t) width * 4, width, colour);
            return;
        }
       #endif

        // Rows follow each other without padding, so the band can be walked as one run of pixels
        // from its first row to the start of endRow.
        const size_t end = (size_t) endRow * (size_t) width;

        for (size_t i = (size_t) firstRow * (size_t) width; i < end; ++i)
        {
            std::uint8_t* p = pixels + i * 4;
            // A transparent pixel takes the colour whole, including the colour's own alpha; an
            // opaque one is left untouched; the rest are blended over the colour.
            const int a = p[0];

            if (a == 0)
                storePixel (p, colour);
            else if (a != 255)
                sourceOverPixel (p, background, a, p[1], p[2], p[3]);
        }
    });
}

void SxImageRgbaBytes::multiplyAlphaBy (const SxImageRgbaBytes& other, const SxRect* region) noexcept
{
    if (isEmpty (*this) || isEmpty (other))
        return;

    SxRect clipped = region != nullptr ? *region : SxRect { 0.0f, 0.0f, (float) (width - 1), (float) (height - 1) };
    clipRectToBounds (clipped, { 0.0f, 0.0f, (float) (width - 1), (float) (height - 1) });

    // Pixels outside the region, or beyond the other picture's size, keep their alpha: they are
    // not treated as multiplied by 0.
    const SxPixelSpan span = SxPixelSpan::fromRegion (clipped).clippedTo (width, height).clippedTo (other.width, other.height);
    if (span.isEmpty())
        return;

    const bool vectorPath = sxUseVectorPaths();

    // Rows run in order on the calling thread here, without bands. The other picture may be this
    // one, since each pixel reads its own two alphas before its alpha is written.
    for (int y = span.top; y <= span.bottom; ++y)
    {
        std::uint8_t* d = pixels + ((size_t) y * (size_t) width + (size_t) span.left) * 4;
        const std::uint8_t* o = rowOf (other, y) + span.left * 4;

       #if SX_HAS_AVX2_PATHS
        if (vectorPath)
        {
            multiplyAlphaRowAvx2 (d, o, span.getWidth());
            continue;
        }
       #endif
        juce::ignoreUnused (vectorPath);

        for (int i = 0; i < span.getWidth(); ++i)
            d[i * 4] = (std::uint8_t) (int) ((float) d[i * 4] * ((float) o[i * 4] / 255.0f));
    }
}
