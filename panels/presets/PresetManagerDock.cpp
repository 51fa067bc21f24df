/*
 * Sets up a plain dock component in the panel's parent, and from then on sizes the panel from the
 * dock instead of directly. Slides move the dock, and the component listener calls followDock so
 * that the panel and its expand tab go along. Expanding leaves the dock alone: expandProgress,
 * from 0 to 1, says how much of the extra height the panel shows above it. setExpanded starts or
 * ends that change, timer 360 marks it as running, and finishExpansion settles it. Without a dock
 * the panel slides by itself and cannot expand.
 */
#include "panels/presets/PresetManager.h"

// The browser's dock, its slides in and out, and expanding over the canvas and collapsing again.

#include "framework/app/GenericAppComponent.h"
#include "framework/app/GlobalAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "panels/presets/PresetBrowserLayout.h"
#include "panels/presets/PresetImageList.h"
#include "panels/presets/SxExpandTabButton.h"
#include "toolkit/controls/PresetSegmentController.h"

namespace
{
    constexpr int slideMilliseconds = 150;

    /** A plain component that takes no clicks for itself or its children: the dock under the browser. */
    juce::Component* makeDock (const juce::Rectangle<int>& bounds)
    {
        auto* dockComponent = new juce::Component ("presetBarDock");
        dockComponent->setInterceptsMouseClicks (false, false);
        dockComponent->setBounds (bounds);
        return dockComponent;
    }
}

//==============================================================================
bool PresetManager::createDock()
{
    // True also when the dock already exists, so repeated calls add no second dock or tab. False
    // means the panel has no parent yet, and the call can be made again later.
    if (dock != nullptr)
        return true;

    auto* host = getParentComponent();

    if (host == nullptr)
        return false;

    auto* dockComponent = makeDock (getBounds());
    host->addAndMakeVisible (dockComponent);
    dockComponent->addComponentListener (this);
    dock = dockComponent;

    setComponentID ("presetManagerPanel");

    auto* tab = new SxExpandTabButton();
    tab->addListener (this);
    host->addAndMakeVisible (tab);
    expandTab = tab;

    // setExpanded may return early when the panel is already collapsed, so followDock is called
    // separately to give the panel and the tab their first bounds.
    setExpanded (false, false);
    followDock();
    return true;
}

juce::Component* PresetManager::getDockedComponent()
{
    return dock != nullptr ? dock.getComponent() : this;
}

juce::Component* PresetManager::getSlideTarget()
{
    return getDockedComponent();
}

void PresetManager::showExpandTab()
{
    if (expandTab != nullptr && ! raised)
        expandTab->toFront (false);
}

// Keeps the panel's bottom edge on the dock's and grows it upwards only. With a dock at y 500, 200
// high, a docked panel height of 500 and expandProgress 0.5, extra is 150: the panel goes to y 350
// with height 350, and its bottom stays at 700.
void PresetManager::followDock()
{
    if (dock == nullptr)
        return;

    const auto d = dock->getBounds();
    const int extra = juce::roundToInt ((getDockedPanelHeight() - d.getHeight()) * expandProgress);
    setBounds (d.getX(), d.getY() - extra, d.getWidth(), d.getHeight() + extra);

    if (expandTab != nullptr)
    {
        expandTab->setBounds (getX() + getWidth() / 2 - 30, getY() - 14, 60, 14);
        const auto* host = getParentComponent();
        // Hides the tab once the dock's top has reached the parent's bottom edge, as the tab sits
        // just above the panel and would otherwise still show there.
        expandTab->setVisible (host != nullptr && d.getY() < host->getHeight());
    }
}

void PresetManager::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (&component != dock.getComponent())
        return;

    followDock();

    // Starting the timer again restarts its 100 ms, so a run of resizes puts the tick off until
    // they pause.
    if (wasResized && expandedLayout)
        startTimer (361, 100);
}

void PresetManager::componentBeingDeleted (juce::Component& component)
{
    component.removeComponentListener (this);
}

//==============================================================================
void PresetManager::showPanel()
{
    auto* target = getSlideTarget();

    // The end position is worked out from the current bounds, so a second call in mid-slide would
    // end in the wrong place.
    if (animator.isAnimating (target))
        return;

    // The expression would pin the target; its text stays for the timers to set again.
    target->setPositioner (nullptr);
    const auto b = target->getBounds();
    slideHeight = b.getHeight();
    // The extra pixel matches the one in hidePanel, so the two slides cancel out: a target 200
    // high at y 600 hides at 801 and shows at 600 again.
    animator.animateComponent (target, b.withY (b.getY() - b.getHeight() - 1), 1.0f, slideMilliseconds, false, 1, 0.5, 0.5);
    startTimer (201, slideMilliseconds);

    if (upArrowButton != nullptr)
        upArrowButton->setAlpha (0.0f);
}

void PresetManager::hidePanel()
{
    // Collapses without animation first, so the slide begins with the panel back at the dock's
    // size.
    setExpanded (false, false);
    auto* target = getSlideTarget();

    if (animator.isAnimating (target))
        return;

    target->setPositioner (nullptr);
    const auto b = target->getBounds();
    slideHeight = b.getHeight();
    animator.animateComponent (target, b.withY (b.getY() + b.getHeight() + 1), 1.0f, slideMilliseconds, false, 0, 0.5, 0.5);
    startTimer (200, slideMilliseconds);
}

void PresetManager::dismiss()
{
    hidePanel();
}

//==============================================================================
int PresetManager::getDockedPanelHeight()
{
    if (dock == nullptr || imageList == nullptr)
        return getHeight();

    PresetBrowserLayout::DockedHeightInput in;
    in.dockHeight = dock->getHeight();
    in.dockBottom = dock->getBottom();

    // The document's top can be compared with the dock's bottom only when both are placed in the
    // same parent; otherwise documentTop keeps its default.
    if (auto* app = getGlobalAppComponent(); app != nullptr && app->document != nullptr
                                               && app->document->getParentComponent() == getParentComponent())
        in.documentTop = app->document->getY();

    in.fixedHeight = getFixedPanelHeight (PresetBrowserLayout::getExpandLimit (in.dockBottom, in.documentTop));
    in.insideTop = getInsideTop();
    in.tabsHeight = getExpandedTabsHeight();
    in.savedGridHeight = savedGridHeight;
    return PresetBrowserLayout::getDockedPanelHeight (in);
}

bool PresetManager::isExpandedOrCollapsing() const
{
    // expanded turns false as soon as a collapse begins, so the running timer covers the time
    // until the panel is down.
    return expanded || isTimerRunning (360);
}

void PresetManager::updateExpandTabLook()
{
    if (expandTab == nullptr)
        return;

    expandTab->pointsUp = ! expanded;

    if (isLibraryShelf() < 1)
        expandTab->setTooltip (expanded ? "Show fewer presets" : "Show more presets");
    else
        expandTab->setTooltip (expanded ? "Collapse the library" : "Expand the library");

    expandTab->repaint();
}

void PresetManager::setExpanded (bool shouldBeExpanded, bool animate)
{
    if (dock == nullptr || imageList == nullptr)
        return;

    // updateExpandTabLook reads expanded, so the new value is put in just for that call. The old
    // one must be back before the comparison below, or each call would look like no change.
    const bool wasExpanded = expanded;
    expanded = shouldBeExpanded;
    updateExpandTabLook();
    expanded = wasExpanded;

    // Asking for the current state does nothing, except that a call without animation while timer
    // 360 runs goes on and finishes the movement at once.
    if (shouldBeExpanded == expanded && (animate || ! isTimerRunning (360)))
        return;

    expanded = shouldBeExpanded;
    double duration = 150.0;

    if (expanded)
    {
        // The expanded layout goes on before the panel grows, and finishExpansion takes it off
        // only after the panel has shrunk, so the grid fills the panel throughout the movement.
        if (! expandedLayout)
            setExpandedLayout (true);

        raiseAboveSiblings();
        duration = 200.0;
    }

    // Starts from the present progress, so turning back halfway, say at 0.4, continues from there
    // without a jump.
    expandStartProgress = expandProgress;
    expandStartTime = now();
    expandDuration = duration;

    if (animate)
    {
        startTimer (360, 16);
    }
    else
    {
        stopTimer (360);
        finishExpansion();
    }
}

void PresetManager::finishExpansion()
{
    // Sets the exact end value, whatever the last animation step reached.
    expandProgress = expanded ? 1.0f : 0.0f;
    followDock();

    if (expanded)
        return;

    if (expandedLayout)
        setExpandedLayout (false);

    if (raised)
    {
        raised = false;
        restoreZOrder (this, siblingAbovePanel.getComponent(), expandTab.getComponent());
        restoreZOrder (expandTab.getComponent(), siblingAboveTab.getComponent(), this);
    }

    if (pendingPresetPath.isNotEmpty())
        startTimer (362, 30);
}

void PresetManager::raiseAboveSiblings()
{
    if (raised || getParentComponent() == nullptr)
        return;

    auto* host = getParentComponent();

    auto siblingAbove = [host] (juce::Component* c, juce::Component* skip) -> juce::Component*
    {
        if (c == nullptr)
            return nullptr;

        for (int i = host->getIndexOfChildComponent (c) + 1; i < host->getNumChildComponents(); ++i)
            if (auto* sibling = host->getChildComponent (i); sibling != skip)
                return sibling;

        return nullptr;
    };

    siblingAbovePanel = siblingAbove (this, expandTab.getComponent());
    siblingAboveTab = siblingAbove (expandTab.getComponent(), this);
    toFront (false);

    // Comes after the panel's own toFront, so the tab ends up above the panel.
    if (expandTab != nullptr)
        expandTab->toFront (false);

    raised = true;
}

void PresetManager::restoreZOrder (juce::Component* component, juce::Component* sibling, juce::Component* other)
{
    if (component == nullptr || component->getParentComponent() == nullptr)
        return;

    auto* host = component->getParentComponent();

    if (sibling == nullptr || sibling->getParentComponent() != host)
    {
        component->toBack();
        return;
    }

    for (int i = host->getIndexOfChildComponent (sibling) + 1; i < host->getNumChildComponents(); ++i)
        if (auto* above = host->getChildComponent (i); above != component && above != other)
        {
            component->toBehind (above);
            return;
        }

    component->toFront (false);
}

void PresetManager::setExpandedLayout (bool on)
{
    if (imageList == nullptr)
        return;

    // Saved only on the change to the expanded layout. A later call would read the enlarged bounds
    // and lose the docked ones, which layoutGrid needs to go back.
    if (on && ! expandedLayout)
    {
        savedGridTop = imageList->getY();
        savedGridHeight = imageList->getHeight();
    }

    const bool switchingOff = expandedLayout && ! on;
    expandedLayout = on;
    imageList->expanded = on;
    imageList->normalHeight = savedGridHeight;
    imageList->setOpaque (! on);
    animateExpansion();

    if (switchingOff && segmentController != nullptr && segmentController->selectedButton != nullptr)
        centreTab (segmentController->selectedButton, false);

    // Reads expandedLayout and the saved bounds, so both must be set by now; the grid is then
    // built at its new size.
    layoutGrid();
    imageList->buildInterface();
    imageList->recentreCurrentPreset();
    repaint();
}

void PresetManager::layoutGrid()
{
    if (imageList == nullptr)
        return;

    if (expandedLayout)
    {
        const int tabs = getExpandedTabsHeight();
        // Uses the full docked panel height, not expandProgress, so the grid needs no new layout
        // at each animation step. With 500 for the panel, 30 for the tabs and 10 for getInsideTop
        // the grid gets 460; it never gets less than its saved height.
        const int height = juce::jmax (savedGridHeight, getDockedPanelHeight() - tabs - getInsideTop());
        imageList->setBounds ("0, " + juce::String (tabs) + ", left + parent.width, top + " + juce::String (height));
    }
    else
    {
        imageList->setBounds ("0, " + juce::String (savedGridTop) + ", left + parent.width, top + " + juce::String (savedGridHeight));
    }
}

// Leaves expanded and expandedLayout as they are: while the expanded layout is on, it fits the
// grid and the panel to the dock's current size.
void PresetManager::collapseIfExpanded()
{
    if (! expandedLayout)
        return;

    layoutGrid();
    followDock();
}

void PresetManager::collapseOnOutsideClick (juce::Component* other)
{
    // Clicks in the panel, its children or a call-out box don't count as outside. Testing raised
    // as well lets a click cut short a collapse that is still moving.
    if (dock == nullptr || ! (expanded || raised) || other == nullptr || other == this || isParentOf (other)
        || dynamic_cast<juce::CallOutBox*> (other) != nullptr)
        return;

    expanded = false;
    updateExpandTabLook();
    // isExpandedOrCollapsing would stay true if this timer kept running.
    stopTimer (360);
    expandProgress = 0.0f;
    followDock();

    if (raised)
    {
        raised = false;
        restoreZOrder (this, siblingAbovePanel.getComponent(), expandTab.getComponent());
        restoreZOrder (expandTab.getComponent(), siblingAboveTab.getComponent(), this);
    }

    // The panel has shrunk already, but expandedLayout is still on here; the timer is started so
    // that the click is not held up by a grid rebuild.
    startTimer (361, 1);

    if (pendingPresetPath.isNotEmpty())
        startTimer (362, 30);
}
