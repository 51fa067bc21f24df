#pragma once

#include "resources/content-generator/ContentTable.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The review sheet of everything the generator draws. Build tool; previews are made on the worker threads,
// the sheet on the main thread at the end.

/** What one item contributes to the sheet. */
struct ContactSheetEntry
{
    const ContentItemSpec* spec = nullptr;
    juce::Image preview;        // the item as the sheet shows it
    juce::Image detail;         // tiles only: the corner where four copies meet, at full size
    juce::Image thumbnail;      // papers and snow: the panel thumbnail
};

/** Makes the entry's previews from the drawn picture (any thread). */
ContactSheetEntry makeContactSheetEntry (const ContentItemSpec& spec, const GeneratedPicture& picture,
                                         const GeneratedPicture* thumbnail);

/** Lays the entries out, in table order: tiles as 2 x 2 repeats with their seams at full size, sheets,
    snow on dark blue, shapes on a checkerboard with their item paths, then the thumbnails.
*/
juce::Image drawContactSheet (const std::vector<ContactSheetEntry>& entries);
