// The placed item's call-out on the canvas: opened by a posted message, closed by the box's report, ended
// with the item. In the skeleton application's window, with the canvas at zoom 2 and an offset.

#include "core/items/DuskmoorItem.h"
#include "framework/document/GenericAppDocument.h"
#include "tests/core/items/EditPanelTestItems.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/dialogs/SxPanelComponent.h"

namespace
{
    // Opens, closes and destroys a placed item's call-out and checks who owns what at each stage.
    // openEditMenu only posts a message; its delivery refreshes the item's panel, puts it in a box
    // on the document and makes that box modal. Closing the box reports back to the item, which
    // forgets the box at once, while the box itself is deleted by a later message. The tests
    // therefore choose when to pump messages, and hold boxes by SafePointer, which turns null when
    // the component is deleted.
    class SxFunItemCallOut : public GuiAppFixture
    {
    protected:
        void SetUp() override
        {
            GuiAppFixture::SetUp();
            document().zoom = 2.0f;
            document().viewOffset = { 10.0f, 20.0f };
        }

        GenericAppDocument& document() const        { return *appComponent().document; }

        /** An item 60 x 40 around (100, 80), with its panel unless asked otherwise. */
        static std::unique_ptr<RecordingItem> makeItem (bool withPanel = true)
        {
            // buildEditControls runs as part of createEditPanel, so without a panel the item's
            // control pointer stays null and must not be used.
            auto item = std::make_unique<RecordingItem>();
            item->center.x = 100.0f;
            item->center.y = 80.0f;
            item->scale.x = 60.0f;
            item->scale.y = 40.0f;

            if (withPanel)
                item->createEditPanel();

            return item;
        }

        /** Posts the message and lets it be delivered. */
        static void openAndDeliver (SxFunItem& item)
        {
            item.openEditMenu();
            pumpFor (20);
        }

        static int modalCount()                     { return juce::Component::getNumCurrentlyModalComponents(); }
    };

    //==============================================================================
    TEST_F (SxFunItemCallOut, OpensWhenTheMessageArrivesPointingAtTheItem)
    {
        auto item = makeItem();
        // Building the panel may already have refreshed the control, so the count starts again
        // here and the 1 below belongs to the opening alone.
        item->control->updates = 0;

        item->openEditMenu();
        EXPECT_EQ (item->callOutBox, nullptr);          // nothing before delivery

        pumpFor (20);
        auto* box = item->callOutBox;
        ASSERT_NE (box, nullptr);

        EXPECT_EQ (&box->getContent(), item->editPanel);
        EXPECT_EQ (item->editPanel->getParentComponent(), box);
        EXPECT_EQ (box->getParentComponent(), &document());
        EXPECT_FALSE (box->isVerticalOnly());
        EXPECT_EQ (item->control->updates, 1);          // the panel is refreshed before it shows

        // Corners (70, 60) .. (130, 100): bounding rect (70, 60, 129, 99), mapped at zoom 2 plus (10, 20),
        // width and height + 1.
        EXPECT_EQ (box->getTargetArea(), juce::Rectangle<int> (150, 140, 119, 79));

        EXPECT_FALSE (box->closing);
        EXPECT_EQ (box->boxAlpha, 1.0f);
        EXPECT_FALSE (box->documentPassthrough);
        // The cast gives the address of the item's callback base, which is the type of pointer the
        // box stores and reports to when it closes.
        EXPECT_EQ (box->closeCallback, static_cast<SxControlChangedCallback*> (item.get()));
        EXPECT_TRUE (box->isCurrentlyModal (false));
        EXPECT_FALSE (appComponent().alertSoundAllowed);

        // A second message while it is open opens nothing more.
        openAndDeliver (*item);
        EXPECT_EQ (item->callOutBox, box);
        EXPECT_EQ (modalCount(), 1);
    }

    TEST_F (SxFunItemCallOut, NothingOpensWithoutPanelOrDocument)
    {
        auto bare = makeItem (false);
        openAndDeliver (*bare);
        EXPECT_EQ (bare->callOutBox, nullptr);

        auto unplaced = makeItem();
        // This item has a panel, so the missing document alone must stop the opening.
        unplaced->document = nullptr;
        openAndDeliver (*unplaced);
        EXPECT_EQ (unplaced->callOutBox, nullptr);

        EXPECT_EQ (modalCount(), 0);
    }

    TEST_F (SxFunItemCallOut, AnItemDeletedBeforeDeliveryIsSkipped)
    {
        auto item = makeItem();
        // Two messages are waiting when the item goes, and each must notice on delivery that its
        // item no longer exists.
        item->openEditMenu();
        item->openEditMenu();
        item.reset();

        pumpFor (20);
        EXPECT_EQ (modalCount(), 0);
    }

    TEST_F (SxFunItemCallOut, EscapeClosesTheBoxOnceAndItIsDeletedAfterwards)
    {
        auto item = makeItem();
        openAndDeliver (*item);
        juce::Component::SafePointer<SxCallOutBox> box (item->callOutBox);
        ASSERT_NE (box, nullptr);

        // The key is handed straight to the box, so the test does not depend on keyboard focus.
        EXPECT_TRUE (box->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));

        EXPECT_EQ (item->callOutBox, nullptr);          // cleared at once
        EXPECT_EQ (item->closes, 1);
        EXPECT_EQ (modalCount(), 0);

        // A late second report from the same box changes nothing.
        item->controlChanged (box.getComponent());
        EXPECT_EQ (item->closes, 1);

        EXPECT_TRUE (pumpUntil ([&] { return box == nullptr; }, 1000));
        EXPECT_NE (item->editPanel, nullptr);           // the panel stays the item's
        EXPECT_EQ (item->editPanel->getParentComponent(), nullptr);

        // And it opens again.
        openAndDeliver (*item);
        EXPECT_NE (item->callOutBox, nullptr);
        EXPECT_EQ (item->editPanel->getParentComponent(), item->callOutBox);
    }

    TEST_F (SxFunItemCallOut, DeletingAnItemWithItsCallOutOpenEndsTheModalState)
    {
        auto item = makeItem();
        openAndDeliver (*item);
        juce::Component::SafePointer<SxCallOutBox> box (item->callOutBox);
        juce::Component::SafePointer<juce::Component> panel (item->editPanel);
        ASSERT_NE (box, nullptr);

        item.reset();

        // Checked before any pumping: with the box still open, the item's destructor deletes box
        // and panel directly instead of posting it. The pump at the end lets leftover messages
        // arrive after the item is gone.
        EXPECT_EQ (box, nullptr);
        EXPECT_EQ (panel, nullptr);
        EXPECT_EQ (modalCount(), 0);
        EXPECT_TRUE (appComponent().alertSoundAllowed);
        pumpFor (20);
    }

    TEST_F (SxFunItemCallOut, AnItemDeletedAfterItsBoxClosedLeavesTheBoxToItsPostedDeletion)
    {
        auto item = makeItem();
        openAndDeliver (*item);
        juce::Component::SafePointer<SxCallOutBox> box (item->callOutBox);
        ASSERT_NE (box, nullptr);

        box->dismiss();
        // The item no longer knows the box, so its destructor leaves it alone, and the posted
        // deletion must work without the item.
        item.reset();                                   // before the posted deletion runs

        EXPECT_TRUE (pumpUntil ([&] { return box == nullptr; }, 1000));
        EXPECT_EQ (modalCount(), 0);
    }

    TEST_F (SxFunItemCallOut, ArtworkItemCallOutClosesToo)
    {
        DuskmoorItem item;
        item.center.x = item.center.y = 200.0f;
        item.scale.x = item.scale.y = 50.0f;
        item.createEditPanel();

        openAndDeliver (item);
        ASSERT_NE (item.callOutBox, nullptr);

        // The artwork item also receives its blend slider through controlChanged, so this shows
        // that the box's closing report still gets through there. The second call-out stays open
        // and ends with the item at the end of the scope.
        item.callOutBox->dismiss();
        EXPECT_EQ (item.callOutBox, nullptr);
        EXPECT_EQ (modalCount(), 0);

        openAndDeliver (item);
        EXPECT_NE (item.callOutBox, nullptr);
    }

    TEST_F (SxFunItemCallOut, CopyOfAnOpenItemHasNoCallOut)
    {
        auto item = makeItem();
        openAndDeliver (*item);
        ASSERT_NE (item->callOutBox, nullptr);

        std::unique_ptr<SxFunItem> copy (item->clone());
        // RecordingItem's clone only makes a blank item, so the copy's panel comes from copyFrom.
        // It must be a panel of its own without a parent; sharing the original's would take it out
        // of the open box or leave two owners.
        copy->copyFrom (*item);

        EXPECT_EQ (copy->callOutBox, nullptr);
        ASSERT_NE (copy->editPanel, nullptr);
        EXPECT_EQ (copy->editPanel->getParentComponent(), nullptr);
        EXPECT_EQ (item->editPanel->getParentComponent(), item->callOutBox);
    }
}
