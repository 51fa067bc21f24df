#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/** A rendered preview of a preset, kept by the grid across its rebuilds, and the preset path it belongs to.
    Message thread.
*/
struct PresetRenderedCacheImage
{
    juce::Image image;
    juce::String path;
};
