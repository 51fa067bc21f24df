#pragma once

#include "core/image/SxSmartRef.h"
#include "framework/app/HostImageRows.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

class SxImageAlphaByte;
class SxImageRgbaBytes;

//==============================================================================
/**
    The host's image file (".QuilImg.dat"): what an exchange-file host writes for the program, checked
    before anything is believed, and what the program writes back. Pure: any thread.

    The host writes: the category name (a string), the action data length n and n bytes, the host record
    (14 x int32), the profile length and the ICC profile, the pixel block length and the block, the mask
    block length and the block.
*/
namespace HostImageFile
{
    /** What a host's image file holds, once read. */
    struct Contents
    {
        juce::String categoryName;
        std::int32_t actionDataLength = 0;
        HostImageRecord record;
        juce::MemoryBlock profile;
        juce::MemoryBlock pixelRows;
        juce::MemoryBlock maskRows;
    };

    /** The bytes one pixel of the host's pixel block takes for its mode and planes; 0 for a combination
        the reader does not know (its picture stays transparent black).
    */
    int getBytesPerInputPixel (const HostImageRecord& record) noexcept;

    /** Reads the head (category name and action data length) or, without headOnly, the whole file, into
        contents. Every stated length is checked against the bytes left and against the others:
        - the name, the action data and each block fit the bytes left, and no length is negative;
        - the 16-bit values of the record fit 16 bits; the sides are positive, within the picture limits,
          and the picture and its mask fit the pixel budget of one read;
        - the row bytes are not negative and, for a known mode, at least the width times the bytes of a
          pixel; the pixel block holds at least its rows times the row bytes;
        - with the mask flag set and a mask block, the mask row bytes are at least the width and the block
          holds at least its rows times them.
        Fails with the reason (for the log) otherwise; contents is then left in an unspecified state.
    */
    juce::Result read (const void* data, std::size_t size, bool headOnly, Contents& contents);

    /** The same for a file, read whole (the head alone reads only the head). */
    juce::Result read (const juce::File& file, bool headOnly, Contents& contents);

    /** The host's picture and its selection, both right - left by bottom - top. */
    struct Picture
    {
        SxSmartRef<SxImageRgbaBytes> picture;
        SxSmartRef<SxImageAlphaByte> mask;  // 0 where the edit shows, 255 where the host's pixel stays
    };

    /** The picture of checked contents: each pixel from the pixel block by mode and planes (16-bit samples
        unsigned little-endian, trunc (sample x 255 / 32768), at most 255; unknown combinations transparent
        black), a five-plane picture's last plane into the mask, which is then inverted; with the mask flag
        set and a mask block, the block is copied into the mask (byte j of row i from i x mask row bytes
        + j) and inverted. Throws std::bad_alloc when the pictures cannot be had.
    */
    Picture makePicture (const Contents& contents);

    /** The file the program writes back: the application's name (a string), the action data document (a
        string), then int32 rows size and the rows. Empty when the rows do not fit an int32 length.
    */
    juce::MemoryBlock makeOutgoing (const juce::String& applicationName, const juce::String& actionDataDocument,
                                    const std::vector<std::uint8_t>& rows);
}
