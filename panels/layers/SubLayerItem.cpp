/*
 * Shows one sub-layer as a row whose parts are created in buildRow and refreshed from the layer by
 * update. A click on the visibility toggle arrives in controlChanged, which changes the layer,
 * refreshes the row and records an undo state. Presses and releases on the row itself go to the
 * controller as a selection.
 */
#include "panels/layers/SubLayerItem.h"

#include "core/app/GlobalAppComponent.h"
#include "core/layers/Layer.h"
#include "framework/app/GenericAppComponent.h"
#include "panels/layers/LayerController.h"
#include "panels/layers/SubLayerCenterItem.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxImageButton.h"

SubLayerItem::SubLayerItem (Layer* subLayerToShow, LayerItem* parent)
    : LayerItem (subLayerToShow),
      subLayer (subLayerToShow),
      parentRow (parent)
{
}

SubLayerItem::~SubLayerItem()
{
    // buildRow makes the name part, toggle and tag with plain new, and a JUCE parent does not
    // delete its children by itself.
    deleteAllChildren();
}

void SubLayerItem::update()
{
    setVisibilityPictures();

    // Before buildRow there is no name part to refresh. Afterwards the name can be edited only
    // while the layer is selected.
    if (centreItem != nullptr && centreItem->label != nullptr)
        centreItem->label->setEditable (layer->isSelected(), false, false);

    repaint();
}

void SubLayerItem::controlChanged (juce::Component* sender)
{
    // The null test matters before buildRow, when visibilityCheckbox is null too and a null sender
    // would otherwise match it.
    if (sender == nullptr || sender != visibilityCheckbox)
    {
        LayerItem::controlChanged (sender);
        return;
    }

    auto* app = getGlobalAppComponent();

    // The render thread reads the sub-layers' flags.
    if (app != nullptr)
        app->waitForPreviewRender();

    // The flag changes only after the wait above, and the undo state is added last, once the new
    // visibility is in place.
    subLayer->setVisible (! subLayer->isVisible());
    subLayer->layerChanged (nullptr);
    update();

    if (app != nullptr)
        app->addUndoState();
}

int SubLayerItem::getRowHeight()       { return 26; }
int SubLayerItem::getTotalHeight()     { return 26; }

void SubLayerItem::buildRow()
{
    centreItem = new SubLayerCenterItem();
    centreItem->name = layer->getName();
    centreItem->callback = this;
    centreItem->row = this;
    addAndMakeVisible (centreItem);
    centreItem->setBounds (80, 3, 100, 20);
    centreItem->buildInterface();

    visibilityCheckbox = new SxImageButton ("layerVisibleCheckbox");
    // Added without being made visible, so that visibilityToggleHidden alone decides whether the
    // toggle shows.
    addChildComponent (visibilityCheckbox);
    visibilityCheckbox->setBounds ("43, 3, left + 20, top + 20");
    visibilityCheckbox->setVisible (! visibilityToggleHidden);
    visibilityCheckbox->setTooltip ("Click to hide or show the chosen layer");
    visibilityCheckbox->addListener (this);
    setVisibilityPictures();

    // Placement 1 reads AFTER and any other value BEFORE. The choice is made here and not in
    // update, so the tag keeps its word for as long as the row stays built.
    const auto after = subLayer->getEffectPlacement() == 1;
    placementTag = new SxLabel ("placementTag", after ? "AFTER" : "BEFORE");
    placementTag->setFont (juce::Font (11.0f, juce::Font::plain));
    placementTag->setColour (juce::Label::textColourId, juce::Colour (70, 70, 70));
    placementTag->setJustificationType (juce::Justification::centredLeft);
    placementTag->setTooltip (after ? "Applied after painting, before the parent opacity and mask. The top FX "
                                      "is applied last. Drag to reorder within AFTER."
                                    : "Applied to the source before painting. The top BEFORE FX is applied "
                                      "last. Drag to reorder within BEFORE.");
    // Clicks pass through the tag to the row, so pressing on it selects the row as well.
    placementTag->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (placementTag);

    // Both tags take the place the wider word needs, so they line up.
    const auto border = placementTag->getBorderSize();
    const auto w = placementTag->getFont().getStringWidth ("AFTER") + border.getLeft() + border.getRight() + 21;
    placementTag->setBounds ("parent.width - " + juce::String (w) + ", 3, left + 47, 23");

    update();
}

void SubLayerItem::paint (juce::Graphics& g)
{
    g.fillAll (layer->isSelected() ? juce::Colour (160, 222, 230) : juce::Colour (226, 226, 226));

    // A hairline keeps stacked sub-rows apart, as on the rows' own pictures.
    g.setColour (juce::Colour (200, 200, 200));
    g.fillRect (0, getHeight() - 1, getWidth(), 1);
}

void SubLayerItem::mouseDown (const juce::MouseEvent& e)
{
    (void) e;
    selectInPanel();
}

void SubLayerItem::mouseUp (const juce::MouseEvent& e)
{
    (void) e;
    selectInPanel();
}

void SubLayerItem::selectInPanel()
{
    // Both press and release come here; once movedByDrag is set, the release that ends a drag
    // leaves the selection alone.
    if (! movedByDrag && controller != nullptr)
        controller->selectItem (this, false, true);
}
