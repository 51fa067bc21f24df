#pragma once

#include "textart/engine/QuilTextArtStyle.h"

#include <array>

// The 48 ready-made looks of styled text: a name, an optional sample text and a builder that fills a style
// record. Thread: any; the table and palette are constant, and a builder only asks which fonts are installed.

namespace QuilTextArt
{

/** 48. */
int getNumBuiltInStyles();

/** The style's name; empty for an index outside 0-47. */
juce::String getBuiltInStyleName (int index);

/** The style's own sample words (lines separated by LF); empty for styles 0-27, which show their name
    instead, and for an index outside 0-47.
*/
juce::String getBuiltInStyleSampleText (int index);

/** Gives the record the style's look and keeps its words: every field the style does not set returns to its
    default, and the record's own ribbon words stay when the style has a ribbon (a style without one
    removes it). Fonts are set as a kind with the first family of the kind that can be drawn here, or an
    empty family when none can. An index outside 0-47 leaves the record as it is.
*/
void applyBuiltInStyle (Spec& spec, int index);

/** The 29 colours the styles share (0xAARRGGBB). */
const std::array<juce::Colour, 29>& getStylePalette();

} // namespace QuilTextArt
