/*
 * Puts an alert together, drops it in from the window's top edge and takes it away again, with the
 * slides themselves done by the drop-in dialog functions. An alert calls begin first, as it sets
 * the size that the layouts and the frame depend on, then adds its labels and buttons, then calls
 * arrive. The namespace keeps no state of its own: the animator, the timers and the closing flag
 * are passed in by the alert.
 */
#include "toolkit/dialogs/AlertParts.h"

#include "core/app/AppServices.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/dialogs/DropInDialog.h"
#include "toolkit/dialogs/SxDialogPanelComponent.h"

namespace AlertParts
{
    // The bottom edge starts at -201 + 200 = -1, just out of sight. The slide in moves the alert
    // down by 200 - 24 = 176, to the -25 that restLayout names, so anchoring causes no jump; the
    // two tops and the height must change together.
    const char* const startLayout = "(parent.width / 2) - (width / 2), -201, left + 600, top + 200";
    const char* const restLayout = "(parent.width / 2) - (width / 2), -25, left + 600, top + 200";

    AppServices* begin (juce::Component& alert, const juce::String& componentName, const juce::String& iconLayout)
    {
        alert.setName (componentName);
        alert.setSize (width, height);    // the start layout reads the alert's own width
        auto* app = addDropInDialog (alert, startLayout);
        addFrame (alert);
        addIcon (alert, iconLayout);
        return app;
    }

    void arrive (juce::Component& alert, AppServices* app, EaseComponentAnimator& animator, juce::MultiTimer& timers)
    {
        slideDropInDialogIn (animator, alert, slideMs, 10, 0.5);
        timers.startTimer (anchorTimer, slideMs);

        if (app != nullptr)
            app->showModalOverlay (&alert, true);
    }

    void anchorAtRest (juce::Component& alert, bool closing)
    {
        // The slide removed the layout, so only this makes the alert follow the window again.
        // During closing it would pull the leaving alert back into view.
        if (! closing)
            setLayoutExpression (alert, restLayout);
    }

    bool startClosing (juce::Component& alert, EaseComponentAnimator& animator, juce::MultiTimer& timers, bool& closing)
    {
        // A click during the slide in is dropped with closing still false, so a later click can
        // close the alert.
        if (closing || animator.isAnimating (&alert))
            return false;

        closing = true;
        timers.stopTimer (anchorTimer);
        slideDropInDialogOut (animator, alert, slideMs, 9, 0.5);
        return true;
    }

    void deleteAlert (juce::Component* alert)
    {
        // The modal state is released while the alert still exists. On return the pointer is dead,
        // so an alert calling this on itself must not touch its members afterwards.
        alert->deleteAllChildren();
        releaseDropInDialogModalState (*alert);
        delete alert;
    }

    void addFrame (juce::Component& alert)
    {
        auto* frame = new SxDialogPanelComponent();
        frame->setSize (alert.getWidth(), alert.getHeight());
        alert.addAndMakeVisible (frame);
        setLayoutExpression (*frame, "0, 0, left + parent.width, top + parent.height");
        frame->setTitle ({});
        frame->createFrame();
    }

    void addIcon (juce::Component& alert, const juce::String& layout)
    {
        auto* icon = new SxImageComponent();
        icon->setImage (InterfacePictures::get ("icon_png"), juce::RectanglePlacement::stretchToFit);
        icon->setInterceptsMouseClicks (false, false);
        alert.addAndMakeVisible (icon);
        setLayoutExpression (*icon, layout);
    }

    juce::Label* addLabel (juce::Component& alert, const juce::String& text, juce::Justification justification,
                           const juce::String& layout)
    {
        auto* label = new SxLabel ("SxAlertLabel", text);
        label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
        label->setJustificationType (justification);
        label->setInterceptsMouseClicks (false, false);
        // Sized before the layout is applied, so that a layout can refer to the label's own width
        // and height.
        label->setSize (190, 23);
        alert.addAndMakeVisible (label);
        setLayoutExpression (*label, layout);
        return label;
    }

    juce::ImageButton* addButton (juce::Component& alert, juce::Button::Listener& listener, const juce::String& name,
                                  const juce::String& normalPicture, const juce::String& captionName,
                                  const juce::String& caption, const juce::String& layout)
    {
        auto* button = makeCaptionedPictureButton (name, InterfacePictures::get (normalPicture),
                                                   InterfacePictures::get ("alert_button_blue_pressed"),
                                                   captionName, caption);
        alert.addAndMakeVisible (button);
        setLayoutExpression (*button, layout);
        button->addListener (&listener);
        return button;
    }
}
