#pragma once

#include "framework/platform/CupsPrinter.h"

class SxImageRgbaBytes;

// One print of the finished picture: flattened on white, stored as JPEG, put on a one-page PDF of the
// paper and sent to the printer. Blocks for the whole job: run it on a worker. Any thread.

/** The JPEG quality of the printed picture (0 to 1). */
constexpr float printJpegQuality = 0.92f;

/** Prints picture on printer: the page is paper, landscape when the picture is wider than tall, and the
    picture fills it in one direction, centred, without margins. The picture is flattened on white in place
    (the caller hands over a picture it no longer shows). A failure carries CUPS's text, or says that the
    picture could not be made into a page.
*/
juce::Result printPicture (SxImageRgbaBytes& picture, const PrinterDestination& printer, const PrintPaper& paper,
                           const juce::String& jobTitle);

/** The JPEG of the picture as printed: flattened on white (in place), at printJpegQuality. Empty when the
    picture has no pixels or the encoder fails.
*/
juce::MemoryBlock encodePrintJpeg (SxImageRgbaBytes& picture);
