// The whole program tried as a new user in its window, with its own stock presets installed at the start:
// a landscape photo becomes a card; a stock preset is chosen in the library; the same preset chosen again on
// a portrait photo is re-laid for it; "+" opens the Shapes tab, a star joins as a layer and is dragged with
// the artwork tool; a text style adds a greeting whose words are typed; Ctrl+Z and redo; the card saved as a
// preset into "User Presets" and as a JPEG, which opens again. Every step is kept for looking at
// (GLINTWOOD_LOOK_DIR); the finished card is the README's picture.
#include "bench/support/SyntheticPhoto.h"
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "card/layers/HolidayArtworkLayer.h"
#include "card/layers/HolidayTextLayer.h"
#include "card/library/HolidayLibraryShelf.h"
#include "card/library/HolidayShapeBrowser.h"
#include "card/library/HolidayShapeList.h"
#include "card/library/HolidayTextBrowser.h"
#include "card/tools/HolidayArtworkMoveTool.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/LayerManager.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/render/RenderThread.h"
#include "framework/save/ImageSavePanel.h"
#include "framework/save/PictureSaveQueue.h"
#include "framework/services/SxProShareController.h"
#include "panels/layers/LayerController.h"
#include "panels/presets/PresetImageList.h"
#include "panels/presets/PresetImageListButton.h"
#include "textart/item/HolidayTextItem.h"
#include "toolkit/controls/PresetSegmentController.h"
#include "toolkit/controls/SxComboBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/dialogs/SxNamingDialog.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "tests/support/gui/SaveRoadProbes.h"

#include <type_traits>

// Drives one running program through clicks and keys, with helpers that each wait for the program
// to settle before the next input. Helpers containing ASSERT return void, as the test framework
// demands, and a fatal failure in one leaves only that helper, not the test that called it.
class GlintwoodNewUserRoadTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    // The unchecked cast relies on createApplication above: another application class there would
    // make it invalid.
    GlintwoodAppComponent& product() const                  { return static_cast<GlintwoodAppComponent&> (appComponent()); }
    LayerManager& stack() const                             { return *product().layerManager; }
    // The manager must be a HolidayLibraryShelf, since the cast result is dereferenced without a
    // null test. The shelf and its grid are looked up on each call, not cached.
    HolidayLibraryShelf& shelf() const                      { return *dynamic_cast<HolidayLibraryShelf*> (product().presetManager); }
    PresetImageList& grid() const                           { return *shelf().imageList; }

    // The order matters: queued saves finish first, then renders, and the base class comes last
    // because finishRenders still reads product().
    void TearDown() override
    {
        PictureSaveQueue::getInstance().waitUntilIdle();
        finishRenders();
        GuiAppFixture::TearDown();
    }

    // Returns false when the program does not come to rest in time. At rest means no render
    // thread, no render reported by the product and no modal component.
    bool finishRenders()
    {
        const auto idle = [this] { return gRenderThread == nullptr && ! product().isRendering()
                                           && juce::Component::getNumCurrentlyModalComponents() == 0; };
        if (! pumpUntil (idle))
            return false;

        // Messages handled during these 60 ms may start another render or open a modal component,
        // so one idle moment is not enough and the same condition is tested again.
        pumpFor (60);
        return pumpUntil (idle);
    }

    void look (const char* name)                            { canvaslooks::keepForLooking (paintToImage (window()), name); }

    // Writes a generated photo of the given size. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value, so the file is returned even if writing failed.
    juce::File writePhoto (const char* name, int width, int height)
    {
        const auto file = dataFolder().getHome().getChildFile ("Pictures").getChildFile (name);
        file.getParentDirectory().createDirectory();
        auto photo = SyntheticPhoto::make (width, height);
        EXPECT_TRUE (writePng (photo->createJuceImage(), file));
        return file;
    }

    // A true result from openImage is not taken as the end of the work: modal components must be
    // gone and the renders over before the caller touches the layers.
    void open (const juce::File& file)
    {
        ASSERT_TRUE (product().openImage (file.getFullPathName(), 0));
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
        ASSERT_TRUE (finishRenders());
    }

    /** Clicks the Presets tab's category tab of that folder. */
    bool showPresetFolder (const juce::String& folder)
    {
        if (shelf().segmentController == nullptr)
            return false;

        // The tabs are tried from the first onwards and judged by the folder the grid then shows,
        // not by their labels. Folders before the wanted one are therefore opened on the way, and
        // if none matches the last tab stays chosen.
        for (auto* button : shelf().segmentController->buttons)
        {
            clickAt (*button, button->getLocalBounds().getCentre().toFloat());
            pumpFor (50);

            if (grid().folderName == folder)
                return true;
        }

        return false;
    }

    // Matches the preset's file name without its extension, case included, so a path ending in "My
    // Glen Card.pre" answers to "My Glen Card". Returns null when there is no match, which lets
    // step 7 poll it until the new preset appears.
    PresetImageListButton* thumbnailNamed (const juce::String& name)
    {
        for (auto* b : grid().buttons)
            if (juce::File (b->path).getFileNameWithoutExtension() == name)
                return b;

        return nullptr;
    }

    void choosePreset (const juce::String& name)
    {
        auto* thumbnail = thumbnailNamed (name);
        ASSERT_NE (thumbnail, nullptr) << name;

        // A click only reaches a thumbnail that is in view. One at (240, 130) in the scrolled
        // content gives the view position (230, 120), leaving a margin of 10 pixels; the viewport
        // limits negative positions to 0.
        if (auto* view = thumbnail->findParentComponentOfClass<juce::Viewport>())
            view->setViewPosition (view->getViewedComponent()->getLocalPoint (thumbnail, juce::Point<int>()) - juce::Point<int> (10, 10));

        pumpFor (50);
        // The undo position is noted before the click, and its change shows that the preset was
        // taken. Without that wait, finishRenders could find the program still idle and return
        // before the preset had any effect.
        const auto undoBefore = product().undoStore.getCurrent();
        clickAt (*thumbnail, thumbnail->getLocalBounds().getCentre().toFloat());
        ASSERT_TRUE (pumpUntil ([this, undoBefore] { return product().undoStore.getCurrent() != undoBefore; }));
        ASSERT_TRUE (finishRenders());

        // The pointer leaves the thumbnail, as a person's does, and its name call-out goes.
        moveTo (window(), { (float) window().getWidth() - 60.0f, 30.0f });
        pumpFor (300);
    }

    // Collects the layers of one kind in stack order. A text layer that also passes the cast to
    // Kind is left out unless text layers were asked for, so the artwork count in step 2 is 8
    // stars without the greeting. The pointers are not owned and hold only while the stack keeps
    // those layers.
    template <typename Kind>
    std::vector<Kind*> layersOf() const
    {
        std::vector<Kind*> found;

        for (auto* layer : stack().layers)
            if (auto* k = dynamic_cast<Kind*> (layer))
                if (dynamic_cast<HolidayTextLayer*> (layer) == nullptr || std::is_same<Kind, HolidayTextLayer>::value)
                    found.push_back (k);

        return found;
    }

    // Sends one key press per character, without modifiers, so the receiving component must
    // already have the keyboard focus.
    void typeKeys (const juce::String& text)
    {
        for (auto character : text)
            pressKey (juce::KeyPress ((int) character, juce::ModifierKeys(), character));
    }

    // The leading :: is needed: without it the lookup would stop at this member, which takes only
    // an id, and the call would not compile.
    juce::Component* findShareEntry (int id) const  { return ::findShareEntry (product(), id); }

    ImageSavePanel* findSheet() const  { return findOpenSaveSheet (product()); }
};

// The steps share one program and build on each other: step 6 undoes the words typed in step 5,
// and steps 7 and 8 save the card that the redo restored. They cannot be reordered or run alone.
TEST_F (GlintwoodNewUserRoadTest, ANewUserMakesACardFromAStockPresetAddsAStarAndAGreetingUndoesAndSavesIt)
{
    showOnDesktop();
    // The qualified name runs the GenericAppComponent body itself, even where a derived class
    // overrides it.
    product().GenericAppComponent::appHasStarted();
    // Clicks are aimed at component positions, so the docked shelf must have stopped moving before
    // the first one.
    ASSERT_TRUE (pumpUntil ([this] { return ! shelf().isTimerRunning (201) && ! shelf().animator.isAnimating (shelf().getDockedComponent()); }));
    // The desktop takes screen coordinates, hence the conversion. The pointer rests near the top
    // right corner, 60 pixels from the right edge.
    juce::Desktop::setMousePosition (window().localPointToGlobal (juce::Point<int> (window().getWidth() - 60, 30)));
    effectControlComponent();

    // 1. A landscape photo becomes a card.
    open (writePhoto ("landscape.png", 1200, 800));
    ASSERT_EQ (stack().layers.size(), 2);
    look ("new_user_1_photo_opened.png");

    // 2. The library's stock preset "Golden Star Row" of "Christmas": a row of stars and a greeting.
    ASSERT_TRUE (showPresetFolder ("Christmas"));
    ASSERT_GE (grid().buttons.size(), 5);
    // The wrapper ends the test if choosePreset fails inside; the checks on stars and greeting
    // below would otherwise look at the wrong card.
    ASSERT_NO_FATAL_FAILURE (choosePreset ("Golden Star Row"));
    const auto stars = layersOf<HolidayArtworkLayer>();
    ASSERT_EQ (stars.size(), 8u);
    ASSERT_EQ (layersOf<HolidayTextLayer>().size(), 1u);
    look ("new_user_2_stock_preset.png");

    // 3. A portrait photo, the same preset: the stars keep to the top edge, the greeting to the bottom.
    open (writePhoto ("portrait.png", 800, 1200));
    ASSERT_NO_FATAL_FAILURE (choosePreset ("Golden Star Row"));
    // Dividing by the image height makes the limits independent of its size. For a height of 1200,
    // the stars must lie above y = 180 and the greeting below y = 1020.
    const float height = (float) product().workingImage->height;

    for (auto* star : layersOf<HolidayArtworkLayer>())
        EXPECT_LT (star->items.front()->center.y / height, 0.15f);

    auto* greeting = layersOf<HolidayTextLayer>().front();
    EXPECT_GT (greeting->items.front()->center.y / height, 0.85f) << "the greeting stays at the bottom edge";
    look ("new_user_3_preset_on_portrait.png");

    // 4. "+" opens the Shapes tab; a star joins as a layer and is dragged with the artwork tool.
    open (writePhoto ("landscape.png", 1200, 800));
    ASSERT_NO_FATAL_FAILURE (choosePreset ("Holly Frame"));
    clickAt (*product().layerController->addLayerButton, { 17.0f, 22.0f });
    ASSERT_EQ (shelf().libraryMode, 1);
    auto& shapes = shelf().shapeBrowser;
    shapes.selectCategory (shapes.categories.indexOf ("Shapes/Stars"));
    juce::Button* goldStar = nullptr;
    // The search runs inside the wait because the buttons may not exist at the first poll. The
    // list's job must also be over before the button is clicked.
    ASSERT_TRUE (pumpUntil ([&]
    {
        for (int i = 0; i < shapes.shapeList.itemButtons.size(); ++i)
            if (shapes.shapeList.itemNames[i] == "Gold Star")
                goldStar = shapes.shapeList.itemButtons[i];

        return goldStar != nullptr && ! shapes.shapeList.jobRunning;
    }));

    const int layersBefore = stack().layers.size();
    clickAt (*goldStar, { 30.0f, 30.0f });
    ASSERT_TRUE (pumpUntil ([&] { return stack().layers.size() == layersBefore + 1; }));
    ASSERT_TRUE (finishRenders());
    // The new layer is expected to be the selected one; any other kind of layer gives null here.
    auto* placed = dynamic_cast<HolidayArtworkLayer*> (stack().getSelectedLayer());
    ASSERT_NE (placed, nullptr);
    // The drag below works on the star only with this tool active, and adding the shape must have
    // switched to it.
    EXPECT_EQ (product().getCurrentTool(), product().getArtworkMoveTool());

    auto& canvas = *product().document;
    const auto start = placed->items.front()->center;
    // Layer positions are in image pixels and the mouse works in canvas pixels, so the star's
    // centre is converted before the press.
    const auto from = canvas.imageToComponent (start);
    const juce::Point<float> fromPoint (from.x, from.y), toPoint (from.x + 190.0f, from.y + 95.0f);
    pressAt (canvas, fromPoint);

    // Four equal moves imitate a hand: the first goes 47.5 right and 23.75 down, the last reaches
    // the full 190 and 95, where the button is released.
    for (int i = 1; i <= 4; ++i)
        dragTo (canvas, fromPoint + (toPoint - fromPoint) * ((float) i / 4.0f));

    releaseAt (canvas, toPoint);
    ASSERT_TRUE (finishRenders());
    // The distance in image pixels depends on the canvas zoom, so only a clear move to the right
    // is asked for.
    EXPECT_GT (placed->items.front()->center.x, start.x + 50.0f) << "the star moved right";
    look ("new_user_4_star_dragged.png");

    // 5. A text style from the Text tab adds a greeting; typed words replace its sample.
    clickAt (*shelf().modeTabs->buttons[2], { 54.0f, 14.0f });
    // The tab's index and the library mode agree: 1 for the shapes opened by "+", 2 here.
    ASSERT_EQ (shelf().libraryMode, 2);
    auto& styles = shelf().textBrowser;
    const int style = 27;
    // Brings the tile into view, 10 pixels from the left edge, so that the click can land on it.
    styles.scroller->setViewPosition (styles.tiles[style]->getX() - 10, 0);
    pumpFor (50);
    // The preset may have brought text layers of its own, so the new one is recognised by the
    // count growing by one.
    const auto textLayersBefore = layersOf<HolidayTextLayer>().size();
    clickAt (*styles.tiles[style], styles.tiles[style]->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([&] { return layersOf<HolidayTextLayer>().size() == textLayersBefore + 1; }));
    auto* added = dynamic_cast<HolidayTextLayer*> (stack().getSelectedLayer());
    ASSERT_NE (added, nullptr);
    ASSERT_TRUE (finishRenders());
    typeKeys ("Love from the Glen");
    // Waits for the whole phrase to reach the spec used for rendering, since it arrives one key at
    // a time.
    ASSERT_TRUE (pumpUntil ([&] { return added->getTextItem()->renderSpec.text == "Love from the Glen"; }));
    ASSERT_TRUE (finishRenders());
    look ("new_user_5_greeting_typed.png");

    // 6. Ctrl+Z takes the words back, redo brings them again.
    product().grabKeyboardFocus();
    ASSERT_TRUE (pressKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    ASSERT_TRUE (finishRenders());
    // Walks the stack anew on each call and reads the texts from the layers present then. An undo
    // may replace layer objects, so the pointer in added is not used after this point.
    auto words = [this]
    {
        juce::StringArray texts;

        for (auto* layer : stack().layers)
            if (auto* text = dynamic_cast<HolidayTextLayer*> (layer))
                texts.add (text->getTextItem()->spec.text);

        return texts;
    };
    EXPECT_FALSE (words().contains ("Love from the Glen"));
    look ("new_user_6_undone.png");

    // Shift added to the undo keys makes it a redo.
    ASSERT_TRUE (pressKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0)));
    ASSERT_TRUE (finishRenders());
    EXPECT_TRUE (words().contains ("Love from the Glen"));
    look ("new_user_7_redone.png");
    // The finished card, also as the JPEG the README shows (docs/finished-card.jpg).
    ASSERT_NE (product().document->documentImage, nullptr);
    const auto finished = product().document->documentImage->createJuceImage();
    canvaslooks::keepForLooking (finished, "new_user_finished_card.png");

    if (const auto folder = juce::SystemStats::getEnvironmentVariable ("GLINTWOOD_LOOK_DIR", {}); folder.isNotEmpty())
    {
        const auto file = juce::File (folder).getChildFile ("new_user_finished_card.jpg");
        // A JUCE file stream appends to an existing file, so a picture from an earlier run has to
        // go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (0.85f);
        // JPEG has no alpha channel, hence the conversion to RGB; writing is attempted only if the
        // stream opened.
        EXPECT_TRUE (out.openedOk() && jpeg.writeImageToStream (finished.convertedToFormat (juce::Image::RGB), out));
    }

    // 7. Saved as a preset: it lands in "User Presets".
    clickAt (*shelf().modeTabs->buttons[0], { 54.0f, 14.0f });
    ASSERT_TRUE (showPresetFolder ("User Presets"));
    clickAt (*shelf().addPresetButton, { 22.0f, 26.0f });
    // The safe pointer turns null when the dialog is deleted, and the wait below tests for that
    // before it reads the animator.
    juce::Component::SafePointer<SxNamingDialog> dialog (dynamic_cast<SxNamingDialog*> (product().currentNamingDialog.getComponent()));
    ASSERT_NE (dialog, nullptr);
    pumpUntil ([dialog] { return dialog == nullptr || ! dialog->animator.isAnimating (dialog); });
    dialog->nameBox->setText ("My Glen Card");
    clickAt (*dialog->okButton, { 20.0f, 10.0f });
    ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
    // The dialog closing does not prove that the grid has been refreshed, so the thumbnail is
    // awaited separately.
    ASSERT_TRUE (pumpUntil ([this] { return thumbnailNamed ("My Glen Card") != nullptr; }));
    const auto userPreset = dataFolder().getDataHome().getChildFile ("Quil Glintwood/EffectPresets/User Presets/My Glen Card.pre");
    EXPECT_TRUE (userPreset.existsAsFile());
    look ("new_user_8_user_preset.png");

    // 8. Saved as JPEG through the save button, and opened again.
    clickAt (*product().savePhotoButton, { 25.0f, 15.0f });
    auto* entry = findShareEntry (0);
    ASSERT_NE (entry, nullptr);
    clickAt (*entry, { 60.0f, 16.0f });
    // The sheet counts as ready when its top is at 0, so the clicks below find its button in
    // place. Up to two minutes are allowed.
    ASSERT_TRUE (pumpUntil ([this] { auto* sheet = findSheet(); return sheet != nullptr && sheet->getY() == 0; }, 120000));
    auto* sheet = findSheet();
    const auto target = dataFolder().getHome().getChildFile ("Cards/glen.jpg");
    target.getParentDirectory().createDirectory();
    // Selects the path already in the field, so that the typed one replaces it.
    pressKey (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
    typeKeys (target.getFullPathName());
    // The synchronous notification puts the file type in force before Save is clicked.
    sheet->fileTypes->setSelectedItemIndex (0, juce::sendNotificationSync);
    clickAt (*sheet->saveButton, sheet->saveButton->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([this] { return findSheet() == nullptr; }));
    // The sheet can close before the file is written, so the queue must be empty before the file
    // is looked for.
    PictureSaveQueue::getInstance().waitUntilIdle();
    ASSERT_TRUE (target.existsAsFile());

    open (target);
    // The reopened card has the full size of the landscape photo from step 4, so saving neither
    // scaled nor cropped it.
    EXPECT_EQ (product().originalImage->width, 1200);
    EXPECT_EQ (product().originalImage->height, 800);
    look ("new_user_9_jpeg_reopened.png");
}
