/*
 * Shrinks pictures by averaging blocks of source pixels, and builds the paper and snow thumbnails
 * on top of that. averageDown does the resampling for the contact sheet too; the other functions
 * choose which part of the source to show. Snow is a mask, so it is first reduced and then blended
 * as white over a dark blue gradient.
 */
#include "resources/content-generator/ContentThumbnails.h"

#include <cmath>

GeneratedPicture averageDown (const GeneratedPicture& source, juce::Rectangle<float> sourceArea,
                              int outWidth, int outHeight, bool wrap)
{
    GeneratedPicture out (outWidth, outHeight);
    const float stepX = sourceArea.getWidth() / (float) outWidth, stepY = sourceArea.getHeight() / (float) outHeight;

    // C++ keeps the sign in a remainder, so -1 % 1024 is -1 and needs n added to reach 1023.
    const auto wrapIndex = [] (int i, int n) { i %= n; return i < 0 ? i + n : i; };

    for (int oy = 0; oy < outHeight; ++oy)
    {
        const int y0 = (int) std::floor (sourceArea.getY() + (float) oy * stepY);
        // A block ends where the next one starts, so none overlap when shrinking. When enlarging,
        // the minimum of one row keeps a block from being empty.
        const int y1 = juce::jmax (y0 + 1, (int) std::floor (sourceArea.getY() + (float) (oy + 1) * stepY));

        for (int ox = 0; ox < outWidth; ++ox)
        {
            const int x0 = (int) std::floor (sourceArea.getX() + (float) ox * stepX);
            const int x1 = juce::jmax (x0 + 1, (int) std::floor (sourceArea.getX() + (float) (ox + 1) * stepX));
            double sum[4] = {};
            int count = 0;

            for (int y = y0; y < y1; ++y)
            {
                if (! wrap && (y < 0 || y >= source.height))
                    continue;

                const int sy = wrapIndex (y, source.height);

                for (int x = x0; x < x1; ++x)
                {
                    if (! wrap && (x < 0 || x >= source.width))
                        continue;

                    const auto* p = source.pixel (wrapIndex (x, source.width), sy);
                    // Colours are weighted by alpha, so transparent pixels do not tint the edges:
                    // an opaque red pixel beside a transparent one gives full red at alpha 128,
                    // not a darker red.
                    const double a = p[3];
                    sum[0] += p[0] * a;
                    sum[1] += p[1] * a;
                    sum[2] += p[2] * a;
                    sum[3] += a;
                    ++count;
                }
            }

            auto* o = out.pixel (ox, oy);

            // The output pixel stays transparent black, as constructed; this also avoids dividing
            // by zero.
            if (count == 0 || sum[3] <= 0.0)
                continue;

            for (int k = 0; k < 3; ++k)
                o[k] = (std::uint8_t) juce::jlimit (0, 255, (int) std::lround (sum[k] / sum[3]));

            o[3] = (std::uint8_t) juce::jlimit (0, 255, (int) std::lround (sum[3] / count));
        }
    }

    return out;
}

GeneratedPicture makePaperThumbnail (const GeneratedPicture& paper, const ContentItemSpec& spec)
{
    // Option 50 gives 0.125 card pixels per tile pixel, so the source square is 8 times the
    // thumbnail's side; wrapping repeats the tile where that exceeds its size.
    if (spec.option > 0)
    {
        // On a 1024-pixel card (render scale 1) a tile pixel covers option / 100 x 0.25 card pixels.
        const float sourceSide = (float) thumbnailSide / ((float) spec.option / 100.0f * 0.25f);
        return averageDown (paper, { 0.0f, 0.0f, sourceSide, sourceSide }, thumbnailSide, thumbnailSide, true);
    }

    // The largest centred square: 2048 x 1536 keeps x from 256 to 1792 and the full height.
    const float side = (float) juce::jmin (paper.width, paper.height);
    const auto crop = juce::Rectangle<float> (side, side).withCentre ({ paper.width * 0.5f, paper.height * 0.5f });
    return averageDown (paper, crop, thumbnailSide, thumbnailSide, false);
}

GeneratedPicture snowOnWinterBlue (const GeneratedPicture& snow, juce::Rectangle<float> sourceArea, int outSide)
{
    // The mask's alpha, averaged: its grey is the same number.
    auto reduced = averageDown (snow, sourceArea, outSide, outSide, true);
    GeneratedPicture out (outSide, outSide);

    for (int y = 0; y < outSide; ++y)
    {
        const float t = (float) y / (float) juce::jmax (1, outSide - 1);
        // Runs from (16, 30, 62) in the top row to (30, 54, 96) in the bottom one.
        const float ground[3] = { 16.0f + 14.0f * t, 30.0f + 24.0f * t, 62.0f + 34.0f * t };

        for (int x = 0; x < outSide; ++x)
        {
            const float a = reduced.pixel (x, y)[3] / 255.0f;
            auto* o = out.pixel (x, y);

            for (int k = 0; k < 3; ++k)
                o[k] = (std::uint8_t) juce::jlimit (0, 255, (int) std::lround (ground[k] + (255.0f - ground[k]) * a));

            o[3] = 255;
        }
    }

    return out;
}

GeneratedPicture makeSnowThumbnail (const GeneratedPicture& snow)
{
    // The middle half, so flakes stay bigger than a pixel or two.
    const float side = (float) snow.width * 0.5f;
    return snowOnWinterBlue (snow, juce::Rectangle<float> (side, side).withCentre ({ snow.width * 0.5f, snow.height * 0.5f }),
                             thumbnailSide);
}
