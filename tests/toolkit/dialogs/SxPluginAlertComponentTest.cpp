/*
 * Tests the alert that offers to quit, apply or cancel: how it slides in, what it shows, and how
 * its buttons report and close it. The alert's showing, hiding and reports reach the fixture's
 * recorder as event strings, which the tests compare in order. Most tests move the animator with a
 * test clock and call timerCallback by hand, so that the steps come in a fixed order; the last one
 * uses real time and a real click. Timer 1 fixes the arrived position, 2 and 20 deliver late
 * reports, and 3 deletes the alert.
 */
#include "toolkit/dialogs/SxPluginAlertComponent.h"

#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/SxImageComponent.h"
#include "tests/toolkit/dialogs/DialogTestSupport.h"

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace SxPluginAlertComponentTestFile
{

using namespace dialogtest;

//==============================================================================
class SxPluginAlertComponentTest : public DialogFixture
{
protected:
    // The alert shows itself and turns modal while it is constructed, so no further call is needed
    // to open it.
    SxPluginAlertComponent* open()
    {
        auto* alert = new SxPluginAlertComponent ("pluginQuitAlert", "Quit or Apply?",
                                                  "Plugin is active, would you like to Quit or Apply?", &recorder());
        // A SafePointer turns null when its component is deleted, so a test can ask whether the
        // alert has deleted itself without touching the raw pointer.
        watched = alert;
        return alert;
    }

    // Brings the alert to rest. The test clock has to be in place before it is advanced; by 300
    // the slide is over, and timer 1 then fixes the layout. The show event is dropped, so that a
    // test sees only what its own click causes.
    SxPluginAlertComponent* openAndArrive()
    {
        auto* alert = open();
        useTestClock (alert->animator);
        advance (alert->animator, 300);
        alert->timerCallback (1);
        recorder().events.clear();
        return alert;
    }

    juce::Component::SafePointer<SxPluginAlertComponent> watched;
};

TEST_F (SxPluginAlertComponentTest, DropsInLikeThePlainAlert)
{
    auto* alert = open();
    useTestClock (alert->animator);

    // It starts just out of sight, with its bottom edge at -201 + 200 = -1.
    EXPECT_EQ (juce::Rectangle<int> (212, -201, 600, 200), alert->getBounds());
    EXPECT_TRUE (alert->isCurrentlyModal (false));
    EXPECT_EQ (juce::StringArray ({ "show pluginQuitAlert true" }), recorder().events);

    advance (alert->animator, 300);
    // At rest the top 25 pixels stay above the parent's edge, which leaves 175 of the 200 in view.
    EXPECT_EQ (-25, alert->getY());
    alert->timerCallback (1);
    // After timer 1 the position is an expression of the parent's width, so the alert stays
    // centred when the parent is resized.
    EXPECT_EQ (juce::String ("(parent.width / 2) - (width / 2), -25, left + 600, top + 200"), getLayoutExpression (*alert));
}

TEST_F (SxPluginAlertComponentTest, ShowsTheIconTheLeftJustifiedTextsAndThreeButtons)
{
    auto* alert = openAndArrive();

    SxImageComponent* icon = nullptr;
    for (auto* child : alert->getChildren())
        if (auto* image = dynamic_cast<SxImageComponent*> (child))
            icon = image;

    ASSERT_NE (nullptr, icon);
    EXPECT_EQ (juce::Rectangle<int> (40, 40, 130, 130), icon->getBounds());

    // Both texts share one component name and are told apart by their order: heading first,
    // message second.
    const auto labels = labelsNamed (*alert, "SxAlertLabel");
    ASSERT_EQ (2, labels.size());
    EXPECT_EQ (juce::String ("Quit or Apply?"), labels[0]->getText());
    EXPECT_EQ (juce::Rectangle<int> (220, 35, 190, 23), labels[0]->getBounds());
    EXPECT_EQ (juce::String ("Plugin is active, would you like to Quit or Apply?"), labels[1]->getText());
    EXPECT_EQ (juce::Rectangle<int> (220, 55, 380, 70), labels[1]->getBounds());

    for (auto* label : labels)
    {
        EXPECT_EQ (juce::Justification::left, label->getJustificationType().getOnlyHorizontalFlags());
        EXPECT_EQ (juce::Colour (250, 250, 250), label->findColour (juce::Label::textColourId));
    }

    struct Expected
    {
        juce::ImageButton* button;
        const char* name;
        int x;
        const char* picture;
        const char* captionName;
        const char* caption;
    };

    // Button names are the alert's name plus a suffix, while the caption inside the Apply button
    // is named doneLabel. Each button is 97 wide, so Apply ends at 570, 30 short of the alert's
    // right edge, and Quit ends at 463, 10 before Apply.
    const Expected cases[] = {
        { alert->applyButton,  "pluginQuitAlertApplyButton",  473, "alert_button_blue",      "doneLabel",   "Apply" },
        { alert->quitButton,   "pluginQuitAlertQuitButton",   366, "alert_button_dark_grey", "quitLabel",   "Quit" },
        { alert->cancelButton, "pluginQuitAlertCancelButton", 194, "alert_button_dark_grey", "cancelLabel", "Cancel" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_NE (nullptr, c.button);
        EXPECT_EQ (juce::String (c.name), c.button->getName());
        EXPECT_EQ (juce::Rectangle<int> (c.x, 135, 97, 31), c.button->getBounds());
        // juce::Image compares the shared pixel data it refers to, not the pixels, so this holds
        // only if the button has the very image that get returns.
        EXPECT_TRUE (c.button->getNormalImage() == InterfacePictures::get (c.picture));
        EXPECT_TRUE (c.button->getDownImage() == InterfacePictures::get ("alert_button_blue_pressed"));

        auto* caption = dynamic_cast<juce::Label*> (findNamed (*c.button, c.captionName));
        ASSERT_NE (nullptr, caption);
        EXPECT_EQ (juce::String (c.caption), caption->getText());
    }
}

TEST_F (SxPluginAlertComponentTest, EachButtonReportsInItsOwnWay)
{
    struct Case
    {
        const char* button;
        bool reportedInsideTheClick;
        int reportTimer;            // 0: none
        const char* reported;
        bool deleted;
    };

    // Apply reports within the click, Quit through timer 20 and Cancel through timer 2. Only
    // Cancel goes on to delete the alert, and its report names the alert, not the button.
    const Case cases[] = {
        { "pluginQuitAlertApplyButton",  true,  0,  "changed pluginQuitAlertApplyButton", false },
        { "pluginQuitAlertQuitButton",   false, 20, "changed pluginQuitAlertQuitButton",  false },
        { "pluginQuitAlertCancelButton", false, 2,  "changed pluginQuitAlert",            true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);
        // Each case needs a fresh alert, since one click ends the modal state and sends the alert
        // away.
        auto* alert = openAndArrive();
        auto* button = dynamic_cast<juce::Button*> (findNamed (*alert, c.button));
        ASSERT_NE (nullptr, button);

        alert->buttonClicked (button);
        EXPECT_FALSE (alert->isCurrentlyModal (false)) << "the modal state ends at the click";
        EXPECT_TRUE (alert->animator.isAnimating (alert));

        const juce::StringArray atClick = c.reportedInsideTheClick
                                              ? juce::StringArray ({ "hide pluginQuitAlert", c.reported })
                                              : juce::StringArray ({ "hide pluginQuitAlert" });
        EXPECT_EQ (atClick, recorder().events);

        // After Apply none of these timers may run, after Quit only 20, after Cancel both 2 and 3:
        // one click starts the report and the deletion together.
        for (int id : { 2, 3, 20 })
            EXPECT_EQ (id == c.reportTimer || (id == 3 && c.deleted), alert->isTimerRunning (id)) << "timer " << id;

        advance (alert->animator, 300);
        // The bottom edge is now at -272 + 200 = -72, well out of sight.
        EXPECT_EQ (-272, alert->getY());

        if (c.reportTimer != 0)
        {
            alert->timerCallback (c.reportTimer);
            EXPECT_EQ (juce::StringArray ({ "hide pluginQuitAlert", c.reported }), recorder().events);
            // Reporting and deleting are separate steps, so the sender is still alive when its
            // report arrives.
            EXPECT_NE (nullptr, watched.getComponent());
        }

        if (c.deleted)
        {
            EXPECT_EQ (alert, recorder().senders.getLast()) << "Cancel reports the alert itself";
            // This call deletes the alert; from here on the raw pointer dangles and only watched
            // may be asked.
            alert->timerCallback (3);
            EXPECT_EQ (nullptr, watched.getComponent());
        }
        else
        {
            // Runs the real message loop for a while: a late deletion would turn watched null, and
            // a repeated report would upset the event count checked at the end.
            pumpFor (700);
            EXPECT_NE (nullptr, watched.getComponent()) << "the application is ending: the alert stays";
            delete alert;
        }

        EXPECT_EQ (2, recorder().events.size());
        recorder().events.clear();
        // These pointers lead to an alert that is gone by now, so they must not reach the next
        // case.
        recorder().senders.clear();
    }
}

TEST_F (SxPluginAlertComponentTest, ClicksWhileMovingAreIgnored)
{
    auto* alert = open();
    useTestClock (alert->animator);

    // The clock has not been advanced yet, so the alert is still on its way in.
    alert->buttonClicked (alert->applyButton);
    EXPECT_TRUE (alert->isCurrentlyModal (false)) << "ignored while sliding in";

    advance (alert->animator, 300);
    // Accepted as soon as the slide is over, though this test never calls timerCallback (1): what
    // holds clicks back is the animation.
    alert->buttonClicked (alert->cancelButton);
    advance (alert->animator, 100);
    // At 100 the alert is still leaving. An accepted Apply would add a changed event and an
    // accepted Quit would start timer 20.
    alert->buttonClicked (alert->applyButton);
    alert->buttonClicked (alert->quitButton);

    EXPECT_FALSE (alert->isTimerRunning (20));
    EXPECT_EQ (juce::StringArray ({ "show pluginQuitAlert true", "hide pluginQuitAlert" }), recorder().events);
}

TEST_F (SxPluginAlertComponentTest, ARealRunOfCancelReportsTheAlertThenDeletesIt)
{
    showOnDesktop();
    auto* alert = open();
    // Waits for the layout expression as well as the end of the animation, because a click during
    // the slide would be ignored and the later waits would run out.
    ASSERT_TRUE (pumpUntil ([alert] { return getLayoutExpression (*alert).contains ("-25")
                                                 && ! alert->animator.isAnimating (alert); }, 5000));

    const auto clicked = juce::Time::getMillisecondCounter();
    // About the middle of the 97 x 31 button.
    clickAt (*alert->cancelButton, { 48.0f, 15.0f });
    EXPECT_FALSE (alert->isCurrentlyModal (false));

    ASSERT_TRUE (pumpUntil ([this] { return recorder().senders.size() > 0; }, 10000));
    // Half the delay at least: JUCE's timer thread counts a new timer from its own last wake-up, so
    // under load a timer can fire well before its delay; the bound tells waiting from not waiting.
    EXPECT_GE (juce::Time::getMillisecondCounter() - clicked, 150u);
    EXPECT_EQ (alert, recorder().senders.getFirst());
    EXPECT_NE (nullptr, watched.getComponent());

    // The condition asks watched, not alert, since the deletion it waits for leaves alert
    // dangling.
    ASSERT_TRUE (pumpUntil ([this] { return watched == nullptr; }, 10000));
    EXPECT_EQ (juce::StringArray ({ "show pluginQuitAlert true", "hide pluginQuitAlert", "changed pluginQuitAlert" }),
               recorder().events);
}

} // namespace SxPluginAlertComponentTestFile
