#pragma once

#include "framework/juce-additions/ComponentHooks.h"

//==============================================================================
/** Where a call-out goes: its bounds in the parent and the tip of its arrow (parent coordinates). */
struct CallOutPlacement
{
    juce::Rectangle<int> bounds;
    juce::Point<float> targetPoint;
};

/** JUCE 7's call-out placement as a pure function. The box is the content plus borderSize on every side;
    the candidates are below, right of, left of and above targetArea, and the one whose constrained centre
    line comes nearest the target wins (one that cannot fit into availableArea loses 1000 px).
    verticalOnly keeps only below and above.
*/
CallOutPlacement placeCallOut (int contentWidth, int contentHeight, int borderSize, float arrowSize,
                               juce::Rectangle<int> targetArea, juce::Rectangle<int> availableArea,
                               bool verticalOnly);

//==============================================================================
/**
    A bubble with an arrow pointing at an area of its parent, holding one content component. The base of the
    toolkit's call-out box. Message thread.

    JUCE 7's CallOutBox cannot restrict its sides and dismisses asynchronously; this one is a hooked component
    with the same geometry (border 20, arrow 16, corner 9, the Path::addBubble outline with a 4.5 px gap,
    which is also its hit area), placed by placeCallOut and placed again when the content resizes.
    It does not own the content and does not go modal by itself; a subclass decides both.
*/
class CallOutBoxBase : public WithComponentHooks<juce::Component>
{
public:
    static constexpr int borderSize = 20;
    static constexpr float arrowSize = 16.0f;
    static constexpr float cornerSize = 9.0f;

    /** Adds the content, adds itself to parent (when given) and places itself within the parent's bounds.
        areaToPointTo is in the parent's coordinates.
    */
    CallOutBoxBase (juce::Component& content, juce::Rectangle<int> areaToPointTo, juce::Component* parent,
                    bool verticalOnly);
    ~CallOutBoxBase() override;

    /** Places the box again for a new target within the given area (parent coordinates). */
    void updatePosition (juce::Rectangle<int> newAreaToPointTo, juce::Rectangle<int> newAreaToFitIn);

    juce::Component& getContent() const noexcept           { return content; }
    juce::Rectangle<int> getTargetArea() const noexcept     { return targetArea; }
    juce::Point<float> getTargetPoint() const noexcept      { return targetPoint; }
    bool isVerticalOnly() const noexcept                    { return verticalOnly; }
    const juce::Path& getOutline() const noexcept           { return outline; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void moved() override;
    void childBoundsChanged (juce::Component*) override;
    bool hitTest (int x, int y) override;

private:
    void refreshPath();

    juce::Component& content;
    juce::Rectangle<int> targetArea, availableArea;
    juce::Point<float> targetPoint;
    juce::Path outline;
    const bool verticalOnly;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CallOutBoxBase)
};
