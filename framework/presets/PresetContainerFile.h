#pragma once

#include "core/platform/AtomicFileWrite.h"
#include "core/propertyset/SxPropertySet.h"

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    The preset file: a layer stack (or some layers of it) as a property set, with a small picture of the
    result. Three forms, all integers 32-bit little-endian:
    - "VER3": the magic, the thumbnail's offset and length, the property-set stream from byte 12, then the
      thumbnail JPEG (written by this program);
    - "VER2": the magic, then the stream; no thumbnail (the Photos side file);
    - headerless: the whole file is the XML text of a property set.

    Presets are outside bytes (shared files, stock content): every reader checks each count and offset
    against the bytes there are, reads the stream under one read's pixel budget and parses XML only through
    parseXmlFromOutside. Anything a reader cannot use in full (a short file, a bad header, a stream cut
    short, unparsable XML) gives an empty set, so the caller changes nothing.

    Pure; any thread.
*/
class PresetContainerFile
{
public:
    /** The bytes "VER3" and "VER2" read as little-endian int32. */
    static constexpr int ver3Magic = 0x33524556;
    static constexpr int ver2Magic = 0x32524556;

    /** Bytes before the stream of a "VER3" file. */
    static constexpr int ver3HeaderSize = 12;

    enum class Form { ver3, ver2, xml };

    //==============================================================================
    // Writing

    /** The complete "VER3" bytes: header, the settings' stream (compressed when asked) and the thumbnail as
        JPEG. Fails, leaving bytes unspecified, when the stream's end or the thumbnail's length falls outside
        the int32 range the header can hold, or the thumbnail cannot be written.
    */
    static juce::Result makeVer3Bytes (const SxPropertySet& settings, const juce::Image& thumbnail, bool compress,
                                       juce::MemoryBlock& bytes);

    /** The "VER2" bytes: the magic and the settings' stream. */
    static juce::MemoryBlock makeVer2Bytes (const SxPropertySet& settings);

    /** makeVer3Bytes written as target through replaceFileAtomically: the target is replaced only by a
        complete file, and kept byte for byte on any failure.
    */
    static juce::Result writeVer3File (const juce::File& target, const SxPropertySet& settings,
                                       const juce::Image& thumbnail, bool compress,
                                       const AtomicWriteFault* fault = nullptr);

    //==============================================================================
    // Reading

    /** The settings of a preset file; acceptsXml: a file in neither binary form is read as XML. An empty set
        for anything that cannot be read in full.
    */
    static SxPropertySet readPresetSettings (const juce::File& file, bool acceptsXml);

    /** The same for bytes already in memory (an archive entry). */
    static SxPropertySet readPresetSettings (const void* data, size_t size, bool acceptsXml);

    /** The embedded thumbnail of a ".pre" or ".prel" file in "VER3" form: exactly the bytes
        [offset, offset + length), after both were checked against the file's size, decoded as JPEG under
        one read's pixel budget. Invalid when there is none.
    */
    static juce::Image readEmbeddedThumbnail (const juce::File& file);

    /** The same for the bytes of a "VER3" file in memory. */
    static juce::Image readEmbeddedThumbnail (const void* data, size_t size);

    /** "PresetDescription" of a preset in either binary form; empty for XML and unreadable files. */
    static juce::String readPresetDescription (const juce::File& file);

    /** The binary form of the first four bytes; xml for anything else. */
    static Form formOf (const void* data, size_t size) noexcept;

    /** Files larger than this are not presets and are not read. */
    static constexpr juce::int64 maxFileBytes = (juce::int64) 512 << 20;
};
