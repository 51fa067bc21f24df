// GenericAppComponent: the full-size render behind its activity window, and the jobs put off until it ends.
#include "framework/app/GenericAppComponent.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/render/RenderHiResActivityThread.h"
#include "framework/render/StaticImageLayer.h"

#include <utility>

namespace
{
    // Every activity window may wait this long for its thread when it stops it.
    constexpr int activityStopTimeoutMs = 10000;

    // The priority every activity window runs at (JUCE's normal).
    constexpr int activityThreadPriority = 5;
}

void GenericAppComponent::callAfterFullSizeRender (std::function<void()> job)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (job == nullptr)
        return;

    if (fullSizeRenderRunning)
        jobsAfterFullSizeRender.push_back (std::move (job));
    else
        job();
}

void GenericAppComponent::runJobsAfterFullSizeRender()
{
    // A job may start another full-size render, which keeps its own jobs and runs them when it ends.
    auto jobs = std::move (jobsAfterFullSizeRender);
    jobsAfterFullSizeRender.clear();

    for (auto& job : jobs)
        job();
}

SxSmartRef<SxImageRgbaBytes> GenericAppComponent::renderFullSize()
{
    JUCE_ASSERT_MESSAGE_THREAD

    // Asked again from the first one's modal loop (a timer, a posted message): a second render would read
    // the stack on another thread. The caller gives up as it does on any null result.
    if (fullSizeRenderRunning)
        return {};

    // A preview render still reading the stack is finished first.
    waitForPreviewRender();

    FullSizeRenderWork work;
    work.layerManager = layerManager;
    work.originalImage = originalImage;
    work.workingImage = workingImage;
    work.rendersAllLayers = rendersAllLayersAtFullSize() || usesLayers();

    if (layerManager == nullptr || originalImage == nullptr || workingImage == nullptr
         || dynamic_cast<StaticImageLayer*> (layerManager->layers.getFirst()) == nullptr)
        return {};

    fullSizeRenderRunning = true;
    renderBusy = true;

    // The canvas keeps showing the last preview, from a copy of its own: the layers' buffers it shows are
    // replaced while the stack renders at full size.
    SxImageRgbaBytes* privateCopy = nullptr;

    if (document != nullptr)
    {
        document->hideToolOverlays = true;
        document->repaint();

        if (document->documentImage != nullptr)
        {
            privateCopy = SxImageRgbaBytes::clone (*document->documentImage);
            document->setAlternateImage (privateCopy);
        }
    }

    work.begin();

    auto window = std::make_unique<RenderHiResActivityThread> ("Rendering...", activityStopTimeoutMs);
    window->layerManager = layerManager;
    window->owner = this;
    window->rendersAllLayers = work.rendersAllLayers;
    window->work = &work;
    window->setStatusMessage ("Saving...");
    window->runThread (activityThreadPriority);

    // The render made the picture with one reference, which goes to the caller and to nobody else.
    auto result = SxSmartRef<SxImageRgbaBytes>::adopt (std::exchange (work.result, nullptr));
    const bool previewFailed = window->previewFailed;
    work.end();

    if (document != nullptr)
        document->hideToolOverlays = false;

    if (work.rendersAllLayers)
    {
        if (document != nullptr)
            document->setAlternateImage (nullptr);

        if (previewFailed)
        {
            composeFinalImage();
        }
        else
        {
            renderedImage = work.preview;
            showImage (renderedImage);
        }
    }
    else
    {
        // One effect and no stack to render again: the preview the canvas showed becomes that effect's
        // output, and the canvas shows it instead of the buffer the full-size render replaced.
        if (privateCopy != nullptr)
        {
            if (auto* effect = layerManager->getFirstLayer())
            {
                privateCopy->addReference();
                effect->releaseOutputBuffer();
                effect->outputImage = privateCopy;
                renderedImage = privateCopy;
            }
        }

        if (document != nullptr)
            document->setAlternateImage (nullptr);

        if (renderedImage == privateCopy && privateCopy != nullptr)
            showImage (renderedImage);
    }

    if (privateCopy != nullptr)
        privateCopy->release();

    renderBusy = false;
    renderComplete();
    window.reset();

    fullSizeRenderRunning = false;
    runJobsAfterFullSizeRender();

    return result;
}
