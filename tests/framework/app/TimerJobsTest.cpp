/*
 * Checks which job each timer id of the application component runs, and when an id stops, keeps
 * waiting or drops its job. The application is built around a recording component whose overrides
 * write job names to a list and whose timerCallback notes the id before the real handler runs.
 * Tests either start an id and call the handler directly, or pump the message loop until the timer
 * fires by itself. The working picture, the enabled controls and the busy flag decide whether
 * waiting jobs run, so tests set them first, and the fixture takes the picture back before the
 * application goes.
 */
#include "core/image/SxImageRgbaBytes.h"
#include "framework/app/GenericAppComponentLayers.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/render/RenderThread.h"
#include "toolkit/dialogs/SxAlertComponent.h"
#include "toolkit/dialogs/SxAlertPaintComponent.h"
#include "tests/framework/render/RenderProbe.h"
#include "tests/support/gui/ChildrenOfType.h"
#include "tests/support/gui/GuiAppFixture.h"

#include <functional>
#include <ostream>

namespace
{
    // Records every job the timers reach. With passThrough set, the jobs this component does itself run
    // their real work as well; with restartFiringId set, every recorded job starts the firing id again,
    // which shows whether a later handler stopped it.
    struct TimerJobsComponent : public GenericAppComponentLayers
    {
        // The restart happens inside the job, while the handler is still running, so a stop that
        // follows the job leaves the id stopped and a handler without one leaves it armed. At
        // 60000 ms the restarted timer does not fire by itself within a test.
        void record (const juce::String& job)
        {
            jobs.add (job);

            if (restartFiringId != 0)
                startTimer (restartFiringId, 60000);
        }

        void timerCallback (int timerID) override
        {
            // Noted before the handler runs, so an id without a job, such as 8100, still leaves a
            // trace.
            fired.add (timerID);
            GenericAppComponentLayers::timerCallback (timerID);
        }

        // Stands in for the preset file work: remembers the path and starts 300 again.
        void presetChosen (const juce::String& path) override
        {
            // Starting a running id begins its interval again, so a second choice within 100 ms
            // replaces the path and leaves a single firing.
            chosenPresetPath = path;
            startTimer (300, 100);
        }

        void effectPanelSlidOut() override                  { record ("effectPanelSlidOut"); }
        void effectPanelSlidIn() override                   { record ("effectPanelSlidIn"); }
        void loadChosenPreset (const juce::String& path) override
        {
            // The path is part of the entry, which lets a test tell which of two choices was
            // loaded.
            record ("loadChosenPreset " + path);
            loadTimes.add (juce::Time::getMillisecondCounterHiRes());
        }
        void applyRandomEffect() override
        {
            // Recorded before the real work, so the job stands in the list ahead of the calls it
            // leads to, such as selectEffect and addUndoState.
            record ("applyRandomEffect");
            if (passThrough) GenericAppComponentLayers::applyRandomEffect();
        }
        void applyFirstEffect() override
        {
            record ("applyFirstEffect");
            if (passThrough) GenericAppComponentLayers::applyFirstEffect();
        }
        void saveProjectInBackground() override             { record ("saveProjectInBackground"); }
        void loadPhotosSideFile() override                  { record ("loadPhotosSideFile"); }
        void placeNamingDialog() override                   { record ("placeNamingDialog"); }
        void rebuildPresetBrowser() override                { record ("rebuildPresetBrowser"); }
        void showSavePresetDialog() override                { record ("showSavePresetDialog"); }
        void showSaveLayerPresetDialog() override           { record ("showSaveLayerPresetDialog"); }
        void closePreferencesDialog() override              { record ("closePreferencesDialog"); }
        // Keeps the real version, which starts 8100, from running through the virtual call. The
        // marker test reaches that version with a qualified call.
        void appHasStarted() override                       { record ("appHasStarted (the override)"); }
        void saveOrApplyImage() override                    { record ("saveOrApplyImage"); }
        // The flag is written as 0 or 1, so the row for 1101 also checks that the panel is asked
        // for without opening afterwards.
        void showSaveProjectPanel (bool thenOpen) override  { record ("showSaveProjectPanel " + juce::String ((int) thenOpen)); }
        void startPresetPreviewRenderer() override          { record ("startPresetPreviewRenderer"); }
        void showDefaultSettingsAlert() override
        {
            record ("showDefaultSettingsAlert");
            if (passThrough) GenericAppComponentLayers::showDefaultSettingsAlert();
        }
        void fitDocumentAfterHandOver() override
        {
            record ("fitDocumentAfterHandOver");
            if (passThrough) GenericAppComponentLayers::fitDocumentAfterHandOver();
        }
        void reloadHostImage() override                     { record ("reloadHostImage"); }
        void showRandomizeHintGlow() override               { record ("showRandomizeHintGlow"); }
        void focusDocument() override                       { record ("focusDocument"); }

        // What the effect jobs reach.
        int getRandomEffectIndex() override                 { return 4; }
        // Recorded only, so the effect jobs can run their real code without changing the layer
        // stack here.
        void selectEffect (int index, bool withDefaults) override
        {
            record ("selectEffect " + juce::String (index) + (withDefaults ? " with defaults" : " without defaults"));
        }
        void addUndoState() override                        { record ("addUndoState"); }
        void renderNow() override                           { record ("renderNow"); }

        bool rendersPresetPreviews() override               { return previews; }

        juce::StringArray jobs;
        // Holds direct calls and firings from the message loop alike, in the order they came.
        juce::Array<int> fired;
        juce::Array<double> loadTimes;
        bool passThrough = false;
        bool previews = false;
        int restartFiringId = 0;
    };

    using TimerJobsApplication = ApplicationWithComponent<TimerJobsComponent>;

    // Every id of the component's timer table, the job it runs, and whether the layer-mode component
    // handles it without passing it on. An empty job: the id runs nothing.
    struct TimerRow
    {
        int id;
        const char* job;
        // True predicts that the id is still running after its job has started it again, because
        // the closing stop in the base handler is not reached.
        bool handledByLayers;
    };

    // GoogleTest prints a parameter with this operator, so a failure names the timer id.
    std::ostream& operator<< (std::ostream& out, const TimerRow& row)   { return out << "id " << row.id; }

    // The path in row 300 has to equal the one the table test sets. The text in row 1000 is no
    // method name but the entry that fire() adds, and 12345 stands for an id the component has no
    // job for.
    const TimerRow timerTable[] = {
        { 100,   "effectPanelSlidOut",                  false },
        { 101,   "effectPanelSlidIn",                   false },
        { 300,   "loadChosenPreset /presets/Frost.pre", false },
        { 301,   "applyRandomEffect",                   false },
        { 302,   "applyFirstEffect",                    false },
        { 303,   "saveProjectInBackground",             true },
        { 304,   "loadPhotosSideFile",                  false },
        { 400,   "placeNamingDialog",                   false },
        { 500,   "rebuildPresetBrowser",                false },
        { 512,   "showSavePresetDialog",                false },
        { 513,   "showSaveLayerPresetDialog",           false },
        { 601,   "closePreferencesDialog",              false },
        { 1000,  "the first step",                      true },
        { 1100,  "saveOrApplyImage",                    true },
        { 1101,  "showSaveProjectPanel 0",              true },
        { 3000,  "saveOrApplyImage",                    false },
        { 3005,  "startPresetPreviewRenderer",          false },
        { 4001,  "showDefaultSettingsAlert",            false },
        { 8100,  "",                                    false },
        { 8200,  "fitDocumentAfterHandOver",            false },
        { 8300,  "reloadHostImage",                     false },
        { 8400,  "showRandomizeHintGlow",               false },
        { 9000,  "focusDocument",                       false },
        { 12345, "",                                    false },
    };

    juce::Array<SxAlertComponent*> findTimerJobAlerts (juce::Component& parent)
    {
        return findChildrenOfType<SxAlertComponent> (parent);
    }
}

//==============================================================================
class TimerJobsTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new TimerJobsApplication(); }

    // The cast to a reference throws if the application was built with another component, so a
    // wrong createApplication shows at once.
    TimerJobsComponent& app()                               { return dynamic_cast<TimerJobsComponent&> (appComponent()); }

    void SetUp() override
    {
        // Has to come first, since app() needs the component that the base SetUp builds.
        GuiAppFixture::SetUp();
        // The hand-over test computes its expected zoom from this size of 400 by 300.
        picture = std::make_unique<SxImageRgbaBytes> (400, 300);

        // The window content's focus job (600 ms after the build) would show among the recorded jobs.
        app().stopTimer (9000);
    }

    // The picture belongs to this fixture, so the document and the component have to let go of it
    // before the base class takes the application down. The busy flag is reset too, because tests
    // set it by hand with no render behind it to clear it.
    void TearDown() override
    {
        if (appComponent().document != nullptr)
            appComponent().document->setImage (nullptr);

        appComponent().workingImage = nullptr;
        appComponent().renderBusy = false;
        GuiAppFixture::TearDown();
    }

    // A picture, enabled controls and no render: what every job waits for.
    void makeReady()
    {
        // renderBusy is left as it is, so a test that has set it clears it on its own before
        // expecting a job to run.
        app().workingImage = picture.get();
        app().controlsEnabled = true;
    }

    // Fires the id once as the timer would, from a running state; the first step's own trace (it starts
    // 8100 in the real component) is recorded as "the first step".
    void fire (int id)
    {
        // An 8100 still running from before would otherwise be taken for the trace of the first
        // step.
        app().stopTimer (8100);
        // The id has to be running beforehand, or finding it stopped afterwards would prove
        // nothing about the handler.
        app().startTimer (id, 60000);
        app().timerCallback (id);

        // 8100 itself is left out, since finding it running after its own firing says nothing
        // about the first step.
        if (id != 8100 && app().isTimerRunning (8100))
        {
            app().jobs.add ("the first step");
            app().stopTimer (8100);
        }
    }

    std::unique_ptr<SxImageRgbaBytes> picture;
};

class TimerTableTest : public TimerJobsTest,
                       public ::testing::WithParamInterface<TimerRow>
{
};

TEST_P (TimerTableTest, EachIdRunsItsJobOnceAndEndsStopped)
{
    const auto row = GetParam();
    auto& c = app();
    makeReady();
    // With previews off, 3005 would stop without running the job its row expects.
    c.previews = true;
    c.chosenPresetPath = "/presets/Frost.pre";

    fire (row.id);

    // An empty job becomes an empty list, because an array built from an empty string would hold
    // one entry.
    const juce::StringArray expected = juce::String (row.job).isEmpty() ? juce::StringArray()
                                                                          : juce::StringArray (row.job);
    EXPECT_EQ (c.jobs, expected);
    EXPECT_FALSE (c.isTimerRunning (row.id));
    EXPECT_EQ (c.fired, juce::Array<int> (row.id));

    // The same job starting its own id again: it stays armed only where the base handler, which stops
    // every id at its end, was never reached.
    if (expected.isEmpty() || row.id == 1000)
        return;

    // Rows without a job, and 1000, whose entry fire() adds without record(), never come to the
    // restart and have returned by now. For the rest the flag decides: 300 starts itself again and
    // is stopped at the end, while 303 starts itself again and stays armed.
    c.jobs.clear();
    c.restartFiringId = row.id;
    fire (row.id);
    c.restartFiringId = 0;

    EXPECT_EQ (c.jobs, expected);
    EXPECT_EQ (c.isTimerRunning (row.id), row.handledByLayers)
        << (row.handledByLayers ? "passed on to the base handler" : "not stopped at the end");
    c.stopTimer (row.id);
}

// Each row becomes a test of its own named after its id, such as id300, so an id listed twice
// would give two tests the same name.
INSTANTIATE_TEST_SUITE_P (EveryId, TimerTableTest, ::testing::ValuesIn (timerTable),
                          [] (const auto& info) { return "id" + std::to_string (info.param.id); });

//==============================================================================
TEST_F (TimerJobsTest, StartingThePresetTimerAgainPushesItsFiringBack)
{
    auto& c = app();

    // Two choices within 100 ms (the message loop does not run between them, so nothing can fire).
    c.presetChosen ("/presets/Frost.pre");
    // The first timer is now half way through its 100 ms. If the second start did not reset it, it
    // would be due about 50 ms after the second choice.
    juce::Thread::sleep (50);
    c.presetChosen ("/presets/Holly.pre");
    // Taken after the start, so the measured wait can come out slightly shorter than the real one.
    const double secondChoice = juce::Time::getMillisecondCounterHiRes();

    ASSERT_TRUE (pumpUntil ([&c] { return ! c.loadTimes.isEmpty(); }, 1000));
    // Two more intervals of the preset timer, in which a second firing would show.
    pumpFor (200);

    EXPECT_EQ (c.jobs, juce::StringArray ("loadChosenPreset /presets/Holly.pre")) << "the second path, once";
    EXPECT_EQ (c.fired, juce::Array<int> (300)) << "fired once";
    // A firing counted from the first start would give about 50 here. The limit of 95 leaves 5 ms
    // of slack below the full interval.
    EXPECT_GE (c.loadTimes[0] - secondChoice, 95.0) << "100 ms after the second start, not the first";
    EXPECT_FALSE (c.isTimerRunning (300));
}

TEST_F (TimerJobsTest, APresetChosenDuringAFullSizeRenderIsDroppedWithTheEffectJob)
{
    auto& c = app();
    makeReady();

    // A full-size render: the busy flag without a preview thread.
    c.renderBusy = true;
    c.presetChosen ("/presets/Frost.pre");
    // With a minute to go, 302 cannot end by firing, so finding it stopped means that the handler
    // of 300 stopped it.
    c.startTimer (302, 60000);
    c.timerCallback (300);

    EXPECT_TRUE (c.jobs.isEmpty());
    EXPECT_FALSE (c.isTimerRunning (300));
    EXPECT_FALSE (c.isTimerRunning (302)) << "302 is stopped as well";

    // The render's end does not bring the choice back.
    c.renderBusy = false;
    // Twice the preset delay, long enough for a choice that had been put off to come back.
    pumpFor (200);
    EXPECT_TRUE (c.jobs.isEmpty());
}

TEST_F (TimerJobsTest, ARenderStartedBeforeThePresetTimerFiresCancelsIt)
{
    auto& c = app();

    c.presetChosen ("/presets/Frost.pre");
    c.startRender (false, nullptr);     // stops the preset timers before it looks for a picture
    pumpFor (200);

    EXPECT_FALSE (c.isTimerRunning (300));
    // Shows that the timer itself was cancelled, which the empty job list alone would not: a
    // firing that declined its job would leave that list empty too.
    EXPECT_FALSE (c.fired.contains (300));
    EXPECT_TRUE (c.jobs.isEmpty());
}

//==============================================================================
TEST_F (TimerJobsTest, TheEffectJobSelectsTheFirstEffectAndSchedulesThePreviews)
{
    auto& c = app();
    // The real applyFirstEffect runs and calls the recording selectEffect and addUndoState, which
    // gives the three entries below.
    c.passThrough = true;
    makeReady();

    // Armed to show that 302 stops a waiting preset load, just as 300 stops a waiting effect job.
    c.startTimer (300, 60000);
    fire (302);

    EXPECT_EQ (c.jobs, juce::StringArray ({ "applyFirstEffect", "selectEffect 0 with defaults", "addUndoState" }));
    EXPECT_FALSE (c.isTimerRunning (300));
    EXPECT_FALSE (c.isTimerRunning (302));
    EXPECT_TRUE (c.isTimerRunning (3005));
    EXPECT_EQ (c.getTimerInterval (3005), 2000);
    // Stopped here so that the check after the second firing can only find a newly scheduled
    // preview timer.
    c.stopTimer (3005);

    // The same during a render: nothing but the stopping.
    c.jobs.clear();
    c.renderBusy = true;
    c.startTimer (300, 60000);
    fire (302);

    EXPECT_TRUE (c.jobs.isEmpty());
    EXPECT_FALSE (c.isTimerRunning (300));
    EXPECT_FALSE (c.isTimerRunning (3005));
}

TEST_F (TimerJobsTest, TheRandomEffectJobRandomizesRendersAndSchedulesThePreviews)
{
    auto& c = app();
    c.passThrough = true;
    makeReady();

    fire (301);

    // Unlike the first-effect job, this one selects without defaults and asks for a render itself,
    // before the undo state is taken.
    EXPECT_EQ (c.jobs, juce::StringArray ({ "applyRandomEffect", "selectEffect 4 without defaults", "renderNow",
                                            "addUndoState" }));
    EXPECT_TRUE (c.isTimerRunning (3005));
    EXPECT_EQ (c.getTimerInterval (3005), 2000);
    c.stopTimer (3005);
}

//==============================================================================
TEST_F (TimerJobsTest, PresetPreviewsOffFireOnceAndStop)
{
    auto& c = app();
    makeReady();

    // The recording component has previews off by default, and the short interval lets the loop
    // fire the id almost at once.
    c.startTimer (3005, 10);
    ASSERT_TRUE (pumpUntil ([&c] { return ! c.isTimerRunning (3005); }, 1000));
    // Ten times the interval, so a timer that kept repeating would add further entries to the
    // fired list.
    pumpFor (100);

    EXPECT_EQ (c.fired, juce::Array<int> (3005));
    EXPECT_TRUE (c.jobs.isEmpty());
}

TEST_F (TimerJobsTest, PresetPreviewsWaitAt100MsForAPictureEnabledControlsAndNoRender)
{
    auto& c = app();
    c.previews = true;

    struct Case
    {
        const char* what;
        // Takes away one condition after makeReady has set the others, so each case shows that
        // this condition alone is enough to hold the previews back.
        std::function<void (TimerJobsComponent&)> spoil;
    };

    const Case cases[] = {
        { "no working picture",  [] (TimerJobsComponent& r) { r.workingImage = nullptr; } },
        { "controls disabled",   [] (TimerJobsComponent& r) { r.controlsEnabled = false; } },
        { "a render running",    [] (TimerJobsComponent& r) { r.renderBusy = true; } },
    };

    for (const auto& k : cases)
    {
        // The order matters: everything is made ready, the busy flag of an earlier case is
        // cleared, and only then is one condition spoiled.
        makeReady();
        c.renderBusy = false;
        k.spoil (c);

        // Started at 2000 ms and fired by hand, so an interval of 100 afterwards must have been
        // set by the handler.
        c.startTimer (3005, 2000);
        c.timerCallback (3005);
        EXPECT_TRUE (c.isTimerRunning (3005)) << k.what;
        EXPECT_EQ (c.getTimerInterval (3005), 100) << k.what;

        // It keeps waiting through its own firings.
        c.fired.clear();
        pumpFor (250);
        EXPECT_GE (c.fired.size(), 1) << k.what;
        EXPECT_TRUE (c.isTimerRunning (3005)) << k.what;
        EXPECT_TRUE (c.jobs.isEmpty()) << k.what;

        // Once the picture, the controls and the render allow it: the renderer once, and the id stops.
        makeReady();
        c.renderBusy = false;
        EXPECT_TRUE (pumpUntil ([&c] { return ! c.jobs.isEmpty(); }, 500)) << k.what;
        // Longer than one waiting interval, so a timer that had not stopped would start the
        // renderer a second time.
        pumpFor (150);
        EXPECT_EQ (c.jobs, juce::StringArray ("startPresetPreviewRenderer")) << k.what;
        EXPECT_FALSE (c.isTimerRunning (3005)) << k.what;
        c.jobs.clear();
    }
}

//==============================================================================
TEST_F (TimerJobsTest, TheStartedMarkerFiresAndLeavesNothingBehind)
{
    auto& c = app();

    for (int kind : { 0, 8 })
    {
        c.hostKind = kind;
        // The qualified call goes past the recording override to the real code. In the second
        // round 8100 is already running and has to change from 3000 to 10000 ms.
        c.GenericAppComponent::appHasStarted();
        EXPECT_TRUE (c.isTimerRunning (8100));
        EXPECT_EQ (c.getTimerInterval (8100), kind == 0 ? 3000 : 10000) << "host kind " << kind;
    }

    c.hostKind = 0;
    // Counted before the marker fires, so a child component added by the firing would show in the
    // comparison.
    const int children = c.getNumChildComponents();

    // The first step also brought the column in (timer 101) and the build asked for the canvas's focus
    // (9000); this test watches 8100 alone.
    c.stopTimer (101);
    c.stopTimer (9000);

    // Brought forward so that the test does not wait seconds: the same id firing from the loop.
    c.startTimer (8100, 20);
    ASSERT_TRUE (pumpUntil ([&c] { return c.fired.contains (8100); }, 1000));
    pumpFor (50);

    EXPECT_FALSE (c.isTimerRunning (8100));
    EXPECT_EQ (c.fired, juce::Array<int> (8100));
    EXPECT_TRUE (c.jobs.isEmpty());
    EXPECT_EQ (c.getNumChildComponents(), children);

    // No id of the table may be left running, which shows that the marker did not schedule another
    // job in passing.
    for (const auto& row : timerTable)
        EXPECT_FALSE (c.isTimerRunning (row.id)) << row.id;
}

TEST_F (TimerJobsTest, TheHandOverFitLeavesTheDocumentAtFitZoom)
{
    auto& c = app();
    c.passThrough = true;
    ASSERT_NE (c.document, nullptr);

    c.document->setImage (picture.get());
    c.document->zoom = 4.0f;
    // The tighter direction decides. A view of 800 by 450 gives 1.9 across and 1.425 down, so the
    // zoom would be 1.425 and the whole picture stays visible.
    const auto fit = juce::jmin (0.95f * (float) c.document->getWidth() / 400.0f,
                                 0.95f * (float) c.document->getHeight() / 300.0f);
    // A document without a size would give a fit of 0, and the comparison below would say nothing
    // about fitting.
    ASSERT_GT (fit, 0.0f);

    fire (8200);

    EXPECT_FLOAT_EQ (c.document->zoom, fit) << "the picture fills 95 % of the view";
    EXPECT_FALSE (c.isTimerRunning (8200));

    // Without a picture it changes nothing.
    c.document->setImage (nullptr);
    c.document->zoom = 2.0f;
    fire (8200);
    EXPECT_FLOAT_EQ (c.document->zoom, 2.0f);
}

TEST_F (TimerJobsTest, TheDefaultSettingsAlertShowsItsTitleAndMessage)
{
    auto& c = app();
    // Without this the job would be recorded and no alert built.
    c.passThrough = true;

    fire (4001);

    auto alerts = findTimerJobAlerts (c);
    ASSERT_EQ (alerts.size(), 1);
    EXPECT_EQ (alerts[0]->titleLabel->getText(), "Default Settings");
    EXPECT_EQ (alerts[0]->messageComponent->text,
               "Your current layers and effects have been saved as a default setting. The next time you open an "
               "image these settings will be applied automatically");
    EXPECT_FALSE (c.isTimerRunning (4001));
}

//==============================================================================
// Suites named ...Threads run a render thread; they form one test of their own (label "threads").
class TimerJobsThreads : public TimerJobsTest
{
protected:
    // A stack whose colour layer holds the preview render on its worker until released.
    void startHeldRender()
    {
        auto& c = app();
        makeReady();

        // The colour layer goes on top of a still picture, and both layers are handed to the layer
        // manager without being deleted here.
        auto* base = new StaticImageLayer();
        base->image = picture.get();
        c.layerManager->addLayer (base);

        layer = new renderprobe::ColourLayer (makeSxPixel (255, 250, 20, 10));
        // Has to be set before the render starts, or the worker could pass through the layer
        // without stopping.
        layer->hold = true;
        c.layerManager->addLayer (layer);

        c.startRender (false, nullptr);
        // A failed assertion leaves only this helper, which is why the test calls it through
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE (gRenderThread, nullptr);
        // Once this returns, the worker is inside the layer and stays there, so the test acts
        // while a preview render is certainly running.
        ASSERT_TRUE (layer->entered.wait (5000));
    }

    // Runs after a failed test too, when the worker may still be held. The hold is lifted before
    // the release, the loop is pumped until the render thread has gone, and only then does the
    // base class take away the picture that the render reads.
    void TearDown() override
    {
        if (layer != nullptr)
        {
            layer->hold = false;
            layer->releaseHold();
            pumpUntil ([] { return gRenderThread == nullptr; }, 5000);
        }

        TimerJobsTest::TearDown();
    }

    // Null until startHeldRender has created the layer, which tells TearDown whether there is
    // anything to release.
    renderprobe::ColourLayer* layer = nullptr;
};

TEST_F (TimerJobsThreads, APresetChosenDuringAPreviewRenderIsDroppedWithTheEffectJob)
{
    auto& c = app();
    ASSERT_NO_FATAL_FAILURE (startHeldRender());

    c.presetChosen ("/presets/Frost.pre");
    c.startTimer (302, 60000);
    // Fired by hand while the worker is held, so the choice meets a render with a thread behind
    // it, not only the busy flag as in the full-size case.
    c.timerCallback (300);

    EXPECT_TRUE (c.jobs.isEmpty());
    EXPECT_FALSE (c.isTimerRunning (300));
    EXPECT_FALSE (c.isTimerRunning (302));

    layer->hold = false;
    layer->releaseHold();
    ASSERT_TRUE (pumpUntil ([] { return gRenderThread == nullptr; }, 5000));
    // Longer than the 100 ms of the preset timer, counted from the end of the render.
    pumpFor (150);
    EXPECT_TRUE (c.jobs.isEmpty()) << "nothing retries the choice";
}
