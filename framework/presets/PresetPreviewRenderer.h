#pragma once

#include "core/image/SxImageRgbaBytes.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

class LayerManager;
class PresetRenderingLayerCallback;
class RenderPresetImagePreviewsThread;

//==============================================================================
/**
    Draws every preset of a list onto a copy of the current photo, one after another, and hands each
    picture (a 400 x 400 thumbnail) to deliver. Message thread, but for the renders.

    Each preset is loaded into a private stack on the message thread (a stack changes only there), rendered
    on a RenderPresetImagePreviewsThread, and its stack deleted on the message thread again once the
    picture is back. While the application's own render runs (isApplicationRendering), the next load waits
    for it, so a preview never makes the canvas wait. Deleting the renderer stops a running render and
    drops a picture still on its way.
*/
class PresetPreviewRenderer : private juce::Timer
{
public:
    /** Loads the preset file into the empty private stack (its base layer holds the photo); false when the
        file gives nothing to render.
    */
    using StackBuilder = std::function<bool (LayerManager& stack, PresetRenderingLayerCallback& owner, const juce::File& preset)>;
    using Delivery = std::function<void (const juce::String& presetPath, const juce::Image& preview)>;

    PresetPreviewRenderer (const SxImageRgbaBytes& photo, juce::Array<juce::File> presets, bool integerFit,
                           StackBuilder builder, Delivery deliver, std::function<bool()> isApplicationRendering);
    ~PresetPreviewRenderer() override;

    /** Starts with the first preset. */
    void start();

    /** True once every preset has been tried. */
    bool isFinished() const noexcept                        { return next >= presets.size() && thread == nullptr; }

    /** Pictures handed on so far. */
    int getDeliveredCount() const noexcept                  { return delivered; }

    /** The fixed render scale of the private stacks: the photo's longer side over 1024, as the canvas's. */
    float getRenderScale() const noexcept                   { return renderScale; }

private:
    friend class PresetPreviewRenderedMessage;

    void timerCallback() override;
    void loadAndRenderNext();
    void previewRendered (juce::uint32 forGeneration, const juce::Image& preview);
    void stopRender();

    struct PhotoReleaser
    {
        void operator() (SxImageRgbaBytes* picture) const noexcept     { if (picture != nullptr) picture->release(); }
    };

    std::unique_ptr<SxImageRgbaBytes, PhotoReleaser> photo;
    juce::Array<juce::File> presets;
    const bool integerFit;
    const float renderScale;
    StackBuilder builder;
    Delivery deliver;
    std::function<bool()> isApplicationRendering;

    int next = 0, delivered = 0;
    juce::String renderingPath;
    juce::uint32 generation = 0;

    std::unique_ptr<PresetRenderingLayerCallback> stackOwner;
    std::unique_ptr<LayerManager> stack;
    std::unique_ptr<RenderPresetImagePreviewsThread> thread;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetPreviewRenderer)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPreviewRenderer)
};

//==============================================================================
/**
    Renders one private preset stack at its photo's size and posts the thumbnail of the result back to its
    renderer. Made, started and deleted by PresetPreviewRenderer on the message thread; run is the only part
    on its own thread, and the stack is not touched elsewhere while it runs.
*/
class RenderPresetImagePreviewsThread : public juce::Thread
{
public:
    RenderPresetImagePreviewsThread (PresetPreviewRenderer& renderer, LayerManager& stack, juce::uint32 generation,
                                     bool integerFit);
    ~RenderPresetImagePreviewsThread() override;

    void run() override;

private:
    juce::WeakReference<PresetPreviewRenderer> renderer;
    LayerManager& stack;
    const juce::uint32 generation;
    const bool integerFit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenderPresetImagePreviewsThread)
};
