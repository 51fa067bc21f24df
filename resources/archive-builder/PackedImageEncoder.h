#pragma once

#include "core/platform/PlatformPicture.h"

#include <juce_core/juce_core.h>

// The writing side of the archive's packed pictures (see core/archive/ContentArchiveFormat.h). Build
// machine, one thread.

/** True when the decoded picture has a pixel whose alpha is below 255. */
bool hasTransparency (const PlatformPicture& picture);

/** Appends the packed form of the decoded picture to output: the header, a JPEG of its straight colour, and
    its alpha plane with row deltas, zlib-compressed. The alpha comes back exactly, the colour as the JPEG
    keeps it. False, with output unchanged, for a picture without pixels or with a side above 32768.
*/
bool encodePackedImage (const PlatformPicture& picture, juce::MemoryBlock& output);
