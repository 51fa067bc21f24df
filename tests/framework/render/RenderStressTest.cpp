// A thousand edits through the render pipeline's roads, with the preview worker, synchronous region renders,
// full-size renders and picture replacements interleaved as a busy session interleaves them. Run under
// ThreadSanitizer too (label "tsan"): any unsynchronised access between the message thread and a render
// thread is reported there and fails the run.
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/render/RenderThread.h"
#include "framework/render/StaticImageLayer.h"
#include "panels/layers/LayerController.h"
#include "panels/layers/LayerItem.h"
#include "panels/presets/PresetManager.h"
#include "tests/support/gui/GuiAppFixture.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{
    constexpr int cycles = 1000;
    constexpr int pictureSide = 256;

    /** A stack that counts the threads inside renderLayers at once. */
    class ReentrancyCountingStack : public LayerManager
    {
    public:
        SxImageRgbaBytes* renderLayers (const SxRect* region, bool flag, bool takeResult) override
        {
            const int inside = ++renders;
            int seen = mostAtOnce.load();

            while (inside > seen && ! mostAtOnce.compare_exchange_weak (seen, inside)) {}

            auto* result = LayerManager::renderLayers (region, flag, takeResult);
            --renders;
            return result;
        }

        std::atomic<int> renders { 0 }, mostAtOnce { 0 };
    };

    /** Mixes the stack below with its own setting inside the request's region; the same inputs give the same
        bytes on any thread. Its setting is written on the message thread only, read by the render.
    */
    class StressLayer : public Layer
    {
    public:
        explicit StressLayer (int tagToUse = 0) : tag (tagToUse) {}

        Layer* clone() override                 { return new StressLayer (tag); }

        void saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags) override
        {
            Layer::saveToPropertySet (set, flags);
            set.setInt ("setting", setting);
        }

        void loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags) override
        {
            Layer::loadFromPropertySet (set, flags);
            setting = set.getIntValue ("setting", 0);
        }

        void render (LayerRenderRequest& request) override
        {
            Layer::render (request);
            auto* below = request.currentImage;

            if (outputImage == nullptr || below == nullptr)
                return;

            SxRect region = request.region;
            clipRectToBounds (region, { 0.0f, 0.0f, (float) (below->width - 1), (float) (below->height - 1) });

            for (int y = (int) region.top; y <= (int) region.bottom; ++y)
            {
                const std::uint8_t* from = below->getLinePointer (y);
                std::uint8_t* to = outputImage->getLinePointer (y);

                for (int x = (int) region.left; x <= (int) region.right; ++x)
                {
                    const int i = 4 * x;
                    to[i] = 255;
                    to[i + 1] = (std::uint8_t) (from[i + 1] + setting * 3 + tag);
                    to[i + 2] = (std::uint8_t) (from[i + 2] ^ (setting + x));
                    to[i + 3] = (std::uint8_t) ((from[i + 3] + y * tag + setting) / 2);
                }
            }
        }

        int tag;
        int setting = 0;
    };

    /** Takes the render time lines, a thousand of them, off the test's output. */
    struct QuietLogger : public juce::Logger
    {
        QuietLogger()                                       { juce::Logger::setCurrentLogger (this); }
        ~QuietLogger() override                             { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String&) override     {}
    };

    std::unique_ptr<SxImageRgbaBytes> makeStressPicture (int width, int height, unsigned seed)
    {
        auto picture = std::make_unique<SxImageRgbaBytes> (width, height);
        std::mt19937 random (seed);

        for (int y = 0; y < height; ++y)
        {
            std::uint8_t* p = picture->getLinePointer (y);

            for (int x = 0; x < width; ++x, p += 4)
            {
                const auto v = random();
                p[0] = 255;
                p[1] = (std::uint8_t) v;
                p[2] = (std::uint8_t) (v >> 8);
                p[3] = (std::uint8_t) (v >> 16);
            }
        }

        return picture;
    }

    /** A left-button event on a row of the panel, at a point of the row. */
    juce::MouseEvent rowEvent (juce::Component& row, juce::Point<float> position, juce::Point<float> pressPosition,
                               bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position,
                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &row, &row, now, pressPosition, now, 1, dragged };
    }

    /** Drags the layer's row by the given number of slots (negative: up) and drops it, arming the drag as
        its timer does: every step moves layers in the stack while the worker may be rendering it.
    */
    void dragRow (LayerController& panel, Layer* layer, int slots)
    {
        auto* row = panel.findItemForLayer (layer);

        if (row == nullptr)
            return;

        const juce::Point<float> press (70.0f, 34.0f);
        panel.mouseDown (rowEvent (*row, press, press, false));
        panel.timerCallback (100);

        auto* rowContainer = row->getParentComponent();
        const auto start = rowContainer->getLocalPoint (row, press);

        for (int step = 1; step <= 4; ++step)
        {
            const auto at = start + juce::Point<float> (0.0f, 42.0f * (float) slots * (float) step / 4.0f);
            panel.mouseDrag (rowEvent (*row, row->getLocalPoint (rowContainer, at), press, true));
        }

        const auto end = start + juce::Point<float> (0.0f, 42.0f * (float) slots);
        panel.mouseUp (rowEvent (*row, row->getLocalPoint (rowContainer, end), press, true));
    }

    bool sameBytes (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return a.width == b.width && a.height == b.height
            && std::memcmp (a.pixels, b.pixels, a.getNumBytes()) == 0;
    }

    bool sameBytes (const juce::Image& a, const juce::Image& b)
    {
        if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() || a.getFormat() != b.getFormat())
            return false;

        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < a.getHeight(); ++y)
            if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
                return false;

        return true;
    }
}

class RenderStressThreads : public GuiAppFixture
{
protected:
    void SetUp() override
    {
        GuiAppFixture::SetUp();

        auto& app = appComponent();
        delete app.layerManager;
        app.layerManager = stack = new ReentrancyCountingStack();
        stack->callback = &app;

        base = new StaticImageLayer();
        stack->addLayer (base);

        for (int tag = 1; tag <= 3; ++tag)
        {
            layers.push_back (new StressLayer (tag));
            stack->addLayer (layers.back());
        }

        replacePictures (1);
    }

    void TearDown() override
    {
        auto& app = appComponent();
        app.waitForPreviewRender (true);
        app.document->setImage (nullptr);
        app.workingImage = app.originalImage = nullptr;
        base->image = nullptr;
        GuiAppFixture::TearDown();
    }

    /** A new photo and working picture, as opening a file does: through the discarding gate first. */
    void replacePictures (unsigned seed)
    {
        auto& app = appComponent();
        app.waitForPreviewRender (true);

        original = makeStressPicture (2 * pictureSide, 2 * pictureSide, seed);
        auto nextWorking = makeStressPicture (pictureSide, pictureSide, seed + 1);

        base->image = nextWorking.get();
        app.originalImage = original.get();
        app.workingImage = nextWorking.get();

        for (auto* layer : stack->getLayers())
            layer->workingImageChanged (nextWorking.get(), false);

        // The layers dropped their outputs, the last composite among them: the canvas shows the photo until
        // the next render, as after opening.
        app.renderedImage = nullptr;
        app.showImage (nextWorking.get());
        working = std::move (nextWorking);
    }

    /** A settings change of one layer through the gate, as a slider, timer or posted message makes it. */
    void changeLayer (int index, int setting)
    {
        appComponent().waitForPreviewRender();
        layers[(size_t) index]->setting = setting;
        layers[(size_t) index]->layerChanged (nullptr);
    }

    ReentrancyCountingStack* stack = nullptr;
    StaticImageLayer* base = nullptr;
    std::vector<StressLayer*> layers;
    std::unique_ptr<SxImageRgbaBytes> original, working;
};

TEST_F (RenderStressThreads, ThousandEditsEndOnTheSingleThreadedPicture)
{
    auto& app = appComponent();
    QuietLogger quiet;
    std::mt19937 random (26);
    int fullSizeRenders = 0, deferredChanges = 0, panelEdits = 0, drags = 0, presetSaves = 0, presetLoads = 0;
    ASSERT_NE (app.presetManager, nullptr);
    const auto preset = juce::File (app.presetManager->getCurrentPresetFolder()).getChildFile ("Stress.pre");

    // The layers panel's roads: a layer added above the selection and removed again by the remove action,
    // and the top layer dragged two rows down and back up again.
    LayerController panel;
    panel.layerManager = stack;
    panel.update();
    juce::TextButton removeStandIn ("removeLayerButton");

    for (int cycle = 1; cycle <= cycles; ++cycle)
    {
        changeLayer ((int) (random() % layers.size()), (int) (random() % 200));

        if (cycle % 10 == 5)
        {
            auto* added = new StressLayer (4);
            added->setting = cycle % 31;
            ASSERT_NE (panel.addLayerRow (added, -1), nullptr) << "cycle " << cycle;
            added->layerChanged (nullptr);
        }
        else if (cycle % 10 == 7)
        {
            panel.controlChanged (&removeStandIn);
            ++panelEdits;
        }
        else if (cycle % 10 == 2)
        {
            dragRow (panel, layers.back(), 2);
            ++drags;
        }
        else if (cycle % 10 == 3)
        {
            dragRow (panel, layers.back(), -2);
            ++drags;
        }

        // Drags while the worker may still run: skipped then, rendered on this thread once it is done.
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            const float left = (float) (random() % (pictureSide / 2));
            const float top = (float) (random() % (pictureSide / 2));
            app.renderRegionNow (SxRect { left, top, left + 40.0f, top + 40.0f }, false);

            // Sometimes the completion arrives in between, sometimes not.
            juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (random() % 3));
        }

        if (cycle % 50 == 0)
        {
            // A change posted meanwhile comes in during the full-size render's modal loop and waits for it.
            juce::MessageManager::callAsync ([this, &app, &deferredChanges, setting = cycle % 97]
            {
                app.callAfterFullSizeRender ([this, &deferredChanges, setting]
                {
                    changeLayer (1, setting);
                    ++deferredChanges;
                });
            });

            const auto full = app.renderFullSize();
            ASSERT_NE (full, nullptr) << "cycle " << cycle;
            EXPECT_EQ (full->width, original->width);
            EXPECT_EQ (full->height, original->height);
            ++fullSizeRenders;
        }

        // A preset saved while the worker may be rendering (the save passes the gate and renders the card
        // itself), and loaded again later in the same way as the chosen preset's timer loads it.
        if (cycle % 100 == 25)
        {
            ASSERT_TRUE (app.savePreset ("Stress", false)) << "cycle " << cycle;
            ++presetSaves;
        }
        else if (cycle % 100 == 75 && preset.existsAsFile())
        {
            app.loadChosenPreset (preset.getFullPathName());
            ++presetLoads;
        }

        if (cycle % 100 == 0)
        {
            replacePictures ((unsigned) cycle);
            app.startRender (true, nullptr);
        }
    }

    // The last render's completion, the last drop's render, and the deferred changes posted at the end.
    ASSERT_TRUE (pumpUntil ([&] { return deferredChanges == cycles / 50; }, 10000));
    ASSERT_TRUE (pumpUntil ([&] { return ! panel.isTimerRunning (1000); }, 10000));
    app.waitForPreviewRender();
    ASSERT_TRUE (pumpUntil ([&] { return gRenderThread == nullptr && ! app.isRendering(); }));

    EXPECT_EQ (fullSizeRenders, cycles / 50);
    EXPECT_EQ (presetSaves, cycles / 100);
    EXPECT_EQ (presetLoads, cycles / 100);
    EXPECT_EQ (panelEdits, cycles / 10);
    EXPECT_EQ (drags, cycles / 5);
    ASSERT_EQ (stack->getLayers().size(), (int) layers.size() + 1) << "every layer the panel added went again";
    EXPECT_EQ (stack->mostAtOnce.load(), 1) << "two threads were inside renderLayers at once";

    // The same stack rendered on this thread alone, from scratch.
    LayerManager reference;
    auto* referenceBase = new StaticImageLayer();
    referenceBase->image = working.get();
    reference.addLayer (referenceBase);

    for (auto* stackLayer : stack->getLayers())
    {
        auto* layer = dynamic_cast<StressLayer*> (stackLayer);

        if (layer == nullptr)
            continue;

        auto* copy = new StressLayer (layer->tag);
        copy->setting = layer->setting;
        reference.addLayer (copy);
    }

    auto* expected = reference.renderLayers (nullptr, false, false);
    ASSERT_NE (expected, nullptr);
    ASSERT_NE (app.document->documentImage, nullptr);
    EXPECT_TRUE (sameBytes (*app.document->documentImage, *expected)) << "the canvas's picture";

    // The display copy as the canvas refreshes it from a picture of its size.
    juce::Image expectedDisplay (juce::Image::ARGB, expected->width, expected->height, true);
    SxRect whole = makeEmptySxRect();
    expected->copyToJuceImage (expectedDisplay, whole, false);
    EXPECT_TRUE (sameBytes (app.document->documentDisplayImage, expectedDisplay)) << "its display copy";
    referenceBase->image = nullptr;
}
