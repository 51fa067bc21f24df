#pragma once

#include "framework/juce-additions/ComponentHooks.h"

class ImageListButtonHoverOverComponent;
class SxCallOutBox;

//==============================================================================
/**
    A thumbnail of the image list that shows a 300 x 300 preview of its picture in a bubble while the pointer
    rests on it. One preview is open in the whole program at a time; it closes when the pointer leaves, on
    the release of a press, and after 10 s. Message thread.
*/
class ImageListButton : public WithComponentHooks<juce::ImageButton>,
                        public juce::MultiTimer
{
public:
    static constexpr int previewTimerId = 1;
    static constexpr int previewMilliseconds = 10000;

    /** Forgets any preview box still recorded as open (the box belongs to whoever opened it). */
    explicit ImageListButton (const juce::String& componentName);

    /** Closes an open preview first, unless the application is quitting. */
    ~ImageListButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback (int timerID) override;

    /** The preview box open anywhere, or null. */
    static SxCallOutBox* getOpenPreviewBox() noexcept;

    /** This button's preview; owned, null until the first hover and after a preview closes. */
    ImageListButtonHoverOverComponent* hoverComponent = nullptr;

    /** How long a preview stays open without the pointer leaving, in milliseconds. */
    int previewDuration = previewMilliseconds;

private:
    void closePreview();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageListButton)
};
