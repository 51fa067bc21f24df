#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SxAdvertisementCallback;
class SxAdvertisementClass;
class SxImageButton;
class SxPropertySet;

//==============================================================================
/**
    One notification of the maker's web service: its id, picture and the address a click on the picture
    opens, from the feed or from a stored reminder.

    Threads: made and shown on the message thread; downloadAndParse and fetchPicture run on the fetch thread
    (SxSetupQuilNotifications) while nothing else touches the notification; the button is made on the
    message thread. Everything read from the service is bounded and checked: the feed and the picture are
    read up to a limit, the picture is fetched only from an http or https address and decoded by the
    program's own decoders, and an id that is not a plain file-name word counts as no id.
*/
class SxQuilNotification : public juce::Button::Listener
{
public:
    SxQuilNotification (SxAdvertisementCallback* callback, SxAdvertisementClass* owner, const juce::String& notificationURL);
    ~SxQuilNotification() override;

    /** Reads the feed: id, picture address, target address and blacklist. An unreachable, oversized or
        malformed feed leaves the notification empty.
    */
    void downloadAndParse();

    /** Fetches and decodes the picture when there is none yet and its address is http or https; false when
        the notification has no picture afterwards.
    */
    bool fetchPicture();

    /** True when one blacklist entry (trimmed, any case) is contained in the bundle identifier (trimmed, any
        case); an empty entry is contained in every identifier. False for an empty list.
    */
    bool isBlacklisted (const juce::String& bundleIdentifier) const;

    /** The picture button "mainImageButton" (message thread): none for a blacklisted, seen or pictureless
        notification.
    */
    void createImageButton();

    /** Takes the reminder's keys; its "image" is the picture file's bytes in JUCE's memory-block text form. */
    void loadFromReminder (const SxPropertySet& reminder);

    /** A click on the picture: the target address to the callback, then the overlay closes. */
    void buttonClicked (juce::Button*) override;

    /** 1 to 64 characters of letters, digits, '.', '_' and '-', without "..": an id that can name files. */
    static bool isUsableId (const juce::String& id);

    /** The largest feed and picture read, in bytes. */
    static constexpr int maxFeedBytes = 64 * 1024;
    static constexpr int maxPictureBytes = 8 * 1024 * 1024;

    //==============================================================================
    SxAdvertisementCallback* callback = nullptr;
    SxAdvertisementClass* owner = nullptr;

    juce::String notificationURL, notificationID, imageURL, navigateToURL, productID, blacklistText;
    juce::StringArray blacklist;
    juce::Image picture;

    /** The running program's bundle identifier, set before the fetch starts. */
    juce::String bundleIdentifier;

    std::unique_ptr<SxImageButton> imageButton;

private:
    void setId (const juce::String& id);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxQuilNotification)
};

/** Reads the whole body of a GET request to an http or https address, at most maxBytes; false when the
    address is of another kind, the request fails or the body is larger. The thread, when given, may stop it.
*/
bool readBoundedUrl (const juce::String& address, int maxBytes, juce::MemoryBlock& body, juce::Thread* thread = nullptr);
