// The card family's item answers: the list the photo tool sees, gesture reports, removal, selection,
// reset, the selected items of both layer kinds, reorder and flips, new artwork items with seeded sizes,
// the tools shown with the controls and the Delete key.

#include "panels/layers/LayerController.h"
#include "tests/card/layers/CardLayerTestSupport.h"
#include "tools/SxFunStuffPlacementTool.h"

#include <algorithm>

namespace
{
    /** The card test application that also records the regions it is asked to render at once. */
    struct ItemsTestApp : public CardTestAppComponent
    {
        using GenericAppComponent::renderRegionNow;

        // Takes the place of the application's own render: the request is written down and the
        // base is not called. A null region is stored as makeEmptySxRect(), so the two vectors get
        // one entry for every request.
        void renderRegionNow (const SxRect* region, bool flag) override
        {
            regions.push_back (region != nullptr ? *region : makeEmptySxRect());
            flags.push_back (flag);
        }

        // Grows in step with flags: flags[i] is the second argument that came with regions[i].
        // Whoever clears one must clear the other, or the pairs no longer match.
        std::vector<SxRect> regions;
        std::vector<bool> flags;
    };

    /** A layers panel that records the controls reported to it. */
    struct RecordingLayerPanel : public LayerController
    {
        // The base is not called, so pressing a control here has no effect beyond the record. A
        // null sender is written as "null" to keep it apart from a component without a name.
        void controlChanged (juce::Component* sender) override
        {
            reported.add (sender != nullptr ? sender->getName() : juce::String ("null"));
            lastSender = sender;
        }

        juce::StringArray reported;
        // Kept for comparing addresses; the panel does not own it. Clearing reported leaves it as
        // it was.
        juce::Component* lastSender = nullptr;
    };

    /** The names of a list's items (their picturePath; "photo" for the layer's photoItem). */
    juce::String namesOf (GlintwoodEffect& layer, const std::vector<SxFunItem*>& list)
    {
        // The photo is recognised by its address. Whatever else is in the list is cast to
        // DuskmoorItem and used without a check, so a test may put no other kind of item into a
        // list it passes here. An empty list gives an empty text.
        juce::StringArray names;

        for (auto* item : list)
            names.add (item == layer.photoItem ? juce::String ("photo")
                                               : dynamic_cast<DuskmoorItem*> (item)->picturePath);

        return names.joinIntoString (",");
    }

    // Joins the four edges to one text, so a single EXPECT_EQ compares them together and a failure
    // prints both rectangles, for example "0 0 799 599".
    juce::String rectText (const SxRect& r)
    {
        return juce::String (r.left) + " " + juce::String (r.top) + " " + juce::String (r.right) + " "
             + juce::String (r.bottom);
    }

    /** A width x height picture whose every pixel tells its place (red x, green y). */
    SxImageRgbaBytes* makeTellingPicture (int width, int height)
    {
        // The caller takes over the new picture. Places are stored in 8 bits, so they are distinct
        // only up to 256 pixels a side; the flip test uses 3 x 2. Alpha is 255 and blue is 7
        // throughout, which leaves red and green to tell where a pixel came from.
        auto* picture = new SxImageRgbaBytes (width, height);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture->setPixel (makeSxPixel (255, (std::uint8_t) x, (std::uint8_t) y, 7), x, y);

        return picture;
    }

    /** Card layers in a stack of their own, on an 800 x 600 working picture. */
    class CardItemsTest : public testing::Test
    {
    public:
        // The working picture has to be set before addLayer() runs, because addLayer() hands
        // app.workingImage to the new layer. The stack reports to the recorder while the layers
        // report to the app, so render requests are counted in two places: recorder.renders and
        // app.regions.
        void SetUp() override
        {
            app.setWorkingPicture (800, 600);
            stack.callback = &recorder;
        }

        // The tools are mostly locals of the test bodies and are gone by now, so the pointers are
        // cleared before the fixture's members, the stack among them, are destroyed. This also
        // covers a test that an ASSERT ended before its own clearing line. Only the pointer is
        // overwritten; the tool behind it is not touched.
        void TearDown() override
        {
            for (auto* layer : stack.layers)
                if (auto* effect = dynamic_cast<GlintwoodEffect*> (layer))
                    effect->photoTool = nullptr;    // the test's tool is not the layer's
        }

        /** A layer of the given kind in the stack, connected to the application. */
        template <typename LayerClass>
        LayerClass& addLayer()
        {
            // The manager and the callback are connected before the picture is announced, so the
            // layer has both when workingImageChanged() runs. The tests never delete the layer. It
            // stays in the stack until the fixture ends, so a loop that calls this for each case
            // collects layers.
            auto* layer = new LayerClass();
            stack.addLayer (layer);
            layer->setLayerManager (&stack);
            layer->setLayerCallback (&app);
            layer->workingImageChanged (app.workingImage, false);
            return *layer;
        }

        /** Items A, B, C, D (and more when asked) placed on the layer, in that order. */
        std::vector<DuskmoorItem*> addItems (GlintwoodEffect& layer, int count = 4)
        {
            // The letter becomes the item's picturePath, which namesOf() prints. The x argument
            // grows by 50 for each item: 100 for A, 150 for B, 250 for D. The layer's photoItem is
            // not added; tests that need it in the list insert it themselves.
            std::vector<DuskmoorItem*> added;

            for (int i = 0; i < count; ++i)
                added.push_back (addPlacedItem (layer, juce::String::charToString ((juce::juce_wchar) ('A' + i)),
                                                100.0f + 50.0f * (float) i, 200.0f, 40.0f, 30.0f));

            return added;
        }

        // Called after a test has set up its layer and items, so that the counts which follow
        // belong to the tested call alone. The layer's dirty flag is not part of the records and
        // is reset by the tests that read it.
        void clearRecords()
        {
            app.undoStates = 0;
            app.regions.clear();
            app.flags.clear();
            recorder.renders = recorder.wholePictureRenders = 0;
        }

        // The order of these members matters: the folder is built before the application and
        // destroyed after it.
        TempDataFolder data;
        ItemsTestApp app;
        RenderRecorder recorder;
        // Declared last so that it is destroyed first, while the recorder and the application,
        // which the stack and its layers point to, still exist.
        LayerManager stack;
    };

    //==============================================================================
    TEST_F (CardItemsTest, ThePhotoToolFindsThePhotoFirstAndEveryOtherCallerTheListAsItIs)
    {
        // The lists are written as comma separated names in the order of layer.items.
        // askedByPhotoTool chooses which tool is passed to getItems(), and artwork chooses the
        // layer class.
        struct Case { const char* name; const char* before; bool askedByPhotoTool; bool artwork; const char* after; };
        const Case cases[] =
        {
            { "photo in the middle",      "A,photo,B", true,  false, "photo,A,B" },
            { "photo absent",             "A,B",       true,  false, "photo,A,B" },
            { "photo already first",      "photo,A,B", true,  false, "photo,A,B" },
            { "photo last",               "A,B,photo", true,  false, "photo,A,B" },
            { "empty list",               "",          true,  false, "photo" },
            { "another tool",             "A,photo,B", false, false, "A,photo,B" },
            { "artwork layer, its tool",  "A,B",       true,  true,  "A,B" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // A new layer for each case, so no items are carried over from the one before.
            auto& layer = c.artwork ? (GlintwoodEffect&) addLayer<HolidayArtworkLayer>() : addLayer<GlintwoodEffect>();
            // Both tools are of the same class; what sets them apart for the layer is that only
            // the first one's address is in layer.photoTool.
            SxFunStuffPlacementTool photoTool ("positionPhoto"), otherTool ("other");
            layer.photoTool = &photoTool;

            // An empty text gives no tokens, so the "empty list" case starts without items.
            for (const auto& name : juce::StringArray::fromTokens (c.before, ",", ""))
            {
                if (name == "photo")
                    layer.items.push_back (layer.photoItem);
                else
                    addPlacedItem (layer, name, 10, 10, 5, 5);
            }

            auto& list = layer.getItems (c.askedByPhotoTool ? &photoTool : &otherTool);

            // The addresses are compared because the caller must get a reference to the layer's
            // own vector: a copy could hold the same names and still miss later changes.
            EXPECT_EQ (&list, &layer.items) << "the owner's own list";
            EXPECT_EQ (namesOf (layer, list), juce::String (c.after));
            // Asking with nullptr must leave the order alone. It runs after the first request, so
            // it finds the photo in front where the photo tool asked, and still finds "A,photo,B"
            // where another tool did.
            EXPECT_EQ (namesOf (layer, layer.getItems (nullptr)), juce::String (c.after));

            // The tool is a local of this loop round, while the layer lives on in the stack, so
            // the pointer must not outlast the round.
            layer.photoTool = nullptr;
        }
    }

    TEST_F (CardItemsTest, SavingAfterThePhotoToolAskedStillWritesOnlyTheItems)
    {
        auto& layer = addLayer<GlintwoodEffect>();
        SxFunStuffPlacementTool photoTool ("positionPhoto");
        layer.photoTool = &photoTool;
        addItems (layer, 2);

        // From here on the layer's own list holds three entries, the photo among them.
        ASSERT_EQ (namesOf (layer, layer.getItems (&photoTool)), "photo,A,B");

        SxPropertySet set;
        PropertySetFlags flags;
        layer.saveToPropertySet (set, &flags);
        // Two, not three: the photo that getItems() put into the list is left out of the saved
        // placements. The default of -1 would show a missing key, which 0 could not do.
        EXPECT_EQ (set.getIntValue ("placementPointsSize", -1), 2);
    }

    TEST_F (CardItemsTest, AFinishedGestureThatMovedTheItemInvalidatesWithoutARenderAndRecordsOneUndoState)
    {
        auto& layer = addLayer<GlintwoodEffect>();
        auto* item = addItems (layer, 1)[0];

        // Each change is applied to the item's placement part, and reported says whether the layer
        // should take it as a move. isSelected belongs to the placement too, yet a change of it
        // alone does not count. The half pixel in "centre y" shows that small moves do.
        struct Case { const char* name; bool finished; std::function<void (SxPlacement&)> change; bool reported; };
        const Case cases[] =
        {
            { "drag step",        false, [] (SxPlacement& p) { p.center.x += 5.0f; },      false },
            { "unchanged",        true,  [] (SxPlacement&) {},                             false },
            { "only selected",    true,  [] (SxPlacement& p) { p.isSelected = ! p.isSelected; }, false },
            { "centre x",         true,  [] (SxPlacement& p) { p.center.x += 5.0f; },      true },
            { "centre y",         true,  [] (SxPlacement& p) { p.center.y -= 0.5f; },      true },
            { "width",            true,  [] (SxPlacement& p) { p.scale.x *= 2.0f; },       true },
            { "height",           true,  [] (SxPlacement& p) { p.scale.y += 1.0f; },       true },
            { "orientation",      true,  [] (SxPlacement& p) { p.orientation += 0.1; },    true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Copies just the placement part of the item. It is taken anew in each round, since
            // the changes are not undone and add up from case to case.
            const SxPlacement before = *item;
            c.change (*item);
            // A case that was reported leaves the flag set, so it has to be lowered before the
            // next one.
            layer.dirty = false;
            clearRecords();

            // An area is passed along to show that the report asks for no render even when it is
            // told which region changed.
            SxRect area { 1, 2, 3, 4 };
            layer.itemPlacementChanged (nullptr, item, &before, &area, c.finished);

            EXPECT_EQ (layer.dirty, c.reported);
            EXPECT_EQ (app.undoStates, c.reported ? 1 : 0);
            EXPECT_EQ (recorder.renders, 0) << "the tool renders; the report asks for none";
            EXPECT_TRUE (app.regions.empty());
        }

        clearRecords();
        // A finished report that lacks the earlier placement, or in the next call the item itself,
        // has nothing to compare and must end without an undo state.
        layer.itemPlacementChanged (nullptr, item, nullptr, nullptr, true);
        layer.itemPlacementChanged (nullptr, nullptr, item, nullptr, true);
        EXPECT_EQ (app.undoStates, 0);
    }

    TEST_F (CardItemsTest, RemovingAnItemDeletesItRendersItsOldPlaceAndRecordsOneUndoState)
    {
        for (const bool withPhotoTool : { true, false })
        {
            SCOPED_TRACE (withPhotoTool ? "with the photo tool" : "without");
            auto& layer = addLayer<GlintwoodEffect>();
            SxFunStuffPlacementTool photoTool ("positionPhoto");
            // Lets the tool tell the layer about the selection it makes after the removal.
            photoTool.itemCallback = &layer;
            layer.photoTool = withPhotoTool ? &photoTool : nullptr;

            const auto added = addItems (layer, 3);
            // The photo goes in front by hand, since the tool selects index 0 after a removal and
            // the checks below expect that to be the photo.
            layer.items.insert (layer.items.begin(), layer.photoItem);
            // Turned so that its bounds differ from the plain rectangle. The corners are brought
            // up to date before the bounds are read, and the bounds are read before the removal
            // because the item does not exist afterwards.
            added[1]->orientation = 0.5;
            added[1]->updateCorners();
            const auto bounds = added[1]->getBoundingRect();
            // C starts out selected so that a change of selection can be seen: the tool moves it
            // to the photo, and without a tool C keeps it.
            added[2]->isSelected = true;
            // Becomes null when the item is destroyed, which tells a deletion from a mere removal
            // from the list. added[1] itself dangles after removeItem() and must not be read
            // again.
            juce::WeakReference<SxFunItem> removed (added[1]);
            clearRecords();

            layer.removeItem (added[1]);

            EXPECT_EQ (removed.get(), nullptr);
            EXPECT_EQ (namesOf (layer, layer.items), "photo,A,C");
            ASSERT_EQ (app.regions.size(), 1u);
            EXPECT_EQ (rectText (app.regions[0]), rectText (bounds)) << "the turned item's old bounds";
            EXPECT_FALSE (app.flags[0]);
            EXPECT_EQ (app.undoStates, 1);

            // The photo tool selects the first item, and the layer hears of it.
            EXPECT_EQ (layer.photoItem->isSelected, withPhotoTool);
            EXPECT_EQ (added[2]->isSelected, ! withPhotoTool);

            if (withPhotoTool)
            {
                EXPECT_EQ (photoTool.selectedIndex, 0);
            }

            layer.photoTool = nullptr;
        }
    }

    TEST_F (CardItemsTest, RemovingThePhotoOrAForeignItemChangesNothing)
    {
        auto& layer = addLayer<GlintwoodEffect>();
        addItems (layer, 2);
        layer.items.insert (layer.items.begin(), layer.photoItem);
        auto& other = addLayer<GlintwoodEffect>();
        auto* foreign = addItems (other, 1)[0];
        // Lives on the test's stack, so a removeItem() that deleted without first looking for the
        // item in its own list would destroy it wrongly. The foreign item checks the same for one
        // that another layer holds.
        DuskmoorItem loose;
        clearRecords();

        layer.removeItem (layer.photoItem);
        layer.removeItem (foreign);
        layer.removeItem (&loose);
        layer.removeItem (nullptr);

        EXPECT_EQ (namesOf (layer, layer.items), "photo,A,B");
        EXPECT_EQ (other.items.size(), 1u);
        EXPECT_EQ (app.undoStates, 0);
        EXPECT_TRUE (app.regions.empty());
    }

    TEST_F (CardItemsTest, SelectingAnItemCopiesItsStrokeWhichTheCardSaves)
    {
        auto& layer = addLayer<GlintwoodEffect>();
        auto* item = addItems (layer, 1)[0];
        // 0.5 has an exact float value, so it can be compared with EXPECT_EQ here and as the text
        // "0.5" after saving.
        item->strokeSize = 0.5f;
        item->strokeColor = makeSxPixel (255, 255, 0, 0);

        layer.itemSelected (nullptr, item);
        EXPECT_EQ (layer.objectStrokeSize, 0.5f);
        EXPECT_EQ (layer.objectStrokeColor, makeSxPixel (255, 255, 0, 0));

        layer.itemSelected (nullptr, nullptr);
        EXPECT_EQ (layer.objectStrokeSize, 0.5f) << "no selection changes nothing";

        // Saved after the selection was dropped, so the stroke that is written comes from the
        // layer's own copy. The colour is stored one channel to a key.
        SxPropertySet set;
        PropertySetFlags flags;
        layer.saveToPropertySet (set, &flags);
        EXPECT_EQ (set.getValue ("objectStrokeSize"), "0.5");
        EXPECT_EQ (set.getIntValue ("objectStrokeColor.red"), 255);
        EXPECT_EQ (set.getIntValue ("objectStrokeColor.green"), 0);
        EXPECT_EQ (set.getIntValue ("objectStrokeColor.alpha"), 255);
    }

    TEST_F (CardItemsTest, ResetPutsThePhotoOverTheWholePictureWithOneUndoStateAndOneWholePictureChange)
    {
        auto& layer = addLayer<GlintwoodEffect>();
        auto* item = addItems (layer, 1)[0];
        auto& photo = *layer.photoItem;
        photo.center.x = 10.0f;
        photo.center.y = 20.0f;
        photo.scale.x = 30.0f;
        photo.scale.y = 40.0f;
        photo.orientation = 0.3;
        photo.updateCorners();
        // Keeps the item's placement to show that resetItem() leaves the item it was given where
        // it was.
        const SxPlacement itemBefore = *item;
        clearRecords();

        layer.resetItem (item);     // whichever item the tool names, the photo is reset

        // The photo is centred on the 800 x 600 working picture and takes its full size: 800 / 2 =
        // 400 and 600 / 2 = 300. The bounds below end at 799 and 599 because right and bottom name
        // the last pixel inside.
        EXPECT_EQ (photo.center.x, 400.0f);
        EXPECT_EQ (photo.center.y, 300.0f);
        EXPECT_EQ (photo.scale.x, 800.0f);
        EXPECT_EQ (photo.scale.y, 600.0f);
        EXPECT_EQ (photo.orientation, 0.0);
        EXPECT_EQ (rectText (photo.getBoundingRect()), "0 0 799 599");
        EXPECT_EQ (item->center.x, itemBefore.center.x);
        EXPECT_EQ (app.undoStates, 1);
        EXPECT_EQ (recorder.wholePictureRenders, 1);

        // Without a working picture there is nothing to fit to.
        app.setWorkingPicture (0, 0);
        clearRecords();
        // A value that a reset would replace; finding it again shows that the photo was not
        // touched.
        photo.center.x = 10.0f;
        layer.resetItem (nullptr);
        EXPECT_EQ (photo.center.x, 10.0f);
        EXPECT_EQ (app.undoStates, 0);
        EXPECT_EQ (recorder.renders, 0);
    }

    TEST_F (CardItemsTest, ThePlacementInterfaceOffersThePhotoAndReportsOnlyFinishedChanges)
    {
        auto& layer = addLayer<GlintwoodEffect>();
        addItems (layer, 2);

        // Although the layer holds two items, this interface offers the photo alone.
        const auto placements = layer.getPlacements (nullptr);
        ASSERT_EQ (placements.size(), 1u);
        EXPECT_EQ (placements[0], layer.photoItem);

        const SxPlacement before = *layer.photoItem;
        layer.dirty = false;
        clearRecords();
        layer.placementChanged (nullptr, layer.photoItem, before, false);
        EXPECT_EQ (app.undoStates, 0);
        EXPECT_EQ (recorder.renders, 0);
        EXPECT_FALSE (layer.dirty);

        // The photo has not moved since before was copied, and the finished report still counts.
        // itemPlacementChanged() differs here: it compares the placements and drops an unchanged
        // one.
        layer.placementChanged (nullptr, layer.photoItem, before, true);
        EXPECT_EQ (app.undoStates, 1);
        EXPECT_EQ (recorder.wholePictureRenders, 1);
        EXPECT_TRUE (layer.dirty);
    }

    TEST_F (CardItemsTest, SelectedItemsFollowTheLayerForArtworkAndTheItemsForTheCard)
    {
        auto& card = addLayer<GlintwoodEffect>();
        const auto cardItems = addItems (card);
        // D is marked before B, but the answer comes in list order.
        cardItems[3]->isSelected = true;
        cardItems[1]->isSelected = true;
        card.setSelected (true);
        EXPECT_EQ (namesOf (card, card.getSelectedItems()), "B,D");

        // The card layer itself is still selected at this point, so the empty answer shows that
        // only the items' own flags count for it.
        cardItems[1]->isSelected = cardItems[3]->isSelected = false;
        EXPECT_EQ (namesOf (card, card.getSelectedItems()), "");

        auto& artwork = addLayer<HolidayArtworkLayer>();
        const auto artworkItems = addItems (artwork, 2);
        artwork.setSelected (false);
        artworkItems[0]->isSelected = true;
        EXPECT_EQ (namesOf (artwork, artwork.getSelectedItems()), "") << "the items' own flags do not count";

        // The reverse of the card: with the layer selected both items are returned, though neither
        // has its own flag set.
        artwork.setSelected (true);
        artworkItems[0]->isSelected = false;
        EXPECT_EQ (namesOf (artwork, artwork.getSelectedItems()), "A,B");
    }

    TEST_F (CardItemsTest, ReorderMovesTheSelectionInTurnWithOneWholePictureRenderAndOneUndoState)
    {
        // The selected items are moved one after another in list order. To the front, A goes to
        // the end (B,C,D,A) and then C (B,D,A,C), so their order is kept. To the back, A goes to
        // the start (A,B,C,D) and then C before it (C,A,B,D), so their order is reversed; with all
        // four selected the whole list turns round.
        struct Case { const char* name; bool toFront; const char* selected; const char* after; };
        const Case cases[] =
        {
            { "to the front",           true,  "A,C", "B,D,A,C" },
            { "to the back",            false, "A,C", "C,A,B,D" },
            { "top to the front",       true,  "D",   "A,B,C,D" },
            { "all to the back",        false, "A,B,C,D", "D,C,B,A" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            auto& layer = addLayer<GlintwoodEffect>();

            for (auto* item : addItems (layer))
                item->isSelected = juce::StringArray::fromTokens (c.selected, ",", "").contains (item->picturePath);

            clearRecords();

            if (c.toFront)
                layer.bringSelectedItemsToFront();
            else
                layer.sendSelectedItemsToBack();

            EXPECT_EQ (namesOf (layer, layer.items), juce::String (c.after));
            ASSERT_EQ (app.regions.size(), 1u);
            // The whole 800 x 600 picture is asked for by its rectangle. This holds for "top to
            // the front" as well, where the order does not change: a selection is enough for a
            // render and an undo state.
            EXPECT_EQ (rectText (app.regions[0]), "0 0 799 599");
            EXPECT_FALSE (app.flags[0]) << "no busy overlay";
            EXPECT_EQ (app.undoStates, 1);
        }

        // Nothing selected: nothing moves, and nothing is rendered or recorded.
        auto& layer = addLayer<GlintwoodEffect>();
        addItems (layer);
        clearRecords();
        layer.bringSelectedItemsToFront();
        layer.sendSelectedItemsToBack();
        EXPECT_EQ (namesOf (layer, layer.items), "A,B,C,D");
        EXPECT_TRUE (app.regions.empty());
        EXPECT_EQ (app.undoStates, 0);
    }

    TEST_F (CardItemsTest, FlipsToggleTheSelectedItemsFlagsAndMirrorTheirPicturesInPlace)
    {
        auto& layer = addLayer<GlintwoodEffect>();
        const auto items = addItems (layer, 3);

        for (auto* item : items)
        {
            // Each item gets a picture of its own, so mirroring one cannot show up in another.
            // ownsImage hands the picture over to the item.
            item->image = makeTellingPicture (3, 2);
            item->ownsImage = true;
        }

        items[0]->isSelected = items[2]->isSelected = true;
        // Remembered to check that the flip changes the pixels of this very picture and does not
        // put a new one in its place.
        auto* picture = items[0]->image;
        clearRecords();

        layer.flipSelectedItems (true);
        EXPECT_TRUE (items[0]->flipHorizontal);
        EXPECT_TRUE (items[2]->flipHorizontal);
        EXPECT_FALSE (items[1]->flipHorizontal);
        EXPECT_FALSE (items[0]->flipVertical);
        EXPECT_EQ (items[0]->image, picture) << "mirrored in place";
        // In a picture 3 pixels wide, the left column now holds what was at x = 2, so red reads 2.
        // The row has not changed, so green is still 1.
        EXPECT_EQ (getSxPixelRed (picture->getPixel (0, 1)), 2);
        EXPECT_EQ (getSxPixelGreen (picture->getPixel (0, 1)), 1);
        EXPECT_EQ (getSxPixelRed (items[1]->image->getPixel (0, 0)), 0) << "an unselected item stays";

        layer.flipSelectedItems (false);
        EXPECT_TRUE (items[0]->flipVertical);
        // The second flip adds to the first: row 1 now holds what was in row 0, so green reads 0,
        // while red stays 2 from the flip across.
        EXPECT_EQ (getSxPixelRed (picture->getPixel (0, 1)), 2);
        EXPECT_EQ (getSxPixelGreen (picture->getPixel (0, 1)), 0);

        // Flipping both ways once more restores flags and pixels: place (0, 1) reads red 0 and
        // green 1 again.
        layer.flipSelectedItems (true);
        layer.flipSelectedItems (false);
        EXPECT_FALSE (items[0]->flipHorizontal);
        EXPECT_FALSE (items[0]->flipVertical);
        EXPECT_EQ (getSxPixelRed (picture->getPixel (0, 1)), 0);
        EXPECT_EQ (getSxPixelGreen (picture->getPixel (0, 1)), 1);

        // An item without a picture still turns its flag; the control handler renders and records.
        items[2]->image->release();
        // The pointer is cleared after the release, so the flip below meets an item with no
        // picture.
        items[2]->image = nullptr;
        layer.flipSelectedItems (true);
        EXPECT_TRUE (items[2]->flipHorizontal);
        // Covers all the flips since clearRecords(), not just the last one.
        EXPECT_EQ (app.undoStates, 0);
        EXPECT_TRUE (app.regions.empty());
    }

    //==============================================================================
    TEST_F (CardItemsTest, ANewArtworkItemIsFittedCentredAndSizedByTwoSeededDraws)
    {
        // The canvas shows a picture 2048 pixels on its longer side: g = 2.
        SxImageRgbaBytes shown (2048, 1536);
        // The document is given a local picture, so it is taken back with setImage (nullptr) at
        // the end of the test.
        app.document->setImage (&shown);

        // The longer side becomes 1200 pixels, by shrinking or by enlarging (300 to 1200). Where
        // the sides differ, the shorter one ends one pixel below the exact share: 1200 x 600 gives
        // 599 and 4000 x 3000 gives 899.
        struct Case { const char* name; int width, height; int fittedWidth, fittedHeight; };
        const Case cases[] =
        {
            { "wide",   1200, 600,  1200, 599 },
            { "tall",   600,  1200, 599,  1200 },
            { "square", 300,  300,  1200, 1200 },
            { "big",    4000, 3000, 1200, 899 },
        };

        // The shared generator cannot be reseeded: its current seed is replayed instead.
        for (int round = 0; round < 3; ++round)
        {
            for (const auto& c : cases)
            {
                auto& layer = addLayer<HolidayArtworkLayer>();
                // Read before the item is made. Nothing may draw from the shared generator between
                // this line and addArtworkItem(), or the replayed numbers are no longer the ones
                // the layer gets. The seed is part of the trace, so a failing round can be
                // repeated.
                const juce::int64 seed = juce::Random::getSystemRandom().getSeed();
                SCOPED_TRACE (juce::String (c.name) + " seed " + juce::String (seed));

                // A generator with the same seed gives the same sequence, so r1 and r2 are the
                // layer's two draws and r3 is the number that must come next.
                juce::Random replay (seed);
                const float r1 = replay.nextFloat();
                const float r2 = replay.nextFloat();
                const float r3 = replay.nextFloat();

                auto* item = layer.addArtworkItem (new SxImageRgbaBytes (c.width, c.height), "Shapes/Stars/star");

                ASSERT_NE (item, nullptr);
                ASSERT_EQ (layer.items.size(), 1u);
                EXPECT_EQ (layer.items[0], item);
                // Taking one or three draws would leave the shared generator at another place.
                // This check also moves it on, so the next case works with other numbers.
                EXPECT_EQ (juce::Random::getSystemRandom().nextFloat(), r3) << "exactly two draws";

                ASSERT_NE (item->image, nullptr);
                EXPECT_EQ (item->image->width, c.fittedWidth);
                EXPECT_EQ (item->image->height, c.fittedHeight);

                // Taken from the fitted size, not the given one: 1200 / 599 is slightly more than
                // 2.
                const float aspect = (float) c.fittedWidth / (float) c.fittedHeight;

                if (aspect < 1.0f)
                {
                    // A tall picture gets its height from the first draw. With r1 = 0.5, h = 0.5 *
                    // 280 + 400 = 540, and the width is 599 / 1200 * 540, about 269.6. The second
                    // draw is made but not used.
                    const int h = (int) (r1 * 280.0f + 400.0f);
                    EXPECT_GE (h, 400);
                    EXPECT_LT (h, 680);
                    EXPECT_EQ (item->scale.y, (float) h);
                    EXPECT_EQ (item->scale.x, aspect * (float) h);
                }
                else
                {
                    // A wide or square picture gets its width from the second draw. With r2 = 0.5,
                    // w = 0.5 * 300 + 700 = 850, and for the 1200 x 599 picture the height is
                    // about 424.3. EXPECT_EQ compares the floats exactly, so the order of
                    // multiplying and dividing matters here.
                    const int w = (int) (r2 * 300.0f + 700.0f);
                    EXPECT_GE (w, 700);
                    EXPECT_LT (w, 1000);
                    EXPECT_EQ (item->scale.x, (float) w);
                    EXPECT_EQ (item->scale.y, (float) w / aspect);
                }

                EXPECT_EQ (item->scale.z, 1.0f);
                // The centre of the 800 x 600 working picture, not of the 2048 x 1536 picture the
                // document shows.
                EXPECT_EQ (item->center.x, 400.0f);
                EXPECT_EQ (item->center.y, 300.0f);
                EXPECT_EQ (item->orientation, 0.0);
                EXPECT_EQ (item->picturePath, "Shapes/Stars/star");
                EXPECT_EQ (item->placementImageFileName, "Shapes/Stars/star");
                EXPECT_FALSE (item->showsDeleteButton);
                EXPECT_FALSE (item->showsDuplicateButton);
                EXPECT_FALSE (item->flipHorizontal || item->flipVertical || item->anchorToCanvas);
                EXPECT_EQ (item->strokeSize, 0.0f);
                // The casts name the base class through which each field sees the layer.
                EXPECT_EQ (item->owner, (FunStuffDelegate*) &layer);
                EXPECT_EQ (item->ownerLayer, (ArtworkItemOwner*) &layer);
                EXPECT_EQ (item->document, app.document);
            }
        }

        app.document->setImage (nullptr);
    }

    TEST_F (CardItemsTest, NoArtworkItemWithoutAPicture)
    {
        auto& layer = addLayer<HolidayArtworkLayer>();
        // A null picture and one without pixels are both turned down before anything is added to
        // the list. The layer takes over the picture it is given even when it makes no item of it.
        EXPECT_EQ (layer.addArtworkItem (nullptr, "x"), nullptr);
        EXPECT_EQ (layer.addArtworkItem (new SxImageRgbaBytes (0, 0), "x"), nullptr) << "and the picture is released";
        EXPECT_TRUE (layer.items.empty());
    }

    //==============================================================================
    TEST_F (CardItemsTest, ShowingTheControlsSelectsTheArtworksFirstItemAndOnlyTheCardMakesItsPhotoTool)
    {
        auto& artwork = addLayer<HolidayArtworkLayer>();
        EXPECT_EQ (artwork.createTools(), nullptr);
        EXPECT_EQ (artwork.objectStrokeSize, 0.0f) << "no item, nothing selected";

        const auto items = addItems (artwork, 2);
        items[0]->strokeSize = 0.25f;
        items[0]->strokeColor = makeSxPixel (255, 0, 0, 200);
        // Differs from the first item's size, so the 0.25 expected below can only come from the
        // first item.
        items[1]->strokeSize = 0.75f;

        EXPECT_EQ (artwork.createTools(), nullptr);
        EXPECT_EQ (artwork.objectStrokeSize, 0.25f);
        EXPECT_EQ (artwork.objectStrokeColor, makeSxPixel (255, 0, 0, 200));
        EXPECT_EQ (artwork.photoTool, nullptr);
        EXPECT_EQ (artwork.tools.size(), 0);

        auto& card = addLayer<GlintwoodEffect>();
        addItems (card, 1)[0]->strokeSize = 0.5f;
        card.createTools();
        // The card's item has a stroke of 0.5, so the 0 here shows that making the card's tools
        // did not select it.
        EXPECT_EQ (card.objectStrokeSize, 0.0f);
        ASSERT_NE (card.photoTool, nullptr);
        EXPECT_EQ (card.photoTool->getName(), "positionPhoto");
        EXPECT_TRUE (card.tools.contains (card.photoTool));
        EXPECT_EQ (card.getCurrentTool(), nullptr) << "added, not made current";
        EXPECT_FALSE (card.photoTool->isActive());
    }

    TEST_F (CardItemsTest, DeleteAndBackspacePressTheLayersPanelsRemoveButtonOnlyForArtwork)
    {
        RecordingLayerPanel panel;
        auto& artwork = addLayer<HolidayArtworkLayer>();
        auto& card = addLayer<GlintwoodEffect>();

        // handled is the expected answer of keyPressed(), and for a handled key with a panel
        // present the remove button must be reported as well.
        struct Case { const char* name; bool onArtwork; juce::KeyPress key; bool handled; };
        const Case cases[] =
        {
            { "Delete on artwork",     true,  juce::KeyPress (juce::KeyPress::deleteKey),    true },
            { "Backspace on artwork",  true,  juce::KeyPress (juce::KeyPress::backspaceKey), true },
            { "Return on artwork",     true,  juce::KeyPress (juce::KeyPress::returnKey),    false },
            { "a on artwork",          true,  juce::KeyPress ('a'),                          false },
            { "Delete on the card",    false, juce::KeyPress (juce::KeyPress::deleteKey),    false },
            { "Backspace on the card", false, juce::KeyPress (juce::KeyPress::backspaceKey), false },
        };

        for (const bool withPanel : { true, false })
        {
            // Without a panel the keys are still answered as handled on artwork; there is just
            // nothing to press.
            app.layerController = withPanel ? &panel : nullptr;

            for (const auto& c : cases)
            {
                SCOPED_TRACE (juce::String (c.name) + (withPanel ? " with panel" : " without"));
                panel.reported.clear();
                auto& layer = c.onArtwork ? (GlintwoodEffect&) artwork : card;

                EXPECT_EQ (layer.keyPressed (c.key), c.handled);
                // The panel has no child button in this loop, yet the report arrives under the
                // button's name.
                EXPECT_EQ (panel.reported.joinIntoString (","),
                           c.handled && withPanel ? "removeLayerButton" : "");
            }
        }

        // The panel's own button is pressed when it has one.
        juce::TextButton removeButton ("removeLayerButton");
        // Added without being made visible, so the layer must find the button by its name even
        // while it is hidden. The check of lastSender then shows that this button was reported and
        // not another of the same name.
        panel.addChildComponent (removeButton);
        app.layerController = &panel;
        panel.reported.clear();
        EXPECT_TRUE (artwork.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
        EXPECT_EQ (panel.reported.joinIntoString (","), "removeLayerButton");
        EXPECT_EQ (panel.lastSender, &removeButton);

        // The panel is a local of this test and the application outlives it, so the pointer is
        // taken back.
        app.layerController = nullptr;
    }
}
