/*
 * Does the pixel work on 8-bit coverage masks and float maps: filling paths, moving, sweeping,
 * growing by distance, averaging down and blurring. Masks travel as held objects and maps as
 * row-major vectors whose length must match the size given with them. Loops are split into bands
 * of rows or columns that write separate parts of the output, so a step that reads its neighbours
 * writes to a second buffer. A distance map feeds the growing step and has to cover the same area
 * there. PlainRaster computes several of the same results pixel by pixel, with the same bilinear
 * weights.
 */
#include "textart/engine/QuilTextArtRaster.h"

#include "core/image/SxParabolaEnvelope.h"
#include "core/image/SxParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QuilTextArt
{

namespace
{
    // A move by (dx, dy) samples at (x - dx, y - dy) = (x + offsetX + fx, y + offsetY + fy) with whole
    // offsets and fractions in 0..1 that are the same for every pixel, so the four weights are computed once.
    struct BilinearMove
    {
        int offsetX = 0, offsetY = 0;
        float w00 = 1.0f, w10 = 0.0f, w01 = 0.0f, w11 = 0.0f;

        BilinearMove (float dx, float dy)
        {
            // With dx = 0.25, -dx is -0.25, so the whole offset is -1 and the fraction 0.75. A
            // pixel then takes 0.25 of its left neighbour and 0.75 of itself, which is a shift to
            // the right by a quarter pixel.
            const float fx0 = std::floor (-dx), fy0 = std::floor (-dy);
            const float fx = -dx - fx0, fy = -dy - fy0;
            offsetX = (int) fx0;
            offsetY = (int) fy0;
            w00 = (1.0f - fx) * (1.0f - fy);
            w10 = fx * (1.0f - fy);
            w01 = (1.0f - fx) * fy;
            w11 = fx * fy;
        }

        /** The sample from the four neighbours, added in one fixed order. */
        float blend (float a, float b, float c, float d) const noexcept
        {
            // Float addition depends on its order, so the checked and the fast loops both go
            // through here and round in the same sequence.
            return ((w00 * a + w10 * b) + w01 * c) + w11 * d;
        }
    };

    // Moves are by whole offsets that a bad size could push past int; a move further than the mask leaves
    // nothing anyway, so it is limited to just beyond that.
    float limitMove (float d, int size) noexcept
    {
        // For a mask 100 wide the limit is 102: the last pixel, 99, then reads columns -3 and -2,
        // both outside. A NaN or infinite move also becomes the limit and so moves everything out.
        const float limit = (float) size + 2.0f;
        return std::isfinite (d) ? juce::jlimit (-limit, limit, d) : limit;
    }

    std::uint8_t roundToByte (float v) noexcept
    {
        // Adding 0.5 before the cut rounds to the nearest value, 254.6 to 255, and the clamp
        // catches results that rounding pushed past the byte range.
        return (std::uint8_t) juce::jlimit (0, 255, (int) (v + 0.5f));
    }

    // Columns [xBegin, xEnd) of one row of a bilinear move: row0 and row1 are the source rows at y + offsetY
    // and the one below (null outside); store (x, value) receives each pixel. Everything is taken by value: a
    // byte store through a reference would make the compiler reload the weights and pointers for every pixel.
    template <typename T, typename Store>
    void moveRow (const T* row0, const T* row1, int width, int xBegin, int xEnd, const BilinearMove move, Store store)
    {
        // Everything outside the source counts as 0, so a moved shape fades out at the border and
        // does not smear its edge pixels.
        auto at = [width] (const T* row, int x) -> float
        {
            return row != nullptr && x >= 0 && x < width ? (float) row[x] : 0.0f;
        };

        auto sampleChecked = [&] (int x)
        {
            const int sx = x + move.offsetX;
            return move.blend (at (row0, sx), at (row0, sx + 1), at (row1, sx), at (row1, sx + 1));
        };

        // Inside [first, end) both columns x + offsetX and x + offsetX + 1 exist.
        const int first = juce::jlimit (xBegin, xEnd, -move.offsetX);
        // With width 100 and offsetX 5 the end is 94: x = 93 reads columns 98 and 99, while x = 94
        // would need column 100 and goes to the checked loop. Keeping end at or above first makes
        // the three loops cover each column exactly once.
        const int end = juce::jlimit (first, xEnd, width - 1 - move.offsetX);

        for (int x = xBegin; x < first; ++x)
            store (x, sampleChecked (x));

        // At the top or bottom of the source one of the rows can be null, and then even the middle
        // columns need the checked sample.
        if (row0 != nullptr && row1 != nullptr)
        {
            for (int x = first; x < end; ++x)
            {
                const int sx = x + move.offsetX;
                store (x, move.blend ((float) row0[sx], (float) row0[sx + 1], (float) row1[sx], (float) row1[sx + 1]));
            }
        }
        else
        {
            for (int x = first; x < end; ++x)
                store (x, sampleChecked (x));
        }

        for (int x = end; x < xEnd; ++x)
            store (x, sampleChecked (x));
    }

    template <typename T>
    const T* rowOrNull (const T* pixels, int width, int height, int y) noexcept
    {
        // The product is formed in size_t so that a large mask does not overflow int.
        return y >= 0 && y < height ? pixels + (size_t) y * (size_t) width : nullptr;
    }

    // The mask moved, or with keepLarger the larger of the source and the moved source, into the region of
    // destination; the rest of destination is left as it is.
    void moveMaskRows (const SxImageAlphaByte& source, SxImageAlphaByte& destination, const BilinearMove move,
                       juce::Rectangle<int> region, bool keepLarger)
    {
        const int width = source.width, height = source.height;

        // On a size mismatch the destination keeps what it held.
        if (source.pixels == nullptr || destination.width != width || destination.height != height)
            return;

        region = region.getIntersection ({ 0, 0, width, height });
        const int xBegin = region.getX(), xEnd = region.getRight();

        // A row reads source rows at other heights, possibly ones another band is working on, so
        // source and destination must be different buffers.
        forEachRowBand (region.getY(), region.getBottom(), region.getWidth(), [&] (int firstRow, int endRow)
        {
            for (int y = firstRow; y < endRow; ++y)
            {
                const std::uint8_t* own = source.pixels + (size_t) y * (size_t) width;
                std::uint8_t* out = destination.pixels + (size_t) y * (size_t) width;
                const auto* row0 = rowOrNull (source.pixels, width, height, y + move.offsetY);
                const auto* row1 = rowOrNull (source.pixels, width, height, y + move.offsetY + 1);

                if (keepLarger)
                    moveRow (row0, row1, width, xBegin, xEnd, move,
                             [own, out] (int x, float v) { out[x] = std::max (own[x], roundToByte (v)); });
                else
                    moveRow (row0, row1, width, xBegin, xEnd, move, [out] (int x, float v) { out[x] = roundToByte (v); });
            }
        });
    }

    // Where a move can leave anything of an area: each pixel reads two columns and two rows.
    juce::Rectangle<int> getMovedArea (juce::Rectangle<int> area, const BilinearMove& move)
    {
        // For columns 10 to 19 and an offset of -3 the result spans 12 to 22: pixel 12 reads 9 and
        // 10, pixel 22 reads 19 and 20. That is one column more than the source had, and rows work
        // the same way.
        return { area.getX() - 1 - move.offsetX, area.getY() - 1 - move.offsetY, area.getWidth() + 1, area.getHeight() + 1 };
    }

    // Adds each block of factor samples of a row to its output pixel's sum.
    template <int factor>
    void addBlockRow (int* sum, const std::uint8_t* in, int width) noexcept
    {
        // The samples are added to what sum already holds, so the caller clears it once per output
        // row. With factor 2, output pixel 3 takes samples 6 and 7.
        for (int x = 0; x < width; ++x)
            for (int sx = 0; sx < factor; ++sx)
                sum[x] += in[x * factor + sx];
    }

    // Sum of in[clamp (k)] for k in [-radius, radius] around 0: the running mean's first window.
    double firstWindowSum (const float* in, size_t stride, int length, int radius)
    {
        // The first sample stands in for all positions from -radius to 0 and the last one for
        // those beyond the end. With length 3 and radius 5 that is 6 times the first, one each of
        // the other two and 3 more of the last: 11 samples, the full window. The stride is 1 along
        // a row and the map's width down a column.
        double sum = (double) (radius + 1) * in[0];
        const int inside = std::min (radius, length - 1);

        for (int k = 1; k <= inside; ++k)
            sum += in[(size_t) k * stride];

        sum += (double) (radius - inside) * in[(size_t) (length - 1) * stride];
        return sum;
    }

    // The small blurs of the lift shadows: each mean summed afresh, samples in order from -R to R, which the
    // vectoriser spreads over neighbouring pixels; a running sum would chain every pixel to the one before.
    template <int R>
    void boxBlurDirect (std::vector<float>& map, int width, int height)
    {
        static constexpr float count = 2.0f * R + 1.0f;   // static: no lambda needs to capture it
        std::vector<float> across (map.size());

        // Three box means in a row come close to a Gaussian blur. Each pass goes across into the
        // second buffer and back down into the map, so the result ends up in map.
        for (int pass = 0; pass < 3; ++pass)
        {
            forEachRowBand (0, height, width, [&] (int firstRow, int endRow)
            {
                for (int y = firstRow; y < endRow; ++y)
                {
                    const float* const in = map.data() + (size_t) y * (size_t) width;
                    float* const out = across.data() + (size_t) y * (size_t) width;
                    // Between first and end the whole window lies inside the row, so no index
                    // needs clamping. In a row 5 wide with R = 3 both are 3, and every pixel takes
                    // the checked way.
                    const int first = std::min (R, width), end = std::max (first, width - R);

                    auto meanChecked = [in, width] (int x)
                    {
                        float sum = 0.0f;

                        for (int k = -R; k <= R; ++k)
                            sum += in[juce::jlimit (0, width - 1, x + k)];

                        return sum / count;
                    };

                    for (int x = 0; x < first; ++x)
                        out[x] = meanChecked (x);

                    for (int x = first; x < end; ++x)
                    {
                        float sum = 0.0f;

                        for (int k = -R; k <= R; ++k)
                            sum += in[x + k];

                        out[x] = sum / count;
                    }

                    for (int x = end; x < width; ++x)
                        out[x] = meanChecked (x);
                }
            });

            // This half reads rows that other bands of the first half wrote, so the two cannot be
            // merged into one loop over bands.
            forEachRowBand (0, height, width, [&] (int firstRow, int endRow)
            {
                for (int y = firstRow; y < endRow; ++y)
                {
                    const float* rows[2 * R + 1];

                    // Rows past the border repeat the border row: with R = 2 and y = 0 the window
                    // is rows 0, 0, 0, 1, 2. Choosing the pointers once per row leaves the inner
                    // loops free of clamping.
                    for (int k = -R; k <= R; ++k)
                        rows[k + R] = across.data() + (size_t) juce::jlimit (0, height - 1, y + k) * (size_t) width;

                    float* const out = map.data() + (size_t) y * (size_t) width;

                    for (int x = 0; x < width; ++x)
                    {
                        float sum = 0.0f;

                        for (int k = 0; k <= 2 * R; ++k)
                            sum += rows[k][x];

                        out[x] = sum / count;
                    }
                }
            });
        }
    }
}

//==============================================================================
MaskHolder makeMask (int width, int height)
{
    // Negative sizes become 0. The holder gives the mask back with release(), not delete. pixels
    // can be null, which the callers test before writing.
    return MaskHolder (new SxImageAlphaByte (std::max (width, 0), std::max (height, 0)),
                       [] (SxImageAlphaByte* mask) { mask->release(); });
}

MaskHolder rasterisePath (const juce::Path& path, const juce::AffineTransform& transform, int width, int height)
{
    auto mask = makeMask (width, height);

    // An empty path gives a mask without coverage, not a failure.
    if (path.isEmpty() || mask->pixels == nullptr)
        return mask;

    // The software renderer draws into memory on any thread, without a display.
    juce::Image image (juce::Image::SingleChannel, width, height, true, juce::SoftwareImageType());

    {
        // The graphics context lives in its own scope so that drawing has ended before the pixels
        // are read.
        juce::Graphics g (image);
        // Opaque white makes the single channel hold the plain coverage, 255 where the path fills
        // a pixel completely.
        g.setColour (juce::Colours::white);
        g.fillPath (path, transform);
    }

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    // Rows are copied one at a time because the image may pad its lines, while the mask's rows
    // follow each other without gaps.
    for (int y = 0; y < height; ++y)
        std::memcpy (mask->pixels + (size_t) y * (size_t) width, data.getLinePointer (y), (size_t) width);

    return mask;
}

void combineLarger (SxImageAlphaByte& into, const SxImageAlphaByte& other)
{
    // Masks of different sizes are not combined, and into stays as it was.
    if (into.width != other.width || into.height != other.height || into.pixels == nullptr)
        return;

    forEachRowBand (0, into.height, into.width, [&] (int firstRow, int endRow)
    {
        const size_t first = (size_t) firstRow * (size_t) into.width;
        const size_t end = (size_t) endRow * (size_t) into.width;
        std::uint8_t* const a = into.pixels;
        const std::uint8_t* const b = other.pixels;

        // Taking the larger value and not the sum keeps overlapping soft edges in range: 200 and
        // 100 give 200.
        for (size_t i = first; i < end; ++i)
            a[i] = std::max (a[i], b[i]);
    });
}

juce::Rectangle<int> findCoveredArea (const SxImageAlphaByte& mask)
{
    // left starts past the last column and right before the first, so the first covered row sets
    // both. The value -1 in top means that no covered row has been found yet.
    int left = mask.width, right = -1, top = -1, bottom = -1;

    for (int y = 0; y < mask.height; ++y)
    {
        const std::uint8_t* const row = mask.pixels + (size_t) y * (size_t) mask.width;
        int first = 0;

        // Whole empty words at a time: most rows of a piece's mask are empty.
        while (first + 8 <= mask.width)
        {
            std::uint64_t word;
            // memcpy reads the eight bytes at any alignment. Only zero or non-zero matters, so
            // byte order has no effect, and the byte loop below finds the exact column.
            std::memcpy (&word, row + first, sizeof (word));

            if (word != 0)
                break;

            first += 8;
        }

        while (first < mask.width && row[first] == 0)
            ++first;

        if (first == mask.width)
            continue;

        int last = mask.width - 1;

        // This needs no bounds check: the row has a non-zero pixel at first, so the walk stops
        // there at the latest.
        while (row[last] == 0)
            --last;

        left = std::min (left, first);
        right = std::max (right, last);
        bottom = y;

        if (top < 0)
            top = y;
    }

    // right and bottom are the last covered column and row, while a rectangle's edges lie one past
    // them.
    return top < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
}

//==============================================================================
void distanceTransform1D (const long long* f, long long* out, int length, SxParabolaEnvelope& envelope)
{
    // Each out[i] is the smallest f[j] + (i - j)² over the entries that are not negative; a
    // negative entry marks a position without a seed. If there is none at all, the whole output is
    // -1. Clearing first lets the caller reuse one envelope for many rows.
    envelope.clear();

    for (int j = 0; j < length; ++j)
        if (f[j] >= 0)
            envelope.add (j, f[j]);

    for (int i = 0; i < length; ++i)
        out[i] = envelope.isEmpty() ? -1 : envelope.evaluate (i);
}

std::vector<float> distanceTransform (const SxImageAlphaByte& mask)
{
    return distanceTransform (mask, { 0, 0, mask.width, mask.height });
}

std::vector<float> distanceTransform (const SxImageAlphaByte& mask, juce::Rectangle<int> area)
{
    // Only seeds inside the clipped area count, and the result has the area's size, not the
    // mask's.
    area = area.getIntersection ({ 0, 0, mask.width, mask.height });
    const int width = area.getWidth(), height = area.getHeight();
    std::vector<float> result ((size_t) width * (size_t) height);

    if (result.empty())
        return result;

    auto maskRow = [&] (int y, int firstColumn)
    {
        // Takes a row and column counted from the area's corner and finds them in the full mask.
        return mask.pixels + (size_t) (area.getY() + y) * (size_t) mask.width + (size_t) (area.getX() + firstColumn);
    };

    // Down the columns: the vertical distance to the nearest seed of the column, -1 for none. It is held in
    // the result itself (whole numbers below 2^24 are exact floats) until the rows replace it.
    forEachRowBand (0, width, height, [&] (int firstColumn, int endColumn)
    {
        const int columns = endColumn - firstColumn;
        std::vector<int> nearestRows ((size_t) columns, -1);
        int* const nearest = nearestRows.data();

        for (int y = 0; y < height; ++y)
        {
            const std::uint8_t* const in = maskRow (y, firstColumn);
            float* const out = result.data() + (size_t) y * (size_t) width + (size_t) firstColumn;

            for (int i = 0; i < columns; ++i)
            {
                // A pixel at least half covered is a seed with distance 0; fainter edge pixels are
                // not seeds.
                if (in[i] >= 128)
                    nearest[i] = y;

                // The downward walk knows only seeds at or above the row. With seeds in rows 1 and
                // 5, row 4 gets 3 here and row 0 gets -1.
                out[i] = nearest[i] < 0 ? -1.0f : (float) (y - nearest[i]);
            }
        }

        // The downward walk's last seeds lie at the bottom and would give negative distances in
        // the upward walk, so they are forgotten.
        std::fill (nearestRows.begin(), nearestRows.end(), -1);

        for (int y = height; --y >= 0;)
        {
            const std::uint8_t* const in = maskRow (y, firstColumn);
            float* const out = result.data() + (size_t) y * (size_t) width + (size_t) firstColumn;

            for (int i = 0; i < columns; ++i)
            {
                if (in[i] >= 128)
                    nearest[i] = y;

                // The upward walk replaces a missing or longer distance: in the example row 4
                // drops from 3 to 1, and row 0 goes from -1 to 1.
                if (nearest[i] >= 0 && (out[i] < 0.0f || (float) (nearest[i] - y) < out[i]))
                    out[i] = (float) (nearest[i] - y);
            }
        }
    }, 1 << 14);

    // Along the rows: the lower envelope of the columns' parabolas.
    forEachRowBand (0, height, width, [&] (int firstRow, int endRow)
    {
        // Each band has its own buffers and envelope, so bands share nothing they write to.
        std::vector<long long> f ((size_t) width), d ((size_t) width);
        SxParabolaEnvelope envelope;
        envelope.reserve (width);

        for (int y = firstRow; y < endRow; ++y)
        {
            float* const row = result.data() + (size_t) y * (size_t) width;

            // The envelope works on squared distances. They are held as long long because the
            // square of a distance of 50000 no longer fits an int.
            for (int x = 0; x < width; ++x)
                f[(size_t) x] = row[x] < 0.0f ? -1 : (long long) row[x] * (long long) row[x];

            distanceTransform1D (f.data(), d.data(), width, envelope);

            // The row was copied into f before, so it can be overwritten now. A seed 3 rows and 4
            // columns away gives 9 + 16 = 25, hence 5.
            for (int x = 0; x < width; ++x)
                row[x] = d[(size_t) x] < 0 ? noSeedDistance : (float) std::sqrt ((double) d[(size_t) x]);
        }
    });

    return result;
}

MaskHolder growByDistance (const SxImageAlphaByte& source, const std::vector<float>& distance, float radius)
{
    return growByDistance (source, distance, { 0, 0, source.width, source.height }, radius);
}

MaskHolder growByDistance (const SxImageAlphaByte& source, const std::vector<float>& distance,
                           juce::Rectangle<int> area, float radius)
{
    auto grown = makeMask (source.width, source.height);
    area = area.getIntersection ({ 0, 0, source.width, source.height });

    // A distance map of another size than the clipped area cannot be matched to pixels, so the new
    // mask is returned without the source in it.
    if (grown->pixels == nullptr || distance.size() != (size_t) area.getWidth() * (size_t) area.getHeight())
        return grown;

    // The whole source is copied first, so that pixels outside the area keep their coverage.
    std::memcpy (grown->pixels, source.pixels, source.getNumBytes());
    // The extra unit makes room for a soft edge one pixel wide beyond the radius.
    const float reach = radius + 1.0f;

    forEachRowBand (0, area.getHeight(), area.getWidth(), [&] (int firstRow, int endRow)
    {
        for (int y = firstRow; y < endRow; ++y)
        {
            const size_t offset = (size_t) (area.getY() + y) * (size_t) source.width + (size_t) area.getX();
            const std::uint8_t* const in = source.pixels + offset;
            const float* const d = distance.data() + (size_t) y * (size_t) area.getWidth();
            std::uint8_t* const out = grown->pixels + offset;

            for (int x = 0; x < area.getWidth(); ++x)
            {
                // With radius 3 the reach is 4: distance 3 gives full coverage, 3.25 gives 0.75 or
                // byte 191, and 4 gives nothing.
                const float edge = std::min (1.0f, std::max (0.0f, reach - d[x]));
                // Keeping the larger value means growing never thins the source's own coverage.
                out[x] = std::max (in[x], (std::uint8_t) (int) (255.0f * edge + 0.5f));
            }
        }
    });

    return grown;
}

//==============================================================================
void moveMask (const SxImageAlphaByte& source, SxImageAlphaByte& destination, float dx, float dy)
{
    // Each move is limited by the size along its own axis, and every pixel of the destination is
    // written, also those that become 0.
    const BilinearMove move (limitMove (dx, source.width), limitMove (dy, source.height));
    moveMaskRows (source, destination, move, { 0, 0, source.width, source.height }, false);
}

// Smears the mask along the direction by repeated doubling: each pass joins the union so far with
// a moved copy of itself, so the number of passes grows with the logarithm of the length. The
// length counts in pixels when the direction has length 1.
MaskHolder sweepMask (const SxImageAlphaByte& source, float directionX, float directionY, float length)
{
    auto current = makeMask (source.width, source.height);

    if (current->pixels == nullptr)
        return current;

    std::memcpy (current->pixels, source.pixels, source.getNumBytes());

    // Written as a negated comparison so that NaN ends here too. Sweeps below half a pixel return
    // a plain copy.
    if (! (length >= 0.5f))
        return current;

    // Beyond the mask's diagonal a move leaves nothing, so longer sweeps add nothing either.
    length = std::min (length, (float) std::hypot ((double) source.width, (double) source.height) + 2.0f);

    // Each pass writes only where the covered area or its moved copy lies. Outside that the other buffer
    // holds an older, smaller union, which is 0 there.
    auto next = makeMask (source.width, source.height);
    auto area = findCoveredArea (source);
    float covered = 0.0f;

    // The small tolerance stops the loop when rounding leaves covered just short of length,
    // instead of running a pass for a sliver.
    while (covered == 0.0f || covered < length - 0.01f)
    {
        // A step is never longer than what is already covered, or the moved copy would leave a
        // gap. Length 6 takes steps 1, 1, 2, 2 and covers 1, 2, 4, 6.
        const float step = covered == 0.0f ? std::min (length, 1.0f) : std::min (covered, length - covered);
        const BilinearMove move (limitMove (directionX * step, source.width), limitMove (directionY * step, source.height));
        // The region must hold both the old union and its moved copy, because the other buffer
        // lacks the old one until this pass writes it.
        area = area.getUnion (getMovedArea (area, move)).getIntersection ({ 0, 0, source.width, source.height });
        moveMaskRows (*current, *next, move, area, true);
        std::swap (current, next);
        covered += step;
    }

    return current;
}

//==============================================================================
std::vector<float> downsampleCoverage (const SxImageAlphaByte& mask, int outWidth, int outHeight, int factor)
{
    return downsampleCoverage (mask, { 0, 0, std::max (outWidth, 0), std::max (outHeight, 0) }, factor);
}

std::vector<float> downsampleCoverage (const SxImageAlphaByte& mask, juce::Rectangle<int> area, int factor)
{
    // The area counts in output pixels; the mask is factor times finer in both directions.
    std::vector<float> result ((size_t) std::max (area.getWidth(), 0) * (size_t) std::max (area.getHeight(), 0));

    // The mask has to hold the whole area at its finer scale: an area reaching column 100 with
    // factor 3 needs 300 columns. Otherwise the result is all zeros.
    if (result.empty() || factor < 1 || area.getX() < 0 || area.getY() < 0
         || mask.width < area.getRight() * factor || mask.height < area.getBottom() * factor)
        return result;

    // A fully covered block becomes 1. With factor 2 the divisor is 1020, so two full and two
    // empty samples give 510 / 1020 = 0.5.
    const float divisor = 255.0f * (float) (factor * factor);
    const int width = area.getWidth();

    forEachRowBand (0, area.getHeight(), width * factor * factor, [&] (int firstRow, int endRow)
    {
        std::vector<int> sums ((size_t) width);
        int* const sum = sums.data();

        for (int y = firstRow; y < endRow; ++y)
        {
            // The sums belong to one output row, and factor mask rows are added to them before
            // they are divided.
            std::fill (sums.begin(), sums.end(), 0);

            for (int sy = 0; sy < factor; ++sy)
            {
                const std::uint8_t* const in = mask.pixels + (size_t) ((area.getY() + y) * factor + sy) * (size_t) mask.width
                                                   + (size_t) (area.getX() * factor);

                // The render's factors spelt out, so each inner loop has a fixed stride.
                if (factor == 1)
                    addBlockRow<1> (sum, in, width);
                else if (factor == 2)
                    addBlockRow<2> (sum, in, width);
                else if (factor == 3)
                    addBlockRow<3> (sum, in, width);
                else
                    for (int x = 0; x < width; ++x)
                        for (int sx = 0; sx < factor; ++sx)
                            sum[x] += in[x * factor + sx];
            }

            float* const out = result.data() + (size_t) y * (size_t) width;

            for (int x = 0; x < width; ++x)
                out[x] = (float) sum[x] / divisor;
        }
    });

    return result;
}

void boxBlur (std::vector<float>& map, int width, int height, int radius)
{
    // A radius below 1 or a map that does not match its size leaves the map unchanged.
    if (radius < 1 || width < 1 || height < 1 || map.size() != (size_t) width * (size_t) height)
        return;

    // Small radii sum each window afresh; from 5 upwards the running sums below cost the same for
    // every radius.
    switch (radius)
    {
        case 1: boxBlurDirect<1> (map, width, height); return;
        case 2: boxBlurDirect<2> (map, width, height); return;
        case 3: boxBlurDirect<3> (map, width, height); return;
        case 4: boxBlurDirect<4> (map, width, height); return;
        default: break;
    }

    std::vector<float> across (map.size());

    for (int pass = 0; pass < 3; ++pass)
    {
        // Along the rows, eight rows in step: each row's running sum is a chain of dependent additions, and
        // eight chains side by side keep the processor busy where one would wait on each addition.
        forEachRowBand (0, height, width, [&] (int firstRow, int endRow)
        {
            constexpr int group = 8;
            // The sums are kept in double because a running sum adds and subtracts along the whole
            // row, and its rounding errors carry on to the end.
            const double count = 2.0 * radius + 1.0;

            for (int y0 = firstRow; y0 < endRow; y0 += group)
            {
                // The last group of a band may have fewer than eight rows.
                const int rows = std::min (group, endRow - y0);
                const float* in[group];
                float* out[group];
                double sums[group];

                for (int j = 0; j < rows; ++j)
                {
                    in[j] = map.data() + (size_t) (y0 + j) * (size_t) width;
                    out[j] = across.data() + (size_t) (y0 + j) * (size_t) width;
                    sums[j] = firstWindowSum (in[j], 1, width, radius);
                }

                for (int i = 0; i < width; ++i)
                {
                    // Both ends are clamped, so the border sample repeats as in the first window.
                    // In a row 10 wide with radius 5, pixel 0 hands over by adding sample 6 and
                    // dropping sample 0; pixel 7 adds sample 9 and drops sample 2.
                    const int entering = std::min (i + radius + 1, width - 1);
                    const int leaving = std::max (i - radius, 0);

                    for (int j = 0; j < rows; ++j)
                    {
                        // The mean is written before the sum moves on, since sums[j] holds the
                        // window around i at this point.
                        out[j][i] = (float) (sums[j] / count);
                        sums[j] += (double) in[j][entering] - (double) in[j][leaving];
                    }
                }
            }
        });

        // Down the columns, a band of neighbouring columns at a time so that rows are read in order.
        forEachRowBand (0, width, height, [&] (int firstColumn, int endColumn)
        {
            const int columns = endColumn - firstColumn;
            const double count = 2.0 * radius + 1.0;
            // One running sum for each column of the band lets all of them advance together, row
            // by row.
            std::vector<double> sums ((size_t) columns);

            for (int i = 0; i < columns; ++i)
                sums[(size_t) i] = firstWindowSum (across.data() + firstColumn + i, (size_t) width, height, radius);

            for (int y = 0; y < height; ++y)
            {
                const auto* entering = across.data() + (size_t) std::min (y + radius + 1, height - 1) * (size_t) width + firstColumn;
                const auto* leaving = across.data() + (size_t) std::max (y - radius, 0) * (size_t) width + firstColumn;
                auto* out = map.data() + (size_t) y * (size_t) width + firstColumn;

                for (int i = 0; i < columns; ++i)
                {
                    out[i] = (float) (sums[(size_t) i] / count);
                    sums[(size_t) i] += (double) entering[i] - (double) leaving[i];
                }
            }
        }, 1 << 14);
    }
}

std::vector<float> moveMap (const std::vector<float>& map, int width, int height, float dx, float dy)
{
    const juce::Rectangle<int> whole (0, 0, std::max (width, 0), std::max (height, 0));
    return moveMap (map, whole, whole, dx, dy);
}

std::vector<float> moveMap (const std::vector<float>& map, juce::Rectangle<int> mapArea,
                            juce::Rectangle<int> resultArea, float dx, float dy)
{
    std::vector<float> result ((size_t) std::max (resultArea.getWidth(), 0) * (size_t) std::max (resultArea.getHeight(), 0));

    // A map that does not match its area gives a result of zeros in the size asked for.
    if (result.empty() || map.size() != (size_t) mapArea.getWidth() * (size_t) mapArea.getHeight())
        return result;

    // The two areas may lie apart, so the limit comes from both far edges and not from the map's
    // width alone.
    const BilinearMove move (limitMove (dx, mapArea.getRight() + resultArea.getRight()),
                             limitMove (dy, mapArea.getBottom() + resultArea.getBottom()));
    const int mapWidth = mapArea.getWidth();

    // In the map's own coordinates, a result pixel x reads the map's columns x + shift and x + shift + 1.
    const int shiftX = resultArea.getX() + move.offsetX - mapArea.getX();
    // Both areas are given in the same picture coordinates. With the result starting at 40, the
    // map at 30 and a move of 5 down, the shift is 40 - 5 - 30 = 5: result row 0 is picture row 40
    // and reads map row 5, picture row 35.
    const int shiftY = resultArea.getY() + move.offsetY - mapArea.getY();

    forEachRowBand (0, resultArea.getHeight(), resultArea.getWidth(), [&] (int firstRow, int endRow)
    {
        for (int y = firstRow; y < endRow; ++y)
        {
            const float* const row0 = rowOrNull (map.data(), mapWidth, mapArea.getHeight(), y + shiftY);
            const float* const row1 = rowOrNull (map.data(), mapWidth, mapArea.getHeight(), y + shiftY + 1);
            float* const out = result.data() + (size_t) y * (size_t) resultArea.getWidth();

            auto at = [mapWidth] (const float* row, int x) { return row != nullptr && x >= 0 && x < mapWidth ? row[x] : 0.0f; };
            auto sampleChecked = [&] (int x)
            {
                const int sx = x + shiftX;
                return move.blend (at (row0, sx), at (row0, sx + 1), at (row1, sx), at (row1, sx + 1));
            };

            // Inside [first, end) both rows and both columns exist.
            const int resultWidth = resultArea.getWidth();
            // When a row is missing, first becomes the full width, so the checked loop does the
            // whole row and the other two run empty.
            const int first = row0 != nullptr && row1 != nullptr ? juce::jlimit (0, resultWidth, -shiftX) : resultWidth;
            const int end = juce::jlimit (first, resultWidth, mapWidth - 1 - shiftX);

            for (int x = 0; x < first; ++x)
                out[x] = sampleChecked (x);

            for (int x = first; x < end; ++x)
            {
                const int sx = x + shiftX;
                out[x] = move.blend (row0[sx], row0[sx + 1], row1[sx], row1[sx + 1]);
            }

            for (int x = end; x < resultWidth; ++x)
                out[x] = sampleChecked (x);
        }
    });

    return result;
}

//==============================================================================
namespace PlainRaster
{
    // Compares each pixel with each seed, so the time grows with the square of the pixel count.
    // Seeds follow the same rule of 128 or more as the fast transform.
    std::vector<float> distanceTransform (const SxImageAlphaByte& mask)
    {
        // Pixels keep this starting value when the mask has no seed at all.
        std::vector<float> result (mask.getNumBytes(), noSeedDistance);

        for (int y = 0; y < mask.height; ++y)
        {
            for (int x = 0; x < mask.width; ++x)
            {
                long long best = -1;

                for (int sy = 0; sy < mask.height; ++sy)
                {
                    for (int sx = 0; sx < mask.width; ++sx)
                    {
                        if (mask.pixels[(size_t) sy * (size_t) mask.width + (size_t) sx] < 128)
                            continue;

                        // Squared distances are compared in whole numbers, so the root is taken
                        // only once for each pixel.
                        const long long d = (long long) (sx - x) * (sx - x) + (long long) (sy - y) * (sy - y);

                        if (best < 0 || d < best)
                            best = d;
                    }
                }

                if (best >= 0)
                    result[(size_t) y * (size_t) mask.width + (size_t) x] = (float) std::sqrt ((double) best);
            }
        }

        return result;
    }

    // Takes one moved sample through a reader that answers for any position, so the border rule
    // lies in at and not here. The weights are worked out again at each call, and the move is used
    // as given, without limitMove.
    template <typename Sample>
    float sampleMoved (Sample&& at, int x, int y, float dx, float dy)
    {
        const BilinearMove move (dx, dy);
        const int sx = x + move.offsetX, sy = y + move.offsetY;
        return move.blend (at (sx, sy), at (sx + 1, sy), at (sx, sy + 1), at (sx + 1, sy + 1));
    }

    // The destination must already have the source's size, and must be a different mask, since
    // pixels are read after others have been written.
    void moveMask (const SxImageAlphaByte& source, SxImageAlphaByte& destination, float dx, float dy)
    {
        auto at = [&source] (int x, int y) -> float
        {
            return x >= 0 && y >= 0 && x < source.width && y < source.height
                       ? (float) source.pixels[(size_t) y * (size_t) source.width + (size_t) x] : 0.0f;
        };

        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x)
                destination.pixels[(size_t) y * (size_t) source.width + (size_t) x] = roundToByte (sampleMoved (at, x, y, dx, dy));
    }

    // Sizes are not checked here: the mask must have at least outWidth * factor columns and
    // outHeight * factor rows.
    std::vector<float> downsampleCoverage (const SxImageAlphaByte& mask, int outWidth, int outHeight, int factor)
    {
        std::vector<float> result ((size_t) outWidth * (size_t) outHeight);

        for (int y = 0; y < outHeight; ++y)
        {
            for (int x = 0; x < outWidth; ++x)
            {
                int sum = 0;

                for (int sy = 0; sy < factor; ++sy)
                    for (int sx = 0; sx < factor; ++sx)
                        sum += mask.pixels[(size_t) (y * factor + sy) * (size_t) mask.width + (size_t) (x * factor + sx)];

                result[(size_t) y * (size_t) outWidth + (size_t) x] = (float) sum / (255.0f * (float) (factor * factor));
            }
        }

        return result;
    }

    void boxBlur (std::vector<float>& map, int width, int height, int radius)
    {
        if (radius < 1)
            return;

        // Averages the 2 * radius + 1 samples around i, with positions past an end repeating the
        // end sample: radius 2 at i = 0 takes 0, 0, 0, 1, 2. The reader at turns a position along
        // the line into a map value, so one function serves rows and columns.
        auto mean = [radius] (auto&& at, int i, int length)
        {
            double sum = 0.0;

            for (int k = i - radius; k <= i + radius; ++k)
                sum += at (juce::jlimit (0, length - 1, k));

            return (float) (sum / (2.0 * radius + 1.0));
        };

        std::vector<float> across (map.size());

        for (int pass = 0; pass < 3; ++pass)
        {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    across[(size_t) y * (size_t) width + (size_t) x]
                        = mean ([&] (int k) { return map[(size_t) y * (size_t) width + (size_t) k]; }, x, width);

            // The columns are averaged from across and not from map, because map is overwritten
            // while later pixels still need the earlier values.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    map[(size_t) y * (size_t) width + (size_t) x]
                        = mean ([&] (int k) { return across[(size_t) k * (size_t) width + (size_t) x]; }, y, height);
        }
    }

    std::vector<float> moveMap (const std::vector<float>& map, int width, int height, float dx, float dy)
    {
        std::vector<float> result (map.size());

        // Positions outside the map read as 0, the rule the fast version applies too.
        auto at = [&] (int x, int y) -> float
        {
            return x >= 0 && y >= 0 && x < width && y < height ? map[(size_t) y * (size_t) width + (size_t) x] : 0.0f;
        };

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                result[(size_t) y * (size_t) width + (size_t) x] = sampleMoved (at, x, y, dx, dy);

        return result;
    }
}

} // namespace QuilTextArt
