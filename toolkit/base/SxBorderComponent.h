#pragma once

#include "toolkit/base/SxComponent.h"

//==============================================================================
/**
    A 1 px frame in one colour round the component's edge, with a 1 px black frame inside it.
    Message thread.
*/
class SxBorderComponent : public SxComponent
{
public:
    explicit SxBorderComponent (juce::Colour frameColour);
    ~SxBorderComponent() override;

    void paint (juce::Graphics&) override;

private:
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxBorderComponent)
};
