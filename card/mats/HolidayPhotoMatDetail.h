// Pieces the photo mat renderer's files share: small distance and colour arithmetic, the tape's reach, and the
// shortcut for the inside of the window. Not for use outside card/mats. Any thread.
#pragma once

#include "card/mats/HolidayPhotoMatRenderer.h"

#include <algorithm>
#include <cmath>

namespace HolidayPhotoMat
{
namespace detail
{
    inline double clamp01 (double v) noexcept          { return std::min (std::max (v, 0.0), 1.0); }
    inline float clamp01f (float v) noexcept           { return std::min (std::max (v, 0.0f), 1.0f); }
    inline double sign (double v) noexcept             { return v < 0.0 ? -1.0 : 1.0; }
    inline double nearest (double v) noexcept          { return std::floor (v + 0.5); }

    inline double magnitude (double x, double y) noexcept { return std::sqrt (x * x + y * y); }

    inline double rectangleDistance (double x, double y, double px, double py) noexcept
    {
        const double qx = std::abs (x) - px;
        const double qy = std::abs (y) - py;
        const double mx = std::max (qx, 0.0);
        const double my = std::max (qy, 0.0);
        return std::min (std::max (qx, qy), 0.0) + std::sqrt (mx * mx + my * my);
    }

    inline double roundedRectangleDistance (double x, double y, double px, double py, double r) noexcept
    {
        return rectangleDistance (x, y, px - r, py - r) - r;
    }

    inline Rgba colourOf (std::uint32_t rgb) noexcept
    {
        return { (float) ((rgb >> 16) & 0xff) / 255.0f, (float) ((rgb >> 8) & 0xff) / 255.0f,
                 (float) (rgb & 0xff) / 255.0f, 1.0f };
    }

    /** Straight-alpha "over": colour with alpha laid over result. A full alpha replaces the colour exactly,
        so whatever lies beneath it need not be computed.
    */
    inline void layOver (Rgba& result, const Rgba& colour, float alpha) noexcept
    {
        if (alpha >= 1.0f)
        {
            result = { colour.r, colour.g, colour.b, 1.0f };
            return;
        }

        const float newAlpha = alpha + (1.0f - alpha) * result.a;

        if (newAlpha <= 0.0f)
            return;

        const float k = alpha / newAlpha;
        result.r += (colour.r - result.r) * k;
        result.g += (colour.g - result.g) * k;
        result.b += (colour.b - result.b) * k;
        result.a = newAlpha;
    }

    /** Moves r, g and b towards the target; the whole way replaces them exactly (alpha stays). */
    inline void moveTowards (Rgba& colour, const Rgba& target, float amount) noexcept
    {
        if (amount >= 1.0f)
        {
            colour.r = target.r;
            colour.g = target.g;
            colour.b = target.b;
            return;
        }

        colour.r += (target.r - colour.r) * amount;
        colour.g += (target.g - colour.g) * amount;
        colour.b += (target.b - colour.b) * amount;
    }

    /** A shadow of strength t darkens by 1 - min(t, 1); nothing for t below 0. */
    inline void darken (Rgba& colour, double strength) noexcept
    {
        if (strength <= 0.0)
            return;

        const float f = (float) (1.0 - std::min (strength, 1.0));
        colour.r *= f;
        colour.g *= f;
        colour.b *= f;
    }

    /** True where neither the tape strip nor its shadow reaches (defined with the tape). */
    bool tapeIsClear (const MatGeometry& g, double x, double y) noexcept;

    //==============================================================================
    /** Where a pixel is certain to show nothing but the photo: well inside the mat body (every edge cut lies
        within 0.06 S of the outer rectangle), inside the window by more than the bevel, the rings and the
        photo's shadow reach, clear of the photo corners and of the tape and its shadow. Derived once per call.
    */
    struct InteriorLimits
    {
        bool enabled = false;
        double bodyX = 0.0, bodyY = 0.0;        // |x| and |y| up to these: the body covers fully
        double windowDepth = 0.0;               // D at most -windowDepth: no bevel, ring or shadow
        bool shadowBoundedByD = false;          // the window distance is 1-Lipschitz: E <= D + O
        bool photoShadow = false;
        double cornerReach = 0.0;               // d0 + d1 at least this: no corner and no corner shadow
    };

    InteriorLimits makeInteriorLimits (const MatGeometry& g);

    /** The photo alone at an interior pixel: exactly what evaluatePixel gives there. False where that is
        not certain; the caller then evaluates the pixel in full.
    */
    bool evaluateInterior (const MatGeometry& g, const InteriorLimits& limits, double x, double y, Rgba& out);

    /** Above 0 while a ScopedPlainEvaluation lives on this thread. */
    int& plainEvaluationDepth() noexcept;
}
}
