#pragma once

#include <juce_graphics/juce_graphics.h>

/** The size of the working picture made from an original of width x height: the original fitted into the
    bounds' width and height (aspect kept, integer arithmetic, so the result is exact and repeatable) plus
    one pixel each way. With bounds of 1400 x 1400 the longer side becomes 1401, for smaller originals too.
    A picture one pixel wide or high keeps its size. Any thread.
*/
juce::Point<int> getWorkingImageSize (int width, int height, juce::Rectangle<float> bounds);
