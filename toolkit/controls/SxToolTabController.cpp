/*
 * Lays out the application's tools and, on request, those of the single selected layer, followed
 * by a separator and an area for the active tool's panel. buildToolButtons rebuilds the whole row,
 * chooses the current tool and hands it to the application. Tools report back through
 * toolCallback, and toolActivationChanged then swaps the panel. The row deletes the separator,
 * options area and overlay it made, but only detaches tools and panels.
 */
#include "toolkit/controls/SxToolTabController.h"

#include "core/app/AppServices.h"
#include "core/app/GlobalAppComponent.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/tools/SxTool.h"

namespace
{
    constexpr int buttonStep = 39;

    /** The one selected layer, or null when none or several are selected. */
    Layer* singleSelectedLayer (LayerManager* manager)
    {
        if (manager == nullptr || manager->getSelectedLayers().size() != 1)
            return nullptr;

        return manager->getSelectedLayer();
    }
}

SxToolTabController::SxToolTabController (LayerManager* manager)
    : layerManager (manager)
{
}

SxToolTabController::~SxToolTabController()
{
    // Tools and their panels belong to the layers and the application: take them out before the children
    // go, and let no tool call this row afterwards.
    deleteOptionsAreaAndSeparator();

    for (auto& tool : registeredTools)
    {
        // The list holds safe pointers, so a tool deleted elsewhere reads as null here.
        if (tool == nullptr)
            continue;

        if (tool->getParentComponent() == this)
            removeChildComponent (tool.getComponent());

        // Cleared only while it still points here, so a tool that now reports to someone else
        // keeps its callback.
        if (tool->toolCallback == this)
            tool->toolCallback = nullptr;
    }
}

void SxToolTabController::controlChanged (juce::Component*)
{
}

void SxToolTabController::toolTabHook()
{
}

void SxToolTabController::deleteOptionsAreaAndSeparator()
{
    if (optionsArea != nullptr)
    {
        // The panel is detached first, because it belongs to its tool and has to outlive the area.
        optionsArea->removeAllChildren();
        delete optionsArea;
        optionsArea = nullptr;
    }

    delete separator;
    separator = nullptr;
}

void SxToolTabController::addToolButton (SxTool* tool, int x)
{
    addAndMakeVisible (tool);
    tool->toolCallback = this;
    setLayoutExpression (*tool, juce::String::formatted ("%d, 3, left + 24, top + 24", x));

    // Rebuilding adds the same tools again, but each is listed once for the destructor to release.
    if (! registeredTools.contains (tool))
        registeredTools.add (tool);
}

void SxToolTabController::buildToolButtons (bool showLayerTools, bool showOptions)
{
    // The old row's tools stay with their owners; only what the row made itself is deleted.
    deleteOptionsAreaAndSeparator();
    removeAllChildren();
    // Entries of deleted tools are dropped, so the list does not grow with every rebuild.
    registeredTools.removeAllInstancesOf (nullptr);

    auto* app = getAppServices();
    const auto appTools = app != nullptr ? app->getAppTools() : juce::Array<SxTool*>();
    auto* layer = singleSelectedLayer (layerManager);
    const auto layerTools = layer != nullptr ? layer->tools : juce::Array<SxTool*>();

    // removeAllChildren has just detached the overlay, so a disabled row needs it back, even when
    // it turns out to have no tools.
    if (blockingOverlay != nullptr)
        addAndMakeVisible (blockingOverlay);

    if (appTools.isEmpty() && layerTools.isEmpty())
        return;

    // The current tool survives a rebuild only if it is still among the application's or the
    // layer's tools. Otherwise the steps below look for another: the layer's current tool, the
    // application's default, then the layer's first tool.
    if (! appTools.contains (currentTool) && ! layerTools.contains (currentTool))
        currentTool = nullptr;

    // The layer's choice also replaces a current tool that is no longer active, but not an active
    // one.
    if (layer != nullptr && layer->getCurrentTool() != nullptr)
        if (currentTool == nullptr || ! currentTool->isActive())
            currentTool = layer->getCurrentTool();

    if (currentTool == nullptr && app != nullptr)
        currentTool = app->getDefaultTool();

    if (currentTool == nullptr && ! layerTools.isEmpty())
        currentTool = layerTools.getFirst();

    int x = 0;

    for (auto* tool : appTools)
    {
        addToolButton (tool, x);
        x += buttonStep;
    }

    if (showLayerTools)
    {
        for (auto* tool : layerTools)
        {
            addToolButton (tool, x);
            x += buttonStep;
        }
    }

    // x is now one step past the last button. With three tools it is 117, which puts the separator
    // at 120 and the options area at 140.
    separator = new SxImageComponent();
    separator->setImage (InterfacePictures::get ("tool_separator"), juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible (separator);
    setLayoutExpression (*separator, juce::String::formatted ("%d, 3, left + 2, top + 23", x + 3));

    optionsArea = new SxComponent ("toolInsideUIComponent");
    addChildComponent (optionsArea);
    setLayoutExpression (*optionsArea, juce::String::formatted ("%d, 0, left + parent.width, top + 24 + 3", x + 23));
    optionsArea->setVisible (showOptions);

    // The tools were added after the overlay and would lie above it, taking clicks in a disabled
    // row.
    if (blockingOverlay != nullptr)
        blockingOverlay->toFront (false);

    if (currentTool != nullptr)
    {
        // Held in a local because setCurrentTool can lead back into this row and change
        // currentTool.
        auto* tool = currentTool.getComponent();

        if (app != nullptr)
            app->setCurrentTool (tool);

        // Making it current may have told this row already, or deleted the area: add the panel only to
        // the area that is there now.
        if (optionsArea != nullptr && currentTool != nullptr && currentTool->toolUIComponent != nullptr)
            optionsArea->addAndMakeVisible (currentTool->toolUIComponent);
    }
}

void SxToolTabController::toolActivationChanged (SxTool* tool, bool active)
{
    // The old panel goes in every case, so a deactivated tool leaves the area empty.
    if (optionsArea != nullptr)
        optionsArea->removeAllChildren();

    if (! active || tool == nullptr)
        return;

    // Only an application tool becomes current here; a layer's tool gets its panel shown without
    // replacing currentTool.
    if (auto* app = getAppServices(); app != nullptr && app->getAppTools().contains (tool))
        currentTool = tool;

    if (optionsArea != nullptr && tool->toolUIComponent != nullptr)
        optionsArea->addAndMakeVisible (tool->toolUIComponent);
}

void SxToolTabController::setEnabled (bool shouldBeEnabled)
{
    // Removing any earlier overlay first means that disabling twice still leaves just one, and
    // enabling leaves none.
    delete blockingOverlay;
    blockingOverlay = nullptr;

    if (! shouldBeEnabled)
    {
        blockingOverlay = new SxComponent ("blockingComponent");
        // The overlay covers the whole row and lies in front, so clicks land on it instead of on
        // the tools.
        addAndMakeVisible (blockingOverlay);
        blockingOverlay->toFront (false);
        setLayoutExpression (*blockingOverlay, "0, 0, left + parent.width, top + parent.height");
    }

    SxComponent::setEnabled (shouldBeEnabled);
}
