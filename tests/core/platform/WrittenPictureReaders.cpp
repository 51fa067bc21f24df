/*
 * Turns picture files back into plain structs that tests can compare: PNG by walking its chunks,
 * JPEG headers through libjpeg and camera data through Exiv2. Each reader starts from a default
 * struct and reports trouble through its valid or readable flag instead of an error, so a caller
 * should check that flag before trusting the other fields. The rest supplies test input and a
 * place for files: a block of encoded camera data and a temporary folder tied to an object's
 * lifetime.
 */
#include "tests/core/platform/WrittenPictureReaders.h"

#include "tests/core/platform/PictureFixtureWriters.h"

#include "core/platform/Exiv2.h"
#include "core/platform/JpegLibrarySupport.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

PngChunks readPngChunks (const juce::MemoryBlock& file)
{
    PngChunks chunks;
    const auto* bytes = static_cast<const std::uint8_t*> (file.getData());
    const auto size = file.getSize();

    if (size < 8 || std::memcmp (bytes, "\x89PNG\r\n\x1a\n", 8) != 0)
        return chunks;

    // A chunk is 4 bytes of length, 4 of type, the data and a 4-byte CRC, hence 12 bytes around
    // the data. An IHDR of 13 bytes at offset 8 puts the next chunk at 8 + 12 + 13 = 33.
    for (std::size_t at = 8; at + 12 <= size;)
    {
        const auto length = (std::size_t) juce::ByteOrder::bigEndianInt (bytes + at);
        const auto* type = bytes + at + 4;
        const auto* data = bytes + at + 8;
        // The length comes from the file, so it is checked before any data is read. Stopping here
        // leaves valid false unless an IEND came earlier, but keeps the fields already filled.
        if (at + 12 + length > size)
            return chunks;

        // Width and height take 8 bytes and bit depth one, which puts the colour type at data[9].
        if (std::memcmp (type, "IHDR", 4) == 0 && length >= 13)
            chunks.colourType = data[9];
        else if (std::memcmp (type, "pHYs", 4) == 0 && length == 9)
        {
            chunks.hasPhys = true;
            chunks.physX = juce::ByteOrder::bigEndianInt (data);
            chunks.physY = juce::ByteOrder::bigEndianInt (data + 4);
            chunks.physUnit = data[8];
        }
        else if (std::memcmp (type, "eXIf", 4) == 0)
            chunks.hasExif = true;
        else if (std::memcmp (type, "IEND", 4) == 0)
            chunks.valid = true;

        at += 12 + length;
    }

    return chunks;
}

namespace
{
    void readJpegHeaderInto (const juce::MemoryBlock& file, JpegHeader& header)
    {
        jpeg_decompress_struct cinfo;
        JpegErrorManager errors;
        cinfo.err = makeQuietJumpingErrors (errors);

        // libjpeg reports a fatal error by jumping back here with a nonzero value, so this must
        // come before the calls that can fail. The header belongs to the caller, so fields set
        // before such a jump keep their values.
        if (setjmp (errors.jump) != 0)
        {
            jpeg_destroy_decompress (&cinfo);
            return;
        }

        jpeg_create_decompress (&cinfo);
        jpeg_mem_src (&cinfo, static_cast<const unsigned char*> (file.getData()), (unsigned long) file.getSize());
        // Markers must be requested before jpeg_read_header, or marker_list will not contain them.
        // The limit 0xffff keeps even the longest marker whole.
        jpeg_save_markers (&cinfo, JPEG_APP0, 0xffff);
        jpeg_save_markers (&cinfo, JPEG_APP0 + 1, 0xffff);

        if (jpeg_read_header (&cinfo, TRUE) == JPEG_HEADER_OK)
        {
            header.valid = true;
            header.sawJfif = cinfo.saw_JFIF_marker != 0;
            header.densityUnit = cinfo.density_unit;
            header.densityX = cinfo.X_density;
            header.densityY = cinfo.Y_density;
            header.lumaSamplingX = cinfo.comp_info[0].h_samp_factor;
            header.lumaSamplingY = cinfo.comp_info[0].v_samp_factor;

            // The list belongs to cinfo and is freed with it, so each APP1 payload is copied into
            // its own MemoryBlock.
            for (auto* m = cinfo.marker_list; m != nullptr; m = m->next)
            {
                if (m->marker == JPEG_APP0)
                    ++header.app0Count;
                else if (m->marker == JPEG_APP0 + 1)
                    header.app1Payloads.emplace_back (m->data, m->data_length);
            }
        }

        jpeg_destroy_decompress (&cinfo);
    }
}

JpegHeader readJpegHeader (const juce::MemoryBlock& file)
{
    JpegHeader header;
    readJpegHeaderInto (file, header);
    return header;
}

bool ExifTags::hasGroup (const std::string& prefix) const
{
    // rfind with position 0 can match only at the start: "Exif.GPSInfo" matches
    // "Exif.GPSInfo.GPSLatitude" but not a key that has it further in.
    for (const auto& entry : values)
        if (entry.first.rfind (prefix, 0) == 0)
            return true;
    return false;
}

ExifTags readExifTags (const juce::MemoryBlock& file)
{
    ExifTags tags;

    try
    {
        // Exiv2 throws on data it cannot identify or parse; the catch below then returns tags with
        // whatever was set so far. If a key occurs twice, the later value replaces the earlier
        // one.
        auto image = Exiv2::ImageFactory::open (static_cast<const Exiv2::byte*> (file.getData()), (long) file.getSize());
        if (image.get() == nullptr)
            return tags;

        image->readMetadata();
        tags.readable = true;
        for (const auto& datum : image->exifData())
            tags.values[datum.key()] = datum.toString();
    }
    catch (...) {}

    return tags;
}

juce::MemoryBlock makeOpenedPhotoCameraData()
{
    Exiv2::ExifData exif;
    // The C++ type of a number fixes the stored tag type, hence the explicit casts. A string is
    // parsed by the tag's own type, so the latitude text becomes three rationals.
    exif["Exif.Image.Make"] = "Acme";
    exif["Exif.Image.Model"] = "Snapper 9";
    exif["Exif.Image.Orientation"] = std::uint16_t (6);
    exif["Exif.Image.XResolution"] = Exiv2::URational (240, 1);
    exif["Exif.Image.YResolution"] = Exiv2::URational (240, 1);
    exif["Exif.Image.ResolutionUnit"] = std::uint16_t (2);
    exif["Exif.Image.ImageWidth"] = std::uint32_t (9999);
    exif["Exif.Image.Compression"] = std::uint16_t (6);
    exif["Exif.Photo.DateTimeOriginal"] = "2024:12:01 10:20:30";
    exif["Exif.Photo.PixelXDimension"] = std::uint32_t (4000);
    exif["Exif.Photo.PixelYDimension"] = std::uint32_t (3000);
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    exif["Exif.GPSInfo.GPSLatitude"] = "48/1 51/1 30/1";

    const auto thumbnail = writeJpeg (makeQuadrantPicture (16, 16));
    Exiv2::ExifThumb (exif).setJpegThumbnail (static_cast<const Exiv2::byte*> (thumbnail.getData()), (long) thumbnail.getSize());

    Exiv2::Blob blob;
    Exiv2::ExifParser::encode (blob, Exiv2::littleEndian, exif);
    return juce::MemoryBlock (blob.data(), blob.size());
}

// A random name: tests run as parallel processes, and a name that is only checked to be free would race.
ScratchFolder::ScratchFolder()
    : folder (juce::File::createTempFile ("glintwood-writer"))
{
    // createTempFile only picks a path; the folder exists from here on.
    folder.createDirectory();
}

ScratchFolder::~ScratchFolder()
{
    folder.deleteRecursively();
}

juce::StringArray ScratchFolder::listNames() const
{
    juce::StringArray names;
    // Not recursive: a subfolder appears as one name and its contents are not listed. Sorting then
    // makes the result independent of directory order.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    return names;
}
