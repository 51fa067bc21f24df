// Points XDG_DATA_HOME and HOME at a fresh temporary folder for the lifetime
// of the object, so a test never reads or writes the user's own files.
// Message thread (tests).
#pragma once

#include <juce_core/juce_core.h>

class TempDataFolder
{
public:
    TempDataFolder();
    ~TempDataFolder();

    /** The temporary folder that now stands for the user's home. */
    juce::File getHome() const { return home; }

    /** The folder that now stands for the user's data folder (XDG_DATA_HOME). */
    juce::File getDataHome() const { return home.getChildFile (".local/share"); }

private:
    juce::File home;
    juce::String oldHome, oldDataHome;
    bool hadHome = false, hadDataHome = false;

    JUCE_DECLARE_NON_COPYABLE (TempDataFolder)
};
