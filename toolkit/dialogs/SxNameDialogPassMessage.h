#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SxNamingDialog;

//==============================================================================
/**
    Carries a name from a closing SxNamingDialog to its callback on a later turn of the message loop.
    Message thread.

    The dialog is held weakly: the application component deletes its children, dialogs included, and a
    message delivered after that does nothing.
*/
class SxNameDialogPassMessage : public juce::CallbackMessage
{
public:
    SxNameDialogPassMessage (SxNamingDialog* dialog, const juce::String& name);
    ~SxNameDialogPassMessage() override;

    /** Gives the keyboard focus to the canvas, calls the dialog callback's nameEntered and deletes the
        dialog; nothing when the dialog is gone.
    */
    void messageCallback() override;

    juce::Component::SafePointer<SxNamingDialog> dialog;
    juce::String name;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxNameDialogPassMessage)
};
