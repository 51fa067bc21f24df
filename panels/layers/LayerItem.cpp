#include "panels/layers/LayerItem.h"

#include "core/layers/Layer.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxImageComponent.h"

LayerItem::LayerItem (Layer* layerToShow)
    : layer (layerToShow)
{
    jassert (layer != nullptr);
    setWantsKeyboardFocus (true);
}

LayerItem::~LayerItem()
{
    deleteAllChildren();
}

//==============================================================================
void LayerItem::update()
{
    setVisibilityPictures();

    if (backgroundImage != nullptr)
        backgroundImage->setImage (getRowBackgroundImage (layer->isSelected()));
}

void LayerItem::controlChanged (juce::Component* sender)
{
    layer->controlChanged (sender);
}

int LayerItem::getRowHeight()
{
    return 41;
}

void LayerItem::buildRow()
{
    // The background fills the row and lets every click through to the row and its controls.
    backgroundImage = new SxImageComponent ("layerRowBackground");
    backgroundImage->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (backgroundImage);
    backgroundImage->setBounds ("0, 0, left + parent.width, top + " + juce::String (getRowHeight()));
    backgroundImage->setImage (getRowBackgroundImage (layer->isSelected()));

    visibilityCheckbox = new SxImageButton ("layerVisibleCheckbox");
    addChildComponent (visibilityCheckbox);
    visibilityCheckbox->setBounds ("6, 11, left + 20, top + 20");
    visibilityCheckbox->setVisible (! visibilityToggleHidden);
    visibilityCheckbox->addListener (this);
    setVisibilityPictures();
}

juce::Image LayerItem::getRowBackgroundImage (bool selected)
{
    return InterfacePictures::get (selected ? "layer_row_selected" : "layer_row");
}

void LayerItem::buttonClicked (juce::Button* button)    { controlChanged (button); }
void LayerItem::comboBoxChanged (juce::ComboBox* box)   { controlChanged (box); }

void LayerItem::hideVisibilityToggle()
{
    visibilityToggleHidden = true;

    if (visibilityCheckbox != nullptr)
        visibilityCheckbox->setVisible (false);
}

//==============================================================================
void LayerItem::setVisibilityPictures()
{
    if (visibilityCheckbox == nullptr)
        return;

    // The toggle shows the layer's state at rest and under the pointer, and the state a click gives while
    // it is held down.
    const auto visible = layer->isVisible();
    const auto shown = InterfacePictures::get (visible ? "layer_visible" : "layer_hidden");
    const auto pressed = InterfacePictures::get (visible ? "layer_hidden" : "layer_visible");

    visibilityCheckbox->imageName = visible ? "layer_visible" : "layer_hidden";
    visibilityCheckbox->alternateImageName = visible ? "layer_hidden" : "layer_visible";
    visibilityCheckbox->setImages (false, true, true,
                                   shown, 1.0f, juce::Colours::transparentBlack,
                                   shown, 1.0f, juce::Colours::transparentBlack,
                                   pressed, 1.0f, juce::Colours::transparentBlack);
}
