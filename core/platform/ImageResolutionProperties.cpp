/*
 * Reads resolution and other properties off a JUCE image and turns dots per inch into the whole
 * numbers that JPEG and PNG store. Both conversions treat the two axes as a pair, so one unusable
 * value discards the other too.
 */
#include "core/platform/ImageResolutionProperties.h"

#include <cmath>

namespace ImageResolutionProperties
{
    juce::var getProperty (const juce::Image& image, const juce::String& key, const juce::var& fallback)
    {
        const auto* properties = image.isValid() ? image.getProperties() : nullptr;
        if (properties == nullptr)
            return fallback;

        // The fallback stands in for an absent property only; one stored as a void var comes back
        // void.
        const auto* value = properties->getVarPointer (juce::Identifier (key));
        return value != nullptr ? *value : fallback;
    }

    void getJpegDensity (double dpiX, double dpiY, int& densityX, int& densityY) noexcept
    {
        const auto inRange = [] (double v) { return v >= 1.0 && v <= 65535.0; };  // false for NaN too
        const double x = std::round (dpiX);
        const double y = std::round (dpiY);

        // With 300 by 0.4 the second rounds to 0, so both become 72; keeping the 300 would state a
        // false pixel shape.
        if (inRange (x) && inRange (y))
        {
            densityX = (int) x;
            densityY = (int) y;
        }
        else
        {
            densityX = densityY = (int) defaultDpi;
        }
    }

    void getPngPixelsPerMetre (double dpiX, double dpiY, std::uint32_t& perMetreX, std::uint32_t& perMetreY) noexcept
    {
        // The chunk holds at most 2^31 - 1; larger values (and NaN) count as unusable, like 0.
        const auto toPerMetre = [] (double dpi) -> double
        {
            // For 300 dpi this is 11811.03 + 0.5, cut to 11811.
            const double v = std::trunc (dpi * 39.3701 + 0.5);
            return v >= 1.0 && v <= 2147483647.0 ? v : 0.0;
        };

        const double x = toPerMetre (dpiX);
        const double y = toPerMetre (dpiY);

        if (x > 0.0 && y > 0.0)
        {
            perMetreX = (std::uint32_t) x;
            perMetreY = (std::uint32_t) y;
        }
        else
        {
            perMetreX = perMetreY = 2835;
        }
    }
}
