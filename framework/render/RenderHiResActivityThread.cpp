/*
 * Renders the stack at full size by temporarily replacing the base layer's picture, then restores
 * the working size. The calls must run as begin, render, end: begin records the base layer and
 * full-size picture that the other two depend on. The activity window runs only the middle step,
 * leaving begin and end to its creator.
 */
#include "framework/render/RenderHiResActivityThread.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/render/StaticImageLayer.h"

//==============================================================================
bool FullSizeRenderWork::begin()
{
    // All checks come before the first change to the stack, so a false return needs no end.
    if (layerManager == nullptr || originalImage == nullptr || workingImage == nullptr
         || layerManager->layers.isEmpty())
        return false;

    baseLayer = dynamic_cast<StaticImageLayer*> (layerManager->layers.getFirst());

    if (baseLayer == nullptr)
        return false;

    result = nullptr;
    preview = nullptr;
    previewFailed = false;

    layerManager->fullSize = true;

    fullSizeBase = originalImage;

    // Runs after the full-size flag is set; a null answer keeps the original as the base.
    if (auto* firstUserLayer = layerManager->getFirstLayer())
        if (auto* prepared = firstUserLayer->prepareHiResSourceImage (originalImage))
            fullSizeBase = prepared;

    baseLayer->image = fullSizeBase;
    layerManager->beginImageSwitch (workingImage, fullSizeBase);
    return true;
}

void FullSizeRenderWork::render()
{
    if (baseLayer == nullptr)
        return;

    result = layerManager->renderLayers (nullptr, false, true);
    // Told to the layers even when the render gave null, so each beginImageSwitch is matched.
    layerManager->endImageSwitch (workingImage, fullSizeBase);

    if (! rendersAllLayers)
        return;

    // Every layer's buffers go back to working size, so the next preview render starts from clean outputs.
    layerManager->fullSize = false;
    baseLayer->image = workingImage;
    preview = layerManager->renderLayers (nullptr, false, false);
    previewFailed = preview == nullptr;
}

void FullSizeRenderWork::end()
{
    if (baseLayer == nullptr)
        return;

    // Repeats what render may have done already, because without rendersAllLayers the full-size
    // picture and mode are still in place.
    baseLayer->image = workingImage;
    layerManager->fullSize = false;

    // The original is borrowed and must not be released. Clearing the pointer afterwards keeps a
    // second end from releasing twice.
    if (fullSizeBase != nullptr && fullSizeBase != originalImage)
        fullSizeBase->release();

    fullSizeBase = nullptr;
}

bool FullSizeRenderWork::runHere()
{
    if (! begin())
        return false;

    // A stopped render still returns true here, so callers must check result for null.
    render();
    end();
    return true;
}

//==============================================================================
RenderHiResActivityThread::RenderHiResActivityThread (const juce::String& messageToShow, int stopTimeout)
    : ThreadedActivityWindow (messageToShow, stopTimeout)
{
}

RenderHiResActivityThread::~RenderHiResActivityThread()
{
    // The job's fields go before the base class stops the thread: stop it here while they still exist.
    stopThread (stopTimeoutMs);
}

void RenderHiResActivityThread::run()
{
    if (work == nullptr)
        return;

    work->render();
    previewFailed = work->previewFailed;
}
