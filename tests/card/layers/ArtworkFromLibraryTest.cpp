// A shape chosen in the library becomes an artwork layer of its own above the selected layer, through the
// real product window's layers panel, and renders; Delete and Backspace take it away again through that
// panel; every reason to add nothing adds nothing.

#include "card/app/Glintwood_App.h"
#include "card/layers/HolidayArtworkLayer.h"
#include "core/archive/ContentArchive.h"
#include "core/archive/ShapeFileLookup.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/items/DuskmoorItem.h"
#include "core/layers/LayerManager.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/render/RenderThread.h"
#include "panels/layers/LayerController.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    /** The product's window with a 600 x 400 photo open: the stack is the photo and the card. */
    class ArtworkFromLibraryTest : public GuiAppFixture
    {
    protected:
        GenericApplication* createApplication() override   { return new Glintwood_App(); }

        void SetUp() override
        {
            GuiAppFixture::SetUp();

            // Keeps the first two shape paths as "category/name". One break could not leave both
            // loops, so the size is tested again at each level.
            for (const auto& category : findShapeCategories())
                if (category.startsWith ("Shapes/") && shapes.size() < 2)
                    for (const auto& name : getContentArchiveItemNames (category, true))
                        if (shapes.size() < 2)
                            shapes.add (category + "/" + name);

            ASSERT_EQ (shapes.size(), 2) << "the program's archive holds shapes";
        }

        void TearDown() override
        {
            // Waits for a running render first, so that no thread is still working on the layers
            // while the fixture takes the application down.
            finishRenders();
            GuiAppFixture::TearDown();
        }

        void openPhoto()
        {
            auto* photo = new SxImageRgbaBytes (600, 400);
            photo->fill (makeSxPixel (255, 60, 120, 200));

            // The component keeps the new photo, and exchange hands back the one it had, if any,
            // whose reference is released here.
            if (auto* old = std::exchange (appComponent().originalImage, photo))
                old->release();

            appComponent().setNewImage (false);
            ASSERT_TRUE (finishRenders());

            // The card layer, as the product's start puts it on every fresh picture.
            if (stack().layers.size() == 1)
            {
                // The prototype lives only to the end of this block; the layer that joins the
                // stack is the one createLayer returns.
                GlintwoodEffect prototype;
                stack().addLayer (appComponent().createLayer (&prototype));
                stack().selectLayer (nullptr, true);
                panel().update();
                appComponent().renderNow();
                ASSERT_TRUE (finishRenders());
            }

            ASSERT_EQ (stack().layers.size(), 2);
            ASSERT_NE (dynamic_cast<GlintwoodEffect*> (card()), nullptr);
        }

        // Pumps messages until the global render thread is gone and the component reports no
        // render. Tests wait on it before they compare pixels or add the next shape.
        bool finishRenders()
        {
            return pumpUntil ([this] { return gRenderThread == nullptr && ! appComponent().isRendering(); });
        }

        LayerManager& stack()                               { return *appComponent().layerManager; }
        LayerController& panel()                            { return *appComponent().layerController; }
        // The photo is at 0 and the card at 1. The index stays right while shapes come and go,
        // because they are added above the card, but it needs openPhoto to have run.
        Layer* card()                                       { return stack().layers[1]; }

        /** The shape's name as the layer takes it: the path's last part without its extension. */
        static juce::String shapeName (const juce::String& path)
        {
            // "Shapes/Stars/star.png" becomes "star.png" and then "star"; a name without a dot is
            // kept whole.
            return path.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false);
        }

        /** A copy of the picture the canvas shows (empty without one). */
        std::vector<std::uint8_t> shownPixels()
        {
            auto* shown = appComponent().document->documentImage;

            if (shown == nullptr || shown->pixels == nullptr)
                return {};

            // Counts four bytes a pixel with no gap between rows, so a 600 x 400 image gives
            // 960,000 bytes. The casts make the product a size_t, not an int.
            return { shown->pixels, shown->pixels + (size_t) shown->width * (size_t) shown->height * 4 };
        }

        juce::StringArray shapes;
    };

    //==============================================================================
    TEST_F (ArtworkFromLibraryTest, AShapeBecomesOneLayerAboveTheSelectionAndRenders)
    {
        openPhoto();
        panel().selectLayer (card(), false);
        // A copy of the bytes, so it can still be compared once the canvas has been drawn again.
        const auto before = shownPixels();
        ASSERT_FALSE (before.empty());

        auto* first = addArtworkFromLibrary (shapes[0]);
        ASSERT_NE (first, nullptr);
        // The photo is 0 and the card 1, so directly above the selected card is 2.
        EXPECT_EQ (stack().layers.indexOf (first), 2);
        EXPECT_EQ (first->name, shapeName (shapes[0]));
        EXPECT_TRUE (first->isSelected()) << "the new row is selected";
        EXPECT_FALSE (card()->isSelected());
        EXPECT_EQ (first->layerManager, &stack());
        EXPECT_EQ (first->layerCallback, (LayerCallback*) &appComponent());

        // No shadow until the user turns it on, with the card's defaults waiting.
        EXPECT_FALSE (first->renderShadows);
        EXPECT_EQ (first->shadowDirection, 0);
        EXPECT_EQ (first->shadowOpacity, 0.4f);
        EXPECT_EQ (first->shadowSoftness, 0.5f);
        EXPECT_EQ (first->shadowDistance, 0.4f);

        // An ASSERT, because the next line reads items[0].
        ASSERT_EQ (first->items.size(), 1u);
        auto* item = dynamic_cast<DuskmoorItem*> (first->items[0]);
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->picturePath, shapes[0]);
        auto* working = appComponent().workingImage;
        // The expected centre comes from the working picture's actual size, so the check does not
        // depend on the photo's 600 x 400; at that size it would be 300, 200.
        EXPECT_EQ (item->center.x, (float) working->width * 0.5f);
        EXPECT_EQ (item->center.y, (float) working->height * 0.5f);

        ASSERT_TRUE (finishRenders());
        EXPECT_NE (first->outputImage, nullptr) << "the layer rendered";
        EXPECT_NE (shownPixels(), before) << "the shape shows on the canvas";

        // Another shape with the card selected again goes between the card and the first shape.
        panel().selectLayer (card(), false);
        auto* second = addArtworkFromLibrary (shapes[1]);
        ASSERT_NE (second, nullptr);
        // The second shape takes index 2 and pushes the first one up to 3.
        EXPECT_EQ (stack().layers.indexOf (second), 2);
        EXPECT_EQ (stack().layers.indexOf (first), 3);
        ASSERT_TRUE (finishRenders());

        // With nothing selected it goes on top.
        panel().selectLayer (nullptr, false);
        auto* third = addArtworkFromLibrary (shapes[0]);
        ASSERT_NE (third, nullptr);
        // Four layers were there already, at 0 to 3, so the top is 4.
        EXPECT_EQ (stack().layers.indexOf (third), 4);
        ASSERT_TRUE (finishRenders());
    }

    TEST_F (ArtworkFromLibraryTest, NothingIsAddedWithoutAPictureDuringARenderOrForAPathTheLibraryLacks)
    {
        // Has to come before openPhoto, which gives the application its picture.
        EXPECT_EQ (addArtworkFromLibrary (shapes[0]), nullptr) << "no working picture";

        openPhoto();
        const int layers = stack().layers.size();

        EXPECT_EQ (addArtworkFromLibrary (""), nullptr);
        EXPECT_EQ (addArtworkFromLibrary ("Shapes/Nowhere/nothing.png"), nullptr);

        // Takes the panel away for one call. The check is an EXPECT, which carries on after a
        // failure, so the pointer is put back even then; panel() would otherwise dereference null.
        auto* panelBefore = std::exchange (appComponent().layerController, nullptr);
        EXPECT_EQ (addArtworkFromLibrary (shapes[0]), nullptr) << "no layers panel";
        appComponent().layerController = panelBefore;

        appComponent().renderNow();
        // Asked straight after renderNow, with no messages pumped in between. Without a running
        // render the refusal below would prove nothing, hence the ASSERT.
        ASSERT_TRUE (appComponent().isRendering());
        EXPECT_EQ (addArtworkFromLibrary (shapes[0]), nullptr) << "a render is running";
        ASSERT_TRUE (finishRenders());

        EXPECT_EQ (stack().layers.size(), layers);
    }

    TEST_F (ArtworkFromLibraryTest, DeleteAndBackspaceRemoveTheSelectedArtworkLayerButNotTheCard)
    {
        openPhoto();

        // Both rounds share one stack: each adds a shape and removes it with its key, which leaves
        // the photo and the card for the next.
        for (const auto& key : { juce::KeyPress (juce::KeyPress::deleteKey), juce::KeyPress (juce::KeyPress::backspaceKey) })
        {
            SCOPED_TRACE (key.getTextDescription());
            auto* artwork = addArtworkFromLibrary (shapes[0]);
            ASSERT_NE (artwork, nullptr);
            ASSERT_TRUE (finishRenders());
            // The key goes to the application component, which is not told a layer, so the artwork
            // has to be the selected one.
            ASSERT_EQ (stack().getSelectedLayer(), artwork);

            EXPECT_TRUE (appComponent().keyPressed (key));
            ASSERT_TRUE (finishRenders());

            EXPECT_EQ (stack().layers.size(), 2);
            // After the removal the pointer serves only as a value to look for; the test does not
            // read through it.
            EXPECT_FALSE (stack().layers.contains ((Layer*) artwork));
            EXPECT_EQ (panel().findItemForLayer (artwork), nullptr);

            panel().selectLayer (card(), false);
            // The card is asked directly and has to return false, which means it did not use the
            // key.
            EXPECT_FALSE (card()->keyPressed (key));
            EXPECT_EQ (stack().layers.size(), 2);
        }
    }

    TEST (ArtworkFromLibrary, NothingWithoutAnApplication)
    {
        // A plain TEST without the fixture, so no window is made; the ASSERT makes sure that no
        // application component is around.
        ASSERT_EQ (getGlobalAppComponent(), nullptr);
        EXPECT_EQ (addArtworkFromLibrary ("Shapes/Stars/star"), nullptr);
    }
}
