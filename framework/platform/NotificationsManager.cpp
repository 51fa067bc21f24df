/*
 * Sends and receives named text notifications as D-Bus signals on the session bus, and translates
 * machine identifiers into readable names. Registering opens a private connection and starts a
 * thread that dispatches its messages. A matching signal passes from the filter to
 * notificationCallbackReceived, which moves it to the message thread, where the callback runs.
 * Posting uses a short-lived connection of its own and needs no registration. The callback is
 * shared between threads under a lock, and the listener must be joined before its connection is
 * closed.
 */
#include "framework/platform/NotificationsManager.h"

#include <dbus/dbus.h>

#include <sys/utsname.h>

struct NotificationsManager::Connection
{
    ~Connection()
    {
        if (connection != nullptr)
        {
            // libdbus wants a private connection closed before its last reference is dropped; a
            // shared one must not be closed this way.
            dbus_connection_close (connection);
            dbus_connection_unref (connection);
        }
    }

    /** A private connection to the session bus, null when it cannot be reached. */
    static std::unique_ptr<Connection> open()
    {
        DBusError error;
        dbus_error_init (&error);
        auto* raw = dbus_bus_get_private (DBUS_BUS_SESSION, &error);

        if (dbus_error_is_set (&error))
        {
            juce::Logger::writeToLog ("Notifications: no session bus (" + juce::String (error.message) + ")");
            dbus_error_free (&error);
        }

        if (raw == nullptr)
            return nullptr;

        // The process goes on when the bus does.
        dbus_connection_set_exit_on_disconnect (raw, false);
        auto c = std::make_unique<Connection>();
        c->connection = raw;
        return c;
    }

    DBusConnection* connection = nullptr;
    // Never removed explicitly: the bus forgets a connection's match rules when that connection
    // closes.
    juce::String matchRule;
};

namespace
{
    // Runs on the listener thread during dispatch. Other messages are passed on so that libdbus
    // can handle them. The signal's member is not compared here; the match rule selects it.
    DBusHandlerResult filterSignal (DBusConnection*, DBusMessage* message, void* userData)
    {
        auto* received = static_cast<std::function<void (const juce::String&)>*> (userData);

        if (dbus_message_get_type (message) != DBUS_MESSAGE_TYPE_SIGNAL
             || ! dbus_message_has_interface (message, NotificationsManager::interfaceName))
            return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;

        const char* text = nullptr;
        DBusError error;
        dbus_error_init (&error);

        // The text belongs to the message, so it is copied into a String before the handler
        // returns. A signal whose first argument is not a string is consumed without a callback.
        if (dbus_message_get_args (message, &error, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID) && text != nullptr)
            (*received) (juce::String::fromUTF8 (text));

        dbus_error_free (&error);
        return DBUS_HANDLER_RESULT_HANDLED;
    }
}

NotificationsManager& NotificationsManager::sharedInstance()
{
    static NotificationsManager instance;
    return instance;
}

NotificationsManager::NotificationsManager()
{
    dbus_threads_init_default();
}

// The flag is cleared first, so callbacks already queued on the message thread return without
// touching this object. The thread uses this object too and is joined before the members go.
NotificationsManager::~NotificationsManager()
{
    *alive = false;
    unregister();
}

// Follows D-Bus member names: "job_done" passes, "1st" and "job-done" do not. It also keeps quotes
// and commas out of the match rule built from the name.
bool NotificationsManager::isValidName (const juce::String& name)
{
    return name.isNotEmpty() && name.length() <= 255 && ! juce::CharacterFunctions::isDigit (name[0])
            && name.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
}

NotificationsManager::Callback NotificationsManager::getCallback() const
{
    // Returns a copy, so the handler runs with the lock released and may itself call setCallback.
    const std::lock_guard<std::mutex> guard (lock);
    return callback;
}

void NotificationsManager::setCallback (Callback newCallback)
{
    const std::lock_guard<std::mutex> guard (lock);
    callback = std::move (newCallback);
}

void NotificationsManager::notificationCallbackReceived (const juce::String& userData)
{
    // The queued message holds its own reference to the flag, which can therefore be read after
    // the manager is gone.
    auto stillAlive = alive;

    juce::MessageManager::callAsync ([this, stillAlive, userData]
    {
        if (! *stillAlive)
            return;

        // The callback is looked up when the message runs, not when the signal arrived.
        if (auto handler = getCallback())
            handler (userData);
    });
}

bool NotificationsManager::registerForNotificationName (const juce::String& name, Callback newCallback)
{
    // Runs before the name is checked, so a failed registration also ends the previous one.
    unregister();

    if (! isValidName (name))
        return false;

    auto c = Connection::open();

    if (c == nullptr)
        return false;

    c->matchRule = "type='signal',interface='" + juce::String (interfaceName) + "',member='" + name + "'";
    DBusError error;
    dbus_error_init (&error);
    // Passing an error makes this call wait for the bus to answer, so a refused rule is noticed
    // here.
    dbus_bus_add_match (c->connection, c->matchRule.toRawUTF8(), &error);

    if (dbus_error_is_set (&error))
    {
        dbus_error_free (&error);
        return false;
    }

    setCallback (std::move (newCallback));
    listening = std::move (c);
    // unregister left this true; it must be reset before the thread starts, or its loop would end
    // at once.
    stopListening = false;

    auto* connection = listening->connection;
    listener = std::thread ([this, connection]
    {
        // The filter gets the address of this local, so it has to be removed before the thread
        // function returns.
        std::function<void (const juce::String&)> received = [this] (const juce::String& text) { notificationCallbackReceived (text); };
        dbus_connection_add_filter (connection, filterSignal, &received, nullptr);

        // The 100 ms timeout bounds how long an idle listener takes to see stopListening. The loop
        // also ends when the connection is lost.
        while (! stopListening && dbus_connection_read_write_dispatch (connection, 100)) {}

        dbus_connection_remove_filter (connection, filterSignal, &received);
    });

    return true;
}

void NotificationsManager::unregister()
{
    // Flag, join, then close: the thread uses the raw connection until it ends. Calling this from
    // the listener thread would make it join itself.
    stopListening = true;

    if (listener.joinable())
        listener.join();

    listening.reset();
}

bool NotificationsManager::postNotificationWithName (const juce::String& name, const juce::String& userData)
{
    if (! isValidName (name))
        return false;

    auto c = Connection::open();

    if (c == nullptr)
        return false;

    auto* message = dbus_message_new_signal (objectPath, interfaceName, name.toRawUTF8());

    if (message == nullptr)
        return false;

    const auto utf8 = userData.toStdString();
    const char* text = utf8.c_str();
    bool sent = dbus_message_append_args (message, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID)
                 && dbus_connection_send (c->connection, message, nullptr);

    // Sending takes its own reference to the message, so this one is released whether or not it
    // was queued.
    dbus_message_unref (message);

    // Sending only queues the message; without the flush it could be lost when the connection
    // closes on return. True does not mean that anyone received it.
    if (sent)
        dbus_connection_flush (c->connection);

    return sent;
}

//==============================================================================
juce::String UIDeviceHardware::platform()
{
    struct utsname names {};
    return uname (&names) == 0 ? juce::String (names.machine) : juce::String();
}

juce::String UIDeviceHardware::platformString()
{
    return platformString (platform());
}

// Identifiers must match exactly, including case. One without an entry comes back unchanged, such
// as "aarch64", while "x86_64" gives "Simulator".
juce::String UIDeviceHardware::platformString (const juce::String& identifier)
{
    static const std::pair<const char*, const char*> names[] = {
        { "iPhone1,1", "iPhone 2G" },       { "iPhone1,2", "iPhone 3G" },       { "iPhone2,1", "iPhone 3GS" },
        { "iPhone3,1", "iPhone 4" },        { "iPhone3,2", "iPhone 4" },        { "iPhone3,3", "iPhone 4" },
        { "iPhone4,1", "iPhone 4S" },       { "iPhone5,1", "iPhone 5" },        { "iPhone5,2", "iPhone 5" },
        { "iPhone5,3", "iPhone 5c" },       { "iPhone5,4", "iPhone 5c" },       { "iPhone6,1", "iPhone 5s" },
        { "iPhone6,2", "iPhone 5s" },       { "iPod1,1", "iPod Touch 1G" },     { "iPod2,1", "iPod Touch 2G" },
        { "iPod3,1", "iPod Touch 3G" },     { "iPod4,1", "iPod Touch 4G" },     { "iPod5,1", "iPod Touch 5G" },
        { "iPad1,1", "iPad" },              { "iPad2,1", "iPad 2" },            { "iPad2,2", "iPad 2" },
        { "iPad2,3", "iPad 2" },            { "iPad2,4", "iPad 2" },            { "iPad2,5", "iPad Mini" },
        { "iPad2,6", "iPad Mini" },         { "iPad2,7", "iPad Mini" },         { "iPad3,1", "iPad 3" },
        { "iPad3,2", "iPad 3" },            { "iPad3,3", "iPad 3" },            { "iPad3,4", "iPad 4" },
        { "iPad3,5", "iPad 4" },            { "iPad3,6", "iPad 4" },            { "iPad4,1", "iPad Air" },
        { "iPad4,2", "iPad Air" },          { "iPad4,4", "iPad Mini 2" },       { "iPad4,5", "iPad Mini 2" },
        { "i386", "Simulator" },            { "x86_64", "Simulator" },
    };

    for (const auto& [id, name] : names)
        if (identifier == id)
            return name;

    return identifier;
}
