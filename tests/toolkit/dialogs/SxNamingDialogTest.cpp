#include "toolkit/dialogs/SxNamingDialog.h"

#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "tests/toolkit/dialogs/DialogTestSupport.h"

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace SxNamingDialogTestFile
{

using namespace dialogtest;

namespace
{
    /** Records each nameEntered with what the dialog looked like at that moment. */
    struct NameRecorder : public SxNamingDialogCallback
    {
        struct Entry
        {
            juce::String name;
            SxNamingDialog* dialog;
            juce::String dialogName;
            int childCount;
            bool canvasHasFocus;
        };

        void nameEntered (const juce::String& name, SxNamingDialog* dialog) override
        {
            auto* app = getAppServices();
            auto* view = app != nullptr ? app->getDocumentView() : nullptr;
            entries.push_back ({ name, dialog, dialog->getName(), dialog->getNumChildComponents(),
                                 view != nullptr && view->getViewComponent().hasKeyboardFocus (false) });
        }

        std::vector<Entry> entries;
    };

    constexpr SxPixel opaque (juce::uint8 r, juce::uint8 g, juce::uint8 b)     { return makeSxPixel (255, r, g, b); }
}

//==============================================================================
class SxNamingDialogTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // The application gives the canvas the keyboard focus once the window content is built.
        services().document->setWantsKeyboardFocus (true);
    }

    SxNamingDialog* open (const juce::String& prompt = "Save Preset")
    {
        auto* dialog = new SxNamingDialog ("PresetSaveDialog", &names, prompt);
        watched = dialog;
        return dialog;
    }

    /** Opens a dialog on the test clock and lets it arrive. */
    SxNamingDialog* openAndArrive()
    {
        auto* dialog = open();
        useTestClock (dialog->animator);
        advance (dialog->animator, 450);
        return dialog;
    }

    /** Runs the slide out to its end on the test clock and delivers what follows it. */
    void finishClosing (SxNamingDialog* dialog)
    {
        advance (dialog->animator, 400);
        pumpUntil ([this] { return watched == nullptr; }, 3000);
    }

    void typeText (const juce::String& text)
    {
        for (auto character : text)
            pressKey (juce::KeyPress ((int) character, juce::ModifierKeys(), character));
    }

    void pasteText (const juce::String& text)
    {
        juce::SystemClipboard::copyTextToClipboard (text);
        pressKey (juce::KeyPress ('v', juce::ModifierKeys::commandModifier, 0));
    }

    NameRecorder names;
    juce::Component::SafePointer<SxNamingDialog> watched;
};

TEST_F (SxNamingDialogTest, DropsInFromAboveTheWindowAndRestsWithItsTopHidden)
{
    auto* dialog = open();
    useTestClock (dialog->animator);

    EXPECT_EQ (&windowContent(), dialog->getParentComponent());
    EXPECT_EQ (dialog, windowContent().getChildren().getLast()) << "in front of the other children";
    EXPECT_EQ (juce::Rectangle<int> (312, -151, 400, 150), dialog->getBounds());
    EXPECT_TRUE (dialog->animator.isAnimating (dialog));
    EXPECT_TRUE (dialog->isCurrentlyModal (false));
    EXPECT_EQ (juce::StringArray ({ "show PresetSaveDialog true" }), recorder().events);
    EXPECT_TRUE (services().alertSoundAllowed);

    advance (dialog->animator, 449);
    EXPECT_TRUE (dialog->animator.isAnimating (dialog));
    EXPECT_NE (-25, dialog->getY());

    advance (dialog->animator, 1);
    EXPECT_FALSE (dialog->animator.isAnimating (dialog));
    EXPECT_EQ (juce::Rectangle<int> (312, -25, 400, 150), dialog->getBounds());
    EXPECT_EQ (1.0f, dialog->getAlpha());
    EXPECT_EQ (nullptr, dialog->getPositioner()) << "it moves freely, without its start layout";
}

TEST_F (SxNamingDialogTest, HoldsThePromptTheEmptyBoxAndTheTwoButtons)
{
    auto* dialog = openAndArrive();

    auto* prompt = dynamic_cast<SxLabel*> (findNamed (*dialog, "savePresetLabel"));
    ASSERT_NE (nullptr, prompt);
    EXPECT_EQ (juce::String ("Save Preset"), prompt->getText());
    EXPECT_EQ (juce::Point<int> (200, 45), prompt->getBounds().getCentre());
    EXPECT_EQ (juce::Justification::centred, prompt->getJustificationType().getFlags());
    EXPECT_EQ (juce::Colour (250, 250, 250), prompt->findColour (juce::Label::textColourId));
    EXPECT_EQ (12.0f, prompt->getFont().getHeight());

    ASSERT_NE (nullptr, dialog->nameBox);
    EXPECT_EQ (juce::String ("presetNameBox"), dialog->nameBox->getName());
    EXPECT_EQ (juce::Rectangle<int> (90, 60, 220, 25), dialog->nameBox->getBounds());
    EXPECT_TRUE (dialog->nameBox->isEmpty());
    EXPECT_EQ (0, dialog->nameBox->getPasswordCharacter());

    struct Expected
    {
        SxRoundRectangleButton* button;
        const char* name;
        const char* caption;
        juce::Rectangle<int> bounds;
        SxPixel border, pressedBorder, fill, pressedFill;
    };

    const Expected cases[] = {
        { dialog->okButton,     "savePresetDoneButton",   "Ok",     { 205, 97, 71, 22 },
          opaque (79, 195, 212), opaque (79, 195, 212), opaque (81, 196, 212), opaque (61, 176, 192) },
        { dialog->cancelButton, "cancelPresetDoneButton", "Cancel", { 124, 97, 71, 22 },
          opaque (75, 75, 75),   opaque (75, 75, 75),   opaque (79, 195, 212), opaque (59, 59, 59) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_NE (nullptr, c.button);
        EXPECT_EQ (dialog, c.button->getParentComponent());
        EXPECT_EQ (juce::String (c.name), c.button->getName());
        EXPECT_EQ (juce::String (c.caption), c.button->caption);
        EXPECT_EQ (c.bounds, c.button->getBounds());
        EXPECT_EQ (3, c.button->cornerRadius);
        EXPECT_EQ (c.border, c.button->borderColour);
        EXPECT_EQ (c.pressedBorder, c.button->pressedBorderColour);
        EXPECT_EQ (c.fill, c.button->fillColour);
        EXPECT_EQ (c.pressedFill, c.button->pressedFillColour);
        EXPECT_TRUE (c.button->getTooltip().isEmpty());
    }
}

TEST_F (SxNamingDialogTest, TheBoxTakesTheFocusAndOnlySafeFileNameCharacters)
{
    showOnDesktop();

    struct Case { const char* how; const char* input; const char* kept; };

    const Case cases[] = {
        { "typed",  "ab/c.d-e f_g", "abcd-e f_g" },
        { "pasted", "ab/c.d-e f_g", "abcd-e f_g" },
        { "typed",  "0123456789012345678901234567890", "012345678901234567890123456789" },
        { "pasted", "A:B\\C*D?E\"F<G>H|I\tJ\nK", "ABCDEFGHIJK" },
        { "pasted", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ", "abcdefghijklmnopqrstuvwxyzABCD" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.how) + " " + c.input);
        auto* dialog = openAndArrive();
        ASSERT_TRUE (dialog->nameBox->hasKeyboardFocus (false));

        if (juce::String (c.how) == "typed")
            typeText (c.input);
        else
            pasteText (c.input);

        EXPECT_EQ (juce::String (c.kept), dialog->nameBox->getText());
        EXPECT_LE (dialog->nameBox->getText().length(), SxNamingDialog::maxNameLength);

        // The next case starts from a closed dialog.
        dialog->buttonClicked (dialog->cancelButton);
        finishClosing (dialog);
        ASSERT_EQ (nullptr, watched.getComponent());
    }

    EXPECT_TRUE (names.entries.empty());
}

TEST_F (SxNamingDialogTest, KeyPressedAnswersOnlyForEscapeAndReturn)
{
    auto* dialog = openAndArrive();

    for (const auto& key : { juce::KeyPress ('a', juce::ModifierKeys(), 'a'), juce::KeyPress (juce::KeyPress::tabKey),
                             juce::KeyPress (juce::KeyPress::F1Key), juce::KeyPress (juce::KeyPress::spaceKey),
                             juce::KeyPress (juce::KeyPress::deleteKey) })
    {
        EXPECT_FALSE (dialog->keyPressed (key)) << key.getTextDescription();
        EXPECT_EQ (nullptr, dialog->clickedButton);
    }

    EXPECT_TRUE (dialog->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (dialog->okButton, dialog->clickedButton);

    auto* second = openAndArrive();
    EXPECT_TRUE (second->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (second->cancelButton, second->clickedButton);
}

TEST_F (SxNamingDialogTest, OkSlidesUpThenDeliversTheNameOnceToAChildlessNamedDialogAndDeletesIt)
{
    showOnDesktop();
    auto* dialog = openAndArrive();
    dialog->nameBox->setText ("Winter Card");
    recorder().events.clear();

    dialog->buttonClicked (dialog->okButton);

    EXPECT_EQ (juce::StringArray ({ "hide PresetSaveDialog" }), recorder().events) << "the overlay goes at once";
    EXPECT_FALSE (dialog->isCurrentlyModal (false));
    EXPECT_EQ (nullptr, juce::Component::getCurrentlyFocusedComponent());
    EXPECT_TRUE (dialog->animator.isAnimating (dialog));

    advance (dialog->animator, 399);
    EXPECT_NE (-222, dialog->getY());
    pumpFor (20);
    EXPECT_TRUE (names.entries.empty()) << "nothing is told while the dialog moves";

    advance (dialog->animator, 1);
    EXPECT_EQ (juce::Rectangle<int> (312, -222, 400, 150), dialog->getBounds());
    EXPECT_TRUE (pumpUntil ([this] { return ! names.entries.empty(); }));

    ASSERT_EQ (1u, names.entries.size());
    const auto& entry = names.entries.front();
    EXPECT_EQ (juce::String ("Winter Card"), entry.name);
    EXPECT_EQ (dialog, entry.dialog);
    EXPECT_EQ (juce::String ("PresetSaveDialog"), entry.dialogName);
    EXPECT_EQ (0, entry.childCount);
    EXPECT_TRUE (entry.canvasHasFocus);
    EXPECT_EQ (nullptr, watched.getComponent()) << "deleted after the report";

    pumpFor (50);
    EXPECT_EQ (1u, names.entries.size());
    EXPECT_EQ (juce::StringArray ({ "hide PresetSaveDialog" }), recorder().events);
}

TEST_F (SxNamingDialogTest, ClicksWhileMovingAreIgnored)
{
    auto* dialog = open();
    useTestClock (dialog->animator);
    advance (dialog->animator, 200);

    dialog->buttonClicked (dialog->okButton);
    EXPECT_EQ (nullptr, dialog->clickedButton) << "still sliding in";

    advance (dialog->animator, 250);
    dialog->buttonClicked (dialog->okButton);
    ASSERT_EQ (dialog->okButton, dialog->clickedButton);

    advance (dialog->animator, 100);
    dialog->buttonClicked (dialog->okButton);
    dialog->buttonClicked (dialog->cancelButton);
    EXPECT_EQ (dialog->okButton, dialog->clickedButton);

    finishClosing (dialog);
    pumpFor (50);
    ASSERT_EQ (1u, names.entries.size());
    EXPECT_EQ (juce::StringArray ({ "show PresetSaveDialog true", "hide PresetSaveDialog" }), recorder().events);
}

TEST_F (SxNamingDialogTest, CancelAndEscapeCloseWithoutANameAndDeleteTheDialogAfterTheSlide)
{
    showOnDesktop();

    for (const bool byKey : { false, true })
    {
        SCOPED_TRACE (byKey ? "Escape" : "Cancel");
        auto* dialog = openAndArrive();
        dialog->nameBox->setText ("kept out");

        if (byKey)
            EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
        else
            dialog->buttonClicked (dialog->cancelButton);

        EXPECT_FALSE (dialog->isCurrentlyModal (false));
        advance (dialog->animator, 399);
        pumpFor (20);
        EXPECT_NE (nullptr, watched.getComponent()) << "still sliding";

        advance (dialog->animator, 1);
        EXPECT_TRUE (pumpUntil ([this] { return watched == nullptr; }));
    }

    EXPECT_TRUE (names.entries.empty());
    EXPECT_EQ (0, juce::Component::getNumCurrentlyModalComponents());
}

TEST_F (SxNamingDialogTest, ReturnWithAnEmptyBoxDeliversAnEmptyName)
{
    showOnDesktop();
    auto* dialog = openAndArrive();

    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    finishClosing (dialog);

    ASSERT_EQ (1u, names.entries.size());
    EXPECT_EQ (juce::String(), names.entries.front().name);
}

TEST_F (SxNamingDialogTest, DestroyingTheApplicationComponentWithTheNamePendingDeliversNothing)
{
    auto* dialog = openAndArrive();
    dialog->nameBox->setText ("late");
    dialog->buttonClicked (dialog->okButton);
    advance (dialog->animator, 400);

    // The animator's report, taken at once so the name's message is still waiting when the window goes.
    dialog->changeListenerCallback (&dialog->animator);
    EXPECT_EQ (0, dialog->getNumChildComponents());

    closeWindow();
    EXPECT_EQ (nullptr, watched.getComponent());

    pumpFor (50);
    EXPECT_TRUE (names.entries.empty());
}

TEST_F (SxNamingDialogTest, ARealRunTypesClicksOkAndReportsAfterTheSlide)
{
    showOnDesktop();
    auto* dialog = open ("Save selected Layer(s) as Preset");

    // The overshooting curve may end the slide early, where it first crosses the resting place.
    ASSERT_TRUE (pumpUntil ([dialog] { return ! dialog->animator.isAnimating (dialog); }, 5000));
    EXPECT_EQ (-25, dialog->getY());

    // Tests running in parallel share the display and may take the window's focus while this one waits.
    if (! dialog->nameBox->hasKeyboardFocus (false))
        dialog->nameBox->grabKeyboardFocus();

    typeText ("Snowy Evening");
    auto* ok = dialog->okButton;
    const auto clicked = juce::Time::getMillisecondCounter();
    clickAt (*ok, { 30.0f, 10.0f });
    EXPECT_EQ (juce::String ("hide PresetSaveDialog"), recorder().events[recorder().events.size() - 1]);

    clickAt (*ok, { 30.0f, 10.0f });    // the dialog is moving: ignored

    ASSERT_TRUE (pumpUntil ([this] { return ! names.entries.empty(); }, 10000));
    // Half the delay at least: JUCE's timer thread counts a new timer from its own last wake-up, so
    // under load a timer can fire well before its delay; the bound tells waiting from not waiting.
    EXPECT_GE (juce::Time::getMillisecondCounter() - clicked, 200u);
    EXPECT_EQ (juce::String ("Snowy Evening"), names.entries.front().name);
    EXPECT_TRUE (names.entries.front().canvasHasFocus);
    EXPECT_TRUE (pumpUntil ([this] { return watched == nullptr; }));

    pumpFor (100);
    EXPECT_EQ (1u, names.entries.size());
}

} // namespace SxNamingDialogTestFile
