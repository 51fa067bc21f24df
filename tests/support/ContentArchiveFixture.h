// Content archives assembled byte by byte for tests, independent of the archive builder and of the property
// set's writer: the index's plain stream, its "CPRP" form and each category's XML text are written here by
// hand. Test thread.
#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <utility>
#include <vector>

class ContentArchiveFixture
{
public:
    /** Item bytes are stored exclusive-or'ed with scrambleByte when binaryFileVersion is above 0. */
    ContentArchiveFixture (int binaryFileVersion, std::uint8_t scrambleByte);

    /** Appends the items' bytes and a category value listing them ("Count", "Name" k, "Location" k,
        "Size" k), in the order given.
    */
    ContentArchiveFixture& addCategory (const juce::String& name,
                                        const std::vector<std::pair<juce::String, juce::MemoryBlock>>& items);

    /** A category value holding the given text as it is (option text, or crafted XML). */
    ContentArchiveFixture& addText (const juce::String& name, const juce::String& text);

    /** Appends bytes to the item area without listing them; their location. */
    int appendItemBytes (const juce::MemoryBlock& bytes);

    /** The archive: header, item bytes, index length and index (plain stream, or "CPRP" and zlib). */
    juce::MemoryBlock build (bool compressedIndex) const;

    /** The XML text of a category set with the given values, as the property set stores it inside a value. */
    static juce::String categoryXml (const std::vector<std::pair<juce::String, juce::String>>& values);

    /** The picture as PNG file bytes. */
    static juce::MemoryBlock encodePng (const juce::Image& image);

    /** Bytes from text (no terminating NUL). */
    static juce::MemoryBlock bytesOf (const char* text);

private:
    int binaryFileVersion;
    std::uint8_t scrambleByte;
    juce::MemoryBlock items;
    std::vector<std::pair<juce::String, juce::String>> values;
};
