#pragma once

//==============================================================================
/** How the share menu reaches the application component. Never deleted through this interface.
    Message thread.
*/
class SxProShareDialogCallback
{
public:
    /** Nothing calls it. */
    virtual void shareDialogOpened()                                                {}

    /** The user chose the share entry with the given id. */
    virtual void shareMenuItemChosen (int id)                                       { (void) id; }

    virtual void shareDialogClosed()                                                {}

protected:
    ~SxProShareDialogCallback() = default;
};
