/*
 * Turns a path or a block of bytes into a decoded picture or a status saying why there is none. A
 * file is routed by its name first: camera RAW names go to the RAW decoder as files, while other
 * files are loaded whole and handed over as bytes. Those bytes are then routed by their leading
 * signature alone, so a wrong extension does no harm there. File reading goes through the
 * PictureDecoders interface, whose library implementation forwards to the free functions.
 */
#include "core/platform/PictureReader.h"

#include "core/platform/CameraDataReader.h"
#include "core/platform/CameraRawDecoder.h"
#include "core/platform/FormatDecoders.h"
#include "core/platform/PictureLimits.h"

#include <algorithm>
#include <cstring>

namespace
{
    enum class PictureFormat { unknown, jpeg, png, tiff, jpeg2000, gif, bmp, psd };

    PictureFormat identifyFormat (const std::uint8_t* d, std::size_t n) noexcept
    {
        // The length is passed explicitly because several signatures contain zero bytes, at which
        // a string comparison would stop. It also keeps short input from being read past its end.
        const auto startsWith = [d, n] (const char* magic, std::size_t length)
        {
            return n >= length && std::memcmp (d, magic, length) == 0;
        };

        if (startsWith ("\xff\xd8\xff", 3))                        return PictureFormat::jpeg;
        if (startsWith ("\x89PNG\r\n\x1a\n", 8))                  return PictureFormat::png;
        // Both byte orders count, each as classic TIFF (*) and as BigTIFF (+).
        if (startsWith ("II*\0", 4) || startsWith ("MM\0*", 4)
            || startsWith ("II+\0", 4) || startsWith ("MM\0+", 4)) return PictureFormat::tiff;
        // Either the JP2 container's signature box or a bare codestream without a container.
        if (startsWith ("\0\0\0\x0cjP  \r\n\x87\n", 12)
            || startsWith ("\xff\x4f\xff\x51", 4))                return PictureFormat::jpeg2000;
        if (startsWith ("GIF87a", 6) || startsWith ("GIF89a", 6)) return PictureFormat::gif;
        if (startsWith ("BM", 2))                                   return PictureFormat::bmp;
        if (startsWith ("8BPS", 4))                                 return PictureFormat::psd;
        return PictureFormat::unknown;
    }

    class LibraryDecoders final : public PictureDecoders
    {
    public:
        PlatformPicture decodeCameraRawFile (const juce::File& file) override
        {
            // The leading :: reaches the free function; without it the method would call itself.
            return ::decodeCameraRawFile (file);
        }

        PlatformPicture decodePictureData (const std::uint8_t* data, std::size_t size) override
        {
            return ::decodePictureData (data, size);
        }
    };

    juce::String getExtension (const juce::String& path)
    {
        // Cutting off the folders first keeps their dots out of it: "trip.v2/photo" has no
        // extension, and "trip.v2/photo.old.NEF" gives "NEF".
        const auto name = path.fromLastOccurrenceOf ("/", false, false);
        const int dot = name.lastIndexOfChar ('.');
        return dot > 0 ? name.substring (dot + 1) : juce::String();  // a leading dot names a hidden file
    }
}

bool isCameraRawFileName (const juce::String& path)
{
    const auto extension = getExtension (path);
    return extension.equalsIgnoreCase ("nef") || extension.equalsIgnoreCase ("cr2");
}

PictureDecoders& PictureDecoders::getLibraryDecoders()
{
    static LibraryDecoders decoders;
    return decoders;
}

PlatformPicture decodePictureData (const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return PlatformPicture::failure (PictureReadStatus::notAPicture);

    const auto format = identifyFormat (data, size);

    // Covers the camera data and the finishing step as well as the decoders, so running out of
    // memory in any of them becomes a status. Other exceptions pass through to the caller.
    try
    {
        DecodeResult decoded;

        switch (format)
        {
            case PictureFormat::jpeg:      decoded = decodeJpeg (data, size);      break;
            case PictureFormat::png:       decoded = decodePng (data, size);       break;
            case PictureFormat::tiff:      decoded = decodeTiff (data, size);      break;
            case PictureFormat::jpeg2000:  decoded = decodeJpeg2000 (data, size);  break;
            case PictureFormat::gif:       decoded = decodeGif (data, size);       break;
            case PictureFormat::bmp:       decoded = decodeBmp (data, size);       break;
            case PictureFormat::psd:       decoded = decodePsd (data, size);       break;
            case PictureFormat::unknown:   return PlatformPicture::failure (PictureReadStatus::notAPicture);
        }

        if (decoded.status != PictureReadStatus::decoded)
            return PlatformPicture::failure (decoded.status);

        // GIF and BMP carry no camera data.
        CameraData camera;
        if (format != PictureFormat::gif && format != PictureFormat::bmp)
            camera = readCameraData (data, size, format == PictureFormat::tiff);

        return finishDecodedRaster (std::move (decoded.raster), std::move (camera));
    }
    catch (const std::bad_alloc&)
    {
        return PlatformPicture::failure (PictureReadStatus::outOfMemory);
    }
}

PlatformPicture readPictureFile (const juce::String& path, PictureDecoders& decoders)
{
    if (path.isEmpty())
        return PlatformPicture::failure (isCameraRawFileName (path) ? PictureReadStatus::notAPicture
                                                                    : PictureReadStatus::unreadable);

    // An absolute path is taken as it is; a relative one starts at the working directory.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);

    // This has to come before the signature check, because NEF and CR2 files are built on TIFF and
    // would be taken for ordinary TIFF pictures.
    if (isCameraRawFileName (path))
    {
        auto picture = decoders.decodeCameraRawFile (file);
        if (picture.status == PictureReadStatus::unreadable)
            picture.status = PictureReadStatus::notAPicture;  // an unreadable RAW file reads as no picture
        return picture;
    }

    if (! file.existsAsFile())
        return PlatformPicture::failure (PictureReadStatus::unreadable);

    juce::FileInputStream input (file);
    if (input.failedToOpen())
        return PlatformPicture::failure (PictureReadStatus::unreadable);

    const auto length = input.getTotalLength();
    if (length < 0)
        return PlatformPicture::failure (PictureReadStatus::unreadable);

    // Returns null instead of throwing, which matters here outside the try block of
    // decodePictureData. An empty file still gets a valid one-byte block, skips the loop and
    // reaches the decoder with size 0, which the library decoders answer with notAPicture.
    auto bytes = allocatePictureBytes ((std::size_t) length);
    if (bytes == nullptr)
        return PlatformPicture::failure (PictureReadStatus::outOfMemory);

    std::size_t done = 0;
    while (done < (std::size_t) length)
    {
        // read takes an int count, so larger files go in pieces of at most 1 GiB: 2.5 GiB takes at
        // least three reads.
        const auto chunk = (int) std::min<std::size_t> ((std::size_t) length - done, 1 << 30);
        const int got = input.read (bytes.get() + done, chunk);
        // A short read just continues the loop, but no progress before the stated length fails the
        // whole read, so a partly loaded file is never decoded.
        if (got <= 0)
            return PlatformPicture::failure (PictureReadStatus::unreadable);
        done += (std::size_t) got;
    }

    return decoders.decodePictureData (bytes.get(), done);
}
