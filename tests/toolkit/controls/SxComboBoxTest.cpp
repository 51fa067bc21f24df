/*
 * Tests the combo box's colours, its selection reports and the font in which the chosen text is
 * shown. Every test starts from a fresh box with three items and a listener that counts changes.
 * The first selection on a fresh box is not reported, so tests that count reports make one before
 * the change they are about. Asynchronous reports arrive while the message loop is pumped, hence
 * the pumping before most counts are read.
 */
#include "toolkit/controls/SxComboBox.h"
#include "toolkit/lookandfeel/SxComboBoxLookAndFeel.h"
#include "tests/support/toolkit-gui/ComboBoxProbes.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

namespace
{
    struct ComboChangeCounter : public juce::ComboBox::Listener
    {
        void comboBoxChanged (juce::ComboBox*) override     { ++changes; }
        int changes = 0;
    };

    // An installed family, so the shown font can carry its name.
    const juce::String installedFamily ("DejaVu Sans");
}

class SxComboBoxTest : public ToolkitGuiFixture
{
protected:
    // The base fixture comes first, because the window content used below belongs to it. The third
    // item's text is the name of a typeface, which the font test relies on. Nothing is selected
    // here, so each test makes its own silent first selection.
    void SetUp() override
    {
        ToolkitGuiFixture::SetUp();

        box = std::make_unique<SxComboBox> ("blendMode", 120, false);
        box->addItem ("Normal", 1);
        box->addItem ("Multiply", 2);
        box->addItem (installedFamily, 3);
        box->addListener (&counter);
        windowContent().addAndMakeVisible (*box);
        box->setBounds (100, 100, 160, 24);
    }

    void TearDown() override
    {
        // Menus are dismissed asynchronously, so the loop is pumped to let them close before their
        // box is deleted. The box then goes while the counter listening to it and the window
        // holding it still exist.
        juce::PopupMenu::dismissAllActiveMenus();
        pumpFor (30);
        box.reset();
        ToolkitGuiFixture::TearDown();
    }

    /** Lets asynchronous reports arrive; the number that did. */
    int reportsAfterPumping()
    {
        pumpFor (30);
        return counter.changes;
    }

    std::unique_ptr<SxComboBox> box;
    ComboChangeCounter counter;
};

TEST_F (SxComboBoxTest, HoldsTheDarkColoursOnTheBoxAndOnItsOwnLook)
{
    struct Case { const char* name; juce::Colour actual, expected; };
    auto& look = box->getComboLook();

    const Case cases[] = {
        { "box background",  box->findColour (juce::ComboBox::backgroundColourId),          juce::Colour (65, 65, 65) },
        { "box text",        box->findColour (juce::ComboBox::textColourId),                juce::Colours::white },
        { "bubble",          box->findColour (juce::BubbleComponent::backgroundColourId),   juce::Colour (65, 65, 65) },
        { "menu background", look.findColour (juce::PopupMenu::backgroundColourId),         juce::Colour (65, 65, 65) },
        { "menu highlight",  look.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (119, 119, 119) },
        { "menu text",       look.findColour (juce::PopupMenu::textColourId),               juce::Colours::white },
        { "arrows",          look.findColour (juce::ComboBox::arrowColourId),               juce::Colour (180, 180, 180) },
        { "shown text",      findComboBoxLabel (*box)->findColour (juce::Label::textColourId),      juce::Colours::white },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.expected, c.actual) << c.name;

    // The box must use the very look object whose menu colours were just read, otherwise those
    // colours would not reach its menu.
    EXPECT_EQ (&look, &box->getLookAndFeel());
    EXPECT_FALSE (look.fontPreview);
    EXPECT_EQ (120, box->getMaxMenuHeight());

    SxComboBox preview ("font", 380, true);
    EXPECT_TRUE (preview.getComboLook().fontPreview);
}

TEST_F (SxComboBoxTest, TheFirstSelectionIsSilentAndLaterChangesReportOnceAsynchronously)
{
    // Even with a notification asked for, going from no selection to the first one stays silent.
    // The text must change all the same.
    box->setSelectedId (1, juce::sendNotificationAsync);
    EXPECT_EQ (juce::String ("Normal"), box->getText());
    EXPECT_EQ (0, reportsAfterPumping());

    box->setSelectedId (2, juce::sendNotificationAsync);
    EXPECT_EQ (0, counter.changes) << "not before the message loop runs";
    EXPECT_EQ (1, reportsAfterPumping());
    EXPECT_EQ (2, box->getSelectedId());

    // No pumping before the check: a synchronous report has to be counted by the time the call
    // returns.
    box->setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (2, counter.changes) << "the caller's notification is used";

    box->setSelectedId (2, juce::dontSendNotification);
    // Pumps before comparing, so that a report sent late in spite of dontSendNotification would
    // raise the count to 3.
    EXPECT_EQ (2, reportsAfterPumping());
}

TEST_F (SxComboBoxTest, TheSameIdWithItsTextShownChangesNothingNotEvenTheFont)
{
    // The first call is silent and the second is reported, so the count stands at 1 before the
    // repeat.
    box->setSelectedId (1);
    box->setSelectedId (2);
    ASSERT_EQ (1, reportsAfterPumping());

    // Resizing puts the look's 13 px font back; a repeated selection leaves it so.
    box->setSize (170, 24);
    ASSERT_FLOAT_EQ (13.0f, findComboBoxLabel (*box)->getFont().getHeight());

    // Selecting normally sets a 17 px font. Finding 13 px still there proves that the repeated
    // call returned without touching the label.
    box->setSelectedId (2);
    EXPECT_FLOAT_EQ (13.0f, findComboBoxLabel (*box)->getFont().getHeight());
    EXPECT_EQ (1, reportsAfterPumping());
}

TEST_F (SxComboBoxTest, AnUnknownIdShowsEmptyText)
{
    box->setSelectedId (1);
    // Id 42 belongs to no item. The box falls back to id 0 with empty text, and leaving "Normal"
    // still counts as one change.
    box->setSelectedId (42);

    EXPECT_EQ (juce::String(), box->getText());
    EXPECT_EQ (0, box->getSelectedId());
    EXPECT_EQ (1, reportsAfterPumping());
}

TEST_F (SxComboBoxTest, TheShownFontIsTheTypefaceTheTextNamesAtHeight17)
{
    // This is the first selection, so it also shows that the font is set even when the change is
    // not reported.
    box->setSelectedId (3);
    auto font = findComboBoxLabel (*box)->getFont();
    EXPECT_EQ (installedFamily, font.getTypefaceName());
    EXPECT_FLOAT_EQ (17.0f, font.getHeight());

    // A text that names no installed typeface is shown in the default font, so it still draws.
    box->setSelectedId (2);
    font = findComboBoxLabel (*box)->getFont();
    EXPECT_EQ (juce::Font::getDefaultSansSerifFontName(), font.getTypefaceName());
    EXPECT_FLOAT_EQ (17.0f, font.getHeight());
}

TEST_F (SxComboBoxTest, APickFromTheMenuReportsOnce)
{
    showOnDesktop();
    box->setSelectedId (1);

    // The menu opens asynchronously, so its window is looked up after the loop has run. With
    // "Normal" selected, one step down lands on "Multiply", id 2.
    box->showPopup();
    ASSERT_TRUE (pumpUntil ([] { return findOpenMenuWindow() != nullptr; }));

    auto* menu = findOpenMenuWindow();
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_TRUE (pumpUntil ([this] { return counter.changes > 0; }));
    // Pumps once more after the first report, so that a second one for the same pick would be
    // noticed.
    EXPECT_EQ (1, reportsAfterPumping());
    EXPECT_EQ (2, box->getSelectedId());
    EXPECT_EQ (juce::String ("Multiply"), box->getText());
}
