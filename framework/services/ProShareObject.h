#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/** One entry of the save-and-share list: its name, icon and id. Owned by the list. Message thread. */
class ProShareObject
{
public:
    /** "Blank", the placeholder icon, id 0. */
    ProShareObject();
    ProShareObject (const juce::String& name, const juce::Image& icon, int id);
    virtual ~ProShareObject();

    juce::String name { "Blank" };
    juce::Image icon;
    int id = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProShareObject)
};
