/*
 * Takes a modal panel from off-screen to deletion by way of one-shot timers, so no step waits for
 * the animator to report. showPanel must come first and builds the children. slideOut cancels what
 * is left of the way in and starts one of two end timers, whose id carries the reason to finish.
 * finish sets the flag that makes later closes and timers do nothing, tells the owner and posts
 * the deletion.
 */
#include "toolkit/base/SxSlideInComponent.h"

#include "core/app/AppServices.h"
#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/base/SxEasing.h"
#include "toolkit/controls/SxMainTabController.h"
#include "toolkit/controls/SxThreeImageButton.h"
#include "toolkit/dialogs/SxPanelComponent.h"

namespace
{
    constexpr int slideInDelayMilliseconds = 100;
    constexpr int slideInMilliseconds = 300;
    // Counted from the start of the slide, so it falls 50 ms after the slide's 300 ms end; pinning
    // earlier would set the bounds while the animator is still moving the panel.
    constexpr int pinDelayMilliseconds = 350;
    constexpr int slideOutMilliseconds = 500;

    // The owner is told once the slide-out has surely ended.
    constexpr int slideOutEndMilliseconds = 550;
}

SxSlideInComponent::SxSlideInComponent (const juce::String& componentName, SxSlideInComponentCallback* ownerToTell)
    : SxComponent (componentName),
      owner (ownerToTell),
      animator (std::make_unique<EaseComponentAnimator>())
{
}

SxSlideInComponent::~SxSlideInComponent()
{
    deleteAllChildren();
    stopTimer (slideInTimerId);
    stopTimer (pinTimerId);
    stopTimer (dismissedTimerId);
    stopTimer (closedTimerId);

    // Deleted by its host before it could end its modal state: end it now, or the window stays disabled.
    if (isCurrentlyModal (false))
        if (auto* app = getAppServices())
            app->hideModalOverlay (this);
}

//==============================================================================
void SxSlideInComponent::showPanel (const juce::String& title, juce::Component* content,
                                    const juce::String& closeButtonText, bool overTabs)
{
    auto* app = getAppServices();
    juce::Component* host = nullptr;

    if (app != nullptr)
        host = overTabs ? app->getTabPagesHost() : app->getEffectControlColumn();

    if (host == nullptr)
    {
        jassertfalse;   // a slide-in needs the window content built
        return;
    }

    setBounds ("parent.width, 0, left + parent.width, top+parent.height");
    host->addAndMakeVisible (this);

    frame = new SxPanelComponent (false, true);
    addAndMakeVisible (frame);
    frame->setBounds ("0, 0, left + parent.width, top + parent.height");
    frame->setTitle (title);
    frame->createFrame();

    insideComponent = new SxComponent ("PanelInsideComponent");
    addAndMakeVisible (insideComponent);
    // The last two terms are the right and bottom edges. In a panel 400 px high the content runs
    // from 33 to 367 and the close button below it from 370 to 393.
    insideComponent->setBounds ("0, 33, parent.width, parent.height - 33");

    if (content != nullptr)
        insideComponent->addAndMakeVisible (content);

    closeButton = new SxThreeImageButton ("closeButton", closeButtonText, 0);
    addAndMakeVisible (closeButton);
    closeButton->setBounds ("(parent.width / 2) - (100 / 2), parent.height - 30, left + 100, top + 23");
    closeButton->addListener (this);

    startTimer (slideInTimerId, slideInDelayMilliseconds);
    app->showModalOverlay (this, false);
}

void SxSlideInComponent::buttonClicked (juce::Button* button)
{
    if (button != nullptr && button->getName() == "closeButton")
        closePanel();
}

void SxSlideInComponent::closePanel()
{
    slideOut (closedTimerId);
}

void SxSlideInComponent::dismiss()
{
    slideOut (dismissedTimerId);
}

void SxSlideInComponent::slideOut (int timerID)
{
    if (finished)
        return;

    // A slide-in still to come would bring the panel back.
    stopTimer (slideInTimerId);
    stopTimer (pinTimerId);

    animator->animateComponent (this, { getWidth() + 1, 0, getWidth(), getHeight() }, 1.0f, slideOutMilliseconds,
                                false, easeBackOut, 0.5, 0.5);
    // A second request of the same kind restarts its timer. With one of each kind, the timer that
    // fires first decides what the owner hears: a dismissal at 0 ms and a close at 100 ms report
    // the dismissal at 550 ms, and finish stops the other.
    startTimer (timerID, slideOutEndMilliseconds);
}

//==============================================================================
void SxSlideInComponent::timerCallback (int timerID)
{
    stopTimer (timerID);

    if (finished)
        return;

    switch (timerID)
    {
        case slideInTimerId:
            animator->animateComponent (this, { 0, 0, getWidth(), getHeight() }, 1.0f, slideInMilliseconds, false,
                                        easeBackOut, 0.5, 0.5);
            startTimer (pinTimerId, pinDelayMilliseconds);
            break;

        case pinTimerId:
        {
            auto* app = getAppServices();
            auto* column = app != nullptr ? app->getEffectControlColumn() : nullptr;
            // For a panel inside the column itself, parent.width and columnWidth are equal, so
            // left comes to 0, where the slide ended. Without a column the panel's own width is
            // used.
            const int columnWidth = column != nullptr ? column->getWidth() : getWidth();
            setBounds (juce::String::formatted ("parent.width - %d, 0, left + parent.width, top+parent.height",
                                                columnWidth));
            break;
        }

        case dismissedTimerId:  finish (false); break;
        case closedTimerId:     finish (true); break;
        default:                break;
    }
}

void SxSlideInComponent::finish (bool closed)
{
    // Set before the owner is called, so an owner that closes the panel again from its callback
    // changes nothing.
    finished = true;
    stopTimer (dismissedTimerId);
    stopTimer (closedTimerId);
    animator->cancelAllAnimations (false);

    const juce::Component::SafePointer<SxSlideInComponent> alive (this);

    if (owner != nullptr)
    {
        if (closed)
            owner->slideInClosed (this);
        else
            owner->slideInDismissed (this);
    }

    // An owner that deleted the panel has already ended its modal state (see the destructor).
    if (alive == nullptr)
        return;

    if (auto* app = getAppServices())
        app->hideModalOverlay (this);

    // The timer callback of this object is still running, so the deletion waits for a later
    // message. If the host deletes the panel in between, the safe pointer is null and the delete
    // does nothing.
    juce::MessageManager::callAsync ([alive] { delete alive.getComponent(); });
}
