#pragma once

#include "resources/content-generator/ContentTable.h"

#include <juce_graphics/juce_graphics.h>

// Reduced views of the generated pictures: the panels' thumbnails and the contact sheet's previews.
// Build tool, any thread.

/** The source area (in source pixels; it may reach past the edges when wrap is set, for a repeat of a tile)
    averaged down into outWidth x outHeight pixels, each the mean of the source pixels it covers, weighted by
    alpha.
*/
GeneratedPicture averageDown (const GeneratedPicture& source, juce::Rectangle<float> sourceArea,
                              int outWidth, int outHeight, bool wrap);

/** The side of every thumbnail. */
constexpr int thumbnailSide = 200;

/** A paper as the card shows it: a tile at its option scale on a 1024-pixel card (option / 100 x 0.25), a
    sheet centre-cropped to a square. Opaque.
*/
GeneratedPicture makePaperThumbnail (const GeneratedPicture& paper, const ContentItemSpec& spec);

/** The flakes of the middle of a snow picture, white on a dark winter blue. Opaque. */
GeneratedPicture makeSnowThumbnail (const GeneratedPicture& snow);

/** The mask over a dark winter blue ground, reduced to outSide x outSide. */
GeneratedPicture snowOnWinterBlue (const GeneratedPicture& snow, juce::Rectangle<float> sourceArea, int outSide);
