#pragma once

#include "core/canvas/SxGeometry.h"
#include "toolkit/base/SxComponent.h"

class SxRoundRectangleButton;

//==============================================================================
/**
    The pulse that draws the eye to a randomize button: a component behind the button, 12 px larger on every
    side, that paints nothing itself but, every 50 ms, tints the linked button's caption (and fills, when the
    button names a "randomizeHintFillColour") by a weight that rises, pulses and fades. Message thread.

    It runs for 239 ticks (about 12 s) after start, then resets the button and hides. Reset puts the
    button's colours back and drops the link. Takes no mouse clicks.
*/
class SxGlobalRandomizeHintGlow : public SxComponent,
                                  private juce::Timer
{
public:
    SxGlobalRandomizeHintGlow();
    ~SxGlobalRandomizeHintGlow() override;

    /** The weight 0..1 of frame f: an envelope (up over 20 frames, flat to 200, down to 240) times a
        triangle pulse of 50 frames that peaks at 25.
    */
    static float weightForFrame (int frame);

    /** Links the button (its two fill colours are kept to be put back); null links nothing. */
    void link (juce::Button* button);

    /** Applies frame's weight to the linked button and repaints it. */
    void drawFrame (int frame);

    /** Starts the 50 ms pulse from frame 0, drawing it at once. */
    void start();

    /** One tick of the pulse: past frame 238 the glow stops, resets and hides; otherwise the next frame. */
    void tick();

    /** Stops the ticks where they are. */
    void stopPulse()                                        { stopTimer(); }

    /** The button's caption back to (250, 250, 250) and its fills as they were; the link is dropped. */
    void reset();

    void paint (juce::Graphics&) override                   {}

    int frameCounter = 0;
    float cornerRadius = 8.0f;

    juce::Component::SafePointer<juce::Button> linkedButton;

private:
    void timerCallback() override                           { tick(); }

    SxPixel savedFill = 0, savedPressedFill = 0;
    bool hasSavedFills = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxGlobalRandomizeHintGlow)
};
