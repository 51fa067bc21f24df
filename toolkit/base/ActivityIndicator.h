#pragma once

#include "framework/juce-additions/ComponentHooks.h"

//==============================================================================
/**
    The spinning activity indicator: a ring of sixteen spokes turned by one spoke (22.5 degrees) every
    50 ms, one turn in 800 ms, and a finished picture shown once the work is done. Message thread.

    It turns by setting its own transform, a rotation about its centre, so its parent is left alone. The
    titled activity container owns and drives it.
*/
class ActivityIndicator : public WithComponentHooks<juce::Component>,
                          public juce::Timer
{
public:
    /** Stopped, at frame 0; takes "activity_spinner" and "activity_finished" from the interface pictures. */
    ActivityIndicator();
    ~ActivityIndicator() override;

    /** Frame 0, ticking every 50 ms. Does not clear the finished flag. */
    void start();

    /** Stops ticking; the indicator stays at its last angle. */
    void stop();

    /** From the next paint on, the finished picture (or the spinner again), and while finished the ticks
        leave the angle alone; turning resumes from the current frame once cleared.
    */
    void setFinished (bool isFinished);

    bool isFinished() const noexcept        { return finished; }

    /** The frame the next tick shows: 0 to 15. */
    int getFrameNumber() const noexcept     { return frameNumber; }

    void paint (juce::Graphics&) override;

    /** One 50 ms step: rotates to the current frame and moves on to the next. */
    void timerCallback() override;

private:
    juce::Image spinnerImage, finishedImage;
    int frameNumber = 0;
    bool finished = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActivityIndicator)
};
