#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PresetSegmentController;

namespace HolidayLibraryUI
{
    /** The tile pictures of the library's tab rows, 214 x 56, drawn scaled to each tile: a white face (teal
        when selected) with a light top and left line and a darker bottom line; the last tile also has the
        light line along its right edge.
    */
    juce::Image makeLibraryTile (bool last, bool selected);

    /** The shape browser's drop-down picture: a dark grey chevron in the middle of 82 x 60. */
    juce::Image makeCategoryChevron();

    /** A solid triangle on 60 x 60, pointing left or right. */
    juce::Image makeScrollTriangle (bool pointsLeft, juce::Colour colour);
}

/** Fills a tab row: one tile per name at tileWidth x 28, the last with the last-tile pictures, then lays
    them out (which selects the first) and enables the row.
*/
void setUpLibraryTabs (PresetSegmentController& controller, const juce::StringArray& names, int tileWidth);
