#pragma once

#include "framework/juce-additions/ComponentHooks.h"

#include <functional>
#include <memory>

class SxScroller;
class SxScrollerLookAndFeel;

//==============================================================================
/** Told whenever a scroller's view moves. Never deleted through this interface. */
class SxScrollerCallback
{
public:
    /** visibleArea is the part of the viewed component now in view, in its own coordinates. */
    virtual void scrollerVisibleAreaChanged (SxScroller* scroller, const juce::Rectangle<int>& visibleArea) = 0;

protected:
    ~SxScrollerCallback() = default;
};

//==============================================================================
/** One tick of a glide: the speed after this tick's decay and the distance to move (never negative). */
struct SxMomentumStep
{
    float speed;
    float step;
};

/** The glide's friction: the speed loses 7 % a tick, at least 0.005 px/ms, and never goes below 0; the step
    is the decayed speed over one 30 ms tick. Any thread (pure).
*/
SxMomentumStep momentumStep (float speed) noexcept;

//==============================================================================
/**
    A viewport the user drags like a touch screen: the content follows the pointer once it has moved more
    than 8 px along the drag axis, glides on after a quick release and slows down, can be eased to a
    position, and can turn the wheel into sideways scrolling. Thin scroll bars come from its own
    SxScrollerLookAndFeel. Message thread.

    Owners that want drags over the content's children to scroll register the scroller as a mouse listener
    of the viewed component with nested events on; the scroller then sees every press, drag and release
    inside its content. After a drag it stops taking clicks for itself and its children until the release,
    so letting go over a child button does not click it.

    All motion runs on 30 ms ticks of its multi-timer: id 100 glides, id 1000 eases.
*/
class SxScroller : public WithComponentHooks<juce::Viewport>,
                   public juce::MultiTimer
{
public:
    static constexpr int momentumTimerId = 100;
    static constexpr int easedScrollTimerId = 1000;
    static constexpr int tickMilliseconds = 30;
    static constexpr int easedScrollMilliseconds = 400;

    /** The clock answers milliseconds; JUCE's millisecond counter unless a test passes its own. */
    explicit SxScroller (const juce::String& componentName, std::function<juce::uint32()> clock = nullptr);

    /** Deletes the viewed component's children, then the viewport goes (deleting the viewed component
        itself only when the owner handed it over).
    */
    ~SxScroller() override;

    //==============================================================================
    /** Eases the view to target over 400 ms along the sine ease-out; an axis that is kept stays where it is.
        False, and nothing started, when the view (limited to the scrollable range) would not move.
        Stops a glide.
    */
    bool scrollToAnimated (juce::Point<int> target, bool keepX, bool keepY);

    /** True once the pointer has moved more than 8 px along the drag axis since the last press, until the
        next press; owners read it to tell a drag from a click.
    */
    bool isDragScrolling() const noexcept               { return draggedSincePress; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;

    /** One tick of the glide or of the eased scroll; public so tests can drive it with their own clock. */
    void timerCallback (int timerID) override;

    //==============================================================================
    // Settings the owner writes directly.

    /** Told after every move of the view; not owned. */
    SxScrollerCallback* callback = nullptr;

    /** Drags and glides along x; false: along y. */
    bool horizontal = true;

    /** Mouse drags scroll (and the custom wheel may run). */
    bool dragScrollEnabled = true;

    /** The wheel scrolls sideways by the wheel delta × 14 × 16 px instead of the viewport's own handling. */
    bool customWheelScroll = false;

    //==============================================================================
    // State, readable for tests.

    /** Whether the latest drag event moved the view (cleared at each press and drag event). */
    bool dragScrolling = false;

    /** Pixels per millisecond and sign of the latest drag movement. */
    float speed = 0.0f;
    int direction = 1;

private:
    void moveAlongAxis (int newPosition);
    juce::Point<int> limitToScrollableRange (juce::Point<int> viewPosition) const;

    std::unique_ptr<SxScrollerLookAndFeel> look;
    std::function<juce::uint32()> clock;

    bool draggedSincePress = false;
    juce::int64 lastEventTime = 0;
    juce::Point<int> lastDragPoint;

    // The eased scroll, in view pixels; startTime 0 means the first tick has not run yet.
    float startX = 0.0f, changeX = 0.0f, startY = 0.0f, changeY = 0.0f;
    juce::uint32 startTime = 0;
    int elapsed = 0;
    int duration = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxScroller)
};
