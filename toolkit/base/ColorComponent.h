#pragma once

#include "toolkit/base/SxComponent.h"

//==============================================================================
/**
    A component filled with one JUCE colour, which owners assign directly (the titled panel's frame, the
    hover panel's background). Message thread.
*/
class ColorComponent : public SxComponent
{
public:
    ColorComponent();
    ~ColorComponent() override;

    void paint (juce::Graphics&) override;

    /** Transparent black after construction. */
    juce::Colour colour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorComponent)
};
