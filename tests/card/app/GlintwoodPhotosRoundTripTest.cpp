// The Photos round trip through the product's window, with the Photos extension played by real files in a
// folder of its container: the photo and its empty side file are handed over, the user adds two layers and
// clicks "Apply to Photo"; the photo is rewritten at its own size, resolution and camera data, the layers go
// into the side file and the program quits. Handed over again, the layers come back after the first render.
// A write that fails shows "Could Not Apply" and leaves the photo as it was.

#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "card/layers/GlintwoodEffect.h"
#include "card/layers/HolidayArtworkLayer.h"
#include "card/layers/HolidayTextLayer.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/LayerManager.h"
#include "core/platform/AtomicFileWrite.h"
#include "core/platform/Exiv2.h"
#include "core/platform/PictureReader.h"
#include "core/platform/PictureWriter.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/presets/PresetContainerFile.h"
#include "framework/render/RenderThread.h"
#include "panels/layers/LayerController.h"
#include "toolkit/dialogs/SxAlertComponent.h"
#include "tests/support/gui/GuiAppFixture.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
    // A death test's child runs the test again from its start; it hands over the files of this folder, so
    // what it writes is the parent's to read.
    const char* const sharedFolderVariable = "GLINTWOOD_PHOTOS_TEST_FOLDER";

    constexpr int photoWidth = 600, photoHeight = 400;
    constexpr const char* cameraMake = "Glintwood Test Camera";

    juce::MemoryBlock makeCameraData()
    {
        Exiv2::ExifData exif;
        exif["Exif.Image.Make"] = cameraMake;
        exif["Exif.Image.XResolution"] = Exiv2::URational (300, 1);
        exif["Exif.Image.YResolution"] = Exiv2::URational (300, 1);
        exif["Exif.Image.ResolutionUnit"] = std::uint16_t (2);

        Exiv2::Blob blob;
        Exiv2::ExifParser::encode (blob, Exiv2::littleEndian, exif);
        return juce::MemoryBlock (blob.data(), blob.size());
    }

    juce::String readMake (const juce::MemoryBlock& block)
    {
        try
        {
            Exiv2::ExifData exif;
            Exiv2::ExifParser::decode (exif, static_cast<const Exiv2::byte*> (block.getData()), (uint32_t) block.getSize());
            const auto make = exif.findKey (Exiv2::ExifKey ("Exif.Image.Make"));
            return make != exif.end() ? juce::String (make->toString()) : juce::String();
        }
        catch (...) { return {}; }
    }

    // A winter field under a pale sky, 300 dpi with the camera's make.
    bool writePhoto (const juce::File& file, SavedPictureFormat format)
    {
        SxImageRgbaBytes photo (photoWidth, photoHeight);

        for (int y = 0; y < photoHeight; ++y)
            for (int x = 0; x < photoWidth; ++x)
                photo.setPixel (y > photoHeight / 2 ? makeSxPixel (255, 235, 240, 245)
                                                    : makeSxPixel (255, 150, (std::uint8_t) (180 + y / 8), 230), x, y);

        file.getParentDirectory().createDirectory();
        return writePictureFile (photo.createCGImage (false), format, 0.9f, 300.0, 300.0, makeCameraData(), file).wasOk();
    }

    bool isJpegFile (const juce::MemoryBlock& b)    { return b.getSize() > 3 && std::memcmp (b.getData(), "\xff\xd8\xff", 3) == 0; }
    bool isTiffFile (const juce::MemoryBlock& b)    { return b.getSize() > 4 && (std::memcmp (b.getData(), "II*\0", 4) == 0
                                                                                 || std::memcmp (b.getData(), "MM\0*", 4) == 0); }

}

//==============================================================================
class GlintwoodPhotosRoundTripTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new Glintwood_App(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    GlintwoodAppComponent& product() const                  { return static_cast<GlintwoodAppComponent&> (appComponent()); }
    LayerManager& stack() const                             { return *product().layerManager; }

    void TearDown() override
    {
        pumpUntil ([this] { return ! product().isRendering() && gRenderThread == nullptr; });
        GuiAppFixture::TearDown();
    }

    /** The extension's folder inside its container: the parent's when a death test's child runs. */
    juce::File extensionFolder()
    {
        if (const char* shared = std::getenv (sharedFolderVariable))
            return juce::File (shared);

        return dataFolder().getHome().getChildFile ("Library/Containers/com.corvane.x.PhotosPlugin/Data/tmp");
    }

    bool idle()
    {
        return ! product().isRendering() && gRenderThread == nullptr
            && juce::Component::getNumCurrentlyModalComponents() == 0 && ! product().isTimerRunning (300)
            && ! product().isTimerRunning (304);
    }

    /** The photo and its side file (empty unless given) written and handed over; waits until the first
        render and the side file's load are done.
    */
    void handOver (const juce::String& photoName, SavedPictureFormat format, const juce::MemoryBlock& side = {})
    {
        showOnDesktop();
        photo = extensionFolder().getChildFile (photoName);
        sideFile = extensionFolder().getChildFile ("photo.photosData");
        ASSERT_TRUE (writePhoto (photo, format));
        // JUCE deletes a file replaced by no bytes: the empty side file is made as a file of its own.
        sideFile.deleteFile();
        ASSERT_TRUE (side.isEmpty() ? sideFile.create().wasOk() : sideFile.replaceWithData (side.getData(), side.getSize()));
        ASSERT_TRUE (sideFile.existsAsFile());

        application().openFiles ({ photo.getFullPathName(), sideFile.getFullPathName() });
        ASSERT_TRUE (pumpUntil ([this] { return product().photosSideFileRequested && product().workingImage != nullptr && idle(); }, 30000));
        pumpFor (150);
        ASSERT_TRUE (pumpUntil ([this] { return idle(); }, 30000));
    }

    /** A shape layer and a text layer above the card, each as the layers panel adds them. */
    void addTwoLayers()
    {
        for (Layer* layer : { (Layer*) new HolidayArtworkLayer(), (Layer*) new HolidayTextLayer() })
        {
            layer->setLayerCallback (&product());
            layer->workingImageChanged (product().workingImage, false);
            layer->name = "Added " + layer->getDisplayName();
            ASSERT_NE (product().layerController->addLayerRow (layer, -1), nullptr);
            product().addUndoState();
            ASSERT_TRUE (pumpUntil ([this] { return idle(); }, 30000));
        }

        ASSERT_EQ (stack().layers.size(), 4);
    }

    void clickApply()
    {
        ASSERT_NE (product().photosApplyButton, nullptr);
        clickAt (*product().photosApplyButton, product().photosApplyButton->getLocalBounds().getCentre().toFloat());
    }

    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    /** A file's bytes as text, for comparing: JUCE's comparison of an empty block hands memcmp a null. */
    juce::String contentOf (const juce::File& file)
    {
        return bytesOf (file).toBase64Encoding();
    }

    /** Runs the apply in a child that ends the process: the files it writes are this folder's. */
    void applyInChild()
    {
        GTEST_FLAG_SET (death_test_style, "threadsafe");
        ::setenv (sharedFolderVariable, extensionFolder().getFullPathName().toRawUTF8(), 1);
        EXPECT_EXIT ({ clickApply(); pumpFor (60000); }, ::testing::ExitedWithCode (0), "");
        ::unsetenv (sharedFolderVariable);
    }

    /** One session: the photo handed over under the name and applied; the file's format is checked. */
    void applyAndCheckFormat (const juce::String& name, SavedPictureFormat original, bool expectJpeg)
    {
        handOver (name, original);
        applyInChild();

        const auto written = bytesOf (photo);
        EXPECT_EQ (isJpegFile (written), expectJpeg) << name;
        EXPECT_EQ (isTiffFile (written), ! expectJpeg) << name;
        EXPECT_EQ (readPictureFile (photo.getFullPathName()).width, photoWidth) << name;
    }

    juce::File photo, sideFile;
};

TEST_F (GlintwoodPhotosRoundTripTest, ApplyRewritesThePhotoKeepsTheLayersInTheSideFileAndQuits)
{
    handOver ("photo.JPG", SavedPictureFormat::jpeg);
    EXPECT_EQ (product().hostKind, 8);
    ASSERT_EQ (stack().layers.size(), 2) << "an empty side file brings no layers";
    addTwoLayers();

    writePng (paintToImage (window()), juce::File::getCurrentWorkingDirectory().getChildFile ("PhotosRoundTrip-apply.png"));
    applyInChild();

    const auto written = bytesOf (photo);
    ASSERT_TRUE (isJpegFile (written));
    const auto picture = readPictureFile (photo.getFullPathName());
    ASSERT_TRUE (picture.isDecoded());
    EXPECT_EQ (picture.width, photoWidth);
    EXPECT_EQ (picture.height, photoHeight);
    EXPECT_NEAR (picture.dpiX, 300.0, 0.01);
    EXPECT_NEAR (picture.dpiY, 300.0, 0.01);
    EXPECT_EQ (readMake (picture.exif), cameraMake);

    const auto side = bytesOf (sideFile);
    ASSERT_GT (side.getSize(), 4u);
    EXPECT_EQ (std::memcmp (side.getData(), "VER2", 4), 0);

    const auto settings = PresetContainerFile::readPresetSettings (side.getData(), side.getSize(), false);
    juce::StringArray classNames;
    for (int i = 1; i <= settings.getIntValue ("LayerCount", 0); ++i)
        classNames.add (settings.getValue ("ClassName" + juce::String (i)));
    EXPECT_EQ (classNames, juce::StringArray ({ "GlintwoodEffect", "HolidayArtworkLayer", "HolidayTextLayer" }))
        << classNames.joinIntoString (", ");
}

TEST_F (GlintwoodPhotosRoundTripTest, HandedOverAgainTheLayersComeBackAfterTheFirstRenderAsOneUndoStep)
{
    // The side file as the previous session left it: this card's stack with two layers added.
    showOnDesktop();
    const auto previous = extensionFolder().getChildFile ("previous.jpg");
    ASSERT_TRUE (writePhoto (previous, SavedPictureFormat::jpeg));
    ASSERT_TRUE (product().openImage (previous.getFullPathName(), 0));
    ASSERT_TRUE (pumpUntil ([this] { return idle(); }, 30000));
    addTwoLayers();

    juce::StringArray namesBefore;
    for (auto* layer : stack().layers)
        namesBefore.add (layer->getDisplayName() + "/" + layer->name);

    SxPropertySet settings;
    product().waitForPreviewRender();
    stack().saveToPropertySet (settings, nullptr);
    const auto side = PresetContainerFile::makeVer2Bytes (settings);

    handOver ("photo.JPG", SavedPictureFormat::jpeg, side);
    ASSERT_TRUE (pumpUntil ([this] { return stack().layers.size() == 4 && idle(); }, 30000));

    juce::StringArray namesAfter;
    for (auto* layer : stack().layers)
        namesAfter.add (layer->getDisplayName() + "/" + layer->name);
    EXPECT_EQ (namesAfter, namesBefore);
    EXPECT_EQ (product().layerController->rows.size(), 3) << "the layers panel shows them, the card's row included";

    writePng (paintToImage (window()), juce::File::getCurrentWorkingDirectory().getChildFile ("PhotosRoundTrip-restored.png"));

    product().undo();
    ASSERT_TRUE (pumpUntil ([this] { return idle(); }, 30000));
    EXPECT_EQ (stack().layers.size(), 2) << "one undo step back to the fresh card";
}

TEST_F (GlintwoodPhotosRoundTripTest, APhotoNamedJpegIsWrittenBackAsJpeg)
{
    applyAndCheckFormat ("photo.jpeg", SavedPictureFormat::jpeg, true);
}

TEST_F (GlintwoodPhotosRoundTripTest, APhotoOfAnyOtherNameIsWrittenBackAsTiff)
{
    applyAndCheckFormat ("photo.tif", SavedPictureFormat::tiff, false);
}

TEST_F (GlintwoodPhotosRoundTripTest, AFolderThatRefusesTheWriteShowsCouldNotApplyAndKeepsThePhoto)
{
    handOver ("photo.JPG", SavedPictureFormat::jpeg);
    addTwoLayers();
    const auto before = contentOf (photo);
    const auto sideBefore = contentOf (sideFile);

    // A folder the program may not write in; as the superuser, who may write anywhere, the same refusal
    // at the last step of the write.
    const bool superuser = ::geteuid() == 0;
    AtomicWriteFault refused;
    refused.failAtRename = true;

    if (superuser)
        product().hostWriteFault = &refused;
    else
        ::chmod (extensionFolder().getFullPathName().toRawUTF8(), 0555);

    clickApply();
    ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() > 0; }, 30000));
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }, 30000));
    pumpFor (400);

    ::chmod (extensionFolder().getFullPathName().toRawUTF8(), 0755);
    product().hostWriteFault = nullptr;

    SxAlertComponent* alert = nullptr;
    for (auto* child : product().getChildren())
        if (child->getName() == "applyFailedAlert")
            alert = dynamic_cast<SxAlertComponent*> (child);

    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->titleLabel->getText(), "Could Not Apply");
    writePng (paintToImage (window()), juce::File::getCurrentWorkingDirectory().getChildFile ("PhotosRoundTrip-could-not-apply.png"));

    EXPECT_EQ (contentOf (photo), before) << "byte-identical";
    EXPECT_EQ (contentOf (sideFile), sideBefore);

    // The side file refused: the photo, already rewritten, goes back as it was.
    AtomicWriteFault sideRefused;
    sideRefused.failAtRename = true;
    product().sideFileWriteFault = &sideRefused;
    alert->buttonClicked (alert->doneButton);
    ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }, 30000));

    clickApply();
    ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() > 0; }, 30000));
    ASSERT_TRUE (pumpUntil ([this] { return ! product().isRendering(); }, 30000));
    pumpFor (400);
    product().sideFileWriteFault = nullptr;

    EXPECT_EQ (contentOf (photo), before) << "the pair still matches";
    EXPECT_EQ (contentOf (sideFile), sideBefore);
}
