/*
 * Turns a radius into one plan per call, applies that plan along the rows and then down the
 * columns, and finally combines the blurred bytes with the original ones. The free gaussianBlur
 * works in bands of rows and strips of columns with vector passes where they are available, while
 * the SxPlainFilters versions do the same steps a line at a time in scalar loops. Both take their
 * plan from planGaussian, so kernel and box widths agree. The column step needs finished rows and
 * the final mix needs the untouched source, so a blur in place keeps one of the two in a separate
 * image.
 */
#include "core/image/SxGaussianBlurDetail.h"

using namespace SxFilterDetail;

// The Gaussian blur: the sampled kernel below radius 10, three box passes from there up, rows first, then the
// columns in strips, mixed back by an amount. The fast passes are in SxGaussianBlurVector.cpp.

namespace
{
    constexpr double sqrtTwoPi = 2.5066282749176025;   // the float nearest to the square root of 2 pi

    /** How gaussianBlur blurs at a radius: not at all (NaN), with the sampled kernel, or with box passes. */
    struct GaussianPlan
    {
        enum class Kind { none, kernel, boxes } kind = Kind::none;
        // Filled for Kind::kernel only, as passes is for Kind::boxes only; read neither without
        // checking kind.
        std::vector<double> kernel;
        BoxPasses passes {};
    };

    // Chooses the method once for both directions, which is why maxLength must be the longer of
    // the two sides: capBoxWidth then suits rows and columns alike. Exactly 10 and -10 take the
    // box passes.
    GaussianPlan planGaussian (double radius, int maxLength)
    {
        GaussianPlan plan;

        // Only NaN differs from itself. It has to leave here, since it would fail both comparisons
        // below and end up as a box width.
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
        // Radius 10.5 gives width 20, which is even, so the passes are 20, 20 and 21 wide. The
        // first two lean half a pixel in opposite directions and cancel out, leaving the line
        // unshifted.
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
            // The second pass writes back into in, so the caller's line is lost and must be filled
            // again before the next call. Input and output differ in each pass because a running
            // sum still reads pixels behind the one it writes.
            boxPass (plan.passes.width[0], plan.passes.offset[0], in, scratch, length);
            boxPass (plan.passes.width[1], plan.passes.offset[1], scratch, in, length);
            boxPass (plan.passes.width[2], plan.passes.offset[2], in, out, length);
        }
    }
}

//==============================================================================
// Gaussian blur.

std::vector<double> makeGaussianKernel (double radius)
{
    // The added 1 means that even radius 0 blurs: s = 1 and reach = 2 give n = 5 weights. Radius 1
    // gives s = 2, reach = 4 and n = 9. The sign of the radius is dropped.
    const double s = std::abs (radius) + 1.0;
    const double reach = 2.0 * s;
    const int n = std::max (1, (int) std::ceil (reach - 0.5) * 2 + 1);
    const int c = n / 2;

    auto weight = [s] (double x) { return std::exp (-(x * x) / (2.0 * s * s)); };

    std::vector<double> kernel ((size_t) n);

    // Computes the right half only and mirrors it, which makes the kernel exactly symmetric about
    // c.
    for (int k = c + 1; k < n; ++k)
    {
        double sum = 0.0;
        for (int i = 1; i <= 50; ++i)
        {
            // Each weight is the mean of 50 samples across its pixel, from k - c - 0.48 to k - c +
            // 0.5. Samples beyond reach add nothing but still count in the division, so the
            // outermost weight tapers: for radius 1 the last pixel spans 3.5 to 4.5 and only about
            // half its samples lie within 4.
            const double x = ((double) (k - c) - 0.5) + 0.02 * i;
            if (x <= reach)
                sum += weight (x);
        }
        kernel[(size_t) k] = sum / 50.0;
        kernel[(size_t) (2 * c - k)] = kernel[(size_t) k];
    }

    // The centre pixel is sampled from -0.5 to 0.5 with both ends included, hence 51 samples and a
    // division by 51.
    double centre = 0.0;
    for (int i = 0; i <= 50; ++i)
        centre += weight (0.02 * i - 0.5);
    kernel[(size_t) c] = centre / 51.0;

    // Scales the weights to a sum of 1. The convolution relies on this, as it does not divide by
    // the weight sum where the whole kernel fits on the line.
    double total = 0.0;
    for (double v : kernel)
        total += v;
    for (double& v : kernel)
        v /= total;

    return kernel;
}

int getGaussianBoxWidth (double radius)
{
    // The added 0.5 followed by truncation rounds to the nearest width for positive radii: radius
    // 10 gives 18.80 + 0.5 = 19.30, so 19.
    return truncToInt (3.0 * radius * sqrtTwoPi / 4.0 + 0.5);
}

void SxPlainFilters::runningBoxPass (int boxWidth, int offset, const std::uint32_t* input, std::uint32_t* output,
                                     int length)
{
    // An empty line, or an even width with an offset other than -1 or 1, returns with output
    // untouched.
    int lo = 0, hi = 0;
    if (length <= 0 || ! boxWindowFor (boxWidth, offset, lo, hi))
        return;

    // Preloads one pixel less than the right half of the first window, because the loop adds
    // input[j + hi] before it uses the sum. With width 3, hi is 1: input[0] is loaded here and
    // input[1] joins at j = 0.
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
            // The window slides by one: the pixel entering on the right is added, the one just
            // left behind is subtracted, and positions off the line are skipped. Output must not
            // be the input line, as the subtracted pixel would already be overwritten.
            if (j + hi < length)
                sum[c] += channelOf (input[j + hi], c);
            if (j - lo - 1 >= 0)
                sum[c] -= channelOf (input[j - lo - 1], c);

            // Adding count / 2 rounds to the nearest value with halves going up: sum 5 over 2
            // pixels gives (5 + 1) / 2 = 3.
            p |= (std::uint32_t) ((sum[c] + count / 2) / count) << (8 * c);
        }

        output[j] = p;
    }
}

void convolveLine (const double* kernel, int kernelLength, const std::uint32_t* input, std::uint32_t* output, int length)
{
    if (kernel == nullptr || kernelLength < 1 || length <= 0)
        return;

    // The whole line is converted before anything is written, so input and output may be the same
    // line here, unlike in the plain version.
    std::vector<PixelDoubles> line ((size_t) length);
    for (int j = 0; j < length; ++j)
        line[(size_t) j] = pixelToDoubles (input[j]);

    convolvePixelDoubles (kernel, kernelLength, line.data(), output, length, sxUseVectorPaths());
}

void SxPlainFilters::convolveLine (const double* kernel, int kernelLength, const std::uint32_t* input,
                                   std::uint32_t* output, int length)
{
    if (kernel == nullptr || kernelLength < 1 || length <= 0)
        return;

    // The window starts h pixels before j. An even kernel therefore reaches one pixel further back
    // than forward: length 4 covers j - 2 to j + 1.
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

            // Near the ends the sum is divided by the weights that fell on the line, so the edge
            // does not darken. With weights 0.25, 0.5, 0.25 and a line starting 100, 40, pixel 0
            // gets (50 + 10) / 0.75 = 80.
            p |= (std::uint32_t) roundedByte (allInside ? sum : sum / used) << (8 * c);
        }

        output[j] = p;
    }
}

void gaussianBlur (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius, double amount)
{
    // Images of different sizes are blurred over their common top left area; the rest of the
    // destination keeps its pixels.
    const int w = std::min (source.width, destination.width), h = std::min (source.height, destination.height);
    if (source.pixels == nullptr || destination.pixels == nullptr || w <= 0 || h <= 0)
        return;

    const GaussianPlan plan = planGaussian (radius, std::max (w, h));
    const Sharpener sharpener (amount, (long long) w * h);
    const bool vectorPaths = sxUseVectorPaths();
    const size_t sourceStride = (size_t) source.width * bytesPerPixel;
    const size_t destinationStride = (size_t) destination.width * bytesPerPixel;

    if (plan.kind == GaussianPlan::Kind::none)
    {
        forEachRowBand (0, h, w, [&] (int first, int end)
        {
            // Without a blur the source stands in for the blurred row too, so each pixel is mixed
            // with itself.
            for (int y = first; y < end; ++y)
                sharpener.apply (source.pixels + (size_t) y * sourceStride, source.pixels + (size_t) y * sourceStride,
                                 destination.pixels + (size_t) y * destinationStride, (size_t) w * bytesPerPixel);
        });
        return;
    }

    // Rows go into the destination, or into a buffer of their own when the destination is the source that
    // the final mix still reads.
    const bool inPlace = &source == &destination;
    // The test compares the image objects, not their pixel pointers. The temporary image is
    // exactly w pixels wide, so it has its own stride below.
    HeldBuffer<SxImageRgbaBytes> rowsHolder (inPlace ? new SxImageRgbaBytes (w, h) : nullptr);
    std::uint8_t* rows = inPlace ? rowsHolder.buffer->pixels : destination.pixels;
    const size_t rowsStride = inPlace ? (size_t) w * bytesPerPixel : destinationStride;

    forEachRowBand (0, h, w, [&] (int first, int end)
    {
        // Line buffers belong to one call of the lambda, so bands share nothing they write except
        // their own separate rows.
        std::vector<std::uint32_t> in ((size_t) w), out ((size_t) w), scratch ((size_t) w);
        std::vector<PixelDoubles> doubles;
        auto convolve = [&doubles, vectorPaths] (const double* k, int n, const std::uint32_t* line, std::uint32_t* o, int length)
        {
            doubles.resize ((size_t) length);
            pixelsToDoubles (line, doubles.data(), length, vectorPaths);
            convolvePixelDoubles (k, n, doubles.data(), o, length, vectorPaths);
        };

        // Declared outside the conditional block so that the loop after it takes whatever is left:
        // the odd last row of a band after the pairs, or every row when the pairs are not used.
        int y = first;

       #if SX_HAS_AVX2_PATHS
        if (vectorPaths && plan.kind == GaussianPlan::Kind::boxes)
        {
            // Two rows at a time, one in each half of the vectors.
            std::vector<std::uint32_t> in2 ((size_t) w), out2 ((size_t) w), scratch2 ((size_t) w);
            for (; y + 2 <= end; y += 2)
            {
                std::memcpy (in.data(), source.pixels + (size_t) y * sourceStride, (size_t) w * bytesPerPixel);
                std::memcpy (in2.data(), source.pixels + (size_t) (y + 1) * sourceStride, (size_t) w * bytesPerPixel);
                const auto& p = plan.passes;
                runningBoxPassPairAvx2 (p.width[0], p.offset[0], in.data(), in2.data(), scratch.data(), scratch2.data(), w);
                runningBoxPassPairAvx2 (p.width[1], p.offset[1], scratch.data(), scratch2.data(), in.data(), in2.data(), w);
                runningBoxPassPairAvx2 (p.width[2], p.offset[2], in.data(), in2.data(), out.data(), out2.data(), w);
                std::memcpy (rows + (size_t) y * rowsStride, out.data(), (size_t) w * bytesPerPixel);
                std::memcpy (rows + (size_t) (y + 1) * rowsStride, out2.data(), (size_t) w * bytesPerPixel);
            }
        }
       #endif

        for (; y < end; ++y)
        {
            std::memcpy (in.data(), source.pixels + (size_t) y * sourceStride, (size_t) w * bytesPerPixel);
            blurLine (plan, in.data(), out.data(), scratch.data(), w, runningBoxPass, convolve);
            std::memcpy (rows + (size_t) y * rowsStride, out.data(), (size_t) w * bytesPerPixel);
        }
    });

    // Columns in strips, every channel of a strip row at once, each strip mixed into the destination.
    constexpr int stripWidth = 128;
    // Rounds up, so a width of 300 makes 3 strips, the last one 44 pixels wide. Strips are
    // independent, as the column passes never read sideways.
    const int strips = (w + stripWidth - 1) / stripWidth;

    forEachRowBand (0, strips, h * stripWidth, [&] (int firstStrip, int endStrip)
    {
        // Sized for a full strip; a narrower last one uses the front of the buffers with its own
        // smaller stride.
        const size_t stripBytes = (size_t) h * stripWidth * bytesPerPixel;
        std::unique_ptr<std::uint8_t[]> first (new std::uint8_t[stripBytes]), second (new std::uint8_t[stripBytes]);
        // Passed by reference into the strip passes, so that one pair of work buffers serves all
        // strips of this call.
        std::vector<double> ring;
        std::vector<std::int32_t> boxSums;

        for (int strip = firstStrip; strip < endStrip; ++strip)
        {
            const int x0 = strip * stripWidth, sw = std::min (stripWidth, w - x0);
            const size_t stripStride = (size_t) sw * bytesPerPixel;
            const std::uint8_t* in = rows + (size_t) x0 * bytesPerPixel;

            if (plan.kind == GaussianPlan::Kind::kernel)
            {
                convolveDownStrip (plan.kernel.data(), (int) plan.kernel.size(), in, rowsStride, first.get(),
                                   stripStride, sw, h, ring, vectorPaths);
            }
            else
            {
                auto pass = boxPassDownStrip;
               #if SX_HAS_AVX2_PATHS
                if (vectorPaths)
                    pass = boxPassDownStripAvx2;
               #endif
                // Only the first pass reads the picture-wide rows; the later ones go between the
                // packed strip buffers. Three passes end in first, as the kernel branch does, so
                // the mix below can read first in either case.
                pass (plan.passes.width[0], plan.passes.offset[0], in, rowsStride, first.get(), stripStride, sw, h, boxSums);
                pass (plan.passes.width[1], plan.passes.offset[1], first.get(), stripStride, second.get(), stripStride,
                      sw, h, boxSums);
                pass (plan.passes.width[2], plan.passes.offset[2], second.get(), stripStride, first.get(), stripStride,
                      sw, h, boxSums);
            }

            for (int y = 0; y < h; ++y)
            {
                if (y + prefetchRows < h)
                {
                    prefetchSegment (source.pixels + (size_t) (y + prefetchRows) * sourceStride + (size_t) x0 * bytesPerPixel, stripStride);
                    prefetchSegment (destination.pixels + (size_t) (y + prefetchRows) * destinationStride + (size_t) x0 * bytesPerPixel, stripStride);
                }
                // May overwrite the row-blurred pixels in the destination now, because this strip
                // is completely blurred in first and no other strip reads these columns.
                sharpener.apply (source.pixels + (size_t) y * sourceStride + (size_t) x0 * bytesPerPixel,
                                 first.get() + (size_t) y * stripStride,
                                 destination.pixels + (size_t) y * destinationStride + (size_t) x0 * bytesPerPixel,
                                 stripStride);
            }
        }
    });
}

void SxPlainFilters::gaussianBlur (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius,
                                   double amount)
{
    const int w = std::min (source.width, destination.width), h = std::min (source.height, destination.height);
    if (source.pixels == nullptr || destination.pixels == nullptr || w <= 0 || h <= 0)
        return;

    // The row pass overwrites the destination, so a blur in place reads from a clone, both for the
    // rows and for the final mix.
    HeldBuffer<SxImageRgbaBytes> copy (&source == &destination ? SxImageRgbaBytes::clone (source) : nullptr);
    const SxImageRgbaBytes& from = copy.buffer != nullptr ? *copy.buffer : source;
    const GaussianPlan plan = planGaussian (radius, std::max (w, h));

    if (plan.kind != GaussianPlan::Kind::none)
    {
        // Rows of the source into the destination, through the row helpers.
        std::vector<std::uint8_t> sourceRow ((size_t) from.width * bytesPerPixel);
        std::vector<std::uint8_t> destinationRow ((size_t) destination.width * bytesPerPixel);
        // The same three line buffers serve rows and columns, so they must hold the longer of the
        // two.
        const int longest = std::max (std::max (from.width, destination.width), std::max (from.height, destination.height));
        std::vector<std::uint32_t> in ((size_t) longest), out ((size_t) longest), scratch ((size_t) longest);

        for (int y = 0; y < h; ++y)
        {
            getImageRow (from, sourceRow.data(), y);
            std::memcpy (in.data(), sourceRow.data(), (size_t) w * bytesPerPixel);
            blurLine (plan, in.data(), out.data(), scratch.data(), w, SxPlainFilters::runningBoxPass,
                      SxPlainFilters::convolveLine);

            // Fetches the destination row first and replaces only its first w pixels, so writing
            // the full row back leaves those beyond w as they were. The column loop does the same
            // with the pixels below h.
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
        // Copies the source so that the mix below finds the unblurred pixel in the destination.
        for (int y = 0; y < h; ++y)
            std::memcpy (destination.pixels + (size_t) y * (size_t) destination.width * bytesPerPixel,
                         from.pixels + (size_t) y * (size_t) from.width * bytesPerPixel, (size_t) w * bytesPerPixel);
    }

    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            // Here u is the original pixel and b the blurred one, which is replaced in place by
            // the mixed value.
            const std::uint8_t* u = from.pixels + ((size_t) y * (size_t) from.width + (size_t) x) * bytesPerPixel;
            std::uint8_t* b = destination.pixels + ((size_t) y * (size_t) destination.width + (size_t) x) * bytesPerPixel;
            for (int c = 0; c < bytesPerPixel; ++c)
                b[c] = (std::uint8_t) sharpenChannel (u[c], b[c], amount);
        }
    }
}
