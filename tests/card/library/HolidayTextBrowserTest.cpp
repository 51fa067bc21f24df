// The library's text tiles: the tile sizes and grid for collapsed and expanded shelves of several sizes,
// previews drawn only when the tile height changes, tooltips, and in the product's window a click on a tile
// that adds a text layer while a drag over the tiles adds none.

#include "card/app/Glintwood_App.h"
#include "card/layers/HolidayTextLayer.h"
#include "card/library/HolidayTextBrowser.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/LayerManager.h"
#include "framework/render/RenderThread.h"
#include "panels/layers/LayerController.h"
#include "textart/item/HolidayTextItem.h"
#include "textart/styles/QuilTextArtBuiltInStyles.h"
#include "toolkit/controls/SxScroller.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    /** What the library shelf does with a chosen style. */
    struct AddingListener : public HolidayLibraryUI::TextBrowser::Listener
    {
        // Keeps the index before adding the layer, so a test can compare both what was chosen and
        // what came of it.
        void textStyleChosen (int styleIndex) override
        {
            chosen.add (styleIndex);
            added = addTextLayerWithStyle (styleIndex);
        }

        // In order of choosing, one entry per call, so a tile that reported twice would show up as
        // two entries.
        juce::Array<int> chosen;
        // The layer from the latest choice; null until a style has been chosen.
        HolidayTextLayer* added = nullptr;
    };

    class HolidayTextBrowserTest : public ::testing::Test
    {
    protected:
        // JUCE's GUI must be up before a component is made and must outlive it. As the first
        // member it is built before the listener, and the browsers are locals of the test bodies,
        // gone before the fixture is.
        juce::ScopedJuceInitialiser_GUI gui;
        AddingListener listener;
    };

    TEST_F (HolidayTextBrowserTest, TilesAndGridFollowTheShelfsSizeAndState)
    {
        // th is the tile height and x0, y0 the first tile's top left corner. columns is 48, the
        // number of tiles, when the shelf is one row.
        struct Case { bool expanded; int width, height; int th, x0, y0, columns; int contentWidth, contentHeight; };

        // For 800 x 100 collapsed, the tile is 76 high and 152 wide, a step of 162 with the gap of
        // 10, so the content is 48 * 162 + 10 = 7786 wide. The scroll bar takes 10 of the 100, and
        // (90 - 76) / 2 gives y0 = 7. For 1000 expanded, 4 tiles of 220 with 3 gaps make 910, and
        // (1000 - 910) / 2 gives x0 = 45.
        const Case cases[] = {
            { false,  800, 100,  76, 10,  7, 48, 7786,   90 },
            { false,  800, 300, 110, 10, 90, 48, 48 * 230 + 10, 290 },
            { false,  800,  50,  44, 10,  4, 48, 48 * 98 + 10, 40 },
            { true,   700, 400, 110, 10, 10,  3, 688, 1930 },
            { true,  1000, 400, 110, 45, 10,  4, 988, 12 * 120 + 10 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.expanded ? "expanded " : "collapsed ") + juce::String (c.width) + " x " + juce::String (c.height));
            HolidayLibraryUI::TextBrowser browser (&listener);
            // Set before the size, because setSize() lays the shelf out in whatever state it
            // finds. Changed later without a new size, it takes a call to relayout(), as in the
            // next test.
            browser.expanded = c.expanded;
            browser.setSize (c.width, c.height);

            EXPECT_EQ (browser.getName(), "textShelf");
            EXPECT_EQ (browser.scroller->getName(), "textStyleScroller");
            // An ASSERT, since the lines below reach for tiles 0 and 47 by index.
            ASSERT_EQ (browser.tiles.size(), 48);
            EXPECT_EQ (browser.tileHeight, c.th);
            EXPECT_EQ (browser.tiles[0]->getBounds(), juce::Rectangle<int> (c.x0, c.y0, 2 * c.th, c.th));
            EXPECT_EQ (browser.tiles[47]->getName(), "textStyle47");

            // The first tile of the second row, or the second of the one row.
            const auto second = c.columns < 48 ? browser.tiles[c.columns]->getPosition()
                                                : browser.tiles[1]->getPosition();
            // Expanded at 700, tile 3 starts row two at (10, 10 + 110 + 10), that is (10, 130).
            // Collapsed at 100, tile 1 stands at (10 + 152 + 10, 7), that is (172, 7).
            EXPECT_EQ (second, c.columns < 48 ? juce::Point<int> (c.x0, c.y0 + c.th + 10)
                                              : juce::Point<int> (c.x0 + 2 * c.th + 10, c.y0));
            EXPECT_EQ (browser.content.getWidth(), c.contentWidth);
            EXPECT_EQ (browser.content.getHeight(), c.contentHeight);
            EXPECT_EQ (browser.scroller->horizontal, ! c.expanded);
            EXPECT_EQ (browser.scroller->getScrollBarThickness(), 10);
        }
    }

    TEST_F (HolidayTextBrowserTest, PreviewsAreDrawnOnlyWhenTheTileHeightChanges)
    {
        // previewsRendered is never set back, so the expected counts add up: 48, then 96, then
        // 144.
        HolidayLibraryUI::TextBrowser browser (&listener);
        browser.setSize (900, 100);
        ASSERT_EQ (browser.previewsRendered, 48);
        EXPECT_EQ (browser.tiles[12]->getTooltip(), "Add text in the Sunrise style");
        // Ties the tooltip above to the built-in name, so renaming the style fails here as well.
        EXPECT_EQ (QuilTextArt::getBuiltInStyleName (12), "Sunrise");

        // Moving and widening place the tiles again without drawing.
        browser.setTopLeftPosition (40, 30);
        // The height stays 100, so the tile height stays 76 and the pictures already drawn still
        // fit.
        browser.setSize (1400, 100);
        EXPECT_EQ (browser.previewsRendered, 48);
        // Kept as a pointer, so that the check further down tells a tile that stayed from one made
        // anew at the same place.
        auto* firstTile = browser.tiles[0];

        // Too small: everything stays as it was.
        const auto before = firstTile->getBounds();
        browser.setSize (70, 30);
        EXPECT_EQ (browser.previewsRendered, 48);
        EXPECT_EQ (browser.tiles[0], firstTile);
        EXPECT_EQ (firstTile->getBounds(), before);

        // A new height within the collapsed range draws all 48 again, and so does expanding.
        browser.setSize (1400, 120);
        // 120 must give a tile height other than 76, or nothing would be drawn here, and other
        // than 110, or the expanding below would draw nothing.
        EXPECT_EQ (browser.previewsRendered, 96);
        browser.expanded = true;
        // The size has not changed, so no resize will lay the shelf out in its new state.
        browser.relayout();
        EXPECT_EQ (browser.previewsRendered, 144);
        EXPECT_EQ (browser.tileHeight, 110);

        // The snapshots from here on are for a person to look at; no expectation depends on them.
        browser.setSize (1000, 620);
        canvaslooks::keepForLooking (browser.createComponentSnapshot (browser.getLocalBounds()), "glintwood_text_browser_expanded.png");
        browser.expanded = false;
        browser.setSize (1000, 130);
        canvaslooks::keepForLooking (browser.createComponentSnapshot (browser.getLocalBounds()), "glintwood_text_browser_collapsed.png");
    }

    TEST_F (HolidayTextBrowserTest, APreviewIsTheStyleCentredOnADarkCard)
    {
        // The first and the last of the 48 styles and two from between.
        for (int style : { 0, 12, 30, 47 })
        {
            SCOPED_TRACE (style);
            const auto preview = HolidayLibraryUI::TextBrowser::renderStylePreview (style, 220, 110);
            ASSERT_EQ (preview.getWidth(), 220);
            ASSERT_EQ (preview.getHeight(), 110);
            EXPECT_EQ (preview.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";
            // Column 110 is the middle and row 2 lies above the drawing, which may start at row 6,
            // so the bare card shows here.
            EXPECT_EQ (preview.getPixelAt (110, 2).getARGB(), 0xff3d3d3d) << "the card at the top margin";

            // The drawing lies within the margins and reaches across the middle.
            int left = 220, right = -1, top = 110, bottom = -1;

            // Pixels that are not fully opaque are passed over. The softened edge of the rounded
            // corners differs from the card's colour too and would stretch the box to the
            // picture's border.
            for (int y = 0; y < 110; ++y)
                for (int x = 0; x < 220; ++x)
                    if (preview.getPixelAt (x, y).getARGB() != 0xff3d3d3d && preview.getPixelAt (x, y).getAlpha() == 255)
                    {
                        left = juce::jmin (left, x);
                        right = juce::jmax (right, x);
                        top = juce::jmin (top, y);
                        bottom = juce::jmax (bottom, y);
                    }

            // The limits are the same on both sides: a last column of 212 leaves 7 columns free
            // (213 to 219), and a last row of 103 leaves 6 rows (104 to 109).
            EXPECT_GE (left, 7);
            EXPECT_LE (right, 212);
            EXPECT_GE (top, 6);
            EXPECT_LE (bottom, 103);
            // The middle of two pixel indices: 7 and 212 give 109.5. The 6 pixels of leeway allow
            // for styles whose drawing is not symmetrical.
            EXPECT_NEAR ((left + right) / 2.0, 110.0, 6.0);
            EXPECT_NEAR ((top + bottom) / 2.0, 55.0, 6.0);
        }

        // Degenerate sizes still give a picture.
        EXPECT_EQ (HolidayLibraryUI::TextBrowser::renderStylePreview (3, 10, 5).getWidth(), 10);
    }

    //==============================================================================
    /** The browser hosted at the bottom of the product's window, with a photo open. */
    class HolidayTextBrowserInWindowTest : public GuiAppFixture
    {
    protected:
        GenericApplication* createApplication() override   { return new Glintwood_App(); }
        juce::Point<int> getContentSize() const override    { return { 1024, 768 }; }

        // The order matters: rendering has to end first, then the browser goes while the window it
        // was added to still stands, and the base class takes the window down last.
        void TearDown() override
        {
            pumpUntil ([this] { return gRenderThread == nullptr && ! appComponent().isRendering(); });
            browser.reset();
            GuiAppFixture::TearDown();
        }

        // Returns void because a failing ASSERT returns from the function it stands in.
        void openPhotoAndHostBrowser()
        {
            showOnDesktop();
            pumpFor (700);

            auto* photo = new SxImageRgbaBytes (900, 600);
            // The arguments are alpha, red, green, blue: an opaque dark blue.
            photo->fill (makeSxPixel (255, 40, 70, 110));

            // The component takes over the reference that came with new, so the photo is not
            // released here. The picture it held before is handed back and released, if there was
            // one.
            if (auto* old = std::exchange (appComponent().originalImage, photo))
                old->release();

            appComponent().setNewImage (false);
            ASSERT_TRUE (pumpUntil ([this] { return gRenderThread == nullptr && ! appComponent().isRendering(); }));

            auto& stack = *appComponent().layerManager;

            // With a single layer in the stack, an effect layer is added and then nothing is
            // selected. The controller is updated by hand, as the stack was changed directly.
            if (stack.layers.size() == 1)
            {
                GlintwoodEffect prototype;
                stack.addLayer (appComponent().createLayer (&prototype));
                stack.selectLayer (nullptr, true);
                appComponent().layerController->update();
            }

            browser = std::make_unique<HolidayLibraryUI::TextBrowser> (&listener);
            appComponent().addAndMakeVisible (*browser);
            // Even with the smallest tiles, 44 high, the strip is 4714 wide, so 760 leaves plenty
            // to scroll.
            browser->setBounds (0, appComponent().getHeight() - 110, 760, 110);
            // In front of its siblings, so the mouse reaches the tiles; false leaves the keyboard
            // focus where it is.
            browser->toFront (false);
            ASSERT_TRUE (pumpUntil ([this] { return gRenderThread == nullptr && ! appComponent().isRendering(); }));
        }

        // Declared before the browser, which holds its address, and so destroyed after it.
        AddingListener listener;
        std::unique_ptr<HolidayLibraryUI::TextBrowser> browser;
    };

    TEST_F (HolidayTextBrowserInWindowTest, AClickedTileAddsItsStyleAndADragOverTheTilesAddsNothing)
    {
        openPhotoAndHostBrowser();
        // The counts below are compared with this one, as the stack already has layers of its own.
        const int layers = appComponent().layerManager->layers.size();
        auto& tile = *browser->tiles[1];

        // A drag of 40 px sideways released over a tile scrolls and adds nothing.
        pressAt (tile, { 100.0f, 40.0f });
        // Moves to 90, 80, 70 and 60 in turn, so the release comes where the last move ended.
        for (int step = 1; step <= 4; ++step)
            dragTo (tile, { 100.0f - 10.0f * (float) step, 40.0f });
        releaseAt (tile, { 60.0f, 40.0f });
        pumpFor (100);
        EXPECT_TRUE (listener.chosen.isEmpty());
        EXPECT_EQ (appComponent().layerManager->layers.size(), layers);

        // Once the strip has stopped gliding, a click adds the style's text layer.
        ASSERT_TRUE (pumpUntil ([this] { return ! browser->scroller->isTimerRunning (SxScroller::momentumTimerId); }));
        EXPECT_GT (browser->scroller->getViewPositionX(), 0) << "the drag scrolled the strip";
        // Back to the start, so tile 2 is in view: even at the largest tile height it spans 470 to
        // 690 of the 760.
        browser->scroller->setViewPosition (0, 0);
        pumpFor (50);
        clickAt (*browser->tiles[2], { 60.0f, 40.0f });
        // Comparing the whole array also shows that the click was reported once and that the drag
        // before it left nothing behind.
        ASSERT_EQ (listener.chosen, juce::Array<int> ({ 2 }));
        ASSERT_NE (listener.added, nullptr);
        EXPECT_EQ (appComponent().layerManager->layers.size(), layers + 1);
        EXPECT_EQ (listener.added->getTextItem()->spec.text, "Happy Holidays");
        // The new layer has to be rendered before the window is painted, or the picture would lack
        // it.
        ASSERT_TRUE (pumpUntil ([this] { return gRenderThread == nullptr && ! appComponent().isRendering(); }));
        canvaslooks::keepForLooking (paintToImage (window()), "glintwood_text_browser_in_window.png");
    }
}
