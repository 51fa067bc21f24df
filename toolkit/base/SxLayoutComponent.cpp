/*
 * Builds a scrolling column from three nested parts, a scroller, an inner component and a row
 * engine, and keeps the content's size in step with the rows. Calls that add controls pass through
 * to the engine and also note the controls that can be updated, so update() reaches them without
 * walking the component tree. Size flows one way: the engine measures its rows, then the inner
 * component and the engine both take that height plus a small margin. Listing a control does not
 * show it; layoutControls has to run after the adding calls.
 */
#include "toolkit/base/SxLayoutComponent.h"

#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/base/SxEasing.h"
#include "toolkit/base/SxLayoutController.h"
#include "toolkit/controls/SxScroller.h"

namespace
{
    // Below the last row, so its lower edge is never flush with the view's.
    constexpr int contentBottomMargin = 5;

    // Shrinking content eases this much longer than the rows glide, so the rows have left before the
    // content's end passes them.
    constexpr int shrinkExtraMilliseconds = 400;

    constexpr int scrollBarThickness = 10;
}

SxLayoutComponent::SxLayoutComponent (bool noMargins, bool scrolling)
    : noSideMargins (noMargins),
      scrollingEnabled (scrolling),
      animator (std::make_unique<EaseComponentAnimator>())
{
    createLayout (10, 10);
}

SxLayoutComponent::~SxLayoutComponent()
{
    // Running animations stop where they are, before the components they move are deleted.
    animator->cancelAllAnimations (false);
    deleteLayout();
    // After deleteLayout the remaining children are those added directly to this component, so
    // they are owned and deleted here too.
    deleteAllChildren();
}

//==============================================================================
void SxLayoutComponent::registerControl (juce::Component* c)
{
    // A null or non-updatable control fails the cast and is ignored. There is no check for
    // duplicates: a control registered twice is updated twice per pass.
    if (auto* updatable = dynamic_cast<SxUpdateComponent*> (c))
        registrations.add ({ c, updatable });
}

void SxLayoutComponent::update()
{
    // Copied first: an update may add or remove controls.
    const auto entries = registrations;

    // The weak pointer is tested right before each call, so a control deleted by an earlier update
    // in this pass is skipped. One that was merely unregistered during the pass is still updated,
    // and one added during it waits for the next pass.
    for (const auto& entry : entries)
        if (entry.component != nullptr)
            entry.updatable->update();
}

void SxLayoutComponent::addAndMakeVisible (juce::Component* c, int zOrder)
{
    registerControl (c);
    SxComponent::addAndMakeVisible (c, zOrder);
}

//==============================================================================
void SxLayoutComponent::deleteLayout()
{
    // The engine first: the scroller would otherwise delete it as a child of its content, after the
    // content's other children.
    delete layoutController;
    layoutController = nullptr;

    delete scroller;   // deletes the inner component with it
    scroller = nullptr;
    insideComponent = nullptr;
}

void SxLayoutComponent::createLayout (int rowSpacing, int topMargin)
{
    animator->cancelAllAnimations (false);
    deleteLayout();
    // The engine has just deleted its laid-out controls. Controls added directly to this component
    // survive the rebuild, but their registrations go as well.
    registrations.clear();

    scroller = new SxScroller ("SxLayoutComponentScroller");
    scroller->addMouseListener (this, true);
    scroller->setInterceptsMouseClicks (true, true);
    // The base class version is called so that the scroller does not pass through registerControl.
    SxComponent::addAndMakeVisible (scroller);
    setLayoutExpression (*scroller, "0, 0, left + parent.width, top +parent.height");

    scroller->setScrollBarsShown (true, false);
    scroller->setScrollBarThickness (scrollBarThickness);
    scroller->horizontal = false;

    if (! scrollingEnabled)
    {
        scroller->setScrollBarsShown (false, false);
        scroller->dragScrollEnabled = false;
    }

    insideComponent = new SxComponent ("SxLayoutComponentScrollerInsideComponent");
    scroller->setViewedComponent (insideComponent, true);
    // The scroller listens to the inner component and everything nested in it, so a drag that
    // starts on a control reaches the scroller as well.
    insideComponent->addMouseListener (scroller, true);

    layoutController = new SxLayoutController (rowSpacing);
    layoutController->topMargin = topMargin;
    insideComponent->addAndMakeVisible (layoutController);

    // With no rows yet, the content height is just topMargin: 10 for the constructor's call, which
    // makes the inner component 15 high.
    refreshLayout();
}

//==============================================================================
void SxLayoutComponent::placeContent (int scrollerWidth, int innerHeight, int engineHeight)
{
    if (noSideMargins)
    {
        insideComponent->setSize (scrollerWidth, innerHeight);
        layoutController->setBounds (0, 0, insideComponent->getWidth(), engineHeight);
    }
    else
    {
        // 5 px at the left, 8 px at the right for the bar.
        insideComponent->setSize (scrollerWidth - 8, innerHeight);
        // For a scroller 300 wide the inner component gets 292 and the engine 279, so the rows
        // span x 5 to 284 and end 8 px before the inner component's right edge.
        layoutController->setBounds (5, 0, insideComponent->getWidth() - 13, engineHeight);
    }
}

void SxLayoutComponent::updateContentBounds()
{
    if (scroller == nullptr)
        return;

    // Positioners are dropped first, so that no layout expression works against the explicit sizes
    // set below.
    insideComponent->setPositioner (nullptr);
    layoutController->setPositioner (nullptr);

    const int height = layoutController->contentHeight + contentBottomMargin;
    placeContent (scroller->getWidth(), height, height);
}

void SxLayoutComponent::resized()
{
    if (scroller == nullptr)
        return;

    // The scroller fills this component; its own layout follows only after this call.
    animator->cancelAllAnimations (true);
    // Cancelling has moved a running shrink to its end, so the heights read here are the final
    // ones and only the width changes.
    placeContent (getWidth(), insideComponent->getHeight(), layoutController->getHeight());
}

void SxLayoutComponent::animateLayout (int milliseconds, bool glideRows)
{
    // A shrink still running jumps to its end, so the height comparison below starts from a
    // settled height and not from one in mid-motion.
    animator->cancelAllAnimations (true);

    if (layoutController == nullptr)
        return;

    // This only starts a timer; the rows move later. For 300 ms the glide starts after 50 ms and
    // lasts 300, while the content below takes 700 ms to shrink.
    layoutController->animateRows (milliseconds, glideRows);

    if (scroller == nullptr)
        return;

    layoutController->measureContentHeight (true);
    insideComponent->setPositioner (nullptr);
    layoutController->setPositioner (nullptr);

    const int newHeight = layoutController->contentHeight + contentBottomMargin;

    // Growing content is sized at once, so new rows are never cut off.
    if (milliseconds == 0 || insideComponent->getHeight() < newHeight)
    {
        refreshLayout();
        return;
    }

    // Position and width are settled at once with the current heights, which leaves only the
    // height to ease.
    placeContent (scroller->getWidth(), insideComponent->getHeight(), layoutController->getHeight());

    const int duration = milliseconds + shrinkExtraMilliseconds;

    if (duration < 6)
    {
        placeContent (scroller->getWidth(), newHeight, newHeight);
        return;
    }

    // Both parts get the same target height and duration, so the engine and the component around
    // it shrink together.
    for (auto* c : { (juce::Component*) insideComponent, (juce::Component*) layoutController })
        animator->animateComponent (c, c->getBounds().withHeight (newHeight), 1.0f, duration, false, easeBackIn,
                                    0.5, 0.5);
}

void SxLayoutComponent::layoutControls()
{
    if (layoutController == nullptr)
        return;

    // The engine's pass positions the rows, but the height used for the content comes from the
    // measurement that refreshLayout makes afterwards.
    layoutController->layoutControls();
    refreshLayout();
}

void SxLayoutComponent::refreshLayout()
{
    if (layoutController == nullptr)
        return;

    layoutController->measureContentHeight (true);
    updateContentBounds();
}

//==============================================================================
void SxLayoutComponent::addControl (juce::Component* c, bool useBoundsTemplate)
{
    registerControl (c);
    layoutController->addControl (c, useBoundsTemplate);
}

void SxLayoutComponent::removeControl (juce::Component* c)
{
    // Entries whose control has already been deleted are swept out on the same occasion. For one
    // half of a pair only the registration goes, because the engine lists the combined row and not
    // its halves.
    registrations.removeIf ([c] (const Registration& r) { return r.component == nullptr || r.component == c; });
    layoutController->removeControl (c);
}

void SxLayoutComponent::addControlSized (SxComponent* c, bool useBoundsTemplate)
{
    registerControl (c);
    layoutController->addControlSized (c, useBoundsTemplate);
}

void SxLayoutComponent::addControlPair (juce::Component* left, juce::Component* right, bool useBoundsTemplate)
{
    // Both halves are registered one by one, left first, because the engine creates the row that
    // holds them and that row is not registered here.
    registerControl (left);
    registerControl (right);
    layoutController->addControlPair (left, right, useBoundsTemplate);
}

void SxLayoutComponent::insertControlAfter (juce::Component* c, juce::Component* existing, bool useBoundsTemplate)
{
    // The registration goes to the end of the list wherever the row is inserted, so update order
    // follows the order of the calls and not the order on screen.
    registerControl (c);
    layoutController->insertControlAfter (c, existing, useBoundsTemplate);
}

void SxLayoutComponent::insertControlBefore (juce::Component* c, juce::Component* existing, bool useBoundsTemplate)
{
    registerControl (c);
    layoutController->insertControlBefore (c, existing, useBoundsTemplate);
}

void SxLayoutComponent::insertControlAtTop (juce::Component* c, bool useBoundsTemplate)
{
    registerControl (c);
    layoutController->insertControlAtTop (c, useBoundsTemplate);
}

void SxLayoutComponent::clearRowSpacing()
{
    layoutController->clearRowSpacing();
}

void SxLayoutComponent::setSpaceAbove (juce::Component* c, int pixels)
{
    layoutController->setSpaceAbove (c, pixels);
}

void SxLayoutComponent::setSpaceBelow (juce::Component* c, int pixels)
{
    layoutController->setSpaceBelow (c, pixels);
}
