// A colour report reaches the card layer on a later turn of the message loop, possibly while a preview
// render runs: the handler waits for that render to end before it records the undo state and marks the
// layer changed. The mat panel's held-back colour commits the same way, and a ready-made style's tilt turns
// the photo only after the render that reads it ended.

#include "card/mats/HolidayMatPanel.h"
#include "card/panels/Holiday_Main_Tab.h"
#include "tests/card/layers/CardLayerTestSupport.h"
#include "tests/framework/render/RenderProbe.h"
#include "tests/support/gui/HeldRenders.h"
#include "toolkit/controls/SxColorSelector.h"

#include <gtest/gtest.h>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace GlintwoodEffectControlsRenderGateTestFile
{

using namespace renderprobe;

namespace
{
    /** Passes the picture through, unless a test asks it to hold the render on its worker. */
    class HoldingLayer : public Layer
    {
    public:
        SxImageRgbaBytes* getRenderedImage (LayerRenderRequest& request) override
        {
            if (held.holdIfAsked())
                return nullptr;

            return Layer::getRenderedImage (request);
        }

        static inline HeldRenders held;
    };

    /** The card's owner as the card sees it, noting at each undo state whether a render was still running. */
    class GateRecorder : public LayerCallback
    {
    public:
        explicit GateRecorder (GenericAppComponent& a) : app (a) {}

        SxImageRgbaBytes* getSourceImage() override     { return app.getSourceImage(); }

        void addUndoState() override
        {
            ++undoStates;
            renderEndedAtUndo = gRenderThread == nullptr && ! app.isRendering()
                                && ! app.layerManager->isRenderInProgress() && HoldingLayer::held.inside.load() == 0;
        }

        GenericAppComponent& app;
        int undoStates = 0;
        bool renderEndedAtUndo = false;
    };

    /** The program's archive is read once per process, for the application component of the time: the
        card's component reads it before the render probe stands in for it.
    */
    struct CardArchiveFirst
    {
        CardArchiveFirst()
        {
            TempDataFolder data;
            CardTestAppComponent cardApp;
            firstLibraryShapePath();
        }
    };

    struct GateStage : private CardArchiveFirst,
                       public Stage
    {
        GateStage()
        {
            HoldingLayer::held.reset();
            card = new GlintwoodEffect();
            card->setLayerManager (app.layerManager);
            card->setLayerCallback (&recorder);
            card->workingImageChanged (working.get(), false);
            app.layerManager->layers.insert (1, card);

            holding = new HoldingLayer();
            holding->setLayerManager (app.layerManager);
            app.layerManager->addLayer (holding);
        }

        ~GateStage()
        {
            HoldingLayer::held.toHold = 0;
            card->destroyControls();
        }

        GateRecorder recorder { app };
        GlintwoodEffect* card = nullptr;
        HoldingLayer* holding = nullptr;
    };

    //==============================================================================
    TEST (CardControlsRenderGate, APostedTintReportIsHandledOnlyAfterTheRunningRenderEnded)
    {
        GateStage stage;
        CapturingLogger logger;
        stage.card->buildControls();
        ASSERT_NE (stage.card->mainTab, nullptr);
        ASSERT_TRUE (stage.finishRenders());

        for (int round = 0; round < 20; ++round)
        {
            SCOPED_TRACE (round);
            stage.recorder.undoStates = 0;
            stage.recorder.renderEndedAtUndo = false;

            HoldingLayer::held.toHold = 1;
            stage.holding->invalidate (true);
            stage.app.startRender (true, nullptr);
            ASSERT_TRUE (HoldingLayer::held.arrived.wait (5000));
            HoldingLayer::held.arrived.reset();

            const auto colour = juce::Colour ((juce::uint8) (10 + round), 20, 30);
            stage.card->mainTab->imageTintColorPicker->selector->setCurrentColour (colour, juce::sendNotification);
            EXPECT_EQ (HoldingLayer::held.inside.load(), 1) << "the render still runs when the report is posted";

            ASSERT_TRUE (pumpMessagesUntil ([&] { return stage.recorder.undoStates > 0; }, 5000));

            EXPECT_EQ (stage.recorder.undoStates, 1);
            EXPECT_TRUE (stage.recorder.renderEndedAtUndo);
            EXPECT_EQ (stage.card->toneColor, makeSxPixel (255, (juce::uint8) (10 + round), 20, 30));
            ASSERT_TRUE (stage.finishRenders());
        }
    }

    TEST (CardControlsRenderGate, AHeldBackMatColourIsCommittedOnlyAfterTheRunningRenderEnded)
    {
        GateStage stage;
        CapturingLogger logger;
        stage.card->buildControls();
        ASSERT_NE (stage.card->matPanel, nullptr);
        ASSERT_TRUE (stage.finishRenders());
        auto& mat = *stage.card->matPanel;

        for (int round = 0; round < 5; ++round)
        {
            SCOPED_TRACE (round);
            stage.recorder.undoStates = 0;
            stage.recorder.renderEndedAtUndo = false;

            HoldingLayer::held.toHold = 1;
            stage.holding->invalidate (true);
            stage.app.startRender (true, nullptr);
            ASSERT_TRUE (HoldingLayer::held.arrived.wait (5000));
            HoldingLayer::held.arrived.reset();

            mat.colorPickerChanged (mat.colourBindings[0].control, makeSxPixel (255, (juce::uint8) (10 + round), 20, 30));
            EXPECT_EQ (HoldingLayer::held.inside.load(), 1) << "the render still runs when the colour is reported";

            ASSERT_TRUE (pumpMessagesUntil ([&] { return stage.recorder.undoStates > 0; }, 20000));

            EXPECT_EQ (stage.recorder.undoStates, 1);
            EXPECT_TRUE (stage.recorder.renderEndedAtUndo);
            EXPECT_EQ (stage.card->renderMatSpec.colour[0], 0x0A141Eu + ((std::uint32_t) round << 16));
            ASSERT_TRUE (stage.finishRenders());
        }
    }

    TEST (CardControlsRenderGate, AStylesTiltTurnsThePhotoOnlyAfterTheRunningRenderEnded)
    {
        GateStage stage;
        CapturingLogger logger;
        ASSERT_TRUE (stage.finishRenders());

        for (const float degrees : { 3.5f, 0.0f, -4.0f })
        {
            SCOPED_TRACE (degrees);
            HoldingLayer::held.toHold = 1;
            stage.holding->invalidate (true);
            stage.app.startRender (true, nullptr);
            ASSERT_TRUE (HoldingLayer::held.arrived.wait (5000));
            HoldingLayer::held.arrived.reset();

            stage.card->applyPhotoTilt (degrees);

            EXPECT_EQ (HoldingLayer::held.inside.load(), 0) << "the render that reads the photo had ended";
            EXPECT_NEAR (stage.card->photoItem->orientation, degrees * juce::MathConstants<double>::pi / 180.0, 1.0e-4);
            ASSERT_TRUE (stage.finishRenders());
        }
    }
}

} // namespace GlintwoodEffectControlsRenderGateTestFile
