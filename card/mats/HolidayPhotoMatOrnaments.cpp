// What the mat carries besides its rings: the trims, the photo corners and the tape strip with its shadow and
// its crumpled, lit surface.

#include "card/mats/HolidayPhotoMatDetail.h"

namespace HolidayPhotoMat
{
using namespace detail;

namespace
{
    // Colours the decorations of one mat pixel: a trim line, photo corners, or a tape strip with
    // relief and shadow. Signed distances, negative inside a shape, become coverage through
    // clamp01 (0.5 - distance), an edge one unit soft, and nearly all lengths are fractions of S.
    // evaluatePixel runs trim and corners on the opaque mat colour before laying that over the
    // result, then applies tape last, so tape also covers what lies outside the mat. The geometry
    // is only read; colour is the sole thing changed.
    constexpr double pi = 3.14159265358979323846;

    /** Strip coordinates of the tape at a local point. */
    void tapeCoordinates (const MatGeometry& g, double px, double py, double& u, double& v) noexcept
    {
        const double c = g.tape[0];
        const double s = g.tape[1];
        // The strip is centred on x = 0, 0.004 S inside the edge at y = -halfH; u runs along it, v
        // across.
        const double dy = py + g.halfH - 0.004 * g.S;
        u = c * px + s * dy;
        v = c * dy - s * px;
    }

    double tapeDistance (const MatGeometry& g, double px, double py) noexcept
    {
        double u, v;
        tapeCoordinates (g, px, py, u, v);
        const double S = g.S;
        // The squared cosine repeats every 0.08 S / 11, giving eleven notches across the strip's
        // width, each up to 0.0052 S deep. At v = 0 the end is cut back fully; at v = 0.04 S the
        // angle is 5.5 pi, so the corners keep the full 0.17 S.
        const double teeth = std::cos (pi * v / (0.08 * S / 11.0));
        return std::max (std::abs (u) - 0.17 * S + 0.13 * 0.04 * S * teeth * teeth, std::abs (v) - 0.04 * S);
    }
}

//==============================================================================
/** True where neither the tape strip nor its shadow reaches. The strip's distance is never below that
    of its untoothed rectangle; the strip covers nothing from 0.5 out and its shadow nothing from
    0.006 S out.
*/
bool detail::tapeIsClear (const MatGeometry& g, double x, double y) noexcept
{
    const double S = g.S;
    const auto lowerBound = [&g, S] (double px, double py)
    {
        double u, v;
        tapeCoordinates (g, px, py, u, v);
        return std::max (std::abs (u) - 0.17 * S, std::abs (v) - 0.04 * S);
    };

    return lowerBound (x, y) >= 0.5 && lowerBound (x - 0.006 * S * g.lx, y - 0.006 * S * g.ly) >= 0.006 * S;
}

//==============================================================================
void applyTrim (const MatGeometry& g, Rgba& colour, double x, double y, double D)
{
    const int trim = g.spec.trim;

    if (trim < 1 || trim > 4)
        return;

    const double S = g.S;
    const Rgba t = colourOf (g.spec.trimColour);

    // The foil's shimmer; a line of no coverage changes nothing, so the sine is only taken on a line.
    const auto moveTowardsShimmer = [&] (double c)
    {
        if (c <= 0.0)
            return;

        const float q = (float) (1.0 + 0.16 * std::sin ((x + y) / (0.11 * S)));
        moveTowards (colour, { clamp01f (t.r * q), clamp01f (t.g * q), clamp01f (t.b * q), 1.0f }, (float) c);
    };

    if (trim == 1)
    {
        // This line follows the window's shape, since D is measured from the window; the other
        // trims follow the outer rectangle through R.
        moveTowardsShimmer (clamp01 (0.5 - (std::abs (D - (0.024 * S + g.bevelWidth)) - 0.00225 * S)));
        return;
    }

    const double R = rectangleDistance (x, y, g.ox, g.oy);

    if (trim == 4)
    {
        const double line = clamp01 (0.5 - (std::abs (R + 0.036 * S) - 0.00325 * S));

        if (line <= 0.0)
            return;

        // Picks the nearer pair of sides, so p runs along the line being drawn and L is that
        // line's length between its corners.
        const bool alongY = std::abs (y) - g.oy < std::abs (x) - g.ox;
        const double L = 2.0 * ((alongY ? g.oy : g.ox) - 0.036 * S);
        const double p = alongY ? y : x;
        const double count = std::max (nearest (L / (0.04 * S)), 1.0);
        const double pitch = L / count;
        const double phase = (L / 2.0 + p) / pitch;
        // w is the distance from the middle of a cell, 0 to 0.5. Coverage holds up to 0.3, so a
        // stitch fills 60% of the pitch; a length of 928 with count 23 gives a pitch of about 40.3
        // and stitches of about 24.2.
        const double w = std::abs (phase - std::floor (phase) - 0.5);
        const double c = line * clamp01 ((0.3 - w) * pitch + 0.5);
        const float shade = (float) (1.0 - 0.18 * std::min (w / 0.3, 1.0));
        moveTowards (colour, { t.r * shade, t.g * shade, t.b * shade, 1.0f }, (float) c);
        return;
    }

    double c = std::max (clamp01 (0.5 - (std::abs (R + 0.045 * S) - 0.0012 * S)),
                         clamp01 (0.5 - (std::abs (R + 0.03 * S) - 0.0025 * S)));

    if (trim == 3)
    {
        // Folding by sign serves all four corners at once: H is the distance to the nearest corner
        // of the thicker line. Both lines are wiped within 0.019 S of it before the ring and dot
        // go in, otherwise they would run through the ornament.
        const double H = magnitude (x - sign (x) * (g.ox - 0.03 * S), y - sign (y) * (g.oy - 0.03 * S));

        if (H < 0.019 * S + 1.0)
        {
            c *= clamp01 (H - 0.019 * S + 0.5);
            const double ring = clamp01 (0.5 - (std::abs (H - 0.016 * S) - 0.0025 * S));
            const double dot = clamp01 (0.5 - (H - 0.006 * S));
            c = std::max ({ c, ring, dot });
        }
    }

    moveTowardsShimmer (c);
}

void applyPhotoCorners (const MatGeometry& g, Rgba& colour, double x, double y)
{
    const double S = g.S;
    const double d0 = g.hx - std::abs (x);
    const double d1 = g.hy - std::abs (y - g.cy);
    // Positive inside the corner piece: the first term is the perpendicular distance to its
    // diagonal edge, the second lets it overhang the window by 0.012 S. With S = 1000, the
    // window's very corner gives min (74.2, 12) = 12, full coverage.
    const double e = std::min ((0.105 * S - d0 - d1) * 0.7071, 0.012 * S + std::min (d0, d1));
    const double c = clamp01 (e + 0.5);

    if (c > 0.0)
    {
        const float l = (float) (0.2 + 0.06 * std::min (std::max (e, 0.0) / (0.03 * S), 1.0));
        moveTowards (colour, { l, 0.9f * l, 0.82f * l, 1.0f }, (float) c);
        return;
    }

    if (d0 > 0.0 && d1 > 0.0)
    {
        const double K = g.liftSize;

        if (g.liftOpacity <= 0.0 || -e >= K)
            return;

        // Stands in for the window's lift shadow, which evaluatePixel skips when extra is 1.
        // Halfway out, e = -K / 2 gives t = 0.5 and a fifth of liftOpacity.
        const double t = std::min ((e + K) / K, 1.0);
        darken (colour, g.liftOpacity * t * t * 0.8);
    }
}

void applyTape (const MatGeometry& g, Rgba& colour, double x, double y)
{
    const bool clear = g.spec.extra == 4;
    const double S = g.S;

    if (tapeIsClear (g, x, y))
        return;

    const double es = tapeDistance (g, x - 0.006 * S * g.lx, y - 0.006 * S * g.ly);
    const double et = tapeDistance (g, x, y);

    double shadow = clamp01 (es / (-0.012 * S) + 0.5) * (clear ? 0.16 : 0.3);

    // The shadow is kept off the strip itself, which matters for the clear tape because it would
    // show through.
    if (shadow > 0.0 && et > -1.0)
    {
        shadow *= 1.0 - clamp01 (0.5 - et);
        layOver (colour, { 0.0f, 0.0f, 0.0f, 1.0f }, (float) shadow);
    }

    const double cov = clamp01 (0.5 - et);

    if (cov <= 0.0)
        return;

    double u, v;
    tapeCoordinates (g, x, y, u, v);

    const double d = std::max (0.0015 * S, 1.0);
    const double k = clear ? 5.5 : 2.6;
    // Central differences give the negated slope, exaggerated by k; (gu, gv, 1) / J is then the
    // surface normal.
    const double gu = -(tapeHeight (g, u + d, v) - tapeHeight (g, u - d, v)) / (2.0 * d) * k;
    const double gv = -(tapeHeight (g, u, v + d) - tapeHeight (g, u, v - d)) / (2.0 * d) * k;
    const double J = std::sqrt (gu * gu + gv * gv + 1.0);

    const double c = g.tape[0];
    const double s = g.tape[1];
    // The light is turned into strip axes by the same rotation as tapeCoordinates, because the
    // slopes are taken along u and v.
    const double lu = -0.55 * (g.lx * c + g.ly * s);
    const double lv = -0.55 * (c * g.ly - s * g.lx);
    const double nl = (gu * lu + gv * lv) / J;
    const double diffuse = std::max (0.835 / J + nl, 0.0);
    // Half-vector highlight with the viewer straight above: 1.835 is the light's height 0.835 plus
    // 1, and 3.367225 is its square.
    const double specular = std::pow (std::max ((1.835 / J + nl) / std::sqrt (lu * lu + lv * lv + 3.367225), 0.0),
                                      clear ? 60.0 : 14.0);
    // Rises from 0 at 0.004 S inside the strip to 1 at its edge; it thins the opaque tape there
    // but strengthens the clear one.
    const double ed = clamp01 (et / (0.004 * S) + 1.0);
    const Rgba t = colourOf (g.spec.trimColour);

    if (! clear)
    {
        const float alpha = (float) (cov * (0.93 - 0.05 * ed));
        const float L = (float) (0.5 + 0.62 * diffuse + 0.06 * specular);
        const Rgba strip { clamp01f (L * (0.8862745f + (t.r - 0.8862745f) * 0.5f)),
                           clamp01f (L * (0.8862745f + (t.g - 0.8862745f) * 0.5f)),
                           clamp01f (L * (0.83137256f + (t.b - 0.83137256f) * 0.5f)), 1.0f };
        layOver (colour, strip, alpha);
        return;
    }

    const float alpha = (float) (cov * clamp01 (0.26 + 0.12 * ed + 0.1 * (1.0 - diffuse)));
    const float L = (float) (0.55 + 0.6 * diffuse);
    const Rgba strip { clamp01f (L * (0.86f + (t.r - 0.86f) * 0.12f)),
                       clamp01f (L * (0.86f + (t.g - 0.86f) * 0.12f)),
                       clamp01f (L * (0.84f + (t.b - 0.84f) * 0.12f)), 1.0f };
    layOver (colour, strip, alpha);
    layOver (colour, { 1.0f, 1.0f, 1.0f, 1.0f }, (float) (cov * clamp01 (0.85 * specular + 0.12 * ed)));
}

double tapeHeight (const MatGeometry& g, double u, double v)
{
    // Dividing u and v by S and scaling the sum by S keeps slopes, and so the lighting, alike at
    // every mat size.
    const double S = g.S;
    const bool clear = g.spec.extra == 4;
    const double w1 = clear ? 0.006 : 0.0055;
    const double w2 = clear ? 0.0002 : 0.0009;
    const double w3 = clear ? 0.0004 : 0.0011;
    return (w1 * ridgedNoise (u / (0.11 * S) + 3.7, v / (0.036 * S) + 1.9)
            + w2 * valueNoise (u / (0.0035 * S), v / (0.0035 * S))
            + w3 * valueNoise (u / (0.012 * S) + 40.0, v / (0.004 * S) + 7.0)) * S;
}
}
