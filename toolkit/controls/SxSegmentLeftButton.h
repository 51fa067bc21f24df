#pragma once

#include "toolkit/controls/SxSegmentButton.h"

//==============================================================================
/** The first segment of a row (and a row's only one): a rounded left end and a divider to the next segment at its
    right edge. Message thread.
*/
class SxSegmentLeftButton : public SxSegmentButton
{
public:
    explicit SxSegmentLeftButton (const juce::String& name);
    ~SxSegmentLeftButton() override;

    void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSegmentLeftButton)
};
