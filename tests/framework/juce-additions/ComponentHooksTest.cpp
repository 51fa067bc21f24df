/*
 * Drives hooked JUCE components in a shown window and in bare component trees. The tests cover
 * what a press or file drop does when a modal blocks its target, which components a hit search
 * passes over, and how layout texts become bounds. The window tests put a target at the left and,
 * where needed, a modal at the right, send a click or drop, then read the counters kept by the
 * small recording types. The fixture ends a modal state before it destroys the modal, and does
 * both before the base fixture goes down. The other tests need no window and call the hooks
 * directly.
 */
#include "framework/juce-additions/ComponentAdditions.h"
#include "framework/juce-additions/ComponentHooks.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    using Hooked = WithComponentHooks<juce::Component>;

    // Counts the beeps JUCE would play for a blocked press.
    struct CountingLook : public juce::LookAndFeel_V4
    {
        void playAlertSound() override      { ++beeps; }
        int beeps = 0;
    };

    // A modal component that either closes when dismissed or stays.
    struct TestModal : public Hooked
    {
        explicit TestModal (bool closes) : closesOnDismiss (closes)  { setLookAndFeel (&look); }
        // The look is a member, so it is destroyed before the Component base. It has to be
        // detached here, or the base would still refer to a look that is gone, which JUCE asserts
        // on.
        ~TestModal() override                                        { setLookAndFeel (nullptr); }

        void dismiss() override
        {
            // Counted before the decision to close, so a modal that stays still shows that it was
            // asked.
            ++dismissCount;

            if (closesOnDismiss)
                exitModalState (0);
        }

        CountingLook look;
        bool closesOnDismiss;
        int dismissCount = 0;
    };

    struct PressTarget : public Hooked
    {
        void mouseDown (const juce::MouseEvent&) override   { ++presses; }
        int presses = 0;
    };

    struct DropTarget : public Hooked,
                        public juce::FileDragAndDropTarget
    {
        // Accepts whatever is dragged, so a drop that does not arrive was held back by the modal
        // and not refused by the target.
        bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }

        void filesDropped (const juce::StringArray& files, int x, int y) override
        {
            dropped = files;
            position = { x, y };
            ++drops;
        }

        juce::StringArray dropped;
        juce::Point<int> position;
        int drops = 0;
    };

    struct EnableRecorder : public Hooked
    {
        void setEnabled (bool shouldBeEnabled) override
        {
            // Records the call first and then passes it on, so the component's real enabled state
            // still changes.
            calls.add (shouldBeEnabled);
            Hooked::setEnabled (shouldBeEnabled);
        }

        juce::Array<bool> calls;
    };
}

//==============================================================================
class ComponentHooksGuiTest : public GuiAppFixture
{
protected:
    void SetUp() override
    {
        GuiAppFixture::SetUp();
        // The window starts off the desktop and has no native peer until it is shown.
        showOnDesktop();
    }

    // A modal at the right of the window, a target at the left.
    TestModal& addModal (bool closes)
    {
        // The fixture keeps ownership. The returned reference is valid only until modal is reset
        // or this method is called again.
        modal = std::make_unique<TestModal> (closes);
        appComponent().addAndMakeVisible (*modal);
        // Spans x from 700 to 900, while the targets in these tests end at 300, so a press on a
        // target is outside the modal.
        modal->setBounds (700, 100, 200, 200);
        // The last argument keeps JUCE from deleting the modal when it is dismissed; the
        // unique_ptr owns it, and a second delete would follow otherwise. No keyboard focus is
        // taken.
        modal->enterModalState (false, nullptr, false);
        return *modal;
    }

    void TearDown() override
    {
        // Passing false asks whether the modal is anywhere among the modal components, not just in
        // front. This matters for a modal built to stay, which is still modal when its test ends.
        if (modal != nullptr && modal->isCurrentlyModal (false))
            modal->exitModalState (0);

        // The modal is a child of the application component, so it goes while that component still
        // exists.
        modal.reset();
        GuiAppFixture::TearDown();
    }

    std::unique_ptr<TestModal> modal;
};

TEST_F (ComponentHooksGuiTest, PressOnBlockedComponentDismissesInsteadOfBeeping)
{
    // A modal that closes lets the same press travel on: one dismissal, one press on the target. A
    // modal that stays swallows it: one dismissal, no press. Neither case may beep.
    struct Case { bool modalCloses; int expectedPresses; bool modalAfter; };

    for (auto c : { Case { true, 1, false }, Case { false, 0, true } })
    {
        SCOPED_TRACE (c.modalCloses ? "modal closes on dismiss" : "modal stays");

        PressTarget target;
        appComponent().addAndMakeVisible (target);
        target.setBounds (100, 100, 200, 200);

        auto& m = addModal (c.modalCloses);
        clickAt (target, { 50.0f, 50.0f });

        EXPECT_EQ (m.dismissCount, 1);
        EXPECT_EQ (m.look.beeps, 0);
        EXPECT_EQ (target.presses, c.expectedPresses);
        EXPECT_EQ (m.isCurrentlyModal (false), c.modalAfter);

        if (m.isCurrentlyModal (false))
            m.exitModalState (0);

        // The reference m is dead from here on. The short pump afterwards lets queued messages run
        // while target still exists, before the next pass builds a new pair.
        modal.reset();
        pumpFor (10);
    }
}

TEST_F (ComponentHooksGuiTest, PressInsideTheModalIsNotADismissal)
{
    // Built to close on dismissal, so a press wrongly treated as outside would show up in both the
    // counter and the modal state.
    auto& m = addModal (true);
    clickAt (m, { 20.0f, 20.0f });

    EXPECT_EQ (m.dismissCount, 0);
    EXPECT_TRUE (m.isCurrentlyModal (false));
}

TEST_F (ComponentHooksGuiTest, FileDropOnBlockedTargetIsDeliveredAsynchronouslyOnceTheModalCloses)
{
    DropTarget target;
    appComponent().addAndMakeVisible (target);
    target.setBounds (100, 100, 200, 200);

    auto& m = addModal (true);
    const juce::StringArray files { "/tmp/picture.jpg" };

    // The result says that the drop was taken, not that it was delivered. The dismissal has
    // already happened when the call returns, while the files wait for the message loop.
    EXPECT_TRUE (dropFilesAt (target, { 30.0f, 40.0f }, files));
    EXPECT_EQ (m.dismissCount, 1);
    EXPECT_EQ (target.drops, 0) << "the drop must not be delivered inside the peer's handler";

    EXPECT_TRUE (pumpUntil ([&] { return target.drops > 0; }));
    EXPECT_EQ (target.drops, 1);
    EXPECT_EQ (target.dropped, files);
    // The position is relative to the target: it sits at 100, 100 in the application component,
    // yet receives 30, 40 as dropped.
    EXPECT_EQ (target.position, juce::Point<int> (30, 40));
}

TEST_F (ComponentHooksGuiTest, FileDropOnTargetBlockedByAModalThatStaysIsSwallowed)
{
    DropTarget target;
    appComponent().addAndMakeVisible (target);
    target.setBounds (100, 100, 200, 200);

    auto& m = addModal (false);

    // True here as well, although the target will never see the files: a swallowed drop still
    // counts as handled.
    EXPECT_TRUE (dropFilesAt (target, { 30.0f, 40.0f }, { "/tmp/picture.jpg" }));
    // Delivery is asynchronous, so the loop has to run for a while before a count of zero proves
    // anything.
    pumpFor (100);

    EXPECT_EQ (m.dismissCount, 1);
    EXPECT_EQ (m.look.beeps, 0);
    EXPECT_EQ (target.drops, 0);
    EXPECT_TRUE (m.isCurrentlyModal (false));
}

TEST_F (ComponentHooksGuiTest, PressSkipsAlphaZeroPageAndReachesTheComponentBelow)
{
    PressTarget below;
    appComponent().addAndMakeVisible (below);
    below.setBounds (100, 100, 300, 300);

    Hooked page;
    PressTarget onPage;
    // Added after below and given the same bounds, so page lies in front and its child would take
    // the press in the normal case.
    appComponent().addAndMakeVisible (page);
    page.setBounds (100, 100, 300, 300);
    page.addAndMakeVisible (onPage);
    onPage.setBounds (0, 0, 300, 300);

    // Only page is made transparent; onPage keeps its own alpha of 1 and is passed over because
    // its parent is.
    page.setAlpha (0.0f);
    clickAt (below, { 50.0f, 50.0f });
    EXPECT_EQ (below.presses, 1);
    EXPECT_EQ (onPage.presses, 0);

    // Barely visible is still visible. JUCE keeps the alpha in eight bits, and 0.01 of 255 rounds
    // to 3, not to zero, so page takes part in the search again.
    page.setAlpha (0.01f);
    clickAt (below, { 50.0f, 50.0f });
    EXPECT_EQ (below.presses, 1);
    EXPECT_EQ (onPage.presses, 1);
}

//==============================================================================
TEST (ComponentHooksTest, ComponentSearchSkipsAlphaZeroAndDisabledWithTheirChildren)
{
    struct Case { const char* name; float alpha; bool panelEnabled; bool childFound; };

    const Case cases[] = {
        { "opaque page",                 1.0f,  true,  true  },
        { "page at alpha 0",             0.0f,  true,  false },
        { "page at alpha 0.01",          0.01f, true,  true  },
        { "disabled panel",              1.0f,  false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        juce::Component root;
        root.setBounds (0, 0, 400, 400);
        // A component starts invisible and getComponentAt finds nothing in an invisible one. Root
        // has no parent to be shown by, so it is shown here.
        root.setVisible (true);

        Hooked page, child;
        root.addAndMakeVisible (page);
        page.setBounds (0, 0, 400, 400);
        page.addAndMakeVisible (child);
        child.setBounds (10, 10, 100, 100);

        page.setAlpha (c.alpha);
        page.setEnabled (c.panelEnabled);

        // The point lies in child, which spans 10 to 110, and also in page and root. An open page
        // therefore gives child; a skipped page takes child with it and leaves root.
        auto* found = root.getComponentAt (50, 50);
        EXPECT_EQ (found == &child, c.childFound);

        if (! c.childFound)
        {
            EXPECT_EQ (found, &root) << "neither the page nor its child may be found";
        }
    }
}

TEST (ComponentHooksTest, ChildInsideDisabledParentIsSkipped)
{
    juce::Component root, panel;
    Hooked child;
    root.setBounds (0, 0, 200, 200);
    root.setVisible (true);
    root.addAndMakeVisible (panel);
    panel.setBounds (0, 0, 200, 200);
    panel.addAndMakeVisible (child);
    child.setBounds (0, 0, 100, 100);

    EXPECT_EQ (root.getComponentAt (10, 10), &child);

    // The child's own flag is untouched; isEnabled also looks at the parents. The panel is a plain
    // component without hooks, so it is still found although it is disabled.
    panel.setEnabled (false);
    EXPECT_EQ (root.getComponentAt (10, 10), &panel);
}

TEST (ComponentHooksTest, SetComponentEnabledReachesTheOverride)
{
    EnableRecorder hooked;
    // JUCE's setEnabled is not virtual, so calling it through this pointer would bypass the
    // recorder. The free function has to find the hook from a base pointer.
    juce::Component* asComponent = &hooked;

    setComponentEnabled (asComponent, false);
    setComponentEnabled (asComponent, true);
    EXPECT_EQ (hooked.calls, juce::Array<bool> ({ false, true }));

    juce::Component plain;
    setComponentEnabled (&plain, false);
    EXPECT_FALSE (plain.isEnabled());

    // A null component must be tolerated; the check is that the call returns.
    setComponentEnabled (nullptr, false);
}

//==============================================================================
TEST (ComponentHooksTest, LayoutExpressionNamingParentAndSiblingAppliesAndFollowsTheParent)
{
    juce::Component parent;
    parent.setSize (800, 600);

    Hooked topBar, panel;
    // Expressions name a sibling by its component ID, so the ID has to be there before the panel's
    // layout refers to topBar.
    topBar.setComponentID ("topBar");
    parent.addAndMakeVisible (topBar);
    // The four parts are left, top, right and bottom edges, not a width and height. Here top + 33
    // puts the bottom edge at 33.
    topBar.setBounds ("0, 0, parent.width, top + 33");

    parent.addAndMakeVisible (panel);
    // With a parent of 800 by 600, left is 800 - 256 = 544, top is the bar's 33, right is 544 +
    // 256 = 800 and bottom is 600, which leaves a height of 567.
    panel.setBounds ("parent.width - 256, topBar.height, left + 256, parent.height");

    EXPECT_EQ (topBar.getBounds(), juce::Rectangle<int> (0, 0, 800, 33));
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (544, 33, 256, 567));

    parent.setSize (1000, 700);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (744, 33, 256, 667));

    // The animator drops the positioner before moving; the text stays readable.
    panel.setPositioner (nullptr);
    panel.setTopLeftPosition (0, 0);
    EXPECT_EQ (panel.getLayoutExpression(), "parent.width - 256, topBar.height, left + 256, parent.height");

    parent.setSize (1200, 700);
    EXPECT_EQ (panel.getPosition(), juce::Point<int> (0, 0)) << "no positioner any more";
}

TEST (ComponentHooksTest, LayoutExpressionSetBeforeTheParentAppliesOnceAdded)
{
    juce::Component parent;
    parent.setSize (500, 300);

    Hooked child;
    EXPECT_TRUE (child.getLayoutExpression().isEmpty());

    // Without a parent the names cannot be resolved, so the text is kept and applied when the
    // child is added.
    child.setBounds ("10, 20, parent.width - 10, parent.height - 20");
    EXPECT_EQ (child.getLayoutExpression(), "10, 20, parent.width - 10, parent.height - 20");

    parent.addAndMakeVisible (child);
    // Right is 500 - 10 = 490 and bottom is 300 - 20 = 280. Less the left of 10 and the top of 20,
    // that gives 480 by 260.
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (10, 20, 480, 260));

    parent.setSize (600, 400);
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (10, 20, 580, 360));
}

TEST (ComponentHooksTest, LayoutExpressionMovesWithTheComponentToANewParent)
{
    juce::Component first, second;
    first.setSize (400, 300);
    second.setSize (200, 100);

    Hooked child;
    first.addAndMakeVisible (child);
    child.setBounds ("0, 0, parent.width, parent.height");
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (0, 0, 400, 300));

    first.removeChildComponent (&child);
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (0, 0, 400, 300)) << "nothing to resolve against";

    // The layout text survived the removal, so adding the child resolves it again, now against 200
    // by 100.
    second.addAndMakeVisible (child);
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (0, 0, 200, 100));
}

TEST (ComponentHooksTest, DeletingAllChildrenWithLayoutsIsClean)
{
    // deleteAllChildren takes each child off first, which gives it a pending layout, then deletes it: the
    // pending layout must not outlive the child's listener list (a sanitizer or memory checker sees it).
    juce::Component parent;
    parent.setSize (300, 200);

    for (int i = 0; i < 3; ++i)
    {
        // Allocated with new because deleteAllChildren deletes the children itself; a child on the
        // stack would be destroyed twice.
        auto* child = new Hooked();
        parent.addAndMakeVisible (child);
        child->setBounds ("10, 10, parent.width - 10, top + 20");
        ASSERT_NE (nullptr, child->getPositioner());
    }

    parent.deleteAllChildren();
    EXPECT_EQ (0, parent.getNumChildComponents());

    Hooked orphan;
    orphan.setBounds ("0, 0, 10, 10");     // pending from the start, then destroyed without a parent
    EXPECT_NE (nullptr, orphan.getPositioner());
}

TEST (ComponentHooksTest, LayoutExpressionOnAPlainComponent)
{
    juce::Component parent, child;
    parent.setSize (300, 200);
    parent.addAndMakeVisible (child);

    // The left edge depends on the component's own width, which follows from right being left +
    // 100. It settles at a width of 100 and a left of 300 / 2 - 100 / 2 = 100.
    setLayoutExpression (child, "parent.width / 2 - width / 2, 0, left + 100, top + 50");
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (100, 0, 100, 50));
    EXPECT_EQ (getLayoutExpression (child), "parent.width / 2 - width / 2, 0, left + 100, top + 50");
}

TEST (ComponentHooksTest, SubtreeIsCollectedLastChildFirstThenEachChildsSubtree)
{
    juce::Component root, a, b, a1, a2;
    a.setName ("A"); b.setName ("B"); a1.setName ("a1"); a2.setName ("a2");
    // Added without being shown: the collection does not depend on visibility.
    root.addChildComponent (a);
    root.addChildComponent (b);
    a.addChildComponent (a1);
    a.addChildComponent (a2);

    juce::StringArray names;
    for (auto* c : collectSubtree (root))
        names.add (c->getName());

    // Root's children come first, last one leading: B, A. Then follows B's subtree, which is
    // empty, and then A's, again from the last: a2, a1. Root itself is not in the list.
    EXPECT_EQ (names.joinIntoString (","), "B,A,a2,a1");
    EXPECT_TRUE (collectSubtree (a1).isEmpty());
}

TEST (ComponentHooksTest, DismissModalComponentReachesOnlyAHookedModal)
{
    TestModal hookedModal (false);
    hookedModal.setSize (10, 10);

    dismissModalComponent();    // nothing is modal
    EXPECT_EQ (hookedModal.dismissCount, 0);

    hookedModal.enterModalState (false, nullptr, false);
    // This second entry point has to reach the hook too. The modal is built to stay, so the test
    // ends its modal state itself, before plain becomes modal.
    dismissCurrentModalComponent();
    EXPECT_EQ (hookedModal.dismissCount, 1);
    hookedModal.exitModalState (0);

    juce::Component plain;
    plain.enterModalState (false, nullptr, false);
    dismissModalComponent();    // not hooked: nothing happens, nothing breaks
    EXPECT_TRUE (plain.isCurrentlyModal (false));
    plain.exitModalState (0);
}
