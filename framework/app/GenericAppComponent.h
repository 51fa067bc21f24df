#pragma once

#include "core/app/GlobalAppComponent.h"
#include "core/canvas/SxGeometry.h"
#include "core/layers/LayerCallback.h"
#include "core/layers/LayerManagerCallback.h"
#include "framework/juce-additions/ComponentHooks.h"
#include "toolkit/base/SxCallbacks.h"
#include "toolkit/dialogs/ColorHistoryAddon.h"

#include <juce_data_structures/juce_data_structures.h>

class GenericAppDocument;
class LayerManager;
class SxImageRgbaBytes;
class SxMainTabController;
class SxPropertySet;
class SxTool;

//==============================================================================
/**
    The main application component: the content of the main window, the owner of the document, the layer
    stack, the settings files, the tools and the panels, and the callback the rest of the program talks to.
    Message thread.

    Its constructor makes it what getGlobalAppComponent() returns; its destructor withdraws it. Core and
    toolkit code reach it only through its virtual operations and plain fields, so they need this declaration
    but no link to the framework. Products override the virtual operations; the defaults here are the
    framework's. Operations whose behaviour comes with later parts of the framework are empty for now.
*/
class GenericAppComponent : public WithComponentHooks<juce::Component>,
                            public LayerManagerCallback,
                            public LayerCallback,
                            public juce::Button::Listener,
                            public SegmentControllerCallback,
                            public SxControlChangedCallback,
                            public SxModelInputCallback,
                            public ColorHistoryAddon
{
public:
    GenericAppComponent();
    ~GenericAppComponent() override;

    //==============================================================================
    // Identity

    /** The application's name: names its folder under the user's application support folder (raw image
        files, settings) and the window. "Lumenfold" in the framework.
    */
    virtual juce::String getAppName()                       { return "Lumenfold"; }

    /** The folder under application support that holds the preset folders; getAppName() by default. */
    virtual juce::String getDataFolderName()                { return getAppName(); }

    /** The content archive's resource name, without extension; getAppName() by default. */
    virtual juce::String getResourceArchiveName()           { return getAppName(); }

    /** A stream on the content archive for the caller, or null to open the bundled resource. */
    virtual std::unique_ptr<juce::InputStream> createResourceArchiveStream()    { return nullptr; }

    /** Host kinds: 0 standalone, 8 Photos; 1 asks for any plug-in host (1, 2, 3, 4, 8, 9, 10, 11), 7 for 5, 6
        and 7; any other kind compares with hostKind.
    */
    virtual bool isHost (int kind);

    //==============================================================================
    // Set-up

    /** The first set-up, right after construction: opens the settings files (reads "useImageLocation",
        writes "lastVersionNumber"), creates the document and loads the colour history.
    */
    virtual void setupAndDetectHost();

    /** Builds the window content. */
    virtual void buildInterface()                           {}

    /** The main settings file: <application support>/<getAppName()>/<getAppName()>.plist. */
    juce::File getSettingsFile();

    //==============================================================================
    // Rendering and the layer stack

    void startRender (bool showBusyOverlay, const SxRect* region) override;
    void requestRender (bool showBusyOverlay, const SxRect* region) override;
    float getRenderScale() override;
    void layerSelectionChanged() override                   {}

    /** startRender (true, null). */
    virtual void renderNow()                                { startRender (true, nullptr); }

    /** True while a preview render runs. */
    virtual bool isRendering()                              { return false; }

    /** Renders a region (null: the whole picture) on the calling thread and updates the document; skipped
        while a render thread runs. The flag reaches the render request's pass-through flag.
        A subclass overriding this adds `using GenericAppComponent::renderRegionNow;` to keep the overload.
    */
    virtual void renderRegionNow (const SxRect* region, bool flag);
    void renderRegionNow (SxRect region, bool flag)         { renderRegionNow (&region, flag); }

    /** Called by the stack loader before it reads a stack in XML form; products convert old documents. */
    virtual void upgradeLoadedPropertySet (SxPropertySet& set)  { (void) set; }

    /** Passed as showBusyOverlay to startRender after the single-layer undo path. */
    virtual bool getRenderFlagAfterLoad()                   { return true; }

    /** The most user layers a picture may hold; -1 for no limit. */
    virtual int getMaxLayerCount()                          { return 10; }

    SxImageRgbaBytes* getSourceImage() override             { return workingImage; }
    SxImageRgbaBytes* getOriginalImage() override           { return originalImage; }
    void repaintCanvas() override;
    void addUndoState() override                            {}

    //==============================================================================
    // Tools

    /** The tool made current when none is chosen: the pan tool. */
    virtual SxTool* getDefaultTool()                        { return panTool; }

    /** Makes the tool the document's active tool (null: none). Stores the two current-tool pointers; the
        tools' activation comes with the tool framework.
    */
    void setCurrentTool (SxTool* tool) override;

    /** The tool row and its tool tab controller exist. */
    virtual bool hasToolPanel()                             { return false; }

    //==============================================================================
    // Modal overlays and controls

    /** Puts an already added and placed component into modal state (no focus taken, no callback, not
        deleted by JUCE), stores alertSound in alertSoundAllowed and disables the controls.
    */
    virtual void showModalOverlay (juce::Component* component, bool alertSound);

    /** Ends the component's modal state (when given). While another modal component is up: clears
        alertSoundAllowed and stops there; otherwise sets it and enables the controls.
    */
    virtual void hideModalOverlay (juce::Component* component);

    /** Enables the controls: only once a picture is open and no panel dialog is open. */
    virtual void enableControls();
    virtual void disableControls();

    //==============================================================================
    // Changes and commands

    /** The one change handler of the window's controls, dispatching by component name. */
    void controlChanged (juce::Component* sender) override  { (void) sender; }

    /** Forwards to controlChanged. */
    void buttonClicked (juce::Button* button) override      { controlChanged (button); }

    virtual void restoreStockPresets()                      {}
    virtual void showPreferences()                          {}

    /** Creates the tooltip window when "showToolTips" (default true) is on and none exists. */
    virtual void updateTooltipWindow();
    virtual void closeTooltipWindow();

    /** Sets quitRequested; standalone it deletes "origBeforeEdit.tmp" and answers true (quit now). */
    virtual bool confirmQuit();

    /** Asks the application for systemRequestedQuit, as the window's close button does. */
    virtual void requestQuit();

    //==============================================================================
    void paint (juce::Graphics&) override;

    //==============================================================================
    // Fields other parts of the program read and write

    /** The main settings (created by setupAndDetectHost; XML, saved 3000 ms after a change and before
        quitting). userSettings is the same pointer under its other name.
    */
    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<juce::PropertiesFile>& userSettings = settings;

    /** Holds only "startupLayerSettings". */
    std::unique_ptr<juce::PropertiesFile> defaultLayerSettings;

    /** The canvas: an owned child, created by setupAndDetectHost. */
    GenericAppDocument* document = nullptr;

    /** The layer stack; owned; created with the layer stack itself. */
    LayerManager* layerManager = nullptr;

    /** The last rendered picture, null before the first render. */
    SxImageRgbaBytes* renderedImage = nullptr;

    /** The opened photo and the working picture the layers render against; null before a picture opens. */
    SxImageRgbaBytes* originalImage = nullptr;
    SxImageRgbaBytes* workingImage = nullptr;

    /** The right-hand column (component ID "effectControlComponent") and the tab pages, hosts of slide-in
        panels and image lists; null until the window content is built.
    */
    juce::Component* effectControlComponent = nullptr;
    SxMainTabController* mainTabController = nullptr;

    /** The current tool, the pan tool and the tools the component owns, in tool-row order. */
    SxTool* currentTool = nullptr;
    SxTool* panTool = nullptr;
    juce::Array<SxTool*> tools;

    /** Read by the main look's playAlertSound; written by showModalOverlay and hideModalOverlay. */
    bool alertSoundAllowed = false;

    /** Set at every quit request, never cleared; open bubbles stay alone while it is set. */
    bool quitRequested = false;
    bool& isQuitting = quitRequested;

    /** The cached "useImageLocation" setting. */
    bool useImageLocation = true;

    bool controlsEnabled = false;
    bool panelDialogOpen = false;

    /** 0 standalone; see isHost. */
    int hostKind = 0;

    /** "lastVersionNumber" as found at start, and this version (0x10000). */
    int storedVersion = 0;
    int currentVersion = 0x10000;

private:
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericAppComponent)
};
