// Opening a picture: the open panel, file drops, files handed over by the system (second launches, the
// Photos extension), and making an opened picture the base of a fresh card. Message thread.

#include "framework/app/GenericAppComponent.h"
#include "framework/app/WorkingImageSize.h"

#include "core/image/SxAlphaResample.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageDataFile.h"
#include "core/image/SxImageFilters.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxImageStoredForm.h"
#include "core/image/SxSmartRef.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/platform/ImageFileChooser.h"
#include "core/platform/PictureReader.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/render/StaticImageLayer.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "toolkit/dialogs/SxAlertComponent.h"

#include <cmath>
#include <new>
#include <system_error>
#include <thread>

namespace
{
    // The raw copy the crop cuts from: the picture as it was opened.
    const char* const rawCopyName = "origBeforeEdit.tmp";

    constexpr int fitAfterHandOverTimer = 8200;
    constexpr int hintGlowTimer = 8400;
    constexpr int presetPreviewTimer = 3005;

    // The endings the drop test accepts, compared with the end of the path in any case.
    const char* const droppedPictureEndings[] = { "JPG", "PNG", "JPEG", "TIF", "TIFF", "NEF", "CR2", "PSD", "BMP" };

    template <typename Picture>
    void releasePicture (Picture*& picture)
    {
        if (auto* old = std::exchange (picture, nullptr))
            old->release();
    }

    struct PictureReleaser
    {
        void operator() (SxImageRgbaBytes* picture) const noexcept     { if (picture != nullptr) picture->release(); }
    };

    using OwnedPicture = std::unique_ptr<SxImageRgbaBytes, PictureReleaser>;

    /** Writes the raw copy of an opened picture on a thread of its own while the message thread makes the
        working picture and the stack: a 24-megapixel copy takes about as long as the rest of the opening.
        The copy only reads the picture, which nothing changes until the new stack is built; the picture is
        shared for as long as the write runs. The raw copy lives for one session, so the disk is not waited
        for. Without a thread to be had it is written on the calling thread.
    */
    class RawCopyWrite
    {
    public:
        explicit RawCopyWrite (SxImageRgbaBytes& picture)
            : source (SxSmartRef<SxImageRgbaBytes>::share (&picture))
        {
            try
            {
                writer = std::thread ([this] { written = writeImageDataFile (*source, rawCopyName, false); });
            }
            catch (const std::system_error&)
            {
                written = writeImageDataFile (*source, rawCopyName, false);
            }
        }

        ~RawCopyWrite()     { finish(); }

        /** Waits for the write; true when the copy is complete and in place. */
        bool finish()
        {
            if (writer.joinable())
                writer.join();

            return written;
        }

    private:
        SxSmartRef<SxImageRgbaBytes> source;
        bool written = false;
        std::thread writer;

        JUCE_DECLARE_NON_COPYABLE (RawCopyWrite)
    };

    // Relative paths (a second launch's argument) count from the folder the program was started in.
    juce::File fileForPath (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    float usableResolution (double dpi)
    {
        return std::isfinite (dpi) && dpi > 0.0 ? (float) dpi : 72.0f;
    }

    // An opened picture that has been read, decoded and checked, and nothing has changed yet.
    struct ReadPicture
    {
        OwnedPicture picture;
        float dpiX = 72.0f, dpiY = 72.0f;
        juce::MemoryBlock exif;
        juce::String failure;   // the alert's message when the picture cannot be opened
    };
}

//==============================================================================
juce::Point<int> getWorkingImageSize (int width, int height, juce::Rectangle<float> bounds)
{
    const juce::int64 w1 = (juce::int64) width - 1;
    const juce::int64 h1 = (juce::int64) height - 1;

    if (w1 <= 0 || h1 <= 0)
        return { width, height };

    const auto dx = (juce::int64) (int) bounds.getWidth();
    const auto dy = (juce::int64) (int) bounds.getHeight();
    const auto e = h1 * dx / w1;

    if (dy < e)
        return { (int) (w1 * dy / h1) + 1, (int) dy + 1 };

    return { (int) dx + 1, (int) e + 1 };
}

//==============================================================================
void GenericAppComponent::chooseAndOpenImage()
{
    const auto path = browseForImageFile();

    // A cancel still stores the empty path; a file that fails to open leaves the setting alone.
    if (path.isEmpty())
    {
        if (useImageLocation && settings != nullptr)
            settings->setValue ("ImagePath", juce::String());

        return;
    }

    if (openImage (path, 0) && useImageLocation && settings != nullptr)
        settings->setValue ("ImagePath", path);
}

bool GenericAppComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (isHost (1) || files.isEmpty())
        return false;

    const auto projectExtension = getProjectFileExtension();

    for (const auto& path : files)
    {
        for (const auto* ending : droppedPictureEndings)
            if (path.endsWithIgnoreCase (ending))
                return true;

        if (projectExtension.isNotEmpty() && path.endsWithIgnoreCase (projectExtension))
            return true;
    }

    return false;
}

void GenericAppComponent::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.isEmpty())
        return;

    if (panelDialogOpen && panelDialog != nullptr)
        if (auto* hooks = dynamic_cast<ComponentHooks*> (panelDialog))
            hooks->dismiss();

    const auto path = files[0];
    juce::Component::SafePointer<GenericAppComponent> component (this);

    callAfterFullSizeRender ([component, path]
    {
        if (component != nullptr)
            component->openImage (path, 0);
    });
}

//==============================================================================
void GenericAppComponent::openFilesFromHost (const juce::StringArray& paths)
{
    juce::Component::SafePointer<GenericAppComponent> component (this);

    callAfterFullSizeRender ([component, paths]
    {
        if (component != nullptr)
            component->openHandedOverFiles (paths);
    });
}

void GenericAppComponent::openHandedOverFiles (const juce::StringArray& paths)
{
    for (const auto& path : paths)
    {
        if (path.containsIgnoreCase ("Container") && path.containsIgnoreCase ("PhotosPlugin"))
        {
            enterPhotosExtensionMode();
            break;
        }
    }

    if (! isHost (8))
        return;

    for (const auto& path : paths)
    {
        if (path.isEmpty())
            continue;

        const auto file = fileForPath (path);

        if (! file.existsAsFile())
            continue;

        if (file.getFileExtension().equalsIgnoreCase (".photosData"))
        {
            photosSideFilePath = file.getFullPathName();
            break;
        }

        openImage (path, 1);
    }
}

void GenericAppComponent::enterPhotosExtensionMode()
{
    hostKind = 8;

    // A second hand-over in the same session keeps the one button.
    if (photosApplyButton != nullptr)
        return;

    // A window built for a standalone session gives up its open, save and crop buttons: the apply button
    // takes the save button's place and name, so the controls' switching finds it.
    if (savePhotoButton != nullptr)
    {
        removeChildComponent (savePhotoButton);
        delete std::exchange (savePhotoButton, nullptr);
    }

    for (auto* standaloneOnly : { getPhotoButton, cropButton })
        if (standaloneOnly != nullptr)
            standaloneOnly->setVisible (false);

    auto* button = new SxRoundRectangleButton ("savePhotoButton", "Apply to Photo", {}, 0,
                                               0xd4c34fff, 0x818181ff, 0x272727ff, 0x313131ff);
    button->setTooltip ("Apply your image back to Photos.");
    addAndMakeVisible (button);
    button->setBounds ("15, 5, left + 130, top + 24");
    button->addListener (this);
    photosApplyButton = button;
    savePhotoButton = button;
}

//==============================================================================
namespace
{
    juce::String describeFailure (PictureReadStatus status, const juce::String& name, const juce::String& appName)
    {
        switch (status)
        {
            case PictureReadStatus::unreadable:   return "\"" + name + "\" could not be read.";
            case PictureReadStatus::outOfMemory:  return "There is not enough memory to open \"" + name + "\".";
            case PictureReadStatus::decoded:
            case PictureReadStatus::notAPicture:
            default:                              return "\"" + name + "\" is not a picture " + appName + " can open.";
        }
    }

    // Reads, decodes and checks the picture; changes nothing of the component.
    ReadPicture readPictureToOpen (const juce::String& path, PictureDecoders& decoders, bool limitSize,
                                   int maxDimension, const juce::String& appName)
    {
        ReadPicture result;
        const auto file = fileForPath (path);
        const auto name = file.getFileName();

        if (path.isEmpty() || ! file.existsAsFile())
        {
            result.failure = describeFailure (PictureReadStatus::unreadable, name, appName);
            return result;
        }

        try
        {
            auto decoded = readPictureFile (path, decoders);

            if (! decoded.isDecoded() || decoded.width <= 0 || decoded.height <= 0)
            {
                result.failure = describeFailure (decoded.isDecoded() ? PictureReadStatus::notAPicture : decoded.status,
                                                  name, appName);
                return result;
            }

            result.dpiX = usableResolution (decoded.dpiX);
            result.dpiY = usableResolution (decoded.dpiY);
            result.exif = std::move (decoded.exif);
            result.picture.reset (new SxImageRgbaBytes (std::move (decoded)));

            auto& picture = *result.picture;

            if (limitSize && maxDimension > 1 && (picture.width > maxDimension || picture.height > maxDimension))
            {
                const auto bounds = juce::Rectangle<float> (0.0f, 0.0f, (float) (maxDimension - 1), (float) (maxDimension - 1));
                const auto size = getWorkingImageSize (picture.width, picture.height, bounds);
                picture.resize (size.x, size.y, 4);
            }

            // The raw copy keeps each side in 16 bits: a larger picture could not be cropped.
            if (picture.width > SxImageStoredForm::maxInt16Side || picture.height > SxImageStoredForm::maxInt16Side)
            {
                result.picture.reset();
                result.failure = "\"" + name + "\" is too large: pictures can be at most "
                               + juce::String (SxImageStoredForm::maxInt16Side) + " pixels wide and high.";
            }
        }
        catch (const std::bad_alloc&)
        {
            result.picture.reset();
            result.failure = describeFailure (PictureReadStatus::outOfMemory, name, appName);
        }

        return result;
    }
}

bool GenericAppComponent::openImage (const juce::String& path, int flag)
{
    auto read = readPictureToOpen (path,
                                   pictureDecoders != nullptr ? *pictureDecoders : PictureDecoders::getLibraryDecoders(),
                                   limitsOpenedImageSize(), getMaxImageDimension(), getAppName());

    if (read.picture == nullptr)
    {
        showCannotOpenAlert (read.failure);
        return false;
    }

    // Nothing may render the stack that is about to be replaced.
    waitForPreviewRender (true);

    replaceOpenedPicture (path, read.picture.release(), read.dpiX, read.dpiY, std::move (read.exif), flag);
    return true;
}

void GenericAppComponent::replaceOpenedPicture (const juce::String& path, SxImageRgbaBytes* picture, float dpiX,
                                                float dpiY, juce::MemoryBlock exif, int flag)
{
    stopPresetPreviewThread();

    closeCropPanel();
    lastCropRect = {};
    lastCropMode = 0;
    releasePicture (cropSourceImage);

    // The working picture goes in setNewImage, once nothing shows or renders it any more.
    releasePicture (originalImage);
    originalImage = picture;

    if (settings != nullptr)
    {
        settings->setValue ("ImagePath", path);
        settings->setValue ("freshProject", true);
        settings->removeValue ("freshProjectUndoCount");
        settings->setValue ("NeedsToLoadImagePath", juce::String());
    }

    const auto file = fileForPath (path);
    currentImageFile = path;

    if (auto* window = findParentComponentOfClass<juce::TopLevelWindow>())
        window->setName (file.getFileName());

    imageExif = std::move (exif);
    imageDpiX = dpiX;
    imageDpiY = dpiY;

    // Complete (or given up) before this returns: every reader of the raw copy comes later.
    RawCopyWrite rawCopy (*originalImage);

    setNewImage (false);

    // A copy left from the previous photo would bring that photo back at the next crop.
    if (! rawCopy.finish())
    {
        juce::Logger::writeToLog ("Could not write the raw copy of \"" + file.getFileName() + "\"; the crop is unavailable");
        SxImageRgbaBytes::deleteDataFile (rawCopyName);
    }

    if (flag != 0)
        startTimer (fitAfterHandOverTimer, 1500);
}

void GenericAppComponent::showCannotOpenAlert (const juce::String& message)
{
    // The alert adds itself to the application component and deletes itself when closed.
    new SxAlertComponent ("cannotOpenPictureAlert", "Cannot Open Picture", message, nullptr);
}

//==============================================================================
void GenericAppComponent::setNewImage (bool keepLayers)
{
    if (originalImage == nullptr || originalImage->width <= 0 || originalImage->height <= 0)
        return;

    // The crop road arrives here directly.
    waitForPreviewRender (true);

    if (! keepLayers)
    {
        stopTimer (hintGlowTimer);
        hideRandomizeHintGlow();
    }

    if (presetManager != nullptr)
        clearRenderedPresetPreviews();

    if (keepLayers && settings != nullptr)
        settings->setValue ("freshProject", true);

    const int w = originalImage->width, h = originalImage->height;
    const auto size = getWorkingImageSize (w, h, getPreviewImageBounds());

    OwnedPicture working (new SxImageRgbaBytes (size.x, size.y));
    working->resampleFrom (*originalImage, { 0.0f, 0.0f, (float) (w - 1), (float) (h - 1) },
                           { 0.0f, 0.0f, (float) (size.x - 1), (float) (size.y - 1) },
                           usesHighQualityDownscale() ? 3 : 1);

    if (isPluginSession() && hostMaskFullSize != nullptr)
    {
        releasePicture (hostMask);
        hostMask = new SxImageAlphaByte (size.x, size.y);
        SxRect from { 0.0f, 0.0f, (float) (hostMaskFullSize->width - 1), (float) (hostMaskFullSize->height - 1) };
        SxRect to { 0.0f, 0.0f, (float) (size.x - 1), (float) (size.y - 1) };
        copyImageRect (*hostMask, *hostMaskFullSize, from, to, 1);
    }

    if (softensWorkingImage())
        gaussianBlur (*working, *working, 0.65, -1.0);

    // The stack and the canvas move to the new picture before the old one goes.
    OwnedPicture previousWorking (std::exchange (workingImage, working.release()));

    if (usesLayers())
    {
        for (auto* layer : layerManager->getLayers())
            if (dynamic_cast<StaticImageLayer*> (layer) == nullptr)
                layer->destroyControls();

        layerManager->removeAllLayers (true, true);

        auto* base = new StaticImageLayer();
        base->image = workingImage;
        layerManager->addLayer (base);

        for (auto* category : getAppCategories())
            for (auto* effect : category->prototypes)
                if (effect != nullptr)
                    effect->setLayerCallback (this);

        showImage (workingImage);

        if (document != nullptr)
            document->zoomToFit (false);

        if (! keepLayers)
            startTimer (hintGlowTimer, 1500);

        const auto startupLayers = defaultLayerSettings != nullptr
                                 ? defaultLayerSettings->getValue ("startupLayerSettings") : juce::String();
        bool loadedStartupLayers = false;

        if (usesStartupLayerSettings() && startupLayers.isNotEmpty())
        {
            if (auto xml = juce::parseXML (startupLayers))
            {
                SxPropertySet set;
                set.restoreFromXml (*xml);
                loadedStartupLayers = layerManager->addLayersFromPropertySet (set, this, false);
            }
        }

        if (loadedStartupLayers)
            renderNow();
        else
            resetCurrentEffect();

        resetUndoStore();
        addUndoState();
    }
    else
    {
        auto* base = layerManager->layers.isEmpty() ? nullptr
                                                    : dynamic_cast<StaticImageLayer*> (layerManager->layers.getFirst());

        if (base == nullptr)
        {
            base = new StaticImageLayer();
            layerManager->insertLayerAfter (base, -1);
        }

        base->image = workingImage;

        for (auto* category : getAppCategories())
        {
            for (auto* effect : category->prototypes)
            {
                if (effect != nullptr)
                {
                    effect->setLayerCallback (this);
                    effect->workingImageChanged (workingImage, keepLayers);
                }
            }
        }

        const auto layers = layerManager->getLayers();

        if (layers.size() > 1)
            layers[1]->invalidate (true);
        else
            selectEffect (0, false);

        showImage (workingImage);

        if (document != nullptr)
            document->zoomToFit (false);

        if (! keepLayers)
            startTimer (hintGlowTimer, 1500);

        resetUndoStore();
        addUndoState();
        renderNow();
    }

    if (! firstImageShown)
    {
        imageReady();
        firstImageShown = true;
    }

    previousWorking.reset();

    if (settings != nullptr && settings->getIntValue ("currentSaveCount_v2", 0) >= 6)
        startNotificationCheck();

    startTimer (presetPreviewTimer, 100);
}

void GenericAppComponent::resetCurrentEffect()
{
    selectEffect (0, false);
    renderNow();
}
