// File > Preferences and Help > About on the product's window: the panel that drops in from the top edge
// and what each of its controls changes, and the about box over the canvas.
#include "card/app/Glintwood_App.h"
#include "card/app/GlintwoodAppComponent.h"
#include "framework/app/AppCommands.h"
#include "toolkit/controls/SxCheckbox.h"
#include "toolkit/controls/SxThreeImageButton.h"
#include "toolkit/dialogs/SxPreferenceComponent.h"
#include "tests/support/gui/CanvasLooks.h"
#include "tests/support/gui/GuiAppFixture.h"

namespace
{
    // Counts the calls of restoreStockPresets and still passes each one on, so a test can see that
    // a click reached it while the product behaves as usual.
    class PreferencesProbe : public GlintwoodAppComponent
    {
    public:
        // The count goes up before the real work runs, so it tells that the call was made, not
        // that the rebuild succeeded.
        void restoreStockPresets() override                 { ++rebuilds; GlintwoodAppComponent::restoreStockPresets(); }

        int rebuilds = 0;
    };

    // Puts the probe in place of the normal component; the cast in product() depends on this
    // override.
    class PreferencesProbeApp : public Glintwood_App
    {
    public:
        GenericAppComponent* createAppComponent() override  { return new PreferencesProbe(); }
    };

    // Looks at direct children only and returns the first match, or null when there is none. A
    // component nested deeper has to be searched for from its own parent, as the about box's
    // labels are.
    juce::Component* findChildNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
            if (child->getName() == name)
                return child;

        return nullptr;
    }

    // The same direct-children search by component ID, for components that are found by ID and not
    // by name.
    juce::Component* findChildWithID (juce::Component& parent, const juce::String& id)
    {
        for (auto* child : parent.getChildren())
            if (child->getComponentID() == id)
                return child;

        return nullptr;
    }
}

class GlintwoodPreferencesAndAboutTest : public GuiAppFixture
{
protected:
    GenericApplication* createApplication() override       { return new PreferencesProbeApp(); }
    juce::Point<int> getContentSize() const override        { return { 1024, 768 }; }

    // The unchecked cast holds because createApplication() returns PreferencesProbeApp, whose
    // component is a PreferencesProbe.
    PreferencesProbe& product() const                       { return static_cast<PreferencesProbe&> (appComponent()); }

    // A failed ASSERT here leaves only this helper; the calling test carries on with its next
    // line.
    void openPhotoOnDesktop()
    {
        showOnDesktop();
        effectControlComponent();
        ASSERT_TRUE (product().openImage (canvaslooks::writeSnowfieldPhoto (dataFolder().getHome()).getFullPathName(), 0));
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
        ASSERT_TRUE (product().controlsEnabled);
    }

    // Passing false runs the command synchronously, so callers can check its result on the next
    // line without pumping messages.
    void invoke (juce::CommandID command)
    {
        ASSERT_TRUE (product().getCommandManager()->invokeDirectly (command, false));
    }

    // Returns the panel once its slide has ended. It uses EXPECT because a fatal assertion can't
    // be used in a function that returns a value, so callers must check for null themselves.
    SxPreferenceComponent* openPreferences()
    {
        invoke (AppCommandIDs::preferences);
        auto* dialog = dynamic_cast<SxPreferenceComponent*> (product().preferencesDialog);
        EXPECT_NE (dialog, nullptr);

        // Clicks aim at positions inside the controls, so the panel has to be at rest before a
        // test uses it.
        if (dialog != nullptr)
            EXPECT_TRUE (pumpUntil ([this, dialog] { return ! product().animator.isAnimating (dialog); }));

        return dialog;
    }
};

TEST_F (GlintwoodPreferencesAndAboutTest, ThePanelDropsInFromTheTopEdgeAndShowsTheDefaults)
{
    openPhotoOnDesktop();
    // The default ticks checked below mean something only while no value is stored for this key.
    ASSERT_FALSE (product().settings->containsKey ("useImageLocation"));

    // Invoked directly instead of through openPreferences(), which waits for the slide to end and
    // would miss the starting bounds.
    invoke (AppCommandIDs::preferences);
    auto* dialog = dynamic_cast<SxPreferenceComponent*> (product().preferencesDialog);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "preferenceDialog");
    EXPECT_EQ (dialog->getParentComponent(), &product());
    // For a width of 1024 the left edge is (1024 - 450) / 2 = 287. The top at -236 plus the height
    // of 235 puts the bottom at -1, just out of view.
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> ((product().getWidth() - 450) / 2, -236, 450, 235)) << "above the edge";
    EXPECT_TRUE (dialog->isCurrentlyModal (false));
    EXPECT_FALSE (product().controlsEnabled);
    EXPECT_TRUE (product().alertSoundAllowed);

    ASSERT_TRUE (pumpUntil ([this, dialog] { return ! product().animator.isAnimating (dialog); }));
    // The slide covers 235 - 25 = 210 pixels, and -236 + 210 = -26, so the panel's top 26 pixels
    // stay above the window's edge.
    EXPECT_EQ (dialog->getY(), -26) << "slid down by its height - 25";

    EXPECT_TRUE (dialog->imageLocationCheckbox->isChecked()) << "no stored value ticks Use Image Location";
    EXPECT_FALSE (dialog->saveLocationCheckbox->isChecked());
    EXPECT_TRUE (dialog->tooltipsCheckbox->isChecked());

    // A second command while it is open makes no second panel.
    invoke (AppCommandIDs::preferences);
    // Counted among the children, since the preferencesDialog pointer alone could not reveal a
    // second panel.
    int panels = 0;

    for (auto* child : product().getChildren())
        panels += child->getName() == "preferenceDialog" ? 1 : 0;

    EXPECT_EQ (panels, 1);

    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_preferences.png");
}

TEST_F (GlintwoodPreferencesAndAboutTest, EachControlChangesItsSettingAtOnceAndDoneClosesThePanel)
{
    openPhotoOnDesktop();
    auto* dialog = openPreferences();
    ASSERT_NE (dialog, nullptr);

    clickAt (*dialog->saveLocationCheckbox, { 7.0f, 7.0f });
    // The fallback is the opposite of the expected value, so a missing key fails the check too.
    // The other getBoolValue checks in this test do the same.
    EXPECT_FALSE (product().settings->getBoolValue ("useImageLocation", true)) << "written at once";
    EXPECT_FALSE (product().useImageLocation);
    EXPECT_FALSE (dialog->imageLocationCheckbox->isChecked());
    EXPECT_TRUE (dialog->saveLocationCheckbox->isChecked());
    // This looks for the key's name only; the value itself is checked through the settings object
    // above.
    EXPECT_TRUE (product().getSettingsFile().loadFileAsString().contains ("useImageLocation")) << "the file is saved too";

    clickAt (*dialog->imageLocationCheckbox, { 7.0f, 7.0f });
    EXPECT_TRUE (product().settings->getBoolValue ("useImageLocation", false));
    EXPECT_FALSE (dialog->saveLocationCheckbox->isChecked());

    // Makes sure a tooltip window exists first, otherwise finding none after the click would prove
    // nothing.
    product().updateTooltipWindow();
    ASSERT_NE (product().getTooltipWindow(), nullptr);
    clickAt (*dialog->tooltipsCheckbox, { 7.0f, 7.0f });
    EXPECT_EQ (product().getTooltipWindow(), nullptr) << "unticking deletes the tooltip window";
    EXPECT_FALSE (product().settings->getBoolValue ("showToolTips", true));
    clickAt (*dialog->tooltipsCheckbox, { 7.0f, 7.0f });
    EXPECT_NE (product().getTooltipWindow(), nullptr) << "ticking makes one";
    EXPECT_TRUE (product().settings->getBoolValue ("showToolTips", false));

    clickAt (*dialog->rebuildButton, { 20.0f, 10.0f });
    EXPECT_EQ (product().rebuilds, 1);

    // The panel is deleted during the wait below. The SafePointer turns null at that moment,
    // whereas dialog is left dangling and must not be used after it.
    juce::Component::SafePointer<juce::Component> watched (dialog);
    clickAt (*dialog->doneButton, { 40.0f, 10.0f });
    EXPECT_TRUE (pumpUntil ([&] { return watched == nullptr; })) << "timer 601 deletes it once it has slid away";
    EXPECT_EQ (product().preferencesDialog, nullptr);
    EXPECT_TRUE (product().controlsEnabled);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (GlintwoodPreferencesAndAboutTest, TheAboutBoxNamesTheProgramTheMakerAndTheVersionAndEscapeClosesIt)
{
    openPhotoOnDesktop();
    invoke (AppCommandIDs::about);

    auto* box = findChildNamed (product(), "aboutBox");
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->isCurrentlyModal (false));
    EXPECT_FALSE (product().controlsEnabled);

    auto* column = findChildWithID (product(), "effectControlComponent");
    auto* browser = findChildWithID (product(), "presetControlComponent");
    ASSERT_NE (column, nullptr);
    ASSERT_NE (browser, nullptr);
    // The box is centred left of the column and above the browser: half its width is 200 and half
    // of 197, rounded down, is 98. A column starting at x = 700 would give a left edge of 150 and
    // a centre at 350.
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (column->getX() / 2 - 200, browser->getY() / 2 - 98, 400, 197));

    const std::pair<const char*, const char*> labels[] = {
        { "AboutBoxNameLabel",    "Glintwood Linux" },
        { "AboutBoxCompanyLabel", "Corvane Software" },
        { "AboutBoxVersionLabel", "Version : 1.0.0" },
    };

    for (const auto& [name, text] : labels)
    {
        auto* label = dynamic_cast<juce::Label*> (findChildNamed (*box, name));
        ASSERT_NE (label, nullptr) << name;
        EXPECT_EQ (label->getText(), text);
        EXPECT_EQ (label->getFont().getHeight(), 15.0f);
        // Both flags start as true, so a false can only have come from the label.
        bool takesClicks = true, childrenTakeClicks = true;
        label->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
        EXPECT_FALSE (takesClicks);
    }

    auto* rounded = findChildNamed (*box, "aboutBoxRounded");
    ASSERT_NE (rounded, nullptr);
    ASSERT_EQ (rounded->getNumChildComponents(), 1);
    EXPECT_EQ (rounded->getChildComponent (0)->getBounds(), juce::Rectangle<int> (34, 33, 130, 130));

    canvaslooks::keepForLooking (paintToImage (window()), "glintwood_about_box.png");

    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    // Checked without pumping: the key press itself must have removed the box.
    EXPECT_EQ (findChildNamed (product(), "aboutBox"), nullptr);
    EXPECT_TRUE (product().controlsEnabled) << "the controls come back";
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (GlintwoodPreferencesAndAboutTest, AClickBesideTheAboutBoxClosesIt)
{
    openPhotoOnDesktop();
    invoke (AppCommandIDs::about);
    ASSERT_NE (findChildNamed (product(), "aboutBox"), nullptr);

    // A point near the bottom left corner, at y = 748 for a height of 768, which lies below the
    // box because the box is centred halfway down to the browser's top.
    clickAt (product(), { 20.0f, (float) product().getHeight() - 20.0f });
    EXPECT_TRUE (pumpUntil ([this] { return findChildNamed (product(), "aboutBox") == nullptr; }));
    EXPECT_TRUE (product().controlsEnabled);
}
