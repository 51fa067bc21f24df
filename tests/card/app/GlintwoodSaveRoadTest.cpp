// The main road through the product's own window, as a person takes it: a camera photo (3000 x 2000, 300 dpi,
// with camera data) dropped on the canvas becomes a card; the save button's "Save" renders it at full size
// and opens the sheet; a typed path and Save write the file at the photo's size, resolution and camera data;
// Cancel writes nothing and the next save works. The keys of the sheet and of text fields go with it.

#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "card/layers/GlintwoodEffect.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/LayerManager.h"
#include "core/platform/Exiv2.h"
#include "core/platform/PictureReader.h"
#include "core/platform/PictureWriter.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/save/ImageSavePanel.h"
#include "framework/save/PictureSaveQueue.h"
#include "framework/services/SxProShareController.h"
#include "panels/layers/LayerController.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/dialogs/SxNamingDialog.h"
#include "toolkit/dialogs/SxNamingDialogCallback.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "tests/support/gui/SaveRoadProbes.h"

#include <map>

namespace
{
    // The test photo is painted from these four values and the saved file is checked against them,
    // so a change here moves both ends together. The house in writeCameraPhoto is the exception:
    // its edges are plain numbers that assume a picture of about this size.
    constexpr int savePhotoWidth = 3000;
    constexpr int photoHeight = 2000;
    constexpr const char* saveCameraMake = "Glintwood Test Camera";
    constexpr const char* cameraModel = "GT-300";

    // Camera data in its TIFF form: the maker, the model and 300 dpi.
    juce::MemoryBlock makeSaveCameraData()
    {
        Exiv2::ExifData exif;
        exif["Exif.Image.Make"] = saveCameraMake;
        exif["Exif.Image.Model"] = cameraModel;
        exif["Exif.Image.XResolution"] = Exiv2::URational (300, 1);
        exif["Exif.Image.YResolution"] = Exiv2::URational (300, 1);
        // Unit 2 is the inch in TIFF, which makes the two 300/1 rationals above mean dots per
        // inch. The explicit uint16_t makes Exiv2 store an unsigned short, the type this tag has.
        exif["Exif.Image.ResolutionUnit"] = std::uint16_t (2);

        Exiv2::Blob blob;
        Exiv2::ExifParser::encode (blob, Exiv2::littleEndian, exif);
        // MemoryBlock copies the bytes, so the result outlives the local blob. The byte order is
        // written into the TIFF header, which is why readCameraTags need not be told it.
        return juce::MemoryBlock (blob.data(), blob.size());
    }

    // Returns the tags keyed by their full Exiv2 names, such as Exif.Image.Make; if a key occurs
    // twice, the later value stays. Missing or unreadable camera data gives an empty map instead
    // of an error, so callers must check that a key exists before using at().
    std::map<std::string, std::string> readCameraTags (const juce::MemoryBlock& block)
    {
        std::map<std::string, std::string> tags;

        if (block.isEmpty())
            return tags;

        // Exiv2 reports damaged data by throwing. Swallowing it here lets the test fail on the tag
        // comparison, with the expected maker or model in the message, instead of ending on an
        // exception.
        try
        {
            Exiv2::ExifData exif;
            Exiv2::ExifParser::decode (exif, static_cast<const Exiv2::byte*> (block.getData()), (uint32_t) block.getSize());

            for (const auto& datum : exif)
                tags[datum.key()] = datum.toString();
        }
        catch (...) {}

        return tags;
    }

    // A landscape the size of a camera's photo: a sky that pales towards the horizon over a green field,
    // with a red house, so a magnified corner and the whole picture look different on the canvas.
    juce::File writeCameraPhoto (const juce::File& file)
    {
        SxImageRgbaBytes photo (savePhotoWidth, photoHeight);

        for (int y = 0; y < photoHeight; ++y)
        {
            // Rows follow each other without padding, four bytes a pixel, so row 1 starts at byte
            // 12000. The casts come first so that the product is worked out in size_t rather than
            // int.
            auto* row = photo.pixels + (size_t) y * (size_t) savePhotoWidth * 4;

            for (int x = 0; x < savePhotoWidth; ++x)
            {
                // Integer division puts the horizon at 2000 * 2 / 3 = 1333: the field starts at
                // row 1334 and the house ends at row 1333, so a pixel is never both.
                const bool field = y > photoHeight * 2 / 3;
                const bool house = x > 1200 && x < 1800 && y > 900 && y <= photoHeight * 2 / 3;
                // Runs from 120 in the top row to 186 at the horizon (100 * 1333 / 2000 = 66).
                // Even the bottom row would give 219, so sky + 30 stays within a byte.
                const int sky = 120 + 100 * y / photoHeight;

                // The bytes go alpha, red, green, blue: opaque first, then for the house 200, 40,
                // 40, which is its red. Swapping the order would change the colours and the
                // transparency.
                row[4 * x + 0] = 255;
                row[4 * x + 1] = (std::uint8_t) (house ? 200 : field ? 70 : sky);
                row[4 * x + 2] = (std::uint8_t) (house ? 40 : field ? 140 : sky + 30);
                row[4 * x + 3] = (std::uint8_t) (house ? 40 : field ? 60 : 235);
            }
        }

        file.getParentDirectory().createDirectory();
        const auto written = writePictureFile (photo.createCGImage (false), SavedPictureFormat::jpeg, 0.9f, 300.0, 300.0,
                                               makeSaveCameraData(), file);
        // A failed write comes back as an empty File, for which existsAsFile() is false, so
        // openPhotoAsCard stops at its first check.
        return written.wasOk() ? file : juce::File();
    }

    // Overrides nothing: the naming dialog needs a callback object to point to, but the test looks
    // at the keys and not at the names.
    struct NoNames : public SxNamingDialogCallback {};
}

//==============================================================================
class GlintwoodSaveRoadTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    // The cast is unchecked and rests on createApplication() building a Glintwood_App; another
    // application here would need another component type.
    GlintwoodAppComponent& product() const                  { return static_cast<GlintwoodAppComponent&> (appComponent()); }

    void TearDown() override
    {
        // A test that stops at a failed ASSERT can arrive here with a save or a render still under
        // way. Both are waited for before the base class's teardown, while product() can still be
        // asked. The result of the render wait is ignored, so a stuck render costs 20 seconds but
        // does not keep the teardown from running.
        PictureSaveQueue::getInstance().waitUntilIdle();
        pumpUntil ([this] { return ! product().isRendering(); }, 20000);
        GuiAppFixture::TearDown();
    }

    /** Drops the camera photo on the canvas and waits for its card. */
    void openPhotoAsCard()
    {
        showOnDesktop();
        photo = writeCameraPhoto (dataFolder().getHome().getChildFile ("Camera/winter-walk.jpg"));
        ASSERT_TRUE (photo.existsAsFile());

        auto& canvas = *product().document;
        ASSERT_TRUE (dropFilesAt (canvas, canvas.getLocalBounds().getCentre().toFloat(), { photo.getFullPathName() }));
        // Having the card layer is not enough: the render must be over, the canvas must hold a
        // picture and no modal component may be left, or the clicks and keys that follow could be
        // blocked. A failed ASSERT in this helper returns from the helper alone, not from the test
        // that called it.
        ASSERT_TRUE (pumpUntil ([this] { return cardLayer() != nullptr && ! product().isRendering()
                                                && product().document->documentImage != nullptr
                                                && juce::Component::getNumCurrentlyModalComponents() == 0; }, 30000));
        pumpFor (100);
    }

    // The card is looked for at index 1, so at least two layers must exist. With no stack, too few
    // layers or another type of layer there it returns null, which lets pumpUntil call it while
    // the photo is still opening.
    GlintwoodEffect* cardLayer() const
    {
        auto* stack = product().layerManager;
        return stack != nullptr && stack->layers.size() > 1 ? dynamic_cast<GlintwoodEffect*> (stack->layers[1]) : nullptr;
    }

    // The leading :: is needed: without it the name would find this one-argument member, which
    // hides the free function.
    juce::Component* findShareEntry (int id) const  { return ::findShareEntry (product(), id); }

    // Null while no sheet is open; the tests wait for that null as the sign that the sheet has
    // closed.
    ImageSavePanel* findSheet() const  { return findOpenSaveSheet (product()); }

    /** The save button, then "Save" in its menu: the full-size render, then the sheet at rest. */
    ImageSavePanel* openSheetThroughTheSaveButton()
    {
        clickAt (*product().savePhotoButton, { 25.0f, 15.0f });
        auto* entry = findShareEntry (0);

        if (entry == nullptr)
            return nullptr;

        clickAt (*entry, { 60.0f, 16.0f });
        // The sheet appears after the full-size render, hence the limit of two minutes, and then
        // slides until its top is at 0. Clicking before that could miss a button that is still
        // moving. The wait's result is dropped, so after a timeout the caller gets whatever
        // findSheet() finds and must check for null.
        pumpUntil ([this] { auto* sheet = findSheet(); return sheet != nullptr && sheet->getY() == 0; }, 120000);
        return findSheet();
    }

    // Null both when nothing has the focus and when the focused component is not a text editor, so
    // one check covers both cases.
    juce::TextEditor* focusedTextEditor() const
    {
        return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent());
    }

    /** Types into the focused field key by key, replacing what it held. */
    void typeIntoFocusedField (const juce::String& text)
    {
        // Select all first, so that the first typed character replaces the suggested name. With an
        // empty text nothing is typed and the old content stays, merely selected.
        pressKey (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));

        // Each character goes out both as the key code and as the text character; the text
        // character is what an editor inserts.
        for (auto character : text)
            pressKey (juce::KeyPress ((int) character, juce::ModifierKeys(), character));
    }

    /** The saved file read back: full size, 300 dpi, the camera's maker and model. */
    void expectSavedAtFullSize (const juce::File& file)
    {
        ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
        const auto saved = readPictureFile (file.getFullPathName());
        ASSERT_TRUE (saved.isDecoded());
        EXPECT_EQ (saved.width, savePhotoWidth);
        EXPECT_EQ (saved.height, photoHeight);
        // The tolerance is for formats that round the resolution. PNG keeps whole pixels per
        // metre: 300 dpi is 11811.02, stored as 11811, which reads back as about 299.9994.
        EXPECT_NEAR (saved.dpiX, 300.0, 0.01);
        EXPECT_NEAR (saved.dpiY, 300.0, 0.01);

        const auto tags = readCameraTags (saved.exif);
        // A missing tag is compared as an empty string, so it shows up as an ordinary failed
        // expectation; at() alone would throw.
        EXPECT_EQ (tags.count ("Exif.Image.Make") > 0 ? tags.at ("Exif.Image.Make") : std::string(), saveCameraMake);
        EXPECT_EQ (tags.count ("Exif.Image.Model") > 0 ? tags.at ("Exif.Image.Model") : std::string(), cameraModel);
    }

    /** The canvas shows the whole card: the working-size picture at the zoom that fits it. */
    void expectCanvasShowsTheWholeCard()
    {
        // Called after a full-size render has taken place, this catches a canvas left holding the
        // 3000 x 2000 result instead of the working picture. The alternate image may be null, but
        // if there is one its width must match as well.
        auto& canvas = *product().document;
        ASSERT_NE (canvas.documentImage, nullptr);
        ASSERT_NE (product().workingImage, nullptr);
        EXPECT_EQ (canvas.documentImage->width, product().workingImage->width);
        EXPECT_EQ (canvas.documentImage->height, product().workingImage->height);

        if (canvas.alternateImage != nullptr)
        {
            EXPECT_EQ (canvas.alternateImage->width, product().workingImage->width) << "what the canvas draws";
        }
    }

    juce::File photo;
};

TEST_F (GlintwoodSaveRoadTest, APhotoOpensAsACardAndSaveWritesItAtFullSizeWithItsResolutionAndCameraData)
{
    openPhotoAsCard();
    ASSERT_NE (cardLayer(), nullptr) << "the photo became a card";
    EXPECT_EQ (product().layerController->rows.size(), 1) << "LAYERS lists the card's row";
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_save_road_card.png");

    auto* sheet = openSheetThroughTheSaveButton();
    ASSERT_NE (sheet, nullptr);
    expectCanvasShowsTheWholeCard();
    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_save_road_sheet.png");

    const auto target = dataFolder().getHome().getChildFile ("Cards/winter-card.jpg");
    target.getParentDirectory().createDirectory();
    // Keys go to whatever has the focus, so without this check the path could be typed into
    // another component. Because the path is absolute, it also decides the folder, which is why
    // that folder is made beforehand.
    ASSERT_NE (focusedTextEditor(), nullptr) << "the name field has the focus";
    typeIntoFocusedField (target.getFullPathName());
    clickAt (*sheet->saveButton, sheet->saveButton->getLocalBounds().getCentre().toFloat());

    // The sheet closing does not mean the file is there: the write runs through PictureSaveQueue,
    // so the queue must be idle before the file is read back. The sheet pointer is not used again
    // after the click.
    ASSERT_TRUE (pumpUntil ([this] { return findSheet() == nullptr; }, 5000));
    PictureSaveQueue::getInstance().waitUntilIdle();
    pumpFor (50);
    expectSavedAtFullSize (target);
    EXPECT_EQ (product().fullSizeImage, nullptr);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (GlintwoodSaveRoadTest, CancelWritesNothingAndTheNextSaveWorks)
{
    openPhotoAsCard();
    const auto folder = dataFolder().getHome().getChildFile ("Cards");
    folder.createDirectory();

    auto* sheet = openSheetThroughTheSaveButton();
    ASSERT_NE (sheet, nullptr);
    ASSERT_NE (focusedTextEditor(), nullptr);
    typeIntoFocusedField (folder.getChildFile ("not-saved.jpg").getFullPathName());
    clickAt (*sheet->cancelButton, sheet->cancelButton->getLocalBounds().getCentre().toFloat());

    ASSERT_TRUE (pumpUntil ([this] { return findSheet() == nullptr; }, 5000));
    // Waiting matters here even though nothing should be written: a save queued by mistake could
    // otherwise land after the checks. Counting the folder's files also catches one written under
    // a different name.
    PictureSaveQueue::getInstance().waitUntilIdle();
    pumpFor (200);
    EXPECT_FALSE (folder.getChildFile ("not-saved.jpg").exists());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0);
    EXPECT_EQ (product().fullSizeImage, nullptr);
    EXPECT_NE (cardLayer(), nullptr) << "the card is still open";
    expectCanvasShowsTheWholeCard();

    // The first sheet has closed, so the pointer is fetched anew rather than reused.
    sheet = openSheetThroughTheSaveButton();
    ASSERT_NE (sheet, nullptr);
    ASSERT_NE (focusedTextEditor(), nullptr);
    typeIntoFocusedField (folder.getChildFile ("second-try.png").getFullPathName());
    // Index 2 is the third entry, as the list counts from 0. The synchronous notification lets the
    // sheet react to the new type before Save is clicked, and the file must still come out under
    // the typed name.
    sheet->fileTypes->setSelectedItemIndex (2, juce::sendNotificationSync);
    clickAt (*sheet->saveButton, sheet->saveButton->getLocalBounds().getCentre().toFloat());

    ASSERT_TRUE (pumpUntil ([this] { return findSheet() == nullptr; }, 5000));
    PictureSaveQueue::getInstance().waitUntilIdle();
    expectSavedAtFullSize (folder.getChildFile ("second-try.png"));
}

TEST_F (GlintwoodSaveRoadTest, TheKeyboardSavesAndCancelsAndTextFieldsKeepTheirEditingKeys)
{
    openPhotoAsCard();
    const auto folder = dataFolder().getHome().getChildFile ("Cards");
    folder.createDirectory();

    // The keyboard focus as the program's start leaves it: on the application component.
    product().grabKeyboardFocus();
    // With false, focus on a child does not count, so Ctrl+S below is known to start at the
    // application component and not in a text field.
    ASSERT_TRUE (product().hasKeyboardFocus (false));

    // An edit of the card to undo, so a stray undo would show.
    product().addUndoState();
    // Read after addUndoState(), so there is a step to go back to and an undo that reached the
    // card would change this value.
    const int undoBefore = product().undoStore.getCurrent();

    // Ctrl+S opens the sheet with the name field focused; the field's own keys stay in it.
    ASSERT_TRUE (pressKey (juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 0)));
    ASSERT_TRUE (pumpUntil ([this] { auto* sheet = findSheet(); return sheet != nullptr && sheet->getY() == 0; }, 120000));
    auto* sheet = findSheet();
    auto* field = focusedTextEditor();
    ASSERT_NE (field, nullptr) << "the name field has the focus";
    // isParentOf accepts any depth, so this shows that the focused editor belongs to the sheet and
    // is not some other text field of the window.
    EXPECT_TRUE (sheet->isParentOf (field));

    pressKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0));
    pressKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (product().undoStore.getCurrent(), undoBefore) << "the card's history is untouched";
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), field);

    // Escape cancels: nothing written.
    ASSERT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (pumpUntil ([this] { return findSheet() == nullptr; }, 5000));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0);
    EXPECT_EQ (product().fullSizeImage, nullptr);

    // Ctrl+S again, a typed path and Enter: saved, Save being the sheet's default button.
    ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }, 5000));
    // The sheet being gone and the modal state being over are waited for separately, because a
    // modal component still in place could keep this key from the application.
    ASSERT_TRUE (pressKey (juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 0)));
    ASSERT_TRUE (pumpUntil ([this] { auto* s = findSheet(); return s != nullptr && s->getY() == 0; }, 120000));
    ASSERT_NE (focusedTextEditor(), nullptr);
    typeIntoFocusedField (folder.getChildFile ("by-keys.jpg").getFullPathName());
    ASSERT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (pumpUntil ([this] { return findSheet() == nullptr; }, 5000));
    PictureSaveQueue::getInstance().waitUntilIdle();
    expectSavedAtFullSize (folder.getChildFile ("by-keys.jpg"));
    // Covers the second round too: the select-all, the typed path and Enter must have left the
    // card's history where it was.
    EXPECT_EQ (product().undoStore.getCurrent(), undoBefore);
}

TEST_F (GlintwoodSaveRoadTest, UndoInAFocusedNamingDialogLeavesTheCardsHistoryAlone)
{
    openPhotoAsCard();
    product().addUndoState();
    const int undoBefore = product().undoStore.getCurrent();

    NoNames names;
    // The test never deletes the dialog; the SafePointer turns null once the dialog is deleted.
    // The callback is declared first and, as the test ends by waiting for that null, is still
    // alive when the dialog goes.
    juce::Component::SafePointer<SxNamingDialog> dialog (new SxNamingDialog ("PresetSaveDialog", &names, "Save Preset"));
    // The focus is taken after the opening animation has ended, and the null check guards against
    // a dialog that has already gone.
    ASSERT_TRUE (pumpUntil ([&dialog] { return dialog != nullptr && ! dialog->animator.isAnimating (dialog); }));
    dialog->nameBox->grabKeyboardFocus();
    ASSERT_EQ (focusedTextEditor(), dialog->nameBox);

    for (const auto& key : { juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0),
                             juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0),
                             juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0) })
    {
        pressKey (key);
        // Checked after each key, since an undo followed by a redo would bring the history back to
        // the same place and hide that both had reached the card.
        EXPECT_EQ (product().undoStore.getCurrent(), undoBefore) << key.getTextDescription();
    }

    // Typed text is the field's to undo.
    for (auto character : juce::String ("Frost"))
        pressKey (juce::KeyPress ((int) character, juce::ModifierKeys(), character));

    pressKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0));
    EXPECT_EQ (product().undoStore.getCurrent(), undoBefore);
    // A single undo has to empty the box, so the five typed letters must count as one step of the
    // field's own history.
    EXPECT_TRUE (dialog->nameBox->getText().isEmpty()) << dialog->nameBox->getText();

    ASSERT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (pumpUntil ([&dialog] { return dialog == nullptr; }));
}
