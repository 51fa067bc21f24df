/*
 * Builds the category folder's path and lists its preset files, or its project files when the
 * folder is the projects one.
 */
#include "panels/presets/PresetImageListCategory.h"

PresetImageListCategory::PresetImageListCategory (const juce::String& folder, bool columnLayout)
    : PresetImageList (folder, columnLayout)
{
}

juce::String PresetImageListCategory::getEffectPresetFolder (const juce::String& sub)
{
    auto path = getDataFolder().getFullPathName() + "/EffectPresets/";

    if (folderName.isNotEmpty())
        path << folderName << "/";

    if (sub.isNotEmpty())
        path << sub << "/";

    return path;
}

juce::Array<juce::File> PresetImageListCategory::findEffectPresetFiles (const juce::String& sub)
{
    const juce::File folder (getEffectPresetFolder (sub));

    if (! folder.isDirectory())
        return {};

    // The extension works with or without its dot: ".abc" and "abc" both give "*.abc". An empty
    // one falls through to the preset pattern.
    if (listsProjects && folder.getFileName() == "Projects" && projectExtension.isNotEmpty())
        return folder.findChildFiles (juce::File::findFiles, false, "*." + projectExtension.trimCharactersAtStart ("."));

    return folder.findChildFiles (juce::File::findFiles, false, "*.pre*");
}
