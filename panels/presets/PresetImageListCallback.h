#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** What the thumbnail grid tells its owner (the preset browser). Empty defaults; never deleted through this
    interface. Message thread.
*/
class PresetImageListCallback
{
public:
    /** The user clicked the thumbnail of the preset file at path. */
    virtual void presetChosen (const juce::String& path)    { (void) path; }

    /** The preset file at path was deleted from the grid's edit mode. */
    virtual void presetDeleted (const juce::String& path)   { (void) path; }

protected:
    ~PresetImageListCallback() = default;
};
