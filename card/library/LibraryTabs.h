#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PresetSegmentController;

/** Fills a tab row: one tile per name at tileWidth x 28, drawn from the library's tile pictures (214 x 56,
    scaled to each tile; the last tile with the last-tile pair), then lays them out (which selects the
    first) and enables the row.
*/
void setUpLibraryTabs (PresetSegmentController& controller, const juce::StringArray& names, int tileWidth);
