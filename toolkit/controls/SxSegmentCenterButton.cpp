/*
 * Draws the segment from the "center" pictures through paintPieces, dimming even a selected one
 * under a disabled owner.
 */
#include "toolkit/controls/SxSegmentCenterButton.h"

SxSegmentCenterButton::SxSegmentCenterButton (const juce::String& name)
    : SxSegmentButton (name)
{
}

SxSegmentCenterButton::~SxSegmentCenterButton() = default;

void SxSegmentCenterButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    paintPieces (g, isButtonDown, "center", false);
}
