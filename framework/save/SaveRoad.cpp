/*
 * Picks the save panel's first folder and words the save failure alert, working from the arguments
 * and the disk alone.
 */
#include "framework/save/SaveRoad.h"

namespace SaveRoad
{
    juce::File chooseStartFolder (const juce::String& lastDirectoryForSave, bool useImageLocation,
                                  const juce::String& currentImageFile)
    {
        // An empty or relative path fails this test, so no File is made from one.
        if (useImageLocation && juce::File::isAbsolutePath (currentImageFile))
        {
            const auto folder = juce::File (currentImageFile).getParentDirectory();

            if (folder.isDirectory())
                return folder;
        }

        if (juce::File::isAbsolutePath (lastDirectoryForSave))
        {
            const juce::File folder (lastDirectoryForSave);

            if (folder.isDirectory())
                return folder;
        }

        return {};
    }

    juce::String describeFailure (const juce::String& fileName, const juce::String& writerMessage)
    {
        const auto leadIn = "\"" + fileName + "\" could not be saved: ";
        auto reason = writerMessage.trim();

        // For a.png, the writer's "a.png" could not be saved: disk full. shrinks to disk full, so
        // the lead-in appears once in the result.
        if (reason.startsWith (leadIn))
            reason = reason.substring (leadIn.length());

        while (reason.endsWithChar ('.'))
            reason = reason.dropLastCharacters (1);

        if (reason.isEmpty())
            reason = "the file could not be written";

        return leadIn + reason + ".";
    }
}
