#include "framework/platform/DesktopLauncher.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
    std::mutex openerLock;
    DesktopOpener customOpener;

    bool hasControlCharacters (const juce::String& text)
    {
        for (auto c : text)
            if (c < 0x20 || c == 0x7f)
                return true;

        return false;
    }

    // A scheme followed by at least one character.
    bool startsWithScheme (const juce::String& text, const char* scheme)
    {
        const juce::String prefix (scheme);
        return text.length() > prefix.length() && text.startsWithIgnoreCase (prefix);
    }

    // Refusals are logged without the bytes that could break the log line, and not at any length.
    juce::String printable (const juce::String& text)
    {
        juce::String out;

        for (auto c : text.substring (0, 200))
            out << ((c < 0x20 || c == 0x7f) ? juce::juce_wchar ('?') : c);

        return out;
    }
}

bool isOpenableDesktopTarget (const juce::String& text)
{
    if (text.isEmpty() || hasControlCharacters (text))
        return false;

    if (startsWithScheme (text, "http://") || startsWithScheme (text, "https://") || startsWithScheme (text, "mailto:"))
        return true;

    // Only absolute paths: a relative one would be read against whatever the working folder is, and one
    // starting with '-' would be read by the opener as an option.
    return juce::File::isAbsolutePath (text) && text.startsWithChar ('/') && juce::File (text).exists();
}

bool openDesktopTarget (const juce::String& text)
{
    // The text as it stands (never a format: feed addresses may hold '%'), with only line breaks masked.
    juce::Logger::writeToLog ("Desktop launcher: opening " + printable (text));

    if (! isOpenableDesktopTarget (text))
    {
        juce::Logger::writeToLog ("Desktop launcher: refused to open \"" + printable (text) + "\"");
        return false;
    }

    DesktopOpener opener;
    {
        const std::lock_guard<std::mutex> lock (openerLock);
        opener = customOpener;
    }

    return opener ? opener (text) : spawnXdgOpen (text);
}

void setDesktopOpener (DesktopOpener opener)
{
    const std::lock_guard<std::mutex> lock (openerLock);
    customOpener = std::move (opener);
}

bool spawnXdgOpen (const juce::String& target)
{
    return spawnDetached ({ "xdg-open", target });
}

bool spawnDetached (const juce::StringArray& arguments)
{
    if (arguments.isEmpty() || arguments[0].isEmpty())
        return false;

    std::vector<std::string> strings;

    for (const auto& argument : arguments)
        strings.push_back (argument.toStdString());

    std::vector<char*> argv;

    for (auto& string : strings)
        argv.push_back (string.data());

    argv.push_back (nullptr);

    // The child starts with no signal blocked and the usual dispositions, whatever this process set up
    // for its own quitting.
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);

    sigset_t none, defaults;
    sigemptyset (&none);
    sigemptyset (&defaults);

    for (int signal : { SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD, SIGQUIT })
        sigaddset (&defaults, signal);

    posix_spawnattr_setsigmask (&attributes, &none);
    posix_spawnattr_setsigdefault (&attributes, &defaults);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    const int result = posix_spawnp (&child, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy (&attributes);

    if (result != 0)
    {
        juce::Logger::writeToLog ("Desktop launcher: could not start " + arguments[0] + " (" + juce::String (strerror (result)) + ")");
        return false;
    }

    // The program may stay until what it started ends; waiting here would hold the caller.
    std::thread ([child]
    {
        int status = 0;
        while (waitpid (child, &status, 0) < 0 && errno == EINTR) {}
    }).detach();

    return true;
}
