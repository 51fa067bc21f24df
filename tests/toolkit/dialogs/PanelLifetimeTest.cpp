// Every kind of titled panel, and the image list with its number badges, opened and closed many times:
// once a panel is gone, nothing it built is left behind.

#include "toolkit/controls/GenericImageList.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "toolkit/dialogs/SxAlertComponent.h"
#include "toolkit/dialogs/SxDialogPanelComponent.h"
#include "toolkit/dialogs/SxNamingDialog.h"
#include "toolkit/dialogs/SxNamingDialogCallback.h"
#include "toolkit/dialogs/SxPanelComponent.h"
#include "toolkit/dialogs/SxPluginAlertComponent.h"
#include "toolkit/dialogs/SxPreferenceComponent.h"
#include "tests/support/toolkit-gui/SubtreeWatch.h"
#include "tests/toolkit/dialogs/DialogTestSupport.h"

#include <functional>

namespace
{
    constexpr int rounds = 100;

    struct NoNames : public SxNamingDialogCallback {};

    // A list of three coloured items from a subclass, with its number badges.
    struct NumberedList : public GenericImageList
    {
        explicit NumberedList (bool hover) : GenericImageList (false, false, {}, false)
        {
            hoverPreview = hover;
            showNumbers = true;
        }

        juce::Image getItemImage (int) override
        {
            juce::Image image (juce::Image::RGB, 8, 8, true);
            image.clear (image.getBounds(), juce::Colours::orange);
            return image;
        }
    };
}

//==============================================================================
class PanelLifetimeTest : public DialogFixture
{
protected:
    /** Opens and closes a panel kind `rounds` times; each round, every piece it held must be gone. */
    void expectNothingLeftOf (const char* kind, const std::function<juce::Component* ()>& open,
                              const std::function<void (juce::Component&)>& close)
    {
        SCOPED_TRACE (kind);

        for (int round = 0; round < rounds; ++round)
        {
            auto* panel = open();
            ASSERT_NE (panel, nullptr);

            const SubtreeWatch watched (*panel);
            ASSERT_GT (watched.size(), 1u) << "the panel built something";

            juce::Component::SafePointer<juce::Component> self (panel);
            close (*panel);
            ASSERT_TRUE (pumpUntil ([&self] { return self == nullptr; })) << "round " << round << ": the panel closed";

            const auto left = watched.survivors();
            ASSERT_TRUE (left.isEmpty()) << "round " << round << " left: " << left.joinIntoString (", ");
        }

        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    }

    /** A bare panel, framed as its owners frame it, deleted by its owner. */
    void expectFramedPanelDeletesItsFrame (const char* kind, std::function<SxPanelComponent* ()> make)
    {
        expectNothingLeftOf (kind, [this, make]
        {
            auto* panel = make();
            windowContent().addAndMakeVisible (panel);
            panel->setBounds (10, 10, 300, 200);
            panel->setTitle ("Panel");
            panel->createFrame();
            return panel;
        },
        [] (juce::Component& panel) { delete &panel; });
    }
};

TEST_F (PanelLifetimeTest, BarePanelsDeleteTheirFrames)
{
    expectFramedPanelDeletesItsFrame ("titled", [] { return new SxPanelComponent (false, false); });
    expectFramedPanelDeletesItsFrame ("untitled", [] { return new SxPanelComponent (true, false); });
    expectFramedPanelDeletesItsFrame ("slide-in frame", [] { return new SxPanelComponent (false, true); });
    expectFramedPanelDeletesItsFrame ("dialog", [] { return new SxDialogPanelComponent(); });
}

TEST_F (PanelLifetimeTest, AlertsLeaveNothingOnceClosedWithOk)
{
    // Both alert kinds slide in, close from a button and delete themselves on timers 1 to 3.
    const auto closeAlert = [this] (auto& alert, juce::Button* closingButton)
    {
        useTestClock (alert.animator);
        advance (alert.animator, 300);
        alert.timerCallback (1);
        alert.buttonClicked (closingButton);
        advance (alert.animator, 300);
        alert.timerCallback (2);
        alert.timerCallback (3);
    };

    expectNothingLeftOf ("alert",
                         [] { return new SxAlertComponent ("savedAlert", "Saved", "The card was saved.", nullptr); },
                         [closeAlert] (juce::Component& c)
                         {
                             auto& alert = static_cast<SxAlertComponent&> (c);
                             closeAlert (alert, alert.doneButton);
                         });

    expectNothingLeftOf ("plug-in alert",
                         [this] { return new SxPluginAlertComponent ("pluginQuitAlert", "Quit or Apply?",
                                                                     "Plugin is active, would you like to Quit or Apply?",
                                                                     &recorder()); },
                         [closeAlert] (juce::Component& c)
                         {
                             auto& alert = static_cast<SxPluginAlertComponent&> (c);
                             closeAlert (alert, alert.cancelButton);
                         });
}

TEST_F (PanelLifetimeTest, NamingDialogsLeaveNothingOnceCancelled)
{
    NoNames names;

    expectNothingLeftOf ("naming dialog",
                         [&names] { return new SxNamingDialog ("PresetSaveDialog", &names, "Save Preset"); },
                         [this] (juce::Component& c)
                         {
                             auto& dialog = static_cast<SxNamingDialog&> (c);
                             useTestClock (dialog.animator);
                             advance (dialog.animator, 450);
                             dialog.buttonClicked (dialog.cancelButton);
                             advance (dialog.animator, 400);
                         });
}

TEST_F (PanelLifetimeTest, PreferencePanelsLeaveNothing)
{
    expectNothingLeftOf ("preferences",
                         [this]
                         {
                             auto* panel = new SxPreferenceComponent();
                             panel->setName ("preferenceDialog");
                             windowContent().addAndMakeVisible (panel);
                             panel->setBounds (287, 40, 450, 235);
                             return panel;
                         },
                         [] (juce::Component& panel) { delete &panel; });
}

TEST_F (PanelLifetimeTest, ImageListsLeaveNoNumberBadges)
{
    for (const bool hover : { false, true })
    {
        expectNothingLeftOf (hover ? "image list with hover previews" : "image list",
                             [this, hover]
                             {
                                 auto* list = new NumberedList (hover);
                                 windowContent().addAndMakeVisible (list);
                                 list->setBounds (0, 0, 254, 300);
                                 list->itemCount = 3;
                                 list->columns = 3;
                                 list->rebuild();
                                 return list;
                             },
                             [] (juce::Component& list) { delete &list; });
    }
}
