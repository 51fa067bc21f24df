#pragma once

#include "toolkit/controls/SxImageButton.h"

class SxImageComponent;

//==============================================================================
/**
    The toolbar button of the main window: an icon on a button that is invisible until it is held down,
    when a dark rounded plate shows behind the icon. 51 x 30. Message thread.

    With reportsPress set, an enabled button also tells the application component (controlChanged, with the
    button as sender) when it is pressed, released, and left while a reported press is on, so the owner can
    act for as long as it is held (the compare button shows the original photo). Clicks reach the button's
    listeners as for any button.
*/
class SxMainMenuButton : public SxImageButton
{
public:
    /** icon is a double-resolution picture, shown at half its size in the middle of the button. */
    SxMainMenuButton (const juce::String& name, const juce::Image& icon, const juce::String& tooltip);
    ~SxMainMenuButton() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** A disabled button shows its icon faded, so the bar tells at a glance what can be used now. */
    void enablementChanged() override;

    /** Set by the owner to have press and release reported; false after construction. */
    bool reportsPress = false;

    /** True from a reported press until a reported exit; a release leaves it set. */
    bool pressReported = false;

    /** The icon's opacity while the button is disabled. */
    static constexpr float disabledIconAlpha = 0.3f;

    /** The icon, a child taking no clicks. */
    SxImageComponent* iconComponent = nullptr;

private:
    void reportToApplication();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxMainMenuButton)
};
