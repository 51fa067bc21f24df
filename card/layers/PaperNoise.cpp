/*
 * Grows a grey relief from coarse to fine: each grid of hashed values is refined to twice the
 * resolution and given noise of its own, and the finest grid is then sampled at every pixel.
 * generatePaperNoise sizes the grids from the finest up, fills them from the coarsest down, then
 * runs RowEvaluator over the pixels twice, first for mean and spread, then for the bytes. The
 * bands of rows share data that is finished before they read it, and each band writes to its own
 * rows. The four-wide kernels keep the plain loops' order of operations, so either path can serve.
 */
#include "card/layers/PaperNoise.h"

#include "core/image/SxParallelRows.h"
#include "core/image/SxVectorPaths.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
    // Indexed by level, finest first. Cells of level 1 weigh most; the weights fall off towards
    // the coarse levels, which only tint the large areas.
    constexpr double baseWeights[paperNoiseLevels] = { 0.5, 1.0, 0.9, 0.6, 0.4, 0.25, 0.15, 0.1 };

    /** Blotches are this many texture units across. */
    constexpr double blotchSize = 24.0;

    // Doubles with each level: 0.15 units at level 0, 0.3 at level 1, 1.2 at level 3 and 19.2 at
    // level 7.
    double cellSize (int level) noexcept                { return 0.15 * (double) (1 << level); }

    /** The level's weight: none below 0.75 pixel per cell, full from one pixel per cell, smooth between. */
    double levelWeight (int level, double unitsPerPixel) noexcept
    {
        // A cell 0.875 pixel wide gives a = (0.875 - 0.75) x 4 = 0.5 and so half the base weight.
        // The smooth fade lets a level come in gradually as the picture grows, instead of
        // appearing at one size.
        const double a = std::clamp ((cellSize (level) / unitsPerPixel - 0.75) * 4.0, 0.0, 1.0);
        return baseWeights[level] * a * a * (3.0 - 2.0 * a);
    }

    // Every step can be undone (xor with a shifted copy, multiplication by an odd number modulo
    // 2^32), so different inputs give different results. Unsigned overflow wraps by definition,
    // which the multiplications rely on.
    std::uint32_t fmix (std::uint32_t h) noexcept
    {
        h ^= h >> 16;
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
        return h;
    }

    /** The sum of the two 16-bit halves scaled by 65537 / 2^32: triangular in -1 .. 1. */
    float hashValue (std::uint32_t h) noexcept
    {
        // Halves that add up to 0 give -1, to 65535 about 0 and to 131070 about 1.
        return (float) ((h >> 16) + (h & 0xFFFFu)) * 1.5259022e-5f - 1.0f;
    }

    // Rounds towards minus infinity: -1 and -2 give -1, -3 gives -2. Plain division would turn -1
    // / 2 into 0 and attach the cells left of and above the origin to the wrong coarse cell.
    int floorDiv2 (int v) noexcept                      { return v >= 0 ? v / 2 : -((1 - v) / 2); }

    // Its slope is zero at 0 and at 1, so neighbouring blotches meet without a visible crease.
    float smoothstep (double fraction) noexcept
    {
        const float s = std::clamp ((float) fraction, 0.0f, 1.0f);
        return s * s * (3.0f - 2.0f * s);
    }

    /** Cubic B-spline weights of fraction f and the weights of its derivative. */
    void splineWeights (float f, float b[4], float d[4]) noexcept
    {
        // The four b add up to 1 and the four d to 0, so a flat surface keeps its height and has
        // no slope. At f = 0, b is 1/6, 4/6, 1/6, 0 and d is -1/2, 0, 1/2, 0.
        const float g = 1.0f - f;
        const float f2 = f * f;
        const float f3 = f2 * f;
        b[0] = g * g * g / 6.0f;
        b[1] = (3.0f * f3 - 6.0f * f2 + 4.0f) / 6.0f;
        b[2] = (-3.0f * f3 + 3.0f * f2 + 3.0f * f + 1.0f) / 6.0f;
        b[3] = f3 / 6.0f;
        d[0] = -(g * g) / 2.0f;
        d[1] = (3.0f * f2 - 4.0f * f) / 2.0f;
        d[2] = (-3.0f * f2 + 2.0f * f + 1.0f) / 2.0f;
        d[3] = f2 / 2.0f;
    }

    /** One refinement step along a line: fine coordinate e from the coarse line whose first cell has
        coordinate coarseOrigin, reading every stride-th value.
    */
    float refine (const float* coarse, int stride, int coarseOrigin, int e) noexcept
    {
        // Coarse cell c lies at fine coordinate 2c, so e = 4 and e = 5 both start from cell 2;
        // subtracting the origin turns the cell into an index. Cell q + 1 is read for even e too,
        // so it must exist in both cases.
        const int q = floorDiv2 (e) - coarseOrigin;
        const float here = coarse[q * stride];
        const float next = coarse[(q + 1) * stride];

        // An odd coordinate lies midway between two coarse cells: e = 5 is the mean of cells 2 and
        // 3. The bit test holds for negative e as well, as in two's complement the lowest bit
        // still tells odd from even.
        if ((e & 1) != 0)
            return (here + next) / 2.0f;

        // An even coordinate lies on a coarse cell and is smoothed by its neighbours: e = 4 takes
        // 6/8 of cell 2 and 1/8 each of cells 1 and 3.
        const float previous = coarse[(q - 1) * stride];
        return (previous + 6.0f * here + next) / 8.0f;
    }

    /** Adds the level's weighted noise to every cell of its grid, in bands of rows. */
    void addLevelNoise (NoiseGrid& grid, std::uint32_t key, float weight, bool fourWide)
    {
        if (weight == 0.0f)   // adding 0 x noise changes no value
            return;

        forEachRowBand (0, grid.height, grid.width, [&] (int firstRow, int endRow)
        {
            // A cell's noise is hashed from its own coordinates rather than drawn from a running
            // sequence, so the bands may run in any order and the result is the same.
            for (int row = firstRow; row < endRow; ++row)
            {
                float* values = grid.values.data() + (size_t) row * (size_t) grid.width;

                if (fourWide)
                    PaperNoiseKernels::addNoiseRowFourWide (values, grid.width, key, grid.originX, grid.originY + row, weight);
                else
                    PaperNoiseKernels::addNoiseRowScalar (values, grid.width, key, grid.originX, grid.originY + row, weight);
            }
        });
    }

    /** The coarse grid refined along its rows: one row per coarse row, fine.width wide. */
    std::vector<float> refineRows (const NoiseGrid& coarse, const NoiseGrid& fine)
    {
        // Already fine in width but still coarse in height. All coarse rows are kept, the margin
        // included, because the column pass reads the rows above and below.
        std::vector<float> rows ((size_t) fine.width * (size_t) coarse.height);

        forEachRowBand (0, coarse.height, fine.width, [&] (int firstRow, int endRow)
        {
            for (int row = firstRow; row < endRow; ++row)
            {
                const float* source = coarse.values.data() + (size_t) row * (size_t) coarse.width;
                float* destination = rows.data() + (size_t) row * (size_t) fine.width;

                for (int column = 0; column < fine.width; ++column)
                    destination[column] = refine (source, 1, coarse.originX, fine.originX + column);
            }
        });

        return rows;
    }

    /** Per picture column: the four grid columns' first index, their spline and derivative weights, and
        the blotch column with its blend factor.
    */
    struct ColumnWeights
    {
        // An index into a grid row, with the grid's origin already subtracted.
        std::vector<int> firstCell;
        std::vector<float> b, d;          // four a column
        std::vector<int> blotchColumn;
        std::vector<float> blotchBlend;
    };

    // These values depend on x alone, so they are worked out once and serve every row. Pixels are
    // sampled at their centres. At position 10.3 the cells 9 to 12 are used with fraction 0.3;
    // with a grid origin of -2 the first index is 10 - 1 + 2 = 11.
    ColumnWeights makeColumnWeights (int width, double upp, double cell, int gridOriginX)
    {
        ColumnWeights columns;
        columns.firstCell.resize ((size_t) width);
        columns.b.resize ((size_t) width * 4);
        columns.d.resize ((size_t) width * 4);
        columns.blotchColumn.resize ((size_t) width);
        columns.blotchBlend.resize ((size_t) width);

        for (int x = 0; x < width; ++x)
        {
            const double position = (x + 0.5) * upp / cell;
            const double i = std::floor (position);
            columns.firstCell[(size_t) x] = (int) i - 1 - gridOriginX;
            splineWeights ((float) (position - i), &columns.b[(size_t) x * 4], &columns.d[(size_t) x * 4]);

            const double blotch = (x + 0.5) * upp / blotchSize;
            const double bx = std::floor (blotch);
            columns.blotchColumn[(size_t) x] = (int) bx;
            columns.blotchBlend[(size_t) x] = smoothstep (blotch - bx);
        }

        return columns;
    }

    /** Steps 5 and 6: the grey values of one picture row from the finest level, the column weights and the
        blotches. Read-only once made, so any number of bands share it, each with its own scratch.
    */
    class RowEvaluator
    {
    public:
        RowEvaluator (const NoiseGrid& finestGrid, ColumnWeights columnWeights, double unitsPerPixel, double cellSize,
                      std::uint32_t blotchKeyToUse, int blotchColumnCount, bool useFourWide)
            : grid (finestGrid), columns (std::move (columnWeights)), upp (unitsPerPixel), cell (cellSize),
              relief ((float) (-0.6 / cellSize)), blotchKey (blotchKeyToUse), blotchColumns (blotchColumnCount),
              fourWide (useFourWide)
        {
        }

        /** The buffers of one band: the row's grey values and the per-row sums. */
        struct Scratch
        {
            // a and bv have one entry per grid column and blot one per blotch column; only values
            // has one per pixel. evaluate takes the picture's width from the size of values.
            Scratch (const RowEvaluator& rows, int width)
                : values ((size_t) width), a ((size_t) rows.grid.width), bv ((size_t) rows.grid.width),
                  blot ((size_t) rows.blotchColumns)
            {
            }

            std::vector<float> values, a, bv, blot;
        };

        // Works in two stages: the four grid rows around y are first summed down each grid column,
        // then each pixel combines four of those sums. A pixel thus costs two sums of four
        // products instead of visiting all sixteen cells around it.
        void evaluate (int y, Scratch& scratch) const
        {
            const double position = (y + 0.5) * upp / cell;
            const double j = std::floor (position);
            float b[4], d[4];
            splineWeights ((float) (position - j), b, d);

            // Not negative: j is at least 0 and the finest grid starts at row -2, so the smallest
            // index is 0 - 1 + 2 = 1. The four rows are j - 1 to j + 2.
            const size_t firstRowIndex = (size_t) ((int) j - 1 - grid.originY);
            const size_t stride = (size_t) grid.width;
            const float* const gridRows[4] = { &grid.values[firstRowIndex * stride], &grid.values[(firstRowIndex + 1) * stride],
                                               &grid.values[(firstRowIndex + 2) * stride], &grid.values[(firstRowIndex + 3) * stride] };
            float* a = scratch.a.data();
            float* bv = scratch.bv.data();

            if (fourWide)
                PaperNoiseKernels::verticalSumsFourWide (gridRows, b, d, relief, a, bv, grid.width);
            else
                PaperNoiseKernels::verticalSumsScalar (gridRows, b, d, relief, a, bv, grid.width);

            const double blotchPosition = (y + 0.5) * upp / blotchSize;
            const double by = std::floor (blotchPosition);
            const float fy = smoothstep (blotchPosition - by);
            float* blot = scratch.blot.data();

            // The vertical blend is the same for the whole row, so it is done once per blotch
            // column and the pixel loop only blends sideways.
            for (int c = 0; c < blotchColumns; ++c)
                blot[c] = PaperNoiseKernels::noise (blotchKey, c, (int) by) * (1.0f - fy)
                        + PaperNoiseKernels::noise (blotchKey, c, (int) by + 1) * fy;

            float* out = scratch.values.data();
            const int width = (int) scratch.values.size();

            for (int x = 0; x < width; ++x)
            {
                const float* bx = &columns.b[(size_t) x * 4];
                const float* dx = &columns.d[(size_t) x * 4];
                const float* ax = a + columns.firstCell[(size_t) x];
                const float* vx = bv + columns.firstCell[(size_t) x];
                const float fx = columns.blotchBlend[(size_t) x];
                const int c = columns.blotchColumn[(size_t) x];

                // a already holds 0.45 of the height plus the slope down the columns; bv holds the
                // height scaled by relief, so the derivative weights turn it into the slope along
                // the row.
                const float smooth = bx[0] * ax[0] + bx[1] * ax[1] + bx[2] * ax[2] + bx[3] * ax[3];
                const float slope = dx[0] * vx[0] + dx[1] * vx[1] + dx[2] * vx[2] + dx[3] * vx[3];
                // The blended blotch noise lies in -1 .. 1, so the relief is scaled by 0.6 to 1.4.
                // Column c + 1 is read too, which the extra blotch columns allow for.
                out[x] = (smooth + slope) * (1.0f + 0.4f * ((1.0f - fx) * blot[c] + fx * blot[c + 1]));
            }
        }

    private:
        // Held by reference, so the grid must outlive the evaluator and stay unchanged while bands
        // read it.
        const NoiseGrid& grid;
        const ColumnWeights columns;
        const double upp, cell;
        // The spline's derivative is per cell; dividing by the cell width makes it per texture
        // unit, so slopes keep their strength whichever level is finest. For cells of 0.3 units it
        // is -2. The minus sign brightens places where the surface falls towards higher x or y.
        const float relief;
        const std::uint32_t blotchKey;
        const int blotchColumns;
        const bool fourWide;
    };
}

//==============================================================================
namespace PaperNoiseKernels
{
    // The multipliers are odd, so under one seed different levels have different keys and the same
    // cell gets unrelated noise on each level.
    std::uint32_t levelKey (std::uint32_t seed, int level) noexcept
    {
        return ((std::uint32_t) level * 0x9E3779B9u + seed) * 0xCB1AB31Fu;
    }

    // Negative coordinates wrap to unsigned values by definition, so cells in the margin hash like
    // any others. Each axis has its own multiplier, which keeps cell (1, 2) apart from cell (2,
    // 1).
    float noise (std::uint32_t key, int cx, int cy) noexcept
    {
        return hashValue (fmix (key ^ ((std::uint32_t) cy * 0xD8163841u) ^ ((std::uint32_t) cx * 0x8DA6B343u)));
    }

    void addNoiseRowScalar (float* values, int count, std::uint32_t key, int firstCx, int cy, float weight) noexcept
    {
        for (int n = 0; n < count; ++n)
            values[n] += weight * noise (key, firstCx + n, cy);
    }

    void addNoiseRowFourWide (float* values, int count, std::uint32_t key, int firstCx, int cy, float weight) noexcept
    {
        // The row's part of the hash is the same for all its cells. Xor may be regrouped freely,
        // so folding it in first gives exactly the input that noise forms.
        const std::uint32_t rowKey = key ^ ((std::uint32_t) cy * 0xD8163841u);
        int n = 0;

        for (; n + 4 <= count; n += 4)
        {
            std::uint32_t h[4];
            // Each hash stage finishes all four lanes before the next begins, a shape that a
            // compiler can turn into vector instructions. These steps must stay equal to those of
            // fmix.
            for (int lane = 0; lane < 4; ++lane)
                h[lane] = rowKey ^ ((std::uint32_t) (firstCx + n + lane) * 0x8DA6B343u);
            for (int lane = 0; lane < 4; ++lane) h[lane] ^= h[lane] >> 16;
            for (int lane = 0; lane < 4; ++lane) h[lane] *= 0x85EBCA6Bu;
            for (int lane = 0; lane < 4; ++lane) h[lane] ^= h[lane] >> 13;
            for (int lane = 0; lane < 4; ++lane) h[lane] *= 0xC2B2AE35u;
            for (int lane = 0; lane < 4; ++lane) h[lane] ^= h[lane] >> 16;

            for (int lane = 0; lane < 4; ++lane)
                values[n + lane] += weight * hashValue (h[lane]);
        }

        // The up to three values left over, such as the last 2 of 10. They take key and not
        // rowKey: noise folds in cy itself, and a second xor with it would cancel the first.
        addNoiseRowScalar (values + n, count - n, key, firstCx + n, cy, weight);
    }

    void verticalSumsScalar (const float* const rows[4], const float b[4], const float dw[4], float h,
                             float* a, float* bv, int count) noexcept
    {
        for (int n = 0; n < count; ++n)
        {
            const float v = b[0] * rows[0][n] + b[1] * rows[1][n] + b[2] * rows[2][n] + b[3] * rows[3][n];
            const float d = dw[0] * rows[0][n] + dw[1] * rows[1][n] + dw[2] * rows[2][n] + dw[3] * rows[3][n];
            // The pixel stage still has to weight both sums along x: a with the spline weights, bv
            // with the derivative weights.
            a[n] = 0.45f * v + h * d;
            bv[n] = h * v;
        }
    }

    void verticalSumsFourWide (const float* const rows[4], const float b[4], const float dw[4], float h,
                               float* a, float* bv, int count) noexcept
    {
        int n = 0;
       #if defined (__SSE2__)
        const __m128 b0 = _mm_set1_ps (b[0]), b1 = _mm_set1_ps (b[1]), b2 = _mm_set1_ps (b[2]), b3 = _mm_set1_ps (b[3]);
        const __m128 d0 = _mm_set1_ps (dw[0]), d1 = _mm_set1_ps (dw[1]), d2 = _mm_set1_ps (dw[2]), d3 = _mm_set1_ps (dw[3]);
        const __m128 relief = _mm_set1_ps (h), smooth = _mm_set1_ps (0.45f);

        for (; n + 4 <= count; n += 4)
        {
            // Unaligned loads, since a grid row starts at any multiple of the grid's width.
            const __m128 r0 = _mm_loadu_ps (rows[0] + n), r1 = _mm_loadu_ps (rows[1] + n);
            const __m128 r2 = _mm_loadu_ps (rows[2] + n), r3 = _mm_loadu_ps (rows[3] + n);
            // Added in row order, as the plain loop does.
            const __m128 v = _mm_add_ps (_mm_add_ps (_mm_add_ps (_mm_mul_ps (b0, r0), _mm_mul_ps (b1, r1)),
                                                     _mm_mul_ps (b2, r2)), _mm_mul_ps (b3, r3));
            const __m128 d = _mm_add_ps (_mm_add_ps (_mm_add_ps (_mm_mul_ps (d0, r0), _mm_mul_ps (d1, r1)),
                                                     _mm_mul_ps (d2, r2)), _mm_mul_ps (d3, r3));
            _mm_storeu_ps (a + n, _mm_add_ps (_mm_mul_ps (smooth, v), _mm_mul_ps (relief, d)));
            _mm_storeu_ps (bv + n, _mm_mul_ps (relief, v));
        }
       #endif

        // Takes the remaining columns, or all of them where SSE2 is not available and n is still
        // 0.
        const float* const rest[4] = { rows[0] + n, rows[1] + n, rows[2] + n, rows[3] + n };
        verticalSumsScalar (rest, b, dw, h, a + n, bv + n, count - n);
    }

    void toBytesScalar (const float* v, std::uint8_t* bytes, int count, float mean, float k) noexcept
    {
        for (int n = 0; n < count; ++n)
        {
            // A value equal to the mean becomes 128, and differences from it are stretched by k.
            float x = (v[n] - mean) * k + 128.0f;
            x = x > 0.0f ? x : 0.0f;      // the comparisons of the vector min and max, NaN included
            x = x < 255.0f ? x : 255.0f;
            bytes[n] = (std::uint8_t) std::nearbyint (x);
        }
    }

    void toBytesFourWide (const float* v, std::uint8_t* bytes, int count, float mean, float k) noexcept
    {
        int n = 0;
       #if defined (__SSE2__)
        const __m128 meanLanes = _mm_set1_ps (mean), kLanes = _mm_set1_ps (k), middle = _mm_set1_ps (128.0f);
        const __m128 low = _mm_setzero_ps(), high = _mm_set1_ps (255.0f);

        for (; n + 4 <= count; n += 4)
        {
            __m128 x = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (_mm_loadu_ps (v + n), meanLanes), kLanes), middle);
            // The operand order matters: for NaN these instructions return their second operand,
            // so NaN becomes 0 here as in the plain loop. With the operands of the maximum swapped
            // it would come out as 255.
            x = _mm_min_ps (_mm_max_ps (x, low), high);
            // The conversion rounds in the current mode, nearest with ties to even, as nearbyint does.
            const __m128i words = _mm_packs_epi32 (_mm_cvtps_epi32 (x), _mm_setzero_si128());
            // Both packing steps only narrow, as the values already lie in 0..255. The first lane
            // ends up in the lowest byte, hence the rising shifts.
            const int four = _mm_cvtsi128_si32 (_mm_packus_epi16 (words, words));
            bytes[n] = (std::uint8_t) four;
            bytes[n + 1] = (std::uint8_t) (four >> 8);
            bytes[n + 2] = (std::uint8_t) (four >> 16);
            bytes[n + 3] = (std::uint8_t) (four >> 24);
        }
       #endif

        toBytesScalar (v + n, bytes + n, count - n, mean, k);
    }
}

//==============================================================================
int finestPaperNoiseLevel (double unitsPerPixel) noexcept
{
    // At 0.21 units per pixel, level 0 has cells of 0.71 pixel and no weight, while level 1 has
    // cells of 1.43 pixels and is returned. The coarsest level is not tested, so there is a grid
    // to evaluate even when no level carries weight.
    for (int level = 0; level < paperNoiseLevels - 1; ++level)
        if (levelWeight (level, unitsPerPixel) > 0.0)
            return level;

    return paperNoiseLevels - 1;
}

void upsampleNoiseLevel (const NoiseGrid& coarse, NoiseGrid& fine)
{
    fine.values.resize ((size_t) fine.width * (size_t) fine.height);
    // These rows begin at coarse row coarse.originY and are fine.width wide. That is why the
    // column pass below uses fine.width as stride and coarse.originY as origin.
    const auto rows = refineRows (coarse, fine);

    forEachRowBand (0, fine.height, fine.width, [&] (int firstRow, int endRow)
    {
        for (int row = firstRow; row < endRow; ++row)
        {
            float* values = fine.values.data() + (size_t) row * (size_t) fine.width;

            for (int column = 0; column < fine.width; ++column)
                values[column] = refine (rows.data() + column, fine.width, coarse.originY, fine.originY + row);
        }
    });
}

void generatePaperNoise (std::uint32_t seed, int width, int height, std::uint8_t* firstRow, int rowStride,
                         double sx, double sy)
{
    // A picture without rows or columns has no unit size: nothing to make.
    if (width <= 0 || height <= 0 || firstRow == nullptr)
        return;

    const bool fourWide = sxUseVectorPaths();
    // The one scale serves both axes, while the grids are sized from sx and sy. sx must therefore
    // agree with width x upp, or the columns would reach past the grid.
    const double upp = sy / height;

    // Step 1 and 2: the weights, and the finest level that has one.
    double weights[paperNoiseLevels];
    for (int level = 0; level < paperNoiseLevels; ++level)
        weights[level] = levelWeight (level, upp);

    const int finest = finestPaperNoiseLevel (upp);
    const double cell = cellSize (finest);

    // Step 3: the extents, from the finest level up, each coarser one two cells beyond the refined one.
    NoiseGrid grids[paperNoiseLevels];
    {
        // The spline reads from cell -1 to two cells past the last position, so the finest grid
        // has a cell to spare on either side.
        int originX = -2, originY = -2;
        int lastX = (int) std::ceil (sx / cell) + 2, lastY = (int) std::ceil (sy / cell) + 2;

        for (int level = finest; level < paperNoiseLevels; ++level)
        {
            auto& grid = grids[level];
            grid.originX = originX;
            grid.originY = originY;
            grid.width = lastX - originX + 1;
            grid.height = lastY - originY + 1;
            grid.values.resize ((size_t) grid.width * (size_t) grid.height);

            // refine reads one cell on either side of the halved coordinate, so the coarser grid
            // needs a margin. Origins run -2, -3, -4 and then stay at -4; a last cell of 702 needs
            // cells up to 351 + 2 = 353.
            originX = floorDiv2 (originX) - 2;
            originY = floorDiv2 (originY) - 2;
            lastX = (lastX + 1) / 2 + 2;
            lastY = (lastY + 1) / 2 + 2;
        }
    }

    // Step 4: from the coarsest level down, each refined from the one above and given its own noise.
    for (int level = paperNoiseLevels - 1; level >= finest; --level)
    {
        auto& grid = grids[level];

        if (level < paperNoiseLevels - 1)
        {
            upsampleNoiseLevel (grids[level + 1], grid);
            // Nothing reads the coarser grid again, so its memory is released before the next,
            // larger level is built.
            grids[level + 1] = NoiseGrid();
        }
        else
        {
            std::fill (grid.values.begin(), grid.values.end(), 0.0f);
        }

        // Must follow the refinement, which overwrites the grid's values. The noise added here is
        // in turn smoothed into every finer level.
        addLevelNoise (grid, PaperNoiseKernels::levelKey (seed, level), (float) weights[level], fourWide);
    }

    // Key 31 lies outside the levels 0 to 7, so the blotches share no key with a grid. For 210
    // units there are ceil (8.75) + 3 = 12 blotch columns, and the last pixel reads columns 8 and
    // 9.
    const RowEvaluator rows (grids[finest], makeColumnWeights (width, upp, cell, grids[finest].originX), upp, cell,
                             PaperNoiseKernels::levelKey (seed, 31), (int) std::ceil (sx / blotchSize) + 3, fourWide);

    // Step 7: sum and sum of squares of every row, added in row order, so the statistics do not depend on the
    // bands. The grey values are made again for the bytes rather than kept: a float per pixel of a full-size
    // picture would cost more to allocate and fill than to compute twice.
    std::vector<double> rowSums ((size_t) height), rowSquares ((size_t) height);

    forEachRowBand (0, height, width, [&] (int firstY, int endY)
    {
        RowEvaluator::Scratch scratch (rows, width);

        for (int y = firstY; y < endY; ++y)
        {
            rows.evaluate (y, scratch);
            double sum = 0.0, squares = 0.0;

            for (float v : scratch.values)
            {
                sum += (double) v;
                squares += (double) v * (double) v;
            }

            // Each row has its own entry, so the bands need no lock.
            rowSums[(size_t) y] = sum;
            rowSquares[(size_t) y] = squares;
        }
    });

    double sum = 0.0, squares = 0.0;
    for (int y = 0; y < height; ++y)
    {
        sum += rowSums[(size_t) y];
        squares += rowSquares[(size_t) y];
    }

    // Multiplied as doubles, because the product of two ints could overflow for a very large
    // picture.
    const double count = (double) width * (double) height;
    const double mean = sum / count;
    const double variance = squares / count - mean * mean;
    // Brings the standard deviation to 36.7 grey steps: a deviation of 0.25 gives k = 146.8. The
    // lower bound covers a flat picture, and a variance that rounding has pushed just below 0.
    const float k = (float) (36.7 / std::sqrt (std::max (variance, 1e-12)));

    // Step 8.
    forEachRowBand (0, height, width, [&] (int firstY, int endY)
    {
        RowEvaluator::Scratch scratch (rows, width);

        for (int y = firstY; y < endY; ++y)
        {
            rows.evaluate (y, scratch);
            // The wide product does not overflow for large pictures and allows a negative
            // rowStride. Only width bytes are written in a row, so any padding stays as it was.
            std::uint8_t* bytes = firstRow + (std::ptrdiff_t) y * rowStride;

            if (fourWide)
                PaperNoiseKernels::toBytesFourWide (scratch.values.data(), bytes, width, (float) mean, k);
            else
                PaperNoiseKernels::toBytesScalar (scratch.values.data(), bytes, width, (float) mean, k);
        }
    });
}

std::vector<std::uint8_t> makePaperTextureSteps (float k)
{
    std::vector<std::uint8_t> steps (256 * 256);

    for (int t = 0; t < 256; ++t)
    {
        // Texture byte 128 is neutral and leaves the colour as it is; lower bytes darken and
        // higher ones brighten when k is positive.
        const float step = (float) (t - 128) * k;

        for (int c = 0; c < 256; ++c)
        {
            const float v = (float) c + step;
            // Clamped before the conversion, which drops the fraction. With k = 0.25 and c = 100,
            // t = 130 gives 100.5 and so 100, while t = 126 gives 99.5 and so 99.
            steps[(size_t) (t * 256 + c)] = (std::uint8_t) (v <= 0.0f ? 0 : (v >= 255.0f ? 255 : (int) v));
        }
    }

    return steps;
}
