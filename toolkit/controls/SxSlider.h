#pragma once

#include "toolkit/base/SxComponent.h"
#include "toolkit/controls/SxSliderBase.h"

//==============================================================================
/**
    The base of the toolkit's slider rows: an SxComponent holding one SxSliderBase (public `slider`) with
    the rows' settings: range 0 ... 1 step 0.01, value 0.5, no text box, wheel off, no double-click reset,
    a value bubble while dragging, and notifications only on release. Message thread.

    So a row writes its bound value and tells its listeners once per gesture, when the user lets go, and only
    when the value changed (JUCE calls valueChanged on mouse-up, then the listeners asynchronously). update()
    shows the model's value and never reports. Serves as a base only.

    The rows place themselves at the full width of their parent by a layout expression
    ("0, 0, left + parent.width, top + 44"), which the row layout engine takes as their template. Such an
    expression follows every move, so an owner that places a row elsewhere does so by an expression of its
    own (setBounds with text), which replaces it.
*/
class SxSlider : public SxComponent,
                 public juce::Slider::Listener
{
public:
    /** popupParent shows the value bubble while dragging; null: the application component. */
    SxSlider (const juce::String& componentName, juce::Component* popupParent);
    ~SxSlider() override;

    /** Binds the inner slider to a float of the model (null: unbound). */
    void setValuePointer (float* value);

    /** The inner slider shows the model's value; no notification. */
    void update() override;

    /** Adds a listener to the inner slider (JUCE ignores one that is already there). */
    virtual void addSliderListener (juce::Slider::Listener* listener);

    virtual void setSliderEnabled (bool shouldBeEnabled);

    /** Nothing: owners listen to the inner slider themselves. */
    void sliderValueChanged (juce::Slider*) override;

    /** The inner slider, a child. */
    SxSliderBase* slider = nullptr;

protected:
    /** The rows' settings on a slider (see the class comment), its bubble in popupParent or the
        application component.
    */
    static void applyRowSettings (SxSliderBase& s, juce::Component* popupParent);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSlider)
};
