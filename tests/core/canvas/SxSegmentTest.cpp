/*
 * Checks the point helpers, the crossing and distance functions for segments, and the storing of
 * an SxSegment in an SxPropertySet. Crossing tests work on whole-number coordinates: ends are
 * truncated and the crossing point is rounded, so several expected values differ from exact
 * geometry. Distances are checked from both sides, and loading is checked for complete, partial,
 * missing and unreadable snapshots.
 */
#include <gtest/gtest.h>

#include "core/canvas/SxGeometryFunctions.h"
#include "core/canvas/SxSegment.h"
#include "core/propertyset/SxPropertySet.h"

#include <limits>

namespace
{
    SxPoint segmentPt (float x, float y)
    {
        // Only x and y are set; the other members keep their defaults, which the midpoint test
        // depends on for its z of 1.
        SxPoint p;
        p.x = x;
        p.y = y;
        return p;
    }

    SxSegment seg (float x1, float y1, float x2, float y2)
    {
        return SxSegment (segmentPt (x1, y1), segmentPt (x2, y2));
    }
}

//==============================================================================
TEST (SxGeometryFunctions, MidPointAndDistance)
{
    SxPoint a = segmentPt (1.0f, 2.0f);
    a.z = 7.0f;
    a.extra[1] = 3.0f;

    // The midpoint is ((1 + 5) / 2, (2 - 4) / 2) = (3, -1). Its z and further floats are neither
    // averaged nor copied from a: averaging would give z = 4, copying 7, but a fresh point's 1 is
    // expected.
    const SxPoint middle = getMidPoint (a, segmentPt (5.0f, -4.0f));
    EXPECT_FLOAT_EQ (middle.x, 3.0f);
    EXPECT_FLOAT_EQ (middle.y, -1.0f);
    EXPECT_EQ (middle.z, 1.0f);
    EXPECT_EQ (middle.extra[1], 0.0f);

    EXPECT_FLOAT_EQ (getPointDistance (segmentPt (1.0f, 1.0f), segmentPt (4.0f, 5.0f)), 5.0f);
}

TEST (SxGeometryFunctions, RescalePointModes)
{
    struct Case { int mode; float x, y; };

    // From 200 x 100 to 400 x 50: ratios 2 and 0.5.
    const Case cases[] = {
        { 1, 20.0f, 5.0f },            // each axis its own ratio
        { 2, 20.0f, 20.0f },           // the larger ratio
        { 3, 5.0f, 5.0f },             // the smaller ratio
        { 4, 5.0f + 150.0f, 5.0f },    // the smaller ratio, centred: (400 - 0.5 x 200) / 2 = 150
        { 0, 10.0f, 10.0f },
        { 5, 10.0f, 10.0f },
        { -1, 10.0f, 10.0f },
    };

    for (const auto& c : cases)
    {
        SxPoint p = segmentPt (10.0f, 10.0f);
        p.extra[2] = 9.0f;
        // The new size comes before the old one. In mode 4 only x moves, because (50 - 0.5 x 100)
        // / 2 leaves no offset in y.
        rescalePoint (p, segmentPt (400.0f, 50.0f), segmentPt (200.0f, 100.0f), c.mode);
        EXPECT_FLOAT_EQ (p.x, c.x) << "mode " << c.mode;
        EXPECT_FLOAT_EQ (p.y, c.y) << "mode " << c.mode;
        EXPECT_EQ (p.extra[2], 9.0f) << "further floats are carried along";
    }
}

//==============================================================================
TEST (SxSegment, IntersectionsAndDistances)
{
    // crossX and crossY count only when crosses is true; the rows that miss carry zeros there as
    // filler.
    struct Case
    {
        const char* what;
        SxSegment a, b;
        bool crosses;
        float crossX, crossY;
        float distance;
    };

    // Collinear overlapping segments report no crossing although their distance is 0, so a false
    // result does not mean the segments are apart. In the end-to-end row the nearest points are
    // (3, 0) and (6, 4), giving 5 from the differences 3 and 4.
    const Case cases[] = {
        { "crossing diagonals",          seg (0, 0, 10, 10),  seg (0, 10, 10, 0),  true,  5, 5, 0 },
        { "touching at an end",          seg (0, 0, 10, 0),   seg (10, 0, 10, 10), true,  10, 0, 0 },
        { "rounded crossing point",      seg (0, 0, 3, 1),    seg (0, 1, 3, 0),    true,  2, 1, 0 },   // 1.5, 0.5 round away from zero
        { "parallel, one unit apart",    seg (0, 0, 10, 0),   seg (0, 1, 10, 1),   false, 0, 0, 1 },
        { "collinear and overlapping",   seg (0, 0, 10, 0),   seg (5, 0, 15, 0),   false, 0, 0, 0 },
        { "collinear and apart",         seg (0, 0, 10, 0),   seg (13, 0, 20, 0),  false, 0, 0, 3 },
        { "missing, end to segment",     seg (0, 0, 10, 0),   seg (5, 2, 5, 10),   false, 0, 0, 2 },
        { "missing, end to end",         seg (0, 0, 3, 0),    seg (6, 4, 9, 8),    false, 0, 0, 5 },
    };

    for (const auto& c : cases)
    {
        // The value lies away from all the segments in the table, so a write to out on a miss
        // would show.
        SxPoint out = segmentPt (-99.0f, -99.0f);
        EXPECT_EQ (intersectSegments (c.a, c.b, out), c.crosses) << c.what;

        if (c.crosses)
        {
            EXPECT_EQ (out.x, c.crossX) << c.what;
            EXPECT_EQ (out.y, c.crossY) << c.what;
        }
        else
        {
            EXPECT_EQ (out.x, -99.0f) << c.what << ": out is not written";
        }

        // Both orders are tried because the nearest end may belong to either segment: in the
        // end-to-segment row it is the second one's (5, 2), above the inside of the first.
        EXPECT_NEAR (distanceToSegment (c.a, c.b), c.distance, 1e-5f) << c.what;
        EXPECT_NEAR (distanceToSegment (c.b, c.a), c.distance, 1e-5f) << c.what;
    }
}

TEST (SxSegment, EndsAreTruncatedTowardZero)
{
    // (-0.9, -0.9) truncates to (0, 0): the segments then touch there.
    SxPoint out;
    // Rounding instead of truncating would give (-1, -1), and the line from there to (10, 0)
    // passes x = 0 at about y = -0.91, missing the second segment.
    EXPECT_TRUE (intersectSegments (seg (-0.9f, -0.9f, 10, 0), seg (0, 0, 0, 10), out));
    EXPECT_EQ (out.x, 0.0f);
    EXPECT_EQ (out.y, 0.0f);
}

TEST (SxSegment, HugeAndNaNCoordinatesGiveAnAnswer)
{
    // Coordinates far beyond any canvas must neither overflow the 64-bit products nor convert out of range.
    const float huge = 3.0e30f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SxPoint out;

    EXPECT_TRUE (intersectSegments (seg (-huge, -huge, huge, huge), seg (-huge, huge, huge, -huge), out));
    EXPECT_EQ (out.x, 0.0f);
    EXPECT_EQ (out.y, 0.0f);

    // No particular answer is expected for NaN, so the results are not checked; the calls only
    // have to return.
    intersectSegments (seg (nan, 0, 10, nan), seg (0, 0, huge, huge), out);
    distanceToSegment (seg (nan, 0, 10, nan), seg (0, 0, huge, huge));
}

TEST (SxSegment, PointDistance)
{
    const SxSegment s = seg (0, 0, 10, 0);
    EXPECT_FLOAT_EQ (distanceToSegment (segmentPt (-3, 4), s), 5.0f);    // before the first end
    EXPECT_FLOAT_EQ (distanceToSegment (segmentPt (13, -4), s), 5.0f);   // past the second end
    EXPECT_FLOAT_EQ (distanceToSegment (segmentPt (4, -2), s), 2.0f);    // beside it
    // A segment of no length has no direction to project onto, so the distance goes to its single
    // point: differences of 3 and 4 give 5.
    EXPECT_FLOAT_EQ (distanceToSegment (segmentPt (4, 3), seg (1, -1, 1, -1)), 5.0f);   // no length
}

//==============================================================================
TEST (SxSegment, SavesAndLoadsThroughNestedXml)
{
    SxPropertySet set;
    // 1234567 has seven digits on purpose: the stored text keeps six, so a save followed by a load
    // is not exact for such values.
    seg (1.5f, -2.0f, 1234567.0f, 0.1f).saveToPropertySet (set, "edge");

    EXPECT_EQ (set.getValue ("edge"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <plist><dict>"
               "<key>mPt1.x</key><string>1.5</string><key>mPt1.y</key><string>-2</string>"
               "<key>mPt2.x</key><string>1.23457e+06</string><key>mPt2.y</key><string>0.1</string>"
               "</dict></plist>");

    SxSegment loaded;
    loaded.loadFromPropertySet (set, "edge");
    EXPECT_FLOAT_EQ (loaded.mPt1.x, 1.5f);
    EXPECT_FLOAT_EQ (loaded.mPt1.y, -2.0f);
    EXPECT_FLOAT_EQ (loaded.mPt2.x, 1234570.0f);   // six significant digits
    EXPECT_FLOAT_EQ (loaded.mPt2.y, 0.1f);
}

TEST (SxSegment, MissingOrBrokenSnapshotLeavesTheSegment)
{
    SxPropertySet set;
    set.setValue ("notXml", "12, 13");

    for (const char* key : { "absent", "notXml" })
    {
        // Loading from an absent or unreadable snapshot keeps the present values. SxPlacement
        // behaves differently and falls back to its defaults.
        SxSegment s = seg (1, 2, 3, 4);
        s.loadFromPropertySet (set, key);
        EXPECT_EQ (s.mPt1.x, 1.0f) << key;
        EXPECT_EQ (s.mPt2.y, 4.0f) << key;
    }

    // A snapshot that lacks a value reads it as 0.
    SxPropertySet nested;
    // Once the snapshot can be read, all four coordinates are replaced, so the old 2, 3 and 4 do
    // not survive in the missing ones.
    nested.setFloat ("mPt1.x", 8.0f);
    set.setValue ("partial", nested.createXml().get());

    SxSegment s = seg (1, 2, 3, 4);
    s.loadFromPropertySet (set, "partial");
    EXPECT_EQ (s.mPt1.x, 8.0f);
    EXPECT_EQ (s.mPt1.y, 0.0f);
    EXPECT_EQ (s.mPt2.x, 0.0f);
}
