/*
 * Builds a three-button alert and turns each click into a report to callback, either at once or
 * from a timer. The constructor places the controls through AlertParts, and buttonClicked starts
 * the closing slide and releases the overlay before it looks at which button was used. What has to
 * wait for the slide is left to timerCallback, where the timer ids tell the stages apart. The
 * closing flag is shared between the click and the anchoring step.
 */
#include "toolkit/dialogs/SxPluginAlertComponent.h"

#include "core/app/AppServices.h"
#include "toolkit/dialogs/AlertParts.h"

namespace
{
    constexpr int reportAlertTimer = 2;
    constexpr int reportQuitTimer = 20;

    constexpr int buttonWidth = 97;
    constexpr int buttonHeight = 31;
    constexpr int pictureWidth = 194;

    // The message label spans "220, 55" to 70 high; the buttons stand 10 px below it.
    constexpr int buttonTop = 55 + 70 + 10;

    juce::String buttonLayout (const juce::String& left)
    {
        // The caller supplies only the left edge: for "0 + 194" the result is "0 + 194, 135, left
        // + 97, top + 31".
        return left + ", " + juce::String (buttonTop) + ", left + " + juce::String (buttonWidth)
             + ", top + " + juce::String (buttonHeight);
    }
}

SxPluginAlertComponent::SxPluginAlertComponent (const juce::String& componentName, const juce::String& title,
                                                const juce::String& message, SxControlChangedCallback* callbackToUse)
    : SxComponent (juce::String()),
      callback (callbackToUse)
{
    auto* app = AlertParts::begin (*this, componentName, "40, 40, 170, 170");
    AlertParts::addLabel (*this, title, juce::Justification::centredLeft, "220, 35, left + 190, top + 23");
    AlertParts::addLabel (*this, message, juce::Justification::centredLeft, "220, 55, 600, top + 70");

    // On a card 600 wide, Apply covers 473 to 570 and Quit 366 to 463, which leaves 10 px between
    // them; Cancel starts at 194.
    applyButton = AlertParts::addButton (*this, *this, "pluginQuitAlertApplyButton", "alert_button_blue",
                                         "doneLabel", "Apply",
                                         buttonLayout ("parent.width - " + juce::String (buttonWidth) + " - 30"));
    quitButton = AlertParts::addButton (*this, *this, "pluginQuitAlertQuitButton", "alert_button_dark_grey",
                                        "quitLabel", "Quit",
                                        buttonLayout ("parent.width - " + juce::String (pictureWidth) + " - 40"));
    cancelButton = AlertParts::addButton (*this, *this, "pluginQuitAlertCancelButton", "alert_button_dark_grey",
                                          "cancelLabel", "Cancel", buttonLayout ("0 + " + juce::String (pictureWidth)));

    AlertParts::arrive (*this, app, animator, *this);
}

SxPluginAlertComponent::~SxPluginAlertComponent()
{
    // The button members are plain pointers to child components, so this call frees them and they
    // need no deletes of their own.
    deleteAllChildren();
}

void SxPluginAlertComponent::buttonClicked (juce::Button* button)
{
    if (! AlertParts::startClosing (*this, animator, *this, closing))
        return;

    if (auto* app = getAppServices())
        app->hideModalOverlay (this);

    if (button == applyButton)
    {
        // The owner writes the picture back and quits inside this call.
        if (callback != nullptr)
            callback->controlChanged (applyButton);
    }
    else if (button == quitButton)
    {
        startTimer (reportQuitTimer, AlertParts::slideMs);
    }
    else
    {
        // The two timers have different ids and so run side by side. The report has to come first,
        // because deleting the alert also stops its timers.
        startTimer (reportAlertTimer, AlertParts::slideMs);
        startTimer (AlertParts::deleteTimer, AlertParts::deleteAfterMs);
    }
}

void SxPluginAlertComponent::timerCallback (int timerID)
{
    // A MultiTimer repeats until stopped. Stopping comes before the switch because this object may
    // be gone once a case has run.
    stopTimer (timerID);

    switch (timerID)
    {
        case AlertParts::anchorTimer:
            AlertParts::anchorAtRest (*this, closing);
            break;

        // The owner may delete the alert in its handler: nothing touches it afterwards.
        case reportAlertTimer:
            if (callback != nullptr)
                callback->controlChanged (this);
            break;

        case reportQuitTimer:
            if (callback != nullptr)
                callback->controlChanged (quitButton);
            break;

        case AlertParts::deleteTimer:
            AlertParts::deleteAlert (this);
            break;

        default:
            break;
    }
}
