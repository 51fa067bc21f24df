/*
 * Turns reports from the application's controls into actions, chosen by the component's name once
 * the crop controls have had first refusal. Most branches hand straight over to another method of
 * the component. Holding the original button swaps the displayed picture, with showingOriginal
 * remembering which one is up between the press and the release. The preferences dialog leaves in
 * two steps: a button starts the slide and a timer, while closePreferencesDialog does the actual
 * removal and deletion.
 */
#include "framework/app/GenericAppComponent.h"
#include "panels/presets/PresetManager.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/LayerManager.h"
#include "framework/app/CallbackFileChooserStart.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/juce-additions/QuitProcess.h"

namespace
{
    constexpr int preferencesClosedTimerId = 601;
    constexpr int preferencesSlideMs = 300;

    // The dialog slides up past the window's top edge; a click while it moves is ignored.
    void slidePreferencesAway (GenericAppComponent& app)
    {
        auto* dialog = app.preferencesDialog;

        // A second slide begun midway would take the half-moved bounds as its start and restart
        // the timer.
        if (dialog == nullptr || app.animator.isAnimating (dialog))
            return;

        // A positioner left in place could lay the dialog out again and pull it back during the
        // slide.
        dialog->setPositioner (nullptr);
        // The shift is the dialog's height plus 47: one 400 high moves up by 447, so it ends
        // wholly outside as long as its top was at 47 or less. Its opacity stays as it is.
        app.animator.animateComponent (dialog, dialog->getBounds().translated (0, -(dialog->getHeight() + 47)),
                                       dialog->getAlpha(), preferencesSlideMs, false, 9, 1.0, 1.0);
        app.startTimer (preferencesClosedTimerId, preferencesSlideMs);
    }

    bool hasOpenedPicture (const SxImageRgbaBytes* picture)
    {
        // A picture object of 0 by 0 counts as no picture.
        return picture != nullptr && (picture->width != 0 || picture->height != 0);
    }
}

void GenericAppComponent::controlChanged (juce::Component* sender)
{
    // Crop controls are recognised by pointer rather than by name, so they are settled before any
    // name is compared.
    if (sender == nullptr || handleCropControl (sender))
        return;

    const auto name = sender->getName();

    if (name == "randomizeEffectButton")
    {
        if (auto* browser = dynamic_cast<juce::Button::Listener*> (presetManager))
            if (auto* button = dynamic_cast<juce::Button*> (sender))
                browser->buttonClicked (button);
    }
    else if (name == "getPhotoButton")
    {
        (new CallbackFileChooserStart (this))->post();
    }
    else if (name == "cancelPreferenceButton" || name == "savePreferenceDoneButton")
    {
        slidePreferencesAway (*this);
    }
    else if (name == "savePhotoButton")
    {
        saveOrApplyImage();
    }
    else if (name == "renderingModeCheckbox")
    {
        if (hasManualRenderMode() && settings != nullptr)
        {
            // The old value decides everything below. Going from off to on shows the render button
            // and renders nothing; going from on to off hides it and composes the image at once.
            const bool wasOn = settings->getBoolValue ("manualRedraw", false);
            settings->setValue ("manualRedraw", ! wasOn);

            if (auto* renderButton = findControl ("renderButton"))
                renderButton->setVisible (! wasOn);

            if (wasOn)
                composeFinalImage();
        }
    }
    else if (name == "renderButton")
    {
        composeFinalImage();
    }
    else if (name == "originalButton")
    {
        // Reported at the press and at the release; the release's click adds a second report, which finds
        // the edit already shown.
        auto* button = dynamic_cast<juce::Button*> (sender);
        const bool down = button != nullptr && button->isDown();

        // At the press down is true and the original appears. At the release down is false but
        // showingOriginal is still true, so the edit returns. On the click that follows both are
        // false and no further render is made.
        if (hasOpenedPicture (originalImage) && (down || showingOriginal))
            showRenderedOrOriginal (down);
    }
    else if (name == "newRecipeButton")
    {
        hideRandomizeHintGlow();
        newRecipe();
    }
    else if (name == "randomizeSpecialButton")
    {
        hideRandomizeHintGlow();
        randomizeSpecial();
    }
    else if (name == "randomizeButton")
    {
        hideRandomizeHintGlow();
        randomizePreset();
    }
    else if (name == "undoButton")
    {
        undo();
    }
    else if (name == "redoButton")
    {
        redo();
    }
    else if (name == "infoButton")
    {
        if (hasProductTips())
            showProductTips();
        else
            showHelp();
    }
    else if (name == "productsButton")
    {
        showOtherProducts();
    }
    else if (name == "leftArrowButton")
    {
        showEffectColumn();
    }
    else if (name == "arrowRightButton")
    {
        hideEffectColumn();
    }

    // The "Quit or Apply?" alert exists only in host sessions; standalone its names mean nothing.
    if (isHost (1))
    {
        if (name == "pluginQuitAlertApplyButton")
            saveOrApplyImage();
        else if (name == "pluginQuitAlertQuitButton")
            quitProcessNow();
    }
}

//==============================================================================
void GenericAppComponent::showRenderedOrOriginal (bool original)
{
    if (original)
    {
        if (document != nullptr)
            document->setImage (getSourceImage());
    }
    else if (layerManager != nullptr)
    {
        // Never two renders in the stack at once: a preview still running finishes first.
        waitForPreviewRender();
        layerManager->fullSize = false;

        // When the render yields nothing, renderedImage keeps the previous result, and that is
        // what the document shows.
        if (auto* composed = layerManager->renderLayers (nullptr, false, false))
            renderedImage = composed;

        if (document != nullptr && renderedImage != nullptr)
            document->setImage (renderedImage);
    }

    // Set even if there was no document to update, since controlChanged relies on it to recognise
    // the release.
    showingOriginal = original;
}

//==============================================================================
void GenericAppComponent::closePreferencesDialog()
{
    // The member is cleared before the teardown, so a repeated call finds null and returns.
    auto* dialog = std::exchange (preferencesDialog, nullptr);

    if (dialog == nullptr)
        return;

    // The animator has to let go of the dialog before it is deleted; false leaves it where it
    // stands instead of jumping to the end position.
    animator.cancelAnimation (dialog, false);
    hideModalOverlay (dialog);
    // A JUCE component does not delete its children when it is destroyed, so they go first.
    dialog->deleteAllChildren();
    delete dialog;
}
