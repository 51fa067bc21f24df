/*
 * Builds the complete encoded file in memory and only then hands it to replaceFileAtomically, so
 * an encoding failure returns before the target is touched. writePictureFile checks the bitmap,
 * replaces unusable resolutions and picks one function by format. Each of these wraps the pixels
 * with makeRows, fills the encoder's settings and adds what makeSavedCameraData returns. JPEG and
 * PNG pass the camera data to the encoder, while TIFF and JPEG 2000 need the finished bytes first
 * and embed it afterwards.
 */
#include "core/platform/PictureWriter.h"

#include "core/platform/CameraDataWriter.h"
#include "core/platform/FormatEncoders.h"
#include "core/platform/ImageResolutionProperties.h"

#include <cmath>

namespace
{
    // "Exif\0\0" leads the camera data in a JPEG's APP1 marker, whose payload holds at most 65533 bytes.
    const char exifMarkerPrefix[] = { 'E', 'x', 'i', 'f', 0, 0 };
    // The prefix takes 6 of those bytes, which leaves 65527 for the camera data.
    constexpr std::size_t maxJpegExifBytes = 65533 - sizeof (exifMarkerPrefix);

    double usableDpi (double dpi) noexcept
    {
        // NaN already fails the comparison with 0; isfinite is there to catch infinity.
        return dpi > 0.0 && std::isfinite (dpi) ? dpi : ImageResolutionProperties::defaultDpi;
    }

    EncoderRows makeRows (const SxExportBitmap& picture)
    {
        EncoderRows rows;
        rows.width = picture.width;
        rows.height = picture.height;
        rows.order = EncoderSampleOrder::argb;

        const auto* pixels = picture.pixels;
        const auto rowBytes = picture.rowBytes;
        // Captures the pointer and stride by value, so the rows depend on the pixels staying alive
        // but not on the bitmap record. The scratch argument is ignored because the rows already
        // lie in memory in the stated order.
        rows.getRow = [pixels, rowBytes] (int y, std::uint8_t*) { return pixels + (std::size_t) y * rowBytes; };
        rows.rowsFromAnyThread = true;
        return rows;
    }

    bool encodeJpegFile (const SxExportBitmap& picture, float quality, double dpiX, double dpiY,
                         const juce::MemoryBlock& exif, juce::MemoryBlock& file)
    {
        JpegSettings settings;
        settings.quality = getJpegLibraryQuality (quality);
        ImageResolutionProperties::getJpegDensity (dpiX, dpiY, settings.densityX, settings.densityY);

        // The limit is passed in so that the block, with its prefix, fits a single marker. An
        // empty result writes no marker at all.
        const auto cameraData = makeSavedCameraData (exif, dpiX, dpiY, picture.width, picture.height, maxJpegExifBytes);
        if (cameraData.getSize() > 0)
        {
            JpegMarker app1;
            app1.code = 225;
            app1.payload.append (exifMarkerPrefix, sizeof (exifMarkerPrefix));
            app1.payload.append (cameraData.getData(), cameraData.getSize());
            settings.markers.push_back (std::move (app1));
        }

        // False makes the stream overwrite the block instead of appending. The stream may grow the
        // block beyond what it has written and trims it when destroyed, so the size of file is
        // right only after this function returns.
        juce::MemoryOutputStream out (file, false);
        return encodeJpeg (makeRows (picture), settings, out);
    }

    bool encodePngFile (const SxExportBitmap& picture, double dpiX, double dpiY,
                        const juce::MemoryBlock& exif, juce::MemoryBlock& file)
    {
        PngSettings settings;
        ImageResolutionProperties::getPngPixelsPerMetre (dpiX, dpiY, settings.pixelsPerMetreX, settings.pixelsPerMetreY);
        // The limit is 2^31 - 1, the longest a PNG chunk may be; encodePng refuses a larger block.
        settings.exif = makeSavedCameraData (exif, dpiX, dpiY, picture.width, picture.height, 0x7fffffff);

        juce::MemoryOutputStream out (file, false);
        return encodePng (makeRows (picture), settings, out);
    }

    bool encodeTiffFile (const SxExportBitmap& picture, double dpiX, double dpiY,
                         const juce::MemoryBlock& exif, juce::MemoryBlock& file)
    {
        if (! encodeTiff (makeRows (picture), dpiX, dpiY, file))
            return false;

        const auto cameraData = makeSavedCameraData (exif, dpiX, dpiY, picture.width, picture.height, 0x7fffffff);
        // Having no camera data counts as success, since encodeTiff has already been given the
        // resolution.
        return cameraData.getSize() == 0 || embedCameraData (file, cameraData);
    }

    bool encodeJpeg2000File (const SxExportBitmap& picture, float quality, double dpiX, double dpiY,
                             const juce::MemoryBlock& exif, juce::MemoryBlock& file)
    {
        Jpeg2000Settings settings;
        // The clamp alone would let NaN through to lround, so a quality that is not finite becomes
        // 1, which means lossless.
        const float q = std::isfinite (quality) ? juce::jlimit (0.0f, 1.0f, quality) : 1.0f;
        // Rounding to whole percent lets values just under 1 count as lossless: 0.996 gives 100,
        // while 0.99 gives 99 and stays lossy.
        settings.lossless = std::lround (q * 100.0f) >= 100;  // the slider's "Lossless" end
        // Quality 1 gives a ratio of 2, 0.5 gives 26 and 0 gives 50.
        settings.compressionRatio = 2.0f + 48.0f * (1.0f - q);

        if (! encodeJpeg2000 (makeRows (picture), settings, file))
            return false;

        auto cameraData = makeSavedCameraData (exif, dpiX, dpiY, picture.width, picture.height, 0x7fffffff);
        if (cameraData.getSize() == 0)
            cameraData = makeResolutionCameraData (dpiX, dpiY);

        return embedCameraData (file, cameraData);
    }

    const char* getFormatName (SavedPictureFormat format) noexcept
    {
        switch (format)
        {
            case SavedPictureFormat::jpeg:      return "JPEG";
            case SavedPictureFormat::jpeg2000:  return "JPEG 2000";
            case SavedPictureFormat::png:       return "PNG";
            case SavedPictureFormat::tiff:      return "TIFF";
        }
        return "";
    }
}

juce::Result writePictureFile (const SxExportBitmap& picture, SavedPictureFormat format, float quality,
                               double dpiX, double dpiY, const juce::MemoryBlock& exif, const juce::File& target,
                               const AtomicWriteFault* fault)
{
    // Rows may be padded but not short: a picture 100 pixels wide needs a stride of at least 400
    // bytes.
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0
         || picture.rowBytes < (std::size_t) picture.width * 4)
        return juce::Result::fail ("There is no picture to save.");

    // Done once before the switch, so the format's resolution fields and the camera data get the
    // same values.
    dpiX = usableDpi (dpiX);
    dpiY = usableDpi (dpiY);

    juce::MemoryBlock file;
    bool encoded = false;

    try
    {
        switch (format)
        {
            case SavedPictureFormat::jpeg:      encoded = encodeJpegFile (picture, quality, dpiX, dpiY, exif, file);  break;
            case SavedPictureFormat::jpeg2000:  encoded = encodeJpeg2000File (picture, quality, dpiX, dpiY, exif, file);  break;
            case SavedPictureFormat::png:       encoded = encodePngFile (picture, dpiX, dpiY, exif, file);  break;
            case SavedPictureFormat::tiff:      encoded = encodeTiffFile (picture, dpiX, dpiY, exif, file);  break;
        }
    }
    catch (const std::bad_alloc&)
    {
        return juce::Result::fail ("There is not enough memory to save \"" + target.getFileName() + "\".");
    }

    // A format value outside the enum matches no case and also ends here, with an empty format
    // name.
    if (! encoded)
        return juce::Result::fail ("\"" + target.getFileName() + "\" could not be written as "
                                   + getFormatName (format) + ".");

    return replaceFileAtomically (target, file.getData(), file.getSize(), fault);
}
