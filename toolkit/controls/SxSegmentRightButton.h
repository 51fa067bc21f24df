#pragma once

#include "toolkit/controls/SxSegmentButton.h"

//==============================================================================
/** The last segment of a row of two or more: a rounded right end. A selected one stays at full opacity under a
    disabled owner. Message thread.
*/
class SxSegmentRightButton : public SxSegmentButton
{
public:
    explicit SxSegmentRightButton (const juce::String& name);
    ~SxSegmentRightButton() override;

    void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSegmentRightButton)
};
