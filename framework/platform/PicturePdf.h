#pragma once

#include <juce_core/juce_core.h>

// The one-page PDF a picture is printed as: the page is the paper, turned landscape for a picture wider
// than tall, and the picture (a JPEG) is scaled to fill the page in one direction, centred, with no margin.
// Pure: any thread.

/** Where the picture lies on the page, in points from the page's bottom-left corner. */
struct PicturePagePlacement
{
    double pageWidth = 0.0, pageHeight = 0.0;
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    bool landscape = false;
};

/** The page for a paper of paperWidth x paperHeight points (either order) and the picture's place on it.
    A picture wider than tall turns the page landscape; a square or tall one keeps it portrait.
*/
PicturePagePlacement placePictureOnPage (int pictureWidth, int pictureHeight, double paperWidth, double paperHeight);

/** A one-page PDF 1.4 document showing the JPEG (baseline, three colour channels, pixelWidth x
    pixelHeight; embedded as it is with DCTDecode) at placement. Empty when the sizes are not positive or
    the JPEG is empty.
*/
juce::MemoryBlock makePicturePdf (const juce::MemoryBlock& jpeg, int pixelWidth, int pixelHeight,
                                  const PicturePagePlacement& placement);
