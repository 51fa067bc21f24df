#include "framework/platform/HostProcessInfo.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    // The kernel keeps a process's name ("comm") to 15 bytes.
    constexpr size_t commandNameBytes = 15;

    // The executable's file name of a process; empty when the process is gone, has no executable (kernel
    // threads) or belongs to someone we may not look at (then accessDenied is set).
    std::string readExecutableName (const std::string& procFolder, bool& accessDenied)
    {
        accessDenied = false;
        char target[4096];
        const auto length = ::readlink ((procFolder + "/exe").c_str(), target, sizeof (target) - 1);

        if (length <= 0)
        {
            accessDenied = (errno == EACCES || errno == EPERM);
            return {};
        }

        std::string path (target, (size_t) length);

        // An executable replaced or removed while it runs (an update) still names the same program.
        const std::string deletedSuffix = " (deleted)";

        if (path.size() > deletedSuffix.size()
             && path.compare (path.size() - deletedSuffix.size(), deletedSuffix.size(), deletedSuffix) == 0)
            path.resize (path.size() - deletedSuffix.size());

        const auto slash = path.rfind ('/');
        return slash == std::string::npos ? path : path.substr (slash + 1);
    }

    // The process's name as the kernel keeps it (readable for every process), without the newline.
    std::string readCommandName (const std::string& procFolder)
    {
        const int fd = ::open ((procFolder + "/comm").c_str(), O_RDONLY | O_CLOEXEC);

        if (fd < 0)
            return {};

        char buffer[64];
        const auto length = ::read (fd, buffer, sizeof (buffer));
        ::close (fd);

        if (length <= 0)
            return {};

        std::string name (buffer, (size_t) length);

        if (! name.empty() && name.back() == '\n')
            name.pop_back();

        return name;
    }

    // The executable's name, or, for a process we may not inspect, its kernel name when that can hold
    // the whole wanted name (a longer wanted name would match any process sharing its first 15 bytes).
    bool runsExecutable (const std::string& procFolder, const std::string& wanted)
    {
        bool accessDenied = false;
        const auto name = readExecutableName (procFolder, accessDenied);

        if (! name.empty())
            return name == wanted;

        return accessDenied && wanted.size() <= commandNameBytes && readCommandName (procFolder) == wanted;
    }

    bool isProcessFolderName (const char* name)
    {
        if (*name == 0)
            return false;

        for (; *name != 0; ++name)
            if (*name < '0' || *name > '9')
                return false;

        return true;
    }

    class SystemHostProcessInfo final : public HostProcessInfo
    {
    public:
        juce::String getParentExecutableName() const override
        {
            const auto procFolder = "/proc/" + std::to_string (::getppid());
            bool accessDenied = false;
            auto name = readExecutableName (procFolder, accessDenied);

            if (name.empty() && accessDenied)
                name = readCommandName (procFolder);

            return juce::String::fromUTF8 (name.c_str());
        }

        bool isProcessRunning (const juce::String& executableName) const override
        {
            if (executableName.isEmpty() || executableName.containsChar ('/'))
                return false;

            const std::string wanted = executableName.toStdString();
            DIR* proc = ::opendir ("/proc");

            if (proc == nullptr)
                return false;

            bool found = false;

            // Processes come and go while we read: one that vanished simply matches nothing.
            while (! found)
            {
                const dirent* entry = ::readdir (proc);

                if (entry == nullptr)
                    break;

                if (isProcessFolderName (entry->d_name))
                    found = runsExecutable (std::string ("/proc/") + entry->d_name, wanted);
            }

            ::closedir (proc);
            return found;
        }
    };
}

HostProcessInfo& HostProcessInfo::getSystem()
{
    static SystemHostProcessInfo system;
    return system;
}
