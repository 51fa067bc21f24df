/*
 * Locates files in the Resources folder next to the running executable.
 */
#include "core/platform/BundleResource.h"

#include "core/platform/PlainFileName.h"

juce::File getMainBundleResourceFolder()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
             .getParentDirectory()
             .getChildFile ("Resources");
}

juce::File getMainBundleResource (const juce::String& name, const juce::String& type)
{
    // Checked before the path is built, because getChildFile follows ".." and absolute paths out
    // of the folder.
    if (! isPlainFileName (name) || ! isPlainFileName (type))
        return {};

    auto file = getMainBundleResourceFolder().getChildFile (name + "." + type);
    return file.existsAsFile() ? file : juce::File();
}
