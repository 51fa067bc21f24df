/*
 * Edits the mat around a photo by writing straight into the Spec that the host hands out. Bindings
 * pair most controls with a function returning a reference to one field, and both directions use
 * them: update copies the fields into the controls, and the change callbacks copy a control's
 * value back. The style list, the paper choice and the paper list have their own handlers because
 * they touch several fields or need a lookup. Each edit ends in finishChange, which refreshes the
 * dimming and tells the host, at once for most controls and after a short delay for colours. The
 * host may return no Spec, in which case the callbacks do nothing.
 */
#include "card/mats/HolidayMatPanel.h"

#include "card/panels/CardPaperList.h"
#include "core/archive/ContentArchive.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/GenericImageList.h"
#include "toolkit/controls/SxComboBox.h"
#include "toolkit/controls/SxLabelSlider.h"
#include "toolkit/controls/SxLabelTwoSliders.h"

namespace
{
    using Spec = HolidayPhotoMat::Spec;

    // The index of a chosen thumbnail is looked up in this category's item names.
    constexpr const char* papersCategory = "Glintwood_Papers";
    constexpr int rowHeight = 26;
    // The lists start 8 px after their 60 px captions.
    constexpr int listX = 68;

    /** The white 12 px captions beside the lists and the width sliders; clicks pass through to the panel. */
    void addLabel (juce::Component& panel, const juce::String& text, const juce::String& bounds,
                   juce::Justification justification)
    {
        // The panel's children are made with plain new and freed together by deleteAllChildren in
        // the destructor, so nothing else may delete them.
        auto* label = new SxLabel ("holidayMatLabel", text);
        label->setFont (juce::Font (12.0f));
        label->setJustificationType (justification);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setEditable (false, false, false);
        label->setInterceptsMouseClicks (false, false);
        panel.addAndMakeVisible (label);
        label->setBounds (bounds);
    }

    // Writes the right and bottom edges relative to the left and top: (68, 4, 165, 26) becomes
    // "68, 4, left + 165, top + 26".
    juce::String rectangle (int x, int y, int w, int h)
    {
        return juce::String (x) + ", " + juce::String (y) + ", left + " + juce::String (w) + ", top + "
               + juce::String (h);
    }

    /** A list at (68, y) with its caption at (0, y, 60, 26); item ids count from 1. */
    SxComboBox* addList (HolidayMatPanel& panel, const char* id, const char* caption, int y, int width,
                         const juce::StringArray& items, const char* tooltip)
    {
        addLabel (panel, caption, rectangle (0, y, 60, rowHeight), juce::Justification::centredRight);

        auto* box = new SxComboBox (id, -1, false);
        box->setComponentID (id);

        for (int i = 0; i < items.size(); ++i)
            box->addItem (items[i], i + 1);

        box->setTooltip (tooltip);
        box->addListener (&panel);
        panel.addAndMakeVisible (box);
        box->setBounds (rectangle (listX, y, width, rowHeight));
        return box;
    }

    juce::StringArray namesOf (const char* const* names, int count)
    {
        juce::StringArray result;

        for (int i = 0; i < count; ++i)
            result.add (names[i]);

        return result;
    }

    // The panel is the picker's callback, and colorPickerChanged tells the pickers apart by
    // pointer.
    SxColorPicker* addPicker (HolidayMatPanel& panel, const char* id, int x, int y)
    {
        auto* picker = new SxColorPicker (id, juce::Colours::white, juce::Colours::white, 0, false);
        picker->setComponentID (id);
        picker->callback = &panel;
        panel.addAndMakeVisible (picker);
        picker->setBounds (rectangle (x, y, 24, 24));
        return picker;
    }

    /** A mat width row with its caption at (0, y + 9, 68, 24). */
    SxLabelSlider* addWidthRow (HolidayMatPanel& panel, const char* id, const char* caption, int y)
    {
        addLabel (panel, caption, rectangle (0, y + 9, 68, 24), juce::Justification::topRight);

        auto* row = new SxLabelSlider (id, nullptr, {}, 0);
        row->setComponentID (id);
        row->setLabelBesideSlider (1);
        // The range is set before update puts a value in, since a slider confines its value to its
        // range.
        row->slider->setRange (0.0, 0.2, 0.002);
        row->addSliderListener (&panel);
        panel.addAndMakeVisible (row);
        row->setBounds (rectangle (74, y, 126, 40));
        return row;
    }

    SxLabelTwoSliders* addPair (HolidayMatPanel& panel, const char* id, const char* first, const char* second, int y)
    {
        auto* pair = new SxLabelTwoSliders (id, nullptr, first, second);
        pair->setComponentID (id);
        pair->slider->setRange (0.0, 1.0, 0.01);
        pair->secondSlider->setRange (0.0, 1.0, 0.01);
        pair->addSliderListener (&panel);
        // The second slider gets the panel as a listener of its own, so sliderValueChanged
        // receives it as a separate control with its own binding.
        pair->secondSlider->addListener (&panel);
        panel.addAndMakeVisible (pair);
        pair->setBounds (rectangle (4, y, 229, 44));
        return pair;
    }

    // Disables and dims together, so a control that has no effect also looks that way. A null
    // component is skipped.
    void fade (juce::Component* component, bool active)
    {
        if (component == nullptr)
            return;

        setComponentEnabled (component, active);
        component->setAlpha (active ? 1.0f : HolidayMatPanel::dimmedAlpha);
    }

    // Tells whether there is a mat at all; the bevel and caption controls depend on it.
    bool anyWidth (const Spec& spec)
    {
        return spec.width[0] > 0.0f || spec.width[1] > 0.0f || spec.width[2] > 0.0f;
    }

    /** The first mat (0 to 2) cut from paper, or -1. */
    int firstPaperedMat (const Spec& spec)
    {
        // The panel works with one papered mat at a time, so the first match stands for the whole
        // setting.
        for (int i = 0; i < 3; ++i)
            if (spec.paper[i].isNotEmpty())
                return i;

        return -1;
    }
}

//==============================================================================
HolidayMatPanel::HolidayMatPanel (Host& h)
    : host (h)
{
    setName ("holidayMatPanel");
    setComponentID ("holidayMatPanel");
    setSize (panelWidth, panelHeight);

    // With ids counted from 1, "None" is 1, "Custom" is 2 and the preset at index k is k + 3. The
    // named id constants must agree with this order, because chooseStyle subtracts firstStyleId to
    // get the preset's index.
    juce::StringArray styles ("None", "Custom");

    for (const auto& style : HolidayPhotoMat::presetStyles)
        styles.add (style.name);

    styleList = addList (*this, "holidayMatStyle", "Photo Mat", 4, 165, styles,
                         "Ready-made mats and print borders for the photo. Choosing one replaces the settings below.");

    // The function returns a reference, so the same binding serves for reading in update and for
    // writing in comboBoxChanged. It is given the Spec on each call and keeps no pointer to one.
    comboBindings.push_back ({ addList (*this, "holidayMatWindow", "Window", 36, 165,
                                        namesOf (HolidayPhotoMat::windowNames, HolidayPhotoMat::numWindows),
                                        "The shape of the opening the photo shows through."),
                               [] (Spec& s) -> std::int32_t& { return s.window; } });
    comboBindings.push_back ({ addList (*this, "holidayMatEdge", "Edge", 68, 165,
                                        namesOf (HolidayPhotoMat::edgeNames, HolidayPhotoMat::numEdges),
                                        "How the outer edge is cut."),
                               [] (Spec& s) -> std::int32_t& { return s.edge; } });

    const char* widthIds[] = { "holidayMat1", "holidayMat2", "holidayMat3" };
    const char* widthCaptions[] = { "Mat 1", "Mat 2", "Mat 3" };
    const char* colourIds[] = { "holidayMatColour1", "holidayMatColour2", "holidayMatColour3" };

    for (int i = 0; i < 3; ++i)
    {
        // The three rows start at 100, 136 and 172.
        const int y = 100 + 36 * i;
        auto* row = addWidthRow (*this, widthIds[i], widthCaptions[i], y);

        if (i == 0)
            row->slider->setTooltip ("The mats around the photo, from the photo outward. A wider mat leaves a smaller photo.");

        // i is captured by value because these functions run long after the loop has ended.
        sliderBindings.push_back ({ row->slider, [i] (Spec& s) -> float& { return s.width[i]; } });
        colourBindings.push_back ({ addPicker (*this, colourIds[i], 206, y + 4),
                                    [i] (Spec& s) -> std::uint32_t& { return s.colour[i]; }, i });
    }

    // Not bound to a field: the entry stands for which of three paper names is filled, and
    // choosePaperMat handles it.
    paperChoice = addList (*this, "holidayMatPaperOn", "Mat Paper", 212, 122,
                           { "Colors Only", "Paper for Mat 1", "Paper for Mat 2", "Paper for Mat 3" },
                           "Cuts one of the mats from a patterned paper in place of its color. Choose which mat here, "
                           "and the paper with the button beside this.");

    paperList = new GenericImageList (false, false, {}, false);
    addAndMakeVisible (paperList);
    setUpCardPaperList (*paperList, "holidayMatPaperList", "Mat Papers", this);
    paperList->setBounds (rectangle (200, 210, 30, 30));
    paperList->rebuild();

    comboBindings.push_back ({ addList (*this, "holidayMatTrim", "Trim", 246, 130,
                                        namesOf (HolidayPhotoMat::trimNames, HolidayPhotoMat::numTrims),
                                        "Lines or stitching on the mat. Its color also colors the tape."),
                               [] (Spec& s) -> std::int32_t& { return s.trim; } });

    trimColourPicker = addPicker (*this, "holidayMatTrimColour", 206, 247);
    // Ordinal 3 marks the trim colour; 0 to 2 are the mats. updateEnabledControls picks its rule
    // by this number.
    colourBindings.push_back ({ trimColourPicker, [] (Spec& s) -> std::uint32_t& { return s.trimColour; }, 3 });

    comboBindings.push_back ({ addList (*this, "holidayMatExtra", "Extra", 278, 165,
                                        namesOf (HolidayPhotoMat::extraNames, HolidayPhotoMat::numExtras),
                                        "Tape takes the Trim color. Paper Stack fans two sheets behind the photo, in "
                                        "the colors of Mat 2 and Mat 3."),
                               [] (Spec& s) -> std::int32_t& { return s.extra; } });

    bevelLift = addPair (*this, "holidayMatBevelLift", "Bevel", "Lift", 312);
    bevelLift->slider->setTooltip ("The white core that shows where the window is cut.");
    bevelLift->secondSlider->setTooltip ("How far each layer stands off the one beneath, shown by the shadow it casts.");

    captionEmboss = addPair (*this, "holidayMatCaptionEmboss", "Caption Space", "Emboss", 360);
    // Replaces the 0 to 1 range that addPair gave this slider, before update sets its value.
    captionEmboss->slider->setRange (0.0, 0.3, 0.005);
    captionEmboss->slider->setTooltip ("Extra border under the photo, as an instant print has.");
    captionEmboss->secondSlider->setTooltip ("Presses a frame into the background paper around the photo.");

    sliderBindings.push_back ({ bevelLift->slider, [] (Spec& s) -> float& { return s.bevel; } });
    sliderBindings.push_back ({ bevelLift->secondSlider, [] (Spec& s) -> float& { return s.lift; } });
    sliderBindings.push_back ({ captionEmboss->slider, [] (Spec& s) -> float& { return s.caption; } });
    sliderBindings.push_back ({ captionEmboss->secondSlider, [] (Spec& s) -> float& { return s.emboss; } });

    // Must come last, since it reaches every list, slider and picker made above.
    update();
}

HolidayMatPanel::~HolidayMatPanel()
{
    // The timer stops first, so that timerCallback cannot run while the controls are being
    // deleted.
    stopTimer();
    deleteAllChildren();
}

//==============================================================================
void HolidayMatPanel::update()
{
    // Fills the controls without notifications. Otherwise setting the first list would call
    // comboBoxChanged, which would write to the Spec, mark it as custom and tell the host of a
    // change nobody made.
    auto* spec = host.getMatSpec();

    if (spec == nullptr)
        return;

    // A ready-made style stays named until an edit; only "None" (or nothing yet) gives way to "Custom".
    if (spec->isEmpty())
        styleList->setSelectedId (noneId, juce::dontSendNotification);
    else if (styleList->getSelectedId() <= noneId)
        styleList->setSelectedId (customId, juce::dontSendNotification);

    // Field values count from 0 and item ids from 1.
    for (auto& b : comboBindings)
        b.control->setSelectedId (b.field (*spec) + 1, juce::dontSendNotification);

    for (auto& b : sliderBindings)
        b.control->setValue (b.field (*spec), juce::dontSendNotification);

    for (auto& b : colourBindings)
        b.control->setColour (HolidayPhotoMat::colourToPixel (b.field (*spec)));

    const int papered = firstPaperedMat (*spec);
    // No papered mat gives -1 and so id 1, "Colors Only"; the second mat has index 1 and gives id
    // 3, "Paper for Mat 2".
    paperChoice->setSelectedId (papered + 2, juce::dontSendNotification);

    // Without a papered mat the list keeps its last selection.
    if (papered >= 0)
        paperList->selectItemByName (spec->paper[papered]);

    updateEnabledControls (*spec);
}

// Dims the pickers and sliders whose values have no effect with the current settings. It only
// reads the Spec, so a dimmed control's value is kept and counts again once its condition returns.
void HolidayMatPanel::updateEnabledControls (const Spec& spec)
{
    for (auto& b : colourBindings)
    {
        const int i = b.ordinal;
        bool active;

        if (i == 3)
            active = spec.trim != 0 || spec.extra == 2 || spec.extra == 4;      // the tapes take the trim colour
        else if (spec.paper[i].isNotEmpty())
            active = false;
        else
            active = spec.width[i] > 0.0f || (spec.extra == 3 && i > 0);       // the stacked sheets use mats 2 and 3

        fade (b.control, active);
    }

    // The bevel and the caption space belong to a window cut in a mat.
    const bool mats = anyWidth (spec);

    for (auto* pair : { bevelLift, captionEmboss })
    {
        // Only the first slider of each pair depends on a mat; Lift and Emboss stay active without
        // one.
        fade (pair->slider, mats);
        fade (pair->label, mats);
    }
}

// Called after a single setting is edited by hand. Unlike update, it drops a preset's name at
// once, because the settings no longer match that preset.
void HolidayMatPanel::showCustomOrNone (const Spec& spec)
{
    styleList->setSelectedId (spec.isEmpty() ? noneId : customId, juce::dontSendNotification);
}

void HolidayMatPanel::finishChange()
{
    // Ends a colour delay that is still running, so the colour goes out with this change and the
    // host is told once instead of twice.
    stopTimer();

    // The Spec is fetched again because this can run from the timer, some time after the edit,
    // when the host may no longer have one.
    auto* spec = host.getMatSpec();

    if (spec == nullptr)
        return;

    updateEnabledControls (*spec);
    host.matSpecChanged();
}

void HolidayMatPanel::timerCallback()
{
    // finishChange stops the timer, so each start of it fires once.
    finishChange();
}

//==============================================================================
void HolidayMatPanel::comboBoxChanged (juce::ComboBox* box)
{
    auto* spec = host.getMatSpec();

    if (spec == nullptr || box == nullptr)
        return;

    const int id = box->getSelectedId();

    if (box == styleList)
    {
        // Handled before the bindings, since a style replaces the whole Spec rather than one
        // field.
        chooseStyle (*spec, id);
        return;
    }

    if (box == paperChoice)
    {
        choosePaperMat (*spec, id);
        return;
    }

    for (auto& b : comboBindings)
    {
        // Id 0 means nothing is selected and would store -1.
        if (b.control == box && id > 0)
        {
            b.field (*spec) = id - 1;
            showCustomOrNone (*spec);
            finishChange();
            return;
        }
    }
}

void HolidayMatPanel::chooseStyle (Spec& spec, int id)
{
    // Picking "Custom" itself changes nothing: it only describes settings that were edited by
    // hand.
    if (id != noneId && id < firstStyleId)
        return;

    const int style = id - firstStyleId;
    float tilt = 0.0f;

    if (id == noneId)
    {
        // A default Spec clears the papers, trim and extras along with the mats.
        spec = Spec();
    }
    else
    {
        spec = HolidayPhotoMat::makePresetSpec (style);
        // The range test guards the read from the preset table; a style past its end gets no tilt.
        tilt = style < HolidayPhotoMat::numPresetStyles ? HolidayPhotoMat::presetStyles[style].tilt : 0.0f;
    }

    // The tilt goes to the host apart from the Spec, and before finishChange, so both are in place
    // when the host hears of the change. "None" passes 0.
    host.applyPhotoTilt (tilt);
    update();
    // update shows "None" for an empty Spec, so the picked entry is selected again in case the
    // preset itself is empty.
    styleList->setSelectedId (id, juce::dontSendNotification);
    finishChange();
}

void HolidayMatPanel::choosePaperMat (Spec& spec, int id)
{
    if (id < 1 || id > 4)
        return;

    // The paper's name is copied before the loop clears all three, so moving the paper from one
    // mat to another keeps it. If no mat had a paper, the first mat paper is used.
    const int papered = firstPaperedMat (spec);
    const auto kept = papered >= 0 ? spec.paper[papered] : HolidayPhotoMat::firstMatPaperName();

    for (auto& paper : spec.paper)
        paper.clear();

    if (id > 1)
    {
        // Id 2 is "Paper for Mat 1", so id 3 fills paper[1]. Id 1 leaves all three empty, and the
        // colours show again.
        spec.paper[id - 2] = kept;
        paperList->selectItemByName (kept);
    }

    showCustomOrNone (spec);
    finishChange();
}

void HolidayMatPanel::sliderValueChanged (juce::Slider* slider)
{
    // Each reported slider step is written and passed on to the host at once, without the delay
    // used for colours.
    auto* spec = host.getMatSpec();

    if (spec == nullptr)
        return;

    for (auto& b : sliderBindings)
    {
        if (b.control == slider)
        {
            b.field (*spec) = (float) slider->getValue();
            showCustomOrNone (*spec);
            finishChange();
            return;
        }
    }
}

void HolidayMatPanel::colorPickerChanged (juce::Button* picker, SxPixel colour)
{
    auto* spec = host.getMatSpec();

    if (spec == nullptr)
        return;

    for (auto& b : colourBindings)
    {
        if (b.control == picker)
        {
            // The Spec takes the colour immediately; only the message to the host waits. Each
            // further step restarts the countdown, so it runs out after the last one.
            b.field (*spec) = HolidayPhotoMat::pixelToColour (colour);
            showCustomOrNone (*spec);

            // A drag in the selector reports every step; the host hears once, after the last.
            startTimer (colourCommitMilliseconds);
            return;
        }
    }
}

void HolidayMatPanel::imageListItemChosen (GenericImageList* list, int index)
{
    auto* spec = host.getMatSpec();

    if (spec == nullptr || list != paperList)
        return;

    // The grid shows the thumbnails' category, which need not match the papers entry for entry.
    const auto names = getContentArchiveItemNames (papersCategory, false);

    // An index with no paper behind it is ignored, and the Spec stays as it was.
    if (! juce::isPositiveAndBelow (index, names.size()))
        return;

    int mat = firstPaperedMat (*spec);

    // With no paper in use yet, the outermost mat that has a width gets it: widths 0.05, 0.03 and
    // 0 choose index 1, the second mat. If no mat has a width, the first is taken.
    if (mat < 0)
        mat = spec->width[2] > 0.0f ? 2 : (spec->width[1] > 0.0f ? 1 : 0);

    spec->paper[mat] = names[index];
    // Set without a notification, since choosePaperMat would otherwise run and report the same
    // change a second time.
    paperChoice->setSelectedId (mat + 2, juce::dontSendNotification);
    showCustomOrNone (*spec);
    finishChange();
}
