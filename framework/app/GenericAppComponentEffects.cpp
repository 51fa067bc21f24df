// The application component's effects and history: the application categories and their prototypes, new
// layers made from them, the effect panel of the selected layer, and undo and redo. Message thread.
#include "framework/app/GenericAppComponent.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/render/StaticImageLayer.h"
#include "panels/layers/LayerController.h"
#include "panels/presets/PresetManager.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxMainTabComponent.h"
#include "toolkit/controls/SxMainTabController.h"
#include "toolkit/controls/SxTabSegmentController.h"
#include "toolkit/controls/SxToolTabController.h"

namespace
{
    // Snapshots live in memory only: layer settings go in as child sets, which needs no XML formatting.
    PropertySetFlags nestedForm()
    {
        PropertySetFlags flags;
        flags.binaryForm = true;
        return flags;
    }

    // An empty slot (never filled, or emptied by a reset) restores nothing.
    bool holdsAnyKey (SxPropertySet& set)
    {
        return set.getAllProperties().size() > 0 || set.getNumChildSets() > 0;
    }

    // Every prototype of every category, its style groups' included.
    juce::Array<Layer*> allPrototypes (const juce::OwnedArray<AppCategory>& categories)
    {
        juce::Array<Layer*> prototypes;

        for (auto* category : categories)
        {
            prototypes.addArray (category->prototypes);

            for (auto& group : category->styleGroups)
                prototypes.addArray (group.prototypes);
        }

        prototypes.removeAllInstancesOf (nullptr);
        return prototypes;
    }

    // The options component in the middle of the tool area, at its own width.
    void centreInToolArea (juce::Component& area, juce::Component& options)
    {
        const int width = options.getWidth();
        area.addAndMakeVisible (options);
        setLayoutExpression (options, juce::String::formatted ("((parent.width / 2) - %d), 0, left + %d, top+parent.height",
                                                     width / 2, width));
    }
}

//==============================================================================
void GenericAppComponent::addAppCategory (const juce::String& name, const juce::Image& icon)
{
    auto* category = appCategories.add (new AppCategory());
    category->name = name;
    category->icon = icon;
    currentAppCategoryIndex = appCategories.size() - 1;
}

void GenericAppComponent::addEffectPrototype (Layer* prototype)
{
    if (prototype == nullptr)
        return;

    if (appCategories.isEmpty())
    {
        const auto icon = InterfacePictures::get ("icon_png");
        addAppCategory (getAppName(), icon.rescaled (128, 128, juce::Graphics::mediumResamplingQuality));
    }

    auto* category = appCategories[currentAppCategoryIndex];

    if (category == nullptr)
        return;

    if (juce::isPositiveAndBelow (currentStyleGroupIndex, (int) category->styleGroups.size()))
        category->styleGroups[(size_t) currentStyleGroupIndex].prototypes.add (prototype);
    else
        category->prototypes.add (prototype);
}

void GenericAppComponent::detachPrototypesFromStack()
{
    if (layerManager == nullptr)
        return;

    for (auto* prototype : allPrototypes (appCategories))
        layerManager->layers.removeAllInstancesOf (prototype);
}

//==============================================================================
Layer* GenericAppComponent::createLayer (Layer* prototype)
{
    if (prototype == nullptr)
        return nullptr;

    auto* layer = prototype->clone();
    layer->randomize();
    layer->setLayerManager (layerManager);
    layer->setLayerCallback (this);
    layer->workingImageChanged (workingImage, false);
    layer->invalidate (true);
    return layer;
}

Layer* GenericAppComponent::putPrototypeInStack (Layer* prototype, bool layerMode)
{
    // Layer mode stacks a new layer made from the prototype; otherwise the prototype itself is the one effect.
    if (layerMode)
    {
        auto* layer = createLayer (prototype);
        layerManager->addLayer (layer);
        return layer;
    }

    prototype->setLayerManager (layerManager);
    prototype->setLayerCallback (this);
    layerManager->replaceFirstLayer (prototype, false);
    return prototype;
}

Layer* GenericAppComponent::addLayer (Layer* prototype, bool notify)
{
    if (prototype == nullptr || layerManager == nullptr)
        return nullptr;

    // The stack must not change under a running render.
    waitForPreviewRender();

    auto* layer = putPrototypeInStack (prototype, usesLayers());

    if (! usesLayers())
        layerManager->selectLayer (layer, true);

    layer->invalidate (true);
    layerManager->invalidateFromLayer (layer, notify);
    return layer;
}

void GenericAppComponent::selectEffect (int index, bool notify)
{
    auto* category = appCategories[currentAppCategoryIndex];

    if (category == nullptr || ! juce::isPositiveAndBelow (index, category->prototypes.size()))
        return;

    auto* prototype = category->prototypes[index];

    // A picture is open exactly when the stack's bottom layer is the base photo layer.
    if (prototype == nullptr || layerManager == nullptr || layerManager->layers.isEmpty()
         || dynamic_cast<StaticImageLayer*> (layerManager->layers.getFirst()) == nullptr)
        return;

    const bool layerMode = usesLayers();

    if (! layerMode && layerManager->getFirstLayer() == prototype)
        return;

    waitForPreviewRender();

    if (auto* previous = layerMode ? layerManager->getSelectedLayer() : layerManager->getFirstLayer())
        previous->destroyControls();

    for (auto* each : allPrototypes (appCategories))
        each->releaseRenderCache();

    setCurrentTool (nullptr);

    auto* layer = putPrototypeInStack (prototype, layerMode);

    layerManager->selectLayer (layer, true);
    layer->invalidate (true);
    layerManager->invalidateFromLayer (layer, notify);

    // A host picture that carried its own settings block keeps the panel as it is; no host of this
    // program sends one, so the panel is always rebuilt.
    showControlsOf (*layer, true);

    if (presetManager != nullptr)
        presetManager->selectEffectTabByName (layer->getDisplayName());

    showToolsOf (layer, true);
    updateLayersPanel (false);
    layer->controlsShown();
}

//==============================================================================
void GenericAppComponent::showLayerControls (Layer* layer)
{
    if (layerManager != nullptr)
    {
        const auto layers = layerManager->getLayers();

        for (int i = 1; i < layers.size(); ++i)
            layers.getUnchecked (i)->destroyControls();
    }

    if (mainTabController != nullptr)
    {
        mainTabController->removeAllTabs();
        mainTabController->model = nullptr;
    }

    if (layer == nullptr)
    {
        showToolsOf (nullptr, false);
        return;
    }

    showControlsOf (*layer, false);
    showToolsOf (layer, false);
    layer->controlsShown();
}

void GenericAppComponent::showControlsOf (Layer& layer, bool makePages)
{
    layer.aboutToShowControls();

    if (makePages && mainTabController == nullptr && effectControlComponent != nullptr)
    {
        mainTabController = new SxMainTabController();
        effectControlComponent->addAndMakeVisible (mainTabController);
        setLayoutExpression (*mainTabController, "0, 30, left + parent.width, top + parent.height");

        if (tabSegmentController != nullptr)
        {
            mainTabController->tabStrip = tabSegmentController;
            tabSegmentController->owner = mainTabController;
        }
    }

    if (mainTabController != nullptr)
    {
        mainTabController->model = &layer;
        mainTabController->removeAllTabs();
    }

    // Before the layer builds its controls: a layer that titles the panel itself has the last word.
    if (effectTitleLabel != nullptr)
        effectTitleLabel->setText ((usesLayers() ? "ADJUST : " : "") + layer.getDisplayName(),
                                   juce::dontSendNotification);

    layer.buildControls();

    if (mainTabController == nullptr)
        return;

    for (auto* page : layer.getPanels())
        if (page != nullptr)
            mainTabController->addTab (page);

    mainTabController->forwardToTabStrip();
    mainTabController->setCurrentTabIndex (layer.getInitialPanelIndex(), false);
}

void GenericAppComponent::showToolsOf (Layer* layer, bool placeToolStrip)
{
    auto* strip = findControl ("subToolBarComp");
    auto* area = findControl ("subToolInsideControlComponent");
    auto* topBarComponent = findControl ("topBar");
    const auto stripUnderTopBar = "0, " + juce::String (topBarComponent != nullptr ? topBarComponent->getHeight() : 0)
                                + ", effectControlComponent.left, top+30";

    if (hasToolPanel())
    {
        if (layer != nullptr)
            layer->createTools();

        if (placeToolStrip && strip != nullptr)
        {
            setLayoutExpression (*strip, stripUnderTopBar);
            strip->setVisible (true);

            if (area != nullptr)
                area->setVisible (true);
        }

        if (auto* row = dynamic_cast<SxToolTabController*> (toolTabController))
            row->buildToolButtons (true, true);

        return;
    }

    if (area != nullptr)
        area->deleteAllChildren();

    auto* options = layer != nullptr ? layer->createTools() : nullptr;

    if (placeToolStrip && strip != nullptr)
    {
        setLayoutExpression (*strip, options != nullptr
                                         ? stripUnderTopBar
                                         : juce::String ("0, topBar.bottom - 30, effectControlComponent.left, top+30"));
        strip->setVisible (options != nullptr);
    }

    if (area != nullptr)
    {
        if (options != nullptr)
            centreInToolArea (*area, *options);

        area->setVisible (options != nullptr);
    }
}

void GenericAppComponent::updateLayersPanel (bool scrollToSelection)
{
    if (layerController == nullptr)
        return;

    layerController->update();

    if (scrollToSelection)
        layerController->scrollToSelected();
}

//==============================================================================
void GenericAppComponent::resetUndoStore()
{
    undoStore.reset();
}

void GenericAppComponent::addUndoState()
{
    if (getSourceImage() == nullptr || layerManager == nullptr)
        return;

    SxPropertySet snapshot;
    auto flags = nestedForm();

    if (usesLayers())
    {
        layerManager->saveToPropertySet (snapshot, &flags);

        // Lets a restore reload only this layer when the rest of the stack still matches.
        if (layerManager->getSelectedLayers().size() == 1)
            snapshot.setInt ("ActiveUndoLayer", layerManager->getSelectedLayerIndex());
    }
    else if (auto* effect = layerManager->getFirstLayer())
    {
        effect->saveToPropertySet (snapshot, &flags);
        snapshot.setString ("currentEffectName", effect->getDisplayName());
    }

    undoStore.push (snapshot);

    // The settings file saves itself a moment after the change.
    if (settings != nullptr)
    {
        const int count = settings->getIntValue ("freshProjectUndoCount", 0);
        settings->setValue ("freshProjectUndoCount", count + 1);

        if (count > 0)
            settings->setValue ("freshProject", false);
    }
}

void GenericAppComponent::undo()
{
    if (getSourceImage() == nullptr)
        return;

    restoreUndoSnapshot (undoStore.stepBack());
}

void GenericAppComponent::redo()
{
    if (getSourceImage() == nullptr)
        return;

    restoreUndoSnapshot (undoStore.stepForward());
}

void GenericAppComponent::restoreUndoSnapshot (const SxPropertySet* stored)
{
    if (stored == nullptr || layerManager == nullptr)
        return;

    // The loaders may rewrite what they read; the stored snapshot stays as it was taken.
    SxPropertySet snapshot (*stored);

    if (! holdsAnyKey (snapshot))
        return;

    // A rebuild deletes layers that a running preview render may still be reading.
    waitForPreviewRender();

    auto flags = nestedForm();

    if (usesLayers())
    {
        setCurrentTool (nullptr);

        const auto layers = layerManager->getLayers();

        for (int i = 1; i < layers.size(); ++i)
            layers.getUnchecked (i)->destroyControls();

        // Rebuilds the stack (or reloads the one changed layer) and starts the render of the result.
        holdCanvasWhileStackIsRebuilt();
        layerManager->loadFromPropertySet (snapshot, this, &flags, true);

        updateLayersPanel (true);

        if (auto* selected = layerManager->getSelectedLayer())
            showLayerControls (selected);

        return;
    }

    int index = 0;

    if (auto* category = appCategories[currentAppCategoryIndex])
    {
        const auto effectName = snapshot.getValue ("currentEffectName", {});

        for (int i = 0; i < category->prototypes.size(); ++i)
        {
            if (auto* prototype = category->prototypes.getUnchecked (i);
                prototype != nullptr && prototype->getDisplayName().equalsIgnoreCase (effectName))
            {
                index = i;
                break;
            }
        }
    }

    selectEffect (index, false);

    if (auto* effect = layerManager->getFirstLayer())
    {
        effect->loadFromPropertySet (snapshot, &flags);

        // The effect may have stayed in place with its controls shown: they show the restored values.
        effect->updateControls();
    }

    renderNow();
}
