#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EaseComponentAnimator;
class AppServices;
class SxRoundRectangleButton;

// What the dialogs and alerts that drop in from the top edge of the window share. Message thread.
//
// Such a dialog is a child of the application component, placed by a layout whose top lies just above the
// window; it drops the layout and eases down until only its top 25 px stay hidden above the window edge, so
// an overshooting curve never shows its top edge. It leaves by easing up well past the edge.

/** Adds the dialog in front of the application component's children and gives it its start layout. The
    application component, or null (and the dialog stays parentless) when there is none.
*/
AppServices* addDropInDialog (juce::Component& dialog, const juce::String& startLayout);

/** Drops the dialog's layout and eases it down by its height - 24 (alpha 1, no proxy, start and end speed). */
void slideDropInDialogIn (EaseComponentAnimator& animator, juce::Component& dialog, int milliseconds,
                          int easingType, double speed);

/** Drops the dialog's layout and eases it up by its height + 47, out of sight (alpha 1, no proxy). */
void slideDropInDialogOut (EaseComponentAnimator& animator, juce::Component& dialog, int milliseconds,
                           int easingType, double speed);

/** Ends the dialog's modal state through the application component when the dialog still has it, so the
    controls come back; a dialog calls it before deleting itself.
*/
void releaseDropInDialogModalState (juce::Component& dialog);

/** The picture button of alerts and panels: a hooked image button named name, half the pictures' size,
    showing normal at 0.9 opacity (1.0 under the mouse) and pressed at 1.0, scaled with the button with its
    proportions kept; inside it a label captionName with caption (font height 12, (250, 250, 250), 190 x 23,
    centred text, taking no clicks) centred at (0.5, captionCentreY) of the button.
*/
juce::ImageButton* makeCaptionedPictureButton (const juce::String& name, const juce::Image& normal,
                                               const juce::Image& pressed, const juce::String& captionName,
                                               const juce::String& caption, float captionCentreY = 0.45f);

/** The Ok ("savePresetDoneButton", turquoise) and Cancel ("cancelPresetDoneButton", grey) buttons of the
    dialogs that ask for a text: 71 x 22 each at top, either side of the dialog's centre, reporting to the
    listener.
*/
struct OkAndCancelButtons
{
    SxRoundRectangleButton* ok = nullptr;
    SxRoundRectangleButton* cancel = nullptr;
};

OkAndCancelButtons addOkAndCancelButtons (juce::Component& dialog, juce::Button::Listener& listener, int top);

/** Escape clicks cancel and Return clicks ok through the listener (both answer true); other keys false. */
bool clickOkOrCancelForKey (const juce::KeyPress& key, juce::Button::Listener& listener, juce::Button* ok,
                            juce::Button* cancel);

/** A click on one of a dialog's buttons starts its closing, once: nothing for a null button, while the
    dialog still moves, or when clickedButton is already set. Otherwise the dialog slides out (400 ms, curve
    9), nothing keeps the keyboard focus, the button is kept in clickedButton, listener hears the animator
    (to act when the slide ends) and the modal state ends through the application component.
*/
void beginDropInDialogClosing (juce::Component& dialog, EaseComponentAnimator& animator, juce::ChangeListener& listener,
                               juce::Button* button, juce::Button*& clickedButton);
