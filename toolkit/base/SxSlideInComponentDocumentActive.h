#pragma once

#include "toolkit/base/SxSlideInComponent.h"

//==============================================================================
/**
    A slide-in panel that leaves the document canvas usable while it is open: presses on the canvas reach it,
    presses anywhere else outside the panel dismiss it. Message thread.
*/
class SxSlideInComponentDocumentActive : public SxSlideInComponent
{
public:
    SxSlideInComponentDocumentActive (const juce::String& componentName, SxSlideInComponentCallback* owner);
    ~SxSlideInComponentDocumentActive() override;

    /** True only for the application's document component. */
    bool canModalEventBeSentToComponent (const juce::Component* target) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSlideInComponentDocumentActive)
};
