#pragma once

// Small clamping helpers used across the program. Any thread.
//
// minFloat and maxFloat are written as a single comparison on purpose: when either operand is NaN the
// comparison is false and the second operand comes back, which rectangle clipping relies on to turn a
// NaN edge into the bound it is clipped against.

inline int maxInt (int a, int b) noexcept     { return a > b ? a : b; }
inline int minInt (int a, int b) noexcept     { return a < b ? a : b; }

inline float minFloat (float a, float b) noexcept { return a < b ? a : b; }
inline float maxFloat (float a, float b) noexcept { return a > b ? a : b; }
