/*
 * Drives preview renders through startRender on a Stage and checks the component, its overlay, the
 * canvas and the log, both while a render is held and after it ends. startHeldRender returns with
 * the worker waiting inside the colour layer, so the state can be read at leisure; releaseHold
 * lets the worker go on, and finishRenders pumps messages until gRenderThread is null. The
 * completion arrives as a message, so a test that does not pump sees none unless it calls
 * waitForPreviewRender, the gate. gRenderThread is shared by the whole program, so a test must
 * leave no render running; Stage's destructor sees to that unless finishOnExit is cleared.
 */
#include "tests/framework/render/RenderProbe.h"
#include "toolkit/dialogs/SxActivityContainer.h"

#include <gtest/gtest.h>

#include <regex>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace PreviewRenderTestFile
{

using namespace renderprobe;

namespace
{
    // Exact float comparison is enough here, because the expected edges are whole numbers that a
    // float holds exactly.
    bool sameRect (const SxRect& a, const SxRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }

    // Used for failure messages, since SxRect values are compared by sameRect and would not print
    // their edges.
    std::string describeRect (const SxRect& r)
    {
        return juce::String::formatted ("(%g, %g, %g, %g)", r.left, r.top, r.right, r.bottom).toStdString();
    }
}

// Suites named ...Threads run a render thread; they form one test of their own (label "threads").

TEST (PreviewRenderThreads, TheRegionIsClippedToTheWorkingPictureAndNullMeansAllOfIt)
{
    Stage stage (1401, 934);

    // The right and bottom edges are the last pixel, not the size: a 1401 by 934 picture gives
    // 1400 and 933.
    const SxRect whole { 0.0f, 0.0f, 1400.0f, 933.0f };
    const SxRect outside { -10.0f, -10.0f, 5000.0f, 5000.0f };
    const SxRect inside { 10.0f, 20.0f, 30.0f, 40.0f };

    struct Case { const SxRect* requested; SxRect rendered; };
    const Case cases[] = { { &outside, whole }, { nullptr, whole }, { &inside, inside } };

    // One stage serves the three cases, so each render must have ended before the next starts, or
    // the next request would be dropped instead of getting a thread.
    for (const auto& c : cases)
    {
        stage.startHeldRender (true, c.requested);
        ASSERT_NE (gRenderThread, nullptr);
        // The worker writes seenRegion before it signals that it has arrived, so the region can be
        // read here without a lock.
        ASSERT_TRUE (stage.waitForWorker());

        // The region is checked twice: as the thread stores it, and as the layer receives it in
        // its request.
        EXPECT_TRUE (sameRect (gRenderThread->region, c.rendered)) << describeRect (gRenderThread->region);
        EXPECT_TRUE (sameRect (stage.layer->seenRegion, c.rendered)) << describeRect (stage.layer->seenRegion);
        EXPECT_EQ (gRenderThread->getThreadName(), "Rendering...");

        stage.layer->releaseHold();
        ASSERT_TRUE (stage.finishRenders());
    }
}

TEST (PreviewRenderThreads, ASecondRequestStartsNoThreadButStopsThePresetTimersBothTimes)
{
    Stage stage;

    // A minute is far longer than the test runs, so a timer found stopped was stopped by
    // startRender and did not simply fire.
    stage.app.startTimer (300, 60000);
    stage.app.startTimer (302, 60000);
    stage.startHeldRender();
    auto* first = gRenderThread;
    // The generation is compared as well as the pointer, because a new thread object could be
    // given the address of a deleted one.
    const auto generation = first->generation;

    EXPECT_FALSE (stage.app.isTimerRunning (300));
    EXPECT_FALSE (stage.app.isTimerRunning (302));

    // The first request stopped both timers; they are started again to show that a request which
    // gets no thread stops them too.
    stage.app.startTimer (300, 60000);
    stage.app.startTimer (302, 60000);
    stage.app.startRender (true, nullptr);

    EXPECT_EQ (gRenderThread, first);
    EXPECT_EQ (gRenderThread->generation, generation) << "no second thread";
    EXPECT_FALSE (stage.app.isTimerRunning (300));
    EXPECT_FALSE (stage.app.isTimerRunning (302));
}

TEST (PreviewRenderThreads, NoRenderWhileBlockedOrWithoutAPicture)
{
    // Each pass sets up one obstacle alone, so neither check can hide behind the other.
    for (const bool blocked : { true, false })
    {
        Stage stage;
        stage.app.startTimer (300, 60000);

        if (blocked)
            stage.app.renderBlocked = true;
        else
            stage.app.workingImage = nullptr;

        stage.app.startRender (true, nullptr);

        EXPECT_EQ (gRenderThread, nullptr);
        EXPECT_FALSE (stage.app.isRendering());
        EXPECT_EQ (stage.app.activityOverlay, nullptr);
        EXPECT_FALSE (stage.app.isTimerRunning (300)) << "the timers stop before anything is checked";
    }
}

TEST (PreviewRenderThreads, TheOverlayIsModalDuringEveryRenderAndShownOnlyWhenAllowed)
{
    // takeShowLoadingOverlay is asked twice (shown?, then modal with controls disabled?); the framework's
    // answer is true except once after a skip request.
    struct Case { bool showBusyOverlay; bool skipOnce; std::deque<bool> script; bool shown; bool controlsOff; };
    // Each row can be traced through the two questions. In the third, the skip makes the first
    // answer false, so nothing is shown, and the second answer is true again, so the controls go
    // off. The script { true, false } separates the two effects the other way: a visible card with
    // the controls still enabled. Without showBusyOverlay the overlay stays hidden whatever the
    // first answer is.
    const Case cases[] =
    {
        { true,  false, {},              true,  true  },
        { false, false, {},              false, true  },
        { true,  true,  {},              false, true  },
        { false, true,  {},              false, true  },
        { true,  false, { true, false }, true,  false },
        { true,  false, { false, false }, false, false },
    };

    for (const auto& c : cases)
    {
        Stage stage;
        stage.app.enableControls();
        // Checked beforehand, as a button that was disabled from the start would make the
        // controlsOff check meaningless.
        ASSERT_TRUE (stage.undoButton->isEnabled());

        stage.app.skipNextLoadingOverlay = c.skipOnce;
        stage.app.scriptedOverlayAnswers = c.script;
        stage.startHeldRender (c.showBusyOverlay);

        auto* overlay = stage.app.activityOverlay;
        ASSERT_NE (overlay, nullptr);
        EXPECT_TRUE (overlay->isCurrentlyModal (false));
        // A hidden overlay is still created and modal, but it is not a child of the canvas and its
        // title stays empty.
        EXPECT_EQ (overlay->getParentComponent() == stage.document, c.shown);
        EXPECT_EQ (overlay->getTitleLabel().getText(), c.shown ? "Rendering..." : "");
        EXPECT_EQ (stage.app.overlayQuestions, 2) << "each step takes the answer once";
        EXPECT_EQ (! stage.undoButton->isEnabled(), c.controlsOff);
        EXPECT_TRUE (stage.app.isRendering());
        EXPECT_TRUE (stage.app.isBusy());

        stage.layer->releaseHold();
        ASSERT_TRUE (stage.finishRenders());

        EXPECT_EQ (stage.app.activityOverlay, nullptr);
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
        EXPECT_TRUE (stage.undoButton->isEnabled()) << "controls are enabled after the render";
        EXPECT_FALSE (stage.app.isRendering());
    }
}

TEST (PreviewRenderThreads, TheCompletionRunsItsStepsInOrderAndShowsTheComposite)
{
    Stage stage;
    CapturingLogger logger;
    stage.startHeldRender();

    // Deleting the overlay comes after hiding it and before the flag and the thread are cleared.
    juce::String atOverlayDeletion;
    // JUCE calls this from the component's destructor, so the recorded state is that of the moment
    // the overlay dies.
    struct DeletionWatch : public juce::ComponentListener
    {
        void componentBeingDeleted (juce::Component&) override    { *seen = owner->state(); }
        Probe* owner; juce::String* seen;
    } watch;
    watch.owner = &stage.app;
    watch.seen = &atOverlayDeletion;
    // The overlay exists only once a render has started, so the listener is added while the worker
    // is held, before any completion can delete it.
    stage.app.activityOverlay->addComponentListener (&watch);

    stage.layer->releaseHold();
    ASSERT_TRUE (stage.finishRenders());

    // Each entry is a step followed by Probe::state() on entry to it. The render flag, the overlay
    // and the thread are still there for the composite and the hiding, and the three are gone by
    // renderComplete.
    const juce::StringArray expected { "composite flag overlay thread", "hide flag overlay thread", "complete - - -" };
    EXPECT_EQ (stage.app.trace, expected) << stage.app.trace.joinIntoString (" | ");
    EXPECT_EQ (atOverlayDeletion, "flag - thread") << "the field is cleared as the overlay goes";

    ASSERT_EQ (logger.getLines().size(), 1);
    // The same picture object is expected in three places: the top layer's output, renderedImage
    // and the canvas. Comparing pointers shows that none of them is a copy.
    EXPECT_EQ (stage.app.renderedImage, stage.layer->outputImage);
    EXPECT_EQ (stage.document->documentImage, stage.app.renderedImage);
    EXPECT_EQ (stage.app.renderedImage->getPixel (5, 5), stage.layer->colour);
    EXPECT_EQ (stage.layer->workerRenders.load(), 1);
    EXPECT_FALSE (stage.app.layerManager->fullSize);
}

// The held render is timed from a request that was itself dropped. If the clock ran from the first
// request, the logged time would exceed the time since the second by the 40 ms pumped in between.
TEST (PreviewRenderThreads, TheLogLineCountsFromTheLatestStartRender)
{
    Stage stage;
    CapturingLogger logger;

    stage.startHeldRender();
    ASSERT_TRUE (stage.waitForWorker());
    pumpMessagesFor (40);      // time passes between the two requests

    // Read before the call, so the measured span starts no later than the clock that startRender
    // restarts.
    const auto beforeDropped = juce::Time::currentTimeMillis();
    stage.app.startRender (false, nullptr);      // dropped, but it restarts the clock
    stage.layer->releaseHold();
    // This waits for the log line and not for the end of rendering: the dropped request brings a
    // follow-up, which the layer holds again because hold is still set.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return logger.getLines().size() >= 1; }, 5000));

    const auto line = logger.getLines()[0];
    EXPECT_TRUE (std::regex_match (line.toStdString(), std::regex ("^Total: [0-9]+\\.[0-9]{6} Render Complete$"))) << line;

    // getDoubleValue stops at the first character that is not part of the number, so the words
    // after the seconds do no harm.
    const double logged = line.fromFirstOccurrenceOf ("Total: ", false, false).getDoubleValue();
    const auto sinceDropped = (double) (logger.arrivals[0] - beforeDropped) / 1000.0;
    EXPECT_LE (logged, sinceDropped + 0.0005) << "counted from the first request it would be at least 0.040";
}

TEST (PreviewRenderThreads, DroppedRequestsGiveExactlyOneFollowUpRenderOfTheirUnion)
{
    Stage stage (200, 100);
    CapturingLogger logger;

    // The first render covers a, so only b and c go into the follow-up. Their union is (30, 5,
    // 500, 45), and clipping to a picture 200 wide brings the right edge to 199.
    const SxRect a { 10.0f, 10.0f, 20.0f, 20.0f };
    const SxRect b { 50.0f, 5.0f, 60.0f, 15.0f };
    const SxRect c { 30.0f, 40.0f, 500.0f, 45.0f };

    stage.startHeldRender (true, &a);
    ASSERT_TRUE (stage.waitForWorker());
    const auto firstGeneration = gRenderThread->generation;

    stage.app.startRender (true, &b);
    stage.app.startRender (false, &c);

    // The first completion starts the follow-up; the colour layer holds it too, to look at its region.
    stage.layer->releaseHold();
    // The generation tells the follow-up from the first render; a check for a non-null thread
    // alone would pass at once.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return gRenderThread != nullptr && gRenderThread->generation != firstGeneration; }, 5000));

    EXPECT_TRUE (sameRect (gRenderThread->region, { 30.0f, 5.0f, 199.0f, 45.0f })) << describeRect (gRenderThread->region);
    EXPECT_EQ (logger.getLines().size(), 1);
    EXPECT_NE (stage.app.activityOverlay, nullptr);
    EXPECT_TRUE (stage.app.activityOverlay->isCurrentlyModal (false));

    // Clearing hold lets a worker that has yet to reach the layer pass straight through, and the
    // release frees one that is already waiting there.
    stage.layer->hold = false;
    stage.layer->releaseHold();
    ASSERT_TRUE (stage.finishRenders());
    // The extra pumping gives a wrongly started third render time to show itself before the
    // checks.
    pumpMessagesFor (30);

    EXPECT_EQ (gRenderThread, nullptr) << "exactly one follow-up";
    EXPECT_EQ (logger.getLines().size(), 2);
}

// A null region stands for the whole picture and must win over the small rectangle dropped before
// it. For 200 by 100 the result is (0, 0, 199, 99).
TEST (PreviewRenderThreads, ADroppedRequestForTheWholePictureMakesTheFollowUpWhole)
{
    Stage stage (200, 100);
    const SxRect a { 10.0f, 10.0f, 20.0f, 20.0f };

    stage.startHeldRender (true, &a);
    ASSERT_TRUE (stage.waitForWorker());
    const auto firstGeneration = gRenderThread->generation;

    stage.app.startRender (true, &a);
    stage.app.startRender (true, nullptr);

    stage.layer->releaseHold();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return gRenderThread != nullptr && gRenderThread->generation != firstGeneration; }, 5000));
    EXPECT_TRUE (sameRect (gRenderThread->region, { 0.0f, 0.0f, 199.0f, 99.0f })) << describeRect (gRenderThread->region);
}

TEST (PreviewRenderThreads, TheGateFinishesAHeldRenderAndItsPostedCompletionChangesNothing)
{
    for (const bool discard : { false, true })
    {
        Stage stage;
        CapturingLogger logger;

        stage.startHeldRender();
        ASSERT_TRUE (stage.waitForWorker());
        stage.app.startRender (true, nullptr);       // dropped: the gate forgets it

        // No message is pumped here, so the gate has to stop the held worker and run the
        // completion itself. The layer answers the stop request with null, which is why
        // workerRenders stays 0. Without discard the composite is still made, now on the message
        // thread; with discard it is left out, yet the log line is written in both modes.
        stage.app.waitForPreviewRender (discard);

        EXPECT_EQ (gRenderThread, nullptr);
        EXPECT_FALSE (stage.app.isRendering());
        EXPECT_EQ (stage.app.activityOverlay, nullptr);
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
        EXPECT_EQ (logger.getLines().size(), 1);
        EXPECT_EQ (stage.layer->workerRenders.load(), 0) << "the worker was stopped inside the layer";

        if (discard)
        {
            EXPECT_EQ (stage.app.composites, 0);
            EXPECT_EQ (stage.app.renderedImage, nullptr);
            EXPECT_EQ (stage.document->documentImage, nullptr);
        }
        else
        {
            EXPECT_EQ (stage.app.composites, 1);
            EXPECT_EQ (stage.layer->messageThreadRenders.load(), 1) << "the stopped layer renders in the composite";
            ASSERT_NE (stage.document->documentImage, nullptr);
            EXPECT_EQ (stage.document->documentImage->getPixel (3, 3), stage.layer->colour);
        }

        // A new render is running when the stale completion message arrives: it must be left alone.
        stage.startHeldRender();
        auto* next = gRenderThread;
        ASSERT_NE (next, nullptr);
        const int composites = stage.app.composites;
        // The next render stays held while the old completion message is delivered, so any change
        // seen below could only come from that message.
        pumpMessagesFor (50);

        EXPECT_EQ (gRenderThread, next);
        EXPECT_TRUE (stage.app.isRendering());
        EXPECT_EQ (stage.app.composites, composites);
        EXPECT_EQ (logger.getLines().size(), 1);

        stage.layer->releaseHold();
        ASSERT_TRUE (stage.finishRenders());
        pumpMessagesFor (30);
        EXPECT_EQ (gRenderThread, nullptr) << "no follow-up of the request the gate forgot";
        EXPECT_EQ (logger.getLines().size(), 2);
    }
}

// With no render to finish, the gate must not run the completion steps either; an empty trace
// shows that none was entered.
TEST (PreviewRenderThreads, TheGateReturnsAtOnceWithoutARender)
{
    Stage stage;
    CapturingLogger logger;

    stage.app.waitForPreviewRender();

    EXPECT_EQ (stage.app.composites, 0);
    EXPECT_EQ (logger.getLines().size(), 0);
    EXPECT_TRUE (stage.app.trace.isEmpty());
}

TEST (PreviewRenderThreads, OnlyTheFirstCompletionOfAPhotosSessionStartsTheSideFileTimer)
{
    Stage stage;
    stage.app.hostKind = 8;

    stage.app.startRender (true, nullptr);
    ASSERT_TRUE (stage.finishRenders());
    EXPECT_TRUE (stage.app.photosSideFileRequested);
    // The timer may already have fired while finishRenders was pumping, so either a pending 100 ms
    // interval or a recorded firing is accepted.
    EXPECT_TRUE (stage.app.getTimerInterval (304) == 100 || stage.app.fired.contains (304));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return stage.app.fired.contains (304); }));

    stage.app.startRender (true, nullptr);
    ASSERT_TRUE (stage.finishRenders());
    EXPECT_FALSE (stage.app.isTimerRunning (304));
    // Probe records the firing of any timer, so a size of one means that 304 fired once and no
    // other timer fired.
    EXPECT_EQ (stage.app.fired.size(), 1);
}

TEST (PreviewRenderThreads, AStandaloneSessionStartsNoSideFileTimer)
{
    Stage stage;
    stage.app.startRender (true, nullptr);
    ASSERT_TRUE (stage.finishRenders());

    EXPECT_FALSE (stage.app.photosSideFileRequested);
    EXPECT_FALSE (stage.app.isTimerRunning (304));
}

// The stage is on the heap so that it can be destroyed at a chosen moment, with its worker still
// inside the colour layer.
TEST (PreviewRenderThreads, DeletingTheComponentDuringARenderStopsItFirst)
{
    auto stage = std::make_unique<Stage>();
    stage->startHeldRender();
    ASSERT_TRUE (stage->waitForWorker());

    // Otherwise Stage's destructor would release the layer and finish the render, and the
    // component's own destructor would have nothing left to stop.
    stage->finishOnExit = false;
    stage.reset();

    EXPECT_EQ (gRenderThread, nullptr);
    pumpMessagesFor (30);      // the stale completion message arrives and does nothing
}

} // namespace PreviewRenderTestFile
