// Pieces the two files of the Gaussian blur share (SxGaussianBlur.cpp, SxGaussianBlurVector.cpp): the box
// windows and passes, the pixel as doubles, and the fast line and strip passes. Not for use outside them.
// Any thread.
#pragma once

#include "core/image/SxImageFilterDetail.h"

namespace SxFilterDetail
{
    /** The window of runningBoxPass: lo pixels before and hi after the output pixel; false when the pass
        leaves its output untouched.
    */
    inline bool boxWindowFor (int boxWidth, int offset, int& lo, int& hi) noexcept
    {
        if (boxWidth < 1)
            return false;

        if (boxWidth % 2 == 1)
        {
            lo = hi = (boxWidth - 1) / 2;
            return true;
        }

        if (offset == -1)      { lo = boxWidth / 2 - 1; hi = boxWidth / 2; return true; }
        if (offset == 1)       { lo = boxWidth / 2; hi = boxWidth / 2 - 1; return true; }
        return false;
    }

    inline int roundedDivide (int sum, int count, float reciprocal) noexcept
    {
        return count <= SxBoxDivision::maxCount ? SxBoxDivision::divide (sum, count, reciprocal)
                                                : (sum + count / 2) / count;
    }

    inline i32x4 roundedDivide (i32x4 sum, int count, float reciprocal) noexcept
    {
        if (count <= SxBoxDivision::maxCount)
        {
            const i32x4 half = { count / 2, count / 2, count / 2, count / 2 };
            const f32x4 numerator = __builtin_convertvector (sum + half, f32x4) + 0.5f;
            return __builtin_convertvector (numerator * reciprocal, i32x4);
        }

        return (sum + count / 2) / count;
    }

    /** The three box passes of a line (widths and offsets of the radius). */
    struct BoxPasses
    {
        int width[3];
        int offset[3];
    };

    inline BoxPasses boxPassesFor (int d) noexcept
    {
        if (d % 2 != 0)
            return { { d, d, d }, { 0, 0, 0 } };
        return { { d, d, d + 1 }, { -1, 1, 0 } };
    }

    /** Keeps a box width so large that every window covers a whole line of up to maxLength pixels at a
        smaller value of the same parity, whose windows still cover every line: the bytes are the same.
    */
    inline int capBoxWidth (int d, int maxLength) noexcept
    {
        const int cap = 2 * maxLength + 4;
        return d > cap ? cap + (d & 1) : d;
    }

    /** Asks for the bytes of a row segment ahead of their use: rows of a strip lie a whole picture row
        apart, a stride the hardware does not follow on its own.
    */
    inline void prefetchSegment (const std::uint8_t* p, size_t bytes) noexcept
    {
        for (size_t i = 0; i < bytes; i += 64)
            __builtin_prefetch (p + i);
    }

    constexpr int prefetchRows = 8;

    /** One box pass down the columns of a strip: input and output are strips of stripWidth pixels and height
        rows, with their own strides in bytes. All channels of a row step at once.
    */
    /** One box pass down the columns of a strip: input and output are strips of stripWidth pixels and height
        rows, with their own strides in bytes. All channels of a row step at once. The AVX2 version takes 32
        bytes of a row a step.
    */
    void boxPassDownStrip (int boxWidth, int offset, const std::uint8_t* in, size_t inStride, std::uint8_t* out,
                           size_t outStride, int stripWidth, int height, std::vector<std::int32_t>& sums);
   #if SX_HAS_AVX2_PATHS
    SX_AVX2 void boxPassDownStripAvx2 (int boxWidth, int offset, const std::uint8_t* in, size_t inStride,
                                       std::uint8_t* out, size_t outStride, int stripWidth, int height,
                                       std::vector<std::int32_t>& sums);

    /** runningBoxPass of two lines of one length at once, one in each half of the vector. */
    SX_AVX2 void runningBoxPassPairAvx2 (int boxWidth, int offset, const std::uint32_t* inA, const std::uint32_t* inB,
                                         std::uint32_t* outA, std::uint32_t* outB, int length);
   #endif

    using f64x2 = double __attribute__ ((vector_size (16)));

    /** The four channels of a pixel as doubles, in two halves of two lanes. */
    struct PixelDoubles
    {
        f64x2 low, high;
    };

    /** trunc (v + 0.5) of a weighted mean, kept in 0..255 (the kernel's weights are positive and sum to 1,
        so only a caller's own kernel can leave the range).
    */
    inline int roundedByte (double v) noexcept
    {
        const double r = v + 0.5;
        if (r >= 255.0)
            return 255;
        return r > 0.0 ? (int) r : 0;
    }

    inline std::uint32_t roundedPixel (const PixelDoubles& v) noexcept
    {
        return (std::uint32_t) roundedByte (v.low[0]) | ((std::uint32_t) roundedByte (v.low[1]) << 8)
             | ((std::uint32_t) roundedByte (v.high[0]) << 16) | ((std::uint32_t) roundedByte (v.high[1]) << 24);
    }

    inline PixelDoubles pixelToDoubles (std::uint32_t p) noexcept
    {
        return { f64x2 { (double) (p & 0xff), (double) ((p >> 8) & 0xff) },
                 f64x2 { (double) ((p >> 16) & 0xff), (double) (p >> 24) } };
    }

    /** The channels of a line of pixels as doubles. */
    void pixelsToDoubles (const std::uint32_t* line, PixelDoubles* out, int length, bool vectorPaths) noexcept;

    /** convolveLine over a line already turned into doubles, four channels a pixel. */
    void convolvePixelDoubles (const double* kernel, int n, const PixelDoubles* in, std::uint32_t* out, int length,
                               bool vectorPaths) noexcept;

    /** convolveLine down the columns of a strip, every channel of a row at once. Each input row is turned
        into doubles once, into a ring of kernel-length rows.
    */
    void convolveDownStrip (const double* kernel, int n, const std::uint8_t* in, size_t inStride,
                            std::uint8_t* out, size_t outStride, int stripWidth, int height,
                            std::vector<double>& ring, bool vectorPaths);
}
