/*
 * Lays out a caption and a colour chip, and keeps the chip in step with a colour stored elsewhere.
 * The chip's reports arrive in colorPickerChanged, which writes that colour and passes the news
 * on; update carries it the other way. The colour is reached through a raw pointer, so it must
 * outlive the row.
 */
#include "toolkit/controls/SxLabelColorPicker.h"

#include "toolkit/controls/RowCaption.h"

SxLabelColorPicker::SxLabelColorPicker (const juce::String& name, const juce::String& caption, SxPixel* bound,
                                        bool tall, bool dialogMode)
    : SxComponent (juce::String()),
      boundColour (bound)
{
    jassert (bound != nullptr);
    setName (name);
    setBounds (tall ? "0, 0, left + parent.width, top + 60" : "0, 0, left + parent.width, top + 35");

    label = createRowCaption (caption);
    addAndMakeVisible (label);
    // In a 300 px wide row the caption spans 83 to 273 and the chip starts at 276; when tall, 90
    // to 240 and 249.
    setLayoutExpression (*label, tall ? "parent.width - 50 - 10 - 150, (parent.height / 2) - 5, left + 150, top + 23"
                                      : "parent.width - (23  - 1) - 5 - 190, 0, left + 190, top + 23");

    chip = new SxColorPicker (name + "Color", juce::Colours::white, juce::Colours::white, 0, dialogMode);
    addAndMakeVisible (chip);
    chip->setBounds (tall ? "parent.width - 50 - 1, 10, left + 50, top + 50"
                          : "parent.width - 23 - 1, 0, left + 23, top + 23");
    chip->callback = this;

    if (boundColour != nullptr)
        chip->setColour (*boundColour);
}

SxLabelColorPicker::~SxLabelColorPicker()
{
    deleteAllChildren();
}

void SxLabelColorPicker::update()
{
    if (boundColour != nullptr)
        chip->setColour (*boundColour);

    chip->repaint();
}

void SxLabelColorPicker::colorPickerChanged (juce::Button*, SxPixel colour)
{
    if (boundColour == nullptr || colour == *boundColour)
        return;

    *boundColour = colour;

    if (callback != nullptr)
        callback->controlChanged (this);

    // Runs after the callback, so the chip also shows a value the callback corrected; the callback
    // must not delete the row.
    update();
}

void SxLabelColorPicker::buttonClicked (juce::Button*)
{
    if (callback != nullptr)
        callback->controlChanged (this);
}
