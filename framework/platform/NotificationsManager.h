// Passes one text between processes of the maker's programs: a signal on the D-Bus session bus
// (interface "com.corvane.Notifications", member = the notification's name, one string, the user data).
#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

/**
    One instance for the process (sharedInstance). register listens for one name on a connection of its own,
    served by a thread of its own, and hands every text received to the callback on the message thread.
    post sends on a connection of its own. Any thread; the callback runs on the message thread.
*/
class NotificationsManager
{
public:
    using Callback = std::function<void (const juce::String& userData)>;

    static NotificationsManager& sharedInstance();

    NotificationsManager();
    ~NotificationsManager();

    /** Listens for the name (replacing an earlier registration); false when the bus cannot be reached or
        the name is no D-Bus member name (letters, digits and '_', not starting with a digit, 1-255).
    */
    bool registerForNotificationName (const juce::String& name, Callback callback);

    /** Sends the text under the name; false when it could not be sent. */
    bool postNotificationWithName (const juce::String& name, const juce::String& userData);

    /** Stops listening. */
    void unregister();

    /** The callback given to registerForNotificationName. */
    Callback getCallback() const;
    void setCallback (Callback callback);

    static bool isValidName (const juce::String& name);

    static constexpr const char* interfaceName = "com.corvane.Notifications";
    static constexpr const char* objectPath = "/com/corvane/Notifications";

private:
    struct Connection;

    /** Called on the listening thread for every signal received. */
    void notificationCallbackReceived (const juce::String& userData);

    mutable std::mutex lock;
    Callback callback;
    std::unique_ptr<Connection> listening;
    std::atomic<bool> stopListening { false };
    std::thread listener;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    JUCE_DECLARE_NON_COPYABLE (NotificationsManager)
};

/** The machine's identifier and a name for it. */
class UIDeviceHardware
{
public:
    /** The machine as uname reports it ("x86_64", "aarch64"). */
    static juce::String platform();

    /** The identifier mapped to a device name: the handheld identifiers of the maker's older platform
        ("iPhone3,1" is "iPhone 4"), "i386" and "x86_64" "Simulator"; any other identifier unchanged.
    */
    static juce::String platformString();
    static juce::String platformString (const juce::String& identifier);
};
