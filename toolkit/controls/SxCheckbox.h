#pragma once

#include "toolkit/base/SxComponent.h"

class SxCheckboxImageButton;

//==============================================================================
/**
    A checkbox drawn from two pictures with a caption to its right. Message thread.

    The whole row takes the click: the picture button covers the checkbox and lies above the caption. The
    state lives in the button's pictures (checked exactly when its normal picture is checkedImage); the
    checkbox is bound to no model: its owner reads isChecked when told and calls setChecked to refresh.
    Starts unchecked, at 190 x 31.
*/
class SxCheckbox : public SxComponent,
                   public juce::Button::Listener
{
public:
    /** callback may be null (nobody is told); not owned. */
    SxCheckbox (const juce::String& componentName, const juce::String& caption, SxControlChangedCallback* callback);
    ~SxCheckbox() override;

    bool isChecked() const;

    /** Shows the state; tells nobody. */
    void setChecked (bool shouldBeChecked);

    /** A click on the button: toggles, then tells the callback (isChecked already gives the new state). */
    void buttonClicked (juce::Button*) override;

    //==============================================================================
    /** The unchecked picture made from the base box: an ARGB copy with a 2 px turquoise rounded outline
        at (1, 1, width - 2, height - 2). Message thread.
    */
    static juce::Image makeUncheckedImage (const juce::Image& base);

    /** The checked picture made from the base box: an ARGB copy whose every pixel is turquoise lightened
        towards white by (brightness - 0.2) / 0.8 (limited to 0 ... 1; brightness = the largest channel / 255),
        alpha kept. The dark box turns turquoise and its white tick stays white.
    */
    static juce::Image makeCheckedImage (const juce::Image& base);

    //==============================================================================
    juce::Image uncheckedImage, checkedImage;

    /** The picture button covering the checkbox; a child. */
    SxCheckboxImageButton* button = nullptr;

    /** From the constructor; not owned. */
    SxControlChangedCallback* callback = nullptr;

    /** The caption, "SxPanelComponentTitleLabel"; a child. */
    juce::Label* label = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxCheckbox)
};
