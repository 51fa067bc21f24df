#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <memory>
#include <vector>

#include <pthread.h>
#include <sched.h>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

// Splits the rows of a pixel operation into bands and runs them on all cores. Runs on the calling thread
// plus the helper threads of one process-wide pool; every band has run when the call returns.
//
// Use it only where every row is computed on its own, so that the bytes written do not depend on how the
// rows were split: the result is then the same on one core or many.

/** For tests: while alive, forEachRowBand calls made on this thread split their rows into exactly this many
    bands (fewer only when there are fewer rows), whatever the cores and the job's size, so that a result
    can be compared between one band and many.
*/
class ScopedRowBandCount
{
public:
    explicit ScopedRowBandCount (int bands) noexcept : previous (current())  { current() = bands; }
    ~ScopedRowBandCount()                                                   { current() = previous; }

    ScopedRowBandCount (const ScopedRowBandCount&) = delete;
    ScopedRowBandCount& operator= (const ScopedRowBandCount&) = delete;

    /** The count in force on this thread; 0 when none is. */
    static int& current() noexcept
    {
        static thread_local int bands = 0;
        return bands;
    }

private:
    int previous;
};

namespace SxRowBands
{
    /** The bands of one forEachRowBand call still to finish, and where their caller waits for them. */
    struct Job
    {
        std::atomic<int> remaining { 0 };
        std::mutex lock;
        std::condition_variable finished;
    };

    /** One band: run (context, first, end), then counted off its job. */
    struct Task
    {
        void (*run) (void*, int, int);
        void* context;
        int first, end;
        Job* job;
    };

    /** Helper threads started once (one fewer than the cores) that take bands from one queue. A caller
        waiting for its bands takes queued bands too, so calls made from inside a band (or more bands than
        helpers) cannot wait on each other. The helpers are never stopped: they sleep while nothing is queued
        and end with the process. Starting threads for every call cost more than many of the bands they ran.

        A render runs dozens of banded steps back to back, and waking a sleeping thread costs each step tens
        of microseconds (a preview render of the card took 47 ms on 8 cores with sleeping threads, 37 ms with
        watching ones). So a helper that finds the queue empty, and a caller whose last bands still run
        elsewhere, first watch for a moment before they sleep; only when the process may use a core for every
        helper and a caller, since with fewer (a taskset, a container's limit) the watching thread would hold
        the core of the one it waits for.
    */
    class Pool
    {
    public:
        static Pool& get()
        {
            static Pool* const pool = new Pool();   // never deleted: helpers may still wait on it at exit
            return *pool;
        }

        /** False when no helper could be started, or in a child process forked after they were. */
        bool isUsable() const noexcept      { return helperCount > 0 && ! forkedChild().load(); }

        void submit (const Task* tasks, int count)
        {
            {
                const std::lock_guard<std::mutex> hold (queueLock);
                queue.insert (queue.end(), tasks, tasks + count);
                queuedCount.fetch_add (count, std::memory_order_release);
            }

            if (count == 1)
                wake.notify_one();
            else
                wake.notify_all();
        }

        /** Runs queued bands until job has none left, then waits for those still running elsewhere. */
        void helpUntilFinished (Job& job)
        {
            while (job.remaining.load (std::memory_order_acquire) > 0)
            {
                Task task;

                if (! takeQueued (task))
                    break;

                runTask (task);
            }

            watchBriefly ([&job] { return job.remaining.load (std::memory_order_acquire) == 0; });

            // Always through the lock: the helper that counted the last band off may still hold it, and the
            // job (on the caller's stack) must outlive that.
            std::unique_lock<std::mutex> hold (job.lock);
            job.finished.wait (hold, [&job] { return job.remaining.load (std::memory_order_acquire) == 0; });
        }

    private:
        Pool()
        {
            pthread_atfork (nullptr, nullptr, [] { forkedChild() = true; });

            const int cores = (int) std::max (1u, std::thread::hardware_concurrency());

            watchBeforeSleeping = countUsableCores() >= cores;

            for (int i = 0; i < cores - 1; ++i)
            {
                try
                {
                    std::thread ([this] { helperLoop(); }).detach();
                    ++helperCount;
                }
                catch (const std::system_error&)
                {
                    break;   // fewer helpers; the callers run the rest of the bands themselves
                }
            }
        }

        static std::atomic<bool>& forkedChild() noexcept
        {
            static std::atomic<bool> forked { false };
            return forked;
        }

        bool takeQueued (Task& task)
        {
            const std::lock_guard<std::mutex> hold (queueLock);

            if (queue.empty())
                return false;

            task = queue.front();
            queue.pop_front();
            queuedCount.fetch_sub (1, std::memory_order_relaxed);
            return true;
        }

        /** The cores this process may run on, or 0 when that cannot be read. */
        static int countUsableCores() noexcept
        {
            cpu_set_t set;
            CPU_ZERO (&set);
            return sched_getaffinity (0, sizeof (set), &set) == 0 ? CPU_COUNT (&set) : 0;
        }

        /** Waits up to about 50 microseconds for done() to turn true, without sleeping. */
        template <typename Done>
        void watchBriefly (Done&& done) const noexcept
        {
            if (! watchBeforeSleeping)
                return;

            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds (50);

            for (int round = 1; ! done(); ++round)
            {
               #if defined (__SSE2__)
                _mm_pause();
               #endif

                if ((round & 63) == 0 && std::chrono::steady_clock::now() >= until)
                    return;
            }
        }

        static void runTask (const Task& task)
        {
            task.run (task.context, task.first, task.end);

            // Counted off under the job's lock, and the job not touched after it is released: its caller
            // returns (and the job ends) only once it holds the lock and sees no band left.
            Job& job = *task.job;
            const std::lock_guard<std::mutex> hold (job.lock);

            if (job.remaining.fetch_sub (1, std::memory_order_acq_rel) == 1)
                job.finished.notify_all();
        }

        void helperLoop()
        {
            for (;;)
            {
                Task task;

                watchBriefly ([this] { return queuedCount.load (std::memory_order_acquire) > 0; });

                {
                    std::unique_lock<std::mutex> hold (queueLock);
                    wake.wait (hold, [this] { return ! queue.empty(); });
                    task = queue.front();
                    queue.pop_front();
                    queuedCount.fetch_sub (1, std::memory_order_relaxed);
                }

                runTask (task);
            }
        }

        std::mutex queueLock;
        std::condition_variable wake;
        std::deque<Task> queue;
        std::atomic<int> queuedCount { 0 };   // the queue's length, for watching it without the lock
        int helperCount = 0;
        bool watchBeforeSleeping = false;
    };
}

/** Calls work (bandFirstRow, bandEndRow) for bands that together cover the rows first .. end - 1 exactly
    once. A band has at least minPixelsToSplit pixels: small jobs (or one core) run in one band on the calling
    thread.
    work must be safe to call from several threads at once on different rows.
*/
template <typename Work>
void forEachRowBand (int first, int end, int rowWidth, Work&& work, long long minPixelsToSplit = 1 << 14)
{
    if (end <= first)
        return;

    const int rows = end - first;
    const long long pixels = (long long) rows * (long long) std::max (rowWidth, 1);
    // Several bands a core: the queue hands them out as threads come free, so a band whose rows cost more
    // (the edge of a shape, a core lent to another program) no longer holds up the whole call.
    constexpr int bandsPerCore = 4;
    const int cores = (int) std::max (1u, std::thread::hardware_concurrency());
    const int forced = ScopedRowBandCount::current();
    const int bands = forced > 0 ? std::min (forced, rows)
                                 : (int) std::min<long long> ({ (long long) cores * bandsPerCore, (long long) rows,
                                                                std::max (1LL, pixels / std::max (1LL, minPixelsToSplit)) });

    if (bands <= 1)
    {
        work (first, end);
        return;
    }

    auto& pool = SxRowBands::Pool::get();

    if (! pool.isUsable())
    {
        // No helper to be had: the bands run here, one after another.
        for (int band = 0; band < bands; ++band)
            work (first + (int) ((long long) rows * band / bands), first + (int) ((long long) rows * (band + 1) / bands));
        return;
    }

    using WorkType = std::remove_reference_t<Work>;
    SxRowBands::Job job;
    job.remaining.store (bands - 1, std::memory_order_relaxed);

    std::vector<SxRowBands::Task> tasks;
    tasks.reserve ((size_t) bands - 1);

    for (int band = 1; band < bands; ++band)
    {
        const int bandFirst = first + (int) ((long long) rows * band / bands);
        const int bandEnd = first + (int) ((long long) rows * (band + 1) / bands);
        tasks.push_back ({ [] (void* context, int from, int to) { (*static_cast<WorkType*> (context)) (from, to); },
                           const_cast<void*> (static_cast<const void*> (std::addressof (work))), bandFirst, bandEnd, &job });
    }

    pool.submit (tasks.data(), (int) tasks.size());

    work (first, first + (int) ((long long) rows / bands));

    pool.helpUntilFinished (job);
}

/** Calls work (offset, length) for pieces that together cover the bytes 0 .. bytes - 1 of a flat block
    exactly once, spread over the cores like rows (so a large buffer is written, and its pages first touched,
    on all of them). For block copies and fills, whose bytes cannot depend on the split.
*/
template <typename Work>
void forEachByteBlock (size_t bytes, Work&& work)
{
    constexpr size_t piece = (size_t) 1 << 16;
    const size_t pieces = (bytes + piece - 1) / piece;

    if (pieces <= 1 || pieces > (size_t) INT_MAX)
    {
        if (bytes > 0)
            work ((size_t) 0, bytes);
        return;
    }

    forEachRowBand (0, (int) pieces, (int) (piece / 4), [&work, bytes] (int first, int end)
    {
        const size_t begin = (size_t) first * piece;
        const size_t stop = std::min (bytes, (size_t) end * piece);
        work (begin, stop - begin);
    });
}

/** memset of a block, in bands. */
inline void fillBytesInBands (void* block, int value, size_t bytes)
{
    auto* start = static_cast<unsigned char*> (block);
    forEachByteBlock (bytes, [start, value] (size_t offset, size_t length) { std::memset (start + offset, value, length); });
}

/** memcpy between blocks that do not overlap, in bands. */
inline void copyBytesInBands (void* destination, const void* source, size_t bytes)
{
    auto* to = static_cast<unsigned char*> (destination);
    const auto* from = static_cast<const unsigned char*> (source);
    forEachByteBlock (bytes, [to, from] (size_t offset, size_t length) { std::memcpy (to + offset, from + offset, length); });
}
