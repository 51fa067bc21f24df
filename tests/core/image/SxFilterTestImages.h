// Pictures and reference means for the filter and colour tests. Message thread (tests).
#pragma once

#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxVectorPaths.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace FilterTestImages
{
    /** Switches the AVX2 paths on or off for one scope, so both fast paths meet the plain ones. */
    struct VectorPaths
    {
        explicit VectorPaths (bool on) : previous (sxSetVectorPathsEnabled (on)) {}
        ~VectorPaths()                                { sxSetVectorPathsEnabled (previous); }
        VectorPaths (const VectorPaths&) = delete;
        VectorPaths& operator= (const VectorPaths&) = delete;
        bool previous;
    };

    /** Every byte random (fixed seed), alpha included. */
    inline void fillRandom (SxImageRgbaBytes& image, juce::int64 seed)
    {
        juce::Random random (seed);
        for (size_t i = 0; i < image.getNumBytes(); ++i)
            image.pixels[i] = (std::uint8_t) random.nextInt (256);
    }

    inline void fillRandom (SxImageAlphaByte& mask, juce::int64 seed)
    {
        juce::Random random (seed);
        for (size_t i = 0; i < mask.getNumBytes(); ++i)
            mask.pixels[i] = (std::uint8_t) random.nextInt (256);
    }

    /** Random colour with alpha drawn from 0, 255 and values between, so every branch of an alpha step runs. */
    inline void fillRandomWithTransparency (SxImageRgbaBytes& image, juce::int64 seed)
    {
        fillRandom (image, seed);
        juce::Random random (seed + 1);
        for (size_t i = 0; i < image.getNumBytes(); i += 4)
        {
            const int kind = random.nextInt (3);
            if (kind == 0)
                image.pixels[i] = 0;
            else if (kind == 1)
                image.pixels[i] = 255;
        }
    }

    inline bool sameBytes (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return a.width == b.width && a.height == b.height && std::memcmp (a.pixels, b.pixels, a.getNumBytes()) == 0;
    }

    inline bool sameBytes (const SxImageAlphaByte& a, const SxImageAlphaByte& b)
    {
        return a.width == b.width && a.height == b.height && std::memcmp (a.pixels, b.pixels, a.getNumBytes()) == 0;
    }

    /** The first differing byte as "x, y, channel: a vs b", or empty when equal. */
    inline std::string firstDifference (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        for (size_t i = 0; i < std::min (a.getNumBytes(), b.getNumBytes()); ++i)
            if (a.pixels[i] != b.pixels[i])
            {
                const size_t pixel = i / 4;
                return std::to_string (pixel % (size_t) a.width) + ", " + std::to_string (pixel / (size_t) a.width)
                     + ", channel " + std::to_string (i % 4) + ": " + std::to_string (a.pixels[i]) + " vs "
                     + std::to_string (b.pixels[i]);
            }
        return {};
    }

    /** Window means the slow, obvious way: integer sums from a summed-area table, trunc (sum / count) over
        the (2r + 1)^2 window clipped to width x height, for one channel of `channels` interleaved ones.
    */
    class WindowMeans
    {
    public:
        WindowMeans (const std::uint8_t* bytes, size_t stride, int channels, int channel, int width, int height)
            : w (width), h (height), table ((size_t) (width + 1) * (size_t) (height + 1), 0)
        {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    at (x + 1, y + 1) = bytes[(size_t) y * stride + (size_t) (x * channels + channel)]
                                      + at (x, y + 1) + at (x + 1, y) - at (x, y);
        }

        /** The exact mean as a fraction: sum and count. */
        void window (int x, int y, int r, long long& sum, long long& count) const
        {
            const int x0 = std::max (0, x - r), x1 = std::min (w - 1, x + r);
            const int y0 = std::max (0, y - r), y1 = std::min (h - 1, y + r);
            sum = get (x1 + 1, y1 + 1) - get (x0, y1 + 1) - get (x1 + 1, y0) + get (x0, y0);
            count = (long long) (x1 - x0 + 1) * (y1 - y0 + 1);
        }

        int mean (int x, int y, int r) const
        {
            long long sum, count;
            window (x, y, r, sum, count);
            return (int) (sum / count);
        }

    private:
        long long& at (int x, int y)          { return table[(size_t) y * (size_t) (w + 1) + (size_t) x]; }
        long long get (int x, int y) const    { return table[(size_t) y * (size_t) (w + 1) + (size_t) x]; }

        int w, h;
        std::vector<long long> table;
    };
}
