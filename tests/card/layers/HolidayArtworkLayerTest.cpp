// The artwork layer's render: the picture below passed through without an item, the item's copy rebuilt
// only when it must be, opacity over the unchanged picture below, shadow beyond the item's bounds, the copy
// dropped after a full-size render; and its item kept through save and load.

#include "tests/card/layers/CardLayerTestSupport.h"

namespace
{
    const SxPixel opaqueWhite = makeSxPixel (255, 255, 255, 255);
    const SxPixel red = makeSxPixel (255, 255, 0, 0);

    /** An artwork item that counts the rebuilds of its rendered copy. */
    struct CountingItem : public DuskmoorItem
    {
        void renderItemImage (LayerRenderRequest& request) override
        {
            // Counts first and then calls the base version, so the copy is really made and the
            // layer behaves as it would with an ordinary item.
            ++rebuilds;
            DuskmoorItem::renderItemImage (request);
        }

        int rebuilds = 0;
    };

    /** An artwork layer on a 200 x 160 card with one opaque red 40 x 40 shape centred at (100, 80). */
    class ArtworkRenderTest : public testing::Test
    {
    public:
        void SetUp() override
        {
            // The working picture has the same size as below, 200 x 160.
            app.setWorkingPicture (200, 160);
            layer.setLayerCallback (&app);
            // A plain white ground makes any pixel the layer draws detectable by comparing with
            // white.
            below.fill (opaqueWhite);

            item = new CountingItem();
            // The item goes into the list by hand and not through addArtworkItem, so its links to
            // the layer are set here.
            item->owner = &layer;
            item->ownerLayer = &layer;
            item->image = new SxImageRgbaBytes (40, 40);
            item->image->fill (red);
            item->center.x = 100.0f;
            item->center.y = 80.0f;
            // Equal to the picture's own 40 x 40, so the shape covers about 80 to 120 across and
            // 60 to 100 down without being scaled.
            item->scale.x = item->scale.y = 40.0f;
            // After centre and size are set, because the corners are computed from them.
            item->updateCorners();
            layer.items.push_back (item);
        }

        LayerRenderRequest requestFor (SxImageRgbaBytes& picture, bool fullSize = false)
        {
            LayerRenderRequest request;
            request.currentImage = &picture;
            request.fullSize = fullSize;
            // The right and bottom edges are the last pixels themselves, 199 and 159 for the 200 x
            // 160 picture. The request stores a pointer, so the picture must outlive it.
            request.region = { 0.0f, 0.0f, (float) (picture.width - 1), (float) (picture.height - 1) };
            return request;
        }

        SxImageRgbaBytes* render (bool fullSize = false)
        {
            auto request = requestFor (below, fullSize);
            // The result is either below itself or the layer's own buffer, so callers must not
            // delete it.
            return layer.getRenderedImage (request);
        }

        /** Whether the picture differs from white anywhere outside the rectangle. */
        static bool touchedOutside (const SxImageRgbaBytes& picture, int left, int top, int right, int bottom)
        {
            // The edges count as inside. Passing 200, 160, -1, -1 therefore puts every pixel
            // outside, which turns this into a check of the whole picture.
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x)
                    if ((x < left || x > right || y < top || y > bottom) && picture.getPixel (x, y) != opaqueWhite)
                        return true;

            return false;
        }

        TempDataFolder data;
        CardTestAppComponent app;
        HolidayArtworkLayer layer;
        SxImageRgbaBytes below { 200, 160 };
        // A plain pointer for the tests to look through. The item itself sits in the layer's list.
        CountingItem* item = nullptr;
    };

    //==============================================================================
    TEST_F (ArtworkRenderTest, WithoutAnItemThePictureBelowPassesThrough)
    {
        // Taken out of the list before it is deleted, so the layer is not left with a dangling
        // pointer.
        layer.items.clear();
        delete item;
        item = nullptr;

        // Compares addresses, not pixels: the very same picture must come back, not an equal copy.
        EXPECT_EQ (render(), &below);
        EXPECT_EQ (layer.outputImage, nullptr) << "the layer adds nothing";

        // A request without a current picture has nothing to pass through, so the result is null.
        LayerRenderRequest empty;
        EXPECT_EQ (layer.getRenderedImage (empty), nullptr);
    }

    TEST_F (ArtworkRenderTest, TheCopyIsRebuiltOnlyWhenDirtyResizedFullSizeOrMissing)
    {
        SxImageRgbaBytes larger (240, 160);
        larger.fill (opaqueWhite);

        // rebuilds counts the copies made in this step alone; copyAfter says whether the item
        // still holds its copy afterwards.
        struct Step { const char* name; std::function<void()> before; SxImageRgbaBytes* picture; bool fullSize;
                      int rebuilds; bool copyAfter; };
        // The steps build on each other and must keep their order. Going back to the first size
        // rebuilds because just the latest copy is kept, and the preview after a full-size render
        // rebuilds because that render dropped its copy.
        const Step steps[] =
        {
            { "first render, no copy yet",  [] {},                             &below,  false, 1, true },
            { "again",                      [] {},                             &below,  false, 0, true },
            { "dirty",                      [this] { layer.invalidate (true); }, &below, false, 1, true },
            { "again after dirty",          [] {},                             &below,  false, 0, true },
            { "another size",               [] {},                             &larger, false, 1, true },
            { "back to the first size",     [] {},                             &below,  false, 1, true },
            { "full size",                  [] {},                             &below,  true,  1, false },
            { "preview after full size",    [] {},                             &below,  false, 1, true },
            { "copy dropped elsewhere",     [this] { item->renderedImage->release(); item->renderedImage = nullptr; },
                                                                               &below,  false, 1, true },
        };

        for (const auto& step : steps)
        {
            SCOPED_TRACE (step.name);
            step.before();
            // The counter is cleared after the step's preparation, so it covers the render alone.
            item->rebuilds = 0;

            auto request = requestFor (*step.picture, step.fullSize);
            auto* result = layer.getRenderedImage (request);

            ASSERT_NE (result, nullptr);
            EXPECT_NE (result, step.picture) << "the layer draws into its own buffer";
            EXPECT_EQ (result->width, step.picture->width);
            EXPECT_EQ (item->rebuilds, step.rebuilds);
            // Every render must clear the flag, or the following "again" step would rebuild.
            EXPECT_FALSE (layer.dirty);
            EXPECT_EQ (item->renderedImage != nullptr, step.copyAfter);
        }
    }

    TEST_F (ArtworkRenderTest, OpacityDrawsOverTheUnchangedPictureBelow)
    {
        struct Case { float opacity; SxPixel centre; };
        const Case cases[] =
        {
            { 1.0f, red },
            // alpha 255 x 0.5 = 127.5 goes to 128 (ties to even); white keeps 127 of 255 under it.
            { 0.5f, makeSxPixel (255, 255, 127, 127) },
            { 0.0f, opaqueWhite },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.opacity);
            layer.opacity = c.opacity;
            // Opacity is a plain field, and writing it does not mark the layer as changed, so this
            // is done by hand.
            layer.invalidate (true);

            auto* result = render();
            ASSERT_NE (result, nullptr);
            // Compared as hex text so that a failure shows the channels. At half opacity red is
            // 128 + 127 = 255, while green and blue keep just the 127 of the white.
            EXPECT_EQ (juce::String::toHexString ((int) result->getPixel (100, 80)),
                       juce::String::toHexString ((int) c.centre));
            // A point far outside the shape, which must stay white at every opacity.
            EXPECT_EQ (result->getPixel (5, 5), opaqueWhite);
            EXPECT_FALSE (touchedOutside (below, 200, 160, -1, -1)) << "the picture below is not written";
        }
    }

    TEST_F (ArtworkRenderTest, TheShadowIsDrawnBeyondTheItemsBoundsWithinTwiceTheCopysBorder)
    {
        layer.renderShadows = true;
        layer.shadowDirection = 1;
        layer.shadowDistance = 1.0f;     // 18 pixels down at scale 1
        layer.shadowOpacity = 1.0f;
        layer.shadowSoftness = 0.1f;

        auto* result = render();
        ASSERT_NE (result, nullptr);
        // With a border of 0 the allowed rectangle below would shrink to the item's bounds and
        // leave no room for a shadow.
        ASSERT_GT (item->imageBorder, 0);

        const auto bounds = item->getBoundingRect();
        const int grow = 2 * item->imageBorder;

        // Moved 18 pixels down, the shadow of the 60 to 100 shape reaches to about 118, so a row 4
        // pixels below the bounds lies well inside it.
        EXPECT_NE (result->getPixel (100, (int) bounds.bottom + 4), opaqueWhite) << "shadow below the bounds";
        EXPECT_FALSE (touchedOutside (*result, (int) bounds.left - grow, (int) bounds.top - grow,
                                      (int) bounds.right + grow, (int) bounds.bottom + grow));

        // Without a shadow nothing shows beyond the bounds.
        layer.renderShadows = false;
        layer.invalidate (true);
        // Fetched again instead of reusing the earlier pointer, which need not be valid after
        // another render.
        result = render();
        EXPECT_FALSE (touchedOutside (*result, (int) bounds.left, (int) bounds.top, (int) bounds.right,
                                      (int) bounds.bottom));
    }

    //==============================================================================
    TEST (ArtworkLayer, SaveAndLoadKeepItsItem)
    {
        TempDataFolder data;
        CardTestAppComponent app;
        app.setWorkingPicture (1000, 800);
        const auto shape = firstLibraryShapePath();
        // Stops here if no shape is found, since the rest needs one to build the item.
        ASSERT_TRUE (shape.isNotEmpty()) << "the program's archive holds shapes";

        HolidayArtworkLayer original;
        original.setLayerCallback (&app);
        // Comes before the item is added, because a picture change without remap empties the list.
        original.workingImageChanged (app.workingImage, false);
        auto* item = original.addArtworkItem (findShapeFile (shape), shape);
        ASSERT_NE (item, nullptr);
        // These values are changed after the item is made, so the loaded copy can match them only
        // if they were really saved.
        item->orientation = 0.4;
        item->strokeSize = 0.3f;
        item->flipHorizontal = true;
        item->updateCorners();

        SxPropertySet set;
        PropertySetFlags flags;
        original.saveToPropertySet (set, &flags);

        HolidayArtworkLayer loaded;
        loaded.setLayerCallback (&app);
        // Must come before the load for the same reason: called afterwards, it would drop the item
        // just loaded.
        loaded.workingImageChanged (app.workingImage, false);
        loaded.loadFromPropertySet (set, &flags);

        ASSERT_EQ (loaded.items.size(), 1u);
        auto* copy = dynamic_cast<DuskmoorItem*> (loaded.items[0]);
        ASSERT_NE (copy, nullptr);
        EXPECT_EQ (copy->picturePath, shape);
        EXPECT_NEAR (copy->center.x, item->center.x, 0.01f);
        EXPECT_NEAR (copy->center.y, item->center.y, 0.01f);
        EXPECT_NEAR (copy->scale.x, item->scale.x, 0.01f);
        EXPECT_NEAR (copy->scale.y, item->scale.y, 0.01f);
        EXPECT_NEAR (copy->orientation, 0.4, 1e-5);
        EXPECT_EQ (copy->strokeSize, 0.3f);
        EXPECT_TRUE (copy->flipHorizontal);
        EXPECT_FALSE (copy->showsDeleteButton);
        EXPECT_FALSE (copy->showsDuplicateButton);
        // The item has its picture again after loading, not just the path to it.
        EXPECT_NE (copy->image, nullptr);

        SxPropertySet again;
        loaded.saveToPropertySet (again, &flags);
        // Saving the loaded layer must give the same pairs as the first save. This also covers
        // saved values that have no check of their own above.
        EXPECT_EQ (pairsOf (again), pairsOf (set));
    }
}
