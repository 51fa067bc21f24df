/*
 * Collects item bytes and index values in memory and joins them into one archive. addCategory
 * passes each entry through appendItemBytes, which scrambles it and returns its position, then
 * records the positions as XML text in the value list. build writes that list as the index behind
 * the item bytes and changes no state, so one fixture can give both index forms.
 */
#include "tests/support/ContentArchiveFixture.h"

#include <cstring>

namespace
{
    juce::String escapeXml (const juce::String& text)
    {
        // The ampersand goes first; replaced later, it would turn the "&lt;" made from "<" into
        // "&amp;lt;".
        return text.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;").replace ("\"", "&quot;");
    }

    void writeNulTerminated (juce::MemoryOutputStream& out, const juce::String& text)
    {
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
    }

    void writeInt64 (juce::MemoryOutputStream& out, juce::int64 value)
    {
        // Lowest byte first: 258 is written as 2, 1 and six zeros. The unsigned cast keeps the
        // shift free of sign bits.
        for (int i = 0; i < 8; ++i)
            out.writeByte ((char) (((juce::uint64) value >> (8 * i)) & 0xff));
    }
}

ContentArchiveFixture::ContentArchiveFixture (int version, std::uint8_t scramble)
    : binaryFileVersion (version), scrambleByte (scramble)
{
    // The version is the first index value, so the count that build writes is 1 even when nothing
    // is added.
    values.emplace_back ("binaryFileVersion", juce::String (version));
}

int ContentArchiveFixture::appendItemBytes (const juce::MemoryBlock& bytes)
{
    // Locations count from the start of the archive, whose first 8 bytes hold the index offset.
    // The first item is at 8; after 5 bytes the next is at 13. Empty bytes take no room, so the
    // next item shares their location.
    const int location = 8 + (int) items.getSize();
    juce::MemoryBlock stored (bytes);

    if (binaryFileVersion > 0)
        for (size_t i = 0; i < stored.getSize(); ++i)
            stored[i] = (char) ((std::uint8_t) stored[i] ^ scrambleByte);

    items.append (stored.getData(), stored.getSize());
    return location;
}

ContentArchiveFixture& ContentArchiveFixture::addCategory (const juce::String& name,
                                                           const std::vector<std::pair<juce::String, juce::MemoryBlock>>& entries)
{
    std::vector<std::pair<juce::String, juce::String>> set { { "Count", juce::String ((int) entries.size()) } };

    for (size_t k = 0; k < entries.size(); ++k)
    {
        const int location = appendItemBytes (entries[k].second);
        const juce::String suffix ((int) k);
        set.emplace_back ("Name" + suffix, entries[k].first);
        set.emplace_back ("Location" + suffix, juce::String (location));
        // The size of the unscrambled bytes also fits the stored ones, because exclusive-or keeps
        // the length.
        set.emplace_back ("Size" + suffix, juce::String ((int) entries[k].second.getSize()));
    }

    values.emplace_back (name, categoryXml (set));
    return *this;
}

ContentArchiveFixture& ContentArchiveFixture::addText (const juce::String& name, const juce::String& text)
{
    values.emplace_back (name, text);
    return *this;
}

juce::String ContentArchiveFixture::categoryXml (const std::vector<std::pair<juce::String, juce::String>>& set)
{
    juce::String xml ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <plist><dict>");

    for (const auto& [key, value] : set)
        xml << "<key>" << escapeXml (key) << "</key><string>" << escapeXml (value) << "</string>";

    return xml + "</dict></plist>";
}

juce::MemoryBlock ContentArchiveFixture::build (bool compressedIndex) const
{
    juce::MemoryOutputStream plain;
    plain.writeInt ((int) values.size());

    for (const auto& [key, value] : values)
    {
        writeNulTerminated (plain, key);
        writeNulTerminated (plain, value);
    }

    juce::MemoryOutputStream index;

    if (compressedIndex)
    {
        index.write ("CPRP", 4);
        juce::GZIPCompressorOutputStream zlib (index, 6);
        zlib.write (plain.getData(), plain.getDataSize());
        // Flushing ends the zlib stream, so the index holds all of it before its size is taken
        // below.
        zlib.flush();
    }
    else
    {
        index << plain.getMemoryBlock();
    }

    juce::MemoryOutputStream archive;
    // The offset points at the 8-byte index length, not at the index itself: with 5 item bytes it
    // is 13 and the index begins at 21.
    const auto indexOffset = (juce::int64) (8 + items.getSize());
    writeInt64 (archive, indexOffset);
    archive << items;
    writeInt64 (archive, (juce::int64) index.getDataSize());
    archive << index.getMemoryBlock();
    return archive.getMemoryBlock();
}

juce::MemoryBlock ContentArchiveFixture::encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::MemoryBlock ContentArchiveFixture::bytesOf (const char* text)
{
    return juce::MemoryBlock (text, std::strlen (text));
}
