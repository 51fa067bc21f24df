#pragma once

#include "toolkit/base/SxComponent.h"

class SxImageComponent;
class SxLabel;

//==============================================================================
/**
    The caption bubble that briefly names a tab after it was clicked: it floats over the whole window in the
    application component, fades in, stays, fades out, and then deletes itself with its bubble. Message
    thread.

    Made with new and never added anywhere: the component itself has no parent and owns itself (it deletes
    itself at timer 103). Without an application component it shows nothing but still ends itself.
*/
class SxTabTextAnimationComponent : public SxComponent,
                                    public juce::MultiTimer
{
public:
    /** Timer ids: 101 ends the stay and starts the fade-out; 103 ends the component after it. 100 is
        reserved and only ever stopped.
    */
    static constexpr int reservedTimerId = 100;
    static constexpr int hideTimerId = 101;
    static constexpr int deleteTimerId = 103;

    SxTabTextAnimationComponent();

    /** Takes the bubble out of the application component and deletes it. */
    ~SxTabTextAnimationComponent() override;

    /** Stops the id; 101 fades out over 300 ms, 103 deletes this component (nothing may follow). */
    void timerCallback (int timerID) override;

    /** The text, without change notification. */
    virtual void setMessageText (const juce::String& text);

    /** Fades the bubble in from its current alpha over milliseconds (an earlier fade is cut short where it
        is), and has it stay holdMilliseconds after that.
    */
    virtual void showMessage (int milliseconds);

    /** Fades the bubble out over milliseconds; the component ends 50 ms later. */
    virtual void hideMessage (int milliseconds);

    /** Places the bubble centred over the anchor, its bottom 4 px above the anchor's top moved by
        verticalOffset, kept inside the application's width (at its left edge when it is wider).
    */
    virtual void showMessageAbove (juce::Component* anchor, int verticalOffset);

    //==============================================================================
    /** The bubble, a child of the application component; null without one. */
    juce::Component::SafePointer<SxImageComponent> bubble;

    /** "SxTabControllerMessageLabel", inside the bubble; null without a bubble. */
    SxLabel* messageLabel = nullptr;

    int holdMilliseconds = 1000;
    juce::ComponentAnimator animator;

    /** True while the fade-out runs. */
    bool hiding = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxTabTextAnimationComponent)
};
