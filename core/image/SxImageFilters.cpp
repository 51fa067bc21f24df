#include "core/image/SxImageFilters.h"

#include "core/image/SxParallelRows.h"
#include "core/image/SxPixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

// Every fast path below computes each byte with the same float, double and integer steps, in the same order,
// as the plain version in SxPlainFilters; the speed comes from doing those steps for several channels,
// columns or rows at once, from per-call tables built with the plain per-pixel steps, from helper threads
// over independent bands, and from skipping pixels whose bytes cannot change.

namespace
{
    using f32x4 = float __attribute__ ((vector_size (16)));
    using i32x4 = std::int32_t __attribute__ ((vector_size (16)));
    using u8x4 = std::uint8_t __attribute__ ((vector_size (4)));

    constexpr int bytesPerPixel = 4;

    /** trunc toward zero, saturated to +-2^30 (NaN gives 0), for sizes and offsets taken from floats. */
    int truncToInt (double v) noexcept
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

    inline f32x4 bytesToFloats (const std::uint8_t* p) noexcept
    {
        u8x4 b;
        std::memcpy (&b, p, 4);
        return __builtin_convertvector (b, f32x4);
    }

    inline i32x4 pixelToInts (std::uint32_t p) noexcept
    {
        u8x4 b;
        std::memcpy (&b, &p, 4);
        return __builtin_convertvector (b, i32x4);
    }

    inline i32x4 clampInts (i32x4 v) noexcept
    {
        const i32x4 zero = { 0, 0, 0, 0 }, top = { 255, 255, 255, 255 };
        v = v < zero ? zero : v;
        return v > top ? top : v;
    }

    inline std::uint32_t intsToPixel (i32x4 v) noexcept
    {
        const u8x4 b = __builtin_convertvector (v, u8x4);
        std::uint32_t p;
        std::memcpy (&p, &b, 4);
        return p;
    }

    inline int channelOf (std::uint32_t p, int c) noexcept   { return (int) ((p >> (8 * c)) & 0xff); }

    /** How many threads the machine offers; bands are never cut finer than that. */
    int getCoreCount() noexcept
    {
        return (int) std::max (1u, std::thread::hardware_concurrency());
    }

    /** Runs work (index) for first..end-1 on the cores, one contiguous run of indices per thread. */
    template <typename Work>
    void forEachIndexInBands (int first, int end, long long pixelsPerIndex, Work&& work)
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
    int boxRadiusFor (double radius, int width, int height) noexcept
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
    };

    /** The pixels a box blur writes: x = left..right, y = top..bottom. */
    struct WrittenSpan
    {
        int left = 0, top = 0, right = -1, bottom = -1;
    };

    //==============================================================================
    // Plain box blur: the running float sums in the order the formula gives, one channel at a time.

    template <int channels>
    void plainBoxBlurArea (const BoxArea& a, WrittenSpan span)
    {
        const int w = a.width, h = a.height, r = a.r;
        std::vector<float> columns ((size_t) w * channels, 0.0f);

        auto addRow = [&] (int y, float sign)
        {
            const std::uint8_t* row = a.source + (size_t) y * a.sourceStride;
            for (int i = 0; i < w * channels; ++i)
                columns[(size_t) i] = sign > 0 ? columns[(size_t) i] + (float) row[i]
                                               : columns[(size_t) i] - (float) row[i];
        };

        for (int y = 0; y < std::min (r, h); ++y)
            addRow (y, 1.0f);

        for (int y = 0; y <= span.bottom; ++y)
        {
            if (y + r < h)
                addRow (y + r, 1.0f);
            if (y - r - 1 >= 0)
                addRow (y - r - 1, -1.0f);

            if (y < span.top)
                continue;

            const int countY = windowCount (y, r, h);
            std::uint8_t* out = a.destination + (size_t) y * a.destinationStride;

            for (int c = 0; c < channels; ++c)
            {
                float sum = 0.0f;
                for (int x = 0; x < std::min (r, w); ++x)
                    sum += columns[(size_t) (x * channels + c)];

                for (int x = 0; x <= span.right; ++x)
                {
                    if (x + r < w)
                        sum += columns[(size_t) ((x + r) * channels + c)];
                    if (x - r - 1 >= 0)
                        sum -= columns[(size_t) ((x - r - 1) * channels + c)];

                    if (x >= span.left)
                        out[x * channels + c] = boxMean (sum, windowCount (x, r, w) * countY);
                }
            }
        }
    }

    //==============================================================================
    // Fast box blur. The column sums are the same running sums as above; a band of rows starts from a
    // snapshot of them taken by a first sweep (split by columns, each column on its own), so every column
    // sees the same additions in the same order. The row sums run along each row as above, four channels,
    // or four mask rows, in the lanes of one vector.

    /** Adds row y of the source to the column sums of columns x0..x1-1, or subtracts it. */
    template <int channels>
    inline void addSourceRow (const BoxArea& a, float* columns, int y, int x0, int x1, bool add) noexcept
    {
        const std::uint8_t* row = a.source + (size_t) y * a.sourceStride;
        const int first = x0 * channels, end = x1 * channels;

        if (add)
            for (int i = first; i < end; ++i)
                columns[i] = columns[i] + (float) row[i];
        else
            for (int i = first; i < end; ++i)
                columns[i] = columns[i] - (float) row[i];
    }

    /** The column sums before row 0 is output: rows 0..r-1. */
    template <int channels>
    void startColumnSums (const BoxArea& a, float* columns, int x0, int x1) noexcept
    {
        std::fill (columns + x0 * channels, columns + x1 * channels, 0.0f);
        for (int y = 0; y < std::min (a.r, a.height); ++y)
            addSourceRow<channels> (a, columns, y, x0, x1, true);
    }

    /** Moves the column sums from the window of row y - 1 to the window of row y. */
    template <int channels>
    inline void stepColumnSums (const BoxArea& a, float* columns, int y, int x0, int x1) noexcept
    {
        if (y + a.r < a.height)
            addSourceRow<channels> (a, columns, y + a.r, x0, x1, true);
        if (y - a.r - 1 >= 0)
            addSourceRow<channels> (a, columns, y - a.r - 1, x0, x1, false);
    }

    /** One output row of the colour blur from the column sums of that row. */
    void fastRowPassRgba (const BoxArea& a, const float* columns, int y, const WrittenSpan& span) noexcept
    {
        const int w = a.width, r = a.r;
        const int countY = windowCount (y, r, a.height);
        std::uint8_t* out = a.destination + (size_t) y * a.destinationStride;
        auto column = [columns] (int x) { f32x4 v; std::memcpy (&v, columns + 4 * x, sizeof (v)); return v; };

        f32x4 sum = { 0.0f, 0.0f, 0.0f, 0.0f };
        for (int x = 0; x < std::min (r, w); ++x)
            sum += column (x);

        auto emit = [&] (int x)
        {
            const float count = (float) (windowCount (x, r, w) * countY);
            const i32x4 v = clampInts (__builtin_convertvector (sum / count, i32x4));
            const std::uint32_t p = intsToPixel (v);
            std::memcpy (out + 4 * x, &p, 4);
        };

        // Left edge, where columns only enter the window, then the middle where one enters and one leaves
        // at a fixed count, then the right edge; each x takes the same steps as in the plain loop.
        const int middleFirst = std::min (r + 1, w);
        const int middleEnd = std::max (middleFirst, w - r);

        for (int x = 0; x < middleFirst && x <= span.right; ++x)
        {
            if (x + r < w)
                sum += column (x + r);
            if (x >= span.left)
                emit (x);
        }

        const float middleCount = (float) ((2 * r + 1) * countY);
        for (int x = middleFirst; x < middleEnd && x <= span.right; ++x)
        {
            sum += column (x + r);
            sum -= column (x - r - 1);
            if (x >= span.left)
            {
                const i32x4 v = clampInts (__builtin_convertvector (sum / middleCount, i32x4));
                const std::uint32_t p = intsToPixel (v);
                std::memcpy (out + 4 * x, &p, 4);
            }
        }

        for (int x = middleEnd; x < w && x <= span.right; ++x)
        {
            if (x + r < w)
                sum += column (x + r);
            sum -= column (x - r - 1);
            if (x >= span.left)
                emit (x);
        }
    }

    /** Four output rows y..y+3 of the mask blur at once, one row per lane; columns4 holds, for every x, the
        column sums of the four rows side by side.
    */
    void fastRowPassAlphaFour (const BoxArea& a, const float* columns4, int y, const WrittenSpan& span) noexcept
    {
        const int w = a.width, r = a.r;
        const i32x4 countY = { windowCount (y, r, a.height), windowCount (y + 1, r, a.height),
                               windowCount (y + 2, r, a.height), windowCount (y + 3, r, a.height) };
        std::uint8_t* out[4];
        for (int k = 0; k < 4; ++k)
            out[k] = a.destination + (size_t) (y + k) * a.destinationStride;

        auto column = [columns4] (int x) { f32x4 v; std::memcpy (&v, columns4 + 4 * x, sizeof (v)); return v; };

        f32x4 sum = { 0.0f, 0.0f, 0.0f, 0.0f };
        for (int x = 0; x < std::min (r, w); ++x)
            sum += column (x);

        auto emit = [&] (int x, f32x4 count)
        {
            const i32x4 v = clampInts (__builtin_convertvector (sum / count, i32x4));
            out[0][x] = (std::uint8_t) v[0];
            out[1][x] = (std::uint8_t) v[1];
            out[2][x] = (std::uint8_t) v[2];
            out[3][x] = (std::uint8_t) v[3];
        };
        auto countAt = [&] (int x) { return __builtin_convertvector (countY * windowCount (x, r, w), f32x4); };

        const int middleFirst = std::min (r + 1, w);
        const int middleEnd = std::max (middleFirst, w - r);

        for (int x = 0; x < middleFirst && x <= span.right; ++x)
        {
            if (x + r < w)
                sum += column (x + r);
            if (x >= span.left)
                emit (x, countAt (x));
        }

        const f32x4 middleCount = __builtin_convertvector (countY * (2 * r + 1), f32x4);
        for (int x = middleFirst; x < middleEnd && x <= span.right; ++x)
        {
            sum += column (x + r);
            sum -= column (x - r - 1);
            if (x >= span.left)
                emit (x, middleCount);
        }

        for (int x = middleEnd; x < w && x <= span.right; ++x)
        {
            if (x + r < w)
                sum += column (x + r);
            sum -= column (x - r - 1);
            if (x >= span.left)
                emit (x, countAt (x));
        }
    }

    /** One output row of the mask blur. */
    void fastRowPassAlphaOne (const BoxArea& a, const float* columns, int y, const WrittenSpan& span) noexcept
    {
        const int w = a.width, r = a.r;
        const int countY = windowCount (y, r, a.height);
        std::uint8_t* out = a.destination + (size_t) y * a.destinationStride;

        float sum = 0.0f;
        for (int x = 0; x < std::min (r, w); ++x)
            sum += columns[x];

        for (int x = 0; x <= span.right; ++x)
        {
            if (x + r < w)
                sum += columns[x + r];
            if (x - r - 1 >= 0)
                sum -= columns[x - r - 1];
            if (x >= span.left)
                out[x] = boxMean (sum, windowCount (x, r, w) * countY);
        }
    }

    /** Runs the output rows first..end-1 of a band, starting from the column sums of the row before first. */
    template <int channels, typename AfterRow>
    void runBoxBand (const BoxArea& a, const WrittenSpan& span, float* columns, int first, int end,
                     AfterRow& afterRow)
    {
        const int w = a.width;

        if constexpr (channels == 4)
        {
            for (int y = first; y < end; ++y)
            {
                stepColumnSums<4> (a, columns, y, 0, w);
                fastRowPassRgba (a, columns, y, span);
                afterRow (y);
            }
        }
        else
        {
            std::vector<float> columns4 ((size_t) w * 4);
            int y = first;

            for (; y + 4 <= end; y += 4)
            {
                for (int k = 0; k < 4; ++k)
                {
                    stepColumnSums<1> (a, columns, y + k, 0, w);
                    for (int x = 0; x < w; ++x)
                        columns4[(size_t) (4 * x + k)] = columns[x];
                }

                fastRowPassAlphaFour (a, columns4.data(), y, span);
                for (int k = 0; k < 4; ++k)
                    afterRow (y + k);
            }

            for (; y < end; ++y)
            {
                stepColumnSums<1> (a, columns, y, 0, w);
                fastRowPassAlphaOne (a, columns, y, span);
                afterRow (y);
            }
        }
    }

    /** The fast box blur of the area into the span's pixels; afterRow (y) runs once each output row of the
        span is written (on the thread that wrote it).
    */
    template <int channels, typename AfterRow>
    void fastBoxBlurArea (const BoxArea& a, const WrittenSpan& span, AfterRow&& afterRow)
    {
        const int w = a.width;
        const int rows = span.bottom - span.top + 1;
        if (rows <= 0 || span.right < span.left)
            return;

        const long long pixels = (long long) rows * w;
        const int bands = (int) std::max (1LL, std::min<long long> ({ (long long) getCoreCount(),
                                                                      (long long) (rows + 3) / 4,
                                                                      pixels / 65536 }));

        std::vector<int> bandStart ((size_t) bands + 1);
        for (int b = 0; b <= bands; ++b)
            bandStart[(size_t) b] = span.top + (int) ((long long) rows * b / bands);

        // Snapshots of the column sums before each band's first row, by one sweep down every column.
        const size_t rowFloats = (size_t) w * channels;
        std::vector<float> snapshots (rowFloats * (size_t) bands);
        const int sweepEnd = bandStart[(size_t) bands - 1];
        const int strips = std::max (1, std::min (getCoreCount(), w / 64));

        forEachIndexInBands (0, strips, (long long) sweepEnd * w / strips + 1, [&] (int strip)
        {
            const int x0 = (int) ((long long) w * strip / strips), x1 = (int) ((long long) w * (strip + 1) / strips);
            std::vector<float> columns (rowFloats);
            startColumnSums<channels> (a, columns.data(), x0, x1);

            for (int b = 0, y = 0; b < bands; ++b)
            {
                for (; y < bandStart[(size_t) b]; ++y)
                    stepColumnSums<channels> (a, columns.data(), y, x0, x1);

                std::copy (columns.begin() + x0 * channels, columns.begin() + x1 * channels,
                           snapshots.begin() + (long) (rowFloats * (size_t) b) + x0 * channels);
            }
        });

        forEachIndexInBands (0, bands, pixels / bands + 1, [&] (int b)
        {
            std::vector<float> columns (snapshots.begin() + (long) (rowFloats * (size_t) b),
                                        snapshots.begin() + (long) (rowFloats * (size_t) (b + 1)));
            runBoxBand<channels> (a, span, columns.data(), bandStart[(size_t) b], bandStart[(size_t) b + 1],
                                  afterRow);
        });
    }

    BoxArea makeRgbaArea (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination)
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

    BoxArea makeAlphaArea (const SxImageAlphaByte& source, SxImageAlphaByte& destination)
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

    bool hasPixels (const BoxArea& a) noexcept
    {
        return a.source != nullptr && a.destination != nullptr && a.width > 0 && a.height > 0;
    }

    /** The pixels boxBlurAlpha writes: the rect's truncated edges, clipped to the area. */
    WrittenSpan alphaSpanFor (const SxRect* rect, int width, int height) noexcept
    {
        if (rect == nullptr)
            return { 0, 0, width - 1, height - 1 };

        return { std::max (0, truncToInt (rect->left)), std::max (0, truncToInt (rect->top)),
                 std::min (truncToInt (rect->right), width - 1), std::min (truncToInt (rect->bottom), height - 1) };
    }

    /** Copies the rows of the common area from one mask to another. */
    void copyAlphaArea (const SxImageAlphaByte& source, SxImageAlphaByte& destination)
    {
        if (&source == &destination || source.pixels == nullptr || destination.pixels == nullptr)
            return;

        const int w = std::min (source.width, destination.width), h = std::min (source.height, destination.height);
        for (int y = 0; y < h; ++y)
            std::memcpy (destination.pixels + (size_t) y * (size_t) destination.width,
                         source.pixels + (size_t) y * (size_t) source.width, (size_t) std::max (w, 0));
    }

    /** A fresh copy of a mask, for a filter whose source is also its destination. */
    SxImageAlphaByte* copyOfMask (const SxImageAlphaByte& mask)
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

    //==============================================================================
    // The sharpening mix as a per-call table over (unblurred, blurred): 64 KB, worth it from this many pixels.

    constexpr long long mixTablePixels = 16384;

    std::vector<std::uint8_t> makeSharpenTable (double amount)
    {
        std::vector<std::uint8_t> table (256 * 256);
        for (int u = 0; u < 256; ++u)
            for (int b = 0; b < 256; ++b)
                table[(size_t) (u * 256 + b)] = (std::uint8_t) SxPlainFilters::sharpenChannel (u, b, amount);
        return table;
    }

    /** out[i] = sharpen (unblurred[i], blurred[i]) for n bytes; out may be blurred. */
    void sharpenBytes (const std::uint8_t* unblurred, const std::uint8_t* blurred, std::uint8_t* out, size_t n,
                       const std::vector<std::uint8_t>& table, double amount) noexcept
    {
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

    //==============================================================================
    // Gaussian blur helpers.

    constexpr double sqrtTwoPi = 2.5066282749176025;   // the float nearest to the square root of 2 pi

    /** The window of runningBoxPass: lo pixels before and hi after the output pixel; false when the pass
        leaves its output untouched.
    */
    bool boxWindowFor (int boxWidth, int offset, int& lo, int& hi) noexcept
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

    BoxPasses boxPassesFor (int d) noexcept
    {
        if (d % 2 != 0)
            return { { d, d, d }, { 0, 0, 0 } };
        return { { d, d, d + 1 }, { -1, 1, 0 } };
    }

    /** Keeps a box width so large that every window covers a whole line of up to maxLength pixels at a
        smaller value of the same parity, whose windows still cover every line: the bytes are the same.
    */
    int capBoxWidth (int d, int maxLength) noexcept
    {
        const int cap = 2 * maxLength + 4;
        return d > cap ? cap + (d & 1) : d;
    }

    /** One box pass down the columns of a strip: input and output are strips of stripWidth pixels, rows
        height, with their own strides in bytes. All channels of a row step at once.
    */
    void boxPassDownStrip (int boxWidth, int offset, const std::uint8_t* in, size_t inStride, std::uint8_t* out,
                           size_t outStride, int stripWidth, int height, std::vector<std::int32_t>& sums)
    {
        int lo = 0, hi = 0;
        if (! boxWindowFor (boxWidth, offset, lo, hi))
            return;

        const int n = stripWidth * bytesPerPixel;
        sums.assign ((size_t) n, 0);
        std::int32_t* s = sums.data();

        for (int y = 0; y < std::min (hi, height); ++y)
            for (int i = 0; i < n; ++i)
                s[i] += in[(size_t) y * inStride + (size_t) i];

        for (int j = 0; j < height; ++j)
        {
            if (j + hi < height)
            {
                const std::uint8_t* row = in + (size_t) (j + hi) * inStride;
                for (int i = 0; i < n; ++i)
                    s[i] += row[i];
            }
            if (j - lo - 1 >= 0)
            {
                const std::uint8_t* row = in + (size_t) (j - lo - 1) * inStride;
                for (int i = 0; i < n; ++i)
                    s[i] -= row[i];
            }

            const int count = windowCount (j, lo, hi, height);
            std::uint8_t* o = out + (size_t) j * outStride;

            if (count <= SxBoxDivision::maxCount)
            {
                const int half = count / 2;
                const float reciprocal = SxBoxDivision::reciprocal (count);
                for (int i = 0; i < n; ++i)
                    o[i] = (std::uint8_t) (int) (((float) (s[i] + half) + 0.5f) * reciprocal);
            }
            else
            {
                for (int i = 0; i < n; ++i)
                    o[i] = (std::uint8_t) ((s[i] + count / 2) / count);
            }
        }
    }
}

//==============================================================================
// The per-pixel steps.

int SxPlainFilters::sharpenChannel (int unblurred, int blurred, double amount) noexcept
{
    const double v = (double) (unblurred - blurred) * amount + (double) unblurred;
    if (v >= 255.0)
        return 255;
    return v > 0.0 ? (int) v : 0;
}

void SxPlainFilters::putShadowUnder (std::uint8_t* pixel, int s, int red, int green, int blue) noexcept
{
    const int alpha = pixel[0];

    if (alpha == 0)
    {
        pixel[0] = (std::uint8_t) s;
        pixel[1] = (std::uint8_t) red;
        pixel[2] = (std::uint8_t) green;
        pixel[3] = (std::uint8_t) blue;
        return;
    }

    if (alpha == 255)
        return;

    const int under = div255 (s * (255 - alpha));
    const int n = alpha + under;
    const float f = (float) (1.0 / n);

    pixel[1] = (std::uint8_t) (int) ((float) (pixel[1] * alpha + red * under) * f);
    pixel[2] = (std::uint8_t) (int) ((float) (pixel[2] * alpha + green * under) * f);
    pixel[3] = (std::uint8_t) (int) ((float) (pixel[3] * alpha + blue * under) * f);
    pixel[0] = (std::uint8_t) n;
}

namespace
{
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

    /** convolveLine over a line already turned into doubles, four channels a pixel. */
    void convolveDoubles (const double* kernel, int n, const PixelDoubles* in, std::uint32_t* out, int length) noexcept
    {
        const int h = n / 2;

        for (int j = 0; j < length; ++j)
        {
            const int tFirst = std::max (0, h - j);
            const int tLast = std::min (n - 1, length - 1 - j + h);

            PixelDoubles sum { { 0.0, 0.0 }, { 0.0, 0.0 } };
            for (int t = tFirst; t <= tLast; ++t)
            {
                sum.low += kernel[t] * in[j - h + t].low;
                sum.high += kernel[t] * in[j - h + t].high;
            }

            if (tFirst == 0 && tLast == n - 1)
            {
                out[j] = roundedPixel (sum);
            }
            else
            {
                double used = 0.0;
                for (int t = tFirst; t <= tLast; ++t)
                    used += kernel[t];
                out[j] = roundedPixel ({ sum.low / used, sum.high / used });
            }
        }
    }

    /** convolveLine down the columns of a strip, every channel of a row at once. */
    void convolveDownStrip (const double* kernel, int n, const std::uint8_t* in, size_t inStride,
                            std::uint8_t* out, size_t outStride, int stripWidth, int height, std::vector<double>& sums)
    {
        const int h = n / 2;
        const int m = stripWidth * bytesPerPixel;
        sums.resize ((size_t) m);
        double* s = sums.data();

        for (int j = 0; j < height; ++j)
        {
            const int tFirst = std::max (0, h - j);
            const int tLast = std::min (n - 1, height - 1 - j + h);

            std::fill (s, s + m, 0.0);
            for (int t = tFirst; t <= tLast; ++t)
            {
                const double weight = kernel[t];
                const std::uint8_t* row = in + (size_t) (j - h + t) * inStride;
                for (int i = 0; i < m; ++i)
                    s[i] += weight * (double) row[i];
            }

            std::uint8_t* o = out + (size_t) j * outStride;

            if (tFirst == 0 && tLast == n - 1)
            {
                for (int i = 0; i < m; ++i)
                    o[i] = (std::uint8_t) roundedByte (s[i]);
            }
            else
            {
                double used = 0.0;
                for (int t = tFirst; t <= tLast; ++t)
                    used += kernel[t];
                for (int i = 0; i < m; ++i)
                    o[i] = (std::uint8_t) roundedByte (s[i] / used);
            }
        }
    }

    /** How gaussianBlur blurs at a radius: not at all (NaN), with the sampled kernel, or with box passes. */
    struct GaussianPlan
    {
        enum class Kind { none, kernel, boxes } kind = Kind::none;
        std::vector<double> kernel;
        BoxPasses passes {};
    };

    GaussianPlan planGaussian (double radius, int maxLength)
    {
        GaussianPlan plan;

        if (radius != radius)
            return plan;

        // Below -10 the sampled kernel would grow without bound with |radius|; such radii take the box
        // passes of |radius| instead.
        if (radius < 10.0 && radius > -10.0)
        {
            plan.kind = GaussianPlan::Kind::kernel;
            plan.kernel = makeGaussianKernel (radius);
            return plan;
        }

        plan.kind = GaussianPlan::Kind::boxes;
        plan.passes = boxPassesFor (capBoxWidth (getGaussianBoxWidth (std::abs (radius)), maxLength));
        return plan;
    }

    /** The blur of one line by the plan, from in into out; scratch and doubles are the caller's buffers. */
    template <typename BoxPass, typename Convolve>
    void blurLine (const GaussianPlan& plan, std::uint32_t* in, std::uint32_t* out, std::uint32_t* scratch, int length,
                   BoxPass&& boxPass, Convolve&& convolve)
    {
        if (plan.kind == GaussianPlan::Kind::kernel)
        {
            convolve (plan.kernel.data(), (int) plan.kernel.size(), in, out, length);
        }
        else
        {
            boxPass (plan.passes.width[0], plan.passes.offset[0], in, scratch, length);
            boxPass (plan.passes.width[1], plan.passes.offset[1], scratch, in, length);
            boxPass (plan.passes.width[2], plan.passes.offset[2], in, out, length);
        }
    }
}

//==============================================================================
// Box blurs.

void boxBlurRgba (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius)
{
    if (! ((double) radius + 0.5 >= 1.0))
    {
        if (&source != &destination)
            destination.copyPixelsFrom (source);
        return;
    }

    HeldBuffer<SxImageRgbaBytes> copy (&source == &destination ? SxImageRgbaBytes::clone (source) : nullptr);
    BoxArea a = makeRgbaArea (copy.buffer != nullptr ? *copy.buffer : source, destination);
    if (! hasPixels (a))
        return;

    a.r = boxRadiusFor (radius, a.width, a.height);
    fastBoxBlurArea<4> (a, { 0, 0, a.width - 1, a.height - 1 }, [] (int) {});
}

void boxBlurAlpha (const SxImageAlphaByte& source, SxImageAlphaByte& destination, const SxRect* rect, float radius)
{
    if (! (radius >= 1.0f))
    {
        copyAlphaArea (source, destination);
        return;
    }

    HeldBuffer<SxImageAlphaByte> copy (&source == &destination ? copyOfMask (source) : nullptr);
    BoxArea a = makeAlphaArea (copy.buffer != nullptr ? *copy.buffer : source, destination);
    if (! hasPixels (a))
        return;

    a.r = boxRadiusFor (radius, a.width, a.height);
    fastBoxBlurArea<1> (a, alphaSpanFor (rect, a.width, a.height), [] (int) {});
}

void SxPlainFilters::boxBlurRgba (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius)
{
    if (! ((double) radius + 0.5 >= 1.0))
    {
        if (&source != &destination)
            destination.copyPixelsFrom (source);
        return;
    }

    HeldBuffer<SxImageRgbaBytes> copy (&source == &destination ? SxImageRgbaBytes::clone (source) : nullptr);
    BoxArea a = makeRgbaArea (copy.buffer != nullptr ? *copy.buffer : source, destination);
    if (! hasPixels (a))
        return;

    a.r = boxRadiusFor (radius, a.width, a.height);
    plainBoxBlurArea<4> (a, { 0, 0, a.width - 1, a.height - 1 });
}

void SxPlainFilters::boxBlurAlpha (const SxImageAlphaByte& source, SxImageAlphaByte& destination, const SxRect* rect,
                                   float radius)
{
    if (! (radius >= 1.0f))
    {
        copyAlphaArea (source, destination);
        return;
    }

    HeldBuffer<SxImageAlphaByte> copy (&source == &destination ? copyOfMask (source) : nullptr);
    BoxArea a = makeAlphaArea (copy.buffer != nullptr ? *copy.buffer : source, destination);
    if (! hasPixels (a))
        return;

    a.r = boxRadiusFor (radius, a.width, a.height);
    plainBoxBlurArea<1> (a, alphaSpanFor (rect, a.width, a.height));
}

//==============================================================================
// Drop shadow.

void addDropShadow (SxImageRgbaBytes& image, SxPixel shadowColour, float radius, float dx, float dy)
{
    const int w = image.width, h = image.height;
    const int ox = truncToInt (dx), oy = truncToInt (dy);
    if (image.pixels == nullptr || w <= 0 || h <= 0 || std::abs (ox) >= w || std::abs (oy) >= h)
        return;

    // The pixels the moved shadow lands on; when all of them are opaque no byte can change.
    const int x0 = std::max (0, ox), x1 = std::min (w, w + ox);
    const int y0 = std::max (0, oy), y1 = std::min (h, h + oy);
    const size_t stride = (size_t) w * bytesPerPixel;

    bool anyTransparency = false;
    for (int y = y0; y < y1 && ! anyTransparency; ++y)
    {
        const std::uint8_t* row = image.pixels + (size_t) y * stride;
        for (int x = x0; x < x1; ++x)
            if (row[x * bytesPerPixel] != 255) { anyTransparency = true; break; }
    }
    if (! anyTransparency)
        return;

    SxImageAlphaByte mask (w, h), blurred (w, h);
    forEachRowBand (0, h, w, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
            for (int x = 0; x < w; ++x)
                mask.pixels[(size_t) y * (size_t) w + (size_t) x] = image.pixels[(size_t) y * stride + (size_t) x * bytesPerPixel];
    });

    boxBlurAlpha (mask, blurred, nullptr, radius / 2);
    boxBlurAlpha (blurred, mask, nullptr, radius / 2);

    const int opacity = getSxPixelAlpha (shadowColour);
    const int red = getSxPixelRed (shadowColour), green = getSxPixelGreen (shadowColour), blue = getSxPixelBlue (shadowColour);
    std::uint8_t strength[256];
    for (int m = 0; m < 256; ++m)
        strength[m] = (std::uint8_t) div255 (m * opacity);

    forEachRowBand (y0, y1, x1 - x0, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            std::uint8_t* row = image.pixels + (size_t) y * stride;
            const std::uint8_t* m = mask.pixels + (size_t) (y - oy) * (size_t) w;

            for (int x = x0; x < x1; ++x)
                if (row[x * bytesPerPixel] != 255)
                    SxPlainFilters::putShadowUnder (row + x * bytesPerPixel, strength[m[x - ox]], red, green, blue);
        }
    });
}

void SxPlainFilters::addDropShadow (SxImageRgbaBytes& image, SxPixel shadowColour, float radius, float dx, float dy)
{
    const int w = image.width, h = image.height;
    if (image.pixels == nullptr || w <= 0 || h <= 0)
        return;

    SxImageAlphaByte mask (w, h), blurred (w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask.pixels[y * w + x] = image.pixels[((size_t) y * (size_t) w + (size_t) x) * bytesPerPixel];

    SxPlainFilters::boxBlurAlpha (mask, blurred, nullptr, radius / 2);
    SxPlainFilters::boxBlurAlpha (blurred, mask, nullptr, radius / 2);

    const int ox = truncToInt (dx), oy = truncToInt (dy);
    const int opacity = getSxPixelAlpha (shadowColour);

    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const long long tx = (long long) x + ox, ty = (long long) y + oy;
            if (tx < 0 || ty < 0 || tx >= w || ty >= h)
                continue;

            const int s = div255 (mask.pixels[y * w + x] * opacity);
            putShadowUnder (image.pixels + ((size_t) ty * (size_t) w + (size_t) tx) * bytesPerPixel, s,
                            getSxPixelRed (shadowColour), getSxPixelGreen (shadowColour), getSxPixelBlue (shadowColour));
        }
    }
}

//==============================================================================
// Unsharp mask.

void applyUnsharpMask (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius, double amount)
{
    HeldBuffer<SxImageRgbaBytes> copy (&source == &destination ? SxImageRgbaBytes::clone (source) : nullptr);
    const SxImageRgbaBytes& from = copy.buffer != nullptr ? *copy.buffer : source;
    BoxArea a = makeRgbaArea (from, destination);
    if (! hasPixels (a))
        return;

    const auto table = (long long) a.width * a.height >= mixTablePixels ? makeSharpenTable (amount)
                                                                       : std::vector<std::uint8_t>();
    const size_t rowBytes = (size_t) a.width * bytesPerPixel;
    auto sharpenRow = [&] (int y)
    {
        std::uint8_t* out = a.destination + (size_t) y * a.destinationStride;
        const std::uint8_t* unblurred = a.source + (size_t) y * a.sourceStride;
        sharpenBytes (unblurred, out, out, rowBytes, table, amount);
    };

    const float boxRadius = (float) (radius * 1.75);

    if (! ((double) boxRadius + 0.5 >= 1.0))
    {
        // The blur is a copy of the source.
        forEachRowBand (0, a.height, a.width, [&] (int first, int end)
        {
            for (int y = first; y < end; ++y)
            {
                const std::uint8_t* unblurred = a.source + (size_t) y * a.sourceStride;
                sharpenBytes (unblurred, unblurred, a.destination + (size_t) y * a.destinationStride, rowBytes, table,
                              amount);
            }
        });
        return;
    }

    a.r = boxRadiusFor (boxRadius, a.width, a.height);
    fastBoxBlurArea<4> (a, { 0, 0, a.width - 1, a.height - 1 }, sharpenRow);
}

void SxPlainFilters::applyUnsharpMask (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius,
                                       double amount)
{
    HeldBuffer<SxImageRgbaBytes> copy (&source == &destination ? SxImageRgbaBytes::clone (source) : nullptr);
    const SxImageRgbaBytes& from = copy.buffer != nullptr ? *copy.buffer : source;

    SxPlainFilters::boxBlurRgba (from, destination, (float) (radius * 1.75));

    const int w = std::min (from.width, destination.width), h = std::min (from.height, destination.height);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const std::uint8_t* u = from.pixels + ((size_t) y * (size_t) from.width + (size_t) x) * bytesPerPixel;
            std::uint8_t* b = destination.pixels + ((size_t) y * (size_t) destination.width + (size_t) x) * bytesPerPixel;
            for (int c = 0; c < bytesPerPixel; ++c)
                b[c] = (std::uint8_t) sharpenChannel (u[c], b[c], amount);
        }
    }
}

//==============================================================================
// Gaussian blur.

std::vector<double> makeGaussianKernel (double radius)
{
    const double s = std::abs (radius) + 1.0;
    const double reach = 2.0 * s;
    const int n = std::max (1, (int) std::ceil (reach - 0.5) * 2 + 1);
    const int c = n / 2;

    auto weight = [s] (double x) { return std::exp (-(x * x) / (2.0 * s * s)); };

    std::vector<double> kernel ((size_t) n);

    for (int k = c + 1; k < n; ++k)
    {
        double sum = 0.0;
        for (int i = 1; i <= 50; ++i)
        {
            const double x = ((double) (k - c) - 0.5) + 0.02 * i;
            if (x <= reach)
                sum += weight (x);
        }
        kernel[(size_t) k] = sum / 50.0;
        kernel[(size_t) (2 * c - k)] = kernel[(size_t) k];
    }

    double centre = 0.0;
    for (int i = 0; i <= 50; ++i)
        centre += weight (0.02 * i - 0.5);
    kernel[(size_t) c] = centre / 51.0;

    double total = 0.0;
    for (double v : kernel)
        total += v;
    for (double& v : kernel)
        v /= total;

    return kernel;
}

int getGaussianBoxWidth (double radius)
{
    return truncToInt (3.0 * radius * sqrtTwoPi / 4.0 + 0.5);
}

void runningBoxPass (int boxWidth, int offset, const std::uint32_t* input, std::uint32_t* output, int length)
{
    int lo = 0, hi = 0;
    if (length <= 0 || ! boxWindowFor (boxWidth, offset, lo, hi))
        return;

    i32x4 sum = { 0, 0, 0, 0 };
    for (int i = 0; i < std::min (hi, length); ++i)
        sum += pixelToInts (input[i]);

    int lastCount = 0;
    float reciprocal = 1.0f;

    for (int j = 0; j < length; ++j)
    {
        if (j + hi < length)
            sum += pixelToInts (input[j + hi]);
        if (j - lo - 1 >= 0)
            sum -= pixelToInts (input[j - lo - 1]);

        const int count = windowCount (j, lo, hi, length);
        if (count != lastCount)
        {
            lastCount = count;
            reciprocal = SxBoxDivision::reciprocal (count);
        }

        output[j] = intsToPixel (roundedDivide (sum, count, reciprocal));
    }
}

void SxPlainFilters::runningBoxPass (int boxWidth, int offset, const std::uint32_t* input, std::uint32_t* output,
                                     int length)
{
    int lo = 0, hi = 0;
    if (length <= 0 || ! boxWindowFor (boxWidth, offset, lo, hi))
        return;

    int sum[4] = {};
    for (int i = 0; i < std::min (hi, length); ++i)
        for (int c = 0; c < 4; ++c)
            sum[c] += channelOf (input[i], c);

    for (int j = 0; j < length; ++j)
    {
        std::uint32_t p = 0;
        const int count = windowCount (j, lo, hi, length);

        for (int c = 0; c < 4; ++c)
        {
            if (j + hi < length)
                sum[c] += channelOf (input[j + hi], c);
            if (j - lo - 1 >= 0)
                sum[c] -= channelOf (input[j - lo - 1], c);

            p |= (std::uint32_t) ((sum[c] + count / 2) / count) << (8 * c);
        }

        output[j] = p;
    }
}

void convolveLine (const double* kernel, int kernelLength, const std::uint32_t* input, std::uint32_t* output, int length)
{
    if (kernel == nullptr || kernelLength < 1 || length <= 0)
        return;

    std::vector<PixelDoubles> line ((size_t) length);
    for (int j = 0; j < length; ++j)
        line[(size_t) j] = pixelToDoubles (input[j]);

    convolveDoubles (kernel, kernelLength, line.data(), output, length);
}

void SxPlainFilters::convolveLine (const double* kernel, int kernelLength, const std::uint32_t* input,
                                   std::uint32_t* output, int length)
{
    if (kernel == nullptr || kernelLength < 1 || length <= 0)
        return;

    const int h = kernelLength / 2;

    for (int j = 0; j < length; ++j)
    {
        const bool allInside = j - h >= 0 && j - h + kernelLength - 1 <= length - 1;
        std::uint32_t p = 0;

        for (int c = 0; c < 4; ++c)
        {
            double sum = 0.0, used = 0.0;

            for (int t = 0; t < kernelLength; ++t)
            {
                const int i = j - h + t;
                if (i < 0 || i >= length)
                    continue;
                sum += kernel[t] * (double) channelOf (input[i], c);
                used += kernel[t];
            }

            p |= (std::uint32_t) roundedByte (allInside ? sum : sum / used) << (8 * c);
        }

        output[j] = p;
    }
}

void gaussianBlur (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius, double amount)
{
    const int w = std::min (source.width, destination.width), h = std::min (source.height, destination.height);
    if (source.pixels == nullptr || destination.pixels == nullptr || w <= 0 || h <= 0)
        return;

    const GaussianPlan plan = planGaussian (radius, std::max (w, h));
    const auto table = (long long) w * h >= mixTablePixels ? makeSharpenTable (amount) : std::vector<std::uint8_t>();
    const size_t sourceStride = (size_t) source.width * bytesPerPixel;
    const size_t destinationStride = (size_t) destination.width * bytesPerPixel;

    if (plan.kind == GaussianPlan::Kind::none)
    {
        forEachRowBand (0, h, w, [&] (int first, int end)
        {
            for (int y = first; y < end; ++y)
                sharpenBytes (source.pixels + (size_t) y * sourceStride, source.pixels + (size_t) y * sourceStride,
                              destination.pixels + (size_t) y * destinationStride, (size_t) w * bytesPerPixel, table,
                              amount);
        });
        return;
    }

    // Rows go into the destination, or into a buffer of their own when the destination is the source that
    // the final mix still reads.
    const bool inPlace = &source == &destination;
    HeldBuffer<SxImageRgbaBytes> rowsHolder (inPlace ? new SxImageRgbaBytes (w, h) : nullptr);
    std::uint8_t* rows = inPlace ? rowsHolder.buffer->pixels : destination.pixels;
    const size_t rowsStride = inPlace ? (size_t) w * bytesPerPixel : destinationStride;

    forEachRowBand (0, h, w, [&] (int first, int end)
    {
        std::vector<std::uint32_t> in ((size_t) w), out ((size_t) w), scratch ((size_t) w);
        std::vector<PixelDoubles> doubles;
        auto convolve = [&doubles] (const double* k, int n, const std::uint32_t* line, std::uint32_t* o, int length)
        {
            doubles.resize ((size_t) length);
            for (int j = 0; j < length; ++j)
                doubles[(size_t) j] = pixelToDoubles (line[j]);
            convolveDoubles (k, n, doubles.data(), o, length);
        };

        for (int y = first; y < end; ++y)
        {
            std::memcpy (in.data(), source.pixels + (size_t) y * sourceStride, (size_t) w * bytesPerPixel);
            blurLine (plan, in.data(), out.data(), scratch.data(), w, runningBoxPass, convolve);
            std::memcpy (rows + (size_t) y * rowsStride, out.data(), (size_t) w * bytesPerPixel);
        }
    });

    // Columns in strips, every channel of a strip row at once, each strip mixed into the destination.
    constexpr int stripWidth = 64;
    const int strips = (w + stripWidth - 1) / stripWidth;

    forEachIndexInBands (0, strips, (long long) h * stripWidth, [&] (int strip)
    {
        const int x0 = strip * stripWidth, sw = std::min (stripWidth, w - x0);
        const size_t stripStride = (size_t) sw * bytesPerPixel;
        std::vector<std::uint8_t> first ((size_t) h * stripStride), second ((size_t) h * stripStride);
        const std::uint8_t* in = rows + (size_t) x0 * bytesPerPixel;

        if (plan.kind == GaussianPlan::Kind::kernel)
        {
            std::vector<double> sums;
            convolveDownStrip (plan.kernel.data(), (int) plan.kernel.size(), in, rowsStride, first.data(), stripStride,
                               sw, h, sums);
        }
        else
        {
            std::vector<std::int32_t> sums;
            boxPassDownStrip (plan.passes.width[0], plan.passes.offset[0], in, rowsStride, first.data(), stripStride,
                              sw, h, sums);
            boxPassDownStrip (plan.passes.width[1], plan.passes.offset[1], first.data(), stripStride, second.data(),
                              stripStride, sw, h, sums);
            boxPassDownStrip (plan.passes.width[2], plan.passes.offset[2], second.data(), stripStride, first.data(),
                              stripStride, sw, h, sums);
        }

        for (int y = 0; y < h; ++y)
            sharpenBytes (source.pixels + (size_t) y * sourceStride + (size_t) x0 * bytesPerPixel,
                          first.data() + (size_t) y * stripStride,
                          destination.pixels + (size_t) y * destinationStride + (size_t) x0 * bytesPerPixel,
                          stripStride, table, amount);
    });
}

void SxPlainFilters::gaussianBlur (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius,
                                   double amount)
{
    const int w = std::min (source.width, destination.width), h = std::min (source.height, destination.height);
    if (source.pixels == nullptr || destination.pixels == nullptr || w <= 0 || h <= 0)
        return;

    HeldBuffer<SxImageRgbaBytes> copy (&source == &destination ? SxImageRgbaBytes::clone (source) : nullptr);
    const SxImageRgbaBytes& from = copy.buffer != nullptr ? *copy.buffer : source;
    const GaussianPlan plan = planGaussian (radius, std::max (w, h));

    if (plan.kind != GaussianPlan::Kind::none)
    {
        // Rows of the source into the destination, through the row helpers.
        std::vector<std::uint8_t> sourceRow ((size_t) from.width * bytesPerPixel);
        std::vector<std::uint8_t> destinationRow ((size_t) destination.width * bytesPerPixel);
        const int longest = std::max (std::max (from.width, destination.width), std::max (from.height, destination.height));
        std::vector<std::uint32_t> in ((size_t) longest), out ((size_t) longest), scratch ((size_t) longest);

        for (int y = 0; y < h; ++y)
        {
            getImageRow (from, sourceRow.data(), y);
            std::memcpy (in.data(), sourceRow.data(), (size_t) w * bytesPerPixel);
            blurLine (plan, in.data(), out.data(), scratch.data(), w, SxPlainFilters::runningBoxPass,
                      SxPlainFilters::convolveLine);

            getImageRow (destination, destinationRow.data(), y);
            std::memcpy (destinationRow.data(), out.data(), (size_t) w * bytesPerPixel);
            setImageRow (destination, destinationRow.data(), y);
        }

        // Then the columns of the destination, through the column helpers.
        std::vector<std::uint32_t> column ((size_t) destination.height);
        for (int x = 0; x < w; ++x)
        {
            getImageColumn (destination, column.data(), x);
            std::copy (column.begin(), column.begin() + h, in.begin());
            blurLine (plan, in.data(), out.data(), scratch.data(), h, SxPlainFilters::runningBoxPass,
                      SxPlainFilters::convolveLine);
            std::copy (out.begin(), out.begin() + h, column.begin());
            setImageColumn (destination, column.data(), x);
        }
    }
    else
    {
        for (int y = 0; y < h; ++y)
            std::memcpy (destination.pixels + (size_t) y * (size_t) destination.width * bytesPerPixel,
                         from.pixels + (size_t) y * (size_t) from.width * bytesPerPixel, (size_t) w * bytesPerPixel);
    }

    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const std::uint8_t* u = from.pixels + ((size_t) y * (size_t) from.width + (size_t) x) * bytesPerPixel;
            std::uint8_t* b = destination.pixels + ((size_t) y * (size_t) destination.width + (size_t) x) * bytesPerPixel;
            for (int c = 0; c < bytesPerPixel; ++c)
                b[c] = (std::uint8_t) sharpenChannel (u[c], b[c], amount);
        }
    }
}

//==============================================================================
float getRandomFloat()
{
    static std::mutex generatorLock;
    const std::lock_guard<std::mutex> hold (generatorLock);
    return juce::Random::getSystemRandom().nextFloat();
}
