#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

class SxImageRgbaBytes;

//==============================================================================
/**
    JUCE image data (ARGB: premultiplied blue, green, red, alpha in memory) holding a converted copy of an
    SxImageRgbaBytes: what SxImageRgbaBytes::createJuceImage hands out. Later changes to the buffer do not
    show. The buffer is remembered (no reference is taken) so that clone() can convert it again: it must
    outlive the image when the image may be cloned.

    Thread: the thread that owns the source buffer.
*/
class ImageRGBAPixelData : public juce::ImagePixelData
{
public:
    /** Converts the buffer's pixels with trunc (c x alpha / 255) into a block of its own of
        max (height, 1) x width x 4 bytes.
    */
    explicit ImageRGBAPixelData (const SxImageRgbaBytes& source);
    ~ImageRGBAPixelData() override;

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;

    /** A new ImageRGBAPixelData converted again from the same source buffer. */
    juce::ImagePixelData::Ptr clone() override;

    std::unique_ptr<juce::ImageType> createType() const override;

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                               juce::Image::BitmapData::ReadWriteMode mode) override;

    const int pixelStride = 4;
    const int lineStride;

private:
    const SxImageRgbaBytes* source;
    juce::HeapBlock<std::uint8_t> block;
    std::size_t blockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageRGBAPixelData)
};
