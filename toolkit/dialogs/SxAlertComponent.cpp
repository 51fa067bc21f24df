/*
 * Runs a modal alert from its construction to its own deletion. The constructor places the alert
 * through AlertParts, adds the children and then lets it arrive. A click that is accepted starts
 * two timers together, and timerCallback carries out the steps by timer id. The closing flag is
 * shared between the click and the anchoring step.
 */
#include "toolkit/dialogs/SxAlertComponent.h"

#include "core/app/AppServices.h"
#include "toolkit/dialogs/AlertParts.h"
#include "toolkit/dialogs/SxAlertPaintComponent.h"

namespace
{
    // Shares one MultiTimer with the ids in AlertParts, so it must differ from them.
    constexpr int reportTimer = 2;
}

SxAlertComponent::SxAlertComponent (const juce::String& componentName, const juce::String& title,
                                    const juce::String& message, SxControlChangedCallback* callbackToUse)
    : SxComponent (juce::String()),
      callback (callbackToUse)
{
    auto* app = AlertParts::begin (*this, componentName, "20, 55, left + 120, top + 120");
    titleLabel = AlertParts::addLabel (*this, title, juce::Justification::centred,
                                       "(parent.width / 2) - (190 / 2), 35, left + 190, top + 23");

    messageComponent = new SxAlertPaintComponent();
    messageComponent->text = message;
    messageComponent->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (messageComponent);
    // The last two terms are the right and bottom edges, not a size. In a card 600 wide the
    // message runs from 150 to 150 + 600 - 165 = 585, and from 55 down to 145.
    setLayoutExpression (*messageComponent, "150, 55, left + parent.width - 150 - 15, top + 90");

    doneButton = AlertParts::addButton (*this, *this, "sxAlertDoneButton", "alert_button_blue", "doneLabel", "OK",
                                        "(parent.width / 2) - (97 / 2), parent.height - 31 - 20, left + 97, top + 31");

    AlertParts::arrive (*this, app, animator, *this);
}

SxAlertComponent::~SxAlertComponent()
{
    deleteAllChildren();
}

void SxAlertComponent::buttonClicked (juce::Button*)
{
    if (! AlertParts::startClosing (*this, animator, *this, closing))
        return;

    // Both delays count from the click, so deleteAfterMs has to stay longer than slideMs for the
    // report to come before the deletion.
    startTimer (reportTimer, AlertParts::slideMs);
    startTimer (AlertParts::deleteTimer, AlertParts::deleteAfterMs);
}

void SxAlertComponent::timerCallback (int timerID)
{
    // MultiTimer timers repeat until stopped. This has to come before the switch, because the
    // alert may no longer exist after the report or the deletion.
    stopTimer (timerID);

    switch (timerID)
    {
        case AlertParts::anchorTimer:
            AlertParts::anchorAtRest (*this, closing);
            break;

        case reportTimer:
            if (auto* app = getAppServices())
                app->hideModalOverlay (this);

            // The owner may delete the alert in its handler: nothing touches it afterwards.
            if (callback != nullptr)
                callback->controlChanged (this);
            break;

        case AlertParts::deleteTimer:
            AlertParts::deleteAlert (this);
            break;

        default:
            break;
    }
}
