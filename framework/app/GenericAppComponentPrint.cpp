#include "framework/app/GenericAppComponent.h"

#include "core/image/SxImageRgbaBytes.h"
#include "framework/platform/ImagePrintPanel.h"
#include "framework/platform/PicturePrintJob.h"
#include "toolkit/dialogs/SxAlertComponent.h"

#include <memory>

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
    // The print road holds the picture from here on, so the field stays free for a save. The panel's two
    // answers share the one holder: exactly one of them is called, and each lets go of the picture when
    // it is done with it.
    auto held = std::make_shared<SxSmartRef<SxImageRgbaBytes>> (renderFullSize());

    if (*held == nullptr)
        return;

    const auto jobTitle = currentImageFile.isNotEmpty() ? juce::File (currentImageFile).getFileNameWithoutExtension()
                                                        : getAppName();
    auto& directory = printerDirectory != nullptr ? *printerDirectory : PrinterDirectory::getSystemDirectory();
    juce::Component::SafePointer<GenericAppComponent> self (this);

    auto print = [self, held, jobTitle] (std::unique_ptr<PrinterDestination> printer, const PrintPaper& paper)
    {
        auto picture = std::move (*held);

        if (printer == nullptr)
            return;

        std::shared_ptr<PrinterDestination> target (std::move (printer));
        auto job = [self, picture = std::move (picture), target, paper, jobTitle]() mutable
        {
            const auto result = printPicture (*picture, *target, paper, jobTitle);
            picture.reset();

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

        if (! juce::Thread::launch (std::move (job)))
            showPrintFailedAlert (target->getName(), "The print job could not be started");
    };

    new ImagePrintPanel (*this, directory, std::move (print), [held] { held->reset(); });
}
