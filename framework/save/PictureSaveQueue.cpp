/*
 * Feeds one background writer from any number of callers: add puts a job at the back of a deque,
 * and a detached thread takes jobs from the front, writes each one and posts its result to the
 * message thread. One mutex guards the deque, the pending count and the writer. It is not held
 * while a file is being written, so adding a job doesn't wait for an encoder.
 */
#include "framework/save/PictureSaveQueue.h"

#include "core/image/SxImageRgbaBytes.h"
#include "framework/juce-additions/QuitProcess.h"

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct PictureSaveQueue::State
{
    mutable std::mutex lock;
    std::condition_variable jobAdded;
    std::condition_variable idle;
    std::deque<PictureSaveJob> jobs;
    int pending = 0;        // queued plus the one being written
    Writer writer;
    std::thread thread;
};

namespace
{
    juce::Result writeWithPictureWriter (const SxExportBitmap& picture, const PictureSaveJob& job)
    {
        return writePictureFile (picture, job.format, job.quality, job.dpiX, job.dpiY, job.exif, job.target);
    }

    void deliver (std::function<void (const juce::Result&)> onFinished, const juce::Result& result)
    {
        if (onFinished == nullptr)
            return;

        juce::MessageManager::callAsync ([onFinished = std::move (onFinished), result] { onFinished (result); });
    }
}

PictureSaveQueue& PictureSaveQueue::getInstance()
{
    // Never destroyed: its thread waits for work until the process ends.
    static PictureSaveQueue* const queue = []
    {
        auto* q = new PictureSaveQueue();
        addQuitFlushHook ([q] { q->waitUntilIdle(); });
        return q;
    }();

    return *queue;
}

PictureSaveQueue::PictureSaveQueue()
    : state (new State())
{
    state->thread = std::thread ([s = state]
    {
        juce::Thread::setCurrentThreadName ("Picture save");

        for (;;)
        {
            PictureSaveJob job;
            Writer writer;

            {
                std::unique_lock<std::mutex> hold (s->lock);
                // The condition is tested before sleeping and after each wake, so a job added
                // before the thread got here is not missed and a spurious wake takes nothing from
                // an empty deque.
                s->jobAdded.wait (hold, [s] { return ! s->jobs.empty(); });
                job = std::move (s->jobs.front());
                s->jobs.pop_front();
                // Copied under the lock, so the call below uses this copy even if setWriter runs
                // meanwhile.
                writer = s->writer != nullptr ? s->writer : Writer (writeWithPictureWriter);
            }

            auto picture = std::move (job.picture);

            if (job.format == SavedPictureFormat::jpeg)
                picture->flattenOntoColor (makeSxPixel (255, 255, 255, 255));

            // The picture is this job's alone now: the writer reads its pixels in place.
            const auto result = writer (picture->createCGImage (false), job);
            picture.reset();

            deliver (std::move (job.onFinished), result);

            {
                std::lock_guard<std::mutex> hold (s->lock);
                // Lowered only after the write, not when the job leaves the deque: with two jobs
                // added, the count stays 2 until the first has been written or has failed.
                --s->pending;
            }

            s->idle.notify_all();
        }
    });

    state->thread.detach();
}

void PictureSaveQueue::add (PictureSaveJob job)
{
    // Answered here without being counted, since the thread uses the picture without a null check.
    if (job.picture == nullptr)
    {
        deliver (std::move (job.onFinished), juce::Result::fail ("There is no picture to save."));
        return;
    }

    {
        std::lock_guard<std::mutex> hold (state->lock);
        state->jobs.push_back (std::move (job));
        ++state->pending;
    }

    state->jobAdded.notify_one();
}

// Jobs added during the wait prolong it. On return the results have been posted, but their
// onFinished calls may not have run yet.
void PictureSaveQueue::waitUntilIdle()
{
    std::unique_lock<std::mutex> hold (state->lock);
    state->idle.wait (hold, [this] { return state->pending == 0; });
}

int PictureSaveQueue::getNumPending() const
{
    std::lock_guard<std::mutex> hold (state->lock);
    return state->pending;
}

void PictureSaveQueue::setWriter (Writer writer)
{
    std::lock_guard<std::mutex> hold (state->lock);
    state->writer = std::move (writer);
}
