#pragma once

#include "textart/engine/QuilTextArtLayout.h"
#include "textart/engine/QuilTextArtWarps.h"

// How far the art reaches, its edit handles, and how a drag on a handle turns into new record values.
// Layout units of the Layout (main font 100 high, text block centred on the origin, y down). Thread: any.

namespace QuilTextArt
{

/** Everything the rasteriser can draw: the shaped text grown by the outline, swept by the depth, joined
    with the backdrop and the ribbon band, grown by the paper layers and 3 units more.
*/
juce::Rectangle<float> computeOuterBounds (const Spec& spec, const Layout& layout);

/** Where the bend handle of a shaped text sits; Straight texts have none (the point is then (0, 0)). */
juce::Point<float> getBendHandlePoint (const WarpParams& textWarp);

/** The handles of a laid-out text: the bend handle unless the shape is Straight, then spacing, then layers.
    Reads textSize, textBounds and outerBounds, so it runs last.
*/
std::vector<HandlePoint> makeHandlePoints (const Spec& spec, const Layout& layout);

/** Writes the values of one drag step into result, which the caller filled with startSpec. Only the
    handle's own fields change; an unknown kind changes nothing.
*/
void applyHandleDrag (Spec& result, int kind, juce::Point<float> pointer, juce::Point<float> dragStart,
                      const Spec& startSpec, const Layout& startLayout);

/** One trial of the bend search: how far the bend handle of startSpec's shape would sit from the pointer
    with the given bend.
*/
float bendHandleDistance (const Spec& startSpec, const Layout& startLayout, float bend, juce::Point<float> pointer);

/** The bend the search settles on for the pointer: the nearest of 101 coarse trials, refined by 21. */
float findBendForPointer (const Spec& startSpec, const Layout& startLayout, juce::Point<float> pointer);

/** The text shown while a handle is dragged: "Arc 40%", "Spacing 5%", "Layers 35%"; "" for an unknown kind. */
juce::String getHandleLabel (const Spec& spec, int kind);

} // namespace QuilTextArt
