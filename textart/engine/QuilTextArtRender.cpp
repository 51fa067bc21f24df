#include "textart/engine/QuilTextArtRender.h"

#include "textart/engine/QuilTextArtRaster.h"

#include "core/image/SxParallelRows.h"

#include <cmath>
#include <cstring>

// How a render runs: every piece of the art is filled into a coverage mask at the working (supersampled)
// size, the outline and paper layers are grown from their masks with one exact distance transform each and
// the block depth is swept by doubling; the colour layers are then composited per sample, first to last,
// each casting a soft shadow (a blurred, moved copy of its coverage at the output size) onto what lies
// under it. Every step computes its rows on their own, so the bitmap is the same on one core or many.

namespace QuilTextArt
{

namespace
{
    struct Rgb
    {
        float red = 0.0f, green = 0.0f, blue = 0.0f;
    };

    // The colour's own alpha takes no part: the layer's coverage is its alpha.
    Rgb toRgb (juce::Colour colour) noexcept
    {
        return { colour.getRed() / 255.0f, colour.getGreen() / 255.0f, colour.getBlue() / 255.0f };
    }

    struct ColourLayer
    {
        MaskHolder mask;
        juce::Rectangle<int> area;              // working pixels: every sample the mask covers
        Rgb first, second;
        MaskHolder pattern;                     // second colour where set, per sample
        const std::vector<float>* fade = nullptr; // second colour's share per output pixel
        bool castsShadow = false;
        juce::Rectangle<int> shadowArea;        // output pixels: where the shadow falls
        std::vector<float> shadow;              // over shadowArea, row by row; empty: none
    };

    struct RenderState
    {
        int width = 1, height = 1;              // output pixels
        int factor = 1;                         // samples per output pixel on each axis
        float shadowStrength = 0.0f;
        float shadowOffsetX = 0.0f, shadowOffsetY = 0.0f;
        int shadowBlurRadius = 0;
        std::vector<ColourLayer> layers;
    };

    /** Adds a layer over the others. It casts a shadow only when it casts one, shadows are on and a layer
        lies under it to fall on; the map itself is made later by makeShadowMaps.
    */
    ColourLayer& addColourLayer (RenderState& state, MaskHolder mask, juce::Colour colour, bool castsShadow, float shade)
    {
        if (shade > 0.0f)
            colour = colour.darker (2.2f * shade);

        ColourLayer layer;
        layer.first = layer.second = toRgb (colour);
        layer.castsShadow = castsShadow && state.shadowStrength > 0.0f && ! state.layers.empty();
        layer.mask = std::move (mask);
        state.layers.push_back (std::move (layer));
        return state.layers.back();
    }

    // A layer's shadow: its coverage averaged down to the output size, blurred, moved and scaled by the
    // strength. Only the part around the layer's area is computed: the map is 0 elsewhere. The blur runs on
    // the area widened by three radii and a pixel (clipped to the picture), whose border is then 0 or the
    // picture's own border, so the running means repeat the same edge values as over the whole picture.
    void makeShadowMap (const RenderState& state, ColourLayer& layer)
    {
        const juce::Rectangle<int> picture (0, 0, state.width, state.height);
        const int s = state.factor;

        if (layer.area.isEmpty())
            return;

        const auto covered = juce::Rectangle<int>::leftTopRightBottom (layer.area.getX() / s, layer.area.getY() / s,
                                                                        (layer.area.getRight() + s - 1) / s,
                                                                        (layer.area.getBottom() + s - 1) / s);
        const auto blurred = covered.expanded (3 * state.shadowBlurRadius + 1).getIntersection (picture);

        auto coverage = downsampleCoverage (*layer.mask, blurred, s);
        boxBlur (coverage, blurred.getWidth(), blurred.getHeight(), state.shadowBlurRadius);

        // A moved pixel reads two columns and two rows, up to the whole offset away.
        const int reachX = (int) std::ceil (std::abs (state.shadowOffsetX)) + 1;
        const int reachY = (int) std::ceil (std::abs (state.shadowOffsetY)) + 1;
        layer.shadowArea = blurred.expanded (reachX, reachY).getIntersection (picture);
        layer.shadow = moveMap (coverage, blurred, layer.shadowArea, state.shadowOffsetX, state.shadowOffsetY);

        for (auto& v : layer.shadow)
            v *= state.shadowStrength;
    }

    // Every layer's area, then the shadow maps. The maps are independent and alike in cost, so each is made
    // whole on one core and the layers are spread over the cores, rather than each small step being split.
    void makeShadowMaps (RenderState& state)
    {
        forEachRowBand (0, (int) state.layers.size(), 1, [&] (int first, int end)
        {
            const ScopedRowBandCount oneBand (1);

            for (int i = first; i < end; ++i)
                state.layers[(size_t) i].area = findCoveredArea (*state.layers[(size_t) i].mask);
        }, 1);

        std::vector<ColourLayer*> casting;

        for (auto& layer : state.layers)
            if (layer.castsShadow)
                casting.push_back (&layer);

        forEachRowBand (0, (int) casting.size(), 1, [&] (int first, int end)
        {
            const ScopedRowBandCount oneBand (1);

            for (int i = first; i < end; ++i)
                makeShadowMap (state, *casting[(size_t) i]);
        }, 1);
    }

    std::uint8_t toByte (float v) noexcept
    {
        return (std::uint8_t) juce::jlimit (0, 255, (int) std::floor (v + 0.5f));
    }

    // A layer as the compositing loop reads it: plain pointers and values only.
    struct LayerView
    {
        const std::uint8_t* mask;
        const std::uint8_t* pattern;    // or null
        const float* fade;              // or null
        const float* shadow;            // or null: rows of shadowArea's width
        Rgb first, second;
        juce::Rectangle<int> area, shadowArea;
    };

    std::vector<LayerView> makeLayerViews (const RenderState& state)
    {
        std::vector<LayerView> views;

        for (const auto& layer : state.layers)
            views.push_back ({ layer.mask->pixels, layer.pattern != nullptr ? layer.pattern->pixels : nullptr,
                               layer.fade != nullptr ? layer.fade->data() : nullptr,
                               layer.shadow.empty() ? nullptr : layer.shadow.data(), layer.first, layer.second,
                               layer.area, layer.shadowArea });

        return views;
    }

    // Each output pixel from its factor x factor samples, every sample taken through the layers first to last
    // from nothing: a shadow darkens what is already covered, coverage blends the layer's colour over it.
    // A row of samples goes through one layer at a time. Where a sample is uncovered its colour is still 0,
    // so darkening it changes nothing, and a coverage of 0 leaves a sample exactly as it was: both steps run
    // on every sample without a test.
    void compositeRows (const RenderState& state, const std::vector<LayerView>& views, Bitmap& bitmap,
                        int firstRow, int endRow)
    {
        const int s = state.factor;
        const int width = state.width;
        const int workingWidth = width * s;
        const float samples = (float) (s * s);

        std::vector<float> rowR ((size_t) workingWidth), rowG ((size_t) workingWidth), rowB ((size_t) workingWidth),
                           rowA ((size_t) workingWidth), sums ((size_t) width * 4);
        float* const r = rowR.data();
        float* const g = rowG.data();
        float* const b = rowB.data();
        float* const a = rowA.data();
        float* const sum = sums.data();

        for (int y = firstRow; y < endRow; ++y)
        {
            std::fill (sums.begin(), sums.end(), 0.0f);

            for (int sy = 0; sy < s; ++sy)
            {
                const size_t sampleRow = (size_t) (y * s + sy) * (size_t) workingWidth;
                const size_t outRow = (size_t) y * (size_t) width;
                std::fill (rowR.begin(), rowR.end(), 0.0f);
                std::fill (rowG.begin(), rowG.end(), 0.0f);
                std::fill (rowB.begin(), rowB.end(), 0.0f);
                std::fill (rowA.begin(), rowA.end(), 0.0f);

                const int sampleY = y * s + sy;

                for (const auto& layer : views)
                {
                    // Outside its shadow a layer keeps the colour as it is, and outside its area it adds nothing.
                    if (layer.shadow != nullptr && y >= layer.shadowArea.getY() && y < layer.shadowArea.getBottom())
                    {
                        const int x0 = layer.shadowArea.getX();
                        const float* const shadow = layer.shadow + (size_t) (y - layer.shadowArea.getY()) * (size_t) layer.shadowArea.getWidth();

                        for (int x = x0; x < layer.shadowArea.getRight(); ++x)
                        {
                            const float keep = 1.0f - shadow[x - x0];

                            for (int i = x * s; i < x * s + s; ++i)
                            {
                                r[i] *= keep;
                                g[i] *= keep;
                                b[i] *= keep;
                            }
                        }
                    }

                    if (sampleY < layer.area.getY() || sampleY >= layer.area.getBottom())
                        continue;

                    const int first = layer.area.getX(), end = layer.area.getRight();
                    const std::uint8_t* const mask = layer.mask + sampleRow;
                    const Rgb c1 = layer.first;

                    if (layer.pattern == nullptr && layer.fade == nullptr)
                    {
                        for (int i = first; i < end; ++i)
                        {
                            const float c = mask[i] / 255.0f;
                            r[i] = r[i] * (1.0f - c) + c1.red * c;
                            g[i] = g[i] * (1.0f - c) + c1.green * c;
                            b[i] = b[i] * (1.0f - c) + c1.blue * c;
                            a[i] = a[i] * (1.0f - c) + c;
                        }

                        continue;
                    }

                    const Rgb c2 = layer.second;

                    auto blendTowardsSecond = [=] (int i, float t)
                    {
                        const float c = mask[i] / 255.0f;
                        r[i] = r[i] * (1.0f - c) + (c1.red + (c2.red - c1.red) * t) * c;
                        g[i] = g[i] * (1.0f - c) + (c1.green + (c2.green - c1.green) * t) * c;
                        b[i] = b[i] * (1.0f - c) + (c1.blue + (c2.blue - c1.blue) * t) * c;
                        a[i] = a[i] * (1.0f - c) + c;
                    };

                    if (layer.fade != nullptr)
                    {
                        const float* const fade = layer.fade + outRow;

                        for (int i = first; i < end; ++i)
                            blendTowardsSecond (i, fade[i / s]);
                    }
                    else
                    {
                        const std::uint8_t* const pattern = layer.pattern + sampleRow;

                        for (int i = first; i < end; ++i)
                            blendTowardsSecond (i, pattern[i] / 255.0f);
                    }
                }

                for (int x = 0; x < width; ++x)
                {
                    for (int i = x * s; i < x * s + s; ++i)
                    {
                        sum[x * 4] += r[i];
                        sum[x * 4 + 1] += g[i];
                        sum[x * 4 + 2] += b[i];
                        sum[x * 4 + 3] += a[i];
                    }
                }
            }

            auto* out = reinterpret_cast<std::uint8_t*> (bitmap.pixels.data() + (size_t) y * (size_t) width);

            for (int x = 0; x < width; ++x)
            {
                const float sumA = sum[x * 4 + 3];

                if (sumA > 0.0f)
                {
                    out[x * 4] = toByte (255.0f * sum[x * 4] / sumA);
                    out[x * 4 + 1] = toByte (255.0f * sum[x * 4 + 1] / sumA);
                    out[x * 4 + 2] = toByte (255.0f * sum[x * 4 + 2] / sumA);
                    out[x * 4 + 3] = toByte (255.0f * sumA / samples);
                }
            }
        }
    }

    bool hasArea (juce::Rectangle<float> r) noexcept
    {
        return std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getWidth())
                && std::isfinite (r.getHeight()) && r.getWidth() > 0.0f && r.getHeight() > 0.0f;
    }

    // The fade map's blur radius: a fifth of the text block's height in output pixels, at least 1.
    int getFadeRadius (const Layout& layout, double scaleY, int factor)
    {
        const double radius = 0.2 * (double) layout.textSize.height * scaleY / factor;
        return std::isfinite (radius) ? (int) std::floor (juce::jlimit (1.0, 1.0e7, radius) + 0.5) : 1;
    }

    // The masks of the pieces, in one list so they can be filled on all cores at once.
    struct PieceMasks
    {
        MaskHolder text, accent, ornament, pattern, ribbonText;
        std::vector<MaskHolder> backdrop, ribbon;
    };

    PieceMasks fillPieceMasks (const Layout& layout, const juce::AffineTransform& transform, int w, int h)
    {
        PieceMasks masks;
        masks.backdrop.resize (layout.backdropPieces.size());
        masks.ribbon.resize (layout.ribbonPieces.size());

        struct Job
        {
            const juce::Path* path;
            MaskHolder* into;
        };

        std::vector<Job> jobs { { &layout.textPath, &masks.text } };

        auto addJob = [&jobs] (const juce::Path& path, MaskHolder& into)
        {
            if (! path.isEmpty())
                jobs.push_back ({ &path, &into });
        };

        addJob (layout.accentPath, masks.accent);
        addJob (layout.ornamentPath, masks.ornament);
        addJob (layout.fillPatternPath, masks.pattern);
        addJob (layout.ribbonTextPath, masks.ribbonText);

        for (size_t i = 0; i < layout.backdropPieces.size(); ++i)
            addJob (layout.backdropPieces[i].path, masks.backdrop[i]);

        for (size_t i = 0; i < layout.ribbonPieces.size(); ++i)
            addJob (layout.ribbonPieces[i].path, masks.ribbon[i]);

        // One job per band: the text, the largest, runs beside the rest.
        forEachRowBand (0, (int) jobs.size(), 1, [&] (int first, int end)
        {
            for (int i = first; i < end; ++i)
                *jobs[(size_t) i].into = rasterisePath (*jobs[(size_t) i].path, transform, w, h);
        }, 1);

        return masks;
    }

    // Where distances matter when the mask grows by up to radius pixels: its covered area widened by the
    // radius and the soft pixel beyond it. Outside, every grown mask keeps the mask's value, 0.
    juce::Rectangle<int> getGrowthArea (const SxImageAlphaByte& mask, double radius)
    {
        const int reach = (int) std::ceil (juce::jlimit (0.0, 1.0e6, radius)) + 2;
        return findCoveredArea (mask).expanded (reach).getIntersection ({ 0, 0, mask.width, mask.height });
    }

    MaskHolder copyOf (const SxImageAlphaByte& mask)
    {
        auto copy = makeMask (mask.width, mask.height);

        if (copy->pixels != nullptr)
            std::memcpy (copy->pixels, mask.pixels, mask.getNumBytes());

        return copy;
    }
}

//==============================================================================
juce::Point<int> getRenderSize (int width, int height)
{
    long long w = std::max (width, 1), h = std::max (height, 1);

    // The longer side first, in whole numbers so that it lands exactly on the limit.
    if (w > maxRenderSide || h > maxRenderSide)
    {
        if (w >= h)
        {
            h = std::max (1LL, h * maxRenderSide / w);
            w = maxRenderSide;
        }
        else
        {
            w = std::max (1LL, w * maxRenderSide / h);
            h = maxRenderSide;
        }
    }

    if (w * h > maxRenderPixels)
    {
        const double k = std::sqrt ((double) maxRenderPixels / ((double) w * (double) h));
        w = std::max (1LL, (long long) ((double) w * k));
        h = std::max (1LL, (long long) ((double) h * k));

        while (w * h > maxRenderPixels)   // a rounding step too far
            (w >= h ? w : h) -= 1;
    }

    return { (int) w, (int) h };
}

int getSupersamplingFactor (int width, int height)
{
    const long long pixels = (long long) width * (long long) height;
    return pixels < 450000 ? 3 : pixels < 2600000 ? 2 : 1;
}

Bitmap renderLayout (const Spec& source, const Layout& layout, int requestedWidth, int requestedHeight)
{
    auto spec = source;
    Spec::convertRibbonLockup (spec);
    Spec::replaceNonFiniteFloats (spec);

    const auto size = getRenderSize (requestedWidth, requestedHeight);
    Bitmap bitmap;
    bitmap.width = size.x;
    bitmap.height = size.y;
    bitmap.pixels.assign ((size_t) size.x * (size_t) size.y, 0u);

    const auto outer = layout.outerBounds;

    if (layout.isEmpty || ! hasArea (outer))
        return bitmap;

    RenderState state;
    state.width = size.x;
    state.height = size.y;
    state.factor = getSupersamplingFactor (size.x, size.y);

    const int s = state.factor;
    const int workingWidth = s * size.x, workingHeight = s * size.y;
    const double sx = workingWidth / (double) outer.getWidth();
    const double sy = workingHeight / (double) outer.getHeight();
    const double p = std::sqrt (sx * sy);
    const auto transform = juce::AffineTransform::translation (-outer.getX(), -outer.getY())
                               .scaled ((float) sx, (float) sy);

    auto masks = fillPieceMasks (layout, transform, workingWidth, workingHeight);

    // Outline: the lettering grown by the outline width.
    MaskHolder outlined;

    if (spec.outline > 0.0f)
    {
        const auto radius = (float) (spec.outline * 100.0 * p);
        const auto area = getGrowthArea (*masks.text, radius);
        outlined = growByDistance (*masks.text, distanceTransform (*masks.text, area), area, radius);
    }

    const MaskHolder base = outlined != nullptr ? outlined : masks.text;

    // Block depth: the base swept along the depth direction.
    MaskHolder depth;

    if (spec.depth > 0.0f)
    {
        const double angle = juce::degreesToRadians ((double) spec.depthAngle);
        const double vx = std::cos (angle) * spec.depth * 100.0 * sx;
        const double vy = std::sin (angle) * spec.depth * 100.0 * sy;
        const double length = std::hypot (vx, vy);
        depth = length < 0.5 ? copyOf (*base)
                             : sweepMask (*base, (float) (vx / length), (float) (vy / length), (float) length);
    }

    // Paper layers: the silhouette of everything but the words on the ribbon, grown by each layer's width
    // plus the widths inside it.
    std::array<MaskHolder, 3> paper;
    float widthSum = 0.0f;

    for (auto w : spec.layerWidth)
        widthSum += std::max (w, 0.0f);

    if (widthSum > 0.0f)
    {
        auto silhouette = copyOf (depth != nullptr ? *depth : *base);

        for (const auto& piece : masks.backdrop)
            if (piece != nullptr)
                combineLarger (*silhouette, *piece);

        for (const auto& piece : masks.ribbon)
            if (piece != nullptr)
                combineLarger (*silhouette, *piece);

        if (masks.ornament != nullptr)
            combineLarger (*silhouette, *masks.ornament);

        const auto area = getGrowthArea (*silhouette, widthSum * 100.0 * p);
        const auto distance = distanceTransform (*silhouette, area);
        float total = 0.0f;

        for (size_t i = 0; i < 3; ++i)
        {
            if (! (spec.layerWidth[i] > 0.0f))
                continue;

            total += spec.layerWidth[i];
            paper[i] = growByDistance (*silhouette, distance, area, (float) (total * 100.0 * p));
        }
    }

    // Fill pattern: sharp per sample, or for a fade averaged down and blurred into a map.
    std::vector<float> fadeMap;

    if (layout.fadeFill && masks.pattern != nullptr)
    {
        fadeMap = downsampleCoverage (*masks.pattern, size.x, size.y, s);
        boxBlur (fadeMap, size.x, size.y, getFadeRadius (layout, sy, s));
    }

    // Lift shadows, in output pixels.
    const float q = juce::jlimit (0.0f, 1.0f, spec.paperDepth);
    // f is limited to the picture's size so that the whole-pixel steps below stay within int; only outer
    // bounds a few units wide, which no built layout has, could reach it.
    const double f = std::min (p * (0.028 * q + 0.006) * 100.0 / s, (double) (size.x + size.y));
    state.shadowStrength = q > 0.0f ? 0.3f + 0.3f * q : 0.0f;
    state.shadowOffsetX = (float) (0.45 * f);
    state.shadowOffsetY = (float) (0.89 * f);
    state.shadowBlurRadius = (int) std::floor (0.3 * f + 0.5);

    for (int i = 2; i >= 0; --i)
        if (paper[(size_t) i] != nullptr)
            addColourLayer (state, paper[(size_t) i], spec.layerColour[(size_t) i], true, 0.0f);

    for (size_t i = 0; i < layout.backdropPieces.size(); ++i)
        if (masks.backdrop[i] != nullptr)
            addColourLayer (state, masks.backdrop[i], spec.backdropColour, layout.backdropPieces[i].castsShadow,
                            layout.backdropPieces[i].shade);

    if (masks.ornament != nullptr)
        addColourLayer (state, masks.ornament, spec.accentColour, true, 0.0f);

    if (depth != nullptr)
        addColourLayer (state, depth, spec.depthColour, true, 0.0f);

    if (outlined != nullptr)
        addColourLayer (state, outlined, spec.outlineColour, true, 0.0f);

    auto& lettering = addColourLayer (state, masks.text, spec.fill, true, 0.0f);
    lettering.second = toRgb (spec.fill2);

    if (! fadeMap.empty())
        lettering.fade = &fadeMap;
    else
        lettering.pattern = masks.pattern;

    if (masks.accent != nullptr)
        addColourLayer (state, masks.accent, spec.accentColour, false, 0.0f);

    for (size_t i = 0; i < layout.ribbonPieces.size(); ++i)
        if (masks.ribbon[i] != nullptr)
            addColourLayer (state, masks.ribbon[i], spec.ribbonColour, layout.ribbonPieces[i].castsShadow,
                            layout.ribbonPieces[i].shade);

    if (masks.ribbonText != nullptr)
        addColourLayer (state, masks.ribbonText, spec.ribbonTextColour, false, 0.0f);

    makeShadowMaps (state);
    const auto views = makeLayerViews (state);

    forEachRowBand (0, size.y, size.x * s * s * (int) state.layers.size(),
                    [&] (int firstRow, int endRow) { compositeRows (state, views, bitmap, firstRow, endRow); });

    return bitmap;
}

juce::Image createImageFromPixels (const Bitmap& bitmap)
{
    const int width = std::max (bitmap.width, 1), height = std::max (bitmap.height, 1);
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());

    if (bitmap.width < 1 || bitmap.height < 1
         || bitmap.pixels.size() < (size_t) bitmap.width * (size_t) bitmap.height)
        return image;

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        const auto* in = reinterpret_cast<const std::uint8_t*> (bitmap.pixels.data() + (size_t) y * (size_t) width);

        for (int x = 0; x < width; ++x, in += 4)
        {
            const int alpha = in[3];
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y));

            if (alpha == 255)
                pixel->setARGB (255, in[0], in[1], in[2]);
            else if (alpha == 0)
                pixel->setARGB (0, 0, 0, 0);
            else
                pixel->setARGB ((std::uint8_t) alpha, (std::uint8_t) ((in[0] * alpha + 127) / 256),
                                (std::uint8_t) ((in[1] * alpha + 127) / 256), (std::uint8_t) ((in[2] * alpha + 127) / 256));
        }
    }

    return image;
}

} // namespace QuilTextArt
