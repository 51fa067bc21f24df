/*
 * Builds and runs the editable name of a layer row. buildInterface() stacks a label over a
 * background picture and registers this object with the label twice, as label listener and as
 * mouse listener. Edits therefore arrive in labelTextChanged() and go on to callback, while clicks
 * arrive in mouseUp() and may select the row through its controller. name has to be set before
 * buildInterface(), which copies it into the label.
 */
#include "panels/layers/LayerCenterItem.h"

#include "core/layers/Layer.h"
#include "panels/layers/LayerCenterItemCallback.h"
#include "panels/layers/LayerController.h"
#include "panels/layers/LayerItem.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxImageComponent.h"

LayerCenterItem::LayerCenterItem()
{
}

LayerCenterItem::~LayerCenterItem()
{
    deleteAllChildren();
}

void LayerCenterItem::itemButtonClicked (juce::Button* button)
{
    (void) button;
}

void LayerCenterItem::buttonClicked (juce::Button* button)
{
    itemButtonClicked (button);
}

void LayerCenterItem::buildInterface()
{
    auto* field = new SxImageComponent ("layerNameField");
    field->imageName = "layer_name_field";
    field->setImage (InterfacePictures::get (field->imageName), juce::RectanglePlacement::stretchToFit);
    // The picture is decoration; clicks on it fall through to this component.
    field->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (field);
    field->setBounds ("0, 0, left + parent.width, top + parent.height");

    label = new SxLabel ({}, name);
    addAndMakeVisible (label);
    label->setBounds ("3, -1, left + 95, top + 22");
    // Dereferences label, so it has to follow the label's creation.
    styleLabel (juce::Colours::white);
}

void LayerCenterItem::labelTextChanged (juce::Label* labelThatHasChanged)
{
    if (callback != nullptr && labelThatHasChanged != nullptr)
        callback->layerNameChanged (labelThatHasChanged->getText());
}

void LayerCenterItem::mouseUp (const juce::MouseEvent& e)
{
    (void) e;

    // A selected row's label opens its editor by itself; on an unselected row the click only selects, so
    // renaming takes a second click.
    if (row == nullptr || row->movedByDrag || row->controller == nullptr || row->layer->isSelected())
        return;

    // Not extending, so this row replaces the current selection, and the list may scroll to show
    // it.
    row->controller->selectItem (row, false, false);
}

void LayerCenterItem::styleLabel (juce::Colour textColour)
{
    label->setFont (juce::Font (12.0f, juce::Font::plain));
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, textColour);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::TextEditor::textColourId, juce::Colours::white);
    label->setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    label->setColour (juce::TextEditor::highlightColourId, juce::Colour (142, 210, 219));
    label->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    label->setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    label->addListener (this);
    // The true also delivers mouse events from the label's child components; without this call,
    // clicks on the label would not reach mouseUp().
    label->addMouseListener (this, true);
}
