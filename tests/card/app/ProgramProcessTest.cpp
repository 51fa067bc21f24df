// The real program, started as a process with its own home, data and runtime folders.
#include "tests/support/TempDataFolder.h"
#include "TestPaths.h"   // generated: this clone's folders and programs

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <csignal>
#include <map>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

// POSIX leaves it to the program to declare this variable; start() copies the environment from it.
extern char** environ;

namespace
{
    // Starts the program as often as a test asks, with the same home, data and runtime folders
    // each time, so that later launches can find what earlier ones left. The successful starts are
    // numbered from 0, and output() takes that number.
    class ProgramRun
    {
    public:
        // Folders of the run's own; the display is the test's unless withDisplay is false.
        explicit ProgramRun (const juce::File& home)
            : homeFolder (home)
        {
            // The XDG rules want the runtime folder open to its owner only, hence mode 0700. It
            // has to exist before its mode can be set.
            runtimeFolder = home.getChildFile ("runtime");
            runtimeFolder.createDirectory();
            ::chmod (runtimeFolder.getFullPathName().toRawUTF8(), 0700);
        }

        ~ProgramRun()
        {
            // Signal 0 delivers nothing and only asks whether the process is there. One that is
            // still running, for example after a failed ASSERT left the test early, is killed and
            // then reaped, so it does not outlive the test.
            for (auto pid : pids)
                if (::kill (pid, 0) == 0)
                {
                    ::kill (pid, SIGKILL);
                    int status = 0;
                    ::waitpid (pid, &status, 0);
                }
        }

        // The usual default below HOME. start() passes the same path as XDG_DATA_HOME, so both
        // ways of finding the data folder agree.
        juce::File dataFolder() const       { return homeFolder.getChildFile (".local/share"); }
        // Holds the settings; the presets lie in a separate folder beside it, "Quil Glintwood".
        juce::File appFolder() const        { return dataFolder().getChildFile ("Glintwood"); }
        juce::File settingsFile() const     { return appFolder().getChildFile ("Glintwood.plist"); }

        // Returns the process id, or -1 if the process could not be created. It does not wait for
        // the program to be ready; waitUntilStarted() does that.
        pid_t start (const juce::StringArray& arguments = {}, bool withDisplay = true)
        {
            std::vector<std::string> env;

            // The inherited values are left out before the run's own are added, because with two
            // entries of one name a lookup would usually find the older. Whole names are compared:
            // "HOME=/x" gives "HOME" and is dropped, while "HOMEPAGE=y" stays.
            for (char** e = environ; *e != nullptr; ++e)
            {
                const juce::String entry (*e);
                const auto name = entry.upToFirstOccurrenceOf ("=", false, false);

                if (name != "HOME" && name != "XDG_DATA_HOME" && name != "XDG_RUNTIME_DIR" && (withDisplay || name != "DISPLAY"))
                    env.push_back (entry.toStdString());
            }

            env.push_back ("HOME=" + homeFolder.getFullPathName().toStdString());
            env.push_back ("XDG_DATA_HOME=" + dataFolder().getFullPathName().toStdString());
            env.push_back ("XDG_RUNTIME_DIR=" + runtimeFolder.getFullPathName().toStdString());

            // By convention the first argument is the program's own path; the caller's arguments
            // follow it.
            std::vector<std::string> args { GLINTWOOD_APP_BINARY };
            for (auto& a : arguments)
                args.push_back (a.toStdString());

            // These arrays point into the strings of args and env, so both lists must be complete
            // by now: adding to them later could move the strings and leave the pointers dangling.
            // Each array ends with a null pointer, as posix_spawn expects.
            std::vector<char*> argv, envp;
            for (auto& a : args) argv.push_back (a.data());
            for (auto& e : env)  envp.push_back (e.data());
            argv.push_back (nullptr);
            envp.push_back (nullptr);

            // Numbered by the successful starts so far: the first writes "output-0.txt", the
            // second "output-1.txt".
            const auto output = homeFolder.getChildFile ("output-" + juce::String (pids.size()) + ".txt").getFullPathName();
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            // The actions run in the order they are added: standard output is opened on the file
            // first, then standard error is made a copy of it. Both streams thus end up in one
            // file, which the failure messages print.
            posix_spawn_file_actions_addopen (&actions, 1, output.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            posix_spawn_file_actions_adddup2 (&actions, 1, 2);

            pid_t pid = 0;
            const int result = posix_spawn (&pid, GLINTWOOD_APP_BINARY, &actions, nullptr, argv.data(), envp.data());
            posix_spawn_file_actions_destroy (&actions);

            // posix_spawn returns the error number itself, with 0 for success. A failed start is
            // not recorded, so it uses up no output number.
            if (result != 0)
                return -1;

            // Both lists grow together, which keeps a process and its output under the same index.
            pids.push_back (pid);
            outputs.push_back (output);
            return pid;
        }

        // The exit status, or -1 when the process still runs after the time (or died from a signal).
        static int waitForExit (pid_t pid, int timeoutMs)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            for (;;)
            {
                int status = 0;

                // WNOHANG makes the call return 0 while the process runs. Once it returns the pid
                // the process is reaped, so its exit status can be fetched only once; a later call
                // for the same pid would run to its time limit and give -1.
                if (::waitpid (pid, &status, WNOHANG) == pid)
                    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;

                // Checked after the process has been asked, so even a very short time limit gets
                // one look at it.
                if (juce::Time::getMillisecondCounter() > end)
                    return -1;

                juce::Thread::sleep (20);
            }
        }

        // The settings file holds "effectControlComponentOpened" once the first step on the message loop has
        // brought the right-hand column in (saved at once): by then the quit signals are handled. The window's
        // build writes "freshProject" earlier, before they are.
        bool waitUntilStarted (int timeoutMs = 60000) const
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            while (juce::Time::getMillisecondCounter() < end)
            {
                // A file that does not exist yet reads as an empty string, so polling may begin
                // before the program has written it. A file left by an earlier run would satisfy
                // this at once, which is why a test that starts again deletes it first.
                if (settingsFile().loadFileAsString().contains ("effectControlComponentOpened"))
                    return true;

                juce::Thread::sleep (50);
            }

            return false;
        }

        // The index is not checked: it must belong to a start that succeeded.
        juce::String output (size_t index) const    { return juce::File (outputs[index]).loadFileAsString(); }

        juce::File homeFolder, runtimeFolder;

    private:
        std::vector<pid_t> pids;
        std::vector<juce::String> outputs;
    };

    // Reads the file once, when the object is made; later changes by the program need a new call.
    // Nothing is set on the object, so it has nothing to write back.
    juce::PropertiesFile readSettings (const juce::File& file)
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return juce::PropertiesFile (file, options);
    }
}

TEST (ProgramProcess, FirstStartWritesItsSettingsAndQuitsCleanlyOnSigterm)
{
    TempDataFolder data;
    ProgramRun run (data.getHome());
    // A leftover working file, planted before the start; the last check of this test wants it gone
    // after the quit.
    ASSERT_TRUE (run.appFolder().getChildFile ("origBeforeEdit.tmp").create());

    const auto pid = run.start();
    ASSERT_GT (pid, 0);
    ASSERT_TRUE (run.waitUntilStarted()) << run.output (0);

    {
        auto settings = readSettings (run.settingsFile());
        EXPECT_EQ (settings.getIntValue ("lastVersionNumber"), 65536);
        EXPECT_TRUE (settings.getBoolValue ("freshProject", false));
    }

    // Sent only after waitUntilStarted(): before the program handles the signal, SIGTERM would
    // simply end it, and waitForExit() would give -1 instead of 0.
    ASSERT_EQ (::kill (pid, SIGTERM), 0);
    EXPECT_EQ (ProgramRun::waitForExit (pid, 20000), 0) << run.output (0);

    // Read afresh, because the quit has written to the file since.
    auto settings = readSettings (run.settingsFile());
    EXPECT_EQ (settings.getIntValue ("lastVersionNumber"), 65536);
    EXPECT_TRUE (settings.containsKey ("windowSavedStateFullScreen")) << "written by the quit request";
    EXPECT_FALSE (run.appFolder().getChildFile ("origBeforeEdit.tmp").exists());
}

TEST (ProgramProcess, TheFirstStartInstallsTheStockPresetsAndASecondChangesNothing)
{
    TempDataFolder data;
    ProgramRun run (data.getHome());
    const auto presets = run.dataFolder().getChildFile ("Quil Glintwood/EffectPresets");

    // Every file and folder of the preset folder with its bytes.
    auto snapshot = [&presets]
    {
        // Before the first start the folder is missing and the map stays empty; only the second
        // round compares its snapshot.
        std::map<juce::String, juce::String> files;

        for (const auto& entry : juce::RangedDirectoryIterator (presets, true, "*", juce::File::findFilesAndDirectories))
            files[entry.getFile().getRelativePathFrom (presets)] = entry.isDirectory() ? juce::String ("/")
                                                                                       : entry.getFile().loadFileAsString();
        return files;
    };

    // The counter is also the number of the run's output file.
    for (size_t start = 0; start < 2; ++start)
    {
        const auto before = snapshot();

        // The start is seen by its settings file, so the first run's goes first.
        run.settingsFile().deleteFile();
        const auto pid = run.start();
        ASSERT_GT (pid, 0);
        ASSERT_TRUE (run.waitUntilStarted()) << run.output (start);
        ASSERT_EQ (::kill (pid, SIGTERM), 0);
        EXPECT_EQ (ProgramRun::waitForExit (pid, 20000), 0) << run.output (start);

        if (start == 1)
        {
            EXPECT_TRUE (snapshot() == before) << "the second start changes nothing";
            continue;
        }

        int categories = 0;

        for (const auto& folder : presets.findChildFiles (juce::File::findDirectories, false, "*"))
            if (folder.getFileName() != "User Presets")
            {
                // "User Presets" is left out of the count and of the minimum of five, since it is
                // not a stock category.
                ++categories;
                EXPECT_GE (folder.findChildFiles (juce::File::findFiles, false, "*.pre").size(), 5) << folder.getFileName();
            }

        EXPECT_GE (categories, 4);
        EXPECT_TRUE (presets.getChildFile ("User Presets").isDirectory());
        EXPECT_EQ (presets.getChildFile (".stock-presets-14").loadFileAsString(), "14\n");
        EXPECT_EQ (presets.getChildFile (".stock-presets-2").loadFileAsString(), "2\n");
    }
}

TEST (ProgramProcess, WithoutADisplaySaysWhyAndExitsWithStatusOne)
{
    TempDataFolder data;
    ProgramRun run (data.getHome());

    // No arguments, and DISPLAY is taken out of the environment.
    const auto pid = run.start ({}, false);
    ASSERT_GT (pid, 0);
    // A plain 1 means the program ended by itself; a hang or a death by signal would give -1.
    EXPECT_EQ (ProgramRun::waitForExit (pid, 10000), 1);
    EXPECT_TRUE (run.output (0).contains ("no display")) << run.output (0);
}

TEST (ProgramProcess, SecondLaunchHandsOverAndExitsAtOnce)
{
    TempDataFolder data;
    ProgramRun run (data.getHome());
    // The space in the folder name shows up in the argument too; it needs no quoting, since no
    // shell is involved.
    const auto picture = data.getHome().getChildFile ("My Photos/a.jpg");
    ASSERT_TRUE (picture.create());

    const auto first = run.start();
    // The second launch must wait for this, or it might find nobody listening and start as a full
    // program itself.
    ASSERT_TRUE (run.waitUntilStarted()) << run.output (0);

    const auto second = run.start ({ picture.getFullPathName() });
    EXPECT_EQ (ProgramRun::waitForExit (second, 20000), 0) << run.output (1);
    // Here -1 is the wanted result: still running after 300 ms. A death by signal would give -1 as
    // well, but then the last check could not get its 0.
    EXPECT_EQ (ProgramRun::waitForExit (first, 300), -1) << "the first instance runs on";

    ::kill (first, SIGTERM);
    EXPECT_EQ (ProgramRun::waitForExit (first, 20000), 0) << run.output (0);
}

TEST (ProgramProcess, AStaleChannelIsReplacedByTheNextStart)
{
    TempDataFolder data;
    ProgramRun run (data.getHome());

    const auto crashed = run.start();
    ASSERT_TRUE (run.waitUntilStarted()) << run.output (0);
    ::kill (crashed, SIGKILL);
    // SIGKILL leaves the program no chance to tidy up, so whatever it had in the shared runtime
    // folder stays for the next start. Waiting makes sure it is really gone; the result is -1 for
    // a signal and is not looked at.
    ProgramRun::waitForExit (crashed, 5000);

    // Without the settings the next start writes them afresh, so its own start can be waited for; a further
    // launch made before it listens would find no one and start as well.
    ASSERT_TRUE (run.settingsFile().deleteFile());
    const auto next = run.start();
    ASSERT_TRUE (run.waitUntilStarted()) << "started instead of handing over: " << run.output (1);
    // A launch that had handed over would have ended; -1 after 300 ms says this one stayed.
    EXPECT_EQ (ProgramRun::waitForExit (next, 300), -1) << run.output (1);

    // It answers now: a further launch hands over to it.
    const auto further = run.start();
    EXPECT_EQ (ProgramRun::waitForExit (further, 20000), 0) << run.output (2);

    ::kill (next, SIGINT);
    // SIGINT has to lead to the same orderly exit with status 0 as SIGTERM does in the other
    // tests.
    EXPECT_EQ (ProgramRun::waitForExit (next, 20000), 0) << run.output (1);
}
