#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

class SxImageRgbaBytes;

//==============================================================================
/**
    JUCE image data (ARGB) over an SxImageRgbaBytes's own memory, without a block of its own: what
    SxImageRgbaBytes::convertToJuceImageInPlace hands out after converting that memory to JUCE's form.
    Drawing into the image changes the buffer's bytes. The buffer must outlive every image over it.

    Thread: the thread that owns the buffer.
*/
class ImageRGBAPixelDataNoCopy : public juce::ImagePixelData
{
public:
    explicit ImageRGBAPixelDataNoCopy (SxImageRgbaBytes& buffer);
    ~ImageRGBAPixelDataNoCopy() override;

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;

    /** Another wrapper over the same buffer (the memory is shared, not copied). */
    juce::ImagePixelData::Ptr clone() override;

    std::unique_ptr<juce::ImageType> createType() const override;

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                               juce::Image::BitmapData::ReadWriteMode mode) override;

    const int pixelStride = 4;
    const int lineStride;

private:
    SxImageRgbaBytes& buffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageRGBAPixelDataNoCopy)
};
