#pragma once

#include <juce_core/juce_core.h>

// The process facts that host detection reads, behind one seam so tests can state them.
// On Linux an application's identifier is the file name of its executable. Any thread.
class HostProcessInfo
{
public:
    virtual ~HostProcessInfo() = default;

    /** The file name of the parent process's executable ("/proc/<ppid>/exe"), e.g. "lightroom". For a
        parent we may not inspect (another user's), the kernel's name of the process, which keeps only 15
        bytes; empty when neither can be read.
    */
    virtual juce::String getParentExecutableName() const = 0;

    /** True when some process runs an executable with exactly this file name (case counts). A process
        we may not inspect counts by the kernel's name of it, only for names of at most 15 bytes.
    */
    virtual bool isProcessRunning (const juce::String& executableName) const = 0;

    /** The facts of this machine, read from /proc. */
    static HostProcessInfo& getSystem();
};
