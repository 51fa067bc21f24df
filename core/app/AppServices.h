#pragma once

#include "core/canvas/SxGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AppDocumentView;
class LayerManager;
class SxImageRgbaBytes;
class SxPropertySet;
class SxTool;

//==============================================================================
/**
    What core, toolkit and text-art code asks of the application: the operations of the application component
    they call, and nothing else. The application component implements them (the framework's defaults and the
    product's overrides answer); code below the framework reaches the application only through this, so it
    needs neither the framework's headers nor its library. Message thread, except where an operation says
    otherwise.
*/
class AppServices
{
public:
    //==============================================================================
    // Overlays

    /** The component that overlays, slide-ins and drop-in dialogs are added to (the window content). */
    virtual juce::Component& getOverlayHost() = 0;

    /** Shows a modal overlay, disabling the window's controls, or hides one again. */
    virtual void showModalOverlay (juce::Component* component, bool alertSound) = 0;
    virtual void hideModalOverlay (juce::Component* component) = 0;

    /** Whether the alert sound may play now (set while an overlay that asked for it is up). */
    virtual bool isAlertSoundAllowed() = 0;

    /** The right-hand column that hosts slide-in panels and lists, and the tab pages; null before the window
        content is built.
    */
    virtual juce::Component* getEffectControlColumn() = 0;
    virtual juce::Component* getTabPagesHost() = 0;

    /** The canvas; null before it exists. */
    virtual AppDocumentView* getDocumentView() = 0;

    //==============================================================================
    // Controls, tooltips, settings

    /** A control of the window changed (or was clicked). */
    virtual void controlChanged (juce::Component* sender) = 0;

    virtual void updateTooltipWindow() = 0;
    virtual void closeTooltipWindow() = 0;

    /** The main settings file; null before the application's set-up. */
    virtual juce::PropertiesFile* getAppSettings() = 0;

    /** Saves next to the picture (true) or in the last save folder (false). */
    virtual void setUseImageLocation (bool shouldUseImageLocation) = 0;

    /** True once quitting was asked for. */
    virtual bool isQuitRequested() = 0;

    //==============================================================================
    // Tools

    /** Makes the tool current (null: none). */
    virtual void setCurrentTool (SxTool* tool) = 0;
    virtual SxTool* getCurrentTool() = 0;

    /** The tool made current when nothing else is, the pan tool, and the application's own tools in
        tool-row order.
    */
    virtual SxTool* getDefaultTool() = 0;
    virtual SxTool* getPanTool() = 0;
    virtual juce::Array<SxTool*> getAppTools() = 0;

    /** The tool is about to be deleted: when it is the current tool (of the application or the canvas),
        neither keeps one, without deactivating it.
    */
    virtual void forgetDeletedTool (SxTool* tool) = 0;

    /** True when tools are shown in a tool panel. */
    virtual bool hasToolPanel() = 0;

    //==============================================================================
    // Pictures and rendering

    /** The working picture (the source of the render), and the last rendered one; null without them. */
    virtual SxImageRgbaBytes* getSourceImage() = 0;
    virtual SxImageRgbaBytes* getRenderedPicture() = 0;

    /** The layer stack the application renders, and whether a preview render runs now. */
    virtual LayerManager* getLayerManager() = 0;
    virtual bool isRendering() = 0;

    /** Renders a region (null: the whole picture) on the calling thread and updates the canvas. */
    virtual void renderRegionNow (const SxRect* region, bool flag) = 0;

    //==============================================================================
    // Names, content and stored settings

    /** The application's name, its content archive's name, and its folder under application support. */
    virtual juce::String getAppName() = 0;
    virtual juce::String getResourceArchiveName() = 0;
    virtual juce::String getDataFolderName() = 0;

    /** A stream on the content archive owned by the caller, or null to have the bundled resource opened. */
    virtual std::unique_ptr<juce::InputStream> createResourceArchiveStream() = 0;

    /** Brings a property set loaded from an older version up to date. */
    virtual void upgradeLoadedPropertySet (SxPropertySet& set) = 0;

    /** Whether a loaded layer stack is rendered at once, and how many layers a stack may hold. */
    virtual bool getRenderFlagAfterLoad() = 0;
    virtual int getMaxLayerCount() = 0;

    /** Writes the stock presets again. */
    virtual void restoreStockPresets() = 0;

protected:
    ~AppServices() = default;
};

//==============================================================================
/** The application's services, or null before the application component exists (and in tests and tools that
    run without a window). Any thread may read it; callers fetch it each time and do not keep it.
*/
AppServices* getAppServices() noexcept;

/** Called by the application component when it is made (with itself) and destroyed (with null). */
void setAppServices (AppServices* services) noexcept;

/** The end of a modal overlay, as hideModalOverlay takes it: the component (null: none) leaves its modal state
    when it has one. True when no modal component is left, so the window's controls and the alert sound may
    come back. Message thread.
*/
bool endOverlayModalState (juce::Component* component);
