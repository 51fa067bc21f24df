/*
 * Checks which texts may be opened on the desktop and how an accepted one reaches the opener. The
 * tests work at three levels: the plain yes-or-no check, a recording function put in place of the
 * opener, and a real process start that finds a fake xdg-open through PATH. PATH, the working
 * directory, the opener and the logger belong to the whole process, so each test that changes one
 * puts it back before the next runs.
 */
#include "framework/platform/DesktopLauncher.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    // A stand-in xdg-open first on PATH: it writes its argument count and then each argument on a line of
    // its own into a file, and renames the file into place when done so a reader never sees half of it.
    class FakeXdgOpen
    {
    public:
        // Object lifetime is the scope of the fake: from here until the destructor, xdg-open
        // started through PATH is the script, and the working directory is the temporary folder.
        FakeXdgOpen()
        {
            bin = folder.getHome().getChildFile ("bin");
            bin.createDirectory();
            output = folder.getHome().getChildFile ("arguments.txt");

            auto script = bin.getChildFile ("xdg-open");
            script.replaceWithText ("#!/bin/sh\n"
                                    "out='" + output.getFullPathName() + "'\n"
                                    "printf '%s\\n' \"$#\" > \"$out.part\"\n"
                                    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
                                    "mv \"$out.part\" \"$out\"\n",
                                    false, false, "\n");   // JUCE's default line ends would break the #! line
            script.setExecutePermission (true);

            if (const char* path = std::getenv ("PATH"))
                oldPath = path;

            // The folder is put in front of the old PATH and does not replace it, because the
            // script itself needs mv from there.
            setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
            oldWorkingFolder = juce::File::getCurrentWorkingDirectory();
            // A command such as "touch X" run by mistake would create its file in the working
            // directory, so this makes it land where the tests look.
            folder.getHome().setAsCurrentWorkingDirectory();
        }

        // The body runs before the members are destroyed, so the process has left the temporary
        // folder by the time that folder goes.
        ~FakeXdgOpen()
        {
            oldWorkingFolder.setAsCurrentWorkingDirectory();
            setenv ("PATH", oldPath.toRawUTF8(), 1);
        }

        /** The arguments the fake received, after waiting up to five seconds for it; empty when it never ran. */
        juce::StringArray waitForArguments (int timeoutMs = 5000) const
        {
            // Returns as soon as the renamed file appears. Trimming the last line end avoids an
            // empty extra row: "1\n/a.png\n" gives two strings, the count and the argument.
            for (auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
                 juce::Time::getMillisecondCounter() < end; juce::Thread::sleep (10))
                if (output.existsAsFile())
                    return juce::StringArray::fromLines (output.loadFileAsString().trimEnd());

            return {};
        }

        TempDataFolder folder;
        juce::File bin, output, oldWorkingFolder;
        juce::String oldPath;
    };
}

TEST (DesktopLauncherTest, AcceptsWebAndMailAddressesAndExistingPathsOnly)
{
    TempDataFolder folder;
    const auto file = folder.getHome().getChildFile ("card.png");
    file.replaceWithText ("x");

    struct Row { juce::String text; bool openable; };

    const Row rows[] = {
        { "https://www.corvane.com/glintwood/help",     true  },
        { "HTTP://example.com/",                        true  },
        { "mailto:someone@example.com",                 true  },
        { file.getFullPathName(),                       true  },
        { folder.getHome().getFullPathName(),           true  },
        { "javascript:alert(1)",                        false },
        { "file:///etc/passwd",                         false },
        { "ftp://example.com/",                         false },
        { "https://",                                   false },
        { "mailto:",                                    false },
        { "",                                           false },
        { "https://example.com/\nsecond line",          false },
        { "card.png",                                   false },
        { "--help",                                     false },
        { folder.getHome().getChildFile ("missing.png").getFullPathName(), false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (isOpenableDesktopTarget (row.text), row.openable) << row.text;
}

TEST (DesktopLauncherTest, RefusedTargetsNeverReachTheOpener)
{
    juce::StringArray opened;
    // The recorder holds a reference to the local list, so it has to be taken out before the list
    // goes. It answers true, which the accepted address below must pass on as its result.
    setDesktopOpener ([&] (const juce::String& target) { opened.add (target); return true; });

    EXPECT_FALSE (openDesktopTarget ("javascript:alert(document.cookie)"));
    EXPECT_FALSE (openDesktopTarget ("/no/such/folder/photo.png"));
    EXPECT_TRUE (openDesktopTarget ("https://example.com/a?b=c&d=$(id)"));

    // An empty function brings back the normal opener, which the later tests with the fake
    // xdg-open depend on.
    setDesktopOpener ({});
    EXPECT_EQ (opened, juce::StringArray ({ "https://example.com/a?b=c&d=$(id)" }));
}

TEST (DesktopLauncherTest, AFileNameWithShellTextArrivesAsOneArgument)
{
    FakeXdgOpen fake;
    auto file = fake.folder.getHome().getChildFile ("a$(touch X).png");
    ASSERT_TRUE (file.replaceWithText ("picture"));

    ASSERT_TRUE (openDesktopTarget (file.getFullPathName()));

    const auto arguments = fake.waitForArguments();
    // One count line plus one argument. Had the name been split at its space, the count would be 2
    // and there would be three lines.
    ASSERT_EQ (arguments.size(), 2) << arguments.joinIntoString ("|");
    EXPECT_EQ (arguments[0], "1");
    EXPECT_EQ (arguments[1], file.getFullPathName());

    // Allows a wrongly started shell command a moment to leave its file before its absence is
    // checked.
    juce::Thread::sleep (100);
    EXPECT_FALSE (fake.folder.getHome().getChildFile ("X").exists()) << "no shell ran the name";
    EXPECT_FALSE (fake.oldWorkingFolder.getChildFile ("X").exists());
}

TEST (DesktopLauncherTest, AnAddressWithShellTextArrivesUnchanged)
{
    FakeXdgOpen fake;
    // The quote and semicolon would break out of a single-quoted shell command, and the backticks
    // would run inside an unquoted or double-quoted one, so the text covers several ways of
    // building a command line.
    const juce::String address ("https://example.com/?q=';touch Y;'&r=`touch Z`");

    ASSERT_TRUE (openDesktopTarget (address));

    const auto arguments = fake.waitForArguments();
    ASSERT_EQ (arguments.size(), 2);
    EXPECT_EQ (arguments[1], address);
    EXPECT_FALSE (fake.folder.getHome().getChildFile ("Y").exists());
    EXPECT_FALSE (fake.folder.getHome().getChildFile ("Z").exists());
}

TEST (DesktopLauncherTest, RefusedTargetsStartNothing)
{
    FakeXdgOpen fake;

    EXPECT_FALSE (openDesktopTarget ("javascript:alert(1)"));
    EXPECT_FALSE (openDesktopTarget (fake.folder.getHome().getChildFile ("missing.png").getFullPathName()));

    // The whole wait is spent when nothing arrives, hence 300 ms here and not the default five
    // seconds.
    EXPECT_TRUE (fake.waitForArguments (300).isEmpty()) << "the fake never ran";
}

TEST (DesktopLauncherTest, AMissingOpenerIsAFailureNotACrash)
{
    TempDataFolder folder;
    juce::String oldPath (std::getenv ("PATH"));
    // PATH is replaced by one empty folder, so no xdg-open can be found, not even an installed
    // one. The old value was copied into a String first, as setenv may invalidate what getenv
    // returned.
    setenv ("PATH", folder.getHome().getFullPathName().toRawUTF8(), 1);

    // EXPECT and not ASSERT: a failed ASSERT would return at once and leave PATH broken for the
    // tests after it.
    EXPECT_FALSE (spawnXdgOpen ("https://example.com/"));

    setenv ("PATH", oldPath.toRawUTF8(), 1);
}

TEST (DesktopLauncherTest, TheTextIsLoggedAsItStandsBeforeAnythingElse)
{
    // Installs itself as the current logger on construction and puts the former one back on
    // destruction, so the log is captured until the test ends.
    struct CapturingLogger : public juce::Logger
    {
        CapturingLogger()           { previous = juce::Logger::getCurrentLogger(); juce::Logger::setCurrentLogger (this); }
        ~CapturingLogger() override { juce::Logger::setCurrentLogger (previous); }
        void logMessage (const juce::String& message) override  { lines.add (message); }

        juce::Logger* previous = nullptr;
        juce::StringArray lines;
    } logger;

    // The text is refused but must still be logged. Its percent signs would come out changed if it
    // were used as a format string, and %n would even write to memory.
    EXPECT_FALSE (openDesktopTarget ("50% off %s%n"));

    ASSERT_FALSE (logger.lines.isEmpty());
    EXPECT_TRUE (logger.lines[0].endsWith ("50% off %s%n")) << logger.lines[0];
}
