#pragma once

#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/dialogs/SxDialogPanelComponent.h"
#include "toolkit/dialogs/SxNamingDialogCallback.h"

class SxRoundRectangleButton;

//==============================================================================
/**
    Asks for a name (of a preset, of layers saved as a preset, of a project): a 400 x 150 titled panel that
    drops in from the top edge of the window with a prompt, a text box and Ok and Cancel. Message thread.

    The dialog adds itself to the application component, slides in and is modal through showModalOverlay.
    The box takes only letters, digits, "_", "-" and space, at most 30 characters, typed or pasted. Return
    acts as Ok and Escape as Cancel. Clicks while it moves are ignored.

    Ok or Cancel releases the modal state at once and slides the dialog up. After Cancel it deletes itself
    at the end of the slide; after Ok it drops its children and posts an SxNameDialogPassMessage, which
    gives the focus back to the canvas, calls callback's nameEntered and deletes the dialog. A caller that
    keeps the pointer must not use it once the dialog has closed.
*/
class SxNamingDialog : public SxDialogPanelComponent,
                       public juce::Button::Listener,
                       public juce::ChangeListener
{
public:
    /** callback must not be null. */
    SxNamingDialog (const juce::String& componentName, SxNamingDialogCallback* callback, const juce::String& prompt);
    ~SxNamingDialog() override;

    /** Ok or Cancel: starts the closing, unless the dialog is still moving. */
    void buttonClicked (juce::Button*) override;

    /** The animator's report: acts once the slide out has ended. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Escape clicks Cancel and Return clicks Ok (both answer true); other keys are not the dialog's. */
    bool keyPressed (const juce::KeyPress&) override;

    /** The characters the name box accepts. */
    static const char* const allowedCharacters;

    /** The most characters the name box accepts. */
    static constexpr int maxNameLength = 30;

    //==============================================================================
    EaseComponentAnimator animator;
    SxNamingDialogCallback* callback = nullptr;

    /** The children; null once the dialog has dropped them before reporting. */
    juce::TextEditor* nameBox = nullptr;
    SxRoundRectangleButton* okButton = nullptr;
    SxRoundRectangleButton* cancelButton = nullptr;

    /** The button whose click started the closing; null until then and once handled. */
    juce::Button* clickedButton = nullptr;

private:
    void deleteChildren();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxNamingDialog)
};
