#include "core/platform/BundleResource.h"

namespace
{
    bool isPlainNamePart (const juce::String& part)
    {
        return part.isNotEmpty() && part != "." && part != ".."
                 && ! part.containsAnyOf ("/\\");
    }
}

juce::File getMainBundleResourceFolder()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
             .getParentDirectory()
             .getChildFile ("Resources");
}

juce::File getMainBundleResource (const juce::String& name, const juce::String& type)
{
    if (! isPlainNamePart (name) || ! isPlainNamePart (type))
        return {};

    auto file = getMainBundleResourceFolder().getChildFile (name + "." + type);
    return file.existsAsFile() ? file : juce::File();
}
