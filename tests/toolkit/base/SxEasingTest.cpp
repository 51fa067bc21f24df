/*
 * Checks computeEasedValue against a second set of formulas evaluated in double. The main test
 * walks the curve types, a few motions and five points in time, and compares the two results
 * within a small tolerance. Further tests cover unknown types, a duration of zero or less, the
 * size of the overshoot, and the join between the halves of in-out curves. The type number selects
 * the formula on both sides, so the cases in reference have to keep the numbering of the easing
 * types.
 */
#include "toolkit/base/SxEasing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
    // The curves again, written independently in double precision as the reference.
    double bounceReference (double x, double c, double d)
    {
        const double u = x / d;

        if (u < 1.0 / 2.75)  return c * 7.5625 * u * u;
        if (u < 2.0 / 2.75)  return c * (7.5625 * std::pow (u - 1.5 / 2.75, 2.0) + 0.75);
        if (u < 2.5 / 2.75)  return c * (7.5625 * std::pow (u - 2.25 / 2.75, 2.0) + 0.9375);
        return c * (7.5625 * std::pow (u - 2.625 / 2.75, 2.0) + 0.984375);
    }

    double reference (int type, double t, double b, double c, double d)
    {
        const double pi = 3.14159265358979323846;
        const double back = 1.70158;

        switch (type)
        {
            case 0: return c - c * std::cos (t / d * pi / 2) + b;
            case 1: return c * std::sin (t / d * pi / 2) + b;
            case 2: return -c / 2 * (std::cos (pi * t / d) - 1) + b;
            case 3: return c * (t / d) * (t / d) + b;
            case 4: return -c * (t / d) * (t / d - 2) + b;
            case 5:
            {
                const double u = t / (d / 2);
                return u < 1 ? c / 2 * u * u + b : -c / 2 * ((u - 1) * (u - 3) - 1) + b;
            }
            case 6: return -c * (std::sqrt (1 - (t / d) * (t / d)) - 1) + b;
            case 7: return c * std::sqrt (1 - std::pow (t / d - 1, 2.0)) + b;
            case 8:
            {
                const double u = t / (d / 2);
                return u < 1 ? -c / 2 * (std::sqrt (1 - u * u) - 1) + b
                             : c / 2 * (std::sqrt (1 - (u - 2) * (u - 2)) + 1) + b;
            }
            case 9:  return c * std::pow (t / d, 2.0) * ((back + 1) * t / d - back) + b;
            case 10:
            {
                const double u = t / d - 1;
                return c * (u * u * ((back + 1) * u + back) + 1) + b;
            }
            case 11:
            {
                const double s = back * 1.525;
                const double u = t / (d / 2);
                return u < 1 ? c / 2 * (u * u * ((s + 1) * u - s)) + b
                             : c / 2 * ((u - 2) * (u - 2) * ((s + 1) * (u - 2) + s) + 2) + b;
            }
            case 12:
            {
                // The formula alone does not start exactly at b: at t = 0 with c = 100 it is off
                // by 100 / 1024 * 0.5, about 0.05. The early return removes that step.
                if (t == 0) return b;
                if (t == d) return b + c;
                const double p = 0.3 * d, v = t / d - 1;
                return -(c * std::pow (2.0, 10 * v) * std::sin ((v * d - p / 4) * 2 * pi / p)) + b;
            }
            case 13:
            {
                if (t == 0) return b;
                if (t == d) return b + c;
                const double p = 0.3 * d, u = t / d;
                return c * std::pow (2.0, -10 * u) * std::sin ((u * d - p / 4) * 2 * pi / p) + c + b;
            }
            case 14:
            {
                if (t == 0) return b;
                const double u = t / (d / 2);
                if (u == 2) return b + c;
                const double p = d * 0.45, v = u - 1;
                const double wave = std::sin ((v * d - p / 4) * 2 * pi / p);
                return u < 1 ? -0.5 * c * std::pow (2.0, 10 * v) * wave + b
                             : 0.5 * c * std::pow (2.0, -10 * v) * wave + c + b;
            }
            case 15: return c - bounceReference (d - t, c, d) + b;
            case 16: return bounceReference (t, c, d) + b;
            // The first half is the bounce of case 15 at double speed and half height, the second
            // that of case 16 raised by c / 2. At t = d / 2 the second form gives 0 + c / 2 + b.
            case 17: return t < d / 2 ? (c - bounceReference (d - 2 * t, c, d)) * 0.5 + b
                                      : bounceReference (2 * t - d, c, d) * 0.5 + c * 0.5 + b;
            // A type without a case here would be compared with 0, so a new curve needs its own
            // formula above.
            default: return 0;
        }
    }

    // Holds only while the elastic types are numbered consecutively.
    bool isElastic (int type)  { return type >= easeElasticIn && type <= easeElasticInOut; }

    struct Motion { float begin, change, duration; };

    const Motion motions[] = {
        { 0.0f, 100.0f, 300.0f },      // a panel sliding 100 px over 300 ms
        { 40.0f, -25.0f, 450.0f },     // moving back up
        { 1.0f, -1.0f, 150.0f },       // a fade out
        { -7.5f, 640.0f, 1000.0f },
    };
}

TEST (SxEasing, EveryCurveMatchesAnIndependentDoubleEvaluation)
{
    for (int type = 0; type < numEasingTypes; ++type)
    {
        for (const auto& m : motions)
        {
            // 0 and 1 hit the elastic end cases, and 0.5 the switch between the halves of in-out
            // curves. The fractions are exact in binary, so the last t equals the duration.
            for (float fraction : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
            {
                const float t = m.duration * fraction;
                const float eased = computeEasedValue (type, t, m.begin, m.change, m.duration);
                const double expected = reference (type, t, m.begin, m.change, m.duration);

                EXPECT_NEAR (expected, eased, 1.0e-3) << "type " << type << " t " << t;
            }

            const float atStart = computeEasedValue (type, 0.0f, m.begin, m.change, m.duration);
            const float atEnd = computeEasedValue (type, m.duration, m.begin, m.change, m.duration);

            if (isElastic (type))
            {
                // Elastic curves must hit both ends exactly; the other curves may be off by
                // rounding.
                EXPECT_EQ (m.begin, atStart) << "type " << type;
                EXPECT_EQ (m.begin + m.change, atEnd) << "type " << type;
            }
            else
            {
                EXPECT_NEAR (m.begin, atStart, 1.0e-4) << "type " << type;
                EXPECT_NEAR (m.begin + m.change, atEnd, 1.0e-4) << "type " << type;
            }
        }
    }
}

TEST (SxEasing, UnknownTypesGiveZeroNotTheBeginValue)
{
    // The begin value is 30, so a fallback that returned it would fail here.
    for (int type : { -1, 18, 1000 })
        for (float t : { 0.0f, 50.0f, 100.0f })
            EXPECT_EQ (0.0f, computeEasedValue (type, t, 30.0f, 100.0f, 100.0f)) << type;
}

TEST (SxEasing, NoDurationJumpsToTheEndWithoutDividingByZero)
{
    for (int type = 0; type < numEasingTypes; ++type)
    {
        EXPECT_EQ (130.0f, computeEasedValue (type, 0.0f, 30.0f, 100.0f, 0.0f)) << type;
        EXPECT_EQ (130.0f, computeEasedValue (type, 5.0f, 30.0f, 100.0f, -10.0f)) << type;
    }
}

TEST (SxEasing, BackCurvesOvershoot)
{
    float peakOut = 0.0f, dipIn = 0.0f;

    // With a range of 0 to 100 the overshoot reads as a percentage. The peak falls near 174 ms and
    // the dip near 126 ms, and steps of 1 ms come close enough for the tolerance of 0.2.
    for (int ms = 0; ms <= 300; ++ms)
    {
        peakOut = std::max (peakOut, computeEasedValue (easeBackOut, (float) ms, 0.0f, 100.0f, 300.0f));
        dipIn = std::min (dipIn, computeEasedValue (easeBackIn, (float) ms, 0.0f, 100.0f, 300.0f));
    }

    // 1.70158 is the constant that makes the overshoot 10 per cent.
    EXPECT_NEAR (110.0f, peakOut, 0.2f);
    EXPECT_NEAR (-10.0f, dipIn, 0.2f);
    EXPECT_NEAR (100.0f, computeEasedValue (easeBackOut, 300.0f, 0.0f, 100.0f, 300.0f), 1.0e-4);
}

TEST (SxEasing, InOutCurvesMeetAtTheMidpoint)
{
    for (int type : { easeQuadraticInOut, easeCircularInOut })
    {
        const float d = 400.0f;
        const float middle = computeEasedValue (type, d / 2.0f, 10.0f, 100.0f, d);
        // The neighbouring floats on either side of 200 run one branch each, around the expected
        // 10 + 100 / 2 = 60. A single float step already moves the circle by about 0.02, which the
        // tolerance of 0.05 allows for.
        const float justBefore = computeEasedValue (type, std::nextafter (d / 2.0f, 0.0f), 10.0f, 100.0f, d);
        const float justAfter = computeEasedValue (type, std::nextafter (d / 2.0f, d), 10.0f, 100.0f, d);

        EXPECT_NEAR (60.0f, middle, 1.0e-4) << type;
        EXPECT_NEAR (middle, justBefore, 0.05f) << type;   // the circle is steep here
        EXPECT_NEAR (middle, justAfter, 0.05f) << type;
    }
}
