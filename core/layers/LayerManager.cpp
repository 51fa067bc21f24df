#include "core/layers/LayerManager.h"

#include "core/app/GlobalAppComponent.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManagerCallback.h"
#include "core/layers/LayerRegistry.h"
#include "core/layers/SubLayer.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/app/GenericAppComponent.h"

#include <cstdint>

namespace
{
    /** The top-level layer of a layer (itself when it has no parent). */
    Layer* topLevelOf (Layer* layer)
    {
        while (layer != nullptr && layer->parent != nullptr)
            layer = layer->parent;

        return layer;
    }

    /** The current thread is a framework thread that has been asked to stop. */
    bool renderShouldStop()
    {
        return juce::Thread::currentThreadShouldExit();
    }

    /** A stored count that drives a loop: never more than the values the set holds (every layer the
        program writes has at least its "ClassName" value), never negative. A forged count cannot keep
        the message thread busy.
    */
    int boundedCount (SxPropertySet& set, int storedCount)
    {
        return juce::jlimit (0, set.getAllProperties().size(), storedCount);
    }

    /** The value parsed as an XML document and read into a fresh set; false when missing or not XML. */
    bool readXmlSettings (const SxPropertySet& set, const juce::String& key, SxPropertySet& settings)
    {
        auto text = set.getValue (key, {});

        if (text.isEmpty())
            return false;

        auto xml = juce::parseXML (text);

        if (xml == nullptr)
            return false;

        settings.restoreFromXml (*xml);
        return true;
    }

    juce::String xmlTextOf (Layer& layer, PropertySetFlags* flags)
    {
        SxPropertySet settings;
        layer.saveToPropertySet (settings, flags);

        SxPropertySet holder;
        auto xml = settings.createXml();
        holder.setValue ("xml", xml.get());
        return holder.getValue ("xml", {});
    }

    /** Holds a render-in-progress count for the duration of a render. */
    struct RenderScope
    {
        explicit RenderScope (std::atomic<int>& counterToUse) : counter (counterToUse)  { ++counter; }
        ~RenderScope()                                                                   { --counter; }

        std::atomic<int>& counter;
    };
}

// Structural changes (insert, remove, reorder, load) run on the message thread and never while a render
// reads the list.
#define GLINTWOOD_ASSERT_STRUCTURAL_CHANGE_ALLOWED                                                       \
    jassert (juce::MessageManager::getInstanceWithoutCreating() == nullptr                               \
              || juce::MessageManager::getInstanceWithoutCreating()->isThisTheMessageThread());          \
    jassert (! isRendering());

//==============================================================================
LayerManager::LayerManager() = default;

LayerManager::~LayerManager()
{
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
    GLINTWOOD_ASSERT_STRUCTURAL_CHANGE_ALLOWED
    jassert (! layers.contains (layer));

    layer->setLayerManager (this);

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
    return index < 0 ? layers.size() : index;
}

void LayerManager::selectLayer (Layer* layer, bool exclusive)
{
    if (exclusive)
    {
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
    return index < 0 ? 0 : index;
}

juce::Array<Layer*> LayerManager::getSelectedLayers()
{
    juce::Array<Layer*> selection;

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
    GLINTWOOD_ASSERT_STRUCTURAL_CHANGE_ALLOWED

    if (layers.size() < 2 || layers.getUnchecked (1)->isBackgroundLayer())
        return;

    auto* background = getBackgroundLayer();

    if (background == nullptr)
        return;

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

    if (index >= 0)
        for (int i = layers.size(); --i >= index;)
            if (auto* above = layers.getUnchecked (i); above == top || above->dependsOnLayersBelow)
                above->invalidate (true);

    top->invalidate (true);

    if (notify)
        notifyLayersChanged (nullptr);
}

bool LayerManager::updateLayersAbove (Layer* layer, bool notify)
{
    if (layer == nullptr)
        return false;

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
            SxRect whole { 0.0f, 0.0f, (float) (base->width - 1), (float) (base->height - 1) };
            request.region = whole;
            clipRectToBounds (request.region, whole);
        }
    }

    bool secondPass = false;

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

    request.baseImage = baseImage;
    request.currentImage = baseImage;
    int last = 0;

    const auto visibleOrAlways = [] (Layer* layer) { return layer->isVisible() || layer->isAlwaysVisible(); };

    for (int i = 1; i < layers.size(); ++i)
    {
        auto* layer = layers.getUnchecked (i);
        layer->lastRequest = request;

        if (visibleOrAlways (layer))
        {
            auto* image = layer->getRenderedImage (request);

            if (image == nullptr && renderShouldStop())
                return nullptr;

            // A layer that gives no image counts as hidden for this pass: the image below passes through.
            if (image != nullptr)
            {
                request.currentImage = image;
                last = i;
            }
        }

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

        return takeResult ? SxImageRgbaBytes::clone (*request.currentImage) : request.currentImage;
    }

    if (! takeResult)
        return request.currentImage;

    // The last layer that rendered hands its buffer over and renders again next time. Anything else (the
    // base picture) stays with its owner and the caller gets a copy.
    if (last > 0 && last < layers.size())
    {
        auto* lastLayer = layers.getUnchecked (last);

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
    GLINTWOOD_ASSERT_STRUCTURAL_CHANGE_ALLOWED
    jassert (! layers.contains (layer));

    layer->setLayerManager (this);
    layers.add (layer);
}

void LayerManager::insertLayerAfter (Layer* layer, int index)
{
    GLINTWOOD_ASSERT_STRUCTURAL_CHANGE_ALLOWED
    jassert (! layers.contains (layer));

    layer->setLayerManager (this);
    layers.insert (juce::jlimit (0, layers.size(), index + 1), layer);
}

void LayerManager::insertLayerBefore (Layer* layer, Layer* other)
{
    GLINTWOOD_ASSERT_STRUCTURAL_CHANGE_ALLOWED
    jassert (! layers.contains (layer));

    const int index = layers.indexOf (other);

    if (index < 0)
        return;

    layer->setLayerManager (this);
    layers.insert (index, layer);
}

void LayerManager::removeLayer (Layer* layer, bool deleteLayer)
{
    GLINTWOOD_ASSERT_STRUCTURAL_CHANGE_ALLOWED

    const int index = layers.indexOf (layer);

    if (index < 0)
        return;

    invalidateFromLayer (layer, false);
    layers.remove (index);

    if (deleteLayer)
        delete layer;

    for (int i = layers.size(); --i >= index;)
        if (layers.getUnchecked (i)->dependsOnLayersBelow)
            layers.getUnchecked (i)->invalidate (true);
}

void LayerManager::detachLayer (Layer* layer)
{
    GLINTWOOD_ASSERT_STRUCTURAL_CHANGE_ALLOWED
    layers.removeFirstMatchingValue (layer);
}

void LayerManager::replaceFirstLayer (Layer* layer, bool deleteOld)
{
    GLINTWOOD_ASSERT_STRUCTURAL_CHANGE_ALLOWED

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
    GLINTWOOD_ASSERT_STRUCTURAL_CHANGE_ALLOWED

    if (includeBaseLayer)
    {
        if (deleteLayers)
            while (! layers.isEmpty())
                removeLayer (layers.getFirst());
        else
            layers.clear();

        return;
    }

    while (layers.size() > 1)
    {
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

    if (count != 1)
        return false;

    selection->randomize();
    invalidateFromLayer (selection, true);
    return true;
}

//==============================================================================
// Persistence

void LayerManager::saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags)
{
    set.setInt ("LayerCount", layers.size() - 1);
    set.setInt ("SelectedLayer", getSelectedLayerIndex());

    int selectedSub = -1;

    if (auto* selection = getSelectedLayer(); selection != nullptr && selection->parent != nullptr)
        selectedSub = selection->parent->subLayers.indexOf (selection);

    set.setInt ("SelectedSubLayer", selectedSub);

    for (int i = 1; i < layers.size(); ++i)
    {
        auto* layer = layers.getUnchecked (i);
        const juce::String index (i);

        set.setString ("ClassName" + index, getLayerClassName (*layer));

        if (flags != nullptr && flags->binaryForm)
        {
            SxPropertySet settings;
            layer->saveToPropertySet (settings, flags);
            set.addChildSet (settings, "EffectDictionary" + index);
        }
        else
        {
            set.setString ("EffectDictionary" + index, xmlTextOf (*layer, flags));
        }

        set.setInt ("SubLayerCount" + index, layer->subLayers.size());

        for (int j = 0; j < layer->subLayers.size(); ++j)
        {
            auto* sub = layer->subLayers.getUnchecked (j);
            const auto suffix = index + "Sub" + juce::String (j);
            set.setString ("SubLayerClassName" + suffix, getLayerClassName (*sub));
            set.setString ("SubLayerEffectDictionary" + suffix, xmlTextOf (*sub, flags));
        }
    }
}

void LayerManager::loadFromPropertySet (SxPropertySet& set, LayerCallback* layerCallback,
                                        PropertySetFlags* flags, bool notify)
{
    GLINTWOOD_ASSERT_STRUCTURAL_CHANGE_ALLOWED

    const bool binaryForm = flags != nullptr && flags->binaryForm;

    if (! binaryForm)
        if (auto* app = getGlobalAppComponent())
            app->upgradeLoadedPropertySet (set);

    const int selectedLayer = set.getIntValue ("SelectedLayer", -1);
    const int storedLayerCount = set.getIntValue ("LayerCount", 0);
    const int layerCount = boundedCount (set, storedLayerCount);
    const int selectedSubLayer = set.getIntValue ("SelectedSubLayer", -1);

    bool hasSubLayers = selectedSubLayer >= 0;

    for (auto* layer : layers)
        hasSubLayers = hasSubLayers || ! layer->subLayers.isEmpty();

    for (int i = 1; i <= layerCount && ! hasSubLayers; ++i)
        hasSubLayers = set.getIntValue ("SubLayerCount" + juce::String (i), 0) > 0;

    // The single-layer undo path: the stack still has the same layers and selection, so only the layer
    // the snapshot names reloads and the others keep their cached images.
    if (binaryForm && ! hasSubLayers && layers.size() == storedLayerCount + 1
         && getSelectedLayerIndex() == selectedLayer)
    {
        const int active = set.getIntValue ("ActiveUndoLayer", -1);
        bool sameClasses = active > 0 && active < layers.size();

        for (int i = 1; i <= layerCount && sameClasses; ++i)
            sameClasses = set.getValue ("ClassName" + juce::String (i), {}) == getLayerClassName (*layers.getUnchecked (i));

        if (sameClasses)
        {
            auto settings = set.getChildSet ("EffectDictionary" + juce::String (active));
            layers.getUnchecked (active)->loadFromPropertySet (settings, flags);

            if (callback != nullptr)
            {
                auto* app = getGlobalAppComponent();
                callback->startRender (app != nullptr ? app->getRenderFlagAfterLoad() : true, nullptr);
            }

            return;
        }
    }

    removeAllLayers (false, true);

    Layer* candidate = nullptr;

    for (int k = 1; k <= layerCount; ++k)
    {
        const juce::String index (k);
        auto* layer = Layer::createFromClassName (set.getValue ("ClassName" + index, {}));

        if (layer == nullptr)
            continue;

        layer->setLayerManager (this);
        layer->setLayerCallback (layerCallback);

        SxPropertySet settings;

        if (binaryForm)
        {
            settings = set.getChildSet ("EffectDictionary" + index);
        }
        else if (! readXmlSettings (set, "EffectDictionary" + index, settings))
        {
            delete layer;
            continue;
        }

        layer->loadFromPropertySet (settings, flags);
        layer->setLayerManager (this);

        if (k == selectedLayer)
            candidate = layer;

        const int subCount = boundedCount (set, set.getIntValue ("SubLayerCount" + index, 0));

        for (int j = 0; j < subCount; ++j)
        {
            auto* sub = loadSubLayer (set, index + "Sub" + juce::String (j), layer, flags);

            if (sub != nullptr && k == selectedLayer && j == selectedSubLayer)
                candidate = sub;
        }

        layers.add (layer);
    }

    if (candidate != nullptr)
        selectLayer (candidate, true);
    else if (layers.size() >= 2)
        selectLayer (layers.getLast(), true);

    if (notify)
        notifyLayersChanged (nullptr);
}

Layer* LayerManager::loadSubLayer (SxPropertySet& set, const juce::String& keySuffix, Layer* parentLayer,
                                   PropertySetFlags* flags)
{
    SxPropertySet settings;

    if (! readXmlSettings (set, "SubLayerEffectDictionary" + keySuffix, settings))
        return nullptr;

    auto* layer = Layer::createFromClassName (set.getValue ("SubLayerClassName" + keySuffix, {}));

    if (dynamic_cast<SubLayer*> (layer) == nullptr || parentLayer == nullptr)
    {
        delete layer;
        return nullptr;
    }

    parentLayer->addSubLayer (layer);
    layer->loadFromPropertySet (settings, flags);
    return layer;
}

void LayerManager::saveSelectedLayersToPropertySet (SxPropertySet& set, bool presetOption)
{
    juce::Array<Layer*> chosen;

    for (int i = 1; i < layers.size(); ++i)
        if (auto* layer = layers.getUnchecked (i); layer->isSelected() && layer->inLayerPresets)
            chosen.add (layer);

    set.setInt ("LayerCount", chosen.size());

    PropertySetFlags flags;
    flags.preset = presetOption;

    for (int n = 0; n < chosen.size(); ++n)
    {
        auto* layer = chosen.getUnchecked (n);
        const juce::String index (n);

        set.setString ("ClassName" + index, getLayerClassName (*layer));
        set.setString ("EffectDictionary" + index, xmlTextOf (*layer, &flags));
        set.setInt ("SubLayerCount" + index, layer->subLayers.size());

        for (int j = 0; j < layer->subLayers.size(); ++j)
        {
            auto* sub = layer->subLayers.getUnchecked (j);
            const auto suffix = index + "Sub" + juce::String (j);
            set.setString ("SubLayerClassName" + suffix, getLayerClassName (*sub));
            set.setString ("SubLayerEffectDictionary" + suffix, xmlTextOf (*sub, &flags));
        }
    }
}

bool LayerManager::addLayersFromPropertySet (SxPropertySet& set, LayerCallback* layerCallback, bool notify)
{
    GLINTWOOD_ASSERT_STRUCTURAL_CHANGE_ALLOWED

    const int storedCount = set.getIntValue ("LayerCount", 0);

    if (auto* app = getGlobalAppComponent())
    {
        const int limit = app->getMaxLayerCount();

        // Unsigned 64-bit, so a negative stored count cannot slip under the limit.
        const auto userLayersAfter = (std::uint64_t) ((std::int64_t) layers.size() + storedCount - 1);

        if (limit != -1 && userLayersAfter > (std::uint64_t) (std::int64_t) limit)
            return false;
    }

    PropertySetFlags flags;
    const int count = boundedCount (set, storedCount);

    for (int i = 0; i < count; ++i)
    {
        const juce::String index (i);
        auto* layer = Layer::createFromClassName (set.getValue ("ClassName" + index, {}));

        if (layer == nullptr)
            continue;

        layer->setLayerManager (this);
        layer->setLayerCallback (layerCallback);

        SxPropertySet settings;

        if (readXmlSettings (set, "EffectDictionary" + index, settings))
        {
            layer->loadFromPropertySet (settings, &flags);
            layer->setLayerManager (this);

            const int subCount = boundedCount (set, set.getIntValue ("SubLayerCount" + index, 0));

            for (int j = 0; j < subCount; ++j)
                loadSubLayer (set, index + "Sub" + juce::String (j), layer, &flags);
        }

        layers.add (layer);
    }

    if (layers.size() >= 2)
        selectLayer (layers.getLast(), true);

    if (notify)
        notifyLayersChanged (nullptr);

    return true;
}
