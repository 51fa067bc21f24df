// The add-layer list of the layers panel's add button: the effects of the application categories, and
// what a choice from it does.
#include "framework/app/GenericAppComponent.h"

#include "core/layers/Layer.h"
#include "panels/layers/LayerController.h"
#include "toolkit/controls/SxPopoverComboBox.h"

namespace
{
    // Headings are 18 high and entries 14, and each kind of line has its own colour. The colours
    // only guide the eye: a choice is later told apart by its text alone.
    constexpr int headerFontHeight = 18;
    constexpr int entryFontHeight = 14;
    const juce::Colour headerColour (0, 237, 255);
    const juce::Colour groupColour (140, 210, 255);
    const juce::Colour effectColour (250, 250, 250);

    // A style group's entry ends with this; an effect's display name never does.
    const juce::String groupSuffix (" >");

    // Lists the style groups first, then the category's own effects. Nothing but text goes into
    // the box, so the suffix is the only mark by which addLayerMenuItemChosen can later tell a
    // group from an effect.
    void addEffectsOf (SxPopoverComboBox& box, const AppCategory& category)
    {
        for (const auto& group : category.styleGroups)
            box.addTextItem (group.name + groupSuffix, entryFontHeight, groupColour);

        for (auto* prototype : category.prototypes)
            if (prototype != nullptr)
                box.addTextItem (prototype->getDisplayName(), entryFontHeight, effectColour);
    }

    /** The first prototype of that display name: each category's own effects before its groups'. */
    Layer* findPrototype (juce::OwnedArray<AppCategory>& categories, const juce::String& displayName)
    {
        // Names are not checked for uniqueness: when two effects share one, the earlier category
        // wins and the later effect can't be reached from this list.
        for (auto* category : categories)
        {
            for (auto* prototype : category->prototypes)
                if (prototype != nullptr && prototype->getDisplayName() == displayName)
                    return prototype;

            for (const auto& group : category->styleGroups)
                for (auto* prototype : group.prototypes)
                    if (prototype != nullptr && prototype->getDisplayName() == displayName)
                        return prototype;
        }

        return nullptr;
    }

    // Expects the bare name, without the suffix. The result points into the category's own group
    // list, so it must not be kept across a change to that list.
    const AppStyleGroup* findGroup (juce::OwnedArray<AppCategory>& categories, const juce::String& name)
    {
        for (auto* category : categories)
            for (const auto& group : category->styleGroups)
                if (group.name == name)
                    return &group;

        return nullptr;
    }
}

void GenericAppComponent::fillAddLayerMenu (SxPopoverComboBox* box)
{
    if (box == nullptr)
        return;

    auto& categories = getAppCategories();

    // With a single category a heading would tell the user nothing, so its entries stand alone.
    // With no category at all the loop below adds nothing.
    if (categories.size() == 1)
    {
        addEffectsOf (*box, *categories.getFirst());
        return;
    }

    for (auto* category : categories)
    {
        // A heading carries no suffix. If one were reported as chosen, it would be looked up as an
        // effect and do nothing, unless an effect has that very name.
        box->addTextItemNoDisable (category->name, headerFontHeight, headerColour);
        addEffectsOf (*box, *category);
    }
}

void GenericAppComponent::addLayerMenuItemChosen (SxPopoverComboBox* box, int index)
{
    if (box == nullptr)
        return;

    const auto text = box->getItemText (index);

    if (text.isEmpty())
        return;

    auto& categories = getAppCategories();

    if (! text.endsWith (groupSuffix))
    {
        auto* prototype = findPrototype (categories, text);

        if (prototype == nullptr || layerController == nullptr)
            return;

        // The layer is a randomized clone, so the prototype stays with its category and the same
        // effect can be added again.
        auto* layer = createLayer (prototype);

        if (layer == nullptr)
            return;

        // A null row means the controller did not take the layer, which therefore still belongs to
        // this method and is deleted here.
        if (layerController->addLayerRow (layer, -1) == nullptr)
        {
            delete layer;
            return;
        }

        layer->layerChanged (nullptr);
        grabKeyboardFocus();
        return;
    }

    // Undoes what addEffectsOf appended: "Film >" loses its last two characters and is looked up
    // as "Film".
    const auto* group = findGroup (categories, text.dropLastCharacters (groupSuffix.length()));

    if (group == nullptr || layerController == nullptr)
        return;

    auto groupBox = std::make_unique<SxPopoverComboBox> ("addLayerButtonComboBox", 125, 500, 1);

    // These entries have no suffix, so their text reads as an effect name, never as another group.
    for (auto* prototype : group->prototypes)
        if (prototype != nullptr)
            groupBox->addTextItem (prototype->getDisplayName(), entryFontHeight, effectColour);

    layerController->showAddLayerPopover (std::move (groupBox));
}
