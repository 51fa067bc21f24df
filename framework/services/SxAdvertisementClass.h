#pragma once

#include "toolkit/base/SxCallbacks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class GenericAppComponent;
class SxCallOutBox;
class SxComponent;
class SxQuilNotification;

//==============================================================================
/**
    Shows at most one notification of the maker's web service: a picture in a call-out bubble pointing at the
    top bar's "productsButton". A click on the picture opens its address; however the bubble closes, the
    notification is recorded as seen in "Notifications/notification.plist" and not shown again. A zero-size
    child of the application component. Message thread.

    A check (startNotificationCheck) takes a stored reminder ("RemindNotifications/<id>.quilNotification"
    with its ".quilPicture", deleted once taken) when there is one, else fetches the feed
    (<notificationServer>/notify/MacOS.quilNotification) and its picture on an SxSetupQuilNotifications
    thread, which hands back through the asynchronous update. All files are under the application's folder.
*/
class SxAdvertisementClass : public juce::Component,
                             public juce::Button::Listener,
                             public juce::AsyncUpdater,
                             public SxControlChangedCallback
{
public:
    explicit SxAdvertisementClass (GenericAppComponent& app);
    ~SxAdvertisementClass() override;

    /** Joins the fetch thread, then shows the current notification unless it is seen, has no picture or no
        id, or is blacklisted.
    */
    void handleAsyncUpdate() override;

    /** Every "*.quilNotification" in "RemindNotifications" and its subfolders. */
    virtual juce::Array<juce::File> findReminderFiles();

    /** Reads the reminder files that parse; the others are skipped. */
    virtual void loadStoredReminders();

    /** The picture fitted into 512 x 512, plus one pixel, in a bubble pointing at "productsButton". */
    virtual void showOverlay (SxQuilNotification& notification);

    virtual juce::String getProductId()                     { return {}; }
    virtual void notificationWillShow()                     {}
    virtual void notificationDidHide()                      {}
    virtual bool isNotificationCheckEnabled()               { return true; }

    /** The first call loads the reminders; then the last reminder is shown, or the feed fetched. Nothing
        while a fetch still runs or a notification shows, or without a feed address.
    */
    virtual void startNotificationCheck();

    /** Takes the bubble away without recording anything. */
    virtual void removeOverlay();

    virtual void close()                                    { closeAndMarkSeen (nullptr); }

    /** Records the current notification as seen and takes the bubble away. */
    virtual void closeAndMarkSeen (juce::Component* sender);

    /** The bubble's closing report: closeAndMarkSeen. Other senders are ignored. */
    void controlChanged (juce::Component* sender) override;

    /** True when the seen list holds the notification's id as true. Any thread. */
    virtual bool isNotificationSeen (const SxQuilNotification& notification);

    /** Deletes the current notification's reminder files and adds its id to the seen list (written whole
        through a temporary file).
    */
    virtual void markNotificationSeen();

    /** <notificationServer setting>/notify/MacOS.quilNotification. */
    virtual juce::String getFeedURL();

    void buttonClicked (juce::Button*) override             { closeAndMarkSeen (nullptr); }

    //==============================================================================
    juce::File getReminderFolder() const;
    juce::File getSeenListFile() const;

    /** The fitted size of a picture: 512 wide, or 512 high when it would be taller than 512. */
    static juce::Point<int> fitPicture (int width, int height);

    GenericAppComponent& app;
    std::unique_ptr<SxQuilNotification> current;
    juce::OwnedArray<SxQuilNotification> reminders;
    std::unique_ptr<juce::Thread> fetchThread;
    std::unique_ptr<SxComponent> overlay;
    std::unique_ptr<SxCallOutBox> callOutBox;
    bool remindersNotLoaded = true;

private:
    class SxSetupQuilNotifications;

    /** A bubble that closed itself, deleted once its own call has unwound. */
    std::unique_ptr<SxCallOutBox> closedCallOutBox;
    std::unique_ptr<SxComponent> closedOverlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxAdvertisementClass)
};
