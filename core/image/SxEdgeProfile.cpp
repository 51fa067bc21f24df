#include "core/image/SxEdgeProfile.h"

#include "core/image/SxBevelCallback.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxParabolaEnvelope.h"
#include "core/image/SxParallelRows.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

// How the growth is found without searching a (2r + 1)^2 window per pixel.
//
// The cone value of an edge pixel at (dx, dy) from a pixel is K = trunc((1 - sqrt(D / r^2)) x 255) with
// D = a^2 + b^2, a = |dx| - 0.5 (0 for dx = 0), b likewise: K only falls as D grows, so the largest K is the
// one of the smallest D, and D beyond r^2 gives 0 (which also covers the window's edges).
//
// 1. Per column, the row of the nearest edge at or above the current row and the nearest below it within
//    reach are carried from row to row; only the columns with an edge in the current row, and those with an
//    edge entering the reach from below, need work.
// 2. Per row, each column c with an edge in reach contributes 4D = (2x - centre)^2 + G(c) to pixel x, with
//    G from its nearest |dy| and the centre 2c + 1 when c lies left of x, 2c - 1 when it lies right (the
//    half-pixel shift of a). Taking each formula over all columns only overestimates for the columns on the
//    wrong side, so the smallest 4D is the minimum of two lower envelopes of parabolas and G(x) itself; the
//    envelopes cost O(columns) per row and are walked left to right.
// 3. Pixels with no edge column within r, or whose own value is 255, need no search.
// Every quantity is an integer (4D) until the final kernel step, which is the same double computation as
// the cone's definition, so the result is exactly that of the full window search. Rows depend only on the
// edge map, so bands of rows run on all cores.

namespace
{
    constexpr int noRow = INT_MIN / 2;

    bool isInside (std::uint8_t value, bool inverted) noexcept
    {
        return inverted ? value <= 127 : value >= 128;
    }

    template <bool inverted>
    void markEdges (std::uint8_t* out, const std::uint8_t* above, const std::uint8_t* current,
                    const std::uint8_t* below, int length) noexcept
    {
        // A column is "closed" when its three pixels are all inside; a pixel is an edge when it is inside
        // and a column next to it (or its own) is not closed.
        const auto closed = [&] (int i)
        {
            return isInside (above[i], inverted) && isInside (current[i], inverted) && isInside (below[i], inverted);
        };

        bool leftClosed = true;   // no column left of the first one
        bool hereClosed = length > 0 && closed (0);

        for (int i = 0; i < length; ++i)
        {
            const bool rightClosed = i + 1 < length ? closed (i + 1) : true;
            const bool edge = isInside (current[i], inverted) && ! (leftClosed && hereClosed && rightClosed);
            out[i] = edge ? 255 : 0;
            leftClosed = hereClosed;
            hereClosed = rightClosed;
        }
    }

    struct GrowthJob
    {
        const std::uint8_t* source;
        std::uint8_t* destination;
        const std::uint8_t* edges;       // 255 where the working mask has an edge pixel
        int width, height;
        int reachX, reachY;              // min (radius, width - 1), min (radius, height - 1)
        double radiusSquared;
        bool outward;
        const SxBevelCallback* profile;
    };

    /** The cone value for 4D, as the cone's definition computes it from a and b. */
    int getConeValue (long long fourD, double radiusSquared) noexcept
    {
        const double q = ((double) fourD * 0.25) / radiusSquared;
        return q < 1.0 ? (int) ((1.0 - std::sqrt (q)) * 255.0) : 0;
    }

    int findFirstEdgeRow (const GrowthJob& job, int column, int firstRow, int lastRow) noexcept
    {
        for (int y = firstRow; y <= lastRow; ++y)
            if (job.edges[(size_t) y * (size_t) job.width + (size_t) column] != 0)
                return y;

        return noRow;
    }

    template <typename Visit>
    void forEachEdgeColumn (const GrowthJob& job, int row, Visit&& visit)
    {
        const std::uint8_t* edgeRow = job.edges + (size_t) row * (size_t) job.width;
        int x = 0;

        for (; x + 8 <= job.width; x += 8)
        {
            std::uint64_t word;
            std::memcpy (&word, edgeRow + x, sizeof (word));

            if (word != 0)
                for (int i = 0; i < 8; ++i)
                    if (edgeRow[x + i] != 0)
                        visit (x + i);
        }

        for (; x < job.width; ++x)
            if (edgeRow[x] != 0)
                visit (x);
    }

    void growRows (const GrowthJob& job, int firstRow, int endRow)
    {
        const int width = job.width;

        std::vector<int> nearestAbove ((size_t) width, noRow);   // last edge row <= y
        std::vector<int> nearestBelow ((size_t) width, noRow);   // first edge row in (y, y + reachY]
        std::vector<int> columns ((size_t) width);                // columns with an edge in reach, ascending
        std::vector<long long> columnOffset ((size_t) width);     // G of each column, -1 without an edge
        SxParabolaEnvelope fromLeft, fromRight;
        fromLeft.reserve (width);
        fromRight.reserve (width);

        // The state of the band's first row, gathered row by row.
        for (int y = std::max (0, firstRow - job.reachY); y <= firstRow; ++y)
            forEachEdgeColumn (job, y, [&] (int c) { nearestAbove[(size_t) c] = y; });

        for (int y = std::min (job.height - 1, firstRow + job.reachY); y > firstRow; --y)
            forEachEdgeColumn (job, y, [&] (int c) { nearestBelow[(size_t) c] = y; });

        for (int y = firstRow; y < endRow; ++y)
        {
            if (y > firstRow)
            {
                const int lastInReach = std::min (job.height - 1, y + job.reachY);

                forEachEdgeColumn (job, y, [&] (int c)
                {
                    nearestAbove[(size_t) c] = y;
                    nearestBelow[(size_t) c] = findFirstEdgeRow (job, c, y + 1, lastInReach);
                });

                if (job.reachY > 0 && y + job.reachY < job.height)
                    forEachEdgeColumn (job, y + job.reachY, [&] (int c)
                    {
                        if (nearestBelow[(size_t) c] == noRow)
                            nearestBelow[(size_t) c] = y + job.reachY;
                    });
            }

            // The columns with an edge in reach and the |dy| of their nearest edge.
            int numColumns = 0;

            for (int c = 0; c < width; ++c)
            {
                int distance = INT_MAX;

                if (nearestAbove[(size_t) c] != noRow && y - nearestAbove[(size_t) c] <= job.reachY)
                    distance = y - nearestAbove[(size_t) c];

                if (nearestBelow[(size_t) c] != noRow)
                    distance = std::min (distance, nearestBelow[(size_t) c] - y);

                if (distance == INT_MAX)
                {
                    columnOffset[(size_t) c] = -1;
                    continue;
                }

                const long long b2 = distance == 0 ? 0 : 2LL * distance - 1;
                columnOffset[(size_t) c] = b2 * b2;
                columns[(size_t) numColumns++] = c;
            }

            fromLeft.clear();
            fromRight.clear();

            for (int i = 0; i < numColumns; ++i)
            {
                const int c = columns[(size_t) i];
                fromLeft.add (2LL * c + 1, columnOffset[(size_t) c]);
                fromRight.add (2LL * c - 1, columnOffset[(size_t) c]);
            }

            const std::uint8_t* sourceRow = job.source + (size_t) y * (size_t) width;
            std::uint8_t* destinationRow = job.destination + (size_t) y * (size_t) width;
            int nextColumn = 0;

            for (int x = 0; x < width; ++x)
            {
                int value = job.outward ? sourceRow[x] : 255 - sourceRow[x];

                if (value < 255 && numColumns > 0)
                {
                    while (nextColumn < numColumns && columns[(size_t) nextColumn] < x - job.reachX)
                        ++nextColumn;

                    if (nextColumn < numColumns && columns[(size_t) nextColumn] <= x + job.reachX)
                    {
                        const long long at = 2LL * x;
                        long long fourD = std::min (fromLeft.evaluate (at), fromRight.evaluate (at));

                        if (columnOffset[(size_t) x] >= 0)
                            fourD = std::min (fourD, columnOffset[(size_t) x]);

                        value = std::max (value, getConeValue (fourD, job.radiusSquared));
                    }
                }

                if (job.profile != nullptr)
                {
                    const float height = job.profile->getBevelHeight ((float) value / 255.0f, (float) x, (float) y, 1.0f);
                    value = height > 0.0f ? (int) (std::min (height, 1.0f) * 255.0f) : 0;
                }

                destinationRow[x] = (std::uint8_t) (job.outward ? value : 255 - value);
            }
        }
    }
}

//==============================================================================
void markEdgeRow (std::uint8_t* out, const std::uint8_t* above, const std::uint8_t* current,
                  const std::uint8_t* below, int length) noexcept
{
    markEdges<false> (out, above, current, below, length);
}

void applyEdgeProfile (const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius, bool outward,
                       const SxBevelCallback* profile, std::uint8_t /*threshold: the edge level is 128*/)
{
    const int width = source.width;
    const int height = source.height;

    if (destination.width != width || destination.height != height || source.pixels == nullptr
         || destination.pixels == nullptr)
        return;

    if (radius < 1)
    {
        if (&source != &destination)
            std::memcpy (destination.pixels, source.pixels, source.getNumBytes());

        return;
    }

    // The whole edge map first: the destination may be the source, and bands read edges of rows around them.
    std::vector<std::uint8_t> edges (source.getNumBytes());

    forEachRowBand (0, height, width, [&] (int firstRow, int endRow)
    {
        for (int y = firstRow; y < endRow; ++y)
        {
            const std::uint8_t* current = source.pixels + (size_t) y * (size_t) width;
            const std::uint8_t* above = y > 0 ? current - width : current;
            const std::uint8_t* below = y < height - 1 ? current + width : current;
            std::uint8_t* out = edges.data() + (size_t) y * (size_t) width;

            if (outward)
                markEdges<false> (out, above, current, below, width);
            else
                markEdges<true> (out, above, current, below, width);
        }
    });

    GrowthJob job;
    job.source = source.pixels;
    job.destination = destination.pixels;
    job.edges = edges.data();
    job.width = width;
    job.height = height;
    job.reachX = std::min (radius, width - 1);
    job.reachY = std::min (radius, height - 1);
    job.radiusSquared = (double) radius * (double) radius;
    job.outward = outward;
    job.profile = profile;

    // Each band gathers its first row's state from the 2 reachY + 1 edge rows around it, a cheap scan next
    // to the work of a row, so a band of an eighth of that many rows is still worth its own thread. A pixel
    // costs an envelope lookup and the profile's call, so small masks (an outlined shape) are split too.
    const long long minimumBandPixels = std::max<long long> (1 << 13, (long long) width * (2LL * job.reachY + 1) / 8);

    forEachRowBand (0, height, width, [&job] (int firstRow, int endRow) { growRows (job, firstRow, endRow); },
                    minimumBandPixels);
}
