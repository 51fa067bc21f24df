/*
 * Renders a stack of layers bottom to top, passing the image made so far from one layer to the
 * next in a request that starts with the base picture at index 0. A change marks layers stale
 * through the invalidate methods, and the callback is then asked to start a render. Selection is
 * kept in the layers themselves, so selection queries walk the list. Sub-layers are not entries of
 * the list: index work first climbs to their top-level layer. Methods that alter the list first
 * assert the message thread and that no render is under way, because the list has no lock.
 */
#include "core/layers/LayerManager.h"

#include "core/app/AppServices.h"
#include "core/app/GlobalAppComponent.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManagerCallback.h"

namespace
{
    /** The top-level layer of a layer (itself when it has no parent). */
    Layer* topLevelOf (Layer* layer)
    {
        // Null passes through and comes back as null, so callers can feed in an empty selection
        // and get -1 from the indexOf that follows.
        while (layer != nullptr && layer->parent != nullptr)
            layer = layer->parent;

        return layer;
    }

    /** The current thread is a framework thread that has been asked to stop. */
    bool renderShouldStop()
    {
        // JUCE answers false on a thread that is not a juce::Thread, so a synchronous render on
        // the message thread is not cut short by this check.
        return juce::Thread::currentThreadShouldExit();
    }

    /** Holds a render-in-progress count for the duration of a render. */
    struct RenderScope
    {
        // A count instead of a flag: with two renders overlapping it goes 1, 2, 1, 0, and
        // isRendering stays true until the last one ends. The destructor lowers it on every return
        // path of renderLayers.
        explicit RenderScope (std::atomic<int>& counterToUse) : counter (counterToUse)  { ++counter; }
        ~RenderScope()                                                                   { --counter; }

        std::atomic<int>& counter;
    };
}

//==============================================================================
LayerManager::LayerManager() = default;

void LayerManager::assertStructuralChangeAllowed() const
{
    // Asks for the message manager without creating one; where none exists, the thread check
    // passes.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    jassertquiet (messageManager == nullptr || messageManager->isThisTheMessageThread());
    jassert (! isRenderInProgress());
}

bool LayerManager::isRenderInProgress() const
{
    if (isRendering())
        return true;

    // renderLayers' own count misses a preview render's thread before and after its call, and the message
    // thread's work between the passes of a full-size render: the owner's rendering flag covers both.
    auto* app = getAppServices();
    // The application's flag counts only for the stack the application itself holds. Any other
    // LayerManager is judged by its own counter alone.
    return app != nullptr && app->getLayerManager() == this && app->isRendering();
}

LayerManager::~LayerManager()
{
    // The list is emptied before the first delete, so code reached from a layer's destructor finds
    // an empty stack and no pointers to layers already deleted.
    auto doomed = layers;
    layers.clear();

    for (auto* layer : doomed)
        delete layer;

    delete pendingRequest;
}

//==============================================================================
void LayerManager::resetAllLayers()
{
    for (auto* layer : layers)
        layer->resetToDefaults();
}

void LayerManager::randomizeAllLayers()
{
    for (auto* layer : layers)
        layer->randomize();
}

void LayerManager::randomizeAllLayersSpecial()
{
    for (auto* layer : layers)
        layer->randomizeSpecial();
}

void LayerManager::beginImageSwitch (SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    for (auto* layer : layers)
    {
        layer->remapToImage (from, to);
        layer->beginImageSwitch (from, to);
    }
}

void LayerManager::endImageSwitch (SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    for (auto* layer : layers)
    {
        layer->remapBackFromImage (from, to);
        layer->endImageSwitch (from, to);
    }
}

void LayerManager::insertLayerAboveSelection (Layer* layer)
{
    assertStructuralChangeAllowed();
    // A layer may be in the stack only once: the destructor deletes every entry, so a duplicate
    // would be deleted twice.
    jassert (! layers.contains (layer));

    layer->setLayerManager (this);

    // A selected sub-layer counts as its parent: if the parent sits at index 2, the new layer goes
    // to 3. With no selection the index is -1 and the layer goes on top.
    auto* top = topLevelOf (getSelectedLayer());
    const int index = top != nullptr ? layers.indexOf (top) : -1;

    if (index < 0)
        layers.add (layer);
    else
        layers.insert (index + 1, layer);
}

juce::Array<Layer*> LayerManager::getLayers()       { return layers; }

int LayerManager::findLayer (Layer* layer)
{
    const int index = layers.indexOf (layer);
    // The stack size for an absent layer makes the downward loop in updateLayersAbove end before
    // its first step.
    return index < 0 ? layers.size() : index;
}

void LayerManager::selectLayer (Layer* layer, bool exclusive)
{
    if (exclusive)
    {
        // Walks one level of sub-layers as well, setting each flag to true or false in a single
        // pass. Null matches no layer, so everything ends up deselected.
        for (auto* top : layers)
        {
            top->setSelected (top == layer);

            for (auto* sub : top->subLayers)
                sub->setSelected (sub == layer);
        }
    }
    else if (layer != nullptr)
    {
        layer->setSelected (true);
    }

    // Sent on every call, even when the selection is the same as before.
    if (callback != nullptr)
        callback->layerSelectionChanged();
}

void LayerManager::deselectLayers (Layer* layer, bool allOthers)
{
    if (! allOthers)
    {
        if (layer != nullptr)
            layer->setSelected (false);

        return;
    }

    for (auto* top : layers)
        if (top != layer)
            top->setSelected (false);
}

Layer* LayerManager::getSelectedLayer()
{
    for (auto* top : layers)
    {
        if (top->isSelected())
            return top;

        for (auto* sub : top->subLayers)
            if (sub->isSelected())
                return sub;
    }

    return nullptr;
}

int LayerManager::getSelectedLayerIndex()
{
    const int index = layers.indexOf (topLevelOf (getSelectedLayer()));
    // 0 stands both for no selection and for a selected base layer; use getSelectedLayer to tell
    // them apart.
    return index < 0 ? 0 : index;
}

juce::Array<Layer*> LayerManager::getSelectedLayers()
{
    juce::Array<Layer*> selection;

    // Collects top-level layers only; a selected sub-layer is not in the result, though
    // getSelectedLayer can return one.
    for (auto* layer : layers)
        if (layer->isSelected())
            selection.add (layer);

    return selection;
}

Layer* LayerManager::getBackgroundLayer()
{
    for (int i = 1; i < layers.size(); ++i)
        if (layers.getUnchecked (i)->isBackgroundLayer())
            return layers.getUnchecked (i);

    return nullptr;
}

void LayerManager::moveBackgroundLayerToBottom()
{
    assertStructuralChangeAllowed();

    // The bottom place is index 1, since index 0 belongs to the base. The size test also guards
    // the unchecked access.
    if (layers.size() < 2 || layers.getUnchecked (1)->isBackgroundLayer())
        return;

    auto* background = getBackgroundLayer();

    if (background == nullptr)
        return;

    // Removing first keeps the layer from being listed twice: base, A, B, background becomes base,
    // background, A, B. No render is started here.
    layers.removeAllInstancesOf (background);
    layers.insert (1, background);
    background->setLayerManager (this);
}

bool LayerManager::hasVisibleLayerAbove (Layer* layer)
{
    if (layer == nullptr)
        return false;

    layer->setLayerManager (this);
    const int index = layers.indexOf (topLevelOf (layer));

    if (index < 0)
        return false;

    for (int i = index + 1; i < layers.size(); ++i)
        if (layers.getUnchecked (i)->isVisible())
            return true;

    return false;
}

void LayerManager::invalidateAllLayers()
{
    for (auto* layer : layers)
        layer->invalidate (true);
}

void LayerManager::invalidateFromLayer (Layer* layer, bool notify)
{
    if (layer == nullptr)
        return;

    auto* top = topLevelOf (layer);
    const int index = layers.indexOf (top);

    // Runs from the top down to the layer itself: with five layers and the change at index 2 it
    // visits 4, 3 and 2. Layers that don't depend on those below keep their rendered result.
    if (index >= 0)
        for (int i = layers.size(); --i >= index;)
            if (auto* above = layers.getUnchecked (i); above == top || above->dependsOnLayersBelow)
                above->invalidate (true);

    // Stands outside the loop so that a layer that is not in the stack is invalidated too.
    top->invalidate (true);

    if (notify)
        notifyLayersChanged (nullptr);
}

bool LayerManager::updateLayersAbove (Layer* layer, bool notify)
{
    if (layer == nullptr)
        return false;

    // A sub-layer's change alters its parent's output, so the parent must be invalidated as well,
    // which the loop below would not do. The answer is then true without asking the layers above.
    if (layer->parent != nullptr)
    {
        invalidateFromLayer (topLevelOf (layer), notify);
        return true;
    }

    const int index = findLayer (layer);
    bool mustRender = false;

    for (int i = layers.size(); --i > index;)
    {
        auto* above = layers.getUnchecked (i);

        if (above->dependsOnLayersBelow)
        {
            above->invalidate (true);
            mustRender = true;
        }
        else
        {
            // needsRender stands first so that it is called for each such layer, even once the
            // answer is already true.
            mustRender = above->needsRender() || mustRender;
        }
    }

    if (notify)
        notifyLayersChanged (nullptr);

    return mustRender;
}

void LayerManager::notifyLayersChanged (const SxRect* region)
{
    if (callback != nullptr)
        callback->startRender (true, region);
}

void LayerManager::setPendingRenderRequest (const LayerRenderRequest& request)
{
    // Only one request waits at a time; a newer one replaces it.
    delete pendingRequest;
    pendingRequest = new LayerRenderRequest (request);
}

//==============================================================================
SxImageRgbaBytes* LayerManager::renderLayers (const SxRect* region, bool flag, bool takeResult)
{
    RenderScope scope (rendersInProgress);

    LayerRenderRequest request;
    request.scale = callback != nullptr ? callback->getRenderScale() : 1.0f;
    request.fullSize = fullSize;
    request.flag = flag;

    if (pendingRequest != nullptr)
    {
        // A pending request replaces scale, fullSize and the flag argument together, and serves
        // one render only. Its region is still overwritten below by the region argument or,
        // without one, by the base picture's bounds.
        request = *pendingRequest;
        delete pendingRequest;
        pendingRequest = nullptr;
    }

    if (region != nullptr)
    {
        request.region = *region;
    }
    else if (! layers.isEmpty())
    {
        if (auto* base = layers.getUnchecked (0)->getRenderedImage (request))
        {
            // Edges are the last pixel, not the size: an 800 by 600 base gives 0, 0, 799, 599.
            SxRect whole { 0.0f, 0.0f, (float) (base->width - 1), (float) (base->height - 1) };
            request.region = whole;
            clipRectToBounds (request.region, whole);
        }
    }

    bool secondPass = false;

    // Asked before the first pass, as the answer decides whether the second pass runs at all.
    // needsSecondPass stands first so that every layer above the base is asked.
    for (int i = 1; i < layers.size(); ++i)
        secondPass = layers.getUnchecked (i)->needsSecondPass() || secondPass;

    const int startCount = layers.size();

    if (layers.isEmpty())
        return nullptr;

    auto* baseLayer = layers.getUnchecked (0);
    baseLayer->lastRequest = request;
    auto* baseImage = baseLayer->getRenderedImage (request);

    // Without a base picture there is nothing to render.
    if (baseImage == nullptr)
        return nullptr;

    // baseImage stays the same for the whole render, while currentImage moves up with each layer
    // that delivers an image.
    request.baseImage = baseImage;
    request.currentImage = baseImage;
    int last = 0;

    const auto visibleOrAlways = [] (Layer* layer) { return layer->isVisible() || layer->isAlwaysVisible(); };

    for (int i = 1; i < layers.size(); ++i)
    {
        auto* layer = layers.getUnchecked (i);
        // Stored before the layer renders, so its currentImage is the picture beneath this layer.
        // Hidden layers get it too.
        layer->lastRequest = request;

        if (visibleOrAlways (layer))
        {
            auto* image = layer->getRenderedImage (request);

            // A missing image ends the render only if the thread was asked to stop; the caller
            // then gets null, not a half-built stack.
            if (image == nullptr && renderShouldStop())
                return nullptr;

            // A layer that gives no image counts as hidden for this pass: the image below passes through.
            if (image != nullptr)
            {
                request.currentImage = image;
                last = i;
            }
        }

        // Saves memory at full size: once a layer has its own output, the one directly below is no
        // longer needed as input. With four visible layers, index 1 is released at i = 2 and index
        // 2 at i = 3. The base is left alone, and a layer with a second pass keeps its buffer for
        // it.
        if (request.fullSize && startCount >= 3 && i >= 2)
        {
            auto* below = layers.getUnchecked (i - 1);

            if (below->outputImage != nullptr && visibleOrAlways (layer) && layer->outputImage != nullptr
                 && ! below->needsSecondPass())
                below->releaseOutputBuffer();
        }
    }

    if (secondPass && layers.size() > 1)
    {
        // Starts from the first pass's final image and chains on: each result becomes the input of
        // the next layer that takes part, and a null result leaves the image as it was.
        for (int i = 1; i < layers.size(); ++i)
        {
            auto* layer = layers.getUnchecked (i);

            if (visibleOrAlways (layer) && layer->needsSecondPass())
                if (auto* image = layer->renderSecondPass (request))
                    request.currentImage = image;

            if (request.fullSize && startCount >= 3 && i >= 2)
            {
                auto* below = layers.getUnchecked (i - 1);

                if (below->secondPassImage != nullptr && visibleOrAlways (layer) && layer->secondPassImage != nullptr)
                    below->releaseSecondPassBuffer();
            }
        }

        // Nothing is handed over after a second pass; a caller that takes the result gets a copy
        // and the layers keep their buffers.
        return takeResult ? SxImageRgbaBytes::clone (*request.currentImage) : request.currentImage;
    }

    if (! takeResult)
        return request.currentImage;

    // The last layer that rendered hands its buffer over and renders again next time. Anything else (the
    // base picture) stays with its owner and the caller gets a copy.
    if (last > 0 && last < layers.size())
    {
        auto* lastLayer = layers.getUnchecked (last);

        // Hand-over is possible only if the image really is the layer's own output buffer.
        // Clearing the pointer leaves the caller as sole owner; without it the layer would still
        // refer to a buffer the caller may delete.
        if (lastLayer->outputImage == request.currentImage)
        {
            lastLayer->outputImage = nullptr;
            return request.currentImage;
        }
    }

    return SxImageRgbaBytes::clone (*request.currentImage);
}

//==============================================================================
void LayerManager::addLayer (Layer* layer)
{
    assertStructuralChangeAllowed();
    jassert (! layers.contains (layer));

    layer->setLayerManager (this);
    layers.add (layer);
}

void LayerManager::insertLayerAfter (Layer* layer, int index)
{
    assertStructuralChangeAllowed();
    jassert (! layers.contains (layer));

    layer->setLayerManager (this);
    // The limit turns out-of-range positions into the ends: in a stack of four, index 1 inserts at
    // 2, index 9 at 4, and -1 at 0, below the base.
    layers.insert (juce::jlimit (0, layers.size(), index + 1), layer);
}

void LayerManager::insertLayerBefore (Layer* layer, Layer* other)
{
    assertStructuralChangeAllowed();
    jassert (! layers.contains (layer));

    const int index = layers.indexOf (other);

    // If the other layer is not a top-level entry nothing is inserted, and the new layer remains
    // the caller's.
    if (index < 0)
        return;

    layer->setLayerManager (this);
    layers.insert (index, layer);
}

void LayerManager::removeLayer (Layer* layer, bool deleteLayer)
{
    assertStructuralChangeAllowed();

    const int index = layers.indexOf (layer);

    if (index < 0)
        return;

    // Must come before the removal: the cascade finds the layers above through this layer's index,
    // which is gone afterwards.
    invalidateFromLayer (layer, false);
    layers.remove (index);

    if (deleteLayer)
        delete layer;

    // The layer that was at index + 1 has moved down to index, so the walk includes index.
    for (int i = layers.size(); --i >= index;)
        if (layers.getUnchecked (i)->dependsOnLayersBelow)
            layers.getUnchecked (i)->invalidate (true);
}

void LayerManager::detachLayer (Layer* layer)
{
    assertStructuralChangeAllowed();
    // Ownership goes to the caller, and unlike removeLayer nothing is invalidated.
    layers.removeFirstMatchingValue (layer);
}

void LayerManager::replaceFirstLayer (Layer* layer, bool deleteOld)
{
    assertStructuralChangeAllowed();

    if (layers.size() >= 2)
    {
        if (deleteOld)
            removeLayer (layers.getUnchecked (1));
        else
            layers.remove (1);
    }

    layer->setLayerManager (this);
    layers.add (layer);
    layer->invalidate (true);
}

Layer* LayerManager::getFirstLayer()
{
    return layers.size() >= 2 ? layers.getUnchecked (1) : nullptr;
}

void LayerManager::removeAllLayers (bool includeBaseLayer, bool deleteLayers)
{
    assertStructuralChangeAllowed();

    if (includeBaseLayer)
    {
        // Each removeLayer call takes out index 0, so the loop ends with an empty stack. Without
        // deleteLayers the caller must already hold the pointers.
        if (deleteLayers)
            while (! layers.isEmpty())
                removeLayer (layers.getFirst());
        else
            layers.clear();

        return;
    }

    while (layers.size() > 1)
    {
        // Taken off the list before the delete, so the stack holds no pointer to a deleted layer.
        // The base stays.
        auto* top = layers.removeAndReturn (layers.size() - 1);

        if (deleteLayers)
            delete top;
    }
}

bool LayerManager::randomizeSelectedLayer()
{
    Layer* selection = nullptr;
    int count = 0;

    for (auto* top : layers)
    {
        if (top->isSelected())
        {
            selection = top;
            ++count;
        }

        for (auto* sub : top->subLayers)
        {
            if (sub->isSelected())
            {
                selection = sub;
                ++count;
            }
        }
    }

    // Needs exactly one selection across layers and sub-layers; a layer selected together with its
    // own sub-layer counts as two and nothing changes.
    if (count != 1)
        return false;

    // New values come first, because the invalidation that follows also asks for the render that
    // should show them.
    selection->randomize();
    invalidateFromLayer (selection, true);
    return true;
}
