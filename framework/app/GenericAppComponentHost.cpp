// GenericAppComponent: the host round trip. The exchange-file hosts (kinds 2, 9, 10 and 11) hand the picture
// over in exchange files, which are checked whole before anything is believed, and take the edited rows back;
// the file hosts (3, 4 Lightroom, 8 Photos) hand over a picture file, which is rewritten, and Photos keeps the
// layers in its side file. Message thread.
#include "framework/app/GenericAppComponent.h"

#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/platform/AppSupport.h"
#include "core/platform/AtomicFileWrite.h"
#include "core/platform/ColourProfileConversion.h"
#include "core/platform/PictureLimits.h"
#include "core/platform/PictureWriter.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/document/GenericAppDocument.h"
#include "framework/host/HostFile.h"
#include "framework/host/HostImageFile.h"
#include "framework/juce-additions/QuitProcess.h"
#include "framework/platform/ContainerDocumentsFolder.h"
#include "framework/platform/HostProcessInfo.h"
#include "framework/presets/PresetContainerFile.h"
#include "toolkit/dialogs/SxAlertComponent.h"

#include <utility>

namespace
{
    // The id must differ from the other timer ids this component starts (100, 101 and 9000 in the
    // interface code), because the id is all that tells its timers apart.
    constexpr int photosSideFileTimer = 304;
    constexpr int photosSideFileWaitMs = 100;

    // The host-side plug-in may still be closing its files when the program starts.
    constexpr int exchangeSettleMs = 500;

    // The exchange files' status when they cannot be used: the plug-in's contract with the program.
    constexpr int unusableExchangeFileStatus = 174;

    // The quality of the Photos write-back: the save sheet's starting value.
    constexpr float photosJpegQuality = 0.8f;

    // Decides between the two round trips. checkHostSession and reloadHostImage open exchange
    // files only for these kinds, so kinds 3, 4 and 8 pass both without touching one.
    bool isExchangeFileHost (int kind)     { return kind == 2 || kind == 9 || kind == 10 || kind == 11; }

    // Takes the member by reference and nulls it before giving up the reference, so the member
    // never points at a picture that may be gone and a second call does nothing.
    template <typename Picture>
    void releasePicture (Picture*& picture)
    {
        if (auto* old = std::exchange (picture, nullptr))
            old->release();
    }

    // Does not return: the code after a failed check can rely on the check having passed, and no
    // caller needs an error path of its own.
    [[noreturn]] void endWithUnusableExchangeFile (const juce::String& path, const juce::String& reason)
    {
        juce::Logger::writeToLog ("Host exchange file " + path + " unusable: " + reason);
        exitProcessNow (unusableExchangeFileStatus);
    }

    // Unlike endWithUnusableExchangeFile this returns. Callers leave right after it without
    // quitting, so the program stays open with the user's edits.
    void showApplyFailed (const juce::String& fileName, const juce::String& reason)
    {
        juce::Logger::writeToLog ("Could not apply to " + fileName + ": " + reason);
        // The writers' own reasons usually name the file already.
        new SxAlertComponent ("applyFailedAlert", "Could Not Apply",
                              reason.contains (fileName) ? reason : "\"" + fileName + "\" could not be written: " + reason,
                              nullptr);
    }

    // The Photos write-back's format: the name decides, as the user reads it.
    bool isJpegPath (const juce::String& path)
    {
        // Case is ignored, so "IMG_1.JPG" and "a.jpeg" are both written as JPEG; every other
        // ending makes writeBackToHostFile choose TIFF.
        return path.endsWithIgnoreCase ("jpg") || path.endsWithIgnoreCase ("jpeg");
    }

    // juce::File expects an absolute path, so a relative one is resolved against the working
    // directory first.
    juce::File fileAt (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) ? juce::File (path)
                                                 : juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }
}

//==============================================================================
juce::File GenericAppComponent::getExchangeFolder()
{
    if (hostKind == 11)
        return getContainerDocumentsFolder ("com.seriflabs.affinityphoto2");

    if (hostKind == 10)
        return getContainerDocumentsFolder ("com.seriflabs.affinityphoto");

    // Kinds 2 and 9 share this folder, as does any kind not tested above.
    return getApplicationSupportFolder().getChildFile ("CorvaneCommon");
}

// Has to run once hostKind is known, since the kind picks the folder, and before checkHostSession,
// which opens the flag and picture files by these paths. A strict round trip keeps whatever paths
// it already has.
void GenericAppComponent::setupExchangePaths()
{
    if (! isPluginSession() || isStrictHostRoundTrip())
        return;

    // Blocks the calling thread for half a second; standalone and strict sessions have returned by
    // now and do not pay for it.
    juce::Thread::sleep (exchangeSettleMs);

    const auto folder = getExchangeFolder().getFullPathName();
    exchangeImagePath = joinExchangePath ("/.QuilImg.dat", folder);
    exchangeFlagPath = joinExchangePath ("/.QuilFlag.dat", folder);
    exchangeDataPath = joinExchangePath ("/.QuilData.dat", folder);
    exchangeActionDataPath = joinExchangePath ("/.QuilActionData.dat", folder);
}

// Settles the host kind first, then proves the flag file, then reads the picture file's head. For
// an exchange-file host a failure in either file ends the process, so returning means both could
// be used.
void GenericAppComponent::checkHostSession()
{
    if (! isPluginSession())
        return;

    if (! isStrictHostRoundTrip())
    {
        // A HostProcessInfo set on the component takes the place of the system's, so the parent
        // process can be supplied from outside.
        const auto& processes = hostProcessInfo != nullptr ? *hostProcessInfo : HostProcessInfo::getSystem();

        // The parent's name overrides whatever kind the session started with.
        if (processes.getParentExecutableName().containsIgnoreCase ("com.adobe.lightroom"))
            hostKind = 4;
    }

    // A session just recognised as Lightroom leaves here as well: 4 is not an exchange-file kind,
    // so no flag or picture file is asked for.
    if (! isExchangeFileHost (hostKind))
        return;

    // Only whether the file opens for update matters here; its contents are not read.
    if (! canOpenHostFileForUpdate (fileAt (exchangeFlagPath)))
        endWithUnusableExchangeFile (exchangeFlagPath, "the flag file cannot be opened");

    readExchangeHead();
}

// Takes just the category name and the length of the stored settings, before any pixels are
// loaded. The full read in readHostImage sets both again from the same kind of file.
void GenericAppComponent::readExchangeHead()
{
    const auto file = fileAt (exchangeImagePath);

    if (! canOpenHostFileForUpdate (file))
        endWithUnusableExchangeFile (exchangeImagePath, "the picture file cannot be opened");

    HostImageFile::Contents head;

    if (const auto read = HostImageFile::read (file, true, head); read.failed())
        endWithUnusableExchangeFile (exchangeImagePath, read.getErrorMessage());

    hostCategoryName = head.categoryName;
    hostActionDataLength = head.actionDataLength;
}

//==============================================================================
void GenericAppComponent::forgetPicturesForHost()
{
    // The panel closes before its source picture is released, and the last crop is forgotten
    // because it was measured on the picture that is leaving.
    closeCropPanel();
    lastCropRect = {};
    lastCropMode = 0;
    releasePicture (cropSourceImage);

    // Nothing may show or render the pictures that go: the stack lets go of the working picture first.
    if (workingImage != nullptr && layerManager != nullptr)
    {
        // The tool and the layer controls go while the layers still exist; the layers panel is
        // brought up to date only after they are removed.
        setCurrentTool (nullptr);
        tearDownUserLayerControls();
        layerManager->removeAllLayers (true, true);
        updateLayersPanel (false);
        showLayerControls (nullptr);
        // Cleared before the canvas is told to show nothing, so neither still points at a picture
        // released below.
        renderedImage = nullptr;
        showImage (nullptr);
    }

    // All four members end up null, and with no original or working picture renderFullSize gives
    // up with a null result until a new picture is read.
    releasePicture (originalImage);
    releasePicture (workingImage);
    releasePicture (hostMaskFullSize);
    releasePicture (hostMask);
}

// With headOnly the old pictures are dropped and only the head is read; otherwise the whole
// picture is loaded and applied. False is returned only outside a plug-in session, because an
// unusable file ends the process instead.
bool GenericAppComponent::readHostImage (const juce::String& path, bool headOnly)
{
    if (! isPluginSession())
        return false;

    const auto file = fileAt (path);

    if (headOnly)
    {
        // A preview render may still be reading the stack, so it has to end before the layers are
        // removed.
        waitForPreviewRender (true);
        forgetPicturesForHost();

        HostImageFile::Contents head;

        if (const auto read = HostImageFile::read (file, true, head); read.failed())
            endWithUnusableExchangeFile (path, read.getErrorMessage());

        hostCategoryName = head.categoryName;
        hostActionDataLength = head.actionDataLength;
        return true;
    }

    // Read and checked into pictures of their own first: nothing the canvas shows changes before the file
    // has proved whole.
    HostImageFile::Contents contents;
    HostImageFile::Picture picture;

    {
        // The budget lives for the read and the making of the pictures, and ends with this block
        // before the picture is cloned.
        ScopedPixelBudget budget;

        if (const auto read = HostImageFile::read (file, false, contents); read.failed())
            endWithUnusableExchangeFile (path, read.getErrorMessage());

        try
        {
            picture = HostImageFile::makePicture (contents);
        }
        catch (const std::bad_alloc&)
        {
            // Running out of memory ends with the same status as a damaged file, so the host
            // plug-in has one failure to recognise.
            endWithUnusableExchangeFile (path, "there is not enough memory for the picture");
        }
    }

    // The file has passed its checks, so its parts move into the members. The profile has to be in
    // place before convertFromHostProfile below, which reads it from there.
    hostCategoryName = contents.categoryName;
    hostActionDataLength = contents.actionDataLength;
    hostRecord = contents.record;
    hostProfile = std::move (contents.profile);
    hostPixelRows = std::move (contents.pixelRows);
    hostMaskRows = std::move (contents.maskRows);

    // The original is a copy of the host's picture in sRGB.
    auto* original = SxImageRgbaBytes::clone (*picture.picture);
    // Let go before the conversion, which clones the original again; otherwise three full-size
    // pictures could be held at once.
    picture.picture.reset();
    convertFromHostProfile (original);

    // Waits only now, with the new picture ready, because the lines below start replacing pictures
    // a preview may be reading.
    waitForPreviewRender (true);

    closeCropPanel();
    lastCropRect = {};
    lastCropMode = 0;
    releasePicture (cropSourceImage);

    // setNewImage moves the stack and the canvas to the new working picture before the old one goes.
    releasePicture (originalImage);
    originalImage = original;
    releasePicture (hostMaskFullSize);
    // detach passes the mask's reference to the member, and releasePicture gives it back later.
    // When it is null, prepareHostImageRows applies no mask.
    hostMaskFullSize = picture.mask.detach();
    releasePicture (hostMask);

    // Everything needed from the file is in members by now; a strict round trip leaves the file
    // where it is.
    if (! isStrictHostRoundTrip())
        file.deleteFile();

    // Comes last because it reads the category name and settings length stored above, and a replay
    // goes straight on to saving.
    applyHostImage();
    return true;
}

// Runs at once, or after the full-size render if one is running: that render's modal loop can
// deliver this call while the stack is in use. The window may be gone when a delayed job runs,
// hence the SafePointer.
void GenericAppComponent::reloadHostImage()
{
    juce::Component::SafePointer<GenericAppComponent> self (this);

    callAfterFullSizeRender ([self]
    {
        auto* app = self.getComponent();

        if (app == nullptr || ! app->isPluginSession())
            return;

        if (isExchangeFileHost (app->hostKind))
        {
            if (! canOpenHostFileForUpdate (fileAt (app->exchangeImagePath)))
                endWithUnusableExchangeFile (app->exchangeImagePath, "the picture file cannot be opened");

            app->readHostImage (app->exchangeImagePath, false);
        }

        // Asked again because readHostImage can lead into a replay, and the component may not
        // outlive it. Only a picture meant for the user, with no stored settings, is zoomed to
        // fit.
        if (self != nullptr && app->hostActionDataLength == 0 && app->document != nullptr)
            app->document->zoomToFit (false);
    });
}

//==============================================================================
void GenericAppComponent::applyHostImage()
{
    // No stored settings means the user edits the picture; any other length starts a replay.
    if (hostActionDataLength == 0)
    {
        setNewImage (false);
        imageReady();
        return;
    }

    // Replay: the stored settings are rendered and written back without the user, and nothing else renders.
    renderBlocked = true;
    setNewImage (false);

    if (layerManager == nullptr)
        return;

    // What is passed is the path of the action data file. A null result leaves the settings empty
    // and the replay goes on with them.
    auto stored = propertySetFromXmlString (exchangeActionDataPath);
    SxPropertySet settings;

    if (stored != nullptr)
        settings = std::move (*stored);

    // With layers the settings rebuild the whole stack; without, they fill one effect, which must
    // first be found by its name.
    if (usesLayers())
    {
        setCurrentTool (nullptr);
        tearDownUserLayerControls();
        layerManager->loadFromPropertySet (settings, this, nullptr, false);
    }
    else
    {
        imageReady();
        selectAppByName (hostCategoryName, 0, false);

        // writeBackToExchangeFiles stores the first layer's display name under this key, so
        // display names are what the loop compares.
        const auto effectName = settings.getValue ("EffectName");
        int index = 0;

        // No match gives an index past the end, which selects nothing.
        if (auto* category = getAppCategories()[currentAppCategoryIndex])
        {
            for (auto* effect : category->prototypes)
            {
                if (effect != nullptr && effect->getDisplayName() == effectName)
                    break;

                // Empty entries are counted too, which keeps the index in step with the list: a
                // match on the third entry leaves 2, and no match among five leaves 5.
                ++index;
            }
        }

        selectEffect (index, false);

        // Loaded after the selection, so the stored values go into the effect just chosen.
        if (auto* effect = layerManager->getFirstLayer())
            effect->loadFromPropertySet (settings, nullptr);
    }

    // Makes the layers render again with the loaded settings rather than reuse output from before
    // them.
    layerManager->invalidateAllLayers();
    saveOrApplyImage();
}

//==============================================================================
void GenericAppComponent::convertFromHostProfile (SxImageRgbaBytes* image)
{
    convertWithHostProfile (image, true);
}

// prepareHostImageRows calls this after the masking, so edit and original are both still in sRGB
// when they are mixed.
void GenericAppComponent::convertToHostProfile (SxImageRgbaBytes* image)
{
    convertWithHostProfile (image, false);
}

// Converts into a clone and swaps the pixel buffers, so the caller's object stays the same one.
// Without a host profile, or when the conversion fails, the picture keeps its pixels as they were.
void GenericAppComponent::convertWithHostProfile (SxImageRgbaBytes* image, bool toSrgb)
{
    if (! isPluginSession() || hostProfile.isEmpty() || image == nullptr || image->pixels == nullptr)
        return;

    // The copy starts as the picture: the conversion writes colour only, so the alpha stays the picture's.
    auto* copy = SxImageRgbaBytes::clone (*image);

    if (copy == nullptr || copy->pixels == nullptr)
    {
        if (copy != nullptr)
            copy->release();
        return;
    }

    if (convertArgbWithProfile (hostProfile, toSrgb ? ProfileDirection::profileToSrgb : ProfileDirection::srgbToProfile,
                                image->pixels, copy->pixels, image->width, image->height))
        std::swap (image->pixels, copy->pixels);

    // The copy leaves with the old pixels; both buffers own theirs.
    copy->release();
}

void GenericAppComponent::convertImageForHost (SxImageRgbaBytes& result, const SxImageRgbaBytes& original,
                                               const SxImageAlphaByte* mask)
{
    if (! isPluginSession())
        return;

    if (mask != nullptr)
        result.compositeOverWithMask (original, *mask, nullptr);

    // Done with or without a mask: where the original was fully transparent, the result is too.
    result.multiplyAlphaBy (original);
}

//==============================================================================
void GenericAppComponent::writeBackToExchangeFiles()
{
    // Null when another full-size render is running or no picture is open, among other cases; the
    // exchange files are still untouched.
    auto picture = renderFullSize();

    if (picture == nullptr)
        return;

    // Only a strict round trip insists on the size. With a record of 4000 x 3000, a picture
    // cropped to 4000 x 2999 stops here.
    if (isStrictHostRoundTrip() && (picture->width != hostRecord.getWidth() || picture->height != hostRecord.getHeight()))
    {
        new SxAlertComponent ("hostSizeAlert", "Pressane Studio Plugin",
                              "The host requires the original image dimensions. Undo the crop or resize before applying.",
                              nullptr);
        return;
    }

    // A borrowed pointer: the rows are prepared by changing this picture in place, while the smart
    // reference keeps owning it.
    auto* rowsSource = picture.get();

    if (! prepareHostImageRows (&rowsSource))
    {
        showApplyFailed (fileAt (exchangeImagePath).getFileName(), "there is not enough memory for the picture");
        return;
    }

    // Given up once the rows exist, before the outgoing file is built in memory.
    picture.reset();

    // Leaves with the rows still in hostImageRows, nothing written and the program running.
    if (skipsExchangeFileWriteBack())
        return;

    SxPropertySet settings;
    auto* firstUserLayer = layerManager != nullptr ? layerManager->getFirstLayer() : nullptr;

    if (usesLayers() && layerManager != nullptr)
        layerManager->saveToPropertySet (settings, nullptr);
    else if (firstUserLayer != nullptr)
        firstUserLayer->saveToPropertySet (settings, nullptr);

    // Set after the layers have saved, so this value stands whatever they wrote under the key.
    // applyHostImage looks the effect up by it in a replay.
    settings.setValue ("EffectName", firstUserLayer != nullptr ? firstUserLayer->getDisplayName() : juce::String());

    const auto applicationName = juce::JUCEApplicationBase::getInstance() != nullptr
                               ? juce::JUCEApplicationBase::getInstance()->getApplicationName() : getAppName();
    const auto outgoing = HostImageFile::makeOutgoing (applicationName, HostFile::makeActionDataDocument (settings),
                                                       hostImageRows);
    hostImageRows = {};

    const auto imageFile = fileAt (exchangeImagePath);
    const auto dataFile = fileAt (exchangeDataPath);

    // Nothing on disk has changed yet, so the previous exchange files survive this refusal.
    if (outgoing.isEmpty())
    {
        showApplyFailed (imageFile.getFileName(), "the picture is too large for the exchange file");
        return;
    }

    // The data file tells the host the picture is complete: an old one goes before the picture is written,
    // the new one comes only after.
    if (canOpenHostFileForUpdate (imageFile))
        dataFile.deleteFile();

    if (const auto written = replaceFileAtomically (imageFile, outgoing.getData(), outgoing.getSize(), hostWriteFault);
        written.failed())
    {
        showApplyFailed (imageFile.getFileName(), written.getErrorMessage());
        return;
    }

    // Built in memory so that the data file, too, is replaced in one step. The inner scope ends
    // the writer before its bytes are used.
    juce::MemoryBlock done;
    {
        HostFile data (done);
        data.writeInt (32);
    }

    if (const auto written = replaceFileAtomically (dataFile, done.getData(), done.getSize(), hostWriteFault);
        written.failed())
    {
        showApplyFailed (dataFile.getFileName(), written.getErrorMessage());
        return;
    }

    // Reached only when both files were written; each failure above returns to the open window.
    quitProcessNow();
}

// Renders and gathers everything in memory before the first write, so a failure up to that point
// leaves the host's files as they were.
void GenericAppComponent::writeBackToHostFile()
{
    auto picture = renderFullSize();

    if (picture == nullptr)
        return;

    const auto target = fileAt (currentImageFile);
    const bool jpeg = isJpegPath (currentImageFile);

    // JPEG has no alpha channel, so transparent parts are laid onto white; TIFF keeps them.
    if (jpeg)
        picture->flattenOntoColor (0xFFFFFFFF);

    // Photos keeps the layers beside the picture; both files change together or neither does.
    const bool keepsSideFile = hostKind == 8;
    juce::MemoryBlock sideBytes;

    if (keepsSideFile && photosSideFilePath.isNotEmpty())
    {
        SxPropertySet settings;

        if (usesLayers() && layerManager != nullptr)
            layerManager->saveToPropertySet (settings, nullptr);
        else if (auto* effect = layerManager != nullptr ? layerManager->getFirstLayer() : nullptr)
            effect->saveToPropertySet (settings, nullptr);

        sideBytes = PresetContainerFile::makeVer2Bytes (settings);
    }

    // Kept for putting the picture back if the side file fails. When there was no file, or it
    // could not be read, nothing is put back.
    juce::MemoryBlock previousPicture;
    const bool hadPicture = target.existsAsFile() && target.loadFileAsData (previousPicture);

    const auto written = writePictureFile (picture->createCGImage (false),
                                           jpeg ? SavedPictureFormat::jpeg : SavedPictureFormat::tiff,
                                           photosJpegQuality, imageDpiX, imageDpiY, imageExif, target, hostWriteFault);
    picture.reset();

    if (written.failed())
    {
        showApplyFailed (target.getFileName(), written.getErrorMessage());
        return;
    }

    if (keepsSideFile)
    {
        // The picture is already written and the program still quits; only the layers are lost to
        // a later session.
        if (photosSideFilePath.isEmpty())
        {
            juce::Logger::writeToLog ("No Photos side file was handed over: the layers are not kept");
        }
        else
        {
            const auto sideFile = fileAt (photosSideFilePath);

            if (const auto side = replaceFileAtomically (sideFile, sideBytes.getData(), sideBytes.getSize(), sideFileWriteFault);
                side.failed())
            {
                // The picture goes back as it was, so the pair still matches.
                if (hadPicture)
                    (void) replaceFileAtomically (target, previousPicture.getData(), previousPicture.getSize());

                showApplyFailed (sideFile.getFileName(), side.getErrorMessage());
                return;
            }
        }
    }

    quitProcessNow();
}

//==============================================================================
void GenericAppComponent::loadPhotosSideFile()
{
    if (photosSideFilePath.isEmpty())
        return;

    // A render holds the stack now; the side file waits for its end rather than being dropped.
    photosSideFileWaiting = isRendering() || (layerManager != nullptr && layerManager->isRenderInProgress());

    // Worked out afresh on each call, so the first call after the render's end clears the flag and
    // goes on to load.
    if (photosSideFileWaiting)
    {
        startTimer (photosSideFileTimer, photosSideFileWaitMs);
        return;
    }

    juce::Component::SafePointer<GenericAppComponent> self (this);

    callAfterFullSizeRender ([self]
    {
        // The path is read when the job runs, so a delayed job uses the one set by then.
        if (self != nullptr)
            self->presetChosen (self->photosSideFilePath);
    });
}
