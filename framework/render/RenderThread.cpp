#include "framework/render/RenderThread.h"

#include "core/layers/LayerManager.h"
#include "framework/app/GenericAppComponent.h"

RenderThread* gRenderThread = nullptr;

namespace
{
    // Message thread only: numbers the renders so that a late completion message can tell it is stale.
    juce::uint32 lastGeneration = 0;
}

RenderThread::RenderThread (GenericAppComponent& ownerToUse, const SxRect& regionToRender)
    : juce::Thread ("Rendering..."),
      owner (ownerToUse),
      region (regionToRender),
      generation (++lastGeneration)
{
    completionMessage = new RenderPreviewCompleteMessage (this, generation);
}

RenderThread::~RenderThread()
{
    // Never deleted while running: the completion and the render gate wait for the end first.
    stopThread (-1);
}

void RenderThread::run()
{
    // A stop request makes renderLayers give up early; the completion composes whatever is dirty.
    if (auto* stack = owner.layerManager)
        stack->renderLayers (&region, false, false);

    completionMessage->post();
}

void RenderPreviewCompleteMessage::messageCallback()
{
    if (gRenderThread == nullptr || gRenderThread->generation != generation)
        return;

    finishPreviewRender (true, true);
}
