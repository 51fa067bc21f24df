#pragma once

#include <juce_graphics/juce_graphics.h>

// JUCE's GIF format reading through the program's own GIF decoder (first frame, transparency kept), which
// damaged files cannot crash. Writing stays JUCE's (it writes no GIF). Stateless; any thread.

class SxGIFImageFormat : public juce::GIFImageFormat
{
public:
    SxGIFImageFormat() = default;

    juce::Image decodeImage (juce::InputStream& input) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxGIFImageFormat)
};
