// The shortcut for pixels deep inside the mat's window, where nothing but the photo shows. The plain
// evaluation (evaluatePixel) stays the oracle: the tests compare the two on every style.

#include "card/mats/HolidayPhotoMatDetail.h"

namespace HolidayPhotoMat
{
// Derives the tests that evaluateInterior applies at each pixel; they depend on the geometry
// alone, so one set serves a whole call.
detail::InteriorLimits detail::makeInteriorLimits (const MatGeometry& g)
{
    InteriorLimits limits;
    const double S = g.S;
    // With S = 500 and ox = 300 the limit is 300 - 30 - 1 = 269 pixels either side of the centre.
    limits.bodyX = g.ox - 0.06 * S - 1.0;
    limits.bodyY = g.oy - 0.06 * S - 1.0;
    // A bevelWidth of 0 or more gives a depth of 1.5 pixels; a negative one deepens it by its
    // size, so -3 gives 4.5.
    limits.windowDepth = std::max (0.5 - std::min (g.bevelWidth, 0.0), 0.5) + 1.0;
    limits.photoShadow = g.ringCount >= 1 && g.spec.extra != 1 && g.liftOpacity > 0.0;
    limits.shadowBoundedByD = g.spec.window >= 0 && g.spec.window <= 2;
    limits.cornerReach = 0.105 * S + (std::max (g.liftSize, 0.0) + 0.5) * 1.5 + 1.0;
    // On a mat too small to leave an interior the shortcut is off altogether.
    limits.enabled = limits.bodyX > 0.0 && limits.bodyY > 0.0;
    return limits;
}

// Writes out and returns true only when each test passes; false leaves out untouched, and the
// point needs evaluatePixel.
bool detail::evaluateInterior (const MatGeometry& g, const InteriorLimits& limits, double x, double y, Rgba& out)
{
    if (! limits.enabled || std::abs (x) > limits.bodyX || std::abs (y) > limits.bodyY)
        return false;

    const double D = windowDistance (g, x, y);

    // Written as a negation so that a NaN distance is rejected too.
    if (! (D <= -limits.windowDepth))
        return false;

    if (limits.photoShadow)
    {
        const double reach = -g.liftSize - 1.0;

        // The light direction is a unit vector, so over the shift a true distance grows by at most
        // liftOffset, and D + liftOffset saves a second windowDistance. With liftSize 10 and
        // liftOffset 4, D must be -15 or less.
        if (limits.shadowBoundedByD ? D + g.liftOffset > reach
                                    : windowDistance (g, x - g.lx * g.liftOffset, y - g.ly * g.liftOffset) > reach)
            return false;
    }

    const int extra = g.spec.extra;

    // The sum is the distance to the nearest window corner counted along both axes: 10 pixels from
    // one side and 20 from the other give 30.
    if (extra == 1 && (g.hx - std::abs (x)) + (g.hy - std::abs (y - g.cy)) < limits.cornerReach)
        return false;

    if ((extra == 2 || extra == 4) && ! tapeIsClear (g, x, y))
        return false;

    if (g.photo.isPresent())
    {
        // The smaller ratio makes the photo cover the window and crops the excess. An 800 x 400
        // photo in a 200 x 200 window gives min (4, 2) = 2, so columns 200 to 600 show. The 0.5
        // taken off below is there because sampleSource puts pixel centres on integers.
        const double f = std::min (g.photo.width / (2.0 * g.hx), g.photo.height / (2.0 * g.hy));
        out = sampleSource (g.photo, false, g.photo.width / 2.0 + x * f - 0.5, g.photo.height / 2.0 + (y - g.cy) * f - 0.5);
    }
    else
    {
        out = { 0.5f, 0.5f, 0.5f, 1.0f };
    }

    out.a = 1.0f;
    return true;
}

// A count rather than a flag, so scopes can nest. Each thread has its own, so a helper thread does
// not see the count raised by the thread that called renderMat.
int& detail::plainEvaluationDepth() noexcept
{
    static thread_local int depth = 0;
    return depth;
}

ScopedPlainEvaluation::ScopedPlainEvaluation() noexcept     { ++detail::plainEvaluationDepth(); }
ScopedPlainEvaluation::~ScopedPlainEvaluation()             { --detail::plainEvaluationDepth(); }
}
