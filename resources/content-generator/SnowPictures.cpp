// Snow pictures: masks of falling snow that the card lays over the photo, from a gentle flurry to crystals.
// Flakes are combined as light is (1 - (1 - a)(1 - b)), so overlaps brighten without clipping hard. The
// stored picture's grey equals its alpha at every pixel.

#include "resources/content-generator/ContentTable.h"
#include "resources/content-generator/GeneratorRaster.h"
#include "resources/content-generator/ShapeArt.h"

#include <cmath>

namespace
{
    float smoothStep (float edge0, float edge1, float x) noexcept
    {
        // Clamping t holds the result at 0 below edge0 and at 1 above edge1. The edges must
        // differ, since their distance is the divisor.
        const float t = juce::jlimit (0.0f, 1.0f, (x - edge0) / (edge1 - edge0));
        return t * t * (3.0f - 2.0f * t);
    }

    /** Lays a round flake over the plane: profile (distance / radius) gives its strength, 0 beyond 1. */
    template <typename Profile>
    void stamp (FloatPlane& plane, float cx, float cy, float radius, float strength, Profile&& profile)
    {
        // Limits the loops to the plane, so a flake near the border is cut off and one wholly
        // outside runs no iterations.
        const int x0 = juce::jmax (0, (int) std::floor (cx - radius)), x1 = juce::jmin (plane.width - 1, (int) std::ceil (cx + radius));
        const int y0 = juce::jmax (0, (int) std::floor (cy - radius)), y1 = juce::jmin (plane.height - 1, (int) std::ceil (cy + radius));

        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                // The half pixel measures from the pixel's centre. radius must be above zero.
                const float d = std::hypot ((float) x + 0.5f - cx, (float) y + 0.5f - cy) / radius;

                if (d >= 1.0f)
                    continue;

                auto& c = plane.at (x, y);
                // Two flakes of 0.5 give 0.75, not 1. The value stays within 0 to 1 as long as
                // strength and profile do.
                c = 1.0f - (1.0f - c) * (1.0f - strength * profile (d));
            }
    }

    // Full strength up to a quarter of the radius, half at 0.625 and nothing at the edge.
    float softFlake (float d)   { return 1.0f - smoothStep (0.25f, 1.0f, d); }
    float roundFlake (float d)  { return 1.0f - smoothStep (0.6f, 1.0f, d); }
    // Falls off from the very centre: 0.25 at half the radius.
    float glowFlake (float d)   { const float g = 1.0f - d; return g * g; }
    // A disc with a brighter ring: 0.55 in the middle, rising to 1 at 0.9 of the radius, then
    // dropping quickly to 0.
    float bokehDisc (float d)   { return (0.55f + 0.45f * smoothStep (0.6f, 0.9f, d)) * (1.0f - smoothStep (0.9f, 1.0f, d)); }

    /** Scattered flakes: radius from small to large with a bias to the small, brighter when larger (nearer). */
    template <typename Profile>
    void scatter (FloatPlane& plane, std::uint32_t seed, int count, float smallest, float largest, float bias,
                  float faintest, float brightest, Profile&& profile)
    {
        for (int i = 0; i < count; ++i)
        {
            // Each property passes its own last number to hashUnit (1 and 2 position, 3 size, 4
            // strength), so they do not repeat one another. Changing a number or the seed
            // rearranges the flakes.
            const auto k = (std::uint32_t) i;
            // A bias above 1 favours small flakes. With bias 2 a hash of 0.5 becomes 0.25, so
            // radii from 3 to 11 give 5.
            const float size = std::pow (hashUnit (seed, k, 3), bias);
            const float radius = smallest + (largest - smallest) * size;
            // Half of the brightness follows size and half is random, so a small flake can still
            // outshine a larger one.
            const float strength = faintest + (brightest - faintest) * (0.5f * size + 0.5f * hashUnit (seed, k, 4));
            stamp (plane, hashUnit (seed, k, 1) * (float) plane.width, hashUnit (seed, k, 2) * (float) plane.height,
                   radius, strength, profile);
        }
    }

    /** Lays a coverage image drawn with JUCE over the plane. */
    void layOver (FloatPlane& plane, const juce::Image& cover)
    {
        const juce::Image::BitmapData bitmap (cover, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < plane.height; ++y)
        {
            // Indexed directly by x, so the cover must be single-channel with one byte per pixel,
            // and at least as large as the plane.
            const auto* line = bitmap.getLinePointer (y);

            for (int x = 0; x < plane.width; ++x)
            {
                auto& c = plane.at (x, y);
                c = 1.0f - (1.0f - c) * (1.0f - (float) line[x] / 255.0f);
            }
        }
    }

    GeneratedPicture toMask (const FloatPlane& plane)
    {
        GeneratedPicture picture (plane.width, plane.height);

        for (size_t i = 0; i < plane.values.size(); ++i)
        {
            // Rounds to the nearest level, so 0.5 becomes 128, and clamps before the cast, which
            // would otherwise wrap.
            const auto level = (std::uint8_t) juce::jlimit (0, 255, (int) std::lround (plane.values[i] * 255.0f));
            picture.rgba[i * 4] = picture.rgba[i * 4 + 1] = picture.rgba[i * 4 + 2] = picture.rgba[i * 4 + 3] = level;
        }

        return picture;
    }

    juce::Path crystal (float radius, std::uint32_t seed, std::uint32_t k)
    {
        juce::Path arm;
        arm.startNewSubPath (0.0f, 0.0f);
        arm.lineTo (0.0f, -radius);
        // The factor stays below 3, so a hash from 0 to 1 gives one, two or three pairs of side
        // branches.
        const int branches = 1 + (int) (hashUnit (seed, k, 7) * 2.99f);

        for (int b = 0; b < branches; ++b)
        {
            // Spreads the branches along the arm: a single pair sits at 0.6 of the radius, three
            // pairs at 0.475, 0.6 and 0.725.
            const float t = 0.35f + 0.5f * (float) (b + 1) / (float) (branches + 1);
            // Branches shorten towards the tip: at 0.6 the length is 0.27 of the radius.
            const float length = radius * (0.42f - 0.25f * t);
            arm.startNewSubPath (0.0f, -radius * t);
            arm.lineTo (length, -radius * t - length * 0.9f);
            arm.startNewSubPath (0.0f, -radius * t);
            arm.lineTo (-length, -radius * t - length * 0.9f);
        }

        // The minimum width keeps small crystals from thinning away. The flake is centred on the
        // origin so the caller can turn and place it.
        return sixFold (stroked (arm, juce::jmax (1.4f, radius * 0.09f)), {});
    }
}

GeneratedPicture drawGentleFlurry (int width, int height)
{
    FloatPlane plane (width, height);
    // After the seed come the count, smallest and largest radius, bias, and faintest and brightest
    // strength.
    scatter (plane, seedOf ("gentle flurry"), 260, 3.0f, 11.0f, 2.0f, 0.45f, 0.95f, softFlake);
    return toMask (plane);
}

GeneratedPicture drawLargeSoftFlakes (int width, int height)
{
    FloatPlane plane (width, height);
    const auto seed = seedOf ("large soft flakes");
    scatter (plane, seed, 90, 16.0f, 46.0f, 1.3f, 0.4f, 0.9f, glowFlake);
    // A seed of its own matters here: with the first one, flake k would land on the centre of
    // large flake k.
    scatter (plane, seed + 1, 240, 4.0f, 12.0f, 1.5f, 0.4f, 0.9f, softFlake);
    return toMask (plane);
}

GeneratedPicture drawDenseSnowfall (int width, int height)
{
    FloatPlane plane (width, height);
    const auto seed = seedOf ("dense snowfall");
    scatter (plane, seed, 2200, 2.0f, 7.0f, 2.2f, 0.35f, 0.95f, softFlake);
    scatter (plane, seed + 1, 260, 8.0f, 18.0f, 1.5f, 0.5f, 1.0f, roundFlake);
    return toMask (plane);
}

GeneratedPicture drawSparkleDust (int width, int height)
{
    FloatPlane plane (width, height);
    const auto seed = seedOf ("sparkle dust");
    scatter (plane, seed, 6000, 1.0f, 2.6f, 2.0f, 0.3f, 1.0f, roundFlake);

    // Glints: a bright point with four thin rays.
    juce::Image glints (juce::Image::SingleChannel, width, height, true, juce::SoftwareImageType());
    {
        // The scope finishes the drawing before layOver reads the pixels.
        juce::Graphics g (glints);

        for (std::uint32_t k = 0; k < 70; ++k)
        {
            const juce::Point<float> at (hashUnit (seed + 1, k, 1) * (float) width, hashUnit (seed + 1, k, 2) * (float) height);
            const float length = 12.0f + 30.0f * hashUnit (seed + 1, k, 3);
            // Rays are 12 to 42 pixels long. The inner radius is a tenth of that, which makes them
            // thin, and the turn stays within 0.4 radians of upright.
            auto star = makeStar (at, 4, length, 0.1f, hashUnit (seed + 1, k, 4) * 0.4f);
            g.setColour (juce::Colours::white.withAlpha (0.6f + 0.4f * hashUnit (seed + 1, k, 5)));
            g.fillPath (star);
        }
    }

    layOver (plane, glints);
    scatter (plane, seed + 2, 70, 2.0f, 5.0f, 1.0f, 0.8f, 1.0f, glowFlake);
    return toMask (plane);
}

GeneratedPicture drawSnowBokeh (int width, int height)
{
    FloatPlane plane (width, height);
    const auto seed = seedOf ("snow bokeh");
    // Kept faint because large discs overlap often: two rims at 0.42 already combine to about
    // 0.66.
    scatter (plane, seed, 80, 22.0f, 90.0f, 1.0f, 0.14f, 0.42f, bokehDisc);
    scatter (plane, seed + 1, 180, 3.0f, 9.0f, 1.5f, 0.5f, 0.95f, softFlake);
    return toMask (plane);
}

GeneratedPicture drawCrystalFlakes (int width, int height)
{
    FloatPlane plane (width, height);
    const auto seed = seedOf ("crystal flakes");
    juce::Image crystals (juce::Image::SingleChannel, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (crystals);

        for (std::uint32_t k = 0; k < 80; ++k)
        {
            const juce::Point<float> at (hashUnit (seed, k, 1) * (float) width, hashUnit (seed, k, 2) * (float) height);
            // The exponent favours small crystals: a hash of 0.25 becomes 0.125, a radius of
            // 16.25.
            const float radius = 12.0f + 34.0f * std::pow (hashUnit (seed, k, 3), 1.5f);
            auto flake = crystal (radius, seed, k);
            // Turned while still centred on the origin, then moved. A turn of up to 1 radian
            // nearly covers the 60 degrees after which a six-fold flake repeats.
            flake.applyTransform (juce::AffineTransform::rotation (hashUnit (seed, k, 4)).translated (at));
            g.setColour (juce::Colours::white.withAlpha (0.6f + 0.4f * hashUnit (seed, k, 5)));
            g.fillPath (flake);
        }
    }

    layOver (plane, crystals);
    scatter (plane, seed + 1, 320, 2.0f, 6.0f, 2.0f, 0.4f, 0.9f, softFlake);
    return toMask (plane);
}
