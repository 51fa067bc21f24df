/*
 * Fills a pixel block of its own from a buffer of straight pixels, once, in the constructor, and
 * lends that block to JUCE for reading and drawing. createLowLevelContext wraps this object in a
 * juce::Image for the software renderer, which reaches the pixels through initialiseBitmapData.
 * clone starts again from the source buffer, so nothing drawn into this copy carries over to the
 * new one.
 */
#include "core/image/ImageRGBAPixelData.h"

#include "core/image/JucePixelConversion.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/MemoryAdvice.h"

ImageRGBAPixelData::ImageRGBAPixelData (const SxImageRgbaBytes& sourceBuffer)
    : juce::ImagePixelData (juce::Image::ARGB, sourceBuffer.width, sourceBuffer.height),
      lineStride (sourceBuffer.width * 4),
      source (&sourceBuffer)
{
    // A buffer without rows still gets one row, so that every address JUCE asks for lies in the block.
    const auto rows = (std::size_t) juce::jmax (height, 1);
    blockSize = rows * (std::size_t) juce::jmax (lineStride, 0);
    const bool convertsEveryByte = sourceBuffer.pixels != nullptr && width > 0 && height > 0;
    // Zeroing is skipped only when the conversion below overwrites the whole block. At least one
    // byte is requested, so that a width of 0 still gives an address.
    block.allocate (juce::jmax (blockSize, (std::size_t) 1), ! convertsEveryByte);
    adviseLargePixelBlock (block.get(), blockSize);

    if (convertsEveryByte)
        convertStraightToJuceTruncated (sourceBuffer.pixels, block.get(), (std::size_t) width * (std::size_t) height);
}

ImageRGBAPixelData::~ImageRGBAPixelData() = default;

std::unique_ptr<juce::LowLevelGraphicsContext> ImageRGBAPixelData::createLowLevelContext()
{
    sendDataChangeMessage();
    return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (this));
}

juce::ImagePixelData::Ptr ImageRGBAPixelData::clone()
{
    return new ImageRGBAPixelData (*source);
}

std::unique_ptr<juce::ImageType> ImageRGBAPixelData::createType() const
{
    return std::make_unique<juce::SoftwareImageType>();
}

void ImageRGBAPixelData::initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                                               juce::Image::BitmapData::ReadWriteMode mode)
{
    const auto offset = (std::size_t) x * (std::size_t) pixelStride + (std::size_t) y * (std::size_t) lineStride;
    bitmap.data = block.get() + offset;
    // The bytes left from the requested pixel to the end: at 10 x 4 pixels, (2, 1) has offset 48
    // and size 160 - 48 = 112.
    bitmap.size = offset <= blockSize ? blockSize - offset : 0;
    bitmap.pixelFormat = juce::Image::ARGB;
    bitmap.lineStride = lineStride;
    bitmap.pixelStride = pixelStride;

    if (mode != juce::Image::BitmapData::readOnly)
        sendDataChangeMessage();
}
