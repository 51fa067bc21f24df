#pragma once

#include <juce_events/juce_events.h>

class SxActivityContainer;

//==============================================================================
/**
    Runs one long job on a worker thread while a modal activity card (spinner and status text) sits over
    the canvas, and returns to its caller only when the job has ended. A job is a subclass: it adds its
    inputs and outputs as fields and overrides run, which touches no component and reports only through
    those fields.

    The creator makes it a local object on the message thread, fills the inputs, may call setStatusMessage,
    calls runThread (5) straight away (the card is modal from construction on), reads the outputs and
    destroys it. There is no cancel: the job always runs to its end.

    Threads: construction, runThread, the timer and destruction on the message thread; run on the worker.
    The worker and the message thread share only the job's fields (read after runThread) and message
    (under messageLock).
*/
class ThreadedActivityWindow : public juce::Thread,
                               public juce::Timer
{
public:
    /** Takes away the application's own activity overlay, puts the card centred on the canvas with the
        message as its title, and makes it the modal component (the controls are disabled).
    */
    ThreadedActivityWindow (const juce::String& message, int stopTimeoutMs);

    /** Stops the thread (waiting at most stopTimeoutMs) and deletes the card; a card that is still modal
        (runThread never ran) gives up its modal state first, so the controls come back.
    */
    ~ThreadedActivityWindow() override;

    /** The job, on the worker thread. */
    void run() override = 0;

    /** Every 50 ms while the job runs: copies the message into the card. Once the job has ended it ends the
        card's modal state, which lets runThread return.
    */
    void timerCallback() override;

    using juce::Thread::startThread;

    /** Starts the worker at the default priority. */
    virtual bool startThread();

    /** Starts the worker at the JUCE priority nearest to the 0..10 level (5: normal). */
    virtual bool startThreadWithPriority (int priority);

    /** The JUCE priority nearest to a 0..10 level: 0-1 background, 2-3 low, 4-6 normal, 7-8 high, 9-10
        highest. Levels outside 0..10 count as the nearest end.
    */
    static juce::Thread::Priority priorityForLevel (int level) noexcept;

    /** Replaces the status text and shows it at once. Message thread. */
    void setStatusMessage (const juce::String& newMessage);

    /** Starts the job and runs a modal loop until it has ended; then stops the thread and takes the card
        away. True when the modal loop ended with a non-zero code.
    */
    bool runThread (int priority);

    //==============================================================================
    /** The card; owned. */
    SxActivityContainer* container = nullptr;

    /** The status text shown as the card's title; guarded by messageLock. */
    juce::String message;
    juce::CriticalSection messageLock;

    /** How long stopping the thread may wait, after the modal loop and in the destructor. */
    int stopTimeoutMs = 0;

private:
    void showMessageInContainer();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreadedActivityWindow)
};
