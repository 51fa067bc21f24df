// Greeting text on a card, as a person puts it there in the product's window: a photo dropped on the canvas,
// a text style's tile clicked in the library's Text tab under the canvas, the words typed, another style, another font, a red fill and a ribbon chosen in ADJUST, the
// top bar's Undo, and the card saved as PNG through the save button with the text in the file.

#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "card/layers/GlintwoodEffect.h"
#include "card/layers/HolidayTextLayer.h"
#include "card/library/HolidayLibraryShelf.h"
#include "card/library/HolidayTextBrowser.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/LayerManager.h"
#include "core/platform/PictureReader.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/render/RenderThread.h"
#include "framework/save/ImageSavePanel.h"
#include "framework/save/PictureSaveQueue.h"
#include "framework/services/SxProShareController.h"
#include "textart/fonts/QuilTextArtFonts.h"
#include "textart/item/HolidayTextItem.h"
#include "textart/styles/QuilTextArtBuiltInStyles.h"
#include "toolkit/controls/PresetSegmentController.h"
#include "toolkit/controls/SxColorPicker.h"
#include "toolkit/controls/SxComboBox.h"
#include "toolkit/controls/SxScroller.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "tests/support/gui/SaveRoadProbes.h"

namespace
{
    /** Pixels of two pictures of one size that differ. */
    int differingImagePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return -1;

        int count = 0;

        for (int y = 0; y < a.getHeight(); y += 2)
            for (int x = 0; x < a.getWidth(); x += 2)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++count;

        return count;
    }

    /** Clear reds: the text's fill once it is red. */
    int redPixels (const juce::Image& image)
    {
        int count = 0;

        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 2)
            {
                const auto c = image.getPixelAt (x, y);

                if (c.getRed() > 170 && c.getGreen() < 90 && c.getBlue() < 90)
                    ++count;
            }

        return count;
    }
}

class GlintwoodTextRoadTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    GlintwoodAppComponent& product() const                  { return static_cast<GlintwoodAppComponent&> (appComponent()); }

    void TearDown() override
    {
        PictureSaveQueue::getInstance().waitUntilIdle();
        finishRenders();
        GuiAppFixture::TearDown();
    }

    /** No render runs, nor follows at once: keys typed during a render go to its modal overlay. */
    bool finishRenders()
    {
        const auto idle = [this] { return gRenderThread == nullptr && ! product().isRendering()
                                           && juce::Component::getNumCurrentlyModalComponents() == 0; };
        if (! pumpUntil (idle))
            return false;

        pumpFor (60);
        return pumpUntil (idle);
    }

    /** The canvas as the person sees it: the window's picture of the document. */
    juce::Image canvasLook()
    {
        auto& canvas = *product().document;
        return paintToImage (window()).getClippedImage (window().getLocalArea (&canvas, canvas.getLocalBounds()));
    }

    /** Waits for the renders, then for the canvas to differ from before in more than minimum pixels. */
    bool canvasChangedFrom (const juce::Image& before, int minimum)
    {
        return finishRenders() && pumpUntil ([&] { return differingImagePixels (before, canvasLook()) > minimum; });
    }

    HolidayTextLayer* textLayer() const
    {
        for (auto* layer : product().layerManager->layers)
            if (auto* text = dynamic_cast<HolidayTextLayer*> (layer))
                return text;

        return nullptr;
    }

    juce::Component* panelControl (const juce::String& name) const
    {
        if (auto* layer = textLayer(); layer != nullptr && layer->textPanel != nullptr)
            for (auto* c : layer->textPanel->getChildren())
                if (c->getName() == name)
                    return c;

        return nullptr;
    }

    void typeKeys (const juce::String& text)
    {
        for (auto character : text)
            pressKey (juce::KeyPress ((int) character, juce::ModifierKeys(), character));
    }

    juce::Component* findShareEntry (int id) const  { return ::findShareEntry (product(), id); }

    ImageSavePanel* findSheet() const  { return findOpenSaveSheet (product()); }
};

TEST_F (GlintwoodTextRoadTest, APersonPutsGreetingTextOnTheCardEditsItUndoesTheRibbonAndSavesIt)
{
    showOnDesktop();
    auto& library = *dynamic_cast<HolidayLibraryShelf*> (product().presetManager);
    product().GenericAppComponent::appHasStarted();
    ASSERT_TRUE (pumpUntil ([&] { return ! library.isTimerRunning (201) && ! library.animator.isAnimating (library.getDockedComponent()); }));

    // Without a window manager the X focus follows the pointer: kept over the window's top bar, away from the
    // render's activity window, the text fields keep the keyboard focus.
    juce::Desktop::setMousePosition (window().localPointToGlobal (juce::Point<int> (window().getWidth() - 60, 30)));
    pumpFor (700);
    effectControlComponent();

    // A winter-blue photo dropped on the canvas becomes a card.
    juce::Image photo (juce::Image::RGB, 1400, 1000, true);
    photo.clear (photo.getBounds(), juce::Colour (70, 110, 160));
    const auto photoFile = dataFolder().getHome().getChildFile ("Pictures/lake.png");
    photoFile.getParentDirectory().createDirectory();
    ASSERT_TRUE (writePng (photo, photoFile));
    auto& canvas = *product().document;
    ASSERT_TRUE (dropFilesAt (canvas, canvas.getLocalBounds().getCentre().toFloat(), { photoFile.getFullPathName() }));
    ASSERT_TRUE (pumpUntil ([this] { auto* s = product().layerManager; return s != nullptr && s->layers.size() == 2
                                          && product().document->documentImage != nullptr && ! product().isRendering(); }));
    ASSERT_TRUE (finishRenders());

    // The library's Text tab under the canvas: one tile per style.
    clickAt (*library.modeTabs->buttons[2], { 54.0f, 14.0f });
    ASSERT_EQ (library.libraryMode, 2);
    auto* browser = &library.textBrowser;
    ASSERT_TRUE (browser->isShowing());
    ASSERT_EQ (browser->tiles.size(), 48);
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_text_road_tab_collapsed.png");

    // A click on "Let It Snow"-like tile: the style's greeting appears on the card.
    const int style = 30;
    auto before = canvasLook();
    browser->scroller->setViewPosition (browser->tiles[style]->getX() - 10, 0);
    pumpFor (50);
    clickAt (*browser->tiles[style], browser->tiles[style]->getLocalBounds().getCentre().toFloat());
    ASSERT_NE (textLayer(), nullptr);
    EXPECT_EQ (textLayer()->getTextItem()->spec.text, QuilTextArt::getBuiltInStyleSampleText (style));
    ASSERT_TRUE (canvasChangedFrom (before, 2000)) << "the greeting shows on the card";
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_text_road_1_added.png");

    // Typing replaces the selected words; the canvas shows them after the pause.
    before = canvasLook();
    typeKeys ("Merry Christmas, Ann");
    ASSERT_TRUE (pumpUntil ([this] { return textLayer()->getTextItem()->renderSpec.text == "Merry Christmas, Ann"; }));
    ASSERT_TRUE (canvasChangedFrom (before, 2000));
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_text_road_2_typed.png");

    // Another style keeps the words.
    auto* styleMenu = dynamic_cast<juce::ComboBox*> (panelControl ("holidayTextStyle"));
    ASSERT_NE (styleMenu, nullptr);
    before = canvasLook();
    styleMenu->setSelectedId (12 + 2, juce::sendNotificationSync);
    EXPECT_EQ (textLayer()->getTextItem()->renderSpec.text, "Merry Christmas, Ann");
    ASSERT_TRUE (canvasChangedFrom (before, 2000));
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_text_road_3_style.png");

    // Another installed font.
    auto* fontMenu = dynamic_cast<juce::ComboBox*> (panelControl ("holidayTextFont"));
    ASSERT_NE (fontMenu, nullptr);
    const auto& families = textLayer()->textPanel->fontMenuFamilies;
    const auto current = textLayer()->getTextItem()->spec.font;
    int other = -1;

    for (auto* wanted : { "DejaVu Serif", "Liberation Serif", "DejaVu Sans" })
        if (other < 0 && families.contains (wanted) && current != wanted && QuilTextArt::isFontInstalled (wanted))
            other = families.indexOf (wanted);

    ASSERT_GE (other, 0) << families.joinIntoString (", ");
    before = canvasLook();
    fontMenu->setSelectedId (other + 1, juce::sendNotificationSync);
    EXPECT_EQ (textLayer()->getTextItem()->renderSpec.font, families[other]);
    ASSERT_TRUE (canvasChangedFrom (before, 500));
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_text_road_4_font.png");

    // A red fill, as the fill's colour picker reports it.
    auto* fill = dynamic_cast<SxColorPicker*> (panelControl ("holidayTextFill"));
    ASSERT_NE (fill, nullptr);
    before = canvasLook();
    const int redBefore = redPixels (before);
    textLayer()->textPanel->colorPickerChanged (fill, makeSxPixel (255, 220, 20, 30));
    ASSERT_TRUE (pumpUntil ([this] { return textLayer()->getTextItem()->renderSpec.fill == juce::Colour (220, 20, 30); }));
    ASSERT_TRUE (canvasChangedFrom (before, 500));
    EXPECT_GT (redPixels (canvasLook()), redBefore + 300) << "the letters are red";
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_text_road_5_red.png");

    // A ribbon "2025", typed into its field.
    auto* ribbon = textLayer()->textPanel->ribbonField;

    if (auto* view = ribbon->findParentComponentOfClass<juce::Viewport>())
        view->setViewPosition (0, view->getViewedComponent()->getLocalPoint (ribbon, juce::Point<int>()).y - 120);

    before = canvasLook();
    clickAt (*ribbon, { 30.0f, 12.0f });
    ASSERT_TRUE (ribbon->hasKeyboardFocus (false));
    typeKeys ("2025");
    ASSERT_TRUE (pumpUntil ([this] { return textLayer()->getTextItem()->renderSpec.ribbonText == "2025"; }));
    ASSERT_TRUE (canvasChangedFrom (before, 500));
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_text_road_6_ribbon.png");
    canvaslooks::keepForLooking (paintToImage (*textLayer()->textPanel), "glintwood_text_road_panel.png");

    // Undo: the ribbon goes, the red stays.
    before = canvasLook();
    clickAt (*product().undoButton, product().undoButton->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (canvasChangedFrom (before, 200));
    ASSERT_NE (textLayer(), nullptr);
    EXPECT_EQ (textLayer()->getTextItem()->spec.ribbonText, "");
    EXPECT_EQ (textLayer()->getTextItem()->spec.fill, juce::Colour (220, 20, 30));
    EXPECT_EQ (textLayer()->getTextItem()->spec.text, "Merry Christmas, Ann");
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_text_road_7_undone.png");

    // Saved as PNG through the save button: the red text is in the file.
    clickAt (*product().savePhotoButton, { 25.0f, 15.0f });
    auto* entry = findShareEntry (0);
    ASSERT_NE (entry, nullptr);
    clickAt (*entry, { 60.0f, 16.0f });
    ASSERT_TRUE (pumpUntil ([this] { auto* sheet = findSheet(); return sheet != nullptr && sheet->getY() == 0; }, 120000));
    auto* sheet = findSheet();
    const auto target = dataFolder().getHome().getChildFile ("Cards/merry.png");
    target.getParentDirectory().createDirectory();
    pressKey (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
    typeKeys (target.getFullPathName());
    sheet->fileTypes->setSelectedItemIndex (2, juce::sendNotificationSync);
    clickAt (*sheet->saveButton, sheet->saveButton->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([this] { return findSheet() == nullptr; }));
    PictureSaveQueue::getInstance().waitUntilIdle();

    ASSERT_TRUE (target.existsAsFile());
    const auto saved = juce::ImageFileFormat::loadFrom (target);
    ASSERT_TRUE (saved.isValid());
    EXPECT_EQ (saved.getWidth(), 1400);
    EXPECT_EQ (saved.getHeight(), 1000);
    EXPECT_GT (redPixels (saved), 2000) << "the red greeting is in the saved card";
}
