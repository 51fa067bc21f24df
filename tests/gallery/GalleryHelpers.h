// Small helpers of the gallery's sections. Message thread.
#pragma once

#include "toolkit/base/SxLabel.h"

namespace gallery
{
    inline const juce::Colour noteColour (160, 160, 160);

    /** Adds child to parent at bounds; the child, for further setting up. */
    template <typename ComponentType>
    ComponentType* place (juce::Component& parent, ComponentType* child, juce::Rectangle<int> bounds)
    {
        parent.addAndMakeVisible (child);
        child->setBounds (bounds);
        return child;
    }

    /** A small grey centred note under a widget. */
    inline SxLabel* makeNote (const juce::String& text)
    {
        auto* label = new SxLabel ("note", text);
        label->setFont (juce::Font (12.0f));
        label->setColour (juce::Label::textColourId, noteColour);
        label->setJustificationType (juce::Justification::centred);
        return label;
    }
}
