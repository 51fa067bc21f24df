#pragma once

#include "core/canvas/SxGeometry.h"
#include "toolkit/base/SxComponent.h"

//==============================================================================
/**
    A component filled with one SxPixel colour: backgrounds, title strips, panels. Message thread.

    The colour is a public field because owners set it directly before the first paint; neither that nor
    setColour repaints (the caller does when needed), so the old colour shows until the next paint.
    A colour with alpha 0 draws nothing.
*/
class SxColorComponent : public SxComponent
{
public:
    SxColorComponent();
    ~SxColorComponent() override;

    /** Stores the colour; the caller repaints when needed. */
    virtual void setColour (SxPixel newColour);

    void paint (juce::Graphics&) override;

    /** Bytes alpha, red, green, blue; opaque white after construction. */
    SxPixel colour = makeSxPixel (255, 255, 255, 255);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxColorComponent)
};
