#pragma once

#include "framework/app/HostImageRows.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

class SxPropertySet;

//==============================================================================
/**
    The primitives of the exchange files a host-side plug-in and the program share, over one stream: a file
    or bytes being read, or a block being written. Every integer is 32-bit little-endian. A read that would
    pass the end of the bytes fails and reads nothing more; so does one whose stated length is negative or
    longer than the bytes left. Any thread, one at a time.
*/
class HostFile
{
public:
    /** Reads the file (isOpen is false when it cannot be opened). */
    explicit HostFile (const juce::File& file);

    /** Reads size bytes at data, which must outlive the reader. */
    HostFile (const void* data, std::size_t size);

    /** Appends everything written to destination, which must outlive the writer. */
    explicit HostFile (juce::MemoryBlock& destination);

    ~HostFile();

    bool isOpen() const noexcept;
    void close();

    /** The bytes a reader has not read yet; 0 for a writer. */
    std::int64_t getBytesLeft() const;

    bool readInt (std::int32_t& value);
    bool writeInt (std::int32_t value);

    /** int32 N, then N bytes; the text is UTF-8 up to the first NUL within them (all N when there is none). */
    bool readString (juce::String& text);

    /** int32 (length + 1), the text's UTF-8 bytes and a NUL. */
    bool writeString (const juce::String& text);

    bool readBytes (void* destination, std::size_t count);

    /** count bytes into destination, which is replaced. */
    bool readBytes (juce::MemoryBlock& destination, std::size_t count);

    /** Moves past count bytes. */
    bool skipBytes (std::size_t count);

    /** int32 length, then the bytes (none for 0). False when the length does not fit 31 bits. */
    bool writeBlob (const void* data, std::size_t count);

    /** The 14 values of the host record in their file order. False, with the record unchanged, when the
        bytes end first.
    */
    bool readHostRecord (HostImageRecord& record);

    /** The settings as the replay document: the XML form with the root element "actionData", as a whole
        document with its header, encoding "UTF-8", lines wrapped at 60, written as a string.
    */
    bool writeActionData (const SxPropertySet& settings);

    /** The replay document's text for the settings (what writeActionData writes). */
    static juce::String makeActionDataDocument (const SxPropertySet& settings);

private:
    std::unique_ptr<juce::InputStream> input;
    std::unique_ptr<juce::MemoryOutputStream> output;
    bool failed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostFile)
};

/** Opens the file for reading and writing and closes it again, as the plug-in session tests its exchange
    files; false when it cannot be opened so (missing, a folder, or not writable).
*/
bool canOpenHostFileForUpdate (const juce::File& file);

/** The exchange folder joined with a file name that starts with "/" (or "\", ".\" or "..\"): backslashes
    become "/", a leading "./" is dropped and each leading "../" takes the folder one level up, and exactly
    one "/" stands between the folder and the name.
*/
juce::String joinExchangePath (const juce::String& name, const juce::String& folder);
