// Preset previews: each preset loaded into a private stack on the message thread, rendered on a worker, its
// thumbnail handed back by a posted message. Message thread, but for RenderPresetImagePreviewsThread::run.
#include "framework/presets/PresetPreviewRenderer.h"

#include "core/layers/LayerManager.h"
#include "framework/presets/PresetRenderingLayerCallback.h"
#include "framework/presets/PresetThumbnail.h"
#include "framework/render/StaticImageLayer.h"

namespace
{
    // As the activity windows' workers.
    constexpr int stopTimeoutMs = 10000;

    // How often a load waiting for the application's render looks again.
    constexpr int waitForApplicationMs = 100;

    float fixedScaleFor (const SxImageRgbaBytes& photo)
    {
        return (float) juce::jmax (photo.width, photo.height) / 1024.0f;
    }
}

//==============================================================================
/** A preview's thumbnail on its way to the message thread; dropped when its renderer went or moved on. */
class PresetPreviewRenderedMessage : public juce::CallbackMessage
{
public:
    PresetPreviewRenderedMessage (juce::WeakReference<PresetPreviewRenderer> rendererToUse, juce::uint32 generationToUse,
                                  juce::Image previewToUse)
        : renderer (std::move (rendererToUse)), generation (generationToUse), preview (std::move (previewToUse)) {}

    void messageCallback() override
    {
        if (auto* target = renderer.get())
            target->previewRendered (generation, preview);
    }

private:
    juce::WeakReference<PresetPreviewRenderer> renderer;
    const juce::uint32 generation;
    const juce::Image preview;
};

//==============================================================================
PresetPreviewRenderer::PresetPreviewRenderer (const SxImageRgbaBytes& photoToCopy, juce::Array<juce::File> presetsToRender,
                                              bool integerFitToUse, StackBuilder builderToUse, Delivery deliverToUse,
                                              std::function<bool()> isApplicationRenderingToUse)
    : photo (SxImageRgbaBytes::clone (photoToCopy)),
      presets (std::move (presetsToRender)),
      integerFit (integerFitToUse),
      renderScale (fixedScaleFor (photoToCopy)),
      builder (std::move (builderToUse)),
      deliver (std::move (deliverToUse)),
      isApplicationRendering (std::move (isApplicationRenderingToUse))
{
}

PresetPreviewRenderer::~PresetPreviewRenderer()
{
    stopTimer();
    stopRender();
    masterReference.clear();
}

void PresetPreviewRenderer::start()
{
    JUCE_ASSERT_MESSAGE_THREAD
    loadAndRenderNext();
}

void PresetPreviewRenderer::timerCallback()
{
    stopTimer();
    loadAndRenderNext();
}

void PresetPreviewRenderer::loadAndRenderNext()
{
    if (thread != nullptr || photo == nullptr)
        return;

    // Loading a layer may pass the application's render gate, which would stop a running render: wait.
    if (isApplicationRendering != nullptr && isApplicationRendering())
    {
        startTimer (waitForApplicationMs);
        return;
    }

    while (next < presets.size())
    {
        const auto preset = presets[next++];

        stackOwner = std::make_unique<PresetRenderingLayerCallback> (photo.get(), renderScale);
        stack = std::make_unique<LayerManager>();
        stack->callback = stackOwner.get();

        auto* base = new StaticImageLayer();
        base->image = photo.get();
        stack->addLayer (base);

        if (builder == nullptr || ! builder (*stack, *stackOwner, preset) || stack->layers.size() < 2)
        {
            stack.reset();
            stackOwner.reset();
            continue;
        }

        renderingPath = preset.getFullPathName();
        thread = std::make_unique<RenderPresetImagePreviewsThread> (*this, *stack, ++generation, integerFit);
        thread->startThread();
        return;
    }
}

void PresetPreviewRenderer::previewRendered (juce::uint32 forGeneration, const juce::Image& preview)
{
    if (forGeneration != generation || thread == nullptr)
        return;

    const auto path = std::exchange (renderingPath, juce::String());
    stopRender();

    if (preview.isValid() && deliver != nullptr)
    {
        ++delivered;
        deliver (path, preview);
    }

    loadAndRenderNext();
}

void PresetPreviewRenderer::stopRender()
{
    if (thread != nullptr)
    {
        // renderLayers ends early once its thread is asked to stop.
        thread->stopThread (stopTimeoutMs);
        thread.reset();
    }

    // The layers go on this thread, as every stack change does.
    stack.reset();
    stackOwner.reset();
}

//==============================================================================
RenderPresetImagePreviewsThread::RenderPresetImagePreviewsThread (PresetPreviewRenderer& rendererToUse, LayerManager& stackToUse,
                                                                  juce::uint32 generationToUse, bool integerFitToUse)
    : juce::Thread ("RenderPresetImagePreviewsThread"),
      renderer (&rendererToUse),
      stack (stackToUse),
      generation (generationToUse),
      integerFit (integerFitToUse)
{
}

RenderPresetImagePreviewsThread::~RenderPresetImagePreviewsThread()
{
    stopThread (stopTimeoutMs);
}

void RenderPresetImagePreviewsThread::run()
{
    juce::Image preview;

    if (auto* render = stack.renderLayers (nullptr, false, true))
    {
        preview = PresetThumbnail::makeThumbnail (render, integerFit);
        render->release();
    }

    // A stopped render delivers nothing; its renderer is being told to go or to move on.
    if (threadShouldExit())
        return;

    // An empty picture still moves the renderer on to the next preset.
    (new PresetPreviewRenderedMessage (renderer, generation, preview))->post();
}
