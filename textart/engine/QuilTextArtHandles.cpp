/*
 * Places the points a user drags on the lettering and turns a drag back into style values. A drag
 * is worked out from the record and layout as they were when it began, and only the result is
 * written, so repeated pointer moves do not add up. The bend is found by trying values through the
 * same getBendHandlePoint that places the handle, which keeps both directions in step. The outer
 * bounds must be known before the handles are made, as the layers handle hangs on them.
 */
#include "textart/engine/QuilTextArtHandles.h"

#include "textart/engine/QuilTextArtDecorations.h"

#include <algorithm>
#include <cmath>

namespace QuilTextArt
{

namespace
{
    // Everything the paper layers and the outline add around the lettering, in layout units.
    float getLayersThickness (const Spec& spec)
    {
        // Negative widths count as no layer, here and in computeOuterBounds.
        float total = std::max (spec.outline, 0.0f);

        for (float width : spec.layerWidth)
            total += std::max (width, 0.0f);

        return total * 100.0f;
    }

    WarpParams makeTextWarp (const Spec& spec, const Layout& layout, float bend)
    {
        // The bend comes in separately from the record, so the search can try values without
        // copying it.
        return makeWarpParams (spec.shape, bend, spec.detail, layout.textSize.width, layout.textSize.height);
    }

    // Labels print whole percentages, halves to even. Records are finite but may hold any size.
    juce::String formatPercent (float percent)
    {
        // The clamp keeps the value within what the 64-bit cast can hold. With the default
        // rounding mode 12.5 prints as 12 and 13.5 as 14.
        const double rounded = std::nearbyint (juce::jlimit (-1.0e12, 1.0e12, (double) percent));
        return juce::String ((juce::int64) rounded) + "%";
    }
}

juce::Rectangle<float> computeOuterBounds (const Spec& spec, const Layout& layout)
{
    // The order sets what surrounds what: the outline grows the text, depth sweeps the outlined
    // text, backdrop and ribbon join next, and the paper layers go around it all.
    auto bounds = layout.textBounds.expanded (std::max (spec.outline, 0.0f) * 100.0f);

    if (spec.depth > 0.0f && ! bounds.isEmpty())
    {
        const float a = juce::degreesToRadians (spec.depthAngle);
        const float length = spec.depth * 100.0f;
        // The sweep is a straight move, so the boxes at its two ends bound everything between.
        // With y down, an angle of 90 degrees points to the bottom.
        bounds = bounds.getUnion (bounds.translated (length * std::cos (a), length * std::sin (a)));
    }

    bounds = bounds.getUnion (getShadedPathsBounds (layout.backdropPieces))
                   .getUnion (getShadedPathsBounds (layout.ribbonPieces));

    float layers = 0.0f;

    for (float width : spec.layerWidth)
        layers += std::max (width, 0.0f);

    // Layers of 0.1 and 0.05 add 15, plus a margin of 3 that makeHandlePoints takes off again.
    return bounds.expanded (layers * 100.0f + 3.0f);
}

juce::Point<float> getBendHandlePoint (const WarpParams& p)
{
    const float w = p.width, h = p.height;
    juce::Point<float> reference;

    // Picks a point on the flat block that moves as the bend changes; warping it gives the
    // handle's place on the shaped text.
    switch (p.shape)
    {
        case shapeArc:
        case shapeDome:
        case shapeBulge:      reference = { 0.0f, -h / 2.0f }; break;
        case shapeCircle:     reference = { -w / 2.0f, 0.0f }; break;
        // Measured from the block's centre. A detail of 0.2 gives 1 / (1 * 4), a quarter of the
        // width; the cap of 0.5 keeps the point within the right edge.
        case shapeWave:       reference = { w * std::min (1.0f / ((p.detail * 2.5f + 0.5f) * 4.0f), 0.5f), -h / 2.0f }; break;
        case shapeRise:
        case shapeMegaphone:  reference = { w / 2.0f, -h / 2.0f }; break;
        case shapeBridge:     reference = { 0.0f, h / 2.0f }; break;
        // Bounce moves glyphs, not points: its handle rises with the bend above the first letter.
        case shapeBounce:     return { -w / 2.0f, -h / 2.0f - 20.0f * p.bend };
        default:              return {};
    }

    return warpPoint (p, reference.x, reference.y);
}

std::vector<HandlePoint> makeHandlePoints (const Spec& spec, const Layout& layout)
{
    std::vector<HandlePoint> handles;

    if (layout.isEmpty)
        return handles;

    const auto warp = makeTextWarp (spec, layout, spec.bend);

    if (spec.shape != shapeStraight)
    {
        const auto bend = getBendHandlePoint (warp);
        handles.push_back ({ HandlePoint::bend, bend.x, bend.y });
    }

    const auto spacing = warpPoint (warp, layout.textSize.width / 2.0f, 0.0f);
    handles.push_back ({ HandlePoint::spacing, spacing.x, spacing.y });
    // Without the margin of 3 the handle sits on the lower edge of the outermost layer.
    handles.push_back ({ HandlePoint::layers, layout.textBounds.getCentreX(), layout.outerBounds.getBottom() - 3.0f });
    return handles;
}

float bendHandleDistance (const Spec& startSpec, const Layout& startLayout, float bend, juce::Point<float> pointer)
{
    return getBendHandlePoint (makeTextWarp (startSpec, startLayout, bend)).getDistanceFrom (pointer);
}

// A search in two passes instead of an inverse for each shape: 101 trials in steps of 0.02, then
// 21 in steps of 0.002 around the best.
float findBendForPointer (const Spec& startSpec, const Layout& startLayout, juce::Point<float> pointer)
{
    float best = 1.0e30f, winner = 0.0f;

    // Trial bends are counted from the grid, not summed, so float error never shifts them; ties keep the
    // earlier trial.
    const auto tryBend = [&] (float bend)
    {
        bend = juce::jlimit (-1.0f, 1.0f, bend);
        const float distance = bendHandleDistance (startSpec, startLayout, bend, pointer);

        if (distance < best)
        {
            best = distance;
            winner = bend;
        }
    };

    for (int k = 0; k <= 100; ++k)
        tryBend (-1.0f + 0.02f * (float) k);

    // Saved because tryBend may change winner during the second pass, which would shift the grid
    // under it.
    const float coarse = winner;

    for (int j = 0; j <= 20; ++j)
        tryBend (coarse - 0.02f + 0.002f * (float) j);

    return winner;
}

void applyHandleDrag (Spec& result, int kind, juce::Point<float> pointer, juce::Point<float> dragStart,
                      const Spec& startSpec, const Layout& startLayout)
{
    switch (kind)
    {
        case HandlePoint::bend:
            result.bend = findBendForPointer (startSpec, startLayout, pointer);
            break;

        case HandlePoint::spacing:
        {
            // The gaps of the longest line together grow by about twice the drag, so on a centred text the
            // line's right end follows the pointer.
            const float gaps = (float) std::max (1, startLayout.maxLineGlyphs - 1) * 100.0f;
            // With 11 glyphs in the longest line there are 10 gaps, so gaps is 1000 and a drag of
            // 50 to the right adds 0.1.
            result.tracking = juce::jlimit (-0.08f, 1.0f, startSpec.tracking + 2.0f * (pointer.x - dragStart.x) / gaps);
            break;
        }

        case HandlePoint::layers:
        {
            const float total = getLayersThickness (startSpec);
            const float dy = pointer.y - dragStart.y;

            // Also keeps the division below away from zero.
            if (total < 0.5f)
            {
                // Nothing to scale yet: the drag makes the first layer, an outline or (with a backdrop,
                // which an outline would not set apart) the first paper layer.
                const float v = juce::jlimit (0.0f, 0.5f, dy / 100.0f);

                if (startSpec.backdrop != 0)
                    result.layerWidth[0] = v;
                else
                    result.outline = v;

                break;
            }

            // A total of 20 dragged down by 10 scales every width by 1.5, so the outer edge
            // follows the pointer until a width meets its limit of 0.5. Dragging up by the whole
            // total gives 0.
            const float scale = std::max (0.0f, (dy + total) / total);
            result.outline = juce::jlimit (0.0f, 0.5f, startSpec.outline * scale);

            for (size_t i = 0; i < result.layerWidth.size(); ++i)
                result.layerWidth[i] = juce::jlimit (0.0f, 0.5f, startSpec.layerWidth[i] * scale);

            break;
        }

        default:
            break;
    }
}

juce::String getHandleLabel (const Spec& spec, int kind)
{
    switch (kind)
    {
        case HandlePoint::bend:     return getShapeName (spec.shape) + " " + formatPercent (spec.bend * 100.0f);
        case HandlePoint::spacing:  return "Spacing " + formatPercent (spec.tracking * 100.0f);
        // The thickness is already in hundredths, so it is printed without another factor of 100:
        // 15 units read as 15%.
        case HandlePoint::layers:   return "Layers " + formatPercent (getLayersThickness (spec));
        default:                    return {};
    }
}

} // namespace QuilTextArt
