#pragma once

#include "framework/juce-additions/CallOutBoxBase.h"
#include "toolkit/base/SxCallbacks.h"

//==============================================================================
/**
    The toolkit's call-out bubble: the colour picker's selector, pop-over lists, the image list's preview and
    the item edit panels. Message thread.

    Whoever creates it adds nothing more than the four fields below, then shows it with
    AppServices::showModalOverlay (box, false). The box takes the keyboard focus when it is shown.

    It closes (dismiss) on Escape, on a press or file drop outside it, and when it stops showing. A press on
    the area it points at (the control that opened it) is swallowed whole: the box stays modal until the
    button is released and closes after that, so the control neither sees the click nor opens the box again. Closing ends the modal overlay, hides the box and reports once to
    closeCallback with the box as sender; the receiver may delete the box in that report (post the deletion
    when the box is still on the call stack). While the application is quitting a dismissal releases nothing
    and tells nobody.

    The content is not owned.
*/
class SxCallOutBox : public CallOutBoxBase,
                     public SxControlChangedCallback,
                     public juce::ComponentMovementWatcher
{
public:
    /** As CallOutBoxBase: areaToPointTo in the parent's coordinates; verticalOnly tries only below and above. */
    SxCallOutBox (juce::Component& content, juce::Rectangle<int> areaToPointTo, juce::Component* parent,
                  bool verticalOnly = false);
    ~SxCallOutBox() override;

    //==============================================================================
    /** Closes the box; see the class comment. Only the first call acts. */
    void dismiss() override;

    /** Escape (key code 27) dismisses; every other key is left to others. */
    bool keyPressed (const juce::KeyPress&) override;

    /** With documentPassthrough, the application's document canvas still gets its mouse events. */
    bool canModalEventBeSentToComponent (const juce::Component* target) override;

    /** A press on a component the box blocks: see the class comment. */
    void inputAttemptWhenModal() override;

    void paint (juce::Graphics&) override;
    void visibilityChanged() override;

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool wasMoved, bool wasResized) override;
    void componentPeerChanged() override;
    void componentVisibilityChanged() override;

    //==============================================================================
    /** Told once when the box closes; cleared before the call. Not owned. */
    SxControlChangedCallback* closeCallback = nullptr;

    /** Opacity of the bubble's fill, 0 to 1. */
    float boxAlpha = 1.0f;

    /** Set by the first dismissal. */
    bool closing = false;

    /** Lets mouse events reach the document canvas while the box is modal (the eyedropper). */
    bool documentPassthrough = false;

private:
    bool pressLandedOnTarget() const;
    void dismissAfterRelease();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxCallOutBox)
};
