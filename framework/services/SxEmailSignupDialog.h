#pragma once

#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/dialogs/SxDialogPanelComponent.h"

class GenericAppComponentLayers;
class SxRoundRectangleButton;

//==============================================================================
/**
    The newsletter sign-up: a 300 x 200 panel that drops in from the top edge with a short text, an address
    box and Ok and Cancel. Message thread.

    The dialog adds itself to the owner, slides in over 450 ms and is modal. Return acts as Ok and Escape as
    Cancel; clicks while it moves are ignored. Either button releases the modal state and slides the dialog
    up; after Cancel it deletes itself at the end of the slide; after Ok it drops its children and posts an
    SxEmailDialogPassMessage, which hands the address to the owner's submitNewsletterSignup and deletes the
    dialog. Nothing is sent for Cancel or an empty address.
*/
class SxEmailSignupDialog : public SxDialogPanelComponent,
                            public juce::Button::Listener,
                            public juce::ChangeListener
{
public:
    explicit SxEmailSignupDialog (GenericAppComponentLayers* owner);
    ~SxEmailSignupDialog() override;

    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    bool keyPressed (const juce::KeyPress&) override;

    GenericAppComponentLayers* owner = nullptr;
    EaseComponentAnimator animator;

    juce::TextEditor* addressBox = nullptr;
    SxRoundRectangleButton* okButton = nullptr;
    SxRoundRectangleButton* cancelButton = nullptr;
    juce::Button* clickedButton = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxEmailSignupDialog)
};

//==============================================================================
/** Carries the confirmed address from the dialog's closing to the message loop's next turn. */
class SxEmailDialogPassMessage : public juce::CallbackMessage
{
public:
    SxEmailDialogPassMessage (SxEmailSignupDialog* dialog, const juce::String& address);

    /** Gives the focus to the canvas, submits the address and deletes the dialog; nothing when it is gone. */
    void messageCallback() override;

    juce::Component::SafePointer<SxEmailSignupDialog> dialog;
    juce::String address;
};
