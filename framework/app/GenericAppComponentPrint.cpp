#include "framework/app/GenericAppComponent.h"

#include "core/image/SxImageRgbaBytes.h"
#include "framework/platform/ImagePrintPanel.h"
#include "framework/platform/PicturePrintJob.h"
#include "toolkit/dialogs/SxAlertComponent.h"

namespace
{
    void showPrintFailedAlert (const juce::String& printerName, const juce::String& reason)
    {
        auto message = "\"" + printerName + "\" could not print the picture: " + reason.trim();
        if (! message.endsWithChar ('.'))
            message << ".";

        // The alert adds itself to the application component and deletes itself when closed.
        new SxAlertComponent ("printFailedAlert", "Print Failed", message, nullptr);
    }
}

void GenericAppComponent::printImage()
{
    fullSizeImage = renderFullSize();
    if (fullSizeImage == nullptr)
        return;

    // The print road holds the picture from here on, so the field is free for the next save or print.
    SxImageRgbaBytes* picture = fullSizeImage;
    fullSizeImage = nullptr;

    const auto jobTitle = currentImageFile.isNotEmpty() ? juce::File (currentImageFile).getFileNameWithoutExtension()
                                                        : getAppName();
    auto& directory = printerDirectory != nullptr ? *printerDirectory : PrinterDirectory::getSystemDirectory();
    juce::Component::SafePointer<GenericAppComponent> self (this);

    auto print = [self, picture, jobTitle] (std::unique_ptr<PrinterDestination> printer, const PrintPaper& paper)
    {
        if (printer == nullptr)
        {
            picture->release();
            return;
        }

        std::shared_ptr<PrinterDestination> target (std::move (printer));
        auto job = [self, picture, target, paper, jobTitle]
        {
            const auto result = printPicture (*picture, *target, paper, jobTitle);
            picture->release();

            if (result.failed())
            {
                const auto name = target->getName();
                juce::MessageManager::callAsync ([self, name, result]
                {
                    if (self != nullptr)
                        showPrintFailedAlert (name, result.getErrorMessage());
                });
            }
        };

        if (! juce::Thread::launch (job))
        {
            picture->release();
            showPrintFailedAlert (target->getName(), "The print job could not be started");
        }
    };

    new ImagePrintPanel (*this, directory, std::move (print), [picture] { picture->release(); });
}
