// SxImageRgbaBytes: the conversions to and from JUCE images and the views for the picture writers.
#include "core/image/SxImageRgbaBytes.h"

#include "core/image/ImageRGBAPixelData.h"
#include "core/image/ImageRGBAPixelDataNoCopy.h"
#include "core/image/JucePixelConversion.h"
#include "core/image/SxParallelRows.h"
#include "core/platform/MemoryAdvice.h"

#include <cmath>
#include <cstring>

namespace
{
    // NaN fails the comparison with itself and gives 0. The limit of 1.0e9 is exact as a float and
    // fits an int, so the cast is defined even for infinite or huge edges; -2.7 gives -2.
    int truncateToInt (float value) noexcept
    {
        constexpr float limit = 1.0e9f;
        if (! (value == value))
            return 0;
        return (int) std::trunc (juce::jlimit (-limit, limit, value));
    }
}

// The delegated constructor sets the empty state and takes the id first, so each early return
// below leaves a complete object. An invalid or empty image ends as an owning 0 x 0 buffer with
// null pixels.
SxImageRgbaBytes::SxImageRgbaBytes (const juce::Image& image)
    : SxImageRgbaBytes()
{
    ownsPixels = true;

    if (! image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return;

    width = image.getWidth();
    height = image.getHeight();

    const auto format = image.getFormat();
    const bool convertsEveryByte = format == juce::Image::ARGB || format == juce::Image::RGB || format == juce::Image::SingleChannel;

    // The conversion writes every byte of the known formats, so only an unknown one needs zeroed pixels.
    if (! convertsEveryByte)
    {
        // An image in another format keeps its size but comes out as transparent black.
        pixels = new std::uint8_t[getNumBytes()]();
        return;
    }

    pixels = new std::uint8_t[getNumBytes()];
    adviseLargePixelBlock (pixels, getNumBytes());

    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* in = bitmap.getLinePointer (y);
        std::uint8_t* out = getLinePointer (y);

        if (format == juce::Image::ARGB)
        {
            // No stride is passed here, unlike in the loops below, so the row's pixels must lie
            // four bytes apart.
            convertJuceToStraight (in, out, (std::size_t) width);
        }
        else if (format == juce::Image::RGB)
        {
            // The source step comes from the bitmap, because its pixels may be spaced wider than
            // their colour bytes.
            for (int x = 0; x < width; ++x, in += bitmap.pixelStride, out += 4)
            {
                out[0] = 255;
                out[1] = in[2];
                out[2] = in[1];
                out[3] = in[0];
            }
        }
        else
        {
            for (int x = 0; x < width; ++x, in += bitmap.pixelStride, out += 4)
            {
                out[0] = 255;
                out[1] = out[2] = out[3] = *in;
            }
        }
    }
}

juce::Image SxImageRgbaBytes::createJuceImage() const
{
    // The image takes a counted reference to the new pixel data, which frees it when the last
    // reference goes.
    return juce::Image (new ImageRGBAPixelData (*this));
}

juce::Image SxImageRgbaBytes::convertToJuceImageInPlace()
{
    // Rows have no padding, so the whole picture converts as one run. Source and destination are
    // the same memory: a second call would multiply the colours by alpha again.
    if (pixels != nullptr && width > 0 && height > 0)
        convertStraightToJuceTruncated (pixels, pixels, (std::size_t) width * (std::size_t) height);

    return juce::Image (new ImageRGBAPixelDataNoCopy (*this));
}

void SxImageRgbaBytes::convertToJuceImageInPlace (juce::Image& image)
{
    image = convertToJuceImageInPlace();
}

void SxImageRgbaBytes::copyToJuceImage (juce::Image& image, SxRect& rect, bool notify) const
{
    // Edges are inclusive, hence the minus one: a buffer 100 pixels wide allows columns 0 to 99.
    clipRectToBounds (rect, { 0.0f, 0.0f, (float) (width - 1), (float) (height - 1) });

    if (image.isValid() && image.getFormat() == juce::Image::ARGB && pixels != nullptr && width > 0 && height > 0)
    {
        // Also within the image: a smaller image must not be written past its pixels.
        const int left = juce::jmax (truncateToInt (rect.left), 0);
        const int top = juce::jmax (truncateToInt (rect.top), 0);
        // With a 100 pixel wide buffer and an 80 pixel wide image, a right edge of 99 becomes 79.
        const int right = juce::jmin (truncateToInt (rect.right), width - 1, image.getWidth() - 1);
        const int bottom = juce::jmin (truncateToInt (rect.bottom), height - 1, image.getHeight() - 1);

        // A rect wholly beyond the image ends up inverted, for example left 90 and right 79, and
        // is skipped.
        if (left <= right && top <= bottom)
        {
            // One mapping serves all bands, which write separate rows. Its row 0 is row top of the
            // image, so the loop subtracts top for the image but not for the buffer.
            const juce::Image::BitmapData bitmap (image, left, top, right - left + 1, bottom - top + 1,
                                                  juce::Image::BitmapData::readWrite);

            // The canvas's display copy of every render: each row converts on its own, so the rows spread
            // over the cores.
            forEachRowBand (top, bottom + 1, right - left + 1, [&] (int first, int end)
            {
                for (int y = first; y < end; ++y)
                    convertStraightToJuceRounded (getLinePointer (y) + (std::size_t) left * 4,
                                                  bitmap.getLinePointer (y - top), (std::size_t) (right - left + 1));
            });
        }
    }

    // The mapping above has gone out of scope by now, so listeners are told after the pixels are
    // released.
    if (notify && image.isValid())
        image.getPixelData()->sendDataChangeMessage();
}

// region is taken by value, so the clipping changes only this copy and the caller's rectangle
// stays as it was.
void SxImageRgbaBytes::copyToJuceImage (const SxImageRgbaBytes& buffer, juce::Image& image, SxRect region, bool notify)
{
    buffer.copyToJuceImage (image, region, notify);
}

SxExportBitmap SxImageRgbaBytes::createCGImage (bool copy) const
{
    SxExportBitmap view;
    // Without pixels the view reports 0 x 0, so its size never promises rows that a null pointer
    // cannot supply.
    view.width = pixels != nullptr ? width : 0;
    view.height = pixels != nullptr ? height : 0;
    view.rowBytes = (std::size_t) view.width * 4;

    if (pixels == nullptr)
        return view;

    if (copy)
    {
        view.ownedPixels.reset (new std::uint8_t[getNumBytes()]);
        std::memcpy (view.ownedPixels.get(), pixels, getNumBytes());
        // pixels only points into the block held by ownedPixels and is valid no longer than that
        // block.
        view.pixels = view.ownedPixels.get();
    }
    else
    {
        view.pixels = pixels;
    }

    return view;
}

SxExportBitmap SxImageRgbaBytes::createBitmapImageRep() const
{
    return createCGImage (true);
}

juce::Image SxImageRgbaBytes::createNSImage() const
{
    return createJuceImage();
}
