/*
 * Draws a toolbar button from shared plate pictures with an icon child on top, and can pass mouse
 * activity on to the application. Each mouse handler lets the base button act first, then reports
 * through reportToApplication if reporting is on and the button is enabled. pressReported links a
 * press to the exit that follows it.
 */
#include "toolkit/controls/SxMainMenuButton.h"

#include "core/app/AppServices.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/SxImageComponent.h"

SxMainMenuButton::SxMainMenuButton (const juce::String& name, const juce::Image& icon, const juce::String& tooltip)
    : SxImageButton (juce::String())
{
    setName (name);

    const auto hover = InterfacePictures::get ("toolbar_hover");
    const auto pressed = InterfacePictures::get ("toolbar_pressed");
    setSize (hover.getWidth() / 2, hover.getHeight() / 2);

    // Invisible at rest (the hover picture is transparent and drawn at opacity 0), the plate while held.
    setImages (false, true, true,
               hover, 0.0f, juce::Colours::transparentBlack,
               hover, 1.0f, juce::Colours::transparentBlack,
               pressed, 1.0f, juce::Colours::transparentBlack,
               0.0f);
    setTooltip (tooltip);

    iconComponent = new SxImageComponent (juce::String());
    iconComponent->setImage (icon);
    // The icon lies over the button and would otherwise take the clicks meant for it.
    iconComponent->setInterceptsMouseClicks (false, false);
    iconComponent->setSize (icon.getWidth() / 2, icon.getHeight() / 2);
    iconComponent->setCentrePosition (getWidth() / 2, getHeight() / 2);
    addAndMakeVisible (iconComponent);
}

SxMainMenuButton::~SxMainMenuButton()
{
    deleteAllChildren();
}

void SxMainMenuButton::reportToApplication()
{
    // Without application services the report is simply dropped.
    if (auto* app = getAppServices())
        app->controlChanged (this);
}

// JUCE's handlers may click the button, and a listener may delete it: each handler checks that it still
// exists before it reports.

void SxMainMenuButton::mouseDown (const juce::MouseEvent& e)
{
    juce::Component::SafePointer<SxMainMenuButton> self (this);
    SxImageButton::mouseDown (e);

    if (self != nullptr && reportsPress && isEnabled())
    {
        // Set before the report, since the application's reaction may delete the button; nothing
        // touches the members afterwards.
        pressReported = true;
        reportToApplication();
    }
}

void SxMainMenuButton::mouseUp (const juce::MouseEvent& e)
{
    juce::Component::SafePointer<SxMainMenuButton> self (this);
    SxImageButton::mouseUp (e);

    // Does not look at pressReported, so a press, a release and then leaving the button give three
    // reports.
    if (self != nullptr && reportsPress && isEnabled())
        reportToApplication();
}

void SxMainMenuButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Component::SafePointer<SxMainMenuButton> self (this);
    SxImageButton::mouseExit (e);

    if (self != nullptr && reportsPress && pressReported && isEnabled())
    {
        // Cleared first, so later exits stay silent until another press is reported.
        pressReported = false;
        reportToApplication();
    }
}

void SxMainMenuButton::enablementChanged()
{
    SxImageButton::enablementChanged();
    // isEnabled() also counts the parents, so disabling the whole bar fades the icon too.
    iconComponent->setAlpha (isEnabled() ? 1.0f : disabledIconAlpha);
}
