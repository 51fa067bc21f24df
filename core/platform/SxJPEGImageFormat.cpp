/*
 * Decodes through the shared picture reader and encodes through encodeJpeg. Writing gathers
 * density, chroma choice and extra markers from the image's properties, adds the quality held by
 * the object, and passes these settings on with the pixel rows. The quality is the only state kept
 * between calls.
 */
#include "core/platform/SxJPEGImageFormat.h"

#include "core/platform/FormatEncoders.h"
#include "core/platform/ImageFormatLookup.h"
#include "core/platform/ImageResolutionProperties.h"
#include "core/platform/JuceImageRows.h"

#include <cstring>

namespace
{
    namespace keys = ImageResolutionProperties;

    // The library writes the JFIF header itself (and an Adobe marker where it needs one): an APP0 marker
    // that holds either again would give the file two.
    bool repeatsLibraryHeader (int code, const juce::MemoryBlock& payload) noexcept
    {
        // Both signatures compared below are five bytes long, so a payload of four or fewer cannot
        // match and must not be compared.
        if (code != 224 || payload.getSize() <= 4)
            return false;

        const auto* bytes = static_cast<const char*> (payload.getData());
        return std::memcmp (bytes, "JFIF\0", 5) == 0 || std::memcmp (bytes, "Adobe", 5) == 0;
    }

    std::vector<JpegMarker> readMarkers (const juce::Image& image)
    {
        std::vector<JpegMarker> markers;
        // Without the property the count is 0 and the list stays empty.
        const int count = keys::getProperty (image, keys::markerCount, 0);

        for (int i = 0; i < count; ++i)
        {
            JpegMarker marker;
            marker.code = keys::getProperty (image, keys::marker + juce::String (i), 0);

            const auto data = keys::getProperty (image, keys::markerData + juce::String (i), {});
            // A value that is absent or not binary leaves the payload empty, but the marker is
            // still added with its code.
            if (const auto* block = data.getBinaryData())
                marker.payload = *block;

            if (! repeatsLibraryHeader (marker.code, marker.payload))
                markers.push_back (std::move (marker));
        }

        return markers;
    }
}

void SxJPEGImageFormat::setQuality (float newQuality) noexcept
{
    // Kept here as well because writeImageToStream needs the value; a call through a
    // juce::JPEGImageFormat reference would set only the base's copy.
    quality = newQuality;
    juce::JPEGImageFormat::setQuality (newQuality);
}

juce::Image SxJPEGImageFormat::decodeImage (juce::InputStream& input)
{
    return decodeImageWithPictureReader (input);
}

bool SxJPEGImageFormat::writeImageToStream (const juce::Image& image, juce::OutputStream& output)
{
    if (! image.isValid())
        return false;

    JpegSettings settings;
    // A negative quality is read as 0.85 here, never stored: the object may be shared between threads.
    settings.quality = getJpegLibraryQuality (quality.load());
    settings.fullChroma = keys::getProperty (image, keys::fullChroma, false);
    keys::getJpegDensity (keys::getProperty (image, keys::resX, keys::defaultDpi),
                          keys::getProperty (image, keys::resY, keys::defaultDpi),
                          settings.densityX, settings.densityY);
    settings.markers = readMarkers (image);

    // Held in a local so that access to the pixels lasts until encodeJpeg returns.
    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
    return encodeJpeg (makeEncoderRows (bitmap), settings, output);
}
