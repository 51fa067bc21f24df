// Test layers and an application component for the tests of undo, redo and the effect panel: layers with
// one int setting, two pages, a tool, and a render that can be held until its thread is asked to stop.
// Message thread (tests), except the renders.
#pragma once

#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerRegistry.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/render/RenderThread.h"
#include "framework/render/StaticImageLayer.h"
#include "toolkit/controls/SxMainTabComponent.h"
#include "tools/SxTool.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "tests/support/gui/HeldRenders.h"

#include <atomic>

//==============================================================================
// Layer classes that are saved and rebuilt by class name live at global scope.

/** Renders its "amount" into the red channel of every pixel of the region (green and blue from the
    picture below). A held render on a worker thread (see held) waits until its thread is asked to
    stop and then answers null, as a real layer does.
*/
class EffectsTestLayer : public Layer
{
public:
    Layer* clone() override                                 { return new EffectsTestLayer(); }
    juce::String getDisplayName() override                  { return "Test Effect"; }
    int getPanelCount() override                            { return 2; }

    void randomize() override
    {
        ++randomizeCalls;
        amount = 100 + juce::Random::getSystemRandom().nextInt (100);
    }

    void saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags) override
    {
        set.setInt ("amount", amount);
        Layer::saveToPropertySet (set, flags);
    }

    void loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags) override
    {
        amount = set.getIntValue ("amount", 0);
        Layer::loadFromPropertySet (set, flags);
    }

    void createPanels() override
    {
        Layer::createPanels();
        panels[0]->setName ("Look");
        panels[1]->setName ("Light");
    }

    juce::Component* createTools() override
    {
        auto* tool = new SxTool ("testEffectTool");
        tool->toolUIComponent->setSize (100, 27);
        addTool (tool, true);
        return Layer::createTools();
    }

    void workingImageChanged (SxImageRgbaBytes* image, bool remap) override
    {
        workingImageSeen = image;
        Layer::workingImageChanged (image, remap);
    }

    void destroyControls() override                         { ++destroyControlsCalls; Layer::destroyControls(); }
    void controlsShown() override                           { ++controlsShownCalls; }
    void updateControls() override                          { ++updateControlsCalls; Layer::updateControls(); }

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
        paintRegion (request);
    }

    /** The layer's own look over the picture below, inside the region. */
    virtual void paintRegion (LayerRenderRequest& request)
    {
        auto r = request.region;

        for (int y = (int) r.top; y <= (int) r.bottom; ++y)
            for (int x = (int) r.left; x <= (int) r.right; ++x)
            {
                const auto below = request.currentImage->getPixel (x, y);
                outputImage->setPixel (makeSxPixel (255, (std::uint8_t) amount, getSxPixelGreen (below), getSxPixelBlue (below)), x, y);
            }
    }

    int amount = 0;
    int randomizeCalls = 0, destroyControlsCalls = 0, controlsShownCalls = 0, updateControlsCalls = 0;
    SxImageRgbaBytes* workingImageSeen = nullptr;

    static inline HeldRenders held;
};

/** Keeps the red of the picture below (it draws on it) and sets the blue to its amount. */
class EffectsTestTintLayer : public EffectsTestLayer
{
public:
    Layer* clone() override                                 { return new EffectsTestTintLayer(); }
    juce::String getDisplayName() override                  { return "Test Tint"; }

    void paintRegion (LayerRenderRequest& request) override
    {
        auto r = request.region;

        for (int y = (int) r.top; y <= (int) r.bottom; ++y)
            for (int x = (int) r.left; x <= (int) r.right; ++x)
            {
                const auto below = request.currentImage->getPixel (x, y);
                outputImage->setPixel (makeSxPixel (255, getSxPixelRed (below), getSxPixelGreen (below), (std::uint8_t) amount), x, y);
            }
    }
};

//==============================================================================
namespace effectstest
{
    /** The framework's component in layer mode (or, with layerMode off, single-effect mode), counting the
        calls that the tests look for.
    */
    struct EffectsComponent : public GenericAppComponent
    {
        bool usesLayers() override                          { return layerMode; }
        bool hasToolPanel() override                        { return toolPanel; }
        juce::String getAppName() override                  { return "Effects Test"; }

        // Small working pictures keep a thousand renders quick.
        juce::Rectangle<float> getPreviewImageBounds() override { return { 0.0f, 0.0f, 64.0f, 64.0f }; }
        void showLayerControls (Layer* layer) override
        {
            shownLayers.add (layer);
            GenericAppComponent::showLayerControls (layer);
        }

        bool layerMode = true;
        bool toolPanel = false;
        juce::Array<Layer*> shownLayers;
    };

    using EffectsApplication = ApplicationWithComponent<EffectsComponent>;

    /** Registers the test layer classes once: stacks are rebuilt from their class names. */
    inline void registerTestLayers()
    {
        static const bool registered = []
        {
            registerLayerEffect (new EffectsTestLayer());
            registerLayerEffect (new EffectsTestTintLayer());
            return true;
        }();
        (void) registered;
    }

    /** The GUI fixture around an EffectsComponent, with the two test prototypes (owned here) in the
        component's first category and helpers to open a picture, edit and wait for renders.
    */
    class EffectsFixture : public GuiAppFixture
    {
    protected:
        GenericApplication* createApplication() override   { return new EffectsApplication(); }

        void SetUp() override
        {
            registerTestLayers();
            EffectsTestLayer::held.reset();
            GuiAppFixture::SetUp();
        }

        void TearDown() override
        {
            EffectsTestLayer::held.toHold = 0;
            finishRenders();
            GuiAppFixture::TearDown();
        }

        EffectsComponent& component()                       { return dynamic_cast<EffectsComponent&> (appComponent()); }
        LayerManager& stack()                               { return *appComponent().layerManager; }

        /** Both prototypes registered in the component's categories (effect 0 the plain layer). */
        void registerPrototypes()
        {
            component().addEffectPrototype (&effectPrototype);
            component().addEffectPrototype (&tintPrototype);
        }

        /** A picture of the size becomes the base of a fresh card (the framework's road after a file was
            read), then its first render ends.
        */
        void openPicture (int width = 40, int height = 30)
        {
            auto* picture = new SxImageRgbaBytes (width, height);
            picture->fill (makeSxPixel (255, 10, 20, 30));

            if (auto* old = std::exchange (component().originalImage, picture))
                old->release();

            component().setNewImage (false);
            finishRenders();
        }

        /** Pumps messages until no preview render runs. */
        bool finishRenders (int timeoutMs = 10000)
        {
            return pumpUntil ([] { return gRenderThread == nullptr; }, timeoutMs);
        }

        EffectsTestLayer* layerAt (int index)
        {
            return dynamic_cast<EffectsTestLayer*> (stack().layers[index]);
        }

        /** A finished edit, as a control reports it: the new value, the change (a render starts) and the
            undo snapshot.
        */
        void edit (EffectsTestLayer& layer, int amount)
        {
            layer.amount = amount;
            layer.layerChanged (nullptr);
            layer.addUndoState();
        }

        juce::Array<Layer*> userLayers()
        {
            auto layers = stack().getLayers();
            layers.remove (0);
            return layers;
        }

        EffectsTestLayer effectPrototype;
        EffectsTestTintLayer tintPrototype;
    };
}
