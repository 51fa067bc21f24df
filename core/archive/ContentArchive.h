#pragma once

#include "core/archive/ContentArchiveCategory.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class SxImageRgbaBytes;
class SxImageAlphaByte;

//==============================================================================
/**
    Reader of the content archive: the built-in shapes, papers, snow pictures, stock presets and option
    values, found by category and item name. The layout is described in ContentArchiveFormat.h.

    Thread: any. The index loads exactly once, on the first thread that needs it (std::call_once: threads
    asking at the same moment wait for that one load); the table is never changed afterwards and is read
    without a lock. Every item read opens its own stream, so threads never share a stream position.

    A missing or damaged archive reads as an empty one. The load is not repeated, so an archive that
    appears while the program runs is not seen by an instance that already found none.

    An index entry is kept only when it has its three values ("Name", "Location" and "Size" followed by its
    number), its location and size are not negative and the item lies wholly inside the archive; the others
    are missing. A category's "Count" is never taken above the number of values its set holds.
*/
class ContentArchive
{
public:
    /** Opens a new stream on the archive at every call (any thread), or gives null when there is none. */
    using StreamSource = std::function<std::unique_ptr<juce::InputStream>()>;

    explicit ContentArchive (StreamSource source);

    /** The process-wide archive read by the free functions below; its source is openContentArchiveStream. */
    static ContentArchive& getInstance();

    //==============================================================================
    /** The names of the categories that hold at least one item, in index order. */
    juce::StringArray getCategories() const;

    /** The item count of the first category of that name; 0 when there is none. */
    int getItemCount (const juce::String& category) const;

    /** The item names of every category of that name, in order: as stored when keepStoredNames is set,
        otherwise reduced by getBareItemName.
    */
    juce::StringArray getItemNames (const juce::String& category, bool keepStoredNames) const;

    /** Finds the first item of the category whose stored name, or bare stored name, equals itemName, and
        hands back a new array of its bytes and their number. False, with data and size left as they were,
        when there is no such item or its bytes cannot all be read.
    */
    bool readItem (const juce::String& category, const juce::String& itemName,
                   std::unique_ptr<char[]>& data, int& size) const;

    /** As readItem, into the block (replacing its content); the block is left as it was when the item is
        missing.
    */
    bool readItemBlock (const juce::String& category, const juce::String& itemName, juce::MemoryBlock& block) const;

    /** The item decoded by decodePackedImage, or the null image. */
    juce::Image loadImage (const juce::String& category, const juce::String& itemName) const;

    /** A new buffer (one reference, the caller's) made from loadImage, or null. */
    SxImageRgbaBytes* loadImageRgba (const juce::String& category, const juce::String& itemName) const;

    /** A new mask of the picture's size (one reference, the caller's) whose bytes are the grey level
        (red + green + blue) / 3 of the straight colours, or null. Masks are stored with their grey equal
        to their alpha.
    */
    SxImageAlphaByte* loadImageAlpha (const juce::String& category, const juce::String& itemName) const;

    /** The token after itemName in the text of the categories named category + "_optionData" (tokens are
        split at spaces, tabs and line breaks; a double-quoted run, quotes included, is one token). Empty when
        the name is not there or is the last token.
    */
    juce::String getItemOption (const juce::String& category, const juce::String& itemName) const;

    //==============================================================================
    /** Loads the index unless it is loaded already; every lookup does this first. */
    void loadIndex() const;

    /** The category table, after loading the index. */
    const std::vector<ContentArchiveCategory>& getCategoryTable() const;

    /** The index's "binaryFileVersion" (0 when missing), after loading the index. */
    int getBinaryFileVersion() const;

    /** The part of a stored name after its last "/", cut before its last "." when there is one in that
        part: "Shapes/Star.png" -> "Star".
    */
    static juce::String getBareItemName (const juce::String& storedName);

private:
    struct ItemLocation
    {
        int location = 0;
        int size = 0;
    };

    void readIndex() const;
    bool findItem (const juce::String& category, const juce::String& itemName, ItemLocation& found) const;
    bool readItemBytes (const ItemLocation& item, juce::MemoryBlock& block) const;

    StreamSource streamSource;

    // Written once, inside the call_once of loadIndex, and only read afterwards.
    mutable std::once_flag indexLoaded;
    mutable std::vector<ContentArchiveCategory> categories;
    mutable int binaryFileVersion = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentArchive)
};

//==============================================================================
// The process-wide archive (ContentArchive::getInstance), or the archive of a live
// ScopedContentArchiveOverride while a test has one. Any thread.

/** The archive the functions below read. */
const ContentArchive& getActiveContentArchive();

/** See ContentArchive::getCategories. */
juce::StringArray getContentArchiveCategories();

/** See ContentArchive::getItemCount. */
int getContentArchiveItemCount (const juce::String& category);

/** See ContentArchive::getItemNames. */
juce::StringArray getContentArchiveItemNames (const juce::String& category, bool keepStoredNames);

/** See ContentArchive::readItem. */
bool readContentArchiveItem (const juce::String& category, const juce::String& itemName,
                             std::unique_ptr<char[]>& data, int& size);

/** See ContentArchive::readItemBlock. */
bool readContentArchiveItemBlock (const juce::String& category, const juce::String& itemName, juce::MemoryBlock& block);

/** See ContentArchive::loadImage. */
juce::Image loadContentArchiveImage (const juce::String& category, const juce::String& itemName);

/** See ContentArchive::loadImageRgba. */
SxImageRgbaBytes* loadContentArchiveImageRgba (const juce::String& category, const juce::String& itemName);

/** See ContentArchive::loadImageAlpha. */
SxImageAlphaByte* loadContentArchiveImageAlpha (const juce::String& category, const juce::String& itemName);

/** See ContentArchive::getItemOption. */
juce::String getContentArchiveItemOption (const juce::String& category, const juce::String& itemName);

/** A new stream on the application's archive: the application component's createResourceArchiveStream
    when it gives one, otherwise the bundle resource named getResourceArchiveName with the type "bin"
    (the name is fallbackAppName while no component exists). Null when there is no archive.
*/
std::unique_ptr<juce::InputStream> openContentArchiveStream();

/** Loads the process-wide archive's index unless it is loaded already. */
void loadContentArchiveIndex();
