/*
 * Draws labels with the same colours whether they are enabled or not, and hands out one shared
 * instance of the look that does so. Everything but drawLabel is inherited from the main look. The
 * instance sits behind a file-level pointer that getSharedLook manages.
 */
#include "toolkit/lookandfeel/SxNoDisableButton.h"

#include "toolkit/lookandfeel/SharedLook.h"

namespace
{
    // Null until the first call of getSxNoDisableButton.
    SxNoDisableButton* sharedNoDisableLook = nullptr;
}

SxNoDisableButton* getSxNoDisableButton()
{
    return getSharedLook (sharedNoDisableLook);
}

SxNoDisableButton::SxNoDisableButton() = default;
SxNoDisableButton::~SxNoDisableButton() = default;

void SxNoDisableButton::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // While a label is being edited its text editor shows the text, so drawing it here as well
    // would double it.
    if (! label.isBeingEdited())
    {
        const auto font = getLabelFont (label);
        const auto border = label.getBorderSize();

        g.setColour (label.findColour (juce::Label::textColourId));
        g.setFont (font);

        // The left and top borders are each taken off twice: a label 100 px wide with a left
        // border of 5 leaves 90 px for text.
        const auto textArea = juce::Rectangle<int> (border.getLeft(), border.getTop(),
                                                    label.getWidth() - 2 * border.getLeft(),
                                                    label.getHeight() - 2 * border.getTop());

        // The line limit is how many whole font heights fit: 40 px with a 13 px font gives 3. The
        // minimum of 1 keeps text visible in a label lower than its font.
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) label.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}
