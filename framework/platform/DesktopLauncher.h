// Opens web addresses, mail addresses, files and folders in the desktop's own programs. Any thread.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** What a target that passed the checks is handed to; answers whether it was started. */
using DesktopOpener = std::function<bool (const juce::String& target)>;

/** True for "http://", "https://" and "mailto:" addresses (scheme in any case, something after it, no
    control characters) and for absolute paths of existing files and folders. Nothing else: no other
    scheme, no relative path, nothing that could read as an option of the opener.
*/
bool isOpenableDesktopTarget (const juce::String& text);

/** Logs the text as it stands (control characters masked), then hands an openable target to the opener (xdg-open unless a test has put its own in); anything else is
    refused with one log line and starts nothing. True when the opener reports it started.
*/
bool openDesktopTarget (const juce::String& text);

/** Replaces the opener; an empty one restores xdg-open. */
void setDesktopOpener (DesktopOpener opener);

/** Starts `xdg-open <target>` found on PATH, as one argument and without a shell, and reaps the child on
    a thread of its own so no zombie stays behind. True when the program was started.
*/
bool spawnXdgOpen (const juce::String& target);

/** Starts the program arguments[0] (found on PATH) with the rest as its arguments, as they stand and
    without a shell, with no signal blocked; reaps it on a thread of its own so no zombie stays behind. True
    when the program was started.
*/
bool spawnDetached (const juce::StringArray& arguments);
