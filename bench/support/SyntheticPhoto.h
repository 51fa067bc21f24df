// A landscape photo drawn in code, for the benchmarks, the tests and the card gallery: a sky gradient with a
// low sun, two rows of hills, a house with a roof, windows and brick courses, fir trees, grass and grain, and
// a little pixel noise, so that sharpening, saturation and tone all visibly act. The scene is laid out in
// fractions of the picture, so every size shows the same scene; the same size always gives the same bytes.
// Header only, so that test programs built without the benchmarks can draw it too. Any thread.
#pragma once

#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace SyntheticPhoto
{
    /** The working picture's size (a 3:2 photo opened at 1400 wide) and a camera's full size. */
    constexpr int workingWidth = 1400, workingHeight = 933;
    constexpr int fullWidth = 6000, fullHeight = 4000;

    namespace detail
    {
        inline std::uint32_t hash (std::uint32_t x, std::uint32_t y) noexcept
        {
            std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ 0x9E3779B9u;
            h ^= h >> 16;
            h *= 0x85EBCA6Bu;
            h ^= h >> 13;
            h *= 0xC2B2AE35u;
            h ^= h >> 16;
            return h;
        }

        struct Colour { float r, g, b; };

        inline Colour mix (Colour a, Colour b, float t) noexcept
        {
            return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t };
        }

        inline Colour scaled (Colour c, float k) noexcept   { return { c.r * k, c.g * k, c.b * k }; }

        /** A fir tree: trunk foot at (x, y) in fractions, height h in fractions of the picture's height. */
        struct Tree { float x, y, h; };

        inline bool insideTree (const Tree& t, float u, float v, float aspect, bool& trunk) noexcept
        {
            const float top = t.y - t.h;
            if (v < top || v > t.y)
                return false;

            const float halfWidth = (v - top) / t.h * t.h * 0.32f / aspect;   // the crown widens downwards
            const float trunkTop = t.y - t.h * 0.15f;
            const float du = std::abs (u - t.x);
            trunk = v > trunkTop && du < t.h * 0.04f / aspect;
            // Three tiers: each widens, then steps back in.
            const float tier = std::fmod ((v - top) / t.h * 3.0f, 1.0f);
            return trunk || (v <= trunkTop && du < halfWidth * (0.55f + 0.45f * tier));
        }
    }

    /** Draws the scene into every pixel of image, opaque. */
    inline void draw (SxImageRgbaBytes& image)
    {
        using namespace detail;
        const int width = image.width, height = image.height;
        if (width <= 0 || height <= 0)
            return;

        const float aspect = (float) width / (float) height;
        // Grass blades and bricks keep their size relative to the picture: the same scene at any size.
        const float grain = (float) std::min (width, height) / 466.0f;

        std::vector<float> farHill ((size_t) width), nearHill ((size_t) width), grassWave ((size_t) width);
        for (int x = 0; x < width; ++x)
        {
            const float u = ((float) x + 0.5f) / (float) width;
            farHill[(size_t) x] = 0.52f + 0.05f * std::sin (u * 7.0f + 1.0f) + 0.025f * std::sin (u * 19.0f + 0.3f);
            nearHill[(size_t) x] = 0.68f + 0.05f * std::sin (u * 4.5f + 2.2f) + 0.015f * std::sin (u * 27.0f);
            grassWave[(size_t) x] = std::sin ((float) x / grain * 1.7f);
        }

        const Tree trees[] = { { 0.12f, 0.70f, 0.30f }, { 0.21f, 0.72f, 0.22f }, { 0.86f, 0.73f, 0.34f },
                               { 0.93f, 0.76f, 0.20f }, { 0.38f, 0.56f, 0.10f } };

        // The house: walls, a roof over them, two windows and a door.
        const float wallLeft = 0.54f, wallRight = 0.74f, wallTop = 0.56f, wallBottom = 0.78f, roofTop = 0.40f;
        const float roofOverhang = 0.02f;

        const Colour skyTop { 40, 90, 180 }, skyHorizon { 215, 225, 240 }, sun { 255, 236, 180 };
        const Colour farGreen { 85, 125, 120 }, nearGreen { 70, 150, 55 }, darkGreen { 30, 85, 40 };
        const Colour wall { 185, 70, 55 }, mortar { 215, 200, 185 }, roof { 70, 45, 40 };
        const Colour window { 250, 215, 110 }, frame { 245, 245, 240 }, door { 95, 55, 30 }, trunkColour { 90, 60, 35 };

        forEachRowBand (0, height, width, [&] (int firstRow, int endRow)
        {
            for (int y = firstRow; y < endRow; ++y)
            {
                const float v = ((float) y + 0.5f) / (float) height;
                std::uint8_t* p = image.getLinePointer (y);

                for (int x = 0; x < width; ++x, p += 4)
                {
                    const float u = ((float) x + 0.5f) / (float) width;
                    Colour c;

                    // Sky, with a sun low on the left.
                    c = mix (skyTop, skyHorizon, std::min (1.0f, v / 0.55f));
                    const float du = (u - 0.25f) * aspect, dv = v - 0.30f;
                    const float sunDistance = std::sqrt (du * du + dv * dv);
                    if (sunDistance < 0.06f)
                        c = sun;
                    else if (sunDistance < 0.25f)
                        c = mix (c, sun, 0.35f * (1.0f - (sunDistance - 0.06f) / 0.19f));

                    if (v > farHill[(size_t) x])
                        c = mix (farGreen, skyHorizon, 0.25f * (1.0f - (v - farHill[(size_t) x]) / 0.2f));

                    if (v > nearHill[(size_t) x])
                    {
                        // Grass: darker downwards, in fine blades.
                        const float depth = (v - nearHill[(size_t) x]) / 0.35f;
                        const float blade = 0.85f + 0.15f * grassWave[(size_t) x]
                                          * std::sin ((float) y / grain * 0.9f + (float) x / grain * 0.4f);
                        c = scaled (mix (nearGreen, darkGreen, std::min (1.0f, depth)), blade);
                    }

                    // The house.
                    const float roofHalf = (wallRight - wallLeft) * 0.5f + roofOverhang;
                    const float roofMiddle = (wallLeft + wallRight) * 0.5f;
                    if (u >= wallLeft && u <= wallRight && v >= wallTop && v <= wallBottom)
                    {
                        const int course = (int) ((float) y / (grain * 4.0f));
                        const int brick = (int) (((float) x / (grain * 9.0f)) + (course % 2) * 0.5f);
                        const bool joint = std::fmod ((float) y, grain * 4.0f) < grain * 0.8f
                                        || std::fmod ((float) x / (grain * 9.0f) + (course % 2) * 0.5f, 1.0f) < 0.09f;
                        c = joint ? mortar : scaled (wall, 0.9f + 0.1f * (float) ((course * 7 + brick * 3) % 5) / 4.0f);

                        const bool leftWindow = u > 0.565f && u < 0.615f && v > 0.61f && v < 0.68f;
                        const bool rightWindow = u > 0.675f && u < 0.725f && v > 0.61f && v < 0.68f;
                        if (leftWindow || rightWindow)
                        {
                            const float wu = leftWindow ? (u - 0.565f) / 0.05f : (u - 0.675f) / 0.05f;
                            const float wv = (v - 0.61f) / 0.07f;
                            const bool bar = std::abs (wu - 0.5f) < 0.05f || std::abs (wv - 0.5f) < 0.06f
                                          || wu < 0.08f || wu > 0.92f || wv < 0.08f || wv > 0.92f;
                            c = bar ? frame : window;
                        }

                        if (u > 0.628f && u < 0.662f && v > 0.66f)
                            c = door;
                    }
                    else if (v >= roofTop && v < wallTop && std::abs (u - roofMiddle) * aspect
                                                               <= roofHalf * aspect * (v - roofTop) / (wallTop - roofTop))
                    {
                        const bool tile = std::fmod ((float) y, grain * 3.0f) < grain * 0.7f;
                        c = scaled (roof, tile ? 0.7f : 1.0f);
                    }

                    for (const auto& t : trees)
                    {
                        bool trunk = false;
                        if (insideTree (t, u, v, aspect, trunk))
                        {
                            const float shade = 0.8f + 0.4f * (u - t.x) * aspect / t.h;   // lit from the left
                            c = trunk ? trunkColour : scaled (darkGreen, std::clamp (1.1f - shade * 0.3f, 0.6f, 1.2f));
                        }
                    }

                    // Grain: every pixel its own small offset, the same in each channel.
                    const float noise = (float) (hash ((std::uint32_t) x, (std::uint32_t) y) & 15u) - 7.5f;
                    p[0] = 255;
                    p[1] = (std::uint8_t) std::clamp ((int) (c.r + noise), 0, 255);
                    p[2] = (std::uint8_t) std::clamp ((int) (c.g + noise), 0, 255);
                    p[3] = (std::uint8_t) std::clamp ((int) (c.b + noise), 0, 255);
                }
            }
        });
    }

    /** A new picture of this size with the scene drawn in it. */
    inline std::unique_ptr<SxImageRgbaBytes> make (int width, int height)
    {
        auto image = std::make_unique<SxImageRgbaBytes> (width, height);
        draw (*image);
        return image;
    }
}
