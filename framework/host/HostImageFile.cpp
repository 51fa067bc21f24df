/*
 * Turns the bytes of a host's image file into a checked set of fields, then into a picture and a
 * mask, and builds the bytes sent back. The reader walks the file in its fixed order and returns
 * the first failure with a reason, so each step can rely on the ones before it. The conversion to
 * a picture repeats none of those checks: it indexes rows straight from the record and must be
 * given only contents that a full read accepted. Reading just the head stops before the record and
 * leaves nothing to convert.
 */
#include "framework/host/HostImageFile.h"

#include "core/image/SxAlphaEdits.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/PictureLimits.h"
#include "framework/host/HostFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
    // The record keeps these as 16-bit values: a file value beyond them would be a different picture.
    bool fits16 (int value) noexcept
    {
        // The accepted range is -32768 to 32767, both ends included.
        return value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max();
    }

    juce::Result refuse (const juce::String& reason)
    {
        return juce::Result::fail (reason);
    }

    // A length read from the file: not negative and within the bytes left.
    bool readLength (HostFile& file, std::int32_t& length)
    {
        // The order matters: the bytes left are asked for after the length itself was taken, so
        // they count only what follows it.
        return file.readInt (length) && length >= 0 && (std::int64_t) length <= file.getBytesLeft();
    }

    juce::Result checkRecord (const HostImageRecord& r)
    {
        // The row byte counts are left out on purpose of range, as they may pass 16 bits: 30000
        // pixels of four bytes need 120000. They are compared with the width instead.
        for (int value : { r.lastPlane, r.firstPlane, r.left, r.top, r.right, r.bottom, r.imageMode,
                           r.maskLeft, r.maskTop, r.maskRight, r.maskBottom })
            if (! fits16 (value))
                return refuse ("a value of the host record does not fit 16 bits");

        // Right and bottom are exclusive edges, so left 10 and right 110 give a width of 100.
        // After the test above a side is at most 65535, and the 64-bit products below cannot
        // overflow.
        const auto width = (std::int64_t) r.right - r.left;
        const auto height = (std::int64_t) r.bottom - r.top;

        if (width <= 0 || height <= 0)
            return refuse ("the picture's sides are not positive (" + juce::String (width) + " x " + juce::String (height) + ")");

        if (! isPictureSizeAllowed (width, height))
            return refuse ("the picture is too large (" + juce::String (width) + " x " + juce::String (height) + ")");

        // The picture (four bytes a pixel) and its mask (one) are made from this read.
        if (width * height * 5 > pixelBytesPerReadLimit())
            return refuse ("the picture passes the pixel budget (" + juce::String (width) + " x " + juce::String (height) + ")");

        if (r.rowBytes < 0)
            return refuse ("the row bytes are negative");

        // Rows may be longer than their pixels, for padding, but not shorter. A width of 100 at 6
        // bytes a pixel needs at least 600. An unknown combination gives 0 bytes and skips this
        // test, since its rows are not read for pixels.
        if (const auto bytes = HostImageFile::getBytesPerInputPixel (r); bytes > 0 && (std::int64_t) r.rowBytes < width * bytes)
            return refuse ("the row bytes (" + juce::String (r.rowBytes) + ") are fewer than the width times "
                           + juce::String (bytes) + " bytes a pixel");

        return juce::Result::ok();
    }

    int sample8 (const std::uint8_t* p) noexcept
    {
        // The scale treats 32768 as full: 16384 gives 127 and 32768 gives 255. Samples above that
        // would pass 255 (65535 gives 509), so the result is capped before it is stored in a byte.
        const auto sample = (int) p[0] | ((int) p[1] << 8);
        return std::min (sample * 255 / 32768, 255);
    }

    struct Sampler
    {
        bool wide;    // 16-bit samples
        // The index counts planes, not bytes. For wide samples plane 3 starts at byte 6 of the
        // pixel, otherwise at byte 3.
        int at (const std::uint8_t* pixel, int index) const noexcept
        {
            return wide ? sample8 (pixel + 2 * index) : pixel[index];
        }
    };
}

int HostImageFile::getBytesPerInputPixel (const HostImageRecord& r) noexcept
{
    const int planes = r.getPlaneCount();

    // Modes 10 and 11 take two bytes a sample, so mode 11 with four planes gives 8. The plane
    // ranges match what makePicture reads: one grey plane with optional alpha, or three colours
    // with optional alpha and mask. Widen them only together with that loop.
    switch (r.imageMode)
    {
        case 1:   return planes == 1 || planes == 2 ? planes : 0;
        case 10:  return planes == 1 || planes == 2 ? planes * 2 : 0;
        case 3:   return planes >= 3 && planes <= 5 ? planes : 0;
        case 11:  return planes >= 3 && planes <= 5 ? planes * 2 : 0;
        default:  return 0;
    }
}

juce::Result HostImageFile::read (const void* data, std::size_t size, bool headOnly, Contents& contents)
{
    HostFile file (data, size);

    if (! file.readString (contents.categoryName))
        return refuse ("the category name runs past the end of the file");

    if (! file.readInt (contents.actionDataLength))
        return refuse ("the file ends before the action data length");

    if (contents.actionDataLength < 0)
        return refuse ("the action data length is negative");

    // The head ends here, before the action data is skipped: the file overload passes a buffer
    // that stops right after this length, so the skip would fail. The length is thus not yet
    // compared with the bytes that follow.
    if (headOnly)
        return juce::Result::ok();

    if (! file.skipBytes ((std::size_t) contents.actionDataLength))
        return refuse ("the action data runs past the end of the file");

    auto& r = contents.record;

    if (! file.readHostRecord (r))
        return refuse ("the file ends inside the host record");

    // The record is checked before the blocks are loaded, so a bad size is refused without
    // allocating for its pixels.
    if (auto checked = checkRecord (r); checked.failed())
        return checked;

    std::int32_t length = 0;

    if (! readLength (file, length) || ! file.readBytes (contents.profile, (std::size_t) length))
        return refuse ("the colour profile runs past the end of the file");

    if (! readLength (file, length) || ! file.readBytes (contents.pixelRows, (std::size_t) length))
        return refuse ("the pixel block runs past the end of the file");

    const auto width = (std::int64_t) r.getWidth();
    const auto height = (std::int64_t) r.getHeight();

    // Every row counts in full, the last one's padding included: 50 rows of 304 bytes need 15200.
    // Extra bytes at the end are accepted.
    if ((std::int64_t) contents.pixelRows.getSize() < height * r.rowBytes)
        return refuse ("the pixel block holds " + juce::String ((juce::int64) contents.pixelRows.getSize())
                       + " bytes, fewer than its " + juce::String (height) + " rows of " + juce::String (r.rowBytes));

    if (! readLength (file, length) || ! file.readBytes (contents.maskRows, (std::size_t) length))
        return refuse ("the mask block runs past the end of the file");

    // makePicture copies the mask under this same condition, so the two must stay alike. Without
    // the flag, the block is still read but its row bytes are not checked.
    if (r.maskFlag != 0 && contents.maskRows.getSize() > 0)
    {
        // As the width is positive, this also refuses zero and negative mask row bytes.
        if (r.maskRowBytes < width)
            return refuse ("the mask row bytes (" + juce::String (r.maskRowBytes) + ") are fewer than the width");

        if ((std::int64_t) contents.maskRows.getSize() < height * r.maskRowBytes)
            return refuse ("the mask block holds fewer bytes than its rows");
    }

    return juce::Result::ok();
}

juce::Result HostImageFile::read (const juce::File& file, bool headOnly, Contents& contents)
{
    if (headOnly)
    {
        // Only the name and the length are read: the picture behind them may be large.
        HostFile head (file);
        std::int32_t nameLength = 0;

        if (! head.isOpen())
            return refuse ("the file cannot be opened");

        // The extra 4 is the action data length behind the name. The sum is made in 64 bits, so a
        // name length near the int32 maximum cannot wrap.
        if (! head.readInt (nameLength) || nameLength < 0 || (std::int64_t) nameLength + 4 > head.getBytesLeft())
            return refuse ("the category name runs past the end of the file");

        head.close();

        juce::FileInputStream stream (file);
        juce::MemoryBlock start;
        // Two int32 lengths and the name between them: a name of 12 bytes makes a head of 20.
        const auto headBytes = (std::size_t) nameLength + 8;

        if (! stream.openedOk() || stream.readIntoMemoryBlock (start, (ssize_t) headBytes) != headBytes)
            return refuse ("the file cannot be read");

        return read (start.getData(), start.getSize(), true, contents);
    }

    // Never more than one read's worth: the largest picture with its largest planes, rows padded.
    constexpr std::int64_t maxFileBytes = (std::int64_t) 8 << 30;
    const auto fileSize = file.getSize();

    if (! file.existsAsFile())
        return refuse ("the file cannot be opened");

    // The size is tested before loading, because the whole file goes into memory at once.
    if (fileSize > maxFileBytes)
        return refuse ("the file is too large");

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return refuse ("the file cannot be read");

    return read (bytes.getData(), bytes.getSize(), false, contents);
}

HostImageFile::Picture HostImageFile::makePicture (const Contents& contents)
{
    const auto& r = contents.record;
    const int width = r.getWidth(), height = r.getHeight();

    Picture result;
    result.picture = SxSmartRef<SxImageRgbaBytes>::adopt (new SxImageRgbaBytes (width, height));
    result.mask = SxSmartRef<SxImageAlphaByte>::adopt (new SxImageAlphaByte (width, height));

    auto& picture = *result.picture;
    auto& mask = *result.mask;

    // The pixel buffers are tested before any row is written, since an image object can exist
    // without its pixels.
    if (picture.pixels == nullptr || mask.pixels == nullptr)
        throw std::bad_alloc();

    const int bytesPerPixel = getBytesPerInputPixel (r);
    const int planes = r.getPlaneCount();
    const auto* block = static_cast<const std::uint8_t*> (contents.pixelRows.getData());
    const Sampler sampler { r.imageMode == 10 || r.imageMode == 11 };
    const bool grey = r.imageMode == 1 || r.imageMode == 10;

    // The reader has checked that every row lies inside the block.
    if (bytesPerPixel > 0 && block != nullptr)
    {
        for (int i = 0; i < height; ++i)
        {
            // Each row starts from its own index instead of where the last one ended, which steps
            // over the padding. The offsets are computed as size_t because they can pass the int
            // range.
            const auto* row = block + (std::size_t) i * (std::size_t) r.rowBytes;
            auto* out = picture.pixels + (std::size_t) i * (std::size_t) width * 4;
            auto* maskRow = mask.pixels + (std::size_t) i * (std::size_t) width;

            for (int j = 0; j < width; ++j, row += bytesPerPixel, out += 4)
            {
                // Alpha stays 255 when the host sends no alpha plane, so such a picture is opaque.
                int a = 255, red, green, blue;

                if (grey)
                {
                    red = green = blue = sampler.at (row, 0);
                    if (planes == 2)
                        a = sampler.at (row, 1);
                }
                else
                {
                    red = sampler.at (row, 0);
                    green = sampler.at (row, 1);
                    blue = sampler.at (row, 2);
                    if (planes >= 4)
                        a = sampler.at (row, 3);
                    // The fifth plane goes to the mask as it came and is inverted once, after all
                    // rows are filled.
                    if (planes == 5)
                        maskRow[j] = (std::uint8_t) sampler.at (row, 4);
                }

                // Alpha comes first in memory, then red, green and blue.
                out[0] = (std::uint8_t) a;
                out[1] = (std::uint8_t) red;
                out[2] = (std::uint8_t) green;
                out[3] = (std::uint8_t) blue;
            }
        }

        // The host marks the selected area with high values while the mask keeps 0 where the edit
        // shows, so a full 255 becomes 0.
        if (! grey && planes == 5)
            invertAlphaRegion (mask);
    }

    if (r.maskFlag != 0 && contents.maskRows.getSize() > 0)
    {
        const auto* maskBlock = static_cast<const std::uint8_t*> (contents.maskRows.getData());

        // Only the width is copied from each row, as the mask block may be padded while the mask's
        // own rows are packed. This overwrites all of a fifth plane's values, already inverted, so
        // the inversion below acts on fresh bytes and does not undo the earlier one.
        for (int i = 0; i < height; ++i)
            std::memcpy (mask.pixels + (std::size_t) i * (std::size_t) width,
                         maskBlock + (std::size_t) i * (std::size_t) r.maskRowBytes, (std::size_t) width);

        invertAlphaRegion (mask);
    }

    return result;
}

juce::MemoryBlock HostImageFile::makeOutgoing (const juce::String& applicationName, const juce::String& actionDataDocument,
                                               const std::vector<std::uint8_t>& rows)
{
    juce::MemoryBlock bytes;

    {
        // The inner scope ends the writer before the block is returned, so its size is trimmed to
        // what was written. The block is declared outside because it must outlive the writer.
        HostFile file (bytes);

        if (! file.writeString (applicationName) || ! file.writeString (actionDataDocument)
             || ! file.writeBlob (rows.data(), rows.size()))
            return {};
    }

    return bytes;
}
