#pragma once

#include <juce_core/juce_core.h>

// The open panel for pictures. Message thread.

//==============================================================================
/** The panel that asks for one file. The real one is JUCE's FileChooser; tests put their own in place so
    that they need no display.
*/
class OpenPanel
{
public:
    virtual ~OpenPanel() = default;

    /** Runs the panel modally in startFolder, offering the files that match patterns (";"-separated
        wildcards). The chosen file, or File() when the panel was cancelled.
    */
    virtual juce::File runModal (const juce::File& startFolder, const juce::String& patterns) = 0;

    /** The panel browseForImageFile runs: the one set by setCurrent, else JUCE's FileChooser (zenity or
        kdialog when installed, else JUCE's own dialog).
    */
    static OpenPanel& getCurrent();

    /** Puts panel in place of the real one; null puts the real one back. The caller keeps panel alive
        while it is in place.
    */
    static void setCurrent (OpenPanel* panel);
};

//==============================================================================
/** The file types the picture panel offers, each extension in lower and upper case (matching is
    case-sensitive here): "*.nef;*.NEF;*.cr2;*.CR2;*.jpeg;*.JPEG;*.jpg;*.JPG;*.png;*.PNG;*.tiff;*.TIFF;*.tif;*.TIF;*.psd;*.PSD".
*/
juce::String getImageFilePatterns();

/** Asks for one picture file with the current open panel, starting in the folder stored under
    "LastDirectory" (the home folder when none). On OK the chosen file's folder is stored under
    "LastDirectory" at once and the file's full path returned; on cancel an empty string, and "LastDirectory"
    stays as it was.
*/
juce::String browseForImageFile();
