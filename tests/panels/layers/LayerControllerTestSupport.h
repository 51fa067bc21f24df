// Test layers, a layer-mode application component and a fixture for the tests of the layers panel: a
// picture with a card layer (answering isBackgroundLayer) and named test layers above it. Message thread
// (tests), except the held renders.
#pragma once

#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerRegistry.h"
#include "framework/app/GenericAppComponentLayers.h"
#include "framework/render/RenderThread.h"
#include "panels/layers/LayerChangedDelegate.h"
#include "panels/layers/LayerController.h"
#include "panels/layers/LayerItem.h"
#include "panels/layers/SubLayerItem.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "tests/support/gui/HeldRenders.h"

#include <atomic>

//==============================================================================
// Layer classes that are saved and rebuilt by class name live at global scope.

/** A user layer. A render on a worker can be held (held) until its thread is asked to stop. */
class ControllerTestLayer : public Layer
{
public:
    Layer* clone() override                                 { return new ControllerTestLayer(); }
    juce::String getDisplayName() override                  { return "Test Layer"; }
    bool canHaveSubLayers() override                        { return takesEffects; }
    bool acceptsBeforeEffects() override                    { return takesEffects; }

    SxImageRgbaBytes* getRenderedImage (LayerRenderRequest& request) override
    {
        if (held.holdIfAsked())
            return nullptr;

        return Layer::getRenderedImage (request);
    }

    void render (LayerRenderRequest& request) override
    {
        Layer::render (request);
        outputImage->copyPixelsFrom (*request.currentImage);
    }

    bool takesEffects = false;

    static inline HeldRenders held;
};

/** The card: the layer at stack index 1 that the panel never removes. */
class ControllerTestCardLayer : public ControllerTestLayer
{
public:
    Layer* clone() override                                 { return new ControllerTestCardLayer(); }
    juce::String getDisplayName() override                  { return "Card"; }
    bool isBackgroundLayer() override                       { return true; }
};

/** A second effect for the add-layer list. */
class ControllerTestTintLayer : public ControllerTestLayer
{
public:
    Layer* clone() override                                 { return new ControllerTestTintLayer(); }
    juce::String getDisplayName() override                  { return "Test Tint"; }
};

//==============================================================================
namespace controllertest
{
    /** The layer-mode component, counting undo states and renders started. */
    struct ControllerComponent : public GenericAppComponentLayers
    {
        bool usesLayers() override                          { return true; }
        int getMaxLayerCount() override                     { return -1; }
        juce::String getAppName() override                  { return "Layers Test"; }
        juce::Rectangle<float> getPreviewImageBounds() override { return { 0.0f, 0.0f, 48.0f, 48.0f }; }

        void addUndoState() override                        { ++undoStates; GenericAppComponentLayers::addUndoState(); }

        void startRender (bool showBusyOverlay, const SxRect* region) override
        {
            ++rendersStarted;
            GenericAppComponentLayers::startRender (showBusyOverlay, region);
        }

        void showLayerControls (Layer* layer) override
        {
            shownLayers.add (layer);
            GenericAppComponentLayers::showLayerControls (layer);
        }

        int undoStates = 0;
        int rendersStarted = 0;
        juce::Array<Layer*> shownLayers;
    };

    /** Records what the panel tells its selection listeners. */
    struct ListenerProbe : public LayerChangedDelegate
    {
        void selectedLayerChanged (Layer* layer) override   { told.add (layer); }
        juce::Array<Layer*> told;
    };

    inline void registerTestLayers()
    {
        static const bool registered = []
        {
            registerLayerEffect (new ControllerTestLayer());
            registerLayerEffect (new ControllerTestCardLayer());
            registerLayerEffect (new ControllerTestTintLayer());
            return true;
        }();
        (void) registered;
    }

    class LayerControllerFixture : public GuiAppFixture
    {
    protected:
        GenericApplication* createApplication() override   { return new ApplicationWithComponent<ControllerComponent>(); }

        void SetUp() override
        {
            registerTestLayers();
            ControllerTestLayer::held.reset();
            GuiAppFixture::SetUp();

            // Effect 0 of the first category becomes the card of every fresh picture.
            component().addEffectPrototype (&cardPrototype);
            component().addEffectPrototype (&layerPrototype);
            panel().addSelectionListener (&listener);
        }

        void TearDown() override
        {
            ControllerTestLayer::held.toHold = 0;
            finishRenders();

            if (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (0);

            pumpFor (20);
            GuiAppFixture::TearDown();
        }

        ControllerComponent& component()                    { return dynamic_cast<ControllerComponent&> (appComponent()); }
        LayerManager& stack()                               { return *appComponent().layerManager; }
        LayerController& panel()                            { return *appComponent().layerController; }

        bool finishRenders (int timeoutMs = 10000)
        {
            return pumpUntil ([] { return gRenderThread == nullptr; }, timeoutMs);
        }

        /** A fresh card on a small picture: the stack is the base photo and the card. */
        void openPicture()
        {
            auto* picture = new SxImageRgbaBytes (40, 30);
            picture->fill (makeSxPixel (255, 10, 20, 30));

            if (auto* old = std::exchange (component().originalImage, picture))
                old->release();

            component().setNewImage (false);
            finishRenders();
        }

        /** The card and the named layers above it (bottom first), the panel rebuilt, nothing selected. */
        void openCardWith (const juce::StringArray& names)
        {
            openPicture();

            for (auto& name : names)
            {
                auto* layer = component().createLayer (&layerPrototype);
                layer->name = name;
                stack().addLayer (layer);
            }

            stack().selectLayer (nullptr, true);
            panel().update();
            finishRenders();
            listener.told.clear();
            component().undoStates = 0;
            component().shownLayers.clear();
        }

        /** The layer whose name (getName) is given; null for none. */
        Layer* layerNamed (const juce::String& name)
        {
            for (auto* layer : stack().layers)
                if (layer->getName() == name)
                    return layer;

            return nullptr;
        }

        LayerItem* rowNamed (const juce::String& name)      { return panel().findItemForLayer (layerNamed (name)); }

        /** The user layers' names, bottom first. */
        juce::StringArray stackNames()
        {
            juce::StringArray names;

            for (int i = 1; i < stack().layers.size(); ++i)
                names.add (stack().layers.getUnchecked (i)->getName());

            return names;
        }

        /** The rows' layers' names, bottom first. */
        juce::StringArray rowNames()
        {
            juce::StringArray names;

            for (auto* row : panel().rows)
                names.add (row->layer->getName());

            return names;
        }

        juce::StringArray selectedNames()
        {
            juce::StringArray names;

            for (auto* layer : stack().getSelectedLayers())
                names.add (layer->getName());

            return names;
        }

        juce::StringArray toldNames()
        {
            juce::StringArray names;

            for (auto* layer : listener.told)
                names.add (layer != nullptr ? layer->getName() : juce::String ("null"));

            return names;
        }

        ControllerTestCardLayer cardPrototype;
        ControllerTestLayer layerPrototype;
        ControllerTestTintLayer tintPrototype;
        ListenerProbe listener;
    };
}
