// A text layer in the product's window: added from a style with its greeting centred and its words selected;
// typing committed after the pause as one undo state and one render; an edit still waiting is kept when the
// focus moves, another layer is selected or the top bar's undo is clicked; its page, its shadow, and its
// text saved and loaded back.

#include "card/app/GlintwoodAppComponent.h"
#include "card/app/Glintwood_App.h"
#include "card/layers/HolidayTextLayer.h"
#include "card/panels/HolidayShadowControls.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerRegistry.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/render/RenderThread.h"
#include "panels/layers/LayerController.h"
#include "textart/fonts/QuilTextArtFonts.h"
#include "textart/item/HolidayTextItem.h"
#include "textart/styles/QuilTextArtBuiltInStyles.h"
#include "toolkit/controls/SegmentController.h"
#include "toolkit/controls/SxComboBox.h"
#include "toolkit/controls/SxLabelSegmentController.h"
#include "toolkit/controls/SxMainTabComponent.h"
#include "toolkit/controls/SxTabSegmentButton.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    /** The product's component, counting the renders it completes. */
    struct RenderCountingProduct : public GlintwoodAppComponent
    {
        void renderComplete() override
        {
            ++rendersCompleted;
            GlintwoodAppComponent::renderComplete();
        }

        int rendersCompleted = 0;
    };

    struct RenderCountingApp : public Glintwood_App
    {
        GenericAppComponent* createAppComponent() override
        {
            if (appComponent == nullptr)
                appComponent = new RenderCountingProduct();

            return appComponent;
        }
    };

    juce::Component* namedChild (juce::Component& parent, const juce::String& name)
    {
        for (auto* c : parent.getChildren())
            if (c->getName() == name)
                return c;

        return nullptr;
    }

    /** The first built-in style with sample words of its own. */
    int firstStyleWithSampleWords()
    {
        for (int i = 0; i < QuilTextArt::getNumBuiltInStyles(); ++i)
            if (QuilTextArt::getBuiltInStyleSampleText (i).isNotEmpty())
                return i;

        return -1;
    }

    /** The product's window with a 1400 x 1000 photo open and the card above it, on the desktop. */
    class HolidayTextLayerTest : public GuiAppFixture
    {
    protected:
        GenericApplication* createApplication() override   { return new RenderCountingApp(); }
        juce::Point<int> getContentSize() const override    { return { 1024, 768 }; }

        void TearDown() override
        {
            finishRenders();
            GuiAppFixture::TearDown();
        }

        RenderCountingProduct& product()                    { return static_cast<RenderCountingProduct&> (appComponent()); }

        void openPhoto()
        {
            showOnDesktop();

            // Without a window manager the X focus follows the pointer: kept over the window's top bar, away
            // from where the render's activity window shows, the words field keeps the keyboard focus.
            juce::Desktop::setMousePosition (window().localPointToGlobal (juce::Point<int> (window().getWidth() - 60, 30)));
            pumpUntil ([this] { auto* peer = window().getPeer(); return peer != nullptr && peer->isFocused(); }, 3000);

            // The window's start hands the focus to the canvas 600 ms after its content is built; a person
            // never meets that, as no photo is open so soon.
            pumpFor (700);
            auto* photo = new SxImageRgbaBytes (1400, 1000);
            photo->fill (makeSxPixel (255, 60, 120, 200));

            if (auto* old = std::exchange (appComponent().originalImage, photo))
                old->release();

            appComponent().setNewImage (false);
            ASSERT_TRUE (finishRenders());

            if (stack().layers.size() == 1)
            {
                GlintwoodEffect prototype;
                stack().addLayer (appComponent().createLayer (&prototype));
                stack().selectLayer (nullptr, true);
                panel().update();
                appComponent().renderNow();
                ASSERT_TRUE (finishRenders());
            }

            // The photo fitted into the working picture: 1401 x 1000.
            ASSERT_EQ (appComponent().workingImage->width, 1401);
            ASSERT_EQ (appComponent().workingImage->height, 1000);
            ASSERT_EQ (stack().layers.size(), 2);

            // The right-hand column brought in, so the page can be clicked.
            effectControlComponent();
        }

        /** No render runs, nor follows at once (a request dropped during a render runs when it completes):
            keys typed during a render go to its modal overlay, not to the words field.
        */
        bool finishRenders()
        {
            const auto idle = [this] { return gRenderThread == nullptr && ! appComponent().isRendering()
                                               && juce::Component::getNumCurrentlyModalComponents() == 0; };
            if (! pumpUntil (idle))
                return false;

            pumpFor (60);
            return pumpUntil (idle);
        }

        /** A text layer added over the card, its first render done. */
        HolidayTextLayer* addText (int style)
        {
            panel().selectLayer (card(), false);
            auto* layer = addTextLayerWithStyle (style);

            if (layer != nullptr)
                finishRenders();

            return layer;
        }

        void typeKeys (const juce::String& text, int gapMilliseconds)
        {
            for (auto character : text)
            {
                pressKey (juce::KeyPress ((int) character, juce::ModifierKeys(), character));
                pumpFor (gapMilliseconds);
            }
        }

        /** The text layer the stack holds now (undo rebuilds the layers). */
        HolidayTextLayer* textLayer()
        {
            for (auto* layer : stack().layers)
                if (auto* text = dynamic_cast<HolidayTextLayer*> (layer))
                    return text;

            return nullptr;
        }

        LayerManager& stack()                               { return *appComponent().layerManager; }
        LayerController& panel()                            { return *appComponent().layerController; }
        Layer* card()                                       { return stack().layers[1]; }
    };

    //==============================================================================
    TEST_F (HolidayTextLayerTest, AStyleGivesATextLayerCentredAboveTheSelectionWithItsWordsSelected)
    {
        EXPECT_EQ (addTextLayerWithStyle (0), nullptr) << "no picture";
        openPhoto();

        const int style = firstStyleWithSampleWords();
        ASSERT_GE (style, 0);
        panel().selectLayer (card(), false);
        ASSERT_TRUE (finishRenders());
        const int rendersBefore = product().rendersCompleted;

        auto* layer = addTextLayerWithStyle (style);
        ASSERT_NE (layer, nullptr);
        EXPECT_EQ (stack().layers.indexOf (layer), 2);
        EXPECT_EQ (layer->name, "Text");
        EXPECT_TRUE (layer->isSelected());
        EXPECT_FALSE (layer->renderShadows);

        auto* item = layer->getTextItem();
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->spec.text, QuilTextArt::getBuiltInStyleSampleText (style));
        const auto origin = item->textToCanvas ({ 0.0f, 0.0f });
        EXPECT_NEAR (origin.x, 1401.0f / 2.0f, 0.01f);
        EXPECT_NEAR (origin.y, 500.0f, 0.01f);
        EXPECT_LE (item->scale.x, 1401.0f * 0.62f + 0.01f);
        EXPECT_LE (item->scale.y, 450.0f + 0.01f);
        EXPECT_GT (item->scale.x, 100.0f);

        ASSERT_NE (layer->textPanel, nullptr);
        auto* words = layer->textPanel->words;
        EXPECT_TRUE (words->hasKeyboardFocus (false)) << "typing replaces the sample words";
        EXPECT_EQ (words->getHighlightedRegion(), juce::Range<int> (0, words->getTotalNumChars()));
        EXPECT_EQ (words->getText(), item->spec.text);

        ASSERT_TRUE (finishRenders());
        EXPECT_EQ (product().rendersCompleted - rendersBefore, 1);
        EXPECT_NE (layer->outputImage, nullptr);

        // A style without words of its own keeps the default greeting.
        auto* plain = addText (0);
        ASSERT_NE (plain, nullptr);
        EXPECT_EQ (plain->getTextItem()->spec.text, "Happy Holidays");

        // Nothing during a render; after it, the click adds.
        const int layers = stack().layers.size();
        appComponent().renderNow();
        ASSERT_TRUE (appComponent().isRendering());
        EXPECT_EQ (addTextLayerWithStyle (style), nullptr);
        EXPECT_EQ (stack().layers.size(), layers);
        ASSERT_TRUE (finishRenders());
        EXPECT_NE (addTextLayerWithStyle (style), nullptr);
        EXPECT_EQ (stack().layers.size(), layers + 1);
    }

    TEST_F (HolidayTextLayerTest, TypedLettersBecomeOneUndoStateAndOneRenderAfterThePause)
    {
        openPhoto();
        auto* layer = addText (firstStyleWithSampleWords());
        ASSERT_NE (layer, nullptr);
        auto* item = layer->getTextItem();
        product().resetUndoStore();
        const int rendersBefore = product().rendersCompleted;

        layer->focusTextEditor();
        // Back to back, so no pause falls between them however busy the machine is.
        typeKeys ("Noel!", 0);
        ASSERT_TRUE (pumpUntil ([&] { return item->spec.text == "Noel!"; })) << "typing replaced the sample words";

        ASSERT_TRUE (pumpUntil ([&] { return item->renderSpec.text == "Noel!"; }));
        ASSERT_TRUE (finishRenders());
        pumpFor (400);

        EXPECT_EQ (product().undoStore.getCurrent(), 0) << "exactly one undo state";
        EXPECT_EQ (product().rendersCompleted - rendersBefore, 1);
        canvaslooks::keepForLooking (paintToImage (window()), "glintwood_text_layer_typed.png");
    }

    TEST_F (HolidayTextLayerTest, AWaitingEditIsKeptWhenTheFocusMovesOrAnotherLayerIsSelected)
    {
        openPhoto();
        auto* layer = addText (firstStyleWithSampleWords());
        ASSERT_NE (layer, nullptr);
        auto* item = layer->getTextItem();

        // A click into the ribbon field (the page scrolled to it) while the letter waits for the pause commits
        // it. The words field tells of the letter on a later turn of the message loop, and the pause starts
        // then; the field tells of its focus loss on a later turn of the loop too. The pause is made longer
        // than any stall of a busy machine, so the letter is still waiting when the click comes.
        auto* ribbon = layer->textPanel->ribbonField;
        layer->textPanel->typingCommitDelay = 10 * 60 * 1000;

        if (auto* view = ribbon->findParentComponentOfClass<juce::Viewport>())
            view->setViewPosition (0, view->getViewedComponent()->getLocalPoint (ribbon, juce::Point<int>()).y - 40);

        layer->focusTextEditor();
        pressKey (juce::KeyPress ('A', juce::ModifierKeys(), 'A'));
        ASSERT_TRUE (pumpUntil ([&] { return item->spec.text == "A" && layer->textPanel->hasPendingCommit(); }));
        ASSERT_NE (item->renderSpec.text, "A");
        clickAt (*ribbon, { 20.0f, 10.0f });
        EXPECT_TRUE (ribbon->hasKeyboardFocus (false));
        EXPECT_TRUE (pumpUntil ([&] { return item->renderSpec.text == "A" && ! layer->textPanel->hasPendingCommit(); }));
        ASSERT_TRUE (finishRenders());

        // Selecting the card while a letter waits keeps the letter.
        layer->textPanel->typingCommitDelay = 10 * 60 * 1000;
        layer->focusTextEditor();
        pressKey (juce::KeyPress ('B', juce::ModifierKeys(), 'B'));
        ASSERT_TRUE (pumpUntil ([&] { return item->spec.text == "B" && layer->textPanel->hasPendingCommit(); }));
        product().resetUndoStore();
        panel().selectLayer (card(), false);
        EXPECT_EQ (layer->textPanel, nullptr);
        EXPECT_EQ (item->renderSpec.text, "B");
        EXPECT_GE (product().undoStore.getCurrent(), 0) << "recorded";
        ASSERT_TRUE (finishRenders());
    }

    TEST_F (HolidayTextLayerTest, TheUndoButtonRightAfterALetterTakesBackExactlyThatLetter)
    {
        openPhoto();
        ASSERT_NE (addText (firstStyleWithSampleWords()), nullptr);
        textLayer()->focusTextEditor();
        typeKeys ("Joy", 0);
        ASSERT_TRUE (pumpUntil ([this] { return textLayer()->getTextItem()->renderSpec.text == "Joy"; }));
        ASSERT_TRUE (finishRenders());

        // Ctrl+Z inside the words field is the field's own undo: the card's history does not move.
        textLayer()->focusTextEditor();
        textLayer()->textPanel->words->moveCaretToEnd();
        const int historyBefore = product().undoStore.getCurrent();
        typeKeys ("s", 10);
        pressKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0));
        EXPECT_EQ (textLayer()->textPanel->words->getText(), "Joy");
        EXPECT_EQ (product().undoStore.getCurrent(), historyBefore);
        ASSERT_TRUE (pumpUntil ([this] { return ! textLayer()->textPanel->hasPendingCommit(); }));
        ASSERT_TRUE (finishRenders());

        // A letter, then the top bar's undo within the pause: exactly that letter goes, and redo brings it.
        textLayer()->focusTextEditor();
        textLayer()->textPanel->words->moveCaretToEnd();
        typeKeys ("!", 0);
        pumpFor (30);
        ASSERT_EQ (textLayer()->getTextItem()->spec.text, "Joy!");
        ASSERT_NE (product().undoButton, nullptr);
        clickAt (*product().undoButton, product().undoButton->getLocalBounds().getCentre().toFloat());
        ASSERT_TRUE (finishRenders());
        pumpFor (400);

        ASSERT_NE (textLayer(), nullptr);
        EXPECT_EQ (textLayer()->getTextItem()->spec.text, "Joy");

        clickAt (*product().redoButton, product().redoButton->getLocalBounds().getCentre().toFloat());
        ASSERT_TRUE (finishRenders());
        ASSERT_NE (textLayer(), nullptr);
        EXPECT_EQ (textLayer()->getTextItem()->spec.text, "Joy!");
    }

    TEST_F (HolidayTextLayerTest, APresetChosenRightAfterALetterKeepsThatLetterAsAStepOfItsOwn)
    {
        openPhoto();
        ASSERT_NE (addText (firstStyleWithSampleWords()), nullptr);
        textLayer()->focusTextEditor();
        typeKeys ("Joy", 0);
        ASSERT_TRUE (pumpUntil ([this] { return textLayer()->getTextItem()->renderSpec.text == "Joy"; }));
        ASSERT_TRUE (pumpUntil ([this] { return ! textLayer()->textPanel->hasPendingCommit(); }));
        ASSERT_TRUE (finishRenders());

        juce::Array<juce::File> presets;
        dataFolder().getDataHome().getChildFile ("Quil Glintwood/EffectPresets")
                    .findChildFiles (presets, juce::File::findFiles, true, "*.pre");
        ASSERT_FALSE (presets.isEmpty()) << "the stock presets are installed at start";

        // A letter, then a preset chosen within the pause: the letter is committed before the stack goes.
        const int historyBefore = product().undoStore.getCurrent();
        textLayer()->focusTextEditor();
        textLayer()->textPanel->words->moveCaretToEnd();
        typeKeys ("!", 0);
        ASSERT_TRUE (pumpUntil ([this] { return textLayer()->textPanel->hasPendingCommit(); }));
        product().presetChosen (presets.getFirst().getFullPathName());

        ASSERT_TRUE (pumpUntil ([this, historyBefore] { return product().undoStore.getCurrent() >= historyBefore + 2; }));
        ASSERT_TRUE (finishRenders());
        pumpFor (400);
        EXPECT_EQ (product().undoStore.getCurrent(), historyBefore + 2) << "the letter, then the preset; nothing later";

        clickAt (*product().undoButton, product().undoButton->getLocalBounds().getCentre().toFloat());
        ASSERT_TRUE (finishRenders());
        ASSERT_NE (textLayer(), nullptr);
        EXPECT_EQ (textLayer()->getTextItem()->spec.text, "Joy!");

        clickAt (*product().undoButton, product().undoButton->getLocalBounds().getCentre().toFloat());
        ASSERT_TRUE (finishRenders());
        ASSERT_NE (textLayer(), nullptr);
        EXPECT_EQ (textLayer()->getTextItem()->spec.text, "Joy");
    }

    TEST_F (HolidayTextLayerTest, ThePageIsTheTextPanelOverTheShadowControlsAndEditsTheLayer)
    {
        openPhoto();
        auto* layer = addText (firstStyleWithSampleWords());
        ASSERT_NE (layer, nullptr);

        EXPECT_EQ (layer->getDisplayName(), "Text");
        EXPECT_TRUE (layer->panelsScrollVertically());
        EXPECT_EQ (layer->initialPanelIndex, 0);
        ASSERT_EQ (layer->panels.size(), 1);
        auto* page = layer->panels.getFirst();
        EXPECT_EQ (page->getName(), "Text");
        ASSERT_NE (page->tabButton.getComponent(), nullptr);
        EXPECT_EQ (page->tabButton->getWidth(), 24);
        EXPECT_EQ (page->tabButton->getHeight(), 24);

        ASSERT_NE (layer->textPanel, nullptr);
        ASSERT_NE (layer->shadowControls, nullptr);
        EXPECT_TRUE (page->isParentOf (layer->textPanel));
        EXPECT_EQ (layer->textPanel->getHeight(), QuilTextArtPanel::heightWithLift);
        EXPECT_NE (namedChild (*layer->textPanel, "holidayTextPaperDepth"), nullptr) << "the Lift slider is shown";
        EXPECT_GE (layer->shadowControls->getY(), layer->textPanel->getBottom());

        // The shadow style turns the layer's shadow on, with one render and an undo state.
        product().resetUndoStore();
        auto* style = layer->shadowControls->shadowStyle;
        style->setSelectedIndex (3);
        style->selectedIndex = 3;
        layer->controlChanged (style);
        EXPECT_TRUE (layer->renderShadows);
        EXPECT_EQ (layer->shadowDirection, 2);
        EXPECT_EQ (product().undoStore.getCurrent(), 0);
        ASSERT_TRUE (finishRenders());

        // A menu of the panel commits at once through the layer.
        auto* shape = dynamic_cast<SxComboBox*> (namedChild (*layer->textPanel, "holidayTextShape"));
        ASSERT_NE (shape, nullptr);
        shape->setSelectedId (2, juce::sendNotificationSync);
        EXPECT_EQ (layer->getTextItem()->renderSpec.shape, 1);
        EXPECT_EQ (product().undoStore.getCurrent(), 1);
        ASSERT_TRUE (finishRenders());

        auto shot = paintToImage (*layer->textPanel);
        canvaslooks::keepForLooking (shot, "glintwood_text_panel.png");
        canvaslooks::keepForLooking (paintToImage (window()), "glintwood_text_layer_page.png");
    }

    TEST_F (HolidayTextLayerTest, ASavedTextLayerLoadsBackAsItWasAndKeepsItsPlaceWithAMissingFont)
    {
        openPhoto();
        auto* layer = addText (firstStyleWithSampleWords());
        ASSERT_NE (layer, nullptr);
        auto* item = layer->getTextItem();
        item->center.x += 40.0f;
        item->updateCorners();

        SxPropertySet saved;
        PropertySetFlags flags;
        layer->saveToPropertySet (saved, &flags);

        std::unique_ptr<Layer> made (Layer::createFromClassName ("HolidayTextLayer"));
        auto* loaded = dynamic_cast<HolidayTextLayer*> (made.get());
        ASSERT_NE (loaded, nullptr);
        EXPECT_TRUE (loaded->items.empty()) << "the prototype makes an empty layer";
        EXPECT_EQ (loaded->getTextSpec(), nullptr);
        loaded->setLayerCallback (&appComponent());
        loaded->loadFromPropertySet (saved, &flags);

        auto* back = loaded->getTextItem();
        ASSERT_NE (back, nullptr);
        EXPECT_EQ (back->spec, item->spec);
        EXPECT_EQ (back->textBounds, item->textBounds);
        EXPECT_NEAR (back->center.x, item->center.x, 0.01f);
        EXPECT_NEAR (back->center.y, item->center.y, 0.01f);
        EXPECT_NEAR (back->scale.x, item->scale.x, 0.01f);
        EXPECT_NEAR (back->scale.y, item->scale.y, 0.01f);
        EXPECT_EQ (loaded->name, "Text");

        // The same text in a family this machine lacks: laid out in its stand-in, at the saved scale and
        // with its origin where it was.
        auto missing = saved;
        missing.setString ("textFont", "Nowhere Display");
        missing.setInt ("textFontKind", 3);
        HolidayTextLayer other;
        other.loadFromPropertySet (missing, &flags);
        auto* moved = other.getTextItem();
        ASSERT_NE (moved, nullptr);
        EXPECT_EQ (moved->spec.font, "Nowhere Display");
        const auto savedOrigin = item->textToCanvas ({ 0.0f, 0.0f });
        const auto loadedOrigin = moved->textToCanvas ({ 0.0f, 0.0f });
        EXPECT_NEAR (loadedOrigin.x, savedOrigin.x, 0.5f);
        EXPECT_NEAR (loadedOrigin.y, savedOrigin.y, 0.5f);
        EXPECT_NEAR (moved->scale.x / moved->textBounds.getWidth(), item->scale.x / item->textBounds.getWidth(), 0.001f);
        EXPECT_NEAR (moved->scale.y / moved->textBounds.getHeight(), item->scale.y / item->textBounds.getHeight(), 0.001f);

        // clone gives an empty text layer.
        std::unique_ptr<Layer> copy (layer->clone());
        ASSERT_NE (dynamic_cast<HolidayTextLayer*> (copy.get()), nullptr);
        EXPECT_TRUE (static_cast<HolidayTextLayer*> (copy.get())->items.empty());
    }

    TEST_F (HolidayTextLayerTest, ATextLayerWithoutItsItemShowsAPanelThatIgnoresEveryControl)
    {
        openPhoto();
        auto* empty = new HolidayTextLayer();
        empty->setLayerManager (appComponent().layerManager);
        empty->setLayerCallback (&appComponent());
        empty->name = "Text";
        ASSERT_NE (panel().addLayerRow (empty, -1), nullptr);
        ASSERT_TRUE (finishRenders());
        ASSERT_NE (empty->textPanel, nullptr);
        product().resetUndoStore();

        auto& textPanel = *empty->textPanel;
        textPanel.words->setText ("ignored", true);
        pumpFor (350);

        for (auto* c : textPanel.getChildren())
            if (auto* box = dynamic_cast<juce::ComboBox*> (c))
                box->setSelectedId (2, juce::sendNotificationSync);

        textPanel.segmentSelected (2, textPanel.alignmentSegments);
        textPanel.update();
        empty->refreshTextItem();

        EXPECT_EQ (product().undoStore.getCurrent(), -1) << "nothing was told";
        EXPECT_FALSE (textPanel.hasPendingCommit());
        EXPECT_TRUE (empty->items.empty());
        empty->focusTextEditor();
    }
}
