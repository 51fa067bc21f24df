#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    How the preset browser reaches its owner (the application component). Every operation has a neutral
    default, so an owner overrides only what it needs. Never deleted through this interface. Message thread.
*/
class PresetManagerCallback
{
public:
    /** True while the owner cannot take a preset (a render runs). */
    virtual bool isBusy()                                                           { return false; }

    /** The user chose the preset file at path. */
    virtual void presetChosen (const juce::String& path)                            { (void) path; }

    /** The preset file at path was deleted. */
    virtual void presetDeleted (const juce::String& path)                           { (void) path; }

    virtual void randomize()                                                        {}

    /** The user chose effect number index of the current category. */
    virtual void effectChosen (int index)                                           { (void) index; }

    /** Makes the named application category current, then its effect number effectIndex. */
    virtual void selectAppByName (const juce::String& name, int effectIndex, bool withDefaults)
    {
        (void) name; (void) effectIndex; (void) withDefaults;
    }

    /** Makes category number index current, then its effect number effectIndex. */
    virtual void appSelected (int index, int effectIndex, bool withDefaults)
    {
        (void) index; (void) effectIndex; (void) withDefaults;
    }

    /** The user chose preset tab or group number index. */
    virtual void presetCategorySelected (int index, bool store, bool notify)
    {
        (void) index; (void) store; (void) notify;
    }

    /** The icons and names of the application categories, in list order. */
    virtual juce::Array<juce::Image> getAppIcons()                                  { return {}; }
    virtual juce::StringArray getAppNames()                                         { return {}; }

protected:
    ~PresetManagerCallback() = default;
};
