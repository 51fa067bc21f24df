/*
 * Turns presses, drags and releases on the canvas into pans and zooms of the document. A press
 * records a start position, each drag measures its step from the last recorded position and then
 * replaces it, and a release ends the gesture, so the recorded state is the only link between the
 * three. One held pointer pans, two pinch, and other counts do nothing.
 */
#include "tools/SxPanTool.h"

#include "framework/document/GenericAppDocument.h"

namespace
{
    // Each coordinate summed and halved, rounding toward zero.
    juce::Point<int> midpointOf (const juce::MouseEvent& a, const juce::MouseEvent& b)
    {
        const auto p = a.getPosition(), q = b.getPosition();
        return { (p.x + q.x) / 2, (p.y + q.y) / 2 };
    }

    // Below this a pinch's previous distance gives no usable ratio: two pointers pressed on one point
    // would make the zoom infinite or NaN.
    constexpr float smallestPinchDistance = 1.0f;
}

SxPanTool::SxPanTool (const juce::String& name, const juce::Image& normal, const juce::Image& over,
                      const juce::Image& down)
    : SxTool (name, normal, over, down)
{
}

SxPanTool::~SxPanTool() = default;

// A view of 800 x 600 on a 1600 x 600 picture gives 0.425 across and 0.85 down; the smaller,
// 0.425, keeps the whole picture visible.
float SxPanTool::getFitZoom() const
{
    auto* canvas = canvasOf (document);

    if (canvas == nullptr)
        return 0.0f;

    const auto size = canvas->getImageSizeRect();

    if (size.x <= 0.0f || size.y <= 0.0f)
        return 0.0f;

    return juce::jmin (0.85f * (float) canvas->getWidth() / size.x, 0.85f * (float) canvas->getHeight() / size.y);
}

void SxPanTool::documentMouseDown (const juce::MouseEvent& e)
{
    // Cleared first, so a third pointer, or a single one with panning off, leaves no gesture for
    // the drags to follow.
    lastPanPosition = {};

    if (document == nullptr)
        return;

    const auto held = canvasOf (document)->getActiveMouseEvents();

    if (held.size() == 2)
    {
        lastPanPosition = midpointOf (held.getReference (0), held.getReference (1));
        pinchDistance = held.getReference (0).mouseDownPosition.getDistanceFrom (held.getReference (1).mouseDownPosition);
    }
    else if (held.size() == 1 && panEnabled)
    {
        lastPanPosition = e.getPosition();
    }
}

void SxPanTool::documentMouseDrag (const juce::MouseEvent& e)
{
    if (document == nullptr || ! gestureUnderway())
        return;

    const auto held = canvasOf (document)->getActiveMouseEvents();

    // Once isPanning is set the view keeps following, even back inside the threshold. The first
    // step also carries the distance covered before it.
    if (panEnabled && (e.getDistanceFromDragStart() > panThreshold || isPanning) && held.size() == 1)
    {
        isPanning = true;
        panBy (e.getPosition() - lastPanPosition);
        lastPanPosition = e.getPosition();
        return;
    }

    // Both pointers' drags arrive; the first pointer's alone steps the pinch.
    if (held.size() == 2 && canvasOf (document)->getPointerIndex (e) == 0)
        pinch (held.getReference (0), held.getReference (1));
}

void SxPanTool::pinch (const juce::MouseEvent& first, const juce::MouseEvent& second)
{
    const float distance = first.position.getDistanceFrom (second.position);

    if (pinchDistance >= smallestPinchDistance)
    {
        auto* canvas = canvasOf (document);
        // Fingers going from 100 to 150 px apart turn zoom 1 into 1.5; at zoom 2.5 the result,
        // 3.75, is held to 3.
        const float zoom = juce::jlimit (minimumPinchZoom, maximumPinchZoom, distance / pinchDistance * canvas->zoom);
        canvas->setZoom (false, zoom);
    }

    // Stored even when the zoom was skipped, so a pinch begun on one point starts zooming at a
    // later step.
    pinchDistance = distance;

    const auto middle = midpointOf (first, second);
    panBy (middle - lastPanPosition);
    lastPanPosition = middle;
}

void SxPanTool::panBy (juce::Point<int> delta)
{
    SxPoint step;
    step.x = (float) delta.x;
    step.y = (float) delta.y;
    canvasOf (document)->constrainPanDelta (step);
}

void SxPanTool::documentMouseUp (const juce::MouseEvent& e)
{
    if (auto* canvas = canvasOf (document))
    {
        const float fit = getFitZoom();
        const float zoom = canvas->zoom;

        if (e.getNumberOfClicks() >= 2)
        {
            if (zoom >= fit + 0.1f || zoom <= fit - 0.1f)
            {
                canvas->zoomToFit (true);
            }
            else
            {
                SxPoint point;
                point.x = (float) e.getPosition().x;
                point.y = (float) e.getPosition().y;
                canvas->zoomAroundPoint (point, true, 2.0f * fit);
            }
        }
        else if (gestureUnderway() && canvas->getActiveMouseEvents().size() == 1 && fit >= zoom)
        {
            // A pinch has just lost one of its pointers with the picture at or below the fit.
            canvas->zoomToFit (true);
        }
    }

    // Must follow the gestureUnderway test above. The pointer left over from a pinch pans nothing
    // until a new press.
    pinchDistance = 0.0f;
    lastPanPosition = {};
    isPanning = false;
}
