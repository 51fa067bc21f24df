/*
 * Wraps one inner slider in a row component and passes binding, refresh, listening and enabling on
 * to it. The constructor creates the slider and gives it the row settings through
 * applyRowSettings.
 */
#include "toolkit/controls/SxSlider.h"

#include "core/app/AppServices.h"

SxSlider::SxSlider (const juce::String& componentName, juce::Component* popupParent)
    : SxComponent (componentName)
{
    slider = new SxSliderBase (componentName);
    addAndMakeVisible (slider);
    slider->setSize (getWidth(), getHeight());
    // The right edge is left + parent.width - 5, so a row 200 px wide gives a slider of 195 px.
    slider->setBounds ("0, 0, left + parent.width - 5, top + 20");

    applyRowSettings (*slider, popupParent);
    slider->addListener (this);
}

SxSlider::~SxSlider()
{
    deleteAllChildren();
}

void SxSlider::applyRowSettings (SxSliderBase& s, juce::Component* popupParent)
{
    s.setRange (0.0, 1.0, 0.01);
    s.setScrollWheelEnabled (false);
    s.setValue (0.5, juce::dontSendNotification);
    s.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    auto* app = getAppServices();
    // Bubble on drag, not on hover. With neither a parent nor an application, JUCE shows it in its
    // own desktop window.
    s.setPopupDisplayEnabled (true, false, popupParent != nullptr ? popupParent
                                                                  : (app != nullptr ? &app->getOverlayHost() : nullptr));
    s.setChangeNotificationOnlyOnRelease (true);
}

void SxSlider::setValuePointer (float* value)
{
    // Binding alone leaves the shown value as it was until update().
    slider->boundFloat = value;
}

void SxSlider::update()
{
    slider->refreshFromModel();
}

void SxSlider::addSliderListener (juce::Slider::Listener* listener)
{
    slider->addListener (listener);
}

void SxSlider::setSliderEnabled (bool shouldBeEnabled)
{
    slider->setSliderEnabled (shouldBeEnabled);
}

void SxSlider::sliderValueChanged (juce::Slider*)
{
}
