#pragma once

#include "core/canvas/SxGeometry.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class SxImageRgbaBytes;
class SxImageAlphaByte;

//==============================================================================
/**
    The key/value store through which every save, load, undo snapshot and preset passes: the framework's
    property set of text values (ordered by first insertion, case-sensitive keys, no fallback), plus lists of
    colour images, alpha images and named child sets.

    Stored forms:
    - XML: plist > dict > key, string, key, string ... (strings and the two image lists; createXml,
      restoreFromXml). Stored inside a value of another set as one line of text: the XML declaration, one
      space, then the elements (setValue with an XmlElement).
    - plain stream: int32 little-endian count, then per pair the key and the value as UTF-8, each followed
      by a NUL byte (writeToStream).
    - compressed stream: the int32 0x50525043 ("CPRP") then a zlib stream (level 6) of the plain stream
      (writeCompressedToStream).
    readFromStream reads either stream form. Child sets are kept in memory only and written by no form.

    Thread: any. The inherited value operations, createXml and restoreFromXml take the set's recursive lock;
    the stream operations, the copies and the list operations do not, so a set that is read from or written
    to a stream is used by one thread at a time.
*/
class SxPropertySet : public juce::PropertySet
{
public:
    /** Magic that starts the compressed stream: the bytes "CPRP" read as a little-endian int32. */
    static constexpr int compressedStreamMagic = 0x50525043;

    SxPropertySet();

    /** Copies values, settings and the three lists; images gain a reference, child sets are deep copies. */
    SxPropertySet (const SxPropertySet& other);

    /** Releases this set's images, then copies as the copy constructor does. Self-assignment does nothing. */
    SxPropertySet& operator= (const SxPropertySet& other);

    /** Releases the images and alpha images. */
    ~SxPropertySet() override;

    //==============================================================================
    // Typed values. Every value is text; an empty key stores nothing.

    /** Decimal text. */
    void setInt (const juce::String& key, int value);

    void setString (const juce::String& key, const juce::String& value);

    /** The float widened to double, six significant digits, point as decimal separator, whatever the
        user's locale: 0.75 -> "0.75", 1.0 -> "1", 1234567.0 -> "1.23457e+06", 0.00001 -> "1e-05".
    */
    void setFloat (const juce::String& key, float value);

    /** "1" or "0". */
    void setBool (const juce::String& key, bool value);

    /** Four decimal values 0..255 under key + ".r", ".g", ".b", ".a", in that order. */
    void setColor (const juce::String& key, SxPixel colour);

    /** Reads the four values of setColor, each defaulting to defaultColour's component, keeping the low
        8 bits of each.
    */
    SxPixel getColor (const juce::String& key, SxPixel defaultColour) const;

    using juce::PropertySet::setValue;

    /** Stores the element's document on one line: the XML declaration, one space, then the elements
        without line breaks or indentation. A null element stores an empty value.
    */
    void setValue (juce::StringRef key, const juce::XmlElement* xml);

    /** The value read as an XML document through parseXmlFromOutside (values come from files); null when
        the key is missing or the text is not well-formed.
    */
    std::unique_ptr<juce::XmlElement> getXmlValue (juce::StringRef key) const;

    /** Leading whitespace, an optional sign and decimal digits; anything else gives 0. The default when the
        key is missing.
    */
    int getIntValue (juce::StringRef key, int defaultValue = 0) const noexcept;

    /** True when the value read as an integer is not 0; the default when the key is missing. */
    bool getBoolValue (juce::StringRef key, bool defaultValue = false) const noexcept;

    /** The value read as a number with the point as decimal separator, whatever the locale (see
        parseDoubleFromOutside): a value too large for a double gives an infinity. The default when the key
        is missing.
    */
    double getDoubleValue (juce::StringRef key, double defaultValue = 0.0) const noexcept;

    /** As getDoubleValue, and the default also when the value is an infinity or not a number: what readers
        of positions, sizes and amounts use, for which such a value can only mean damage.
    */
    double getFiniteDoubleValue (juce::StringRef key, double defaultValue = 0.0) const noexcept;

    /** The text form of a float as setFloat writes it. */
    static juce::String formatFloat (float value);

    //==============================================================================
    // Lists carried in memory with the values.

    /** Adds a reference to the image and lists it with its path; nothing when the path is already listed. */
    void addImage (SxImageRgbaBytes* image, const juce::String& path);

    /** Adds a reference to the mask and lists it with its path; nothing when the path is already listed. */
    void addAlphaImage (SxImageAlphaByte* image, const juce::String& path);

    /** Lists a copy of the set under the name; nothing when the name is already listed. */
    void addChildSet (const SxPropertySet& set, const juce::String& name);

    /** A copy of the first child set listed under the name; an empty set when there is none. */
    SxPropertySet getChildSet (const juce::String& name) const;

    int getNumImages() const noexcept                                 { return images.size(); }
    SxImageRgbaBytes* getImage (int index) const noexcept             { return images[index]; }
    const juce::StringArray& getImagePaths() const noexcept           { return imagePaths; }

    int getNumAlphaImages() const noexcept                            { return alphaImages.size(); }
    SxImageAlphaByte* getAlphaImage (int index) const noexcept        { return alphaImages[index]; }
    const juce::StringArray& getAlphaImagePaths() const noexcept      { return alphaImagePaths; }

    int getNumChildSets() const noexcept                              { return (int) childSets.size(); }
    const juce::StringArray& getChildSetNames() const noexcept        { return childSetNames; }

    //==============================================================================
    // Stored forms.

    /** The XML form: a new element owned by the caller. The tag name is not used (the root is always
        "plist"); it is there for callers that pass one.
    */
    std::unique_ptr<juce::XmlElement> createXml (const juce::String& unusedTagName = {}) const;

    /** Replaces the values with those of the XML form and rebuilds the image lists from it. */
    void restoreFromXml (const juce::XmlElement& root);

    /** Writes the plain stream; false when the output refused a write. */
    bool writeToStream (juce::OutputStream& output) const;

    /** Writes the compressed stream (complete when this returns; the output itself is not closed);
        false when the output refused a write.
    */
    bool writeCompressedToStream (juce::OutputStream& output) const;

    /** Adds the pairs of a plain or compressed stream to the values (existing keys are replaced, nothing is
        removed). A truncated stream ends the reading with the pairs read so far; corrupt compressed data
        yields what could be decompressed.
    */
    void readFromStream (juce::InputStream& input);

private:
    void releaseLists() noexcept;
    void copyListsFrom (const SxPropertySet& other);
    void readPairs (juce::InputStream& input, int nestingDepth);

    juce::Array<SxImageRgbaBytes*> images;
    juce::StringArray imagePaths;
    juce::Array<SxImageAlphaByte*> alphaImages;
    juce::StringArray alphaImagePaths;
    std::vector<SxPropertySet> childSets;
    juce::StringArray childSetNames;

    JUCE_LEAK_DETECTOR (SxPropertySet)
};
