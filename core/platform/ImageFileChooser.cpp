/*
 * Asks the user for one picture file through a replaceable panel, opening in the last directory
 * and storing the chosen file's folder as the next one.
 */
#include "core/platform/ImageFileChooser.h"

#include "core/platform/UserDefaults.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    class FileChooserOpenPanel final : public OpenPanel
    {
    public:
        juce::File runModal (const juce::File& startFolder, const juce::String& patterns) override
        {
           #if JUCE_MODAL_LOOPS_PERMITTED
            juce::FileChooser chooser ("Open", startFolder, patterns, true);
            if (chooser.browseForFileToOpen())
                return chooser.getResult();
           #else
            juce::ignoreUnused (startFolder, patterns);
           #endif
            return {};
        }
    };

    // Not owned: a panel set here must outlive its use, and null brings back the real one.
    OpenPanel* replacement = nullptr;

    const char* const offeredExtensions[] = { "NEF", "CR2", "jpeg", "jpg", "png", "tiff", "tif", "psd" };
}

OpenPanel& OpenPanel::getCurrent()
{
    static FileChooserOpenPanel real;
    return replacement != nullptr ? *replacement : real;
}

void OpenPanel::setCurrent (OpenPanel* panel)
{
    replacement = panel;
}

juce::String getImageFilePatterns()
{
    juce::StringArray patterns;

    for (const auto* extension : offeredExtensions)
    {
        // Both cases are listed whatever the table's spelling: "NEF" gives *.nef;*.NEF.
        patterns.add ("*." + juce::String (extension).toLowerCase());
        patterns.add ("*." + juce::String (extension).toUpperCase());
    }

    return patterns.joinIntoString (";");
}

juce::String browseForImageFile()
{
    const auto chosen = OpenPanel::getCurrent().runModal (getLastDirectory(), getImageFilePatterns());

    // An empty file means a cancelled dialog or a build without modal loops; leaving here keeps
    // the stored directory unchanged.
    if (chosen == juce::File())
        return {};

    setLastDirectory (chosen.getParentDirectory());
    return chosen.getFullPathName();
}
