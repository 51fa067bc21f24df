// The application component's deferred jobs: one numbered one-shot timer per job, dispatched here, and the
// jobs whose work belongs to the component itself. Message thread.
#include "framework/app/GenericAppComponent.h"

#include "core/layers/LayerManager.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/render/RenderThread.h"
#include "toolkit/dialogs/SxAlertComponent.h"

namespace
{
    enum TimerId
    {
        effectPanelOutTimer     = 100,
        effectPanelInTimer      = 101,
        presetTimer             = 300,
        randomEffectTimer       = 301,
        firstEffectTimer        = 302,
        photosSideFileTimer     = 304,
        namingDialogTimer       = 400,
        presetBrowserTimer      = 500,
        savePresetDialogTimer   = 512,
        saveLayerPresetTimer    = 513,
        preferencesClosedTimer  = 601,
        firstStepTimer          = 1000,
        saveImageTimer          = 3000,
        presetPreviewTimer      = 3005,
        defaultSettingsTimer    = 4001,
        startedTimer            = 8100,     // marks the first seconds after start; nothing runs when it fires
        fitAfterHandOverTimer   = 8200,
        hostImageTimer          = 8300,
        hintGlowTimer           = 8400,
        documentFocusTimer      = 9000
    };

    constexpr int previewWaitMs = 100;
    constexpr int previewsAfterEffectMs = 2000;
}

//==============================================================================
void GenericAppComponent::timerCallback (int timerID)
{
    // A render in either form: the preview's thread, or the full-size render's busy flag.
    const auto renderRunning = [this] { return gRenderThread != nullptr || isRendering(); };

    // Stopped before the job as well: a job that runs a modal loop (the full-size render of a save) would
    // otherwise see its own id fire again inside that loop.
    stopTimer (timerID);

    switch (timerID)
    {
        case effectPanelOutTimer:       effectPanelSlidOut(); break;
        case effectPanelInTimer:        effectPanelSlidIn(); break;

        case presetTimer:
            stopTimer (presetTimer);
            stopTimer (firstEffectTimer);

            // The render holds the stack; the choice is dropped, and the user chooses again.
            if (! renderRunning())
                loadChosenPreset (chosenPresetPath);
            break;

        case randomEffectTimer:         applyRandomEffect(); break;

        case firstEffectTimer:
            stopTimer (presetTimer);
            stopTimer (firstEffectTimer);

            if (! renderRunning())
                applyFirstEffect();
            break;

        case photosSideFileTimer:
            loadPhotosSideFile();

            // Armed again while a render holds the stack: the side file waits for its end.
            if (photosSideFileWaiting)
                return;
            break;

        case namingDialogTimer:         placeNamingDialog(); break;
        case presetBrowserTimer:        rebuildPresetBrowser(); break;
        case savePresetDialogTimer:     showSavePresetDialog(); break;
        case saveLayerPresetTimer:      showSaveLayerPresetDialog(); break;
        case preferencesClosedTimer:    closePreferencesDialog(); break;
        case firstStepTimer:            appHasStarted(); break;
        case saveImageTimer:            saveOrApplyImage(); break;

        case presetPreviewTimer:
            if (! rendersPresetPreviews())
                break;

            if (workingImage == nullptr || ! controlsEnabled || renderRunning())
            {
                // The only id that outlives its own firing: it waits, armed again, instead of stopping.
                startTimer (presetPreviewTimer, previewWaitMs);
                return;
            }

            startPresetPreviewRenderer();
            break;

        case defaultSettingsTimer:      showDefaultSettingsAlert(); break;
        case fitAfterHandOverTimer:     fitDocumentAfterHandOver(); break;
        case hostImageTimer:            reloadHostImage(); break;
        case hintGlowTimer:             showRandomizeHintGlow(); break;
        case documentFocusTimer:        focusDocument(); break;

        case startedTimer:
        default:
            break;
    }

    // One-shot, even when the job started its own id again.
    stopTimer (timerID);
}

//==============================================================================
void GenericAppComponent::applyRandomEffect()
{
    selectEffect (getRandomEffectIndex(), false);

    if (layerManager != nullptr)
    {
        layerManager->randomizeAllLayers();
        layerManager->invalidateAllLayers();
    }

    renderNow();
    addUndoState();
    startTimer (presetPreviewTimer, previewsAfterEffectMs);
}

void GenericAppComponent::applyFirstEffect()
{
    selectEffect (0, true);
    addUndoState();
    startTimer (presetPreviewTimer, previewsAfterEffectMs);
}

void GenericAppComponent::showDefaultSettingsAlert()
{
    // The alert adds itself to the component and deletes itself when closed.
    new SxAlertComponent ("defaultSettingsAlert", "Default Settings",
                          "Your current layers and effects have been saved as a default setting. The next time you "
                          "open an image these settings will be applied automatically",
                          nullptr);
}

void GenericAppComponent::fitDocumentAfterHandOver()
{
    // During a full-size render the canvas's picture is a layer buffer the render replaces: the fit waits
    // for the render's end, when the canvas shows the new preview.
    callAfterFullSizeRender ([this]
    {
        if (document != nullptr)
            document->zoomToFit (false);
    });
}
