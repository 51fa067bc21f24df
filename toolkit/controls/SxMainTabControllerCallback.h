#pragma once

class SxMainTabComponent;

//==============================================================================
/** Told by the tab controller which page it has just shown. Message thread. Header-only. */
class SxMainTabControllerCallback
{
public:
    virtual ~SxMainTabControllerCallback() = default;

    /** page is the page now shown (alpha 1). Nothing by default. */
    virtual void tabSelected (SxMainTabComponent* page)     { (void) page; }
};
