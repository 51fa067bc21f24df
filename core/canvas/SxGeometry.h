#pragma once

#include <cstdint>

// The geometry and colour records passed between document, tools, layers, widgets and pixel code.
// Plain values; any thread.

//==============================================================================
/** A 32-bit straight-alpha colour whose four bytes in memory are alpha, red, green, blue.
    As an integer on the little-endian machines the program runs on it is
    alpha | red << 8 | green << 16 | blue << 24, so 0 is transparent black and 0x414141ff is opaque grey 65.
*/
using SxPixel = std::uint32_t;

constexpr SxPixel makeSxPixel (std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue) noexcept
{
    return (SxPixel) alpha | ((SxPixel) red << 8) | ((SxPixel) green << 16) | ((SxPixel) blue << 24);
}

constexpr std::uint8_t getSxPixelAlpha (SxPixel p) noexcept   { return (std::uint8_t) (p & 0xff); }
constexpr std::uint8_t getSxPixelRed (SxPixel p) noexcept     { return (std::uint8_t) ((p >> 8) & 0xff); }
constexpr std::uint8_t getSxPixelGreen (SxPixel p) noexcept   { return (std::uint8_t) ((p >> 16) & 0xff); }
constexpr std::uint8_t getSxPixelBlue (SxPixel p) noexcept    { return (std::uint8_t) ((p >> 24) & 0xff); }

//==============================================================================
/** A point: x and y, a third coordinate that is 1 by default, and three further floats that every copy and
    conversion carries along unchanged.
*/
struct SxPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 1.0f;
    float extra[3] = { 0.0f, 0.0f, 0.0f };
};

//==============================================================================
/** A float rectangle whose right and bottom are inclusive pixel bounds (a one-pixel rectangle has
    left == right). Two values mean "unset": the empty sentinel (50000, 50000, -50000, -50000), which
    makeEmptySxRect() returns, and the all-zero rectangle a default-constructed SxRect holds.
*/
struct SxRect
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

constexpr float sxRectEmptySentinel = 50000.0f;

constexpr SxRect makeEmptySxRect() noexcept
{
    return { sxRectEmptySentinel, sxRectEmptySentinel, -sxRectEmptySentinel, -sxRectEmptySentinel };
}

/** True for exactly the two unset values: the empty sentinel and the all-zero rectangle (compared exactly). */
inline bool isRectUnset (const SxRect& r) noexcept
{
    const bool isSentinel = r.left == sxRectEmptySentinel && r.top == sxRectEmptySentinel
                         && r.right == -sxRectEmptySentinel && r.bottom == -sxRectEmptySentinel;
    const bool isZero = r.left == 0.0f && r.top == 0.0f && r.right == 0.0f && r.bottom == 0.0f;
    return isSentinel || isZero;
}
