/*
 * Draws the segment from the "left" pictures through paintPieces; being selected does not exempt
 * it from dimming.
 */
#include "toolkit/controls/SxSegmentLeftButton.h"

SxSegmentLeftButton::SxSegmentLeftButton (const juce::String& name)
    : SxSegmentButton (name)
{
}

SxSegmentLeftButton::~SxSegmentLeftButton() = default;

void SxSegmentLeftButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    paintPieces (g, isButtonDown, "left", false);
}
