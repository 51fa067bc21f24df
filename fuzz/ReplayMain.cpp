// Runs a harness once on every file of the folders (or files) named on the command line, without the
// fuzzing engine: the test command's replay of seeds and regression inputs. Each input must finish within
// a time limit (GLINTWOOD_REPLAY_SECONDS, default 5); a crash or sanitizer report ends the program with
// the input's name printed before it.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

namespace
{
    namespace fs = std::filesystem;

    // Expands the arguments in the order given: a folder gives its own regular files, without
    // descending or taking dot files, and a path that is neither folder nor regular file adds
    // nothing.
    std::vector<fs::path> collectInputs (int argc, char** argv)
    {
        std::vector<fs::path> inputs;

        for (int i = 1; i < argc; ++i)
        {
            const fs::path path (argv[i]);
            std::error_code error;

            if (fs::is_directory (path, error))
            {
                std::vector<fs::path> files;

                for (const auto& entry : fs::directory_iterator (path, error))
                    if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                        files.push_back (entry.path());

                // A directory iterator has no specified order; sorting makes the replay order, and
                // so the log, repeatable.
                std::sort (files.begin(), files.end());
                inputs.insert (inputs.end(), files.begin(), files.end());
            }
            else if (fs::is_regular_file (path, error))
            {
                inputs.push_back (path);
            }
        }

        return inputs;
    }

    /** Ends the process when one input runs past the limit: a hang is a failure like a crash. */
    class Watchdog
    {
    public:
        explicit Watchdog (double seconds)
            : limit (std::chrono::duration<double> (seconds)), thread ([this] { run(); })
        {
        }

        ~Watchdog()
        {
            {
                // The inner block frees the mutex before the join: run needs it to come back from
                // its wait, so joining with it held would deadlock.
                const std::lock_guard<std::mutex> lock (mutex);
                stopping = true;
            }

            wake.notify_all();
            thread.join();
        }

        // Arms the limit for one input. The notify wakes run from its idle wait, or from a wait on
        // the previous input's deadline, so that it takes up the new one.
        void begin (const std::string& name)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            current = name;
            deadline = std::chrono::steady_clock::now()
                     + std::chrono::duration_cast<std::chrono::steady_clock::duration> (limit);
            running = true;
            wake.notify_all();
        }

        // No notify is needed: run may sleep on to the old deadline, where it finds running false
        // and goes idle.
        void end()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            running = false;
        }

    private:
        void run()
        {
            std::unique_lock<std::mutex> lock (mutex);

            while (! stopping)
            {
                if (! running)
                {
                    wake.wait (lock);
                    continue;
                }

                // A timeout alone proves nothing: while run was getting the mutex back, end may
                // have cleared running or begin set a later deadline, so both are checked again
                // under the lock.
                if (wake.wait_until (lock, deadline) == std::cv_status::timeout && running
                     && std::chrono::steady_clock::now() >= deadline)
                {
                    std::fprintf (stderr, "TIMEOUT: %s took longer than %.1f s\n", current.c_str(), limit.count());
                    std::fflush (stderr);
                    // The main thread is still stuck inside the harness, so the process leaves at
                    // once, without destructors or exit handlers that might wait for it.
                    std::_Exit (1);
                }
            }
        }

        std::chrono::duration<double> limit;
        std::mutex mutex;
        std::condition_variable wake;
        std::string current;
        std::chrono::steady_clock::time_point deadline;
        bool running = false, stopping = false;
        // Declared last because members are initialised in declaration order: run starts at once
        // and uses the mutex, condition and flags above.
        std::thread thread;
    };
}

int main (int argc, char** argv)
{
    const auto* limitText = std::getenv ("GLINTWOOD_REPLAY_SECONDS");
    // Unset, zero, negative or non-numeric text (atof gives 0) falls back to 5 seconds; "2.5"
    // gives 2.5.
    const double limit = limitText != nullptr && std::atof (limitText) > 0.0 ? std::atof (limitText) : 5.0;

    const auto inputs = collectInputs (argc, argv);
    Watchdog watchdog (limit);
    double slowest = 0.0;
    std::string slowestName;

    for (const auto& path : inputs)
    {
        std::ifstream file (path, std::ios::binary);
        const std::vector<char> bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());

        std::fprintf (stderr, "%s\n", path.string().c_str());
        // Armed only after the file is read, so disk time does not count against the input.
        watchdog.begin (path.string());
        const auto start = std::chrono::steady_clock::now();

        LLVMFuzzerTestOneInput (reinterpret_cast<const std::uint8_t*> (bytes.data()), bytes.size());

        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        watchdog.end();

        if (took.count() > slowest)
        {
            slowest = took.count();
            slowestName = path.filename().string();
        }
    }

    std::printf ("%zu inputs replayed; slowest %.3f s (%s)\n", inputs.size(), slowest, slowestName.c_str());
    return 0;
}
