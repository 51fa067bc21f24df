/*
 * Checks the framework's application component in a running GUI fixture: its defaults, names, host
 * kinds, settings files, modal overlays, render scale, tooltips and quitting. Most tests work on
 * the fixture's own component and set its public fields directly, so a field that would disturb
 * the teardown is put back first. Two tests build a second component, which takes over the global
 * pointer; they hide the fixture's component meanwhile and set the pointer again once the second
 * is destroyed. The last test does without the fixture and starts an application in a child
 * process that is expected to exit.
 */
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/LayerManager.h"
#include "framework/document/GenericAppDocument.h"
#include "tests/support/gui/GuiAppFixture.h"

// The component only borrows the picture that openPicture() hands it; the fixture owns it.
class GenericAppComponentTest : public GuiAppFixture
{
protected:
    void TearDown() override
    {
        // The pointer may refer to the fixture's picture or to a local of a test that has already
        // ended, as in the render scale test. It is cleared before the base class takes the
        // component apart.
        appComponent().workingImage = nullptr;
        GuiAppFixture::TearDown();
    }

    // enableControls acts only once a picture is open.
    void openPicture()
    {
        // The field is set directly, without setNewImage, so a test gets an open picture without
        // the steps of opening one.
        picture = std::make_unique<SxImageRgbaBytes> (4, 4);
        appComponent().workingImage = picture.get();
    }

    // The window is not a child (it shows on the desktop): the component's one is counted.
    int collectTooltipWindows()
    {
        // The loop adds any tooltip window that was put among the children, so a result above 1
        // means a duplicate.
        int n = appComponent().getTooltipWindow() != nullptr ? 1 : 0;

        for (auto* c : appComponent().getChildren())
            if (dynamic_cast<juce::TooltipWindow*> (c) != nullptr)
                ++n;

        return n;
    }

    // Lives until after TearDown(), which has by then cleared the component's pointer to it.
    std::unique_ptr<SxImageRgbaBytes> picture;
};

TEST_F (GenericAppComponentTest, IdentityAndSwitchDefaults)
{
    auto& app = appComponent();

    // juce::var holds texts, numbers and switches alike, so one loop can compare them all. The
    // actual values are taken when the table is built, before the first comparison.
    struct Row { const char* name; juce::var actual; juce::var expected; };

    const Row rows[] = {
        { "getApplicationName",      application().getApplicationName(),  "GenericApp" },
        { "getAppName",              app.getAppName(),                    "Lumenfold" },
        { "getDataFolderName",       app.getDataFolderName(),             "Lumenfold" },
        { "getResourceArchiveName",  app.getResourceArchiveName(),        "Lumenfold" },
        { "getMaxLayerCount",        app.getMaxLayerCount(),              10 },
        { "getRenderFlagAfterLoad",  app.getRenderFlagAfterLoad(),        true },
        { "hasToolPanel",            app.hasToolPanel(),                  false },
        { "getRenderScale",          app.getRenderScale(),                1.0 },
        { "isRendering",             app.isRendering(),                   false },
        { "alertSoundAllowed",       app.alertSoundAllowed,               false },
        { "isQuitting",              app.isQuitting,                      false },
        { "useImageLocation",        app.useImageLocation,                true },
        { "hostKind",                app.hostKind,                        0 },
        { "isHost (0)",              app.isHost (0),                      true },
        { "isPluginSession",         app.isHost (1),                      false },
        { "controlsEnabled",         app.controlsEnabled,                 false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (row.actual, row.expected) << row.name;

    EXPECT_EQ (app.createResourceArchiveStream(), nullptr);
    EXPECT_EQ (app.getSourceImage(), nullptr);
    EXPECT_EQ (app.getOriginalImage(), nullptr);
    EXPECT_EQ (app.getDefaultTool(), app.panTool) << "the window's pan tool";
    EXPECT_EQ (app.renderedImage, nullptr);
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE (app.layerManager, nullptr) << "made by the set-up";
    EXPECT_EQ (app.layerManager->callback, static_cast<LayerManagerCallback*> (&app));
    EXPECT_NE (app.effectControlComponent, nullptr) << "made by the window content";
    EXPECT_NE (app.mainTabController, nullptr);
    // The comparison with getDefaultTool() above would also hold if both were null; this rules
    // that out.
    ASSERT_NE (app.panTool, nullptr);
    EXPECT_EQ (app.tools, juce::Array<SxTool*> (app.panTool));
    EXPECT_EQ (app.userSettings.get(), app.settings.get());
}

TEST_F (GenericAppComponentTest, NamesFollowAnOverriddenAppName)
{
    struct Product : public GenericAppComponent
    {
        juce::String getAppName() override      { return "Glintwood"; }
    };

    // Only one component can be the global one, and the constructor of the next one replaces the
    // pointer. The inner block destroys the second component before the pointer is set again.
    appComponent().setVisible (false);
    {
        // The fixture's component steps aside while this one is the global one.
        Product product;
        EXPECT_EQ (getGlobalAppComponent(), &product);
        EXPECT_EQ (product.getDataFolderName(), "Glintwood");
        EXPECT_EQ (product.getResourceArchiveName(), "Glintwood");
        // The overridden name gives both the folder and the file name under the data home.
        EXPECT_EQ (product.getSettingsFile(),
                   dataFolder().getDataHome().getChildFile ("Glintwood/Glintwood.plist"));
    }
    EXPECT_EQ (getGlobalAppComponent(), nullptr) << "the destructor withdraws the component it set";
    // The destructor leaves null and does not bring back the former component, so the fixture's
    // one has to be set again by hand.
    setGlobalAppComponent (&appComponent());
}

TEST_F (GenericAppComponentTest, GlobalPointerAndDocumentFollowTheComponentsLife)
{
    EXPECT_EQ (getGlobalAppComponent(), &appComponent());
    ASSERT_NE (appComponent().document, nullptr);
    EXPECT_EQ (gAppDocument, appComponent().document);
    EXPECT_EQ (appComponent().document->getParentComponent(), &appComponent());
    // The set-up's first place is replaced by the window content's: under the (hidden) tool strip, which
    // without a tool row lies behind the top bar, to the parked column and browser, one pixel more.
    EXPECT_EQ (getLayoutExpression (*appComponent().document),
               "0, subToolBarComp.height + subToolBarComp.top, left + effectControlComponent.left - left + 1, "
               "top + presetControlComponent.top - top + 1");
    // The rectangle is x, y, width, height: the right edge is 0 + 1025 and the bottom 30 + 631 =
    // 661. With the extra pixel of the expressions taken off, the column starts at 1024 and the
    // browser at 660.
    EXPECT_EQ (appComponent().document->getBounds(), juce::Rectangle<int> (0, 30, 1025, 631));
}

// Joins the fixture with a parameter, so each host kind gets a freshly set-up component.
class GenericAppComponentHostKinds : public GenericAppComponentTest,
                                     public ::testing::WithParamInterface<int> {};

TEST_P (GenericAppComponentHostKinds, IsHostTable)
{
    auto& app = appComponent();
    const int kind = GetParam();
    app.hostKind = kind;

    // Asking for 1 or 7 is a question about a group, not about one kind: 1 covers these eight
    // plug-in kinds and 7 covers 5 to 7. With kind 6, isHost (7) and isHost (6) are true and
    // isHost (1) is false.
    const bool anyPlugin = juce::Array<int> ({ 1, 2, 3, 4, 8, 9, 10, 11 }).contains (kind);
    const bool reserved = kind >= 5 && kind <= 7;

    EXPECT_EQ (app.isHost (1), anyPlugin);
    EXPECT_EQ (app.isPluginSession(), anyPlugin);
    EXPECT_EQ (app.isHost (7), reserved);

    for (int other = 0; other <= 12; ++other)
    {
        // The two group numbers are left out because they also match other kinds: with kind 3,
        // isHost (1) is true although 3 is not 1.
        if (other != 1 && other != 7)
        {
            EXPECT_EQ (app.isHost (other), other == kind) << other;
        }
    }

    // The component behaves differently as a plug-in, for example in confirmQuit(), so the
    // teardown gets the standalone kind.
    app.hostKind = 0;
}

// The end of Range is not included, so the kinds run from 0 to 12; 0 and 12 belong to neither
// group.
INSTANTIATE_TEST_SUITE_P (Kinds, GenericAppComponentHostKinds, ::testing::Range (0, 13));

TEST_F (GenericAppComponentTest, SettingsLiveInTheApplicationsOwnFolderAsXml)
{
    auto& app = appComponent();
    const auto expected = dataFolder().getDataHome().getChildFile ("Lumenfold/Lumenfold.plist");

    ASSERT_NE (app.settings, nullptr);
    EXPECT_EQ (app.settings->getFile(), expected);
    EXPECT_EQ (app.settings->getIntValue ("lastVersionNumber"), 65536);
    // storedVersion keeps what the set-up found, while the settings already hold the number
    // written for the next start.
    EXPECT_EQ (app.storedVersion, 0) << "a first start finds no version";

    // Writes the file now instead of after the delay, since the lines below read it from the disk.
    ASSERT_TRUE (app.settings->saveIfNeeded());
    auto xml = juce::parseXML (expected);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PROPERTIES"));

    ASSERT_NE (app.defaultLayerSettings, nullptr);
    EXPECT_EQ (app.defaultLayerSettings->getFile(),
               dataFolder().getDataHome().getChildFile ("Lumenfold/Lumenfold_DefaultLayerSettings.plist"));
}

TEST_F (GenericAppComponentTest, SettingsAreReadBackAtTheNextSetUp)
{
    auto& app = appComponent();
    app.settings->setValue ("useImageLocation", false);
    ASSERT_TRUE (app.settings->saveIfNeeded());

    // A second set-up on the same component stands in for the next start. It reads the file, so
    // the change had to be saved first; storedVersion now shows the number that the first set-up
    // left.
    app.setupAndDetectHost();

    EXPECT_FALSE (app.useImageLocation);
    EXPECT_EQ (app.storedVersion, 65536);
}

TEST_F (GenericAppComponentTest, SetUpLoadsTheColourHistoryOfTheRunningApplication)
{
    auto& app = appComponent();
    // The history is a base class of the component; the reference reaches its members directly.
    ColorHistoryAddon& history = app;

    EXPECT_EQ (history.colours.size(), 27) << "a first start: 27 transparent-black entries";
    EXPECT_EQ (history.getHistoryFile(),
               dataFolder().getDataHome().getChildFile ("GenericApp/Color History.plist"))
        << "named by the application object, not by the component";

    history.colours = { makeSxPixel (255, 10, 20, 30) };
    ASSERT_TRUE (history.saveHistory());
    // Emptied so that the colour checked below can only come from the file. One saved colour comes
    // back as entry 0, and the list is filled up to 27 with zeros.
    history.colours.clear();

    app.setupAndDetectHost();

    ASSERT_EQ (history.colours.size(), 27);
    EXPECT_EQ (history.colours[0], makeSxPixel (255, 10, 20, 30));
    EXPECT_EQ (history.colours[1], 0u);
}

TEST_F (GenericAppComponentTest, ChangedSettingSavesItselfAfterTheDelay)
{
    auto& app = appComponent();
    // Clears what the set-up left unsaved, so the wait below is for this one change.
    app.settings->saveIfNeeded();
    app.settings->setValue ("showToolTips", false);

    // The delayed save runs from a timer on the message thread, so messages have to be pumped;
    // 5000 ms is only the limit.
    EXPECT_TRUE (pumpUntil ([&app] { return ! app.settings->needsToBeSaved(); }, 5000));
    juce::PropertiesFile::Options options;
    // A second object reads the file afresh. Its fallback is true, so false can only have come
    // from the disk.
    juce::PropertiesFile reread (app.getSettingsFile(), options);
    EXPECT_FALSE (reread.getBoolValue ("showToolTips", true));
}

TEST_F (GenericAppComponentTest, NestedOverlaysKeepControlsDisabledUntilTheLastGoes)
{
    auto& app = appComponent();
    openPicture();
    app.enableControls();
    // Without enabled controls at the start, the checks for disabled ones below would prove
    // nothing.
    ASSERT_TRUE (app.controlsEnabled);

    juce::Component dialog, alert;
    app.addAndMakeVisible (dialog);
    app.addAndMakeVisible (alert);

    // The second argument decides whether the alert sound is allowed while the overlay is up: true
    // here, false for the alert below. Taking the alert away does not bring back the dialog's
    // value; the sound returns only when the last overlay goes.
    app.showModalOverlay (&dialog, true);
    EXPECT_TRUE (dialog.isCurrentlyModal (false));
    EXPECT_FALSE (dialog.hasKeyboardFocus (true)) << "no focus taken";
    EXPECT_FALSE (app.controlsEnabled);
    EXPECT_TRUE (app.alertSoundAllowed);

    app.showModalOverlay (&alert, false);
    EXPECT_FALSE (app.alertSoundAllowed);

    app.hideModalOverlay (&alert);
    EXPECT_FALSE (alert.isCurrentlyModal (false));
    EXPECT_FALSE (app.controlsEnabled) << "the dialog is still up";
    EXPECT_FALSE (app.alertSoundAllowed);

    app.hideModalOverlay (&dialog);
    EXPECT_TRUE (app.controlsEnabled);
    EXPECT_TRUE (app.alertSoundAllowed);

    // Gives JUCE time for the clean-up that it does later, after a modal state ends. Both
    // components are locals, so a deletion by JUCE would be a second one.
    pumpFor (10);
    EXPECT_EQ (dialog.getParentComponent(), &app) << "JUCE did not delete or move the component";
}

TEST_F (GenericAppComponentTest, ControlsStayDisabledWithoutAPictureOrWithAPanelDialog)
{
    auto& app = appComponent();

    app.enableControls();
    EXPECT_FALSE (app.controlsEnabled) << "no picture";

    openPicture();
    app.panelDialogOpen = true;
    // Null with no overlay up still runs the closing steps: the sound is allowed again, and the
    // controls come on only if a picture is open and no panel dialog is.
    app.hideModalOverlay (nullptr);
    EXPECT_FALSE (app.controlsEnabled) << "a panel dialog is open";
    EXPECT_TRUE (app.alertSoundAllowed);

    app.panelDialogOpen = false;
    app.hideModalOverlay (nullptr);
    EXPECT_TRUE (app.controlsEnabled);
}

TEST_F (GenericAppComponentTest, ButtonClicksReachTheChangeHandler)
{
    struct Recording : public GenericAppComponent
    {
        // Replaces the handler by a list, so the test sees which component reported a change and
        // how often.
        void controlChanged (juce::Component* sender) override  { senders.add (sender); }
        juce::Array<juce::Component*> senders;
    };

    appComponent().setVisible (false);
    {
        Recording app;
        juce::TextButton button ("savePhotoButton");
        button.addListener (&app);
        // triggerClick() only posts the click, so the handler runs during the pumping that
        // follows.
        button.triggerClick();
        pumpFor (20);
        EXPECT_EQ (app.senders, juce::Array<juce::Component*> ({ &button }));
        button.removeListener (&app);
    }
    setGlobalAppComponent (&appComponent());
}

TEST_F (GenericAppComponentTest, RenderScaleFollowsTheWorkingPicture)
{
    // Without a base layer in the stack the working picture gives the scale, once a photo is open.
    SxImageRgbaBytes original (4096, 2048);
    SxImageRgbaBytes picture (2048, 1024);
    appComponent().workingImage = &picture;
    EXPECT_FLOAT_EQ (appComponent().getRenderScale(), 1.0f) << "no photo opened";

    // The scale is the original's size over the working picture's: 4096 / 2048 = 2. Before this
    // line there is no original, and the answer is 1.
    appComponent().originalImage = &original;
    EXPECT_FLOAT_EQ (appComponent().getRenderScale(), 2.0f);
    EXPECT_EQ (appComponent().getSourceImage(), &picture);
    // TearDown() clears only workingImage, and this picture is a local that ends with the test.
    appComponent().originalImage = nullptr;
}

TEST_F (GenericAppComponentTest, TooltipWindowFollowsTheSetting)
{
    auto& app = appComponent();

    app.settings->setValue ("showToolTips", false);
    app.updateTooltipWindow();
    EXPECT_EQ (collectTooltipWindows(), 0);

    app.settings->setValue ("showToolTips", true);
    app.updateTooltipWindow();
    // The second call must keep the window that the first one made; the count of 1 shows it.
    app.updateTooltipWindow();
    EXPECT_EQ (collectTooltipWindows(), 1);

    // Closes the window although the setting still asks for tooltips.
    app.closeTooltipWindow();
    EXPECT_EQ (collectTooltipWindows(), 0);
}

TEST_F (GenericAppComponentTest, ConfirmQuitStandaloneDeletesTheCopyOfThePhoto)
{
    auto& app = appComponent();
    const auto copy = app.getSettingsFile().getSiblingFile ("origBeforeEdit.tmp");
    // The folder may not exist yet, as nothing in this test has saved the settings.
    ASSERT_TRUE (copy.getParentDirectory().createDirectory());

    EXPECT_TRUE (app.confirmQuit()) << "quits even without the file";
    EXPECT_TRUE (app.isQuitting);

    ASSERT_TRUE (copy.replaceWithText ("photo"));
    EXPECT_TRUE (app.confirmQuit());
    EXPECT_FALSE (copy.exists());

    // 8 is one of the plug-in kinds. Here confirmQuit() answers false and leaves the copy where it
    // is, while standalone it deleted the copy and answered true.
    app.hostKind = 8;
    ASSERT_TRUE (copy.replaceWithText ("photo"));
    EXPECT_FALSE (app.confirmQuit()) << "a plug-in session asks first";
    EXPECT_TRUE (copy.exists());
    app.hostKind = 0;
}

//==============================================================================
TEST (GenericApplicationTest, StartWithoutDisplayPrintsWhyAndExitsWithStatusOne)
{
    // The fast style forks and runs the statement straight away in the child, without starting the
    // test program again.
    GTEST_FLAG_SET (death_test_style, "fast");

    // DISPLAY is removed in the child alone, so the other tests of the program keep theirs. Both
    // the status and the text on the error output must match.
    EXPECT_EXIT ({
                     ::unsetenv ("DISPLAY");
                     GenericApplication app;
                     app.initialise ({});
                 },
                 ::testing::ExitedWithCode (1), "no display");
}
