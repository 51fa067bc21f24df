#pragma once

#include "textart/engine/QuilTextArtLayout.h"

#include <vector>

// Helpers of the line-shape, decoration and handle tests.

namespace TextArtShapeTests
{

/** A record whose font is pinned to DejaVu Sans, so sizes do not depend on what else is installed. */
inline QuilTextArt::Spec makeTextSpec (const juce::String& text, int shape = 0, float bend = 0.4f)
{
    QuilTextArt::Spec spec;
    spec.text = text;
    spec.font = "DejaVu Sans";
    spec.fontKind = 0;
    spec.shape = shape;
    spec.bend = bend;
    return spec;
}

/** The start point and line ends of a path of straight segments, in order. */
inline std::vector<juce::Point<float>> cornersOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);

    while (it.next())
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ it.x1, it.y1 });

    return points;
}

} // namespace TextArtShapeTests
