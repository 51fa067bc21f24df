/*
 * Checks that running programs are found by the file name of their executable, and that the parent
 * process is named the same way. The test program itself serves as the process known to be
 * running. A renamed copy of a system program, started and ended by a small guard object, shows a
 * process appearing and disappearing, and a forked child looks up its parent.
 */
#include "framework/platform/HostProcessInfo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    juce::String ownExecutableName()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileName();
    }

    // A program running under a chosen name, stopped and reaped when the object goes.
    struct RunningProgram
    {
        explicit RunningProgram (const juce::File& executable)
        {
            // Only system calls after fork: other threads may hold the allocator's lock.
            const auto path = executable.getFullPathName().toStdString();
            pid = ::fork();

            // The argument 30 is for sleep, so a child left behind ends by itself after half a
            // minute. If exec fails, _exit leaves at once without running the test program's exit
            // handlers in the child.
            if (pid == 0)
            {
                ::execl (path.c_str(), path.c_str(), "30", (char*) nullptr);
                ::_exit (127);
            }
        }

        // The check matters because kill with -1 signals every process it may reach. Without
        // waitpid the killed child would remain as a zombie.
        ~RunningProgram()
        {
            if (pid > 0)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
            }
        }

        pid_t pid = -1;
    };

    // Polls for about two seconds until the answer equals the expected one. This is needed after a
    // start because fork returns before the child has reached exec, and until then the child still
    // runs the test program's executable.
    bool waitUntilRunning (const juce::String& name, bool expected)
    {
        for (int i = 0; i < 200; ++i)
        {
            if (HostProcessInfo::getSystem().isProcessRunning (name) == expected)
                return true;

            juce::Thread::sleep (10);
        }

        return false;
    }
}

TEST (HostProcessInfo, FindsProcessesByTheExactFileNameOfTheirExecutable)
{
    auto& system = HostProcessInfo::getSystem();
    const auto self = ownExecutableName();
    ASSERT_TRUE (self.isNotEmpty());

    EXPECT_TRUE (system.isProcessRunning (self));
    EXPECT_FALSE (system.isProcessRunning (self.dropLastCharacters (1))) << "a prefix is another name";
    EXPECT_FALSE (system.isProcessRunning (self + "x"));
    EXPECT_FALSE (system.isProcessRunning (self.toUpperCase())) << "file names keep their case";
    EXPECT_FALSE (system.isProcessRunning ("glintwood-no-such-program"));
    EXPECT_FALSE (system.isProcessRunning (""));
    EXPECT_FALSE (system.isProcessRunning ("/" + self)) << "a name, not a path";
}

TEST (HostProcessInfo, SeesAProgramWhileItRunsEvenWhenItsFileWasRemoved)
{
    const auto sleepProgram = juce::File ("/bin/sleep");
    ASSERT_TRUE (sleepProgram.existsAsFile());

    // createTempFile only picks an unused name, so the folder has to be made separately.
    const auto folder = juce::File::createTempFile ("glintwood-hostinfo");
    ASSERT_TRUE (folder.createDirectory());
    // The name has 18 characters, more than the 15 Linux keeps as a process's short name, so a
    // search that relied on the short name would miss it.
    const auto copy = folder.getChildFile ("gw-renamed-sleeper");
    ASSERT_TRUE (sleepProgram.copyFileTo (copy));
    ASSERT_TRUE (copy.setExecutePermission (true));

    {
        RunningProgram program (copy);
        ASSERT_GT (program.pid, 0);
        EXPECT_TRUE (waitUntilRunning ("gw-renamed-sleeper", true));

        // An update that replaces the program's file leaves the running process under the same name.
        ASSERT_TRUE (copy.deleteFile());
        // Linux marks the executable link of such a process with " (deleted)", which must not
        // become part of the compared name.
        EXPECT_TRUE (HostProcessInfo::getSystem().isProcessRunning ("gw-renamed-sleeper"));
    }

    EXPECT_TRUE (waitUntilRunning ("gw-renamed-sleeper", false)) << "gone once the process ended";
    folder.deleteRecursively();
}

TEST (HostProcessInfo, TheParentIsNamedByItsExecutable)
{
    GTEST_FLAG_SET (death_test_style, "fast");

    // In a child of this test program, the parent's executable is this program's.
    const auto expected = ownExecutableName();
    // The comparison runs in the child, where a failed EXPECT would not reach the parent's
    // results, so the exit code carries the answer: 0 for a match, 1 otherwise.
    EXPECT_EXIT (::_exit (HostProcessInfo::getSystem().getParentExecutableName() == expected ? 0 : 1),
                 ::testing::ExitedWithCode (0), "");
}
