#pragma once

#include "toolkit/base/SxComponent.h"

//==============================================================================
/**
    The base of every settings panel. Message thread.

    update() refreshes every SxUpdateComponent below the panel at any depth, in collectSubtree order. The list
    is taken before the first update and held through SafePointers, so an update that rebuilds children (the
    layers panel rebuilds its rows) leaves no dangling entry: components deleted meanwhile are skipped.
*/
class SxUIComponent : public SxComponent
{
public:
    explicit SxUIComponent (const juce::String& componentName = {});
    ~SxUIComponent() override;

    void update() override;

    /** The panel's owner (a layer or a wizard); not owned. Null after construction. */
    SxUIComponentCallback* callback = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxUIComponent)
};
