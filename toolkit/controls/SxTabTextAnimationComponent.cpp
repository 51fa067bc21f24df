/*
 * Shows a short-lived caption in the overlay host, driven by one-shot timers. Callers set the
 * text, place the bubble with showMessageAbove, then call showMessage. That fades it in and starts
 * the hide timer, whose callback calls hideMessage, which starts the delete timer that ends the
 * object. With showMessage (300) and the default hold this takes about 300 + 1000 + 300 + 50 =
 * 1650 ms, so callers must not keep the pointer.
 */
#include "toolkit/controls/SxTabTextAnimationComponent.h"

#include "core/app/AppServices.h"
#include "core/app/GlobalAppComponent.h"
#include "framework/juce-additions/ComponentAdditions.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxImageComponent.h"

namespace
{
    constexpr int bubbleHeight = 20;
    constexpr int bubbleGap = 4;            // between the bubble's bottom and the anchor's top
    constexpr int textPadding = 30;         // the bubble is this much wider than its text
}

SxTabTextAnimationComponent::SxTabTextAnimationComponent()
{
    auto* app = getAppServices();

    // Bubble and label stay null here. The other methods check for that, while the timers still
    // run and delete the object.
    if (app == nullptr)
        return;

    auto* image = new SxImageComponent();
    image->setSize (150, bubbleHeight);
    image->setImage (InterfacePictures::get ("tab_caption_bubble"), juce::RectanglePlacement::stretchToFit);
    image->setAlpha (0.0f);
    // Clicks go through the bubble to whatever lies beneath it.
    image->setInterceptsMouseClicks (false, false);
    app->getOverlayHost().addAndMakeVisible (image);
    image->toFront (false);
    bubble = image;

    messageLabel = new SxLabel ("SxTabControllerMessageLabel", {});
    messageLabel->setFont (juce::Font (12.0f));
    messageLabel->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    messageLabel->setJustificationType (juce::Justification::centred);
    messageLabel->setSize (190, 40);
    image->addAndMakeVisible (messageLabel);
    messageLabel->setCentrePosition (image->getLocalBounds().getCentre());
}

SxTabTextAnimationComponent::~SxTabTextAnimationComponent()
{
    // The animation stops before its target is deleted; false leaves the bubble where it is
    // instead of jumping to the end.
    animator.cancelAllAnimations (false);
    delete bubble.getComponent();       // its label with it
}

void SxTabTextAnimationComponent::timerCallback (int timerID)
{
    // A MultiTimer id keeps firing until it is stopped, so this makes each one fire once.
    stopTimer (timerID);

    if (timerID == hideTimerId)
    {
        hideMessage (300);
    }
    else if (timerID == deleteTimerId)
    {
        hiding = false;
        delete this;
    }
}

void SxTabTextAnimationComponent::setMessageText (const juce::String& text)
{
    if (messageLabel != nullptr)
        messageLabel->setText (text, juce::dontSendNotification);
}

void SxTabTextAnimationComponent::showMessage (int milliseconds)
{
    // A repeated call restarts the sequence: a pending hide or delete is dropped, so the bubble
    // gets its full stay again.
    animator.cancelAllAnimations (false);
    stopTimer (reservedTimerId);
    stopTimer (hideTimerId);
    stopTimer (deleteTimerId);
    hiding = false;

    if (bubble != nullptr)
        fadeIn (animator, *bubble, milliseconds, true);

    startTimer (hideTimerId, milliseconds + holdMilliseconds);
}

void SxTabTextAnimationComponent::hideMessage (int milliseconds)
{
    hiding = true;

    if (bubble != nullptr)
        animator.fadeOut (bubble, milliseconds);

    // The 50 ms let the fade finish before the bubble goes.
    startTimer (deleteTimerId, milliseconds + 50);
}

void SxTabTextAnimationComponent::showMessageAbove (juce::Component* anchor, int verticalOffset)
{
    auto* app = getAppServices();

    if (anchor == nullptr || app == nullptr || bubble == nullptr || messageLabel == nullptr)
        return;

    auto& host = app->getOverlayHost();
    const auto width = messageLabel->getTextWidth() + textPadding;
    const auto area = anchor->getParentComponent() != nullptr
                        ? host.getLocalArea (anchor->getParentComponent(), anchor->getBounds())
                        : anchor->getBounds();

    auto x = area.getX() + area.getWidth() / 2 - width / 2;
    // In a host 400 px wide, a bubble of 90 centred on 380 would start at 335 and is moved to 310.
    // The outer jmax wins when the bubble is wider than the host, giving 0.
    x = juce::jmax (0, juce::jmin (x, host.getWidth() - width));
    // An anchor top at 100 with an offset of -5 gives 71, so the bubble's bottom is at 91.
    const auto y = area.getY() + verticalOffset - bubbleHeight - bubbleGap;

    bubble->setBounds (x, y, width, bubbleHeight);
    // The label keeps its fixed size while the bubble's width follows the text, so it has to be
    // centred again.
    messageLabel->setCentrePosition (bubble->getLocalBounds().getCentre());
}
