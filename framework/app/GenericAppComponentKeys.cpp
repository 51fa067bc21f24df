#include "framework/app/GenericAppComponent.h"

#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/document/GenericAppDocument.h"
#include "tools/SxTool.h"

std::function<bool()> GenericAppComponent::isSpaceBarDown = []
{
    return juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey);
};

namespace
{
    // The tool that was current when the space bar switched to the pan tool (gone if it was deleted
    // meanwhile), and whether the space bar made that switch. From the press of the bar to its release.
    juce::Component::SafePointer<SxTool> toolBeforeSpacePan;
    bool panToolFromSpaceBar = false;

    bool holdsPicture (GenericAppComponent& app)
    {
        return app.document != nullptr && app.document->documentImage != nullptr;
    }

    // The layer that sees keys first: the selected one in layer mode, the first user layer otherwise.
    Layer* keyTargetLayer (GenericAppComponent& app)
    {
        if (app.layerManager == nullptr)
            return nullptr;

        return app.usesLayers() ? app.layerManager->getSelectedLayer() : app.layerManager->getFirstLayer();
    }

    // A modal component (an alert, a dialog) that keeps its events from the canvas.
    bool modalBlocksDocument (GenericAppComponent& app)
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        return modal != nullptr && ! modal->canModalEventBeSentToComponent (app.document);
    }

    bool toolTakesKeys (GenericAppComponent& app)
    {
        return app.currentTool != nullptr && app.currentTool->isActive() && ! app.isRendering();
    }

    bool textEditorHasFocus()
    {
        return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
    }
}

bool GenericAppComponent::keyPressed (const juce::KeyPress& key)
{
    if (! holdsPicture (*this) || modalBlocksDocument (*this))
        return false;

    // The space bar works through its state changes (the pan tool while held).
    if (key.getKeyCode() == juce::KeyPress::spaceKey && key.getModifiers().withoutMouseButtons().getRawFlags() == 0)
        return true;

    auto* layer = keyTargetLayer (*this);

    if (layer == nullptr)
        return false;

    if (layer->keyPressed (key))
        return true;

    return toolTakesKeys (*this) && currentTool->documentKeyPressed (key);
}

bool GenericAppComponent::keyStateChanged (bool isKeyDown)
{
    if (juce::Component::getCurrentlyModalComponent() != nullptr)
        return false;

    if (! holdsPicture (*this) || (! controlsEnabled && ! panelDialogOpen))
        return true;

    const bool spaceDown = isSpaceBarDown != nullptr && isSpaceBarDown();

    if (spaceDown && ! textEditorHasFocus())
    {
        const bool panActive = panTool != nullptr && currentTool == panTool && panTool->isActive();

        if (! panActive)
        {
            toolBeforeSpacePan = currentTool;
            setCurrentTool (panTool);
            panToolFromSpaceBar = true;
        }

        return true;
    }

    if (! spaceDown && toolBeforeSpacePan != nullptr && panToolFromSpaceBar)
    {
        SxTool* previous = toolBeforeSpacePan;
        toolBeforeSpacePan = nullptr;
        panToolFromSpaceBar = false;
        setCurrentTool (previous);
        return true;
    }

    auto* layer = keyTargetLayer (*this);

    if (layer == nullptr)
        return false;

    if (! layer->keyStateChanged (isKeyDown) && toolTakesKeys (*this))
        currentTool->documentKeyStateChanged (isKeyDown);

    return true;
}

void GenericAppComponent::selectAll()
{
    if (holdsPicture (*this) && toolTakesKeys (*this) && juce::Component::getCurrentlyModalComponent() == nullptr)
        currentTool->documentKeyPressed (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
}
