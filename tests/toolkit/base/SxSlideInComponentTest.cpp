/*
 * Takes the sliding panel through its whole life: shown just right of its column, slid in, pinned,
 * slid out, reported to its owner and deleted. Panels made by the fixture's show() run on a clock
 * the test advances, and their timer callbacks are called by hand, so every stage is reached
 * without waiting; the last two tests use real timers and mouse input. Two recorders log the
 * overlay calls and the owner's messages as strings, which shows both order and number. The
 * deletion after a close goes through the message loop, so it is awaited through a SafePointer.
 */
#include "core/image/SxImageRgbaBytes.h"
#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/base/SxEasing.h"
#include "toolkit/base/SxSlideInComponent.h"
#include "toolkit/base/SxSlideInComponentDocumentActive.h"
#include "toolkit/controls/SxMainTabController.h"
#include "toolkit/controls/SxThreeImageButton.h"
#include "toolkit/dialogs/SxPanelComponent.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

namespace
{
    // Logs each call before passing it on, so the fixture's own modal handling still takes place
    // and the tests can check its effects beside the log.
    struct SlideInAppServices : public TestAppServices
    {
        void showModalOverlay (juce::Component* c, bool alertSound) override
        {
            // The sound flag becomes a word in the entry: a panel shown without the alert gives
            // "show quiet shadowPanel".
            log.add (juce::String ("show ") + (alertSound ? "beep " : "quiet ") + c->getName());
            TestAppServices::showModalOverlay (c, alertSound);
        }

        void hideModalOverlay (juce::Component* c) override
        {
            // A null component is logged as "hide null" instead of being asked for its name.
            log.add ("hide " + (c != nullptr ? c->getName() : juce::String ("null")));
            TestAppServices::hideModalOverlay (c);
        }

        juce::StringArray log;
    };

    // Keeps names rather than panel pointers, because the panel is deleted soon after it reports
    // and the entries are read later.
    struct SlideInOwner : public SxSlideInComponentCallback
    {
        void slideInClosed (SxSlideInComponent* panel) override       { told.add ("closed " + panel->getName()); }
        void slideInDismissed (SxSlideInComponent* panel) override    { told.add ("dismissed " + panel->getName()); }

        juce::StringArray told;
    };

    // An owner that deletes the panel when told, as some owners do.
    struct DeletingOwner : public SxSlideInComponentCallback
    {
        // The counter belongs to the owner, so it can still be raised after the panel is gone.
        void slideInClosed (SxSlideInComponent* panel) override       { delete panel; ++told; }
        int told = 0;
    };
}

//==============================================================================
/** The fixture's 256 px right-hand column with a picture open (so the controls can be enabled). */
class SxSlideInComponentTest : public ToolkitGuiFixture
{
protected:
    // recorder() casts to this type without a check, so the two must change together.
    std::unique_ptr<TestAppServices> createServices() override  { return std::make_unique<SlideInAppServices>(); }

    void SetUp() override
    {
        // The base set-up has to run first, as the services and the column used below come from
        // the fixture.
        ToolkitGuiFixture::SetUp();
        services().workingImage = &picture;
        services().enableControls();
        column = &effectControlComponent();
    }

    void TearDown() override
    {
        // The picture is a member of this class and is destroyed before the base fixture's
        // members, so the services must drop their pointer to it here.
        services().workingImage = nullptr;
        ToolkitGuiFixture::TearDown();
    }

    SlideInAppServices& recorder()   { return static_cast<SlideInAppServices&> (services()); }

    /** A panel shown in the column, its animator on the test's clock. */
    SxSlideInComponent* show (SxSlideInComponentCallback* owner, juce::Component* content = nullptr,
                              bool overTabs = false)
    {
        // No smart pointer holds the panel: it is deleted after closing, by its owner, by its host
        // or by the test itself.
        auto* panel = new SxSlideInComponent ("shadowPanel", owner);
        // The clock is replaced before showPanel, so that every animation of this panel is timed
        // by `now`.
        panel->getAnimator().setClock ([this] { return now; });
        panel->showPanel ("Shadow", content, "Done", overTabs);
        return panel;
    }

    void tickAfter (SxSlideInComponent& panel, int milliseconds)
    {
        // Time moves before the tick, because the tick reads the clock: after 300 ms a task of 300
        // ms is at its end.
        now += (juce::uint32) milliseconds;
        panel.getAnimator().timerCallback();
    }

    SxImageRgbaBytes picture { 2, 2 };
    // Milliseconds on the test's clock; only tickAfter moves it.
    juce::uint32 now = 1000;
    SlideInOwner owner;
    SxColorComponent* column = nullptr;
};

// Checks the state straight after showPanel, before any timer has fired: position, modality,
// frame, content and button are all in place, and only the start of the slide is still to come.
TEST_F (SxSlideInComponentTest, ShowPlacesTheFramedPanelJustRightOfTheColumnAndMakesItModal)
{
    auto* content = new SxComponent ("content");
    auto* panel = show (&owner, content);

    EXPECT_EQ (column, panel->getParentComponent());
    // The column is 256 px wide, so a left edge at 256 puts the panel wholly outside the column's
    // visible area.
    EXPECT_EQ (juce::Rectangle<int> (256, 0, 256, 627), panel->getBounds());
    // With false the question is whether the panel is modal at all, not whether it is the foremost
    // modal component.
    EXPECT_TRUE (panel->isCurrentlyModal (false));
    EXPECT_EQ (juce::StringArray ({ "show quiet shadowPanel" }), recorder().log);
    EXPECT_FALSE (services().controlsEnabled);

    auto* frame = panel->getFrame();
    ASSERT_NE (nullptr, frame);
    EXPECT_FALSE (frame->hideTitleBar);
    EXPECT_TRUE (frame->extraBottomSpace);
    EXPECT_EQ (juce::String ("Shadow"), frame->title);
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 256, 627), frame->getBounds());

    auto* inside = panel->getInsideComponent();
    EXPECT_EQ (juce::String ("PanelInsideComponent"), inside->getName());
    // 33 px stay free above for the title and 33 below for the button, which leaves 627 - 66 =
    // 561.
    EXPECT_EQ (juce::Rectangle<int> (0, 33, 256, 627 - 66), inside->getBounds());
    EXPECT_EQ (inside, content->getParentComponent());

    auto* close = panel->getCloseButton();
    EXPECT_EQ (juce::String ("closeButton"), close->getName());
    EXPECT_EQ (juce::String ("Done"), close->caption);
    EXPECT_EQ (0, close->style);
    // Centred: (256 - 100) / 2 = 78. The lower edge is at 597 + 23 = 620, 7 px above the panel's.
    EXPECT_EQ (juce::Rectangle<int> (78, 597, 100, 23), close->getBounds());

    EXPECT_TRUE (panel->isTimerRunning (SxSlideInComponent::slideInTimerId));
    // The slide does not start at once; this timer starts it after 100 ms.
    EXPECT_EQ (100, panel->getTimerInterval (SxSlideInComponent::slideInTimerId));
}

TEST_F (SxSlideInComponentTest, SlidesInThenIsPinnedToFollowTheColumn)
{
    auto* panel = show (&owner);

    // Firing the delay timer by hand starts the slide, stops that timer and starts the one that
    // pins the panel.
    panel->timerCallback (SxSlideInComponent::slideInTimerId);
    EXPECT_FALSE (panel->isTimerRunning (SxSlideInComponent::slideInTimerId));
    const auto* task = panel->getAnimator().getTaskFor (panel);
    ASSERT_NE (nullptr, task);
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 256, 627), task->destination);
    EXPECT_EQ (300, task->msTotal);
    EXPECT_EQ ((int) easeBackOut, task->easingType);
    // The slide takes 300 ms, so the pin comes 50 ms after its end.
    EXPECT_EQ (350, panel->getTimerInterval (SxSlideInComponent::pinTimerId));

    tickAfter (*panel, 300);
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 256, 627), panel->getBounds());

    // Pinning swaps the fixed bounds for an expression relative to the parent. In a column 256 px
    // wide, "parent.width - 256" gives a left edge of 0.
    panel->timerCallback (SxSlideInComponent::pinTimerId);
    EXPECT_EQ (juce::String ("parent.width - 256, 0, left + parent.width, top+parent.height"),
               getLayoutExpression (*panel));

    windowContent().setSize (1200, 700);
    // No timer or animation runs here: the expression alone stretches the panel from 627 to 667 px
    // when the window grows.
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 256, 667), panel->getBounds());
}

TEST_F (SxSlideInComponentTest, TheCloseButtonSlidesOutThenTellsTheOwnerEndsTheModalStateAndDeletes)
{
    // Counts destructor calls, which shows that the panel takes ownership of its content and
    // deletes it exactly once.
    struct CountedContent : public SxComponent
    {
        explicit CountedContent (int* counter) : deletions (counter) {}
        ~CountedContent() override      { ++*deletions; }
        int* deletions;
    };

    // Declared outside the content, since the destructor writes to it after the panel has gone.
    int deletions = 0;

    juce::Component::SafePointer<SxSlideInComponent> panel (show (&owner, new CountedContent (&deletions)));
    panel->timerCallback (SxSlideInComponent::slideInTimerId);
    tickAfter (*panel, 300);

    panel->buttonClicked (panel->getCloseButton());
    const auto* task = panel->getAnimator().getTaskFor (panel);
    ASSERT_NE (nullptr, task);
    // 257 is one pixel beyond the column's right edge at 256, so nothing of the panel stays in
    // view.
    EXPECT_EQ (juce::Rectangle<int> (257, 0, 256, 627), task->destination);
    EXPECT_EQ (500, task->msTotal);
    EXPECT_EQ ((int) easeBackOut, task->easingType);
    EXPECT_EQ (550, panel->getTimerInterval (SxSlideInComponent::closedTimerId));
    // The slide-in started the pin timer and it has not fired in this test, so closing must have
    // stopped it; a late pin would pull the panel back into the column.
    EXPECT_FALSE (panel->isTimerRunning (SxSlideInComponent::pinTimerId));   // no pin after the slide-out

    tickAfter (*panel, 500);
    EXPECT_EQ (257, panel->getX());
    // The end of the animation reports nothing; the owner hears of it only when the closing timer
    // fires.
    EXPECT_TRUE (owner.told.isEmpty());

    panel->timerCallback (SxSlideInComponent::closedTimerId);
    EXPECT_EQ (juce::StringArray ({ "closed shadowPanel" }), owner.told);
    EXPECT_EQ (juce::StringArray ({ "show quiet shadowPanel", "hide shadowPanel" }), recorder().log);
    // The modal state ends inside the callback, but the panel still exists at this point and is
    // deleted later.
    EXPECT_FALSE (panel->isCurrentlyModal (false));
    EXPECT_TRUE (services().controlsEnabled);

    EXPECT_TRUE (pumpUntil ([&] { return panel == nullptr; }, 1000));
    EXPECT_EQ (1, deletions);
}

TEST_F (SxSlideInComponentTest, DismissingTellsTheOwnerSoAndTwoClosesTellItOnce)
{
    juce::Component::SafePointer<SxSlideInComponent> panel (show (&owner));
    panel->dismiss();
    EXPECT_EQ (550, panel->getTimerInterval (SxSlideInComponent::dismissedTimerId));

    panel->closePanel();   // restarts the slide-out; the first timer to fire wins
    // Both timers are fired in turn, then closing is asked for once more: the owner must hear only
    // the first result, and the overlay must be hidden once.
    panel->timerCallback (SxSlideInComponent::dismissedTimerId);
    panel->timerCallback (SxSlideInComponent::closedTimerId);
    panel->closePanel();

    EXPECT_EQ (juce::StringArray ({ "dismissed shadowPanel" }), owner.told);
    // Index 1 comes right after the show entry, and the size of 2 rules out a second hide.
    EXPECT_EQ (1, recorder().log.indexOf ("hide shadowPanel"));
    EXPECT_EQ (2, recorder().log.size());
    EXPECT_TRUE (pumpUntil ([&] { return panel == nullptr; }, 1000));
}

TEST_F (SxSlideInComponentTest, NullContentAndNullOwnerGiveAnEmptyPanelThatStillCloses)
{
    // With no owner to tell, the closing must still end the modal state and delete the panel.
    juce::Component::SafePointer<SxSlideInComponent> panel (show (nullptr));
    EXPECT_EQ (0, panel->getInsideComponent()->getNumChildComponents());
    EXPECT_NE (nullptr, panel->getCloseButton());

    panel->closePanel();
    panel->timerCallback (SxSlideInComponent::closedTimerId);
    EXPECT_TRUE (pumpUntil ([&] { return panel == nullptr; }, 1000));
    EXPECT_TRUE (services().controlsEnabled);
}

TEST_F (SxSlideInComponentTest, OverTabsItSlidesIntoTheTabController)
{
    auto* tabs = new SxMainTabController();
    windowContent().addAndMakeVisible (tabs);
    tabs->setBounds (500, 100, 300, 400);
    services().mainTabController = tabs;

    auto* panel = show (&owner, nullptr, true);
    EXPECT_EQ (tabs, panel->getParentComponent());
    // The start follows the width of the host: in a tab controller 300 px wide the panel begins at
    // x = 300 and is 300 px wide, not 256.
    EXPECT_EQ (juce::Rectangle<int> (300, 0, 300, 400), panel->getBounds());

    // The pointer was set by hand above, so it is taken back by hand before the tear-down.
    services().mainTabController = nullptr;
}

TEST_F (SxSlideInComponentTest, APanelDeletedByItsHostEndsItsModalState)
{
    auto* panel = show (&owner);
    ASSERT_FALSE (services().controlsEnabled);

    // Deleting the panel directly skips the slide-out and the timers, so the destructor has to end
    // the modal state. The owner is not told in this case.
    delete panel;
    EXPECT_EQ (juce::StringArray ({ "show quiet shadowPanel", "hide shadowPanel" }), recorder().log);
    EXPECT_EQ (0, juce::Component::getNumCurrentlyModalComponents());
    EXPECT_TRUE (services().controlsEnabled);
    EXPECT_TRUE (owner.told.isEmpty());
}

TEST_F (SxSlideInComponentTest, AnOwnerThatDeletesThePanelWhenToldIsSafe)
{
    DeletingOwner deleting;
    auto* panel = show (&deleting);
    panel->closePanel();
    // The panel is destroyed inside this call, in the middle of its own timer callback, so `panel`
    // must not be used below.
    panel->timerCallback (SxSlideInComponent::closedTimerId);

    EXPECT_EQ (1, deleting.told);
    EXPECT_EQ (juce::StringArray ({ "show quiet shadowPanel", "hide shadowPanel" }), recorder().log);
    // Lets the message loop run for a moment, so that a second deletion still in the queue would
    // show up here.
    pumpFor (20);
}

//==============================================================================
TEST_F (SxSlideInComponentTest, InRealTimeItSlidesInAndTheCloseButtonClosesIt)
{
    showOnDesktop();
    juce::Component::SafePointer<SxSlideInComponent> panel (new SxSlideInComponent ("panel", &owner));
    panel->showPanel ("Title", nullptr, "Done", false);

    // The position alone is not enough: the easing overshoots and passes x = 0 before the slide
    // ends. A positioner exists only once the panel is pinned.
    EXPECT_TRUE (pumpUntil ([&] { return panel->getX() == 0 && panel->getPositioner() != nullptr; }, 3000));

    clickAt (*panel->getCloseButton(), { 50.0f, 11.0f });
    EXPECT_TRUE (pumpUntil ([&] { return panel == nullptr; }, 3000));
    EXPECT_EQ (juce::StringArray ({ "closed panel" }), owner.told);
    EXPECT_TRUE (services().controlsEnabled);
}

TEST_F (SxSlideInComponentTest, TheDocumentActivePanelLetsCanvasClicksThroughAndIsDismissedByOthers)
{
    auto* document = services().document;
    ASSERT_NE (nullptr, document);

    showOnDesktop();
    juce::Component::SafePointer<SxSlideInComponent> panel (new SxSlideInComponentDocumentActive ("wizard", &owner));
    panel->showPanel ("Source Wizard", nullptr, "Apply", false);

    // JUCE asks this of the modal component when an event is meant for something outside it; true
    // lets the event through, which here holds for the document only.
    EXPECT_TRUE (panel->canModalEventBeSentToComponent (document));
    EXPECT_FALSE (panel->canModalEventBeSentToComponent (column));
    EXPECT_FALSE (panel->canModalEventBeSentToComponent (&windowContent()));
    EXPECT_FALSE (panel->canModalEventBeSentToComponent (nullptr));

    struct PressCounter : public juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent&) override   { ++presses; }
        int presses = 0;
    } counter;
    // With false the listener hears presses on the document itself, not on its children.
    document->addMouseListener (&counter, false);

    clickAt (*document, { 100.0f, 100.0f });
    pumpFor (20);
    EXPECT_EQ (1, counter.presses);
    EXPECT_FALSE (panel->isTimerRunning (SxSlideInComponent::dismissedTimerId));
    EXPECT_TRUE (owner.told.isEmpty());

    // Beside the get-photo button: the top bar, outside the canvas.
    clickAt (windowContent(), { 5.0f, 15.0f });
    // A click outside the canvas is refused by the modal panel and starts its dismissal, which is
    // why the owner hears "dismissed" and not "closed".
    EXPECT_TRUE (panel->isTimerRunning (SxSlideInComponent::dismissedTimerId));
    EXPECT_TRUE (pumpUntil ([&] { return panel == nullptr; }, 3000));
    EXPECT_EQ (juce::StringArray ({ "dismissed wizard" }), owner.told);
    // The counter is a local object and the document outlives it, so it must be unregistered
    // before the test returns.
    document->removeMouseListener (&counter);
}
