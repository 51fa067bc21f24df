#pragma once

class SxPopoverComboBox;

//==============================================================================
/**
    Told by a pop-over list what happened. Implementers tell their lists apart by the list's component name.
    Never deleted through this interface. Message thread.
*/
class SxPopoverComboBoxCallback
{
public:
    /** The user chose entry index; the list is still open during the call and closes after it. */
    virtual void popoverItemSelected (SxPopoverComboBox* box, int index) = 0;

    /** The list closed without a choice (Escape, a click outside). */
    virtual void popoverControlChanged (SxPopoverComboBox* box)          { (void) box; }

protected:
    ~SxPopoverComboBoxCallback() = default;
};
