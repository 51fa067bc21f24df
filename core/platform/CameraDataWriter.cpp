/*
 * Builds EXIF blocks and merges them into encoded picture files. makeSavedCameraData decodes the
 * opened picture's block, filters its tags, overwrites those that describe the saved picture and
 * encodes the result in the source's byte order, while makeResolutionCameraData starts from an
 * empty tag set. embedCameraData decodes a finished block again and adds its tags to a file held
 * in memory. Each of the three catches exiv2's exceptions and answers with an empty block or
 * false.
 */
#include "core/platform/CameraDataWriter.h"

#include "core/platform/Exiv2.h"

#include <cmath>
#include <cstdint>

namespace
{
    // Tags of the first directory that describe the original file rather than the photo: written into
    // another file they would contradict its own structure (or, for the DNG tags, misname it).
    bool isFileStructureTag (std::uint16_t tag) noexcept
    {
        switch (tag)
        {
            case 0x00fe: case 0x00ff:                               // NewSubfileType, SubfileType
            case 0x0100: case 0x0101: case 0x0102: case 0x0103:     // ImageWidth, ImageLength, BitsPerSample, Compression
            case 0x0106: case 0x0107: case 0x010a:                  // PhotometricInterpretation, Thresholding, FillOrder
            case 0x0111: case 0x0115: case 0x0116: case 0x0117:     // StripOffsets, SamplesPerPixel, RowsPerStrip, StripByteCounts
            case 0x0118: case 0x0119: case 0x011c:                  // Min/MaxSampleValue, PlanarConfiguration
            case 0x0122: case 0x0123: case 0x0124: case 0x0125:     // GrayResponse, T4/T6Options
            case 0x013d: case 0x0140:                               // Predictor, ColorMap
            case 0x0142: case 0x0143: case 0x0144: case 0x0145:     // Tile width, length, offsets, byte counts
            case 0x014a: case 0x0152: case 0x0153:                  // SubIFDs, ExtraSamples, SampleFormat
            case 0x0154: case 0x0155:                               // S Min/MaxSampleValue
            case 0x0200: case 0x0201: case 0x0202:                  // JPEG interchange format
            case 0x0211: case 0x0212: case 0x0213: case 0x0214:     // YCbCr coefficients, subsampling, positioning, reference
            case 0x02bc:                                            // XMP packet (may name another orientation)
            case 0x8649:                                            // Photoshop resources (hold a thumbnail)
            case 0x8773:                                            // ICC profile: the pixels are sRGB now
                return true;
            default:
                // A tag that is neither listed nor in this range counts as camera data: 0x010f
                // (Make) gives false and is kept.
                return tag >= 0xc612 && tag <= 0xcd3f;              // DNG tags
        }
    }

    // Matches the tags exiv2 has decoded into a maker's own groups as well as the raw MakerNote
    // entry, so that removing maker notes leaves neither form behind.
    bool isMakerNote (const Exiv2::Exifdatum& datum)
    {
        return Exiv2::ExifTags::isMakerGroup (datum.groupName()) || datum.key() == "Exif.Photo.MakerNote";
    }

    // Works as a list of what may stay: a group not named here, such as the thumbnail's, is
    // dropped. The tag filter applies to the Image group alone, since tag numbers have other
    // meanings in the other directories.
    bool isKept (const Exiv2::Exifdatum& datum)
    {
        const auto group = datum.groupName();

        if (group == "Image")
            return ! isFileStructureTag (datum.tag());

        return group == "Photo" || group == "GPSInfo" || group == "Iop" || isMakerNote (datum);
    }

    Exiv2::URational toRational (double dpi) noexcept
    {
        // Written as a negated range so that NaN, for which both comparisons are false, also
        // becomes 72. The upper bound keeps dpi * 10000 below 1000000000, which fits the 32-bit
        // numerator.
        if (! (dpi > 0.0 && dpi < 1.0e5))
            dpi = 72.0;

        const double whole = std::round (dpi);
        // Whole values get the denominator 1, others four decimals: 300.0 becomes 300/1 and 72.5
        // becomes 725000/10000.
        if (std::abs (dpi - whole) < 1.0e-6)
            return { (std::int32_t) whole, 1 };

        return { (std::int32_t) std::lround (dpi * 10000.0), 10000 };
    }

    void setResolution (Exiv2::ExifData& exif, double dpiX, double dpiY)
    {
        exif["Exif.Image.XResolution"] = toRational (dpiX);
        exif["Exif.Image.YResolution"] = toRational (dpiY);
        exif["Exif.Image.ResolutionUnit"] = std::uint16_t (2);  // inch
    }

    juce::MemoryBlock encode (const Exiv2::ExifData& exif, Exiv2::ByteOrder byteOrder)
    {
        Exiv2::Blob blob;
        Exiv2::ExifParser::encode (blob, byteOrder, exif);
        return blob.empty() ? juce::MemoryBlock() : juce::MemoryBlock (blob.data(), blob.size());
    }

    void removeIf (Exiv2::ExifData& exif, bool (*shouldRemove) (const Exiv2::Exifdatum&))
    {
        // erase returns the entry after the removed one, so the loop head must not advance; a
        // further step there would skip an entry.
        for (auto it = exif.begin(); it != exif.end();)
            it = shouldRemove (*it) ? exif.erase (it) : std::next (it);
    }
}

juce::MemoryBlock makeSavedCameraData (const juce::MemoryBlock& source, double dpiX, double dpiY,
                                       int width, int height, std::size_t maxBytes)
{
    muteExiv2Log();

    // The decoder takes a 32-bit length, so a larger block is refused rather than cut by the cast.
    if (source.getSize() == 0 || source.getSize() > (std::size_t) std::numeric_limits<std::uint32_t>::max())
        return {};

    try
    {
        Exiv2::ExifData exif;
        const auto byteOrder = Exiv2::ExifParser::decode (exif, static_cast<const Exiv2::byte*> (source.getData()),
                                                         (std::uint32_t) source.getSize());
        if (exif.empty())
            return {};

        removeIf (exif, [] (const Exiv2::Exifdatum& d) { return ! isKept (d); });

        exif["Exif.Image.Orientation"] = std::uint16_t (1);  // the saved pixels are upright
        setResolution (exif, dpiX, dpiY);
        // A negative size is stored as 0, because the cast would turn -1 into 4294967295.
        exif["Exif.Photo.PixelXDimension"] = (std::uint32_t) std::max (0, width);
        exif["Exif.Photo.PixelYDimension"] = (std::uint32_t) std::max (0, height);

        auto block = encode (exif, byteOrder);
        if (block.getSize() <= maxBytes)
            return block;

        // Second attempt: only the maker notes go, while exposure and GPS tags remain. With a
        // limit of 65000 bytes, a block of 90000 whose maker notes take 60000 shrinks to about
        // 30000 and is returned.
        removeIf (exif, isMakerNote);
        block = encode (exif, byteOrder);
        return block.getSize() <= maxBytes ? block : juce::MemoryBlock();
    }
    catch (...)  // a block exiv2 cannot make sense of is not written at all
    {
        return {};
    }
}

juce::MemoryBlock makeResolutionCameraData (double dpiX, double dpiY)
{
    muteExiv2Log();

    try
    {
        Exiv2::ExifData exif;
        setResolution (exif, dpiX, dpiY);
        // There is no source block whose byte order could be followed; the TIFF header names the
        // order chosen, so readers can cope with either.
        return encode (exif, Exiv2::littleEndian);
    }
    catch (...)
    {
        return {};
    }
}

bool embedCameraData (juce::MemoryBlock& file, const juce::MemoryBlock& exif)
{
    muteExiv2Log();

    if (exif.getSize() == 0 || exif.getSize() > (std::size_t) std::numeric_limits<std::uint32_t>::max()
         || file.getSize() > (std::size_t) std::numeric_limits<long>::max())
        return false;

    try
    {
        Exiv2::ExifData tags;
        Exiv2::ExifParser::decode (tags, static_cast<const Exiv2::byte*> (exif.getData()), (std::uint32_t) exif.getSize());

        auto image = Exiv2::ImageFactory::open (static_cast<const Exiv2::byte*> (file.getData()), (long) file.getSize());
        if (image.get() == nullptr)
            return false;

        // Loads the file's own tags before the merge; otherwise the image would hold only the
        // block's tags when it is written.
        image->readMetadata();
        auto& fileTags = image->exifData();

        // A tag present on both sides takes the block's value; one that only the file has stays as
        // it was.
        for (const auto& datum : tags)
            fileTags[datum.key()].setValue (&datum.value());

        image->writeMetadata();

        // exiv2 rewrites the picture in its own memory stream, not in the caller's block, so the
        // result has to be read back from there.
        auto& io = image->io();
        if (io.open() != 0)
            return false;

        const long size = io.size();
        // The stream reports its size as a signed number; a negative one becomes an empty block
        // here and then fails the size > 0 test below.
        juce::MemoryBlock written ((std::size_t) std::max (0L, size));
        const bool complete = size > 0 && io.read (static_cast<Exiv2::byte*> (written.getData()), size) == size;
        io.close();

        if (! complete)
            return false;

        // The first change to the caller's block, so an earlier return or exception leaves it as
        // it came.
        file.swapWith (written);
        return true;
    }
    catch (...)  // exiv2 reports every failure by exception
    {
        return false;
    }
}
