/*
 * Copies a rectangle of one 8-bit mask into a rectangle of another, scaling where their extents
 * differ. copyImageRect truncates both rectangles, sends equal extents to clipImageCopyRanges, and
 * otherwise clips the destination and picks a kernel by mode. Each kernel maps a destination pixel
 * back to a source position through the unclipped rectangles, then clamps what it reads. Rectangle
 * edges are inclusive when pixels are visited, but extents are right - left. The kernels rely on
 * the emptiness checks made before them, since clamping needs at least one row and column.
 */
#include "core/image/SxAlphaResample.h"

#include "core/image/SxCubicWeights.h"
#include "core/image/SxParallelRows.h"
#include "core/image/SxPixelSpan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{

inline bool isEmpty (const SxImageAlphaByte& mask) noexcept
{
    return mask.pixels == nullptr || mask.width <= 0 || mask.height <= 0;
}

// y must already lie in the mask. The factors are widened before multiplying, so a large mask does
// not overflow int.
inline const std::uint8_t* rowOf (const SxImageAlphaByte& mask, int y) noexcept
{
    return mask.pixels + (size_t) y * (size_t) mask.width;
}

/** Runs rows (first, end) over first .. end - 1 in bands, or in order on this thread when the mask read is
    the one written (its rows are then read after earlier rows changed them, as they always were).
*/
template <typename Rows>
void forRowsUnlessAliased (const SxImageAlphaByte& destination, const SxImageAlphaByte& source, int first, int end,
                           int rowWidth, Rows&& rows)
{
    if (destination.pixels == source.pixels)
        rows (first, end);
    else
        forEachRowBand (first, end, rowWidth, rows);
}

// Needs size >= 1: with size 0 an index of 0 would come back as -1.
inline int clampIndex (int v, int size) noexcept
{
    return v < 0 ? 0 : (v > size - 1 ? size - 1 : v);
}

/** A position clamped into 0..size-1 (NaN counts as 0), so that reads stay inside the mask. */
inline float clampPosition (float v, int size) noexcept
{
    // The negated >= is what catches NaN, for which every ordered comparison is false; testing v <
    // 0 instead would let it through to the int conversion.
    return ! (v >= 0.0f) ? 0.0f : (v > (float) (size - 1) ? (float) (size - 1) : v);
}

/** Indices trunc (v0) up to (not including) end = (v1 > v0 ? v1 : v0 + 1), at most size; false when end
    does not lie beyond trunc (v0).
*/
bool getAreaSpan (float v0, float v1, int size, int& first, int& last) noexcept
{
    // An empty or reversed range still covers one unit, so enlarging or mirroring finds a pixel to
    // read.
    float end = v1 > v0 ? v1 : v0 + 1.0f;
    if (end > (float) size)
        end = (float) size;

    first = truncSaturated (v0);

    // Happens when the range starts at or past the mask's end: with size 10 and v0 = 12, end is
    // cut to 10. The negated test also rejects NaN.
    if (! (end > (float) first))
        return false;

    // last is the largest index below end: 2.5 to 5.0 gives 2..4, and 2.5 to 5.2 gives 2..5. first
    // may be negative; SpanWeights deals with that.
    const int t = truncSaturated (end);
    last = (float) t >= end ? t - 1 : t;
    return true;
}

/** One axis of the 8-bit fixed-point bilinear read: the two indices and the weight of the second. */
struct FixedPointTap
{
    // k is in 256ths and stays within 0..255; the first index gets 256 - k.
    int i0, i1, k;
};

inline FixedPointTap getFixedPointTap (float position, int size) noexcept
{
    const float p = clampPosition (position, size);
    const int i0 = (int) p;
    // Position 2.75 in a mask of 10 gives indices 2 and 3 with k = 192. At the last index both
    // indices are equal, so nothing past the edge is read.
    return { i0, i0 < size - 1 ? i0 + 1 : i0, (int) ((p - (float) i0) * 256.0f) };
}

/** How often each index of an area span is read once reads are clamped into the mask: the span's
    positions below 0 all read index 0.
*/
struct SpanWeights
{
    // first and last are clamped for looping; spanLast keeps the unclamped end, so weight can tell
    // whether index 0 itself belongs to the span.
    int first, last, spanLast;
    // Number of span positions below 0. Span -3..2 gives 3, so index 0 weighs 4, indices 1 and 2
    // weigh 1 each, and the total is the span's 6 positions. Span -5..-2 gives 4, all of it on
    // index 0.
    long long before;

    SpanWeights (int spanFirst, int spanLastIndex) noexcept
        : first (std::max (spanFirst, 0)),
          last (std::max (spanLastIndex, 0)),
          spanLast (spanLastIndex),
          before (spanFirst < 0 ? (long long) std::min (spanLastIndex, -1) - spanFirst + 1 : 0)
    {
    }

    long long weight (int index) const noexcept
    {
        return (index <= spanLast ? 1 : 0) + (index == 0 ? before : 0);
    }
};

void copyBilinear (SxImageAlphaByte& destination, const SxImageAlphaByte& source, const SxRect& sr, const SxRect& dr,
                   int left, int top, int right, int bottom, float u, float v)
{
    const float inverseU = 1.0f / u, inverseV = 1.0f / v;
    // The column taps are the same for each row, so they are worked out once and then only read by
    // the row bands.
    std::vector<FixedPointTap> columns ((size_t) (right - left + 1));

    for (int j = left; j <= right; ++j)
        columns[(size_t) (j - left)] = getFixedPointTap (sr.left + (sr.right - sr.left) * ((float) j - dr.left) * inverseU,
                                                         source.width);

    forRowsUnlessAliased (destination, source, top, bottom + 1, right - left + 1, [&] (int first, int end)
    {
        for (int i = first; i < end; ++i)
        {
            const FixedPointTap row = getFixedPointTap (sr.top + (sr.bottom - sr.top) * ((float) i - dr.top) * inverseV,
                                                        source.height);
            const std::uint8_t* row0 = rowOf (source, row.i0);
            const std::uint8_t* row1 = rowOf (source, row.i1);
            // out starts at the left column, so j counts from 0 in both out and columns.
            std::uint8_t* out = destination.pixels + (size_t) i * (size_t) destination.width + (size_t) left;

            for (size_t j = 0; j < columns.size(); ++j)
            {
                const FixedPointTap& c = columns[j];
                // Blends along the row first, then between the two rows. Weights sum to 256, so
                // equal neighbours keep their value. With 100, 200 and k = 64: (19200 + 12800 +
                // 127) >> 8 = 125. Adding 127 rounds an exact half down.
                const int upper = ((row0[c.i0] * (256 - c.k) + row0[c.i1] * c.k + 127) >> 8) & 0xff;
                const int lower = ((row1[c.i0] * (256 - c.k) + row1[c.i1] * c.k + 127) >> 8) & 0xff;
                out[j] = (std::uint8_t) ((upper * (256 - row.k) + lower * row.k + 127) >> 8);
            }
        }
    });
}

void copyAreaAverage (SxImageAlphaByte& destination, const SxImageAlphaByte& source, const SxRect& sr, const SxRect& dr,
                      int left, int top, int right, int bottom)
{
    // A destination one pixel across takes the whole source extent in that direction.
    const float extentX = dr.right - dr.left, extentY = dr.bottom - dr.top;
    // Source pixels per destination pixel. The 0 for a zero extent only avoids the division; span
    // then takes its whole branch and ignores the scale.
    const float scaleX = extentX != 0.0f ? (sr.right - sr.left) / extentX : 0.0f;
    const float scaleY = extentY != 0.0f ? (sr.bottom - sr.top) / extentY : 0.0f;

    auto span = [] (bool whole, float start, float scale, float wholeEnd, int index, float origin, int size,
                    int& first, int& last)
    {
        // The end edge is inclusive, hence + 1.
        if (whole)
            return getAreaSpan (start, wholeEnd + 1.0f, size, first, last);

        // Pixels touched in part count in full, so neighbouring spans may share one: at scale 2.5
        // pixel 0 reads 0..2 and pixel 1 reads 2..4.
        return getAreaSpan (start + ((float) index - origin) * scale, start + ((float) (index + 1) - origin) * scale,
                            size, first, last);
    };

    forRowsUnlessAliased (destination, source, top, bottom + 1, right - left + 1, [&] (int first, int end)
    {
        for (int i = first; i < end; ++i)
        {
            int r0, r1;
            // A row without source rows keeps its old bytes, whereas a column without source
            // columns is set to 0 below.
            if (! span (extentY == 0.0f, sr.top, scaleY, sr.bottom, i, dr.top, source.height, r0, r1))
                continue;

            std::uint8_t* out = destination.pixels + (size_t) i * (size_t) destination.width;

            for (int j = left; j <= right; ++j)
            {
                int c0, c1;
                if (! span (extentX == 0.0f, sr.left, scaleX, sr.right, j, dr.left, source.width, c0, c1))
                {
                    out[j] = 0;
                    continue;
                }

                // Every position of the span counts; a position before the mask reads its first row or column.
                const long long count = ((long long) r1 - r0 + 1) * ((long long) c1 - c0 + 1);
                const SpanWeights rows (r0, r1), cols (c0, c1);
                // 64 bits wide because a 5000 by 5000 span of 255s already sums to 6,375,000,000.
                long long sum = 0;

                for (int r = rows.first; r <= rows.last; ++r)
                {
                    const std::uint8_t* row = rowOf (source, r);
                    long long rowSum = 0;
                    for (int c = cols.first; c <= cols.last; ++c)
                        rowSum += (long long) row[c] * cols.weight (c);

                    // Weighting whole row sums equals weighting each pixel by row weight times
                    // column weight.
                    sum += rowSum * rows.weight (r);
                }

                // The mean is truncated, not rounded: a sum of 10 over 4 positions gives 2.
                out[j] = (std::uint8_t) (int) ((1.0f / (float) count) * (float) sum);
            }
        }
    });
}

} // namespace

//==============================================================================
void clipImageCopyRanges (SxImageAlphaByte& destination, const SxImageAlphaByte& source,
                          const SxRect& sourceRect, int destX, int destY) noexcept
{
    if (isEmpty (destination) || isEmpty (source))
        return;

    // dx and dy are destination minus source position, so column x reads source column x - dx.
    // They are 64-bit because the difference of two ints can overflow.
    const long long dx = (long long) destX - truncSaturated (sourceRect.left);
    const long long dy = (long long) destY - truncSaturated (sourceRect.top);

    const long long firstCol = std::max ({ (long long) destX, 0LL, dx });
    // Edges are inclusive. Source columns 2..5 sent to destX 10 give dx = 8 and columns 10..13; a
    // source only 5 wide stops at 8 + 4 = 12.
    const long long lastCol = std::min ({ dx + truncSaturated (sourceRect.right), (long long) destination.width - 1, dx + source.width - 1 });
    const long long firstRow = std::max ({ (long long) destY, 0LL, dy });
    const long long lastRow = std::min ({ dy + truncSaturated (sourceRect.bottom), (long long) destination.height - 1, dy + source.height - 1 });

    if (firstCol > lastCol || firstRow > lastRow)
        return;

    if (destination.width == source.width && destination.height == source.height && firstCol == 0 && dx == 0
         && lastCol == destination.width - 1 && firstRow == 0 && dy == 0 && lastRow == destination.height - 1)
    {
        // memmove rather than memcpy, since both masks may share their pixels.
        std::memmove (destination.pixels, source.pixels, destination.getNumBytes());
        return;
    }

    for (long long y = firstRow; y <= lastRow; ++y)
        std::memmove (destination.pixels + y * destination.width + firstCol,
                      rowOf (source, (int) (y - dy)) + (firstCol - dx), (size_t) (lastCol - firstCol + 1));
}

int sampleAlphaByte (const SxImageAlphaByte& mask, float x, float y) noexcept
{
    if (isEmpty (mask))
        return 0;

    // The fraction is taken from the truncated index: x = 3.25 reads columns 2..5 with fraction
    // 0.25.
    const int x0 = truncSaturated (x);
    const int y0 = truncSaturated (y);
    float wx[4], wy[4];
    catmullRomWeights (x - (float) x0, wx);
    catmullRomWeights (y - (float) y0, wy);

    float sum = 0.0f;
    for (int j = 0; j < 4; ++j)
    {
        const std::uint8_t* row = rowOf (mask, clampIndex (y0 - 1 + j, mask.height));
        for (int i = 0; i < 4; ++i)
            sum += wx[i] * wy[j] * (float) row[clampIndex (x0 - 1 + i, mask.width)];
    }

    // Catmull-Rom has negative weights, so the sum can overshoot 0..255 beside a sharp edge.
    const int v = truncSaturated (sum + 0.5f);
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

void copyImageRect (SxImageAlphaByte& destination, const SxImageAlphaByte& source,
                    SxRect& sourceRect, SxRect& destRect, int mode) noexcept
{
    // Runs before the mode and emptiness checks, so the caller's rectangles are truncated even
    // when nothing is copied.
    for (float* edge : { &sourceRect.left, &sourceRect.top, &sourceRect.right, &sourceRect.bottom,
                         &destRect.left, &destRect.top, &destRect.right, &destRect.bottom })
        *edge = std::trunc (*edge);

    if (mode < 0 || mode > 4 || isEmpty (destination) || isEmpty (source))
        return;

    const SxRect& sr = sourceRect;
    const SxRect& dr = destRect;

    // Equal extents skip resampling in every valid mode.
    if (truncSaturated (sr.right - sr.left) == truncSaturated (dr.right - dr.left)
         && truncSaturated (sr.bottom - sr.top) == truncSaturated (dr.bottom - dr.top))
    {
        clipImageCopyRanges (destination, source, sr, truncSaturated (dr.left), truncSaturated (dr.top));
        return;
    }

    // Clipping limits only which pixels are written; positions are still measured from dr.left and
    // dr.top, so a cut-off destination does not shift the picture.
    const int left = std::max (truncSaturated (dr.left), 0);
    const int right = std::min (truncSaturated (dr.right), destination.width - 1);
    const int top = std::max (truncSaturated (dr.top), 0);
    const int bottom = std::min (truncSaturated (dr.bottom), destination.height - 1);

    if (left > right || top > bottom)
        return;

    // A zero extent still has one pixel to fill; 1 avoids dividing by zero, and that pixel reads
    // the source's left or top edge.
    const float u = std::max (dr.right - dr.left, 1.0f);
    const float v = std::max (dr.bottom - dr.top, 1.0f);
    // Width alone decides this for mode 4, even if the height shrinks.
    const bool enlarging = dr.right - dr.left > sr.right - sr.left;

    if (mode == 1 || (mode == 4 && enlarging))
    {
        copyBilinear (destination, source, sr, dr, left, top, right, bottom, u, v);
        return;
    }

    if (mode == 3 || mode == 4)
    {
        copyAreaAverage (destination, source, sr, dr, left, top, right, bottom);
        return;
    }

    // Only modes 0 and 2 get this far.
    forRowsUnlessAliased (destination, source, top, bottom + 1, right - left + 1, [&] (int first, int end)
    {
        for (int i = first; i < end; ++i)
        {
            std::uint8_t* out = destination.pixels + (size_t) i * (size_t) destination.width;

            if (mode == 0)
            {
                // Truncates towards the lower row: 4 source rows over 8, at i = 5, give 2.5 and so
                // row 2.
                const int y = clampIndex (truncSaturated (sr.top + (sr.bottom - sr.top) * ((float) i - dr.top) / v), source.height);
                const std::uint8_t* row = rowOf (source, y);

                for (int j = left; j <= right; ++j)
                    out[j] = row[clampIndex (truncSaturated (sr.left + (sr.right - sr.left) * ((float) j - dr.left) / u), source.width)];
            }
            else
            {
                // y stays unclamped, as sampleAlphaByte clamps each neighbour's index itself.
                const float y = sr.top + (sr.bottom - sr.top) * ((float) i - dr.top) * (1.0f / v);

                for (int j = left; j <= right; ++j)
                    out[j] = (std::uint8_t) sampleAlphaByte (source, sr.left + (sr.right - sr.left) * ((float) j - dr.left) * (1.0f / u), y);
            }
        }
    });
}
