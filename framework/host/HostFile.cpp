/*
 * Reads and writes integers, strings and blobs with a length in front over one stream, with two
 * path and file helpers beside it. An object holds either an input or an output stream, and a read
 * on a writer or a write on a reader returns false. Integers, strings and the host record all
 * reach the stream through the raw readBytes, which compares the count with the bytes left and
 * sets a lasting failure flag when they run short. Later reads then fail too, so callers can chain
 * calls and stop at the first false.
 */
#include "framework/host/HostFile.h"

#include "core/propertyset/SxPropertySet.h"

#include <cstdio>
#include <cstring>

namespace
{
    // Longer blobs and strings do not fit the int32 length in front of them.
    constexpr std::size_t maxLength = 0x7fffffff - 1;
}

HostFile::HostFile (const juce::File& file)
{
    if (file.existsAsFile())
    {
        auto stream = std::make_unique<juce::FileInputStream> (file);

        // The stream is kept only when it opened, so a null input is what makes isOpen false and
        // every later read fail.
        if (stream->openedOk())
            input = std::move (stream);
    }
}

HostFile::HostFile (const void* data, std::size_t size)
    : input (std::make_unique<juce::MemoryInputStream> (data, size, false))
{
}

HostFile::HostFile (juce::MemoryBlock& destination)
    : output (std::make_unique<juce::MemoryOutputStream> (destination, true))
{
}

HostFile::~HostFile()
{
    close();
}

bool HostFile::isOpen() const noexcept
{
    return input != nullptr || output != nullptr;
}

void HostFile::close()
{
    input.reset();

    // The memory stream may grow its block past what was written. Flushing trims the block to the
    // written size, so its owner can use it once close or the destructor has run.
    if (output != nullptr)
        output->flush();

    output.reset();
}

std::int64_t HostFile::getBytesLeft() const
{
    if (input == nullptr)
        return 0;

    return juce::jmax ((juce::int64) 0, input->getTotalLength() - input->getPosition());
}

bool HostFile::readBytes (void* destination, std::size_t count)
{
    if (failed || input == nullptr || (std::int64_t) count > getBytesLeft())
    {
        failed = true;
        return false;
    }

    // Nothing is copied for a count of zero, so destination may be null here, as the data of an
    // empty block is.
    if (count == 0)
        return true;

    if (input->read (destination, (int) count) != (int) count)
    {
        failed = true;
        return false;
    }

    return true;
}

bool HostFile::readBytes (juce::MemoryBlock& destination, std::size_t count)
{
    // Checked before the block is sized: a stated length never allocates more than the bytes there are.
    if (failed || input == nullptr || (std::int64_t) count > getBytesLeft() || count > maxLength)
    {
        failed = true;
        return false;
    }

    destination.setSize (count, false);
    return readBytes (destination.getData(), count);
}

bool HostFile::skipBytes (std::size_t count)
{
    // The count is tested before moving because a memory stream clamps a position past its end and
    // still reports success.
    if (failed || input == nullptr || (std::int64_t) count > getBytesLeft())
    {
        failed = true;
        return false;
    }

    return input->setPosition (input->getPosition() + (juce::int64) count);
}

bool HostFile::readInt (std::int32_t& value)
{
    std::uint8_t bytes[4];

    if (! readBytes (bytes, sizeof (bytes)))
        return false;

    // Built from unsigned bytes, so the result depends neither on the machine's byte order nor on
    // shifting into a sign bit. 01 02 00 00 gives 513 and FF FF FF FF gives -1.
    value = (std::int32_t) ((std::uint32_t) bytes[0] | ((std::uint32_t) bytes[1] << 8)
                             | ((std::uint32_t) bytes[2] << 16) | ((std::uint32_t) bytes[3] << 24));
    return true;
}

bool HostFile::writeInt (std::int32_t value)
{
    if (output == nullptr)
        return false;

    return output->writeInt (value);   // JUCE writes little-endian
}

bool HostFile::readString (juce::String& text)
{
    std::int32_t length = 0;

    if (! readInt (length) || length < 0 || (std::int64_t) length > getBytesLeft())
    {
        failed = true;
        return false;
    }

    juce::MemoryBlock bytes;

    if (! readBytes (bytes, (std::size_t) length))
        return false;

    const auto* start = static_cast<const char*> (bytes.getData());
    // The search is limited to the stated length, since the bytes need not hold a NUL. With length
    // 5 and the bytes "abc", NUL, "x", used is 3, yet the stream has moved past all five, so the
    // next field starts in the right place.
    const auto* nul = length > 0 ? static_cast<const char*> (std::memchr (start, 0, (std::size_t) length)) : nullptr;
    const auto used = nul != nullptr ? (std::size_t) (nul - start) : (std::size_t) length;

    text = juce::String::fromUTF8 (start, (int) used);
    return true;
}

bool HostFile::writeString (const juce::String& text)
{
    const auto bytes = (std::size_t) text.getNumBytesAsUTF8();

    // Equality is refused as well, because the length written is one more than the text's bytes to
    // count the NUL.
    if (output == nullptr || bytes >= maxLength)
        return false;

    // "abc" becomes the length 4, its three bytes and a zero byte. The length goes first, so a
    // failure later in the chain leaves a partial string in the output.
    return output->writeInt ((int) (bytes + 1))
        && output->write (text.toRawUTF8(), bytes)
        && output->writeByte (0);
}

bool HostFile::writeBlob (const void* data, std::size_t count)
{
    if (output == nullptr || count > maxLength)
        return false;

    return output->writeInt ((int) count) && (count == 0 || output->write (data, count));
}

bool HostFile::readHostRecord (HostImageRecord& record)
{
    std::int32_t values[14] = {};

    // All 14 values are collected before the record is touched, which is what keeps it unchanged
    // on a short read.
    for (auto& value : values)
        if (! readInt (value))
            return false;

    record.lastPlane = values[0];
    record.firstPlane = values[1];
    record.left = values[2];
    record.top = values[3];
    record.right = values[4];
    record.bottom = values[5];
    record.imageMode = values[6];
    record.rowBytes = values[7];
    record.maskFlag = (std::uint8_t) values[8];
    record.maskLeft = values[9];
    record.maskTop = values[10];
    record.maskRight = values[11];
    record.maskBottom = values[12];
    record.maskRowBytes = values[13];
    return true;
}

juce::String HostFile::makeActionDataDocument (const SxPropertySet& settings)
{
    auto xml = settings.createXml();
    // The new root name is set on the XML just created, not on the settings themselves.
    xml->setTagName ("actionData");

    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return xml->toString (format);
}

bool HostFile::writeActionData (const SxPropertySet& settings)
{
    return writeString (makeActionDataDocument (settings));
}

//==============================================================================
bool canOpenHostFileForUpdate (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;

    // The mode "r+b" needs an existing file and does not truncate it, so the test leaves the
    // contents as they were.
    auto* handle = std::fopen (file.getFullPathName().toRawUTF8(), "r+b");

    if (handle == nullptr)
        return false;

    std::fclose (handle);
    return true;
}

juce::String joinExchangePath (const juce::String& name, const juce::String& folder)
{
    auto rest = name.replaceCharacter ('\\', '/');
    auto base = folder.replaceCharacter ('\\', '/');

    // Trailing slashes go first, or the search for the last slash below would remove only an empty
    // part instead of a folder. A lone "/" stays as the root.
    while (base.length() > 1 && base.endsWithChar ('/'))
        base = base.dropLastCharacters (1);

    for (;;)
    {
        if (rest.startsWith ("./"))
        {
            rest = rest.substring (2);
        }
        else if (rest.startsWith ("../"))
        {
            rest = rest.substring (3);
            const auto slash = base.lastIndexOfChar ('/');
            // With folder "C:\work\x" and name "..\out.dat", the base becomes "C:/work" and the
            // result "C:/work/out.dat". A base with no slash after its first character becomes
            // "/", so further "../" parts stay at the root.
            base = slash > 0 ? base.substring (0, slash) : juce::String ("/");
        }
        else
        {
            break;
        }
    }

    while (rest.startsWithChar ('/'))
        rest = rest.substring (1);

    if (base.endsWithChar ('/'))
        return base + rest;

    return base + "/" + rest;
}
