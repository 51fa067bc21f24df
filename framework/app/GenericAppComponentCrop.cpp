#include "framework/app/GenericAppComponent.h"

#include "core/image/SxImageRgbaBytes.h"
#include "panels/crop/CropController.h"
#include "panels/crop/CropGeometry.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxImageButton.h"
#include "toolkit/dialogs/SxAlertComponent.h"

#include <new>

namespace
{
    // The raw copy of the photo as it was opened; the crop always cuts from it, never from a picture that
    // may already be cut, whose fractions would mean something else.
    const char* const rawCopyName = "origBeforeEdit.tmp";

    struct PictureReleaser
    {
        void operator() (SxImageRgbaBytes* picture) const noexcept     { if (picture != nullptr) picture->release(); }
    };

    using OwnedPicture = std::unique_ptr<SxImageRgbaBytes, PictureReleaser>;

    void releasePicture (SxImageRgbaBytes*& picture)
    {
        if (auto* old = std::exchange (picture, nullptr))
            old->release();
    }
}

bool GenericAppComponent::handleCropControl (juce::Component* sender)
{
    if (sender == nullptr)
        return false;

    if (sender == cropButton)
    {
        openCropPanel();
        return true;
    }

    if (cropPanel != nullptr && sender == static_cast<juce::Component*> (cropPanel->applyButton))
    {
        // Escape reports the apply button renamed: it cancels.
        if (sender->getName() == "cropCancel")
            closeCropPanel();
        else
            applyCrop();

        return true;
    }

    if (sender == cropCallOut)
    {
        closeCropPanel();
        return true;
    }

    return false;
}

void GenericAppComponent::openCropPanel()
{
    if (cropCallOut != nullptr || cropButton == nullptr)
        return;

    releasePicture (cropSourceImage);
    OwnedPicture source (new SxImageRgbaBytes());

    if (! source->readFromDataFile (rawCopyName, false) || source->width <= 0 || source->height <= 0)
    {
        // The alert adds itself to the application component and deletes itself when closed.
        new SxAlertComponent ("cropUnavailableAlert", "Cannot Crop",
                              "The copy of the opened photo could not be read, so it cannot be cropped. "
                              "Open the photo again to crop it.", nullptr);
        return;
    }

    cropSourceImage = source.release();

    auto* window = getTopLevelComponent();
    const int side = (int) std::min (window->getWidth() / 1.5, window->getHeight() / 1.5);

    auto* panel = new CropController();
    panel->sourceImage = cropSourceImage;
    panel->cropOwner = this;
    panel->setSize (side, side);
    panel->buildInterface();

    if (! isRectUnset (lastCropRect))
        panel->setCropRect (lastCropRect, lastCropMode);

    cropPanel = panel;

    const auto area = getLocalArea (cropButton, cropButton->getLocalBounds());
    auto* box = new SxCallOutBox (*panel, area, this);
    box->closeCallback = this;
    cropCallOut = box;
    showModalOverlay (box, false);

    // Escape goes to the panel, which reports it as a cancel.
    if (panel->isShowing())
        panel->grabKeyboardFocus();
}

void GenericAppComponent::applyCrop()
{
    if (cropPanel == nullptr || cropSourceImage == nullptr)
    {
        closeCropPanel();
        return;
    }

    int mode = 0;
    const auto rect = cropPanel->getCropRect (mode);
    const auto pixels = CropGeometry::getCropPixelRect (rect, cropSourceImage->width, cropSourceImage->height);

    // A rectangle that holds no pixel (none chosen, or clamped away) changes nothing, remembered rectangle
    // included.
    if (! pixels.has_value())
    {
        closeCropPanel();
        return;
    }

    // The new original is complete before anything of the current picture goes.
    OwnedPicture cut;

    try
    {
        cut.reset (new SxImageRgbaBytes (pixels->getWidth(), pixels->getHeight()));
    }
    catch (const std::bad_alloc&)
    {
        closeCropPanel();
        return;
    }

    const SxRect from { (float) pixels->getX(), (float) pixels->getY(),
                        (float) (pixels->getRight() - 1), (float) (pixels->getBottom() - 1) };
    cut->copyRectFrom (*cropSourceImage, from, 0, 0);

    lastCropRect = { std::max (0.0f, rect.left), std::max (0.0f, rect.top),
                     std::min (1.0f, rect.right), std::min (1.0f, rect.bottom) };
    lastCropMode = mode;

    stopPresetPreviewThread();

    // Nothing may render with the original that goes; setNewImage replaces the working picture itself.
    waitForPreviewRender (true);
    releasePicture (originalImage);
    originalImage = cut.release();

    closeCropPanel();
    setNewImage (true);
}

void GenericAppComponent::closeCropPanel()
{
    auto* box = std::exchange (cropCallOut, nullptr);
    auto* panel = std::exchange (cropPanel, nullptr);
    releasePicture (cropSourceImage);

    if (panel != nullptr)
        panel->sourceImage = nullptr;

    if (box != nullptr)
    {
        // Ends the modal overlay; after the box's own closing this does nothing more.
        box->closeCallback = nullptr;
        box->dismiss();
    }

    if (box == nullptr && panel == nullptr)
        return;

    // The closing report, the apply button and Escape's message all arrive from inside the box or the
    // panel: both are deleted once that call has unwound. An earlier pair kept here has long left its call.
    // The box gives its content back first: it takes the panel out of its children.
    delete std::exchange (closedCropCallOut, box);
    delete std::exchange (closedCropPanel, panel);

    juce::Component::SafePointer<GenericAppComponent> self (this);

    juce::MessageManager::callAsync ([self, box, panel]
    {
        if (self == nullptr)
            return;

        if (self->closedCropCallOut == box)
            delete std::exchange (self->closedCropCallOut, nullptr);

        if (self->closedCropPanel == panel)
            delete std::exchange (self->closedCropPanel, nullptr);
    });
}

void GenericAppComponent::discardCropPanels()
{
    if (cropCallOut != nullptr)
    {
        cropCallOut->closeCallback = nullptr;
        cropCallOut->closing = true;
    }

    for (auto** box : { &cropCallOut, &closedCropCallOut })
        delete std::exchange (*box, nullptr);

    for (auto** panel : { &cropPanel, &closedCropPanel })
        delete std::exchange (*panel, nullptr);
}
