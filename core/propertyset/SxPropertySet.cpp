#include "core/propertyset/SxPropertySet.h"

#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/PictureLimits.h"
#include "core/propertyset/OutsideText.h"
#include "core/propertyset/ParseXmlFromOutside.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace
{
    // Streams are read through a buffer of this size, or the input's length when that is smaller.
    constexpr int streamReadBufferSize = 231072;
    constexpr int minimumStreamReadBufferSize = 32;

    // The compressed stream nests one level. A crafted file may nest the magic again and again; deeper
    // levels than this are not read, so the reader's recursion stays bounded.
    constexpr int maxCompressedNesting = 4;

    int parseInteger (const juce::String& text) noexcept
    {
        auto p = text.getCharPointer().findEndOfWhitespace();
        bool negative = false;

        if (*p == '-' || *p == '+')
        {
            negative = (*p == '-');
            ++p;
        }

        // Wraps like a 32-bit register on overflow rather than invoking signed overflow.
        std::uint32_t value = 0;

        for (;;)
        {
            const auto c = p.getAndAdvance();

            if (c < '0' || c > '9')
                break;

            value = value * 10u + (std::uint32_t) (c - '0');
        }

        return (int) (negative ? 0u - value : value);
    }

    void writeText (juce::OutputStream& out, const juce::String& text, bool& ok)
    {
        // The UTF-8 bytes and the terminating NUL.
        ok = out.write (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1) && ok;
    }

    /** Reads NUL-terminated UTF-8 texts through a large buffer, scanning it for the NUL byte. */
    class NulTerminatedTextReader
    {
    public:
        explicit NulTerminatedTextReader (juce::InputStream& in)
            : input (in)
        {
            const auto remaining = input.getNumBytesRemaining();

            if (remaining >= 0 && remaining < bufferSize)
                bufferSize = juce::jmax ((int) remaining, minimumStreamReadBufferSize);

            buffer.malloc ((size_t) bufferSize);
        }

        bool isExhausted()
        {
            return ! fill();
        }

        /** The next text; false when the input ended before its NUL byte (text then holds what was there). */
        bool readText (juce::String& text)
        {
            pending.clear();

            for (;;)
            {
                if (! fill())
                {
                    text = decode (pending.data(), pending.size());
                    return false;
                }

                const auto* start = buffer.get() + position;
                const auto available = (size_t) (length - position);

                if (const auto* nul = static_cast<const char*> (std::memchr (start, 0, available)))
                {
                    const auto n = (size_t) (nul - start);
                    position += (int) n + 1;

                    if (pending.empty())
                    {
                        text = decode (start, n);
                    }
                    else
                    {
                        pending.append (start, n);
                        text = decode (pending.data(), pending.size());
                    }

                    return true;
                }

                pending.append (start, available);
                position = length;
            }
        }

    private:
        bool fill()
        {
            if (position < length)
                return true;

            position = 0;
            length = juce::jmax (0, input.read (buffer.get(), bufferSize));
            return length > 0;
        }

        static juce::String decode (const char* text, size_t numBytes)
        {
            return textFromOutsideBytes (text, numBytes);
        }

        juce::InputStream& input;
        int bufferSize = streamReadBufferSize;
        juce::HeapBlock<char> buffer;
        int position = 0, length = 0;
        std::string pending;
    };

    /** Stores pairs the way StringPairArray::set does (an existing key is replaced in place, a new one is
        appended) without its linear search per key, which makes reading 10,000 pairs take seconds.
    */
    class PairStore
    {
    public:
        explicit PairStore (juce::StringPairArray& target)
            : pairs (target),
              // The key and value arrays are the pair array's own members; appending to both keeps them in step.
              keys (const_cast<juce::StringArray&> (target.getAllKeys())),
              values (const_cast<juce::StringArray&> (target.getAllValues()))
        {
            for (int i = 0; i < keys.size(); ++i)
                index.emplace (keys[i], i);
        }

        void set (const juce::String& key, const juce::String& value)
        {
            if (pairs.getIgnoresCase())
            {
                pairs.set (key, value);
                return;
            }

            const auto found = index.find (key);

            if (found != index.end())
            {
                values.set (found->second, value);
                return;
            }

            index.emplace (key, keys.size());
            keys.add (key);
            values.add (value);
        }

    private:
        juce::StringPairArray& pairs;
        juce::StringArray& keys;
        juce::StringArray& values;
        std::unordered_map<juce::String, int> index;
    };

    const juce::XmlElement* nextElement (const juce::XmlElement* e) noexcept
    {
        while (e != nullptr && e->isTextElement())
            e = e->getNextElement();

        return e;
    }
}

//==============================================================================
SxPropertySet::SxPropertySet()
    : juce::PropertySet (false)
{
}

SxPropertySet::SxPropertySet (const SxPropertySet& other)
    : juce::PropertySet (other)
{
    copyListsFrom (other);
}

SxPropertySet& SxPropertySet::operator= (const SxPropertySet& other)
{
    if (this == &other)
        return *this;

    releaseLists();
    copyListsFrom (other);
    juce::PropertySet::operator= (other);
    return *this;
}

SxPropertySet::~SxPropertySet()
{
    releaseLists();
}

void SxPropertySet::releaseLists() noexcept
{
    for (auto* image : images)
        image->release();

    for (auto* image : alphaImages)
        image->release();

    images.clear();
    imagePaths.clear();
    alphaImages.clear();
    alphaImagePaths.clear();
    childSets.clear();
    childSetNames.clear();
}

void SxPropertySet::copyListsFrom (const SxPropertySet& other)
{
    for (auto* image : other.images)
        image->addReference();

    for (auto* image : other.alphaImages)
        image->addReference();

    images = other.images;
    imagePaths = other.imagePaths;
    alphaImages = other.alphaImages;
    alphaImagePaths = other.alphaImagePaths;
    childSets = other.childSets;
    childSetNames = other.childSetNames;
}

//==============================================================================
juce::String SxPropertySet::formatFloat (float value)
{
    // "%.6g" in the C locale, whatever LC_NUMERIC the user runs with.
    char buffer[64];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), (double) value, std::chars_format::general, 6);
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

void SxPropertySet::setInt (const juce::String& key, int value)
{
    if (key.isNotEmpty())
        juce::PropertySet::setValue (key, juce::String (value));
}

void SxPropertySet::setString (const juce::String& key, const juce::String& value)
{
    if (key.isNotEmpty())
        juce::PropertySet::setValue (key, value);
}

void SxPropertySet::setFloat (const juce::String& key, float value)
{
    if (key.isNotEmpty())
        juce::PropertySet::setValue (key, formatFloat (value));
}

void SxPropertySet::setBool (const juce::String& key, bool value)
{
    if (key.isNotEmpty())
        juce::PropertySet::setValue (key, juce::String (value ? "1" : "0"));
}

void SxPropertySet::setColor (const juce::String& key, SxPixel colour)
{
    setInt (key + ".r", getSxPixelRed (colour));
    setInt (key + ".g", getSxPixelGreen (colour));
    setInt (key + ".b", getSxPixelBlue (colour));
    setInt (key + ".a", getSxPixelAlpha (colour));
}

SxPixel SxPropertySet::getColor (const juce::String& key, SxPixel defaultColour) const
{
    const auto r = getIntValue (key + ".r", getSxPixelRed (defaultColour));
    const auto g = getIntValue (key + ".g", getSxPixelGreen (defaultColour));
    const auto b = getIntValue (key + ".b", getSxPixelBlue (defaultColour));
    const auto a = getIntValue (key + ".a", getSxPixelAlpha (defaultColour));

    return makeSxPixel ((std::uint8_t) (a & 0xff), (std::uint8_t) (r & 0xff),
                        (std::uint8_t) (g & 0xff), (std::uint8_t) (b & 0xff));
}

void SxPropertySet::setValue (juce::StringRef key, const juce::XmlElement* xml)
{
    if (key.isEmpty())
        return;

    // The framework's own setter drops the declaration; the stored text keeps it.
    juce::PropertySet::setValue (key, xml == nullptr ? juce::String()
                                                     : xml->toString (juce::XmlElement::TextFormat().singleLine()));
}

int SxPropertySet::getIntValue (juce::StringRef key, int defaultValue) const noexcept
{
    const juce::ScopedLock sl (getLock());

    if (! containsKey (key))
        return defaultValue;

    return parseInteger (getValue (key));
}

bool SxPropertySet::getBoolValue (juce::StringRef key, bool defaultValue) const noexcept
{
    const juce::ScopedLock sl (getLock());

    if (! containsKey (key))
        return defaultValue;

    return parseInteger (getValue (key)) != 0;
}

std::unique_ptr<juce::XmlElement> SxPropertySet::getXmlValue (juce::StringRef key) const
{
    return parseXmlFromOutside (getValue (key));
}

double SxPropertySet::getDoubleValue (juce::StringRef key, double defaultValue) const noexcept
{
    const juce::ScopedLock sl (getLock());

    if (! containsKey (key))
        return defaultValue;

    return parseDoubleFromOutside (getValue (key));
}

double SxPropertySet::getFiniteDoubleValue (juce::StringRef key, double defaultValue) const noexcept
{
    const auto value = getDoubleValue (key, defaultValue);
    return std::isfinite (value) ? value : defaultValue;
}

//==============================================================================
void SxPropertySet::addImage (SxImageRgbaBytes* image, const juce::String& path)
{
    if (image == nullptr || imagePaths.contains (path))
        return;

    image->addReference();
    images.add (image);
    imagePaths.add (path);
}

void SxPropertySet::addAlphaImage (SxImageAlphaByte* image, const juce::String& path)
{
    if (image == nullptr || alphaImagePaths.contains (path))
        return;

    image->addReference();
    alphaImages.add (image);
    alphaImagePaths.add (path);
}

void SxPropertySet::addChildSet (const SxPropertySet& set, const juce::String& name)
{
    if (childSetNames.contains (name))
        return;

    // Copied before the list grows: the set may be this one.
    SxPropertySet copy (set);
    childSets.push_back (copy);
    childSetNames.add (name);
}

SxPropertySet SxPropertySet::getChildSet (const juce::String& name) const
{
    const auto index = childSetNames.indexOf (name);
    return index >= 0 ? childSets[(size_t) index] : SxPropertySet();
}

//==============================================================================
std::unique_ptr<juce::XmlElement> SxPropertySet::createXml (const juce::String&) const
{
    const juce::ScopedLock sl (getLock());

    // The images are written into a copy, so the set itself never changes.
    SxPropertySet copy (*this);

    if (! images.isEmpty())
    {
        copy.setInt ("propertyImageCount", images.size());

        for (int i = 0; i < images.size(); ++i)
        {
            images.getUnchecked (i)->saveToPropertySet (copy, "propertyImage" + juce::String (i), false);
            copy.setString ("propertyPath" + juce::String (i), imagePaths[i]);
        }
    }

    if (! alphaImages.isEmpty())
    {
        copy.setInt ("propertyAlphaImageCount", alphaImages.size());

        for (int i = 0; i < alphaImages.size(); ++i)
        {
            alphaImages.getUnchecked (i)->saveToPropertySet (copy, "propertyAlphaImage" + juce::String (i), false);
            copy.setString ("propertyAlphaPath" + juce::String (i), alphaImagePaths[i]);
        }
    }

    auto root = std::make_unique<juce::XmlElement> ("plist");
    auto* dict = root->createNewChildElement ("dict");

    const auto& values = copy.getAllProperties();
    const auto& keys = values.getAllKeys();
    const auto& texts = values.getAllValues();

    for (int i = 0; i < keys.size(); ++i)
    {
        dict->createNewChildElement ("key")->addTextElement (keys[i]);
        dict->createNewChildElement ("string")->addTextElement (texts[i]);
    }

    return root;
}

void SxPropertySet::restoreFromXml (const juce::XmlElement& root)
{
    const juce::ScopedLock sl (getLock());

    // Pictures beyond the budget of the read are not rebuilt: their sizes come from outside.
    const ScopedPixelBudget budget;

    clear();

    // The first child element, whatever its tag, holds key and value elements in turns; tags are not checked.
    if (auto* dict = nextElement (root.getFirstChildElement()))
    {
        PairStore values (getAllProperties());

        for (auto* keyElement = nextElement (dict->getFirstChildElement()); keyElement != nullptr;)
        {
            auto* valueElement = nextElement (keyElement->getNextElement());

            values.set (keyElement->getAllSubText(),
                        valueElement != nullptr ? valueElement->getAllSubText() : juce::String());

            keyElement = valueElement != nullptr ? nextElement (valueElement->getNextElement()) : nullptr;
        }
    }

    // Every stored image has a value of its own, so a count above the number of values is a lie; bounding it
    // keeps a crafted count from spinning through billions of missing keys.
    const auto numValues = getAllProperties().size();
    const auto imageCount = juce::jmin (getIntValue ("propertyImageCount", 0), numValues);

    for (int i = 0; i < imageCount; ++i)
    {
        const auto prefix = "propertyImage" + juce::String (i);
        const auto pathKey = "propertyPath" + juce::String (i);

        if (auto* image = SxImageRgbaBytes::loadFromPropertySet (*this, prefix, false))
        {
            addImage (image, getValue (pathKey));
            image->release();  // the set's reference is now the only one
        }

        removeValue (prefix);
        removeValue (pathKey);
    }

    const auto alphaCount = juce::jmin (getIntValue ("propertyAlphaImageCount", 0), numValues);

    for (int i = 0; i < alphaCount; ++i)
    {
        const auto prefix = "propertyAlphaImage" + juce::String (i);
        const auto pathKey = "propertyAlphaPath" + juce::String (i);

        if (auto* image = SxImageAlphaByte::loadFromPropertySet (*this, prefix, false))
        {
            addAlphaImage (image, getValue (pathKey));
            image->release();
        }

        removeValue (prefix);
        removeValue (pathKey);
    }
}

//==============================================================================
bool SxPropertySet::writeToStream (juce::OutputStream& output) const
{
    const auto& values = const_cast<SxPropertySet*> (this)->getAllProperties();
    const auto& keys = values.getAllKeys();
    const auto& texts = values.getAllValues();

    bool ok = output.writeInt (keys.size());

    for (int i = 0; i < keys.size(); ++i)
    {
        writeText (output, keys[i], ok);
        writeText (output, texts[i], ok);
    }

    return ok;
}

bool SxPropertySet::writeCompressedToStream (juce::OutputStream& output) const
{
    bool ok = output.writeInt (compressedStreamMagic);

    juce::GZIPCompressorOutputStream zlib (output, 6);
    ok = writeToStream (zlib) && ok;
    zlib.flush();  // completes the zlib stream; the output itself stays open

    return ok;
}

void SxPropertySet::readFromStream (juce::InputStream& input)
{
    readPairs (input, 0);
}

void SxPropertySet::readPairs (juce::InputStream& input, int nestingDepth)
{
    // readInt gives 0 when fewer than four bytes are left.
    const auto count = input.readInt();

    if (count == compressedStreamMagic)
    {
        if (nestingDepth + 1 >= maxCompressedNesting)
            return;

        juce::GZIPDecompressorInputStream zlib (&input, false, juce::GZIPDecompressorInputStream::zlibFormat);
        readPairs (zlib, nestingDepth + 1);
        return;
    }

    NulTerminatedTextReader reader (input);
    PairStore values (getAllProperties());
    juce::String key, value;

    for (int i = 0; i < count; ++i)
    {
        // A pair cut short by the end of the input is not stored: its key may be the truncated form of another
        // key, and storing it would overwrite that key's good value.
        if (reader.isExhausted() || ! reader.readText (key) || ! reader.readText (value))
            break;

        if (key.isNotEmpty())
            values.set (key, value);
    }
}
