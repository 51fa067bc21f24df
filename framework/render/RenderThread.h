#pragma once

#include "core/canvas/SxGeometry.h"

#include <juce_events/juce_events.h>

class GenericAppComponent;
class RenderPreviewCompleteMessage;

//==============================================================================
/**
    The worker of one preview render: renders the owner's layer stack for its region, then posts its
    completion message. The application component's startRender makes, starts and (through the completion)
    deletes it, all on the message thread; run is the only part on the worker thread.
*/
class RenderThread : public juce::Thread
{
public:
    RenderThread (GenericAppComponent& ownerToUse, const SxRect& regionToRender);
    ~RenderThread() override;

    /** Renders the region (the layers keep their outputs), then posts the completion message. */
    void run() override;

    GenericAppComponent& owner;

    /** Made with the thread; posted once its render ends. */
    juce::ReferenceCountedObjectPtr<RenderPreviewCompleteMessage> completionMessage;

    /** The clipped region to render. */
    SxRect region;

    /** Tells this render from every other of the process: a completion message acts only while the running
        thread carries its number.
    */
    const juce::uint32 generation;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenderThread)
};

//==============================================================================
/**
    Posted by a RenderThread when its render has ended; runs the render's completion on the message
    thread. A message whose render was already finished by the render gate (another generation, or no render
    running) does nothing.
*/
class RenderPreviewCompleteMessage : public juce::CallbackMessage
{
public:
    RenderPreviewCompleteMessage (RenderThread* threadToUse, juce::uint32 generationToUse)
        : thread (threadToUse), generation (generationToUse) {}

    void messageCallback() override;

    /** The thread that posts it. It may be deleted by the time the message arrives, so the message goes by
        the generation alone.
    */
    RenderThread* const thread;
    const juce::uint32 generation;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenderPreviewCompleteMessage)
};

/** The one running preview render, or null. Written only on the message thread (startRender, the
    completion, the render gate); read there and by renderRegionNow.
*/
extern RenderThread* gRenderThread;

/** The completion of the running preview render, after its thread has ended, in this order: the composite
    (when compose is set), the overlay's modal state ended and the overlay deleted, the rendering flag
    cleared, the thread deleted and gRenderThread cleared, renderComplete. Then, unless followUp is false, one
    render of the requests dropped meanwhile. Message thread. (GenericAppComponentRender.cpp)
*/
void finishPreviewRender (bool compose, bool followUp);
