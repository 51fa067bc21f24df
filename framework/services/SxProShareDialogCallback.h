#pragma once

//==============================================================================
/** How the save-and-share list reports back to its owner, the application component. Message thread. */
class SxProShareDialogCallback
{
public:
    virtual ~SxProShareDialogCallback() = default;

    /** Nothing calls it. */
    virtual void shareDialogOpened()                                                {}

    /** The user chose the entry with the given id. */
    virtual void shareMenuItemChosen (int id)                                       { (void) id; }

    /** The list asks to be closed (Escape). */
    virtual void shareDialogClosed()                                                {}
};
