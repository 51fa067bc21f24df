#pragma once

#include "framework/render/ThreadedActivityWindow.h"

class GenericAppComponent;
class LayerManager;
class SxImageRgbaBytes;
class StaticImageLayer;

//==============================================================================
/**
    The work of one full-size render of the layer stack, without window or canvas: begin swaps the
    full-size base into the base layer, render renders the stack at that size and then the preview again
    at working size, end takes the full-size base away. The render pipeline runs render on the activity
    window's thread; runHere runs all three on the calling thread (benchmarks, tools).

    Threads: begin and end on the thread that owns the stack (the message thread in the program), render
    on one thread while nothing else touches the stack.
*/
struct FullSizeRenderWork
{
    // Inputs
    LayerManager* layerManager = nullptr;
    SxImageRgbaBytes* originalImage = nullptr;       // borrowed
    SxImageRgbaBytes* workingImage = nullptr;        // borrowed

    /** Also render the preview again at working size (every layer's buffers back at that size). */
    bool rendersAllLayers = true;

    // State and outputs
    StaticImageLayer* baseLayer = nullptr;

    /** The first user layer's prepareHiResSourceImage of the original (the original itself by default);
        released by end when it is another picture.
    */
    SxImageRgbaBytes* fullSizeBase = nullptr;

    /** The stack at full size, owned by whoever takes it; null when the rendering thread was stopped. */
    SxImageRgbaBytes* result = nullptr;

    /** The working-size composite after the full-size render, owned by the layers; null when it failed. */
    SxImageRgbaBytes* preview = nullptr;
    bool previewFailed = false;

    /** Sets the stack's full-size mode, puts the full-size base into the base layer and tells the layers of
        the switch. False, with nothing changed, without a base layer, an original or a working picture.
    */
    bool begin();

    /** The full-size render (taking the result), the switch back, and with rendersAllLayers the working
        picture back in the base layer and the preview rendered again.
    */
    void render();

    /** Puts the working picture back into the base layer if it is not there yet, clears the full-size
        mode and releases a full-size base that a layer made.
    */
    void end();

    /** begin, render and end on the calling thread. False when begin found nothing to render. */
    bool runHere();
};

//==============================================================================
/**
    The full-size render behind the "Saving..." card: renderFullSize begins the work on the message thread,
    this job renders it on the activity thread, renderFullSize ends it after runThread.
*/
class RenderHiResActivityThread : public ThreadedActivityWindow
{
public:
    RenderHiResActivityThread (const juce::String& message, int stopTimeoutMs);
    ~RenderHiResActivityThread() override;

    /** work->render, on the activity thread; previewFailed from it. */
    void run() override;

    //==============================================================================
    LayerManager* layerManager = nullptr;
    GenericAppComponent* owner = nullptr;
    bool rendersAllLayers = false;

    /** Set when the preview could not be rendered again; the owner then composes it itself. */
    bool previewFailed = false;

    /** The render's inputs and outputs, begun by the creator; borrowed. */
    FullSizeRenderWork* work = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenderHiResActivityThread)
};
