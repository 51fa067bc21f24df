// The window content's right-hand column for tests whose content builds none. Message thread (tests).
#pragma once

#include "toolkit/base/SxColorComponent.h"

/** Adds to host (which deletes its children) a "topBar" 33 high across the top and below it, at "parent.width
    - 256, topBar.height, left + 256, parent.height", the column: an SxColorComponent named, and with the ID,
    "effectControlComponent", both in the application's colours. The column.
*/
SxColorComponent& addStandInColumn (juce::Component& host);
