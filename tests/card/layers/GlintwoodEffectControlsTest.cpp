// The card and artwork layers' page: what each control edits, that every change is one undo state and
// one render, the shadow style, the object buttons, the snow and paper choices, the pages themselves,
// the teardown, and the render gate a colour report passes.

#include "card/mats/HolidayMatPanel.h"
#include "card/panels/BackgroundMainUI.h"
#include "card/panels/HolidayShadowControls.h"
#include "card/panels/Holiday_Main_Tab.h"
#include "card/panels/Holiday_Object_Tab.h"
#include "tests/card/layers/CardLayerTestSupport.h"
#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"
#include "tests/support/MessagePump.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/base/SxLayoutController.h"
#include "toolkit/controls/GenericImageList.h"
#include "toolkit/controls/SegmentController.h"
#include "toolkit/controls/SxColorSelector.h"
#include "toolkit/controls/SxComboBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxLabelSegmentController.h"
#include "toolkit/controls/SxLabelSlider.h"
#include "toolkit/controls/SxLabelSliderPro.h"
#include "toolkit/controls/SxLabelTwoSliders.h"
#include "toolkit/controls/SxMainTabComponent.h"
#include "toolkit/controls/SxSegmentButton.h"
#include "toolkit/controls/SxTabSegmentButton.h"
#include "tools/SxFunStuffPlacementTool.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{
    /** Counts its refreshes. */
    template <typename Base>
    class Counting : public Base
    {
    public:
        // Counts the call before handing on to Base, so the page is still refreshed as usual.
        // Because the method is virtual, refreshes the layer starts itself are counted as well as
        // the tests' direct calls.
        void updateControls() override
        {
            ++refreshes;
            Base::updateControls();
        }

        // Set back to 0 by resetCounts. Tests ask for at least 1 after an edit, since an edit may
        // refresh more than once, and for exactly 0 where the page must be left alone.
        int refreshes = 0;
    };

    using CountingCard = Counting<GlintwoodEffect>;
    using CountingArtwork = Counting<HolidayArtworkLayer>;

    /** The fields the card page binds, one text each. */
    std::map<juce::String, juce::String> boundFields (GlintwoodEffect& e)
    {
        // Everything becomes text so that floats, flags, names and the colour can be compared in
        // one map. The colour always starts with "opaque" and gains " see-through" when its alpha
        // is not 255, so red 10, green 20, blue 30 reads "opaque 10 20 30" only with full alpha.
        return {
            { "paperStrength", juce::String (e.paperStrength) },
            { "toneColorStrength", juce::String (e.toneColorStrength) },
            { "saturationStrength", juce::String (e.saturationStrength) },
            { "contrastStrength", juce::String (e.contrastStrength) },
            { "toneColor", "opaque " + juce::String (getSxPixelRed (e.toneColor)) + " " + juce::String (getSxPixelGreen (e.toneColor))
                             + " " + juce::String (getSxPixelBlue (e.toneColor)) + (getSxPixelAlpha (e.toneColor) == 255 ? "" : " see-through") },
            { "snowStrength", juce::String (e.snowStrength) },
            { "shadowOpacity", juce::String (e.shadowOpacity) },
            { "shadowSoftness", juce::String (e.shadowSoftness) },
            { "shadowDistance", juce::String (e.shadowDistance) },
            { "snowFileName", e.snowFileName },
            { "backgroundPaper", e.backgroundPaper },
            { "renderShadows", juce::String ((int) e.renderShadows) },
            { "shadowDirection", juce::String (e.shadowDirection) },
        };
    }

    /** The names of the fields that differ. */
    juce::StringArray changedFields (const std::map<juce::String, juce::String>& before,
                                     const std::map<juce::String, juce::String>& after)
    {
        juce::StringArray changed;

        // Both maps must hold the same keys, because at() throws on a key it does not find. Two
        // results of boundFields always do. The names come out in the map's key order, not in the
        // order the fields changed.
        for (const auto& [name, value] : before)
            if (after.at (name) != value)
                changed.add (name);

        return changed;
    }

    /** A card and an artwork layer in a stack whose renders are counted, with the test application as their
        LayerCallback (it counts undo states) and a working picture.
    */
    class CardControlsTest : public testing::Test
    {
    public:
        CardControlsTest()
        {
            // The working picture has to exist before a test calls addLayer, which passes
            // app.workingImage on to the new layer.
            app.setWorkingPicture (160, 120);
            stack.callback = &renders;
        }

        ~CardControlsTest() override
        {
            // Runs before the members are destroyed, so a page that still reports something while
            // it is torn down, such as a held-back mat colour, finds app and renders alive. Some
            // tests have already destroyed their page, so a second destroyControls on the same
            // layer must do no harm.
            for (auto* layer : stack.getLayers())
                layer->destroyControls();
        }

        template <typename LayerType>
        LayerType& addLayer()
        {
            // The layer is handed to the stack and not deleted here, so the returned reference is
            // good for as long as the stack keeps it. The manager and the callback are set before
            // the layer hears of the working picture, so both are in place for anything it does
            // then.
            auto* layer = new LayerType();
            stack.addLayer (layer);
            layer->setLayerManager (&stack);
            layer->setLayerCallback (&app);
            layer->workingImageChanged (app.workingImage, false);
            return *layer;
        }

        /** A card layer with its page built and every bound field at a known value. */
        CountingCard& builtCard()
        {
            // The fields are set before buildControls, so the sliders start from them. The start
            // value 0.5 differs from the 0.83 and 0.2 the tests set, and the colour 70, 30, 0 from
            // 10, 20, 30, so those edits are real changes and not repeats of the current value.
            auto& card = addLayer<CountingCard>();
            card.paperStrength = card.toneColorStrength = card.saturationStrength = card.contrastStrength = 0.5f;
            card.snowStrength = card.shadowOpacity = card.shadowSoftness = card.shadowDistance = 0.5f;
            card.toneColor = makeSxPixel (255, 70, 30, 0);
            card.buildControls();
            // Comes after the build, so that refreshes, undo states or renders caused by building
            // the page are not counted against the edit under test.
            resetCounts (card);
            return card;
        }

        template <typename LayerType>
        void resetCounts (LayerType& layer)
        {
            // LayerType needs a refreshes member, so this takes the Counting layers and not a
            // plain HolidayArtworkLayer. Undo states and renders are shared by the whole stack,
            // while refreshes are cleared for this one layer.
            app.undoStates = 0;
            renders.renders = renders.wholePictureRenders = 0;
            layer.refreshes = 0;
        }

        void expectOneUndoAndOneRender()
        {
            // The counters run on from the last resetCounts, so a test must reset them before each
            // edit it checks. The single render must also be the one counted as a whole-picture
            // render.
            EXPECT_EQ (app.undoStates, 1);
            EXPECT_EQ (renders.renders, 1);
            EXPECT_EQ (renders.wholePictureRenders, 1);
        }

        void expectNoUndoAndNoRender()
        {
            EXPECT_EQ (app.undoStates, 0);
            EXPECT_EQ (renders.renders, 0);
        }

        // The order matters: members are destroyed from the last to the first, so the stack goes
        // while the application and the render counter it reports to are still there, and the data
        // folder outlives them all.
        TempDataFolder data;
        CardTestAppComponent app;
        RenderRecorder renders;
        LayerManager stack;
    };

    void setSlider (juce::Slider* slider, double value)
    {
        // The synchronous notification calls the listeners before setValue returns, so a test can
        // check the result on the next line without running the message loop. A value equal to the
        // slider's current one reports nothing.
        slider->setValue (value, juce::sendNotificationSync);
    }

    //==============================================================================
    TEST_F (CardControlsTest, EachBoundControlWritesItsFieldWithOneUndoStateAndOneRender)
    {
        // One edit and its expected outcome: control is just the label in a failure message, field
        // is a key of boundFields, and value is the text that map must hold afterwards.
        struct Row
        {
            const char* control;
            const char* field;
            const char* value;
            // Takes the layer and looks its controls up when called, because a new card with a new
            // page is built for every row.
            std::function<void (GlintwoodEffect&)> change;
        };

        const Row rows[] = {
            { "Paper Texture", "paperStrength", "0.83",
              [] (GlintwoodEffect& e) { setSlider (e.mainTab->textureTint->slider, 0.83); } },
            { "Image Tint", "toneColorStrength", "0.83",
              [] (GlintwoodEffect& e) { setSlider (e.mainTab->textureTint->secondSlider, 0.83); } },
            { "Saturation", "saturationStrength", "0.83",
              [] (GlintwoodEffect& e) { setSlider (e.mainTab->saturationExposure->slider, 0.83); } },
            { "Exposure", "contrastStrength", "0.83",
              [] (GlintwoodEffect& e) { setSlider (e.mainTab->saturationExposure->secondSlider, 0.83); } },
            { "tint picker", "toneColor", "opaque 10 20 30", [] (GlintwoodEffect& e)
              {
                  // The selector reports a colour change through a posted message.
                  // dispatchPendingMessages delivers it at once; without it the field would still
                  // hold the old colour when the row is checked.
                  auto& selector = *e.mainTab->imageTintColorPicker->selector;
                  selector.setCurrentColour (juce::Colour (10, 20, 30), juce::sendNotification);
                  selector.dispatchPendingMessages();
              } },
            { "snow slider", "snowStrength", "0.83",
              [] (GlintwoodEffect& e) { setSlider (e.mainTab->snowStrengthSlider->slider, 0.83); } },
            { "shadowOpacity", "shadowOpacity", "0.83", [] (GlintwoodEffect& e)
              {
                  // This row gets a value change and then the end of a drag. The two together must
                  // still come to one undo state and one render, so handling both in full would
                  // fail the row.
                  auto& row = *e.shadowControls->shadowOpacity;
                  setSlider (row.slider, 0.83);
                  row.sliderDragEnded (row.slider);
              } },
            { "Softness", "shadowSoftness", "0.83",
              [] (GlintwoodEffect& e) { setSlider (e.shadowControls->shadowSoftnessDistance->slider, 0.83); } },
            { "Distance", "shadowDistance", "0.83",
              [] (GlintwoodEffect& e) { setSlider (e.shadowControls->shadowSoftnessDistance->secondSlider, 0.83); } },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.control);
            // Every row adds another card to the same stack. The earlier cards stay in it, but
            // builtCard clears the shared counters, so their edits do not leak into this row's
            // counts.
            auto& card = builtCard();
            const auto before = boundFields (card);

            row.change (card);

            const auto after = boundFields (card);
            // Compares the whole set of fields, so a control that also wrote a second field fails
            // here even if its own field is right.
            EXPECT_EQ (changedFields (before, after), juce::StringArray (row.field));
            EXPECT_EQ (after.at (row.field), row.value);
            expectOneUndoAndOneRender();
            EXPECT_GE (card.refreshes, 1);

            // The layer stays in the stack for the remaining rows, but without a page.
            card.destroyControls();
        }
    }

    TEST_F (CardControlsTest, ShadowStyleMapsToRenderShadowsAndDirection)
    {
        // Shadows start switched off and the page is refreshed to show it, so the first step,
        // "Centered", is a real change.
        auto& card = builtCard();
        card.renderShadows = false;
        card.updateControls();
        auto& segments = *card.shadowControls->shadowStyle->segmentController;

        // direction is what the card must store after the click, and shown is the segment the page
        // must then report.
        struct Step { const char* segment; int index; bool renderShadows; int direction; int shown; };
        // A segment other than "Off" stores its index less one as the direction, so "Down Right"
        // at index 3 stores 2. "Off" clears renderShadows and keeps the direction: after "Down" it
        // stays 1, after "Down Right" it stays 2.
        const Step steps[] = {
            { "Centered",   1, true,  0, 1 },
            { "Down",       2, true,  1, 2 },
            { "Off",        0, false, 1, 0 },
            { "Down Right", 3, true,  2, 3 },
            { "Off",        0, false, 2, 0 },
        };

        for (const auto& step : steps)
        {
            SCOPED_TRACE (step.segment);
            resetCounts (card);
            // The steps address the segments by index. If the labels were reordered, the test
            // stops here instead of clicking a different style.
            ASSERT_EQ (segments.labels[step.index], step.segment);

            segments.buttonClicked (segments.segmentButtons[step.index]);

            EXPECT_EQ (card.renderShadows, step.renderShadows);
            EXPECT_EQ (card.shadowDirection, step.direction);
            EXPECT_EQ (card.shadowControls->getShadowMode(), step.shown);
            expectOneUndoAndOneRender();
        }

        struct Shown { bool renderShadows; int direction; int mode; };
        // The way back from the fields to the page: the mode is 0 while shadows are off, whatever
        // the direction, and direction + 1 otherwise. So off with direction 2 shows 0, and on with
        // direction 2 shows 3.
        const Shown shown[] = { { false, 2, 0 }, { true, 2, 3 }, { true, 0, 1 }, { false, 0, 0 }, { true, 1, 2 } };

        for (const auto& s : shown)
        {
            SCOPED_TRACE (juce::String ((int) s.renderShadows) + " " + juce::String (s.direction));
            // The fields are written behind the page's back, so the page can know of them only
            // through updateControls.
            card.renderShadows = s.renderShadows;
            card.shadowDirection = s.direction;
            card.updateControls();
            EXPECT_EQ (card.shadowControls->getShadowMode(), s.mode);
        }

        // A new page shows the stored style from the start.
        card.renderShadows = false;
        // A direction is stored while shadows are off, so the new page must go by renderShadows
        // and show "Off", with the opacity slider disabled.
        card.shadowDirection = 2;
        card.buildControls();
        EXPECT_EQ (card.shadowControls->getShadowMode(), 0);
        EXPECT_FALSE (card.shadowControls->shadowOpacity->slider->isEnabled());
    }

    //==============================================================================
    TEST_F (CardControlsTest, ObjectTabFlipsReordersAndIgnoresStrangers)
    {
        auto& artwork = addLayer<CountingArtwork>();
        artwork.selected = true;
        auto* item = addPlacedItem (artwork, "Shapes/Stars/star.png", 80.0f, 60.0f, 40.0f, 30.0f);
        // A red picture, 4 by 2, with one white pixel in its top left corner. Mirroring sends
        // column x to 3 - x, so the white pixel must turn up at (3, 0), which shows that the
        // pixels were flipped and not just the flag.
        item->image = new SxImageRgbaBytes (4, 2);
        item->image->fill (makeSxPixel (255, 0, 0, 0));
        item->image->setPixel (makeSxPixel (255, 255, 255, 255), 0, 0);
        artwork.buildControls();
        auto& tab = *artwork.objectTab;

        resetCounts (artwork);
        tab.buttonClicked (tab.flipHButton);
        EXPECT_TRUE (item->flipHorizontal);
        EXPECT_FALSE (item->flipVertical);
        EXPECT_EQ (item->image->getPixel (3, 0), makeSxPixel (255, 255, 255, 255)) << "the picture is mirrored";
        EXPECT_GE (artwork.refreshes, 1);
        expectOneUndoAndOneRender();

        resetCounts (artwork);
        tab.buttonClicked (tab.flipVButton);
        EXPECT_TRUE (item->flipVertical);
        expectOneUndoAndOneRender();

        // The reorder renders through the application and records its own undo state; no refresh.
        resetCounts (artwork);
        artwork.controlChanged (tab.bringToFrontButton);
        EXPECT_EQ (app.undoStates, 1);
        EXPECT_EQ (renders.renders, 0);
        EXPECT_EQ (artwork.refreshes, 0);

        resetCounts (artwork);
        // A button the tab does not know must fall through without an undo state, a render or a
        // refresh. The reorder buttons are checked afterwards: they stay hidden although their
        // reports are still acted on.
        SxImageButton unnamed;
        tab.buttonClicked (&unnamed);
        expectNoUndoAndNoRender();
        EXPECT_EQ (artwork.refreshes, 0);
        EXPECT_FALSE (tab.bringToFrontButton->isVisible());
        EXPECT_FALSE (tab.sendToBackButton->isVisible());
    }

    TEST_F (CardControlsTest, TheArtworkPageHoldsOnlyTheFlipsAndTheShadowControls)
    {
        auto& artwork = addLayer<HolidayArtworkLayer>();
        artwork.buildControls();

        ASSERT_EQ (artwork.panels.size(), 1);
        auto& page = *artwork.panels.getFirst();
        EXPECT_EQ (page.getName(), "Artwork");
        EXPECT_EQ (page.title, "Artwork");
        ASSERT_NE (page.tabButton.getComponent(), nullptr);
        EXPECT_TRUE (page.tabButton->normalImage.isValid());
        EXPECT_FALSE (page.scrollingEnabled);
        // Compares the order too, since the layout controller's list decides how the panels follow
        // one another. The artwork page has no main tab, so that pointer must stay null.
        EXPECT_EQ (page.getLayoutController()->controls,
                   juce::Array<juce::Component*> ({ artwork.objectTab, artwork.shadowControls }));
        EXPECT_EQ (artwork.mainTab, nullptr);

        const auto& tab = *artwork.objectTab;
        EXPECT_TRUE (tab.flipHButton->isVisible());
        EXPECT_TRUE (tab.flipVButton->isVisible());

        // A refresh and a button report are both run first, because either could make the reorder
        // buttons visible again.
        artwork.updateControls();
        artwork.controlChanged (tab.flipHButton);

        for (auto* hidden : { tab.bringToFrontButton, tab.sendToBackButton })
        {
            // isShowing also depends on the parents being on screen, so it may be false for other
            // reasons. The component's own visible flag is therefore checked by itself.
            EXPECT_FALSE (hidden->isVisible());
            EXPECT_FALSE (hidden->isShowing());
        }
    }

    //==============================================================================
    class CardSnowListTest : public CardControlsTest
    {
    public:
        CardSnowListTest()
            : fixture (1, ContentArchiveFormat::scrambleByte)
        {
            // One clear picture serves for all the entries, as these tests look at names and
            // positions and not at what the pictures show.
            const auto picture = ContentArchiveFixture::encodePng (juce::Image (juce::Image::ARGB, 8, 8, true));
            fixture.addCategory ("SnowContent", { { "1.png", picture }, { "2.png", picture } });
            // Both thumbnail lists are one entry longer than their pictures: "3.png" has no snow
            // picture and "08.png" no paper. Index 2 can thus be chosen in the page's list
            // although nothing stands behind it.
            fixture.addCategory ("Thumbnail_Snow", { { "1.png", picture }, { "2.png", picture }, { "3.png", picture } });
            fixture.addCategory ("Glintwood_Papers", { { "01_t.png", picture }, { "07.png", picture } });
            fixture.addCategory ("Thumbnail_Glintwood_Papers", { { "01_t.png", picture }, { "07.png", picture },
                                                                 { "08.png", picture } });
            archive = std::make_unique<ContentArchive> (memorySource (fixture.build (true)));
            // The override has to be in place before a test builds its page, because the page's
            // lists are filled from the archive current at that time.
            scope = std::make_unique<ScopedContentArchiveOverride> (*archive);
        }

        // The scope is declared after the archive it refers to, so it is taken down first and
        // never points at a destroyed archive.
        ContentArchiveFixture fixture;
        std::unique_ptr<ContentArchive> archive;
        std::unique_ptr<ScopedContentArchiveOverride> scope;
    };

    TEST_F (CardSnowListTest, AChosenSnowPictureIsStoredByNameAndAnIndexPastTheEndChangesNothing)
    {
        auto& card = builtCard();
        // Starts on the second picture, so that choosing index 0 is a change. The name is stored
        // without its ".png".
        card.snowFileName = "2";
        auto* list = card.mainTab->snowImageList;

        card.imageListItemChosen (list, 0);
        EXPECT_EQ (card.snowFileName, "1") << "the item stored as 1.png";
        expectOneUndoAndOneRender();

        // Index 2 has a thumbnail but no picture, 3 is past both lists, and -1 is no item at all.
        // All three must leave the stored name alone.
        for (const int index : { 2, 3, -1 })
        {
            SCOPED_TRACE (index);
            resetCounts (card);
            card.imageListItemChosen (list, index);
            EXPECT_EQ (card.snowFileName, "1");
            expectNoUndoAndNoRender();
        }

        // The reverse direction: a name put into the field is looked up again on a refresh, and
        // "2" is the item at index 1.
        card.snowFileName = "2";
        card.updateControls();
        EXPECT_EQ (list->selectedIndex, 1);
    }

    TEST_F (CardSnowListTest, AChosenBackgroundPaperIsCheckedAgainstThePapers)
    {
        auto& card = builtCard();
        // This list is not part of the card's page. The handler goes by the component's name, so
        // setting the name is enough to reach the paper branch.
        GenericImageList list (false, false, {}, false);
        list.setName ("backgroundPaperImageList");

        card.imageListItemChosen (&list, 1);
        EXPECT_EQ (card.backgroundPaper, "07");
        expectOneUndoAndOneRender();

        resetCounts (card);
        // The third thumbnail, "08", has no paper of that name, so the earlier choice "07" stays.
        card.imageListItemChosen (&list, 2);
        EXPECT_EQ (card.backgroundPaper, "07");
        expectNoUndoAndNoRender();
    }

    //==============================================================================
    TEST_F (CardControlsTest, TheScenePageIsCaptionedStackedAndShownFirst)
    {
        auto* caption = new SxLabel ("effectTitleLabel", "ADJUST : Background");
        app.addAndMakeVisible (caption);
        app.effectTitleLabel = caption;

        auto& card = addLayer<GlintwoodEffect>();
        // An index beyond the single page the card builds. buildControls must put it back to 0.
        card.initialPanelIndex = 2;
        card.buildControls();

        EXPECT_EQ (caption->getText(), "ADJUST");
        EXPECT_EQ (getLayoutExpression (*caption), "2, 3, left + 60, top + 23");
        EXPECT_EQ (card.initialPanelIndex, 0);
        EXPECT_EQ (card.getInitialPanelIndex(), 0);

        ASSERT_EQ (card.panels.size(), 1);
        auto& page = *card.panels.getFirst();
        EXPECT_EQ (page.getName(), "Scene");
        EXPECT_TRUE (page.scrollingEnabled);
        ASSERT_NE (page.tabButton.getComponent(), nullptr);
        EXPECT_EQ (page.tabButton->title, juce::String()) << "the tab button has no title";
        EXPECT_EQ (page.title, "Scene") << "the tab controller names its pages by their titles";
        EXPECT_EQ (page.getLayoutController()->controls,
                   juce::Array<juce::Component*> ({ card.mainTab, card.shadowControls, card.matPanel,
                                                    card.backgroundPanel }));
        // The panel heights are fixed numbers here, so a panel that gains or loses a row needs its
        // number changed with it.
        EXPECT_EQ (card.mainTab->getHeight(), 144);
        EXPECT_EQ (card.shadowControls->getHeight(), 136);
        EXPECT_EQ (card.matPanel->getHeight(), 412);
        EXPECT_EQ (card.matPanel->getName(), "holidayMatPanel");
        EXPECT_EQ (card.backgroundPanel->getHeight(), 96);
        EXPECT_EQ (card.backgroundPanel->callback, &card);
        // The panel must point at the card's own field. With a pointer to a copy, its edits would
        // not reach the card.
        EXPECT_EQ (card.backgroundPanel->boundStyle, &card.backgroundStyle);

        // Compares the top edges alone: each panel must start below the start of the one before
        // it.
        for (int i = 1; i < 4; ++i)
            EXPECT_LT (page.getLayoutController()->controls[i - 1]->getY(), page.getLayoutController()->controls[i]->getY());
        EXPECT_EQ (card.objectTab, nullptr);
        EXPECT_EQ (card.mainTab->callback, &card);
        EXPECT_EQ (card.shadowControls->callback, &card);

        // addAndMakeVisible does not take ownership, so the test deletes the label itself, after
        // clearing the application's pointer to it.
        app.effectTitleLabel = nullptr;
        delete caption;
    }

    TEST_F (CardControlsTest, TeardownNullsEveryPointerAndLaterReportsReachNoPanel)
    {
        auto& card = builtCard();
        // The tool is a local object, so the teardown may clear the card's pointer but must not
        // delete what it points at.
        SxFunStuffPlacementTool standInTool ("positionPhoto");
        card.photoTool = &standInTool;

        // A SafePointer becomes null when its component is deleted, so the check below proves that
        // the page was freed and not merely dropped from the list.
        juce::Component::SafePointer<juce::Component> page (card.panels.getFirst());
        card.destroyControls();

        EXPECT_EQ (page.getComponent(), nullptr);
        EXPECT_TRUE (card.panels.isEmpty());
        EXPECT_EQ (card.photoTool, nullptr);
        EXPECT_EQ (card.shadowControls, nullptr);
        EXPECT_EQ (card.mainTab, nullptr);
        EXPECT_EQ (card.objectTab, nullptr);
        EXPECT_EQ (card.backgroundPanel, nullptr);
        EXPECT_EQ (card.matPanel, nullptr);

        // Reports that come late (an item's blend slider, a control of the same name) end in the undo state and
        // the render, and reach no freed panel.
        juce::Component lateTint ("imageTintColorPicker");
        resetCounts (card);
        card.controlChanged (&lateTint);
        expectOneUndoAndOneRender();

        juce::Component blendSlider ("objectBlendSlider");
        resetCounts (card);
        card.controlChanged (&blendSlider);
        // A refresh with all panels gone must cope with the null pointers, and must add nothing to
        // the one undo state and one render of the report before it.
        card.updateControls();
        expectOneUndoAndOneRender();
    }

    TEST_F (CardControlsTest, ASecondBuildWithoutTeardownLeavesOnePageAndEveryPointerInIt)
    {
        auto& card = builtCard();
        juce::Component::SafePointer<juce::Component> firstPage (card.panels.getFirst());

        card.buildControls();

        EXPECT_EQ (firstPage.getComponent(), nullptr);
        ASSERT_EQ (card.panels.size(), 1);
        auto* page = card.panels.getFirst();

        // The casts give the two panel types the common pointer type that the braced list needs.
        // isParentOf then shows that the pointers lead into the new page and not to the freed one.
        for (auto* panel : { static_cast<juce::Component*> (card.mainTab), static_cast<juce::Component*> (card.shadowControls) })
        {
            ASSERT_NE (panel, nullptr);
            EXPECT_TRUE (page->isParentOf (panel));
        }

        resetCounts (card);
        // A listener left over from the first page would show up here as a second undo state or
        // render.
        setSlider (card.shadowControls->shadowSoftnessDistance->slider, 0.2);
        EXPECT_FLOAT_EQ (card.shadowSoftness, 0.2f);
        expectOneUndoAndOneRender();
    }

    //==============================================================================
    TEST_F (CardSnowListTest, TheMatPanelEditsTheCardsMatWithOneUndoStateAndOneRender)
    {
        auto& card = builtCard();
        auto& mat = *card.matPanel;
        EXPECT_EQ (mat.styleList->getText(), "None");

        // Picks the first ready-made style. The notification is synchronous, so the spec and its
        // render copy can be checked straight away.
        mat.styleList->setSelectedId (HolidayMatPanel::firstStyleId + 0, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (card.matSpec.width[0], 0.11f);
        EXPECT_FLOAT_EQ (card.renderMatSpec.width[0], 0.11f) << "the render copy takes the edit";
        expectOneUndoAndOneRender();

        resetCounts (card);
        // Changing one width by hand means the mat no longer matches a ready-made style, so the
        // list must switch to "Custom".
        mat.sliderBindings[1].control->setValue (0.04, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (card.renderMatSpec.width[1], 0.04f);
        EXPECT_EQ (mat.styleList->getText(), "Custom");
        expectOneUndoAndOneRender();

        // A paper thumbnail the papers do not hold changes nothing.
        resetCounts (card);
        mat.imageListItemChosen (mat.paperList, 2);
        EXPECT_TRUE (card.matSpec.paper[1].isEmpty());
        expectNoUndoAndNoRender();

        mat.imageListItemChosen (mat.paperList, 1);
        EXPECT_EQ (card.renderMatSpec.paper[1], "07") << "mat 3 has no width, so mat 2 takes it";
        expectOneUndoAndOneRender();

        // A colour still held back when the page goes is committed at once, exactly once.
        resetCounts (card);
        // A reported colour is first held back, so there is no undo state and no render yet.
        // destroyControls must commit it before the panel goes.
        mat.colorPickerChanged (mat.colourBindings[0].control, makeSxPixel (255, 10, 20, 30));
        expectNoUndoAndNoRender();
        card.destroyControls();
        // The colour is stored as red, green and blue without alpha: 10, 20 and 30 are 0A, 14 and
        // 1E in hexadecimal.
        EXPECT_EQ (card.renderMatSpec.colour[0], 0x0A141Eu);
        EXPECT_EQ (app.undoStates, 1);
        EXPECT_EQ (renders.renders, 1);
        // Waits twice the hold-back time, long enough for a timer left running to fire. The counts
        // must still be 1, so the early commit has cancelled the delayed one.
        pumpMessagesFor (HolidayMatPanel::colourCommitMilliseconds * 2);
        EXPECT_EQ (app.undoStates, 1);
        EXPECT_EQ (renders.renders, 1);
    }

    TEST_F (CardSnowListTest, TheBackgroundPanelEditsTheCardsBackground)
    {
        auto& card = builtCard();
        // Style 0 offers the colour picker and hides the paper list. The paper is still selected
        // in the hidden list, so it is right as soon as the list is shown.
        card.backgroundStyle = 0;
        card.backgroundPaper = "07";
        card.updateControls();
        auto& background = *card.backgroundPanel;
        EXPECT_TRUE (background.tileBackgroundColorPicker2->isVisible());
        EXPECT_FALSE (background.backgroundPaperImageList->isVisible());
        EXPECT_EQ (background.backgroundPaperImageList->selectedIndex, 1) << "the card's paper, by name";

        resetCounts (card);
        auto& segments = *background.imageStyleSegmentController->segmentController;
        segments.buttonClicked (segments.segmentButtons[1]);
        EXPECT_EQ (card.backgroundStyle, 1);
        EXPECT_TRUE (background.backgroundPaperImageList->isVisible());
        expectOneUndoAndOneRender();

        resetCounts (card);
        background.imageListItemChosen (background.backgroundPaperImageList, 0);
        EXPECT_EQ (card.backgroundPaper, "01_t");
        expectOneUndoAndOneRender();

        for (const int index : { 2, -1 })
        {
            SCOPED_TRACE (index);
            resetCounts (card);
            background.imageListItemChosen (background.backgroundPaperImageList, index);
            EXPECT_EQ (card.backgroundPaper, "01_t");
            expectNoUndoAndNoRender();
        }

        resetCounts (card);
        background.imageBackgroundColorSlider->slider->setValue (0.6, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (card.backgroundPaperTintStrength, 0.6f);
        expectOneUndoAndOneRender();

        resetCounts (card);
        // Back to style 0, where the colour picker is offered. The switch is an edit of its own,
        // so the counters are cleared once more before the colour is set.
        segments.buttonClicked (segments.segmentButtons[0]);
        auto& selector = *background.tileBackgroundColorPicker2->selector;
        resetCounts (card);
        selector.setCurrentColour (juce::Colour (220, 10, 10), juce::sendNotification);
        selector.dispatchPendingMessages();
        EXPECT_EQ (card.backgroundColor, makeSxPixel (255, 220, 10, 10));
        expectOneUndoAndOneRender();
        EXPECT_FLOAT_EQ (card.backgroundStrength, 1.0f) << "the strength is never offered";
    }
}
