/*
 * Checks a scroll view that is moved by dragging, by a glide after a quick release, by an eased
 * scroll to a target and by a custom wheel. Pointer events carry their own times, which give the
 * drag speed, while the eased scroll reads the clock handed to the constructor. Tests that set
 * that clock call the timer callback by hand, so their results do not depend on real time; one
 * test near the end runs both motions on real timers. The glide's decay is checked apart from any
 * component, as a plain function from speed to next speed and step.
 */
#include "toolkit/controls/SxScroller.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

namespace
{
    // Stores the last sender and the reported areas in order, so calls can be counted.
    struct AreaRecorder : public SxScrollerCallback
    {
        void scrollerVisibleAreaChanged (SxScroller* s, const juce::Rectangle<int>& area) override
        {
            scroller = s;
            areas.add (area);
        }

        SxScroller* scroller = nullptr;
        juce::Array<juce::Rectangle<int>> areas;
    };

    // The viewed content; its destructor clears any children the scroller has not already deleted.
    struct ChildCount : public juce::Component
    {
        ~ChildCount() override   { deleteAllChildren(); }
    };
}

//==============================================================================
TEST (SxMomentumStep, DecaysBySevenPercentThenByAFixedAmount)
{
    // From 1 px/ms the first glide step already uses the decayed speed.
    const float expectedSteps[] = { 27.9f, 25.947f, 24.13071f };
    float speed = 1.0f;

    // The returned speed is fed back in, and a step is the new speed times 30 ms: 30 * 0.93 =
    // 27.9, then 30 * 0.93 * 0.93 = 25.947.
    for (auto expected : expectedSteps)
    {
        const auto tick = momentumStep (speed);
        EXPECT_NEAR (expected, tick.step, 1e-4);
        speed = tick.speed;
    }

    // Below 0.005 / 0.07 = 0.0714 px/ms the decay is a fixed 0.005 a tick, down to exactly 0.
    struct Case { float speed; float next; };
    const Case slow[] = {
        { 0.0700f, 0.0650f },
        { 0.0300f, 0.0250f },
        { 0.0040f, 0.0f },
        { 0.0f,    0.0f },
    };

    for (const auto& c : slow)
    {
        const auto tick = momentumStep (c.speed);
        EXPECT_NEAR (c.next, tick.speed, 1e-6) << c.speed;
        EXPECT_NEAR (c.next * 30.0f, tick.step, 1e-5) << c.speed;
        EXPECT_GE (tick.speed, 0.0f);
    }
}

//==============================================================================
/** A 300 x 100 scroller (10 px bars, so a 290 x 90 view) in the window over a 1000 x 400 content with a
    button at content x 400 to 500.
    The scroller listens to the content's mouse events, nested ones included, as its owners do.
*/
class SxScrollerTest : public ToolkitGuiFixture
{
protected:
    void SetUp() override
    {
        ToolkitGuiFixture::SetUp();

        // The lambda reads the member at each call, so a test moves the scroller's time just by
        // assigning to it.
        scroller = std::make_unique<SxScroller> ("scroller", [this] { return now; });
        scroller->setBounds (100, 100, 300, 100);
        scroller->setScrollBarThickness (10);
        windowContent().addAndMakeVisible (scroller.get());

        content.setSize (1000, 400);
        // Owned by the content: the scroller deletes the content's children when it goes.
        auto* button = new juce::TextButton ("button");
        button->setBounds (400, 0, 100, 50);
        button->onClick = [this] { ++clicks; };
        content.addAndMakeVisible (button);
        scroller->setViewedComponent (&content, false);
        // With true, events on the content's children reach the scroller too, so a drag may begin
        // on the button.
        content.addMouseListener (scroller.get(), true);
    }

    void TearDown() override
    {
        // The content outlives the scroller here, so the listener must go first or the content
        // would keep a pointer to a deleted object.
        content.removeMouseListener (scroller.get());
        scroller.reset();
        ToolkitGuiFixture::TearDown();
    }

    /** A point of the scroller's own area (the content moves under it). */
    void press (float x, juce::int64 t)    { pressAt (*scroller, { x, 30.0f }, t); }
    // The height stays at 30, so movement is purely horizontal; t is the event time in
    // milliseconds, apart from the fixture's clock.
    void drag (float x, juce::int64 t)     { dragTo (*scroller, { x, 30.0f }, t); }
    void release (float x, juce::int64 t)  { releaseAt (*scroller, { x, 30.0f }, t); }

    /** Runs glide ticks by hand until the glide stops; the number of ticks. */
    int glideToRest()
    {
        int ticks = 0;

        // The cap of 1000 ticks keeps a glide without an end from hanging the run.
        while (scroller->isTimerRunning (SxScroller::momentumTimerId) && ticks < 1000)
        {
            scroller->timerCallback (SxScroller::momentumTimerId);
            ++ticks;
        }

        return ticks;
    }

    juce::uint32 now = 10000;
    ChildCount content;
    int clicks = 0;
    std::unique_ptr<SxScroller> scroller;
};

TEST_F (SxScrollerTest, ADragMovesTheViewOnlyPastEightPixels)
{
    showOnDesktop();
    scroller->setViewPosition (200, 0);

    press (150.0f, 1000);
    drag (142.0f, 1010);
    EXPECT_EQ (200, scroller->getViewPositionX()) << "8 px is still a click";
    EXPECT_FALSE (scroller->dragScrolling);
    EXPECT_FALSE (scroller->isDragScrolling());

    // 9 px from the press point is the first whole distance past the limit. The view moves against
    // the pointer: 9 px left takes x from 200 to 209, with the first 8 px included.
    drag (141.0f, 1020);
    EXPECT_EQ (209, scroller->getViewPositionX()) << "the first move jumps by all 9 px";
    EXPECT_TRUE (scroller->dragScrolling);
    EXPECT_TRUE (scroller->isDragScrolling());

    drag (131.0f, 1030);
    EXPECT_EQ (219, scroller->getViewPositionX()) << "then the content follows the pointer";

    // Back near the start: this event moves nothing, but the press stays a drag for the owners.
    drag (146.0f, 1040);
    drag (148.0f, 1050);
    EXPECT_FALSE (scroller->dragScrolling);
    EXPECT_TRUE (scroller->isDragScrolling());

    release (148.0f, 1060);
    press (148.0f, 2000);
    EXPECT_FALSE (scroller->isDragScrolling()) << "cleared at the next press";
    release (148.0f, 2010);
}

TEST_F (SxScrollerTest, AVerticalScrollerDragsAlongY)
{
    showOnDesktop();
    scroller->horizontal = false;
    scroller->setViewPosition (0, 100);

    pressAt (*scroller, { 50.0f, 60.0f }, 1000);
    dragTo (*scroller, { 50.0f, 40.0f }, 1010);
    EXPECT_EQ (juce::Point<int> (0, 120), scroller->getViewPosition());
    releaseAt (*scroller, { 50.0f, 40.0f }, 5000);
}

TEST_F (SxScrollerTest, SpeedIsMovementOverTheIntervalTakenAsOneWhenZero)
{
    showOnDesktop();
    scroller->setViewPosition (200, 0);

    press (150.0f, 1000);
    drag (130.0f, 1000);
    // 20 px in 0 ms counts as 20 px in 1 ms, which avoids a division by zero. The speed carries no
    // sign; direction holds it, 1 towards larger x.
    EXPECT_FLOAT_EQ (20.0f, scroller->speed);
    EXPECT_EQ (1, scroller->direction);

    drag (150.0f, 1010);
    // 20 px back in 10 ms gives 2 px/ms. The distance is counted from the previous event, since
    // from the press point it would be 0.
    EXPECT_FLOAT_EQ (2.0f, scroller->speed);
    EXPECT_EQ (-1, scroller->direction);
    release (150.0f, 5000);
}

TEST_F (SxScrollerTest, OnlyAQuickReleaseGlidesAndTheGlideStopsByItself)
{
    showOnDesktop();

    struct Case { const char* name; juce::int64 dragTime; bool glides; };
    const Case cases[] = {
        { "slow: 10 px in 1000 ms", 2000, false },
        { "at the limit: 7 px/ms / 100", 1000 + 143, false },  // 10 / 143 = 0.0699
        { "quick: 10 px in 10 ms", 1010, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        scroller->setViewPosition (0, 0);

        press (150.0f, 1000);
        drag (140.0f, c.dragTime);
        release (140.0f, c.dragTime);
        EXPECT_EQ (c.glides, scroller->isTimerRunning (SxScroller::momentumTimerId));

        const auto before = scroller->getViewPositionX();
        const auto ticks = glideToRest();

        if (c.glides)
        {
            // 1 px/ms: 27.9 + 25.9 + ... about 14 px per 0.07 of speed; far, then it stops.
            EXPECT_GT (scroller->getViewPositionX(), before + 100);
            EXPECT_GT (ticks, 10);
            // Exactly 0 is reached through the fixed decay at low speed. The glide covers less
            // than 400 px from x 10, so it ends by slowing down and not at the limit of 710.
            EXPECT_EQ (0.0f, scroller->speed);
        }
        else
        {
            EXPECT_EQ (before, scroller->getViewPositionX());
        }
    }
}

TEST_F (SxScrollerTest, APressStopsAGlideAndAnEasedScroll)
{
    showOnDesktop();

    press (150.0f, 1000);
    drag (100.0f, 1010);
    release (100.0f, 1010);
    ASSERT_TRUE (scroller->isTimerRunning (SxScroller::momentumTimerId));

    press (100.0f, 1100);
    EXPECT_FALSE (scroller->isTimerRunning (SxScroller::momentumTimerId));
    release (100.0f, 1110);

    ASSERT_TRUE (scroller->scrollToAnimated ({ 600, 0 }, false, true));
    press (100.0f, 1200);
    EXPECT_FALSE (scroller->isTimerRunning (SxScroller::easedScrollTimerId));
    release (100.0f, 1210);
}

TEST_F (SxScrollerTest, ReleasingOverAChildButtonAfterADragDoesNotClickIt)
{
    showOnDesktop();
    scroller->setViewPosition (350, 0);    // the button lies at scroller x 50 to 150

    clickAt (*scroller, { 100.0f, 20.0f });
    ASSERT_EQ (1, clicks) << "a plain click reaches the button";

    pressAt (*scroller, { 100.0f, 20.0f }, 1000);
    // Steps of 5 px per 100 ms are 0.05 px/ms, too slow to glide. The view ends at 370, the button
    // then spans scroller x 30 to 130, and both the release at 80 and the later click at 100 fall
    // on it.
    for (int step = 1; step <= 4; ++step)
        dragTo (*scroller, { 100.0f - 5.0f * (float) step, 20.0f }, 1000 + 100 * step);
    releaseAt (*scroller, { 80.0f, 20.0f }, 2000);

    EXPECT_EQ (1, clicks);
    EXPECT_GT (scroller->getViewPositionX(), 350);
    bool self = false, children = false;
    scroller->getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self && children) << "clicks are taken again after the release";

    clickAt (*scroller, { 100.0f, 20.0f });
    EXPECT_EQ (2, clicks);
}

TEST_F (SxScrollerTest, DragScrollingOffLeavesTheViewAlone)
{
    showOnDesktop();
    scroller->dragScrollEnabled = false;
    scroller->setViewPosition (200, 0);

    press (150.0f, 1000);
    drag (100.0f, 1010);
    release (100.0f, 1010);

    EXPECT_EQ (200, scroller->getViewPositionX());
    EXPECT_FALSE (scroller->isTimerRunning (SxScroller::momentumTimerId));
}

//==============================================================================
TEST_F (SxScrollerTest, ScrollToAnimatedRefusesATargetTheViewCannotReach)
{
    // A kept axis ignores its target value. In the first case y 0 differs from the view's 50, yet
    // nothing is left to do, because only x is asked for and it is already there. The right limit
    // is 1000 - 290 = 710.
    struct Case { const char* name; juce::Point<int> view; juce::Point<int> target; bool keepX; bool keepY; };
    const Case cases[] = {
        { "current position",           { 200, 50 }, { 200, 0 },  false, true },
        { "left of the left limit",     { 0, 0 },    { -50, 0 },  false, true },
        { "right of the right limit",   { 710, 0 },  { 900, 0 },  false, true },
        { "both axes kept",             { 200, 50 }, { 500, 90 }, true,  true },
        { "only y asked, y at target",  { 200, 50 }, { 900, 50 }, true,  false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        scroller->setViewPosition (c.view);
        EXPECT_FALSE (scroller->scrollToAnimated (c.target, c.keepX, c.keepY));
        EXPECT_FALSE (scroller->isTimerRunning (SxScroller::easedScrollTimerId));
        EXPECT_EQ (c.view, scroller->getViewPosition());
    }
}

TEST_F (SxScrollerTest, ScrollToAnimatedEasesOutToTheTargetIn400MsKeepingY)
{
    scroller->setViewPosition (0, 150);

    // A first animation of y leaves start and change values behind; the kept y must not return to them.
    ASSERT_TRUE (scroller->scrollToAnimated ({ 0, 250 }, true, false));
    // The ticks run at 0 to 390 ms, since 400 is no multiple of 30; the tick after the loop
    // delivers the end at 400 ms.
    for (int t = 0; t <= 400; t += 30)
    {
        now = 20000 + (juce::uint32) juce::jmin (t, 400);
        scroller->timerCallback (SxScroller::easedScrollTimerId);
    }
    now = 20400;
    scroller->timerCallback (SxScroller::easedScrollTimerId);
    ASSERT_EQ (juce::Point<int> (0, 250), scroller->getViewPosition());

    // Back to y 150, while the finished animation ran from 150 to 250: if its change in y were
    // reused, y would leave 150 during the scroll along x.
    scroller->setViewPosition (0, 150);
    ASSERT_TRUE (scroller->scrollToAnimated ({ 600, 0 }, false, true));
    ASSERT_TRUE (scroller->isTimerRunning (SxScroller::easedScrollTimerId));

    now = 30000;
    int lastX = 0, lastStep = 1 << 30;

    for (int t = 0; t < 400; t += 30)
    {
        now = 30000 + (juce::uint32) t;
        scroller->timerCallback (SxScroller::easedScrollTimerId);

        const auto x = scroller->getViewPositionX();
        EXPECT_EQ (150, scroller->getViewPositionY()) << "a kept y stays put, at " << t << " ms";
        EXPECT_GE (x, lastX);
        EXPECT_LE (x - lastX, lastStep + 1) << "largest steps first, at " << t << " ms";
        EXPECT_TRUE (scroller->isTimerRunning (SxScroller::easedScrollTimerId));
        // The tick at 0 ms moves nothing; taking its step of 0 as the limit would make the next
        // step of 70 px fail, so the huge start value stays until then.
        lastStep = t > 0 ? x - lastX : lastStep;
        lastX = x;
    }

    // Sine ease-out at 30 ms: 600 * sin (30 / 400 * pi / 2) = 70.4.
    now = 30400;
    // The last loop tick was at 390 ms, with the timer still running; at 400 ms the view must land
    // exactly on 600 and the timer stop.
    scroller->timerCallback (SxScroller::easedScrollTimerId);
    EXPECT_EQ (juce::Point<int> (600, 150), scroller->getViewPosition());
    EXPECT_FALSE (scroller->isTimerRunning (SxScroller::easedScrollTimerId));
}

TEST_F (SxScrollerTest, ScrollToAnimatedFirstStepFollowsTheSineEaseOut)
{
    scroller->setViewPosition (0, 0);
    ASSERT_TRUE (scroller->scrollToAnimated ({ 600, 0 }, false, true));

    // Earlier than the 10000 the clock showed at the call above. That does not matter, because the
    // animation takes its start time from the first tick, not from the call.
    now = 5000;
    scroller->timerCallback (SxScroller::easedScrollTimerId);
    EXPECT_EQ (0, scroller->getViewPositionX()) << "the first tick starts the clock";

    now = 5030;
    scroller->timerCallback (SxScroller::easedScrollTimerId);
    EXPECT_EQ (70, scroller->getViewPositionX());
}

//==============================================================================
TEST_F (SxScrollerTest, TheWheelIsJucesUnlessTheCustomWheelIsOn)
{
    showOnDesktop();
    // Taller than the fixture's 400, where y could go no further than 400 - 90 = 310 and would
    // leave just 10 px below the start at 300.
    content.setSize (1000, 1000);

    // JUCE's viewport scrolls a vertically scrollable content along y.
    scroller->setViewPosition (300, 300);
    wheelAt (*scroller, { 50.0f, 30.0f }, 0.0f, -0.5f);
    EXPECT_EQ (300, scroller->getViewPositionX());
    EXPECT_GT (scroller->getViewPositionY(), 300);

    // The custom wheel scrolls along x, even in a vertical scroller.
    scroller->customWheelScroll = true;
    scroller->horizontal = false;
    scroller->setViewPosition (300, 300);
    // 0.5 * 224 = 112 px to the left. A positive delta lowers x, and y stays although the scroller
    // is set to vertical.
    wheelAt (*scroller, { 50.0f, 30.0f }, 0.0f, 0.5f);
    EXPECT_EQ (juce::Point<int> (188, 300), scroller->getViewPosition());
}

TEST_F (SxScrollerTest, TheCustomWheelStepsByDeltaTimes224ClampedToTheContent)
{
    showOnDesktop();
    scroller->customWheelScroll = true;

    // The view is 290 wide beside the 10 px vertical bar, so x runs 0 to 1000 - 290 = 710.
    struct Case { int from; float dx; float dy; int to; };
    const Case cases[] = {
        { 500, 0.0f,    0.5f,   388 },
        { 50,  0.0f,    0.5f,   0 },
        { 650, 0.0f,   -0.5f,   710 },
        { 500, 0.0f,    0.001f, 499 },     // at least 1 px
        { 500, 0.0f,   -0.001f, 501 },
        { 500, 0.25f,   0.1f,   444 },     // the larger delta wins: 0.25 * 224 = 56
        { 500, 0.0f,    0.0f,   500 },
        { 500, 0.0f,    2.5f / 224.0f, 498 },  // halves round to even: 2.5 to 2
        { 500, 0.0f,    1.0f / 64.0f,  496 },  // 3.5 to 4
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " by " + juce::String (c.dx) + ", " + juce::String (c.dy));
        scroller->setViewPosition (c.from, 0);
        wheelAt (*scroller, { 50.0f, 30.0f }, c.dx, c.dy);
        EXPECT_EQ (c.to, scroller->getViewPositionX());
        EXPECT_EQ (0, scroller->getViewPositionY());
    }
}

TEST_F (SxScrollerTest, TheCustomWheelCountsEachNotchOnceAndStopsMotion)
{
    showOnDesktop();
    scroller->customWheelScroll = true;
    scroller->setViewPosition (500, 0);

    // Over the button: JUCE passes the event up to the scroller and hands the scroller (a nested listener)
    // a copy from the button as well; only the one addressed to the scroller counts.
    ASSERT_TRUE (scroller->scrollToAnimated ({ 0, 0 }, false, true));
    // One step of 112 px gives 388; counting the event twice would give 276. The eased scroll
    // towards 0 must stop too, or its next tick would pull the view away again.
    wheelAt (*scroller, { 50.0f, 20.0f }, 0.0f, 0.5f);
    EXPECT_EQ (388, scroller->getViewPositionX());
    EXPECT_FALSE (scroller->isTimerRunning (SxScroller::easedScrollTimerId));

    scroller->dragScrollEnabled = false;
    wheelAt (*scroller, { 50.0f, 20.0f }, 0.0f, 0.5f);
    EXPECT_EQ (388, scroller->getViewPositionX()) << "the custom wheel needs drag scrolling on";
}

//==============================================================================
TEST_F (SxScrollerTest, TheCallbackHearsEveryMove)
{
    AreaRecorder recorder;
    scroller->setViewPosition (10, 0);    // no callback yet: nothing to tell

    scroller->callback = &recorder;
    scroller->setViewPosition (40, 0);
    scroller->setViewPosition (40, 20);

    ASSERT_EQ (2, recorder.areas.size());
    EXPECT_EQ (scroller.get(), recorder.scroller);
    EXPECT_EQ (juce::Point<int> (40, 0), recorder.areas[0].getPosition());
    EXPECT_EQ (juce::Point<int> (40, 20), recorder.areas[1].getPosition());
    EXPECT_EQ (scroller->getViewArea(), recorder.areas[1]);
}

TEST_F (SxScrollerTest, RealTimersGlideAndEase)
{
    auto realScroller = std::make_unique<SxScroller> ("real");
    realScroller->setBounds (0, 0, 300, 100);
    juce::Component strip;
    strip.setSize (3000, 100);
    realScroller->setViewedComponent (&strip, false);

    // Sets by hand the state a quick release leaves behind, so no window or pointer events are
    // needed.
    realScroller->speed = 1.0f;
    realScroller->direction = 1;
    realScroller->startTimer (SxScroller::momentumTimerId, SxScroller::tickMilliseconds);
    // About 50 ticks bring the speed from 1 px/ms to 0; the 5000 ms are an upper limit for a slow
    // machine.
    EXPECT_TRUE (pumpUntil ([&] { return ! realScroller->isTimerRunning (SxScroller::momentumTimerId); }, 5000));
    EXPECT_GT (realScroller->getViewPositionX(), 300) << "a glide from 1 px/ms covers about 400 px";

    realScroller->setViewPosition (0, 0);
    ASSERT_TRUE (realScroller->scrollToAnimated ({ 500, 0 }, false, true));
    EXPECT_TRUE (pumpUntil ([&] { return ! realScroller->isTimerRunning (SxScroller::easedScrollTimerId); }, 3000));
    EXPECT_EQ (500, realScroller->getViewPositionX());
}

//==============================================================================
TEST (SxScrollerLifetime, DestroyingTheScrollerDeletesTheViewedComponentsChildren)
{
    juce::Component content;
    // A raw pointer could not show the deletion; this one turns null when the child is destroyed.
    // The test deletes nothing itself, since the scroller is to do it.
    juce::Component::SafePointer<juce::Component> child = new juce::Component();
    content.addAndMakeVisible (child.getComponent());

    {
        // The inner scope ends the scroller's life while the content still exists. The content is
        // on the stack, so it must be passed with false, or the scroller would delete an object
        // that is not on the heap.
        SxScroller scroller ("scroller");
        scroller.setViewedComponent (&content, false);
    }

    EXPECT_EQ (nullptr, child.getComponent());
    // Destruction also detaches the content, so no pointer to the dead parent stays behind.
    EXPECT_EQ (nullptr, content.getParentComponent()) << "the content itself was not handed over";
}
