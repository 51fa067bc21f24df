#pragma once

#include <cstdint>
#include <vector>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// The pixel rows an exchange-file host takes back at the end of a plug-in session. Pure: any thread.

/** The host record of the host's image file: its 14 values, in file order below. The file holds each as
    an int32; the sides, mode and planes are 16-bit values, the row lengths 32-bit and the mask flag one
    byte (the reader refuses values that do not fit).
*/
struct HostImageRecord
{
    int lastPlane = 0;    // the planes the host sends and takes, first to last, both included
    int firstPlane = 0;
    int left = 0;         // the picture is right - left by bottom - top pixels
    int top = 0;
    int right = 0;
    int bottom = 0;
    int imageMode = 0;    // 1 grey 8-bit, 3 RGB 8-bit, 10 grey 16-bit, 11 RGB 16-bit
    int rowBytes = 0;     // the host's row length in bytes
    std::uint8_t maskFlag = 0;  // non-zero: the mask block holds the host's selection
    int maskLeft = 0;     // kept, not used
    int maskTop = 0;
    int maskRight = 0;
    int maskBottom = 0;
    int maskRowBytes = 0;

    int getPlaneCount() const noexcept      { return lastPlane - firstPlane + 1; }
    int getWidth() const noexcept           { return right - left; }
    int getHeight() const noexcept          { return bottom - top; }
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
