/*
 * Blurs colour pictures and one-byte masks by giving each channel the mean of a window of up to 2r
 * + 1 rows and columns, clipped at the image edges. Sums per column slide down the picture, and a
 * sum over those columns slides along each row, so the cost per pixel does not grow with the
 * radius. The public functions prepare an area and a radius and hand them to the fast path; the
 * SxPlainFilters versions prepare them alike but run the plain loops.
 */
#include "core/image/SxImageFilterDetail.h"

using namespace SxFilterDetail;

// The box blurs of pictures and masks: the plain running sums here, the fast path in SxBoxBlurVector.cpp.

namespace
{
    //==============================================================================
    // Plain box blur: the running float sums in the order the formula gives, one channel at a time.

    template <int channels>
    void plainBoxBlurChannels (const BoxArea& a, WrittenSpan span)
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

        // Row r is left out because the main loop adds it at y = 0. With r = 2 the sums start with
        // rows 0 and 1, hold 0..2 at y = 0, and 1..5 at y = 3.
        for (int y = 0; y < std::min (r, h); ++y)
            addRow (y, 1.0f);

        for (int y = 0; y <= span.bottom; ++y)
        {
            if (y + r < h)
                addRow (y + r, 1.0f);
            if (y - r - 1 >= 0)
                addRow (y - r - 1, -1.0f);

            // Rows above the span still have to pass through the sums, so the skip comes after the
            // updates.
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
                    // Add first, then subtract: once float sums start to round, the order decides
                    // the result, and the fast path keeps the same one.
                    if (x - r - 1 >= 0)
                        sum -= columns[(size_t) ((x - r - 1) * channels + c)];

                    if (x >= span.left)
                        out[x * channels + c] = boxMean (sum, windowCount (x, r, w) * countY);
                }
            }
        }
    }
}

void SxFilterDetail::plainBoxBlurArea (const BoxArea& a, WrittenSpan span, int channels)
{
    if (channels == 1)
        plainBoxBlurChannels<1> (a, span);
    else
        plainBoxBlurChannels<4> (a, span);
}

//==============================================================================
// Box blurs.

void boxBlurRgba (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius)
{
    // The negated test also sends NaN to the copy. The sum is taken in double because in float the
    // largest value below 0.5 plus 0.5 would round up to 1 and start a blur.
    if (! ((double) radius + 0.5 >= 1.0))
    {
        if (&source != &destination)
            destination.copyPixelsFrom (source);
        return;
    }

    // Blurring in place would overwrite rows that must later be subtracted from the column sums,
    // so the same object on both sides needs a copy to read from.
    HeldBuffer<SxImageRgbaBytes> copy (&source == &destination ? SxImageRgbaBytes::clone (source) : nullptr);
    BoxArea a = makeRgbaArea (copy.buffer != nullptr ? *copy.buffer : source, destination);
    if (! hasPixels (a))
        return;

    a.r = boxRadiusFor (radius, a.width, a.height);
    fastBoxBlurArea (a, { 0, 0, a.width - 1, a.height - 1 }, 4, [] (int) {});
}

void boxBlurAlpha (const SxImageAlphaByte& source, SxImageAlphaByte& destination, const SxRect* rect, float radius)
{
    // Masks blur from radius 1 on, colour pictures already from 0.5; NaN copies here too.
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
    fastBoxBlurArea (a, alphaSpanFor (rect, a.width, a.height), 1, [] (int) {});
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
    plainBoxBlurChannels<4> (a, { 0, 0, a.width - 1, a.height - 1 });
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
    plainBoxBlurChannels<1> (a, alphaSpanFor (rect, a.width, a.height));
}
