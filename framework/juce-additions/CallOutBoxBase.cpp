/*
 * Computes where a call-out sits, then keeps the component's bounds, arrow tip and bubble outline
 * in step. updatePosition stores both areas, lets placeCallOut choose bounds and tip, applies them
 * and rebuilds the outline, which serves painting and hit testing alike. A change in the content's
 * bounds runs the same path again with the stored areas.
 */
#include "framework/juce-additions/CallOutBoxBase.h"

CallOutPlacement placeCallOut (int contentWidth, int contentHeight, int borderSpace, float arrow,
                               juce::Rectangle<int> targetArea, juce::Rectangle<int> availableArea,
                               bool verticalOnly)
{
    using juce::Line;
    using juce::Point;

    // The arithmetic of JUCE 7's CallOutBox::updatePosition, with a choice of candidates.
    juce::Rectangle<int> newBounds (contentWidth + borderSpace * 2, contentHeight + borderSpace * 2);

    // Content of 200 x 100 with border 20 and arrow 16 gives a 240 x 140 box: hw 120, hh 70,
    // hwReduced 80, hhReduced 30, arrowIndent 4.
    const auto hw = newBounds.getWidth() / 2;
    const auto hh = newBounds.getHeight() / 2;
    const auto hwReduced = (float) (hw - borderSpace * 2);
    const auto hhReduced = (float) (hh - borderSpace * 2);
    const auto arrowIndent = (float) borderSpace - arrow;

    const Point<float> targets[4] = { { (float) targetArea.getCentreX(), (float) targetArea.getBottom() },
                                      { (float) targetArea.getRight(),   (float) targetArea.getCentreY() },
                                      { (float) targetArea.getX(),       (float) targetArea.getCentreY() },
                                      { (float) targetArea.getCentreX(), (float) targetArea.getY() } };

    // Each line holds the centres the box may take on one side, for the 240 x 140 box 66 px below
    // the target. It can slide 80 px either way, which keeps the arrow off the bubble's corners.
    const Line<float> lines[4] = { { targets[0].translated (-hwReduced, (float) hh - arrowIndent),    targets[0].translated (hwReduced, (float) hh - arrowIndent) },
                                   { targets[1].translated ((float) hw - arrowIndent, -hhReduced),    targets[1].translated ((float) hw - arrowIndent, hhReduced) },
                                   { targets[2].translated (-((float) hw - arrowIndent), -hhReduced), targets[2].translated (-((float) hw - arrowIndent), hhReduced) },
                                   { targets[3].translated (-hwReduced, -((float) hh - arrowIndent)), targets[3].translated (hwReduced, -((float) hh - arrowIndent)) } };

    const auto centrePointArea = availableArea.reduced (hw, hh).toFloat();
    const auto targetCentre = targetArea.getCentre().toFloat();

    CallOutPlacement result;
    float nearest = 1.0e9f;

    for (int i = 0; i < 4; ++i)
    {
        // Below (0) and above (3) only.
        if (verticalOnly && (i == 1 || i == 2))
            continue;

        const Line<float> constrainedLine (centrePointArea.getConstrainedPoint (lines[i].getStart()),
                                           centrePointArea.getConstrainedPoint (lines[i].getEnd()));

        const auto centre = constrainedLine.findNearestPointTo (targetCentre);
        auto distanceFromCentre = centre.getDistanceFrom (targets[i]);

        // The penalty only ranks a candidate lower: when none fits, the nearest is still used.
        if (! centrePointArea.intersects (lines[i]))
            distanceFromCentre += 1000.0f;

        // Strictly less, so the earlier candidate wins a tie. With free space all round, the 240 x
        // 140 box scores 66 below and above but 116 at the sides, so it goes below.
        if (distanceFromCentre < nearest)
        {
            nearest = distanceFromCentre;
            result.targetPoint = targets[i];
            newBounds.setPosition ((int) (centre.x - (float) hw),
                                   (int) (centre.y - (float) hh));
        }
    }

    result.bounds = newBounds;
    return result;
}

//==============================================================================
CallOutBoxBase::CallOutBoxBase (juce::Component& c, juce::Rectangle<int> areaToPointTo, juce::Component* parent,
                                bool onlyVertical)
    : content (c), verticalOnly (onlyVertical)
{
    // JUCE's own addAndMakeVisible: the hooked one is virtual and a subclass is not built yet.
    juce::Component::addAndMakeVisible (content);

    if (parent != nullptr)
    {
        // Added hidden, so that it is not shown before it has been placed.
        parent->addChildComponent (this);
        updatePosition (areaToPointTo, parent->getLocalBounds());
        setVisible (true);
    }
    else
    {
        updatePosition (areaToPointTo, areaToPointTo.expanded (10000));
    }
}

CallOutBoxBase::~CallOutBoxBase()
{
    // The content is not owned: give it back untouched.
    removeChildComponent (&content);
}

void CallOutBoxBase::updatePosition (juce::Rectangle<int> newAreaToPointTo, juce::Rectangle<int> newAreaToFitIn)
{
    targetArea = newAreaToPointTo;
    availableArea = newAreaToFitIn;

    const auto placement = placeCallOut (content.getWidth(), content.getHeight(), borderSize, arrowSize,
                                         targetArea, availableArea, verticalOnly);
    // Must precede setBounds, whose moved and resized callbacks build the outline from it. The
    // explicit refreshPath covers a new target that leaves the bounds unchanged, when neither
    // callback comes.
    targetPoint = placement.targetPoint;
    setBounds (placement.bounds);
    refreshPath();
}

void CallOutBoxBase::paint (juce::Graphics& g)
{
    // The look of JUCE's default call-out background.
    juce::DropShadow (juce::Colours::black.withAlpha (0.7f), 8, { 0, 2 }).drawForPath (g, outline);

    g.setColour (juce::Colour::greyLevel (0.23f).withAlpha (0.9f));
    g.fillPath (outline);

    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.strokePath (outline, juce::PathStrokeType (2.0f));
}

void CallOutBoxBase::resized()
{
    // Moving the content triggers childBoundsChanged and another placement. That ends the round,
    // because the content's size, and with it the computed bounds, stays the same.
    content.setTopLeftPosition (borderSize, borderSize);
    refreshPath();
}

void CallOutBoxBase::moved()
{
    refreshPath();
}

void CallOutBoxBase::childBoundsChanged (juce::Component* child)
{
    if (child == &content)
        updatePosition (targetArea, availableArea);
}

bool CallOutBoxBase::hitTest (int x, int y)
{
    // The outline test lets presses in the transparent margin around the bubble miss the box.
    return WithComponentHooks<juce::Component>::hitTest (x, y) && outline.contains ((float) x, (float) y);
}

void CallOutBoxBase::refreshPath()
{
    repaint();
    outline.clear();

    const float gap = 4.5f;

    // The tip is converted from parent to local coordinates, so even a plain move needs a new
    // outline. With the target's bottom centre at (300, 50), the 240 x 140 box sits at (180, 46)
    // and the local tip is (120, 4).
    outline.addBubble (content.getBounds().toFloat().expanded (gap, gap),
                       getLocalBounds().toFloat(),
                       targetPoint - getPosition().toFloat(),
                       cornerSize, arrowSize * 0.7f);
}
