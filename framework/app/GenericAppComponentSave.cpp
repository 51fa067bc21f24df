// Saving the picture: the standalone save road with the save sheet, and the hand-over to a host's
// write-back.

#include "framework/app/GenericAppComponent.h"

#include "core/image/SxImageRgbaBytes.h"
#include "framework/save/ImageSavePanel.h"
#include "framework/save/PictureSaveQueue.h"
#include "framework/save/SaveRoad.h"
#include "toolkit/dialogs/SxAlertComponent.h"

#include <utility>

namespace
{
    bool isExchangeFileHost (int kind)     { return kind == 2 || kind == 9 || kind == 10 || kind == 11; }
    bool isFileHost (int kind)             { return kind == 3 || kind == 4 || kind == 8; }

    bool hasOpenSaveSheet (juce::Component& component)
    {
        for (auto* child : component.getChildren())
            if (auto* panel = dynamic_cast<ImageSavePanel*> (child); panel != nullptr && ! panel->hasEnded())
                return true;

        return false;
    }

    void showSaveFailed (const juce::String& fileName, const juce::Result& result)
    {
        juce::Logger::writeToLog ("Save failed: " + result.getErrorMessage());

        // The alert puts itself on the application component; without one there is nothing to show it on.
        if (getGlobalAppComponent() != nullptr)
            new SxAlertComponent ("saveFailedAlert", "Save Failed",
                                  SaveRoad::describeFailure (fileName, result.getErrorMessage()), nullptr);
    }

    // The sheet's completion (main thread): on Save the picture goes to the background writer, which takes
    // over the full-size picture instead of copying it; on Cancel it is let go here. Either way the field
    // is empty afterwards and the tooltips come back.
    void completeSave (GenericAppComponent& app, ImageSavePanel& panel, int result)
    {
        auto picture = std::move (app.fullSizeImage);
        app.fullSizeImage = nullptr;

        if (result == 1 && picture != nullptr)
        {
            const auto target = panel.URL();

            if (app.settings != nullptr)
                app.settings->setValue ("LastDirectoryForSave", target.getParentDirectory().getFullPathName());

            const auto properties = panel.getImageProperties();

            PictureSaveJob job;
            job.picture = std::move (picture);
            job.format = panel.imageType;
            job.quality = (float) (double) properties.getProperty ("quality", 1.0);
            job.dpiX = app.imageDpiX;
            job.dpiY = app.imageDpiY;
            // JUCE's copy of an empty block passes null to memcpy.
            if (! app.imageExif.isEmpty())
                job.exif = app.imageExif;
            job.target = target;
            job.onFinished = [name = target.getFileName()] (const juce::Result& written)
            {
                if (written.failed())
                    showSaveFailed (name, written);
            };

            PictureSaveQueue::getInstance().add (std::move (job));
        }

        picture.reset();
        app.updateTooltipWindow();
    }
}

void GenericAppComponent::saveOrApplyImage()
{
    aboutToSaveImage();

    if (isHost (1))
    {
        if (isExchangeFileHost (hostKind))
        {
            writeBackToExchangeFiles();
            return;
        }

        if (isFileHost (hostKind))
        {
            writeBackToHostFile();
            return;
        }

        // Any other host kind takes the standalone road.
    }

    // One sheet at a time: a second request (timer 1100 behind a command) would orphan the first picture.
    if (hasOpenSaveSheet (*this))
        return;

    auto picture = renderFullSize();

    if (picture == nullptr)
        return;

    // The sheet's completion takes it from here.
    fullSizeImage = std::move (picture);

    closeTooltipWindow();

    const auto startFolder = SaveRoad::chooseStartFolder (settings != nullptr ? settings->getValue ("LastDirectoryForSave")
                                                                              : juce::String(),
                                                          useImageLocation, currentImageFile);

    auto* panel = ImageSavePanel::savePanel();

    if (startFolder != juce::File())
        panel->setDirectoryURL (startFolder);

    panel->setNameFieldStringValue (juce::File::isAbsolutePath (currentImageFile) ? juce::File (currentImageFile).getFileName()
                                                                                  : currentImageFile);

    juce::Component::SafePointer<GenericAppComponent> self (this);
    panel->beginSheetModalForWindow (getTopLevelComponent(), [self, panel] (int result)
    {
        if (auto* app = self.getComponent())
            completeSave (*app, *panel, result);
    });
}
