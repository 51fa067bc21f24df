/*
 * Packs a picture of four bytes per pixel into rows laid out as a host image record asks.
 * getHostBytesPerPixel decides from the mode and plane count whether a layout is known and how
 * wide its pixels are; prepareHostImageRows then walks the rows and writePixel stores each pixel.
 * The two switches must agree, because the output pointer advances by the width from the first
 * while the second does the writing. The 8-bit layouts blend colour over black when they carry no
 * alpha and keep it straight when alpha is written beside it.
 */
#include "framework/app/HostImageRows.h"

#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"

#include <algorithm>
#include <cstring>

namespace
{
    // One pixel as the host rows read it: straight colour, alpha and the inverted mask byte.
    struct HostPixel
    {
        int a, r, g, b, invertedMask;
    };

    // Integer division rounds down: channel 200 at alpha 128 gives 25600 / 255 = 100.
    int overBlack (int channel, int alpha) noexcept     { return channel * alpha / 255; }
    int greyOf (int r, int g, int b) noexcept           { return (r + g + b) / 3; }
    // Full scale is 32768, not 65535: byte 255 gives 32768 and byte 128 gives 16448. The product
    // is computed as int, so it does not overflow.
    std::uint16_t sample16 (int byte) noexcept          { return (std::uint16_t) (byte * 32768 / 255); }

    // The host reads its 16-bit samples in the machine's byte order.
    std::uint8_t* put16 (std::uint8_t* out, std::uint16_t value) noexcept
    {
        std::memcpy (out, &value, sizeof (value));
        return out + sizeof (value);
    }

    std::uint8_t* put8 (std::uint8_t* out, int value) noexcept
    {
        *out = (std::uint8_t) value;
        // Returns the next free byte, so calls chain through out; the last write of a pixel can
        // ignore it.
        return out + 1;
    }

    // Writes one pixel in the record's layout; getHostBytesPerPixel has said the combination is known.
    void writePixel (std::uint8_t* out, const HostPixel& p, int mode, int planes) noexcept
    {
        switch (mode)
        {
            case 1:
                if (planes == 1)
                {
                    put8 (out, greyOf (overBlack (p.r, p.a), overBlack (p.g, p.a), overBlack (p.b, p.a)));
                }
                else
                {
                    out = put8 (out, greyOf (p.r, p.g, p.b));
                    put8 (out, p.a);
                }
                return;

            case 3:
                if (planes == 3)
                {
                    out = put8 (out, overBlack (p.r, p.a));
                    out = put8 (out, overBlack (p.g, p.a));
                    put8 (out, overBlack (p.b, p.a));
                    return;
                }
                out = put8 (out, p.r);
                out = put8 (out, p.g);
                out = put8 (out, p.b);
                out = put8 (out, p.a);
                if (planes == 5)
                    put8 (out, p.invertedMask);
                return;

            case 10:
                // Only the grey sample: the slot after it belongs to the next pixel, or lies past the row.
                put16 (out, (std::uint16_t) (greyOf (overBlack (p.r, p.a), overBlack (p.g, p.a), overBlack (p.b, p.a)) * 128));
                return;

            case 11:
                out = put16 (out, sample16 (p.r));
                out = put16 (out, sample16 (p.g));
                out = put16 (out, sample16 (p.b));
                if (planes >= 4)
                    out = put16 (out, sample16 (p.a));
                if (planes == 5)
                    put16 (out, sample16 (p.invertedMask));
                return;

            default:
                return;
        }
    }
}

int getHostBytesPerPixel (const HostImageRecord& host) noexcept
{
    // Zero means the combination is unknown. Mode 11 stores two bytes per plane, so 5 planes take
    // 10 bytes, while mode 10 takes 2 bytes whatever its plane count.
    const int planes = host.getPlaneCount();

    switch (host.imageMode)
    {
        case 1:   return planes == 1 || planes == 2 ? planes : 0;
        case 3:   return planes >= 3 && planes <= 5 ? planes : 0;
        case 10:  return planes >= 1 ? 2 : 0;
        case 11:  return planes >= 3 && planes <= 5 ? planes * 2 : 0;
        default:  return 0;
    }
}

std::vector<std::uint8_t> prepareHostImageRows (const SxImageRgbaBytes& picture, const HostImageRecord& host,
                                               const SxImageAlphaByte* fullSizeMask)
{
    // Unusable input gives an empty vector, unlike an unknown layout, which gives zeroed rows of
    // the full size.
    if (host.rowBytes <= 0 || picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0)
        return {};

    const auto rowBytes = (std::size_t) host.rowBytes;
    // Zero-filled, so bytes after the last whole pixel of a row stay 0. With 302 bytes per row and
    // 4 per pixel, 75 pixels fill 300 bytes and 2 remain. The size_t casts keep the product out of
    // int range limits.
    std::vector<std::uint8_t> rows ((std::size_t) picture.height * rowBytes, 0);

    const int bytesPerPixel = getHostBytesPerPixel (host);
    if (bytesPerPixel == 0)
        return rows;

    // Whole pixels only: a host row shorter than the picture takes its left part.
    const int pixelsPerRow = std::min (picture.width, (int) (rowBytes / (std::size_t) bytesPerPixel));
    const int planes = host.getPlaneCount();
    const bool usesMask = planes == 5;

    for (int y = 0; y < picture.height; ++y)
    {
        const std::uint8_t* source = picture.pixels + (std::size_t) y * (std::size_t) picture.width * 4;
        std::uint8_t* out = rows.data() + (std::size_t) y * rowBytes;

        // Stays null for rows below the mask's height, so a mask smaller than the picture is not
        // read past its end.
        const std::uint8_t* maskRow = nullptr;
        if (usesMask && fullSizeMask != nullptr && fullSizeMask->pixels != nullptr && y < fullSizeMask->height)
            maskRow = fullSizeMask->pixels + (std::size_t) y * (std::size_t) fullSizeMask->width;

        for (int x = 0; x < pixelsPerRow; ++x, source += 4, out += bytesPerPixel)
        {
            // Pixels without a mask byte count as 0, which the inversion turns into 255.
            const int maskByte = maskRow != nullptr && x < fullSizeMask->width ? maskRow[x] : 0;
            const HostPixel p { source[0], source[1], source[2], source[3], 255 - maskByte };
            writePixel (out, p, host.imageMode, planes);
        }
    }

    return rows;
}
