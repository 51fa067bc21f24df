#pragma once

#include <juce_core/juce_core.h>

// The small decisions of saving a picture, apart from the panel and the component so tests can table them.
// Plain functions; message thread.

namespace SaveRoad
{
    /** The folder the save panel starts in, from the "LastDirectoryForSave" setting, the "useImageLocation"
        setting and the opened file's path:
        - with useImageLocation and an opened file whose folder exists, that folder;
        - else the last folder saved to, when it is set and exists;
        - else File(): the panel's own default.
    */
    juce::File chooseStartFolder (const juce::String& lastDirectoryForSave, bool useImageLocation,
                                  const juce::String& currentImageFile);

    /** The "Save Failed" alert's message: "\"<name>\" could not be saved: <reason>." The reason is the
        writer's message without its own lead-in of the same words and without its closing full stop.
    */
    juce::String describeFailure (const juce::String& fileName, const juce::String& writerMessage);
}
