#pragma once

// How the card fits an item's picture before drawing it. Any thread (one picture, one thread).

class SxImageRgbaBytes;

/** Resizes the picture in place (bilinear) so that its larger side becomes side and the other keeps the
    proportion of width - 1 to height - 1, in whole pixels (integer division). Divisors are at least 1 and
    each new side at least 1, so a picture one pixel wide or tall fits too.
*/
void fitItemPicture (SxImageRgbaBytes& picture, int side);
