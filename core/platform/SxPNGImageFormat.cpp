/*
 * Decodes through the shared picture reader and writes through encodePng, turning the image's
 * resolution properties into pixels per metre on the way. Nothing is kept between calls.
 */
#include "core/platform/SxPNGImageFormat.h"

#include "core/platform/FormatEncoders.h"
#include "core/platform/ImageFormatLookup.h"
#include "core/platform/ImageResolutionProperties.h"
#include "core/platform/JuceImageRows.h"

juce::Image SxPNGImageFormat::decodeImage (juce::InputStream& input)
{
    return decodeImageWithPictureReader (input);
}

bool SxPNGImageFormat::writeImageToStream (const juce::Image& image, juce::OutputStream& output)
{
    if (! image.isValid())
        return false;

    namespace keys = ImageResolutionProperties;

    PngSettings settings;
    // Each axis falls back to the default separately, so an image with only one of the properties
    // may get unequal densities.
    keys::getPngPixelsPerMetre (keys::getProperty (image, keys::resX, keys::defaultDpi),
                                keys::getProperty (image, keys::resY, keys::defaultDpi),
                                settings.pixelsPerMetreX, settings.pixelsPerMetreY);

    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
    return encodePng (makeEncoderRows (bitmap), settings, output);
}
