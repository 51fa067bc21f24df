#pragma once

#include "toolkit/base/SxUIComponent.h"
#include "toolkit/controls/SxColorPicker.h"

class GenericImageList;
class SxLabelSegmentController;
class SxLabelSlider;

//==============================================================================
/**
    What lies behind the card's photo, on the card's "Scene" page: a plain colour or a patterned paper with
    an optional tint. 256 x 96. Message thread.

    A view only. The owner binds the style int (segment controller and the panel's own pointer), both sliders
    and both pickers to its fields after construction; every change then goes on to the owner's
    controlChanged, and a chosen paper to its imageListItemChosen, which checks the index against the
    papers. update shows only the controls of the bound style; "Strength" stays hidden in every style, so
    the background's strength keeps the value it was loaded or reset with.

    Ownership: every control is a child of the inner component "mainTab", which the panel owns.
*/
class BackgroundMainUI : public SxUIComponent,
                         public SxControlChangedCallback,
                         public GenericImageListCallback,
                         public juce::Slider::Listener,
                         public SxColorPickerCallback
{
public:
    static constexpr int panelWidth = 256;
    static constexpr int panelHeight = 96;

    BackgroundMainUI();
    ~BackgroundMainUI() override;

    /** The children refresh from their bound values, then only the bound style's controls show. Before the
        style is bound every control shows.
    */
    void update() override;

    /** A style click: passed on with the segment controller; then update. */
    void controlChanged (juce::Component* sender) override;

    /** A committed slider value: passed on with the slider's row. */
    void sliderValueChanged (juce::Slider* slider) override;

    /** A colour report: passed on with the picker (which has written its bound colour). */
    void colorPickerChanged (juce::Button* picker, SxPixel colour) override;

    /** A chosen paper: passed on with the list and the index. */
    void imageListItemChosen (GenericImageList* list, int index) override;

    void paint (juce::Graphics&) override   {}

    //==============================================================================
    /** The owner's background style (0 colour, 1 paper, anything else shows nothing); not owned, null until
        bound.
    */
    int* boundStyle = nullptr;

    SxComponent* mainTab = nullptr;
    SxLabelSegmentController* imageStyleSegmentController = nullptr;
    GenericImageList* backgroundPaperImageList = nullptr;
    SxLabelSlider* backgroundColorStrengthSlider = nullptr;
    SxLabelSlider* imageBackgroundColorSlider = nullptr;
    SxColorPicker* tileBackgroundColorPicker2 = nullptr;
    SxColorPicker* paperTintColorPicker = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackgroundMainUI)
};
