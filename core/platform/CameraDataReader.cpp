/*
 * Pulls orientation, resolution and a re-encoded EXIF block out of a picture with exiv2, from
 * memory or from disk. Both entry points mute exiv2's log, open an image and leave the reading to
 * readFromImage. An exiv2 exception ends in a default CameraData, so a caller cannot tell damaged
 * data from a picture without tags.
 */
#include "core/platform/CameraDataReader.h"

#include "core/platform/Exiv2.h"

namespace
{
    // Returns 0 for a missing or empty tag and for a numerator or denominator that is not
    // positive: 72/1 gives 72.0, 72/0 gives 0.
    double readRational (const Exiv2::ExifData& exif, const char* key)
    {
        const auto it = exif.findKey (Exiv2::ExifKey (key));
        if (it == exif.end() || it->count() == 0)
            return 0.0;

        const auto r = it->toRational (0);
        return r.second > 0 && r.first > 0 ? (double) r.first / (double) r.second : 0.0;
    }

    long readInteger (const Exiv2::ExifData& exif, const char* key, long fallback)
    {
        const auto it = exif.findKey (Exiv2::ExifKey (key));
        return it == exif.end() || it->count() == 0 ? fallback : it->toLong (0);
    }

    bool hasTagsBeyondFirstDirectory (const Exiv2::ExifData& exif)
    {
        for (const auto& datum : exif)
            if (datum.groupName() != "Image")
                return true;

        return false;
    }

    CameraData readFromImage (Exiv2::Image& image, bool tiffContainer)
    {
        CameraData camera;
        image.readMetadata();
        Exiv2::ExifData& exif = image.exifData();

        if (exif.empty())
            return camera;

        const long orientation = readInteger (exif, "Exif.Image.Orientation", 1);
        // EXIF defines orientations 1 to 8; a stored 0 or 9 is treated as upright.
        camera.orientation = orientation >= 1 && orientation <= 8 ? (int) orientation : 1;

        const long unit = readInteger (exif, "Exif.Image.ResolutionUnit", 2);
        // Unit 3 is the centimetre: 118 dots per cm become 118 * 2.54 = 299.72 dpi. An unknown
        // unit gives the factor 0, hence no resolution.
        const double perInch = unit == 2 ? 1.0 : (unit == 3 ? 2.54 : 0.0);
        camera.dpiX = readRational (exif, "Exif.Image.XResolution") * perInch;
        camera.dpiY = readRational (exif, "Exif.Image.YResolution") * perInch;

        // Orientation and resolution are already filled in and still returned here; only the block
        // stays empty.
        if (tiffContainer && ! hasTagsBeyondFirstDirectory (exif))
            return camera;

        // The pixels are handed out upright, so the data must no longer ask viewers to turn them.
        exif["Exif.Image.Orientation"] = std::uint16_t (1);

        Exiv2::Blob blob;
        Exiv2::ExifParser::encode (blob, Exiv2::littleEndian, exif);
        if (! blob.empty())
            camera.exif.append (blob.data(), blob.size());

        return camera;
    }
}

CameraData readCameraData (const void* data, std::size_t size, bool tiffContainer)
{
    muteExiv2Log();

    // exiv2 takes the length as a long, which has 32 bits on some platforms, so a larger size
    // would be cut by the cast.
    if (data == nullptr || size == 0 || size > (std::size_t) std::numeric_limits<long>::max())
        return {};

    try
    {
        auto image = Exiv2::ImageFactory::open (static_cast<const Exiv2::byte*> (data), (long) size);
        if (image.get() != nullptr)
            return readFromImage (*image, tiffContainer);
    }
    catch (...) {}  // damaged or unsupported camera data: the picture simply has none

    return {};
}

CameraData readCameraDataFromFile (const juce::File& file)
{
    muteExiv2Log();

    try
    {
        auto image = Exiv2::ImageFactory::open (file.getFullPathName().toStdString());
        if (image.get() != nullptr)
            return readFromImage (*image, false);
    }
    catch (...) {}

    return {};
}
