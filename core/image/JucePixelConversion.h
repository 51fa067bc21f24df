#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The pixel conversions between buffers (alpha, red, green, blue, straight) and JUCE's ARGB images (blue,
// green, red, alpha in memory, premultiplied). Each formula has a plain per-sample form, the reference, and
// a row function that is the fast path; tests prove them equal for every (colour, alpha) pair. Any thread.

/** Premultiplying for new JUCE images: trunc (c x (a / 255)) in single precision. */
inline std::uint8_t premultiplyTruncated (int colour, int alpha) noexcept
{
    const float factor = (float) alpha / 255.0f;
    return (std::uint8_t) (int) ((float) colour * factor);
}

/** Premultiplying when writing into an existing JUCE image: (c x a + 127) >> 8, and 0 where alpha is 0. */
inline std::uint8_t premultiplyRounded (int colour, int alpha) noexcept
{
    return alpha == 0 ? 0 : (std::uint8_t) ((colour * alpha + 127) >> 8);
}

/** Back from JUCE's premultiplied colour: min (255, c x 255 / a) in integer division; 0 where alpha is 0. */
inline std::uint8_t unpremultiplyTruncated (int colour, int alpha) noexcept
{
    return alpha == 0 ? 0 : (std::uint8_t) std::min (255, colour * 255 / alpha);
}

/** The ways a row can be converted: the plain per-pixel formulas, and the vector paths that give the same
    bytes faster. The functions without a kernel argument take the fastest one the processor has.
*/
enum class PixelKernel
{
    plain,
    sse2,
    avx2
};

/** True when this build and processor can run the kernel (plain always can). */
bool isPixelKernelAvailable (PixelKernel kernel) noexcept;

/** count straight pixels (alpha, red, green, blue) to JUCE pixels (blue, green, red, alpha) with
    premultiplyTruncated. source and destination may be the same memory.
*/
void convertStraightToJuceTruncated (const std::uint8_t* source, std::uint8_t* destination, std::size_t count) noexcept;
void convertStraightToJuceTruncated (const std::uint8_t* source, std::uint8_t* destination, std::size_t count, PixelKernel kernel) noexcept;

/** count straight pixels to JUCE pixels with premultiplyRounded (alpha 0 gives four zero bytes). source
    and destination may be the same memory.
*/
void convertStraightToJuceRounded (const std::uint8_t* source, std::uint8_t* destination, std::size_t count) noexcept;
void convertStraightToJuceRounded (const std::uint8_t* source, std::uint8_t* destination, std::size_t count, PixelKernel kernel) noexcept;

/** count JUCE pixels (blue, green, red, alpha, premultiplied) to straight pixels with unpremultiplyTruncated
    (alpha 255 copies the colours, alpha 0 gives four zero bytes). source and destination may be the same
    memory.
*/
void convertJuceToStraight (const std::uint8_t* source, std::uint8_t* destination, std::size_t count) noexcept;
void convertJuceToStraight (const std::uint8_t* source, std::uint8_t* destination, std::size_t count, PixelKernel kernel) noexcept;
