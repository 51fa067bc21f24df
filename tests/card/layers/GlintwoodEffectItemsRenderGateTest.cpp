// The item operations that change what a preview render reads (the list, the placements, the pictures)
// wait for a running render to end before they change anything; the photo tool's getItems waits only when
// it must move the photo, so painting never waits.

#include "tests/card/layers/CardLayerTestSupport.h"
#include "tests/framework/render/RenderProbe.h"
#include "tools/SxFunStuffPlacementTool.h"

#include <gtest/gtest.h>

#include <functional>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace GlintwoodEffectItemsRenderGateTestFile
{

using namespace renderprobe;

namespace
{
    /** The program's content archive is read once per process, for the application component of the time:
        the card's component reads it before the render probe (a plain component) stands in for it.
    */
    struct ItemsGateArchiveFirst
    {
        ItemsGateArchiveFirst()
        {
            TempDataFolder data;
            CardTestAppComponent cardApp;
            firstLibraryShapePath();
        }
    };

    /** A card layer at index 1, below the colour layer that holds the render: the worker has read the card's
        items before it stops to wait.
    */
    struct CardStage : private ItemsGateArchiveFirst,
                       public Stage
    {
        CardStage()
        {
            card = new GlintwoodEffect();
            card->setLayerManager (app.layerManager);
            card->setLayerCallback (&app);
            card->workingImageChanged (working.get(), false);
            app.layerManager->layers.insert (1, card);
            card->photoTool = &photoTool;
            photoTool.itemCallback = card;
        }

        ~CardStage()
        {
            card->photoTool = nullptr;
        }

        /** A selected item with a small picture of its own, placed on the card. */
        DuskmoorItem* addItem()
        {
            auto* item = new DuskmoorItem();
            item->owner = card;
            item->ownerLayer = card;
            item->center.x = 30.0f;
            item->center.y = 20.0f;
            item->scale.x = 16.0f;
            item->scale.y = 12.0f;
            item->isSelected = true;
            item->image = new SxImageRgbaBytes (8, 6);
            item->image->fill (makeSxPixel (255, 10, 200, 30));
            item->updateCorners();
            card->items.push_back (item);
            return item;
        }

        SxFunStuffPlacementTool photoTool { "positionPhoto" };
        GlintwoodEffect* card = nullptr;
    };

    bool renderEnded (CardStage& stage)
    {
        return gRenderThread == nullptr && ! stage.app.isRendering() && ! stage.app.layerManager->isRenderInProgress();
    }

    //==============================================================================
    TEST (CardItemsRenderGate, EachItemOperationReturnsOnlyAfterTheRunningRenderEnded)
    {
        CardStage stage;
        CapturingLogger logger;

        struct Operation { const char* name; std::function<void (CardStage&)> run; };
        const Operation operations[] =
        {
            { "remove",        [] (CardStage& s) { s.card->removeItem (s.card->items.back()); } },
            { "to the front",  [] (CardStage& s) { s.card->bringSelectedItemsToFront(); } },
            { "to the back",   [] (CardStage& s) { s.card->sendSelectedItemsToBack(); } },
            { "flip across",   [] (CardStage& s) { s.card->flipSelectedItems (true); } },
            { "flip upright",  [] (CardStage& s) { s.card->flipSelectedItems (false); } },
            { "photo tool's first getItems", [] (CardStage& s)
              {
                  auto& items = s.card->items;
                  items.erase (std::remove (items.begin(), items.end(), (SxFunItem*) s.card->photoItem), items.end());
                  s.card->getItems (&s.photoTool);
              } },
        };

        for (int round = 0; round < 200; ++round)
        {
            for (const auto& operation : operations)
            {
                SCOPED_TRACE (juce::String (operation.name) + ", round " + juce::String (round));

                // Between renders: the list may change freely here.
                stage.card->photoItem->isSelected = false;
                stage.addItem();
                stage.addItem();

                if (juce::String (operation.name).startsWith ("photo"))
                    stage.card->items.push_back (stage.card->photoItem);

                stage.startHeldRender();
                ASSERT_TRUE (stage.waitForWorker());

                operation.run (stage);

                EXPECT_TRUE (renderEnded (stage));
                stage.layer->hold = false;
                stage.layer->releaseHold();
                ASSERT_TRUE (stage.finishRenders());

                // Keep the list short: all but the photo and the first item go again.
                auto& items = stage.card->items;
                bool kept = false;

                for (auto it = items.begin(); it != items.end();)
                {
                    if (*it == stage.card->photoItem || ! kept)
                    {
                        kept = kept || *it != stage.card->photoItem;
                        ++it;
                        continue;
                    }

                    delete *it;
                    it = items.erase (it);
                }
            }
        }
    }

    TEST (CardItemsRenderGate, ANewArtworkItemAndAFinishedGestureWaitForTheRunningRenderToo)
    {
        CardStage stage;
        CapturingLogger logger;

        // Fewer rounds: each new item's picture is fitted up to 1200 pixels.
        for (int round = 0; round < 10; ++round)
        {
            for (const bool gesture : { false, true })
            {
                SCOPED_TRACE (juce::String (gesture ? "gesture" : "new item") + ", round " + juce::String (round));
                stage.startHeldRender();
                ASSERT_TRUE (stage.waitForWorker());

                if (gesture)
                {
                    auto* item = stage.card->items.back();
                    const SxPlacement before = *item;
                    item->center.x += 1.0f;
                    item->updateCorners();
                    stage.card->itemPlacementChanged (&stage.photoTool, item, &before, nullptr, true);
                    EXPECT_TRUE (stage.card->dirty);
                }
                else
                {
                    ASSERT_NE (stage.card->addArtworkItem (new SxImageRgbaBytes (8, 6), "x"), nullptr);
                }

                EXPECT_TRUE (renderEnded (stage));
                stage.layer->hold = false;
                stage.layer->releaseHold();
                ASSERT_TRUE (stage.finishRenders());
            }
        }

        EXPECT_EQ (stage.card->items.size(), 10u);
    }

    TEST (CardItemsRenderGate, AskingForTheItemsNeverWaitsWhenThePhotoIsAlreadyFirst)
    {
        CardStage stage;
        CapturingLogger logger;
        stage.addItem();
        stage.card->getItems (&stage.photoTool);
        ASSERT_EQ (stage.card->items.front(), stage.card->photoItem);

        stage.startHeldRender();
        ASSERT_TRUE (stage.waitForWorker());

        auto* thread = gRenderThread;
        EXPECT_EQ (stage.card->getItems (&stage.photoTool).front(), stage.card->photoItem);
        EXPECT_EQ (stage.card->getItems (nullptr).size(), 2u);
        EXPECT_EQ (gRenderThread, thread) << "the render goes on";
        EXPECT_TRUE (stage.app.isRendering());

        stage.layer->hold = false;
        stage.layer->releaseHold();
        ASSERT_TRUE (stage.finishRenders());
    }
}

} // namespace GlintwoodEffectItemsRenderGateTestFile
