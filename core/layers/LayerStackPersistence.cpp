// Saving and rebuilding a layer stack by class name: the stack keys of files, presets and undo
// snapshots, the single-layer undo path and layer presets. Message thread.

#include "core/layers/LayerManager.h"

#include "core/app/AppServices.h"
#include "core/app/GlobalAppComponent.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManagerCallback.h"
#include "core/layers/LayerRegistry.h"
#include "core/layers/SubLayer.h"
#include "core/platform/PictureLimits.h"
#include "core/propertyset/ParseXmlFromOutside.h"
#include "core/propertyset/SxPropertySet.h"

#include <cstdint>

namespace
{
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

        auto xml = parseXmlFromOutside (text);

        if (xml == nullptr)
            return false;

        settings.restoreFromXml (*xml);
        return true;
    }

    /** The one-line XML text of the set the layer saves itself into. */
    juce::String xmlTextOf (Layer& layer, PropertySetFlags* flags)
    {
        SxPropertySet settings;
        layer.saveToPropertySet (settings, flags);

        SxPropertySet holder;
        auto xml = settings.createXml();
        holder.setValue ("xml", xml.get());
        return holder.getValue ("xml", {});
    }

    /** "ClassName", "EffectDictionary" (a child set in the binary form, else XML text), "SubLayerCount"
        and each sub-layer's class name and XML text, for one layer under the index.
    */
    void writeLayerEntry (SxPropertySet& set, const juce::String& index, Layer& layer, PropertySetFlags* flags)
    {
        set.setString ("ClassName" + index, getLayerClassName (layer));

        if (flags != nullptr && flags->binaryForm)
        {
            SxPropertySet settings;
            layer.saveToPropertySet (settings, flags);
            set.addChildSet (settings, "EffectDictionary" + index);
        }
        else
        {
            set.setString ("EffectDictionary" + index, xmlTextOf (layer, flags));
        }

        set.setInt ("SubLayerCount" + index, layer.subLayers.size());

        for (int j = 0; j < layer.subLayers.size(); ++j)
        {
            auto* sub = layer.subLayers.getUnchecked (j);
            const auto suffix = index + "Sub" + juce::String (j);
            set.setString ("SubLayerClassName" + suffix, getLayerClassName (*sub));
            set.setString ("SubLayerEffectDictionary" + suffix, xmlTextOf (*sub, flags));
        }
    }
}

//==============================================================================
Layer* LayerManager::createStoredLayer (SxPropertySet& set, const juce::String& index, LayerCallback* layerCallback)
{
    auto* layer = Layer::createFromClassName (set.getValue ("ClassName" + index, {}));

    if (layer != nullptr)
    {
        layer->setLayerManager (this);
        layer->setLayerCallback (layerCallback);
    }

    return layer;
}

Layer* LayerManager::loadStoredSubLayers (SxPropertySet& set, const juce::String& index, Layer* layer,
                                          PropertySetFlags* flags, int selectedSubLayer)
{
    Layer* selection = nullptr;
    const int count = boundedCount (set, set.getIntValue ("SubLayerCount" + index, 0));

    for (int j = 0; j < count; ++j)
    {
        auto* sub = loadSubLayer (set, index + "Sub" + juce::String (j), layer, flags);

        if (sub != nullptr && j == selectedSubLayer)
            selection = sub;
    }

    return selection;
}

//==============================================================================
void LayerManager::saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags)
{
    set.setInt ("LayerCount", layers.size() - 1);
    set.setInt ("SelectedLayer", getSelectedLayerIndex());

    int selectedSub = -1;

    if (auto* selection = getSelectedLayer(); selection != nullptr && selection->parent != nullptr)
        selectedSub = selection->parent->subLayers.indexOf (selection);

    set.setInt ("SelectedSubLayer", selectedSub);

    for (int i = 1; i < layers.size(); ++i)
        writeLayerEntry (set, juce::String (i), *layers.getUnchecked (i), flags);
}

void LayerManager::loadFromPropertySet (SxPropertySet& set, LayerCallback* layerCallback,
                                        PropertySetFlags* flags, bool notify)
{
    assertStructuralChangeAllowed();

    // Every layer's stored pictures together stay within one read's budget.
    const ScopedPixelBudget budget;

    const bool binaryForm = flags != nullptr && flags->binaryForm;

    if (! binaryForm)
        if (auto* app = getAppServices())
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
            auto* reloaded = layers.getUnchecked (active);
            reloaded->loadFromPropertySet (settings, flags);

            // The layers above that draw on it still hold pictures made from its replaced settings.
            invalidateFromLayer (reloaded, false);

            if (callback != nullptr)
            {
                auto* app = getAppServices();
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
        auto* layer = createStoredLayer (set, index, layerCallback);

        if (layer == nullptr)
            continue;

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

        // The candidate is chosen by the stored index, also when unregistered layers were skipped.
        if (k == selectedLayer)
            candidate = layer;

        auto* selectedSub = loadStoredSubLayers (set, index, layer, flags, selectedSubLayer);

        if (selectedSub != nullptr && k == selectedLayer)
            candidate = selectedSub;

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

//==============================================================================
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
        writeLayerEntry (set, juce::String (n), *chosen.getUnchecked (n), &flags);
}

bool LayerManager::addLayersFromPropertySet (SxPropertySet& set, LayerCallback* layerCallback, bool notify)
{
    assertStructuralChangeAllowed();

    const ScopedPixelBudget budget;

    const int storedCount = set.getIntValue ("LayerCount", 0);

    if (auto* app = getAppServices())
    {
        const int limit = app->getMaxLayerCount();

        // The number of user layers after adding, as an unsigned 64-bit number, so that a negative
        // stored count cannot slip under the limit.
        const auto userLayersAfter = (std::uint64_t) ((std::int64_t) layers.size() + storedCount - 1);

        if (limit != -1 && userLayersAfter > (std::uint64_t) (std::int64_t) limit)
            return false;
    }

    PropertySetFlags flags;
    const int count = boundedCount (set, storedCount);

    for (int i = 0; i < count; ++i)
    {
        const juce::String index (i);
        auto* layer = createStoredLayer (set, index, layerCallback);

        if (layer == nullptr)
            continue;

        SxPropertySet settings;

        // A layer whose settings are missing is added with its defaults.
        if (readXmlSettings (set, "EffectDictionary" + index, settings))
        {
            layer->loadFromPropertySet (settings, &flags);
            layer->setLayerManager (this);
            loadStoredSubLayers (set, index, layer, &flags, -1);
        }

        layers.add (layer);
    }

    if (layers.size() >= 2)
        selectLayer (layers.getLast(), true);

    if (notify)
        notifyLayersChanged (nullptr);

    return true;
}
