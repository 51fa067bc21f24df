#pragma once

#include <juce_core/juce_core.h>

class SxImageRgbaBytes;

// Finding the picture of a shape of the shape library by the path an artwork item stores. Any thread.

/** A new picture (one reference, the caller's) for a shape path "category/item": the item after the last
    "/" loaded from the content archive's category before it. Null for a path without "/", a path that
    names no item, or an item that is no picture.
*/
SxImageRgbaBytes* findShapeFile (const juce::String& path);
