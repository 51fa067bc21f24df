#pragma once

#include "toolkit/controls/SxScaleToFillImageButton.h"

class PresetImageList;
class PresetImageButtonHoverOverComponent;
class SxCallOutBox;

//==============================================================================
/**
    One thumbnail of the preset grid. Resting the pointer on it opens a call-out with a larger view and the
    preset's description, for at most 10 seconds (timer 1); one such call-out is open at a time in the
    program. A release while the grid suppresses clicks (after a drag, a long press or an edit-mode change)
    does not count as a click. Message thread.

    Deleting a button whose call-out is open closes the call-out and deletes its panel first, so the single
    open call-out never outlives the button it belongs to.
*/
class PresetImageListButton : public SxScaleToFillImageButton,
                              public juce::MultiTimer
{
public:
    static constexpr int hoverTimerId = 1;
    static constexpr int hoverDuration = 10000;

    PresetImageListButton (const juce::String& componentName, const juce::String& presetPath, PresetImageList* owner);
    ~PresetImageListButton() override;

    /** The open hover call-out of all thumbnails, or null. */
    static SxCallOutBox* getOpenHoverCallOut() noexcept;

    /** Closes the open hover call-out, whichever thumbnail opened it, and deletes its panel. */
    static void closeOpenHoverCallOut();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override   {}
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback (int timerID) override;

    //==============================================================================
    juce::String path;
    PresetImageList* list = nullptr;
    /** The picture shown (also in the hover panel); invalid when the preset has none. */
    juce::Image picture;
    /** The name under the thumbnail in the strip; null in column mode. Owned by the grid's content. */
    juce::Label* nameLabel = nullptr;
    /** The larger view while its call-out is open; owned. */
    PresetImageButtonHoverOverComponent* hoverPanel = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetImageListButton)
};
