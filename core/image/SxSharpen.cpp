/*
 * Sharpens by adding to each byte its difference from a blurred copy, scaled by an amount. Both
 * unsharp masks put the blur into the destination and then mix it there with the unblurred source,
 * so the source must survive the blur. The first hands its mix to the box blur as a row callback;
 * the plain one blurs the whole picture, then mixes byte by byte through sharpenChannel.
 */
#include "core/image/SxImageFilterDetail.h"

using namespace SxFilterDetail;

//==============================================================================
// The sharpening step, which the Gaussian blur's mix uses too, and the unsharp mask. The mix's AVX2 path is in
// SxSharpenVector.cpp.

int SxPlainFilters::sharpenChannel (int unblurred, int blurred, double amount) noexcept
{
    // With 100 unblurred, 90 blurred and amount 0.5 this gives 10 * 0.5 + 100 = 105.
    const double v = (double) (unblurred - blurred) * amount + (double) unblurred;
    // The range is tested before the cast, since converting a double that int cannot hold is
    // undefined. NaN fails both tests and gives 0.
    if (v >= 255.0)
        return 255;
    return v > 0.0 ? (int) v : 0;
}

//==============================================================================
// Unsharp mask.

void applyUnsharpMask (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius, double amount)
{
    // In place, the blur would overwrite the unblurred bytes the mix still needs, so they are
    // cloned first.
    HeldBuffer<SxImageRgbaBytes> copy (&source == &destination ? SxImageRgbaBytes::clone (source) : nullptr);
    const SxImageRgbaBytes& from = copy.buffer != nullptr ? *copy.buffer : source;
    BoxArea a = makeRgbaArea (from, destination);
    if (! hasPixels (a))
        return;

    const Sharpener sharpener (amount, (long long) a.width * a.height);
    const size_t rowBytes = (size_t) a.width * bytesPerPixel;
    auto sharpenRow = [&] (int y)
    {
        std::uint8_t* out = a.destination + (size_t) y * a.destinationStride;
        const std::uint8_t* unblurred = a.source + (size_t) y * a.sourceStride;
        // The row's blurred bytes are both input and output here.
        sharpener.apply (unblurred, out, out, rowBytes);
    };

    const float boxRadius = (float) (radius * 1.75);

    // Negated so that a NaN radius also lands here. Radius 0.28 gives 0.49 and skips the blur; 0.3
    // gives about 0.525 and blurs.
    if (! ((double) boxRadius + 0.5 >= 1.0))
    {
        // The blur is a copy of the source.
        forEachRowBand (0, a.height, a.width, [&] (int first, int end)
        {
            for (int y = first; y < end; ++y)
            {
                const std::uint8_t* unblurred = a.source + (size_t) y * a.sourceStride;
                sharpener.apply (unblurred, unblurred, a.destination + (size_t) y * a.destinationStride, rowBytes);
            }
        });
        return;
    }

    a.r = boxRadiusFor (boxRadius, a.width, a.height);
    fastBoxBlurArea (a, { 0, 0, a.width - 1, a.height - 1 }, 4, sharpenRow);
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
            // The two buffers may differ in width, so each offset uses its own row length.
            const std::uint8_t* u = from.pixels + ((size_t) y * (size_t) from.width + (size_t) x) * bytesPerPixel;
            std::uint8_t* b = destination.pixels + ((size_t) y * (size_t) destination.width + (size_t) x) * bytesPerPixel;
            for (int c = 0; c < bytesPerPixel; ++c)
                b[c] = (std::uint8_t) sharpenChannel (u[c], b[c], amount);
        }
    }
}
