// The layers panel's buttons and the pop-over lists they open: the add-layer list the owner fills, and the
// duplicate list (duplicate, reset after a confirmation, save a layer preset, the owner's extra entries).
#include "panels/layers/LayerController.h"

#include "core/app/GlobalAppComponent.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/app/GenericAppComponent.h"
#include "panels/layers/LayerControllerDelegate.h"
#include "panels/layers/LayerItem.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxPopoverComboBox.h"

namespace
{
    const juce::Colour popoverTextColour (250, 250, 250);

    const juce::String duplicateEntry ("Duplicate Layer");
    const juce::String resetEntry ("Reset Layers");
    const juce::String savePresetEntry ("Save Layer Preset");
    const juce::String saveDefaultsEntry ("Save Layers as Defaults");
}

//==============================================================================
void LayerController::controlChanged (juce::Component* sender)
{
    if (sender == nullptr || ! hasWorkingPicture())
        return;

    const auto name = sender->getName();

    if (name == "removeLayerButton")
        removeSelectedLayers();
    else if (name == "duplicateLayerButton")
        showDuplicatePopover();
    else if (name == "addLayerButton")
        showAddLayerMenu();
}

void LayerController::retire (std::unique_ptr<SxPopoverComboBox>& box)
{
    if (box != nullptr)
        retiredPopovers.add (box.release());
}

void LayerController::showAddLayerMenu()
{
    retiredPopovers.clear();
    retire (addLayerPopover);

    addLayerPopover = std::make_unique<SxPopoverComboBox> ("addLayerButtonComboBox", 125, 500, 1);
    addLayerPopover->callback = this;

    if (delegate != nullptr)
        delegate->fillAddLayerMenu (addLayerPopover.get());

    addLayerPopover->showPopover (addLayerButton);
}

void LayerController::showAddLayerPopover (std::unique_ptr<SxPopoverComboBox> box)
{
    if (box == nullptr)
        return;

    // The list that chose the group may still be on the call stack.
    retire (addLayerPopover);
    addLayerPopover = std::move (box);
    addLayerPopover->callback = this;
    addLayerPopover->showPopover (addLayerButton);
}

void LayerController::showDuplicatePopover()
{
    retiredPopovers.clear();
    retire (duplicatePopover);

    auto* app = getGlobalAppComponent();
    const auto extras = delegate != nullptr ? delegate->getExtraMenuItems() : juce::StringArray();

    duplicatePopover = std::make_unique<SxPopoverComboBox> ("duplicateLayerPopoverBox", 150, 150 + 35 * extras.size(), 0);
    auto& box = *duplicatePopover;
    box.callback = this;

    bool anyNonCard = false;

    if (layerManager != nullptr)
        for (auto* layer : layerManager->getSelectedLayers())
            anyNonCard = anyNonCard || ! layer->isBackgroundLayer();

    auto* selected = getSelectedItem();
    const bool subRowSelected = selected != nullptr && selected->layer->parent != nullptr;
    const bool limitReached = maxLayerCount >= 0 && rows.size() >= maxLayerCount;
    const bool copyable = subRowSelected ? getSubLayerTargetRow() != nullptr : anyNonCard && ! limitReached;

    box.addTextItem (duplicateEntry, 14, popoverTextColour);
    box.addTextItem (resetEntry, 14, popoverTextColour);
    box.addTextItem (savePresetEntry, 14, popoverTextColour);

    if (app != nullptr && app->usesStartupLayerSettings())
        box.addTextItem (saveDefaultsEntry, 14, popoverTextColour);

    for (auto& extra : extras)
        box.addTextItem (extra, 14, popoverTextColour);

    box.setItemEnabled (duplicateEntry, copyable);
    box.setItemEnabled (savePresetEntry, subRowSelected ? copyable : anyNonCard);

    for (auto& extra : extras)
        box.setItemEnabled (extra, delegate->isExtraMenuItemEnabled (extra));

    box.showPopover (duplicateButton);
}

void LayerController::popoverItemSelected (SxPopoverComboBox* box, int index)
{
    if (box == nullptr)
        return;

    if (box->getName() == "addLayerButtonComboBox")
    {
        if (delegate != nullptr)
            delegate->addLayerMenuItemChosen (box, index);

        return;
    }

    if (box->getName() != "duplicateLayerPopoverBox")
        return;

    if (delegate != nullptr && juce::isPositiveAndBelow (index, box->items.size()))
    {
        const auto text = box->getItemText (index);

        if (delegate->getExtraMenuItems().contains (text))
        {
            delegate->extraMenuItemChosen (text);
            return;
        }
    }

    switch (index)
    {
        case 0: duplicateSelectedLayers(); break;
        case 1: confirmResetLayers(); break;
        case 2: if (delegate != nullptr) delegate->showSaveLayerPresetDialog(); break;
        case 3: if (auto* app = getGlobalAppComponent()) app->storeStartupSettings(); break;
        default: break;
    }
}

void LayerController::confirmResetLayers()
{
    juce::Component::SafePointer<LayerController> self (this);

    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::NoIcon, "Reset Layers?",
                                        "This will clear your layers and set them to the defaults", "OK", "Cancel",
                                        this,
                                        juce::ModalCallbackFunction::create ([self] (int result)
                                        {
                                            if (result == 0 || self == nullptr)
                                                return;

                                            if (auto* app = getGlobalAppComponent())
                                                app->setNewImage (true);
                                        }));
}
