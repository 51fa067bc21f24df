/*
 * Renders the stack, makes a thumbnail from the composite and writes both thumbnail and settings
 * to the target, leaving the outcome in result. The window merely runs this work on its own
 * thread, so the caller reads render and result from the work object afterwards.
 */
#include "framework/presets/SavePresetActivityWindow.h"

#include "core/layers/LayerManager.h"
#include "framework/presets/PresetContainerFile.h"
#include "framework/presets/PresetThumbnail.h"

void PresetSaveWork::run()
{
    render = layerManager != nullptr ? layerManager->renderLayers (nullptr, false, false) : nullptr;

    if (render == nullptr)
    {
        result = juce::Result::fail ("The card could not be rendered.");
        return;
    }

    // Reached only after a successful render, so a failed one leaves no new folder behind.
    const auto folder = target.getParentDirectory();

    if (! folder.isDirectory())
    {
        if (const auto created = folder.createDirectory(); created.failed() || ! folder.isDirectory())
        {
            result = juce::Result::fail ("The folder " + folder.getFullPathName() + " could not be created. "
                                         + created.getErrorMessage());
            return;
        }
    }

    const auto thumbnail = PresetThumbnail::makeThumbnail (render, integerThumbnailFit);
    result = PresetContainerFile::writeVer3File (target, settings, thumbnail, compress, fault);
}

void SavePresetActivityWindow::run()
{
    if (work != nullptr)
        work->run();
}
