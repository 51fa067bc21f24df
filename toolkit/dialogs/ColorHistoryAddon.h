#pragma once

#include "core/canvas/SxGeometry.h"

#include <juce_core/juce_core.h>

class SxPropertySet;

//==============================================================================
/**
    The list of recently used colours, kept in a file of its own and carried inside project files. A base of
    the application component, which loads it while it sets itself up. Message thread.

    The file is <application support>/<application name>/"Color History.plist": a JUCE properties file in
    XML form (root "PROPERTIES", one "VALUE" element per key) holding "red<i>", "green<i>", "blue<i>" and
    "alpha<i>" for entry i. The application name is the running JUCE application's; fallbackAppName when
    there is none. Nothing here adds a single colour: the list changes only by the loads below.
*/
class ColorHistoryAddon
{
public:
    ColorHistoryAddon();
    ~ColorHistoryAddon();

    /** Writes every entry to the history file and saves it at once, creating its folder when missing.
        Keys of higher indices that the file already held stay in it. False when the file could not be
        written; it then stays as it was.
    */
    bool saveHistory();

    /** Replaces the list with capacity entries read from the history file; whatever is missing or
        unreadable reads as transparent black.
    */
    void loadHistory();

    /** Replaces the list with the colours of a project's set ("totalColors", then "ColorRed<i>",
        "ColorGreen<i>", "ColorBlue<i>", "ColorAlpha<i>"), then saves the history file. Without a count,
        capacity entries are read; a count of 0 or less empties the list.
    */
    void loadFromPropertySet (SxPropertySet& set);

    /** Writes "totalColors" and the four components of every entry into the set. */
    void saveToPropertySet (SxPropertySet& set);

    /** Where the history lives for the running application. */
    juce::File getHistoryFile() const;

    /** The number of entries read back from the file, and the count of a set that names none. */
    int capacity = 27;

    /** The file's name, without its suffix. */
    juce::String title { "Color History" };

    juce::Array<SxPixel> colours;

private:
    JUCE_DECLARE_NON_COPYABLE (ColorHistoryAddon)
};
