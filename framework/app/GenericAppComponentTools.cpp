/*
 * Keeps the component's current tool and the document's copy of that pointer in step.
 * setCurrentTool lets the edited layer refuse, then retires the old tool before connecting the new
 * one, while forgetDeletedTool drops a tool that is going away.
 */
#include "framework/app/GenericAppComponent.h"

#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/document/GenericAppDocument.h"
#include "toolkit/controls/SxMainTabController.h"
#include "tools/SxTool.h"

juce::Component* GenericAppComponent::getTabPagesHost()     { return mainTabController; }
AppDocumentView* GenericAppComponent::getDocumentView()     { return document; }

void GenericAppComponent::forgetDeletedTool (SxTool* tool)
{
    if (tool == nullptr)
        return;

    // A match on either pointer clears both, and setActive is not called on the dying tool.
    if (tool == currentTool || (document != nullptr && tool == document->currentTool))
    {
        currentTool = nullptr;

        if (document != nullptr)
            document->currentTool = nullptr;
    }
}

void GenericAppComponent::setCurrentTool (SxTool* tool)
{
    if (tool == currentTool)
        return;

    // The layer being edited may keep its own tool.
    if (layerManager != nullptr)
    {
        auto* layer = usesLayers() ? layerManager->getSelectedLayer() : layerManager->getFirstLayer();

        // Asked for a null tool too, so a layer can also refuse to have its tool taken away.
        if (layer != nullptr && ! layer->acceptsTool (tool))
            return;
    }

    if (currentTool != nullptr)
        currentTool->setActive (false);

    if (document != nullptr)
        document->currentTool = nullptr;

    currentTool = tool;

    if (tool == nullptr)
    {
        if (document != nullptr)
            document->setMouseCursor (juce::MouseCursor::NormalCursor);
    }
    else
    {
        // The document is set before setActive (true), so the tool already has it when it is
        // activated.
        tool->document = document;

        if (document != nullptr)
            document->currentTool = tool;

        tool->setActive (true);
    }

    repaintCanvas();
}
