// Hue, saturation and lightness by six colour ranges, and the luminance tint of a picture.
//
// Thread: any. A call works only on the buffers it is given and keeps no state between calls; a large
// picture is cut into bands of rows that run on helper threads, all joined before the call returns, each
// band computing its bytes exactly as one thread would.
#pragma once

#include "core/canvas/SxGeometry.h"
#include "core/image/SxImageRgbaBytes.h"

#include <cstdint>

//==============================================================================
/** The settings of applyHueSaturation. A zero-filled record ({}) is neutral. Hue shifts are in degrees,
    lightness and saturation changes in -100..100, the overlap between neighbouring ranges in 0..100. The
    ranges are, in order, red, yellow, green, cyan, blue and magenta.
*/
struct HueSaturationSettings
{
    enum { hueTable = 0, lightnessTable = 1, saturationTable = 2 };

    double masterHue = 0.0;
    double rangeHue[6] = {};
    double masterLightness = 0.0;
    double rangeLightness[6] = {};
    double masterSaturation = 0.0;
    double rangeSaturation[6] = {};
    double overlap = 0.0;

    /** Per range, the new hue, lightness and saturation of each value 0..255 (filled by
        buildHueSaturationTables).
    */
    int transferTables[3][6][256] = {};
};

/** Fills settings.transferTables from the shifts and changes. */
void buildHueSaturationTables (HueSaturationSettings& settings);

/** Builds the tables (into a copy; the caller's record is left as it is), then moves every pixel of the
    common area through HSL on 0..255: its range (blended with the neighbouring range near a threshold when
    there is an overlap) gives its new hue, lightness and saturation. Alpha is copied. source and destination
    may be the same buffer.
*/
void applyHueSaturation (const HueSaturationSettings& settings, const SxImageRgbaBytes& source,
                         SxImageRgbaBytes& destination);

/** applyHueSaturation with only the master saturation, amount x 100: -1 makes the picture grey, 0 leaves it
    as the HSL round trip gives it back. Note the order: source first, then destination (the card passes one
    buffer twice).
*/
void adjustSaturation (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float amount);

/** Tints red, green and blue by their luminance (R + G + B) / 765: black stays black, middle grey goes to
    the tone colour and white stays white, mixed into the pixel by amount (0..1). Only the rect, clipped into
    the image with clipRectToBounds, is changed; null (or an unset rect) means the whole image. Alpha stays.
*/
void applyToneColor (SxImageRgbaBytes& image, SxPixel toneColour, const SxRect* rect, float amount);

//==============================================================================
/** The colour steps written straight from their formulas, one pixel at a time, on one thread: the
    reference the fast versions are tested against byte for byte. The program itself does not call the
    whole-picture versions.
*/
namespace SxPlainColor
{
    void applyHueSaturation (const HueSaturationSettings& settings, const SxImageRgbaBytes& source,
                             SxImageRgbaBytes& destination);
    void adjustSaturation (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float amount);
    void applyToneColor (SxImageRgbaBytes& image, SxPixel toneColour, const SxRect* rect, float amount);

    //==============================================================================
    // The per-pixel steps, shared by the plain and the fast versions.

    /** The tint level t of one channel: from the pixel's R + G + B (0..765) and the tone colour's channel. */
    int toneLevel (int rgbSum, int toneChannel) noexcept;

    /** The channel after the tint: clamp (trunc (t x amount + channel x (1 - amount)), 0, 255). */
    int toneMix (int level, int channel, float amount) noexcept;

    /** HSL on 0..255 of one colour, each rounded half up. */
    struct Hsl
    {
        int hue = 0, saturation = 0, lightness = 0;
    };

    Hsl rgbToHsl (int red, int green, int blue) noexcept;

    /** Red, green and blue bytes of hue, saturation and lightness on 0..255. */
    void hslToRgb (int hue, int saturation, int lightness, std::uint8_t* rgb) noexcept;

    /** The overlap as applyHueSaturation uses it: overlap / 100 x 21, in float. */
    float getRangeOverlap (const HueSaturationSettings& settings) noexcept;

    /** The range a hue belongs to, and whether (and with what weight of the next range) it blends. */
    struct RangeChoice
    {
        int range = 0, next = 0;
        bool blend = false;
        float weight = 0.0f;
    };

    RangeChoice chooseRange (int hue, float rangeOverlap) noexcept;

    /** The new hue, saturation and lightness of one colour through the filled tables of its range. */
    Hsl transferHsl (const HueSaturationSettings& settings, const RangeChoice& choice, Hsl hsl) noexcept;

    /** One pixel (alpha, red, green, blue) through the filled tables; in and out may be the same pixel. */
    void hueSaturationPixel (const HueSaturationSettings& settings, float rangeOverlap, const std::uint8_t* in,
                             std::uint8_t* out) noexcept;
}
