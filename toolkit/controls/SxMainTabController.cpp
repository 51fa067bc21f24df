/*
 * Switches between a layer's pages by changing their alpha, so each held page stays a child
 * component and switching neither adds nor removes one. The pages array, selectedIndex and the
 * linked strip move together: addTab fills the array and the strip in the same order, and
 * setCurrentTabIndex uses one index for both. After removeAllTabs or a run of addTab calls no page
 * is visible until setCurrentTabIndex picks one.
 */
#include "toolkit/controls/SxMainTabController.h"

#include "core/layers/Layer.h"
#include "toolkit/controls/SxMainTabComponent.h"
#include "toolkit/controls/SxMainTabControllerCallback.h"
#include "toolkit/controls/SxTabSegmentButton.h"
#include "toolkit/controls/SxTabSegmentController.h"

SxMainTabController::SxMainTabController() = default;

SxMainTabController::~SxMainTabController()
{
    // The pages belong to their layers; whatever else the controller holds (a slide-in panel over the tabs)
    // goes with it.
    for (auto& page : pages)
        if (page != nullptr && page->getParentComponent() == this)
            removeChildComponent (page.getComponent());

    pages.clear();
    deleteAllChildren();
}

void SxMainTabController::removeAllTabs()
{
    removeAllChildren();
    pages.clear();

    if (tabStrip != nullptr)
        tabStrip->removeAllTabButtons();

    // Without this reset, setCurrentTabIndex would return early when the next layer starts on the
    // same index. With 2 shown before and 2 wanted again, the new page would stay at alpha 0.
    selectedIndex = -1;
}

void SxMainTabController::addTab (SxMainTabComponent* page)
{
    if (page == nullptr)
        return;

    pages.add (page);
    addAndMakeVisible (page);
    page->setName (page->title);
    setLayoutExpression (*page, "0, 0, parent.width, parent.height");
    // A page shown earlier comes back still at alpha 1, so it is hidden again here.
    page->setAlpha (0.0f);

    if (tabStrip != nullptr && page->tabButton != nullptr)
        tabStrip->addTabButton (page->tabButton.getComponent());
}

void SxMainTabController::forwardToTabStrip()
{
    if (tabStrip != nullptr)
        tabStrip->layoutTabButtons();
}

void SxMainTabController::showTab (SxMainTabComponent* page)
{
    // With selectedIndex at -1, the array's operator[] yields a null pointer instead of failing,
    // so a page can be shown when none is selected.
    if (page == nullptr || page == pages[selectedIndex].getComponent())
        return;

    for (int i = 0; i < pages.size(); ++i)
    {
        if (pages.getReference (i) == page)
        {
            setCurrentTabIndex (i, true);
            return;
        }
    }
}

void SxMainTabController::setCurrentTabIndex (int index, bool storeInModel)
{
    if (index == selectedIndex)
        return;

    if (tabStrip != nullptr)
        tabStrip->setSelectedTab (index, false, true);

    if (juce::isPositiveAndBelow (selectedIndex, pages.size()))
        if (auto* previous = pages.getReference (selectedIndex).getComponent())
            previous->setAlpha (0.0f);

    // An index outside the pages, or one whose page is gone, hides the previous page and shows
    // nothing, yet it is still recorded as selected.
    auto* page = juce::isPositiveAndBelow (index, pages.size()) ? pages.getReference (index).getComponent() : nullptr;

    if (page != nullptr)
        page->setAlpha (1.0f);

    selectedIndex = index;

    if (storeInModel && model != nullptr)
        model->initialPanelIndex = index;

    // Called last, so the callback finds selectedIndex, the alphas and the model already up to
    // date.
    if (page != nullptr && page->tabCallback != nullptr)
        page->tabCallback->tabSelected (page);
}

void SxMainTabController::timerCallback (int timerID)
{
    stopTimer (timerID);
}
