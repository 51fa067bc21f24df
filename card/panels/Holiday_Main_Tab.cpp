/*
 * Lays out the photo adjustment controls and relays their changes to the owner. The constructor
 * creates each control inside mainTab and registers the panel as listener; the handlers then
 * forward to callback, or do nothing while it is null. The panel keeps no values of its own and
 * applies no adjustment, so the owner must bind the controls to its fields and set callback for a
 * change to have an effect.
 */
#include "card/panels/Holiday_Main_Tab.h"

#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/GenericImageList.h"
#include "toolkit/controls/SxLabelSlider.h"
#include "toolkit/controls/SxLabelTwoSliders.h"

namespace
{
    /** Both sliders of a pair over 0 ... 1 in steps of 0.01, heard by the panel. */
    SxLabelTwoSliders* makePair (const char* id, const char* first, const char* second, Holiday_Main_Tab& panel)
    {
        // The id is also the component ID, and the owner receives this whole pair as the sender
        // when either slider moves. It therefore cannot tell from the sender which of the two
        // changed.
        auto* pair = new SxLabelTwoSliders (id, nullptr, first, second);
        pair->setComponentID (id);
        pair->slider->setRange (0.0, 1.0, 0.01);
        pair->secondSlider->setRange (0.0, 1.0, 0.01);
        pair->addSliderListener (&panel);
        // The second slider is registered on its own, so that it too reports to
        // sliderValueChanged.
        pair->secondSlider->addListener (&panel);
        return pair;
    }
}

Holiday_Main_Tab::Holiday_Main_Tab()
{
    setSize (panelWidth, panelHeight);

    mainTab = new SxComponent ("mainTab");
    mainTab->setComponentID ("mainTab");
    addAndMakeVisible (mainTab);
    // These numbers repeat panelWidth and panelHeight; a change of the panel's size has to be made
    // here as well.
    mainTab->setBounds ("0, 0, left + 253, top + 144");

    textureTint = makePair ("textureTint", "Paper Texture", "Image Tint", *this);
    textureTint->slider->setTooltip ("Adjusts the strength of the procedural paper texture.");
    mainTab->addAndMakeVisible (textureTint);
    textureTint->setBounds ("4, 8, left + 195, top + 44");

    saturationExposure = makePair ("saturationExposure", "Saturation", "Exposure", *this);
    mainTab->addAndMakeVisible (saturationExposure);
    saturationExposure->setBounds ("4, 56, left + 229, top + 44");

    // Both colours start white, until the owner binds the picker to its tint.
    imageTintColorPicker = new SxColorPicker ("imageTintColorPicker", juce::Colours::white, juce::Colours::white, 0,
                                              false);
    imageTintColorPicker->setComponentID ("imageTintColorPicker");
    imageTintColorPicker->callback = this;
    mainTab->addAndMakeVisible (imageTintColorPicker);
    imageTintColorPicker->setBounds ("206, 10, left + 24, top + 24");

    snowImageList = new GenericImageList (false, false, {}, false);
    snowImageList->setName ("snowImageList");
    snowImageList->setComponentID ("snowImageList");
    // The grid has no title, unlike the row outside, which label4 captions.
    snowImageList->title = {};
    snowImageList->opensPanel = true;
    snowImageList->columns = 3;
    snowImageList->callback = this;
    snowImageList->setSource ("Thumbnail_Snow", "");
    mainTab->addAndMakeVisible (snowImageList);
    snowImageList->setBounds ("202, 106, left + 30, top + 30");
    // Comes after the source, the columns and the bounds, so the list is built from its final
    // settings.
    snowImageList->rebuild();

    // The slider has an empty caption of its own; label4 stands to its left as the visible one.
    snowStrengthSlider = new SxLabelSlider ("snowStrengthSlider", nullptr, {}, 0);
    snowStrengthSlider->setComponentID ("snowStrengthSlider");
    snowStrengthSlider->setLabelBesideSlider (1);
    snowStrengthSlider->slider->setRange (0.0, 1.0, 0.01);
    snowStrengthSlider->slider->setTooltip ("Amount of Snow to add to the image. Will apply to main image only.");
    snowStrengthSlider->addSliderListener (this);
    mainTab->addAndMakeVisible (snowStrengthSlider);
    snowStrengthSlider->setBounds ("76, 104, left + 118, top + 40");

    label4 = new SxLabel ("label4", "Snow");
    label4->setComponentID ("label4");
    label4->setFont (juce::Font (12.0f));
    label4->setJustificationType (juce::Justification::topRight);
    label4->setBorderSize (juce::BorderSize<int> (0));
    label4->setEditable (false, false, false);
    label4->setColour (juce::Label::textColourId, juce::Colours::white);
    label4->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label4->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    // The label runs from x 3 to 81 and the slider starts at 76, so they overlap by 5 pixels. As
    // the label is added later and lies on top, it must let clicks through for the slider to get
    // them there.
    label4->setInterceptsMouseClicks (false, false);
    mainTab->addAndMakeVisible (label4);
    label4->setBounds ("3, 113, left + 78, top + 24");
}

Holiday_Main_Tab::~Holiday_Main_Tab()
{
    deleteAllChildren();
}

// The owner gets the row around the slider, since JUCE reports the inner slider; a slider without
// a parent is sent itself.
void Holiday_Main_Tab::sliderValueChanged (juce::Slider* slider)
{
    if (callback == nullptr || slider == nullptr)
        return;

    auto* row = slider->getParentComponent();
    callback->controlChanged (row != nullptr ? row : slider);
}

void Holiday_Main_Tab::colorPickerChanged (juce::Button* picker, SxPixel)
{
    // The picker has written the bound colour already.
    if (callback != nullptr)
        callback->controlChanged (picker);
}

// The index is forwarded as it comes, without a range check, so the owner has to make one before
// using it to pick a picture.
void Holiday_Main_Tab::imageListItemChosen (GenericImageList* list, int index)
{
    if (callback != nullptr)
        callback->imageListItemChosen (list, index);
}

// The sender is passed on as it is, null included; only callback is tested.
void Holiday_Main_Tab::controlChanged (juce::Component* sender)
{
    if (callback != nullptr)
        callback->controlChanged (sender);
}
