/*
 * Draws the "right" pieces through the base's paintPieces, passing on the pressed state but not
 * mouse-over.
 */
#include "toolkit/controls/SxSegmentRightButton.h"

SxSegmentRightButton::SxSegmentRightButton (const juce::String& name)
    : SxSegmentButton (name)
{
}

SxSegmentRightButton::~SxSegmentRightButton() = default;

void SxSegmentRightButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    paintPieces (g, isButtonDown, "right", true);
}
