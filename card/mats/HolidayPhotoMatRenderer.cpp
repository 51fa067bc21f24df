// The mat renderer's core: the geometry of one call, the per-pixel evaluation of both passes, the papers
// loaded for the call, and the loop over the photo's area.

#include "card/mats/HolidayPhotoMatRenderer.h"
#include "card/mats/HolidayPhotoMatDetail.h"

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
using namespace detail;

namespace
{
    // The turns of the stacked sheets and of the tape, as (cos, sin); fixed so every build agrees.
    constexpr double cos7 = 0.992546151641322;
    constexpr double sin7 = 0.12186934340514748;
    constexpr double cos4p5 = 0.996917333733128;
    constexpr double sin4p5 = 0.07845909572784494;

    const char* const papersCategory = "Glintwood_Papers";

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
