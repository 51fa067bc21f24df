/*
 * Links menu ids to applications found by a background search, and turns a choice into a PNG file
 * opened by the chosen application. Construction starts the search; its thread fills two parallel
 * arrays, applications and icons, which the getters read under listLock. handleMenuChoice works on
 * a copy of that list, has the owner render the picture, lets a worker write it behind an activity
 * window and opens the file only if the write succeeded.
 */
#include "framework/services/SxProShareSendToAppController.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/SxPNGImageFormat.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/platform/ApplicationOpener.h"
#include "framework/render/ThreadedActivityWindow.h"
#include "toolkit/dialogs/SxAlertComponent.h"

namespace
{
    constexpr int firstSendToId = 100;
    constexpr int writeBufferBytes = 16384;
    constexpr int saveTimeoutMs = 10000;
    constexpr int savePriority = 5;

    // An icon file larger than this is no list icon; it is not decoded.
    constexpr juce::int64 maxIconBytes = 4 * 1024 * 1024;

    // Each failure gives a null image instead of skipping the application, which keeps the icons
    // in step with the applications by index.
    juce::Image loadIcon (const juce::File& file)
    {
        if (file == juce::File() || ! file.existsAsFile() || file.getSize() > maxIconBytes)
            return {};

        juce::FileInputStream input (file);

        if (! input.openedOk())
            return {};

        SxPNGImageFormat png;
        // The format check may have read some of the stream, so decoding starts again from
        // position 0; if the rewind fails there is no icon.
        return png.canUnderstand (input) && input.setPosition (0) ? png.decodeImage (input) : juce::Image();
    }
}

//==============================================================================
class SxProShareSendToAppController::FindCorvaneAppsThread : public juce::Thread
{
public:
    explicit FindCorvaneAppsThread (SxProShareSendToAppController& c) : juce::Thread ({}), controller (c) {}
    // The wait has no time limit because run works on the controller's members, which must outlive
    // it. It belongs in this destructor, since run is part of this class and would be gone by the
    // time the base destructor ran.
    ~FindCorvaneAppsThread() override                       { stopThread (-1); }

    void run() override                                     { controller.buildAppButtons(); }

private:
    SxProShareSendToAppController& controller;
};

//==============================================================================
class SxProShareSendToAppController::SaveFileActivityWindow : public ThreadedActivityWindow
{
public:
    SaveFileActivityWindow (const juce::String& pictureName, SxSmartRef<SxImageRgbaBytes> picture)
        : ThreadedActivityWindow ("Saving...", saveTimeoutMs), name (pictureName), image (std::move (picture)) {}

    void run() override
    {
        // The picture is dereferenced unchecked: exportAndOpen has already returned if rendering
        // gave null.
        result = exportImageToPictures (name, *image, written);
    }

    const juce::String name;
    const SxSmartRef<SxImageRgbaBytes> image;
    // Starting as a failure means that a run which never assigns a result is treated as not saved.
    juce::Result result { juce::Result::fail ("not written") };
    juce::File written;
};

//==============================================================================
SxProShareSendToAppController::SxProShareSendToAppController (GenericAppComponent* ownerToUse)
    : owner (ownerToUse)
{
    startFinderThread ({}, true);
}

SxProShareSendToAppController::SxProShareSendToAppController (GenericAppComponent* ownerToUse, DesktopEntrySearch search)
    : owner (ownerToUse)
{
    startFinderThread (std::move (search), false);
}

SxProShareSendToAppController::~SxProShareSendToAppController()
{
    // The thread is joined before any member is destroyed, so the search cannot publish into a
    // list that no longer exists.
    finderThread.reset();
    owner = nullptr;
}

void SxProShareSendToAppController::startFinderThread (DesktopEntrySearch search, bool fromEnvironment)
{
    // The own id is asked here, on the message thread; the folders and xdg-mime on the thread.
    ownId = owner != nullptr ? owner->getBundleIdentifier() : juce::String();
    pendingSearch = std::move (search);
    searchFromEnvironment = fromEnvironment;

    // The three fields the search reads are set before the thread starts and not written again, so
    // the thread needs no lock for them.
    finderThread = std::make_unique<FindCorvaneAppsThread> (*this);
    finderThread->startThread();
}

void SxProShareSendToAppController::buildAppButtons()
{
    auto search = searchFromEnvironment ? DesktopEntrySearch::fromEnvironment (ownId) : pendingSearch;

    // A search passed in keeps its own id if it has one; otherwise it takes the owner's.
    if (! searchFromEnvironment && search.ownId.isEmpty())
        search.ownId = ownId;

    auto found = findSendToApplications (search);
    juce::Array<juce::Image> foundIcons;

    // Icon files are read before the lock is taken, so a getter on the message thread does not
    // wait for the disk.
    for (const auto& application : found)
        foundIcons.add (loadIcon (application.icon));

    {
        // Both arrays are replaced under one lock; otherwise getIconForApp could pair a new
        // application with an old icon index.
        const juce::ScopedLock lock (listLock);
        applications = std::move (found);
        icons = std::move (foundIcons);
    }

    // The flag is raised after the list is in place, so a caller that sees true also gets the
    // complete list.
    searchFinished = true;
}

std::vector<DesktopApplication> SxProShareSendToAppController::getApplications() const
{
    // The caller receives a copy, which stays valid and unchanged after the lock is released.
    const juce::ScopedLock lock (listLock);
    return applications;
}

juce::Image SxProShareSendToAppController::getIconForApp (const juce::String& path) const
{
    const juce::ScopedLock lock (listLock);

    for (size_t i = 0; i < applications.size(); ++i)
        if (applications[i].entry.getFullPathName() == path)
            return icons[(int) i];

    return {};
}

juce::String SxProShareSendToAppController::getMachineModel() const
{
    return getMachineModelName();
}

//==============================================================================
void SxProShareSendToAppController::handleMenuChoice (int id)
{
    if (owner == nullptr)
        return;

    const auto found = getApplications();
    // Id 100 is the first application and 102 the third; 99 gives -1 and is ignored, as is an
    // index at or past the end of the list.
    const int index = id - firstSendToId;

    if (index < 0 || index >= (int) found.size())
        return;

    exportAndOpen (juce::File (owner->currentImageFile).getFileNameWithoutExtension(), found[(size_t) index]);
}

void SxProShareSendToAppController::exportAndOpen (const juce::String& name, const DesktopApplication& application)
{
    // Rendering happens on the calling thread, before the activity window exists; a null picture
    // ends the export without a message.
    auto picture = owner->renderFullSize();

    if (picture == nullptr)
        return;

    juce::Result result = juce::Result::fail ({});
    juce::File written;
    {
        // An image without a file name is saved as "Card". The inner block destroys the window
        // before an alert appears or the other application opens, so the outcome is copied out
        // first.
        SaveFileActivityWindow window (name.isNotEmpty() ? name : juce::String ("Card"), std::move (picture));
        window.runThread (savePriority);
        result = window.result;
        written = window.written;
    }

    if (result.failed())
    {
        new SxAlertComponent ("exportFailedAlert", "Export Failed",
                              "The picture could not be saved as " + written.getFullPathName() + ": "
                                  + result.getErrorMessage(),
                              nullptr);
        return;
    }

    openFileWithApplication (application.entry, written);
}

juce::File SxProShareSendToAppController::getExportFolder()
{
    return juce::File::getSpecialLocation (juce::File::userPicturesDirectory).getChildFile ("Corvane");
}

juce::File SxProShareSendToAppController::chooseExportFile (const juce::File& folder, const juce::String& name)
{
    auto candidate = folder.getChildFile (name + ".png");

    // If Card.png and Card(1).png exist, the result is Card(2).png. A folder with the same name
    // also counts as taken.
    for (int n = 1; candidate.exists(); ++n)
        candidate = folder.getChildFile (name + "(" + juce::String (n) + ").png");

    return candidate;
}

juce::Result SxProShareSendToAppController::exportImageToPictures (const juce::String& name, const SxImageRgbaBytes& picture,
                                                                   juce::File& written)
{
    const auto folder = getExportFolder();
    // The path is set before anything can fail, because exportAndOpen names it in its error
    // message.
    written = folder.getChildFile (name + ".png");

    if (! folder.isDirectory())
    {
        const auto created = folder.createDirectory();

        if (created.failed())
            return created;

        if (! folder.isDirectory())
            return juce::Result::fail ("the folder " + folder.getFullPathName() + " could not be made");
    }

    written = chooseExportFile (folder, name);

    const auto image = picture.createJuceImage();

    // This check comes before the stream is opened, so an empty picture leaves no file behind.
    if (! image.isValid())
        return juce::Result::fail ("the picture is empty");

    bool ok = false;
    {
        // JUCE opens an existing file for appending, so the export relies on the free name chosen
        // above to start with an empty file. The inner block closes the stream before the file is
        // deleted or handed on.
        juce::FileOutputStream output (written, writeBufferBytes);

        if (output.failedToOpen())
            return output.getStatus();

        SxPNGImageFormat png;
        ok = png.writeImageToStream (image, output);
        // Up to 16384 bytes may still be buffered; flushing first lets a late write error, such as
        // a full disk, show in the status checked next.
        output.flush();
        ok = ok && output.getStatus().wasOk();
    }

    if (! ok)
    {
        written.deleteFile();
        return juce::Result::fail ("the PNG file could not be written");
    }

    return juce::Result::ok();
}
