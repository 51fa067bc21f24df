// Finds the desktop's installed applications that a picture can be sent to: the default viewer of PNG
// pictures, then the maker's own programs. Desktop entries are read from the XDG data folders. Any thread.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** One application offered: its desktop entry id (the file name without ".desktop"), its Name, the entry
    file and its icon file (none when it has no PNG icon).
*/
struct DesktopApplication
{
    juce::String id;
    juce::String name;
    juce::File entry;
    juce::File icon;
};

/** Where and what to look for. */
struct DesktopEntrySearch
{
    /** $XDG_DATA_HOME, then each of $XDG_DATA_DIRS: each one's "applications" and "icons" are searched. */
    juce::Array<juce::File> dataFolders;

    /** The default viewer's entry id ("org.example.Viewer", with or without ".desktop"); empty for none. */
    juce::String defaultViewerId;

    /** The running program's own id, never offered (compared ignoring case). */
    juce::String ownId;

    /** Maker's programs are the entries whose id contains this (ignoring case). */
    juce::String makerFragment { "corvane" };

    /** The folders from the environment (XDG defaults when unset) and the desktop's default for image/png
        (xdg-mime, run without a shell; empty when it fails).
    */
    static DesktopEntrySearch fromEnvironment (const juce::String& ownId);
};

/** The XDG data folders: $XDG_DATA_HOME (default ~/.local/share), then $XDG_DATA_DIRS (default
    /usr/local/share:/usr/share). Relative entries are ignored, as the XDG rules say.
*/
juce::Array<juce::File> getXdgDataFolders();

/** The applications to offer, in order: the default viewer first (once), then the maker's programs sorted
    by name, one per name. An id found in an earlier folder hides the same id in later ones; entries with
    NoDisplay or Hidden true, of a type other than Application, or without a Name are skipped, and the own
    id is never offered.
*/
std::vector<DesktopApplication> findSendToApplications (const DesktopEntrySearch& search);

/** The keys of a desktop entry's [Desktop Entry] group (unlocalised keys only); empty when unreadable. */
juce::StringPairArray readDesktopEntry (const juce::File& entry);

/** The icon file for an entry's Icon value: an absolute path to an existing PNG file; else the largest
    hicolor PNG of that name up to 256 px in the data folders; else none.
*/
juce::File findDesktopEntryIcon (const juce::String& iconValue, const juce::Array<juce::File>& dataFolders);

/** The desktop's default application for a MIME type, as `xdg-mime query default <type>` answers it; empty
    when the program is missing, fails or takes longer than two seconds.
*/
juce::String queryDefaultApplication (const juce::String& mimeType);
