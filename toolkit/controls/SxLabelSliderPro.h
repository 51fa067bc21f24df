#pragma once

#include "toolkit/controls/EditableNumber.h"
#include "toolkit/controls/SxSlider.h"

class SxLabel;

//==============================================================================
/**
    A 34 px slider row with a right-justified caption at the left and a number one can type at the right.
    Message thread.

    Unlike the other rows, the slider notifies at every step: the model is written and the number follows
    throughout a drag, and the row tells its one dragListener once, when the gesture ends. A typed value
    (Return or focus loss) is limited to the range, written to the model and shown; focus loss then tells
    dragListener. So one edit is reported once, and a row without a dragListener simply reports nothing.

    In percent mode (the default, and whenever the range's maximum is at most 1) the number shows and takes
    the value × 100. Hovering the row lights the caption in turquoise and shows the number's background.
*/
class SxLabelSliderPro : public SxSlider,
                         public EditableNumberCallback
{
public:
    SxLabelSliderPro (const juce::String& componentName, juce::Component* popupParent, const juce::String& caption);
    ~SxLabelSliderPro() override;

    /** The slider shows the model's value and the number follows; no report. */
    void update() override;

    /** Stores listener as dragListener (replacing an earlier one); the inner slider does not get it. */
    void addSliderListener (juce::Slider::Listener* listener) override;

    /** The same as addSliderListener. */
    void setSliderListener (juce::Slider::Listener* listener)   { addSliderListener (listener); }

    /** The number follows the slider. */
    void sliderValueChanged (juce::Slider*) override;

    /** Tells dragListener that the gesture is over. */
    void sliderDragEnded (juce::Slider*) override;

    void editableNumberFocusLost (const juce::String& text, int value) override;
    void editableNumberReturnPressed (const juce::String& text, int value) override;

    /** The slider's setValue with the notification, then the number follows. */
    virtual void setIntValue (double value, juce::NotificationType notification);

    /** The row's range: the slider's range with step, then setValueRange (percent when maximum <= 1), then
        the number follows.
    */
    virtual void setValue (double minimum, double maximum, double step);

    /** Stores the range truncated, makes the slider move continuously over it, and limits the number:
        minimum × 100 ... maximum × 100 (each truncated) in percent mode, else the truncated bounds.
    */
    virtual void setValueRange (double minimum, double maximum, bool percent);

    /** The number shows the slider's value (× 100, halves away from zero, in percent mode) as a whole number. */
    virtual void refreshNumberText();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override      {}
    void mouseDown (const juce::MouseEvent&) override       {}
    void mouseDrag (const juce::MouseEvent&) override       {}
    void mouseUp (const juce::MouseEvent&) override         {}

    /** Children. */
    SxLabel* label = nullptr;
    EditableNumber* number = nullptr;

    /** The range truncated toward zero. */
    int minValue = 0;
    int maxValue = 0;

    bool percentMode = true;

    /** Told when an edit is finished; not owned, may be null. */
    juce::Slider::Listener* dragListener = nullptr;

private:
    void applyTypedValue (int value);
    void tellDragListener();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLabelSliderPro)
};
