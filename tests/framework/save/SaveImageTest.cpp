// Saving the card: the save sheet over the window, driven by code, the background write with resolution and
// camera data, the failure alert, and the quit flush that waits for a write in progress.

#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/Exiv2.h"
#include "core/platform/PictureReader.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/juce-additions/QuitProcess.h"
#include "framework/save/ImageSavePanel.h"
#include "framework/save/PictureSaveQueue.h"
#include "toolkit/dialogs/SxAlertComponent.h"
#include "toolkit/dialogs/SxAlertPaintComponent.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/ChildrenOfType.h"
#include "tests/support/toolkit-gui/ComboBoxProbes.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "tests/support/gui/SaveRoadProbes.h"
#include "tests/support/toolkit-gui/SubtreeWatch.h"

#include <chrono>
#include <thread>

namespace
{
    // A component whose full-size render hands out a prepared picture, keeping a reference of its own so
    // the test can see the save let go of it.
    struct SavingComponent : public GenericAppComponent
    {
        // Gives up the test's own reference; a save that still held one would keep the picture
        // alive.
        ~SavingComponent() override
        {
            if (picture != nullptr)
                picture->release();
        }

        // Adds a reference for the caller, so a held picture counts 2 during a save. Without a
        // picture the answer is empty, which is how a test plays a render that failed.
        SxSmartRef<SxImageRgbaBytes> renderFullSize() override
        {
            ++renders;

            return SxSmartRef<SxImageRgbaBytes>::share (picture);
        }

        // Takes over the caller's reference without adding one, and lets go of the picture held
        // before. The caller must not release what it hands in.
        void setPicture (SxImageRgbaBytes* newPicture)
        {
            if (picture != nullptr)
                picture->release();

            picture = newPicture;
        }

        SxImageRgbaBytes* picture = nullptr;
        // Counts calls, including those that had no picture to give.
        int renders = 0;
    };

    using SavingApplication = ApplicationWithComponent<SavingComponent>;

    // Left half fully transparent over a hidden red, right half opaque blue.
    SxImageRgbaBytes* makeHalfTransparentCard (int width = 64, int height = 48)
    {
        // The caller owns the new picture's first reference. At the default width of 64, columns 0
        // to 31 are transparent and 32 to 63 opaque. The hidden red is there to show up if a save
        // drops the alpha without blending.
        auto* card = new SxImageRgbaBytes (width, height);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                card->setPixel (x < width / 2 ? makeSxPixel (0, 255, 0, 0) : makeSxPixel (255, 20, 40, 200), x, y);

        return card;
    }

    // Builds the Exif block in memory in the form the component keeps beside an opened photo, so
    // no camera file is needed.
    juce::MemoryBlock makeCameraData (const char* make, const char* model)
    {
        Exiv2::ExifData exif;
        exif["Exif.Image.Make"] = make;
        exif["Exif.Image.Model"] = model;
        exif["Exif.Image.XResolution"] = Exiv2::URational (300, 1);
        exif["Exif.Image.YResolution"] = Exiv2::URational (300, 1);
        // The cast selects Exiv2's assignment for unsigned shorts; a plain int would be stored as
        // another type.
        exif["Exif.Image.ResolutionUnit"] = std::uint16_t (2);

        Exiv2::Blob blob;
        Exiv2::ExifParser::encode (blob, Exiv2::littleEndian, exif);
        return juce::MemoryBlock (blob.data(), blob.size());
    }

    // An empty block gives an empty map. Exiv2 reports unreadable data by throwing, and the map
    // then holds only what was gathered before, so a test fails on a missing tag and not on an
    // exception.
    std::map<std::string, std::string> readCameraTags (const juce::MemoryBlock& block)
    {
        std::map<std::string, std::string> tags;

        if (block.isEmpty())
            return tags;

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

    // Sleeps on the thread that calls the writer, then does the real write, so the job stays
    // pending for a known least time.
    juce::Result slowWrite (const SxExportBitmap& picture, const PictureSaveJob& job, int milliseconds)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds));
        return writePictureFile (picture, job.format, job.quality, job.dpiX, job.dpiY, job.exif, job.target);
    }
}

class SaveImageTest : public GuiAppFixture
{
protected:
    // Puts SavingComponent into the window in place of the usual component; app() below depends on
    // it.
    GenericApplication* createApplication() override       { return new SavingApplication(); }

    void SetUp() override
    {
        // The base class creates the application, so its SetUp has to run before anything asks for
        // the component or its settings.
        GuiAppFixture::SetUp();
        ASSERT_NE (appComponent().settings, nullptr);

        folder = dataFolder().getHome().getChildFile ("Cards");
        folder.createDirectory();

        // Opened from the folder, so the sheet starts there.
        app().currentImageFile = folder.getChildFile ("photo.TIF").getFullPathName();
        app().useImageLocation = true;
        app().updateTooltipWindow();
    }

    // The queue is shared by the whole process, so a test's writer would carry over into the next
    // test if it were not taken out here.
    void TearDown() override
    {
        // Waiting comes first, so that no job is still running in the test's writer when it is
        // replaced.
        PictureSaveQueue::getInstance().waitUntilIdle();
        PictureSaveQueue::getInstance().setWriter ({});
        // Messages posted by finished saves are delivered while the window they are meant for
        // still exists.
        pumpFor (50);
        GuiAppFixture::TearDown();
    }

    // A cast to a reference throws if the window holds another component, instead of giving a null
    // to trip over later.
    SavingComponent& app()                                  { return dynamic_cast<SavingComponent&> (appComponent()); }

    ImageSavePanel* findSheet()  { return findOpenSaveSheet (appComponent()); }

    SxAlertComponent* findAlert()
    {
        // getFirst answers null for an empty array, so no alert gives null.
        return findChildrenOfType<SxAlertComponent> (appComponent()).getFirst();
    }

    bool hasTooltipWindow()
    {
        return appComponent().getTooltipWindow() != nullptr;
    }

    /** Starts a save of a new picture and answers the sheet (null when none came up). */
    ImageSavePanel* startSave (SxImageRgbaBytes* picture)
    {
        // The picture must be set first, because saveOrApplyImage renders before it returns.
        app().setPicture (picture);
        appComponent().saveOrApplyImage();
        return findSheet();
    }

    /** Chooses the format and the name on the sheet and confirms it. */
    void saveAs (ImageSavePanel& sheet, int formatIndex, const juce::String& name)
    {
        sheet.fileTypes->setSelectedItemIndex (formatIndex, juce::sendNotificationSync);
        sheet.setNameFieldStringValue (name);
        // Chosen once more after the name, so the sheet is confirmed with this format even if
        // setting the name moved it.
        sheet.fileTypes->setSelectedItemIndex (formatIndex, juce::sendNotificationSync);
        // Confirming does not always end the sheet: when the target exists, it asks about
        // replacing first and the caller has to answer.
        sheet.confirm();
    }

    juce::String lastDirectory()                            { return appComponent().settings->getValue ("LastDirectoryForSave"); }

    juce::File folder;
};

//==============================================================================
TEST_F (SaveImageTest, SheetStartsInThePhotosFolderWithItsFormatAndName)
{
    auto* sheet = startSave (makeHalfTransparentCard());
    ASSERT_NE (sheet, nullptr);

    // The full-size render comes before the sheet, so it has already been counted when the sheet
    // is up.
    EXPECT_EQ (app().renders, 1);
    EXPECT_TRUE (sheet->isCurrentlyModal (false));
    EXPECT_EQ (sheet->getParentComponent(), &appComponent());
    EXPECT_EQ (sheet->getCurrentFolder(), folder);
    // The format comes from the opened photo's name: "photo.TIF" selects TIFF and is proposed as
    // "photo.tiff".
    EXPECT_EQ (sheet->imageType, SavedPictureFormat::tiff);
    EXPECT_EQ (sheet->getNameFieldText(), "photo.tiff");
    EXPECT_FALSE (hasTooltipWindow()) << "no tooltips over the sheet";
    EXPECT_FALSE (appComponent().controlsEnabled);

    // A second request while the sheet is up renders nothing more.
    appComponent().saveOrApplyImage();
    EXPECT_EQ (app().renders, 1);

    sheet->cancel();
}

TEST_F (SaveImageTest, NoFullSizePictureShowsNoSheet)
{
    // No picture was set, so the render answers empty: it is counted, but no sheet comes up and
    // the tooltips stay.
    appComponent().saveOrApplyImage();

    EXPECT_EQ (app().renders, 1);
    EXPECT_EQ (findSheet(), nullptr);
    EXPECT_TRUE (hasTooltipWindow());
}

TEST_F (SaveImageTest, JpegFlattensOntoWhitePngAndTiffKeepTransparency)
{
    struct Case { int index; const char* name; bool flattened; };

    for (const auto& c : { Case { 0, "card.jpg", true }, Case { 2, "card.png", false }, Case { 3, "card.tiff", false } })
    {
        auto* sheet = startSave (makeHalfTransparentCard());
        ASSERT_NE (sheet, nullptr) << c.name;
        saveAs (*sheet, c.index, "card");
        // The write runs in the background, so the file may be read only after the queue has
        // become idle.
        PictureSaveQueue::getInstance().waitUntilIdle();

        const auto file = folder.getChildFile (c.name);
        const auto picture = readPictureFile (file.getFullPathName());
        ASSERT_TRUE (picture.isDecoded()) << c.name;
        // The offsets below assume rows of 64 pixels, so another width has to stop the test here.
        ASSERT_EQ (picture.width, 64);

        // A pixel is four bytes, alpha first and then red, green and blue. Row 10, column 5 lies
        // in the transparent half, at byte (640 + 5) * 4 = 2580; column 50 lies in the opaque
        // half, at 2760.
        const auto* left = picture.pixels.get() + (10 * 64 + 5) * 4;
        const auto* right = picture.pixels.get() + (10 * 64 + 50) * 4;

        if (c.flattened)
        {
            EXPECT_EQ (left[0], 255) << c.name;
            // JPEG is lossy, so white is accepted from 250 up.
            EXPECT_GE (left[1], 250) << c.name << ": white, not the hidden red";
            EXPECT_GE (left[2], 250) << c.name;
            EXPECT_GE (left[3], 250) << c.name;
        }
        else
        {
            // Only the alpha is compared here; the colour under a fully transparent pixel is left
            // open.
            EXPECT_EQ (left[0], 0) << c.name << " keeps its transparency";
        }

        EXPECT_EQ (right[0], 255) << c.name;
        // Blue went in as 200; the margin of 6 covers JPEG loss.
        EXPECT_NEAR (right[3], 200, 6) << c.name;
    }
}

TEST_F (SaveImageTest, ResolutionAndCameraDataGoWithThePicture)
{
    // A 300-dpi photo with its camera's make and model.
    app().imageDpiX = 300.0f;
    app().imageDpiY = 300.0f;
    app().imageExif = makeCameraData ("Acme", "Snapper 9");

    auto* sheet = startSave (makeHalfTransparentCard());
    ASSERT_NE (sheet, nullptr);
    saveAs (*sheet, 0, "camera");
    PictureSaveQueue::getInstance().waitUntilIdle();

    const auto withCamera = readPictureFile (folder.getChildFile ("camera.jpg").getFullPathName());
    ASSERT_TRUE (withCamera.isDecoded());
    EXPECT_DOUBLE_EQ (withCamera.dpiX, 300.0);
    EXPECT_DOUBLE_EQ (withCamera.dpiY, 300.0);

    const auto tags = readCameraTags (withCamera.exif);
    // A missing tag compares as an empty string and fails with a readable message, where at()
    // alone would throw.
    EXPECT_EQ (tags.count ("Exif.Image.Make") ? tags.at ("Exif.Image.Make") : "", "Acme");
    EXPECT_EQ (tags.count ("Exif.Image.Model") ? tags.at ("Exif.Image.Model") : "", "Snapper 9");

    // A photo without a resolution: the opening left 72.
    app().imageDpiX = 72.0f;
    app().imageDpiY = 72.0f;
    // Cleared so that the camera of the first photo cannot travel into the second file.
    app().imageExif.reset();

    sheet = startSave (makeHalfTransparentCard());
    ASSERT_NE (sheet, nullptr);
    saveAs (*sheet, 3, "plain");
    PictureSaveQueue::getInstance().waitUntilIdle();

    const auto plain = readPictureFile (folder.getChildFile ("plain.tiff").getFullPathName());
    ASSERT_TRUE (plain.isDecoded());
    EXPECT_DOUBLE_EQ (plain.dpiX, 72.0);
    EXPECT_DOUBLE_EQ (plain.dpiY, 72.0);
    EXPECT_EQ (readCameraTags (plain.exif).count ("Exif.Image.Make"), 0u);
}

TEST_F (SaveImageTest, SavedFolderIsRememberedAndCancelLeavesItAlone)
{
    const auto elsewhere = dataFolder().getHome().getChildFile ("Elsewhere");
    // Made before the sheet is sent there, since the sheet saves into existing folders only.
    ASSERT_TRUE (elsewhere.createDirectory());
    const auto* otherFolder = &elsewhere;

    auto* sheet = startSave (makeHalfTransparentCard());
    ASSERT_NE (sheet, nullptr);
    sheet->setDirectoryURL (*otherFolder);
    saveAs (*sheet, 2, "kept");
    PictureSaveQueue::getInstance().waitUntilIdle();

    // The folder that counts is the one on the sheet when it was confirmed, not the one it opened
    // in.
    EXPECT_EQ (lastDirectory(), otherFolder->getFullPathName());
    EXPECT_TRUE (otherFolder->getChildFile ("kept.png").existsAsFile());

    sheet = startSave (makeHalfTransparentCard());
    ASSERT_NE (sheet, nullptr);
    // Moved to a different folder before cancelling; otherwise a cancel that stored its folder
    // would go unnoticed.
    sheet->setDirectoryURL (folder);
    sheet->cancel();
    pumpFor (20);

    EXPECT_EQ (lastDirectory(), otherFolder->getFullPathName()) << "cancelling keeps the last folder";

    // Without the image's location the sheet now starts in the remembered folder.
    app().useImageLocation = false;
    // With useImageLocation off, the photo's own folder no longer decides, and the directory from
    // the settings takes its place.
    sheet = startSave (makeHalfTransparentCard());
    ASSERT_NE (sheet, nullptr);
    EXPECT_EQ (sheet->getCurrentFolder(), *otherFolder);
    sheet->cancel();
}

TEST_F (SaveImageTest, SheetsLeaveNothingBehind)
{
    // Made and deleted by their owner, a hundred times.
    for (int round = 0; round < 100; ++round)
    {
        // This sheet is never shown, so deleting it is the caller's job.
        auto* sheet = ImageSavePanel::savePanel();
        // The watch has to be made while the sheet is whole; after the deletion it tells which of
        // the components it saw are still alive.
        const SubtreeWatch watched (*sheet);
        // A watch on the sheet alone would say nothing about the parts it builds.
        ASSERT_GT (watched.size(), 1u);
        delete sheet;
        ASSERT_TRUE (watched.survivors().isEmpty()) << "round " << round << " left: "
                                                    << watched.survivors().joinIntoString (", ");
    }

    // Shown over the window and cancelled: the sheet deletes itself after its slide, with all it built.
    for (int round = 0; round < 3; ++round)
    {
        // The SafePointer turns null when the sheet deletes itself, which a plain pointer could
        // not show.
        juce::Component::SafePointer<ImageSavePanel> sheet (startSave (makeHalfTransparentCard()));
        ASSERT_NE (sheet, nullptr);
        const SubtreeWatch watched (*sheet);
        sheet->cancel();
        ASSERT_TRUE (pumpUntil ([&sheet] { return sheet == nullptr; }, 5000)) << "round " << round;
        EXPECT_TRUE (watched.survivors().isEmpty()) << watched.survivors().joinIntoString (", ");
    }
}

TEST_F (SaveImageTest, FullSizePictureIsReleasedAndTooltipsComeBackEitherWay)
{
    // Both ways of ending a save must give back the same things, so both rounds share the checks.
    for (const bool save : { true, false })
    {
        auto* picture = makeHalfTransparentCard();
        auto* sheet = startSave (picture);
        ASSERT_NE (sheet, nullptr);
        EXPECT_EQ (picture->getReferenceCount(), 2) << "the test's and the save's";
        EXPECT_EQ (appComponent().fullSizeImage, picture);

        if (save)
            saveAs (*sheet, 0, "released");
        else
            sheet->cancel();

        PictureSaveQueue::getInstance().waitUntilIdle();

        // Checked before the sheet's departure is waited for: the picture is let go when the save
        // ends, not when the sheet is gone.
        EXPECT_EQ (appComponent().fullSizeImage, nullptr) << (save ? "saved" : "cancelled");
        EXPECT_EQ (picture->getReferenceCount(), 1) << (save ? "saved" : "cancelled");
        EXPECT_TRUE (hasTooltipWindow()) << (save ? "saved" : "cancelled");
        // The old sheet and its modal state must be gone before the next round, or startSave could
        // find that sheet instead of a new one.
        EXPECT_TRUE (pumpUntil ([this] { return findSheet() == nullptr && appComponent().getNumChildComponents() > 0
                                             && juce::Component::getNumCurrentlyModalComponents() == 0; }));
    }
}

TEST_F (SaveImageTest, SavingTwiceGivesTwoFilesAndKeepsThePreviewOnTheCanvas)
{
    // This reference belongs to the test and is released at its end. The small size sets the
    // preview apart from the full-size card.
    auto* preview = makeHalfTransparentCard (32, 24);
    appComponent().document->setImage (preview);

    auto* sheet = startSave (makeHalfTransparentCard());
    ASSERT_NE (sheet, nullptr);
    saveAs (*sheet, 0, "first");
    // Waits for the sheet only, not for the file, so the second save may begin while the first is
    // still being written.
    ASSERT_TRUE (pumpUntil ([this] { return findSheet() == nullptr; }));

    sheet = startSave (makeHalfTransparentCard());
    ASSERT_NE (sheet, nullptr) << "a second save right after the first";
    saveAs (*sheet, 0, "second");
    PictureSaveQueue::getInstance().waitUntilIdle();

    EXPECT_EQ (app().renders, 2);
    EXPECT_TRUE (folder.getChildFile ("first.jpg").existsAsFile());
    EXPECT_TRUE (folder.getChildFile ("second.jpg").existsAsFile());
    // The same object must still be there, not a picture that looks equal.
    EXPECT_EQ (appComponent().document->documentImage, preview);

    // Taken off the document before the release, so the canvas is not left with a picture the test
    // has given up.
    appComponent().document->setImage (nullptr);
    preview->release();
}

TEST_F (SaveImageTest, ExistingFileIsReplacedOnlyAfterAsking)
{
    const auto existing = folder.getChildFile ("card.jpg");
    // Plain text cannot be decoded as a picture, so a successful decode at the end proves the
    // replacement.
    ASSERT_TRUE (existing.replaceWithText ("the old card"));

    auto* sheet = startSave (makeHalfTransparentCard());
    ASSERT_NE (sheet, nullptr);
    saveAs (*sheet, 0, "card");

    // The confirm inside saveAs stopped at the question, and nothing is written before the answer.
    ASSERT_TRUE (sheet->isAskingToReplace());
    EXPECT_FALSE (sheet->hasEnded());

    // Return answers Cancel: the sheet stays and the file is untouched.
    sheet->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (sheet->isAskingToReplace());
    EXPECT_FALSE (sheet->hasEnded());
    EXPECT_EQ (existing.loadFileAsString(), "the old card");

    // The sheet kept its name and format, so confirming again leads to the same question.
    sheet->confirm();
    ASSERT_TRUE (sheet->isAskingToReplace());
    // True is the answer that replaces the file.
    sheet->answerQuestion (true);
    PictureSaveQueue::getInstance().waitUntilIdle();

    EXPECT_TRUE (readPictureFile (existing.getFullPathName()).isDecoded()) << "replaced by the picture";
}

TEST_F (SaveImageTest, FailedWriteShowsTheAlertAndKeepsTheOldFile)
{
    const auto existing = folder.getChildFile ("card.png");
    ASSERT_TRUE (existing.replaceWithText ("the old card"));

    PictureSaveQueue::getInstance().setWriter ([] (const SxExportBitmap& picture, const PictureSaveJob& job)
    {
        AtomicWriteFault fault;
        // The write breaks off after 10 bytes, well short of a whole PNG, as on a disk that gives
        // out midway.
        fault.failAfterBytes = 10;
        return writePictureFile (picture, job.format, job.quality, job.dpiX, job.dpiY, job.exif, job.target, &fault);
    });

    auto* sheet = startSave (makeHalfTransparentCard());
    ASSERT_NE (sheet, nullptr);
    saveAs (*sheet, 2, "card");
    ASSERT_TRUE (sheet->isAskingToReplace());
    sheet->answerQuestion (true);

    // The failure happens in the background and the alert is put up through the message loop, so
    // the test has to pump for it.
    ASSERT_TRUE (pumpUntil ([this] { return findAlert() != nullptr; }));
    auto* alert = findAlert();
    EXPECT_EQ (alert->titleLabel->getText(), "Save Failed");
    EXPECT_TRUE (alert->messageComponent->text.startsWith ("\"card.png\" could not be saved: ")) << alert->messageComponent->text;
    EXPECT_EQ (existing.loadFileAsString(), "the old card");
    // The one file left is the old "card.png"; the half-written data must not stay beside it.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*").size(), 1) << "no temporary file is left";
}

TEST_F (SaveImageTest, MissingFolderShowsTheAlert)
{
    const auto doomed = folder.getChildFile ("Doomed");
    ASSERT_TRUE (doomed.createDirectory());

    auto* sheet = startSave (makeHalfTransparentCard());
    ASSERT_NE (sheet, nullptr);
    sheet->setDirectoryURL (doomed);
    // The folder goes after the sheet has entered it and before the confirm, so the write is what
    // finds it missing.
    ASSERT_TRUE (doomed.deleteRecursively());
    saveAs (*sheet, 0, "lost");

    ASSERT_TRUE (pumpUntil ([this] { return findAlert() != nullptr; }));
    EXPECT_EQ (findAlert()->titleLabel->getText(), "Save Failed");
    EXPECT_TRUE (findAlert()->messageComponent->text.contains ("\"lost.jpg\" could not be saved"));
    EXPECT_TRUE (findAlert()->messageComponent->text.contains ("does not exist"));
    // A failed save must not bring the folder back.
    EXPECT_FALSE (doomed.exists());
}

TEST_F (SaveImageTest, QuitFlushWaitsForTheWriteInProgress)
{
    PictureSaveQueue::getInstance().setWriter ([] (const SxExportBitmap& picture, const PictureSaveJob& job)
    {
        // The 600 ms keep the job pending while the two checks below look at it.
        return slowWrite (picture, job, 600);
    });

    auto* sheet = startSave (makeHalfTransparentCard (800, 600));
    ASSERT_NE (sheet, nullptr);
    saveAs (*sheet, 3, "quitting");
    ASSERT_EQ (PictureSaveQueue::getInstance().getNumPending(), 1) << "the write runs in the background";

    const auto target = folder.getChildFile ("quitting.tiff");
    // Nothing may stand under the final name while the write is still to come.
    EXPECT_FALSE (target.exists());

    // What quitting runs before the process ends.
    flushBeforeQuit();

    // The flush returns only once the queue is empty, so the file can be read at once, without
    // pumping.
    EXPECT_EQ (PictureSaveQueue::getInstance().getNumPending(), 0);
    const auto written = readPictureFile (target.getFullPathName());
    ASSERT_TRUE (written.isDecoded()) << "complete on disk when the flush returns";
    EXPECT_EQ (written.width, 800);
    EXPECT_EQ (written.height, 600);
}

TEST_F (SaveImageTest, KeysAndButtonsOfTheSheet)
{
    // Key presses go through the real window and its focus here, unlike the direct keyPressed call
    // in the replace test.
    showOnDesktop();

    // Escape cancels.
    auto* sheet = startSave (makeHalfTransparentCard());
    ASSERT_NE (sheet, nullptr);
    // The sheet slides in from above and has arrived at y 0; keys are sent only then.
    ASSERT_TRUE (pumpUntil ([sheet] { return sheet->getY() == 0; }));
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (pumpUntil ([this] { return findSheet() == nullptr; }));
    EXPECT_EQ (appComponent().fullSizeImage, nullptr);

    // Return in the name field saves.
    sheet = startSave (makeHalfTransparentCard());
    ASSERT_NE (sheet, nullptr);
    ASSERT_TRUE (pumpUntil ([sheet] { return sheet->getY() == 0; }));
    // The name has no extension and the photo was a TIFF, so Return writes "typed.tiff".
    sheet->setNameFieldStringValue ("typed");
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (pumpUntil ([this] { return findSheet() == nullptr; }));
    PictureSaveQueue::getInstance().waitUntilIdle();
    EXPECT_TRUE (folder.getChildFile ("typed.tiff").existsAsFile());

    // New Folder asks for a name and opens the folder it makes.
    sheet = startSave (makeHalfTransparentCard());
    ASSERT_NE (sheet, nullptr);
    ASSERT_TRUE (pumpUntil ([sheet] { return sheet->getY() == 0; }));
    sheet->askForNewFolder();
    ASSERT_TRUE (sheet->isAskingForFolderName());
    // A name holding a path separator is refused and the question stays open for another try.
    EXPECT_FALSE (sheet->createNewFolder ("a/b")) << "one folder only";
    EXPECT_TRUE (sheet->isAskingForFolderName());
    EXPECT_TRUE (sheet->createNewFolder ("Holiday"));
    EXPECT_FALSE (sheet->isAskingForFolderName());
    // Making the folder also enters it, so the save below goes there.
    EXPECT_EQ (sheet->getCurrentFolder(), folder.getChildFile ("Holiday"));
    EXPECT_EQ (sheet->getNameFieldText(), "photo.tiff") << "the name stays";
    EXPECT_TRUE (sheet->saveButton->isVisible());

    // Choosing JPEG and adding a folder and two files gives the browser something to list in the
    // snapshot; no check depends on it.
    sheet->fileTypes->setSelectedItemIndex (0, juce::sendNotificationSync);
    folder.getChildFile ("Holiday/Winter").createDirectory();
    folder.getChildFile ("Holiday/card-2025.jpg").replaceWithText ("a card");
    folder.getChildFile ("Holiday/notes.txt").replaceWithText ("not shown");
    sheet->fileBrowser->refresh();
    pumpFor (300);
    canvaslooks::keepForLooking (appComponent().createComponentSnapshot (appComponent().getLocalBounds()), "save-sheet.png");

    // Ordinary runs skip this block: the open pop-up is drawn only when a folder for looking at
    // pictures is set.
    if (juce::SystemStats::getEnvironmentVariable ("GLINTWOOD_LOOK_DIR", {}).isNotEmpty())
    {
        sheet->fileTypes->showPopup();
        pumpFor (200);

        if (auto* menu = findOpenMenuWindow())
            canvaslooks::keepForLooking (menu->createComponentSnapshot (menu->getLocalBounds()), "save-sheet-formats.png");

        // The menu has to be closed again, or it would stand in the way of the click on the save
        // button.
        juce::PopupMenu::dismissAllActiveMenus();
        pumpFor (100);
    }

    // Index 1 changes the proposed name to "photo.jp2", which the button then saves in the new
    // folder.
    sheet->fileTypes->setSelectedItemIndex (1, juce::sendNotificationSync);
    // triggerClick only posts the click, so the sheet ends while the next line pumps messages.
    sheet->saveButton->triggerClick();
    EXPECT_TRUE (pumpUntil ([this] { return findSheet() == nullptr; }));
    PictureSaveQueue::getInstance().waitUntilIdle();
    EXPECT_TRUE (folder.getChildFile ("Holiday/photo.jp2").existsAsFile());
    EXPECT_EQ (lastDirectory(), folder.getChildFile ("Holiday").getFullPathName());
}
