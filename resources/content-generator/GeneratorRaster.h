#pragma once

#include "resources/content-generator/ContentTable.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

// Pixel helpers shared by the drawing families of the content generator. Build tool; every function works
// only on what it is given, so worker threads call them at the same time.

/** A deterministic number in [0, 1) from integers (a small avalanche hash, the same on every machine). */
float hashUnit (std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0) noexcept;

/** A seed from an item's name, so each item draws its own random numbers. */
std::uint32_t seedOf (const char* name) noexcept;

//==============================================================================
/** One float per pixel. */
struct FloatPlane
{
    int width = 0, height = 0;
    std::vector<float> values;

    FloatPlane() = default;
    FloatPlane (int w, int h, float fill = 0.0f) : width (w), height (h), values ((size_t) w * (size_t) h, fill) {}

    float& at (int x, int y) noexcept               { return values[(size_t) y * (size_t) width + (size_t) x]; }
    float at (int x, int y) const noexcept          { return values[(size_t) y * (size_t) width + (size_t) x]; }

    /** The value at (x, y) with coordinates wrapped around the edges. */
    float wrapped (int x, int y) const noexcept;
};

/** Box blur of the given radius, repeated passes times (three passes come close to a Gaussian). Pixels
    beyond the edges are the opposite edge's when wrap is set (seamless tiles), else 0.
*/
void boxBlur (FloatPlane& plane, int radius, int passes, bool wrap);

//==============================================================================
/** Value noise on a lattice that repeats every period cells: sampled at u, v in [0, 1) times the period it
    tiles without a seam. Smooth (quintic) between lattice points; result in [0, 1].
*/
float periodicNoise (float u, float v, int period, std::uint32_t seed) noexcept;

/** Sum of octaves of periodicNoise from basePeriod, each twice the period at gain times the weight of the
    one before; normalised to [0, 1]. Seamless over u, v in [0, 1).
*/
float periodicFractalNoise (float u, float v, int basePeriod, int octaves, float gain, std::uint32_t seed) noexcept;

/** A plane of periodicFractalNoise over the whole picture. Rows run on the calling thread. */
FloatPlane makeNoisePlane (int width, int height, int basePeriod, int octaves, float gain, std::uint32_t seed);

//==============================================================================
/** Colour pixels as three floats (red, green, blue in 0 to 1). */
struct ColourField
{
    int width = 0, height = 0;
    std::vector<float> rgb;

    ColourField() = default;
    ColourField (int w, int h, juce::Colour fill);

    float* pixel (int x, int y) noexcept             { return rgb.data() + ((size_t) y * (size_t) width + (size_t) x) * 3; }
    const float* pixel (int x, int y) const noexcept { return rgb.data() + ((size_t) y * (size_t) width + (size_t) x) * 3; }

    /** Mixes colour in at each pixel by amount * mask (mask in 0 to 1). */
    void blendThrough (const FloatPlane& mask, juce::Colour colour, float amount);

    /** Multiplies each pixel by 1 + amount * (plane - 0.5). */
    void modulate (const FloatPlane& plane, float amount);
};

ColourField colourFieldFromImage (const juce::Image& image);

/** Opaque picture from the field, rounded and clamped. */
GeneratedPicture toPicture (const ColourField& field);

/** The image's straight pixels (JUCE keeps them premultiplied). */
GeneratedPicture pictureFromImage (const juce::Image& image);

/** Gives every pixel whose alpha is below 255 the colour of the nearest opaque pixel (by a chamfer distance),
    so that a lossy store of the colour puts no dark fringe around the shape. Alpha is left as it is.
*/
void bleedColours (GeneratedPicture& picture);

//==============================================================================
/** Calls draw with every offset (multiples of the tile size) at which a mark of these bounds shows in the
    tile, so marks crossing an edge wrap around.
*/
template <typename Draw>
void forEachWrapOffset (juce::Rectangle<float> bounds, int tileWidth, int tileHeight, Draw&& draw)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const auto moved = bounds.translated ((float) (dx * tileWidth), (float) (dy * tileHeight));

            if (moved.intersects (juce::Rectangle<float> (0.0f, 0.0f, (float) tileWidth, (float) tileHeight)))
                draw (juce::Point<float> ((float) (dx * tileWidth), (float) (dy * tileHeight)));
        }
}

/** Adds a soft round dab (a Gaussian of the given radius, peak strength) into the plane, wrapped. */
void addDab (FloatPlane& plane, float x, float y, float radius, float strength, bool wrap);

/** Coverage (0 to 1) of a path filled into a plane of the given size. */
FloatPlane coverageOfPath (const juce::Path& path, int width, int height);
