#include "framework/juce-additions/QuitProcess.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace
{
    struct QuitRegistry
    {
        std::vector<juce::PropertiesFile*> files;
        std::map<int, std::function<void()>> hooks;
        int nextHookId = 1;
    };

    QuitRegistry& getRegistry()
    {
        // Never destroyed: the process ends without running destructors anyway, and a registered file may
        // unregister itself during static destruction of a test program.
        static auto* registry = new QuitRegistry();
        return *registry;
    }
}

void registerPropertiesFileForQuit (juce::PropertiesFile& file)
{
    auto& files = getRegistry().files;

    if (std::find (files.begin(), files.end(), &file) == files.end())
        files.push_back (&file);
}

void unregisterPropertiesFileForQuit (juce::PropertiesFile& file)
{
    auto& files = getRegistry().files;
    files.erase (std::remove (files.begin(), files.end(), &file), files.end());
}

int addQuitFlushHook (std::function<void()> hook)
{
    auto& registry = getRegistry();
    const int id = registry.nextHookId++;
    registry.hooks[id] = std::move (hook);
    return id;
}

void removeQuitFlushHook (int hookId)
{
    getRegistry().hooks.erase (hookId);
}

void flushBeforeQuit()
{
    auto& registry = getRegistry();

    // Copies: a hook may register or unregister while it runs.
    const auto files = registry.files;

    for (auto* file : files)
        if (! file->saveIfNeeded())
            std::fprintf (stderr, "Could not save settings file %s\n", file->getFile().getFullPathName().toRawUTF8());

    const auto hooks = registry.hooks;

    for (auto& entry : hooks)
        if (entry.second)
            entry.second();
}

void exitProcessNow (int status)
{
    flushBeforeQuit();

    std::fflush (stdout);
    std::fflush (stderr);

    // JUCE's quit() only stops the message loop; the program ends here, without destructors or exit handlers.
    std::_Exit (status);
}

void quitProcessNow()
{
    exitProcessNow (0);
}
