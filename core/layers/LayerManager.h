#pragma once

#include "core/layers/LayerRenderRequest.h"

#include <juce_core/juce_core.h>

#include <atomic>

class Layer;
class LayerCallback;
class LayerManagerCallback;
class SxImageRgbaBytes;
class SxPropertySet;

//==============================================================================
/**
    The ordered layer stack of one picture: index 0 is the base photo layer, indices 1 and up the user's
    layers, bottom first. Keeps the selection, cascades invalidation when a layer changes, renders the
    stack for a region or the whole picture into one image, and saves and rebuilds the whole stack by class
    name.

    Threads: structure, selection and invalidation run on the message thread; renderLayers runs on a render
    thread (or the message thread for a synchronous region render). The stack takes no lock: nothing
    changes its structure while a render runs (isRendering tells).

    Ownership: the stack owns its layers (index 0 included) and the pending request.
*/
class LayerManager
{
public:
    LayerManager();
    virtual ~LayerManager();

    //==============================================================================
    virtual void resetAllLayers();
    virtual void randomizeAllLayers();
    virtual void randomizeAllLayersSpecial();
    virtual void beginImageSwitch (SxImageRgbaBytes* from, SxImageRgbaBytes* to);
    virtual void endImageSwitch (SxImageRgbaBytes* from, SxImageRgbaBytes* to);

    /** Inserts the layer directly above the selected layer's top-level layer, or on top. */
    virtual void insertLayerAboveSelection (Layer* layer);

    virtual juce::Array<Layer*> getLayers();

    /** The layer's index; the stack size when it is absent. */
    virtual int findLayer (Layer* layer);

    /** exclusive: exactly the layer ends up selected; otherwise only it is selected in addition. Null with
        exclusive deselects everything.
    */
    virtual void selectLayer (Layer* layer, bool exclusive);

    virtual void deselectLayers (Layer* layer, bool allOthers);

    /** The first selected layer, bottom first, each layer before its sub-layers; null when none. */
    virtual Layer* getSelectedLayer();

    /** Index of the selected layer's top-level layer; 0 when nothing is selected. */
    virtual int getSelectedLayerIndex();

    virtual juce::Array<Layer*> getSelectedLayers();
    virtual Layer* getBackgroundLayer();
    virtual void moveBackgroundLayerToBottom();
    virtual bool hasVisibleLayerAbove (Layer* layer);
    virtual void invalidateAllLayers();

    /** The refresh cascade: invalidates the layer's top-level layer and every layer above it that depends
        on the layers below; with notify, starts a render of the whole picture.
    */
    virtual void invalidateFromLayer (Layer* layer, bool notify);

    /** Invalidates the dependent layers above; answers whether any layer above must render again. */
    virtual bool updateLayersAbove (Layer* layer, bool notify);

    /** Asks the owner to start a render of the region (null: the whole picture). */
    virtual void notifyLayersChanged (const SxRect* region);

    virtual void setPendingRenderRequest (const LayerRenderRequest& request);

    /** Renders the stack (region null: the whole picture) into one image. With takeResult the caller owns
        the result; otherwise it stays owned by the layer that made it. Null for an empty stack, or when the
        rendering thread was asked to stop.
    */
    virtual SxImageRgbaBytes* renderLayers (const SxRect* region, bool flag, bool takeResult);

    //==============================================================================
    void addLayer (Layer* layer);
    void insertLayerAfter (Layer* layer, int index);
    void insertLayerBefore (Layer* layer, Layer* other);

    /** Removes the layer; with deleteLayer false it is erased and the layers invalidated, not deleted. */
    void removeLayer (Layer* layer, bool deleteLayer = true);

    void detachLayer (Layer* layer);
    void replaceFirstLayer (Layer* layer, bool deleteOld);
    Layer* getFirstLayer();
    void removeAllLayers (bool includeBaseLayer, bool deleteLayers);
    bool randomizeSelectedLayer();

    /** True while renderLayers runs on any thread. */
    bool isRendering() const noexcept               { return rendersInProgress.load() > 0; }

    /** True while renderLayers runs, or while the application component that owns this stack has a render
        under way (a preview render's thread, a full-size render, or their completion). Nothing may change
        the stack or a layer meanwhile.
    */
    bool isRenderInProgress() const;

    //==============================================================================
    // Persistence

    void saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags);
    void loadFromPropertySet (SxPropertySet& set, LayerCallback* callback, PropertySetFlags* flags, bool notify);
    Layer* loadSubLayer (SxPropertySet& set, const juce::String& keySuffix, Layer* parentLayer, PropertySetFlags* flags);
    void saveSelectedLayersToPropertySet (SxPropertySet& set, bool presetOption = false);
    bool addLayersFromPropertySet (SxPropertySet& set, LayerCallback* callback, bool notify);

    //==============================================================================
    /** Owned copy of a request that the next renderLayers uses instead of building one. */
    LayerRenderRequest* pendingRequest = nullptr;

    /** Set by the application while it renders the stack at full size for saving. */
    bool fullSize = false;

    /** The stack, bottom first; owned. */
    juce::Array<Layer*> layers;

    /** The owner; set by the owner after construction. */
    LayerManagerCallback* callback = nullptr;

protected:
    std::atomic<int> rendersInProgress { 0 };

    /** Structural changes (insert, remove, reorder, load) run on the message thread and never while a
        render is in progress (isRenderInProgress); debug builds check both.
    */
    void assertStructuralChangeAllowed() const;

private:
    /** Creates a layer of the class stored under "ClassName" + index, connected to this stack and the
        callback; null for a class that is not registered.
    */
    Layer* createStoredLayer (SxPropertySet& set, const juce::String& index, LayerCallback* layerCallback);

    /** Loads the sub-layers stored for index into the layer; the one at selectedSubLayer, or null. */
    Layer* loadStoredSubLayers (SxPropertySet& set, const juce::String& index, Layer* layer,
                                PropertySetFlags* flags, int selectedSubLayer);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayerManager)
};
