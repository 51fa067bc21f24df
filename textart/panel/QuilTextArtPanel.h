#pragma once

#include "textart/engine/QuilTextArtStyle.h"
#include "toolkit/base/SxUIComponent.h"
#include "toolkit/controls/SxColorPicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class SegmentController;
class SxCheckbox;
class SxComboBox;
class SxLabelSlider;
class SxLabelTwoSliders;
class SxScrollerLookAndFeel;

//==============================================================================
/**
    The settings panel of a piece of text art: one column of controls, 253 px wide, each bound to one field
    of the style record its Host lends. The panel owns no copy of the record: every change is written into
    the Host's record at once, and the Host is told when the change is complete (menus, sliders, checkboxes
    and segments at once; colours 200 ms and typing 280 ms after the last report, on the panel's one timer).
    It dims the controls that have no effect, keeps the three font menus in step with the installed
    families and names fonts that are not installed with their stand-in.

    Message thread. Without a record (getTextSpec null) every handler returns without changing anything and
    update leaves the controls as they are.
*/
class QuilTextArtPanel : public SxUIComponent,
                         public juce::TextEditor::Listener,
                         public juce::ComboBox::Listener,
                         public juce::Slider::Listener,
                         public SxColorPickerCallback,
                         public SxControlChangedCallback,
                         public SegmentControllerCallback,
                         private juce::Timer
{
public:
    /** What the panel edits through. Not owned; outlives the panel. */
    class Host
    {
    public:
        virtual ~Host() = default;

        /** The record being edited, or null when there is nothing to edit. */
        virtual QuilTextArt::Spec* getTextSpec() = 0;

        /** The record has changed; show it. */
        virtual void textSpecChanged() = 0;
    };

    struct Options
    {
        /** Adds the "Lift" slider for paperDepth at the bottom. */
        bool showPaperDepth = false;
    };

    /** The panel's text entry: the toolkit's thin scroll bars and the dark editor colours. */
    class Field : public juce::TextEditor
    {
    public:
        explicit Field (const juce::String& componentName);
        ~Field() override;

    private:
        std::unique_ptr<SxScrollerLookAndFeel> look;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Field)
    };

    static constexpr int panelWidth = 253;
    static constexpr int heightWithLift = 989;
    static constexpr int heightWithoutLift = 953;
    static constexpr int colourCommitDelay = 200;
    static constexpr float dimmedAlpha = 0.45f;

    /** How long typed words wait for the next key before they are told to the Host, in milliseconds. */
    int typingCommitDelay = 280;

    QuilTextArtPanel (Host& host, const Options& options);
    ~QuilTextArtPanel() override;

    /** Every control shows the Host's record, without notifications; nothing without a record. */
    void update() override;

    /** The enabling rules for the record, then the font notice. */
    void updateEnabledControls (QuilTextArt::Spec& spec);

    /** The notice naming the record's fonts that are not installed, with its tooltip. */
    void updateFontNotice (const QuilTextArt::Spec& spec);

    /** A waiting typed word or colour is told to the Host now; false when nothing was waiting. */
    bool flushPendingCommit();

    /** A typed word or colour waits for its pause. */
    bool hasPendingCommit() const                           { return isTimerRunning(); }

    //==============================================================================
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void segmentSelected (int index, juce::Component* sender) override;
    void controlChanged (juce::Component* sender) override;
    void colorPickerChanged (juce::Button* picker, SxPixel colour) override;

    //==============================================================================
    // The controls reached after construction; all owned by the panel as children.
    Field* words = nullptr;
    Field* ribbonField = nullptr;
    SxComboBox* styleMenu = nullptr;
    SxComboBox* fontMenu = nullptr;
    SxComboBox* accentFontMenu = nullptr;
    SxComboBox* ribbonFontMenu = nullptr;
    juce::Label* fontNotice = nullptr;
    SegmentController* alignmentSegments = nullptr;
    SegmentController* directionSegments = nullptr;
    SxLabelTwoSliders* bendDetail = nullptr;
    SxLabelTwoSliders* accentSizeShift = nullptr;
    SxLabelTwoSliders* ribbonSizeBend = nullptr;
    SxComboBox* ribbonCurveMenu = nullptr;
    SxComboBox* ribbonEndsMenu = nullptr;
    SxColorPicker* ribbonTextColourPicker = nullptr;
    SxColorPicker* ribbonColourPicker = nullptr;
    SxColorPicker* fill2Picker = nullptr;
    SxColorPicker* backdropColourPicker = nullptr;

    /** The families each font menu shows, in menu order (ids from 1). */
    juce::StringArray fontMenuFamilies, accentFontMenuFamilies, ribbonFontMenuFamilies;

    /** How often a font menu's items were replaced; the menus are slow to fill. */
    int fontMenuRefills = 0;

private:
    template <typename Value>
    using Accessor = std::function<Value& (QuilTextArt::Spec&)>;

    void timerCallback() override;

    /** Stops the timer, applies the enabling rules and tells the Host. */
    void commitNow();
    void commitLater (int delayMilliseconds);

    juce::Label* addLabel (const juce::String& text, juce::Rectangle<int> bounds, juce::Justification justification);
    SxComboBox* addComboRow (const juce::String& id, const juce::String& label, juce::Rectangle<int> bounds,
                             bool fontMenu, const juce::String& tooltip);
    SxComboBox* addChoiceCombo (const juce::String& id, const juce::String& label, juce::Rectangle<int> bounds,
                                const juce::StringArray& names, Accessor<int> field, const juce::String& tooltip);
    SxCheckbox* addToggle (const juce::String& id, const juce::String& label, juce::Rectangle<int> bounds,
                           Accessor<bool> field, const juce::String& tooltip);
    SxLabelSlider* addSlider (const juce::String& id, const juce::String& label, int y, double minimum,
                              double maximum, double step, Accessor<float> field, const juce::String& tooltip);
    SxLabelTwoSliders* addSliderPair (const juce::String& id, const juce::String& label,
                                      const juce::String& secondLabel, int y, juce::Range<double> range,
                                      double step, juce::Range<double> secondRange, double secondStep,
                                      Accessor<float> field, Accessor<float> secondField);
    SxColorPicker* addColourPicker (const juce::String& id, juce::Point<int> position, Accessor<juce::Colour> field);
    SegmentController* addSegments (const juce::String& id, juce::Rectangle<int> bounds, const juce::String& tooltip,
                                    const juce::StringArray& iconNames, int iconSize);

    /** Fills a font menu with families when they differ from what it shows, then selects the id. */
    void showFontMenu (SxComboBox& menu, juce::StringArray& shown, const juce::StringArray& families, int selectedId);

    void addMissingFontNote (juce::StringArray& notes, const juce::String& family, int kind) const;

    Host& host;
    const Options options;

    std::vector<std::pair<SxComboBox*, Accessor<int>>> choiceBindings;
    std::vector<std::pair<juce::Slider*, Accessor<float>>> sliderBindings;
    std::vector<std::pair<SxCheckbox*, Accessor<bool>>> toggleBindings;
    std::vector<std::pair<SxColorPicker*, Accessor<juce::Colour>>> colourBindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuilTextArtPanel)
};
