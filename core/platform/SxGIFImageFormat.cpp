/*
 * Hands GIF decoding to the shared picture reader, returning its image unchanged.
 */
#include "core/platform/SxGIFImageFormat.h"

#include "core/platform/ImageFormatLookup.h"

juce::Image SxGIFImageFormat::decodeImage (juce::InputStream& input)
{
    return decodeImageWithPictureReader (input);
}
