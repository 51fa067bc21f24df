#include "panels/layers/CompositeModeLayerItem.h"

#include "core/image/SxBlendModes.h"
#include "core/layers/Layer.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/SxComboBox.h"
#include "toolkit/lookandfeel/SxComboBoxLookAndFeel.h"

namespace
{
    const juce::String boxName ("paintComboBox");
    const juce::Colour menuHighlight (139, 139, 139);
}

CompositeModeLayerItem::CompositeModeLayerItem (Layer* layerToShow)
    : LayerItem (layerToShow),
      compositeMode (&layerToShow->compositeMode)
{
}

CompositeModeLayerItem::~CompositeModeLayerItem()
{
    deleteAllChildren();
}

void CompositeModeLayerItem::controlChanged (juce::Component* sender)
{
    if (sender != nullptr && sender->getName() == boxName)
        if (auto* box = dynamic_cast<juce::ComboBox*> (sender))
            *compositeMode = getBlendModeFromListId (box->getSelectedId());

    LayerItem::controlChanged (sender);
}

int CompositeModeLayerItem::getRowHeight()
{
    return 61;
}

void CompositeModeLayerItem::buildRow()
{
    LayerItem::buildRow();

    compositeModeBox = new SxComboBox (boxName, 120, false);

    compositeModeBox->setColour (juce::ComboBox::backgroundColourId, juce::Colours::white);
    compositeModeBox->setColour (juce::ComboBox::textColourId, juce::Colours::black);
    compositeModeBox->setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::white);

    auto& look = compositeModeBox->getComboLook();
    look.setColour (juce::PopupMenu::backgroundColourId, juce::Colours::white);
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, menuHighlight);
    look.setColour (juce::PopupMenu::textColourId, juce::Colours::black);
    look.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::black);

    // The text is the one the layers have always shown there.
    compositeModeBox->setTooltip ("Controls Layer Opacity");

    addAndMakeVisible (compositeModeBox);
    compositeModeBox->setBounds ("80, 38, left + 100, top + 17");
    compositeModeBox->addListener (this);

    for (int mode = 0; mode < sxNumBlendModes; ++mode)
        compositeModeBox->addItem (getBlendModeName (mode), getBlendModeListId (mode));

    // A mode outside the table shows no selection. The box treats a selection made from id 0 as the
    // owner's first and keeps it silent, so -1 (what an empty selection once wrote) is shown through
    // another id no item has: the user's first pick from it must still reach the layer.
    const auto id = getBlendModeListId (*compositeMode);
    compositeModeBox->setSelectedId (id != 0 ? id : -1, juce::dontSendNotification);
}

juce::Image CompositeModeLayerItem::getRowBackgroundImage (bool selected)
{
    return InterfacePictures::get (selected ? "layer_row_composite_selected" : "layer_row_composite");
}
