#include "card/mats/HolidayPhotoMatRenderer.h"

#include "card/layers/GlintwoodEffect.h"
#include "core/archive/ContentArchive.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxParallelRows.h"
#include "core/items/DuskmoorItem.h"
#include "core/layers/LayerRenderRequest.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <system_error>
#include <thread>
#include <vector>

namespace HolidayPhotoMat
{
namespace
{
    // The turns of the stacked sheets and of the tape, as (cos, sin); fixed so every build agrees.
    constexpr double cos7 = 0.992546151641322;
    constexpr double sin7 = 0.12186934340514748;
    constexpr double cos4p5 = 0.996917333733128;
    constexpr double sin4p5 = 0.07845909572784494;
    constexpr double pi = 3.14159265358979323846;

    const char* const papersCategory = "Glintwood_Papers";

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

    /** The shadow a raised layer casts; e is the distance from its edge at the point shifted against the
        light, positive outside it.
    */
    inline double liftShadow (const MatGeometry& g, double e) noexcept
    {
        if (g.liftOpacity <= 0.0 || e >= g.liftSize)
            return 0.0;

        const double t = std::min ((g.liftSize - e) / (g.liftOffset + g.liftSize), 1.0);
        return g.liftOpacity * t * t;
    }

    double latticeValue (std::int64_t i, std::int64_t j) noexcept
    {
        std::uint32_t h = (std::uint32_t) i * 374761393u + (std::uint32_t) j * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return (double) ((h & 0xFFFFFFu) ^ (h >> 16)) / 16777216.0;
    }

    /** The mat paper or colour of mat index at the local point; papers lie unturned, centred on the item. */
    Rgba matSurface (const MatGeometry& g, int mat, double x, double y) noexcept
    {
        const auto& paper = g.papers[mat];

        if (paper.isPresent())
            return sampleSource (paper, true, paper.width / 2.0 + g.halfW + x, paper.height / 2.0 + g.halfH + y);

        return colourOf (g.spec.colour[mat]);
    }

    double sheetDistance (const MatGeometry& g, const double* turn, double x, double y) noexcept
    {
        const double c = turn[0];
        const double s = turn[1];
        return rectangleDistance (c * x + s * y, -s * x + c * y, g.ox, g.oy);
    }

    /** Strip coordinates of the tape at a local point. */
    void tapeCoordinates (const MatGeometry& g, double px, double py, double& u, double& v) noexcept
    {
        const double c = g.tape[0];
        const double s = g.tape[1];
        const double dy = py + g.halfH - 0.004 * g.S;
        u = c * px + s * dy;
        v = c * dy - s * px;
    }

    /** True where neither the tape strip nor its shadow reaches. The strip's distance is never below that
        of its untoothed rectangle; the strip covers nothing from 0.5 out and its shadow nothing from
        0.006 S out.
    */
    bool tapeIsClear (const MatGeometry& g, double x, double y) noexcept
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

    double tapeDistance (const MatGeometry& g, double px, double py) noexcept
    {
        double u, v;
        tapeCoordinates (g, px, py, u, v);
        const double S = g.S;
        const double teeth = std::cos (pi * v / (0.08 * S / 11.0));
        return std::max (std::abs (u) - 0.17 * S + 0.13 * 0.04 * S * teeth * teeth, std::abs (v) - 0.04 * S);
    }

    /** The rounded frame of the whole photo item the emboss follows. */
    double embossFrameDistance (const MatGeometry& g, double x, double y) noexcept
    {
        const double r = std::min ({ g.halfW, g.halfH, 0.012 * g.S });
        return roundedRectangleDistance (x, y, g.halfW, g.halfH, r);
    }

    /** clamp (0.5 - outerEdgeDistance), skipping the edge's cuts where the plain rectangle already
        decides: every cut lies inside the outer rectangle and within a known depth of its edge.
    */
    double matCoverage (const MatGeometry& g, double x, double y)
    {
        const double S = g.S;

        switch (g.spec.edge)
        {
            case 2:
            {
                if (rectangleDistance (x, y, g.ox - g.rs, g.oy - g.rs) <= -0.5)
                    return 1.0;

                if (rectangleDistance (x, y, g.ox, g.oy) >= 0.5)
                    return 0.0;

                break;
            }

            case 3:
            case 5:
            {
                const double depth = g.spec.edge == 3 ? g.rp : 0.06 * S;
                const double r = rectangleDistance (x, y, g.ox, g.oy);

                if (r >= 0.5)
                    return 0.0;

                if (r <= -depth - 0.5)
                    return 1.0;

                break;
            }

            case 4:
            {
                const double r = rectangleDistance (x, y, g.ox - 0.008 * S, g.oy - 0.008 * S);

                if (r + 0.008 * S <= -0.5)
                    return 1.0;

                if (r - 0.008 * S >= 0.5)
                    return 0.0;

                break;
            }

            default:
                break;
        }

        return clamp01 (0.5 - outerEdgeDistance (g, x, y));
    }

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

    InteriorLimits makeInteriorLimits (const MatGeometry& g)
    {
        InteriorLimits limits;
        const double S = g.S;
        limits.bodyX = g.ox - 0.06 * S - 1.0;
        limits.bodyY = g.oy - 0.06 * S - 1.0;
        limits.windowDepth = std::max (0.5 - std::min (g.bevelWidth, 0.0), 0.5) + 1.0;
        limits.photoShadow = g.ringCount >= 1 && g.spec.extra != 1 && g.liftOpacity > 0.0;
        limits.shadowBoundedByD = g.spec.window >= 0 && g.spec.window <= 2;
        limits.cornerReach = 0.105 * S + (std::max (g.liftSize, 0.0) + 0.5) * 1.5 + 1.0;
        limits.enabled = limits.bodyX > 0.0 && limits.bodyY > 0.0;
        return limits;
    }

    /** The photo alone at an interior pixel: exactly what evaluatePixel gives there. False where that is
        not certain; the caller then evaluates the pixel in full.
    */
    bool evaluateInterior (const MatGeometry& g, const InteriorLimits& limits, double x, double y, Rgba& out)
    {
        if (! limits.enabled || std::abs (x) > limits.bodyX || std::abs (y) > limits.bodyY)
            return false;

        const double D = windowDistance (g, x, y);

        if (! (D <= -limits.windowDepth))
            return false;

        if (limits.photoShadow)
        {
            const double reach = -g.liftSize - 1.0;

            if (limits.shadowBoundedByD ? D + g.liftOffset > reach
                                        : windowDistance (g, x - g.lx * g.liftOffset, y - g.ly * g.liftOffset) > reach)
                return false;
        }

        const int extra = g.spec.extra;

        if (extra == 1 && (g.hx - std::abs (x)) + (g.hy - std::abs (y - g.cy)) < limits.cornerReach)
            return false;

        if ((extra == 2 || extra == 4) && ! tapeIsClear (g, x, y))
            return false;

        if (g.photo.isPresent())
        {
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

    /** For tests: renderMat calls on this thread evaluate every pixel in full while the count is above 0. */
    int& plainEvaluationDepth() noexcept
    {
        static thread_local int depth = 0;
        return depth;
    }

    /** A step through 0 .. rows - 1 that visits every row once (coprime with rows), near the golden
        section so that neighbouring indices land far apart.
    */
    int scatterStep (int rows) noexcept
    {
        if (rows < 3)
            return 1;

        int step = std::max (1, (int) ((double) rows * 0.6180339887));

        while (std::gcd (step, rows) != 1)
            ++step;

        return step;
    }

    std::uint8_t toByte (float v) noexcept
    {
        const float scaled = v * 255.0f;

        if (! (scaled > 0.0f))
            return 0;

        if (scaled >= 255.0f)
            return 255;

        // Adding and taking away 2^23 rounds to the nearest integer with ties to even (the default mode).
        return (std::uint8_t) ((scaled + 8388608.0f) - 8388608.0f);
    }

    //==============================================================================
    /** A picture loaded for one call, released when the call ends. */
    struct OwnedPicture
    {
        OwnedPicture() = default;
        OwnedPicture (const OwnedPicture&) = delete;
        OwnedPicture& operator= (const OwnedPicture&) = delete;
        ~OwnedPicture()                 { if (image != nullptr) image->release(); }

        SxImageRgbaBytes* image = nullptr;
    };

    /** A side after resizing: s x side, nearest with ties to even, at least 8. */
    int scaledSide (double s, int side) noexcept
    {
        const double v = std::nearbyint (s * (double) side);
        return v < 8.0 ? 8 : (int) std::min (v, 32767.0);
    }

    /** Loads mat paper name at the scale it is sampled at: tiles at their option scale x the render scale,
        other papers to cover the destination. Leaves holder empty when the paper is missing or empty.
    */
    void loadMatPaper (OwnedPicture& holder, const juce::String& name, const SxImageRgbaBytes& destination,
                       float renderScale)
    {
        holder.image = loadContentArchiveImageRgba (papersCategory, name);
        const auto source = PixelSource::of (holder.image);

        if (! source.isPresent())
            return;

        const int pw = source.width;
        const int ph = source.height;
        double s;

        if (name.endsWithIgnoreCase ("_t"))
        {
            const auto option = getContentArchiveItemOption (papersCategory, name);
            const int value = option.isEmpty() ? 0 : option.getIntValue();
            const double tileScale = value != 0 ? value / 100.0 * 0.25 : 0.25;
            s = tileScale * (double) renderScale;
        }
        else
        {
            const auto target = PixelSource::of (&destination);
            s = std::max ((double) target.width / pw, (double) target.height / ph);
        }

        const int newWidth = scaledSide (s, pw);
        const int newHeight = scaledSide (s, ph);

        if (newWidth != pw || newHeight != ph)
            holder.image->resize (newWidth, newHeight, 1);
    }

    /** The whole-pixel rectangle to evaluate: the quad's bounds grown by margin, inside the destination and
        the request's region. False when nothing is left.
    */
    bool findArea (const SxTransform& quad, double margin, int width, int height, const SxRect& region,
                   int& left, int& top, int& right, int& bottom)
    {
        SxRect area = quad.getBoundingRect();

        if (! isRectUnset (area))
        {
            const float grow = (float) (std::ceil (margin) + 1.0);
            area.left -= grow;
            area.top -= grow;
            area.right += grow;
            area.bottom += grow;
        }

        const SxRect image { 0.0f, 0.0f, (float) (width - 1), (float) (height - 1) };

        // Clipping alone would collapse a rectangle lying wholly outside onto an edge; that draws nothing.
        const auto overlaps = [] (const SxRect& a, const SxRect& b)
        {
            return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
        };

        if (! isRectUnset (area) && ! overlaps (area, image))
            return false;

        clipRectToBounds (area, image);

        if (! isRectUnset (region))
        {
            if (! overlaps (area, region))
                return false;

            clipRectToBounds (area, region);
        }

        left = (int) area.left;
        top = (int) area.top;
        right = (int) area.right;
        bottom = (int) area.bottom;
        return left <= right && top <= bottom;
    }
}

//==============================================================================
ScopedPlainEvaluation::ScopedPlainEvaluation() noexcept     { ++plainEvaluationDepth(); }
ScopedPlainEvaluation::~ScopedPlainEvaluation()             { --plainEvaluationDepth(); }

//==============================================================================
PixelSource PixelSource::of (const SxImageRgbaBytes* image) noexcept
{
    PixelSource source;

    if (image == nullptr)
        return source;

    source.width = image->width;
    source.height = image->height;

    if (image->pixels == nullptr || source.width < 1 || source.height < 1)
        return {};

    source.pixels = image->getLinePointer (0);
    source.rowStride = source.height > 1 ? (std::int32_t) (image->getLinePointer (1) - image->getLinePointer (0))
                                         : source.width * 4;
    return source;
}

//==============================================================================
void prepareGeometry (MatGeometry& g, const Spec& spec, const PixelSource& photo, const PixelSource& paper1,
                      const PixelSource& paper2, const PixelSource& paper3, double w, double h, double dx, double dy)
{
    g = MatGeometry();
    g.spec = spec;
    g.photo = photo;
    g.papers[0] = paper1;
    g.papers[1] = paper2;
    g.papers[2] = paper3;

    g.halfW = w / 2.0;
    g.halfH = h / 2.0;
    const double S = std::min (w, h);
    g.S = S;

    const double length = std::sqrt (dx * dx + dy * dy);
    g.hasLight = length > 1e-6;
    g.lx = g.hasLight ? dx / length : 0.55;
    g.ly = g.hasLight ? dy / length : 0.83;

    g.embossMargin = spec.emboss > 0.0f ? 0.075 * S : 0.0;
    g.ox = g.halfW - g.embossMargin;
    g.oy = g.halfH - g.embossMargin;

    double sum = 0.0;
    for (float width : spec.width)
        sum += std::max ((double) width, 0.0);

    g.widthScale = sum > 0.34 ? 0.34 / sum : 1.0;

    double start = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        if (spec.width[i] > 0.0f)
        {
            g.rings[g.ringCount++] = { i, start };
            start += g.widthScale * (double) spec.width[i] * S;
        }
    }

    g.total = start;
    const bool hasRings = g.ringCount >= 1;
    g.bevelWidth = hasRings ? (double) spec.bevel * 0.012 * S : 0.0;
    g.captionHeight = hasRings ? std::min (std::max ((double) spec.caption, 0.0), 0.3) * S : 0.0;

    g.hx = std::max (g.ox - g.total, 2.0);
    g.hy = std::max (g.oy - g.total - g.captionHeight / 2.0, 2.0);
    g.cy = -g.captionHeight / 2.0;
    g.rw = 0.1 * std::min (g.hx, g.hy);
    g.tallArch = spec.window == 2 && 2.0 * g.hy > 1.15 * g.hx;

    g.liftSize = (0.022 * (double) spec.lift + 0.008) * S;
    g.liftOpacity = spec.lift > 0.0f ? 0.4 * (double) spec.lift + 0.22 : 0.0;
    g.liftOffset = g.hasLight ? 0.6 * g.liftSize : 0.0;

    g.rs = 0.03 * S;
    g.rp = 0.011 * S;
    g.nsx = (int) std::max (2.0, nearest ((g.ox - g.rs) / g.rs));
    g.nsy = (int) std::max (2.0, nearest ((g.oy - g.rs) / g.rs));
    g.npx = (int) std::max (2.0, nearest (2.0 * g.ox / (2.7 * g.rp)));
    g.npy = (int) std::max (2.0, nearest (2.0 * g.oy / (2.7 * g.rp)));

    g.sheetA[0] = cos7;     g.sheetA[1] = sin7;
    g.sheetB[0] = cos4p5;   g.sheetB[1] = -sin4p5;
    g.tape[0] = cos7;       g.tape[1] = -sin7;
}

//==============================================================================
double outerEdgeDistance (const MatGeometry& g, double x, double y)
{
    const double S = g.S;
    const double ox = g.ox;
    const double oy = g.oy;

    switch (g.spec.edge)
    {
        case 1:
            return roundedRectangleDistance (x, y, ox, oy, std::min ({ ox, oy, 0.035 * S }));

        case 2:
        {
            const double rs = g.rs;
            const double ex = ox - rs;
            const double ey = oy - rs;
            double d = rectangleDistance (x, y, ex, ey);

            const double ch = 2.0 * ey / g.nsy;
            const double ky = std::min (std::max (std::floor ((y + ey) / ch), 0.0), (double) (g.nsy - 1));
            d = std::min (d, magnitude (x - sign (x) * ex, y - ((ky + 0.5) * ch - ey)) - rs);

            const double cw = 2.0 * ex / g.nsx;
            const double kx = std::min (std::max (std::floor ((x + ex) / cw), 0.0), (double) (g.nsx - 1));
            d = std::min (d, magnitude (x - ((kx + 0.5) * cw - ex), y - sign (y) * ey) - rs);
            return d;
        }

        case 3:
        {
            double d = rectangleDistance (x, y, ox, oy);

            const double pitchY = 2.0 * oy / g.npy;
            const double holeY = nearest ((y + oy) / pitchY) * pitchY - oy;
            d = std::max (d, g.rp - magnitude (x - sign (x) * ox, y - holeY));

            const double pitchX = 2.0 * ox / g.npx;
            const double holeX = nearest ((x + ox) / pitchX) * pitchX - ox;
            d = std::max (d, g.rp - magnitude (x - holeX, y - sign (y) * oy));
            return d;
        }

        case 4:
        {
            const double inset = 0.008 * S;
            const double coarse = 0.016 * S;
            const double fine = 0.00592 * S;
            const double noise = 0.65 * valueNoise (x / coarse, y / coarse)
                               + 0.35 * valueNoise (x / fine + 31.7, y / fine - 12.3);
            return rectangleDistance (x, y, ox - inset, oy - inset) + (noise - 0.5) * 0.016 * S;
        }

        case 5:
        {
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

            return (a + b - std::sqrt (2.0 * k * k - (a - b) * (a - b))) / 2.0;
        }

        case 2:
        {
            if (! g.tallArch)
                return roundedRectangleDistance (x, y, hx, hy, std::min (hx, hy));

            const double centre = hx - hy;

            if (y < centre)
                return std::sqrt (x * x + (y - centre) * (y - centre)) - hx;

            return std::max (y - hy, std::abs (x) - hx);
        }

        case 3:
        {
            const double k0 = magnitude (x / hx, y / hy);
            const double k1 = magnitude (x / (hx * hx), y / (hy * hy));

            if (k1 < 1e-9)
                return -std::min (hx, hy);

            return k0 * (k0 - 1.0) / k1;
        }

        default:
            return std::max (std::abs (x) - hx, std::abs (y) - hy);
    }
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
        moveTowardsShimmer (clamp01 (0.5 - (std::abs (D - (0.024 * S + g.bevelWidth)) - 0.00225 * S)));
        return;
    }

    const double R = rectangleDistance (x, y, g.ox, g.oy);

    if (trim == 4)
    {
        const double line = clamp01 (0.5 - (std::abs (R + 0.036 * S) - 0.00325 * S));

        if (line <= 0.0)
            return;

        const bool alongY = std::abs (y) - g.oy < std::abs (x) - g.ox;
        const double L = 2.0 * ((alongY ? g.oy : g.ox) - 0.036 * S);
        const double p = alongY ? y : x;
        const double count = std::max (nearest (L / (0.04 * S)), 1.0);
        const double pitch = L / count;
        const double phase = (L / 2.0 + p) / pitch;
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
    const double gu = -(tapeHeight (g, u + d, v) - tapeHeight (g, u - d, v)) / (2.0 * d) * k;
    const double gv = -(tapeHeight (g, u, v + d) - tapeHeight (g, u, v - d)) / (2.0 * d) * k;
    const double J = std::sqrt (gu * gu + gv * gv + 1.0);

    const double c = g.tape[0];
    const double s = g.tape[1];
    const double lu = -0.55 * (g.lx * c + g.ly * s);
    const double lv = -0.55 * (c * g.ly - s * g.lx);
    const double nl = (gu * lu + gv * lv) / J;
    const double diffuse = std::max (0.835 / J + nl, 0.0);
    const double specular = std::pow (std::max ((1.835 / J + nl) / std::sqrt (lu * lu + lv * lv + 3.367225), 0.0),
                                      clear ? 60.0 : 14.0);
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

//==============================================================================
Rgba evaluatePixel (const MatGeometry& g, double x, double y)
{
    Rgba result;
    const auto& spec = g.spec;
    const double px = x - g.lx * g.liftOffset;
    const double py = y - g.ly * g.liftOffset;

    // 2. The mat body's coverage (first: where it is whole, the sheets beneath it cannot show).
    const double m = matCoverage (g, x, y);

    // 1. The stacked sheets behind the mat, B over A.
    if (spec.extra == 3 && m < 1.0)
    {
        for (int sheet = 0; sheet < 2; ++sheet)
        {
            const double* turn = sheet == 0 ? g.sheetA : g.sheetB;
            const double coverage = clamp01 (0.5 - sheetDistance (g, turn, x, y));

            if (coverage <= 0.0)
                continue;

            Rgba colour = matSurface (g, sheet + 1, x, y);
            double strength = liftShadow (g, outerEdgeDistance (g, px, py));

            if (sheet == 0)
                strength = std::max (strength, liftShadow (g, sheetDistance (g, g.sheetB, px, py)));

            darken (colour, 0.8 * strength);
            layOver (result, colour, (float) coverage);
        }
    }

    if (m > 0.0)
    {
        // 3. Its colour, working outwards from the window.
        const double D = windowDistance (g, x, y);
        const double C = g.bevelWidth;
        Rgba colour { 1.0f, 1.0f, 1.0f, 1.0f };

        // The rings that show here: the walk stops at the first ring of no coverage, and a ring of full
        // coverage replaces everything before it (the photo, the bevel, the inner rings).
        int firstShown = -1;
        int endShown = 0;

        for (; endShown < g.ringCount; ++endShown)
        {
            const double coverage = clamp01 (D - (endShown == 0 ? C : g.rings[endShown].start) + 0.5);

            if (coverage <= 0.0)
                break;

            if (coverage >= 1.0)
                firstShown = endShown;
        }

        double E = 0.0;
        bool hasE = false;
        const auto shiftedWindowDistance = [&]
        {
            if (! hasE)
            {
                E = windowDistance (g, px, py);
                hasE = true;
            }

            return E;
        };

        if (firstShown < 0)
        {
            if (D < 1.0)
            {
                if (g.photo.isPresent())
                {
                    const double f = std::min (g.photo.width / (2.0 * g.hx), g.photo.height / (2.0 * g.hy));
                    colour = sampleSource (g.photo, false, g.photo.width / 2.0 + x * f - 0.5,
                                           g.photo.height / 2.0 + (y - g.cy) * f - 0.5);
                }
                else
                {
                    colour = { 0.5f, 0.5f, 0.5f, 1.0f };
                }
            }

            if (g.ringCount >= 1)
            {
                const double K = g.liftSize;

                if (D < 1.0 && spec.extra != 1 && g.liftOpacity > 0.0 && -shiftedWindowDistance() < K)
                {
                    const double t = std::min ((E + K) / (K + g.liftOffset), 1.0);
                    darken (colour, g.liftOpacity * t * t * 1.25);
                }

                if (D > -0.5 && C > 0.0)
                {
                    double gx = (windowDistance (g, x + 1.0, y) - windowDistance (g, x - 1.0, y)) / 2.0;
                    double gy = (windowDistance (g, x, y + 1.0) - windowDistance (g, x, y - 1.0)) / 2.0;
                    const double gradient = magnitude (gx, gy);

                    if (gradient > 1e-6)
                    {
                        gx /= gradient;
                        gy /= gradient;
                    }

                    const float l = (float) (0.93 + 0.07 * (gx * g.lx + gy * g.ly));
                    moveTowards (colour, { l, l, 0.985f * l, 1.0f }, (float) clamp01 (D + 0.5));
                }
            }
        }

        for (int k = std::max (firstShown, 0); k < endShown; ++k)
        {
            const double coverage = clamp01 (D - (k == 0 ? C : g.rings[k].start) + 0.5);
            Rgba ring = matSurface (g, g.rings[k].mat, x, y);

            if (k + 1 < g.ringCount && g.liftOpacity > 0.0)
                darken (ring, liftShadow (g, g.rings[k + 1].start - shiftedWindowDistance()));

            moveTowards (colour, ring, (float) coverage);
        }

        if (g.ringCount >= 1 && D > C)
            applyTrim (g, colour, x, y, D);

        if (spec.extra == 1)
            applyPhotoCorners (g, colour, x, y);

        // 4. The mat is opaque; m only softens its outline.
        layOver (result, colour, (float) m);
    }

    // 5. Tape over everything.
    if (spec.extra == 2 || spec.extra == 4)
        applyTape (g, result, x, y);

    return result;
}

Rgba evaluateEmboss (const MatGeometry& g, double x, double y)
{
    const double strength = (double) g.spec.emboss;

    if (strength <= 0.0)
        return {};

    const double F = embossFrameDistance (g, x, y);

    if (F > 2.0 || F < -2.0 - g.embossMargin)
        return {};

    const double S = g.S;
    const double g1 = (0.016 * S + F) / (0.009 * S);
    const double g2 = (0.052 * S + F) / (0.006 * S);
    const double P = -2.0 * g1 * std::exp (-g1 * g1) - 1.6 * g2 * std::exp (-g2 * g2);
    const double Q = g.lx * (embossFrameDistance (g, x + 1.0, y) - embossFrameDistance (g, x - 1.0, y)) / 2.0
                   + g.ly * (embossFrameDistance (g, x, y + 1.0) - embossFrameDistance (g, x, y - 1.0)) / 2.0;
    const double L = strength * P * Q * 1.5;
    const float amount = (float) std::min (std::abs (L), 1.0);

    if (L > 0.0)
        return { 1.0f, 1.0f, 1.0f, amount * 0.75f };

    return { 0.0f, 0.0f, 0.0f, amount * 0.6f };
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
        if (! (std::abs (v) < 1.0e9))
            return v < 0.0 ? 0 : size - 1;

        if (tile)
        {
            const int wrapped = (int) v % size;
            return wrapped < 0 ? wrapped + size : wrapped;
        }

        return (int) std::min (std::max (v, 0.0), (double) (size - 1));
    };

    int x0, x1, y0, y1;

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
        x1 = x0 + 1 < source.width ? x0 + 1 : 0;
        y0 = index (fy0, source.height);
        y1 = y0 + 1 < source.height ? y0 + 1 : 0;
    }
    else
    {
        x0 = index (fx0, source.width);
        x1 = index (fx0 + 1.0, source.width);
        y0 = index (fy0, source.height);
        y1 = index (fy0 + 1.0, source.height);
    }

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
    const auto ridge = [] (double n) { const double q = 1.0 - std::abs (2.0 * n - 1.0); return q * q; };

    const double x2 = 2.03 * x + 17.1;
    const double y2 = 2.03 * y - 9.4;
    const double x3 = 2.03 * x2 + 17.1;
    const double y3 = 2.03 * y2 - 9.4;
    return 0.6 * ridge (valueNoise (x, y)) + 0.3 * ridge (valueNoise (x2, y2)) + 0.15 * ridge (valueNoise (x3, y3));
}

double tapeHeight (const MatGeometry& g, double u, double v)
{
    const double S = g.S;
    const bool clear = g.spec.extra == 4;
    const double w1 = clear ? 0.006 : 0.0055;
    const double w2 = clear ? 0.0002 : 0.0009;
    const double w3 = clear ? 0.0004 : 0.0011;
    return (w1 * ridgedNoise (u / (0.11 * S) + 3.7, v / (0.036 * S) + 1.9)
            + w2 * valueNoise (u / (0.0035 * S), v / (0.0035 * S))
            + w3 * valueNoise (u / (0.012 * S) + 40.0, v / (0.004 * S) + 7.0)) * S;
}

//==============================================================================
void renderMat (GlintwoodEffect* card, SxImageRgbaBytes* destination, SxImageRgbaBytes* photo,
                const Spec& spec, LayerRenderRequest& request, int pass)
{
    if (card == nullptr || card->photoItem == nullptr || destination == nullptr || (pass != 0 && pass != 1))
        return;

    const auto target = PixelSource::of (destination);

    if (! target.isPresent())
        return;

    SxTransform& quad = *card->photoItem;
    quad.updateCorners();
    const double w = quad.scale.x;
    const double h = quad.scale.y;

    if (! (w >= 4.0 && h >= 4.0))
        return;

    if (pass == 1 && ! (spec.emboss > 0.0f))
        return;

    // Papers at the scale they are read at, so the pixel loop only samples.
    OwnedPicture papers[3];

    if (pass == 0)
    {
        // Decoding a paper is the one serial step of a call: two or three are decoded side by side.
        std::vector<int> wanted;

        for (int i = 0; i < 3; ++i)
            if ((spec.width[i] > 0.0f || (spec.extra == 3 && i > 0)) && spec.paper[i].isNotEmpty())
                wanted.push_back (i);

        const auto load = [&papers, &spec, destination, &request] (int i)
        {
            loadMatPaper (papers[i], spec.paper[i], *destination, request.scale);
        };

        std::vector<std::thread> helpers;

        for (size_t k = 1; k < wanted.size(); ++k)
        {
            try
            {
                helpers.emplace_back (load, wanted[k]);
            }
            catch (const std::system_error&)
            {
                load (wanted[k]);     // no thread to be had: this one loads here
            }
        }

        if (! wanted.empty())
            load (wanted.front());

        for (auto& helper : helpers)
            helper.join();
    }

    // The card's shadow direction seen in the photo's own, possibly turned, frame.
    double dx = 0.0, dy = 0.0;

    if (card->renderShadows && (card->shadowDirection == 1 || card->shadowDirection == 2))
    {
        const float cx = quad.center.x;
        const float cy = quad.center.y;
        float u1 = cx, v1 = cy;
        float u2 = card->shadowDirection == 1 ? cx : cx + 70.7f;
        float v2 = card->shadowDirection == 1 ? cy + 100.0f : cy + 70.7f;
        quad.mapToUnit (u1, v1);
        quad.mapToUnit (u2, v2);
        dx = ((double) u2 - (double) u1) * w;
        dy = ((double) v2 - (double) v1) * h;
    }

    const auto photoSource = pass == 0 ? PixelSource::of (photo) : PixelSource();

    MatGeometry geometry;
    prepareGeometry (geometry, spec, photoSource, PixelSource::of (papers[0].image), PixelSource::of (papers[1].image),
                     PixelSource::of (papers[2].image), w, h, dx, dy);

    double margin = 2.0;

    if (pass == 0 && (spec.extra == 2 || spec.extra == 4))
        margin = 0.08 * geometry.S + 2.0;
    else if (pass == 0 && spec.extra == 3)
        margin = (geometry.halfW + geometry.halfH) * 0.13 + 2.0;

    int left, top, right, bottom;

    if (! findArea (quad, margin, target.width, target.height, request.region, left, top, right, bottom))
        return;

    const SxTransform mapping = quad;
    const auto interior = pass == 0 && plainEvaluationDepth() == 0 ? makeInteriorLimits (geometry) : InteriorLimits();

    // The costly parts (tape, sheets, cut edges) gather in a few rows; visiting the rows in a scattered
    // order gives every band its share. Each pixel stands alone, so the order changes no byte.
    const int rows = bottom - top + 1;
    const int step = scatterStep (rows);

    forEachRowBand (0, rows, right - left + 1, [&] (int firstIndex, int endIndex)
    {
        for (int index = firstIndex; index < endIndex; ++index)
        {
            const int row = top + (int) (((long long) index * step) % rows);
            std::uint8_t* pixel = destination->getLinePointer (row) + (std::ptrdiff_t) left * 4;

            for (int column = left; column <= right; ++column, pixel += 4)
            {
                float U = (float) column;
                float V = (float) row;
                mapping.mapToUnit (U, V);
                const double x = w * ((double) U - 0.5);
                const double y = h * ((double) V - 0.5);

                if (pass == 0)
                {
                    Rgba c;

                    if (! evaluateInterior (geometry, interior, x, y, c))
                        c = evaluatePixel (geometry, x, y);

                    if (c.a > 0.0f)
                    {
                        pixel[0] = toByte (c.a);
                        pixel[1] = toByte (c.r);
                        pixel[2] = toByte (c.g);
                        pixel[3] = toByte (c.b);
                    }
                }
                else
                {
                    const Rgba c = evaluateEmboss (geometry, x, y);

                    if (c.a > 0.0f)
                    {
                        const float da = (float) pixel[0] / 255.0f;
                        const float A = (1.0f - c.a) * da + c.a;

                        if (A > 0.0f)
                        {
                            const float k = c.a / A;
                            const auto blend = [k] (std::uint8_t dst, float src)
                            {
                                const float d = (float) dst / 255.0f;
                                return toByte (d + (src - d) * k);
                            };

                            pixel[1] = blend (pixel[1], c.r);
                            pixel[2] = blend (pixel[2], c.g);
                            pixel[3] = blend (pixel[3], c.b);
                            pixel[0] = toByte (A);
                        }
                    }
                }
            }
        }
    });
}
}
