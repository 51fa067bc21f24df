/*
 * Finds one notification, from a stored reminder or from the feed, shows its picture in a bubble
 * and records it as seen when the bubble closes. Both sources fill current and meet in
 * handleAsyncUpdate, which decides whether to show it. While the fetch thread runs it works on
 * current, so the thread is joined before the message thread uses or replaces that object. The
 * picture button belongs to the notification and is only lent to the overlay, and the overlay must
 * live as long as the bubble built on it.
 */
#include "framework/services/SxAdvertisementClass.h"

#include "core/platform/AtomicFileWrite.h"
#include "core/propertyset/ParseXmlFromOutside.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/services/SxQuilNotification.h"
#include "toolkit/base/SxComponent.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxImageButton.h"

namespace
{
    const char* const feedPath = "/notify/MacOS.quilNotification";
    const char* const reminderSuffix = ".quilNotification";
    const char* const pictureSuffix = ".quilPicture";
    constexpr int fittedSide = 512;

    // A reminder or seen list larger than this is not one; it is not read.
    constexpr juce::int64 maxListBytes = 16 * 1024 * 1024;

    // Gives null for a file that is missing, too large or not parsed as XML, so callers treat
    // these cases alike. The size is checked before the text is loaded into memory.
    std::unique_ptr<SxPropertySet> readPropertySetFile (const juce::File& file)
    {
        if (! file.existsAsFile() || file.getSize() > maxListBytes)
            return nullptr;

        auto xml = parseXmlFromOutside (file.loadFileAsString());

        if (xml == nullptr)
            return nullptr;

        auto set = std::make_unique<SxPropertySet>();
        set->restoreFromXml (*xml);
        return set;
    }
}

//==============================================================================
/** Fetches the feed and, for a notification that can show, its picture; then hands back. */
class SxAdvertisementClass::SxSetupQuilNotifications : public juce::Thread
{
public:
    SxSetupQuilNotifications (SxQuilNotification& n, SxAdvertisementClass& o) : juce::Thread ({}), notification (n), owner (o) {}
    // Waits without a time limit, because run uses references to the notification and the owner,
    // and both must outlive it.
    ~SxSetupQuilNotifications() override                    { stopThread (-1); }

    void run() override
    {
        notification.downloadAndParse();

        // The picture is fetched only for a notification with an id that is neither blacklisted
        // nor seen. Without a picture, handleAsyncUpdate shows nothing.
        if (notification.notificationID.isNotEmpty() && ! notification.isBlacklisted (notification.bundleIdentifier)
             && ! owner.isNotificationSeen (notification))
            notification.fetchPicture();

        // A stopped thread posts no update; otherwise the message thread takes over from here.
        if (! threadShouldExit())
            owner.triggerAsyncUpdate();
    }

private:
    SxQuilNotification& notification;
    SxAdvertisementClass& owner;
};

//==============================================================================
SxAdvertisementClass::SxAdvertisementClass (GenericAppComponent& appToUse)
    : juce::Component ("advertisement"), app (appToUse)
{
    setInterceptsMouseClicks (false, false);
}

SxAdvertisementClass::~SxAdvertisementClass()
{
    if (fetchThread != nullptr)
        fetchThread->signalThreadShouldExit();

    // The thread is joined before the pending update is cancelled. The other way round, the thread
    // could still post an update after the cancel.
    fetchThread.reset();
    cancelPendingUpdate();

    if (callOutBox != nullptr)
    {
        // The callback is cleared first so that the box holds no pointer to this object while it
        // is being destroyed.
        callOutBox->closeCallback = nullptr;
        callOutBox->closing = true;
    }

    // The boxes go before the overlays, since each box was built on a reference to its overlay.
    callOutBox.reset();
    closedCallOutBox.reset();
    closedOverlay.reset();

    // Takes the picture button out of the overlay, as the notification's own pointer will delete
    // it.
    if (overlay != nullptr)
        overlay->removeAllChildren();

    overlay.reset();
}

juce::File SxAdvertisementClass::getReminderFolder() const
{
    return app.getAppFolder().getChildFile ("RemindNotifications");
}

juce::File SxAdvertisementClass::getSeenListFile() const
{
    return app.getAppFolder().getChildFile ("Notifications/notification.plist");
}

juce::String SxAdvertisementClass::getFeedURL()
{
    return app.getWebServiceAddress ("notificationServer").trimCharactersAtEnd ("/") + feedPath;
}

juce::Array<juce::File> SxAdvertisementClass::findReminderFiles()
{
    return getReminderFolder().findChildFiles (juce::File::findFiles, true, juce::String ("*") + reminderSuffix);
}

void SxAdvertisementClass::loadStoredReminders()
{
    for (const auto& file : findReminderFiles())
    {
        auto set = readPropertySetFile (file);

        if (set == nullptr)
            continue;

        // The array owns the new reminder. It gets an empty feed address because its content comes
        // from the file.
        auto* reminder = reminders.add (new SxQuilNotification (&app, this, {}));
        reminder->loadFromReminder (*set);
        // Set after loading, so the application's identifier replaces whatever the file may have
        // put there.
        reminder->bundleIdentifier = app.getBundleIdentifier();
    }
}

void SxAdvertisementClass::startNotificationCheck()
{
    // One notification at a time: a check while one is fetched or shown changes nothing.
    if (fetchThread != nullptr || callOutBox != nullptr)
        return;

    // Clears the flag as it reads it, so the folder is searched on one check only.
    if (std::exchange (remindersNotLoaded, false))
        loadStoredReminders();

    const auto feed = getFeedURL();

    if (feed.isEmpty())
        return;

    if (! reminders.isEmpty())
    {
        // Ownership moves from the array to current, and the previous notification is deleted. The
        // test at the top ensures that no running fetch or open bubble still uses it.
        current.reset (reminders.removeAndReturn (reminders.size() - 1));
        const auto id = current->notificationID;

        // The files are named by the id; without a usable id they are left alone.
        if (id.isNotEmpty())
        {
            const auto pictureFile = getReminderFolder().getChildFile (id + pictureSuffix);

            if (pictureFile.existsAsFile() && pictureFile.getSize() <= SxQuilNotification::maxPictureBytes)
            {
                juce::MemoryBlock bytes;

                // A file that cannot be read or decoded leaves the picture as loadFromReminder set
                // it.
                if (pictureFile.loadFileAsData (bytes))
                {
                    auto decoded = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());

                    if (decoded.isValid())
                        current->picture = decoded;
                }
            }

            // Both files go before anything is shown, so a later start does not load this reminder
            // again.
            pictureFile.deleteFile();
            getReminderFolder().getChildFile (id + reminderSuffix).deleteFile();
        }

        // A reminder takes the same way to the screen as a fetched notification, through
        // handleAsyncUpdate. The feed is not fetched in this check.
        if (current->picture.isValid())
            triggerAsyncUpdate();

        return;
    }

    current = std::make_unique<SxQuilNotification> (&app, this, feed);
    // Set before the thread starts, because run reads it for the blacklist test.
    current->bundleIdentifier = app.getBundleIdentifier();
    fetchThread = std::make_unique<SxSetupQuilNotifications> (*current, *this);
    fetchThread->startThread();
}

void SxAdvertisementClass::handleAsyncUpdate()
{
    // The reset also lets a later startNotificationCheck pass its first test.
    if (fetchThread != nullptr)
        fetchThread.reset();    // waits for it to end

    if (current == nullptr || current->notificationID.isEmpty() || ! current->picture.isValid()
         || isNotificationSeen (*current))
        return;

    current->createImageButton();

    if (current->imageButton != nullptr)
        showOverlay (*current);
}

// Scales to a width of 512 first and turns to the height only if that comes out above 512. 1024 x
// 768 gives 512 x 384; 300 x 600 would give a height of 1024, so it becomes 256 x 512. Smaller
// pictures are enlarged: 100 x 50 gives 512 x 256. An empty size gives 0 x 0.
juce::Point<int> SxAdvertisementClass::fitPicture (int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};

    // The product is formed in 64 bits, as a large height times 512 could overflow an int. The
    // division rounds down.
    int fittedHeight = (int) ((juce::int64) height * fittedSide / width);
    int fittedWidth = fittedSide;

    if (fittedHeight >= fittedSide + 1)
    {
        fittedHeight = fittedSide;
        fittedWidth = (int) ((juce::int64) width * fittedSide / height);
    }

    return { fittedWidth, fittedHeight };
}

void SxAdvertisementClass::showOverlay (SxQuilNotification& notification)
{
    auto* target = app.productsButton;

    if (target == nullptr || notification.imageButton == nullptr || callOutBox != nullptr)
        return;

    const auto fitted = fitPicture (notification.picture.getWidth(), notification.picture.getHeight());

    overlay = std::make_unique<SxComponent>();
    overlay->setSize (fitted.x + 1, fitted.y + 1);
    overlay->addAndMakeVisible (notification.imageButton.get());
    // The button fills the overlay, which is 513 x 385 for a 1024 x 768 picture.
    setLayoutExpression (*notification.imageButton, "0, 0, left + parent.width, top + parent.height");

    // A component's bounds are relative to its parent, so they are converted from the parent's
    // space into the application's.
    const auto area = app.getLocalArea (target->getParentComponent(), target->getBounds());
    callOutBox = std::make_unique<SxCallOutBox> (*overlay, area, &app);
    callOutBox->boxAlpha = 1.0f;
    callOutBox->closeCallback = this;
    app.showModalOverlay (callOutBox.get(), false);
}

void SxAdvertisementClass::removeOverlay()
{
    if (overlay != nullptr)
        overlay->removeAllChildren();    // the picture button stays with its notification

    if (callOutBox != nullptr)
    {
        // Cleared before dismiss, so the box cannot report back into closeAndMarkSeen while it is
        // being removed.
        callOutBox->closeCallback = nullptr;

        if (! callOutBox->closing)
            callOutBox->dismiss();       // ends its modal overlay

        // The box may be inside its own call (a key, a press): it goes once that has unwound.
        closedCallOutBox = std::move (callOutBox);
        // Kept together with the box, which still refers to it until the callback below deletes
        // both, box first.
        closedOverlay = std::move (overlay);
        // This object may be deleted before the callback runs; the pointer is then null and the
        // destructor has already freed both.
        juce::Component::SafePointer<SxAdvertisementClass> self (this);

        juce::MessageManager::callAsync ([self]
        {
            if (self != nullptr)
            {
                self->closedCallOutBox.reset();
                self->closedOverlay.reset();
            }
        });
    }

    // Has an effect only when there was no box, since otherwise the overlay has just been moved
    // away.
    overlay.reset();
}

// The picture's click, close and the bubble's own closing all end here. The notification stays in
// current, so its button is not deleted during a click.
void SxAdvertisementClass::closeAndMarkSeen (juce::Component*)
{
    if (current != nullptr)
        markNotificationSeen();

    removeOverlay();
}

void SxAdvertisementClass::controlChanged (juce::Component* sender)
{
    if (sender != nullptr && sender == callOutBox.get())
        closeAndMarkSeen (sender);
}

// Reads the file on each call and keeps nothing in memory, which lets the fetch thread call it
// too. A missing or unreadable list counts as not seen.
bool SxAdvertisementClass::isNotificationSeen (const SxQuilNotification& notification)
{
    if (notification.notificationID.isEmpty())
        return false;

    auto seen = readPropertySetFile (getSeenListFile());
    return seen != nullptr && seen->getBoolValue (notification.notificationID, false);
}

void SxAdvertisementClass::markNotificationSeen()
{
    const auto id = current != nullptr ? current->notificationID : juce::String();

    if (id.isEmpty())
        return;

    getReminderFolder().getChildFile (id + pictureSuffix).deleteFile();
    getReminderFolder().getChildFile (id + reminderSuffix).deleteFile();

    const auto file = getSeenListFile();
    // The list is read again and extended, so ids recorded earlier are kept. Without a readable
    // list a new one is started.
    auto seen = readPropertySetFile (file);

    if (seen == nullptr)
        seen = std::make_unique<SxPropertySet>();

    seen->setValue (id, true);

    // Written whole through a temporary file: a crash while writing keeps the list as it was.
    const auto text = seen->createXml ("QuilNotificationMaster")->toString();
    file.getParentDirectory().createDirectory();
    const auto written = replaceFileAtomically (file, text.toRawUTF8(), text.getNumBytesAsUTF8());

    // A failed write is only logged; the bubble still closes, but the id is not in the list for
    // the next check.
    if (written.failed())
        juce::Logger::writeToLog ("Could not record the notification as seen: " + written.getErrorMessage());
}
