#include "framework/app/GenericAppComponent.h"

#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/document/GenericAppDocument.h"
#include "tools/SxTool.h"

void GenericAppComponent::setCurrentTool (SxTool* tool)
{
    if (tool == currentTool)
        return;

    // The layer being edited may keep its own tool.
    if (layerManager != nullptr)
    {
        auto* layer = usesLayers() ? layerManager->getSelectedLayer() : layerManager->getFirstLayer();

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
        tool->document = document;

        if (document != nullptr)
            document->currentTool = tool;

        tool->setActive (true);
    }

    repaintCanvas();
}
