#pragma once

#include <juce_core/juce_core.h>

class SxNamingDialog;

//==============================================================================
/** Told the name entered in an SxNamingDialog, on the message thread, after the dialog has slid away.
    Receivers tell their dialogs apart by the dialog's component name. Never deleted through this interface.
*/
class SxNamingDialogCallback
{
public:
    /** name is what the box held, possibly empty. The dialog has no children any more and is deleted when
        this returns: do not keep the pointer, and do not delete the dialog here.
    */
    virtual void nameEntered (const juce::String& name, SxNamingDialog* dialog)    { (void) name; (void) dialog; }

protected:
    ~SxNamingDialogCallback() = default;
};
