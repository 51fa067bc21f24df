/*
 * Checks a picture button with a centred icon that can also report press, release and mouse exit
 * to the application services, besides the normal JUCE click. The fixture supplies services that
 * record each sender, so the tests can count these reports. Looks are checked by painting the
 * button into an image and reading single pixels. Reporting is checked first by calling the mouse
 * handlers directly, step by step, and then with a real press and release in a shown window.
 */
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/controls/SxMainMenuButton.h"
#include "resources/pictures/InterfacePictures.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

#include <gtest/gtest.h>

namespace
{
    // Stands in for the application services, because the button sends its reports there and not
    // to its button listeners.
    struct CountingAppServices : public TestAppServices
    {
        void controlChanged (juce::Component* sender) override
        {
            senders.add (sender);
        }

        juce::Array<juce::Component*> senders;
    };

    // Opaque white all over, so the alpha read from a painted button is a direct measure of how
    // far the icon was faded.
    juce::Image makeIcon (int width, int height)
    {
        juce::Image icon (juce::Image::ARGB, width, height, true);
        icon.clear (icon.getBounds(), juce::Colours::white);
        return icon;
    }

    // Builds a single left click without a drag, with the component as both receiver and origin.
    // It lets a test call the handlers one at a time, without a window or a real pointer.
    juce::MouseEvent eventOn (juce::Component& component)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> where (10.0f, 10.0f);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), where,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &component, &component, now, where, now, 1, false);
    }

    struct ClickCounter : public juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override   { ++clicks; }
        int clicks = 0;
    };
}

class SxMainMenuButtonTest : public ToolkitGuiFixture
{
protected:
    // The services made here are the ones services() returns, which is what makes the static_cast
    // in counter() valid.
    std::unique_ptr<TestAppServices> createServices() override  { return std::make_unique<CountingAppServices>(); }

    CountingAppServices& counter()   { return static_cast<CountingAppServices&> (services()); }

    // Each call puts another button at the same place, so the table test deletes its button after
    // every row.
    SxMainMenuButton* addButton()
    {
        auto* button = new SxMainMenuButton ("originalButton", makeIcon (52, 52), "Show the original");
        windowContent().addAndMakeVisible (button);
        button->setTopLeftPosition (100, 100);
        return button;
    }
};

TEST_F (SxMainMenuButtonTest, IsHalfTheToolbarPictureWithTheIconCentredAtHalfSize)
{
    auto* button = addButton();

    EXPECT_EQ (button->getName(), "originalButton");
    EXPECT_EQ (button->getWidth(), 51);
    EXPECT_EQ (button->getHeight(), 30);
    EXPECT_EQ (button->getTooltip(), "Show the original");
    EXPECT_FALSE (button->reportsPress);
    EXPECT_FALSE (button->pressReported);

    ASSERT_NE (button->iconComponent, nullptr);
    EXPECT_EQ (button->iconComponent->getParentComponent(), button);
    // The 52 pixel icon is drawn at 26. Centred in 51 x 30 that gives x (51 - 26) / 2, cut to 12,
    // and y (30 - 26) / 2 = 2.
    EXPECT_EQ (button->iconComponent->getBounds(), juce::Rectangle<int> (12, 2, 26, 26));
    bool iconTakesClicks = true, iconChildrenTakeClicks = true;
    button->iconComponent->getInterceptsMouseClicks (iconTakesClicks, iconChildrenTakeClicks);
    // The icon covers the middle of the button, so a click there reaches the button only if the
    // icon lets it through.
    EXPECT_FALSE (iconTakesClicks);

    // Compares the shared pixel data, not the colours: the button has to use the very picture that
    // InterfacePictures hands out. Normal and hover share one picture.
    EXPECT_EQ (button->getNormalImage().getPixelData(), InterfacePictures::get ("toolbar_hover").getPixelData());
    EXPECT_EQ (button->getOverImage().getPixelData(), InterfacePictures::get ("toolbar_hover").getPixelData());
    EXPECT_EQ (button->getDownImage().getPixelData(), InterfacePictures::get ("toolbar_pressed").getPixelData());
}

TEST_F (SxMainMenuButtonTest, InvisibleUntilHeldDownThenTheDarkPlateShows)
{
    // Made without an icon, so the pixel read at the centre belongs to the background picture
    // alone.
    auto* button = new SxMainMenuButton ("undoButton", juce::Image(), {});
    windowContent().addAndMakeVisible (button);

    // Sets the state and paints at once into an empty transparent image, so an alpha of 0 means
    // the button drew nothing at that point.
    const auto paintState = [button] (juce::Button::ButtonState state)
    {
        button->setState (state);
        juce::Image image (juce::Image::ARGB, button->getWidth(), button->getHeight(), true);
        juce::Graphics g (image);
        button->paintEntireComponent (g, true);
        return image.getPixelAt (25, 15);
    };

    EXPECT_EQ (paintState (juce::Button::buttonNormal).getAlpha(), 0);
    EXPECT_EQ (paintState (juce::Button::buttonOver).getAlpha(), 0) << "the hover picture is transparent";

    const auto down = paintState (juce::Button::buttonDown);
    EXPECT_EQ (down.getAlpha(), 255);
    EXPECT_NEAR (down.getRed(), 48, 4) << "between the plate's 58 at the top and 38 at the bottom";
}

TEST_F (SxMainMenuButtonTest, ADisabledButtonFadesItsIconAndEnablingBringsItBack)
{
    auto* button = addButton();
    // The button is in its normal state, whose picture is transparent, so the alpha at the centre
    // comes from the icon alone.
    const auto iconAlphaAtCentre = [button]
    {
        juce::Image image (juce::Image::ARGB, button->getWidth(), button->getHeight(), true);
        juce::Graphics g (image);
        button->paintEntireComponent (g, true);
        return image.getPixelAt (25, 15).getAlpha();
    };

    EXPECT_EQ (255, iconAlphaAtCentre());

    button->setEnabled (false);
    EXPECT_NEAR (255 * SxMainMenuButton::disabledIconAlpha, iconAlphaAtCentre(), 2);

    button->setEnabled (true);
    EXPECT_EQ (255, iconAlphaAtCentre());
}

TEST_F (SxMainMenuButtonTest, ReportsPressReleaseAndExitOnceEachOnlyWhenAskedAndEnabled)
{
    enum Step { down, up, exitButton };

    struct Case
    {
        const char* name;
        bool reportsPress, enabled;
        std::vector<Step> steps;
        int reports;
        bool pressReportedAfter;
    };

    // A press sets pressReported, a release leaves it set, and only the exit clears it. An exit is
    // reported only while the flag is set, so down, up, exit gives three reports and an exit alone
    // gives none. With reportsPress off or the button disabled, the flag is never set and nothing
    // is sent.
    const Case cases[] = {
        { "without reportsPress", false, true,  { down, up, exitButton }, 0, false },
        { "press",                true,  true,  { down },                 1, true },
        { "press and release",    true,  true,  { down, up },             2, true },
        { "exit while pressed",   true,  true,  { down, exitButton },     2, false },
        { "exit after a release", true,  true,  { down, up, exitButton }, 3, false },
        { "exit without a press", true,  true,  { exitButton },           0, false },
        { "disabled",             true,  false, { down, up, exitButton }, 0, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* button = addButton();
        button->reportsPress = c.reportsPress;
        button->setEnabled (c.enabled);
        // Emptied once the button is set up, so that only the reports caused by this row's steps
        // are counted.
        counter().senders.clear();

        for (auto step : c.steps)
        {
            const auto e = eventOn (*button);

            if (step == down)        button->mouseDown (e);
            else if (step == up)     button->mouseUp (e);
            else                     button->mouseExit (e);
        }

        EXPECT_EQ (counter().senders.size(), c.reports);
        EXPECT_EQ (button->pressReported, c.pressReportedAfter);

        for (auto* sender : counter().senders)
            EXPECT_EQ (sender, button);

        delete button;
    }
}

TEST_F (SxMainMenuButtonTest, ARealClickReportsPressAndReleaseAndStillReachesTheListener)
{
    auto* button = addButton();
    button->reportsPress = true;
    ClickCounter listener;
    button->addListener (&listener);
    showOnDesktop();

    // Press and release are sent separately, so the first report and the down state can be checked
    // while the button is still held.
    pressAt (*button, { 25.0f, 15.0f });
    EXPECT_EQ (counter().senders.size(), 1);
    EXPECT_TRUE (button->isDown()) << "the owner reads the down state in its handler";

    releaseAt (*button, { 25.0f, 15.0f });
    EXPECT_EQ (counter().senders.size(), 2);
    EXPECT_EQ (listener.clicks, 1);
    // Still set after the release, because the pointer has not left the button.
    EXPECT_TRUE (button->pressReported);

    // The listener lives on this test's stack and the button outlives it in the window, so it has
    // to be taken off before the test returns.
    button->removeListener (&listener);
}
