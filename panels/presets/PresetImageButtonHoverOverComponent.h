#pragma once

#include "toolkit/base/SxColorComponent.h"

class PresetImageListButton;

//==============================================================================
/**
    The larger view of a thumbnail shown in the hover call-out: the preset's picture, its name and, for a
    binary preset that has one, its description. 300 x 384 with a description, 300 x 300 without.
    Message thread.
*/
class PresetImageButtonHoverOverComponent : public SxColorComponent
{
public:
    PresetImageButtonHoverOverComponent (const juce::String& componentName, PresetImageListButton* button);
    ~PresetImageButtonHoverOverComponent() override;

    /** "PresetDescription" of the preset (empty for other files). */
    juce::String description;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetImageButtonHoverOverComponent)
};
