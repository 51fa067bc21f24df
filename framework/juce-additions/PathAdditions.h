#pragma once

#include <juce_graphics/juce_graphics.h>

// Shapes the program adds to juce::Path. Any thread.

/** Adds a closed rectangle whose two top corners only are rounded by cornerSize (limited to half the width
    and half the height); the bottom corners are square.
*/
void addTopRoundedRectangle (juce::Path& path, float x, float y, float width, float height, float cornerSize);

void addTopRoundedRectangle (juce::Path& path, juce::Rectangle<float> area, float cornerSize);
