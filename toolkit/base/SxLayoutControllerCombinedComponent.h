#pragma once

#include "toolkit/base/SxComponent.h"

//==============================================================================
/**
    One row of the layout engine that holds two or three controls side by side, as its children (deleted
    with it). Message thread.
*/
class SxLayoutControllerCombinedComponent : public SxComponent
{
public:
    SxLayoutControllerCombinedComponent();
    ~SxLayoutControllerCombinedComponent() override;

    /** True when at least one child is visible with alpha above 0. */
    bool hasVisibleChild() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLayoutControllerCombinedComponent)
};
