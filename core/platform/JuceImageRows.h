#pragma once

#include "core/platform/FormatEncoders.h"

#include <juce_graphics/juce_graphics.h>

// The rows of a JUCE image as the encoders take them. Any thread.

/** Rows over bitmap (which must outlive them): RGB images as rgb, every other image as straight argb
    (ARGB unpremultiplied as JUCE does, min (255, c x 255 / a); a single channel v as white with alpha v).
*/
EncoderRows makeEncoderRows (const juce::Image::BitmapData& bitmap);
