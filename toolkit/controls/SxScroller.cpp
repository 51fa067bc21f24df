#include "toolkit/controls/SxScroller.h"

#include "toolkit/base/SxEasing.h"
#include "toolkit/lookandfeel/SxScrollerLookAndFeel.h"

#include <cmath>

namespace
{
    // Drags shorter than this (in px along the axis, from the press) are clicks, not scrolls.
    constexpr int dragThreshold = 8;

    // Releases slower than this (px/ms) stop where they are.
    constexpr float glideThreshold = 0.07f;

    // Wheel units to pixels: JUCE's 14 px a unit times the strip's 16 px step.
    constexpr float wheelPixelsPerUnit = 14.0f * 16.0f;
}

SxMomentumStep momentumStep (float speed) noexcept
{
    const auto decay = juce::jmax (speed * 0.07f, 0.005f);
    const auto newSpeed = juce::jmax (0.0f, speed - decay);
    return { newSpeed, newSpeed * (float) SxScroller::tickMilliseconds };
}

//==============================================================================
SxScroller::SxScroller (const juce::String& componentName, std::function<juce::uint32()> clockToUse)
    : WithComponentHooks<juce::Viewport> (componentName),
      look (std::make_unique<SxScrollerLookAndFeel>()),
      clock (clockToUse != nullptr ? std::move (clockToUse)
                                   : std::function<juce::uint32()> (&juce::Time::getMillisecondCounter))
{
    // JUCE's own drag scrolling would fight this one.
    setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    setLookAndFeel (look.get());
}

SxScroller::~SxScroller()
{
    stopTimer (momentumTimerId);
    stopTimer (easedScrollTimerId);

    if (auto* content = getViewedComponent())
        content->deleteAllChildren();

    // The look goes with this object; the viewport and its bars must not point at it afterwards.
    setLookAndFeel (nullptr);
}

//==============================================================================
juce::Point<int> SxScroller::limitToScrollableRange (juce::Point<int> viewPosition) const
{
    auto* content = getViewedComponent();

    if (content == nullptr)
        return {};

    return { juce::jlimit (0, juce::jmax (0, content->getWidth() - getMaximumVisibleWidth()), viewPosition.x),
             juce::jlimit (0, juce::jmax (0, content->getHeight() - getMaximumVisibleHeight()), viewPosition.y) };
}

void SxScroller::moveAlongAxis (int newPosition)
{
    if (horizontal)
        setViewPosition (newPosition, getViewPositionY());
    else
        setViewPosition (getViewPositionX(), newPosition);
}

//==============================================================================
void SxScroller::mouseDown (const juce::MouseEvent& e)
{
    WithComponentHooks<juce::Viewport>::mouseDown (e);

    if (! dragScrollEnabled)
        return;

    stopTimer (momentumTimerId);
    stopTimer (easedScrollTimerId);
    setViewPosition (getViewPosition());

    dragScrolling = false;
    draggedSincePress = false;
    lastDragPoint = e.getEventRelativeTo (this).getPosition();
    lastEventTime = e.eventTime.toMilliseconds();
}

void SxScroller::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragScrollEnabled)
        return;

    dragScrolling = false;

    const auto p = e.getEventRelativeTo (this).getPosition();
    const int movement = horizontal ? lastDragPoint.x - p.x : lastDragPoint.y - p.y;
    direction = movement < 0 ? -1 : 1;

    const auto time = e.eventTime.toMilliseconds();
    auto interval = time - lastEventTime;

    if (interval == 0)
        interval = 1;

    lastEventTime = time;
    speed = std::abs ((float) movement / (float) interval);

    // Measured in screen distance from the press, so it does not shrink while the content follows.
    const int distance = horizontal ? e.getDistanceFromDragStartX() : e.getDistanceFromDragStartY();

    if (std::abs (distance) > dragThreshold)
    {
        // The first move past the threshold jumps by everything travelled since the press.
        moveAlongAxis ((horizontal ? getViewPositionX() : getViewPositionY()) + movement);

        if (horizontal)
            lastDragPoint.x = p.x;
        else
            lastDragPoint.y = p.y;

        dragScrolling = true;
        draggedSincePress = true;
    }

    if (e.eventComponent != this && dragScrolling)
        setInterceptsMouseClicks (false, false);
}

void SxScroller::mouseUp (const juce::MouseEvent& e)
{
    if (! dragScrollEnabled)
        return;

    if (e.eventComponent != this)
        setInterceptsMouseClicks (true, true);

    if (dragScrolling)
    {
        lastDragPoint = e.getEventRelativeTo (this).getPosition();

        if (speed > glideThreshold)
            startTimer (momentumTimerId, tickMilliseconds);
    }
}

void SxScroller::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! customWheelScroll)
    {
        WithComponentHooks<juce::Viewport>::mouseWheelMove (e, wheel);
        return;
    }

    // Copies of the content's wheel events reach this scroller as a mouse listener too; only the one
    // passed up to the scroller itself counts, so a notch scrolls once.
    auto* content = getViewedComponent();

    if (e.eventComponent != this || ! dragScrollEnabled || content == nullptr)
        return;

    const auto delta = std::abs (wheel.deltaY) > std::abs (wheel.deltaX) ? wheel.deltaY : wheel.deltaX;

    if (delta == 0.0f)
        return;

    auto step = delta * wheelPixelsPerUnit;

    if (std::abs (step) < 1.0f)
        step = step < 0.0f ? -1.0f : 1.0f;

    stopTimer (momentumTimerId);
    stopTimer (easedScrollTimerId);

    // Halves round to even (the default rounding mode).
    const auto newX = getViewPositionX() - (int) std::nearbyint (step);
    const auto maxX = juce::jmax (0, content->getWidth() - getViewWidth());
    setViewPosition (juce::jlimit (0, maxX, newX), getViewPositionY());
}

void SxScroller::visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea)
{
    if (callback != nullptr)
        callback->scrollerVisibleAreaChanged (this, newVisibleArea);
}

//==============================================================================
bool SxScroller::scrollToAnimated (juce::Point<int> target, bool keepX, bool keepY)
{
    stopTimer (momentumTimerId);

    const auto view = getViewPosition();

    // A kept axis starts where it is and does not move, whatever an earlier animation left behind.
    startX = (float) view.x;
    changeX = keepX ? 0.0f : (float) (target.x - view.x);
    startY = (float) view.y;
    changeY = keepY ? 0.0f : (float) (target.y - view.y);

    const auto end = view + juce::Point<int> ((int) changeX, (int) changeY);

    if (limitToScrollableRange (view) == limitToScrollableRange (end))
        return false;

    startTime = 0;
    elapsed = 0;
    duration = easedScrollMilliseconds;
    startTimer (easedScrollTimerId, tickMilliseconds);
    return true;
}

//==============================================================================
void SxScroller::timerCallback (int timerID)
{
    stopTimer (timerID);

    if (timerID == momentumTimerId)
    {
        const auto tick = momentumStep (speed);
        speed = tick.speed;

        const auto step = direction == -1 ? -tick.step : tick.step;
        const auto position = horizontal ? getViewPositionX() : getViewPositionY();
        moveAlongAxis ((int) ((float) position + step));

        if (speed > 0.0f)
            startTimer (momentumTimerId, tickMilliseconds);
    }
    else if (timerID == easedScrollTimerId)
    {
        const auto now = clock();

        if (startTime == 0)
            startTime = now;

        elapsed = (int) juce::jmin (now - startTime, (juce::uint32) duration);

        const auto x = changeX == 0.0f ? startX : computeEasedValue (easeSineOut, (float) elapsed, startX, changeX, (float) duration);
        const auto y = changeY == 0.0f ? startY : computeEasedValue (easeSineOut, (float) elapsed, startY, changeY, (float) duration);
        setViewPosition ((int) x, (int) y);
        repaint();

        if (elapsed < duration)
            startTimer (easedScrollTimerId, tickMilliseconds);
    }
}
