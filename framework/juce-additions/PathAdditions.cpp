#include "framework/juce-additions/PathAdditions.h"

void addTopRoundedRectangle (juce::Path& path, float x, float y, float width, float height, float cornerSize)
{
    // JUCE's per-corner rounded rectangle limits the corner to half the width and half the height itself.
    path.addRoundedRectangle (x, y, width, height, cornerSize, cornerSize, true, true, false, false);
}

void addTopRoundedRectangle (juce::Path& path, juce::Rectangle<float> area, float cornerSize)
{
    addTopRoundedRectangle (path, area.getX(), area.getY(), area.getWidth(), area.getHeight(), cornerSize);
}
