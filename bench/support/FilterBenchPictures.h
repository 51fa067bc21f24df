// Photo-like pictures for the pixel benchmarks. Bench programs only.
#pragma once

#include "core/image/SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace FilterBenchPictures
{
    constexpr int photoWidth = 6000, photoHeight = 4000;   // 24 megapixels
    constexpr int workingSide = 1400;                      // the working picture

    /** Smooth colour gradients and waves, hard-edged blocks and a little noise, like a photo; with
        transparency, an opaque ellipse with a soft 40-pixel rim on a transparent surround.
    */
    inline std::unique_ptr<SxImageRgbaBytes> makePhoto (int width, int height, bool withTransparency)
    {
        auto image = std::make_unique<SxImageRgbaBytes> (width, height);
        std::vector<float> waveX ((size_t) width), waveY ((size_t) height);
        for (int x = 0; x < width; ++x)
            waveX[(size_t) x] = std::sin ((float) x * 0.004f) * 0.5f + std::sin ((float) x * 0.031f) * 0.2f;
        for (int y = 0; y < height; ++y)
            waveY[(size_t) y] = std::cos ((float) y * 0.003f) * 0.5f + std::sin ((float) y * 0.027f) * 0.2f;

        // The fixed seed and one draw per pixel, in row order, give a picture of the same size the
        // same noise on each run.
        std::mt19937 random (7);
        const float cx = width * 0.5f, cy = height * 0.5f, rx = width * 0.42f, ry = height * 0.42f;

        for (int y = 0; y < height; ++y)
        {
            std::uint8_t* p = image->getLinePointer (y);
            for (int x = 0; x < width; ++x, p += 4)
            {
                const std::uint32_t noise = random();
                // Marks one cell of 300 by 220 pixels in five, along diagonals: cell (0, 0)
                // counts, and so does cell (4, 1), as 4 + 1 = 5.
                const bool block = ((x / 300) + (y / 220)) % 5 == 0;
                const float a = waveX[(size_t) x], b = waveY[(size_t) y];
                const int n = (int) (noise & 15) - 8;

                // Clamped because the sum can leave the byte range, where a bare cast would wrap.
                // Both waves stay within 0.7 of zero, so red is bounded by 128 + 49 + 42 + 7 + 40
                // = 266 and blue by 100 - 56 - 28 - 8 - 50 = -42.
                p[1] = (std::uint8_t) std::clamp ((int) (128.0f + 100.0f * a * b + 60.0f * a) + n + (block ? 40 : 0), 0, 255);
                p[2] = (std::uint8_t) std::clamp ((int) (110.0f + 90.0f * b + 30.0f * a) + n, 0, 255);
                p[3] = (std::uint8_t) std::clamp ((int) (100.0f + 80.0f * a - 40.0f * b) + n - (block ? 50 : 0), 0, 255);

                if (withTransparency)
                {
                    const float dx = ((float) x - cx) / rx, dy = ((float) y - cy) / ry;
                    // Distance past the rim in units of 40 pixels, measured along the shorter
                    // radius: alpha is 127 on the rim, about 255 from 20 pixels inside and 0 from
                    // 20 outside. Along the longer radius the rim stretches, to 60 pixels at 6000
                    // by 4000.
                    const float outside = (std::sqrt (dx * dx + dy * dy) - 1.0f) * std::min (rx, ry) / 40.0f;
                    p[0] = (std::uint8_t) std::clamp ((int) (255.0f * (0.5f - outside)), 0, 255);
                }
                else
                {
                    p[0] = 255;
                }
            }
        }

        return image;
    }

    /** One picture of each kind, made on first use. */
    inline const SxImageRgbaBytes& getPhoto (bool fullSize, bool withTransparency)
    {
        static std::unique_ptr<SxImageRgbaBytes> cache[2][2];
        auto& p = cache[fullSize ? 1 : 0][withTransparency ? 1 : 0];
        // The smaller picture is square, not 3:2. Filling takes no lock, so first calls must not
        // overlap, and the first call for a kind also costs the time of drawing it.
        if (p == nullptr)
            p = fullSize ? makePhoto (photoWidth, photoHeight, withTransparency)
                         : makePhoto (workingSide, workingSide, withTransparency);
        return *p;
    }
}
