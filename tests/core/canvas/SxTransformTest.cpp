/*
 * Checks the geometry of a turned rectangle on a canvas: its corners, bounds, unit mapping,
 * handles, hit tests, drags and overlap with an upright rectangle. A quad is stored as centre,
 * size and angle in radians, and its corner array is derived from these by updateCorners, which
 * has to run after they change and before the corners are read. Corners are ordered top left,
 * bottom left, top right, bottom right, and the expected values throughout rest on that order.
 * Most tests compare with hand-worked numbers, while two draw random quads from fixed seeds and
 * check a property such as a round trip or a point that must not move.
 */
#include <gtest/gtest.h>

#include "core/canvas/SxTransform.h"

#include <cmath>
#include <random>

namespace
{
    constexpr double pi = 3.14159265358979323846;

    // Sets only x and y, so the other members keep the defaults of SxPoint. The z of 1 that later
    // tests expect of handles and centres comes from there.
    SxPoint transformPt (float x, float y)
    {
        SxPoint p;
        p.x = x;
        p.y = y;
        return p;
    }

    // Width and height are full side lengths, so a quad of width 10 around x = 5 runs from 0 to
    // 10. The corners are refreshed before the copy is returned, because tests read them straight
    // from the result.
    SxTransform makeTransformQuad (float cx, float cy, float width, float height, double orientation = 0.0)
    {
        SxTransform t;
        t.center = transformPt (cx, cy);
        t.scale = transformPt (width, height);
        t.orientation = orientation;
        t.updateCorners();
        return t;
    }

    // Compares x and y only. A tolerance of 0 demands exact equality, which the tests use for
    // unturned quads whose coordinates floats hold exactly.
    void expectPoint (const SxPoint& p, float x, float y, float tolerance, const char* what)
    {
        EXPECT_NEAR (p.x, x, tolerance) << what;
        EXPECT_NEAR (p.y, y, tolerance) << what;
    }
}

//==============================================================================
TEST (SxTransform, FreshQuadCornersAndBounds)
{
    // Nothing but the defaults is used here: a new transform is a 100 x 100 quad around the
    // origin, so its corners lie 50 away on each axis.
    SxTransform t;
    t.updateCorners();

    expectPoint (t.corners[0], -50, -50, 0, "corner 0");
    expectPoint (t.corners[1], -50, 50, 0, "corner 1");
    expectPoint (t.corners[2], 50, -50, 0, "corner 2");
    expectPoint (t.corners[3], 50, 50, 0, "corner 3");

    // Not clamped to 0 .. 50000.
    const SxRect bounds = t.getBoundingRect();
    // Left and top are the smallest coordinates, whereas right and bottom are one less than the
    // largest: 50 - 1 = 49. The rectangle therefore names the last pixel covered, not the edge
    // behind it.
    EXPECT_EQ (bounds.left, -50.0f);
    EXPECT_EQ (bounds.top, -50.0f);
    EXPECT_EQ (bounds.right, 49.0f);
    EXPECT_EQ (bounds.bottom, 49.0f);

    // Filled with other numbers first, so the check shows that the overload replaces the old
    // contents and doesn't merge the bounds into them.
    SxRect written { 1, 2, 3, 4 };
    t.getBoundingRect (written);
    EXPECT_EQ (written.left, -50.0f);
    EXPECT_EQ (written.bottom, 49.0f);
}

TEST (SxTransform, BoundsTruncateTowardZeroAndStartFromTheOrigin)
{
    // A quad wholly right of and below the origin: right and bottom are the largest coordinates minus 1.
    const SxTransform t = makeTransformQuad (20.5f, 30.7f, 10.0f, 6.0f);   // x 15.5 .. 25.5, y 27.7 .. 33.7
    // The fractions are dropped: 15.5 becomes 15 and 27.7 becomes 27. On the far side 25.5 ends at
    // 24 and 33.7 at 32, after the 1 is taken off.
    const SxRect bounds = t.getBoundingRect();
    EXPECT_EQ (bounds.left, 15.0f);
    EXPECT_EQ (bounds.top, 27.0f);
    EXPECT_EQ (bounds.right, 24.0f);
    EXPECT_EQ (bounds.bottom, 32.0f);

    // Wholly left of the origin: right starts from max(corner 0, 0) = 0, so it ends at -1.
    const SxRect negative = makeTransformQuad (-100.0f, -100.0f, 10.0f, 10.0f).getBoundingRect();
    // The quad runs from -105 to -95, so its true right edge plays no part in the -1 below. Code
    // that uses these bounds as a tight box must allow for that on negative coordinates.
    EXPECT_EQ (negative.left, -105.0f);
    EXPECT_EQ (negative.right, -1.0f);
}

TEST (SxTransform, QuarterTurnPutsCornerZeroBottomLeft)
{
    // A positive angle turns x towards negative y. Corner 0 starts at (-100, -50) from the centre
    // and lands at (-50, 100), since at a quarter turn the new x is the old y and the new y is the
    // negated old x.
    const SxTransform t = makeTransformQuad (0, 0, 200, 100, pi / 2);
    expectPoint (t.corners[0], -50, 100, 1e-4f, "corner 0");
    expectPoint (t.corners[2], -50, -100, 1e-4f, "corner 2");
    expectPoint (t.corners[3], 50, -100, 1e-4f, "corner 3");
}

TEST (SxTransform, CornersKeepTheCentresFurtherCoordinates)
{
    // Corner positions are computed for x and y, but z and the extra values have to be carried
    // over from the centre. Building a corner from a default point would lose the 3 and the 4.
    SxTransform t;
    t.center.z = 3.0f;
    t.center.extra[0] = 4.0f;
    t.updateCorners();
    EXPECT_EQ (t.corners[2].z, 3.0f);
    EXPECT_EQ (t.corners[2].extra[0], 4.0f);
}

//==============================================================================
TEST (SxTransform, MapToUnitOfCornersAndCentre)
{
    // The unturned case is held to exact results and the turned ones to 1e-5, because sine and
    // cosine bring in rounding.
    for (double orientation : { 0.0, 0.3, -2.0, pi / 2 })
    {
        const SxTransform t = makeTransformQuad (120.0f, -40.0f, 300.0f, 70.0f, orientation);
        const float tolerance = orientation == 0.0 ? 0.0f : 1e-5f;

        // Indexed by corner number. The first value runs along the width and the second along the
        // height, so corner 1 (bottom left) is (0, 1) and corner 2 (top right) is (1, 0).
        const float expected[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };

        for (int k = 0; k < 4; ++k)
        {
            // mapToUnit overwrites its arguments, so it works on copies and the corner itself
            // stays as it was for the next reading.
            float u = t.corners[k].x, v = t.corners[k].y;
            t.mapToUnit (u, v);
            EXPECT_NEAR (u, expected[k][0], tolerance) << "corner " << k << " at " << orientation;
            EXPECT_NEAR (v, expected[k][1], tolerance) << "corner " << k << " at " << orientation;
        }

        float u = t.center.x, v = t.center.y;
        t.mapToUnit (u, v);
        EXPECT_NEAR (u, 0.5f, tolerance + 1e-6f);
        EXPECT_NEAR (v, 0.5f, tolerance + 1e-6f);
    }
}

TEST (SxTransform, MapFromUnitInvertsMapToUnitOnRandomQuads)
{
    // The fixed seed makes a failing quad come back on the next run. Sizes start at 5 to keep
    // clear of zero sides, angles go beyond a full turn in both directions, and unit coordinates
    // from -0.5 to 1.5 include points outside the quad, so neither mapping may clamp.
    std::mt19937 random (5);
    std::uniform_real_distribution<float> position (-500.0f, 500.0f), size (5.0f, 800.0f), unit (-0.5f, 1.5f);
    std::uniform_real_distribution<double> angle (-7.0, 7.0);

    for (int i = 0; i < 300; ++i)
    {
        const SxTransform t = makeTransformQuad (position (random), position (random), size (random), size (random), angle (random));

        const float u0 = unit (random), v0 = unit (random);
        float x = u0, y = v0;
        // Both calls work in place: x and y hold unit coordinates, then canvas coordinates, then
        // unit coordinates again, to be compared with the saved u0 and v0.
        t.mapFromUnit (x, y);
        t.mapToUnit (x, y);
        EXPECT_NEAR (x, u0, 1e-4f) << "quad " << i;
        EXPECT_NEAR (y, v0, 1e-4f) << "quad " << i;
    }
}

TEST (SxTransform, HandlePoints)
{
    // Handles 0 to 3 are the corners and 4 to 7 the middles of the top, bottom, left and right
    // edges. With sides of 200 and 100 the edge middles lie 100 or 50 from the centre.
    const SxTransform t = makeTransformQuad (0, 0, 200, 100);
    expectPoint (t.getHandlePoint (3), 100, 50, 0, "corner 3");
    expectPoint (t.getHandlePoint (4), 0, -50, 0, "top");
    expectPoint (t.getHandlePoint (5), 0, 50, 0, "bottom");
    expectPoint (t.getHandlePoint (6), -100, 0, 0, "left");
    expectPoint (t.getHandlePoint (7), 100, 0, 0, "right");
    EXPECT_EQ (t.getHandlePoint (7).z, 1.0f);
    expectPoint (t.getHandlePoint (8), 0, 0, 0, "no such handle");
}

//==============================================================================
TEST (SxTransform, CoverageAndContainment)
{
    // x from 0 to 10, y from 0 to 10.
    const SxTransform t = makeTransformQuad (5, 5, 10, 10);

    // The hard value is all or nothing, while the soft one falls off linearly over one pixel
    // outside an edge: at y = 10.25 it is 1 - 0.25 = 0.75. In each row containsPoint is true
    // exactly when the soft coverage is above 0, so it takes in the half-covered rim as well.
    struct Case { float x, y; float hard, soft; bool contains; };

    const Case cases[] = {
        { 5, 5,         1, 1,     true },
        { 0, 0,         1, 1,     true },    // lower bounds inclusive
        { 10, 5,        0, 0,     false },   // u = 1 exactly: the upper bound is exclusive, soft too
        { 10.5f, 5,     0, 0.5f,  true },    // half a pixel outside
        { -0.5f, 5,     0, 0.5f,  true },
        { 5, 10.25f,    0, 0.75f, true },
        { -0.5f, -0.5f, 0, 0.25f, true },    // outside two edges: the fall-offs multiply
        { 11, 5,        0, 0,     false },   // one pixel out
        { 5, -3,        0, 0,     false },
    };

    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (t.getCoverageAt (c.x, c.y, false), c.hard) << c.x << ", " << c.y;
        EXPECT_NEAR (t.getCoverageAt (c.x, c.y, true), c.soft, 1e-6f) << c.x << ", " << c.y;
        EXPECT_EQ (t.containsPoint (c.x, c.y), c.contains) << c.x << ", " << c.y;
    }
}

TEST (SxTransform, ZeroSizeQuadFailsEveryInsideTest)
{
    // Zero width, zero height and both at once. The angle of 0.4 makes the turned geometry take
    // part too.
    for (const auto& size : { transformPt (0, 50), transformPt (50, 0), transformPt (0, 0) })
    {
        const SxTransform t = makeTransformQuad (10, 10, size.x, size.y, 0.4);
        // The point asked for is the quad's own centre, which lies inside a quad of any real area.
        // Only the zero side can turn this answer to false.
        EXPECT_FALSE (t.containsPoint (10, 10));
        EXPECT_EQ (t.getCoverageAt (10, 10, true), 0.0f);
    }
}

//==============================================================================
TEST (SxTransform, DragHandleTable)
{
    // One row is one drag: the handle, where the pointer ends, the two switches and the least
    // size, followed by the expected size and centre. A corner drag holds the opposite corner, so
    // pointer (100, 100) on corner 3 spans -50 to 100, which is size 150 and centre 25.
    struct Case
    {
        const char* what;
        int handle;
        SxPoint pointer;
        bool constrained, sizeOnly;
        SxPoint minimum;
        float width, height, cx, cy;
    };

    // One pixel each way is smaller than any size these rows drag to, so it never decides a
    // result. Rows that test the minimum bring their own.
    const SxPoint noMinimum = transformPt (1, 1);

    // Each drag starts from the unturned 100 x 100 quad around (0, 0).
    const Case cases[] = {
        { "corner 3, free",                  3, transformPt (100, 100),  false, false, noMinimum, 150, 150, 25, 25 },
        { "corner 3, constrained",           3, transformPt (100, 50),   true,  false, noMinimum, 150, 150, 25, 25 },
        { "corner 3, constrained, tall",     3, transformPt (60, 150),   true,  false, noMinimum, 200, 200, 50, 50 },
        { "corner 0, free",                  0, transformPt (-80, -60),  false, false, noMinimum, 130, 110, -15, -5 },
        { "corner 1, free",                  1, transformPt (-70, 90),   false, false, noMinimum, 120, 140, -10, 20 },
        { "corner 2, free",                  2, transformPt (90, -70),   false, false, noMinimum, 140, 120, 20, -10 },
        { "corner 3, size only",             3, transformPt (100, 100),  false, true,  noMinimum, 150, 150, 0, 0 },
        { "top, free",                       4, transformPt (30, -100),  false, false, noMinimum, 100, 150, 0, -25 },
        { "bottom, free",                    5, transformPt (30, 100),   false, false, noMinimum, 100, 150, 0, 25 },
        { "left, free",                      6, transformPt (-100, 30),  false, false, noMinimum, 150, 100, -25, 0 },
        { "right, free",                     7, transformPt (80, 30),    false, false, noMinimum, 130, 100, 15, 0 },
        { "bottom, constrained",             5, transformPt (0, 100),    true,  false, noMinimum, 100, 200, 0, 0 },
        { "left, constrained",               6, transformPt (-80, 0),    true,  false, noMinimum, 160, 100, 0, 0 },
        { "right, size only is no matter",   7, transformPt (80, 30),    false, true,  noMinimum, 130, 100, 15, 0 },
        { "corner below its minimum",        3, transformPt (-200, -200), false, false, transformPt (50, 30), 50, 30, -25, -35 },
        { "corner, minimum, constrained",    3, transformPt (-200, -200), true,  false, transformPt (50, 30), 50, 50, -25, -25 },
        { "edge past the opposite edge",     5, transformPt (0, -300),   false, false, transformPt (40, 40), 100, 40, 0, -30 },
        // Both edges move by the pointer's displacement: 2 x 50 - 100 would be 0; the minimum holds.
        { "constrained edge below minimum",  5, transformPt (0, -40),    true,  false, transformPt (50, 50), 100, 50, 0, 0 },
        { "constrained edge far past",       4, transformPt (0, 400),    true,  false, transformPt (30, 30), 100, 30, 0, 0 },
        { "no such handle",                  8, transformPt (300, 300),  true,  false, noMinimum, 100, 100, 0, 0 },
        { "negative handle",                -1, transformPt (300, 300),  false, false, noMinimum, 100, 100, 0, 0 },
    };

    // Rules the rows pin down: a constrained corner takes the larger of the two sizes for both
    // sides (110 and 200 give 200), size only keeps the centre for corners and changes nothing for
    // edges, and a free edge ignores the pointer's movement along that edge. A minimum still holds
    // the opposite side: the bottom edge dragged to -300 with minimum 40 leaves -50 to -10, so the
    // centre is at -30.
    for (const auto& c : cases)
    {
        // Built anew for each row, because dragHandle changes the quad and the expected numbers
        // count from the 100 x 100 start.
        SxTransform t = makeTransformQuad (0, 0, 100, 100);
        t.dragHandle (c.handle, c.pointer, c.constrained, c.sizeOnly, c.minimum);
        EXPECT_FLOAT_EQ (t.scale.x, c.width) << c.what;
        EXPECT_FLOAT_EQ (t.scale.y, c.height) << c.what;
        EXPECT_NEAR (t.center.x, c.cx, 1e-4f) << c.what;
        EXPECT_NEAR (t.center.y, c.cy, 1e-4f) << c.what;
    }
}

// A free drag must leave the opposite corner or edge middle where it was, at any angle. The centre
// has to shift along the turned axes by half the change in size, otherwise the fixed point would
// drift.
TEST (SxTransform, CornerAndEdgeDragsKeepTheirFixedPointOnTurnedQuads)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<double> angle (-4.0, 4.0);
    std::uniform_real_distribution<float> grow (10.0f, 120.0f);

    for (int i = 0; i < 200; ++i)
    {
        const double orientation = angle (random);
        // The handles take turns, so 200 rounds give each of the eight 25 drags at different
        // angles.
        const int handle = i % 8;
        SxTransform t = makeTransformQuad (37.0f, -12.0f, 90.0f, 60.0f, orientation);

        // A pointer beyond the handle along the quad's own axes, so no minimum interferes.
        const float s = (float) std::sin (orientation), c = (float) std::cos (orientation);
        // Outward is negative for the left handles 0, 1 and 6, and for the top handles 0, 2 and 4
        // in the next line. An edge handle gets no movement along its own edge. Steps of at least
        // 10 outward let the quad only grow.
        const float alongX = handle < 2 || handle == 6 ? -grow (random) : (handle == 4 || handle == 5 ? 0.0f : grow (random));
        const float alongY = handle == 0 || handle == 2 || handle == 4 ? -grow (random) : (handle == 6 || handle == 7 ? 0.0f : grow (random));
        SxPoint pointer = t.getHandlePoint (handle);
        // Turns the step from the quad's axes to canvas axes with the same sense as the corners:
        // at a quarter turn a step of 10 along the width becomes (0, -10).
        pointer.x += alongX * c + alongY * s;
        pointer.y += alongX * -s + alongY * c;

        // Indexed by the dragged handle: corners pair up diagonally (0 with 3, 1 with 2), edges
        // with the facing edge (4 with 5, 6 with 7).
        const int opposite[] = { 3, 2, 1, 0, 5, 4, 7, 6 };
        // Has to be read before the drag, which changes the quad in place.
        const SxPoint fixedBefore = t.getHandlePoint (opposite[handle]);

        t.dragHandle (handle, pointer, false, false, transformPt (1, 1));
        // Brings the corner array in line with the new centre and size before the handle points
        // and corners below are read.
        t.updateCorners();

        const SxPoint fixedAfter = t.getHandlePoint (opposite[handle]);
        EXPECT_NEAR (fixedAfter.x, fixedBefore.x, 2e-3f) << "handle " << handle << " at " << orientation;
        EXPECT_NEAR (fixedAfter.y, fixedBefore.y, 2e-3f) << "handle " << handle << " at " << orientation;

        if (handle < 4)
        {
            // A free corner drag puts the corner on the pointer.
            EXPECT_NEAR (t.corners[handle].x, pointer.x, 2e-3f) << "handle " << handle;
            EXPECT_NEAR (t.corners[handle].y, pointer.y, 2e-3f) << "handle " << handle;
        }
    }
}

//==============================================================================
TEST (SxTransform, FitToMappedQuad)
{
    // Covers 0 to 200 on both axes. It is passed as the second argument, the box the item was in
    // before; the first argument is the box it moves to.
    const SxTransform box = makeTransformQuad (100, 100, 200, 200);

    // Equal boxes leave the quad as it was, wide or tall.
    for (const auto& size : { transformPt (80, 40), transformPt (30, 70) })
    {
        // The angle must survive as well, so a turned item is used, and one wide and one tall size
        // cover both shapes.
        SxTransform item = makeTransformQuad (60, 130, size.x, size.y, 0.25);
        item.fitToMappedQuad (box, box);
        EXPECT_NEAR (item.center.x, 60, 1e-3f);
        EXPECT_NEAR (item.center.y, 130, 1e-3f);
        EXPECT_NEAR (item.scale.x, size.x, 1e-3f);
        EXPECT_NEAR (item.scale.y, size.y, 1e-3f);
        EXPECT_NEAR (item.orientation, 0.25, 1e-4);
        EXPECT_EQ (item.center.z, 1.0f);
    }

    // A box twice as large around the same top-left corner: twice the size, the same place in the box.
    {
        // Covers 0 to 400. The centre (60, 130) lies at (0.3, 0.65) of the old box, which is (120,
        // 260) in this one, and both sides double.
        const SxTransform larger = makeTransformQuad (200, 200, 400, 400);
        SxTransform item = makeTransformQuad (60, 130, 80, 40);
        item.fitToMappedQuad (larger, box);
        EXPECT_NEAR (item.center.x, 120, 1e-3f);
        EXPECT_NEAR (item.center.y, 260, 1e-3f);
        EXPECT_NEAR (item.scale.x, 160, 1e-3f);
        EXPECT_NEAR (item.scale.y, 80, 1e-3f);
        EXPECT_NEAR (item.orientation, 0.0, 1e-5);
    }

    // A turned box turns the item with it, and carries its centre along.
    {
        // Same size and centre as the old box, so only the angle differs: 0.1 + 0.5 gives 0.6 and
        // the item's sides stay as they are.
        const SxTransform turned = makeTransformQuad (100, 100, 200, 200, 0.5);
        SxTransform item = makeTransformQuad (60, 130, 80, 40, 0.1);
        item.fitToMappedQuad (turned, box);
        EXPECT_NEAR (item.orientation, 0.6, 1e-4);
        EXPECT_NEAR (item.scale.x, 80, 1e-3f);
        EXPECT_NEAR (item.scale.y, 40, 1e-3f);

        // Works out the expected centre by the two mappings: (60, 130) to its place in the old
        // box, then from that place out through the turned one.
        float x = 60, y = 130;
        box.mapToUnit (x, y);
        turned.mapFromUnit (x, y);
        EXPECT_NEAR (item.center.x, x, 1e-3f);
        EXPECT_NEAR (item.center.y, y, 1e-3f);
        // Corner 0 lies at (-40, -20) from the centre before turning. No updateCorners call comes
        // first, so fitToMappedQuad has to leave the corners up to date itself.
        EXPECT_NEAR (item.corners[0].x, item.center.x - 20 * std::sin (0.6f) - 40 * std::cos (0.6f), 1e-3f);
    }
}

//==============================================================================
TEST (SxTransform, IntersectsRectTable)
{
    struct Case
    {
        const char* what;
        SxTransform quad;
        SxRect rect;
        bool overlaps;
    };

    // Covers 0 to 100 on both axes. Touching counts as overlap: the quad from -100 to 0 meets it
    // only along x = 0 and is expected to hit.
    const SxRect marquee { 0, 0, 100, 100 };

    const Case cases[] = {
        { "far apart",                       makeTransformQuad (500, 500, 100, 100),        marquee, false },
        { "quad inside the rect",            makeTransformQuad (50, 50, 20, 20, 0.7),       marquee, true },
        { "rect inside the quad",            makeTransformQuad (50, 50, 400, 400, 0.2),     marquee, true },
        { "quad corner on the rect edge",    makeTransformQuad (-50, 50, 100, 100),         marquee, true },
        { "a bar across the rect",           makeTransformQuad (50, 50, 300, 20),           marquee, true },
        { "turned, just apart",              makeTransformQuad (-20, -20, 20, 20, pi / 4),  marquee, false },
        // A square turned by 45 degrees over the rect: its outline crosses the rect's eight times, and no
        // corner of either lies inside the other.
        { "eight crossings",                 makeTransformQuad (50, 50, 110, 110, pi / 4),  marquee, true },
        // A turned quad whose edge cuts the rect's corner near the origin: the crossings round to (0, 0),
        // whose bounding box is the all-zero (unset) rectangle.
        { "crossings only at (0, 0)",        makeTransformQuad (-10.25f, -10.25f, 29.34f, 29.34f, pi / 4), marquee, true },
        { "unset rect under the quad",       makeTransformQuad (0, 0, 50, 50),              SxRect {}, true },
        { "unset rect away from the quad",   makeTransformQuad (300, 300, 50, 50),          SxRect {}, false },
    };

    // In the eight crossings row the tips reach about 77.8 from the centre, beyond the rect's
    // sides, while the quad's edges run at 55, inside the rect's corners at about 70.7. Testing
    // corners alone would miss it. The turned, just apart row ends at about x = -5.9.
    for (const auto& c : cases)
        EXPECT_EQ (c.quad.intersectsRect (c.rect), c.overlaps) << c.what;
}

TEST (SxTransform, CornerCrossingCaseReallyOverlapsNearTheOrigin)
{
    // The quad of the "(0, 0)" case covers a sliver of the rect: the point (0.1, 0.1) lies in both.
    const SxTransform quad = makeTransformQuad (-10.25f, -10.25f, 29.34f, 29.34f, pi / 4);
    // The quad's edge near the origin follows x + y = 0.247 or so. The point adds up to 0.2, so it
    // lies just inside.
    EXPECT_EQ (quad.getCoverageAt (0.1f, 0.1f, false), 1.0f);

    // The two nearest tips are at about (10.5, -10.25) and (-10.25, 10.5), each with one negative
    // coordinate. This keeps the case honest: only crossing edges or the rect's own corner can
    // reveal the overlap.
    for (const auto& corner : quad.corners)
        EXPECT_FALSE (corner.x >= 0 && corner.y >= 0) << "no quad corner lies in the rect";
}
