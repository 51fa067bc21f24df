/*
 * Exercises a scrolling column of controls: how it sizes its content to the rows, eases that size
 * when rows go away, and passes updates on to its controls. Controls are listed on the page first
 * and take their places at layoutControls or animateLayout, so the tests list, lay out and then
 * measure. Animation tests replace the animator's clock and call its timer by hand, which makes
 * every step exact; the last test uses a real window and message loop instead. In the size checks,
 * the inner component comes out 5 px taller than the rows with their margin and spacing.
 */
#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/base/SxEasing.h"
#include "toolkit/base/SxLayoutComponent.h"
#include "toolkit/base/SxLayoutController.h"
#include "toolkit/controls/SxScroller.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

namespace
{
    // A control that counts its updates and (optionally) its deletion.
    struct CountingControl : public SxComponent
    {
        // The counter behind deletions is written from the destructor, so it has to outlive the
        // control.
        explicit CountingControl (int height, int* deletions = nullptr) : deleted (deletions)
        {
            setSize (50, height);
        }

        ~CountingControl() override
        {
            deleteAllChildren();

            if (deleted != nullptr)
                ++*deleted;
        }

        void update() override      { ++updates; }

        int updates = 0;
        int* deleted;
    };

    /** A 256 x 300 column on the test's clock. */
    struct Column
    {
        // The clock lambda holds this Column's address, so a Column must stay where it was built.
        // The 256 px width is what the expected rectangles in the tests are worked out from.
        explicit Column (bool noSideMargins = false, bool scrolling = true)
            : page (std::make_unique<SxLayoutComponent> (noSideMargins, scrolling))
        {
            page->setSize (256, 300);
            page->getAnimator().setClock ([this] { return now; });
        }

        // Returns a bare pointer for later checks. The control is only listed here; the engine
        // takes ownership when it is laid out.
        CountingControl* add (int height)
        {
            auto* c = new CountingControl (height);
            page->addControl (c);
            return c;
        }

        // Time has to move before the callback, because the animator reads the clock inside it. No
        // message loop is needed, so a test can stop at an exact moment of an animation.
        void tickAfter (int milliseconds)
        {
            now += (juce::uint32) milliseconds;
            page->getAnimator().timerCallback();
        }

        juce::Component& inner() const          { return *page->getInsideComponent(); }
        SxLayoutController& engine() const      { return *page->getLayoutController(); }

        // Declared before page so that it is destroyed after it: the animator's clock reads this
        // value for as long as the page lives.
        juce::uint32 now = 1000;
        std::unique_ptr<SxLayoutComponent> page;
    };
}

//==============================================================================
TEST (SxLayoutComponent, IsBuiltWithAScrollerAroundAnInnerComponentAndTheEngine)
{
    Column column;
    auto* scroller = column.page->getScroller();
    // Stops the test here on null, as the lines below dereference the scroller.
    ASSERT_NE (nullptr, scroller);

    EXPECT_EQ (juce::String ("SxLayoutComponentScroller"), scroller->getName());
    EXPECT_EQ (column.page.get(), scroller->getParentComponent());
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 256, 300), scroller->getBounds());
    EXPECT_EQ (&column.inner(), scroller->getViewedComponent());
    EXPECT_EQ (juce::String ("SxLayoutComponentScrollerInsideComponent"), column.inner().getName());
    EXPECT_EQ (&column.inner(), column.engine().getParentComponent());
    EXPECT_EQ (10, column.engine().topMargin);
    EXPECT_EQ (10, column.engine().rowSpacing);
    EXPECT_FALSE (scroller->horizontal);
    EXPECT_TRUE (scroller->dragScrollEnabled);
    EXPECT_EQ (10, scroller->getScrollBarThickness());
    EXPECT_TRUE (scroller->isVerticalScrollBarShown());
    EXPECT_FALSE (scroller->isHorizontalScrollBarShown());
}

TEST (SxLayoutComponent, SizesTheContentToTheRowsWithAndWithoutSideMargins)
{
    // Expected bounds for a 256 px wide column. With side margins the inner component is 248 wide
    // and the engine sits 5 px in at 235; without them both take the full 256. The height is 205
    // in both cases, so the margins affect the width alone.
    struct Case { bool noSideMargins; juce::Rectangle<int> inner; juce::Rectangle<int> engine; };
    const Case cases[] = {
        { false, { 0, 0, 248, 205 }, { 5, 0, 235, 205 } },
        { true,  { 0, 0, 256, 205 }, { 0, 0, 256, 205 } },
    };

    for (const auto& c : cases)
    {
        Column column (c.noSideMargins);
        column.add (190);                  // 10 + 190: content 200
        column.page->layoutControls();

        EXPECT_EQ (200, column.engine().contentHeight);
        EXPECT_EQ (c.inner, column.inner().getBounds()) << c.noSideMargins;
        EXPECT_EQ (c.engine, column.engine().getBounds()) << c.noSideMargins;

        // The content follows the column's width.
        column.page->setSize (300, 300);
        // The column grew from 256 to 300, so both widths must grow by the same 44 px while the
        // height stays at 205.
        EXPECT_EQ (c.inner.getWidth() + 44, column.inner().getWidth()) << c.noSideMargins;
        EXPECT_EQ (c.engine.getWidth() + 44, column.engine().getWidth()) << c.noSideMargins;
        EXPECT_EQ (205, column.inner().getHeight());
    }
}

TEST (SxLayoutComponent, WithoutScrollingThereAreNoBarsOrDragsAndTheContentStillGrows)
{
    Column column (false, false);
    column.add (400);
    column.add (400);
    column.page->layoutControls();

    auto* scroller = column.page->getScroller();
    EXPECT_FALSE (scroller->isVerticalScrollBarShown());
    EXPECT_FALSE (scroller->isHorizontalScrollBarShown());
    EXPECT_FALSE (scroller->dragScrollEnabled);
    // 10 + 400 + 10 + 400 makes 820, plus 5 below. The content may outgrow the 300 px page even
    // though nothing can scroll to it.
    EXPECT_EQ (825, column.inner().getHeight());
}

TEST (SxLayoutComponent, AnimatingWithoutTimeOrToGrowResizesAtOnce)
{
    Column column;
    auto* first = column.add (100);
    auto* second = column.add (100);
    column.page->layoutControls();
    // 10 + 100 + 10 + 100 + 5 = 225. With one row left, the tests below expect 10 + 100 + 5 = 115.
    EXPECT_EQ (225, column.inner().getHeight());

    // Shrinking without time.
    column.page->removeControl (second);
    column.page->animateLayout (0, true);
    EXPECT_EQ (115, column.inner().getHeight());
    EXPECT_EQ (115, column.engine().getHeight());
    // No task may be left behind, or a later tick would go on changing a size that is already
    // final.
    EXPECT_EQ (0, column.page->getAnimator().getNumAnimations());

    // Growing with time.
    column.page->insertControlAfter (second, first);
    column.page->animateLayout (300, true);
    EXPECT_EQ (225, column.inner().getHeight());
    EXPECT_EQ (0, column.page->getAnimator().getNumAnimations());
}

TEST (SxLayoutComponent, ShrinkingEasesBothToTheNewHeightFirstMovingTheWrongWay)
{
    Column column;
    column.add (100);
    auto* second = column.add (100);
    column.page->layoutControls();
    column.page->removeControl (second);

    column.page->animateLayout (300, true);

    // The cast gives both list entries the same type, juce::Component*, without which the braces
    // would not compile. Inner component and engine each need a task of their own, since neither
    // follows the other's size during the animation.
    for (auto* c : { &column.inner(), (juce::Component*) &column.engine() })
    {
        const auto* task = column.page->getAnimator().getTaskFor (c);
        ASSERT_NE (nullptr, task);
        // The 300 ms asked for become a task of 700 ms, so the ticks further down add up to 700
        // and not to 300.
        EXPECT_EQ (700, task->msTotal);
        EXPECT_EQ ((int) easeBackIn, task->easingType);
        EXPECT_EQ (115, task->destination.getHeight());
    }

    // Starting the animation must not move anything yet: both keep the old height of 225 until the
    // first tick.
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 248, 225), column.inner().getBounds());
    EXPECT_EQ (juce::Rectangle<int> (5, 0, 235, 225), column.engine().getBounds());

    // easeBackIn pulls back before it heads for its target. On the way from 225 down to 115, that
    // makes the height rise above 225 at first.
    column.tickAfter (100);
    EXPECT_GT (column.inner().getHeight(), 225);
    EXPECT_GT (column.engine().getHeight(), 225);

    // 100 + 600 reaches the full 700 ms, where the bounds must equal the destination exactly.
    column.tickAfter (600);
    EXPECT_EQ (115, column.inner().getHeight());
    EXPECT_EQ (juce::Rectangle<int> (5, 0, 235, 115), column.engine().getBounds());
}

TEST (SxLayoutComponent, UpdatesEveryRegistrationInOrderAndForgetsRemovedOnes)
{
    Column column;
    auto* twice = column.add (20);
    // addControl has registered it already, and registering does not filter duplicates, so one
    // page update reaches it twice.
    column.page->addAndMakeVisible (twice);       // registered again

    auto* left = new CountingControl (20);
    auto* right = new CountingControl (20);
    column.page->addControlPair (left, right);

    juce::Component plain;                         // not an SxUpdateComponent: not registered
    column.page->addControl (&plain);
    // plain lives on the stack, so it has to leave the list before it goes out of scope. No layout
    // runs in between, so the engine never adopts it.
    column.page->removeControl (&plain);

    column.page->update();
    EXPECT_EQ (2, twice->updates);
    EXPECT_EQ (1, left->updates);
    EXPECT_EQ (1, right->updates);

    // One call drops both registrations: the count stays at 2 after the next update, while left
    // goes on from 1 to 2.
    column.page->removeControl (twice);
    column.page->update();
    EXPECT_EQ (2, twice->updates);
    EXPECT_EQ (2, left->updates);

    // A registered control deleted without removeControl is skipped.
    auto* doomed = new CountingControl (20);
    column.page->addAndMakeVisible (doomed);
    delete doomed;
    column.page->update();
    EXPECT_EQ (3, left->updates);
}

TEST (SxLayoutComponent, CreatingTheLayoutAgainStartsOver)
{
    Column column;
    int deletions = 0;
    auto* old = new CountingControl (30, &deletions);
    column.page->addControl (old);
    column.page->layoutControls();

    // The arguments are row spacing and then top margin. The engine is replaced, so pointers to
    // laid-out controls, such as old, dangle from here on.
    column.page->createLayout (-10, 3);
    EXPECT_EQ (1, deletions);                       // laid-out controls go with the old engine
    EXPECT_EQ (-10, column.engine().rowSpacing);
    EXPECT_EQ (3, column.engine().topMargin);
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 256, 300), column.page->getScroller()->getBounds());

    auto* a = column.add (30);
    auto* b = column.add (30);
    column.page->layoutControls();
    EXPECT_EQ (3, a->getY());
    // 3 + 30 - 10 = 23, as negative spacing overlaps the rows. The content ends at 23 + 30 = 53,
    // and 5 more gives the 58 below.
    EXPECT_EQ (23, b->getY());
    EXPECT_EQ (58, column.inner().getHeight());

    // Reaching a without a crash also shows that the registration of the deleted control is gone.
    column.page->update();
    EXPECT_EQ (1, a->updates);
}

TEST (SxLayoutComponent, ANestedColumnIsMeasuredByItsRows)
{
    Column outer;
    auto* nested = new SxLayoutComponent (true, false);
    // The height of 40 differs on purpose from the 80 its rows need, so the outer total tells
    // which of the two was measured.
    nested->setSize (200, 40);
    auto* nestedRow = new CountingControl (70);
    nested->addControl (nestedRow);
    nested->layoutControls();

    outer.page->addControl (nested);
    outer.add (20);
    outer.page->layoutControls();
    outer.engine().measureContentHeight (true);

    // 10 + (10 + 70) + 10 + 20.
    EXPECT_EQ (120, outer.engine().contentHeight);

    // An empty nested column counts with its own height.
    auto* empty = new SxLayoutComponent (true, false);
    empty->setSize (200, 33);
    outer.page->addControl (empty);
    outer.page->layoutControls();
    outer.engine().measureContentHeight (true);
    // 120 from before, 10 spacing and the empty column's own 33.
    EXPECT_EQ (163, outer.engine().contentHeight);

    // The nested column is a registered control; its update reaches its own rows.
    outer.page->update();
    EXPECT_EQ (1, nestedRow->updates);
}

//==============================================================================
using SxLayoutComponentOnScreen = ToolkitGuiFixture;

TEST_F (SxLayoutComponentOnScreen, ShrinkingEasesInRealTime)
{
    auto* page = new SxLayoutComponent (false, true);
    windowContent().addAndMakeVisible (page);
    page->setBounds (0, 0, 256, 300);

    page->addControl (new CountingControl (100));
    auto* second = new CountingControl (100);
    page->addControl (second);
    page->layoutControls();
    page->removeControl (second);
    page->animateLayout (300, true);

    auto& inner = *page->getInsideComponent();
    // Waits for both conditions, since rounding can bring the height to 115 a moment before the
    // task ends. The 3000 ms limit leaves ample room for the 700 ms animation.
    EXPECT_TRUE (pumpUntil ([&] { return inner.getHeight() == 115 && ! page->getAnimator().isAnimating (&inner); }, 3000));
}
