#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// Ending the process. Message thread.
//
// The program ends at once when it quits: no shutdown, no destructors, no exit handlers, so everything that
// must survive is written when it changes. Settings files save themselves 3000 ms after a change, so the
// registered properties files and flush hooks are given one last chance first.

/** Saves every registered properties file that has unsaved changes, runs the flush hooks, flushes stdout
    and stderr, then ends the process with status 0. Does not return.
*/
[[noreturn]] void quitProcessNow();

/** As quitProcessNow, with the given exit status. */
[[noreturn]] void exitProcessNow (int status);

/** The file gets saveIfNeeded() before the process quits. Register it while it lives; unregister it before
    deleting it.
*/
void registerPropertiesFileForQuit (juce::PropertiesFile& file);
void unregisterPropertiesFileForQuit (juce::PropertiesFile& file);

/** Runs the hook before the process quits, after the properties files. Returns an id for removal. */
int addQuitFlushHook (std::function<void()> hook);
void removeQuitFlushHook (int hookId);

/** Saves the registered files and runs the hooks without ending the process (what quitProcessNow does
    first).
*/
void flushBeforeQuit();
