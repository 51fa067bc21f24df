#pragma once

#include "toolkit/base/SxComponent.h"

//==============================================================================
/**
    The 2 px version of WhiteTurquoiseBorderComponent: white round the edge, turquoise inside it. The
    preset grid's selection highlight. Message thread.
*/
class WhiteTurquoiseThickBorderComponent : public SxComponent
{
public:
    WhiteTurquoiseThickBorderComponent();
    ~WhiteTurquoiseThickBorderComponent() override;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WhiteTurquoiseThickBorderComponent)
};
