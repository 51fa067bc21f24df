// The exchange-file round trip of a host session, in process: a component that detects its host, started
// with the word "Photoshop" as the host's plug-in starts it, reads the host's picture with its selection,
// keeps the unselected pixels, and writes the result back; files that cannot be used end the process with
// status 174. The host's plug-in is played with real files in the test's own data folder.
#include "core/image/SxImageAlphaByte.h"
#include "core/platform/AppSupport.h"
#include "framework/host/HostFile.h"
#include "framework/host/HostImageFile.h"
#include "tests/framework/app/EffectsTestSupport.h"
#include "tests/support/FakeHostProcessInfo.h"
#include "tests/support/HostImageFileBuilder.h"
#include "tests/support/gui/CanvasLooks.h"

#include <cstdlib>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace HostRoundTripTestFile
{

using namespace effectstest;

namespace
{
    // A death test's child runs the test again from its start; it finds the parent's data folder here, so
    // the files it writes are the parent's to read.
    const char* const sharedDataVariable = "GLINTWOOD_HOST_TEST_DATA_HOME";

    // Detection is switched on here by a fixed answer, as these tests need a host session from the
    // start.
    struct ExchangeComponent : public EffectsComponent
    {
        bool detectsHostFromParentProcess() override        { return true; }
    };

    struct ExchangeApplication : public GenericApplication
    {
        GenericAppComponent* createAppComponent() override
        {
            // Repeated calls return the component made by the first. The fake process list is
            // attached before the component is handed out, so detection cannot run without it.
            if (appComponent == nullptr)
            {
                auto* component = new ExchangeComponent();
                component->hostProcessInfo = &processes;
                appComponent = component;
            }

            return appComponent;
        }

        // Left at its defaults: the word on the command line is what gives the session its kind.
        FakeHostProcessInfo processes;
    };

    juce::File exchangeFolder()            { return getApplicationSupportFolder().getChildFile ("CorvaneCommon"); }

    // 40 x 30 RGB with alpha and a selection plane: the left half selected, the right half not.
    HostImageFileBuilder makeHostPicture()
    {
        HostImageFileBuilder b;
        b.categoryName = "Effects Test";
        // Five bytes a pixel, red, green, blue, alpha and selection, make a row of 40 x 5 = 200
        // bytes. The tests below count on that when they index rows and when they spoil the row
        // length.
        b.picture (40, 30, 3, 5, 5);

        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                b.pixels.append (HostImageFileBuilder::bytes ({ 200, 100, 50, 255, x < 20 ? 255 : 0 }).getData(), 5);

        return b;
    }

    // Replaces whatever picture is there. Tests call it again after a session has started, because
    // a full read takes the picture file away.
    void writeExchangeFiles (const juce::MemoryBlock& picture, bool flag = true)
    {
        exchangeFolder().createDirectory();
        exchangeFolder().getChildFile (".QuilImg.dat").replaceWithData (picture.getData(), picture.getSize());

        if (flag)
            exchangeFolder().getChildFile (".QuilFlag.dat").replaceWithText ("waiting");
    }
}

class HostRoundTripTest : public EffectsFixture
{
protected:
    GenericApplication* createApplication() override
    {
        // Must come before the files are written, since the exchange folder is looked up at that
        // moment. The last argument lets the parent's folder replace a value already set in the
        // child.
        if (const char* shared = std::getenv (sharedDataVariable))
            ::setenv ("XDG_DATA_HOME", shared, 1);

        // The files have to exist before the component does: detection looks for the session's
        // files, and missing ones would end the process.
        writeExchangeFiles (makeHostPicture().build());

        auto* app = new ExchangeApplication();
        app->commandLine = "Photoshop";
        return app;
    }

    // Registers the effect prototypes first, then starts the application and waits until the
    // picture has been read and rendered. A failed ASSERT in here leaves this helper only, not the
    // test that called it.
    void startSession()
    {
        registerPrototypes();
        appComponent().appHasStarted();
        ASSERT_TRUE (pumpUntil ([this] { return appComponent().originalImage != nullptr && appComponent().renderedImage != nullptr; }));
        ASSERT_TRUE (finishRenders());
    }
};

TEST_F (HostRoundTripTest, TheHostsPictureShowsAtFitZoomAndThePreviewKeepsTheUnselectedPixels)
{
    auto& app = appComponent();
    // Kind, category name and path are already known before startSession, so they come from
    // detection and not from the start of the application.
    EXPECT_EQ (app.hostKind, 2);
    EXPECT_EQ (app.hostCategoryName, "Effects Test");
    EXPECT_EQ (app.exchangeImagePath, exchangeFolder().getChildFile (".QuilImg.dat").getFullPathName());

    startSession();

    ASSERT_EQ (app.originalImage->width, 40);
    ASSERT_EQ (app.originalImage->height, 30);
    EXPECT_FALSE (exchangeFolder().getChildFile (".QuilImg.dat").exists()) << "the picture was taken";
    ASSERT_NE (app.hostMaskFullSize, nullptr);
    // The mask in memory is the inverse of the host's selection plane: the host's 255 for selected
    // becomes 0, and its 0 becomes 255.
    EXPECT_EQ (app.hostMaskFullSize->pixels[0], 0) << "selected: the edit shows";
    EXPECT_EQ (app.hostMaskFullSize->pixels[39], 255) << "not selected: the host's pixel stays";

    const auto zoom = app.document->zoom;
    // Fitting again must change nothing. If the picture had been shown at another zoom, this call
    // would move the value away from the one kept above.
    app.document->zoomToFit (false);
    EXPECT_FLOAT_EQ (app.document->zoom, zoom) << "shown at fit zoom";

    // The test layer paints its amount into the red channel; the unselected half keeps the host's 200.
    auto* layer = layerAt (1);
    ASSERT_NE (layer, nullptr);
    edit (*layer, 7);
    ASSERT_TRUE (finishRenders());

    const auto& shown = *app.renderedImage;
    EXPECT_EQ (getSxPixelRed (shown.getPixel (2, 5)), 7) << "selected";
    // The column is counted from the rendered image's own right edge, so it falls in the
    // unselected half whatever the rendered width is.
    EXPECT_EQ (getSxPixelRed (shown.getPixel (shown.width - 3, 5)), 200) << "not selected";

    showOnDesktop();
    // The image is written for looking at; no expectation depends on it.
    writePng (paintToImage (window()), juce::File::getCurrentWorkingDirectory().getChildFile ("HostRoundTrip-partly-selected.png"));
}

TEST_F (HostRoundTripTest, ApplyWritesThePictureTheSettingsAndTheRowsThenTheDataFileAndExits)
{
    // In this style the child starts the test program afresh and runs this test from its
    // beginning, instead of forking a process that may have threads running.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    startSession();

    auto* layer = layerAt (1);
    ASSERT_NE (layer, nullptr);
    edit (*layer, 9);
    ASSERT_TRUE (finishRenders());

    ::setenv (sharedDataVariable, getApplicationSupportFolder().getFullPathName().toRawUTF8(), 1);
    // Only the child applies and exits. It has repeated the start and the edit to 9 by itself, and
    // the shared folder lets the parent read what it wrote. The variable must be set before this
    // line so that the child inherits it, and is removed afterwards so that later children keep to
    // their own folders.
    EXPECT_EXIT (appComponent().saveOrApplyImage(), ::testing::ExitedWithCode (0), "");
    ::unsetenv (sharedDataVariable);

    const auto data = exchangeFolder().getChildFile (".QuilData.dat");
    juce::MemoryBlock dataBytes;
    ASSERT_TRUE (data.loadFileAsData (dataBytes));
    ASSERT_EQ (dataBytes.getSize(), 4u);
    // Compared byte by byte, so the check does not depend on the machine's byte order.
    EXPECT_EQ (std::memcmp (dataBytes.getData(), "\x20\x00\x00\x00", 4), 0);

    juce::MemoryBlock picture;
    ASSERT_TRUE (exchangeFolder().getChildFile (".QuilImg.dat").loadFileAsData (picture));
    HostFile file (picture.getData(), picture.getSize());
    juce::String name, document;
    std::int32_t length = 0;
    // The reads move through the file in turn, name, settings document, then length, so their
    // order here is the file's order. The first failure stops the chain.
    ASSERT_TRUE (file.readString (name) && file.readString (document) && file.readInt (length));

    EXPECT_EQ (name, juce::JUCEApplicationBase::getInstance() != nullptr
                         ? juce::JUCEApplicationBase::getInstance()->getApplicationName() : juce::String ("Effects Test"));
    EXPECT_TRUE (document.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE (document.contains ("<actionData>"));
    EXPECT_TRUE (document.contains ("EffectName"));
    EXPECT_TRUE (document.contains ("Test Effect"));

    ASSERT_EQ (length, 30 * 40 * 5) << "height x row bytes";
    // The rows are the last thing in the file: the 6000 bytes announced are exactly those left.
    ASSERT_EQ (file.getBytesLeft(), length);

    std::vector<std::uint8_t> rows ((std::size_t) length);
    ASSERT_TRUE (file.readBytes (rows.data(), rows.size()));
    // Finds a pixel from 200 bytes a row and 5 a pixel: column 37 of row 4 starts at 800 + 185 =
    // 985.
    const auto at = [&] (int x, int y) { return rows.data() + (std::size_t) (y * 200 + x * 5); };

    EXPECT_EQ (at (2, 4)[0], 9) << "selected: the edit";
    EXPECT_EQ (at (37, 4)[0], 200) << "not selected: the host's own pixel";
    EXPECT_EQ (at (37, 4)[1], 100);
    EXPECT_EQ (at (2, 4)[3], 255) << "alpha";
    // Inverted once on reading and once more on writing, the selection returns to the host's 255
    // and 0.
    EXPECT_EQ (at (2, 4)[4], 255) << "the selection goes back as the host sent it";
    EXPECT_EQ (at (37, 4)[4], 0);
}

TEST_F (HostRoundTripTest, TheHeadOnlyReadForgetsThePicturesAndTouchesNothingElse)
{
    startSession();
    auto& app = appComponent();
    // JUCE's copy of an empty block hands memcpy a null pointer: the bytes are compared as strings.
    const auto profileBefore = app.hostProfile.toBase64Encoding();
    const auto rowsBefore = app.hostPixelRows.toBase64Encoding();
    // Given a real rectangle first, so that the zero checked below shows a reset and not a value
    // that was never set.
    app.lastCropRect = { 0.1f, 0.1f, 0.5f, 0.5f };

    auto head = makeHostPicture();
    head.categoryName = "Another";
    head.actionData = HostImageFileBuilder::bytes ({ 1, 2 });
    head.pixels.setSize (3);     // the head read never looks there
    // The start of the session has taken the first picture away, so there must be a new file for
    // the head to be read from.
    writeExchangeFiles (head.build());

    EXPECT_TRUE (app.readHostImage (app.exchangeImagePath, true));
    EXPECT_EQ (app.originalImage, nullptr);
    EXPECT_EQ (app.workingImage, nullptr);
    EXPECT_EQ (app.hostMaskFullSize, nullptr);
    EXPECT_EQ (app.hostMask, nullptr);
    // The crop belongs to the forgotten picture and goes with it, while the profile and the pixel
    // rows stay as they were.
    EXPECT_EQ (app.lastCropRect.right, 0.0f);
    EXPECT_EQ (app.hostCategoryName, "Another");
    EXPECT_EQ (app.hostActionDataLength, 2);
    EXPECT_EQ (app.hostProfile.toBase64Encoding(), profileBefore);
    EXPECT_EQ (app.hostPixelRows.toBase64Encoding(), rowsBefore);
    EXPECT_TRUE (exchangeFolder().getChildFile (".QuilImg.dat").exists()) << "a head read leaves the file";
}

TEST_F (HostRoundTripTest, FilesThatCannotBeUsedEndTheProcessWithStatus174AndOneLogLine)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    auto& app = appComponent();

    struct Case { const char* name; std::function<void (HostImageFileBuilder&)> spoil; const char* logged; };
    // Each entry breaks one thing in an otherwise good picture. The sides give a width of -1 and
    // then 60000 by 60000, the row length is 199 where 200 are needed, and the last two state
    // lengths that reach past the data. The text is matched against what the process wrote to its
    // error output.
    const Case cases[] = {
        { "negative sides",        [] (auto& b) { b.right = b.left - 1; },                      "sides are not positive" },
        { "oversized sides",       [] (auto& b) { b.left = -30000; b.right = 30000; b.top = -30000; b.bottom = 30000; }, "too large" },
        { "row bytes below width", [] (auto& b) { b.rowBytes = 40 * 5 - 1; },                   "row bytes" },
        { "block past the end",    [] (auto& b) { b.statedPixelLength = (int) b.pixels.getSize() + 64; }, "pixel block" },
        { "name past the end",     [] (auto& b) { b.statedNameLength = 1 << 20; },              "category name" },
    };

    for (const auto& c : cases)
    {
        auto b = makeHostPicture();
        c.spoil (b);
        writeExchangeFiles (b.build());

        // The read happens in the child process only, so the parent's component and files are
        // untouched and can serve the next case.
        EXPECT_EXIT (app.readHostImage (app.exchangeImagePath, false), ::testing::ExitedWithCode (174), c.logged) << c.name;
    }

    // With the picture gone, the reload, the start and the session check must all end the same
    // way, whichever comes upon it first.
    exchangeFolder().getChildFile (".QuilImg.dat").deleteFile();
    EXPECT_EXIT (app.reloadHostImage(), ::testing::ExitedWithCode (174), "cannot be opened") << "missing at the reload";
    EXPECT_EXIT (app.appHasStarted(), ::testing::ExitedWithCode (174), "cannot be opened") << "missing at the start";
    EXPECT_EXIT (app.checkHostSession(), ::testing::ExitedWithCode (174), "cannot be opened") << "missing at the check";

    // The picture is put back so that the missing flag file is the only thing left to object to.
    writeExchangeFiles (makeHostPicture().build());
    exchangeFolder().getChildFile (".QuilFlag.dat").deleteFile();
    EXPECT_EXIT (app.checkHostSession(), ::testing::ExitedWithCode (174), "flag file") << "no flag file";
}

// Calls the conversion directly on three pixels, without starting the session; the kind found by
// detection is enough.
TEST_F (HostRoundTripTest, KeepingUnselectedPixelsDrawsTheOriginalThroughTheMaskAndMultipliesAlpha)
{
    auto& app = appComponent();
    SxImageRgbaBytes result (3, 1), original (3, 1);
    result.fill (makeSxPixel (255, 10, 10, 10));
    original.setPixel (makeSxPixel (255, 200, 200, 200), 0, 0);
    original.setPixel (makeSxPixel (255, 200, 200, 200), 1, 0);
    original.setPixel (makeSxPixel (128, 200, 200, 200), 2, 0);

    SxImageAlphaByte mask (3, 1);
    mask.pixels[0] = 255;   // the host keeps its pixel
    mask.pixels[1] = 0;     // the edit shows
    mask.pixels[2] = 0;

    // The first pixel is covered by the original. The other two keep the edit's colour, and their
    // alpha is multiplied by the original's: 255 x 128 / 255 = 128 for the last one.
    app.convertImageForHost (result, original, &mask);
    EXPECT_EQ (result.getPixel (0, 0), makeSxPixel (255, 200, 200, 200));
    EXPECT_EQ (result.getPixel (1, 0), makeSxPixel (255, 10, 10, 10));
    EXPECT_EQ (result.getPixel (2, 0), makeSxPixel (128, 10, 10, 10)) << "alpha times the original's";

    // The same mask would put the original's 200s over the first pixel, so an unchanged pixel
    // shows that kind 0 leaves the image alone.
    app.hostKind = 0;
    SxImageRgbaBytes standalone (1, 1);
    standalone.fill (makeSxPixel (255, 1, 2, 3));
    app.convertImageForHost (standalone, original, &mask);
    EXPECT_EQ (standalone.getPixel (0, 0), makeSxPixel (255, 1, 2, 3)) << "outside plug-in sessions nothing";
    // Puts the session's kind back before the fixture takes the application down.
    app.hostKind = 2;
}

} // namespace HostRoundTripTestFile
