// Pieces the image filter files share (core/image/SxBoxBlur*.cpp, SxDropShadow*.cpp, SxSharpen*.cpp,
// SxGaussianBlur*.cpp): small pixel and lane conversions, the box blur's area and its two entry points, and the
// sharpening mix. Not for use outside those files. Any thread.
#pragma once

#include "core/image/SxImageFilters.h"
#include "core/image/SxParallelRows.h"
#include "core/image/SxPixelMath.h"
#include "core/image/SxPixelVectors.h"
#include "core/image/SxVectorPaths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#if defined (__SSE2__)
 #include <immintrin.h>
#endif

// Every fast path of the filter files computes each byte with the same float, double and integer steps, in the same order,
// as the plain version in SxPlainFilters; the speed comes from doing those steps for several channels,
// columns or rows at once, from per-call tables built with the plain per-pixel steps, from helper threads
// over independent bands, and from skipping pixels whose bytes cannot change.

namespace SxFilterDetail
{
    using f32x4 = float __attribute__ ((vector_size (16)));
    using i32x4 = std::int32_t __attribute__ ((vector_size (16)));
    using u8x4 = std::uint8_t __attribute__ ((vector_size (4)));

    constexpr int bytesPerPixel = 4;

    /** trunc toward zero, saturated to +-2^30 (NaN gives 0), for sizes and offsets taken from floats. */
    inline int truncToInt (double v) noexcept
    {
        constexpr double limit = 1073741824.0;
        if (v != v)
            return 0;
        return v >= limit ? (1 << 30) : (v <= -limit ? -(1 << 30) : (int) v);
    }

    /** Channel of a value that the step guarantees to lie in 0..255 up to float drift; the clamp only keeps a
        drifting sum from wrapping around.
    */
    inline std::uint8_t clampedByte (int v) noexcept   { return (std::uint8_t) clampByte (v); }

    inline i32x4 pixelToInts (std::uint32_t p) noexcept
    {
        u8x4 b;
        std::memcpy (&b, &p, 4);
        return __builtin_convertvector (b, i32x4);
    }

    inline std::uint32_t intsToPixel (i32x4 v) noexcept
    {
        const u8x4 b = __builtin_convertvector (v, u8x4);
        std::uint32_t p;
        std::memcpy (&p, &b, 4);
        return p;
    }

    inline int channelOf (std::uint32_t p, int c) noexcept   { return (int) ((p >> (8 * c)) & 0xff); }

   #if defined (__SSE2__)
    /** The four bytes of a pixel as four 32-bit lanes. */
    inline __m128i pixelToLanes (std::uint32_t p) noexcept
    {
        const __m128i zero = _mm_setzero_si128();
        return _mm_unpacklo_epi16 (_mm_unpacklo_epi8 (_mm_cvtsi32_si128 ((int) p), zero), zero);
    }

    /** Four 32-bit lanes clamped into bytes, as one pixel. */
    inline std::uint32_t lanesToPixel (__m128i v) noexcept
    {
        v = _mm_packs_epi32 (v, v);
        return (std::uint32_t) _mm_cvtsi128_si32 (_mm_packus_epi16 (v, v));
    }

    /** roundedByte of four doubles (two halves), as one pixel: min (255, v + 0.5) truncated, with NaN and
        anything at or below 0 giving 0.
    */
    inline std::uint32_t roundedLanesToPixel (__m128d low, __m128d high) noexcept
    {
        const __m128d half = _mm_set1_pd (0.5), top = _mm_set1_pd (255.0);
        const __m128i a = _mm_cvttpd_epi32 (_mm_min_pd (top, _mm_add_pd (low, half)));
        const __m128i b = _mm_cvttpd_epi32 (_mm_min_pd (top, _mm_add_pd (high, half)));
        return lanesToPixel (_mm_unpacklo_epi64 (a, b));
    }
   #endif

    /** How many threads the machine offers; bands are never cut finer than that. */
    inline int getCoreCount() noexcept
    {
        return (int) std::max (1u, std::thread::hardware_concurrency());
    }

    /** Runs work (index) for first..end-1 on the cores, one contiguous run of indices per thread. */
    template <typename Work>
    inline void forEachIndexInBands (int first, int end, long long pixelsPerIndex, Work&& work)
    {
        forEachRowBand (first, end, (int) std::min<long long> (pixelsPerIndex, 1 << 30),
                        [&work] (int bandFirst, int bandEnd)
                        {
                            for (int i = bandFirst; i < bandEnd; ++i)
                                work (i);
                        });
    }

    //==============================================================================
    // Box blur radius and counts.

    /** r = trunc (radius + 0.5), capped at the larger side of the area: from there on every window holds the
        whole area and the running sums see exactly the same additions, so the bytes are the same.
    */
    inline int boxRadiusFor (double radius, int width, int height) noexcept
    {
        const int cap = std::max (width, height);
        const double r = radius + 0.5;
        return r >= (double) cap ? cap : truncToInt (r);
    }

    /** Pixels of the window around position p (radius r) that lie on a line of n pixels. */
    inline int windowCount (int p, int r, int n) noexcept
    {
        return std::min (p + r, n - 1) - std::max (p - r, 0) + 1;
    }

    /** Pixels of the window lo before and hi after position p that lie on a line of n pixels. */
    inline int windowCount (int p, int lo, int hi, int n) noexcept
    {
        return std::min (p + hi, n - 1) - std::max (p - lo, 0) + 1;
    }

    /** trunc (sum / count) with float sums, the box blurs' mean. */
    inline std::uint8_t boxMean (float sum, int count) noexcept
    {
        return clampedByte ((int) (sum / (float) count));
    }

    /** The area a two-buffer filter works on: the smaller width and height, and the rows of both. */
    struct BoxArea
    {
        const std::uint8_t* source = nullptr;
        size_t sourceStride = 0;
        std::uint8_t* destination = nullptr;
        size_t destinationStride = 0;
        int width = 0;
        int height = 0;
        int r = 0;
        const float* columnCounts = nullptr;   // fast path: (float) windowCount (x, r, width) for every x
    };

    /** The pixels a box blur writes: x = left..right, y = top..bottom. */
    struct WrittenSpan
    {
        int left = 0, top = 0, right = -1, bottom = -1;
    };

    /** The area of two colour pictures, and of two masks. */
    inline BoxArea makeRgbaArea (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination)
    {
        BoxArea a;
        a.source = source.pixels;
        a.sourceStride = (size_t) source.width * bytesPerPixel;
        a.destination = destination.pixels;
        a.destinationStride = (size_t) destination.width * bytesPerPixel;
        a.width = std::min (source.width, destination.width);
        a.height = std::min (source.height, destination.height);
        return a;
    }

    inline BoxArea makeAlphaArea (const SxImageAlphaByte& source, SxImageAlphaByte& destination)
    {
        BoxArea a;
        a.source = source.pixels;
        a.sourceStride = (size_t) source.width;
        a.destination = destination.pixels;
        a.destinationStride = (size_t) destination.width;
        a.width = std::min (source.width, destination.width);
        a.height = std::min (source.height, destination.height);
        return a;
    }

    inline bool hasPixels (const BoxArea& a) noexcept
    {
        return a.source != nullptr && a.destination != nullptr && a.width > 0 && a.height > 0;
    }

    /** The pixels boxBlurAlpha writes: the rect's truncated edges, clipped to the area. */
    inline WrittenSpan alphaSpanFor (const SxRect* rect, int width, int height) noexcept
    {
        if (rect == nullptr)
            return { 0, 0, width - 1, height - 1 };

        return { std::max (0, truncToInt (rect->left)), std::max (0, truncToInt (rect->top)),
                 std::min (truncToInt (rect->right), width - 1), std::min (truncToInt (rect->bottom), height - 1) };
    }

    /** Copies the rows of the common area from one mask to another. */
    inline void copyAlphaArea (const SxImageAlphaByte& source, SxImageAlphaByte& destination)
    {
        if (&source == &destination || source.pixels == nullptr || destination.pixels == nullptr)
            return;

        const int w = std::min (source.width, destination.width), h = std::min (source.height, destination.height);
        for (int y = 0; y < h; ++y)
            std::memcpy (destination.pixels + (size_t) y * (size_t) destination.width,
                         source.pixels + (size_t) y * (size_t) source.width, (size_t) std::max (w, 0));
    }

    /** A fresh copy of a mask, for a filter whose source is also its destination. */
    inline SxImageAlphaByte* copyOfMask (const SxImageAlphaByte& mask)
    {
        auto* copy = new SxImageAlphaByte (mask.width, mask.height);
        if (mask.pixels != nullptr && copy->pixels != nullptr)
            std::memcpy (copy->pixels, mask.pixels, mask.getNumBytes());
        return copy;
    }

    /** Holds one reference and releases it at the end of a call. */
    template <typename Buffer>
    struct HeldBuffer
    {
        explicit HeldBuffer (Buffer* b) : buffer (b) {}
        ~HeldBuffer()                                { if (buffer != nullptr) buffer->release(); }
        HeldBuffer (const HeldBuffer&) = delete;
        HeldBuffer& operator= (const HeldBuffer&) = delete;
        Buffer* buffer;
    };

    /** What the fast box blur calls once each output row is written: a reference to a callable taking the
        row, valid for the one call it is passed to.
    */
    class RowCallback
    {
    public:
        template <typename Callable>
        RowCallback (const Callable& callable) noexcept
            : target (&callable), call ([] (const void* t, int y) { (*static_cast<const Callable*> (t)) (y); }) {}

        void operator() (int y) const       { call (target, y); }

    private:
        const void* target;
        void (*call) (const void*, int);
    };

    /** The plain box blur of the area into the span's pixels, one channel at a time (SxBoxBlur.cpp); channels
        is 4 (colour) or 1 (mask).
    */
    void plainBoxBlurArea (const BoxArea& a, WrittenSpan span, int channels);

    /** The fast box blur of the area into the span's pixels (SxBoxBlurVector.cpp); afterRow (y) runs once each
        output row of the span is written, on the thread that wrote it. channels is 4 (colour) or 1 (mask).
    */
    void fastBoxBlurArea (const BoxArea& a, const WrittenSpan& span, int channels, RowCallback afterRow);

    //==============================================================================
    // The drop shadow's fast steps (SxDropShadowVector.cpp).

    /** The alpha bytes of a row of pixels. */
    void copyAlphaRow (const std::uint8_t* pixels, std::uint8_t* alpha, int count) noexcept;

   #if SX_HAS_AVX2_PATHS
    /** The shadow under eight pixels at a time; returns how many pixels it did. */
    SX_AVX2 int shadowUnderRowAvx2 (std::uint8_t* row, const std::uint8_t* mask, int count, int opacity,
                                    SxPixel shadowColour) noexcept;
   #endif

    //==============================================================================
    // The sharpening mix: with AVX2 the double steps of sharpenChannel for sixteen bytes at once; without, a
    // per-call table over (unblurred, blurred) filled with sharpenChannel (64 KB, worth it from this many
    // pixels), or the step itself.

   #if SX_HAS_AVX2_PATHS
    /** out[i] = sharpenChannel (unblurred[i], blurred[i], amount) for n bytes, sixteen at a time. */
    SX_AVX2 void sharpenBytesAvx2 (const std::uint8_t* unblurred, const std::uint8_t* blurred, std::uint8_t* out,
                                   size_t n, double amount) noexcept;
   #endif

    constexpr long long mixTablePixels = 16384;

    class Sharpener
    {
    public:
        Sharpener (double mixAmount, long long pixels)
            : amount (mixAmount), vectorPaths (sxUseVectorPaths())
        {
            if (vectorPaths || pixels < mixTablePixels)
                return;

            table.resize (256 * 256);
            for (int u = 0; u < 256; ++u)
                for (int b = 0; b < 256; ++b)
                    table[(size_t) (u * 256 + b)] = (std::uint8_t) SxPlainFilters::sharpenChannel (u, b, amount);
        }

        /** out[i] = sharpenChannel (unblurred[i], blurred[i]) for n bytes; out may be either input. */
        void apply (const std::uint8_t* unblurred, const std::uint8_t* blurred, std::uint8_t* out, size_t n) const noexcept
        {
           #if SX_HAS_AVX2_PATHS
            if (vectorPaths)
                return sharpenBytesAvx2 (unblurred, blurred, out, n, amount);
           #endif
            if (! table.empty())
            {
                for (size_t i = 0; i < n; ++i)
                    out[i] = table[(size_t) unblurred[i] * 256 + blurred[i]];
            }
            else
            {
                for (size_t i = 0; i < n; ++i)
                    out[i] = (std::uint8_t) SxPlainFilters::sharpenChannel (unblurred[i], blurred[i], amount);
            }
        }

    private:
        double amount;
        bool vectorPaths;
        std::vector<std::uint8_t> table;
    };
}
