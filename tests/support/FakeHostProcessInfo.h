// Process facts stated by a test: the parent's executable name and the executables that run.
// Header only: HostProcessInfo has no out-of-line members, so this needs no framework library.
#pragma once

#include "framework/platform/HostProcessInfo.h"

class FakeHostProcessInfo : public HostProcessInfo
{
public:
    juce::String parentExecutableName;
    juce::StringArray runningExecutables;

    juce::String getParentExecutableName() const override   { return parentExecutableName; }

    bool isProcessRunning (const juce::String& executableName) const override
    {
        return runningExecutables.contains (executableName, false);
    }
};
