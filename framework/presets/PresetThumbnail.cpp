/*
 * Turns a rendered card into the picture stored with a preset: makeThumbnail picks a box, scales
 * the render into it and composites the result, then writeThumbnailJpeg encodes that image. Both
 * fits return inclusive corners, which the resampling rectangles rely on. They differ at the
 * extremes: a 1 x 1 render stays one pixel with the integer fit but fills the square with the
 * floating-point one. No state is kept between calls.
 */
#include "framework/presets/PresetThumbnail.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/SxJPEGImageFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    constexpr int last = PresetThumbnail::size - 1;

    // The framework image of a buffer re-reads the buffer when it is cloned; the thumbnail outlives its
    // buffer, so it gets pixels of its own.
    juce::Image detachedCopy (const juce::Image& image)
    {
        juce::Image copy (juce::Image::ARGB, image.getWidth(), image.getHeight(), false, juce::SoftwareImageType());
        const juce::Image::BitmapData from (image, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (copy, juce::Image::BitmapData::writeOnly);

        // Copied row by row because the two images may pad their lines differently; four bytes a
        // pixel requires a 32-bit source.
        for (int y = 0; y < image.getHeight(); ++y)
            std::memcpy (to.getLinePointer (y), from.getLinePointer (y), (size_t) image.getWidth() * 4);

        return copy;
    }
}

PresetThumbnail::Box PresetThumbnail::fitThumbnailBox (int width, int height) noexcept
{
    // The divisions below are by width - 1 and height - 1, so a side of one pixel must leave here.
    if (width - 1 == 0 || height - 1 == 0)
        return { 0, 0, width - 1, height - 1 };

    int ws = last;
    int hs = (height - 1) * last / (width - 1);

    // 800 x 600 gives hs = 599 * 399 / 799 = 299 and the box (0, 50, 399, 349); 600 x 800 gives
    // 532, too tall, so the height becomes 399 and ws 299.
    if (hs >= size)
    {
        hs = last;
        ws = (width - 1) * last / (height - 1);
    }

    const int left = (last - ws) / 2;
    const int top = (last - hs) / 2;
    return { left, top, left + ws, top + hs };
}

PresetThumbnail::Box PresetThumbnail::fitThumbnailBoxFloat (int width, int height) noexcept
{
    if (width <= 0 || height <= 0)
        return {};

    const double scale = std::min ((double) size / width, (double) size / height);
    // The clamp keeps very thin renders visible: 4000 x 1 scales to a height of 0.1, which rounds
    // to 0 and is raised to 1.
    const int w = std::clamp ((int) std::lround (width * scale), 1, size);
    const int h = std::clamp ((int) std::lround (height * scale), 1, size);
    const int left = (size - w) / 2;
    const int top = (size - h) / 2;
    return { left, top, left + w - 1, top + h - 1 };
}

juce::Image PresetThumbnail::makeThumbnail (const SxImageRgbaBytes* render, bool integerFit)
{
    if (render == nullptr || render->width <= 0 || render->height <= 0)
        return {};

    const auto box = integerFit ? fitThumbnailBox (render->width, render->height)
                                : fitThumbnailBoxFloat (render->width, render->height);

    SxImageRgbaBytes fitted (size, size);
    fitted.fill (makeSxPixel (255, 0, 0, 0));

    const SxRect whole { 0.0f, 0.0f, (float) (render->width - 1), (float) (render->height - 1) };
    const SxRect target { (float) box.left, (float) box.top, (float) box.right, (float) box.bottom };
    fitted.resampleFrom (*render, whole, target, 3);

    SxImageRgbaBytes thumbnail (size, size);
    thumbnail.fill (makeSxPixel (255, 127, 127, 127));
    thumbnail.compositeOver (fitted);

    return detachedCopy (thumbnail.createJuceImage());
}

bool PresetThumbnail::writeThumbnailJpeg (const juce::Image& thumbnail, juce::OutputStream& output)
{
    if (! thumbnail.isValid())
        return false;

    // The thumbnail carries no resolution properties, so the writer's density is 72 dpi.
    SxJPEGImageFormat jpeg;
    jpeg.setQuality (0.85f);
    return jpeg.writeImageToStream (thumbnail, output);
}
