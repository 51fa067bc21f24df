// The placed item's edit panel, built in the skeleton application's window.

#include "core/items/SxFunItem.h"
#include "framework/document/GenericAppDocument.h"
#include "tests/core/items/EditPanelTestItems.h"
#include "tests/support/gui/GuiAppFixture.h"
#include "toolkit/dialogs/SxPanelComponent.h"

namespace
{
    using SxFunItemEditPanel = GuiAppFixture;

    // Looks at direct children only and compares the whole name, so a component nested deeper does
    // not count as found.
    bool hasChildNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
            if (child->getName() == name)
                return true;

        return false;
    }

    //==============================================================================
    TEST_F (SxFunItemEditPanel, IsATitledPanelHoldingTheContent)
    {
        struct Case { bool titled; juce::Rectangle<int> contentBounds; };

        // With a title the 300 x 276 content starts at (10, 30) and ends at (310, 306), which
        // leaves margins of 10 at the sides and 14 below inside the 320 x 320 panel. Without one
        // it fills the panel.
        for (const auto& c : { Case { true, { 10, 30, 300, 276 } }, Case { false, { 0, 0, 320, 320 } } })
        {
            RecordingItem item;
            item.showsPanelTitle = c.titled;
            item.createEditPanel();

            // ASSERT stops the test here on failure, since the lines below dereference the panel.
            ASSERT_NE (item.editPanel, nullptr);
            EXPECT_EQ (item.editPanel->getWidth(), 320);
            EXPECT_EQ (item.editPanel->getHeight(), 320);
            EXPECT_TRUE (item.hasEditPanel);
            EXPECT_EQ (item.builds, 1);
            EXPECT_EQ (item.editContent, nullptr);          // the panel owns it

            ASSERT_NE (item.contentSeen, nullptr);
            EXPECT_EQ (item.contentSeen->getParentComponent(), item.editPanel);
            EXPECT_TRUE (item.contentSeen->isVisible());
            EXPECT_EQ (item.contentSeen->getBounds(), c.contentBounds) << c.titled;

            // The frame and the empty title exist only on a titled panel.
            EXPECT_EQ (hasChildNamed (*item.editPanel, "mainContainer"), c.titled);
            EXPECT_EQ (item.editPanel->titleLabel != nullptr, c.titled);

            if (c.titled)
            {
                EXPECT_EQ (item.editPanel->titleLabel->getText(), juce::String());
            }

            // Refreshed once it was built, with the document taken from the application.
            EXPECT_EQ (item.control->updates, 1);
            EXPECT_EQ (item.document, appComponent().document);

            // Building again replaces the panel and its controls.
            juce::Component::SafePointer<juce::Component> firstPanel (item.editPanel);
            // A SafePointer turns null when its component is deleted, so the check below shows
            // that the first panel was destroyed and not merely hidden.
            item.createEditPanel();
            EXPECT_EQ (firstPanel, nullptr);
            EXPECT_EQ (item.builds, 2);
            // The list is emptied before the rebuild; appending to the old one would give 2.
            EXPECT_EQ (item.editControls.size(), 1);
        }
    }

    TEST_F (SxFunItemEditPanel, UpdateRefreshesTheControlsAndFillsInTheDocument)
    {
        RecordingItem item;
        item.createEditPanel();
        // Emptied so that the update has to fetch the document from the application again.
        item.document = nullptr;

        item.updateEditPanel();
        item.updateEditPanel();

        // One refresh came from createEditPanel, two from the calls above.
        EXPECT_EQ (item.control->updates, 3);
        EXPECT_EQ (item.document, appComponent().document);
    }

    TEST_F (SxFunItemEditPanel, CopyGetsAPanelOfItsOwn)
    {
        RecordingItem original;
        original.createEditPanel();

        std::unique_ptr<SxFunItem> clone (original.clone());
        // The reference cast throws if clone returned another class.
        auto& copy = dynamic_cast<RecordingItem&> (*clone);
        // clone gives a fresh default object; copyFrom brings the state over and, as the original
        // has a panel, builds one for the copy.
        copy.copyFrom (original);

        ASSERT_NE (copy.editPanel, nullptr);
        EXPECT_NE (copy.editPanel, original.editPanel);
        EXPECT_EQ (copy.builds, 1);
        ASSERT_EQ (copy.editControls.size(), 1);
        // Different pointers show that the copy made its own control instead of borrowing the
        // original's.
        EXPECT_NE (copy.editControls[0], original.editControls[0]);
        EXPECT_EQ (copy.callOutBox, nullptr);

        // Copying into itself keeps the panel.
        auto* panel = copy.editPanel;
        copy.copyFrom (copy);
        EXPECT_EQ (copy.editPanel, panel);
    }
}
