#pragma once

#include "toolkit/base/SxUIComponent.h"

class SxLabelSegmentController;
class SxLabelSliderPro;
class SxLabelTwoSliders;

//==============================================================================
/**
    The drop-shadow panel of the card's and the artwork layer's pages (the text layer builds it too): the
    shadow style ("Off", "Centered", "Down", "Down Right"), its opacity, and its softness and distance.
    253 x 136. Message thread.

    A view only: the sliders write the owner's fields through the pointers given to the constructor, and every
    change goes on, unchanged, to the owner's controlChanged with the control's row as the sender. The style
    is bound to nothing; the owner maps the selected segment to its own fields and shows it again through
    setShadowMode. Opacity reports once, when a drag ends; softness and distance at every committed value.

    Ownership: the panel owns its controls; the owner and the bound floats are not owned and must outlive it.
*/
class HolidayShadowControls : public SxUIComponent,
                              public SxControlChangedCallback,
                              public juce::Slider::Listener
{
public:
    static constexpr int panelWidth = 253;
    static constexpr int panelHeight = 136;

    HolidayShadowControls (SxUIComponentCallback* owner, float* opacity, float* softness, float* distance);
    ~HolidayShadowControls() override;

    /** Selects segment mode (0 off, 1 centred, 2 down, 3 down right) without a report; enables opacity and
        softness unless mode is 0 and distance only for 2 and 3 (a centred shadow has no offset); then update.
    */
    void setShadowMode (int mode);

    /** The segment the style shows (0 to 3). */
    int getShadowMode() const;

    /** A segment click: passed on to the owner. */
    void controlChanged (juce::Component* sender) override;

    /** A committed slider value: passed on to the owner with the slider's row. */
    void sliderValueChanged (juce::Slider* slider) override;

    //==============================================================================
    SxLabelSegmentController* shadowStyle = nullptr;
    SxLabelSliderPro* shadowOpacity = nullptr;
    SxLabelTwoSliders* shadowSoftnessDistance = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HolidayShadowControls)
};
