// The cubic interpolation steps shared by the colour sampler and the mask sampler. Single precision.
//
// Thread: any; pure functions.
#pragma once

/** Catmull-Rom weight of a neighbour at distance t: 1.5 d^3 - 2.5 d^2 + 1 for d = |t| < 1,
    else -0.5 d^3 + 2.5 d^2 - 4 d + 2.
*/
inline float catmullRomWeight (float t) noexcept
{
    const float d = t < 0.0f ? -t : t;

    if (d < 1.0f)
        return 1.5f * d * d * d - 2.5f * d * d + 1.0f;

    return -0.5f * d * d * d + 2.5f * d * d - 4.0f * d + 2.0f;
}

/** The four Catmull-Rom weights of the neighbours at -1, 0, 1 and 2 for a fraction f. */
inline void catmullRomWeights (float f, float* weights) noexcept
{
    weights[0] = catmullRomWeight (1.0f + f);
    weights[1] = catmullRomWeight (f);
    weights[2] = catmullRomWeight (1.0f - f);
    weights[3] = catmullRomWeight (2.0f - f);
}

/** The smooth cubic through four values at fraction u between p1 and p2: a curve from the left three
    points, one from the right three, blended by the smoothstep u^2 (3 - 2u).
*/
inline float smoothCubic (float p0, float p1, float p2, float p3, float u) noexcept
{
    const float a = p0 + (p2 - p0) * (u + 1.0f) / 2.0f + (p1 - (p0 + p2) / 2.0f) * (1.0f - u * u * u);
    const float v = 1.0f - u;
    const float b = p1 + (p3 - p1) * u / 2.0f + (p2 - (p1 + p3) / 2.0f) * (1.0f - v * v * v);
    const float s = u * u * (3.0f - 2.0f * u);
    return a * (1.0f - s) + b * s;
}
