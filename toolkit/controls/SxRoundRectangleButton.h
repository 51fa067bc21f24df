#pragma once

#include "core/canvas/SxGeometry.h"
#include "framework/juce-additions/ComponentHooks.h"
#include "toolkit/base/SxCallbacks.h"

class SxLabel;

//==============================================================================
/**
    A button drawn as a filled, outlined rounded rectangle with an optional caption: the confirm and cancel
    buttons of dialogs and the host session's buttons of the top bar. Message thread.

    Up (hovered or not): fillColour with a 1 px outline in borderColour. Held down: pressedFillColour with a
    1.5 px outline in pressedBorderColour. The fields are public and read at each paint, so an owner may
    change the colours, corner or caption colour at any time and repaint (the randomize hint pulses them).
*/
class SxRoundRectangleButton : public WithComponentHooks<juce::Button>,
                               public SxUpdateComponent
{
public:
    /** A button whose component name and ID are both the name. The colours are SxPixel values (bytes alpha,
        red, green, blue); cornerRadius is in pixels.
    */
    SxRoundRectangleButton (const juce::String& name, const juce::String& caption, const juce::String& tooltip,
                            int cornerRadius, SxPixel borderColour, SxPixel pressedBorderColour,
                            SxPixel fillColour, SxPixel pressedFillColour);
    ~SxRoundRectangleButton() override;

    void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

    juce::String caption;
    int cornerRadius = 0;
    SxPixel borderColour = 0, pressedBorderColour = 0, fillColour = 0, pressedFillColour = 0;

    /** The caption's label, a child of the button; null for an empty caption. */
    SxLabel* captionLabel = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxRoundRectangleButton)
};
