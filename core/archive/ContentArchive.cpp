/*
 * Finds built-in items by category and name in one binary stream and hands them out as bytes,
 * pictures, masks or option text. The first lookup reads the index at the stream's end of the
 * offset chain into a table of categories, which later lookups only search. An item read then goes
 * from findItem, which gives position and size, to readItemBytes, which opens a fresh stream and
 * undoes the byte masking when the index version asks for it. Pictures and masks are built on
 * those bytes. The free functions at the end forward to whichever archive is active at the moment
 * of the call.
 */
#include "core/archive/ContentArchive.h"

#include "core/app/GlobalAppComponent.h"
#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/PackedImage.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/AppSupport.h"
#include "core/platform/BundleResource.h"
#include "core/platform/PictureLimits.h"
#include "core/propertyset/ParseXmlFromOutside.h"
#include "core/propertyset/SxPropertySet.h"

#include <cstdint>
#include <cstring>

namespace
{
    bool readInt64At (juce::InputStream& input, juce::int64 position, juce::int64& value)
    {
        std::uint8_t bytes[8];

        // Both results are tested because a stream may clamp a seek past its end and still report
        // success; the short read then gives it away. The value is written only when all eight
        // bytes arrived.
        if (! input.setPosition (position) || input.read (bytes, (int) sizeof (bytes)) != (int) sizeof (bytes))
            return false;

        value = (juce::int64) juce::ByteOrder::littleEndianInt64 (bytes);
        return true;
    }

    /** The archive stores offsets as int64 but only their low 32 bits count, read as a signed number. */
    int lowSigned32 (juce::int64 value) noexcept
    {
        // 0x100000010 gives 16, and 0xffffffff gives -1, which readIndex rejects as negative.
        return (int) (std::int32_t) (std::uint32_t) ((std::uint64_t) value & 0xffffffffu);
    }

    /** Adds the entries of a category's set that lie inside the archive. archiveLength is -1 when the stream
        does not know its length; reading then checks that every byte arrives.
    */
    void addEntries (ContentArchiveCategory& category, SxPropertySet& set, juce::int64 archiveLength)
    {
        // "Count" drives the loop, so it never goes above the number of values there are to read.
        const int storedCount = set.getIntValue (ContentArchiveFormat::countKey, 0);
        // A stored count of 1000000 in a set of 7 values runs the loop 7 times at most, and a
        // negative one not at all.
        const int count = juce::jlimit (0, set.getAllProperties().size(), storedCount);
        const auto end = archiveLength >= 0 ? archiveLength : (juce::int64) ContentArchiveFormat::maximumArchiveSize;

        for (int k = 0; k < count; ++k)
        {
            const juce::String suffix (k);
            const auto nameKey = ContentArchiveFormat::nameKey + suffix;
            const auto locationKey = ContentArchiveFormat::locationKey + suffix;
            const auto sizeKey = ContentArchiveFormat::sizeKey + suffix;

            // A gap in the numbering skips that number only; later entries are still taken, so a
            // table position can be lower than the entry's number.
            if (! set.containsKey (nameKey) || ! set.containsKey (locationKey) || ! set.containsKey (sizeKey))
                continue;

            const int location = set.getIntValue (locationKey, 0);
            const int size = set.getIntValue (sizeKey, 0);

            // Added as 64-bit numbers, since a location and a size of 2000000000 each would
            // overflow an int and could pass the test.
            if (location < 0 || size < 0 || (juce::int64) location + (juce::int64) size > end)
                continue;

            // The three lists grow together, so one index addresses the same item in all of them;
            // findItem relies on this.
            category.itemNames.add (set.getValue (nameKey));
            category.locations.push_back (location);
            category.sizes.push_back (size);
        }

        // Counts the entries kept, not the stored count, so loops up to itemCount stay inside the
        // lists.
        category.itemCount = category.itemNames.size();
    }

    ContentArchiveCategory makeCategory (const juce::String& key, const juce::String& value, juce::int64 archiveLength)
    {
        ContentArchiveCategory category;
        category.name = key;

        // A value that parses as XML is a nested property set listing items. Other non-empty text
        // is kept as it is for getItemOption, and such a category has no items.
        if (auto xml = parseXmlFromOutside (value))
        {
            SxPropertySet set;
            set.restoreFromXml (*xml);
            addEntries (category, set, archiveLength);
        }
        else if (value.isNotEmpty())
        {
            category.text = value;
        }

        return category;
    }

    bool isOptionSeparator (juce::juce_wchar c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    /** Splits at spaces, tabs and line breaks; a double-quoted run stays in its token, quotes included. */
    juce::StringArray splitOptionTokens (const juce::String& text)
    {
        juce::StringArray tokens;
        juce::String token;
        bool inToken = false, inQuotes = false;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();

            // A separator inside quotes falls through and joins the token. Of several separators
            // in a row only the first ends a token, so no empty tokens arise: a, two spaces and "b
            // c" give two tokens.
            if (! inQuotes && isOptionSeparator (c))
            {
                if (inToken)
                    tokens.add (token);

                token.clear();
                inToken = false;
                continue;
            }

            if (c == '"')
                inQuotes = ! inQuotes;

            token += juce::String::charToString (c);
            inToken = true;
        }

        // The last token has no separator after it; an unclosed quote also ends here, with the
        // rest of the text in its token.
        if (inToken)
            tokens.add (token);

        return tokens;
    }
}

//==============================================================================
ContentArchive::ContentArchive (StreamSource source)
    : streamSource (std::move (source))
{
}

ContentArchive& ContentArchive::getInstance()
{
    // Construction only stores the source; nothing is opened before the first lookup. The language
    // makes the initialisation of a local static happen once even when threads race for it.
    static ContentArchive instance (openContentArchiveStream);
    return instance;
}

void ContentArchive::loadIndex() const
{
    // An early return from readIndex counts as done, while an exception would leave the flag unset
    // and let the next call try again. The stream source runs inside this call, so it must not
    // look anything up in the same archive.
    std::call_once (indexLoaded, [this] { readIndex(); });
}

const std::vector<ContentArchiveCategory>& ContentArchive::getCategoryTable() const
{
    loadIndex();
    return categories;
}

int ContentArchive::getBinaryFileVersion() const
{
    loadIndex();
    return binaryFileVersion;
}

void ContentArchive::readIndex() const
{
    // Calling an empty std::function throws, so an archive without a source is treated as one
    // without a stream.
    auto stream = streamSource != nullptr ? streamSource() : nullptr;

    if (stream == nullptr)
        return;

    // Any offset or length that does not fit the stream leaves the table empty, as for a missing archive,
    // before anything is allocated for it.
    const auto archiveLength = stream->getTotalLength();
    juce::int64 rawOffset = 0, rawLength = 0;

    // The first eight bytes hold the index's offset, and the eight bytes there hold its length.
    // With an offset of 1000, the length is in bytes 1000 to 1007 and the index starts at 1008.
    if (! readInt64At (*stream, 0, rawOffset))
        return;

    const auto indexOffset = lowSigned32 (rawOffset);

    if (indexOffset < 0 || ! readInt64At (*stream, indexOffset, rawLength))
        return;

    const auto indexLength = lowSigned32 (rawLength);
    const auto indexEnd = (juce::int64) indexOffset + ContentArchiveFormat::headerSize + indexLength;

    // A negative length must not get further, because readIntoMemoryBlock takes it as a request
    // for everything up to the end.
    if (indexLength < 0 || (archiveLength >= 0 && indexEnd > archiveLength))
        return;

    juce::MemoryBlock indexBytes;

    // No seek is needed: reading the length left the stream at the first index byte. For a stream
    // of unknown length this is where a short index is noticed.
    if (stream->readIntoMemoryBlock (indexBytes, indexLength) != (size_t) indexLength)
        return;

    SxPropertySet index;
    // With false the stream refers to indexBytes without copying, so the block has to outlive it.
    juce::MemoryInputStream indexStream (indexBytes, false);
    index.readFromStream (indexStream);

    // Stays 0 when the load gave up earlier. readItemBytes uses it to decide whether item bytes
    // are masked.
    binaryFileVersion = index.getIntValue (ContentArchiveFormat::versionKey, 0);

    const auto& values = index.getAllProperties();
    std::vector<ContentArchiveCategory> table;
    table.reserve ((size_t) values.size());

    for (int i = 0; i < values.size(); ++i)
        table.push_back (makeCategory (values.getAllKeys()[i], values.getAllValues()[i], archiveLength));

    // The table is filled locally and moved in as the last step, so an exception on the way leaves
    // no half-filled table.
    categories = std::move (table);
}

//==============================================================================
juce::StringArray ContentArchive::getCategories() const
{
    juce::StringArray names;

    // Categories that hold only text, such as option data, have a count of 0 and are left out.
    for (const auto& category : getCategoryTable())
        if (category.itemCount > 0)
            names.add (category.name);

    return names;
}

int ContentArchive::getItemCount (const juce::String& category) const
{
    // Stops at the first record of that name, whereas getItemNames and findItem go on through
    // later ones.
    for (const auto& record : getCategoryTable())
        if (record.name == category)
            return record.itemCount;

    return 0;
}

juce::StringArray ContentArchive::getItemNames (const juce::String& category, bool keepStoredNames) const
{
    juce::StringArray names;

    for (const auto& record : getCategoryTable())
        if (record.name == category)
            for (const auto& name : record.itemNames)
                names.add (keepStoredNames ? name : getBareItemName (name));

    return names;
}

juce::String ContentArchive::getBareItemName (const juce::String& storedName)
{
    // Cutting the folder first keeps a dot in a folder name from counting: "a.b/Star" gives
    // "Star". Only the last extension goes, so "Star.v2.png" gives "Star.v2".
    const auto fileName = storedName.fromLastOccurrenceOf ("/", false, false);
    const auto dot = fileName.lastIndexOfChar ('.');
    return dot >= 0 ? fileName.substring (0, dot) : fileName;
}

bool ContentArchive::findItem (const juce::String& category, const juce::String& itemName, ItemLocation& found) const
{
    for (const auto& record : getCategoryTable())
    {
        if (record.name != category)
            continue;

        for (int k = 0; k < record.itemCount; ++k)
        {
            const auto& storedName = record.itemNames[k];

            // Index order decides between equal bare names: with "A/Star.png" before "B/Star.png",
            // "Star" finds the first, and the full stored name is needed for the second.
            if (storedName == itemName || getBareItemName (storedName) == itemName)
            {
                found = { record.locations[(size_t) k], record.sizes[(size_t) k] };
                return true;
            }
        }
    }

    return false;
}

bool ContentArchive::readItemBytes (const ItemLocation& item, juce::MemoryBlock& block) const
{
    auto stream = streamSource != nullptr ? streamSource() : nullptr;

    if (stream == nullptr || ! stream->setPosition (item.location))
        return false;

    // Grows with the bytes that actually arrive, so a stream shorter than the index says costs nothing.
    juce::MemoryBlock bytes;

    // The size is never negative here, since addEntries dropped such entries.
    if (stream->readIntoMemoryBlock (bytes, item.size) != (size_t) item.size)
        return false;

    // The version is read without loading the index; that holds because the item location came
    // from findItem, which has loaded it.
    if (binaryFileVersion > 0)
    {
        auto* data = static_cast<std::uint8_t*> (bytes.getData());

        // XOR with the same byte is its own inverse, so one pass restores the content.
        for (size_t i = 0; i < bytes.getSize(); ++i)
            data[i] ^= ContentArchiveFormat::scrambleByte;
    }

    // Swapped in only after the full read, which leaves the caller's block untouched on failure.
    block.swapWith (bytes);
    return true;
}

bool ContentArchive::readItem (const juce::String& category, const juce::String& itemName,
                               std::unique_ptr<char[]>& data, int& size) const
{
    juce::MemoryBlock bytes;

    if (! readItemBlock (category, itemName, bytes))
        return false;

    auto copy = std::make_unique<char[]> (bytes.getSize());

    // An empty item succeeds with a zero-length array; its block may have a null data pointer,
    // which memcpy must not be given.
    if (! bytes.isEmpty())
        std::memcpy (copy.get(), bytes.getData(), bytes.getSize());

    data = std::move (copy);
    size = (int) bytes.getSize();
    return true;
}

bool ContentArchive::readItemBlock (const juce::String& category, const juce::String& itemName,
                                    juce::MemoryBlock& block) const
{
    ItemLocation item;
    return findItem (category, itemName, item) && readItemBytes (item, block);
}

juce::Image ContentArchive::loadImage (const juce::String& category, const juce::String& itemName) const
{
    // Lives until the function returns, so it is in place while the picture is decoded.
    const ScopedPixelBudget budget;
    juce::MemoryBlock bytes;

    if (! readItemBlock (category, itemName, bytes))
        return {};

    return decodePackedImage (bytes.getData(), bytes.getSize());
}

SxImageRgbaBytes* ContentArchive::loadImageRgba (const juce::String& category, const juce::String& itemName) const
{
    const auto image = loadImage (category, itemName);

    if (! image.isValid())
        return nullptr;

    return new SxImageRgbaBytes (image);
}

SxImageAlphaByte* ContentArchive::loadImageAlpha (const juce::String& category, const juce::String& itemName) const
{
    const auto image = loadImage (category, itemName);

    if (! image.isValid())
        return nullptr;

    // The buffer holds the straight colours, as the framework-image conversion makes them everywhere else.
    const SxImageRgbaBytes straight (image);
    auto* mask = new SxImageAlphaByte (straight.width, straight.height);

    for (int y = 0; y < straight.height; ++y)
    {
        // A pixel takes four bytes with the colours in bytes 1 to 3; byte 0 is not used for the
        // mask.
        const auto* pixel = straight.getLinePointer (y);
        auto* out = mask->pixels + (size_t) y * (size_t) straight.width;

        // The division rounds down: 255, 128 and 0 add up to 383 and give 127. The largest sum,
        // 765, gives 255, so the result fits a byte.
        for (int x = 0; x < straight.width; ++x, pixel += 4)
            out[x] = (std::uint8_t) (((int) pixel[1] + (int) pixel[2] + (int) pixel[3]) / 3);
    }

    return mask;
}

juce::String ContentArchive::getItemOption (const juce::String& category, const juce::String& itemName) const
{
    const auto optionCategory = category + ContentArchiveFormat::optionCategorySuffix;

    for (const auto& record : getCategoryTable())
    {
        if (record.name != optionCategory)
            continue;

        const auto tokens = splitOptionTokens (record.text);
        // The text alternates names and values: in Star 5 Moon "a b", Star gives 5 and Moon gives
        // "a b" with its quotes.
        const int index = tokens.indexOf (itemName);

        // An index past the end of a StringArray yields an empty string, so a name that is the
        // last token needs no test of its own.
        if (index >= 0)
            return tokens[index + 1];
    }

    return {};
}

//==============================================================================
std::unique_ptr<juce::InputStream> openContentArchiveStream()
{
    // The application's own stream goes first; the bundle is searched only when it gives none.
    if (auto stream = createGlobalResourceArchiveStream())
        return stream;

    const auto file = getMainBundleResource (getGlobalResourceArchiveName (fallbackAppName), "bin");

    if (file == juce::File())
        return nullptr;

    auto stream = std::make_unique<juce::FileInputStream> (file);

    // The FileInputStream constructor reports a failed open only through this call. Turning it
    // into null lets readers test for a single case.
    if (stream->failedToOpen())
        return nullptr;

    return stream;
}

const ContentArchive& getActiveContentArchive()
{
    // The reference may belong to a live override and must not be kept beyond it. The functions
    // below ask again at each call, so an override starts and stops counting from the next call
    // on.
    if (const auto* scoped = ScopedContentArchiveOverride::getActive())
        return scoped->getArchive();

    return ContentArchive::getInstance();
}

void loadContentArchiveIndex()
{
    // Calling this early moves the cost of reading the index away from the first lookup. A failed
    // load is not reported; it shows as an archive without categories.
    getActiveContentArchive().loadIndex();
}

juce::StringArray getContentArchiveCategories()
{
    return getActiveContentArchive().getCategories();
}

int getContentArchiveItemCount (const juce::String& category)
{
    return getActiveContentArchive().getItemCount (category);
}

juce::StringArray getContentArchiveItemNames (const juce::String& category, bool keepStoredNames)
{
    return getActiveContentArchive().getItemNames (category, keepStoredNames);
}

bool readContentArchiveItem (const juce::String& category, const juce::String& itemName,
                             std::unique_ptr<char[]>& data, int& size)
{
    return getActiveContentArchive().readItem (category, itemName, data, size);
}

bool readContentArchiveItemBlock (const juce::String& category, const juce::String& itemName, juce::MemoryBlock& block)
{
    return getActiveContentArchive().readItemBlock (category, itemName, block);
}

juce::Image loadContentArchiveImage (const juce::String& category, const juce::String& itemName)
{
    return getActiveContentArchive().loadImage (category, itemName);
}

SxImageRgbaBytes* loadContentArchiveImageRgba (const juce::String& category, const juce::String& itemName)
{
    return getActiveContentArchive().loadImageRgba (category, itemName);
}

SxImageAlphaByte* loadContentArchiveImageAlpha (const juce::String& category, const juce::String& itemName)
{
    return getActiveContentArchive().loadImageAlpha (category, itemName);
}

juce::String getContentArchiveItemOption (const juce::String& category, const juce::String& itemName)
{
    return getActiveContentArchive().getItemOption (category, itemName);
}
