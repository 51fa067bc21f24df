/*
 * Fits items laid out on one picture size to a picture of other proportions. Everything scales by
 * the smaller of the two ratios, and the length left over along the stretched axis is shared out
 * among the items. Each record gets a Work box in old pixels; rows of a repeated shape are
 * re-spaced first and flagged as moved, which keeps them out of the later steps. The others
 * receive a share from 0 to 1 of the extra length, by their link to an edge or by group. Sizes and
 * positions are written back last, and copies are appended then, so record indices hold
 * throughout.
 */
#include "card/upgrade/ItemLayout.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>

namespace
{
    // Larger than any real hop count, so a plain comparison of two distances favours the side that
    // was reached.
    constexpr int unreachable = std::numeric_limits<int>::max();

    /** A record's place during the pass: its box along the stretched axis A and the cross axis C (old
        pixels), its position (centre) along both, its size factor and whether a re-tiled row placed it.
    */
    struct Work
    {
        // The box encloses the opaque part only, so centreA() can differ from posA when a picture
        // has uneven transparent borders. Tests use the box, while moves change the position and
        // leave the box alone.
        double minA = 0, maxA = 0, minC = 0, maxC = 0;
        double posA = 0, posC = 0;
        double factor = 1.0;
        bool moved = false;

        double lenA() const noexcept     { return maxA - minA; }
        double lenC() const noexcept     { return maxC - minC; }
        double centreA() const noexcept  { return (minA + maxA) * 0.5; }
        double centreC() const noexcept  { return (minC + maxC) * 0.5; }
    };

    // Eases from 0 to 1 with a flat slope at both ends, for x within 0 to 1: 0.25 gives about 0.16
    // and 0.5 gives 0.5.
    double smooth (double x) noexcept    { return x * x * (3.0 - 2.0 * x); }

    /** The axis-aligned box around the opaque part of the turned item, split into the two axes. */
    Work boxOf (const ItemLayoutRecord& r, bool stretchX)
    {
        const double c = std::cos (r.orientation), s = std::sin (r.orientation);
        double minX = std::numeric_limits<double>::max(), maxX = -minX, minY = minX, maxY = -minX;

        // All four corners are turned about the item's centre, as any of them can be the outermost
        // after a rotation. With width 200 and opaque edges at 0.1 and 0.9, the corners lie 80 to
        // either side before turning.
        for (double u : { r.opaqueLeft, r.opaqueRight })
            for (double v : { r.opaqueTop, r.opaqueBottom })
            {
                const double p = (u - 0.5) * r.width, q = (v - 0.5) * r.height;
                const double x = r.centreX + p * c - q * s, y = r.centreY + p * s + q * c;
                minX = std::min (minX, x);  maxX = std::max (maxX, x);
                minY = std::min (minY, y);  maxY = std::max (maxY, y);
            }

        Work w;
        w.minA = stretchX ? minX : minY;  w.maxA = stretchX ? maxX : maxY;
        w.minC = stretchX ? minY : minX;  w.maxC = stretchX ? maxY : maxX;
        w.posA = stretchX ? r.centreX : r.centreY;
        w.posC = stretchX ? r.centreY : r.centreX;
        return w;
    }

    /** Overlapping, or no further apart than the tolerance along both axes. */
    bool touches (const Work& a, const Work& b, double tolerance) noexcept
    {
        // A negative gap is the depth of an overlap. Boxes ending at 100 and starting at 103 have
        // a gap of 3.
        const double gapA = std::max (a.minA, b.minA) - std::min (a.maxA, b.maxA);
        const double gapC = std::max (a.minC, b.minC) - std::min (a.maxC, b.maxC);
        return gapA <= tolerance && gapC <= tolerance;
    }

    struct Row
    {
        std::vector<int> members;   // record indices, in order along A
        int pictureIndex = -1;
    };

    /** Candidates for re-tiling, grouped into rows of one repeated shape. */
    std::vector<Row> findRows (const std::vector<ItemLayoutRecord>& records, const std::vector<Work>& work)
    {
        std::vector<int> candidates;

        // A row needs pictures lying along the axes: a sine of 0.05 allows a tilt of nearly 3
        // degrees, and an item turned by half a circle passes too.
        for (int i = 0; i < (int) records.size(); ++i)
            if (! records[(size_t) i].isText && records[(size_t) i].pictureIndex >= 0
                 && std::abs (std::sin (records[(size_t) i].orientation)) <= 0.05)
                candidates.push_back (i);

        // Sorting by picture and then along A puts possible neighbours next to each other, so the
        // loop below need only compare with the last member of the last row.
        std::stable_sort (candidates.begin(), candidates.end(), [&] (int a, int b)
        {
            const auto pa = records[(size_t) a].pictureIndex, pb = records[(size_t) b].pictureIndex;
            return pa != pb ? pa < pb : work[(size_t) a].centreA() < work[(size_t) b].centreA();
        });

        std::vector<Row> rows;

        for (int i : candidates)
        {
            const auto& w = work[(size_t) i];

            if (! rows.empty() && rows.back().pictureIndex == records[(size_t) i].pictureIndex)
            {
                const auto& m = work[(size_t) rows.back().members.back()];

                // Each item is compared with the member before it. After one 100 long and 40 high,
                // the next must be 92 to 108 long, have its centre within 14 across, and start at
                // most 15 past its end; overlaps pass.
                if (std::abs (w.lenA() - m.lenA()) <= 0.08 * m.lenA()
                     && std::abs (w.centreC() - m.centreC()) <= 0.35 * m.lenC()
                     && w.minA - m.maxA <= 0.15 * m.lenA())
                {
                    rows.back().members.push_back (i);
                    continue;
                }
            }

            rows.push_back ({ { i }, records[(size_t) i].pictureIndex });
        }

        return rows;
    }

    struct Added
    {
        ItemLayoutRecord record;
        Work work;
    };

    /** Re-spaces a row to span the new length when it is a centred, long, flat row; its copies go to added. */
    void retileRow (const Row& row, std::vector<ItemLayoutRecord>& records, std::vector<Work>& work,
                    std::vector<Added>& added, double L0, double C0, double E)
    {
        const int n = (int) row.members.size();
        double smallestMinA = std::numeric_limits<double>::max(), largestMaxA = -smallestMinA;
        double smallestMinC = smallestMinA, largestMaxC = -smallestMinA, sumLen = 0.0;

        for (int i : row.members)
        {
            const auto& w = work[(size_t) i];
            smallestMinA = std::min (smallestMinA, w.minA);  largestMaxA = std::max (largestMaxA, w.maxA);
            smallestMinC = std::min (smallestMinC, w.minC);  largestMaxC = std::max (largestMaxC, w.maxC);
            sumLen += w.lenA();
        }

        const double span = largestMaxA - smallestMinA, cross = largestMaxC - smallestMinC;
        const double avg = sumLen / n;
        const bool singleLettering = n == 1 && records[(size_t) row.members[0]].isLettering;

        // With L0 at 1000, a row from 100 to 900 that is 80 high qualifies: it covers at least
        // half the length, is 10 times as long as high, and has equal room at both ends. A single
        // piece of lettering is left out, so a word is not repeated.
        if (span < 0.5 * L0 || cross <= 0.0 || span / cross < 2.75 || singleLettering
             || std::abs (smallestMinA - (L0 - largestMaxA)) > 0.25 * L0 || avg <= 0.0)
            return;

        // The part of an item's length that its neighbour overlaps. A lone item has no spacing to
        // measure, so its copies overlap by 12 %.
        double g = 0.12;

        if (n > 1)
        {
            const double pitch = (work[(size_t) row.members.back()].centreA() - work[(size_t) row.members.front()].centreA())
                                  / (n - 1);
            // A pitch of 90 for items 100 long gives 0.1. Items that stand apart give 0, so their
            // gaps close, and the upper limit keeps the pitch above zero.
            g = std::clamp (1.0 - pitch / avg, 0.0, 0.9);
        }

        const double target = span + E;
        int count = n;
        double f = 0.0, best = std::numeric_limits<double>::max();

        // Tries the present count and up to 11 more, and takes the one whose size factor is
        // nearest to 1. Eight items of 100 without overlap and a target of 1200 would need a
        // factor of 1.5; twelve need exactly 1.
        for (int k = n; k <= n + 11; ++k)
        {
            const double factor = target / (((k - 1) * (1.0 - g) + 1.0) * avg);
            // The logarithm measures the change as a ratio, so halving and doubling count as
            // equally far from 1.
            const double distance = factor > 0.0 ? std::abs (std::log (factor)) : std::numeric_limits<double>::max();

            if (k == n || distance < best - 1e-9)
            {
                best = distance;
                count = k;
                f = factor;
            }
        }

        if (! (f > 0.0))
            return;

        // The new pitch, with the overlap scaled along with the items. The row still begins at
        // smallestMinA and is E longer, so the room at both ends stays the same in old pixels.
        const double P = (1.0 - g) * avg * f;
        const double margin = 0.2 * C0;
        const int last = row.members.back();
        // Copies continue from the members as they were, before the loop moves them.
        const auto before = work;

        for (int m = 0; m < count; ++m)
        {
            int member;

            // Copies repeat the last two members in turn, beginning with the last but one, which
            // continues a row that alternates between two looks. In a row of four they come from
            // members 2, 3, 2, 3, counted from 0.
            if (m < n)
                member = row.members[(size_t) m];
            else if (n >= 2)
                member = row.members[(size_t) ((m - n) % 2 == 0 ? n - 2 : n - 1)];
            else
                member = row.members[0];

            const auto& w = before[(size_t) member];
            // Sets the start of the opaque box at m pitches from the row's start, then adds the
            // scaled distance from that start to the item's centre, so uneven transparent borders
            // do not disturb the spacing.
            const double newA = (w.posA - w.minA) * f + m * P + smallestMinA;

            const double c0 = w.minC, c1 = w.maxC, mid = (c0 + c1) * 0.5, half = (c1 - c0) * 0.5;
            double anchor = mid;

            // An item close to a cross edge keeps its distance from it when resized. With C0 at
            // 500, a box from 20 to 100 and f at 0.9, the anchor is 20 + 36 = 56 and the new box
            // runs from 20 to 92. Others are resized about their middle.
            if (c0 < margin && c0 <= C0 - c1)
                anchor = c0 + half * f;
            else if (C0 - c1 < margin)
                anchor = c1 - half * f;

            const double newC = (w.posC - mid) * f + anchor;

            if (m < n)
            {
                auto& target = work[(size_t) member];
                target.posA = newA;
                target.posC = newC;
                target.factor = f;
                target.moved = true;
            }
            else
            {
                // Takes the record at its old size, as records are not scaled until the end of
                // adaptItemLayout; source and insertAfter are indices into that same list.
                Added copy { records[(size_t) member], w };
                copy.work.posA = newA;
                copy.work.posC = newC;
                copy.work.factor = f;
                copy.work.moved = true;
                copy.record.source = member;
                copy.record.insertAfter = last;
                added.push_back (copy);
            }
        }
    }

    /** Hop distances through touching, not moved records from the records of one class; class 3 records
        are never reached.
    */
    std::vector<int> hopDistances (const std::vector<Work>& work, const std::vector<int>& classes, int fromClass,
                                   double tolerance)
    {
        std::vector<int> distance (work.size(), unreachable);
        std::deque<int> queue;

        // All records of the class start at distance 0 in one queue, so the first visit to a
        // record gives its shortest distance to any of them.
        for (int i = 0; i < (int) work.size(); ++i)
            if (! work[(size_t) i].moved && classes[(size_t) i] == fromClass)
            {
                distance[(size_t) i] = 0;
                queue.push_back (i);
            }

        while (! queue.empty())
        {
            const int i = queue.front();
            queue.pop_front();

            for (int j = 0; j < (int) work.size(); ++j)
                if (distance[(size_t) j] == unreachable && ! work[(size_t) j].moved && classes[(size_t) j] != 3
                     && touches (work[(size_t) i], work[(size_t) j], tolerance))
                {
                    distance[(size_t) j] = distance[(size_t) i] + 1;
                    queue.push_back (j);
                }
        }

        return distance;
    }
}

// Returns the share of extra length for a box from a0 to a1: 0 stays with the start, 1 goes with
// the end, and between them the box drifts in proportion.
double itemLayoutEdgeWeight (double a0, double a1, double length)
{
    const double e = 0.1 * length;
    const double startRoom = a0, endRoom = length - a1;
    const double sum = startRoom + endRoom;
    // Position as the room before the box over all the free room. A box filling the whole length
    // has none and counts as centred.
    const double r = sum <= 1e-6 ? 0.5 : std::clamp (startRoom / sum, 0.0, 1.0);

    if (e <= 0.0)
        return r;

    // Each edge holds fully within 10 % of the length and lets go by 25 %. For a box from 200 to
    // 500 in 1000, the start keeps a weight of about 0.26, which lowers the share from 0.29 to
    // about 0.21.
    const double pS = std::clamp ((startRoom - e) / (1.5 * e), 0.0, 1.0);
    const double pE = std::clamp ((endRoom - e) / (1.5 * e), 0.0, 1.0);
    const double wS = 1.0 - smooth (pS), wE = 1.0 - smooth (pE);
    const double wM = (1.0 - wS) * (1.0 - wE);
    const double weights = wS + wE + wM;
    return weights <= 1e-6 ? 0.5 : (wM * r + wE) / weights;
}

bool adaptItemLayout (double w0, double h0, double W, double H, std::vector<ItemLayoutRecord>& records)
{
    if (! (w0 > 0.0 && h0 > 0.0 && W > 0.0 && H > 0.0))
        return false;

    const double sx = W / w0, sy = H / h0, s = std::min (sx, sy);

    if (! (std::abs (sx - sy) > 0.01 * s))
        return false;

    const bool stretchX = sy < sx;
    const double L0 = stretchX ? w0 : h0, L1 = stretchX ? W : H, C0 = stretchX ? h0 : w0;
    // The extra length is in old pixels, because the common scale s is applied only when placing.
    // From 1000 x 1000 to 3000 x 2000, s is 2 and E is 1500 - 1000 = 500.
    const double E = L1 / s - L0;
    const double tolerance = 0.02 * std::min (w0, h0);

    std::vector<Work> work;
    work.reserve (records.size());

    for (const auto& r : records)
        work.push_back (boxOf (r, stretchX));

    // Centred rows of one shape first: they take their members out of the anchoring below.
    std::vector<Added> added;

    for (const auto& row : findRows (records, work))
        retileRow (row, records, work, added, L0, C0, E);

    const int count = (int) records.size();
    // -1 is placed by a row, 0 undecided, 1 held by the start, 2 held by the end, 3 centred.
    // Centred is tested before the edges, so a wide banner that reaches both does not link them
    // into one chain.
    std::vector<int> classes ((size_t) count, 0);

    for (int i = 0; i < count; ++i)
    {
        const auto& w = work[(size_t) i];

        if (w.moved)
            classes[(size_t) i] = -1;
        else if (std::abs (w.centreA() - L0 / 2) <= 0.08 * L0 && (records[(size_t) i].isText || w.lenA() >= 0.5 * L0))
            classes[(size_t) i] = 3;
        else if (w.minA <= 0.1 * L0 && w.minA < L0 - w.maxA)
            classes[(size_t) i] = 1;
        else if (L0 - w.maxA <= 0.1 * L0 && L0 - w.maxA < w.minA)
            classes[(size_t) i] = 2;
    }

    // Run once from each edge, so an item that touches an edge piece through others can be
    // compared for both sides.
    const auto toStart = hopDistances (work, classes, 1, tolerance);
    const auto toEnd = hopDistances (work, classes, 2, tolerance);
    std::vector<std::optional<double>> shares ((size_t) count);

    for (int i = 0; i < count; ++i)
    {
        const auto& w = work[(size_t) i];

        if (w.moved || classes[(size_t) i] == 3)
            continue;

        const int d1 = toStart[(size_t) i], d2 = toEnd[(size_t) i];

        // Fewer hops win, so a decoration attached to an edge piece moves exactly as that piece
        // does. When neither edge was reached the share stays empty and the group pass below sets
        // it.
        if (d1 < d2)
            shares[(size_t) i] = 0.0;
        else if (d2 < d1)
            shares[(size_t) i] = 1.0;
        else if (d1 != unreachable)
            shares[(size_t) i] = std::abs (w.centreA() - L0 / 2) > 0.08 * L0 ? (w.centreA() < L0 / 2 ? 0.0 : 1.0)
                                                                            : itemLayoutEdgeWeight (w.minA, w.maxA, L0);
    }

    // The rest move as touching groups, so a centred title made of several pieces stays centred whole.
    std::vector<bool> grouped ((size_t) count, false);

    for (int i = 0; i < count; ++i)
    {
        if (work[(size_t) i].moved || shares[(size_t) i].has_value() || grouped[(size_t) i])
            continue;

        std::vector<int> group { i };
        grouped[(size_t) i] = true;
        double groupMin = work[(size_t) i].minA, groupMax = work[(size_t) i].maxA;

        // The group grows while it is walked, so pieces that touch only through others are
        // gathered as well.
        for (size_t next = 0; next < group.size(); ++next)
            for (int j = 0; j < count; ++j)
                if (! grouped[(size_t) j] && ! work[(size_t) j].moved && ! shares[(size_t) j].has_value()
                     && touches (work[(size_t) group[next]], work[(size_t) j], tolerance))
                {
                    grouped[(size_t) j] = true;
                    group.push_back (j);
                    groupMin = std::min (groupMin, work[(size_t) j].minA);
                    groupMax = std::max (groupMax, work[(size_t) j].maxA);
                }

        // One share for the whole extent. Pieces at 300 to 495 and 505 to 700 in 1000 would get
        // about 0.37 and 0.63 alone and drift apart; together they get 0.5.
        const double t = itemLayoutEdgeWeight (groupMin, groupMax, L0);

        for (int j : group)
            shares[(size_t) j] = t;
    }

    for (int i = 0; i < count; ++i)
        if (! work[(size_t) i].moved)
            work[(size_t) i].posA += shares[(size_t) i].value_or (0.0) * E;

    auto place = [&] (ItemLayoutRecord& r, const Work& w)
    {
        // Turns A and C back into x and y and goes from old to new pixels. Sizes are multiplied in
        // place, so this may run only once for each record.
        r.centreX = (stretchX ? w.posA : w.posC) * s;
        r.centreY = (stretchX ? w.posC : w.posA) * s;
        r.width *= w.factor * s;
        r.height *= w.factor * s;
    };

    for (int i = 0; i < count; ++i)
        place (records[(size_t) i], work[(size_t) i]);

    // Appended after the originals, whose indices the caller relies on to match source and
    // insertAfter.
    for (auto& copy : added)
    {
        place (copy.record, copy.work);
        records.push_back (copy.record);
    }

    return true;
}
