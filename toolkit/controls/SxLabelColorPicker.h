#pragma once

#include "toolkit/base/SxComponent.h"
#include "toolkit/controls/SxColorPicker.h"

//==============================================================================
/**
    A row of a right-aligned caption and a colour chip bound to a model colour, 35 px high (60 when tall).
    Message thread.

    It writes the model itself: a chip report that differs from the bound value in any of its four bytes is
    stored, reported to callback with the row as sender, and shown; an equal one is dropped.
*/
class SxLabelColorPicker : public SxComponent,
                           public juce::Button::Listener,
                           public SxColorPickerCallback
{
public:
    /** boundColour is required. The chip is named name + "Color"; dialogMode goes to the chip. */
    SxLabelColorPicker (const juce::String& name, const juce::String& caption, SxPixel* boundColour, bool tall,
                        bool dialogMode);
    ~SxLabelColorPicker() override;

    /** Shows the bound value on the chip. */
    void update() override;

    void colorPickerChanged (juce::Button* picker, SxPixel colour) override;

    /** Reports the row to callback (no button of the row is wired to it). */
    void buttonClicked (juce::Button*) override;

    juce::Label* label = nullptr;
    SxColorPicker* chip = nullptr;

    /** Told of every change with the row as sender; not owned. */
    SxControlChangedCallback* callback = nullptr;
    SxPixel* boundColour = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLabelColorPicker)
};
