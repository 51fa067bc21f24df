#pragma once

#include "toolkit/base/SxUIComponent.h"
#include "toolkit/controls/SxColorPicker.h"

class GenericImageList;
class SxLabel;
class SxLabelSlider;
class SxLabelTwoSliders;

//==============================================================================
/**
    The card's main adjustments on its "Scene" page: paper texture and photo tint, saturation and exposure,
    the tint colour, the snow picture and its strength. 253 x 144. Message thread.

    A view only. The owner binds the controls to its fields after construction (slider value pointers, the
    picker's boundColour, the snow list's selection); every slider, colour and control change then goes on,
    unchanged, to the owner's controlChanged, and a chosen snow picture to its imageListItemChosen.

    Ownership: every control is a child of the inner component "mainTab", which the panel owns.
*/
class Holiday_Main_Tab : public SxUIComponent,
                         public juce::Slider::Listener,
                         public SxColorPickerCallback,
                         public GenericImageListCallback,
                         public SxControlChangedCallback
{
public:
    static constexpr int panelWidth = 253;
    static constexpr int panelHeight = 144;

    Holiday_Main_Tab();
    ~Holiday_Main_Tab() override;

    /** A committed slider value: passed on with the slider's row. */
    void sliderValueChanged (juce::Slider* slider) override;

    /** A tint colour report: passed on with the picker. */
    void colorPickerChanged (juce::Button* picker, SxPixel colour) override;

    /** A chosen snow picture: passed on with the list and the index. */
    void imageListItemChosen (GenericImageList* list, int index) override;

    void controlChanged (juce::Component* sender) override;

    //==============================================================================
    SxComponent* mainTab = nullptr;
    SxLabelTwoSliders* textureTint = nullptr;
    SxLabelTwoSliders* saturationExposure = nullptr;
    SxColorPicker* imageTintColorPicker = nullptr;
    GenericImageList* snowImageList = nullptr;
    SxLabelSlider* snowStrengthSlider = nullptr;
    SxLabel* label4 = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Holiday_Main_Tab)
};
