/*
 * Drives the main window through a fixture whose application and component write down what is
 * asked of them. Each test acts on window() or application(), then reads the effect from the
 * recorder, from the settings held in memory or from the settings file on disk. The window-state
 * tests follow one path: a move marks the state pending and starts a timer, the timer callback or
 * the flush before quitting writes it, and the next constructed window reads it back.
 */
#include "framework/app/GenericAppComponentLayers.h"
#include "framework/juce-additions/QuitProcess.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    // A component that records what the main window asks of it.
    struct RecordingComponent : public GenericAppComponentLayers
    {
        // The flag goes into the recorded text, so a single string comparison checks both the path
        // and the flag. Returning true reports success to the caller.
        bool openImage (const juce::String& path, int flag) override
        {
            openedImages.add (path + (flag != 0 ? " true" : " false"));
            return true;
        }

        void openProject (const juce::File& file) override    { openedProjects.add (file.getFullPathName()); }
        void openFilesFromHost (const juce::StringArray& paths) override   { handedOver.addArray (paths); }

        juce::StringArray openedImages, openedProjects, handedOver;
    };

    struct RecordingApplication : public GenericApplication
    {
        // Repeated calls hand back the same component as long as appComponent is set, so the
        // recorded calls stay in one place.
        GenericAppComponent* createAppComponent() override
        {
            if (appComponent == nullptr)
                appComponent = new RecordingComponent();

            return appComponent;
        }

        // Only counts and does not call the base class, so a quit request cannot end the running
        // test.
        void systemRequestedQuit() override     { ++quitRequests; }

        int quitRequests = 0;
    };
}

class QuilMainWindowTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new RecordingApplication(); }

    // A dynamic_cast to a reference throws std::bad_cast on a wrong type, so a mismatch with
    // createApplication fails at once instead of yielding a bad reference.
    RecordingComponent& recorder()                          { return dynamic_cast<RecordingComponent&> (appComponent()); }
    RecordingApplication& recordingApp()                    { return dynamic_cast<RecordingApplication&> (application()); }

    juce::PropertiesFile& settings()                        { return *appComponent().settings; }

    // What the settings file on disk holds under the key.
    juce::String savedValue (const juce::String& key)
    {
        // A second PropertiesFile reads the file again, so a value that settings() holds only in
        // memory does not show here. Nothing is set on it, so it has nothing to save over the
        // original. A missing key gives an empty string.
        juce::PropertiesFile::Options options;
        juce::PropertiesFile reread (appComponent().getSettingsFile(), options);
        return reread.getValue (key);
    }
};

TEST_F (QuilMainWindowTest, LooksAndLimits)
{
    auto& w = window();

    EXPECT_EQ (w.getName(), "Lumenfold") << "titled by the component's getAppName";
    EXPECT_EQ (w.getBackgroundColour(), juce::Colour (0xffd3d3d3));
    EXPECT_TRUE (w.isUsingNativeTitleBar());
    EXPECT_TRUE (w.isResizable());

    auto* limits = w.getConstrainer();
    ASSERT_NE (limits, nullptr);
    // Later tests depend on these minimums: the 1100 x 700 they restore lies above both, so the
    // limits leave it unchanged.
    EXPECT_EQ (limits->getMinimumWidth(), 1024);
    EXPECT_EQ (limits->getMinimumHeight(), 660);
    EXPECT_EQ (limits->getMaximumWidth(), 15000);
    EXPECT_EQ (limits->getMaximumHeight(), 15000);

    // The title bar's height shows once JUCE draws the title bar itself.
    w.setUsingNativeTitleBar (false);
    EXPECT_EQ (w.getTitleBarHeight(), 22);
    w.setUsingNativeTitleBar (true);
}

TEST_F (QuilMainWindowTest, MenuBarHasTheComponentAsItsModel)
{
    auto& w = window();
    auto* bar = dynamic_cast<juce::MenuBarComponent*> (w.getMenuBarComponent());
    ASSERT_NE (bar, nullptr);
    EXPECT_EQ (bar->getModel(), &appComponent());

    const auto names = appComponent().getMenuBarNames();
    // Stops the test on a mismatch, because the menu indexes 0 and 3 used below count on this
    // order.
    ASSERT_EQ (names, juce::StringArray ({ "File", "Edit", "Window", "Help" }));

    // JUCE's quit ends File; the about entry ends Help.
    auto lastItem = [this] (int index)
    {
        auto menu = appComponent().getMenuForIndex (index, {});
        juce::PopupMenu::MenuItemIterator it (menu);
        // The iterator only moves forward, so the last item is found by walking to the end. It is
        // copied because the menu dies with the lambda. An empty menu would give a default item
        // with the ID 0, which fails the checks below.
        juce::PopupMenu::Item last;

        while (it.next())
            last = it.getItem();

        return last;
    };

    EXPECT_EQ (lastItem (0).itemID, (int) juce::StandardApplicationCommandIDs::quit);
    const auto about = lastItem (3);
    EXPECT_EQ (about.itemID, 0x4008);
    EXPECT_EQ (about.text, "About GenericApp");
}

TEST_F (QuilMainWindowTest, CtrlQAsksTheApplicationToQuit)
{
    auto* commands = appComponent().getCommandManager();
    ASSERT_NE (commands, nullptr);
    ASSERT_NE (commands->getCommandForID (juce::StandardApplicationCommandIDs::quit), nullptr)
        << "registered at construction";

    const juce::KeyPress ctrlQ ('q', juce::ModifierKeys::commandModifier, 0);
    EXPECT_EQ (commands->getKeyMappings()->findCommandForKeyPress (ctrlQ), juce::StandardApplicationCommandIDs::quit);

    EXPECT_TRUE (commands->getKeyMappings()->keyPressed (ctrlQ, &appComponent()));
    // Messages get a chance to run before the count is read, so a request that arrives through the
    // queue is included.
    pumpFor (20);
    EXPECT_EQ (recordingApp().quitRequests, 1);

    window().closeButtonPressed();
    EXPECT_EQ (recordingApp().quitRequests, 2) << "the close button asks the same";
}

//==============================================================================
struct OpenFileCase
{
    const char* received;       // "<tmp>" stands for the test's folder
    const char* image;          // the file openImage gets, or empty
    const char* project;        // the file openProject gets, or empty

    // GoogleTest prints a parameter with this operator, so a failing case shows the path it
    // received rather than raw bytes.
    friend std::ostream& operator<< (std::ostream& os, const OpenFileCase& c)  { return os << c.received; }
};

class QuilMainWindowOpenFile : public QuilMainWindowTest,
                               public ::testing::WithParamInterface<OpenFileCase> {};

TEST_P (QuilMainWindowOpenFile, StripsQuotesAndOpensOnlyExistingFiles)
{
    // The space in the folder name is part of what is tested. Only a.jpg and sub are created here;
    // the project cases name files this test does not make and still expect openProject, while
    // missing.jpg expects no call.
    const auto folder = dataFolder().getHome().getChildFile ("My Photos");
    ASSERT_TRUE (folder.getChildFile ("a.jpg").create());
    ASSERT_TRUE (folder.getChildFile ("sub").createDirectory());

    auto expand = [&] (const char* text) { return juce::String (text).replace ("<tmp>", dataFolder().getHome().getFullPathName()); };
    const auto& c = GetParam();

    window().openFile (expand (c.received));

    // An empty column means no call at all, so it must become an empty array; an array holding one
    // empty string would have size 1 and never match.
    const juce::String image (c.image), project (c.project);
    EXPECT_EQ (recorder().openedImages, image.isEmpty() ? juce::StringArray() : juce::StringArray (expand (c.image) + " true"));
    EXPECT_EQ (recorder().openedProjects, project.isEmpty() ? juce::StringArray() : juce::StringArray (expand (c.project)));
}

// With the C++ escapes resolved, the third case puts two quotes and two backslashes before the
// path and a quote after it, and still opens the image. A single backslash without a quote opens
// nothing, and neither does a folder, quoted or not. The extensions .jhp and .jrp lead to
// openProject instead of openImage.
INSTANTIATE_TEST_SUITE_P (Paths, QuilMainWindowOpenFile, ::testing::Values (
    OpenFileCase { "<tmp>/My Photos/a.jpg",          "<tmp>/My Photos/a.jpg", "" },
    OpenFileCase { "\"<tmp>/My Photos/a.jpg\"",      "<tmp>/My Photos/a.jpg", "" },
    OpenFileCase { "\"\"\\\\<tmp>/My Photos/a.jpg\"", "<tmp>/My Photos/a.jpg", "" },
    OpenFileCase { "<tmp>/My Photos/a.jpg\"",        "<tmp>/My Photos/a.jpg", "" },
    OpenFileCase { "\\<tmp>/My Photos/a.jpg",        "",                      "" },
    OpenFileCase { "<tmp>/My Photos/sub",            "",                      "" },
    OpenFileCase { "\"<tmp>/My Photos/sub\"",        "",                      "" },
    OpenFileCase { "<tmp>/My Photos/missing.jpg",    "",                      "" },
    OpenFileCase { "",                               "",                      "" },
    OpenFileCase { "\"",                             "",                      "" },
    OpenFileCase { "<tmp>/My Photos/card.jhp",       "",                      "<tmp>/My Photos/card.jhp" },
    OpenFileCase { "\"<tmp>/My Photos/card.jrp\"",   "",                      "<tmp>/My Photos/card.jrp" }));

//==============================================================================
TEST_F (QuilMainWindowTest, TenMovesWriteTheStateOnceWhenTheTimerFires)
{
    // JUCE's state text follows the window only while it shows.
    showOnDesktop();
    auto& w = window();
    // Moves are ignored while this flag is false, so the rest of the test would prove nothing
    // without it.
    ASSERT_TRUE (QuilMainWindow::windowReady);
    // Flushes whatever showing the window left pending; removing the key afterwards gives a start
    // with no stored state.
    w.timerCallback();
    settings().removeValue ("windowSavedState");

    // The last pass sets 40 + 9 and 50 + 9, which is the "49 59" expected in the written text.
    for (int i = 0; i < 10; ++i)
        w.setTopLeftPosition (40 + i, 50 + i);

    EXPECT_TRUE (w.isTimerRunning());
    EXPECT_EQ (w.getTimerInterval(), 10000);
    EXPECT_FALSE (settings().containsKey ("windowSavedState")) << "nothing written before the timer";

    // Called directly, so the test need not wait out the 10000 ms interval.
    w.timerCallback();
    const auto written = settings().getValue ("windowSavedState");
    EXPECT_EQ (written, w.getWindowStateAsString());
    EXPECT_TRUE (written.contains ("49 59")) << written;
    EXPECT_EQ (savedValue ("windowSavedState"), written) << "saved at once";
    EXPECT_FALSE (w.isTimerRunning());

    // Nothing pending: a further tick writes nothing.
    settings().setValue ("windowSavedState", "kept");
    w.timerCallback();
    EXPECT_EQ (settings().getValue ("windowSavedState"), "kept");
}

TEST_F (QuilMainWindowTest, AMoveBeforeTheWindowIsReadyRecordsNothing)
{
    window().timerCallback();       // what the fixture's own sizing left pending
    ASSERT_FALSE (window().windowStatePending);

    // The flag is static and so outlives this test; left false, it would make later tests ignore
    // their moves. The checks in between are EXPECTs, which do not leave the test, so the line
    // that sets it back is reached.
    QuilMainWindow::windowReady = false;
    window().setTopLeftPosition (70, 80);
    window().setSize (1100, 700);
    EXPECT_FALSE (window().isTimerRunning());
    EXPECT_FALSE (window().windowStatePending);
    QuilMainWindow::windowReady = true;
}

TEST_F (QuilMainWindowTest, APendingStateIsWrittenBeforeTheProcessQuits)
{
    showOnDesktop();
    window().setTopLeftPosition (61, 62);
    ASSERT_TRUE (window().windowStatePending);

    // The timer callback is not called here, so the flush alone must write the state and clear the
    // pending mark.
    flushBeforeQuit();

    EXPECT_TRUE (savedValue ("windowSavedState").contains ("61 62"));
    EXPECT_FALSE (window().windowStatePending);
}

TEST_F (QuilMainWindowTest, SavedStateIsRestoredAtTheNextConstruction)
{
    // The numbers are x, y, width and height, matching the rectangle expected below.
    settings().setValue ("windowSavedState", "33 44 1100 700");
    ASSERT_TRUE (settings().saveIfNeeded());

    // The old window is destroyed before its successor is constructed, so a reference taken from
    // window() earlier must not be used after this.
    application().mainWindow.reset();
    application().createMainWindow (false);

    EXPECT_EQ (window().getBounds(), juce::Rectangle<int> (33, 44, 1100, 700));
    EXPECT_TRUE (appComponent().settings->getBoolValue ("freshProject", false));
    EXPECT_FALSE (window().isTimerRunning()) << "restoring is not a move";
}

TEST_F (QuilMainWindowTest, EmptyOrGarbageStateLeavesTheCentredInitialSize)
{
    // JUCE takes a leading "fs" as full screen but needs four numbers after it, so "fs" alone is
    // as invalid as the other two.
    for (const char* state : { "", "garbage", "fs" })
    {
        settings().setValue ("windowSavedState", state);
        ASSERT_TRUE (settings().saveIfNeeded());

        application().mainWindow.reset();
        application().createMainWindow (false);

        const auto size = QuilMainWindow::getInitialContentSize (QuilMainWindow::getDisplaysUnionWidth());
        auto& w = window();
        // The window's minimum width wins over a smaller initial size: an initial width of 900
        // would come out as 1024.
        EXPECT_EQ (appComponent().getWidth(), juce::jmax (size.x, 1024)) << state;
        EXPECT_GE (w.getHeight(), 660) << state;

        const auto centre = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getCentre();
        // Halving an odd width in whole pixels can shift the centre by one.
        EXPECT_LE (std::abs (w.getBounds().getCentreX() - centre.x), 1) << state;
    }
}

//==============================================================================
TEST_F (QuilMainWindowTest, SecondLaunchAndFirstArgumentBothReachOpenFile)
{
    const auto picture = dataFolder().getHome().getChildFile ("My Photos/a.jpg");
    ASSERT_TRUE (picture.create());
    const auto quoted = "\"" + picture.getFullPathName() + "\"";

    application().anotherInstanceStarted (quoted);
    EXPECT_EQ (recorder().openedImages, juce::StringArray (picture.getFullPathName() + " true"));

    // The first launch's own argument waits for the start-up message.
    recorder().openedImages.clear();
    // post() only queues the message, which the queue then owns, so the argument has to be set
    // before pumping delivers it. Until then nothing may be opened.
    application().commandLine = quoted;
    (new InitializeCompleteMessage (false))->post();
    EXPECT_TRUE (recorder().openedImages.isEmpty());
    EXPECT_TRUE (pumpUntil ([this] { return ! recorder().openedImages.isEmpty(); }, 1000));
    EXPECT_EQ (recorder().openedImages, juce::StringArray (picture.getFullPathName() + " true"));
    // The 1000 is the timer's ID here, not an interval. The timer is stopped afterwards so that it
    // cannot fire during teardown.
    EXPECT_TRUE (recorder().isTimerRunning (1000)) << "after appHasStarted";
    recorder().stopTimer (1000);
}

TEST_F (QuilMainWindowTest, FilesFromTheSystemGoToTheHostHandOver)
{
    // These paths are not created by the test: the list is expected to arrive whole and in order,
    // without the checks openFile makes.
    application().openFiles ({ "/a/photo.jpg", "/a/photo.jpg.photosData" });
    EXPECT_EQ (recorder().handedOver, juce::StringArray ({ "/a/photo.jpg", "/a/photo.jpg.photosData" }));
    EXPECT_TRUE (recorder().openedImages.isEmpty());
}
