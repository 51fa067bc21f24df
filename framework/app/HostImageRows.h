#pragma once

#include <cstdint>
#include <vector>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// The pixel rows an exchange-file host takes back at the end of a plug-in session. Pure: any thread.

/** What the host's image file says of the rows it wants back. */
struct HostImageRecord
{
    int imageMode = 0;    // 1 grey 8-bit, 3 RGB 8-bit, 10 grey 16-bit, 11 RGB 16-bit
    int firstPlane = 0;   // the planes the host sends and takes, first to last, both included
    int lastPlane = 0;
    int rowBytes = 0;     // the host's row length in bytes

    int getPlaneCount() const noexcept      { return lastPlane - firstPlane + 1; }
};

/** The bytes one pixel takes in the host's rows for the record's mode and planes; 0 for a combination the
    host rows do not know (such rows stay zero).
*/
int getHostBytesPerPixel (const HostImageRecord& host) noexcept;

/** The host's rows of the picture: picture height x host.rowBytes bytes, zero-filled, then each row filled
    from the picture's straight colour by the image mode and planes:
    - mode 1, one plane: grey (R + G + B) / 3 over black; two planes: grey of the straight colour, alpha.
    - mode 3, three planes: R, G, B over black; four: R, G, B, alpha; five: R, G, B, alpha, inverted mask.
    - mode 10, any planes: grey over black x 128, one 16-bit sample.
    - mode 11, three to five planes: the mode 3 samples of the straight colour as 16-bit samples.
    Over black is c x alpha / 255; a 16-bit sample is byte x 32768 / 255, both truncated, in the machine's
    byte order. The inverted mask byte is 255 minus the mask's byte at the same pixel (0 where the mask is
    null or smaller than the picture).

    Only whole pixels that fit into a row are written, so a row length shorter than the picture's width
    never reaches past the buffer. Empty when the record's row length is not positive or the picture has no
    pixels; throws std::bad_alloc when the buffer cannot be had.
*/
std::vector<std::uint8_t> prepareHostImageRows (const SxImageRgbaBytes& picture, const HostImageRecord& host,
                                               const SxImageAlphaByte* fullSizeMask);
