/*
 * Stores a segment's two end points as a nested property set, finds where two segments cross, and
 * measures distances to a segment. The crossing test works on whole pixels in 64-bit integers,
 * while the distances are computed in floats. The distance between two segments relies on both: 0
 * if they cross, else the smallest of the four distances from an end of one to the other.
 */
#include "core/canvas/SxSegment.h"

#include "core/canvas/SxGeometryFunctions.h"
#include "core/propertyset/SxPropertySet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
    // Keeps the products of the intersection test inside 64 bits: |x| <= 1e6 gives numerators below 1e19 / 2.
    constexpr float coordinateLimit = 1000000.0f;

    std::int64_t toWholePixel (float value) noexcept
    {
        // Only NaN differs from itself; it has to be caught before the cast, which is undefined
        // for it. Other values are clamped and cut towards zero, so 2.9 gives 2 and -2.9 gives -2.
        if (! (value == value))
            return 0;

        return (std::int64_t) std::max (-coordinateLimit, std::min (coordinateLimit, value));
    }

    // Zero counts as positive here, so callers rule it out first.
    bool haveSameSign (std::int64_t a, std::int64_t b) noexcept
    {
        return (a < 0) == (b < 0);
    }
}

//==============================================================================
void SxSegment::saveToPropertySet (SxPropertySet& set, const juce::String& key) const
{
    SxPropertySet nested;
    nested.setFloat ("mPt1.x", mPt1.x);
    nested.setFloat ("mPt1.y", mPt1.y);
    nested.setFloat ("mPt2.x", mPt2.x);
    nested.setFloat ("mPt2.y", mPt2.y);

    const auto xml = nested.createXml();
    set.setValue (key, xml.get());
}

void SxSegment::loadFromPropertySet (const SxPropertySet& set, const juce::String& key)
{
    const auto xml = set.getXmlValue (key);

    // Without a snapshot the end points stay as they were; a snapshot that lacks a value sets that
    // one to 0.
    if (xml == nullptr)
        return;

    SxPropertySet nested;
    nested.restoreFromXml (*xml);

    mPt1.x = (float) nested.getFiniteDoubleValue ("mPt1.x", 0.0);
    mPt1.y = (float) nested.getFiniteDoubleValue ("mPt1.y", 0.0);
    mPt2.x = (float) nested.getFiniteDoubleValue ("mPt2.x", 0.0);
    mPt2.y = (float) nested.getFiniteDoubleValue ("mPt2.y", 0.0);
}

//==============================================================================
bool intersectSegments (const SxSegment& a, const SxSegment& b, SxPoint& out) noexcept
{
    const std::int64_t x1 = toWholePixel (a.mPt1.x), y1 = toWholePixel (a.mPt1.y);
    const std::int64_t x2 = toWholePixel (a.mPt2.x), y2 = toWholePixel (a.mPt2.y);
    const std::int64_t x3 = toWholePixel (b.mPt1.x), y3 = toWholePixel (b.mPt1.y);
    const std::int64_t x4 = toWholePixel (b.mPt2.x), y4 = toWholePixel (b.mPt2.y);

    // Line through a: a1 x + b1 y + c1 = 0; both ends of b on one side means no crossing.
    const std::int64_t a1 = y2 - y1;
    const std::int64_t b1 = x1 - x2;
    const std::int64_t c1 = x2 * y1 - x1 * y2;
    const std::int64_t r3 = a1 * x3 + b1 * y3 + c1;
    const std::int64_t r4 = a1 * x4 + b1 * y4 + c1;

    // A zero means that an end of b lies on a's line, so segments that merely touch are not turned
    // away.
    if (r3 != 0 && r4 != 0 && haveSameSign (r3, r4))
        return false;

    const std::int64_t a2 = y4 - y3;
    const std::int64_t b2 = x3 - x4;
    const std::int64_t c2 = x4 * y3 - x3 * y4;
    const std::int64_t r1 = a2 * x1 + b2 * y1 + c2;
    const std::int64_t r2 = a2 * x2 + b2 * y2 + c2;

    // The same test with the roles swapped. Both are needed, since b can straddle the line through
    // a well beyond a's ends.
    if (r1 != 0 && r2 != 0 && haveSameSign (r1, r2))
        return false;

    // Also 0 when either segment has shrunk to a single pixel, so such a segment never reports a
    // crossing. out is left untouched whenever the result is false.
    const std::int64_t denominator = a1 * b2 - a2 * b1;

    if (denominator == 0)
        return false;   // parallel or collinear

    // Rounded quotients: half the denominator added away from zero before the truncating division.
    const std::int64_t offset = denominator < 0 ? -denominator / 2 : denominator / 2;

    // For (0, 0)-(3, 3) and (0, 3)-(3, 0) the denominator is -18, the offset 9 and both numerators
    // -27: (-27 - 9) / -18 = 2, the true 1.5 rounded.
    const std::int64_t numeratorX = b1 * c2 - b2 * c1;
    const std::int64_t numeratorY = a2 * c1 - a1 * c2;

    out.x = (float) ((numeratorX < 0 ? numeratorX - offset : numeratorX + offset) / denominator);
    out.y = (float) ((numeratorY < 0 ? numeratorY - offset : numeratorY + offset) / denominator);
    return true;
}

float distanceToSegment (const SxPoint& point, const SxSegment& segment) noexcept
{
    const float dx = segment.mPt2.x - segment.mPt1.x;
    const float dy = segment.mPt2.y - segment.mPt1.y;
    const float lengthSquared = dx * dx + dy * dy;

    // A segment of no length is a point; leaving here avoids dividing by zero below.
    if (lengthSquared == 0.0f)
        return getPointDistance (point, segment.mPt1);

    // Where the point's perpendicular meets the line, as a fraction of the way from mPt1 to mPt2.
    // For (0, 0)-(10, 0) and the point (4, 3), t is 40 / 100 = 0.4, the nearest point (4, 0) and
    // the distance 3. Below 0 or above 1 the nearest point is an end.
    const float t = ((point.x - segment.mPt1.x) * dx + (point.y - segment.mPt1.y) * dy) / lengthSquared;

    if (t < 0.0f)
        return getPointDistance (point, segment.mPt1);

    if (t > 1.0f)
        return getPointDistance (point, segment.mPt2);

    SxPoint nearest;
    nearest.x = segment.mPt1.x + t * dx;
    nearest.y = segment.mPt1.y + t * dy;
    return getPointDistance (point, nearest);
}

float distanceToSegment (const SxSegment& a, const SxSegment& b) noexcept
{
    SxPoint crossing;

    // Since this test drops fractions, segments less than a pixel apart can also give 0.
    if (intersectSegments (a, b, crossing))
        return 0.0f;

    // The starting value is also the largest distance this function returns.
    float shortest = 65535.0f;
    // When segments do not cross, the shortest way between them starts at an end of one, so four
    // checks are enough. They also cover overlapping collinear segments, which the crossing test
    // turns down.
    shortest = std::min (shortest, distanceToSegment (a.mPt1, b));
    shortest = std::min (shortest, distanceToSegment (a.mPt2, b));
    shortest = std::min (shortest, distanceToSegment (b.mPt1, a));
    shortest = std::min (shortest, distanceToSegment (b.mPt2, a));
    return shortest;
}
