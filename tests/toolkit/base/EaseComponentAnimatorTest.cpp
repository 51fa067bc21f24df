/*
 * Checks how components are moved and faded along easing curves, mostly on a fake clock that is
 * set forward before timerCallback is called by hand. A test starts an animation, ticks to a
 * chosen time and reads the bounds or alpha of the component, or of the proxy shown in its place.
 * The first tests keep their components off the desktop, where no proxy is made; the desktop tests
 * open real windows to get one. The linked tests use an animator whose component keeps its bottom
 * edge on the top of another component.
 */
#include "framework/juce-additions/ComponentHooks.h"
#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/base/EaseComponentAnimatorLinkedBottomToTopComponent.h"
#include "toolkit/base/SxComponent.h"
#include "toolkit/base/SxEasing.h"

#include <gtest/gtest.h>

namespace
{
    // JUCE keeps a component's alpha in one byte.
    constexpr double alphaStep = 1.0 / 255.0;

    struct ChangeCounter : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++count; }
        int count = 0;
    };

    /** An animator on a clock the test moves by hand, with its change messages counted. */
    template <typename AnimatorType>
    struct AnimatorOnFakeClock
    {
        AnimatorOnFakeClock()   { animator.addChangeListener (&changes); }
        // Has to happen here: changes is declared after animator and is destroyed first, which
        // would leave the animator with a pointer to a dead listener.
        ~AnimatorOnFakeClock()  { animator.removeChangeListener (&changes); }

        /** Moves the clock on and runs one tick. */
        void tickAfter (int milliseconds)
        {
            // The clock moves before the tick, since the tick reads it to find out how much time
            // has passed.
            now += (juce::uint32) milliseconds;
            animator.timerCallback();
        }

        /** Delivers the pending (coalesced) change message; the number delivered so far. */
        int deliveredChanges()
        {
            // Change messages are posted for later and merged while one is pending. Dispatching
            // them here makes the count exact without running a message loop.
            animator.dispatchPendingMessages();
            return changes.count;
        }

        // Starts away from 0, so that a reading of the clock cannot pass for the elapsed time.
        juce::uint32 now = 5000;
        // The clock lambda holds a pointer to this fixture, so a fixture must not be copied or
        // moved. It reads now, which is declared first and so is set before the animator can ask
        // for it.
        AnimatorType animator { [this] { return now; } };
        ChangeCounter changes;
    };

    using Fixture = AnimatorOnFakeClock<EaseComponentAnimator>;

    // The parent is never put on the desktop, so the panel counts as not showing even though it is
    // visible.
    struct Scene
    {
        Scene()
        {
            parent.setSize (400, 300);
            parent.addAndMakeVisible (panel);
            panel.setBounds (0, 0, 100, 20);
        }

        juce::Component parent;
        juce::Component panel;
    };
}

//==============================================================================
TEST (EaseComponentAnimator, MovesAlongTheCurveCuttingLeftAndRoundingRightUp)
{
    Fixture f;
    Scene scene;

    f.animator.animateComponent (&scene.panel, { 100, 0, 100, 20 }, 1.0f, 300, false, easeQuadraticOut, 0.5, 0.5);
    EXPECT_TRUE (f.animator.isAnimating (&scene.panel));
    EXPECT_TRUE (f.animator.isTimerRunning());
    // Starting an animation sends one message and, as checked further down, its end sends another;
    // the ticks between them send none.
    EXPECT_EQ (1, f.deliveredChanges());

    // Quadratic out at a third: 100 * 5 / 9 = 55.6.
    f.tickAfter (100);
    // Left 55.6 is cut to 55 and right 155.6 is rounded up to 156, so the panel is 101 wide for a
    // moment.
    EXPECT_EQ (juce::Rectangle<int> (55, 0, 101, 20), scene.panel.getBounds());

    // Halfway: three quarters of the way.
    f.tickAfter (50);
    // The edges are exactly 75 and 175 here, so there is nothing to round and the width is 100
    // again.
    EXPECT_EQ (juce::Rectangle<int> (75, 0, 100, 20), scene.panel.getBounds());

    // Brings the elapsed time to 299 of 300 ms, so the task must still be there; the next
    // millisecond ends it.
    f.tickAfter (149);
    EXPECT_TRUE (f.animator.isAnimating (&scene.panel));

    f.tickAfter (1);
    EXPECT_EQ (juce::Rectangle<int> (100, 0, 100, 20), scene.panel.getBounds());
    EXPECT_FALSE (f.animator.isAnimating (&scene.panel));
    EXPECT_FALSE (f.animator.isTimerRunning());
    EXPECT_EQ (2, f.deliveredChanges());
}

TEST (EaseComponentAnimator, LeftAndTopAreCutTowardsZeroNotDown)
{
    Fixture f;
    Scene scene;

    // Negative positions are needed to tell the two ways of rounding apart: for -55.6, cutting
    // gives -55 and rounding down gives -56.
    f.animator.animateComponent (&scene.panel, { -100, -30, 100, 20 }, 1.0f, 300, false, easeQuadraticOut, 0.5, 0.5);
    f.tickAfter (100);

    // left -55.6 and top -16.7 cut to -55 and -16; right 44.4 and bottom 3.3 rounded up to 45 and 4.
    EXPECT_EQ (juce::Rectangle<int>::leftTopRightBottom (-55, -16, 45, 4), scene.panel.getBounds());
}

TEST (EaseComponentAnimator, AnimatingToTheCurrentStateFinishesAtTheFirstTick)
{
    Fixture f;
    Scene scene;

    // The call still registers a task, even with nothing to change. The first tick finds the panel
    // at its destination and ends it, long before the 300 ms are over.
    f.animator.animateComponent (&scene.panel, scene.panel.getBounds(), 1.0f, 300, false, easeBackOut, 0.5, 0.5);
    EXPECT_TRUE (f.animator.isAnimating (&scene.panel));

    f.tickAfter (10);
    EXPECT_FALSE (f.animator.isAnimating (&scene.panel));
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 100, 20), scene.panel.getBounds());
}

TEST (EaseComponentAnimator, NoDurationArrivesAtTheNextTick)
{
    Fixture f;
    Scene scene;

    f.animator.animateComponent (&scene.panel, { 10, 10, 50, 50 }, 0.5f, 0, false, easeBackIn, 0.5, 0.5);
    // Ten milliseconds are already past a duration of 0, so one tick applies the final bounds and
    // alpha and drops the task.
    f.tickAfter (10);

    EXPECT_FALSE (f.animator.isAnimating (&scene.panel));
    EXPECT_EQ (juce::Rectangle<int> (10, 10, 50, 50), scene.panel.getBounds());
    EXPECT_NEAR (0.5, scene.panel.getAlpha(), alphaStep);
}

TEST (EaseComponentAnimator, RestartKeepsOneTaskContinuesFromWhereItIsAndTakesTheNewDuration)
{
    Fixture f;
    Scene scene;

    f.animator.animateComponent (&scene.panel, { 100, 0, 100, 20 }, 1.0f, 300, false, easeQuadraticOut, 0.5, 0.5);
    f.tickAfter (150);
    ASSERT_EQ (75, scene.panel.getX());

    // Asks for a new destination while the first move is under way. The existing task must be
    // reused, since two tasks for one panel would pull it both ways.
    f.animator.animateComponent (&scene.panel, { 0, 0, 100, 20 }, 1.0f, 200, false, easeQuadraticOut, 0.5, 0.5);
    EXPECT_EQ (1, f.animator.getNumAnimations());
    EXPECT_EQ (75, scene.panel.getX());          // no jump

    f.tickAfter (100);                           // halfway of 200 ms: three quarters from 75 back to 0
    // A quarter of 75 is left, 18.75: left is cut to 18 and right, at 118.75, is rounded up to
    // 119.
    EXPECT_EQ (juce::Rectangle<int>::leftTopRightBottom (18, 0, 119, 20), scene.panel.getBounds());

    // Ends after 200 ms counted from the restart, so both the start time and the duration were
    // replaced.
    f.tickAfter (100);
    EXPECT_FALSE (f.animator.isAnimating (&scene.panel));
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 100, 20), scene.panel.getBounds());
}

TEST (EaseComponentAnimator, DropsTheLayoutPositionerButKeepsTheExpressionText)
{
    Fixture f;
    juce::Component parent;
    parent.setSize (400, 300);
    auto panel = std::make_unique<juce::Component>();
    parent.addAndMakeVisible (*panel);
    // The last two terms are the right and bottom edges: with a parent 400 wide the left edge is
    // 300, the right 400, the top 10 and the bottom 50.
    setLayoutExpression (*panel, "parent.width - 100, 10, left + 100, top + 40");
    ASSERT_NE (nullptr, panel->getPositioner());
    ASSERT_EQ (juce::Rectangle<int> (300, 10, 100, 40), panel->getBounds());

    f.animator.animateComponent (panel.get(), { 0, 10, 100, 40 }, 1.0f, 100, false, easeBackOut, 0.5, 0.5);

    EXPECT_EQ (nullptr, panel->getPositioner());
    EXPECT_EQ (juce::String ("parent.width - 100, 10, left + 100, top + 40"), getLayoutExpression (*panel));

    // The layout no longer fights the motion.
    parent.setSize (500, 300);
    // With the positioner still attached, the wider parent would have moved the panel to 500 - 100
    // = 400.
    EXPECT_EQ (300, panel->getX());
}

TEST (EaseComponentAnimator, FadesAlphaAlongTheCurveInPlace)
{
    Fixture f;
    Scene scene;

    f.animator.animateComponent (&scene.panel, scene.panel.getBounds(), 0.0f, 300, false, easeSineOut, 1.0, 1.0);
    f.tickAfter (150);

    // Halfway through a sine-out fade from 1 to 0, sin (pi / 4) = 0.707 of the way is done,
    // leaving 0.293.
    EXPECT_NEAR (1.0 - std::sin (juce::MathConstants<double>::pi / 4.0), scene.panel.getAlpha(), alphaStep);
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 100, 20), scene.panel.getBounds());

    f.tickAfter (150);
    EXPECT_EQ (0.0f, scene.panel.getAlpha());
    EXPECT_TRUE (scene.panel.isVisible());       // no proxy: visibility stays as it was
}

//==============================================================================
TEST (EaseComponentAnimator, CancelAllMovesToTheDestinationsOrLeavesThemWhereTheyAre)
{
    // Both settings run through the same steps, so the expected values differ by the flag alone.
    for (bool moveToFinal : { true, false })
    {
        Fixture f;
        Scene scene;
        juce::Component other;
        scene.parent.addAndMakeVisible (other);
        other.setBounds (0, 50, 10, 10);

        f.animator.animateComponent (&scene.panel, { 100, 0, 100, 20 }, 1.0f, 300, false, easeQuadraticOut, 0.5, 0.5);
        f.animator.animateComponent (&other, { 0, 150, 10, 10 }, 0.25f, 300, false, easeQuadraticOut, 0.5, 0.5);
        // At half the time three quarters of the way is done: the panel is at 75, the other
        // component at 50 + 75 = 125, and its alpha at 1 - 0.75 * 0.75 = 0.4375.
        f.tickAfter (150);
        // Two animations were started before the first delivery, and their messages were merged
        // into one.
        EXPECT_EQ (1, f.deliveredChanges());

        f.animator.cancelAllAnimations (moveToFinal);

        EXPECT_EQ (0, f.animator.getNumAnimations());
        EXPECT_EQ (2, f.deliveredChanges());
        EXPECT_EQ (moveToFinal ? 100 : 75, scene.panel.getX()) << moveToFinal;
        EXPECT_EQ (moveToFinal ? 150 : 125, other.getY()) << moveToFinal;
        EXPECT_NEAR (moveToFinal ? 0.25 : 0.4375, other.getAlpha(), alphaStep) << moveToFinal;

        // A tick after the cancellation must change nothing, which shows that no task is left
        // behind to move the panel.
        f.tickAfter (10);
        EXPECT_EQ (moveToFinal ? 100 : 75, scene.panel.getX());
    }
}

TEST (EaseComponentAnimator, CancelOneLeavesTheOthersRunning)
{
    for (bool moveToFinal : { true, false })
    {
        Fixture f;
        Scene scene;
        juce::Component other;
        scene.parent.addAndMakeVisible (other);
        other.setBounds (0, 50, 10, 10);

        f.animator.animateComponent (&scene.panel, { 100, 0, 100, 20 }, 1.0f, 300, false, easeQuadraticOut, 0.5, 0.5);
        f.animator.animateComponent (&other, { 0, 150, 10, 10 }, 1.0f, 300, false, easeQuadraticOut, 0.5, 0.5);
        f.tickAfter (150);
        EXPECT_EQ (1, f.deliveredChanges());

        f.animator.cancelAnimation (&scene.panel, moveToFinal);
        // Ending one animation is announced even though another is still running.
        EXPECT_EQ (2, f.deliveredChanges());
        EXPECT_FALSE (f.animator.isAnimating (&scene.panel));
        EXPECT_TRUE (f.animator.isAnimating (&other));
        EXPECT_EQ (moveToFinal ? 100 : 75, scene.panel.getX());

        // Not animated, or null: nothing happens and nothing is announced.
        juce::Component idle;
        f.animator.cancelAnimation (&idle, true);
        f.animator.cancelAnimation (nullptr, true);
        EXPECT_EQ (2, f.deliveredChanges());
        EXPECT_EQ (1, f.animator.getNumAnimations());
    }
}

TEST (EaseComponentAnimator, NullComponentsAreIgnored)
{
    Fixture f;

    // A proxy is asked for as well, so the null has to be noticed before anything is read from the
    // component.
    f.animator.animateComponent (nullptr, { 0, 0, 10, 10 }, 1.0f, 100, true, 0, 1.0, 1.0);
    f.animator.fadeIn (nullptr, 100);
    f.animator.fadeOut (nullptr, 100);

    EXPECT_EQ (0, f.animator.getNumAnimations());
    EXPECT_FALSE (f.animator.isAnimating (nullptr));
    EXPECT_FALSE (f.animator.isTimerRunning());
}

TEST (EaseComponentAnimator, DeletedComponentsTaskEndsAtTheNextTick)
{
    Fixture f;
    juce::Component parent;
    auto* panel = new juce::Component();
    parent.addAndMakeVisible (panel);
    panel->setBounds (0, 0, 100, 20);

    f.animator.animateComponent (panel, { 100, 0, 100, 20 }, 1.0f, 300, false, easeBackOut, 0.5, 0.5);
    f.tickAfter (50);
    // The parent does not own the panel, so it is deleted by hand, in the middle of the move.
    delete panel;

    // The panel's address can no longer be used, so the question is asked with null. The orphaned
    // task now points to nothing and must not be taken for a match.
    EXPECT_FALSE (f.animator.isAnimating (nullptr));
    f.tickAfter (10);
    EXPECT_EQ (0, f.animator.getNumAnimations());
}

//==============================================================================
TEST (EaseComponentAnimator, FadeInLeavesAVisibleOpaqueComponentAlone)
{
    Fixture f;
    Scene scene;

    // The panel is already visible at alpha 1, so no task is made and the fade does not start over
    // from 0.
    f.animator.fadeIn (&scene.panel, 300);

    EXPECT_FALSE (f.animator.isAnimating (&scene.panel));
    EXPECT_EQ (1.0f, scene.panel.getAlpha());
}

TEST (EaseComponentAnimator, FadeInStartsFromZeroAlphaAndShowsTheComponent)
{
    for (bool startVisible : { true, false })
    {
        Fixture f;
        Scene scene;
        // A half-transparent panel and a hidden one have to behave alike: the fade starts at 0,
        // not at the 0.5 the panel had.
        scene.panel.setVisible (startVisible);
        scene.panel.setAlpha (0.5f);

        f.animator.fadeIn (&scene.panel, 300);

        EXPECT_EQ (0.0f, scene.panel.getAlpha());
        EXPECT_TRUE (scene.panel.isVisible());
        EXPECT_TRUE (f.animator.isAnimating (&scene.panel));
        EXPECT_EQ (1, scene.parent.getNumChildComponents());     // in place, no proxy

        f.tickAfter (150);
        // The fade-in follows a sine-in curve: 1 - cos (pi / 4) = 0.293 at half the time.
        EXPECT_NEAR (1.0 - std::cos (juce::MathConstants<double>::pi / 4.0), scene.panel.getAlpha(), alphaStep);

        f.tickAfter (150);
        EXPECT_EQ (1.0f, scene.panel.getAlpha());
        EXPECT_FALSE (f.animator.isAnimating (&scene.panel));
    }
}

TEST (EaseComponentAnimator, FadeInKeepsTheDestinationOfAMoveInProgress)
{
    Fixture f;
    Scene scene;
    // The alpha has to be below 1, because fadeIn leaves a visible, opaque component alone and
    // would not touch the move.
    scene.panel.setAlpha (0.5f);

    f.animator.animateComponent (&scene.panel, { 100, 0, 100, 20 }, 0.5f, 300, false, easeQuadraticOut, 0.5, 0.5);
    f.tickAfter (150);
    // Takes over the running task with a new duration of 100 ms. The bounds it heads for must
    // remain those of the move, x = 100, and not the 75 reached so far.
    f.animator.fadeIn (&scene.panel, 100);
    f.tickAfter (100);

    EXPECT_EQ (juce::Rectangle<int> (100, 0, 100, 20), scene.panel.getBounds());
    EXPECT_EQ (1.0f, scene.panel.getAlpha());
}

TEST (EaseComponentAnimator, FadeOutOfAComponentNotShowingJustHidesIt)
{
    Fixture f;
    Scene scene;     // not on the desktop, so not showing

    f.animator.fadeOut (&scene.panel, 300);

    EXPECT_FALSE (scene.panel.isVisible());
    EXPECT_FALSE (f.animator.isAnimating (&scene.panel));
    // The panel is still the parent's only child, so no proxy was added.
    EXPECT_EQ (1, scene.parent.getNumChildComponents());
}

//==============================================================================
// Proxies need a component that is showing, so these run in a window on the (virtual) desktop.
namespace
{
    // A window holding an SxComponent panel and a child, all showing. The panel is the parent of
    // the animated child, so proxies are looked for among its children.
    struct DesktopScene
    {
        DesktopScene()
        {
            window.setBounds (50, 50, 400, 300);
            window.setOpaque (true);
            window.addToDesktop (0);
            window.setVisible (true);
            window.addAndMakeVisible (panel);
            panel->setBounds (10, 10, 200, 150);
            panel->addAndMakeVisible (child);
            child->setBounds (20, 20, 100, 40);

            // A window may need messages to be handled before it counts as showing. The wait is
            // limited to 3 seconds, so where no window appears the test's ASSERT fails instead of
            // hanging.
            const auto end = juce::Time::getMillisecondCounter() + 3000;

            while (! child->isShowing() && juce::Time::getMillisecondCounter() < end)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }

        ~DesktopScene()
        {
            // Gives null if the test has already deleted the panel, and deleting null does
            // nothing. The panel deletes its own children, so the child must not be deleted here
            // as well.
            delete panel.getComponent();
        }

        juce::Component window;
        juce::Component::SafePointer<SxComponent> panel { new SxComponent ("panel") };
        juce::Component::SafePointer<juce::Component> child { new juce::Component() };
    };

    // Finds the proxy by its type among the direct children and returns null when there is none.
    // Its result goes stale once the animation ends or is restarted.
    EaseComponentAnimatorAnimationTask::ProxyComponent* findProxy (juce::Component& parent)
    {
        for (auto* c : parent.getChildren())
            if (auto* proxy = dynamic_cast<EaseComponentAnimatorAnimationTask::ProxyComponent*> (c))
                return proxy;

        return nullptr;
    }
}

TEST (EaseComponentAnimatorOnDesktop, FadeOutHidesAtOnceAndFadesAProxy)
{
    Fixture f;
    DesktopScene scene;
    ASSERT_TRUE (scene.child->isShowing());

    f.animator.fadeOut (scene.child, 300);

    EXPECT_FALSE (scene.child->isVisible());
    auto* proxy = findProxy (*scene.panel);
    ASSERT_NE (nullptr, proxy);
    EXPECT_TRUE (proxy->isVisible());
    EXPECT_EQ (scene.child->getBounds(), proxy->getBounds());
    // Both start as true, so the check passes only if the call has really written false to them.
    bool clicks = true, childClicks = true;
    proxy->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
    // A lower index is further back, so the proxy sits behind the hidden child in the panel.
    EXPECT_LT (scene.panel->getIndexOfChildComponent (proxy), scene.panel->getIndexOfChildComponent (scene.child));

    f.tickAfter (150);
    // The proxy carries the fade, while the real child keeps alpha 1 until the end, when it is
    // given the final 0.
    EXPECT_NEAR (1.0 - std::sin (juce::MathConstants<double>::pi / 4.0), proxy->getAlpha(), alphaStep);
    EXPECT_EQ (1.0f, scene.child->getAlpha());

    f.tickAfter (150);
    EXPECT_EQ (nullptr, findProxy (*scene.panel));
    EXPECT_FALSE (scene.child->isVisible());
    EXPECT_EQ (0.0f, scene.child->getAlpha());
}

TEST (EaseComponentAnimatorOnDesktop, ProxiedMoveShowsTheComponentAgainAtTheEnd)
{
    Fixture f;
    DesktopScene scene;

    f.animator.animateComponent (scene.child, { 50, 60, 100, 40 }, 1.0f, 200, true, easeBackOut, 0.5, 0.5);
    auto* proxy = findProxy (*scene.panel);
    ASSERT_NE (nullptr, proxy);
    EXPECT_FALSE (scene.child->isVisible());

    f.tickAfter (100);
    // Tested for having left the start, not for an exact place. The real child below must not have
    // moved at all.
    EXPECT_NE (juce::Rectangle<int> (20, 20, 100, 40), proxy->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (20, 20, 100, 40), scene.child->getBounds());   // the real one waits

    // Restarting with a proxy starts over from the real component's bounds, with a fresh proxy.
    f.animator.animateComponent (scene.child, { 50, 60, 100, 40 }, 1.0f, 200, true, easeBackOut, 0.5, 0.5);
    EXPECT_EQ (1, f.animator.getNumAnimations());
    // The earlier pointer belongs to the proxy that the restart replaced, so it has to be looked
    // up again.
    proxy = findProxy (*scene.panel);
    ASSERT_NE (nullptr, proxy);
    EXPECT_EQ (juce::Rectangle<int> (20, 20, 100, 40), proxy->getBounds());

    // The full 200 ms from the restart. At the end the proxy goes, and the real child gets the
    // final bounds and is shown again.
    f.tickAfter (200);
    EXPECT_EQ (nullptr, findProxy (*scene.panel));
    EXPECT_TRUE (scene.child->isVisible());
    EXPECT_EQ (juce::Rectangle<int> (50, 60, 100, 40), scene.child->getBounds());
}

TEST (EaseComponentAnimatorOnDesktop, DeletingAPanelWhileAChildFadesOutFreesTheProxyOnce)
{
    // The proxy lives in the panel, which deletes all its children; the task must not delete it again.
    Fixture f;
    DesktopScene scene;

    f.animator.fadeOut (scene.child, 300);
    ASSERT_NE (nullptr, findProxy (*scene.panel));

    f.tickAfter (100);
    // Takes the child and its proxy along, so the task loses both at once.
    delete scene.panel.getComponent();
    EXPECT_EQ (nullptr, scene.child.getComponent());

    f.tickAfter (10);                            // the task finds nothing left and ends
    EXPECT_EQ (0, f.animator.getNumAnimations());

    // Also when the animator itself goes first.
    auto animator = std::make_unique<EaseComponentAnimator>();
    auto* panel = new SxComponent ("second");
    scene.window.addAndMakeVisible (panel);
    panel->setBounds (0, 0, 100, 100);
    auto* child = new juce::Component();
    panel->addAndMakeVisible (child);
    child->setBounds (0, 0, 50, 50);
    // Without this condition the fade-out would hide the child without a proxy, and the rest of
    // the test would prove nothing.
    ASSERT_TRUE (child->isShowing());

    animator->fadeOut (child, 300);
    // No tick runs between this and the reset, so the animator's destructor is the first to meet
    // the task whose proxy is already gone.
    delete panel;
    animator.reset();
}

TEST (EaseComponentAnimatorOnDesktop, DestroyingTheAnimatorMidMoveDeletesProxiesAndLeavesComponentsHidden)
{
    DesktopScene scene;
    auto animator = std::make_unique<EaseComponentAnimator>();

    animator->animateComponent (scene.child, { 50, 60, 100, 40 }, 1.0f, 300, true, easeBackOut, 0.5, 0.5);
    ASSERT_NE (nullptr, findProxy (*scene.panel));

    // The destructor does not finish the move: the child keeps its starting bounds and stays
    // hidden, as the proxied start left it.
    animator.reset();

    EXPECT_EQ (nullptr, findProxy (*scene.panel));
    EXPECT_FALSE (scene.child->isVisible());
    EXPECT_EQ (juce::Rectangle<int> (20, 20, 100, 40), scene.child->getBounds());
}

TEST (EaseComponentAnimatorOnDesktop, ProxyForADesktopWindowIsADesktopWindowThatIgnoresKeys)
{
    Fixture f;
    DesktopScene scene;
    juce::Component floating;
    floating.setBounds (500, 100, 120, 80);
    floating.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    floating.setVisible (true);

    const auto end = juce::Time::getMillisecondCounter() + 3000;
    while (! floating.isShowing() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    ASSERT_TRUE (floating.isShowing());
    f.animator.fadeOut (&floating, 300);

    juce::Component* proxy = nullptr;
    // The proxy of a desktop window has no parent to search, so it is looked for among the
    // desktop's own components.
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* c = dynamic_cast<EaseComponentAnimatorAnimationTask::ProxyComponent*> (juce::Desktop::getInstance().getComponent (i)))
            proxy = c;

    ASSERT_NE (nullptr, proxy);
    ASSERT_NE (nullptr, proxy->getPeer());
    // The proxy's window ignores keys and also has the temporary style that the original was added
    // with.
    EXPECT_NE (0, proxy->getPeer()->getStyleFlags() & juce::ComponentPeer::windowIgnoresKeyPresses);
    EXPECT_NE (0, proxy->getPeer()->getStyleFlags() & juce::ComponentPeer::windowIsTemporary);

    // Ends the task while the floating component still exists.
    f.animator.cancelAllAnimations (false);
}

//==============================================================================
namespace
{
    using LinkedFixture = AnimatorOnFakeClock<EaseComponentAnimatorLinkedBottomToTopComponent>;

    // The column starts just outside the right edge, at 600 in a parent 600 wide, and its bottom,
    // 30 + 370, meets the browser's top at 400. The browser is held by a unique_ptr so that a test
    // can delete it in the middle of a move.
    struct ColumnScene
    {
        ColumnScene()
        {
            parent.setSize (600, 600);
            parent.addAndMakeVisible (column);
            parent.addAndMakeVisible (*browser);
            column.setBounds (600, 30, 256, 370);
            browser->setBounds (344, 400, 256, 200);
        }

        juce::Component parent;
        juce::Component column;
        std::unique_ptr<juce::Component> browser = std::make_unique<juce::Component>();
    };
}

TEST (EaseComponentAnimatorLinked, BottomEdgeRidesOnTheLinkedComponentsTop)
{
    LinkedFixture f;
    ColumnScene scene;

    f.animator.animateComponentLinked (&scene.column, { 344, 30, 256, 370 }, 1.0f, 300, false, easeBackOut, 0.5, 0.5,
                                       scene.browser.get());

    // Stops at 290 of the 300 ms, so the animation is still running in each pass.
    for (int tick = 1; tick <= 29; ++tick)
    {
        // The browser moves before the tick, because the tick reads its top at that moment. A
        // bottom edge worked out at the start would be 3 pixels off after the first pass.
        scene.browser->setTopLeftPosition (344, 400 + tick * 3);   // the browser moves as well
        f.tickAfter (10);

        ASSERT_TRUE (f.animator.isAnimating (&scene.column)) << tick;
        EXPECT_EQ (scene.browser->getY(), scene.column.getBottom()) << tick;
        EXPECT_EQ (30, scene.column.getY()) << tick;
    }

    // Left and right are both cut towards zero.
    const auto expectedLeft = computeEasedValue (easeBackOut, 290.0f, 600.0f, -256.0f, 300.0f);
    // The arguments are the curve, the elapsed time, the start, the change and the duration. The
    // right edge goes from 856 to 600, the same change of -256 as the left.
    const auto expectedRight = computeEasedValue (easeBackOut, 290.0f, 856.0f, -256.0f, 300.0f);
    EXPECT_EQ ((int) expectedLeft, scene.column.getX());
    EXPECT_EQ ((int) expectedRight, scene.column.getRight());

    scene.browser->setTopLeftPosition (344, 500);
    f.tickAfter (10);
    EXPECT_FALSE (f.animator.isAnimating (&scene.column));
    // The last tick follows the link too: the bottom is the browser's 500, which makes the height
    // 470 instead of the 370 asked for.
    EXPECT_EQ (juce::Rectangle<int> (344, 30, 256, 470), scene.column.getBounds());
}

TEST (EaseComponentAnimatorLinked, KeepsTheLayoutPositionerInPlace)
{
    LinkedFixture f;
    ColumnScene scene;
    setLayoutExpression (scene.column, "parent.width, 30, left + 256, 400");
    ASSERT_NE (nullptr, scene.column.getPositioner());

    f.animator.animateComponentLinked (&scene.column, { 344, 30, 256, 370 }, 1.0f, 300, false, easeBackOut, 0.5, 0.5,
                                       scene.browser.get());
    // Unlike the plain animator, the linked one leaves the positioner attached.
    EXPECT_NE (nullptr, scene.column.getPositioner());
}

TEST (EaseComponentAnimatorLinked, RestartReusesTheTaskAndItsLink)
{
    LinkedFixture f;
    ColumnScene scene;

    f.animator.animateComponentLinked (&scene.column, { 344, 30, 256, 370 }, 1.0f, 300, false, easeBackOut, 0.5, 0.5,
                                       scene.browser.get());
    f.tickAfter (100);

    // A plain request for the same component keeps the linked task, with its link.
    f.animator.animateComponent (&scene.column, { 600, 30, 256, 370 }, 1.0f, 300, false, easeBackIn, 0.5, 0.5);
    EXPECT_EQ (1, f.animator.getNumAnimations());

    scene.browser->setTopLeftPosition (344, 420);
    f.tickAfter (100);
    // The new request names a bottom of 400, so 420 can only come from the link of the first one.
    EXPECT_EQ (420, scene.column.getBottom());
}

TEST (EaseComponentAnimatorLinked, LinkedComponentDeletedMidMoveEasesTheBottomToTheDestination)
{
    LinkedFixture f;
    ColumnScene scene;

    // The destination's bottom is 330 and the browser's top is 400, so the two ways of placing the
    // bottom edge can be told apart.
    f.animator.animateComponentLinked (&scene.column, { 344, 30, 256, 300 }, 1.0f, 300, false, easeQuadraticOut, 0.5,
                                       0.5, scene.browser.get());
    f.tickAfter (100);
    EXPECT_EQ (400, scene.column.getBottom());

    scene.browser->setTopLeftPosition (344, 460);
    f.tickAfter (50);
    // The bottom follows the browser down to 460, although the easing would be taking it up
    // towards 330.
    EXPECT_EQ (460, scene.column.getBottom());

    scene.browser.reset();                       // under ASan, reading it now would fail

    // Back to a plain task: the bottom eases from where it started (400) towards the destination's (330),
    // rounded up: 400 - 70 * 8 / 9 = 337.8.
    f.tickAfter (50);
    // At 200 of 300 ms a quadratic-out curve has done 1 - 1/9 = 8/9 of the way. The easing counts
    // from the original start, so the 460 reached through the link plays no part.
    EXPECT_EQ (338, scene.column.getBottom());

    f.tickAfter (100);
    EXPECT_FALSE (f.animator.isAnimating (&scene.column));
    EXPECT_EQ (juce::Rectangle<int> (344, 30, 256, 300), scene.column.getBounds());
}

TEST (EaseComponentAnimatorLinked, LinkedComponentDeletedBeforeTheEndUsesTheDestinationHeight)
{
    // The final bounds can be applied by cancelling with a move to the end or by a tick past the
    // duration, and both have to cope with the lost link.
    for (bool cancel : { true, false })
    {
        LinkedFixture f;
        ColumnScene scene;

        // The requested height of 200 puts the bottom at 230, well away from the browser's 400, so
        // a leftover of the link would be seen.
        f.animator.animateComponentLinked (&scene.column, { 344, 30, 256, 200 }, 1.0f, 300, false, easeQuadraticOut,
                                           0.5, 0.5, scene.browser.get());
        f.tickAfter (100);
        scene.browser.reset();

        if (cancel)
            f.animator.cancelAllAnimations (true);
        else
            f.tickAfter (300);

        EXPECT_EQ (juce::Rectangle<int> (344, 30, 256, 200), scene.column.getBounds()) << cancel;
    }
}
