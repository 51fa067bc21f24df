/*
 * Builds the shadow style row and two slider rows, and relays their changes to the owner. Slider
 * values travel through the three float pointers, while the style travels by calls: the owner
 * pushes it in with setShadowMode and reads it back with getShadowMode. A style click changes
 * neither the owner's fields nor which sliders are enabled here, so the owner has to answer it
 * with setShadowMode for the dimming to follow.
 */
#include "card/panels/HolidayShadowControls.h"

#include "toolkit/controls/SegmentController.h"
#include "toolkit/controls/SxLabelSegmentController.h"
#include "toolkit/controls/SxLabelSliderPro.h"
#include "toolkit/controls/SxLabelTwoSliders.h"

namespace
{
    // The position in this list is the mode number, so reordering the names would change the
    // meaning of setShadowMode and getShadowMode.
    constexpr const char* styleNames[] = { "Off", "Centered", "Down", "Down Right" };
    constexpr float dimmedAlpha = 0.45f;

    // Enables or disables one part of a row and dims it to match; a null part is skipped.
    void fade (juce::Component* component, bool enabled)
    {
        if (component == nullptr)
            return;

        setComponentEnabled (component, enabled);
        component->setAlpha (enabled ? 1.0f : dimmedAlpha);
    }
}

HolidayShadowControls::HolidayShadowControls (SxUIComponentCallback* owner, float* opacity, float* softness,
                                              float* distance)
{
    callback = owner;
    setSize (panelWidth, panelHeight);

    shadowStyle = new SxLabelSegmentController ("shadowStyle", "Render Shadows", nullptr, 0, false);
    shadowStyle->setComponentID ("shadowStyle");
    shadowStyle->listener = this;

    for (const auto* name : styleNames)
        shadowStyle->addSegments (name, 1);

    shadowStyle->setSegmentFontHeight (11);
    addAndMakeVisible (shadowStyle);
    shadowStyle->setBounds ("4, 0, left + 229, top + 47");
    // The strip starts 20 pixels down, under the caption, and its 27 pixels fill the rest of the
    // 47-pixel row.
    shadowStyle->segmentController->setBounds ("0, 20, parent.width, top + 27");

    // The segments take their widths from the row's width when they are built.
    shadowStyle->buildSegments();

    shadowOpacity = new SxLabelSliderPro ("shadowOpacity", nullptr, "Shadow Opacity");
    shadowOpacity->setComponentID ("shadowOpacity");
    shadowOpacity->setValue (0.0, 1.0, 0.01);
    shadowOpacity->setValuePointer (opacity);
    shadowOpacity->setSliderListener (this);
    addAndMakeVisible (shadowOpacity);
    shadowOpacity->setBounds ("0, 54, left + 235, top + 32");

    shadowSoftnessDistance = new SxLabelTwoSliders ("shadowSoftnessDistance", nullptr, "Softness", "Distance");
    shadowSoftnessDistance->setComponentID ("shadowSoftnessDistance");
    shadowSoftnessDistance->slider->setRange (0.0, 1.0, 0.01);
    shadowSoftnessDistance->secondSlider->setRange (0.0, 1.0, 0.01);
    shadowSoftnessDistance->setValuePointer (softness);
    shadowSoftnessDistance->setSecondValuePointer (distance);
    shadowSoftnessDistance->addSliderListener (this);
    // The second slider gets the panel as its listener directly; changes of either slider end in
    // sliderValueChanged.
    shadowSoftnessDistance->secondSlider->addListener (this);
    addAndMakeVisible (shadowSoftnessDistance);
    shadowSoftnessDistance->setBounds ("4, 91, left + 229, top + 44");

    update();
}

HolidayShadowControls::~HolidayShadowControls()
{
    deleteAllChildren();
}

void HolidayShadowControls::setShadowMode (int mode)
{
    // Out-of-range modes are clamped: -1 becomes 0 and 7 becomes 3.
    mode = juce::jlimit (0, 3, mode);
    shadowStyle->setSelectedIndex (mode);
    shadowStyle->selectedIndex = mode;

    const bool on = mode != 0;
    const bool offset = mode >= 2;

    // The opacity row dims as a whole, but the pair is handled part by part because its halves can
    // differ: mode 1 leaves softness active and dims distance to 0.45.
    shadowOpacity->setSliderEnabled (on);
    shadowOpacity->setAlpha (on ? 1.0f : dimmedAlpha);
    fade (shadowSoftnessDistance->slider, on);
    fade (shadowSoftnessDistance->label, on);
    fade (shadowSoftnessDistance->secondSlider, offset);
    fade (shadowSoftnessDistance->secondaryLabel, offset);

    update();
}

int HolidayShadowControls::getShadowMode() const
{
    const auto* segments = shadowStyle->segmentController;
    const auto index = segments->segmentButtons.indexOf (segments->selectedButton);
    // indexOf gives -1 when no button is selected, which is reported as 0, the same as "Off".
    return juce::jmax (0, index);
}

void HolidayShadowControls::controlChanged (juce::Component* sender)
{
    if (callback != nullptr)
        callback->controlChanged (sender);
}

// Sends the slider's parent, or the slider itself when it has none, so the owner gets a sender in
// either case.
void HolidayShadowControls::sliderValueChanged (juce::Slider* slider)
{
    if (callback == nullptr || slider == nullptr)
        return;

    // The row carries the name the owner knows; the opacity row tells with its inner slider.
    auto* row = slider->getParentComponent();
    callback->controlChanged (row != nullptr ? row : slider);
}
