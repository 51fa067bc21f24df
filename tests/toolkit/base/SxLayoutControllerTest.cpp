/*
 * Exercises the engine that stacks rows: where each row lands, how the list is edited, who owns a
 * row at each stage, and how rows glide into gaps left by hidden ones. Adding a control only lists
 * it; layoutControls makes it a child, which the engine then deletes at its end, and also detaches
 * children no longer listed. Most expected positions follow one sum: the top margin, then each
 * row's height with the spacing between rows. A glide runs in steps, with animateRows starting a
 * delay timer whose callback starts the animations and a second timer. Tests call these callbacks
 * by hand on a fake clock, except the last, which waits for the real ones.
 */
#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/base/SxEasing.h"
#include "toolkit/base/SxLayoutController.h"
#include "toolkit/base/SxLayoutControllerCombinedComponent.h"
#include "toolkit/controls/SxSlider.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

#include <new>

namespace
{
    // A row the test owns; its deletion is counted so ownership can be checked.
    struct Row : public juce::Component
    {
        // The deletion counter is written from the destructor and has to outlive the row.
        explicit Row (int height, int* deletions = nullptr, const juce::String& name = {})
            : juce::Component (name), deleted (deletions)
        {
            setSize (50, height);
        }

        ~Row() override
        {
            if (deleted != nullptr)
                ++*deleted;
        }

        int* deleted;
    };

    /** A 300 px wide engine with topMargin 10 and rowSpacing 10, whose animator runs on the test's clock. */
    struct Engine
    {
        // The clock lambda holds this fixture's address, so an Engine must stay where it was
        // built.
        Engine()
        {
            engine->setSize (300, 400);
            engine->topMargin = 10;
            engine->getAnimator().setClock ([this] { return now; });
        }

        // This body runs before the members are destroyed, so the engine is still alive and a
        // row's parent tells who deletes it. A row with a parent is left to that parent; deleting
        // it here as well would free it twice.
        ~Engine()
        {
            // Rows the engine does not own (never laid out, or detached) go first.
            for (auto* r : unowned)
                if (r->getParentComponent() == nullptr)
                    delete r;
        }

        /** A row listed (not yet laid out) that the fixture deletes unless the engine took it. */
        Row* add (int height)
        {
            auto* r = new Row (height);
            unowned.add (r);
            engine->addControl (r);
            return r;
        }

        // Moves the clock first, as the animator reads it inside the callback. This drives the
        // animations only; the engine's own glide timers are called separately.
        void tickAfter (int milliseconds)
        {
            now += (juce::uint32) milliseconds;
            engine->getAnimator().timerCallback();
        }

        // Declared before engine so that it is destroyed later, since the engine's animator reads
        // it through the clock.
        juce::uint32 now = 1000;
        juce::Array<Row*> unowned;
        std::unique_ptr<SxLayoutController> engine = std::make_unique<SxLayoutController> (10);
    };

    juce::Array<int> topsOf (const juce::Array<Row*>& rows)
    {
        juce::Array<int> tops;

        for (auto* r : rows)
            tops.add (r->getY());

        return tops;
    }
}

//==============================================================================
TEST (SxLayoutController, StacksRowsBelowTheMarginWithSpacingBetweenThem)
{
    Engine e;
    const juce::Array<Row*> rows { e.add (30), e.add (45), e.add (20) };

    // 10 + 30 + 10 + 45 + 10 + 20 = 125.
    e.engine->measureContentHeight (true);
    EXPECT_EQ (125, e.engine->contentHeight);
    EXPECT_EQ (0, e.engine->getNumChildComponents());   // measuring moves and adopts nothing

    e.engine->layoutControls();
    // The second top is 10 + 30 + 10 = 50 and the third 50 + 45 + 10 = 105. The last row ends at
    // 105 + 20 = 125, the same as the measure.
    EXPECT_EQ (juce::Array<int> ({ 10, 50, 105 }), topsOf (rows));
    EXPECT_EQ (125, e.engine->contentHeight);            // no spacing after the last row

    for (auto* r : rows)
    {
        EXPECT_EQ (e.engine.get(), r->getParentComponent());
        EXPECT_EQ (0, r->getX());
        EXPECT_EQ (300, r->getWidth());
    }

    // Rows follow the engine's width.
    e.engine->setSize (280, 400);
    EXPECT_EQ (280, rows[1]->getWidth());
    EXPECT_EQ (50, rows[1]->getY());
}

TEST (SxLayoutController, AnEmptyListMeasuresTheTopMargin)
{
    Engine e;
    // A stale value is planted so that the check fails if an empty list returns early without
    // writing the height.
    e.engine->contentHeight = 99;
    e.engine->measureContentHeight (true);
    EXPECT_EQ (10, e.engine->contentHeight);

    e.engine->contentHeight = 99;
    e.engine->layoutControls();
    EXPECT_EQ (10, e.engine->contentHeight);
}

TEST (SxLayoutController, NegativeSpacingOverlapsRows)
{
    Engine e;
    e.engine->rowSpacing = -10;
    e.engine->topMargin = 3;
    const juce::Array<Row*> rows { e.add (30), e.add (40) };

    e.engine->layoutControls();
    // 3 + 30 - 10 = 23, and the second row ends at 23 + 40 = 63.
    EXPECT_EQ (juce::Array<int> ({ 3, 23 }), topsOf (rows));
    EXPECT_EQ (63, e.engine->contentHeight);
}

TEST (SxLayoutController, ExtraSpaceAboveAndBelowARowButNotBelowTheLast)
{
    Engine e;
    const juce::Array<Row*> rows { e.add (30), e.add (45), e.add (20) };
    e.engine->setSpaceAbove (rows[1], 3);
    e.engine->setSpaceAbove (rows[1], 8);     // replaces
    e.engine->setSpaceBelow (rows[1], 4);
    e.engine->setSpaceBelow (rows[2], 7);     // after the last row: not counted

    e.engine->layoutControls();
    // Space above and below is added to the normal spacing: 10 + 30 + 10 + 8 = 58, then 58 + 45 +
    // 4 + 10 = 117. The end is 117 + 20 = 137, without the 7 below the last row.
    EXPECT_EQ (juce::Array<int> ({ 10, 58, 117 }), topsOf (rows));
    EXPECT_EQ (137, e.engine->contentHeight);

    e.engine->measureContentHeight (true);
    EXPECT_EQ (137, e.engine->contentHeight);
}

TEST (SxLayoutController, AFadedRowTakesNoSpaceInTheLayoutButCountsInTheMeasure)
{
    Engine e;
    const juce::Array<Row*> rows { e.add (30), e.add (45), e.add (20) };
    // Zero alpha leaves the row listed and visible in JUCE's sense, so only a check of the alpha
    // itself can skip it.
    rows[1]->setAlpha (0.0f);

    e.engine->layoutControls();
    // The faded row is still placed at 50 but adds neither height nor spacing, so the next row
    // lands on the same top. The content ends at 50 + 20 = 70.
    EXPECT_EQ (juce::Array<int> ({ 10, 50, 50 }), topsOf (rows));
    EXPECT_EQ (70, e.engine->contentHeight);

    e.engine->measureContentHeight (true);
    EXPECT_EQ (125, e.engine->contentHeight);
}

TEST (SxLayoutController, AZeroHeightRowGetsTheDefaultHeight)
{
    Engine e;
    const juce::Array<Row*> rows { e.add (0), e.add (20) };

    e.engine->layoutControls();
    EXPECT_EQ (45, rows[0]->getHeight());
    // 10 + 45 + 10 = 65: the default height is in place before the next row's top is worked out.
    EXPECT_EQ (65, rows[1]->getY());
}

TEST (SxLayoutController, ABoundsTemplateKeepsLeftWidthAndHeightAndTakesTheRowTop)
{
    Engine e;
    e.add (30);
    auto* templated = new Row (10);
    // Handed to the fixture as well, so the row is still deleted if it never becomes a child of
    // the engine.
    e.unowned.add (templated);
    setLayoutExpression (*templated, "10, 0, left + 200, top + 30");
    e.engine->addControl (templated, true);

    e.engine->layoutControls();
    // The expression gives left 10, width 200 and height 30. Its top of 0 gives way to the row
    // top, 10 + 30 + 10 = 50, and the height of 30 counts in the content: 50 + 30 = 80.
    EXPECT_EQ (juce::Rectangle<int> (10, 50, 200, 30), templated->getBounds());
    EXPECT_EQ (80, e.engine->contentHeight);

    // The template stays a template at the next layout.
    e.engine->setSpaceAbove (templated, 5);
    e.engine->layoutControls();
    EXPECT_EQ (juce::Rectangle<int> (10, 55, 200, 30), templated->getBounds());

    // Without the flag the same control spans the row.
    auto* plain = new Row (10);
    e.unowned.add (plain);
    setLayoutExpression (*plain, "10, 0, left + 200, top + 30");
    e.engine->addControl (plain, false);
    e.engine->layoutControls();
    // The row above ends at 55 + 30 = 85, and 10 spacing gives 95. Left and width now come from
    // the engine, but the height is the expression's 30 and not the 10 the row was built with.
    EXPECT_EQ (juce::Rectangle<int> (0, 95, 300, 30), plain->getBounds());
}

TEST (SxLayoutController, ATemplateNotOfFourPartsLeavesTheControlAtTheRowTopWithItsSize)
{
    Engine e;
    e.add (30);

    // A stored three-part expression, already applied elsewhere and then dropped.
    juce::Component elsewhere;
    auto* odd = new Row (10);
    e.unowned.add (odd);
    elsewhere.addAndMakeVisible (odd);
    setLayoutExpression (*odd, "10, 0, left + 200");
    odd->setPositioner (nullptr);
    // Odd values, so that the check shows which of them are replaced: x and y become 0 and the row
    // top 50, while 120 x 25 stays.
    odd->setBounds (7, 3, 120, 25);
    e.engine->addControl (odd, true);

    e.engine->layoutControls();
    EXPECT_EQ (juce::Rectangle<int> (0, 50, 120, 25), odd->getBounds());
}

TEST (SxLayoutController, InsertingPlacesRelativeToTheFirstOccurrence)
{
    struct Case { int existingIndex; int expectedIndex; };
    const Case cases[] = {
        { 0, 0 },
        { 1, 0 },   // before the second row is the top
        { 2, 2 },
        { 3, 3 },
        { -1, 4 },  // not listed: appended
    };

    for (const auto& c : cases)
    {
        Engine e;
        const juce::Array<Row*> rows { e.add (10), e.add (10), e.add (10), e.add (10) };
        // Never listed and never laid out, so this stack object stands for an unknown neighbour
        // and the engine keeps no pointer to it.
        Row absent (10);
        auto* inserted = new Row (10);
        e.unowned.add (inserted);

        e.engine->insertControlBefore (inserted, c.existingIndex >= 0 ? rows[c.existingIndex] : &absent);
        EXPECT_EQ (c.expectedIndex, e.engine->controls.indexOf (inserted)) << c.existingIndex;
        EXPECT_EQ (5, e.engine->controls.size());
    }

    Engine e;
    const juce::Array<Row*> rows { e.add (10), e.add (10), e.add (10) };
    e.engine->appendControl (rows[0]);   // listed twice: the first occurrence counts
    Row absent (10);
    Row after (10), atTop (10), appended (10);

    e.engine->insertControlAfter (&after, rows[0]);
    // The list is now first, second, third, first. Index 1 shows that the first match was used;
    // the last one would have given 4.
    EXPECT_EQ (1, e.engine->controls.indexOf (&after));
    e.engine->insertControlAtTop (&atTop);
    EXPECT_EQ (0, e.engine->controls.indexOf (&atTop));
    e.engine->insertControlAfter (&appended, &absent);
    EXPECT_EQ (e.engine->controls.size() - 1, e.engine->controls.indexOf (&appended));

    // The three stack rows are destroyed before the engine, so the list must not hold them at that
    // point.
    e.engine->clearRowSpacing();   // the stack rows must not be adopted by the engine
}

TEST (SxLayoutController, PairsAndTriplesShareARow)
{
    Engine e;
    auto* left = new Row (40);
    auto* right = new Row (30);
    auto* a = new Row (20);
    auto* b = new Row (20);
    auto* c = new Row (20);

    e.engine->topMargin = 0;
    e.engine->addControlPair (left, right);
    e.engine->addControlTriple (a, b, c);
    // Each group is a single entry in the list, so it gets one top and one height like any other
    // row.
    ASSERT_EQ (2, e.engine->controls.size());

    auto* pair = dynamic_cast<SxLayoutControllerCombinedComponent*> (e.engine->controls[0]);
    ASSERT_NE (nullptr, pair);
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 253, 40), pair->getBounds());   // until laid out

    e.engine->layoutControls();
    EXPECT_EQ (300, pair->getWidth());
    // The pair splits 300 px with a gap of 10: (300 - 10) / 2 = 145, so the right one starts at
    // 155. Each keeps its own height, and the pair takes the taller, 40.
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 145, 40), left->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (155, 0, 145, 30), right->getBounds());

    auto* triple = e.engine->controls[1];
    EXPECT_EQ (pair, left->getParentComponent());
    EXPECT_EQ (triple, a->getParentComponent());
    // The positions are relative to the triple's own component. The widths 105 + 95 + 100 fill the
    // 300 px without gaps, and the height becomes 34 whatever the rows were built with.
    EXPECT_EQ (juce::Rectangle<int> (0, 10, 105, 34), a->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (105, 10, 95, 34), b->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (200, 10, 100, 34), c->getBounds());
}

TEST (SxLayoutController, ClearingUnlistsAndTheNextLayoutDetachesWithoutDeleting)
{
    int deletions = 0;   // outlives the engine, whose end deletes the detached row
    Engine e;
    auto* kept = new Row (30, &deletions);
    auto* removed = new Row (30, &deletions);
    e.unowned.addArray (juce::Array<Row*> { kept, removed });
    e.engine->addControl (kept);
    e.engine->addControl (removed);
    e.engine->setSpaceAbove (kept, 20);
    e.engine->layoutControls();

    e.engine->removeControl (removed);
    e.engine->removeControl (removed);       // not listed any more: nothing
    // Unlisting and detaching are separate steps: code that deletes or reuses a removed control
    // has to expect the engine as its parent until then.
    EXPECT_EQ (e.engine.get(), removed->getParentComponent());   // still a child until the next layout
    e.engine->layoutControls();
    EXPECT_EQ (nullptr, removed->getParentComponent());
    // 10 margin plus 20 space above. The removal of the other row leaves this option alone.
    EXPECT_EQ (30, kept->getY());

    e.engine->clearRowSpacing();
    EXPECT_TRUE (e.engine->controls.isEmpty());
    e.engine->layoutControls();
    EXPECT_EQ (0, e.engine->getNumChildComponents());
    EXPECT_EQ (0, deletions);

    // The space was forgotten with the clear; a laid-out control is deleted with the engine.
    e.engine->addControl (kept);
    e.engine->layoutControls();
    EXPECT_EQ (10, kept->getY());
    // The reset below deletes kept, so it must leave the fixture's array first; the fixture's
    // destructor would otherwise ask a deleted row for its parent.
    e.unowned.removeFirstMatchingValue (kept);
    e.engine.reset();
    // Only kept is counted so far. The detached row has no parent and waits for the fixture's
    // destructor.
    EXPECT_EQ (1, deletions);
}

TEST (SxLayoutController, OptionsSurviveRemovalOfALivingControl)
{
    Engine e;
    auto* r = e.add (30);
    e.engine->setSpaceAbove (r, 6);
    // Unlike clearRowSpacing, removing a single control keeps its options while it lives: 10 + 6 =
    // 16 after it is added back.
    e.engine->removeControl (r);
    e.engine->addControl (r);

    e.engine->layoutControls();
    EXPECT_EQ (16, r->getY());
}

TEST (SxLayoutController, ANewControlAtADeletedControlsAddressStartsWithoutItsOptions)
{
    Engine e;
    // Building both rows in the same storage forces the second to have the first one's address,
    // which a heap would give only by chance.
    alignas (Row) unsigned char storage[sizeof (Row)];

    auto* first = new (storage) Row (30);
    setLayoutExpression (*first, "10, 0, left + 200, top + 30");
    e.engine->setSpaceAbove (first, 20);
    e.engine->setSpaceBelow (first, 20);
    e.engine->addControl (first, true);
    e.engine->removeControl (first);
    // This is permitted without a layout in between because the row was never laid out and so has
    // no parent. Placement new needs the destructor called by hand.
    first->~Row();

    auto* second = new (storage) Row (30);
    // The test proves nothing unless both addresses match, so it stops here if they differ.
    ASSERT_EQ (static_cast<void*> (first), static_cast<void*> (second));
    e.engine->addControl (second);
    e.engine->layoutControls();

    // Top 10 instead of 30 and the full width of 300 show that neither the space above nor the
    // template was carried over. Options must therefore end with the control and not be looked up
    // by address alone.
    EXPECT_EQ (juce::Rectangle<int> (0, 10, 300, 30), second->getBounds());
    EXPECT_FALSE (e.engine->usesBoundsTemplate (second));

    // The order matters: unlist, let the layout detach the row, then destroy it. Left as a child,
    // it would be deleted by the engine, although its memory is on the stack.
    e.engine->removeControl (second);
    e.engine->layoutControls();
    second->~Row();
}

TEST (SxLayoutController, FindsSlidersAndControlsByName)
{
    Engine e;
    auto* label = new Row (20, nullptr, "strength");
    auto* slider = new SxSlider ("strength", nullptr);
    e.unowned.add (label);
    e.engine->addControl (label);
    e.engine->addControl (slider);
    e.engine->layoutControls();   // the engine owns both now

    // Both share one name and the label is listed first, so the slider search has to pass over a
    // match of the wrong type. The general search returns that first match.
    EXPECT_EQ (slider, e.engine->findSliderByName ("strength"));
    EXPECT_EQ (label, e.engine->findControlByName ("strength"));
    EXPECT_EQ (nullptr, e.engine->findSliderByName ("other"));
    EXPECT_EQ (nullptr, e.engine->findControlByName ("other"));
}

//==============================================================================
TEST (SxLayoutController, RowsGlideUpOverHiddenRowsAfterADelay)
{
    Engine e;
    const juce::Array<Row*> rows { e.add (30), e.add (45), e.add (20) };
    e.engine->layoutControls();
    rows[1]->setVisible (false);

    e.engine->animateRows (300, true);
    EXPECT_EQ (300, e.engine->animationDuration);
    ASSERT_TRUE (e.engine->isTimerRunning (SxLayoutController::glideTimerId));
    // A 300 ms glide waits 50 ms before it starts; the next test shows that one of 200 ms waits
    // its full 200.
    EXPECT_EQ (50, e.engine->getTimerInterval (SxLayoutController::glideTimerId));

    // The first timer fires once: its callback stops it, starts the row animations and starts the
    // end timer.
    e.engine->timerCallback (SxLayoutController::glideTimerId);
    EXPECT_FALSE (e.engine->isTimerRunning (SxLayoutController::glideTimerId));
    EXPECT_EQ (50, e.engine->getTimerInterval (SxLayoutController::glideEndTimerId));

    const auto* task = e.engine->getAnimator().getTaskFor (rows[2]);
    ASSERT_NE (nullptr, task);
    EXPECT_EQ (300, task->msTotal);
    EXPECT_EQ ((int) easeBackIn, task->easingType);
    // With the hidden row skipped, the third row moves from 105 to 10 + 30 + 10 = 50.
    EXPECT_EQ (juce::Rectangle<int> (0, 50, 300, 20), task->destination);
    EXPECT_EQ (nullptr, e.engine->getAnimator().getTaskFor (rows[1]));   // hidden: left alone
    // 10 + (30 + 10) + (20 + 10) = 80, where layoutControls would give 70.
    EXPECT_EQ (80, e.engine->contentHeight);   // the glide counts spacing after the last row too

    // The full duration in one tick must land on the exact destination. The first row already
    // stood in its place and stays there.
    e.tickAfter (300);
    EXPECT_EQ (juce::Rectangle<int> (0, 50, 300, 20), rows[2]->getBounds());
    EXPECT_EQ (10, rows[0]->getY());

    e.engine->timerCallback (SxLayoutController::glideEndTimerId);
    EXPECT_FALSE (e.engine->isTimerRunning (SxLayoutController::glideEndTimerId));
}

TEST (SxLayoutController, ShortGlidesWaitTheirOwnDurationAndTinyOnesJump)
{
    Engine e;
    const juce::Array<Row*> rows { e.add (30), e.add (45), e.add (20) };
    e.engine->layoutControls();
    rows[1]->setAlpha (0.0f);

    e.engine->animateRows (200, true);
    EXPECT_EQ (200, e.engine->getTimerInterval (SxLayoutController::glideTimerId));

    // Without glide, a pending sequence is cancelled.
    e.engine->animateRows (4, false);
    EXPECT_FALSE (e.engine->isTimerRunning (SxLayoutController::glideTimerId));

    // Called by hand although the timer is stopped. The duration of 4 is too short to animate, so
    // the row goes from 105 to 50 at once and leaves no task.
    e.engine->timerCallback (SxLayoutController::glideTimerId);
    EXPECT_EQ (0, e.engine->getAnimator().getNumAnimations());
    EXPECT_EQ (50, rows[2]->getY());
}

TEST (SxLayoutController, ACombinedRowWithoutVisibleChildrenIsSkippedByTheGlide)
{
    Engine e;
    auto* left = new Row (30);
    auto* right = new Row (30);
    e.engine->addControlPair (left, right);
    auto* below = e.add (20);
    e.engine->layoutControls();
    EXPECT_EQ (50, below->getY());

    // One child is hidden and the other faded, so both ways of being unseen count. The combined
    // component itself stays visible, which means the glide has to look at its children.
    left->setVisible (false);
    right->setAlpha (0.0f);
    e.engine->animateRows (0, true);
    e.engine->timerCallback (SxLayoutController::glideTimerId);
    // With the pair skipped the row moves from 10 + 30 + 10 = 50 up to the margin. The duration of
    // 0 makes it jump, so no clock tick is needed.
    EXPECT_EQ (10, below->getY());
}

//==============================================================================
using SxLayoutControllerOnScreen = ToolkitGuiFixture;

TEST_F (SxLayoutControllerOnScreen, TheGlideRunsOnItsOwnTimers)
{
    auto engine = std::make_unique<SxLayoutController> (10);
    engine->topMargin = 10;
    windowContent().addAndMakeVisible (engine.get());
    engine->setBounds (0, 0, 300, 400);

    auto* top = new Row (30);
    auto* hidden = new Row (45);
    auto* below = new Row (20);

    for (auto* r : { top, hidden, below })
        engine->addControl (r);

    // From here the engine owns the three rows, which nothing else in this test deletes.
    engine->layoutControls();
    hidden->setAlpha (0.0f);

    engine->animateRows (300, true);
    // Covers the 50 ms delay and the 300 ms glide. The second condition makes sure the task has
    // ended, and not just that rounding has reached 50.
    EXPECT_TRUE (pumpUntil ([&] { return below->getY() == 50 && ! engine->getAnimator().isAnimating (below); }, 3000));
    // The end timer is waited for separately, because it must stop by itself once the glide is
    // over.
    EXPECT_TRUE (pumpUntil ([&] { return ! engine->isTimerRunning (SxLayoutController::glideEndTimerId); }, 1000));
}
