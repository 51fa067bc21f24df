#pragma once

#include "core/image/SxSmartRef.h"
#include "core/platform/PictureWriter.h"

#include <juce_core/juce_core.h>

#include <functional>

class SxImageRgbaBytes;

//==============================================================================
/** One picture to write: the saved road's last step. */
struct PictureSaveJob
{
    /** Handed to the queue, which lets go of it once written: the full-size picture is not copied. */
    SxSmartRef<SxImageRgbaBytes> picture;

    SavedPictureFormat format = SavedPictureFormat::jpeg;
    float quality = 0.8f;       // JPEG and JPEG 2000: 0 to 1
    double dpiX = 72.0, dpiY = 72.0;
    juce::MemoryBlock exif;     // the opened picture's camera data (TIFF form), or empty
    juce::File target;

    /** Called on the message thread with the writer's result; may be empty. */
    std::function<void (const juce::Result&)> onFinished;
};

//==============================================================================
/**
    Writes saved pictures one after the other on one background thread, so the message thread never waits
    for an encoder. Each job is flattened onto opaque white first when its format is JPEG (JPEG keeps no
    alpha; colour hidden under transparent pixels must not show), then written through writePictureFile,
    which replaces an existing file only once the new one is complete. The result goes back to the message
    thread through MessageManager::callAsync.

    Quitting ends the process at once: a quit flush hook, registered with the queue's creation, waits until
    every job handed over has been written, so a save the user saw start is complete on disk.

    Any thread may add jobs and wait; the one queue lives until the process ends.
*/
class PictureSaveQueue
{
public:
    /** The process's queue, made (with its thread and its quit flush hook) on the first call. */
    static PictureSaveQueue& getInstance();

    /** Hands the job to the background thread. A job without a picture is answered at once (a failure). */
    void add (PictureSaveJob job);

    /** Blocks until every job added so far has been written or has failed. */
    void waitUntilIdle();

    /** Jobs added and not yet finished. */
    int getNumPending() const;

    /** What writes a job's file: writePictureFile. Tests put a slower or failing writer in place; an empty
        function puts writePictureFile back. Set it while the queue is idle.
    */
    using Writer = std::function<juce::Result (const SxExportBitmap& picture, const PictureSaveJob& job)>;
    void setWriter (Writer writer);

private:
    PictureSaveQueue();
    ~PictureSaveQueue() = default;      // never called: the queue lives until the process ends

    struct State;
    State* state;
};
