/*
 * Lays a caption over a button as a child label. A plain juce::Button does not delete its
 * children, so the button's subclass or whoever owns the button must delete the label.
 */
#include "toolkit/controls/ButtonCaption.h"

#include "toolkit/base/SxLabel.h"

SxLabel* addButtonCaption (juce::Button& button, const juce::String& buttonName, const juce::String& caption)
{
    if (caption.isEmpty())
        return nullptr;

    auto* label = new SxLabel (buttonName + "label", caption);
    label->setFont (juce::Font (12.0f, juce::Font::plain));
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setJustificationType (juce::Justification::centred);
    label->setInterceptsMouseClicks (false, false);

    button.addAndMakeVisible (label);
    label->setBounds ("0, 0, left + parent.width, top + parent.height");
    return label;
}
