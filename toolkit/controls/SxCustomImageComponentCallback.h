#pragma once

#include <juce_core/juce_core.h>

class SxImageRgbaBytes;

//==============================================================================
/**
    A listener of SxCustomImageComponent, the row on which the user brings in a picture of their own.
    Message thread. Never deleted through this interface: the row only borrows its listeners.
*/
class SxCustomImageComponentCallback
{
public:
    /** True to have the chosen file decoded (the picture comes with the path); false for the path only. */
    virtual bool wantsDecodedImage() = 0;

    /** A file was chosen or dropped, or the row was cleared (null image and empty path). The picture
        belongs to the row and is released when this call returns: copy it to keep it. image is null for a
        listener that wants the path only.
    */
    virtual void customImageChosen (SxImageRgbaBytes* image, const juce::String& path) = 0;

    /** The open panel was cancelled. */
    virtual void customImageChooserCancelled() = 0;

    /** The row is about to clear itself because the user clicked its close button. */
    virtual void customImageCleared()                       {}

protected:
    ~SxCustomImageComponentCallback() = default;
};
