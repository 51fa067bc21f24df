#pragma once

#include "panels/presets/PresetImageList.h"

//==============================================================================
/** The thumbnail grid of one category sub-folder of "EffectPresets" (folderName), in and outside layer mode.
    Message thread.
*/
class PresetImageListCategory : public PresetImageList
{
public:
    PresetImageListCategory (const juce::String& folder, bool columnLayout);

    /** "<data folder>/EffectPresets/", then folderName and sub when not empty, with separators. */
    juce::String getEffectPresetFolder (const juce::String& sub) override;

    /** "*.pre*" of the folder (".pre" and ".prel"). */
    juce::Array<juce::File> findEffectPresetFiles (const juce::String& sub) override;

    /** Lists the project files instead in a folder named "Projects" (the projects category). */
    bool listsProjects = false;
    juce::String projectExtension;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetImageListCategory)
};
