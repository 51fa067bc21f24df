#pragma once

#include "card/mats/HolidayMatPanelHost.h"
#include "toolkit/base/SxUIComponent.h"
#include "toolkit/controls/SxColorPicker.h"

#include <cstdint>
#include <functional>
#include <vector>

class GenericImageList;
class SxComboBox;
class SxLabelTwoSliders;

//==============================================================================
/**
    The photo mat's settings ("holidayMatPanel", 253 x 412): the ready-made styles, the window shape, the
    edge, three mats with width and colour, which mat is cut from paper and the paper, the trim and its
    colour, the extra, then bevel and lift, caption space and emboss. Message thread.

    The panel holds no copy of the mat: every handler asks the host for its editable record anew, writes the
    field through the control's accessor and tells the host, which records one undo state and renders once.
    A colour is told 200 ms after its last report, so a colour dragged in the selector counts once. While the
    host has no record nothing is touched and nobody is told. Selections made by the panel itself (update,
    the style and paper steps) never notify.

    Ownership: the panel owns its controls and labels; the host must outlive it.
*/
class HolidayMatPanel : public SxUIComponent,
                        public juce::ComboBox::Listener,
                        public juce::Slider::Listener,
                        public SxColorPickerCallback,
                        public GenericImageListCallback,
                        public juce::Timer
{
public:
    using Host = HolidayMatPanelHost;
    using Spec = HolidayPhotoMat::Spec;

    static constexpr int panelWidth = 253;
    static constexpr int panelHeight = 412;
    static constexpr int colourCommitMilliseconds = 200;
    static constexpr float dimmedAlpha = 0.45f;

    /** Style list ids: 1 "None", 2 "Custom", then the ready-made styles from 3. */
    static constexpr int noneId = 1;
    static constexpr int customId = 2;
    static constexpr int firstStyleId = 3;

    /** Builds every control, sizes the panel and shows the host's record. */
    explicit HolidayMatPanel (Host& host);

    /** Stops the colour timer before the controls go. */
    ~HolidayMatPanel() override;

    /** Shows the host's record in every control without notifying; nothing when the host has none. */
    void update() override;

    /** Dims (disables, alpha 0.45) the colour pickers and sliders that do nothing for this record. */
    void updateEnabledControls (const Spec& spec);

    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void colorPickerChanged (juce::Button* picker, SxPixel colour) override;
    void imageListItemChosen (GenericImageList* list, int index) override;

    /** The delayed end of a colour change: the common ending. */
    void timerCallback() override;

    //==============================================================================
    /** A control and the field of the record it edits. */
    template <typename Control, typename Field>
    struct Binding
    {
        Control* control;
        std::function<Field& (Spec&)> field;
        int ordinal = 0;
    };

    SxComboBox* styleList = nullptr;
    SxComboBox* paperChoice = nullptr;
    GenericImageList* paperList = nullptr;
    SxColorPicker* trimColourPicker = nullptr;
    SxLabelTwoSliders* bevelLift = nullptr;
    SxLabelTwoSliders* captionEmboss = nullptr;

    /** Window, edge, trim, extra. */
    std::vector<Binding<SxComboBox, std::int32_t>> comboBindings;

    /** The three mat widths (their rows' inner sliders), bevel, lift, caption, emboss. */
    std::vector<Binding<juce::Slider, float>> sliderBindings;

    /** The three mat colours (ordinals 0 to 2) and the trim colour (ordinal 3). */
    std::vector<Binding<SxColorPicker, std::uint32_t>> colourBindings;

private:
    /** "Custom" when the record is a mat, else "None". */
    void showCustomOrNone (const Spec& spec);

    /** Stops the timer, dims what the record leaves unused and tells the host. */
    void finishChange();

    void chooseStyle (Spec& spec, int id);
    void choosePaperMat (Spec& spec, int id);

    Host& host;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HolidayMatPanel)
};
