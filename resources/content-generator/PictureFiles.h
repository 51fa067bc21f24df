#pragma once

#include "resources/content-generator/ContentTable.h"

#include <juce_core/juce_core.h>

// Encoding the generated pictures into the bytes the item folder stores. Build tool, any thread.

/** Straight RGB (opaque) or RGBA PNG bytes through libpng, so each byte is stored exactly as given (JUCE's
    writer would go through its premultiplied form). compressionLevel is zlib's, 1 (fast) to 9; fast uses one
    row filter instead of trying them all.
*/
juce::MemoryBlock encodePng (const GeneratedPicture& picture, bool withAlpha, int compressionLevel, bool fast);

/** A grey-and-alpha PNG whose grey equals the alpha at every pixel (a mask), from the alpha bytes. */
juce::MemoryBlock encodeMaskPng (const GeneratedPicture& picture, int compressionLevel);

/** JPEG bytes of the opaque picture at the given quality (0 to 1). */
juce::MemoryBlock encodeJpeg (const GeneratedPicture& picture, float quality);

/** The picture as a JUCE image (premultiplied ARGB). */
juce::Image toImage (const GeneratedPicture& picture);

/** Writes the bytes unless the file already holds exactly them (its time stamp then stays). */
bool writeIfChanged (const juce::File& file, const juce::MemoryBlock& bytes);
