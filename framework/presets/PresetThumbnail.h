#pragma once

#include <juce_graphics/juce_graphics.h>

class SxImageRgbaBytes;

// The small picture a preset file carries: the rendered card fitted into 400 x 400 over black bars, with
// grey where the card itself is transparent. Pure; any thread.

namespace PresetThumbnail
{
    /** The thumbnail's side in pixels. */
    constexpr int size = 400;

    /** A box inside the thumbnail with inclusive corners. */
    struct Box
    {
        int left = 0, top = 0, right = 0, bottom = 0;

        bool operator== (const Box& other) const noexcept
        {
            return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
        }
    };

    /** The box a w x h render fills, in integer steps with truncating division: the longer side spans
        0..399 and the other is centred. A render one pixel wide or high keeps its own size (0, 0, w - 1,
        h - 1).
    */
    Box fitThumbnailBox (int width, int height) noexcept;

    /** The same fit in floating point, rounded to whole pixels and centred; sides of at least one pixel. */
    Box fitThumbnailBoxFloat (int width, int height) noexcept;

    /** The 400 x 400 thumbnail of a render (null or empty: none): the render resampled by area averaging
        into its box on opaque black, then laid over opaque grey 127.
    */
    juce::Image makeThumbnail (const SxImageRgbaBytes* render, bool integerFit);

    /** The thumbnail as the JPEG a preset file embeds: quality 0.85, 72 dpi. False when it cannot be
        written.
    */
    bool writeThumbnailJpeg (const juce::Image& thumbnail, juce::OutputStream& output);
}
