/*
 * Checks that a desktop entry and a file exist, then hands both to the opener put in by
 * setApplicationOpener or, without one, to gio in a detached process. The opener is shared by the
 * whole process under openerLock. Two independent helpers read the machine's model from /sys and
 * make the program's folder in the user's cache.
 */
#include "framework/platform/ApplicationOpener.h"

#include "framework/platform/DesktopLauncher.h"

#include <mutex>

namespace
{
    std::mutex openerLock;
    ApplicationOpener customOpener;

    // /sys files read as 4096 bytes whatever they hold; a model name is a line.
    constexpr int maxModelLength = 256;
}

bool openFileWithApplication (const juce::File& desktopEntry, const juce::File& file)
{
    if (! desktopEntry.existsAsFile() || ! file.existsAsFile())
    {
        juce::Logger::writeToLog ("Application opener: nothing to open " + file.getFullPathName().quoted()
                                  + " with " + desktopEntry.getFullPathName().quoted());
        return false;
    }

    // Copied under the lock and called after its release: a slow opener holds nobody up, and one
    // that calls setApplicationOpener does not deadlock on the non-recursive mutex.
    ApplicationOpener opener;
    {
        const std::lock_guard<std::mutex> lock (openerLock);
        opener = customOpener;
    }

    if (opener)
        return opener (desktopEntry, file);

    return spawnDetached ({ "gio", "launch", desktopEntry.getFullPathName(), file.getFullPathName() });
}

void setApplicationOpener (ApplicationOpener opener)
{
    const std::lock_guard<std::mutex> lock (openerLock);
    customOpener = std::move (opener);
}

juce::String getMachineModelName()
{
    const auto model = juce::File ("/sys/class/dmi/id/product_name").loadFileAsString()
                           .upToFirstOccurrenceOf ("\n", false, false).substring (0, maxModelLength).trim();

    return model.isNotEmpty() ? model : juce::String ("Apple");
}

juce::File getProgramTemporaryFolder()
{
    auto cache = juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {});

    // A relative path would depend on the working directory, so it is treated like an unset
    // variable and gives ~/.cache.
    if (cache.isEmpty() || ! juce::File::isAbsolutePath (cache))
        cache = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache").getFullPathName();

    const auto name = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileNameWithoutExtension();
    const auto folder = juce::File (cache).getChildFile (name);
    folder.createDirectory();
    return folder;
}
