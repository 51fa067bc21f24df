#pragma once

#include "toolkit/base/SxComponent.h"

//==============================================================================
/**
    The controller that switches a layer's tab pages; it also hosts slide-in panels that cover the tabs.
    Message thread.

    Only its bases are here so far; the page switching comes with the tab pages.
*/
class SxMainTabController : public SxComponent,
                            public juce::MultiTimer
{
public:
    SxMainTabController() = default;
    ~SxMainTabController() override                         { deleteAllChildren(); }

    /** No timer of its own yet. */
    void timerCallback (int timerID) override               { (void) timerID; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxMainTabController)
};
