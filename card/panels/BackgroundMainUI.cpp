/*
 * Builds the background chooser and passes what the user does on to the owner. The constructor
 * places the controls in mainTab and registers the panel as their listener; clicks, drags, colours
 * and paper choices then arrive in the four handlers, which hand them to callback when there is
 * one. Nothing is stored here: update reads the style through boundStyle and decides which
 * controls are visible. That matters because some controls share the same place, so the owner has
 * to bind the style and call update before the panel looks right.
 */
#include "card/panels/BackgroundMainUI.h"

#include "card/panels/CardPaperList.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/GenericImageList.h"
#include "toolkit/controls/SxLabelSegmentController.h"
#include "toolkit/controls/SxLabelSlider.h"

namespace
{
    // The first two of these are compared with getName() in the handlers as well as given to the
    // controls, and so is the third. A control whose name differs from its constant has its
    // changes dropped without a sign.
    constexpr const char* styleName = "imageStyleSegmentController";
    constexpr const char* strengthName = "backgroundColorStrengthSlider";
    constexpr const char* paperTintName = "imageBackgroundColorSlider";

    /** A slider over 0 ... 1 in steps of 0.01 with its caption beside it, heard by the panel. */
    SxLabelSlider* makeSlider (const char* id, const char* caption, const char* tooltip, BackgroundMainUI& panel)
    {
        // The same id serves as constructor argument and component ID; sliderValueChanged later
        // recognises the row by its name.
        auto* row = new SxLabelSlider (id, nullptr, caption, 1);
        row->setComponentID (id);
        row->slider->setRange (0.0, 1.0, 0.01);
        row->slider->setTooltip (tooltip);
        row->addSliderListener (&panel);
        return row;
    }

    // An opaque colour picker that starts white and reports to the panel's colorPickerChanged.
    SxColorPicker* makePicker (const char* id, BackgroundMainUI& panel)
    {
        auto* picker = new SxColorPicker (id, juce::Colours::white, juce::Colours::white, 0, false);
        picker->setComponentID (id);
        picker->setShowAlpha (false);
        picker->callback = &panel;
        return picker;
    }
}

BackgroundMainUI::BackgroundMainUI()
{
    setSize (panelWidth, panelHeight);

    mainTab = new SxComponent ("mainTab");
    mainTab->setComponentID ("mainTab");
    addAndMakeVisible (mainTab);
    // The string gives left, top, right and bottom, so the tab covers x 6 to 241 and y 4 to 94 of
    // the 256 x 96 panel.
    mainTab->setBounds ("6, 4, left + 235, top + 90");

    imageStyleSegmentController = new SxLabelSegmentController (styleName, "Choose a Background Style", nullptr, 0, false);
    imageStyleSegmentController->setComponentID (styleName);
    imageStyleSegmentController->listener = this;
    // The order matters: the first segment is index 0 and the second index 1, the values update
    // tests for colour and paper.
    imageStyleSegmentController->addSegments ("Color", 1);
    imageStyleSegmentController->addSegments ("Paper", 1);
    mainTab->addAndMakeVisible (imageStyleSegmentController);
    imageStyleSegmentController->setBounds ("3, 0, left + 186, top + 51");

    // The segments take their widths from the row's width when they are built.
    imageStyleSegmentController->buildSegments();

    backgroundPaperImageList = new GenericImageList (false, false, {}, false);
    mainTab->addAndMakeVisible (backgroundPaperImageList);
    setUpCardPaperList (*backgroundPaperImageList, "backgroundPaperImageList", "Papers", this);
    backgroundPaperImageList->setBounds ("197, 18, left + 30, top + 30");
    // Rebuilt last, once the source, the columns and the bounds have been set.
    backgroundPaperImageList->rebuild();

    backgroundColorStrengthSlider = makeSlider (strengthName, "Strength",
                                                "How transparent is the background. More opaque is to the right and "
                                                "transparent to the left.", *this);
    mainTab->addAndMakeVisible (backgroundColorStrengthSlider);
    backgroundColorStrengthSlider->setBounds ("5, 49, left + 184, top + 40");

    imageBackgroundColorSlider = makeSlider (paperTintName, "Paper Tint",
                                             "Tint the paper by moving to the right or leave default coloring by "
                                             "moving to the left.", *this);
    mainTab->addAndMakeVisible (imageBackgroundColorSlider);
    // The same rectangle as the strength slider, so the two must not be visible together.
    imageBackgroundColorSlider->setBounds ("5, 49, left + 184, top + 40");

    tileBackgroundColorPicker2 = makePicker ("tileBackgroundColorPicker2", *this);
    mainTab->addAndMakeVisible (tileBackgroundColorPicker2);
    // The same rectangle as the paper list's chip; update shows one or the other.
    tileBackgroundColorPicker2->setBounds ("197, 18, left + 30, top + 30");

    paperTintColorPicker = makePicker ("paperTintColorPicker", *this);
    mainTab->addAndMakeVisible (paperTintColorPicker);
    paperTintColorPicker->setBounds ("200, 54, left + 24, top + 24");
}

BackgroundMainUI::~BackgroundMainUI()
{
    deleteAllChildren();
}

// Refreshes the children through the base class first, then works out visibility afresh from the
// bound style.
void BackgroundMainUI::update()
{
    SxUIComponent::update();

    // Without a style there is nothing to choose by, so visibility stays as it was.
    if (boundStyle == nullptr)
        return;

    // Everything is hidden before the chosen controls are shown, so nothing is left over from the
    // previous style.
    for (auto* c : std::initializer_list<juce::Component*> { backgroundColorStrengthSlider, tileBackgroundColorPicker2,
                                                             backgroundPaperImageList, imageBackgroundColorSlider,
                                                             paperTintColorPicker })
        c->setVisible (false);

    // This caption stays for a style other than 0 or 1, and then none of the style's controls
    // show.
    juce::String shown = "Image";

    if (*boundStyle == 1)
    {
        backgroundPaperImageList->setVisible (true);
        imageBackgroundColorSlider->setVisible (true);
        paperTintColorPicker->setVisible (true);
        shown = "Paper";
    }
    else if (*boundStyle == 0)
    {
        tileBackgroundColorPicker2->setVisible (true);
        shown = "Color";
    }

    // No notification is sent, so rewriting the caption is not reported as a change to the label's
    // listeners.
    imageStyleSegmentController->label->setText ("Background Style : " + shown, juce::dontSendNotification);

    // The strength is never offered: the background keeps the strength it was loaded or reset with.
    backgroundColorStrengthSlider->setVisible (false);
}

// The owner is told first, so that anything it does to the style is already in place when update
// reads boundStyle. Other senders are not passed on but still cause a refresh.
void BackgroundMainUI::controlChanged (juce::Component* sender)
{
    if (callback != nullptr && sender != nullptr && sender->getName() == styleName)
        callback->controlChanged (sender);

    update();
}

// JUCE reports the inner slider, whereas the owner knows the row around it, so the parent is
// looked up and sent instead. A slider without a parent, or in a row of another name, is ignored.
void BackgroundMainUI::sliderValueChanged (juce::Slider* slider)
{
    auto* row = slider != nullptr ? slider->getParentComponent() : nullptr;

    if (callback == nullptr || row == nullptr)
        return;

    if (row->getName() == strengthName || row->getName() == paperTintName)
        callback->controlChanged (row);
}

// The colour argument is dropped; the owner gets the picker alone and reads the colour from its
// own field.
void BackgroundMainUI::colorPickerChanged (juce::Button* picker, SxPixel)
{
    if (callback != nullptr)
        callback->controlChanged (picker);
}

// The index goes on unchecked, so the owner must test its range before using it.
void BackgroundMainUI::imageListItemChosen (GenericImageList* list, int index)
{
    if (callback != nullptr)
        callback->imageListItemChosen (list, index);
}
