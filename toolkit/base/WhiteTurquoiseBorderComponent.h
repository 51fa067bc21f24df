#pragma once

#include "toolkit/base/SxComponent.h"

//==============================================================================
/** A 1 px white frame round the edge with a 1 px turquoise frame inside it. Message thread. */
class WhiteTurquoiseBorderComponent : public SxComponent
{
public:
    WhiteTurquoiseBorderComponent();
    ~WhiteTurquoiseBorderComponent() override;

    void paint (juce::Graphics&) override;

    /** The frames' turquoise: 78, 191, 208. */
    static juce::Colour getTurquoise()      { return juce::Colour (78, 191, 208); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WhiteTurquoiseBorderComponent)
};
