#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

// Decoding of content-archive items: packed pictures (a colour picture plus a compressed alpha plane, see
// ContentArchiveFormat.h) and plain picture files. Any thread.

/** The framework image (ARGB, premultiplied) of an archive item, or the null image.

    An item of at least 25 bytes that starts with "QLPK" is a packed picture: its header must hold version 1,
    width and height from 1 to 32768 and sizes c and n with c + n + 24 no larger than the item (summed in
    64 bits, so no crafted size can wrap around); the colour picture must decode to exactly width x height;
    the alpha plane must inflate to at least width x height bytes. Any failed check gives the null image.
    Each pixel then takes its alpha a from the plane: a = 0 gives transparent black, a = 255 leaves the
    colour, other values premultiply each colour byte c to (c * a + 127) >> 8.

    Any other item is decoded as a picture file (JPEG, PNG, GIF and the other formats the picture reader
    knows), as are the colour pictures of packed items; damaged files give the null image.
*/
juce::Image decodePackedImage (const void* data, size_t size);

/** True for bytes that start as a packed picture (the tag and room for a header); says nothing of the rest. */
bool isPackedImage (const void* data, size_t size) noexcept;

/** The width and height a packed picture's header states, when the header is sound (as decodePackedImage
    checks it); false for anything else.
*/
bool readPackedImageSize (const void* data, size_t size, int& width, int& height) noexcept;

/** A packed picture reduced by factor (2, 4 or 8) while it is decoded: ceil (width / factor) x
    ceil (height / factor) pixels, each standing for a block of factor x factor pixels (fewer at the right
    and bottom edges). Its alpha is the block's mean alpha, rounded; its colour is the mean colour of the
    block's pixels that are not wholly transparent, premultiplied as decodePackedImage does. A JPEG colour
    picture is decoded reduced by the JPEG library itself, which is several times faster than decoding it
    whole; its block means then count the wholly transparent pixels as black, as the archive stores them.
    Any other factor, and any item that is not a packed picture, is decoded whole by decodePackedImage.
    Failures as decodePackedImage.
*/
juce::Image decodePackedImageReduced (const void* data, size_t size, int factor);
