/*
 * Opens combo box menus in a shown window, with and without a height limit, and checks where they
 * land, how a choice gets back to the box and where the label gets its text colour. A limited menu
 * becomes a child of a host component that the box provides; with a limit of -1 JUCE opens its
 * usual desktop window. Menus open and report asynchronously, so the tests pump the message loop
 * before looking. RecordingBox logs what passes through setSelectedId and hands it on.
 */
#include "framework/juce-additions/ComboBoxTextColourLook.h"
#include "framework/juce-additions/LimitedMenuComboBox.h"
#include "tests/support/toolkit-gui/ComboBoxProbes.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    struct RecordingBox : public LimitedMenuComboBox
    {
        using LimitedMenuComboBox::LimitedMenuComboBox;

        void setSelectedId (int id, juce::NotificationType notification) override
        {
            // Selections made by a test's own setup are logged as well, which is why tests clear
            // the arrays before the step they examine.
            ids.add (id);
            notifications.add (notification);
            LimitedMenuComboBox::setSelectedId (id, notification);
        }

        juce::Array<int> ids;
        juce::Array<juce::NotificationType> notifications;
    };

    struct RedTextLook : public juce::LookAndFeel_V4,
                         public ComboBoxTextColourLook
    {
        juce::Colour getComboBoxTextColour (juce::ComboBox&) override  { return juce::Colours::red; }
    };
}

class LimitedMenuComboBoxTest : public GuiAppFixture
{
protected:
    void SetUp() override
    {
        GuiAppFixture::SetUp();
        showOnDesktop();
    }

    void TearDown() override
    {
        // Closed while the window still exists. The pump gives the menus time to go before the
        // base fixture is torn down.
        juce::PopupMenu::dismissAllActiveMenus();
        pumpFor (50);
        GuiAppFixture::TearDown();
    }

    void fill (juce::ComboBox& box, int count)
    {
        // IDs start at 1 because a ComboBox uses 0 for no selection; entry n has ID n.
        for (int i = 1; i <= count; ++i)
            box.addItem ("Entry " + juce::String (i), i);
    }
};

TEST_F (LimitedMenuComboBoxTest, LimitedMenuStaysWithinTheLimitAndScrolls)
{
    RecordingBox box ("limited", 120);
    fill (box, 30);
    appComponent().addAndMakeVisible (box);
    box.setBounds (100, 100, 160, 24);

    box.showPopup();
    ASSERT_TRUE (pumpUntil ([] { return findOpenMenuWindow() != nullptr; }));
    auto* menu = findOpenMenuWindow();

    ASSERT_NE (box.getMenuHost(), nullptr);
    EXPECT_EQ (menu->getParentComponent(), box.getMenuHost());
    EXPECT_LE (menu->getHeight(), 120);
    // The lower bound rules out a menu that keeps the limit by shrinking to a row or two: 60 px is
    // two and a half box heights.
    EXPECT_GT (menu->getHeight(), 60);

    // Right below the box, at its left edge.
    const auto menuArea = appComponent().getLocalArea (menu->getParentComponent(), menu->getBounds());
    EXPECT_EQ (menuArea.getY(), box.getBottom());
    EXPECT_EQ (menuArea.getX(), box.getX());

    // 30 entries of the box's height need far more than 120 px: the menu scrolls.
    EXPECT_GT (30 * box.getHeight(), menu->getHeight());

    // The host lets clicks through; only the menu takes them.
    auto* host = box.getMenuHost();
    EXPECT_FALSE (host->hitTest (host->getWidth() - 2, host->getHeight() / 2));
}

TEST_F (LimitedMenuComboBoxTest, LimitedMenuOpensAboveWithoutRoomBelow)
{
    RecordingBox box ("limited", 120);
    fill (box, 30);
    appComponent().addAndMakeVisible (box);
    // The box ends at 624, so a menu of 120 px would have to reach down to 744.
    box.setBounds (100, 600, 160, 24);

    box.showPopup();
    ASSERT_TRUE (pumpUntil ([] { return findOpenMenuWindow() != nullptr; }));

    ASSERT_NE (box.getMenuHost(), nullptr);
    auto* menu = findOpenMenuWindow();
    const auto menuArea = appComponent().getLocalArea (menu->getParentComponent(), menu->getBounds());
    // The menu's bottom edge meets the box's top at 600, so with at most 120 px of height it
    // starts no higher than 480.
    EXPECT_EQ (menuArea.getBottom(), box.getY());
    EXPECT_EQ (menuArea.getX(), box.getX());
    EXPECT_LE (menu->getHeight(), 120);
}

TEST_F (LimitedMenuComboBoxTest, UnlimitedMenuOpensAsJuceDoes)
{
    RecordingBox box ("free", -1);
    fill (box, 5);
    appComponent().addAndMakeVisible (box);
    box.setBounds (100, 100, 160, 24);

    box.showPopup();
    ASSERT_TRUE (pumpUntil ([] { return findOpenMenuWindow() != nullptr; }));

    EXPECT_EQ (box.getMenuHost(), nullptr);
    EXPECT_TRUE (findOpenMenuWindow()->isOnDesktop());
}

TEST_F (LimitedMenuComboBoxTest, MenuPickReachesTheOverrideWithAsynchronousNotification)
{
    // The hosted menu and JUCE's own must both report a choice in the same way.
    for (int limit : { 120, -1 })
    {
        SCOPED_TRACE (limit);

        RecordingBox box ("box", limit);
        fill (box, 10);
        appComponent().addAndMakeVisible (box);
        box.setBounds (100, 100, 160, 24);
        box.setSelectedId (3, juce::dontSendNotification);
        box.ids.clear();
        box.notifications.clear();

        box.showPopup();
        ASSERT_TRUE (pumpUntil ([] { return findOpenMenuWindow() != nullptr; }));

        // The menu starts on the selected entry; one step down and return picks entry 4.
        auto* menu = findOpenMenuWindow();
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

        // The return key only starts the choice; the box hears of it from the message loop.
        ASSERT_TRUE (pumpUntil ([&] { return ! box.ids.isEmpty(); }));
        EXPECT_EQ (box.ids, juce::Array<int> ({ 4 }));
        EXPECT_EQ (box.notifications[0], juce::sendNotificationAsync);
        EXPECT_EQ (box.getSelectedId(), 4);
        EXPECT_FALSE (box.isPopupActive());

        // Waits until this menu is gone, or the next pass could find it and take it for its own.
        pumpUntil ([] { return findOpenMenuWindow() == nullptr; });
        pumpFor (20);
    }
}

TEST_F (LimitedMenuComboBoxTest, ArrowKeysGoThroughTheOverrideAndSkipDisabledEntries)
{
    RecordingBox box ("box", 120);
    fill (box, 4);
    // With 3 disabled, a step down from 2 lands on 4 and a step up from 4 lands on 2.
    box.setItemEnabled (3, false);
    box.setSelectedId (2, juce::dontSendNotification);
    box.ids.clear();

    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (box.ids, juce::Array<int> ({ 4 }));

    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));   // already the last
    // The key is still consumed at the end of the list, but no selection is made, so the log does
    // not grow.
    EXPECT_EQ (box.ids.size(), 1);

    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (box.ids, juce::Array<int> ({ 4, 2 }));
    EXPECT_EQ (box.notifications.getLast(), juce::sendNotificationAsync);
}

TEST_F (LimitedMenuComboBoxTest, LabelTextColourComesFromTheLookAndTheEditorKeepsTheBoxColour)
{
    RecordingBox box ("box", -1);
    box.setColour (juce::ComboBox::textColourId, juce::Colours::green);

    ASSERT_NE (findComboBoxLabel (box), nullptr);
    // The look in use does not provide a combo box text colour, so the label falls back to black
    // and not to the green set on the box.
    box.lookAndFeelChanged();
    EXPECT_EQ (findComboBoxLabel (box)->findColour (juce::Label::textColourId), juce::Colour (0xff000000)) << "default black";

    RedTextLook look;
    box.setLookAndFeel (&look);
    EXPECT_EQ (findComboBoxLabel (box)->findColour (juce::Label::textColourId), juce::Colours::red);
    // The label also carries the colour for its text editor, and that one stays with the box's own
    // green while the shown text turns red.
    EXPECT_EQ (findComboBoxLabel (box)->findColour (juce::TextEditor::textColourId), juce::Colours::green);

    // The look is declared after the box and is destroyed first, so the box must let go of it
    // here.
    box.setLookAndFeel (nullptr);
}
