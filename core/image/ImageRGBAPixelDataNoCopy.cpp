/*
 * Presents a buffer's own memory to JUCE as an ARGB image without converting it, so the bytes must
 * already be premultiplied and in JUCE's order. Size and stride are fixed at construction, while
 * initialiseBitmapData reads the pixel pointer and byte count afresh on each request; the buffer
 * must therefore keep its dimensions.
 */
#include "core/image/ImageRGBAPixelDataNoCopy.h"

#include "core/image/SxImageRgbaBytes.h"

ImageRGBAPixelDataNoCopy::ImageRGBAPixelDataNoCopy (SxImageRgbaBytes& b)
    : juce::ImagePixelData (juce::Image::ARGB, b.width, b.height),
      lineStride (b.width * 4),
      buffer (b)
{
}

ImageRGBAPixelDataNoCopy::~ImageRGBAPixelDataNoCopy() = default;

std::unique_ptr<juce::LowLevelGraphicsContext> ImageRGBAPixelDataNoCopy::createLowLevelContext()
{
    sendDataChangeMessage();
    return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (this));
}

juce::ImagePixelData::Ptr ImageRGBAPixelDataNoCopy::clone()
{
    return new ImageRGBAPixelDataNoCopy (buffer);
}

std::unique_ptr<juce::ImageType> ImageRGBAPixelDataNoCopy::createType() const
{
    return std::make_unique<juce::SoftwareImageType>();
}

void ImageRGBAPixelDataNoCopy::initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                                                     juce::Image::BitmapData::ReadWriteMode mode)
{
    const auto offset = (std::size_t) x * (std::size_t) pixelStride + (std::size_t) y * (std::size_t) lineStride;
    const auto total = buffer.getNumBytes();
    bitmap.data = buffer.pixels + offset;
    // The comparison keeps the unsigned subtraction from wrapping to a huge size when the offset
    // lies past the end.
    bitmap.size = offset <= total ? total - offset : 0;
    bitmap.pixelFormat = juce::Image::ARGB;
    bitmap.lineStride = lineStride;
    bitmap.pixelStride = pixelStride;

    // Any mode that can write counts as a change, reported before the caller touches the bytes.
    if (mode != juce::Image::BitmapData::readOnly)
        sendDataChangeMessage();
}
