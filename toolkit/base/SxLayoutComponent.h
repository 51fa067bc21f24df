#pragma once

#include "toolkit/base/SxComponent.h"

#include <memory>

class EaseComponentAnimator;
class SxLayoutController;
class SxScroller;

//==============================================================================
/**
    A scrolling column of controls: settings pages and tab pages are built on it. Message thread.

    Inside: a vertical SxScroller ("SxLayoutComponentScroller") filling the component, its viewed component
    ("SxLayoutComponentScrollerInsideComponent", owned by the scroller) and in that the row engine
    (SxLayoutController), which owns the controls it has laid out. Dragging anywhere over the controls
    scrolls, unless scrolling is off.

    Owners add controls through this class (addControl, addControlPair, ...), then call layoutControls;
    after showing, hiding or resizing rows they call animateLayout. update() refreshes the registered
    controls in registration order. Registration happens for every control added through this class and
    for every SxUpdateComponent given to its own addAndMakeVisible; that override is not reached through a
    plain juce::Component pointer, so owners add controls through this type. Registrations are held weakly:
    a control deleted without removeControl is skipped.
*/
class SxLayoutComponent : public SxComponent
{
public:
    /** noSideMargins: the engine fills the scroller's width (else 5 px left, 8 px for the bar at the right).
        scrollingEnabled false: no scroll bars and no drag scrolling; the content still grows.
    */
    SxLayoutComponent (bool noSideMargins, bool scrollingEnabled);
    ~SxLayoutComponent() override;

    /** update on every registered control that still exists, in registration order. */
    void update() override;

    /** Registers c when it is an SxUpdateComponent, then adds it to this component as JUCE does. */
    void addAndMakeVisible (juce::Component* c, int zOrder = -1) override;
    using SxComponent::addAndMakeVisible;

    //==============================================================================
    /** Sizes the inner component and the engine to the engine's content height + 5 and the scroller's
        width. Nothing before createLayout.
    */
    virtual void updateContentBounds();

    /** Re-stacks after rows were shown, hidden or resized. Growing content is sized at once; shrinking
        content eases to its new height over milliseconds + 400 (curve 9), so rows collapsing below stay
        hidden. With glideRows the rows glide to their new places (see SxLayoutController::animateRows).
    */
    virtual void animateLayout (int milliseconds, bool glideRows);

    /** Builds scroller, inner component and engine anew (deleting the old ones with their controls, and
        forgetting every registration). Called with (10, 10) by the constructor.
    */
    virtual void createLayout (int rowSpacing, int topMargin);

    /** The engine lays out its controls, then refreshLayout. */
    virtual void layoutControls();

    /** Measures the content and sizes it (updateContentBounds). */
    virtual void refreshLayout();

    virtual void addControl (juce::Component* c, bool useBoundsTemplate = false);

    /** Unregisters c wherever it was registered and unlists it; c is not deleted. */
    virtual void removeControl (juce::Component* c);

    virtual void addControlSized (SxComponent* c, bool useBoundsTemplate = false);
    virtual void addControlPair (juce::Component* left, juce::Component* right, bool useBoundsTemplate = false);
    virtual void insertControlAfter (juce::Component* c, juce::Component* existing, bool useBoundsTemplate = false);
    virtual void insertControlBefore (juce::Component* c, juce::Component* existing, bool useBoundsTemplate = false);
    virtual void insertControlAtTop (juce::Component* c, bool useBoundsTemplate = false);

    /** The engine's clearRowSpacing (every control unlisted); the registrations stay. */
    virtual void clearRowSpacing();

    virtual void setSpaceAbove (juce::Component* c, int pixels);
    virtual void setSpaceBelow (juce::Component* c, int pixels);

    //==============================================================================
    void paint (juce::Graphics&) override                   {}

    /** Keeps the content as wide as the scroller when the column is resized. */
    void resized() override;

    void mouseDown (const juce::MouseEvent&) override       {}
    void mouseDrag (const juce::MouseEvent&) override       {}
    void mouseUp (const juce::MouseEvent&) override         {}

    //==============================================================================
    /** The parts, null only while createLayout rebuilds them. Owned here (see the class comment). */
    SxLayoutController* getLayoutController() const noexcept    { return layoutController; }
    SxScroller* getScroller() const noexcept                    { return scroller; }
    SxComponent* getInsideComponent() const noexcept            { return insideComponent; }

    /** The animator of the content's height; public so tests can drive it. */
    EaseComponentAnimator& getAnimator() noexcept               { return *animator; }

    const bool noSideMargins;
    const bool scrollingEnabled;

protected:
    /** Registers c when it is an SxUpdateComponent. */
    void registerControl (juce::Component* c);

    SxLayoutController* layoutController = nullptr;
    SxScroller* scroller = nullptr;
    SxComponent* insideComponent = nullptr;

private:
    struct Registration
    {
        juce::Component::SafePointer<juce::Component> component;
        SxUpdateComponent* updatable;
    };

    void deleteLayout();

    /** The inner component and the engine for a scroller of that width, with the heights given. */
    void placeContent (int scrollerWidth, int innerHeight, int engineHeight);

    std::unique_ptr<EaseComponentAnimator> animator;
    juce::Array<Registration> registrations;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLayoutComponent)
};
