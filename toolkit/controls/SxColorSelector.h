#pragma once

#include "core/canvas/SxGeometry.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <array>

//==============================================================================
/** The two forms of a colour are byte copies of each other: red, green, blue and alpha move unchanged. */
inline juce::Colour sxPixelToColour (SxPixel p) noexcept
{
    return juce::Colour (getSxPixelRed (p), getSxPixelGreen (p), getSxPixelBlue (p), getSxPixelAlpha (p));
}

inline SxPixel colourToSxPixel (juce::Colour c) noexcept
{
    return makeSxPixel (c.getAlpha(), c.getRed(), c.getGreen(), c.getBlue());
}

//==============================================================================
/**
    The colour picker's selector: JUCE's colour selector with the swatch at the top, a colour space with its
    hue strip and the sliders, drawn with the shared slider look. Message thread.

    JUCE fixes the options at construction, so whether alpha can be edited is chosen here; the picker builds
    a new selector to change it. The sliders are named "Red", "Green", "Blue" and "Alpha" (the selector
    prints each visible slider's name as its caption) and have an editable 40 x 20 number box on the left.
    Like JUCE's, it announces a colour asynchronously, and only one that differs from the colour it holds.
*/
class SxColorSelector : public juce::ColourSelector
{
public:
    explicit SxColorSelector (bool showAlpha = false);
    ~SxColorSelector() override;

    /** The selector's sliders in the order red, green, blue, alpha; empty entries where it has none. */
    std::array<juce::Slider*, 4> getSliders() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxColorSelector)
};
