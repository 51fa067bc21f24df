/*
 * Fills one notification from a web feed or a stored reminder and turns its picture into a
 * clickable button. For a feed the order is downloadAndParse, which sets the addresses and the
 * blacklist, then fetchPicture, which needs imageURL, then createImageButton, which needs the
 * picture. loadFromReminder fills the same fields but decodes the picture from the stored text, so
 * fetchPicture has nothing to download if that worked. Downloads go through readBoundedUrl, which
 * caps their size and stops when the fetch thread is told to exit.
 */
#include "framework/services/SxQuilNotification.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/PictureReader.h"
#include "core/propertyset/ParseXmlFromOutside.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/app/SxAdvertisementCallback.h"
#include "framework/services/SxAdvertisementClass.h"
#include "toolkit/controls/SxImageButton.h"

namespace
{
    constexpr int requestTimeoutMs = 10000;
    constexpr int maxIdLength = 64;

    // Only the prefix is compared, in any case, which keeps other kinds of address, such as file
    // paths, from being opened.
    bool isWebAddress (const juce::String& address)
    {
        return address.startsWithIgnoreCase ("http://") || address.startsWithIgnoreCase ("https://");
    }

    juce::Image decodePicture (const juce::MemoryBlock& bytes)
    {
        if (bytes.isEmpty())
            return {};

        auto decoded = decodePictureData (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());

        if (! decoded.isDecoded())
            return {};

        return SxImageRgbaBytes (std::move (decoded)).createJuceImage();
    }
}

bool readBoundedUrl (const juce::String& address, int maxBytes, juce::MemoryBlock& body, juce::Thread* thread)
{
    // Emptying the body first means that a refused address does not leave an earlier download in
    // it.
    body.reset();

    if (! isWebAddress (address))
        return false;

    const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                             .withConnectionTimeoutMs (requestTimeoutMs)
                             .withProgressCallback ([thread] (int, int) { return thread == nullptr || ! thread->threadShouldExit(); });

    auto stream = juce::URL (address).createInputStream (options);

    if (stream == nullptr)
        return false;

    // An error page also has a body, so any status other than 200 is rejected before it could be
    // taken for a feed or picture. Streams of another type carry no status and skip the test.
    if (auto* web = dynamic_cast<juce::WebInputStream*> (stream.get()); web != nullptr && web->getStatusCode() != 200)
        return false;

    char buffer[8192];

    while (! stream->isExhausted())
    {
        // Checked once per block of up to 8192 bytes. The body keeps what has arrived so far, so
        // callers must go by the return value.
        if (thread != nullptr && thread->threadShouldExit())
            return false;

        const int got = stream->read (buffer, (int) sizeof (buffer));

        if (got <= 0)
            break;

        // The test comes before the append, so the body never grows past the limit. A feed of
        // exactly 65536 bytes passes; one more byte empties the body and fails.
        if (body.getSize() + (size_t) got > (size_t) maxBytes)
        {
            body.reset();
            return false;
        }

        body.append (buffer, (size_t) got);
    }

    return true;
}

//==============================================================================
SxQuilNotification::SxQuilNotification (SxAdvertisementCallback* callbackToUse, SxAdvertisementClass* ownerToUse,
                                        const juce::String& url)
    : callback (callbackToUse), owner (ownerToUse), notificationURL (url)
{
}

SxQuilNotification::~SxQuilNotification()
{
    if (imageButton != nullptr)
        imageButton->removeListener (this);
}

bool SxQuilNotification::isUsableId (const juce::String& id)
{
    // "spring-2.1" passes, while "a/b" fails on the slash and "a..b" on the double dot, so an id
    // used as a file name cannot lead into another folder.
    return id.isNotEmpty() && id.length() <= maxIdLength && ! id.contains ("..")
            && id.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-");
}

void SxQuilNotification::setId (const juce::String& id)
{
    // A rejected id replaces the previous one with an empty string, so an old id is not kept
    // beside new content.
    notificationID = isUsableId (id) ? id : juce::String();
}

void SxQuilNotification::downloadAndParse()
{
    if (notificationURL.isEmpty())
        return;

    juce::MemoryBlock body;

    if (! readBoundedUrl (notificationURL, maxFeedBytes, body, juce::Thread::getCurrentThread()))
        return;

    auto xml = parseXmlFromOutside (body.toString());

    // Up to this point no field has been changed, so a failed download or a root without children
    // leaves the notification as it was.
    if (xml == nullptr || xml->getFirstChildElement() == nullptr)
        return;

    SxPropertySet feed;
    feed.restoreFromXml (*xml);

    setId (feed.getValue ("notificationID"));
    imageURL = feed.getValue ("imageURL");
    navigateToURL = feed.getValue ("navigateToURL");
    blacklistText = feed.getValue ("blacklist");
    // The list is rebuilt from the text, not added to. "demo, ,test" gives three entries, the
    // middle one empty after trimming.
    blacklist.clear();

    // Every piece between commas counts, empty ones too: an empty entry matches every program.
    if (blacklistText.isNotEmpty())
        for (const auto& piece : juce::StringArray::fromTokens (blacklistText, ",", {}))
            blacklist.add (piece.trim());
}

bool SxQuilNotification::fetchPicture()
{
    // A picture that is already there, for instance from a reminder, is kept and nothing is
    // downloaded.
    if (picture.isValid())
        return true;

    juce::MemoryBlock bytes;

    if (imageURL.isNotEmpty() && readBoundedUrl (imageURL, maxPictureBytes, bytes, juce::Thread::getCurrentThread()))
        picture = decodePicture (bytes);

    return picture.isValid();
}

bool SxQuilNotification::isBlacklisted (const juce::String& identifier) const
{
    const auto own = identifier.trim().toLowerCase();

    // The match is on any part of the identifier: an entry " Demo" matches "com.demo.app" once
    // both sides are trimmed and in lower case.
    for (const auto& entry : blacklist)
        if (own.contains (entry.trim().toLowerCase()))
            return true;

    return false;
}

void SxQuilNotification::createImageButton()
{
    // In each of these cases imageButton is left as it was, which is null if no button has been
    // made, so users of the pointer must check it.
    if (isBlacklisted (bundleIdentifier) || (owner != nullptr && owner->isNotificationSeen (*this)) || ! picture.isValid())
        return;

    imageButton = std::make_unique<SxImageButton> ("mainImageButton");
    // The first flag sizes the button to the picture. All three states draw the same image at full
    // opacity, so hovering and pressing change nothing visible.
    imageButton->setImages (true, true, true,
                            picture, 1.0f, juce::Colours::transparentBlack,
                            picture, 1.0f, juce::Colours::transparentBlack,
                            picture, 1.0f, juce::Colours::transparentBlack);
    imageButton->addListener (this);
}

void SxQuilNotification::loadFromReminder (const SxPropertySet& reminder)
{
    // A stored id goes through the same check as one from the feed.
    setId (reminder.getValue ("notificationID"));
    blacklistText = reminder.getValue ("blacklist");
    notificationURL = reminder.getValue ("notificationURL");
    imageURL = reminder.getValue ("imageURL");
    navigateToURL = reminder.getValue ("navigateToURL");
    productID = reminder.getValue ("productID");

    juce::MemoryBlock bytes;
    const auto encoded = reminder.getValue ("image");

    // The text starts with the byte count, which JUCE allocates before it decodes: a count beyond the
    // limit is refused before anything is allocated.
    const auto count = encoded.upToFirstOccurrenceOf (".", false, false);

    // At most nine digits means at most 999999999, which fits an int, so the comparison with
    // 8388608 cannot be fooled by overflow. Decoding is the last condition and runs only when the
    // count has passed.
    if (count.isNotEmpty() && count.length() <= 9 && count.containsOnly ("0123456789")
         && count.getIntValue() <= maxPictureBytes && bytes.fromBase64Encoding (encoded))
        picture = decodePicture (bytes);
}

void SxQuilNotification::buttonClicked (juce::Button*)
{
    if (callback != nullptr)
        callback->openAdvertisementURL (navigateToURL);

    // Closing comes last, after navigateToURL has been handed over, and nothing in this object is
    // used after it.
    if (owner != nullptr)
        owner->close();
}
