/*
 * Drives a counting component through start-up, its timers, quitting and the switching of its
 * controls. Start-up runs as a chain: a posted message calls appHasStarted(), which starts timer
 * 1000, whose callback starts timer 8100. Quitting goes from the application's request through a
 * settings write to confirmQuit(), which in a plug-in session puts up a question and refuses for
 * now. hostKind selects the kind of session, and tests that set it to 8 put it back to 0 before
 * the fixture takes the application down.
 */
#include "core/image/SxImageRgbaBytes.h"
#include "framework/app/GenericAppComponentLayers.h"
#include "toolkit/dialogs/SxPluginAlertComponent.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    // Counts what the framework's start-up and timers reach.
    struct CountingComponent : public GenericAppComponentLayers
    {
        void appHasStarted() override           { ++appHasStartedCalls; GenericAppComponentLayers::appHasStarted(); }
        // The base handler of timer 300 asks this question, so the counter shows that the id got
        // there; answering false lets the handler go on.
        bool isRendering() override             { ++renderingQuestions; return false; }

        bool confirmQuit() override
        {
            // Read from disk at the moment of asking, so it tells whether the settings had been
            // written before confirmQuit() and not just changed in memory.
            fullScreenKeyOnDiskAtConfirm = getSettingsFile().loadFileAsString().contains ("windowSavedStateFullScreen");
            return GenericAppComponentLayers::confirmQuit();
        }

        int appHasStartedCalls = 0;
        int renderingQuestions = 0;
        bool fullScreenKeyOnDiskAtConfirm = false;
    };

    using CountingApplication = ApplicationWithComponent<CountingComponent>;

    // Looks at direct children, which is where the quit question is added.
    juce::Array<SxPluginAlertComponent*> findPluginAlerts (juce::Component& parent)
    {
        juce::Array<SxPluginAlertComponent*> alerts;

        for (auto* child : parent.getChildren())
            if (auto* alert = dynamic_cast<SxPluginAlertComponent*> (child))
                alerts.add (alert);

        return alerts;
    }

    // Searches depth first and wants the exact text; the parent itself is not examined.
    bool showsText (juce::Component& parent, const juce::String& text)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText() == text)
                return true;

            if (showsText (*child, text))
                return true;
        }

        return false;
    }
}

class StartUpAndQuitTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new CountingApplication(); }

    CountingComponent& counter()                            { return dynamic_cast<CountingComponent&> (appComponent()); }

    void TearDown() override
    {
        appComponent().workingImage = nullptr;
        GuiAppFixture::TearDown();
    }
};

//==============================================================================
TEST_F (StartUpAndQuitTest, StartUpMessageRunsAppHasStartedWhichSchedulesTimer1000)
{
    (new InitializeCompleteMessage (false))->post();
    // post() only queues the message, so appHasStarted() runs once the loop is pumped.
    EXPECT_TRUE (pumpUntil ([this] { return counter().appHasStartedCalls == 1; }, 1000));

    EXPECT_TRUE (counter().isTimerRunning (1000));
    EXPECT_EQ (counter().getTimerInterval (1000), 100);
    EXPECT_FALSE (window().isOpenGLContextAttached()) << "tests never attach the context";
}

TEST_F (StartUpAndQuitTest, Timer1000RunsTheFrameworksFirstStepOnce)
{
    showOnDesktop();
    auto& c = counter();

    c.appHasStarted();
    // Timer 8100 is started by the callback of 1000, so seeing it run tells that 1000 has fired.
    EXPECT_TRUE (pumpUntil ([&c] { return c.isTimerRunning (8100); }, 2000)) << "timer 1000 fired";

    EXPECT_FALSE (c.isTimerRunning (1000));
    EXPECT_EQ (c.appHasStartedCalls, 1) << "1000 never reaches the base handler, which would start again";
    EXPECT_EQ (c.getTimerInterval (8100), 3000) << "standalone";
    EXPECT_TRUE (c.hasKeyboardFocus (false));

    c.hostKind = 8;
    c.timerCallback (1000);
    EXPECT_EQ (c.getTimerInterval (8100), 10000) << "a Photos session";
    c.hostKind = 0;
}

TEST_F (StartUpAndQuitTest, EveryIdEndsStoppedAndUnhandledIdsReachTheBase)
{
    auto& c = counter();

    for (int id : { 300, 8100, 9000, 1000 })
    {
        // The long interval keeps the timer from firing by itself, so the direct call below is its
        // single tick.
        c.startTimer (id, 100000);
        c.timerCallback (id);
        EXPECT_FALSE (c.isTimerRunning (id)) << id;
    }

    EXPECT_EQ (c.renderingQuestions, 1) << "300 reached the base, which drops the choice while rendering";
    EXPECT_EQ (c.appHasStartedCalls, 0);

    // Id 1000, last in the loop, started 8100 again.
    c.stopTimer (8100);
}

//==============================================================================
TEST_F (StartUpAndQuitTest, PluginSessionAsksQuitOrApplyOnce)
{
    auto& c = counter();
    c.hostKind = 8;

    EXPECT_FALSE (c.confirmQuit());
    // The refusal does not lose the request: quitRequested notes it while the question waits.
    EXPECT_TRUE (c.quitRequested);

    auto alerts = findPluginAlerts (c);
    ASSERT_EQ (alerts.size(), 1);
    EXPECT_EQ (c.pluginQuitAlert.getComponent(), alerts[0]);
    EXPECT_EQ (alerts[0]->getName(), "pluginQuitAlert");
    EXPECT_EQ (alerts[0]->callback, static_cast<SxControlChangedCallback*> (&c));
    EXPECT_TRUE (showsText (*alerts[0], "Quit or Apply?"));
    EXPECT_TRUE (showsText (*alerts[0], "Plugin is active, would you like to Quit or Apply?"));

    EXPECT_FALSE (c.confirmQuit());
    EXPECT_EQ (findPluginAlerts (c).size(), 1) << "a second request while the question is up adds none";
    EXPECT_EQ (c.pluginQuitAlert.getComponent(), alerts[0]);

    c.hostKind = 0;
}

TEST_F (StartUpAndQuitTest, QuitRequestWritesFullScreenStateBeforeAsking)
{
    auto& c = counter();
    c.hostKind = 8;     // the question keeps the process alive

    application().systemRequestedQuit();

    EXPECT_TRUE (c.fullScreenKeyOnDiskAtConfirm);
    // The default is true, so a missing key would fail here; false has to come from the store.
    EXPECT_FALSE (c.settings->getBoolValue ("windowSavedStateFullScreen", true));
    EXPECT_EQ (findPluginAlerts (c).size(), 1);

    application().systemRequestedQuit();
    EXPECT_EQ (findPluginAlerts (c).size(), 1);
    c.hostKind = 0;
}

//==============================================================================
TEST_F (StartUpAndQuitTest, EnableControlsNeedsAPictureThenEnablesEveryNamedControl)
{
    auto& c = counter();
    juce::OwnedArray<juce::TextButton> buttons;
    juce::Component row;
    c.addAndMakeVisible (row);

    // The window's own controls, and stand-ins deeper down for named controls this component does not build.
    juce::Array<juce::Button*> controls { c.savePhotoButton, c.undoButton, c.redoButton, c.randomizeButton };

    for (auto* name : { "randomizeEffectButton", "newRecipeButton" })
    {
        auto* b = buttons.add (new juce::TextButton (name));
        row.addAndMakeVisible (b);
        // A new button starts enabled; it is switched off so that the check without a picture
        // begins from the disabled state.
        b->setEnabled (false);
        controls.add (b);
    }

    for (auto* b : controls)
        ASSERT_NE (b, nullptr);

    ASSERT_NE (c.getPhotoButton, nullptr);

    c.enableControls();
    for (auto* b : controls)
        EXPECT_FALSE (b->isEnabled()) << b->getName() << ": no picture yet";
    EXPECT_FALSE (c.controlsEnabled);
    EXPECT_TRUE (c.getPhotoButton->isEnabled()) << "opening the first photo is always possible";

    SxImageRgbaBytes picture (4, 4);
    c.workingImage = &picture;
    c.enableControls();
    EXPECT_TRUE (c.controlsEnabled);
    for (auto* b : controls)
        EXPECT_TRUE (b->isEnabled()) << b->getName();
    EXPECT_TRUE (c.getPhotoButton->isEnabled());

    c.disableControls();
    EXPECT_FALSE (c.controlsEnabled);
    for (auto* b : controls)
        EXPECT_FALSE (b->isEnabled()) << b->getName();
    EXPECT_FALSE (c.getPhotoButton->isEnabled()) << "with a picture held, get-photo waits like the rest";

    // picture lives on the stack, so the component has to let go of it before the test returns.
    c.workingImage = nullptr;

    // The component outlives row and the buttons, so they leave the tree before they are
    // destroyed.
    for (auto* b : buttons)
        row.removeChildComponent (b);
    c.removeChildComponent (&row);
}
