// Opening a picture: the working size, the drop test, the roads that reach openImage (drop, open panel,
// Photos hand-over), what an open leaves behind, and the files that must change nothing.
#include "framework/app/GenericAppComponentLayers.h"
#include "framework/app/WorkingImageSize.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/LayerManager.h"
#include "core/platform/Exiv2.h"
#include "core/platform/ImageFileChooser.h"
#include "core/platform/PictureReader.h"
#include "core/platform/UserDefaults.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/render/StaticImageLayer.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "toolkit/dialogs/SxAlertComponent.h"
#include "toolkit/dialogs/SxAlertPaintComponent.h"
#include "tests/core/platform/PictureFixtureWriters.h"
#include "tests/framework/render/RenderProbe.h"
#include "tests/support/gui/ChildrenOfType.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
    // A layer-mode component that counts the calls into the parts that come with other features.
    struct OpenProbe : public GenericAppComponentLayers
    {
        // Layer mode makes an open build its stack in layerManager, which is where the tests look
        // for the base layer and the colour layer.
        bool usesLayers() override                              { return true; }
        // Square bounds of 1400 give every working picture whose sides both exceed one pixel a
        // longer side of 1401, the figure that returns throughout the tests below.
        juce::Rectangle<float> getPreviewImageBounds() override { return bounds; }
        bool limitsOpenedImageSize() override                   { return limitSize; }
        // Does not call the base version, so no real effect joins the stack. With addsColourLayer
        // off, an opened picture has its base layer alone; with it on, the stack has two layers.
        void selectEffect (int index, bool withDefaults) override
        {
            (void) withDefaults;
            effectsSelected.add (index);

            // The default effect, where a test asks for one: a colour layer that can hold its render.
            if (addsColourLayer)
            {
                // The pointer lets a test reach the newest colour layer. Each call overwrites it,
                // and the probe itself does not delete the layer.
                colourLayer = new renderprobe::ColourLayer (makeSxPixel (255, 200, 30, 30));
                // The flag is copied before the layer joins the stack, so a render that starts on
                // it already sees the right value. Changing holdsRenders later leaves existing
                // layers alone, which lets a test hold the first picture's render while the second
                // one's runs.
                colourLayer->hold = holdsRenders.load();
                layerManager->addLayer (colourLayer);
            }
        }
        // Counted and then passed on, as imageReady is, so previews really render on their thread.
        // The undo, notification, glow and preview-thread calls are counted and go no further.
        void renderNow() override                               { ++renderRequests; GenericAppComponentLayers::renderNow(); }
        void resetUndoStore() override                          { ++undoResets; }
        void addUndoState() override                            { ++undoStates; }
        void imageReady() override                              { ++imageReadyCalls; GenericAppComponentLayers::imageReady(); }
        void startNotificationCheck() override                  { ++notificationChecks; }
        void hideRandomizeHintGlow() override                   { ++hintGlowHides; }
        void stopPresetPreviewThread() override                 { ++previewThreadStops; }
        // Keeps the sender's name instead of its pointer, so the record stays usable after the
        // control is gone.
        void controlChanged (juce::Component* sender) override  { changedControls.add (sender->getName()); }

        bool openImage (const juce::String& path, int flag) override
        {
            // Recorded before the real open runs, so a refused file counts as a request too. The
            // entry is the path, a space and the flag: drops and the open panel give 0, a Photos
            // hand-over gives 1.
            openRequests.add (path + " " + juce::String (flag));
            return GenericAppComponentLayers::openImage (path, flag);
        }

        bool addsColourLayer = false;
        // Read by selectEffect when it makes a colour layer, and only there, so it must be set
        // before the open it is meant for.
        std::atomic<bool> holdsRenders { false };
        renderprobe::ColourLayer* colourLayer = nullptr;

        juce::Rectangle<float> bounds { 0.0f, 0.0f, 1400.0f, 1400.0f };
        bool limitSize = false;
        juce::Array<int> effectsSelected;
        int renderRequests = 0, undoResets = 0, undoStates = 0, imageReadyCalls = 0;
        int notificationChecks = 0, hintGlowHides = 0, previewThreadStops = 0;
        juce::StringArray changedControls, openRequests;
    };

    // The library decoders, with a record of the road each file took; a status to fail with when set.
    struct WatchingDecoders : public PictureDecoders
    {
        // The road is noted before the decoder runs, so it is known even when the decode fails.
        // With failWith set, the file is not decoded at all and the chosen status comes back at
        // once.
        PlatformPicture decodeCameraRawFile (const juce::File& file) override
        {
            roads.add ("raw");
            return failWith ? PlatformPicture::failure (*failWith) : PictureDecoders::getLibraryDecoders().decodeCameraRawFile (file);
        }

        PlatformPicture decodePictureData (const std::uint8_t* data, std::size_t size) override
        {
            roads.add ("data");
            return failWith ? PlatformPicture::failure (*failWith) : PictureDecoders::getLibraryDecoders().decodePictureData (data, size);
        }

        juce::StringArray roads;
        // Empty means decode for real. A value makes both roads fail with that status, which is
        // how a test gets an out-of-memory failure from a perfectly good file.
        std::optional<PictureReadStatus> failWith;
    };

    juce::Array<SxAlertComponent*> findAlerts (juce::Component& parent)
    {
        return findChildrenOfType<SxAlertComponent> (parent);
    }

    juce::MemoryBlock readFile (const juce::File& file)
    {
        // The result of the load is not checked: a file that does not exist gives an empty block,
        // so callers that need content must check the size or compare with something known.
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    // A JPEG at 300 dpi carrying a camera maker and model.
    juce::MemoryBlock writeCameraJpeg (int width, int height)
    {
        JpegOptions options;
        // Unit 1 means dots per inch in a JPEG header. The Exif tags set below state the same 300,
        // so the expected resolution does not depend on which of the two a reader prefers.
        options.densityUnit = 1;
        options.xDensity = options.yDensity = 300;
        const auto plain = writeJpeg (makeQuadrantPicture (width, height), options);

        // Exiv2 edits the picture in memory: the open copies nothing to disk, and writeMetadata
        // later puts the enlarged file back into the image's own io object.
        auto image = Exiv2::ImageFactory::open (static_cast<const Exiv2::byte*> (plain.getData()), (long) plain.getSize());
        image->readMetadata();
        Exiv2::ExifData exif;
        exif["Exif.Image.Make"] = "Acme";
        exif["Exif.Image.Model"] = "Snapper 9";
        exif["Exif.Image.XResolution"] = Exiv2::URational (300, 1);
        exif["Exif.Image.YResolution"] = Exiv2::URational (300, 1);
        // The value 2 is the Exif code for inches, which makes the two resolution values dots per
        // inch.
        exif["Exif.Image.ResolutionUnit"] = std::uint16_t (2);
        image->setExifData (exif);
        image->writeMetadata();

        auto& io = image->io();
        // Writing leaves the io position unspecified for our purpose, so it goes back to the start
        // before the read. The size is asked for after the write, because the added Exif data
        // makes the file longer than the plain one.
        io.seek (0, Exiv2::BasicIo::beg);
        const auto size = (std::size_t) io.size();
        juce::MemoryBlock result (size);
        io.read (static_cast<Exiv2::byte*> (result.getData()), (long) size);
        return result;
    }

    std::map<std::string, std::string> decodeExif (const juce::MemoryBlock& block)
    {
        // Flattens the tags into a map so a test can look them up by key. Should a key occur
        // twice, the later value replaces the earlier one.
        std::map<std::string, std::string> tags;
        Exiv2::ExifData exif;
        // Takes the bare Exif block as the component stores it, without a JPEG around it.
        Exiv2::ExifParser::decode (exif, static_cast<const Exiv2::byte*> (block.getData()), block.getSize());

        for (const auto& datum : exif)
            tags[datum.key()] = datum.toString();

        return tags;
    }
}

//==============================================================================
struct WorkingSizeCase
{
    // One row of the size table: the picture's sides, the side of the square bounds, and the
    // working size that must come out.
    int width, height;
    float bound;
    int expectedWidth, expectedHeight;
};

TEST (WorkingImageSize, FitsTheLongerSideIntoTheBoundsPlusOnePixel)
{
    // With both sides above one pixel, each row agrees with (side - 1) * bound / (longer side - 1)
    // + 1, rounded down. For 3000 x 2000 in 1400 the shorter side is 1999 * 1400 / 2999 + 1 = 934.
    // A side of one pixel would make the divisor zero for a 1 x 1 picture, and such pictures keep
    // their size.
    const WorkingSizeCase cases[] = {
        { 3000, 2000, 1300.0f, 1301, 867 },      // the framework's bounds
        { 3000, 2000, 1400.0f, 1401, 934 },      // the product's
        { 2000, 3000, 1400.0f, 934, 1401 },
        { 800, 600, 1400.0f, 1401, 1050 },       // scaled up
        { 2000, 2000, 1400.0f, 1401, 1401 },
        { 1, 500, 1400.0f, 1, 500 },             // one pixel wide or high: kept
        { 500, 1, 1400.0f, 500, 1 },
        { 1, 1, 1400.0f, 1, 1 },
        { 2, 2, 1400.0f, 1401, 1401 },
        { 65535, 2, 1400.0f, 1401, 1 },          // integer division all the way
        { 6000, 4000, 4095.0f, 4096, 2730 },     // the opened-size cap's rule
    };

    for (const auto& c : cases)
    {
        // The bounds start at zero and are square, so which side is the longer one decides the
        // fit, and a portrait picture must mirror the landscape result.
        const auto size = getWorkingImageSize (c.width, c.height, { 0.0f, 0.0f, c.bound, c.bound });
        EXPECT_EQ (size, juce::Point<int> (c.expectedWidth, c.expectedHeight))
            << c.width << " x " << c.height << " into " << c.bound;
    }
}

//==============================================================================
class OpenPictureTest : public ::testing::Test
{
protected:
    // Runs after the fixture's members are built, so the temporary data folder is already in place
    // when the probe is set up and gets its settings.
    void SetUp() override
    {
        probe = std::make_unique<OpenProbe>();
        probe->setupAndDetectHost();
        probe->setSize (1024, 660);
        pictures = data.getHome().getChildFile ("Pictures");
        ASSERT_TRUE (pictures.createDirectory());
    }

    void TearDown() override
    {
        // A preview render may still be working on the probe's layers on its own thread. It has to
        // end before the probe is destroyed, or the thread would go on using freed objects.
        probe->waitForPreviewRender (true);
        probe.reset();
    }

    // The name may contain folders, such as "Trip/beach.png": the parent folders are made first,
    // so the write does not depend on an earlier test step.
    juce::File write (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        const auto file = pictures.getChildFile (name);
        file.getParentDirectory().createDirectory();
        writeBytes (file, bytes);
        return file;
    }

    // Written without alpha and with no resolution or camera data asked for, which makes these
    // files the plain case for the dpi and Exif checks.
    juce::File writeQuadrantPng (const juce::String& name, int width, int height)
    {
        PngOptions options;
        options.alpha = false;
        return write (name, writePng (makeQuadrantPicture (width, height), options));
    }

    // The full-size copy of the opened picture that crops start from. It is looked up through the
    // probe, so it is valid only while the probe lives.
    juce::File rawCopy() const      { return probe->getAppFolder().getChildFile ("origBeforeEdit.tmp"); }

    // Declared before the probe, so it is built earlier and destroyed later: the folder outlasts
    // the component that keeps files in it.
    TempDataFolder data;
    std::unique_ptr<OpenProbe> probe;
    juce::File pictures;
};

//==============================================================================
TEST_F (OpenPictureTest, DropTestLooksAtTheEndOfEveryPathInAnyCase)
{
    // The test is on the last letters alone, so "fooJPG" passes without a dot. Letter case does
    // not matter, and the files need not exist.
    for (const char* path : { "a.JPG", "fooJPG", "b.Tiff", "c.nef", "d.BMP", "e.psd", "x.jhp", "/p/q.jpeg", "r.Cr2", "s.png" })
        EXPECT_TRUE (probe->isInterestedInFileDrag ({ path })) << path;

    // An extension in the middle does not count, as in "a.jpg.txt". A .jp2 file is turned down
    // here although openImage can read one.
    for (const char* path : { "a.jpg.txt", "f.gif", "g.jp2", "notes", "" })
        EXPECT_FALSE (probe->isInterestedInFileDrag ({ path })) << path;

    EXPECT_FALSE (probe->isInterestedInFileDrag ({}));
    EXPECT_TRUE (probe->isInterestedInFileDrag ({ "f.gif", "a.jpg.txt", "later.JPEG" })) << "one picture is enough";

    // In a session started by a host the picture comes from that host, so a name that passes above
    // must be refused for each of these kinds.
    for (int kind : { 2, 4, 8 })
    {
        probe->hostKind = kind;
        EXPECT_FALSE (probe->isInterestedInFileDrag ({ "a.jpg" })) << "plug-in session of kind " << kind;
    }
}

TEST_F (OpenPictureTest, TwoDroppedPicturesOpenOnlyTheFirst)
{
    const auto first = writeQuadrantPng ("first.png", 40, 30);
    const auto second = writeQuadrantPng ("second.png", 30, 40);

    // Both files could be opened, so a second request would show up in openRequests. The widths
    // differ, 40 against 30, which tells the two pictures apart.
    probe->filesDropped ({ first.getFullPathName(), second.getFullPathName() }, 10, 10);

    EXPECT_EQ (probe->openRequests, juce::StringArray (first.getFullPathName() + " 0"));
    EXPECT_EQ (probe->currentImageFile, first.getFullPathName());
    ASSERT_NE (probe->originalImage, nullptr);
    EXPECT_EQ (probe->originalImage->width, 40);
}

//==============================================================================
TEST_F (OpenPictureTest, EveryFormatOpensAndCameraFilesTakeTheRawRoad)
{
    WatchingDecoders decoders;
    // The component uses this pointer for every open that follows in the test, so one decoder
    // object sees all the files and its record must be cleared for each.
    probe->pictureDecoders = &decoders;

    const auto picture = makeQuadrantPicture (64, 48);
    // Written straight to disk and not through the table: its row has empty bytes, which tells the
    // loop to use the file that is already there.
    writeLinearDng (pictures.getChildFile ("camera.nef"), picture);

    struct Case { const char* name; juce::MemoryBlock bytes; const char* road; };
    const Case cases[] = {
        { "photo.jpg", writeJpeg (picture), "data" },
        { "photo.png", writePng (picture), "data" },
        { "photo.tif", writeTiff (picture), "data" },
        { "photo.jp2", writeJpeg2000 (picture, false), "data" },
        { "photo.psd", writePsd (picture), "data" },
        { "photo.bmp", writeBmp (picture), "data" },
        { "camera.nef", {}, "raw" },
    };

    for (const auto& c : cases)
    {
        const auto file = c.bytes.isEmpty() ? pictures.getChildFile (c.name) : write (c.name, c.bytes);
        // Cleared just before the open, so the list has to match in full: exactly one road, with
        // no second attempt through the other decoder.
        decoders.roads.clear();

        ASSERT_TRUE (probe->openImage (file.getFullPathName(), 0)) << c.name;
        EXPECT_EQ (decoders.roads, juce::StringArray (c.road)) << c.name;
        ASSERT_NE (probe->originalImage, nullptr) << c.name;
        EXPECT_EQ (probe->originalImage->width, 64) << c.name;
        EXPECT_EQ (probe->originalImage->height, 48) << c.name;
        ASSERT_NE (probe->workingImage, nullptr) << c.name;
        // 64 x 48 becomes 1401 wide, and 47 * 1400 / 63 + 1 = 1045 high, rounded down. A plain
        // scaling by 1401 / 64 would give 1050.
        EXPECT_EQ (probe->workingImage->width, 1401) << c.name;
        EXPECT_EQ (probe->workingImage->height, 1045) << c.name;
        EXPECT_EQ (probe->currentImageFile, file.getFullPathName()) << c.name;
    }

    EXPECT_TRUE (findAlerts (*probe).isEmpty());
}

TEST_F (OpenPictureTest, ResolutionAndCameraDataComeFromTheFile)
{
    const auto jpeg = write ("camera.jpg", writeCameraJpeg (48, 32));
    ASSERT_TRUE (probe->openImage (jpeg.getFullPathName(), 0));

    EXPECT_FLOAT_EQ (probe->imageDpiX, 300.0f);
    EXPECT_FLOAT_EQ (probe->imageDpiY, 300.0f);
    const auto tags = decodeExif (probe->imageExif);
    // A tag that is absent becomes an empty string and a failed comparison, where at() alone would
    // throw and end the test early.
    EXPECT_EQ (tags.count ("Exif.Image.Make") ? tags.at ("Exif.Image.Make") : std::string(), "Acme");
    EXPECT_EQ (tags.count ("Exif.Image.Model") ? tags.at ("Exif.Image.Model") : std::string(), "Snapper 9");

    // A PNG without pHYs and without camera data: 72 dpi and none.
    const auto png = writeQuadrantPng ("plain.png", 48, 32);
    // Opened in the same probe after the camera picture on purpose: values left over from it would
    // be 300 dpi and "Acme".
    ASSERT_TRUE (probe->openImage (png.getFullPathName(), 0));
    EXPECT_FLOAT_EQ (probe->imageDpiX, 72.0f);
    EXPECT_FLOAT_EQ (probe->imageDpiY, 72.0f);
    EXPECT_TRUE (probe->imageExif.isEmpty()) << "the previous picture's camera data went";
}

//==============================================================================
TEST_F (OpenPictureTest, AnOpenLeavesSettingsRawCopyTitleStackAndTimers)
{
    juce::DocumentWindow window ("Glintwood", juce::Colours::grey, juce::DocumentWindow::allButtons, false);
    // The window shows the probe without owning it, since the fixture's unique_ptr does. It is
    // needed because an open puts the file name in the title of the window around the component.
    window.setContentNonOwned (probe.get(), true);

    // Old values go in first, each different from what an open should leave, so a step that was
    // skipped cannot pass unnoticed.
    probe->settings->setValue ("freshProject", false);
    probe->settings->setValue ("freshProjectUndoCount", 3);
    probe->settings->setValue ("NeedsToLoadImagePath", "/old/project.jhp");
    probe->lastCropRect = { 0.1f, 0.1f, 0.9f, 0.9f };
    probe->lastCropMode = 1;

    const auto file = writeQuadrantPng ("Snow Day.png", 300, 200);
    ASSERT_TRUE (probe->openImage (file.getFullPathName(), 0));

    auto& settings = *probe->settings;
    EXPECT_EQ (settings.getValue ("ImagePath"), file.getFullPathName());
    EXPECT_TRUE (settings.getBoolValue ("freshProject", false));
    EXPECT_FALSE (settings.containsKey ("freshProjectUndoCount"));
    // Two checks, because an empty value and an absent key look alike: the key must exist, and the
    // fallback "x" must not come back. The undo count, in contrast, must be gone altogether.
    EXPECT_TRUE (settings.containsKey ("NeedsToLoadImagePath"));
    EXPECT_EQ (settings.getValue ("NeedsToLoadImagePath", "x"), "");

    // The raw copy: int16 width, int16 height, then the pixels of the original.
    const auto raw = readFile (rawCopy());
    // An assertion and not an expectation: the header reads and the memcmp below would run past a
    // shorter block. For 300 x 200 the pixels start at byte 4, right after the two shorts.
    ASSERT_EQ (raw.getSize(), 4 + probe->originalImage->getNumBytes());
    // The stream reads the block in place without copying it, so the block has to outlive it.
    juce::MemoryInputStream header (raw, false);
    EXPECT_EQ (header.readShort(), 300);
    EXPECT_EQ (header.readShort(), 200);
    EXPECT_EQ (std::memcmp (static_cast<const char*> (raw.getData()) + 4, probe->originalImage->pixels,
                            probe->originalImage->getNumBytes()), 0);

    EXPECT_EQ (window.getName(), "Snow Day.png");
    EXPECT_TRUE (isRectUnset (probe->lastCropRect)) << "the crop is forgotten";
    EXPECT_EQ (probe->lastCropMode, 0);

    // A fresh stack: the base layer on the working picture, then the default effect and the render.
    const auto layers = probe->layerManager->getLayers();
    // One layer, because selectEffect in the probe only notes the call here. The base layer must
    // use the very same picture object as the component, not an equal copy.
    ASSERT_EQ (layers.size(), 1);
    auto* base = dynamic_cast<StaticImageLayer*> (layers[0]);
    ASSERT_NE (base, nullptr);
    EXPECT_EQ (base->image, probe->workingImage);
    EXPECT_EQ (probe->effectsSelected, juce::Array<int> ({ 0 }));
    EXPECT_EQ (probe->renderRequests, 1);
    EXPECT_EQ (probe->undoResets, 1);
    EXPECT_EQ (probe->undoStates, 1);
    EXPECT_EQ (probe->hintGlowHides, 1);
    EXPECT_EQ (probe->previewThreadStops, 1);

    EXPECT_TRUE (probe->isTimerRunning (8400)) << "the hint glow";
    EXPECT_TRUE (probe->isTimerRunning (3005)) << "the preset previews";
    EXPECT_FALSE (probe->isTimerRunning (8200)) << "opened by the user, not handed over";

    // Takes the probe out of the window before the window is destroyed, as the fixture still needs
    // it for TearDown.
    window.clearContentComponent();
}

TEST_F (OpenPictureTest, ImageReadyRunsOnTheFirstPictureAndTheNotificationCheckFromSixSaves)
{
    // Five and then six sit on either side of the limit. The first open must make no check at
    // five, and the second must make one at six, although imageReady is not called again.
    probe->settings->setValue ("currentSaveCount_v2", 5);
    ASSERT_TRUE (probe->openImage (writeQuadrantPng ("one.png", 20, 20).getFullPathName(), 0));
    EXPECT_EQ (probe->imageReadyCalls, 1);
    EXPECT_EQ (probe->notificationChecks, 0);

    probe->settings->setValue ("currentSaveCount_v2", 6);
    ASSERT_TRUE (probe->openImage (writeQuadrantPng ("two.png", 20, 20).getFullPathName(), 0));
    EXPECT_EQ (probe->imageReadyCalls, 1) << "only the first picture of the run";
    EXPECT_EQ (probe->notificationChecks, 1);
    EXPECT_TRUE (probe->firstImageShown);
}

TEST_F (OpenPictureTest, HandedOverFilesFitTheViewAgainLater)
{
    // The flag 1 marks a hand-over, and the timer it starts is the one that must not run after an
    // open by the user with flag 0.
    ASSERT_TRUE (probe->openImage (writeQuadrantPng ("handed.png", 20, 20).getFullPathName(), 1));
    EXPECT_TRUE (probe->isTimerRunning (8200));
}

TEST_F (OpenPictureTest, TheCropRoadKeepsTheRawCopyAndStartsNoHintGlow)
{
    ASSERT_TRUE (probe->openImage (writeQuadrantPng ("whole.png", 200, 100).getFullPathName(), 0));
    const auto rawBefore = readFile (rawCopy());
    // The open has just started this timer and set freshProject. Both are put back, so what is
    // seen after setNewImage is the work of that call alone.
    probe->stopTimer (8400);
    probe->settings->setValue ("freshProject", false);

    // What the crop does: a cut of the original becomes the original, then the picture is set again.
    auto* cut = new SxImageRgbaBytes (80, 60);
    // The rectangle includes its right and bottom edges: 89 - 10 + 1 = 80 wide and 69 - 10 + 1 =
    // 60 high, the size of the cut.
    cut->copyRectFrom (*probe->originalImage, { 10.0f, 10.0f, 89.0f, 69.0f }, 0, 0);
    // The old original is given up only after its pixels have been copied. The probe takes over
    // the new one, so the test must not release it.
    probe->originalImage->release();
    probe->originalImage = cut;

    probe->setNewImage (true);

    EXPECT_EQ (readFile (rawCopy()), rawBefore) << "every crop starts from the picture as it was opened";
    EXPECT_FALSE (probe->isTimerRunning (8400));
    EXPECT_TRUE (probe->settings->getBoolValue ("freshProject", false));
    ASSERT_NE (probe->workingImage, nullptr);
    EXPECT_EQ (probe->workingImage->width, 1401);
    // 59 * 1400 / 79 + 1 = 1046, rounded down: the working picture follows the cut and not the 200
    // x 100 picture it was taken from.
    EXPECT_EQ (probe->workingImage->height, 1046);
    // The stack must have been rebuilt on the new working picture, or the base layer would still
    // point at the one that was replaced.
    EXPECT_EQ (dynamic_cast<StaticImageLayer*> (probe->layerManager->getLayers().getFirst())->image, probe->workingImage);
}

//==============================================================================
// What a failed open must leave exactly as it was.
struct OpenState
{
    // Copies the values and remembers the pointers. It reads the original's pixels, so a picture
    // must already be open when a snapshot is taken.
    explicit OpenState (OpenProbe& p, const juce::File& raw, const juce::String& title)
        : original (p.originalImage), working (p.workingImage), cropSource (p.cropSourceImage),
          layers (p.layerManager->getLayers()), rawCopy (readFileOf (raw)),
          settings (p.settings->getAllProperties().getDescription()), title (title),
          currentFile (p.currentImageFile), dpiX (p.imageDpiX), dpiY (p.imageDpiY), exif (p.imageExif),
          crop (p.lastCropRect), cropMode (p.lastCropMode), undoResets (p.undoResets), undoStates (p.undoStates),
          originalPixels (p.originalImage->pixels, p.originalImage->getNumBytes())
    {
    }

    static juce::MemoryBlock readFileOf (const juce::File& f)    { juce::MemoryBlock b; f.loadFileAsData (b); return b; }

    // Pointers are compared to show that no object was swapped, and the pixels as well, since the
    // same object could have been overwritten in place.
    void expectSame (const OpenState& o, const juce::String& what) const
    {
        EXPECT_EQ (original, o.original) << what;
        EXPECT_EQ (working, o.working) << what;
        EXPECT_EQ (cropSource, o.cropSource) << what;
        EXPECT_EQ (layers, o.layers) << what;
        EXPECT_TRUE (rawCopy == o.rawCopy) << what;
        EXPECT_EQ (settings, o.settings) << what;
        EXPECT_EQ (title, o.title) << what;
        EXPECT_EQ (currentFile, o.currentFile) << what;
        EXPECT_EQ (dpiX, o.dpiX) << what;
        EXPECT_EQ (dpiY, o.dpiY) << what;
        EXPECT_TRUE (exif == o.exif) << what;
        EXPECT_EQ (crop.left, o.crop.left) << what;
        EXPECT_EQ (crop.right, o.crop.right) << what;
        EXPECT_EQ (cropMode, o.cropMode) << what;
        EXPECT_EQ (undoResets, o.undoResets) << what;
        EXPECT_EQ (undoStates, o.undoStates) << what;
        EXPECT_TRUE (originalPixels == o.originalPixels) << what;
    }

    SxImageRgbaBytes* original;
    SxImageRgbaBytes* working;
    SxImageRgbaBytes* cropSource;
    juce::Array<Layer*> layers;
    juce::MemoryBlock rawCopy;
    juce::String settings, title, currentFile;
    float dpiX, dpiY;
    juce::MemoryBlock exif;
    SxRect crop;
    int cropMode, undoResets, undoStates;
    // A full copy and not a pointer, so it still holds the old pixels if the open changed the
    // original.
    juce::MemoryBlock originalPixels;
};

TEST_F (OpenPictureTest, AFileThatCannotBeOpenedShowsTheAlertAndChangesNothing)
{
    juce::DocumentWindow window ("Glintwood", juce::Colours::grey, juce::DocumentWindow::allButtons, false);
    window.setContentNonOwned (probe.get(), true);

    // The kept picture has 300 dpi and camera data, unlike the defaults of 72 dpi and no Exif, so
    // a failed open that resets these values is noticed.
    const auto good = write ("good.jpg", writeCameraJpeg (120, 80));
    ASSERT_TRUE (probe->openImage (good.getFullPathName(), 0));
    probe->lastCropRect = { 0.2f, 0.2f, 0.8f, 0.8f };
    probe->lastCropMode = 1;
    // The good open started both timers. Stopped here, they must stay stopped, which shows that no
    // failed open gets as far as starting them.
    probe->stopTimer (8400);
    probe->stopTimer (3005);

    const auto jpeg = writeJpeg (makeGradientPicture (64, 64, false));
    const auto folder = pictures.getChildFile ("Holiday");
    ASSERT_TRUE (folder.createDirectory());

    PngOptions noAlpha;
    noAlpha.alpha = false;
    // 40000 is above 32767, the largest value of the signed 16-bit width in the raw copy's header.
    // The file itself is a valid picture.
    const auto wide = write ("wide.png", writePng (FixturePicture (40000, 100), noAlpha));
    const auto text = write ("notes.jpg", juce::MemoryBlock ("just some words, no picture", 27));
    // The first 100 bytes of a real JPEG: it begins like a picture, so it has to fail while
    // decoding and not by its name or its first bytes.
    const auto cut = write ("cut.jpg", juce::MemoryBlock (jpeg.getData(), 100));
    const auto memory = write ("huge.jpg", jpeg);

    WatchingDecoders outOfMemory;
    // The file for this case is a complete JPEG, so the failure can come from the decoder's status
    // alone.
    outOfMemory.failWith = PictureReadStatus::outOfMemory;

    struct Case { juce::File file; bool drop; WatchingDecoders* decoders; juce::String message; };
    const Case cases[] = {
        { text, false, nullptr, "\"notes.jpg\" is not a picture Lumenfold can open." },
        { cut, false, nullptr, "\"cut.jpg\" is not a picture Lumenfold can open." },
        { folder, true, nullptr, "\"Holiday\" could not be read." },
        { pictures.getChildFile ("gone.png"), false, nullptr, "\"gone.png\" could not be read." },
        { wide, false, nullptr, "\"wide.png\" is too large: pictures can be at most 32767 pixels wide and high." },
        { memory, false, &outOfMemory, "There is not enough memory to open \"huge.jpg\"." },
    };

    for (const auto& c : cases)
    {
        // A new snapshot for each case, so a change made by one bad file is reported under that
        // file's message and not under the next one's too.
        const OpenState before (*probe, rawCopy(), window.getName());
        // Set on every pass, so the failing decoders serve one case and do not leak into others if
        // the table is reordered.
        probe->pictureDecoders = c.decoders;

        // A drop gives no result to check, so for the folder the unchanged state and the alert are
        // the evidence.
        if (c.drop)
            probe->filesDropped ({ c.file.getFullPathName() }, 5, 5);
        else
            EXPECT_FALSE (probe->openImage (c.file.getFullPathName(), 0)) << c.message;

        before.expectSame (OpenState (*probe, rawCopy(), window.getName()), c.message);
        EXPECT_FALSE (probe->isTimerRunning (8400)) << c.message;
        EXPECT_FALSE (probe->isTimerRunning (3005)) << c.message;

        const auto alerts = findAlerts (*probe);
        ASSERT_EQ (alerts.size(), 1) << c.message;
        EXPECT_EQ (alerts[0]->titleLabel->getText(), "Cannot Open Picture");
        EXPECT_EQ (alerts[0]->messageComponent->text, c.message);
        // Deleting the alert also removes it from the probe. Without this the next case would find
        // two alerts and stop at the size check.
        delete alerts[0];
    }

    // The kept picture is still whole: its stack renders against a live working picture.
    EXPECT_EQ (dynamic_cast<StaticImageLayer*> (probe->layerManager->getLayers().getFirst())->image, probe->workingImage);
    EXPECT_EQ (probe->workingImage->width, 1401);

    window.clearContentComponent();
}

TEST_F (OpenPictureTest, ACapOnTheOpenedSizeFitsTheOriginalBeforeTheSideCheck)
{
    // With the cap on, the same 40000 x 100 file that is refused elsewhere opens: it is first
    // reduced to 4096 x 11, from 99 * 4095 / 39999 + 1 rounded down, and that passes the side
    // limit.
    probe->limitSize = true;

    PngOptions noAlpha;
    noAlpha.alpha = false;
    const auto wide = write ("wide.png", writePng (FixturePicture (40000, 100), noAlpha));

    ASSERT_TRUE (probe->openImage (wide.getFullPathName(), 0));
    EXPECT_EQ (probe->originalImage->width, 4096);
    EXPECT_EQ (probe->originalImage->height, 11);
    EXPECT_TRUE (findAlerts (*probe).isEmpty());
}

namespace
{
    struct CapturingLogger : public juce::Logger
    {
        // Replaces the process-wide logger for its lifetime and puts the earlier one back. Nested
        // loggers must therefore end in the reverse order of their making.
        CapturingLogger()           { previous = juce::Logger::getCurrentLogger(); juce::Logger::setCurrentLogger (this); }
        ~CapturingLogger() override { juce::Logger::setCurrentLogger (previous); }
        void logMessage (const juce::String& message) override  { lines.add (message); }

        juce::Logger* previous = nullptr;
        juce::StringArray lines;
    };

    // Files of the process may grow to at most this many bytes while it lives, as on a full disk.
    struct ScopedFileSizeLimit
    {
        explicit ScopedFileSizeLimit (rlim_t bytes)
        {
            // By default this signal ends the process when a file grows past the limit. Ignored,
            // it lets the write fail with an error, as a full disk would. It is set before the
            // limit drops, so no write falls in between.
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            getrlimit (RLIMIT_FSIZE, &previous);
            rlimit limited = previous;
            // Only the soft limit is lowered. The hard one stays, so the destructor can raise the
            // limit again without special rights.
            limited.rlim_cur = bytes;
            setrlimit (RLIMIT_FSIZE, &limited);
        }

        ~ScopedFileSizeLimit()
        {
            // The limit goes up before the old signal handling returns, the reverse of the
            // constructor, so the signal is still ignored while the limit is low.
            setrlimit (RLIMIT_FSIZE, &previous);
            std::signal (SIGXFSZ, previousHandler);
        }

        rlimit previous {};
        void (*previousHandler) (int) = nullptr;
    };
}

TEST_F (OpenPictureTest, ARawCopyThatCannotBeWrittenTakesTheStaleOneAwayAndThePictureStillOpens)
{
    ASSERT_TRUE (probe->openImage (writeQuadrantPng ("first.png", 40, 40).getFullPathName(), 0));
    ASSERT_TRUE (rawCopy().existsAsFile());
    // Written before the limit applies, so the picture to be opened is complete whatever its size
    // on disk.
    const auto second = writeQuadrantPng ("second.png", 200, 200);

    CapturingLogger log;
    bool opened = false;
    {
        // 200 x 200 is 40000 pixels, so the raw copy exceeds 20000 bytes even at one byte a pixel.
        // The inner scope lifts the limit again before the checks, which may write output
        // themselves.
        ScopedFileSizeLimit full (20000);
        opened = probe->openImage (second.getFullPathName(), 0);
    }

    EXPECT_TRUE (opened);
    EXPECT_EQ (probe->originalImage->width, 200);
    // The first open left a raw copy of another picture. Keeping it would be worse than having
    // none, because crops start from that file.
    EXPECT_FALSE (rawCopy().exists()) << "a later crop must not bring the first picture back";
    EXPECT_TRUE (log.lines.joinIntoString ("\n").contains ("raw copy")) << log.lines.joinIntoString ("\n");
    EXPECT_TRUE (findAlerts (*probe).isEmpty());
}

//==============================================================================
namespace
{
    class ScriptedPanel final : public OpenPanel
    {
    public:
        // Makes itself the panel that chooseAndOpenImage gets, and the destructor takes it out
        // again, so the object must live through each call that may show a panel.
        ScriptedPanel()             { OpenPanel::setCurrent (this); }
        ~ScriptedPanel() override   { OpenPanel::setCurrent (nullptr); }

        // Returns at once without showing anything. An empty answer plays the part of a cancel.
        juce::File runModal (const juce::File&, const juce::String&) override   { ++runs; return answer; }

        juce::File answer;
        int runs = 0;
    };
}

TEST_F (OpenPictureTest, GetPhotoOpensTheChosenFileAndACancelOpensNothing)
{
    ScriptedPanel panel;
    panel.answer = writeQuadrantPng ("Trip/beach.png", 30, 20);

    probe->chooseAndOpenImage();
    EXPECT_EQ (probe->openRequests, juce::StringArray (panel.answer.getFullPathName() + " 0"));
    EXPECT_EQ (probe->currentImageFile, panel.answer.getFullPathName());
    // The folder of the chosen file is remembered; write made "Trip" on the way, so it differs
    // from the Pictures folder.
    EXPECT_EQ (getLastDirectory(), panel.answer.getParentDirectory());
    EXPECT_EQ (probe->settings->getValue ("ImagePath"), panel.answer.getFullPathName());

    panel.answer = juce::File();
    probe->chooseAndOpenImage();
    EXPECT_EQ (probe->openRequests.size(), 1) << "a cancel opens nothing";
    EXPECT_TRUE (probe->settings->containsKey ("ImagePath"));
    // The cancel overwrote the path stored by the first choice with an empty one, while the key
    // stays. The fallback "x" proves that the empty value is really stored.
    EXPECT_EQ (probe->settings->getValue ("ImagePath", "x"), "") << "useImageLocation is on";

    // With the switch off the same cancel leaves the stored path alone. The count of three runs
    // below shows that the panel was still asked.
    probe->useImageLocation = false;
    probe->settings->setValue ("ImagePath", "/kept.png");
    probe->chooseAndOpenImage();
    EXPECT_EQ (probe->settings->getValue ("ImagePath"), "/kept.png");
    EXPECT_EQ (panel.runs, 3);
}

//==============================================================================
TEST_F (OpenPictureTest, PhotosHandOverOpensThePictureAndRemembersTheSideFile)
{
    const auto folder = "Library/Containers/com.corvane.PhotosPlugin/Data/tmp/";
    const auto picture = writeQuadrantPng (juce::String (folder) + "IMG_0001.png", 64, 40);
    const auto side = write (juce::String (folder) + "IMG_0001.photosData", juce::MemoryBlock ("VER2", 4));
    const auto missing = pictures.getChildFile (juce::String (folder) + "gone.png");

    // The order matters: a path with no file, a folder, the picture, its side file, and one more
    // picture that must not open. The walk has to get past the first two without giving up.
    probe->openFilesFromHost ({ missing.getFullPathName(), pictures.getFullPathName(), picture.getFullPathName(),
                                side.getFullPathName(), writeQuadrantPng ("after.png", 8, 8).getFullPathName() });

    // The session kind comes from the path of the files, as nothing in the test sets it.
    EXPECT_EQ (probe->hostKind, 8);
    EXPECT_TRUE (probe->isHost (1));
    EXPECT_EQ (probe->openRequests, juce::StringArray (picture.getFullPathName() + " 1")) << "missing paths and folders skipped";
    EXPECT_EQ (probe->currentImageFile, picture.getFullPathName());
    EXPECT_EQ (probe->photosSideFilePath, side.getFullPathName());
    EXPECT_TRUE (probe->isTimerRunning (8200));
    EXPECT_TRUE (findAlerts (*probe).isEmpty()) << "skipped paths say nothing";

    // The apply button.
    auto* button = dynamic_cast<SxRoundRectangleButton*> (probe->photosApplyButton);
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getParentComponent(), probe.get());
    EXPECT_EQ (button->getName(), "savePhotoButton");
    EXPECT_EQ (button->caption, "Apply to Photo");
    EXPECT_EQ (button->cornerRadius, 0);
    EXPECT_EQ (button->borderColour, (SxPixel) 0xd4c34fff);
    EXPECT_EQ (button->pressedBorderColour, (SxPixel) 0x818181ff);
    EXPECT_EQ (button->fillColour, (SxPixel) 0x272727ff);
    EXPECT_EQ (button->pressedFillColour, (SxPixel) 0x313131ff);
    // The last two terms are right and bottom edges, not sizes: left + 130 = 145 and top + 24 =
    // 29, which gives the 130 x 24 bounds checked next.
    EXPECT_EQ (button->getLayoutExpression(), "15, 5, left + 130, top + 24");
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (15, 5, 130, 24));
    EXPECT_EQ (button->getTooltip(), "Apply your image back to Photos.");

    // JUCE delivers a triggered click later through the message queue, so the test has to run
    // messages until the name appears.
    button->triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([this] { return probe->changedControls.contains ("savePhotoButton"); }));

    // A second hand-over in the session keeps the one button.
    probe->openFilesFromHost ({ picture.getFullPathName() });
    // Counted by name over all children, since photosApplyButton holds one pointer and would not
    // reveal a second button.
    int buttons = 0;
    for (auto* child : probe->getChildren())
        buttons += child->getName() == "savePhotoButton" ? 1 : 0;
    EXPECT_EQ (buttons, 1);
}

TEST_F (OpenPictureTest, PhotosSideFileFirstIsRememberedAndNothingOpens)
{
    const auto folder = "Containers/PHOTOSPLUGIN/";
    const auto side = write (juce::String (folder) + "edit.photosData", juce::MemoryBlock ("VER2", 4));
    const auto picture = writeQuadrantPng (juce::String (folder) + "edit.png", 16, 16);

    // The side file comes before the picture this time, and the picture behind it is a valid one,
    // so the order alone keeps it from being opened.
    probe->openFilesFromHost ({ side.getFullPathName(), picture.getFullPathName() });

    EXPECT_EQ (probe->hostKind, 8) << "the search ignores case";
    EXPECT_EQ (probe->photosSideFilePath, side.getFullPathName());
    EXPECT_TRUE (probe->openRequests.isEmpty());
    EXPECT_EQ (probe->originalImage, nullptr);
}

TEST_F (OpenPictureTest, FilesHandedOverOutsideAPhotosSessionOpenNothing)
{
    const auto picture = writeQuadrantPng ("Downloads/photo.png", 16, 16);

    probe->openFilesFromHost ({ picture.getFullPathName() });

    // The path holds nothing that points to a Photos session, so the kind stays 0, and neither the
    // picture nor the apply button appears.
    EXPECT_EQ (probe->hostKind, 0);
    EXPECT_TRUE (probe->openRequests.isEmpty());
    EXPECT_EQ (probe->photosApplyButton, nullptr);
    EXPECT_FALSE (probe->isHost (1));
}

//==============================================================================
TEST_F (OpenPictureTest, AnOpenDuringAPreviewRenderStopsItAndDropsItsResult)
{
    probe->addsColourLayer = true;
    probe->holdsRenders = true;

    ASSERT_TRUE (probe->openImage (writeQuadrantPng ("first.png", 300, 200).getFullPathName(), 0));
    // The wait makes sure the render has reached the held layer. Without it the second open might
    // arrive before the render began, and the test would prove nothing.
    ASSERT_TRUE (probe->colourLayer->entered.wait (5000)) << "the first picture's render runs on its thread";
    ASSERT_TRUE (probe->isRendering());
    auto* shownBefore = probe->document->documentImage;

    // The second picture arrives while the first one's stack is still rendering.
    probe->holdsRenders = false;
    ASSERT_TRUE (probe->openImage (writeQuadrantPng ("second.png", 200, 300).getFullPathName(), 0));

    // 199 * 1400 / 299 + 1 = 932, rounded down; the first picture would have given these two sides
    // the other way round.
    EXPECT_EQ (probe->workingImage->width, 932);
    EXPECT_EQ (probe->workingImage->height, 1401);
    // Looked at before any messages are run, so the new picture's result cannot have arrived yet,
    // and a picture here could only be the first one's.
    EXPECT_EQ (probe->renderedImage, nullptr) << "the stopped render's result was dropped, not shown";
    EXPECT_NE (probe->document->documentImage, shownBefore);

    // The new picture's own render runs to its end and shows the new picture.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! probe->isRendering(); }, 10000));
    ASSERT_NE (probe->renderedImage, nullptr);
    EXPECT_EQ (probe->renderedImage->width, 932);
    EXPECT_EQ (probe->renderedImage->height, 1401);
    EXPECT_EQ (probe->document->documentImage, probe->renderedImage);
    // The colour selectEffect gave the layer, so the layer was really rendered and the result is
    // not a bare copy of the working picture.
    EXPECT_EQ (probe->renderedImage->getPixel (10, 10), makeSxPixel (255, 200, 30, 30));
}

TEST (OpenPictureThreads, OpensArrivingWhileRendersRunNeverShareTheStack)
{
    // Declared before the probe, so the folder is removed after it. This test has no fixture and
    // does the set-up and the final wait itself.
    TempDataFolder data;
    OpenProbe probe;
    probe.setupAndDetectHost();
    probe.setSize (1024, 660);
    probe.addsColourLayer = true;

    const auto folder = data.getHome().getChildFile ("Pictures");
    folder.createDirectory();
    PngOptions options;
    options.alpha = false;
    juce::StringArray paths;

    // Three shapes with different working sizes, 1401 x 1045, 1045 x 1401 and 1401 x 1401, so a
    // result from the wrong picture shows in its sides.
    for (auto [w, h] : { std::pair<int, int> { 64, 48 }, { 48, 64 }, { 90, 90 } })
    {
        const auto file = folder.getChildFile (juce::String (w) + "x" + juce::String (h) + ".png");
        writeBytes (file, writePng (makeQuadrantPicture (w, h), options));
        paths.add (file.getFullPathName());
    }

    // Each open starts a render; the next one arrives while it may still be running, with a few messages
    // delivered in between now and then so that some renders finish and show.
    for (int cycle = 0; cycle < 200; ++cycle)
    {
        // The files take turns by three and the flag by two, so each picture arrives both as a
        // user's open and as a hand-over.
        ASSERT_TRUE (probe.openImage (paths[cycle % paths.size()], cycle % 2));

        // Seven shares no factor with three or two, so the pauses fall on each file and flag in
        // turn: cycles 0, 7 and 14 give files 0, 1 and 2.
        if (cycle % 7 == 0)
            pumpMessagesFor (2);
    }

    ASSERT_TRUE (pumpMessagesUntil ([&probe] { return ! probe.isRendering(); }, 10000));
    ASSERT_NE (probe.renderedImage, nullptr);
    EXPECT_EQ (probe.renderedImage->width, probe.workingImage->width);
    EXPECT_EQ (probe.renderedImage->height, probe.workingImage->height);
    // The base layer and one colour layer. More would mean that stacks of earlier pictures had
    // piled up.
    EXPECT_EQ (probe.layerManager->getLayers().size(), 2);
    probe.waitForPreviewRender (true);
}

TEST_F (OpenPictureTest, HandOversAndDropsDuringAFullSizeRenderOpenRightAfterIt)
{
    probe->addsColourLayer = true;
    const auto first = writeQuadrantPng ("first.png", 300, 200);
    const auto second = writeQuadrantPng ("second.png", 200, 300);
    const auto third = writeQuadrantPng ("third.png", 100, 100);

    ASSERT_TRUE (probe->openImage (first.getFullPathName(), 0));
    // The preview has to be over before the layer is set to hold, or the preview would be the
    // render that gets stuck.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! probe->isRendering(); }, 10000));
    // Set by hand, because these paths do not point to a Photos session and the hand-over would
    // otherwise open nothing. The drop is called directly, past the drag test that refuses this
    // kind.
    probe->hostKind = 8;
    probe->openRequests.clear();

    // While the full-size render is held on its thread, a hand-over and then a drop arrive.
    auto* layer = probe->colourLayer;
    layer->hold = true;
    bool waited = false;

    // The callback runs on the message thread, which is the one about to call renderFullSize. It
    // can release the layer only if that call keeps delivering messages while it waits; otherwise
    // the test would hang.
    juce::Timer::callAfterDelay (30, [&]
    {
        layer->entered.wait (5000);
        probe->openFilesFromHost ({ second.getFullPathName() });
        probe->filesDropped ({ third.getFullPathName() }, 1, 1);
        // Taken while the layer is still held, so it shows that both calls returned without
        // opening anything.
        waited = probe->openRequests.isEmpty() && probe->currentImageFile == first.getFullPathName();

        // The flag goes down before the waiting render is let go, so the render does not stop
        // again at the same layer.
        layer->hold = false;
        layer->releaseHold();
    });

    auto full = probe->renderFullSize();

    EXPECT_TRUE (waited) << "nothing opened while the full-size render ran";
    ASSERT_NE (full, nullptr);
    // 300 x 200 is the size of the original, not the 1401 of a working picture, so this is the
    // full-size result of the first file.
    EXPECT_EQ (full->width, 300) << "the render finished on the first picture";
    EXPECT_EQ (full->height, 200);
    // No messages are run after renderFullSize returns, so both waiting opens must have happened
    // by then. The flags show that each kept its own kind: 1 for the hand-over, 0 for the drop.
    EXPECT_EQ (probe->openRequests, juce::StringArray (second.getFullPathName() + " 1", third.getFullPathName() + " 0"))
        << "both ran, in order, once the render had ended";
    EXPECT_EQ (probe->currentImageFile, third.getFullPathName());
}
