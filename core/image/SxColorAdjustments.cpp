#include "core/image/SxColorAdjustments.h"

#include "core/image/SxParallelRows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

// The fast versions compute every byte with the plain per-pixel steps below: the tint through per-call
// tables filled with those steps (the level depends only on R + G + B and the tone channel, the mix only on
// the level and the channel), the hue and saturation adjustment pixel by pixel; both over bands of rows on
// helper threads.

namespace
{
    constexpr int bytesPerPixel = 4;

    /** trunc (v) clamped to 0..255, in float; NaN gives 0. */
    inline int clampedTrunc (float v) noexcept
    {
        if (v >= 255.0f)
            return 255;
        return v > 0.0f ? (int) v : 0;
    }

    /** trunc (v) of a double into int, saturated at +-2^30 (NaN gives 0), for settings that came in as
        any double.
    */
    inline int truncSetting (double v) noexcept
    {
        constexpr double limit = 1073741824.0;
        if (v != v)
            return 0;
        return v >= limit ? (1 << 30) : (v <= -limit ? -(1 << 30) : (int) v);
    }

    const int rangeThresholds[7] = { 21, 64, 106, 149, 192, 234, 255 };

    /** A copy of the settings with the tables filled, for the call's own use. */
    HueSaturationSettings withTables (const HueSaturationSettings& settings)
    {
        HueSaturationSettings filled = settings;
        buildHueSaturationTables (filled);
        return filled;
    }

    /** The pixels of the rect, clipped into the image: x from trunc (left) to trunc (right), y likewise. */
    struct RectSpan
    {
        int left = 0, top = 0, right = -1, bottom = -1;
    };

    RectSpan toneSpanFor (const SxImageRgbaBytes& image, const SxRect* rect)
    {
        SxRect r = rect != nullptr ? *rect : SxRect {};
        clipRectToBounds (r, { 0.0f, 0.0f, (float) (image.width - 1), (float) (image.height - 1) });
        return { (int) r.left, (int) r.top, (int) r.right, (int) r.bottom };
    }

    bool hasPixels (const SxImageRgbaBytes& image) noexcept
    {
        return image.pixels != nullptr && image.width > 0 && image.height > 0;
    }

    /** Tables of one applyToneColor call. */
    struct ToneTables
    {
        std::uint8_t level[3][766];        // red, green, blue level by R + G + B
        std::vector<std::uint8_t> mix;     // mix[level * 256 + channel]
    };

    /** From this many pixels the 64 KB mix table pays for itself; below, the steps run per pixel. */
    constexpr long long toneTablePixels = 16384;
}

//==============================================================================
// Per-pixel steps.

int SxPlainColor::toneLevel (int rgbSum, int toneChannel) noexcept
{
    const float l = (float) rgbSum / 765.0f;
    const float tone = (float) toneChannel;
    const float t = l <= 0.5f ? 2.0f * l * tone
                              : (2.0f * l - 1.0f) * 255.0f + (2.0f - 2.0f * l) * tone;
    return clampedTrunc (t);
}

int SxPlainColor::toneMix (int level, int channel, float amount) noexcept
{
    return clampedTrunc ((float) level * amount + (float) channel * (1.0f - amount));
}

SxPlainColor::Hsl SxPlainColor::rgbToHsl (int red, int green, int blue) noexcept
{
    const int mx = std::max ({ red, green, blue });
    const int mn = std::min ({ red, green, blue });
    const double l = (mx + mn) * 0.5;
    double hue = 0.0, saturation = 0.0;

    if (mx != mn)
    {
        const int d = mx - mn;
        saturation = (double) (d * 255) / (double) (l < 128 ? mx + mn : 511 - (mx + mn));

        const double sector = mx == red   ? (double) (green - blue) / d
                            : mx == green ? (double) (blue - red) / d + 2
                                          : (double) (red - green) / d + 4;
        hue = 42.5 * sector;
        if (hue < 0)
            hue += 255;
        else if (hue > 255)
            hue -= 255;
    }

    return { (int) (hue + 0.5), (int) (saturation + 0.5), (int) (l + 0.5) };
}

void SxPlainColor::hslToRgb (int hue, int saturation, int lightness, std::uint8_t* rgb) noexcept
{
    if (saturation == 0)
    {
        rgb[0] = rgb[1] = rgb[2] = (std::uint8_t) lightness;
        return;
    }

    const double m2 = lightness > 127 ? ((double) (saturation + lightness) - (double) (saturation * lightness) / 255.0) / 255.0
                                      : (double) ((saturation + 255) * lightness) / 65025.0;
    const double m1 = lightness / 127.5 - m2;

    auto channel = [m1, m2] (int h)
    {
        if (h > 255)
            h -= 255;
        else if (h < 0)
            h += 255;

        double value;
        if (h < 42.5)
            value = m1 + (m2 - m1) * h / 42.5;
        else if (h < 127.5)
            value = m2;
        else if (h < 170)
            value = m1 + (m2 - m1) * (170 - h) / 42.5;
        else
            value = m1;

        return (std::uint8_t) (int) ((float) value * 255.0f + 0.5f);
    };

    rgb[0] = channel (hue + 85);
    rgb[1] = channel (hue);
    rgb[2] = channel (hue - 85);
}

float SxPlainColor::getRangeOverlap (const HueSaturationSettings& settings) noexcept
{
    return (float) (settings.overlap / 100 * 21);
}

void SxPlainColor::hueSaturationPixel (const HueSaturationSettings& settings, float ov, const std::uint8_t* in,
                                       std::uint8_t* out) noexcept
{
    const Hsl hsl = rgbToHsl (in[1], in[2], in[3]);
    const auto& hues = settings.transferTables[HueSaturationSettings::hueTable];
    const auto& lights = settings.transferTables[HueSaturationSettings::lightnessTable];
    const auto& sats = settings.transferTables[HueSaturationSettings::saturationTable];

    int k = 0;
    while (k < 7 && ! ((float) rangeThresholds[k] + ov > (float) hsl.hue))
        ++k;

    int hue, lightness, saturation;

    if (k < 6 && ov > 1 && (float) hsl.hue > (float) rangeThresholds[k] - ov)
    {
        const int next = k + 1 == 6 ? 0 : k + 1;
        const float w = (float) (hsl.hue - rangeThresholds[k]) + ov;
        const float weight = w / (2 * ov);
        const int p = hues[k][hsl.hue], s = hues[next][hsl.hue];

        if (std::abs (p - s) <= 127)
            hue = (int) ((float) p * (1 - weight) + (float) s * weight);
        else
            hue = (int) ((float) p * (1 - weight) + (float) (s + 255) * weight) % 255;

        lightness = (int) ((float) lights[k][hsl.lightness] * (1 - weight) + (float) lights[next][hsl.lightness] * weight);
        saturation = (int) ((float) sats[k][hsl.saturation] * (1 - weight) + (float) sats[next][hsl.saturation] * weight);
    }
    else
    {
        const int range = k < 6 ? k : 0;
        hue = hues[range][hsl.hue];
        lightness = lights[range][hsl.lightness];
        saturation = sats[range][hsl.saturation];
    }

    const std::uint8_t alpha = in[0];
    hslToRgb (hue, saturation, lightness, out + 1);
    out[0] = alpha;
}

//==============================================================================
void buildHueSaturationTables (HueSaturationSettings& settings)
{
    auto& hues = settings.transferTables[HueSaturationSettings::hueTable];
    auto& lights = settings.transferTables[HueSaturationSettings::lightnessTable];
    auto& sats = settings.transferTables[HueSaturationSettings::saturationTable];

    for (int i = 0; i < 6; ++i)
    {
        // The shift is held within +-2^20 so that the sums of the HSL conversion stay inside int (it
        // changes nothing below a million degrees).
        const int h = std::clamp (truncSetting ((settings.masterHue + settings.rangeHue[i]) * 255 / 360), -(1 << 20), 1 << 20);
        const int l = std::clamp (truncSetting ((settings.masterLightness + settings.rangeLightness[i]) * 127 / 100), -255, 255);
        const int s = std::clamp (truncSetting ((settings.masterSaturation + settings.rangeSaturation[i]) * 255 / 100), -255, 255);

        for (int j = 0; j < 256; ++j)
        {
            // A shift beyond a full turn leaves values outside 0..255, as the one wrap gives them; they only
            // feed the HSL conversion, never an index.
            const int shifted = j + h;
            hues[i][j] = shifted < 0 ? shifted + 255 : (shifted > 255 ? shifted - 255 : shifted);

            lights[i][j] = l < 0 ? ((j * (255 + l)) / 255) & 0xff
                                 : (((255 - j) * l) / 255 + j) & 0xff;

            sats[i][j] = j * (255 + s) > 65279 ? 255 : j * (255 + s) / 255;
        }
    }
}

//==============================================================================
void applyHueSaturation (const HueSaturationSettings& settings, const SxImageRgbaBytes& source,
                         SxImageRgbaBytes& destination)
{
    const int w = std::min (source.width, destination.width), h = std::min (source.height, destination.height);
    if (! hasPixels (source) || ! hasPixels (destination) || w <= 0 || h <= 0)
        return;

    const HueSaturationSettings filled = withTables (settings);
    const float ov = SxPlainColor::getRangeOverlap (filled);

    forEachRowBand (0, h, w, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            const std::uint8_t* in = source.pixels + (size_t) y * (size_t) source.width * bytesPerPixel;
            std::uint8_t* out = destination.pixels + (size_t) y * (size_t) destination.width * bytesPerPixel;

            for (int x = 0; x < w; ++x)
                SxPlainColor::hueSaturationPixel (filled, ov, in + x * bytesPerPixel, out + x * bytesPerPixel);
        }
    });
}

void SxPlainColor::applyHueSaturation (const HueSaturationSettings& settings, const SxImageRgbaBytes& source,
                                       SxImageRgbaBytes& destination)
{
    const int w = std::min (source.width, destination.width), h = std::min (source.height, destination.height);
    if (! hasPixels (source) || ! hasPixels (destination))
        return;

    const HueSaturationSettings filled = withTables (settings);
    const float ov = getRangeOverlap (filled);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            hueSaturationPixel (filled, ov,
                                source.pixels + ((size_t) y * (size_t) source.width + (size_t) x) * bytesPerPixel,
                                destination.pixels + ((size_t) y * (size_t) destination.width + (size_t) x) * bytesPerPixel);
}

void adjustSaturation (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float amount)
{
    HueSaturationSettings settings;
    settings.masterSaturation = amount * 100.0f;
    applyHueSaturation (settings, source, destination);
}

void SxPlainColor::adjustSaturation (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float amount)
{
    HueSaturationSettings settings;
    settings.masterSaturation = amount * 100.0f;
    SxPlainColor::applyHueSaturation (settings, source, destination);
}

//==============================================================================
void applyToneColor (SxImageRgbaBytes& image, SxPixel toneColour, const SxRect* rect, float amount)
{
    if (! hasPixels (image))
        return;

    const RectSpan span = toneSpanFor (image, rect);
    if (span.right < span.left || span.bottom < span.top)
        return;

    const int tone[3] = { getSxPixelRed (toneColour), getSxPixelGreen (toneColour), getSxPixelBlue (toneColour) };
    const long long pixels = (long long) (span.right - span.left + 1) * (span.bottom - span.top + 1);

    if (pixels < toneTablePixels)
    {
        for (int y = span.top; y <= span.bottom; ++y)
        {
            std::uint8_t* p = image.getLinePointer (y) + (size_t) span.left * bytesPerPixel;
            for (int x = span.left; x <= span.right; ++x, p += bytesPerPixel)
            {
                const int sum = p[1] + p[2] + p[3];
                for (int c = 0; c < 3; ++c)
                    p[1 + c] = (std::uint8_t) SxPlainColor::toneMix (SxPlainColor::toneLevel (sum, tone[c]), p[1 + c], amount);
            }
        }
        return;
    }

    ToneTables tables;
    for (int c = 0; c < 3; ++c)
        for (int sum = 0; sum <= 765; ++sum)
            tables.level[c][sum] = (std::uint8_t) SxPlainColor::toneLevel (sum, tone[c]);

    tables.mix.resize (256 * 256);
    for (int level = 0; level < 256; ++level)
        for (int channel = 0; channel < 256; ++channel)
            tables.mix[(size_t) (level * 256 + channel)] = (std::uint8_t) SxPlainColor::toneMix (level, channel, amount);

    const std::uint8_t* mix = tables.mix.data();

    forEachRowBand (span.top, span.bottom + 1, span.right - span.left + 1, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            std::uint8_t* p = image.getLinePointer (y) + (size_t) span.left * bytesPerPixel;
            for (int x = span.left; x <= span.right; ++x, p += bytesPerPixel)
            {
                const int sum = p[1] + p[2] + p[3];
                p[1] = mix[tables.level[0][sum] * 256 + p[1]];
                p[2] = mix[tables.level[1][sum] * 256 + p[2]];
                p[3] = mix[tables.level[2][sum] * 256 + p[3]];
            }
        }
    });
}

void SxPlainColor::applyToneColor (SxImageRgbaBytes& image, SxPixel toneColour, const SxRect* rect, float amount)
{
    if (! hasPixels (image))
        return;

    const RectSpan span = toneSpanFor (image, rect);
    const int tone[3] = { getSxPixelRed (toneColour), getSxPixelGreen (toneColour), getSxPixelBlue (toneColour) };

    for (int y = span.top; y <= span.bottom; ++y)
    {
        for (int x = span.left; x <= span.right; ++x)
        {
            std::uint8_t* p = image.pixels + ((size_t) y * (size_t) image.width + (size_t) x) * bytesPerPixel;
            const int sum = p[1] + p[2] + p[3];
            for (int c = 0; c < 3; ++c)
                p[1 + c] = (std::uint8_t) toneMix (toneLevel (sum, tone[c]), p[1 + c], amount);
        }
    }
}
