/*
 * Turns a layer stack's settings and its thumbnail into preset bytes and back, in memory or
 * through a file. Writing fills a block in memory, header first with two empty slots, and patches
 * the thumbnail's place in afterwards. Reading lets formOf choose the path: the binary forms go
 * through readStream, which checks the stream for completeness before the property set parses it,
 * and the rest goes through readXml if the caller allows it. Thumbnails take a separate path that
 * uses the header and ignores the settings. The readers keep no state between calls and report
 * failure as an empty set or an invalid image.
 */
#include "framework/presets/PresetContainerFile.h"

#include "core/platform/PictureLimits.h"
#include "core/platform/SxJPEGImageFormat.h"
#include "core/propertyset/OutsideText.h"
#include "core/propertyset/ParseXmlFromOutside.h"
#include "framework/presets/PresetThumbnail.h"

#include <climits>
#include <cstring>

namespace
{
    // The stream reader reads at most this many compressed levels inside each other (as the property set's
    // own reader does); a file that nests deeper is not a preset.
    constexpr int maxCompressedNesting = 4;

    // The caller must have checked that 4 bytes are there. The result is signed, so a stored value
    // with its top bit set comes out negative, and the range checks on counts, offsets and lengths
    // rely on that to refuse it.
    int readInt32 (const void* data) noexcept
    {
        return (int) juce::ByteOrder::littleEndianInt (data);
    }

    // Copied bytewise, so the destination needs no alignment.
    void writeInt32 (void* destination, int value) noexcept
    {
        const auto bits = juce::ByteOrder::swapIfBigEndian ((juce::uint32) value);
        std::memcpy (destination, &bits, 4);
    }

    // Decompresses a whole level, refusing one that would grow past a preset's largest size (a small
    // crafted file can expand a thousandfold).
    bool inflate (const void* data, size_t size, juce::MemoryBlock& result)
    {
        juce::MemoryInputStream compressed (data, size, false);
        juce::GZIPDecompressorInputStream zlib (&compressed, false, juce::GZIPDecompressorInputStream::zlibFormat);
        juce::MemoryOutputStream out (result, false);
        char chunk[16384];

        for (;;)
        {
            const int n = zlib.read (chunk, (int) sizeof (chunk));

            // Damaged or cut data can end the loop here as well as a proper end, so true does not
            // mean the level was whole. The walk over the pairs in completePlainStream decides
            // that.
            if (n <= 0)
                return true;

            // Checked before the chunk is written, so the result cannot pass the limit even by one
            // chunk.
            if ((juce::int64) out.getDataSize() + n > PresetContainerFile::maxFileBytes)
                return false;

            out.write (chunk, (size_t) n);
        }
    }

    // The plain property-set stream inside the bytes, when every pair its count announces is there in full.
    // The set's own reader keeps the pairs before a cut, which would load half a stack; a preset is
    // used whole or not at all.
    bool completePlainStream (const void* data, size_t size, juce::MemoryBlock& plain)
    {
        plain.replaceAll (data, size);

        for (int depth = 0;; ++depth)
        {
            if (plain.getSize() < 4)
                return false;

            if (readInt32 (plain.getData()) != SxPropertySet::compressedStreamMagic)
                break;

            // With a limit of 4, levels at depth 0, 1 and 2 are inflated; a compressed magic found
            // at depth 3 gives 3 + 1 >= 4 and is refused.
            if (depth + 1 >= maxCompressedNesting)
                return false;

            juce::MemoryBlock inner;

            if (! inflate (static_cast<const char*> (plain.getData()) + 4, plain.getSize() - 4, inner))
                return false;

            // The inflated bytes become the next level to examine, and the outer level is freed at
            // the end of this round.
            plain.swapWith (inner);
        }

        const int count = readInt32 (plain.getData());

        // A stream of zero pairs is refused too, so to callers an empty preset looks the same as
        // an unreadable one.
        if (count <= 0)
            return false;

        const auto* text = static_cast<const char*> (plain.getData()) + 4;
        const auto* end = static_cast<const char*> (plain.getData()) + plain.getSize();

        // Each text takes at least its NUL byte, so the walk ends with the bytes whatever the count claims.
        for (juce::int64 i = 0; i < (juce::int64) count * 2; ++i)
        {
            // A count of 2 needs four NUL-ended texts. When the bytes run out, the search length
            // is 0, nothing is found and the stream counts as cut short.
            const auto* nul = static_cast<const char*> (std::memchr (text, 0, (size_t) (end - text)));

            if (nul == nullptr)
                return false;

            text = nul + 1;
        }

        // Bytes left over after the last text are accepted. They have to be: a "VER3" reader
        // passes everything after the header, so the thumbnail follows an uncompressed stream
        // here.
        return true;
    }

    SxPropertySet readStream (const void* data, size_t size)
    {
        SxPropertySet set;
        juce::MemoryBlock plain;

        if (! completePlainStream (data, size, plain))
            return set;

        // The budget must exist before the set is read, so that it covers the pictures decoded on
        // the way. Once it is exceeded the whole set is dropped, not just the picture that went
        // over.
        ScopedPixelBudget budget;
        juce::MemoryInputStream input (plain, false);
        set.readFromStream (input);

        if (budget.wasExceeded())
            return {};

        return set;
    }

    SxPropertySet readXml (const void* data, size_t size)
    {
        SxPropertySet set;

        // The size is tested before the bytes are converted to text, so an oversized file costs no
        // conversion or parsing.
        if (size == 0 || (juce::int64) size > (juce::int64) OutsideXmlLimits::maxTextBytes)
            return set;

        const auto xml = parseXmlFromOutside (textFromOutsideBytes (static_cast<const char*> (data), size));

        if (xml == nullptr)
            return set;

        ScopedPixelBudget budget;
        set.restoreFromXml (*xml);

        if (budget.wasExceeded())
            return {};

        return set;
    }

    bool readWholeFile (const juce::File& file, juce::MemoryBlock& bytes)
    {
        const auto size = file.getSize();

        if (! file.existsAsFile() || size <= 0 || size > PresetContainerFile::maxFileBytes)
            return false;

        // The second size comparison catches a file that changed length between the query and the
        // load.
        return file.loadFileAsData (bytes) && (juce::int64) bytes.getSize() == size;
    }
}

//==============================================================================
juce::Result PresetContainerFile::makeVer3Bytes (const SxPropertySet& settings, const juce::Image& thumbnail,
                                                 bool compress, juce::MemoryBlock& bytes)
{
    bytes.reset();
    juce::MemoryOutputStream out (bytes, false);

    // The offset and length are filled in once both are known.
    out.writeInt (ver3Magic);
    out.writeInt (0);
    out.writeInt (0);

    const bool streamWritten = compress ? settings.writeCompressedToStream (out) : settings.writeToStream (out);

    if (! streamWritten)
        return juce::Result::fail ("The preset's settings could not be written.");

    // The position counts from the start of the file, header included: a stream of 100 bytes gives
    // offset 112.
    const auto offset = out.getPosition();

    // The smallest offset is the 12 header bytes plus the stream's own 4-byte count. The thumbnail
    // readers refuse 15 and below to match.
    if (offset < 16 || offset > INT_MAX)
        return juce::Result::fail ("The preset's settings are too large for a preset file.");

    if (! PresetThumbnail::writeThumbnailJpeg (thumbnail, out))
        return juce::Result::fail ("The preset's thumbnail could not be written.");

    const auto length = out.getPosition() - offset;

    if (length < 1 || length > INT_MAX)
        return juce::Result::fail ("The preset's thumbnail is too large for a preset file.");

    // The stream may grow its block ahead of what was written, so the block is cut to the real
    // size first. The header is patched last, through a pointer fetched after the resize, since
    // resizing can move the data.
    out.flush();
    bytes.setSize (out.getDataSize());
    writeInt32 (static_cast<char*> (bytes.getData()) + 4, (int) offset);
    writeInt32 (static_cast<char*> (bytes.getData()) + 8, (int) length);
    return juce::Result::ok();
}

// The stream is always uncompressed here and starts at byte 4, where readPresetSettings looks for
// it.
juce::MemoryBlock PresetContainerFile::makeVer2Bytes (const SxPropertySet& settings)
{
    juce::MemoryBlock bytes;
    juce::MemoryOutputStream out (bytes, false);
    out.writeInt (ver2Magic);
    settings.writeToStream (out);
    out.flush();
    bytes.setSize (out.getDataSize());
    return bytes;
}

juce::Result PresetContainerFile::writeVer3File (const juce::File& target, const SxPropertySet& settings,
                                                 const juce::Image& thumbnail, bool compress,
                                                 const AtomicWriteFault* fault)
{
    juce::MemoryBlock bytes;
    const auto made = makeVer3Bytes (settings, thumbnail, compress, bytes);

    // Nothing has touched the target yet, so a failed encoding leaves the existing file alone.
    if (made.failed())
        return made;

    return replaceFileAtomically (target, bytes.getData(), bytes.getSize(), fault);
}

//==============================================================================
PresetContainerFile::Form PresetContainerFile::formOf (const void* data, size_t size) noexcept
{
    if (size >= 4)
    {
        const int magic = readInt32 (data);

        if (magic == ver3Magic)
            return Form::ver3;

        if (magic == ver2Magic)
            return Form::ver2;
    }

    // This means only that neither magic was found, which includes data under 4 bytes; the content
    // may not be XML at all.
    return Form::xml;
}

SxPropertySet PresetContainerFile::readPresetSettings (const void* data, size_t size, bool acceptsXml)
{
    if (data == nullptr || size == 0)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    switch (formOf (data, size))
    {
        // The two header integers are skipped, whatever they say: the settings do not need the thumbnail.
        case Form::ver3:
            return size > (size_t) ver3HeaderSize ? readStream (bytes + ver3HeaderSize, size - ver3HeaderSize)
                                                  : SxPropertySet();

        case Form::ver2:
            // The subtraction cannot wrap, because formOf reports ver2 only from 4 bytes up.
            // Exactly 4 leaves an empty stream, which readStream turns into an empty set.
            return readStream (bytes + 4, size - 4);

        case Form::xml:
        default:
            return acceptsXml ? readXml (data, size) : SxPropertySet();
    }
}

SxPropertySet PresetContainerFile::readPresetSettings (const juce::File& file, bool acceptsXml)
{
    juce::MemoryBlock bytes;

    if (! readWholeFile (file, bytes))
        return {};

    return readPresetSettings (bytes.getData(), bytes.getSize(), acceptsXml);
}

juce::Image PresetContainerFile::readEmbeddedThumbnail (const void* data, size_t size)
{
    if (data == nullptr || size < (size_t) ver3HeaderSize || formOf (data, size) != Form::ver3)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    // Held in 64 bits so that the sum below cannot overflow: two values near the int32 maximum add
    // up to about 4 billion and are correctly found to be past the end.
    const juce::int64 offset = readInt32 (bytes + 4);
    const juce::int64 length = readInt32 (bytes + 8);

    if (offset <= 15 || length <= 0 || offset + length > (juce::int64) size)
        return {};

    ScopedPixelBudget budget;
    juce::MemoryInputStream jpeg (bytes + offset, (size_t) length, false);
    SxJPEGImageFormat format;
    auto image = format.decodeImage (jpeg);
    return budget.wasExceeded() ? juce::Image() : image;
}

juce::Image PresetContainerFile::readEmbeddedThumbnail (const juce::File& file)
{
    const auto extension = file.getFileExtension().toLowerCase();

    if (extension != ".pre" && extension != ".prel")
        return {};

    // Only the header and the thumbnail's own bytes are read, never the settings before them.
    juce::FileInputStream input (file);

    if (! input.openedOk())
        return {};

    const auto size = input.getTotalLength();
    char header[ver3HeaderSize];

    if (size < ver3HeaderSize || input.read (header, ver3HeaderSize) != ver3HeaderSize
         || formOf (header, sizeof (header)) != Form::ver3)
        return {};

    const juce::int64 offset = readInt32 (header + 4);
    const juce::int64 length = readInt32 (header + 8);

    // The seek comes last, so it runs only with an offset already known to lie inside the file.
    if (offset <= 15 || length <= 0 || offset + length > size || ! input.setPosition (offset))
        return {};

    juce::MemoryBlock thumbnailBytes;

    // A short read is refused rather than decoded as a partial picture.
    if (input.readIntoMemoryBlock (thumbnailBytes, (ssize_t) length) != (size_t) length)
        return {};

    ScopedPixelBudget budget;
    juce::MemoryInputStream jpeg (thumbnailBytes, false);
    SxJPEGImageFormat format;
    auto image = format.decodeImage (jpeg);
    return budget.wasExceeded() ? juce::Image() : image;
}

juce::String PresetContainerFile::readPresetDescription (const juce::File& file)
{
    // This loads and parses the whole preset for one value, so it costs as much as reading the
    // settings.
    return readPresetSettings (file, false).getValue ("PresetDescription");
}
