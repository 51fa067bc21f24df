#pragma once

#include "core/canvas/SxGeometry.h"

#include <juce_core/juce_core.h>

class SxPropertySet;

//==============================================================================
/**
    A line segment between two points; the edges of placed quads are handled as segments.
    Plain value; any thread.
*/
class SxSegment
{
public:
    SxSegment() = default;
    SxSegment (const SxPoint& start, const SxPoint& end) noexcept : mPt1 (start), mPt2 (end) {}
    virtual ~SxSegment() = default;

    SxSegment (const SxSegment&) = default;
    SxSegment& operator= (const SxSegment&) = default;

    /** Stores the two ends in set under key as one line of XML text: a nested set holding the floats
        "mPt1.x", "mPt1.y", "mPt2.x", "mPt2.y" in that order.
    */
    virtual void saveToPropertySet (SxPropertySet& set, const juce::String& key) const;

    /** Reads what saveToPropertySet stored (a missing value reads as 0). When set holds no XML text under
        key, the segment stays as it was.
    */
    virtual void loadFromPropertySet (const SxPropertySet& set, const juce::String& key);

    SxPoint mPt1;
    SxPoint mPt2;
};

//==============================================================================
/** The integer segment intersection test: the four ends are truncated toward zero to 64-bit integers
    (coordinates beyond +-1000000 pixels are held at that bound, and NaN counts as 0, so the products cannot
    overflow). True, with the crossing point rounded to whole pixels written into x and y of out, when the
    segments cross or touch; false for segments that miss each other and for parallel or collinear ones
    (out is then not written).
*/
bool intersectSegments (const SxSegment& a, const SxSegment& b, SxPoint& out) noexcept;

/** The shortest distance between two segments: 0 when intersectSegments says they cross, otherwise the
    smallest distance from an end of one to the other segment.
*/
float distanceToSegment (const SxSegment& a, const SxSegment& b) noexcept;

/** The distance from point to the nearest point of the segment (to its first end when it has no length). */
float distanceToSegment (const SxPoint& point, const SxSegment& segment) noexcept;
