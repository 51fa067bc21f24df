#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

// Replacing a file so that it is never seen half written: the bytes go into a hidden temporary file in the
// target's folder, which is flushed to disk and then renamed over the target. Any thread; two writes to
// different targets do not meet.

/** Failures a test can have the write run into (the program passes none). */
struct AtomicWriteFault
{
    std::int64_t failAfterBytes = -1;  // >= 0: the write of the temporary file fails once this many bytes are in
    bool failAtRename = false;         // the rename over the target fails
};

/** Writes size bytes as the file target.
    1. A uniquely named hidden temporary file is created in the target's folder.
    2. It is written completely, flushed and synced to disk, and given the permission bits of the file it
       replaces (a new file gets the usual ones: 0666 less the process's umask).
    3. It is renamed over the target.
    On any failure the temporary file is removed, an existing target stays as it was, and the result holds a
    message for the user: a missing folder, a folder in the target's place, or the system's reason.
*/
juce::Result replaceFileAtomically (const juce::File& target, const void* data, std::size_t size,
                                   const AtomicWriteFault* fault = nullptr);
