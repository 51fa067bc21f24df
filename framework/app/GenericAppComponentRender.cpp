// The application component's render pipeline: preview renders on the render thread, their completion, the
// render gate, the synchronous region render, the render scale and the "Rendering..." overlay.
// Message thread, except where a function says otherwise.
#include "framework/app/GenericAppComponent.h"

#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/render/RenderThread.h"
#include "framework/render/StaticImageLayer.h"
#include "toolkit/dialogs/SxActivityContainer.h"

#include <cstdio>
#include <utility>

namespace
{
    // Wall-clock milliseconds of the latest startRender, dropped requests included: the log line's clock.
    juce::int64 renderStartTime = 0;

    // The requests dropped while a preview render ran, merged: the completion renders them once.
    struct DroppedRequests
    {
        bool any = false;
        bool wholePicture = false;
        bool showBusyOverlay = false;
        SxRect region;
    };

    DroppedRequests dropped;

    // Set while a completion runs, so that a gate reached from inside it does not finish the render twice.
    bool finishingPreviewRender = false;

    // Message-thread timers that load presets and must not start their work during a render.
    constexpr int presetTimerId = 300;
    constexpr int effectTimerId = 302;
    constexpr int photosSideFileTimerId = 304;

    SxRect boundsOf (const SxImageRgbaBytes& image)
    {
        return { 0.0f, 0.0f, (float) (image.width - 1), (float) (image.height - 1) };
    }

    SxRect unionOf (const SxRect& a, const SxRect& b)
    {
        return { juce::jmin (a.left, b.left), juce::jmin (a.top, b.top),
                 juce::jmax (a.right, b.right), juce::jmax (a.bottom, b.bottom) };
    }

    // The exchange-file hosts keep their own pixels where their selection mask is set.
    bool keepsHostPixels (int hostKind)
    {
        return hostKind == 2 || hostKind == 9 || hostKind == 10 || hostKind == 11;
    }

    void rememberDroppedRequest (bool showBusyOverlay, const SxRect* requested, const SxRect& clipped)
    {
        dropped.showBusyOverlay = dropped.showBusyOverlay || showBusyOverlay;
        dropped.wholePicture = dropped.wholePicture || requested == nullptr;
        dropped.region = dropped.any ? unionOf (dropped.region, clipped) : clipped;
        dropped.any = true;
    }

    void deleteActivityOverlay (GenericAppComponent& owner)
    {
        if (auto* overlay = std::exchange (owner.activityOverlay, nullptr))
        {
            if (overlay->isCurrentlyModal (false))
                overlay->exitModalState (0);

            if (auto* parent = overlay->getParentComponent())
                parent->removeChildComponent (overlay);

            delete overlay;     // its destructor deletes its children
        }
    }
}

//==============================================================================
void finishPreviewRender (bool compose, bool followUp)
{
    auto* thread = gRenderThread;

    if (thread == nullptr || finishingPreviewRender)
        return;

    auto& owner = thread->owner;
    finishingPreviewRender = true;

    if (compose)
        owner.composeFinalImage();

    owner.hideModalOverlay (owner.activityOverlay);
    deleteActivityOverlay (owner);
    owner.renderBusy = false;

    thread->stopThread (-1);
    delete thread;
    gRenderThread = nullptr;
    finishingPreviewRender = false;

    owner.renderComplete();

    const auto request = std::exchange (dropped, DroppedRequests {});

    if (followUp && request.any)
        owner.startRender (request.showBusyOverlay, request.wholePicture ? nullptr : &request.region);
}

//==============================================================================
void GenericAppComponent::startRender (bool showBusyOverlay, const SxRect* requestedRegion)
{
    renderStartTime = juce::Time::currentTimeMillis();

    stopTimer (effectTimerId);
    stopTimer (presetTimerId);

    // Nothing to render without a picture; the region below would come from a missing one.
    if (workingImage == nullptr || layerManager == nullptr)
        return;

    const auto bounds = boundsOf (*workingImage);
    SxRect region = requestedRegion != nullptr ? *requestedRegion : bounds;
    clipRectToBounds (region, bounds);

    // A full-size render holds the stack for its whole modal loop and re-renders the preview when it ends.
    if (renderBlocked || (renderBusy && gRenderThread == nullptr))
        return;

    if (gRenderThread != nullptr)
    {
        // Dropped for now; the running render's completion renders it once, merged with any other.
        rememberDroppedRequest (showBusyOverlay, requestedRegion, region);
        return;
    }

    renderBusy = true;
    repaintCanvas();

    // The one-shot skip is taken here and again below, once each.
    const bool mayShowOverlay = takeShowLoadingOverlay();
    showActivityMessage ("Rendering...", true, showBusyOverlay && mayShowOverlay);

    // Modal also when not shown: the user's input waits for the render.
    if (activityOverlay != nullptr && ! activityOverlay->isCurrentlyModal (false))
    {
        if (takeShowLoadingOverlay())
            showModalOverlay (activityOverlay, true);
        else
            activityOverlay->enterModalState (false, nullptr, false);
    }

    layerManager->fullSize = false;

    gRenderThread = new RenderThread (*this, region);
    gRenderThread->startThread();
}

void GenericAppComponent::waitForPreviewRender (bool discardResult)
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto* thread = gRenderThread;

    if (thread == nullptr || finishingPreviewRender)
        return;

    // renderLayers answers null once asked to stop; the composite below re-renders whatever stayed dirty.
    thread->signalThreadShouldExit();
    thread->waitForThreadToExit (-1);

    dropped = {};
    finishPreviewRender (! discardResult, false);
}

void GenericAppComponent::requestRender (bool showBusyOverlay, const SxRect* region)
{
    const bool manualRedraw = settings != nullptr && settings->getBoolValue ("manualRedraw", false);

    if (manualRedraw && hasManualRenderMode() && hasToolPanel())
        return;

    startRender (showBusyOverlay, region);
}

float GenericAppComponent::getRenderScale()
{
    if (originalImage == nullptr)
        return 1.0f;

    // The base layer's picture: the working picture, or the full-size base during a full-size render.
    SxImageRgbaBytes* picture = nullptr;

    if (layerManager != nullptr && ! layerManager->layers.isEmpty())
        if (auto* base = dynamic_cast<StaticImageLayer*> (layerManager->layers.getFirst()))
            picture = base->image;

    if (picture == nullptr)
        picture = workingImage;

    if (picture == nullptr)
        return 1.0f;

    return (float) juce::jmax (picture->width, picture->height) / 1024.0f;
}

void GenericAppComponent::composeFinalImage()
{
    if (layerManager == nullptr)
        return;

    layerManager->fullSize = false;

    // A stopped render answers null; the last picture stays.
    if (auto* composed = layerManager->renderLayers (nullptr, false, false))
        renderedImage = composed;

    // Over the working picture itself (no layer above the base) there is nothing to put back.
    if (keepsHostPixels (hostKind) && hostMask != nullptr && workingImage != nullptr
         && renderedImage != nullptr && renderedImage != workingImage)
        renderedImage->compositeOverWithMask (*workingImage, *hostMask, nullptr);

    showImage (renderedImage);
}

void GenericAppComponent::renderRegionNow (const SxRect* region, bool flag)
{
    // Never a second thread in the stack: a drag step during any render is skipped, not queued.
    if (gRenderThread != nullptr || renderBusy || layerManager == nullptr || layerManager->isRendering())
        return;

    layerManager->fullSize = false;

    if (auto* composed = layerManager->renderLayers (region, flag, false))
        renderedImage = composed;

    if (renderedImage == nullptr)
        return;

    if (keepsHostPixels (hostKind) && hostMask != nullptr && workingImage != nullptr && renderedImage != workingImage)
    {
        SxRect clipped = region != nullptr ? *region : makeEmptySxRect();
        clipRectToBounds (clipped, boundsOf (*workingImage));
        renderedImage->compositeOverWithMask (*workingImage, *hostMask, &clipped);
    }

    if (document == nullptr)
        return;

    // A region update copies from the picture the document already shows; a new composite picture (the
    // first render, or a layer that made a new output) has to be shown whole.
    if (document->documentImage != renderedImage)
        showImage (renderedImage);
    else
        document->updateImageRegion (region != nullptr ? *region : boundsOf (*renderedImage));
}

void GenericAppComponent::renderComplete()
{
    const double seconds = (double) (juce::Time::currentTimeMillis() - renderStartTime) / 1000.0;

    char line[96];
    std::snprintf (line, sizeof (line), "Total: %f %s", seconds, "Render Complete");
    juce::Logger::writeToLog (line);

    if (hostKind == 8 && ! photosSideFileRequested)
    {
        photosSideFileRequested = true;
        startTimer (photosSideFileTimerId, 100);
    }
}

void GenericAppComponent::showImage (SxImageRgbaBytes* image)
{
    if (document != nullptr)
        document->setImage (image);
}

//==============================================================================
void GenericAppComponent::showActivityMessage (const juce::String& message, bool spin, bool show)
{
    if (activityOverlay == nullptr)
        activityOverlay = new SxActivityContainer();

    if (! show)
        return;

    if (activityOverlay->getParentComponent() == nullptr && document != nullptr)
        document->addAndMakeVisible (activityOverlay);

    activityOverlay->setCentreRelative (0.5f, 0.5f);
    activityOverlay->setTitle (message);

    if (spin)
        activityOverlay->startActivity();
    else
        activityOverlay->setActivityFinished (true);
}

void GenericAppComponent::hideActivityMessage()
{
    deleteActivityOverlay (*this);
}
