#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** Told the path of a picture file dropped on a control that takes drops. Message thread. */
class SxImageFileDropCallback
{
public:
    virtual ~SxImageFileDropCallback() = default;

    virtual void imageFileDropped (const juce::String& path) = 0;
};

//==============================================================================
/** True when the file name ends in one of the picture extensions that drops accept (JPG, PNG, JPEG, TIF,
    TIFF, NEF, CR2, PSD, BMP), ignoring case. The name's end is compared without looking for a dot, so
    "notajpg" is taken as well: the decoder decides what the file really holds.
*/
inline bool isAcceptedPictureFileName (const juce::String& fileName)
{
    static const char* const extensions[] = { "JPG", "PNG", "JPEG", "TIF", "TIFF", "NEF", "CR2", "PSD", "BMP" };

    for (const auto* extension : extensions)
        if (fileName.endsWithIgnoreCase (extension))
            return true;

    return false;
}

/** The first name of the list that isAcceptedPictureFileName takes, or empty. */
inline juce::String findFirstAcceptedPictureFile (const juce::StringArray& files)
{
    for (const auto& file : files)
        if (isAcceptedPictureFileName (file))
            return file;

    return {};
}
