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
