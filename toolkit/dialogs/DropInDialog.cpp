/*
 * Moves dialogs in and out over the window's top edge and supplies the buttons and key handling
 * they share. A dialog is added and placed by its start layout, then slid in; a click or key
 * reaches its listener, and beginDropInDialogClosing slides it out and ends its modal state.
 * Slides are relative to the dialog's current bounds, so each one counts on the dialog being where
 * the previous step left it.
 */
#include "toolkit/dialogs/DropInDialog.h"

#include "core/app/AppServices.h"
#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxRoundRectangleButton.h"

namespace
{
    // At rest the dialog's top lies this far above the window edge: room for an overshooting curve.
    constexpr int hiddenTop = 25;

    // Leaving, it ends this far above the edge, clear of any overshoot.
    constexpr int clearanceAbove = 47;

    void slideBy (EaseComponentAnimator& animator, juce::Component& dialog, int deltaY, int milliseconds,
                  int easingType, double speed)
    {
        // A layout left in place would put the dialog back at its old position when the window is
        // resized during the slide.
        dialog.setPositioner (nullptr);
        animator.animateComponent (&dialog, dialog.getBounds().translated (0, deltaY), 1.0f, milliseconds, false,
                                   easingType, speed, speed);
    }
}

AppServices* addDropInDialog (juce::Component& dialog, const juce::String& startLayout)
{
    auto* app = getAppServices();

    if (app != nullptr)
        app->getOverlayHost().addAndMakeVisible (&dialog);

    // The dialog joins its parent first because a start layout may refer to the parent's width.
    setLayoutExpression (dialog, startLayout);
    return app;
}

void slideDropInDialogIn (EaseComponentAnimator& animator, juce::Component& dialog, int milliseconds,
                          int easingType, double speed)
{
    // The start layout is expected to leave the bottom edge 1 px above the window, hence the - 1.
    // A dialog 200 high starts at -201, moves 200 - 24 = 176 and rests at -25.
    slideBy (animator, dialog, dialog.getHeight() - (hiddenTop - 1), milliseconds, easingType, speed);
}

void slideDropInDialogOut (EaseComponentAnimator& animator, juce::Component& dialog, int milliseconds,
                           int easingType, double speed)
{
    // From rest at -25, a dialog 200 high moves up 247 to -272, which leaves its bottom edge at
    // -72.
    slideBy (animator, dialog, -(dialog.getHeight() + clearanceAbove), milliseconds, easingType, speed);
}

void releaseDropInDialogModalState (juce::Component& dialog)
{
    // Passing false also finds a dialog that is modal beneath another one. When closing has
    // already ended the modal state, nothing is left to do here.
    if (! dialog.isCurrentlyModal (false))
        return;

    if (auto* app = getAppServices())
        app->hideModalOverlay (&dialog);
    else
        dialog.exitModalState (0);
}

juce::ImageButton* makeCaptionedPictureButton (const juce::String& name, const juce::Image& normal,
                                               const juce::Image& pressed, const juce::String& captionName,
                                               const juce::String& caption, float captionCentreY)
{
    auto* button = new SxImageButton (name);
    // The first false stops JUCE from sizing the button to the full double-resolution picture; the
    // size is set to half below, so a 194 x 62 picture gives 97 x 31. The transparent overlays
    // leave the pictures untinted.
    button->setImages (false, true, true,
                       normal, 0.9f, juce::Colours::transparentBlack,
                       normal, 1.0f, juce::Colours::transparentBlack,
                       pressed, 1.0f, juce::Colours::transparentBlack);
    button->setSize (normal.getWidth() / 2, normal.getHeight() / 2);

    auto* label = new juce::Label (captionName, caption);
    label->setFont (juce::Font (12.0f));
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setJustificationType (juce::Justification::centred);
    label->setInterceptsMouseClicks (false, false);
    label->setSize (190, 23);
    button->addAndMakeVisible (label);
    // This measures against the parent, so the button must have its size and already hold the
    // label. At a height of 31, 0.45 puts the caption's centre at about 14, slightly above the
    // middle.
    label->setCentreRelative (0.5f, captionCentreY);
    return button;
}

OkAndCancelButtons addOkAndCancelButtons (juce::Component& dialog, juce::Button::Listener& listener, int top)
{
    OkAndCancelButtons buttons;

    buttons.ok = new SxRoundRectangleButton ("savePresetDoneButton", "Ok", {}, 3,
                                             makeSxPixel (255, 79, 195, 212), makeSxPixel (255, 79, 195, 212),
                                             makeSxPixel (255, 81, 196, 212), makeSxPixel (255, 61, 176, 192));
    dialog.addAndMakeVisible (buttons.ok);
    buttons.ok->addListener (&listener);
    // Read from the dialog's width now, so the dialog must be sized beforehand. At a width of 600,
    // Cancel covers 224 to 295 and Ok 305 to 376, a gap of 10 around the centre.
    buttons.ok->setBounds (dialog.getWidth() / 2 + 5, top, 71, 22);

    buttons.cancel = new SxRoundRectangleButton ("cancelPresetDoneButton", "Cancel", {}, 3,
                                                 makeSxPixel (255, 75, 75, 75), makeSxPixel (255, 75, 75, 75),
                                                 makeSxPixel (255, 79, 195, 212), makeSxPixel (255, 59, 59, 59));
    dialog.addAndMakeVisible (buttons.cancel);
    buttons.cancel->addListener (&listener);
    buttons.cancel->setBounds (dialog.getWidth() / 2 - 76, top, 71, 22);

    return buttons;
}

bool clickOkOrCancelForKey (const juce::KeyPress& key, juce::Button::Listener& listener, juce::Button* ok,
                            juce::Button* cancel)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        // The listener is called directly, so the button itself plays no part: it shows no pressed
        // state and its enabled state is not checked.
        listener.buttonClicked (cancel);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        listener.buttonClicked (ok);
        return true;
    }

    return false;
}

void beginDropInDialogClosing (juce::Component& dialog, EaseComponentAnimator& animator, juce::ChangeListener& listener,
                               juce::Button* button, juce::Button*& clickedButton)
{
    // One closing per dialog: later clicks, also those after the slide, are not the user's to count.
    if (button == nullptr || animator.isAnimating (&dialog) || clickedButton != nullptr)
        return;

    slideDropInDialogOut (animator, dialog, 400, 9, 0.5);
    juce::Component::unfocusAllComponents();
    // Besides blocking further clicks, this tells the listener which button to act on once the
    // slide has ended. The reference must therefore be to something that outlives this call, such
    // as a field of the dialog.
    clickedButton = button;
    animator.addChangeListener (&listener);

    if (auto* app = getAppServices())
        app->hideModalOverlay (&dialog);
}
