#pragma once

#include "toolkit/controls/SxSegmentButton.h"

//==============================================================================
/** A segment between the first and the last: straight edges and a thin divider to the next segment at its right
    edge. Message thread.
*/
class SxSegmentCenterButton : public SxSegmentButton
{
public:
    explicit SxSegmentCenterButton (const juce::String& name);
    ~SxSegmentCenterButton() override;

    void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSegmentCenterButton)
};
