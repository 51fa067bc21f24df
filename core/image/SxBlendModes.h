// Blend modes: their numbers and names, the per-channel mode functions, the straight-alpha over step and the
// kernels that lay a layer picture over a base picture.
//
// Thread: any. Every kernel runs on the calling thread and touches only the buffers passed to it.
#pragma once

#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxPixelMath.h"

#include <cstdint>

//==============================================================================
/** The twelve blend modes, by the number a layer keeps and saves as "compositeMode". */
enum class SxBlendMode : int
{
    normal      = 0,
    darken      = 1,
    multiply    = 2,
    colorBurn   = 3,
    lighten     = 4,
    screen      = 5,
    colorDodge  = 6,
    overlay     = 7,
    softLight   = 8,
    hardLight   = 9,
    vividLight  = 10,
    linearLight = 11
};

constexpr int sxNumBlendModes = 12;

/** The user-visible names, indexed by mode number: "Normal", "Darken", ... "Linear Light". */
extern const char* const sxBlendModeNames[sxNumBlendModes];

/** The name of a mode, or an empty string for a number outside 0..11. */
juce::String getBlendModeName (int mode);

/** A list control shows the modes in number order with item ids 1 to 12. */
constexpr int getBlendModeListId (int mode) noexcept     { return mode + 1; }
constexpr int getBlendModeFromListId (int id) noexcept   { return id - 1; }

//==============================================================================
/** The per-channel mode functions k(s, b) of the mixed family: s is a colour channel of the layer, b the same
    channel of the base, both 0..255; each returns 0..255. They are the plain formulas: the kernels run from
    tables built from them.
*/
namespace SxBlendFunction
{
    inline int darken (int s, int b) noexcept      { return b < s ? b : s; }

    /** A shift, not a division by 255: white over white gives 254. */
    inline int multiply (int s, int b) noexcept    { return (s * b) >> 8; }

    int colorBurn (int s, int b) noexcept;
    int screen (int s, int b) noexcept;

    inline int colorDodge (int s, int b) noexcept
    {
        const int v = (b * 256) / (256 - s);
        return v < 255 ? v : 255;
    }

    inline int overlay (int s, int b) noexcept
    {
        if (b >= 128)
        {
            const int v = 255 - (2 * (255 - b) * (255 - s)) / 255;
            return v > 0 ? v : 0;
        }

        const int v = (2 * b * s) / 255;
        return v < 255 ? v : 255;
    }

    inline int softLight (int s, int b) noexcept
    {
        const int p = div255 (s * b);
        const int q = div255 ((255 - b) * p);
        const int u = div255 (b * (255 - div255 ((255 - s) * (255 - b))));
        return (q + u) & 0xff;
    }

    inline int hardLight (int s, int b) noexcept
    {
        if (s >= 128)
        {
            const int v = 255 - (2 * (255 - s) * (255 - b)) / 255;
            return v > 0 ? v : 0;
        }

        const int v = (2 * s * b) / 255;
        return v < 255 ? v : 255;
    }

    /** A burn with 2s below the middle, a dodge with 2(s - 128) above it; s = 128 gives b. */
    inline int vividLight (int s, int b) noexcept
    {
        if (s < 128)
        {
            if (s == 0)
                return 0;

            const int v = 255 - ((255 - b) * 255) / (2 * s);
            return v > 0 ? v : 0;
        }

        const int v = (b * 255) / (511 - 2 * s);
        return v < 255 ? v : 255;
    }

    /** Linear Light's dodge and burn halves are scaled by the layer alpha, which the over step then applies
        once more.
    */
    int linearLight (int s, int b, int layerAlpha) noexcept;

    /** The two halves of linearLight before the alpha scaling: dodge = min (255, b * 256 / (256 - s)) and
        burn = clamp (b - (255 - b) * (255 - s) / 255), each evaluated as linearLight does.
    */
    int linearLightDodge (int s, int b) noexcept;
    int linearLightBurn (int s, int b) noexcept;
}

//==============================================================================
/** The straight-alpha over of one pixel: colour (red, green, blue) with alpha layerAlpha laid over the base
    pixel (4 bytes alpha, red, green, blue), written to output (which may be base).
    Alpha 0 leaves the base; alpha 255 stores the colour opaque; otherwise r = div255 (ab * (255 - as)),
    alpha as + r, and each channel trunc (float (c * as + b * r) * float (1.0 / (as + r))).
*/
inline void sourceOverPixel (std::uint8_t* output, const std::uint8_t* base,
                             int layerAlpha, int red, int green, int blue) noexcept
{
    if (layerAlpha == 0)
    {
        if (output != base)
            for (int i = 0; i < 4; ++i)
                output[i] = base[i];
        return;
    }

    if (layerAlpha == 255)
    {
        output[0] = 255;
        output[1] = (std::uint8_t) red;
        output[2] = (std::uint8_t) green;
        output[3] = (std::uint8_t) blue;
        return;
    }

    const int r = div255 (base[0] * (255 - layerAlpha));
    const int n = layerAlpha + r;
    const float t = (float) (1.0 / (double) n);
    const int b1 = base[1], b2 = base[2], b3 = base[3];
    output[0] = (std::uint8_t) n;
    output[1] = (std::uint8_t) (int) ((float) (red * layerAlpha + b1 * r) * t);
    output[2] = (std::uint8_t) (int) ((float) (green * layerAlpha + b2 * r) * t);
    output[3] = (std::uint8_t) (int) ((float) (blue * layerAlpha + b3 * r) * t);
}

//==============================================================================
// The kernels of modes 1 to 11. Each reads the base and the layer pixel at (x, y), computes one pixel and
// writes it to the output at (x, y); output and base may be the same buffer. A layer image smaller than the
// base reads as transparent outside itself. The region (inclusive right and bottom; null means the whole
// base) is clipped to the output and the base, so nothing outside them is read or written.
// Layer opacity does not enter: only the alpha bytes of the two pictures do.

void blendDarken (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                  const SxRect* region = nullptr) noexcept;

void blendMultiply (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                    const SxRect* region = nullptr) noexcept;

/** factor is passed as 1.0 and not used. */
void blendColorBurn (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                     float factor, const SxRect* region = nullptr) noexcept;

/** Lerp family: each byte = clamp (trunc (o * (1 - a) + n * a)) with a = layer alpha / 255, o the output
    pixel before the call and n = (o's alpha, max (b, trunc (s * factor)) per channel); the output keeps its
    alpha. factor is 1.0 from the composite step.
*/
void blendLighten (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                   float factor, const SxRect* region = nullptr) noexcept;

void blendScreen (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                  const SxRect* region = nullptr) noexcept;

void blendColorDodge (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                      const SxRect* region = nullptr) noexcept;

/** A layer image of another size than the base is sampled at (trunc (x * lw / bw), trunc (y * lh / bh)). */
void blendOverlay (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                   const SxRect* region = nullptr) noexcept;

void blendSoftLight (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                     const SxRect* region = nullptr) noexcept;

/** factor is passed as 1.0 and not used. */
void blendHardLight (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                     float factor, const SxRect* region = nullptr) noexcept;

void blendVividLight (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                      const SxRect* region = nullptr) noexcept;

void blendLinearLight (SxImageRgbaBytes& output, const SxImageRgbaBytes& base, const SxImageRgbaBytes& layer,
                       const SxRect* region = nullptr) noexcept;
