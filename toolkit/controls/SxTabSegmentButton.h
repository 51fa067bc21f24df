#pragma once

#include "framework/juce-additions/ComponentHooks.h"

//==============================================================================
/**
    The icon button of one tab page in the tab strip: double-resolution pictures for rest, press and the
    selected state, and the title the caption bubble shows when the tab is clicked. Message thread.

    Made by its page, which owns it until a strip takes it (SxTabSegmentController::addTabButton); from then
    on the strip owns it.
*/
class SxTabSegmentButton : public WithComponentHooks<juce::ImageButton>
{
public:
    SxTabSegmentButton();
    ~SxTabSegmentButton() override;

    /** Shows normal for the rest state (at normalOpacity), over under the mouse and down while pressed, all
        scaled with the button, proportions kept, without overlays; every pixel takes clicks.
    */
    void showPictures (const juce::Image& normal, float normalOpacity, const juce::Image& over, const juce::Image& down);

    juce::Image normalImage, downImage, selectedImage;

    /** Shown in the caption bubble when the tab is clicked. */
    juce::String title;

    /** Set by the strip that took the button; the page no longer deletes it then. */
    bool heldByStrip = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxTabSegmentButton)
};
