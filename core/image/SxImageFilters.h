// Blurs, the drop shadow and the unsharp mask of pictures and masks, the Gaussian blur with its two line
// passes, and the shared random number.
//
// Thread: any. A call works only on the buffers it is given and keeps no state between calls. A large
// picture is cut into bands of rows or columns that run on helper threads, all joined before the call
// returns; each band computes its bytes exactly as a single thread would, so the result does not depend on
// the number of cores.
#pragma once

#include "core/canvas/SxGeometry.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"

#include <cstdint>
#include <vector>

//==============================================================================
/** Box blur of a colour picture: each pixel of the area the two buffers have in common becomes, channel by
    channel (alpha included, no alpha weighting), trunc (sum / count) over the (2r + 1) x (2r + 1) window
    around it clipped to that area, with r = trunc (radius + 0.5). Below r = 1 (radius under 0.5) the
    destination becomes a copy of the source. The sums are floats kept running down the columns and along
    the rows, so the cost does not grow with the radius; they are exact whole numbers up to r = 127.
    source and destination may be the same buffer.
*/
void boxBlurRgba (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius);

/** The same window mean for a mask. With a rect only the pixels from trunc (left) to trunc (right) and from
    trunc (top) to trunc (bottom) are written (clipped to the common area), while the windows still reach
    outside it. radius < 1 copies the common area instead. source and destination may be the same mask.
*/
void boxBlurAlpha (const SxImageAlphaByte& source, SxImageAlphaByte& destination, const SxRect* rect,
                   float radius);

/** Puts a soft shadow under the picture: its alpha, box-blurred twice at radius / 2 and moved by
    (trunc (dx), trunc (dy)), is drawn in shadowColour (whose alpha is the shadow's opacity) under the
    existing pixels. Opaque pixels stay as they are.
*/
void addDropShadow (SxImageRgbaBytes& image, SxPixel shadowColour, float radius, float dx, float dy);

/** destination = source + amount x (source - box blur of the source at radius x 1.75), on all four bytes,
    clamped to 0..255. source and destination may be the same buffer.
*/
void applyUnsharpMask (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius,
                       double amount);

/** Gaussian blur mixed back by an amount: each byte becomes clamp (trunc ((unblurred - blurred) x amount +
    unblurred)), so -1 gives the plain blur, 0 the picture itself and positive amounts sharpen. Radii below
    10 use the sampled kernel of makeGaussianKernel; 10 and above three runningBoxPass passes (rows, then
    columns) approximating the Gaussian. Note the order: destination first. source and destination may be
    the same buffer.
*/
void gaussianBlur (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius, double amount);

/** The normalised sampled kernel gaussianBlur uses below radius 10: an odd number of taps that sums to 1. */
std::vector<double> makeGaussianKernel (double radius);

/** The box width of the three passes gaussianBlur uses from radius 10 up. */
int getGaussianBoxWidth (double radius);

/** One box pass over a line of four-byte pixels: each output channel is rdiv (sum, count) over a window of
    boxWidth pixels clipped to the line. An odd width centres the window. An even width needs offset -1
    (window j - w/2 + 1 .. j + w/2) or +1 (window j - w/2 .. j + w/2 - 1); with offset 0, or a width below 1,
    the output is left as it was. input and output must not overlap.
*/
void runningBoxPass (int boxWidth, int offset, const std::uint32_t* input, std::uint32_t* output, int length);

/** Convolves a line of four-byte pixels with a kernel of kernelLength taps centred on each pixel (tap t
    reads input[j - kernelLength / 2 + t]): trunc (sum + 0.5) where every tap lies on the line; elsewhere
    the taps off the line are dropped and the sum is divided by the weights used. input and output must not
    overlap.
*/
void convolveLine (const double* kernel, int kernelLength, const std::uint32_t* input, std::uint32_t* output,
                   int length);

/** A float in [0, 1) from JUCE's shared system random generator. The generator is not thread-safe, and the
    card, the preset choice, the full-size render and the share dialog draw from several threads, so every
    draw here takes one lock: the threads share one sequence without racing on its seed.
*/
float getRandomFloat();

//==============================================================================
/** rdiv (sum, count) = (sum + count / 2) / count without an integer division, as runningBoxPass computes
    it: floor ((sum + count / 2 + 0.5) x (1 / count)) in float. Exact for 0 <= sum <= 255 x count and
    1 <= count <= maxCount (the float error stays below the half step 0.5 / count that separates the
    quotient from the next whole number; a test checks every such sum). Longer windows divide.
*/
struct SxBoxDivision
{
    static constexpr int maxCount = 16383;

    static float reciprocal (int count) noexcept   { return 1.0f / (float) count; }

    static int divide (int sum, int count, float reciprocalOfCount) noexcept
    {
        return (int) (((float) (sum + count / 2) + 0.5f) * reciprocalOfCount);
    }
};

//==============================================================================
/** The filters above written step by step from their formulas, one pixel at a time, with the row and column
    helpers and no shortcuts, on one thread. They are the reference that the fast versions are tested
    against byte for byte; the program itself does not call them.
*/
namespace SxPlainFilters
{
    void boxBlurRgba (const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius);
    void boxBlurAlpha (const SxImageAlphaByte& source, SxImageAlphaByte& destination, const SxRect* rect,
                       float radius);
    void addDropShadow (SxImageRgbaBytes& image, SxPixel shadowColour, float radius, float dx, float dy);
    void applyUnsharpMask (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius,
                           double amount);
    void gaussianBlur (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius,
                       double amount);
    void runningBoxPass (int boxWidth, int offset, const std::uint32_t* input, std::uint32_t* output, int length);
    void convolveLine (const double* kernel, int kernelLength, const std::uint32_t* input, std::uint32_t* output,
                       int length);

    //==============================================================================
    // The per-pixel steps, shared by the plain and the fast versions.

    /** clamp (trunc ((unblurred - blurred) x amount + unblurred), 0, 255) in double; NaN gives 0. */
    int sharpenChannel (int unblurred, int blurred, double amount) noexcept;

    /** The shadow of strength s (0..255, already multiplied by the shadow's opacity) under one pixel
        (alpha, red, green, blue bytes), with the shadow's colour channels.
    */
    void putShadowUnder (std::uint8_t* pixel, int s, int red, int green, int blue) noexcept;
}
