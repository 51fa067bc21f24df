#pragma once

#include "toolkit/base/SxComponent.h"

class Layer;
class SxMainTabComponent;
class SxTabSegmentController;

//==============================================================================
/**
    The controller that switches a layer's tab pages: every page fills it, and the shown one is the only one
    at alpha 1 (a page at alpha 0 is invisible and takes no mouse input). It also hosts slide-in panels that
    cover the tabs. Message thread.

    Linked both ways with a tab strip (tabStrip here, owner there) by the application, which refills both
    whenever another layer is selected: model, removeAllTabs, addTab for each page, forwardToTabStrip, then
    setCurrentTabIndex with the layer's initial page, not stored.

    The pages belong to their layer: the controller holds them weakly, never deletes them (its destructor
    takes them out first) and skips a page its layer has deleted.
*/
class SxMainTabController : public SxComponent,
                            public juce::MultiTimer
{
public:
    SxMainTabController();
    ~SxMainTabController() override;

    /** Takes every child out without deleting it, forgets the pages, empties the linked strip and selects
        nothing.
    */
    virtual void removeAllTabs();

    /** Appends the page filling the controller at alpha 0, titles its tab button with the page's title and
        gives the button to the linked strip.
    */
    virtual void addTab (SxMainTabComponent* page);

    /** Has the linked strip lay out its buttons. */
    virtual void forwardToTabStrip();

    /** Shows the page (storing its index in the layer); nothing when it is shown already or not held. */
    virtual void showTab (SxMainTabComponent* page);

    /** Shows the page at index: the strip marks its tab, the previous page goes to alpha 0 and this one to
        alpha 1; with storeInModel the layer remembers the index; the page's tabCallback is told. Nothing when
        index is the shown one.
    */
    virtual void setCurrentTabIndex (int index, bool storeInModel);

    /** Nothing: every timer is one-shot and none is used here. */
    void timerCallback (int timerID) override;

    //==============================================================================
    /** The layer whose pages are shown; it receives the chosen page's index. Not owned. */
    Layer* model = nullptr;

    /** The linked strip; not owned. */
    juce::Component::SafePointer<SxTabSegmentController> tabStrip;

    /** The shown page's index, -1 for none. */
    int selectedIndex = -1;

    /** The pages in tab order; null where a page was deleted by its layer. */
    juce::Array<juce::Component::SafePointer<SxMainTabComponent>> pages;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxMainTabController)
};
