// The exchange-file round trip as the host's plug-in runs it: the framework's application started as a
// process with the word "Photoshop", its own home and data folders, and the exchange files in its
// "CorvaneCommon" folder. Missing files end it with status 174; stored settings are replayed unattended.
#include "core/layers/LayerManager.h"
#include "core/layers/LayerRegistry.h"
#include "framework/host/HostFile.h"
#include "framework/render/StaticImageLayer.h"
#include "tests/programs/ReplayFillLayer.h"
#include "tests/support/HostImageFileBuilder.h"
#include "tests/support/TempDataFolder.h"
#include "TestPaths.h"   // generated: this clone's folders and programs

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

// POSIX leaves the declaration of environ to the program; start() reads it to build the child's
// environment.
extern char** environ;

namespace
{
    // Owns one temporary home and the process started in it. A test writes the exchange files
    // first, then calls start() and waitForExit(), and reads the results while the object still
    // lives, because the destructor deletes the whole home.
    class HostProgramRun
    {
    public:
        HostProgramRun()
        {
            // createTempFile only picks an unused name; the folder itself appears when
            // createDirectory makes its first child with the missing parents. The runtime folder
            // gets mode 0700 because the XDG rules want it open to its owner alone.
            home = juce::File::createTempFile ("exchange-host");
            home.getChildFile ("runtime").createDirectory();
            ::chmod (home.getChildFile ("runtime").getFullPathName().toRawUTF8(), 0700);
            exchangeFolder().createDirectory();
        }

        ~HostProgramRun()
        {
            // Signal 0 sends nothing and only asks whether the process exists. The test for a
            // positive pid must come first: pid is -1 before a start and after the exit was
            // collected, and kill with -1 would reach every process this user may signal.
            if (pid > 0 && ::kill (pid, 0) == 0)
            {
                ::kill (pid, SIGKILL);
                // Waiting here collects the killed child, so no zombie stays behind and the
                // process is gone before its home is deleted.
                int status = 0;
                ::waitpid (pid, &status, 0);
            }

            home.deleteRecursively();
        }

        juce::File exchangeFolder() const   { return home.getChildFile (".local/share/CorvaneCommon"); }
        juce::File output() const           { return home.getChildFile ("output.txt"); }

        bool start()
        {
            std::vector<std::string> env;

            // The three folder variables are left out of the copy and added afterwards with this
            // run's paths. Adding them without the filter would leave two entries of the same
            // name, and which one the child sees would be uncertain.
            for (char** e = environ; *e != nullptr; ++e)
            {
                const juce::String entry (*e);
                const auto name = entry.upToFirstOccurrenceOf ("=", false, false);

                if (name != "HOME" && name != "XDG_DATA_HOME" && name != "XDG_RUNTIME_DIR")
                    env.push_back (entry.toStdString());
            }

            env.push_back ("HOME=" + home.getFullPathName().toStdString());
            env.push_back ("XDG_DATA_HOME=" + home.getChildFile (".local/share").getFullPathName().toStdString());
            env.push_back ("XDG_RUNTIME_DIR=" + home.getChildFile ("runtime").getFullPathName().toStdString());

            std::vector<std::string> args { GLINTWOOD_EXCHANGE_HOST_BINARY, "Photoshop" };
            // These arrays hold pointers into the strings of args and env, so both lists must be
            // complete before data() is taken and must stay alive until posix_spawn returns. The
            // null at the end of each marks its length.
            std::vector<char*> argv, envp;
            for (auto& a : args) argv.push_back (a.data());
            for (auto& e : env)  envp.push_back (e.data());
            argv.push_back (nullptr);
            envp.push_back (nullptr);

            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            // Runs in the child: descriptor 1 is opened on the output file first, then 2 is made a
            // copy of it. In this order both streams land in one file and share its write
            // position.
            posix_spawn_file_actions_addopen (&actions, 1, output().getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            posix_spawn_file_actions_adddup2 (&actions, 1, 2);
            const int result = posix_spawn (&pid, GLINTWOOD_EXCHANGE_HOST_BINARY, &actions, nullptr, argv.data(), envp.data());
            posix_spawn_file_actions_destroy (&actions);
            // posix_spawn returns the error number itself, so 0 means that the child was started.
            return result == 0;
        }

        // The exit status, or -1 when the process still runs after the time (or died from a signal).
        int waitForExit (int timeoutMs)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            for (;;)
            {
                int status = 0;

                // With WNOHANG the call answers 0 while the child runs and its pid once it has
                // ended. The process is asked before the clock, so even a time of 0 gets one look.
                if (::waitpid (pid, &status, WNOHANG) == pid)
                {
                    // The number is free for reuse once the child is collected, so it is forgotten
                    // here and the destructor leaves it alone.
                    pid = -1;
                    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
                }

                // pid stays set on a timeout, which lets the destructor kill the process that
                // still runs.
                if (juce::Time::getMillisecondCounter() > end)
                    return -1;

                juce::Thread::sleep (20);
            }
        }

        juce::File home;
        pid_t pid = -1;
    };

    // 24 x 16 RGB, three planes: no selection, so the whole edit goes back.
    HostImageFileBuilder makePicture()
    {
        // 24 * 16 = 384 pixels of three bytes give 1152 bytes, the length that the round trip
        // expects back.
        HostImageFileBuilder b;
        b.categoryName = "Exchange Host Test";
        b.picture (24, 16, 3, 3, 3);

        for (int i = 0; i < 24 * 16; ++i)
            b.pixels.append (HostImageFileBuilder::bytes ({ 20, 120, 220 }).getData(), 3);

        return b;
    }

    // ASSERT_TRUE leaves only this helper when it fails; the calling test is marked as failed but
    // runs on.
    void write (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    }
}

TEST (ExchangeHostProcess, AMissingFlagOrPictureFileEndsTheProcessWithStatus174)
{
    // Each case leaves out exactly one of the two files, so the status can be put down to that
    // file.
    struct Case { const char* name; bool flag, picture; };
    const Case cases[] = {
        { "no flag file",    false, true },
        { "no picture file", true,  false },
    };

    for (const auto& c : cases)
    {
        HostProgramRun run;
        if (c.flag)
            write (run.exchangeFolder().getChildFile (".QuilFlag.dat"), juce::MemoryBlock ("1", 1));
        if (c.picture)
            write (run.exchangeFolder().getChildFile (".QuilImg.dat"), makePicture().build());

        ASSERT_TRUE (run.start()) << c.name;
        // A process that hangs or dies from a signal gives -1, which fails here as well; the
        // program's own output is printed with the failure.
        EXPECT_EQ (run.waitForExit (60000), 174) << c.name << ": " << run.output().loadFileAsString();
        EXPECT_TRUE (run.output().loadFileAsString().contains ("cannot be opened")) << c.name;

        // The check comes before the window is built: no settings of a window were ever written.
        EXPECT_FALSE (run.home.getChildFile (".local/share/Exchange Host Test/Exchange Host Test.plist")
                         .loadFileAsString().contains ("windowSavedState")) << c.name;
    }
}

TEST (ExchangeHostProcess, StoredSettingsAreRenderedAndWrittenBackUnattended)
{
    HostProgramRun run;

    // The stored settings: one fill layer with an amount of 77 over the host's picture.
    static const bool registered = [] { registerLayerEffect (new ReplayFillLayer()); return true; }();
    (void) registered;

    // The settings come from a real stack with the base layer below the fill, so they have the
    // form that the application saves. The inner block ends the stack before the process starts;
    // only the settings are kept.
    SxPropertySet settings;
    {
        LayerManager stack;
        stack.addLayer (new StaticImageLayer());
        auto* fill = new ReplayFillLayer();
        fill->amount = 77;
        stack.addLayer (fill);
        stack.saveToPropertySet (settings, nullptr);
    }

    auto picture = makePicture();
    picture.actionData = HostImageFileBuilder::bytes ({ 1, 2, 3, 4 });   // non-zero: the host replays

    write (run.exchangeFolder().getChildFile (".QuilFlag.dat"), juce::MemoryBlock ("1", 1));
    write (run.exchangeFolder().getChildFile (".QuilImg.dat"), picture.build());
    ASSERT_TRUE (run.exchangeFolder().getChildFile (".QuilActionData.dat").replaceWithText (HostFile::makeActionDataDocument (settings)));

    ASSERT_TRUE (run.start());
    ASSERT_EQ (run.waitForExit (60000), 0) << run.output().loadFileAsString();

    juce::MemoryBlock data;
    ASSERT_TRUE (run.exchangeFolder().getChildFile (".QuilData.dat").loadFileAsData (data));
    ASSERT_EQ (data.getSize(), 4u);
    // memcmp compares all four bytes, where a string comparison would stop at the first zero. The
    // size check above keeps it inside the data.
    EXPECT_EQ (std::memcmp (data.getData(), "\x20\x00\x00\x00", 4), 0);

    juce::MemoryBlock back;
    ASSERT_TRUE (run.exchangeFolder().getChildFile (".QuilImg.dat").loadFileAsData (back));
    HostFile file (back.getData(), back.getSize());
    juce::String name, document;
    std::int32_t length = 0;
    // The && runs the reads from left to right, which is the order of the fields in the file, and
    // stops at the first that fails.
    ASSERT_TRUE (file.readString (name) && file.readString (document) && file.readInt (length));
    EXPECT_EQ (name, "Exchange Host Test");
    EXPECT_TRUE (document.contains ("Replay Fill"));
    ASSERT_EQ (length, 16 * 24 * 3);

    std::vector<std::uint8_t> rows ((std::size_t) length);
    ASSERT_TRUE (file.readBytes (rows.data(), rows.size()));

    int wrong = 0;
    // The host sent 20, 120, 220 for each pixel. The fill replaces only the red with its amount,
    // so 77, 120, 220 must come back. Counting the wrong pixels gives one message instead of up to
    // 384.
    for (std::size_t i = 0; i < rows.size(); i += 3)
        wrong += rows[i] != 77 || rows[i + 1] != 120 || rows[i + 2] != 220;
    EXPECT_EQ (wrong, 0) << "every pixel as the stored settings render it";
}
