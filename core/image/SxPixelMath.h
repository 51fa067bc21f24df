// Small integer steps shared by every pixel loop. Any thread.
#pragma once

#include <cstdint>

/** The product of two bytes divided by 255, rounded to the nearest integer
    (half up): exact for every v from 0 to 65535. */
inline constexpr int div255 (int v) noexcept
{
    return (v + ((v + 128) >> 8) + 128) >> 8;
}

/** Clamps an integer channel value into 0..255. */
inline constexpr int clampByte (int v) noexcept
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}
