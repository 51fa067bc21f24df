// Opens a file with one chosen desktop application. Any thread.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** What a checked request is handed to: the desktop entry and the file; answers whether it was started. */
using ApplicationOpener = std::function<bool (const juce::File& desktopEntry, const juce::File& file)>;

/** Opens the existing file (an absolute path) with the application of the desktop entry, through
    `gio launch <entry> <file>` started with an argument vector and reaped (unless a test has put its own
    opener in). The entry's Exec line is read by gio, never by a shell. False, with nothing started, for a
    missing entry or file.
*/
bool openFileWithApplication (const juce::File& desktopEntry, const juce::File& file);

/** Replaces the opener; an empty one restores gio. */
void setApplicationOpener (ApplicationOpener opener);

/** The machine's model: /sys/class/dmi/id/product_name, trimmed; "Apple" when it is missing or empty. */
juce::String getMachineModelName();

/** The program's temporary folder, ${XDG_CACHE_HOME:-~/.cache}/<executable name>, created (with its
    parents) each time it is asked for; the folder even when it could not be created.
*/
juce::File getProgramTemporaryFolder();
