// The decoded papers and snow pictures the card render reads, kept between renders. Any thread.
#pragma once

#include <juce_core/juce_core.h>

class SxImageAlphaByte;
class SxImageRgbaBytes;

//==============================================================================
/**
    The archive's loaders decode a picture at every call, which costs far more than the rest of a working
    size card render; the card asks for the same few pictures on every render. This keeps the last few
    decoded pictures, each under its category, name and the item's stored bytes, so an answer always comes
    from the bytes the active archive holds now (an archive switched by a test included).

    Threads: any; one lock guards the list. The pictures handed out are shared and must not be written.
*/
namespace CardPictureCache
{
    /** As loadContentArchiveImageRgba: a reference the caller releases, or null when the item is missing or
        cannot be decoded.
    */
    SxImageRgbaBytes* loadRgba (const juce::String& category, const juce::String& itemName);

    /** As loadContentArchiveImageAlpha: a reference the caller releases, or null. */
    SxImageAlphaByte* loadAlpha (const juce::String& category, const juce::String& itemName);

    /** Drops every kept picture (for tests and memory pressure). */
    void clear();
}
