/*
 * Turns a curve number and an elapsed time into an eased value, with t the time, b the start, c
 * the change and d the duration. Two guards come first, so the switch sees only known types and a
 * positive d. Most cases scale the time to a fraction u, shape it, then multiply by c and add b;
 * the bounce curves share one helper. Nothing is kept between calls.
 */
#include "toolkit/base/SxEasing.h"

#include <cmath>

namespace
{
    constexpr float pi = 3.1415927f;

    // Four parabolas joined where each reaches c, with dips to 0.75, 0.9375 and 0.984375 of c
    // between them. Halfway, u = 0.5 falls in the second: v is about -0.045 and the result
    // 0.765625 c.
    float bounce (float x, float c, float d)
    {
        const float u = x / d;

        if (u < 1.0f / 2.75f)
            return c * (7.5625f * u * u);

        if (u < 2.0f / 2.75f)
        {
            const float v = u - 1.5f / 2.75f;
            return c * (7.5625f * v * v + 0.75f);
        }

        if (u < 2.5f / 2.75f)
        {
            const float v = u - 2.25f / 2.75f;
            return c * (7.5625f * v * v + 0.9375f);
        }

        const float v = u - 2.625f / 2.75f;
        return c * (7.5625f * v * v + 0.984375f);
    }
}

float computeEasedValue (int type, float t, float b, float c, float d)
{
    if (type < 0 || type >= numEasingTypes)
        return 0.0f;

    // Written as a negation so that a NaN duration also ends here.
    if (! (d > 0.0f))
        return b + c;

    switch (type)
    {
        case easeSineIn:    return c - c * std::cos (t / d * pi / 2.0f) + b;
        case easeSineOut:   return c * std::sin (t / d * pi / 2.0f) + b;
        case easeSineInOut: return -c / 2.0f * (std::cos (pi * t / d) - 1.0f) + b;

        case easeQuadraticIn:  { const float u = t / d; return c * u * u + b; }
        case easeQuadraticOut: { const float u = t / d; return -c * u * (u - 2.0f) + b; }
        case easeQuadraticInOut:
        {
            // u runs from 0 to 2, so each half spans one unit and they meet at c / 2. With t = 75,
            // d = 100, b = 0 and c = 10, v is 0.5 and the result 8.75.
            const float u = t / (d / 2.0f);

            if (u < 1.0f)
                return c / 2.0f * u * u + b;

            const float v = u - 1.0f;
            return -c / 2.0f * (v * (v - 2.0f) - 1.0f) + b;
        }

        // The root needs t within 0 to d; past d its operand turns negative and the result is NaN.
        case easeCircularIn:  { const float u = t / d;        return -c * (std::sqrt (1.0f - u * u) - 1.0f) + b; }
        case easeCircularOut: { const float u = t / d - 1.0f; return c * std::sqrt (1.0f - u * u) + b; }
        case easeCircularInOut:
        {
            const float u = t / (d / 2.0f);

            if (u < 1.0f)
                return -c / 2.0f * (std::sqrt (1.0f - u * u) - 1.0f) + b;

            const float v = u - 2.0f;
            return c / 2.0f * (std::sqrt (1.0f - v * v) + 1.0f) + b;
        }

        case easeBackIn:
        {
            const float s = 1.70158f;
            const float u = t / d;
            // Negative until u passes s / (s + 1), about 0.63, so the value first backs away from
            // b by up to a tenth of c.
            return c * u * u * ((s + 1.0f) * u - s) + b;
        }
        case easeBackOut:
        {
            const float s = 1.70158f;
            const float u = t / d - 1.0f;
            return c * (u * u * ((s + 1.0f) * u + s) + 1.0f) + b;
        }
        case easeBackInOut:
        {
            // Each half covers only c / 2; the larger s keeps the overshoot near a tenth of the
            // full change.
            const float s = 1.70158f * 1.525f;
            const float u = t / (d / 2.0f);

            if (u < 1.0f)
                return c / 2.0f * (u * u * ((s + 1.0f) * u - s)) + b;

            const float v = u - 2.0f;
            return c / 2.0f * (v * v * ((s + 1.0f) * v + s) + 2.0f) + b;
        }

        case easeElasticIn:
        {
            // The formula leaves a small residue at t = 0, so the start is returned exactly.
            if (t == 0.0f)
                return b;

            const float u = t / d;

            if (u == 1.0f)
                return b + c;

            const float p = 0.3f * d;
            // A quarter-period shift puts the sine at -1 when v is 0, which makes the swing arrive
            // at b + c.
            const float s = p / 4.0f;
            const float v = u - 1.0f;
            return -(c * std::pow (2.0f, 10.0f * v) * std::sin ((v * d - s) * 2.0f * pi / p)) + b;
        }
        case easeElasticOut:
        {
            if (t == 0.0f)
                return b;

            const float u = t / d;

            if (u == 1.0f)
                return b + c;

            const float p = 0.3f * d;
            const float s = p / 4.0f;
            // The swing shrinks as 2 to the power -10u: by half time it is at most c / 32 around
            // the end value.
            return c * std::pow (2.0f, -10.0f * u) * std::sin ((u * d - s) * 2.0f * pi / p) + c + b;
        }
        case easeElasticInOut:
        {
            if (t == 0.0f)
                return b;

            const float u = t / (d / 2.0f);

            if (u == 2.0f)
                return b + c;

            const float p = d * (0.3f * 1.5f);
            const float s = p / 4.0f;
            const float v = u - 1.0f;

            if (u < 1.0f)
                return -0.5f * c * std::pow (2.0f, 10.0f * v) * std::sin ((v * d - s) * 2.0f * pi / p) + b;

            return 0.5f * c * std::pow (2.0f, -10.0f * v) * std::sin ((v * d - s) * 2.0f * pi / p) + c + b;
        }

        // The bounce-out curve run backwards in time and subtracted from c.
        case easeBounceIn:  return c - bounce (d - t, c, d) + b;
        case easeBounceOut: return bounce (t, c, d) + b;
        case easeBounceInOut:
            // Each half runs a whole bounce at double speed and half height. With t = 25, d = 100,
            // b = 0 and c = 10, bounce gives 7.65625 and the result is about 1.17.
            if (t < d / 2.0f)
                return (c - bounce (d - 2.0f * t, c, d)) * 0.5f + b;

            return bounce (2.0f * t - d, c, d) * 0.5f + c * 0.5f + b;

        default:
            return 0.0f;
    }
}
