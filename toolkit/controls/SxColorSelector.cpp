/*
 * Sets up JUCE's colour selector once, in the constructor: the options go to the base class, then
 * the sliders found among its child components are named and restyled in colour order.
 */
#include "toolkit/controls/SxColorSelector.h"

#include "toolkit/lookandfeel/SxSliderLookAndFeel.h"

namespace
{
    constexpr int selectorOptions = juce::ColourSelector::showColourAtTop
                                  | juce::ColourSelector::showSliders
                                  | juce::ColourSelector::showColourspace;
}

// 4 is JUCE's gap round the edge, 7 its gap round the colour space.
SxColorSelector::SxColorSelector (bool showAlpha)
    : juce::ColourSelector (selectorOptions | (showAlpha ? juce::ColourSelector::showAlphaChannel : 0), 4, 7)
{
    setLookAndFeel (getSxSliderLookAndFeel());

    static const char* const names[] = { "Red", "Green", "Blue", "Alpha" };
    const auto sliders = getSliders();

    for (size_t i = 0; i < sliders.size(); ++i)
    {
        if (auto* slider = sliders[i])
        {
            slider->setName (names[i]);
            slider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 40, 20);
        }
    }
}

SxColorSelector::~SxColorSelector()
{
    // Detached before the base class destroys the sliders, which inherit this look.
    setLookAndFeel (nullptr);
}

std::array<juce::Slider*, 4> SxColorSelector::getSliders() const
{
    // JUCE keeps its sliders private; they are the selector's only sliders, added red to alpha.
    std::array<juce::Slider*, 4> sliders {};
    size_t found = 0;

    // Stops filling at four, so a further slider cannot write past the array; unfilled entries
    // stay null.
    for (auto* child : getChildren())
        if (auto* slider = dynamic_cast<juce::Slider*> (child); slider != nullptr && found < sliders.size())
            sliders[found++] = slider;

    return sliders;
}
