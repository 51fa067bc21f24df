#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Pictures kept under a text key. Message thread only.

    JUCE's ImageCache has neither text keys nor removal, so this cache stands beside it: pictures loaded from
    memory stay in JUCE's cache (they have the "empty key"); named interface pictures go here. An entry that
    only the cache still holds expires once it has not been asked for during the timeout (JUCE's default of
    5000 ms unless changed), as JUCE's cache entries do.
*/
class KeyedImageCache
{
public:
    /** Stores the picture under the key; a null picture or an empty key stores nothing. Several entries may
        share a key; get() returns the newest.
    */
    static void add (const juce::String& key, const juce::Image& image);

    /** The newest picture stored under the key; a null picture when the key is empty or absent. */
    static juce::Image get (const juce::String& key);

    /** Drops every entry with this key. Pictures nobody else holds are freed. */
    static void remove (const juce::String& key);

    /** How long an entry only the cache holds is kept without being asked for. */
    static void setCacheTimeout (int milliseconds);

    /** Drops every entry at once (tests). */
    static void clear();

private:
    KeyedImageCache() = delete;
};
