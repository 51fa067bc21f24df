#pragma once

#include "core/canvas/SxPlacement.h"
#include "core/layers/LayerRenderRequest.h"
#include "toolkit/base/SxCallbacks.h"

#include <juce_gui_basics/juce_gui_basics.h>

class AppDocumentView;
class LayerCallback;
class LayerItem;
class LayerManager;
class LayerParameter;
class SxImageRgbaBytes;
class SxMainTabComponent;
class SxPropertySet;
class SxTool;

//==============================================================================
/**
    The base class of every layer of the picture: a model (its settings, saved into an SxPropertySet), a
    renderer (its output image from the stack below, for a LayerRenderRequest) and the controller of its
    own pages, canvas tools and row in the layers panel. Every control notification of its pages ends in
    controlChanged.

    Threads: everything that changes a layer (settings, selection, sub-layers, controls, tools) runs on the
    message thread. getRenderedImage, render, composite, the buffer operations and
    getSourceWithBeforeEffects run on the thread that renders the stack. The layer takes no lock.

    Ownership: a layer owns its output, second-pass, source and cache images, its sub-layers, its tools and
    its parameter objects. It does not own its callback, its manager or its parent.

    Layer classes that are saved by class name must be declared at global namespace scope with exactly
    their saved name: the stack derives the name from the type information.

    The virtual operations are declared in the order the layer classes of the program expect them.
*/
class Layer : public GenericImageListCallback,
              public SegmentControllerCallback,
              public juce::Button::Listener,
              public SxControlChangedCallback,
              public juce::Slider::Listener,
              public juce::MultiTimer,
              public SxMainTabComponentCallback,
              public SxComboBoxCallback
{
public:
    Layer();
    ~Layer() override;

    //==============================================================================
    void imageListItemChosen (GenericImageList* list, int index) override;

    /** Deletes every tool. When one is the application's current tool, the application's current tool
        and the document's tool are cleared first (without deactivating it).
    */
    virtual void deleteAllTools();

    /** A new default instance of the same class: the prototype factory. Layer classes override it. */
    virtual Layer* clone();

    /** Takes over another layer's settings, sub-layers, stack and owner; null or this does nothing. */
    virtual void copySettingsFrom (Layer* other);

    /** A new row for the layers panel, owned by the caller: the installed row factory's row for this layer
        (see LayerRowFactory.h), or null when none is installed.
    */
    virtual LayerItem* createLayerItem();

    virtual bool supportsCompositeModes();

    /** The sub-layers, then the parameter objects drop their controls; the application's current tool is
        cleared when it is one of this layer's and the application has a tool panel; then the pages are
        deleted (each with its controls) and panels emptied. Safe to call on a layer without pages.
    */
    virtual void destroyControls();

    virtual void aboutToShowControls();
    virtual bool hasOpacityControl();
    virtual bool hasBlendModeControl();
    virtual void resetToDefaults();
    virtual void reservedHook13();
    virtual void randomize();
    virtual void randomizeSpecial();

    /** "Layer" in the base class. */
    virtual juce::String getDisplayName();

    /** The folder under "EffectPresets" that holds this layer's presets: getDisplayName(). */
    virtual juce::String getPresetFolderName();

    /** The user's name, or getDisplayName() when it is empty. */
    virtual juce::String getName();

    //==============================================================================
    // Tools

    /** Appends the tool (the layer owns it); with selectFirst the first tool becomes current. */
    virtual void addTool (SxTool* tool, bool selectFirst);

    /** Removes every occurrence (without deleting it); the first remaining tool becomes current. */
    virtual void removeTool (SxTool* tool);

    virtual SxTool* getCurrentTool();
    virtual bool hasTools();
    virtual void reservedHook23();

    /** Lets every parameter object create its tools. Answers a new options component for the tool strip
        of an application without a tool panel (the strip owns it and deletes it when the next layer's
        controls show), or null.
    */
    virtual juce::Component* createTools();

    virtual bool acceptsTool (SxTool* tool);

    /** An active tool is only recorded; otherwise the application makes it current and it is recorded. */
    virtual void selectTool (SxTool* tool);

    virtual void reservedHook27();

    //==============================================================================
    // Parameter objects (owned)

    virtual void addParameter (LayerParameter* parameter);
    virtual void removeParameter (LayerParameter* parameter);

    //==============================================================================
    // Controls

    /** Deletes the tools it drops (they are owned), then createPanels. */
    virtual void buildControls();

    virtual void controlsShown();
    virtual bool panelsScrollVertically();

    /** Makes the layer's pages: max (1, getPanelCount()) empty pages named "0", "1", ... at (0, 0, 256, 1000),
        scrolling as panelsScrollVertically says; the first visible, the others hidden. Layer classes call
        this, then fill the pages. The layer owns them until destroyControls.
    */
    virtual void createPanels();

    virtual int getPanelCount();

    /** Every control notification ends here; the base passes the sender to every parameter object. */
    void controlChanged (juce::Component* sender) override;

    void buttonClicked (juce::Button* button) override;

    /** Every layer timer is one-shot: the base stops the id. */
    void timerCallback (int timerID) override;

    void segmentSelected (int index, juce::Component* sender) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxValueChanged (juce::ComboBox* box) override;

    /** Refreshes every control of the pages from the model (no change reports), then the parameter
        objects' controls.
    */
    virtual void updateControls();

    /** Asks the owner for an undo snapshot. */
    virtual void addUndoState();

    virtual juce::Array<SxMainTabComponent*> getPanels();

    /** The application's default (pan) tool; null without an application. */
    virtual SxTool* getPrimaryTool();

    /** True when the layer's preset folder holds more than one (non-hidden) file. */
    virtual bool hasPresets();

    virtual void installStockPresets();

    //==============================================================================
    // Settings

    /** Writes "layerName", "subLayersShown", "layerOpacity", "visible" and "compositeMode", after the
        parameter objects' own keys. Layer classes write their keys and call this.
    */
    virtual void saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags);

    /** Reads what saveToPropertySet writes; missing keys give the defaults. */
    virtual void loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags);

    virtual void loadFromTextPreset (const juce::StringArray& lines);

    //==============================================================================
    // Working picture

    /** The application gave the stack a new working picture: drops every cache and the output. */
    virtual void workingImageChanged (SxImageRgbaBytes* image, bool remap);

    /** Drops the caches, the source copy and the output, here and in the sub-layers. */
    virtual void releaseRenderCache();

    virtual SxImageRgbaBytes* prepareHiResSourceImage (SxImageRgbaBytes* image);
    virtual void reservedHook55();
    virtual void remapToImage (SxImageRgbaBytes* from, SxImageRgbaBytes* to);
    virtual void remapBackFromImage (SxImageRgbaBytes* from, SxImageRgbaBytes* to);

    //==============================================================================
    // Change reports and state

    /** Reports a change of the layer's settings; region null means the whole picture. A sub-layer passes
        it to its parent; a top-level layer has its stack invalidate and re-render.
    */
    virtual void layerChanged (const SxRect* region);

    virtual bool isBackgroundLayer();
    virtual bool isSelected();
    virtual void setSelected (bool shouldBeSelected);
    virtual int getInitialPanelIndex();
    virtual int getDefaultPanelIndex();
    virtual bool isVisible();
    virtual void setVisible (bool shouldBeVisible);
    virtual bool needsRender();

    /** Sets dirty; true also drops the BEFORE cache here and marks every ancestor dirty. Passed on to the
        BEFORE sub-layers.
    */
    virtual void invalidate (bool shouldBeDirty);

    //==============================================================================
    // Rendering (render thread)

    /** Drops the BEFORE cache, prepares the parameter objects and makes sure the output buffer exists.
        Layer classes call this first and then draw.
    */
    virtual void render (LayerRenderRequest& request);

    /** Copies the stack below into output inside the request's region, then blends layerImage over it by
        compositeMode. Nothing outside the region changes. Opacity is not applied here.
    */
    virtual void composite (LayerRenderRequest& request, SxImageRgbaBytes* layerImage, SxImageRgbaBytes* output);

    /** The cached output while it is clean and of the request's size; otherwise renders first. Null when
        the request carries no current image.
    */
    virtual SxImageRgbaBytes* getRenderedImage (LayerRenderRequest& request);

    /** Keeps outputImage when it has the size of the request's current image, else makes a cleared one. */
    virtual void ensureOutputBuffer (LayerRenderRequest& request);

    virtual void releaseOutputBuffer();
    virtual bool isAlwaysVisible();
    virtual bool needsSecondPass();
    virtual SxImageRgbaBytes* renderSecondPass (LayerRenderRequest& request);
    virtual void releaseSecondPassBuffer();

    /** Called by the document's paint on the one selected layer, to draw over the canvas. */
    virtual void reservedHook77 (juce::Graphics& g, AppDocumentView* document,
                                 const SxRect& displayArea, const SxRect& view);

    virtual bool keyPressed (const juce::KeyPress& key);
    virtual bool keyStateChanged (bool isKeyDown);
    virtual void penGestureCommand();

    /** The scale of the last render request. */
    virtual float getRenderScale();

    /** Has the application render the region now (on this thread); nothing without an application. */
    virtual void renderRegionNow (SxRect region, bool flag);

    /** The same for a region pointer; null renders the whole image (renderWholeImageNow). */
    void renderRegionNow (const SxRect* region, bool flag);

    /** renderRegionNow for the whole output image, or for the callback's working picture without one. */
    virtual void renderWholeImageNow (bool flag);

    virtual void ensureSourceBuffer (LayerRenderRequest& request);
    virtual void reservedHook85();

    //==============================================================================
    // Sub-layers

    virtual bool acceptsBeforeEffects();
    virtual bool acceptsAfterEffects();

    /** 0: a BEFORE effect (applied to the source before the layer's own work); 1: an AFTER effect. */
    virtual int getEffectPlacement();

    virtual bool reservedFlag89();
    virtual bool canHaveSubLayers();

    /** The request's base image. */
    virtual SxImageRgbaBytes* getSourceImage (LayerRenderRequest& request);

    /** The source with the visible BEFORE sub-layers applied, cached per source image. */
    virtual SxImageRgbaBytes* getSourceWithBeforeEffects (LayerRenderRequest& request);

    virtual void addSubLayer (Layer* subLayer);

    /** Inserts a sub-layer (owned from now on) so that BEFORE effects stay ahead of AFTER effects. Null,
        this layer and its ancestors are refused.
    */
    virtual void insertSubLayer (Layer* subLayer, int index);

    /** Takes the sub-layer out (without deleting it) and disconnects it. */
    virtual void removeSubLayer (Layer* subLayer);

    virtual void beginImageSwitch (SxImageRgbaBytes* from, SxImageRgbaBytes* to);
    virtual void endImageSwitch (SxImageRgbaBytes* from, SxImageRgbaBytes* to);
    virtual void forwardToSubLayers (void* a, void* b, void* c);
    virtual void applyBeforeEffects (LayerRenderRequest& request, SxImageRgbaBytes* image);
    virtual void applyAfterEffects (LayerRenderRequest& request, SxImageRgbaBytes* image);

    //==============================================================================
    /** The flag answered by hasBlendModeControl, under the name the layer row uses. */
    bool hasSourceImageButton()                     { return hasBlendModeControl(); }

    /** Store the pointer here and, recursively, in every sub-layer. */
    void setLayerManager (LayerManager* manager);
    void setLayerCallback (LayerCallback* callback);

    /** Whether a sub-layer like the prototype could be added: false for null. */
    bool canAcceptSubLayer (Layer* prototype);

    /** A layer class from a class name, through the prototype registries; null when none matches. */
    static Layer* createFromClassName (const juce::String& className);

    //==============================================================================
    // Fields

    /** Blend mode number, saved as "compositeMode". */
    int compositeMode = 0;

    /** Saved as "layerOpacity"; layer classes that honour it apply it in their own render. */
    float opacity = 1.0f;

    /** What hasOpacityControl and hasBlendModeControl answer in the base class: whether the layer's row
        shows an opacity slider and a blend-mode combo box.
    */
    bool opacityControlShown = false;
    bool blendModeControlShown = false;

    /** The user's name for the layer, saved as "layerName". */
    juce::String name;

    SxTool* currentTool = nullptr;
    juce::Array<SxTool*> tools;
    juce::Array<LayerParameter*> parameters;
    juce::Array<SxMainTabComponent*> panels;

    /** -1 means getDefaultPanelIndex. */
    int initialPanelIndex = -1;

    SxImageRgbaBytes* outputImage = nullptr;
    SxImageRgbaBytes* secondPassImage = nullptr;
    SxImageRgbaBytes* sourceImage = nullptr;

    SxPlacement placement;

    LayerCallback* layerCallback = nullptr;
    LayerManager* layerManager = nullptr;

    LayerRenderRequest lastRequest;

    /** The source with the BEFORE sub-layers applied, and the source it was made from (the cache key,
        compared by pointer, not owned).
    */
    SxImageRgbaBytes* beforeEffectsImage = nullptr;
    SxImageRgbaBytes* beforeEffectsSource = nullptr;

    bool imageSwitchActive = false;
    bool selected = false;
    bool visible = true;
    bool dirty = true;
    bool dependsOnLayersBelow = true;
    bool inLayerPresets = true;
    bool subLayersShown = true;

    /** Owned: BEFORE effects first, then AFTER effects. */
    juce::Array<Layer*> subLayers;

    /** The layer this sub-layer belongs to; null for a layer of the stack. */
    Layer* parent = nullptr;

protected:
    /** Deletes an image this layer owns and clears the pointer. */
    static void deleteImage (SxImageRgbaBytes*& image);

    /** Drops the BEFORE-effects cache and its key. */
    void dropBeforeEffectsCache();

    /** Makes sure the buffer exists, has the size of the request's current image and, when new, is clear. */
    static void ensureBufferForRequest (SxImageRgbaBytes*& buffer, const LayerRenderRequest& request);

private:
    bool isAncestorOrSelf (const Layer* other) const;
    void deleteAllSubLayers();

    /** Deletes the pages (each with its controls) and empties panels. */
    void deletePanels();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Layer)
};
