// GenericAppComponent: presets. The naming dialogs and the "Replace Preset?" question, the save (settings
// and target here, render and file behind the activity card, the clean-up here again), loading a chosen
// preset, the browser's reports, the application categories, and the preset features a product may switch
// on. Message thread, except the save's work on its activity thread.
#include "framework/app/GenericAppComponent.h"

#include "core/archive/ContentArchive.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/platform/PictureLimits.h"
#include "core/propertyset/ParseXmlFromOutside.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/presets/PresetContainerFile.h"
#include "framework/presets/PresetPreviewRenderer.h"
#include "framework/presets/PresetRenderingLayerCallback.h"
#include "framework/presets/SavePresetActivityWindow.h"
#include "framework/render/RenderThread.h"
#include "panels/layers/LayerController.h"
#include "panels/presets/PresetImageList.h"
#include "panels/presets/PresetManager.h"
#include "toolkit/dialogs/SxAlertComponent.h"
#include "toolkit/dialogs/SxNamingDialog.h"
#include "tools/SxTool.h"

namespace
{
    // These ids pick timers on one component, so each must stay distinct. Starting an id that is
    // already running restarts its wait instead of adding a second timer.
    enum TimerId
    {
        presetTimer           = 300,
        firstEffectTimer      = 302,
        presetBrowserTimer    = 500,
        presetPreviewTimer    = 3005,
        defaultSettingsTimer  = 4001
    };

    constexpr int presetLoadDelayMs = 100;
    constexpr int browserRebuildDelayMs = 400;
    constexpr int previewsAfterSaveMs = 2000;
    constexpr int previewsAfterDeleteMs = 1000;
    constexpr int previewsAfterEffectMs = 2000;
    constexpr int previewsAfterCategoryMs = 500;
    constexpr int defaultSettingsAlertDelayMs = 200;

    // Single-effect mode loads small presets at once; larger ones behind the loading overlay.
    constexpr juce::int64 largePresetKilobytes = 4999;

    // The save's activity card, as every activity window: its stop time-out and priority.
    constexpr int activityStopTimeoutMs = 10000;
    constexpr int activityThreadPriority = 5;

    // These two names do more than label the dialogs: nameEntered compares the dialog's name with
    // layerPresetDialogName to tell which kind of preset is being saved.
    const juce::String cardPresetDialogName ("PresetSaveDialog");
    const juce::String layerPresetDialogName ("PresetLayersSaveDialog");
    const juce::String layerPresetFolderName ("Layer_Presets");

    // The browser hands over absolute paths; anything else names no file (and juce::File would assert).
    juce::File fileAt (const juce::String& path)
    {
        // The empty File is what the callers test for. It does not exist as a file and its size is
        // 0, so a bad path ends in the same branches as a missing preset.
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    // An empty set is how the loaders recognise a preset that gave no settings. They ask before
    // they touch the stack.
    bool holdsAnyKey (SxPropertySet& set)
    {
        return set.getAllProperties().size() > 0;
    }

    // A preset chosen as ".prel", or lying directly in the layer presets folder, adds its layers.
    bool isLayerPresetFile (const juce::File& file)
    {
        // The extension is compared without regard to case, the folder name exactly.
        // "Layer_Presets/Sky.pre" adds its layers, while "Layer_Presets/Mine/Sky.pre" replaces the
        // stack, because only the immediate parent folder counts.
        return file.getFileExtension().equalsIgnoreCase (".prel")
            || file.getParentDirectory().getFileName() == layerPresetFolderName;
    }
}

//==============================================================================
// Naming and the replace question

void GenericAppComponent::showSavePresetDialog()
{
    // One dialog at a time, and only with a card to save.
    if (currentNamingDialog != nullptr || workingImage == nullptr || layerManager == nullptr)
        return;

    // The stored pointer both blocks a second dialog and lets nameEntered recognise the dialog
    // whose answer it should accept.
    currentNamingDialog = new SxNamingDialog (cardPresetDialogName, this, "Save Preset");
}

void GenericAppComponent::showSaveLayerPresetDialog()
{
    if (currentNamingDialog != nullptr || workingImage == nullptr || layerManager == nullptr)
        return;

    currentNamingDialog = new SxNamingDialog (layerPresetDialogName, this, "Save selected Layer(s) as Preset");
}

// Takes the typed name from either naming dialog, works out the kind of preset, and goes on to
// savePreset directly or by way of the replace question.
void GenericAppComponent::nameEntered (const juce::String& name, SxNamingDialog* dialog)
{
    // A report from any dialog but the current one is ignored, so a late or repeated answer cannot
    // start a second save.
    if (dialog == nullptr || dialog != currentNamingDialog.getComponent())
        return;

    // Cleared before the name is checked, so a rejected name still leaves the way free for the
    // next dialog. The dialog parameter remains in use below for its name.
    currentNamingDialog = nullptr;

    // The name becomes the file name as typed, so the dialog's own rule is applied again: no path
    // separator, dot or other character reaches the file system from here.
    if (name.isEmpty() || ! name.containsOnly (SxNamingDialog::allowedCharacters))
        return;

    const bool layerKind = dialog->getName() == layerPresetDialogName;
    namingLayerPreset = layerKind;

    if (presetManager == nullptr)
        return;

    // Either kind of the same name is a preset the user would lose: the save deletes the other kind.
    const auto folder = fileAt (presetManager->getCurrentPresetFolder());
    // With no usable folder nothing counts as taken, and savePreset then reports the missing
    // folder. Otherwise saving "Sky" as a card preset asks first even if only "Sky.prel" exists.
    const bool taken = folder != juce::File()
                        && (folder.getChildFile (name + ".pre").existsAsFile()
                             || folder.getChildFile (name + ".prel").existsAsFile());

    if (taken)
        askToReplacePreset (name, layerKind);
    else
        savePreset (name, layerKind);
}

// Asks without blocking: the method returns while the box is still open, and the save starts from
// the callback once the user agrees.
void GenericAppComponent::askToReplacePreset (const juce::String& name, bool layerKind)
{
    if (document != nullptr)
        document->setMouseCursor (juce::MouseCursor::NormalCursor);

    // The component may be deleted while the box is open. The safe pointer then turns null and the
    // callback does nothing.
    juce::Component::SafePointer<GenericAppComponent> self (this);

    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::InfoIcon, "Replace Preset?",
                                        "You already have a preset named \"" + name + "\". Would you like to replace it?",
                                        "OK", "Cancel", this,
                                        juce::ModalCallbackFunction::create ([self, name, layerKind] (int result)
                                        {
                                            if (result == 0 || self == nullptr)
                                                return;

                                            if (self->currentTool != nullptr)
                                                self->currentTool->documentViewChanged();

                                            // The name and kind were copied into the callback, but
                                            // the rest may have changed while the box was open.
                                            // savePreset checks its own preconditions again and
                                            // looks up the preset folder afresh.
                                            self->savePreset (name, layerKind);
                                        }));
}

//==============================================================================
// Saving

bool GenericAppComponent::savePreset (const juce::String& name, bool layerKind)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (layerManager == nullptr || workingImage == nullptr || presetManager == nullptr || fullSizeRenderRunning)
        return false;

    // The preview builder holds a raw pointer to the first layer and clones it for its own stacks,
    // so it is ended before the settings are gathered.
    stopPresetPreviewThread();

    // The settings are taken from a stack no render is reading.
    waitForPreviewRender();

    // Declared outside the activity window's scope, because the window only keeps a pointer to it
    // and the results are read from it after the window is gone.
    PresetSaveWork work;
    work.layerManager = layerManager;
    work.integerThumbnailFit = usesIntegerThumbnailFit();
    work.compress = compressesPresetFiles();
    work.fault = presetWriteFault;

    PropertySetFlags flags;
    flags.preset = true;

    // A layer preset takes the selected layers, a card preset in layer mode the whole stack, and a
    // preset in single-effect mode just the first layer. Only the last two routes pass the preset
    // flag.
    if (layerKind)
        layerManager->saveSelectedLayersToPropertySet (work.settings, true);
    else if (usesLayers())
        layerManager->saveToPropertySet (work.settings, &flags);
    else if (auto* effect = layerManager->getFirstLayer())
        effect->saveToPropertySet (work.settings, &flags);

    const auto folder = fileAt (presetManager->getCurrentPresetFolder());
    work.target = folder != juce::File() ? folder.getChildFile (name + (layerKind ? ".prel" : ".pre")) : juce::File();

    // Tested before any busy flag is raised or the canvas is changed, so this early return has
    // nothing to undo.
    if (work.target == juce::File())
    {
        reportPresetSaveFailure (work.target, juce::Result::fail ("There is no preset folder."));
        return false;
    }

    // Held like a full-size render: preview requests meanwhile are dropped (the composite below is current),
    // and jobs that would change the stack wait for the end. The canvas shows a copy of its own, since the
    // render writes into the buffer it paints.
    fullSizeRenderRunning = true;
    renderBusy = true;
    SxImageRgbaBytes* privateCopy = nullptr;

    if (document != nullptr)
    {
        document->hideToolOverlays = true;

        if (document->documentImage != nullptr)
        {
            privateCopy = SxImageRgbaBytes::clone (*document->documentImage);
            document->setAlternateImage (privateCopy);
        }
    }

    // In layer mode the work runs on the activity thread while the card is shown. In single-effect
    // mode it runs right here and blocks the message thread until it is done. Both routes leave
    // their outcome in work.result and work.render, which the code below reads the same way.
    if (usesLayers())
    {
        SavePresetActivityWindow window ("Saving Preset...", activityStopTimeoutMs);
        window.presetName = name;
        window.layerKind = layerKind;
        window.work = &work;
        window.setStatusMessage ("Saving Preset...");
        window.runThread (activityThreadPriority);
    }
    else
    {
        work.run();
    }

    // Taken over even if writing the file failed, since the composite may have been completed
    // before the failure. Without a new render the previous composite stays.
    if (work.render != nullptr)
        renderedImage = work.render;

    if (document != nullptr)
    {
        document->hideToolOverlays = false;
        document->setAlternateImage (nullptr);
    }

    showImage (renderedImage);

    // The reference from clone is given back only after the canvas has dropped the alternate image
    // and been handed the composite.
    if (privateCopy != nullptr)
        privateCopy->release();

    // Both flags are lowered before the waiting jobs run, since a job that checks them would
    // otherwise be turned away. savePreset, for one, refuses while fullSizeRenderRunning is set.
    // This happens on failure too, so a failed save does not leave the component busy.
    renderBusy = false;
    fullSizeRenderRunning = false;
    runJobsAfterFullSizeRender();

    if (work.result.failed())
    {
        reportPresetSaveFailure (work.target, work.result);
        return false;
    }

    // The other kind of the same name and the side picture would show beside the new preset.
    const auto twin = work.target.withFileExtension (layerKind ? ".pre" : ".prel");
    // Deletion waits until the save is known to have succeeded. Saving "Sky.pre" removes
    // "Sky.prel" and "Sky.jpg", whereas a failed save leaves both where they were.
    const auto sidePicture = work.target.withFileExtension (".jpg");

    if (twin.existsAsFile())
        twin.deleteFile();

    if (sidePicture.existsAsFile())
        sidePicture.deleteFile();

    // The browser's timer is due after 400 ms and the previews' after 2000 ms, so the list can be
    // rebuilt before previews are made from it. In between, the old preview is forgotten, because
    // a replaced preset keeps its path but not its look.
    startTimer (presetBrowserTimer, browserRebuildDelayMs);
    presetManager->forgetRenderedPreview (work.target.getFullPathName());
    startTimer (presetPreviewTimer, previewsAfterSaveMs);
    return true;
}

void GenericAppComponent::reportPresetSaveFailure (const juce::File& target, const juce::Result& result)
{
    juce::Logger::writeToLog ("Could not save preset: " + target.getFullPathName());

    // The alert puts itself on the application component and deletes itself when closed.
    new SxAlertComponent ("savePresetFailedAlert", "Preset Not Saved",
                          "The preset \"" + target.getFileName() + "\" could not be saved. "
                              + result.getErrorMessage(),
                          nullptr);
}

//==============================================================================
// Loading

void GenericAppComponent::presetChosen (const juce::String& path)
{
    // A new choice cancels a load that is still waiting, even if the new choice is itself dropped
    // just below.
    stopTimer (firstEffectTimer);
    stopTimer (presetTimer);

    // The render holds the stack; the choice is dropped, and the user chooses again.
    if (gRenderThread != nullptr || isRendering())
        return;

    // Kept in a member because the delayed route returns before the file is read, and the path
    // must outlast this call.
    chosenPresetPath = path;
    // Whole kilobytes, rounded down: 5,119,999 bytes give 4999 and load at once in single-effect
    // mode, while 5,120,000 bytes give 5000 and take the delayed route.
    const auto kilobytes = fileAt (path).getSize() / 1024;

    if (getSourceImage() == nullptr)
        return;

    if (! usesLayers() && kilobytes <= largePresetKilobytes)
    {
        loadChosenPreset (chosenPresetPath);
        return;
    }

    if (takeShowLoadingOverlay())
        showActivityMessage ("Loading Preset", true, true);

    // Loading occupies the message thread, so the short wait returns control to the message loop
    // first and gives the overlay a chance to be painted.
    startTimer (presetTimer, presetLoadDelayMs);
}

// Reads the preset and applies it in one of three ways: into the single effect, as added layers,
// or as a new stack. On failure it takes the overlay away, since no render will follow to do so.
void GenericAppComponent::loadChosenPreset (const juce::String& path)
{
    if (layerManager == nullptr || getSourceImage() == nullptr)
    {
        hideActivityMessage();
        return;
    }

    const auto file = fileAt (path);
    bool loaded = false;

    if (! usesLayers())
    {
        auto settings = PresetContainerFile::readPresetSettings (file, true);

        if (holdsAnyKey (settings))
        {
            // The file is read first, so the wait is spent only on usable settings. It must come
            // before the effect is changed, because a preview render may still be reading that
            // effect.
            waitForPreviewRender();

            if (auto* effect = layerManager->getFirstLayer())
            {
                PropertySetFlags flags;
                effect->loadFromPropertySet (settings, &flags);
                effect->updateControls();
                loaded = true;
            }
        }

        if (loaded)
        {
            // The undo state is added after the settings are in place, so it records the loaded
            // preset and not the values before it.
            addUndoState();
            renderNow();
        }
        else
        {
            hideActivityMessage();
        }

        return;
    }

    // A layer preset never takes the XML form: such a file is ignored.
    if (isLayerPresetFile (file))
    {
        auto settings = PresetContainerFile::readPresetSettings (file, false);
        loaded = addPresetLayers (settings);
    }
    else
    {
        auto settings = PresetContainerFile::readPresetSettings (file, true);
        loaded = replaceStackWithPreset (settings);
    }

    if (layerController != nullptr)
        layerController->updateAddLayerButton();

    // Loaded: the overlay becomes the render's, which takes it away when it completes.
    if (! loaded)
        hideActivityMessage();
}

// Starts at 1, so the first layer keeps its controls: of four layers, those at 1, 2 and 3 lose
// theirs. The caller must already have checked layerManager.
void GenericAppComponent::tearDownUserLayerControls()
{
    const auto layers = layerManager->getLayers();

    for (int i = 1; i < layers.size(); ++i)
        layers.getUnchecked (i)->destroyControls();
}

// Replaces the whole stack and returns true only if the new one was loaded. Every refusal comes
// before the teardown, so false means that the tool, the controls and the layers are as they were.
bool GenericAppComponent::replaceStackWithPreset (SxPropertySet& settings)
{
    // Read before anything is torn down: a file that cannot be used changes nothing.
    if (layerManager == nullptr || ! holdsAnyKey (settings))
        return false;

    // The gate comes before the teardown: a full-size render's modal loop runs timers, so a render may
    // still hold the stack here even though timer 300 refuses during one.
    waitForPreviewRender();

    if (isRendering())
        return false;

    // The tool and the layer controls go first, then the canvas lets go of the old composite, and
    // only then are the layers replaced. In another order, one of them could still refer to a
    // layer that has been deleted.
    setCurrentTool (nullptr);
    tearDownUserLayerControls();
    holdCanvasWhileStackIsRebuilt();

    layerManager->loadFromPropertySet (settings, this, nullptr, false);
    finishPresetLoad();
    return true;
}

// Adds the preset's layers to the existing stack. The canvas is not put on hold as in
// replaceStackWithPreset, because the present layers, and the composite with them, remain.
bool GenericAppComponent::addPresetLayers (SxPropertySet& settings)
{
    if (layerManager == nullptr || ! holdsAnyKey (settings))
        return false;

    waitForPreviewRender();

    if (isRendering())
        return false;

    tearDownUserLayerControls();

    if (layerManager->addLayersFromPropertySet (settings, this, false))
    {
        finishPresetLoad();
        return true;
    }

    // Refused as a whole: the stack stays, and the user hears why.
    updateLayersPanel (true);

    // The controls were torn down before the attempt, so after a refusal those of the selected
    // layer have to be shown again. The first layer is left out because its controls were never
    // destroyed.
    if (auto* selected = layerManager->getSelectedLayer(); selected != nullptr && selected != layerManager->getFirstLayer())
        showLayerControls (selected);

    hideActivityMessage();
    new SxAlertComponent ("ExceededLayers", "Too Many Layers",
                          "Cannot add this as it will exceed the maximum number of layers.", nullptr);
    return false;
}

void GenericAppComponent::holdCanvasWhileStackIsRebuilt()
{
    // The last composite belongs to a layer the rebuild deletes; until the next render completes, the
    // canvas shows a copy of its own and the fields point at the working picture, which stays.
    if (document == nullptr || workingImage == nullptr || renderedImage == nullptr || renderedImage == workingImage)
        return;

    // The copy must be made while renderedImage still points to the old composite. If no copy can
    // be had, the canvas shows the working picture until the next render.
    auto* copy = SxImageRgbaBytes::clone (*renderedImage);
    renderedImage = workingImage;
    document->setImage (workingImage);

    if (copy != nullptr)
    {
        document->setAlternateImage (copy);
        copy->release();
    }
}

// The common ending of both stack loads. It needs a non-null layerManager, which both callers have
// checked.
void GenericAppComponent::finishPresetLoad()
{
    // Comes before the undo state is added, so that any change made here belongs to the same undo
    // step as the load.
    presetLayersLoaded();
    updateLayersPanel (true);

    if (auto* selected = layerManager->getSelectedLayer(); selected != nullptr && selected != layerManager->getFirstLayer())
        showLayerControls (selected);

    addUndoState();
    renderNow();
}

// Returns null for a missing or oversized file, text that does not parse, or pictures beyond the
// pixel budget. A caller never receives a partly restored set.
std::unique_ptr<SxPropertySet> GenericAppComponent::propertySetFromXmlString (const juce::String& path)
{
    const auto file = fileAt (path);

    // The size is checked before the text is read, so an oversized file is never loaded into
    // memory. A file of exactly the maximum size is accepted.
    if (! file.existsAsFile() || file.getSize() > (juce::int64) OutsideXmlLimits::maxTextBytes)
        return nullptr;

    const auto xml = parseXmlFromOutside (file.loadFileAsString());

    if (xml == nullptr)
        return nullptr;

    auto set = std::make_unique<SxPropertySet>();
    // The budget has to be in scope while the set is restored, and it is asked only afterwards.
    // Going over it discards the whole set.
    ScopedPixelBudget budget;
    set->restoreFromXml (*xml);
    return budget.wasExceeded() ? nullptr : std::move (set);
}

juce::StringArray GenericAppComponent::getPlainTextLines (const juce::String& path)
{
    const auto file = fileAt (path);

    if (! file.existsAsFile() || file.getSize() > (juce::int64) OutsideXmlLimits::maxTextBytes)
        return {};

    const auto text = file.loadFileAsString();

    // Text that parses as XML is no plain list, so it yields no lines. The result is then the same
    // empty array as for a missing or oversized file.
    if (parseXmlFromOutside (text) != nullptr)
        return {};

    juce::StringArray lines;
    lines.addLines (text);
    return lines;
}

//==============================================================================
// The browser's reports

void GenericAppComponent::presetDeleted (const juce::String& path)
{
    (void) path;
    // The running renderer works from a file list made when it started, which may still name the
    // deleted preset. It is ended here, and the timer is set for a later start with a new list.
    stopPresetPreviewThread();
    startTimer (presetPreviewTimer, previewsAfterDeleteMs);
}

void GenericAppComponent::effectChosen (int index)
{
    // Ended before the selection changes, because the preview builder clones the effect that was
    // first when it started.
    stopPresetPreviewThread();
    selectEffect (index, true);
    addUndoState();
    startTimer (presetPreviewTimer, previewsAfterEffectMs);
}

void GenericAppComponent::randomize()
{
    if (layerManager == nullptr)
        return;

    if (usesLayers())
    {
        layerManager->randomizeSelectedLayer();
    }
    else if (auto* effect = layerManager->getFirstLayer())
    {
        effect->randomize();
        // The single effect is invalidated here explicitly, whereas the layer branch leaves
        // everything to randomizeSelectedLayer. randomizePreset passes false instead of true and
        // calls renderNow itself.
        layerManager->invalidateFromLayer (effect, true);
    }

    addUndoState();
}

void GenericAppComponent::presetCategorySelected (int index, bool store, bool notify)
{
    (void) index; (void) store; (void) notify;
    stopPresetPreviewThread();
    // Each selection restarts the wait. Three selections at 0, 200 and 400 ms lead to one start at
    // about 900 ms, not three.
    startTimer (presetPreviewTimer, previewsAfterCategoryMs);
}

void GenericAppComponent::rebuildPresetBrowser()
{
    if (presetManager != nullptr)
        presetManager->buildInterface();
}

//==============================================================================
// Preset previews (rendersPresetPreviews)

void GenericAppComponent::startPresetPreviewRenderer()
{
    // Done before the conditions are checked, so a call that may not start a new renderer still
    // ends the old one.
    stopPresetPreviewThread();

    if (! rendersPresetPreviews() || workingImage == nullptr || presetManager == nullptr || presetManager->imageList == nullptr)
        return;

    const bool layerMode = usesLayers();
    // The builder keeps this raw pointer for as long as the renderer exists, which is why
    // effectChosen ends the renderer before it selects another effect.
    auto* currentEffect = layerManager != nullptr ? layerManager->getFirstLayer() : nullptr;
    juce::Component::SafePointer<GenericAppComponent> self (this);

    // Each preset as a load would take it, onto the photo alone: layer presets add their layers to it.
    auto builder = [layerMode, currentEffect] (LayerManager& stack, PresetRenderingLayerCallback& owner, const juce::File& preset)
    {
        if (! layerMode)
        {
            auto settings = PresetContainerFile::readPresetSettings (preset, true);

            if (currentEffect == nullptr || ! holdsAnyKey (settings))
                return false;

            // The preset is loaded into a clone, so the effect the user is editing keeps its
            // values. The clone gets the preview's callback before loading, so that its notices go
            // there and not to the application.
            auto* effect = currentEffect->clone();
            stack.addLayer (effect);
            effect->setLayerCallback (&owner);
            PropertySetFlags flags;
            effect->loadFromPropertySet (settings, &flags);
            return true;
        }

        // Makes the same distinction as loadChosenPreset, so a preview shows what choosing the
        // preset would do. Returning false means that the preset could not be built.
        if (isLayerPresetFile (preset))
        {
            auto settings = PresetContainerFile::readPresetSettings (preset, false);
            return holdsAnyKey (settings) && stack.addLayersFromPropertySet (settings, &owner, false);
        }

        auto settings = PresetContainerFile::readPresetSettings (preset, true);

        if (! holdsAnyKey (settings))
            return false;

        stack.loadFromPropertySet (settings, &owner, nullptr, false);
        return true;
    };

    // The safe pointer covers a preview that is delivered after the component has been deleted. It
    // is then simply discarded.
    auto deliver = [self] (const juce::String& path, const juce::Image& preview)
    {
        if (self != nullptr && self->presetManager != nullptr)
            self->presetManager->setRenderedPresetImage (path, preview);
    };

    auto applicationRenders = [self]
    {
        // A deleted component counts as rendering too, and being tested first it keeps the later
        // conditions from reading through a null pointer.
        return self == nullptr || gRenderThread != nullptr || self->isRendering() || self->fullSizeRenderRunning;
    };

    // The file list is fixed at this moment. Presets saved or deleted later are picked up only by
    // a new renderer, hence the timer starts after a save and a deletion.
    presetPreviewRenderer = std::make_unique<PresetPreviewRenderer> (*workingImage, presetManager->imageList->buildSortedFileList(),
                                                                     usesIntegerThumbnailFit(), std::move (builder),
                                                                     std::move (deliver), std::move (applicationRenders));
    presetPreviewRenderer->start();
}

void GenericAppComponent::stopPresetPreviewThread()
{
    // Resetting an empty pointer does nothing, so callers need not ask whether a renderer exists.
    presetPreviewRenderer.reset();
}

void GenericAppComponent::clearRenderedPresetPreviews()
{
    if (presetManager != nullptr)
        presetManager->clearRenderedPreviews();
}

void GenericAppComponent::restoreStockPresets()
{
    // In layer mode the stock presets are installed once for the whole application. In
    // single-effect mode each prototype installs its own, and empty slots are skipped. The browser
    // is rebuilt once, after all of them.
    if (usesLayers())
    {
        installStockPresets (true);
    }
    else
    {
        for (auto* category : appCategories)
            for (auto* effect : category->prototypes)
                if (effect != nullptr)
                    effect->installStockPresets();
    }

    rebuildPresetBrowser();
}

//==============================================================================
// Application categories

void GenericAppComponent::selectAppByName (const juce::String& name, int effectIndex, bool withDefaults)
{
    // A name that matches no category falls back to the first one. Case is ignored, and the first
    // match wins.
    int index = 0;

    for (int i = 0; i < appCategories.size(); ++i)
    {
        if (appCategories.getUnchecked (i)->name.equalsIgnoreCase (name))
        {
            index = i;
            break;
        }
    }

    if (index == currentAppCategoryIndex || appCategories.isEmpty())
        return;

    // Set before the tabs are built and the effect is selected, because neither call is told which
    // category is meant.
    currentAppCategoryIndex = index;

    if (settings != nullptr)
        settings->setValue ("LastCategory", index);

    if (presetManager != nullptr)
    {
        presetManager->setTitle (appCategories.getUnchecked (index)->name);
        presetManager->buildEffectTabs();
    }

    selectEffect (effectIndex, withDefaults);
}

void GenericAppComponent::appSelected (int index, int effectIndex, bool withDefaults)
{
    if (index == currentAppCategoryIndex || appCategories.isEmpty())
        return;

    // The empty list has been ruled out above, so the upper limit is at least 0. With three
    // categories, 7 becomes 2 and -1 becomes 0. The comparison is then repeated, since a clamped
    // index may turn out to be the current one.
    const int clamped = juce::jlimit (0, appCategories.size() - 1, index);

    if (clamped == currentAppCategoryIndex)
        return;

    currentAppCategoryIndex = clamped;

    if (settings != nullptr)
        settings->setValue ("LastCategory", clamped);

    if (presetManager != nullptr)
    {
        presetManager->setTitle (appCategories.getUnchecked (clamped)->name);
        presetManager->buildEffectTabs();
    }

    selectEffect (effectIndex, withDefaults);
}

//==============================================================================
// Features a product switches on

void GenericAppComponent::randomizePreset()
{
    if (usesLayers())
    {
        loadRandomPresetFile();
        return;
    }

    // Called without defaults, because the effect's values are randomized straight afterwards.
    selectEffect (getRandomEffectIndex(), false);

    if (layerManager != nullptr)
        if (auto* effect = layerManager->getFirstLayer())
        {
            effect->randomize();
            layerManager->invalidateFromLayer (effect, false);
        }

    renderNow();
    addUndoState();
    startTimer (presetPreviewTimer, previewsAfterEffectMs);
}

void GenericAppComponent::loadRandomPresetFile()
{
    const auto entries = getBundledPresetEntries();

    // Besides the missing picture or stack, this rules out an empty list, for which nextInt has no
    // valid range. The check on presets below does the same for the second draw.
    if (entries.isEmpty() || layerManager == nullptr || getSourceImage() == nullptr)
        return;

    auto& random = juce::Random::getSystemRandom();
    // The category is drawn first and a preset within it second, so presets in small categories
    // come up more often. With two categories of 2 and 10 presets, each in the first has a chance
    // of 1/4 and each in the second 1/20.
    const auto category = entries[random.nextInt (entries.size())];

    juce::StringArray presets;

    for (const auto& item : getContentArchiveItemNames (category, true))
        if (item.contains (".pre"))
            presets.add (item);

    if (presets.isEmpty())
        return;

    juce::MemoryBlock bytes;

    if (! readContentArchiveItemBlock (category, presets[random.nextInt (presets.size())], bytes))
        return;

    auto settings = PresetContainerFile::readPresetSettings (bytes.getData(), bytes.getSize(), true);

    // The layers are randomized only after a successful load. Otherwise the user's own stack would
    // be changed.
    if (replaceStackWithPreset (settings) && randomizesLayersAfterRandomPreset())
        layerManager->randomizeAllLayersSpecial();
}

void GenericAppComponent::applyToStartupImage()
{
    // The image is opened last, only when the mode is on and a file is named. If it cannot be
    // opened, nothing is randomized or saved.
    if (! autoApplyMode || currentImageFile.isEmpty() || ! openImage (currentImageFile, 0))
        return;

    if (! usesLayers())
        randomizePreset();

    saveOrApplyImage();
}

void GenericAppComponent::storeStartupSettings()
{
    if (! usesStartupLayerSettings() || layerManager == nullptr || defaultLayerSettings == nullptr)
        return;

    // As in savePreset, the settings are read only once the preview render has let go of the
    // stack. Here the preset flag stays unset.
    waitForPreviewRender();

    SxPropertySet stack;
    PropertySetFlags flags;
    layerManager->saveToPropertySet (stack, &flags);

    const auto xml = stack.createXml();
    defaultLayerSettings->setValue ("startupLayerSettings", xml.get());
    // Written to disk at once if changed, without waiting for a later save of the settings. The
    // timer for the alert starts only after that.
    defaultLayerSettings->saveIfNeeded();

    startTimer (defaultSettingsTimer, defaultSettingsAlertDelayMs);
}
