// The bilinear sampler of colour buffers, inline for per-pixel loops (placed pictures, tiling, resampling).
// SxImageRgbaBytes::samplePixel in mode 1 is this function.
//
// Thread: any; reads the buffer only.
#pragma once

#include "core/image/SxImageRgbaBytes.h"

#include <cstdint>

/** The four pixels a bilinear sample at (x, y) reads and its weights along x and y: the position clamped into
    the buffer (NaN counts as 0), the right and lower neighbours held at the last column and row. The buffer
    must have pixels.
*/
struct BilinearTaps
{
    const std::uint8_t* p00;
    const std::uint8_t* p10;
    const std::uint8_t* p01;
    const std::uint8_t* p11;
    float fx, fy;
};

inline BilinearTaps bilinearTapsAt (const SxImageRgbaBytes& image, float x, float y) noexcept
{
    const int w = image.width, h = image.height;

    // Written so that NaN, which fails every comparison, ends up as 0.
    const float cx = ! (x >= 0.0f) ? 0.0f : (x > (float) (w - 1) ? (float) (w - 1) : x);
    const float cy = ! (y >= 0.0f) ? 0.0f : (y > (float) (h - 1) ? (float) (h - 1) : y);

    const int x0 = (int) cx;
    const int y0 = (int) cy;
    const int x1 = x0 < w - 1 ? x0 + 1 : x0;
    const int y1 = y0 < h - 1 ? y0 + 1 : y0;

    const std::uint8_t* row0 = image.pixels + (size_t) y0 * (size_t) w * 4;
    const std::uint8_t* row1 = image.pixels + (size_t) y1 * (size_t) w * 4;

    return { row0 + x0 * 4, row0 + x1 * 4, row1 + x0 * 4, row1 + x1 * 4, cx - (float) x0, cy - (float) y0 };
}

/** The straight (not premultiplied) bilinear sample at (x, y), each of the four bytes on its own, in single
    precision: the position is clamped into the buffer (NaN counts as 0), the two rows are each interpolated
    along x and truncated, then the two row values along y and truncated. Transparent black for an empty
    buffer.
*/
inline SxPixel sampleBilinear (const SxImageRgbaBytes& image, float x, float y) noexcept
{
    const int w = image.width, h = image.height;

    if (w <= 0 || h <= 0 || image.pixels == nullptr)
        return 0;

    const auto taps = bilinearTapsAt (image, x, y);
    const float fx = taps.fx, fy = taps.fy;
    const std::uint8_t* p00 = taps.p00;
    const std::uint8_t* p10 = taps.p10;
    const std::uint8_t* p01 = taps.p01;
    const std::uint8_t* p11 = taps.p11;

    const float gx = 1.0f - fx, gy = 1.0f - fy;
    SxPixel result = 0;

    for (int c = 0; c < 4; ++c)
    {
        int top = (int) ((float) p00[c] * gx + (float) p10[c] * fx);
        int bottom = (int) ((float) p01[c] * gx + (float) p11[c] * fx);
        top = top < 0 ? 0 : (top > 255 ? 255 : top);
        bottom = bottom < 0 ? 0 : (bottom > 255 ? 255 : bottom);
        int v = (int) ((float) top * gy + (float) bottom * fy);
        v = v < 0 ? 0 : (v > 255 ? 255 : v);
        result |= (SxPixel) v << (8 * c);
    }

    return result;
}
