// The mat's shapes and textures: the outer edge cuts, the window shapes, value noise over the lattice hash,
// and bilinear reads of the photo and the papers.

#include "card/mats/HolidayPhotoMatDetail.h"

#include <cstdint>

namespace HolidayPhotoMat
{
using namespace detail;

namespace
{
    // Hashes a lattice point to a fixed value from 0 up to but not including 1, so the same point
    // gives the same texture in every render. Unsigned arithmetic wraps, which makes negative
    // coordinates valid too. The shifted half has at most 16 bits, so the exclusive or stays below
    // 2^24, the divisor.
    double latticeValue (std::int64_t i, std::int64_t j) noexcept
    {
        std::uint32_t h = (std::uint32_t) i * 374761393u + (std::uint32_t) j * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return (double) ((h & 0xFFFFFFu) ^ (h >> 16)) / 16777216.0;
    }
}

//==============================================================================
double outerEdgeDistance (const MatGeometry& g, double x, double y)
{
    // The result is negative inside the mat and positive outside, measured from the mat's centre.
    // makeInteriorLimits counts on every cut lying within 0.06 S of the outer rectangle, so a
    // deeper cut here would break that shortcut.
    const double S = g.S;
    const double ox = g.ox;
    const double oy = g.oy;

    switch (g.spec.edge)
    {
        case 1:
            // Limiting the radius to ox and oy keeps the inner box of the rounded rectangle from
            // getting a negative size on a very small mat.
            return roundedRectangleDistance (x, y, ox, oy, std::min ({ ox, oy, 0.035 * S }));

        case 2:
        {
            // Scallops are circles of radius rs centred on the border of a rectangle shrunk by rs,
            // so their tips just touch the ox by oy outline. The smaller distance joins circle and
            // rectangle.
            const double rs = g.rs;
            const double ex = ox - rs;
            const double ey = oy - rs;
            double d = rectangleDistance (x, y, ex, ey);

            const double ch = 2.0 * ey / g.nsy;
            // Finds the scallop beside y and clamps to the end ones. With ey 40 and nsy 4 the
            // pitch is 20; y = 15 falls in cell 2, whose centre is 2.5 * 20 - 40 = 10.
            const double ky = std::min (std::max (std::floor ((y + ey) / ch), 0.0), (double) (g.nsy - 1));
            d = std::min (d, magnitude (x - sign (x) * ex, y - ((ky + 0.5) * ch - ey)) - rs);

            const double cw = 2.0 * ex / g.nsx;
            const double kx = std::min (std::max (std::floor ((x + ex) / cw), 0.0), (double) (g.nsx - 1));
            d = std::min (d, magnitude (x - ((kx + 0.5) * cw - ex), y - sign (y) * ey) - rs);
            return d;
        }

        case 3:
        {
            // Here the larger distance cuts: a point closer than rp to a hole's centre turns
            // positive, that is, outside.
            double d = rectangleDistance (x, y, ox, oy);

            const double pitchY = 2.0 * oy / g.npy;
            // Holes sit on whole multiples of the pitch, corners included, so both sides share the
            // corner hole. With oy 50 and npy 10, y = -42 rounds to hole 1 at -40.
            const double holeY = nearest ((y + oy) / pitchY) * pitchY - oy;
            d = std::max (d, g.rp - magnitude (x - sign (x) * ox, y - holeY));

            const double pitchX = 2.0 * ox / g.npx;
            const double holeX = nearest ((x + ox) / pitchX) * pitchX - ox;
            d = std::max (d, g.rp - magnitude (x - holeX, y - sign (y) * oy));
            return d;
        }

        case 4:
        {
            // The noise lies between 0 and 1, so it shifts the edge by at most 0.008 S either way.
            // The equal inset keeps the torn edge from passing the outer rectangle.
            const double inset = 0.008 * S;
            const double coarse = 0.016 * S;
            const double fine = 0.00592 * S;
            const double noise = 0.65 * valueNoise (x / coarse, y / coarse)
                               + 0.35 * valueNoise (x / fine + 31.7, y / fine - 12.3);
            return rectangleDistance (x, y, ox - inset, oy - inset) + (noise - 0.5) * 0.016 * S;
        }

        case 5:
        {
            // The absolute values fold the four corners into one, where a circle of radius 0.06 S
            // is cut out. With S 100, a point 4 in from both sides is 5.66 from the corner and
            // gets 0.34, so it is cut away.
            const double cx = std::abs (x) - ox;
            const double cy = std::abs (y) - oy;
            return std::max (rectangleDistance (x, y, ox, oy), 0.06 * S - std::sqrt (cx * cx + cy * cy));
        }

        default:
            return rectangleDistance (x, y, ox, oy);
    }
}

double windowDistance (const MatGeometry& g, double x, double yIn)
{
    // The window may sit off the mat's centre by cy; everything below works relative to the
    // window's own centre. Negative again means inside.
    const double y = yIn - g.cy;
    const double hx = g.hx;
    const double hy = g.hy;

    switch (g.spec.window)
    {
        case 1:
        {
            const double d = roundedRectangleDistance (x, y, hx, hy, g.rw);

            if (d <= g.rw)
                return d;

            // Outside, the corners round wider so the rings around the window stay soft.
            const double k = 2.0 * g.rw;
            const double a = std::abs (x) + k - hx;
            const double b = std::abs (y) + k - hy;

            if (std::abs (a - b) >= k)
                return std::max (a, b) - k;

            // Solves (a - d)^2 + (b - d)^2 = k^2 for d, so each ring keeps corner radius k. At d =
            // rw the inner shape has also grown to radius 2 rw, so the two formulas meet without a
            // step. The root's argument stays above k^2 because |a - b| is below k.
            return (a + b - std::sqrt (2.0 * k * k - (a - b) * (a - b))) / 2.0;
        }

        case 2:
        {
            if (! g.tallArch)
                return roundedRectangleDistance (x, y, hx, hy, std::min (hx, hy));

            // The half circle of radius hx ends exactly at -hy: with hx 30 and hy 50 its centre is
            // at -20 and its top at -50. Below the centre, straight sides take over.
            const double centre = hx - hy;

            if (y < centre)
                return std::sqrt (x * x + (y - centre) * (y - centre)) - hx;

            return std::max (y - hy, std::abs (x) - hx);
        }

        case 3:
        {
            const double k0 = magnitude (x / hx, y / hy);
            const double k1 = magnitude (x / (hx * hx), y / (hy * hy));

            // At the centre both lengths are 0 and the formula would divide 0 by 0; the shorter
            // half axis is the depth there.
            if (k1 < 1e-9)
                return -std::min (hx, hy);

            // An approximation of the ellipse distance: 0 on the outline and exact along the axes.
            // With hx 40 and hy 20, the point (0, 30) gives 1.5 * 0.5 / 0.075 = 10.
            return k0 * (k0 - 1.0) / k1;
        }

        default:
            // Taking the larger overshoot, not the diagonal distance, keeps the corners of the
            // rings around the window square.
            return std::max (std::abs (x) - hx, std::abs (y) - hy);
    }
}

//==============================================================================
Rgba sampleSource (const PixelSource& source, bool tile, double x, double y)
{
    if (! source.isPresent())
        return {};

    const double fx0 = std::floor (x);
    const double fy0 = std::floor (y);
    const float fx = (float) (x - fx0);
    const float fy = (float) (y - fy0);

    // v is a whole number here; far beyond any picture (or not a number) it reads an edge pixel.
    const auto index = [tile] (double v, int size) -> int
    {
        // Tested before the casts below, because converting such a value to int is undefined. The
        // negated form also catches NaN.
        if (! (std::abs (v) < 1.0e9))
            return v < 0.0 ? 0 : size - 1;

        if (tile)
        {
            // The remainder keeps the sign of v: with size 8, -1 gives -1 and has to become 7.
            const int wrapped = (int) v % size;
            return wrapped < 0 ? wrapped + size : wrapped;
        }

        return (int) std::min (std::max (v, 0.0), (double) (size - 1));
    };

    int x0, x1, y0, y1;

    // When all four neighbours lie inside the picture, no wrapping or clamping is needed.
    if (fx0 >= 0.0 && fx0 + 1.0 < source.width && fy0 >= 0.0 && fy0 + 1.0 < source.height)
    {
        x0 = (int) fx0;
        x1 = x0 + 1;
        y0 = (int) fy0;
        y1 = y0 + 1;
    }
    else if (tile)
    {
        x0 = index (fx0, source.width);
        // Past the last column the blend continues at column 0, so tiled papers join without a
        // seam.
        x1 = x0 + 1 < source.width ? x0 + 1 : 0;
        y0 = index (fy0, source.height);
        y1 = y0 + 1 < source.height ? y0 + 1 : 0;
    }
    else
    {
        // Each neighbour is clamped on its own: at x = -0.5 both become column 0, so the edge
        // pixel extends outwards.
        x0 = index (fx0, source.width);
        x1 = index (fx0 + 1.0, source.width);
        y0 = index (fy0, source.height);
        y1 = index (fy0 + 1.0, source.height);
    }

    // Widened before multiplying, so the byte offset of a large picture does not overflow int.
    const std::uint8_t* row0 = source.pixels + (std::ptrdiff_t) y0 * source.rowStride;
    const std::uint8_t* row1 = source.pixels + (std::ptrdiff_t) y1 * source.rowStride;

    const auto channel = [&] (int offset)
    {
        const float top = (float) row0[x0 * 4 + offset] + ((float) row0[x1 * 4 + offset] - (float) row0[x0 * 4 + offset]) * fx;
        const float bottom = (float) row1[x0 * 4 + offset] + ((float) row1[x1 * 4 + offset] - (float) row1[x0 * 4 + offset]) * fx;
        return (top + (bottom - top) * fy) / 255.0f;
    };

    return { channel (source.redOffset), channel (source.greenOffset), channel (source.blueOffset), 1.0f };
}

double valueNoise (double x, double y)
{
    const double fi = std::floor (x);
    const double fj = std::floor (y);
    const auto i = (std::int64_t) fi;
    const auto j = (std::int64_t) fj;
    const double fx = x - fi;
    const double fy = y - fj;
    // The smoothed fraction has slope 0 at both ends, which hides creases along the lattice lines;
    // 0.25 becomes 0.15625.
    const double sx = fx * fx * (3.0 - 2.0 * fx);
    const double sy = fy * fy * (3.0 - 2.0 * fy);

    const double a = latticeValue (i, j);
    const double b = latticeValue (i + 1, j);
    const double c = latticeValue (i, j + 1);
    const double d = latticeValue (i + 1, j + 1);
    const double top = a + (b - a) * sx;
    const double bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

double ridgedNoise (double x, double y)
{
    // Turns the middle of the noise into a crest: 0.5 gives 1, 0.25 gives 0.25, and 0 gives 0.
    const auto ridge = [] (double n) { const double q = 1.0 - std::abs (2.0 * n - 1.0); return q * q; };

    const double x2 = 2.03 * x + 17.1;
    const double y2 = 2.03 * y - 9.4;
    const double x3 = 2.03 * x2 + 17.1;
    const double y3 = 2.03 * y2 - 9.4;
    // The weights add up to 1.05, so the result can pass 1 slightly.
    return 0.6 * ridge (valueNoise (x, y)) + 0.3 * ridge (valueNoise (x2, y2)) + 0.15 * ridge (valueNoise (x3, y3));
}
}
