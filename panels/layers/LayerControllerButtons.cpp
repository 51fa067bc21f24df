// The layers panel's buttons and the pop-over lists they open: the add-layer list the owner fills, and the
// duplicate list (duplicate, reset after a confirmation, save a layer preset, the owner's extra entries).
#include "panels/layers/LayerController.h"

#include "core/app/GlobalAppComponent.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/app/GenericAppComponent.h"
#include "panels/layers/LayerControllerDelegate.h"
#include "panels/layers/LayerItem.h"
#include "core/layers/LayerRegistry.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/controls/SxPopoverComboBox.h"

namespace
{
    const juce::Colour popoverTextColour (250, 250, 250);

    // These texts are also the keys by which showDuplicatePopover enables or disables entries, so
    // adding an entry and setting its state must use the same string.
    const juce::String duplicateEntry ("Duplicate Layer");
    const juce::String resetEntry ("Reset Layers");
    const juce::String savePresetEntry ("Save Layer Preset");
    const juce::String saveDefaultsEntry ("Save Layers as Defaults");

    // The add-effect call-out: one entry per registered sub-layer effect, named by its index.
    const juce::String effectEntryName ("gSubLayerEffectRegistry");
    constexpr int effectEntryWidth = 230;
    // Distance from the top of one entry to the next: the entry takes 35 of it and the last 2 hold
    // the separator.
    constexpr int effectEntryStep = 37;
}

//==============================================================================
void LayerController::controlChanged (juce::Component* sender)
{
    // Without this test a null sender would match a null addEffectCallOut below and be handled as
    // a closing call-out.
    if (sender == nullptr)
        return;

    // The effect call-out closed itself; it may still be on the call stack.
    if (sender == addEffectCallOut)
    {
        // The pointer is cleared as the box moves to the retired list, so the box has one owner
        // and a later close finds nothing open. This runs before the picture test, so a closing
        // call-out is put away even when no picture is loaded.
        retiredCallOuts.add (std::exchange (addEffectCallOut, nullptr));
        return;
    }

    if (! hasWorkingPicture())
        return;

    // Effect entries carry their registry index at the end of their name:
    // "gSubLayerEffectRegistry2" adds effect 2. The digits-only test keeps out names such as those
    // of the entries' labels.
    const auto name = sender->getName();

    if (name == "removeLayerButton")
        removeSelectedLayers();
    else if (name == "duplicateLayerButton")
        showDuplicatePopover();
    else if (name == "addLayerButton")
        showAddLayerMenu();
    else if (name == "addSubLayerButton")
        showAddEffectCallOut();
    else if (name.startsWith (effectEntryName) && name.substring (effectEntryName.length()).containsOnly ("0123456789"))
        addSubLayerEffect (name.substring (effectEntryName.length()).getIntValue());
}

//==============================================================================
void LayerController::closeAddEffectCallOut()
{
    if (addEffectCallOut == nullptr)
        return;

    // Closing reports back (controlChanged), which retires the box.
    addEffectCallOut->dismiss();

    // Still set only when dismiss did not report back synchronously; after a report the pointer is
    // null, and the box is not added to the retired list twice.
    if (addEffectCallOut != nullptr)
        retiredCallOuts.add (std::exchange (addEffectCallOut, nullptr));
}

void LayerController::showAddEffectCallOut()
{
    auto* app = getGlobalAppComponent();
    auto* target = getSubLayerTargetRow();
    const auto& registry = getSubLayerEffectRegistry();

    if (app == nullptr || target == nullptr || registry.empty() || addSubLayerButton == nullptr)
        return;

    // The order matters: the call-out refers to addEffectList, which is replaced below. The open
    // box is therefore closed and the retired ones deleted while the list they were built on still
    // exists.
    closeAddEffectCallOut();
    retiredCallOuts.clear();

    const int count = (int) registry.size();
    addEffectList = std::make_unique<SxComponent> ("addEffectList");
    addEffectList->setSize (effectEntryWidth, juce::jmax (35 * count, 50));

    const auto entryPicture = InterfacePictures::get ("popover_entry_highlight");
    const auto separatorPicture = InterfacePictures::get ("popover_separator");
    const auto none = juce::Colours::transparentBlack;

    for (int i = 0; i < count; ++i)
    {
        auto* prototype = registry[(size_t) i];
        const int y = effectEntryStep * i;

        auto* entry = new SxImageButton (effectEntryName + juce::String (i));
        entry->setImages (false, true, false, entryPicture, 0.0f, none, entryPicture, 1.0f, none, entryPicture, 1.0f, none);
        // Effects the target layer can't take stay in the list but are disabled, so the entry
        // index always equals the registry index. addSubLayerEffect tests the same condition
        // again.
        entry->setEnabled (target->layer->canAcceptSubLayer (prototype));
        entry->addListener (this);
        addEffectList->addAndMakeVisible (entry);
        // Entry 2, for example, starts at y 74 and ends at 109, where its separator is drawn.
        entry->setBounds (0, y, effectEntryWidth, effectEntryStep - 2);

        auto* label = new juce::Label (effectEntryName + "Label" + juce::String (i),
                                       prototype != nullptr ? prototype->getDisplayName() : juce::String());
        label->setFont (juce::Font (14.0f, juce::Font::plain));
        label->setColour (juce::Label::textColourId, popoverTextColour);
        label->setJustificationType (juce::Justification::centred);
        // The label covers the whole entry, so it must let clicks through to the button beneath
        // it.
        label->setInterceptsMouseClicks (false, false);
        entry->addAndMakeVisible (label);
        label->setBounds (entry->getLocalBounds());

        auto* separator = new SxImageComponent();
        separator->setImage (separatorPicture, juce::RectanglePlacement::stretchToFit);
        separator->setInterceptsMouseClicks (false, false);
        addEffectList->addAndMakeVisible (separator);
        separator->setBounds (3, y + effectEntryStep - 2, effectEntryWidth - 6, 1);
    }

    auto* window = app->getTopLevelComponent();
    // The button's bounds are converted from the panel's coordinates to those of the window, which
    // is the parent handed to the call-out.
    const auto area = window->getLocalArea (this, addSubLayerButton->getBounds());

    addEffectCallOut = new SxCallOutBox (*addEffectList, area, window);
    // Closing then arrives in controlChanged with the box itself as sender, which is how
    // addEffectCallOut gets cleared.
    addEffectCallOut->closeCallback = this;
    app->showModalOverlay (addEffectCallOut, false);
}

void LayerController::addSubLayerEffect (int index)
{
    const auto& registry = getSubLayerEffectRegistry();
    auto* target = getSubLayerTargetRow();

    closeAddEffectCallOut();

    // The selection decides the target, so it is looked up and tested anew here; with no target,
    // an index outside the registry or a refused effect, the stack stays untouched.
    if (target == nullptr || ! juce::isPositiveAndBelow (index, (int) registry.size())
         || ! target->layer->canAcceptSubLayer (registry[(size_t) index]))
        return;

    passRenderGate();

    // The layer pointer is kept because update deletes every row, target included; target must not
    // be used after that call.
    auto* parentLayer = target->layer;
    // The registry entry is only a prototype; the layer receives its own clone.
    auto* effect = registry[(size_t) index]->clone();
    parentLayer->addSubLayer (effect);
    parentLayer->subLayersShown = true;

    // The rows are made again with the new sub-row under its layer.
    update();

    if (auto* subRow = findItemForLayer (effect))
        selectItem (subRow, false, false);

    // The change is announced after the new effect is in place and selected, and the undo state is
    // pushed last so that it includes both.
    effect->layerChanged (nullptr);
    pushUndoState();
}

void LayerController::retire (std::unique_ptr<SxPopoverComboBox>& box)
{
    // Ownership passes to the retired list and box is left null, ready for a new list; a null box
    // adds nothing.
    if (box != nullptr)
        retiredPopovers.add (box.release());
}

void LayerController::showAddLayerMenu()
{
    // Clear first, then retire: the list just replaced survives until a later opening. Opening B
    // retires A, and opening C deletes A and retires B. In the reverse order the current list
    // would be deleted at once, possibly during its own callback.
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
    // popoverItemSelected tells lists apart by name, so a choice reaches the delegate only if the
    // box is named "addLayerButtonComboBox".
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
    // A negative maxLayerCount never limits; with a limit of 5, the fifth row ends duplication.
    const bool limitReached = maxLayerCount >= 0 && rows.size() >= maxLayerCount;
    // A copied sub-layer adds no top-level row, so for a sub-row the limit is not consulted and a
    // target row that accepts effects is enough.
    const bool copyable = subRowSelected ? getSubLayerTargetRow() != nullptr : anyNonCard && ! limitReached;

    box.addTextItem (duplicateEntry, 14, popoverTextColour);
    box.addTextItem (resetEntry, 14, popoverTextColour);
    box.addTextItem (savePresetEntry, 14, popoverTextColour);

    // This optional entry takes index 3, so the owner's extras start at 4 with it and at 3 without
    // it.
    if (app != nullptr && app->usesStartupLayerSettings())
        box.addTextItem (saveDefaultsEntry, 14, popoverTextColour);

    for (auto& extra : extras)
        box.addTextItem (extra, 14, popoverTextColour);

    box.setItemEnabled (duplicateEntry, copyable);
    // Saving a preset adds no layer, so the layer limit plays no part here.
    box.setItemEnabled (savePresetEntry, subRowSelected ? copyable : anyNonCard);

    // The delegate needs no null test: extras is empty without one.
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

    // Extras are recognised by text before the switch looks at the index. Without the defaults
    // entry the first extra has index 3, which the switch would take for saving the startup
    // settings.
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
        // The case numbers follow the order in which showDuplicatePopover adds its fixed entries;
        // change both together.
        case 0: duplicateSelectedLayers(); break;
        case 1: confirmResetLayers(); break;
        case 2: if (delegate != nullptr) delegate->showSaveLayerPresetDialog(); break;
        case 3: if (auto* app = getGlobalAppComponent()) app->storeStartupSettings(); break;
        default: break;
    }
}

void LayerController::confirmResetLayers()
{
    // The box answers after this method has returned, and the panel may be deleted by then; the
    // safe pointer turns null in that case.
    juce::Component::SafePointer<LayerController> self (this);

    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::NoIcon, "Reset Layers?",
                                        "This will clear your layers and set them to the defaults", "OK", "Cancel",
                                        this,
                                        juce::ModalCallbackFunction::create ([self] (int result)
                                        {
                                            // Zero is the Cancel answer.
                                            if (result == 0 || self == nullptr)
                                                return;

                                            if (auto* app = getGlobalAppComponent())
                                                app->setNewImage (true);
                                        }));
}
