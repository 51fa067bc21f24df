#pragma once

#include "core/app/AppServices.h"
#include "core/app/GlobalAppComponent.h"
#include "core/canvas/SxGeometry.h"
#include "core/image/SxSmartRef.h"
#include "core/layers/LayerCallback.h"
#include "core/layers/LayerManagerCallback.h"
#include "framework/app/AppCategory.h"
#include "framework/app/GlobalAppComponent.h"
#include "framework/app/HostImageRows.h"
#include "panels/layers/LayerControllerDelegate.h"
#include "panels/presets/PresetManagerCallback.h"
#include "framework/app/SxAdvertisementCallback.h"
#include "framework/juce-additions/ComponentHooks.h"
#include "framework/juce-additions/RestartableMultiTimer.h"
#include "framework/undo/SxUndo.h"
#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/base/EaseComponentAnimatorLinkedBottomToTopComponent.h"
#include "toolkit/base/SxCallbacks.h"
#include "toolkit/dialogs/ColorHistoryAddon.h"
#include "toolkit/dialogs/SxNamingDialogCallback.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <vector>

class CropController;
class GenericAppComponentStretchableLayoutResizerBar;
class GenericAppDocument;
class HostProcessInfo;
class Layer;
class LayerController;
class LayerManager;
class PictureDecoders;
class PresetManager;
class PresetPreviewRenderer;
class PrinterDirectory;
class SxActivityContainer;
struct AtomicWriteFault;
class SxColorComponent;
class SxCallOutBox;
class SxAdvertisementClass;
class SxGlobalRandomizeHintGlow;
class SxComponent;
class SxLabel;
class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxMainLookAndFeel;
class SxMainTabController;
class SxPluginAlertComponent;
class SxPopoverComboBox;
class SxPropertySet;
class SxTabSegmentController;
class SxTool;

//==============================================================================
/**
    The main application component: the content of the main window, the owner of the document, the layer
    stack, the settings files, the tools and the panels, and the callback the rest of the program talks to.
    Message thread.

    Its constructor makes it what getGlobalAppComponent() (and getAppServices()) returns; its destructor
    withdraws it. Core, toolkit and text-art code reach it only through AppServices (core/app/AppServices.h),
    which it implements, so they need neither this declaration nor a link to the framework. Products
    override the virtual operations; the answers here are the framework's defaults. Operations whose
    behaviour comes with later parts of the framework are empty, or give their neutral answer, for now.

    An operation that is also an operation of one of the interfaces below is the same virtual function, so
    overriding it here serves both. Two names meet the colour history's: the project operations
    loadFromPropertySet and saveToPropertySet hide ColorHistoryAddon's, which callers reach qualified.
*/
class GenericAppComponent : public WithComponentHooks<juce::Component>,
                            public juce::SettableTooltipClient,
                            public LayerManagerCallback,
                            public LayerCallback,
                            public PresetManagerCallback,
                            public RestartableMultiTimer,
                            public juce::Button::Listener,
                            public juce::FileDragAndDropTarget,
                            public juce::MenuBarModel,       // JUCE's menu-bar model is also the command-manager listener
                            public juce::ApplicationCommandTarget,
                            public SegmentControllerCallback,
                            public SxNamingDialogCallback,
                            public SxControlChangedCallback,
                            public SxModelInputCallback,
                            public juce::ComponentListener,
                            public LayerControllerDelegate,
                            public ColorHistoryAddon,
                            public SxAdvertisementCallback,
                            public AppServices
{
public:
    GenericAppComponent();
    ~GenericAppComponent() override;

    //==============================================================================
    // The operation table, in the framework's order.

    /** Stops and deletes a running preset-preview thread (none runs yet). */
    virtual void prepareForShutdown()                       {}
    virtual juce::String getShareHashtag()                  { return {}; }

    /** A stored version below this refreshes the stock presets; -1 never. */
    virtual int getPresetRefreshVersion()                   { return -1; }

    /** A stored version below this empties the application's folder at start; -1 never. */
    virtual int getDataResetVersion()                       { return -1; }
    virtual bool hasFullHeightSidePanel()                   { return false; }

    /** The content archive's resource name, without extension; getAppName() by default. */
    virtual juce::String getResourceArchiveName() override  { return getAppName(); }

    /** A stream on the content archive for the caller, or null to open the bundled resource. */
    virtual std::unique_ptr<juce::InputStream> createResourceArchiveStream() override { return nullptr; }

    /** The content archive's stock preset entries; none in the framework. */
    virtual juce::StringArray getBundledPresetEntries()     { return {}; }

    /** A property set read from an XML preset file; null when the file is missing or does not parse. */
    virtual std::unique_ptr<SxPropertySet> propertySetFromXmlString (const juce::String& path);

    /** The lines of the file at path when it is no XML; empty for XML or a file that cannot be read. */
    virtual juce::StringArray getPlainTextLines (const juce::String& path);

    /** A preset picked in the browser (GenericAppComponentPresets.cpp): dropped while a render runs or no
        picture is open; otherwise remembered and loaded by timer 300 behind "Loading Preset".
    */
    void presetChosen (const juce::String& path) override;

    /** The preview renderer stops and starts again 1000 ms later. */
    void presetDeleted (const juce::String& path) override;
    virtual void presetLayersLoaded()                       {}

    /** Called by the stack loader before it reads a stack in XML form; products convert old documents. */
    virtual void upgradeLoadedPropertySet (SxPropertySet& set) override { (void) set; }
    virtual bool compressesPresetFiles()                    { return false; }
    virtual bool usesIntegerThumbnailFit()                  { return false; }
    void effectChosen (int index) override;

    /** The selected layer (the current effect) randomized, then an undo state. */
    void randomize() override;
    virtual int getRandomEffectIndex()                      { return 0; }

    /** Layer mode: loadRandomPresetFile; single-effect mode: a random effect of the current category,
        randomized and rendered, with an undo state. Reached only from the automatic apply mode.
    */
    virtual void randomizePreset();

    /** A uniformly random stock preset of the content archive (a random entry of getBundledPresetEntries,
        then a random item of it whose name holds ".pre"), loaded as a chosen preset replaces the stack.
    */
    virtual void loadRandomPresetFile();
    virtual bool keepsRandomizeButtonWithLayers()           { return false; }
    virtual bool showsRandomizeHintGlow()                   { return false; }

    /** Empty text: the randomize button is an image button. */
    virtual juce::String getRandomizeButtonText()           { return {}; }

    /** Empty text: no special randomize button. */
    virtual juce::String getRandomizeSpecialButtonText()    { return {}; }
    virtual void randomizeSpecial()                         {}
    virtual bool hasNewRecipeButton()                       { return false; }
    virtual void newRecipe()                                {}
    /** The automatic apply mode (autoApplyMode): opens currentImageFile, in single-effect mode applies a
        random preset, then saves or applies the result. Nothing without the mode or a picture path.
    */
    virtual void applyToStartupImage();

    /** With usesStartupLayerSettings on: the stack as XML under "startupLayerSettings" in the default layer
        settings, then the "Default Settings" alert (timer 4001 at 200 ms).
    */
    virtual void storeStartupSettings();

    /** The set-up right after construction, in this order: host detection (only with
        detectsHostFromParentProcess on and skipsHostDetection off), the main settings file ("useImageLocation",
        "lastVersionNumber" read, 65536 written), the default layer settings, the layer manager, the layer
        types, the document, the colour history, the data reset, the stock presets, the exchange paths and the
        host session check.
    */
    virtual void setupAndDetectHost();
    virtual void memoryWarningReceived()                    {}
    virtual void applicationResumed()                       {}
    virtual bool detectsHostFromParentProcess()             { return false; }
    virtual bool skipsHostDetection()                       { return false; }
    virtual bool isStrictHostRoundTrip()                    { return false; }
    virtual bool skipsExchangeFileWriteBack()               { return false; }
    /** In a plug-in session (unless isStrictHostRoundTrip): waits 500 ms for the host's plug-in, then sets
        the four exchange paths in getExchangeFolder(). (GenericAppComponentHost.cpp)
    */
    virtual void setupExchangePaths();

    /** In a plug-in session: the Lightroom test on the parent process (unless isStrictHostRoundTrip); then,
        for the exchange-file hosts, the flag file and the picture file must open for update and the
        picture's head must read (hostCategoryName, hostActionDataLength), else the process ends with status
        174 after one log line.
    */
    virtual void checkHostSession();

    /** The first step on the message loop (timer 1000): takes the keyboard focus and brings the main window
        to the front, brings a slid-out effect panel back; for an exchange-file host reads the head of its
        picture file (status 174 when it cannot be opened), outside layer mode selects the category it names,
        and starts timer 8300 (325 ms); then starts timer 8100 (10000 ms in a plug-in session, 3000 ms
        standalone).
    */
    virtual void appHasStarted();
    /** 8300 (after a running full-size render): an exchange-file host's whole picture is read
        (readHostImage; status 174 when the file cannot be used); then, unless the host replays stored
        settings, the canvas fits the picture.
    */
    virtual void reloadHostImage();

    /** Sets quitRequested. In a plug-in session shows the "Quit or Apply?" alert (once: while it is up a
        further request shows none) and answers false; standalone deletes "origBeforeEdit.tmp" from the
        application's folder and answers true (quit now).
    */
    virtual bool confirmQuit();

    /** Host kinds: 0 standalone, 8 Photos; 1 asks for any plug-in host (1, 2, 3, 4, 8, 9, 10, 11), 7 for 5, 6
        and 7; any other kind compares with hostKind.
    */
    virtual bool isHost (int kind);

    /** Registers the product's layer prototypes; the framework has none. */
    virtual void registerLayerTypes()                       {}
    virtual bool usesLayers()                               { return false; }
    virtual bool randomizesLayersAfterRandomPreset()        { return false; }
    virtual bool usesStartupLayerSettings()                 { return false; }
    virtual bool canOpenProjectFiles()                      { return false; }
    virtual bool hasNewProjectCommand()                     { return false; }

    /** Installs or refreshes the stock presets in layer mode; the framework has none. */
    virtual void installStockPresets (bool refresh)         { (void) refresh; }
    virtual bool usesCategoryPresetManager()                { return false; }
    virtual bool hasProjectsCategory()                      { return false; }
    virtual bool hasDockedPresetBar()                       { return false; }

    /** The preset browser, owned by the caller: the framework's plain browser. */
    virtual PresetManager* createPresetManager();

    /** The most user layers a picture may hold; -1 for no limit. */
    virtual int getMaxLayerCount() override                 { return 10; }
    virtual bool hasCropButton()                            { return true; }
    virtual void reservedHookA()                            {}
    virtual void aboutToSaveImage()                         {}

    /** The application's name: names its folder under the user's application support folder (raw image
        files, settings) and the window. "Lumenfold" in the framework.
    */
    virtual juce::String getAppName() override              { return "Lumenfold"; }

    /** The folder under application support that holds the preset folders; getAppName() by default. */
    virtual juce::String getDataFolderName() override       { return getAppName(); }
    virtual juce::String getCompanyName()                   { return "Corvane"; }
    virtual juce::String getBundleIdentifier()              { return "com.Corvane.LumenfoldMac"; }
    virtual juce::String reservedTextA()                    { return {}; }
    virtual juce::String reservedTextB()                    { return {}; }
    virtual bool hasRevealPresetFolderCommand()             { return false; }
    virtual void cropApplied()                              {}
    virtual bool paintsDocumentBackground()                 { return true; }

    /** Without the dot. */
    virtual juce::String getProjectFileExtension()          { return "jhp"; }

    /** The component's deferred jobs, one numbered one-shot timer each (GenericAppComponentTimers.cpp): stops
        the id, runs its job, and stops it again at the end, whether a job exists for it or not. The one exception is 3005
        while it waits for a picture, enabled controls and the end of a render: it stays armed at 100 ms.
        Unknown ids and 8100 have no job.
    */
    void timerCallback (int timerID) override;

    //==============================================================================
    // The jobs behind the timer ids. Each runs when its id fires; those left empty get their work from the
    // features that own it.

    /** 100: fixes the slid-out effect-control panel's layout beyond the right edge, fades the left arrow in. */
    virtual void effectPanelSlidOut();

    /** 101: fixes the slid-in effect-control panel's layout at the right edge. */
    virtual void effectPanelSlidIn();

    /** 300 (chosenPresetPath), when no preview or full-size render runs; a choice made during a render is
        dropped, not retried. Loads the preset file into the layer stack or the current effect.
    */
    virtual void loadChosenPreset (const juce::String& path);

    /** 301: a random effect without its defaults, every layer randomized and refreshed, a render, an undo
        state, and the preset previews 2000 ms later.
    */
    virtual void applyRandomEffect();

    /** 302: stops 300 and 302; unless a render runs, effect 0 with its defaults, an undo state, and the preset
        previews 2000 ms later.
    */
    virtual void applyFirstEffect();

    /** 304: the Photos side file goes to presetChosen (after a running full-size render), which brings the
        layers of the previous edit back. While a render holds the stack, 304 is armed again (100 ms) and
        photosSideFileWaiting is set. Nothing without a side file.
    */
    virtual void loadPhotosSideFile();

    /** Set while 304 waits for a render to end. */
    bool photosSideFileWaiting = false;

    /** 400: places the open naming dialog at the top centre of the component. */
    virtual void placeNamingDialog()                        {}

    /** 500: rebuilds the preset browser after a preset was written. */
    virtual void rebuildPresetBrowser();

    /** 601: ends the preferences dialog's modal state and deletes it once it has slid out. */
    virtual void closePreferencesDialog();

    /** 3005, only with rendersPresetPreviews on, once there is a working picture, the controls are enabled
        and no render runs (until then 3005 waits, re-armed at 100 ms): renders the preset browser's previews.
    */
    virtual void startPresetPreviewRenderer();

    /** 4001: the "Default Settings" alert saying the current layers became the start-up settings. */
    virtual void showDefaultSettingsAlert();

    /** 8200: a picture handed over by the system is fitted again once the window has its final size. */
    virtual void fitDocumentAfterHandOver();

    /** 9000: the canvas takes the keyboard focus once the window content is built. */
    virtual void focusDocument();

    /** The preset file id 300 loads: presetChosen remembers it and restarts 300. */
    juce::String chosenPresetPath;
    /** The naming dialog's name: a preset of that name, after "Replace Preset?" when a card or layer preset
        of the name exists. Names outside the dialog's own characters save nothing.
    */
    void nameEntered (const juce::String& name, SxNamingDialog* dialog) override;

    /** True from the start of a preview or full-size render until its completion. */
    virtual bool isRendering() override                     { return renderBusy; }

    /** The program's one render gate, called on the message thread by every road that changes the stack, a
        layer or the pictures. With no preview render running it returns at once; otherwise it stops the
        render, waits for its thread and runs the completion here (without the composite when discardResult
        is true: the caller replaces the pictures). On return no preview render runs.
    */
    void waitForPreviewRender (bool discardResult = false);

    /** Runs the job now, or, while a full-size render runs its modal loop, once that render has ended (in
        the order queued, on the message thread, before renderFullSize returns). Roads that would change the
        stack and can arrive during a full-size render (timers, posted messages, second launches,
        hand-overs) go through this.
    */
    void callAfterFullSizeRender (std::function<void()> job);

    /** True, except once after skipNextLoadingOverlay was set. */
    virtual bool takeShowLoadingOverlay();

    /** Passed as showBusyOverlay to startRender after the single-layer undo path. */
    virtual bool getRenderFlagAfterLoad() override          { return true; }
    virtual bool rendersPresetPreviews()                    { return false; }
    float getRenderScale() override;
    void requestRender (bool showBusyOverlay, const SxRect* region) override;
    virtual bool hasManualRenderMode()                      { return false; }

    /** startRender (true, null). */
    virtual void renderNow()                                { startRender (true, nullptr); }
    void startRender (bool showBusyOverlay, const SxRect* region) override;
    virtual void composeFinalImage();

    /** Renders a region (null: the whole picture) on the calling thread and updates the document; skipped
        while a render thread runs. The flag reaches the render request's pass-through flag.
        A subclass overriding this adds `using GenericAppComponent::renderRegionNow;` to keep the overload.
    */
    virtual void renderRegionNow (const SxRect* region, bool flag) override;
    void renderRegionNow (SxRect region, bool flag)         { renderRegionNow (&region, flag); }
    virtual void renderComplete();
    void repaintCanvas() override;
    // Opening a picture: GenericAppComponentOpen.cpp.

    /** "Get Photo...": the open panel (browseForImageFile); a chosen file is opened with flag 0. With
        useImageLocation on, a cancel stores an empty "ImagePath".
    */
    virtual void chooseAndOpenImage();

    /** False in a plug-in session or for an empty list; else true when one path ends (in any case) with a
        picture ending (JPG, PNG, JPEG, TIF, TIFF, NEF, CR2, PSD, BMP) or the project file extension.
    */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;

    /** Dismisses an open panel dialog, then opens the first path with flag 0 (after a running full-size
        render).
    */
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Makes the session a Photos session (host kind 8) and adds the "Apply to Photo" button, once. */
    virtual void enterPhotosExtensionMode();

    /** The paths the system asked the program to open (the Photos hand-over), after a running full-size
        render: a path naming the Photos extension's container starts a Photos session; in a Photos session
        the existing files are walked in order, the side file (".photosData") is remembered and ends the
        walk, any other file is opened with flag 1. Missing paths and folders are skipped silently; outside
        a Photos session nothing opens.
    */
    virtual void openFilesFromHost (const juce::StringArray& paths);
    virtual bool limitsOpenedImageSize()                    { return false; }
    virtual int getMaxImageDimension()                      { return 4096; }
    virtual juce::Rectangle<float> getHiResRenderBounds()   { return { 0.0f, 0.0f, 3199.0f, 3199.0f }; }

    /** Opens the picture file at path as the base of a fresh card; flag non-zero: handed over by the system
        (the view fits again 1.5 s later). The file is read and checked before anything changes: a file that
        cannot be opened shows the "Cannot Open Picture" alert and leaves the current picture, stack,
        settings and raw copy as they were. Stops a running preview render (its result is dropped) before
        the pictures are replaced. True when the picture was opened.
    */
    virtual bool openImage (const juce::String& path, int flag);
    virtual juce::Rectangle<float> getPreviewImageBounds()  { return { 0.0f, 0.0f, 1300.0f, 1300.0f }; }
    virtual bool usesHighQualityDownscale()                 { return false; }
    virtual bool softensWorkingImage()                      { return false; }

    /** selectEffect (0, false), then renderNow. */
    virtual void resetCurrentEffect();
    virtual bool isPluginSession()                          { return isHost (1); }
    /** In a plug-in session with a host profile: the picture's colour from the host's profile to sRGB, or
        back, with Little CMS (perceptual, the whole picture in one transform). The alpha never changes; a
        profile that cannot be used changes nothing.
    */
    virtual void convertFromHostProfile (SxImageRgbaBytes* image);
    virtual void convertToHostProfile (SxImageRgbaBytes* image);

    /** Makes originalImage the base of the card: fits it into the working size (getWorkingImageSize), builds
        the fresh stack on the new workingImage, shows it at fit zoom and renders. keepLayers is true after a
        crop (the raw copy and the hint timer stay untouched). Nothing without originalImage.
    */
    virtual void setNewImage (bool keepLayers);
    virtual void newImageSet()                              {}
    void layerSelectionChanged() override                   {}
    SxImageRgbaBytes* getOriginalImage() override           { return originalImage; }
    SxImageRgbaBytes* getSourceImage() override             { return workingImage; }
    /** Save or apply (GenericAppComponentSave.cpp). Standalone: renders at full size, asks for a file in the
        save sheet and writes the picture in the background with the opened file's resolution and camera
        data, reporting a failure in a "Save Failed" alert. In a host session: the host's write-back.
    */
    virtual void saveOrApplyImage();

    /** Renders at full size and shows the print panel; the picture is printed on a worker, fitted to the
        chosen paper, and released once the job is handed over or the panel is cancelled. A failed job shows
        the "Print Failed" alert.
    */
    virtual void printImage();

    /** After a picture or project is loaded: enables the controls, takes the keyboard focus, enables the
        preset browser and repaints the document.
    */
    virtual void imageReady();
    virtual void showImage (SxImageRgbaBytes* image);

    /** The "Rendering..." overlay: made on first use, added to the document only when show is true. */
    virtual void showActivityMessage (const juce::String& message, bool spin, bool show);
    virtual void hideActivityMessage();
    // Undo and redo (GenericAppComponentEffects.cpp). All three do nothing while there is no picture.

    /** Restores the snapshot before the current one, after the render gate; pushes nothing. */
    virtual void undo();

    /** Restores the snapshot after the current one, after the render gate; pushes nothing. */
    virtual void redo();

    /** Pushes a snapshot of the document into undoStore and counts it in "freshProjectUndoCount" (from the
        second on, "freshProject" becomes false). Layer mode: the stack in its nested form, with
        "ActiveUndoLayer" when exactly one top-level layer is selected; otherwise the first user layer's keys
        with "currentEffectName".
    */
    void addUndoState() override;

    /** Empties the undo store: a new picture starts its history. */
    virtual void resetUndoStore();

    /** Drops the preset browser's rendered previews (a new picture makes them stale). */
    virtual void clearRenderedPresetPreviews();

    /** Stops and deletes the preset-preview renderer and its running render, if any. */
    virtual void stopPresetPreviewThread();
    /** The notification overlay's check (a reminder, else the feed), once the window content exists. */
    virtual void startNotificationCheck();
    virtual bool hasOriginalButton()                        { return true; }

    /** The tool row and its tool tab controller exist. */
    virtual bool hasToolPanel() override                    { return false; }

    /** The tool made current when none is chosen: the pan tool. */
    virtual SxTool* getDefaultTool() override               { return panTool; }

    /** Creates the tooltip window when "showToolTips" (default true) is on and none exists. */
    virtual void closeTooltipWindow() override;
    virtual void updateTooltipWindow() override;

    /** The tooltip window while tooltips are on (not a child: it shows on the desktop); null otherwise. */
    juce::TooltipWindow* getTooltipWindow() const noexcept  { return tooltipWindow.get(); }

    /** A resize of the right-hand column lays its panels out again, without storing the splitter sizes. */
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    /** Only with a working picture and no panel dialog open: sets controlsEnabled and enables the named
        controls that exist among the descendants, the preset browser and the tool tab controller; then the
        menu bar updates its items. disableControls clears the flag and disables the same.
    */
    virtual void enableControls();
    virtual void disableControls();

    /** Makes the tool current (null: none) and the document's tool, deactivating the old one; nothing for
        the current tool or one the selected layer (the first user layer outside layer mode) refuses.
        (GenericAppComponentTools.cpp)
    */
    void setCurrentTool (SxTool* tool) override;

    /** true: the document shows the working picture as opened; false: the whole stack rendered now, on this
        thread (after a running preview render has finished), and shown. Stores the flag.
    */
    virtual void showRenderedOrOriginal (bool original);
    virtual bool isShowingOriginal()                        { return showingOriginal; }

    /** Forwards to controlChanged. */
    void buttonClicked (juce::Button* button) override      { controlChanged (button); }

    /** The one change handler of the window's controls, dispatching by component name
        (GenericAppComponentControls.cpp).
    */
    void controlChanged (juce::Component* sender) override;

    //==============================================================================
    // AppServices: the operations above that lower floors call are the same virtual functions; these give them
    // the fields below (GenericAppComponentTools.cpp for forgetDeletedTool).

    juce::Component& getOverlayHost() override                  { return *this; }
    bool isAlertSoundAllowed() override                         { return alertSoundAllowed; }
    juce::Component* getEffectControlColumn() override          { return effectControlComponent; }
    juce::Component* getTabPagesHost() override;
    AppDocumentView* getDocumentView() override;
    juce::PropertiesFile* getAppSettings() override             { return settings.get(); }
    void setUseImageLocation (bool shouldUse) override          { useImageLocation = shouldUse; }
    bool isQuitRequested() override                             { return quitRequested; }
    SxTool* getCurrentTool() override                           { return currentTool; }
    SxTool* getPanTool() override                               { return panTool; }
    juce::Array<SxTool*> getAppTools() override                 { return tools; }
    void forgetDeletedTool (SxTool* tool) override;
    SxImageRgbaBytes* getRenderedPicture() override             { return renderedImage; }
    LayerManager* getLayerManager() override                    { return layerManager; }

    //==============================================================================
    // Keys that are not commands (GenericAppComponentKeys.cpp): the selected layer first, then the current
    // tool; the space bar held switches to the pan tool.

    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;

    /** Whether the space bar is down now; tests put their own answer in. */
    static std::function<bool()> isSpaceBarDown;

    /** Slides the right-hand column in from the right edge (showing, "leftArrowButton") or out beyond it
        (hiding, "arrowRightButton"), linked to the preset browser, over 150 ms; timer 101 or 100 then fixes
        its layout. Nothing while the column still moves.
    */
    virtual void showEffectColumn();
    virtual void hideEffectColumn();

    /** Timer 8400, only with showsRandomizeHintGlow on and the randomize button showing: the glow (made
        on first use) behind the button, linked to it and pulsing for 239 ticks of 50 ms.
    */
    virtual void showRandomizeHintGlow();

    /** Stops 8400 and every glow, putting its button's colours back. */
    virtual void hideRandomizeHintGlow();

    /** Each glow 12 px round its button and behind it; a hidden randomize button hides the glows. */
    virtual void layoutRandomizeHintGlow();

    /** Asks the application for systemRequestedQuit, as the window's close button does. */
    virtual void requestQuit();

    /** Builds the window content once (GenericAppComponentInterface.cpp): top bar, canvas, right-hand
        column, preset browser, tool strip, column arrows and the pan tool, every component placed by a layout
        expression; ends with the controls disabled and timer 9000 (focus the canvas) started.
    */
    virtual void buildInterface();
    virtual void setupTooltips()                            {}
    virtual void reservedHookB()                            {}

    /** Puts an already added and placed component into modal state (no focus taken, no callback, not
        deleted by JUCE), stores alertSound in alertSoundAllowed and disables the controls.
    */
    virtual void showModalOverlay (juce::Component* component, bool alertSound) override;

    /** Ends the component's modal state (when given). While another modal component is up: clears
        alertSoundAllowed and stops there; otherwise sets it and enables the controls.
    */
    virtual void hideModalOverlay (juce::Component* component) override;
    /** A panel dialog opened: the browser collapses, the controls are disabled, the alert sound is off, the
        panel is remembered (file drops go to it) and the tool row and the preset thumbnails are disabled.
        panelDialogClosed undoes each.
    */
    virtual void panelDialogOpened (juce::Component* dialog);
    virtual void panelDialogClosed (juce::Component* dialog);
    virtual void showOtherProducts()                        {}
    virtual void showHelp()                                 {}
    virtual juce::String getHelpUrl()                       { return {}; }
    virtual bool hasProductTips()                           { return false; }
    virtual void showProductTips()                          {}
    virtual bool hasProductTipsPage()                       { return false; }
    virtual void showProductTipsPage()                      {}

    /** Opens the address in the desktop's browser through the desktop launcher (which refuses anything but
        web and mail addresses and existing files); nothing for an empty address. A text with an "@" and no
        ":" is a mail address and opens as "mailto:" + text.
    */
    void openAdvertisementURL (const juce::String& url) override;
    virtual juce::String reservedTextC()                    { return {}; }
    /** The naming dialogs for a whole-card preset ("PresetSaveDialog") and for the selected layers
        ("PresetLayersSaveDialog"); each becomes the current naming dialog.
    */
    virtual void showSavePresetDialog();
    void showSaveLayerPresetDialog() override;

    /** Writes the preset name + ".pre" (or ".prel" for layerKind) into the browser's current folder: the
        settings and target on the message thread, the render, thumbnail and file behind "Saving Preset..."
        (layer mode) with the canvas on a copy, then the twin, the side picture and the browser's refresh
        here again. A failure leaves every file as it was and shows "Preset Not Saved". True when written.
    */
    virtual bool savePreset (const juce::String& name, bool layerKind);

    /** Re-installs the stock presets, then rebuilds the browser. */
    virtual void restoreStockPresets() override;

    /** Deletes everything inside the application's own folder (<application support>/<getAppName()>), not
        the folder itself. Refuses, and logs, an application name that is empty, holds a path separator or
        is "." or "..": such a name would reach the whole support folder. False when refused or when
        something could not be deleted.
    */
    virtual bool deleteAppDataFolder();

    /** Drops the preferences panel ("preferenceDialog", 450 x 235) in from above the top edge over 300 ms and
        makes it modal with the alert sound; nothing while one is open. Its Done button closes it.
    */
    virtual void showPreferences();

    /** The modal "aboutBox" over the canvas area: the icon, the name with the platform, the maker and the
        version. A click elsewhere or Escape closes it.
    */
    virtual void showAboutBox();

    /** The address of the maker's web service for a settings key ("notificationServer", "newsletterServer"):
        the setting when it is an http or https address, else the service's own https address.
    */
    juce::String getWebServiceAddress (const juce::String& key);

    /** The platform's word after the name in the about box. */
    virtual juce::String getPlatformName();

    /** The version the about box shows. */
    virtual juce::String getVersionText()                   { return "1.0.0"; }
    /** Sends Ctrl+A to the current tool when a picture is shown, the tool is active, no preview render
        runs and nothing is modal.
    */
    virtual void selectAll();
    virtual void showPluginInstaller()                      {}
    virtual bool hasPluginInstaller()                       { return false; }
    virtual juce::StringArray getExtraMenuEntries()         { return {}; }

    /** The in-window menu bar: "File" ending with JUCE's quit command, "Help" ending with "About " and the
        application's name (command 0x4008). The full menus come with the command table.
    */
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override          { (void) menuItemID; (void) topLevelMenuIndex; }

    /** The commands of the component; the application's (JUCE's quit) are reached through it. */
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const juce::ApplicationCommandTarget::InvocationInfo& info) override;
    virtual juce::String getCurrentAppName();
    virtual juce::Image getCurrentAppIcon();
    virtual int getCurrentAppIndex()                        { return currentAppCategoryIndex; }
    juce::Array<juce::Image> getAppIcons() override;
    juce::StringArray getAppNames() override;
    virtual juce::OwnedArray<AppCategory>& getAppCategories()   { return appCategories; }
    /** The first category of that name (any case), or category 0, becomes current; the current one
        again changes nothing.
    */
    void selectAppByName (const juce::String& name, int effectIndex, bool withDefaults) override;

    /** Category index (clamped) becomes current: "LastCategory", the browser's title and tabs, the effect. */
    void appSelected (int index, int effectIndex, bool withDefaults) override;
    void presetCategorySelected (int index, bool store, bool notify) override;

    /** The add-layer list (GenericAppComponentAddLayerMenu.cpp): with several categories each starts with
        its name as a header; then its style groups (the name and " >") and its effects' display names.
    */
    void fillAddLayerMenu (SxPopoverComboBox* box) override;

    /** An effect's name adds a new layer of it above the selection (LayerController::addLayerRow) and
        renders; a group's name opens a second list of its effects at the add button. Other text: nothing.
    */
    void addLayerMenuItemChosen (SxPopoverComboBox* box, int index) override;

    // Effects and the effect panel (GenericAppComponentEffects.cpp).

    /** Rebuilds the effect panel for the layer (null: none or several selected): destroys the controls of
        every user layer, then shows the layer's title, pages and tools.
    */
    void showLayerControls (Layer* layer) override;

    /** Layer mode: a connected clone of the prototype on top of the stack; otherwise the prototype itself
        in place of layer 1, selected. Then the refresh cascade from it (a render with notify). Null for a
        null prototype or without a picture.
    */
    virtual Layer* addLayer (Layer* prototype, bool notify);

    /** A randomized clone of the prototype connected to the stack and this component and sized to the
        working picture, owned by the caller and not in the stack; null for a null prototype.
    */
    Layer* createLayer (Layer* prototype) override;

    /** Effect number index of the current category becomes the selected layer and its controls show.
        notify starts a render. Ignored for a bad index, a null prototype or without a picture.
    */
    virtual void selectEffect (int index, bool notify);
    virtual void reservedHookC()                            {}
    /** Plug-in sessions only: the host keeps its own pixels where it did not select. original is drawn over
        result with a coverage of mask byte x original alpha (no mask: not drawn), then result's alpha is
        multiplied by original's.
    */
    virtual void convertImageForHost (SxImageRgbaBytes& result, const SxImageRgbaBytes& original,
                                      const SxImageAlphaByte* mask);

    /** The host's picture (originalImage, hostMaskFullSize) taken in: interactively (setNewImage, then
        imageReady), or, when the host replays stored settings, rendered with the settings of
        exchangeActionDataPath and written back without the user (no preview render starts any more).
    */
    virtual void applyHostImage();

    /** The host's pixel rows of the full-size picture, kept in hostImageRows for the write-back; see
        prepareHostImageRows in HostImageRows.h. Outside plug-in sessions nothing happens and the answer is
        false.
    */
    virtual bool prepareHostImageRows (SxImageRgbaBytes** picture);

    /** The write-backs saveOrApplyImage hands a host session to (GenericAppComponentHost.cpp). Both render
        at full size and end the process when every file is written; a failure shows "Could Not Apply" with
        the file and the reason, and the program stays open with the files as they were.
        - Exchange-file hosts (2, 9, 10, 11): ".QuilImg.dat" becomes the application's name, the action data
          document and the host's rows; only then ".QuilData.dat" is written (int32 32).
        - File hosts (3, 4, 8): the handed-over file is rewritten as JPEG (a name ending in "jpg" or "jpeg",
          any case; flattened onto white, quality 0.8) or else TIFF, with the resolution and camera data;
          Photos also writes "VER2" and the stack into the side file (none handed over: skipped, logged).
    */
    virtual void writeBackToExchangeFiles();
    virtual void writeBackToHostFile();

    /** The stack rendered at the original picture's size behind a "Saving..." activity window, handed to
        the caller with the one reference there is; empty when there is no picture, the render was stopped,
        or a full-size render is already running (asked again from its modal loop). A preview render still
        running is finished first; the canvas ends on the working-size preview.
    */
    virtual SxSmartRef<SxImageRgbaBytes> renderFullSize();
    virtual bool rendersAllLayersAtFullSize()               { return true; }
    virtual void projectLoaded()                            {}
    virtual void loadFromPropertySet (SxPropertySet& set)   { (void) set; }
    virtual void saveToPropertySet (SxPropertySet& set)     { (void) set; }
    // Project files (GenericAppComponentProjects.cpp), reached only with canOpenProjectFiles on.

    /** Writes the whole stack, the colour history, the opened picture and its resolution as a project
        (ProjectFile), after the render gate. False, logged as "Could not save project: " + path, with the
        file untouched, when there is no picture or the write fails.
    */
    virtual bool writeProject (const juce::File& file);

    /** loadProject; a file that is no complete project changes nothing and shows the
        "cannotOpenProjectAlert" alert with the reason.
    */
    virtual void openProject (const juce::File& file);

    /** Reads the project whole first; only a complete one replaces the picture (as an opened picture does,
        "ImagePath" naming the project) and the stack, takes the colour history and starts a fresh undo
        history. False, with nothing changed, otherwise.
    */
    virtual bool loadProject (const juce::File& file);

    /** The open panel for one project file, from "LastDirectory"; OK stores the folder there and opens the
        file with openProject.
    */
    virtual void showOpenProjectPanel();

    /** The project save panel of layer-mode components (GenericAppComponentLayers); nothing here. */
    virtual void showSaveProjectPanel (bool thenOpen)       { (void) thenOpen; }
    virtual void newProject()                               {}
    virtual void reservedHookD()                            {}
    virtual juce::ApplicationCommandManager* getCommandManager()                    { return commandManager.get(); }

    //==============================================================================
    // Operations of the interfaces with the component's own answers

    /** The busy flag of the render pipeline. */
    bool isBusy() override                                  { return renderBusy; }

    //==============================================================================
    /** The main settings file: <application support>/<getAppName()>/<getAppName()>.plist. */
    juce::File getSettingsFile();

    /** <application support>/<getAppName()>: the application's own folder. */
    juce::File getAppFolder();

    /** Appends a category without effects and makes it current. */
    void addAppCategory (const juce::String& name, const juce::Image& icon);

    /** Appends a registered prototype to the current category (to the current style group when one is
        chosen); the first one makes a category named getAppName() with the application's icon. Not owned.
    */
    void addEffectPrototype (Layer* prototype);

    /** Opaque grey 120. */
    void paint (juce::Graphics&) override;

    /** Lays the right-hand column's panels out with the splitter's sizes and stores the sizes as
        "layerSplitterBarSize" and "controlSplitterBarSize".
    */
    void resized() override;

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

    /** The layer stack; owned; created by setupAndDetectHost with this component as its callback. */
    LayerManager* layerManager = nullptr;

    /** The last rendered picture, null before the first render. */
    SxImageRgbaBytes* renderedImage = nullptr;

    /** The opened photo and the working picture the layers render against; null before a picture opens. */
    SxImageRgbaBytes* originalImage = nullptr;
    SxImageRgbaBytes* workingImage = nullptr;

    /** The opened file's path, its resolution (72 where the file has none or a value <= 0) and its camera
        data (the EXIF block in TIFF form, empty for none): every saved picture carries them.
    */
    juce::String currentImageFile;
    float imageDpiX = 72.0f;
    float imageDpiY = 72.0f;
    juce::MemoryBlock imageExif;

    /** Where openImage decodes pictures; null for the library decoders. Tests watch the two roads here. */
    PictureDecoders* pictureDecoders = nullptr;

    /** The crop: the picture read from the raw copy for the crop panel (owned), the open crop panel and the
        call-out that holds it (both owned), and the last crop rectangle (fractions of the picture) and mode.
        A new picture forgets them all.
    */
    SxImageRgbaBytes* cropSourceImage = nullptr;
    CropController* cropPanel = nullptr;
    SxCallOutBox* cropCallOut = nullptr;
    SxRect lastCropRect = makeEmptySxRect();
    int lastCropMode = 0;

    /** A closed crop call-out and its panel, deleted once the call that closed them has unwound (owned). */
    SxCallOutBox* closedCropCallOut = nullptr;
    CropController* closedCropPanel = nullptr;

    /** The crop branch of controlChanged (GenericAppComponentCrop.cpp): the crop button opens the crop
        call-out, its apply button cuts the photo, the apply button renamed "cropCancel" (Escape) and the
        call-out's own closing report close it without a change. True when the sender was one of these.
    */
    bool handleCropControl (juce::Component* sender);

    /** Reads the raw copy of the opened photo and shows the crop panel at the crop button; an unreadable
        copy shows the "Cannot Crop" alert instead. Nothing while a crop call-out is open.
    */
    void openCropPanel();

    /** Cuts the raw copy by the panel's rectangle into a new original and starts the card again on it
        (setNewImage (true)); a rectangle that holds no pixel closes the call-out with nothing changed.
    */
    void applyCrop();

    /** Closes the crop call-out (if open) and forgets the panel and its picture; both are deleted later. */
    void closeCropPanel();

    /** Deletes the crop call-out, its panel and any closed ones at once, telling nobody (teardown). */
    void discardCropPanels();

    /** Set once the first picture of the run has been shown. */
    bool firstImageShown = false;

    /** The Photos side file handed over with the picture; empty until one is. */
    juce::String photosSideFilePath;

    /** The host's selection at the original's size (0: the edit shows); owned; null without one. */
    SxImageAlphaByte* hostMaskFullSize = nullptr;

    /** The panel dialog while panelDialogOpen is set; a file drop dismisses it. Not owned. */
    juce::Component* panelDialog = nullptr;

    /** The "Apply to Photo" button of a Photos session; a child, null before the session. */
    juce::Component* photosApplyButton = nullptr;

    /** The right-hand column (component ID "effectControlComponent") and the tab pages, hosts of slide-in
        panels and image lists; null until the window content is built.
    */
    juce::Component* effectControlComponent = nullptr;
    SxMainTabController* mainTabController = nullptr;

    /** The preset browser and the tool tab controller; null until the window content is built. */
    PresetManager* presetManager = nullptr;

    /** The preset previews being drawn for the browser (timer 3005, with rendersPresetPreviews); null while
        none are. Owned.
    */
    std::unique_ptr<PresetPreviewRenderer> presetPreviewRenderer;
    juce::Component* toolTabController = nullptr;

    //==============================================================================
    // The window content (buildInterface), children of this component or of the column; null before the
    // build and for parts the switches leave out.

    SxColorComponent* topBar = nullptr;
    juce::ImageComponent* topBarShadow = nullptr;
    juce::Button* getPhotoButton = nullptr;
    juce::Button* savePhotoButton = nullptr;
    juce::Button* cropButton = nullptr;
    juce::Button* undoButton = nullptr;
    juce::Button* zoomInButton = nullptr;
    juce::Button* zoomOutButton = nullptr;
    juce::Button* redoButton = nullptr;
    juce::Button* originalButton = nullptr;
    juce::Button* infoButton = nullptr;
    juce::Button* productsButton = nullptr;
    juce::Button* randomizeButton = nullptr;

    /** The strip across the top of the column (grey 77, 30 high). */
    SxColorComponent* columnHeader = nullptr;

    /** Layer mode: the LAYERS panel (ID "layerContainer"), the effect panel below it (ID
        "effectControlComponent", like the column) and the splitter between them, laid out by columnLayout.
    */
    LayerController* layerController = nullptr;
    SxComponent* effectPanel = nullptr;
    GenericAppComponentStretchableLayoutResizerBar* columnSplitter = nullptr;
    juce::StretchableLayoutManager columnLayout;

    /** In the effect panel (in the column without layer mode): the "ADJUST" title, the tab strip linked
        with mainTabController, and the "randomizeEffectButton".
    */
    SxColorComponent* effectTitleBar = nullptr;
    SxLabel* effectTitleLabel = nullptr;
    SxTabSegmentController* tabSegmentController = nullptr;
    juce::ImageButton* randomizeEffectButton = nullptr;

    /** The column's hide ("arrowRightButton") and show ("leftArrowButton") buttons. */
    juce::ImageButton* arrowRightButton = nullptr;
    juce::ImageButton* leftArrowButton = nullptr;

    /** The tool strip ("subToolBarComp") and its inside area ("subToolInsideControlComponent"). */
    SxColorComponent* subToolBar = nullptr;
    juce::Component* subToolInsideControl = nullptr;

    /** The in-app notification overlay: a zero-size child made by buildInterface; null before. */
    SxAdvertisementClass* advertisement = nullptr;

    /** The current tool, the pan tool and the tools the component owns, in tool-row order. */
    SxTool* currentTool = nullptr;
    SxTool* panTool = nullptr;
    juce::Array<SxTool*> tools;

    /** Every command of the component and the application is registered with it; its key mappings listen to
        this component's keys.
    */
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;

    /** Set on this component and made JUCE's default look-and-feel while the component lives. */
    std::unique_ptr<SxMainLookAndFeel> mainLookAndFeel;

    EaseComponentAnimator animator;
    EaseComponentAnimatorLinkedBottomToTopComponent linkedAnimator;

    /** The application categories (none in the framework), the current one and its current style group
        (-1: none).
    */
    juce::OwnedArray<AppCategory> appCategories;
    int currentAppCategoryIndex = -1;
    int currentStyleGroupIndex = -1;

    /** The undo history of the document. */
    SxUndo undoStore;

    /** The category named in the head of a host's image file. */
    juce::String hostCategoryName;

    /** The exchange files of a plug-in session; these defaults until setupExchangePaths sets them. */
    juce::String exchangeImagePath      { ".\\.QuilImg.dat" };
    juce::String exchangeFlagPath       { ".\\.QuilFlag.dat" };
    juce::String exchangeDataPath       { ".\\.QuilData.dat" };
    juce::String exchangeActionDataPath { ".\\.QuilActionData.dat" };

    /** The "Quit or Apply?" alert while it is up. */
    juce::Component::SafePointer<SxPluginAlertComponent> pluginQuitAlert;

    /** Read by the main look's playAlertSound; written by showModalOverlay and hideModalOverlay. */
    bool alertSoundAllowed = false;

    /** Set at every quit request, never cleared; open bubbles stay alone while it is set. */
    bool quitRequested = false;
    bool& isQuitting = quitRequested;

    /** The cached "useImageLocation" setting. */
    bool useImageLocation = true;

    bool controlsEnabled = false;
    bool panelDialogOpen = false;

    /** The open preferences dialog, a child; null while closed. Closing slides it up, then timer 601
        deletes it.
    */
    juce::Component* preferencesDialog = nullptr;

    /** The randomize hint glows of "randomizeButton", "randomizeSpecialButton" and "newRecipeButton", made on
        first use; children of this component.
    */
    SxGlobalRandomizeHintGlow* hintGlows[3] = {};
    SxGlobalRandomizeHintGlow*& hintGlowFor (int index);

    /** When set, appHasStarted applies the start-up picture unattended and quits. Nothing sets it. */
    bool autoApplyMode = false;

    /** Once set, no preview render starts again (the unattended host apply). */
    bool renderBlocked = false;

    /** The rendering flag: isRendering. */
    bool renderBusy = false;

    /** Set the first time a render completes in a Photos session. */
    bool photosSideFileRequested = false;

    /** The "Rendering..." overlay while one is up; owned. */
    SxActivityContainer* activityOverlay = nullptr;

    /** The picture a save rendered, held from the render until the save sheet's completion hands it to the
        writer or lets it go; empty otherwise.
    */
    SxSmartRef<SxImageRgbaBytes> fullSizeImage;

    /** The host's selection mask at working size; owned; null outside plug-in sessions. */
    SxImageAlphaByte* hostMask = nullptr;

    /** What the host's image file says of the rows it takes back (hostRecord is the same record), and the
        rows prepareHostImageRows made.
    */
    HostImageRecord hostImageRecord;
    HostImageRecord& hostRecord = hostImageRecord;
    std::vector<std::uint8_t> hostImageRows;

    /** From the host's image file: the action data length (non-zero: the host replays stored settings),
        the ICC profile (empty: none), and the raw pixel and mask blocks.
    */
    std::int32_t hostActionDataLength = 0;
    juce::MemoryBlock hostProfile;
    juce::MemoryBlock hostPixelRows;
    juce::MemoryBlock hostMaskRows;

    /** Reads the host's image file at path (plug-in sessions only). Head only: after the render gate the
        crop and the pictures and masks are forgotten, and only hostCategoryName and hostActionDataLength are
        read. Whole: the file is read and checked into pictures of its own; then, after the render gate, the
        crop is forgotten, the pictures, masks, record, profile and blocks replaced, the file deleted (unless
        isStrictHostRoundTrip) and the picture taken in (applyHostImage). A file that cannot be used ends
        the process with status 174 after one log line naming the reason.
    */
    bool readHostImage (const juce::String& path, bool headOnly);

    /** "<application support>/CorvaneCommon", or the Affinity Photo container's documents for kinds 10 and 11. */
    juce::File getExchangeFolder();

    /** The host write-backs' write faults; null in the program. Tests set their own. */
    const AtomicWriteFault* hostWriteFault = nullptr;
    const AtomicWriteFault* sideFileWriteFault = nullptr;

    /** Set by the layer panel to skip the loading overlay once (takeShowLoadingOverlay). */
    bool skipNextLoadingOverlay = false;

    /** 0 standalone; see isHost. */
    int hostKind = 0;

    /** "lastVersionNumber" as found at start, and this version (0x10000). */
    int storedVersion = 0;
    int currentVersion = 0x10000;

    /** The preset save's write fault; null in the program. Tests set their own. */
    const AtomicWriteFault* presetWriteFault = nullptr;

    /** The open preset naming dialog, and whether its name is for a layer preset. */
    juce::Component::SafePointer<juce::Component> currentNamingDialog;
    bool namingLayerPreset = false;

    /** Where the print panel finds its printers; null for the system's. Tests set their own. */
    PrinterDirectory* printerDirectory = nullptr;

    /** Where host detection reads the parent process and the running processes; null for the system's.
        Tests set a fake before setupAndDetectHost.
    */
    HostProcessInfo* hostProcessInfo = nullptr;

    /** The names of the controls that enableControls and disableControls switch, in their order. */
    static const juce::StringArray& getSwitchedControlNames();

protected:
    /** Step 1 of the set-up: finds the host's name from the parent process, Affinity Photo's exchange files
        and the application's command line (removing the words "Photoshop" and "PHOTOS" from it), and sets
        hostKind from it.
    */
    virtual void detectHost();

    /** The named control among the descendants, or null. */
    juce::Component* findControl (const juce::String& name);

private:
    void setControlsEnabled (bool shouldBeEnabled);

    /** Lays out the column's layers panel, splitter and effect panel; with store, keeps their sizes in the
        settings. Nothing unless all four exist.
    */
    void layOutColumn (bool store);

    /** The pan tool; owned here wherever it is shown. */
    std::unique_ptr<SxTool> ownedPanTool;

    // The steps of openImage once the file has been read and checked (GenericAppComponentOpen.cpp).
    void replaceOpenedPicture (const juce::String& path, SxImageRgbaBytes* picture, float dpiX, float dpiY,
                               juce::MemoryBlock exif, int flag);
    void showCannotOpenAlert (const juce::String& message);
    void openHandedOverFiles (const juce::StringArray& paths);

    /** The effect panel's steps for a layer: its title, pages and tab strip (makePages: made when missing);
        then its tools in the tool row (placeToolStrip: the strip is placed and shown too).
    */
    void showControlsOf (Layer& layer, bool makePages);
    void showToolsOf (Layer* layer, bool placeToolStrip);

    /** The layers panel rebuilds its rows from the stack (and scrolls to the selected one). */
    void updateLayersPanel (bool scrollToSelection);

    /** Restores an undo snapshot (null or empty: nothing). */
    void restoreUndoSnapshot (const SxPropertySet* snapshot);

    /** Takes the category prototypes out of the stack, which must not delete them (single-effect mode puts
        a prototype itself in the stack).
    */
    void detachPrototypesFromStack();

    /** The layer addLayer and selectEffect put into the stack for a prototype (not yet selected). */
    Layer* putPrototypeInStack (Layer* prototype, bool layerMode);

    // The steps of loading a preset (GenericAppComponentPresets.cpp): the stack replaced by the settings, or
    // their layers added above the selection; both end with the panel, the controls, an undo state and a
    // render. False, with nothing changed, when the settings cannot be used.
    bool replaceStackWithPreset (SxPropertySet& settings);
    bool addPresetLayers (SxPropertySet& settings);
    void finishPresetLoad();

    /** Before a rebuild of the stack: the canvas keeps showing the last composite from a copy of its own,
        and renderedImage and the document's picture become the working picture, so nothing points into a
        deleted layer until the next render completes.
    */
    void holdCanvasWhileStackIsRebuilt();
    void tearDownUserLayerControls();
    void reportPresetSaveFailure (const juce::File& target, const juce::Result& result);

    /** loadProject with the reason a file was refused. */
    juce::Result readAndLoadProject (const juce::File& file);
    void askToReplacePreset (const juce::String& name, bool layerKind);

    // The host round trip's steps (GenericAppComponentHost.cpp).
    void readExchangeHead();
    void forgetPicturesForHost();
    void convertWithHostProfile (SxImageRgbaBytes* image, bool toSrgb);

    /** Runs, in order, the jobs callAfterFullSizeRender put off. */
    void runJobsAfterFullSizeRender();

    /** Set while renderFullSize runs its activity window; callAfterFullSizeRender then queues. */
    bool fullSizeRenderRunning = false;
    std::vector<std::function<void()>> jobsAfterFullSizeRender;

    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    /** Set by showRenderedOrOriginal. */
    bool showingOriginal = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericAppComponent)
};
