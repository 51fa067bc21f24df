/*
 * Holds a picture as packed rows of alpha, red, green, blue bytes, edits it in place, and carries
 * it to and from property sets, streams and raw files. Loading checks the stored sizes first, then
 * allocates a zeroed buffer and fills it as far as the data reaches. Offsets are worked out from
 * width alone, so width, height and pixels have to change together. A picture frees its buffer
 * only while ownsPixels is set, and a null buffer stands for an empty picture. Only the id counter
 * is shared between pictures; pixel access takes no lock.
 */
#include "core/image/SxImageRgbaBytes.h"

#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageDataFile.h"
#include "core/image/SxImageStoredForm.h"
#include "core/image/SxParallelRows.h"
#include "core/platform/AppSupport.h"
#include "core/platform/PictureLimits.h"
#include "core/platform/PlainFileName.h"
#include "core/propertyset/SxPropertySet.h"
#include "core/util/SxMinMax.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace
{
    // Shared by all pictures and atomic, so pictures made on different threads still get different
    // ids.
    std::atomic<int> nextImageId { 1 };

    constexpr size_t bytesPerPixel = 4;

    // The "IMAG" tag of the picture stream, read as a little-endian int32.
    constexpr int imageStreamTag = 0x47414d49;

    // Raw files are written through a buffered stream of this many bytes.
    constexpr size_t dataFileBufferSize = 16384;

    // The caller owns the block and must free it with delete[], as freePixels does. A request for
    // 0 bytes gives null rather than an empty array, so a null test is enough to recognise a
    // picture without pixels.
    std::uint8_t* allocateZeroed (size_t numBytes)
    {
        if (numBytes == 0)
            return nullptr;

        // Zeroed in bands: a large buffer's pages are first touched on all cores.
        auto* block = new std::uint8_t[numBytes];
        fillBytesInBands (block, 0, numBytes);
        return block;
    }

    // Truncates toward zero into a range where every later int sum stays exact; NaN becomes 0.
    int truncateEdge (float value) noexcept
    {
        constexpr float limit = 1.0e9f;

        // Only NaN differs from itself. It is caught before the clamp because converting NaN to
        // int is undefined.
        if (! (value == value))
            return 0;

        // Truncation goes toward zero on both sides: 3.9 gives 3 and -0.7 gives 0, so an edge
        // slightly below 0 still lands on the first pixel.
        return (int) std::trunc (juce::jlimit (-limit, limit, value));
    }

    // Reads flag, int16 width and, when the width is not 0, int16 height; refuses negative and implausible
    // sizes. zeroIsFailure makes a 0 width or height a failure too.
    bool readPayloadHeader (juce::InputStream& in, std::uint8_t& flag, int& width, int& height, bool zeroIsFailure)
    {
        flag = (std::uint8_t) in.readByte();
        width = 0;
        height = 0;

        // The results of the two reads are not tested here. Both sizes start at 0 and are judged
        // by value below, so a stream that ends at once is treated as a size of 0.
        SxImageStoredForm::readInt16 (in, width);

        if (width != 0)
            SxImageStoredForm::readInt16 (in, height);

        if (width < 0 || height < 0)
            return false;

        if (zeroIsFailure && (width == 0 || height == 0))
            return false;

        return SxImageStoredForm::isPlausibleSize (width, height);
    }

    // The decoded payload of the compressed form and the picture stream: flag, sizes, then the pixels
    // (a short stream leaves zeros). Null when the sizes are refused, when storedBytes of compressed data
    // (-1: unknown) could not hold them, or when the read's pixel budget is spent.
    SxImageRgbaBytes* readPayload (juce::InputStream& in, juce::int64 storedBytes, bool honourFlag, bool zeroIsFailure)
    {
        std::uint8_t flag = 0;
        int width = 0, height = 0;

        if (! readPayloadHeader (in, flag, width, height, zeroIsFailure))
            return nullptr;

        // Widened to 64 bits before multiplying: two sides of 32767 need 4294705156 bytes, more
        // than an int can hold.
        const auto pixelBytes = (juce::int64) width * height * 4;

        // The order matters: the budget is claimed only once the stored data is known to be long
        // enough, so a refused size uses none of it.
        if (! SxImageStoredForm::couldHoldPixels (pixelBytes, storedBytes) || ! claimPixelBytes (pixelBytes))
            return nullptr;

        // A 0 height keeps the width as it was read, with no pixels.
        auto* image = new SxImageRgbaBytes (width, height);

        if (image->pixels != nullptr)
        {
            SxImageStoredForm::readUpTo (in, image->pixels, image->getNumBytes());

            // A non-zero flag says the bytes were stored as blue, green, red, alpha.
            if (honourFlag && flag != 0)
            {
                auto* p = image->pixels;

                for (size_t i = 0, n = (size_t) width * (size_t) height; i < n; ++i, p += 4)
                {
                    // The two swaps reverse the four bytes, turning blue, green, red, alpha into
                    // the alpha, red, green, blue order used in memory.
                    std::swap (p[0], p[3]);
                    std::swap (p[1], p[2]);
                }
            }
        }

        return image;
    }
}

//==============================================================================
SxImageRgbaBytes::SxImageRgbaBytes()
    : id (takeNextId())
{
}

SxImageRgbaBytes::SxImageRgbaBytes (int w, int h)
    : width (maxInt (w, 0)),
      height (maxInt (h, 0)),
      ownsPixels (true),
      id (takeNextId())
{
    jassert (w >= 0 && h >= 0);
    // Runs after the sizes are clamped, so a negative side gives 0 bytes and a null buffer in
    // builds where the assertion is off.
    pixels = allocateZeroed (getNumBytes());
}

// A deep copy: the new picture owns its own pixels even when the other one only borrows them, and
// takes a fresh id. The flag that deletes the data file is not copied, so two pictures never both
// claim one file through copying.
SxImageRgbaBytes::SxImageRgbaBytes (const SxImageRgbaBytes& other)
    : SxSmartPtr (other),
      width (other.width),
      height (other.height),
      ownsPixels (true),
      id (takeNextId())
{
    if (other.pixels != nullptr && getNumBytes() > 0)
    {
        // Left uninitialised because the copy on the next line overwrites every byte.
        pixels = new std::uint8_t[getNumBytes()];
        copyBytesInBands (pixels, other.pixels, getNumBytes());
    }
}

SxImageRgbaBytes::~SxImageRgbaBytes()
{
    freePixels();

    // The id doubles as the name of the data file. It is empty after readFromDataFile, and then
    // there is no file to remove.
    if (deleteDataFileOnDestroy && id.isNotEmpty())
        deleteDataFile (id);
}

SxImageRgbaBytes* SxImageRgbaBytes::clone (const SxImageRgbaBytes& source)
{
    return new SxImageRgbaBytes (source);
}

void SxImageRgbaBytes::freePixels() noexcept
{
    // Borrowed pixels belong to someone else and are only forgotten. Clearing the pointer
    // afterwards makes a second call harmless.
    if (ownsPixels)
        delete[] pixels;

    pixels = nullptr;
}

juce::String SxImageRgbaBytes::takeNextId()
{
    // Relaxed order is enough: the increment itself is atomic, and no other data is published
    // through the counter.
    return juce::String (nextImageId.fetch_add (1, std::memory_order_relaxed));
}

//==============================================================================
size_t SxImageRgbaBytes::getNumBytes() const noexcept
{
    // Each side is converted to size_t before multiplying, so large pictures do not overflow int.
    // A negative side counts as 0.
    return (size_t) maxInt (width, 0) * (size_t) maxInt (height, 0) * bytesPerPixel;
}

SxPixel SxImageRgbaBytes::getPixel (int x, int y) const noexcept
{
    // Outside the picture the answer is 0, which a caller cannot tell apart from a stored pixel
    // whose four bytes are all 0.
    if (x < 0 || y < 0 || x >= width || y >= height || pixels == nullptr)
        return 0;

    SxPixel value;
    // Copied with memcpy because the buffer is a byte array; reading it through an SxPixel pointer
    // would break the aliasing rules.
    std::memcpy (&value, pixels + ((size_t) y * (size_t) width + (size_t) x) * bytesPerPixel, bytesPerPixel);
    return value;
}

void SxImageRgbaBytes::readPixel (std::uint8_t* destination, int x, int y) const noexcept
{
    // Unlike getPixel, this leaves the destination bytes as they were when the point is outside.
    if (x < 0 || y < 0 || x >= width || y >= height || pixels == nullptr)
        return;

    std::memcpy (destination, pixels + ((size_t) y * (size_t) width + (size_t) x) * bytesPerPixel, bytesPerPixel);
}

void SxImageRgbaBytes::setPixel (SxPixel value, int x, int y) noexcept
{
    // The range is checked in debug builds only. Callers must pass a point inside a picture that
    // has pixels, since the write below has no other guard.
    jassert (x >= 0 && y >= 0 && x < width && y < height);
    std::memcpy (pixels + ((size_t) y * (size_t) width + (size_t) x) * bytesPerPixel, &value, bytesPerPixel);
}

std::uint8_t* SxImageRgbaBytes::getLinePointer (int y) const noexcept
{
    // Plain arithmetic with no range check. Rows follow each other without padding, so at width
    // 100 row 2 starts at byte 800.
    return pixels + (size_t) y * (size_t) width * bytesPerPixel;
}

juce::Rectangle<float> SxImageRgbaBytes::getBounds() const noexcept
{
    return { 0.0f, 0.0f, (float) width, (float) height };
}

//==============================================================================
void SxImageRgbaBytes::clear() noexcept
{
    if (pixels != nullptr)
        fillBytesInBands (pixels, 0, getNumBytes());
}

void SxImageRgbaBytes::fill (SxPixel value) noexcept
{
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;

    // One row pixel by pixel, then every other row as a block copy of it.
    const auto stride = (size_t) width * bytesPerPixel;

    // Row 0 must be finished before the bands start, because every band reads it as its pattern.
    // The bands begin at row 1 and so never write to it.
    for (size_t x = 0; x < (size_t) width; ++x)
        std::memcpy (pixels + x * bytesPerPixel, &value, bytesPerPixel);

    forEachRowBand (1, height, width, [this, stride] (int first, int end)
    {
        for (int y = first; y < end; ++y)
            std::memcpy (getLinePointer (y), pixels, stride);
    });
}

void SxImageRgbaBytes::copyPixelsFrom (const SxImageRgbaBytes& source) noexcept
{
    if (pixels == nullptr || source.pixels == nullptr || &source == this)
        return;

    if (source.width == width && source.height == height)
    {
        // With equal sizes the rows line up, and the whole buffer can be copied as one block.
        copyBytesInBands (pixels, source.pixels, getNumBytes());
        return;
    }

    // Only the part both buffers hold: a smaller destination must not be written past its end.
    const auto commonWidth = minInt (width, source.width);
    // Copying an 80 x 60 source into a 100 x 50 picture moves 80 x 50 pixels; the 20 columns on
    // the right keep their old content.
    const auto commonHeight = minInt (height, source.height);

    if (commonWidth <= 0)
        return;

    forEachRowBand (0, commonHeight, commonWidth, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
            std::memcpy (getLinePointer (y), source.getLinePointer (y), (size_t) commonWidth * bytesPerPixel);
    });
}

void SxImageRgbaBytes::flip (bool horizontal) noexcept
{
    if (pixels == nullptr)
        return;

    if (horizontal)
    {
        if (width <= 1)
            return;

        for (int y = 0; y < height; ++y)
        {
            auto* left = getLinePointer (y);
            auto* right = left + (size_t) (width - 1) * bytesPerPixel;

            // Whole pixels are swapped, so the channel order within each survives. At width 5 the
            // pairs are 0 with 4 and 1 with 3, and column 2 stays put.
            for (; left < right; left += bytesPerPixel, right -= bytesPerPixel)
                std::swap_ranges (left, left + bytesPerPixel, right);
        }
    }
    else
    {
        if (height <= 1)
            return;

        const auto stride = (size_t) width * bytesPerPixel;

        // Rows are exchanged in pairs from the outside in, without a spare row buffer. With an odd
        // height the middle row is not touched.
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges (getLinePointer (top), getLinePointer (top) + stride, getLinePointer (bottom));
    }
}

void SxImageRgbaBytes::copyFromAlphaByte (const SxImageAlphaByte& mask) noexcept
{
    if (pixels == nullptr || mask.pixels == nullptr)
        return;

    const auto w = minInt (width, mask.width);
    const auto h = minInt (height, mask.height);

    for (int y = 0; y < h; ++y)
    {
        // The mask has its own row length of one byte a pixel, so its offset must use mask.width
        // and not this picture's width.
        const auto* src = mask.pixels + (size_t) y * (size_t) mask.width;
        auto* dst = getLinePointer (y);

        for (int x = 0; x < w; ++x, dst += bytesPerPixel)
        {
            const auto v = src[x];
            // The mask value goes into the colour channels as grey, and alpha is always full.
            // Pixels beyond the common area are left alone.
            dst[0] = 255;
            dst[1] = v;
            dst[2] = v;
            dst[3] = v;
        }
    }
}

//==============================================================================
void clipRectToBounds (SxRect& rect, const SxRect& bounds) noexcept
{
    // An unset rect stands for the whole area, so it is replaced by the bounds rather than
    // clipped.
    if (isRectUnset (rect))
    {
        rect = bounds;
        return;
    }

    // Each edge is held between both opposite bounds, so a rect lying wholly past one side
    // collapses onto that side instead of pointing outside. Edges given in reverse order are not
    // swapped.
    rect.left = minFloat (maxFloat (rect.left, bounds.left), bounds.right);
    rect.right = maxFloat (minFloat (rect.right, bounds.right), bounds.left);
    rect.top = minFloat (maxFloat (rect.top, bounds.top), bounds.bottom);
    rect.bottom = maxFloat (minFloat (rect.bottom, bounds.bottom), bounds.top);
}

void SxImageRgbaBytes::fillRect (SxRect& rect, SxPixel value) noexcept
{
    // Right and bottom are the last pixels included, hence the -1: a picture 10 wide has bounds 0
    // to 9. The caller's rect is changed too, even when the picture has no pixels.
    clipRectToBounds (rect, { 0.0f, 0.0f, (float) (width - 1), (float) (height - 1) });

    if (pixels == nullptr || width <= 0 || height <= 0)
        return;

    const auto left = truncateEdge (rect.left);
    const auto right = truncateEdge (rect.right);
    const auto top = truncateEdge (rect.top);
    const auto bottom = truncateEdge (rect.bottom);

    if (right < left || bottom < top)
        return;

    for (int y = top; y <= bottom; ++y)
    {
        auto* p = getLinePointer (y) + (size_t) left * bytesPerPixel;

        for (int x = left; x <= right; ++x, p += bytesPerPixel)
            std::memcpy (p, &value, bytesPerPixel);
    }
}

void SxImageRgbaBytes::copyRectFrom (const SxImageRgbaBytes& source, const SxRect& sourceRect, int destX, int destY) noexcept
{
    if (pixels == nullptr || source.pixels == nullptr)
        return;

    // 64-bit steps: edges and points may lie far outside either buffer.
    const juce::int64 sl = truncateEdge (sourceRect.left), st = truncateEdge (sourceRect.top);
    const juce::int64 sr = truncateEdge (sourceRect.right), sb = truncateEdge (sourceRect.bottom);
    // The shift from source to destination columns: destination column c is read from source
    // column c - dx. Copying source columns 10 to 19 to destX 5 gives dx = -5, so column 5 reads
    // column 10.
    const juce::int64 dx = (juce::int64) destX - sl;
    const juce::int64 dy = (juce::int64) destY - st;

    // The three limits are the requested start, this picture's edge and the place where source
    // column 0 lands. With a source left of -3 and destX 0, dx is 3 and the copy starts at column
    // 3.
    const auto firstColumn = std::max ({ (juce::int64) destX, (juce::int64) 0, dx });
    // The same limits from the other end, all inclusive. After these steps every row and column in
    // the range exists in both buffers, which makes the later casts to int exact.
    const auto lastColumn  = std::min ({ dx + sr, (juce::int64) width - 1, dx + source.width - 1 });
    const auto firstRow    = std::max ({ (juce::int64) destY, (juce::int64) 0, dy });
    const auto lastRow     = std::min ({ dy + sb, (juce::int64) height - 1, dy + source.height - 1 });

    if (lastColumn < firstColumn || lastRow < firstRow)
        return;

    // Another buffer's pixels may be this one's (a view of it): then the rows are moved in order on one thread.
    const bool sharesPixels = source.pixels < pixels + getNumBytes() && pixels < source.pixels + source.getNumBytes();

    // When the copy covers all of two pictures of equal size, the rows are contiguous and one
    // block move replaces the row loop.
    if (source.width == width && source.height == height && destX == 0 && destY == 0 && dx == 0 && dy == 0
         && firstColumn == 0 && firstRow == 0 && lastColumn == width - 1 && lastRow == height - 1)
    {
        if (sharesPixels)
            std::memmove (pixels, source.pixels, getNumBytes());
        else
            copyBytesInBands (pixels, source.pixels, getNumBytes());

        return;
    }

    const auto rowBytes = (size_t) (lastColumn - firstColumn + 1) * bytesPerPixel;

    // Takes an inclusive last row, while forEachRowBand hands out an exclusive end; the band call
    // converts with + 1 and - 1. memmove is used because source and destination bytes within a row
    // may overlap.
    const auto copyRows = [&] (juce::int64 first, juce::int64 last)
    {
        for (auto row = first; row <= last; ++row)
            std::memmove (getLinePointer ((int) row) + (size_t) firstColumn * bytesPerPixel,
                          source.getLinePointer ((int) (row - dy)) + (size_t) (firstColumn - dx) * bytesPerPixel,
                          rowBytes);
    };

    if (sharesPixels)
    {
        copyRows (firstRow, lastRow);
        return;
    }

    forEachRowBand ((int) firstRow, (int) lastRow + 1, (int) (lastColumn - firstColumn + 1),
                    [&] (int first, int end) { copyRows (first, end - 1); });
}

SxRect SxImageRgbaBytes::getOpaqueBounds (std::uint8_t threshold) const noexcept
{
    // The starting values are reversed on purpose so the first match replaces them. If no pixel
    // matches, they are returned as they are: a 10 x 8 picture gives (10, 8, 0, 0), with right
    // less than left.
    int minX = width, minY = height, maxX = 0, maxY = 0;

    if (pixels != nullptr)
    {
        for (int y = 0; y < height; ++y)
        {
            const auto* p = getLinePointer (y);

            for (int x = 0; x < width; ++x, p += bytesPerPixel)
            {
                // Byte 0 is alpha. The comparison is strict, so threshold 0 finds every pixel that
                // is not fully transparent and 255 finds none.
                if (p[0] > threshold)
                {
                    minX = minInt (minX, x);
                    maxX = maxInt (maxX, x);
                    minY = minInt (minY, y);
                    maxY = maxInt (maxY, y);
                }
            }
        }
    }

    return { (float) minX, (float) minY, (float) maxX, (float) maxY };
}

//==============================================================================
void setImageRow (SxImageRgbaBytes& image, const std::uint8_t* source, int y) noexcept
{
    // The row number is not checked and must lie inside the picture. The source must hold width x
    // 4 bytes.
    if (image.pixels != nullptr && image.width > 0)
        std::memcpy (image.getLinePointer (y), source, (size_t) image.width * bytesPerPixel);
}

void getImageRow (const SxImageRgbaBytes& image, std::uint8_t* destination, int y) noexcept
{
    if (image.pixels != nullptr && image.width > 0)
        std::memcpy (destination, image.getLinePointer (y), (size_t) image.width * bytesPerPixel);
}

void getImageColumn (const SxImageRgbaBytes& image, std::uint32_t* destination, int x) noexcept
{
    // Goes through getPixel, so a column outside the picture fills the destination with zeros. The
    // destination needs room for height values.
    for (int y = 0; y < image.height; ++y)
        destination[y] = image.getPixel (x, y);
}

void setImageColumn (SxImageRgbaBytes& image, const std::uint32_t* source, int x) noexcept
{
    // Goes through setPixel, which does not clip, so the column must lie inside the picture.
    for (int y = 0; y < image.height; ++y)
        image.setPixel (source[y], x, y);
}

//==============================================================================
bool SxImageRgbaBytes::saveToPropertySet (SxPropertySet& set, const juce::String& keyPrefix, bool raw) const
{
    // The byte count is passed as 0 when there is no buffer, because the sizes alone may still
    // describe pixels that are not there.
    return SxImageStoredForm::savePixels (set, keyPrefix, raw, pixels, pixels != nullptr ? getNumBytes() : 0,
                                          width, height);
}

SxImageRgbaBytes* SxImageRgbaBytes::loadFromPropertySet (const SxPropertySet& set, const juce::String& keyPrefix, bool raw)
{
    const auto text = set.getValue (keyPrefix + "_data");

    if (raw)
    {
        int w = 0, h = 0;

        // The text length is compared with the size it claims before the budget is charged and
        // before anything is allocated. Any failed step gives null.
        if (! SxImageStoredForm::readRawFormSize (set, keyPrefix, w, h)
             || ! SxImageStoredForm::couldHoldPixels ((juce::int64) w * h * 4, text.getNumBytesAsUTF8())
             || ! claimPixelBytes ((juce::int64) w * h * 4))
            return nullptr;

        auto* image = new SxImageRgbaBytes (w, h);

        SxImageStoredForm::readRawFormPixels (text, image->pixels, image->getNumBytes());

        return image;
    }

    if (text.isEmpty())
        return nullptr;

    // Undecodable text counts as a corrupt block: it yields an empty picture, as a corrupt zlib stream does.
    juce::MemoryBlock compressed;
    SxImageStoredForm::decodeBase64 (text, compressed);

    juce::MemoryInputStream compressedInput (compressed, false);
    juce::GZIPDecompressorInputStream zlib (&compressedInput, false, juce::GZIPDecompressorInputStream::zlibFormat);

    // The only caller that honours the channel order flag. A stored size of 0 is accepted here and
    // yields an empty picture, not null.
    return readPayload (zlib, (juce::int64) compressed.getSize(), true, false);
}

SxImageRgbaBytes* SxImageRgbaBytes::readFromStream (juce::InputStream& input)
{
    // Remembered because the tag test consumes four bytes, which belong to the compressed data
    // when there is no tag.
    const auto start = input.getPosition();

    if (input.readInt() == imageStreamTag)
    {
        const auto length = input.readInt();

        // A tagged block with no data is refused outright, before any read is attempted.
        if (length <= 0)
            return nullptr;

        // Reads no more than the input holds, however large the stored length.
        juce::MemoryBlock compressed;
        input.readIntoMemoryBlock (compressed, length);

        juce::MemoryInputStream compressedInput (compressed, false);
        juce::GZIPDecompressorInputStream zlib (&compressedInput, false, juce::GZIPDecompressorInputStream::zlibFormat);
        // In the tagged form a width or height of 0 counts as a failure, whereas the untagged form
        // below accepts it.
        return readPayload (zlib, (juce::int64) compressed.getSize(), false, true);
    }

    if (! input.setPosition (start))
        return nullptr;

    // Measured after going back to the start, so it covers the whole compressed stream. It may be
    // -1 when the input does not know its length, and readPayload accepts that.
    const auto storedBytes = input.getNumBytesRemaining();
    juce::GZIPDecompressorInputStream zlib (&input, false, juce::GZIPDecompressorInputStream::zlibFormat);
    return readPayload (zlib, storedBytes, false, false);
}

//==============================================================================
juce::File SxImageRgbaBytes::getDataFile (const juce::String& fileName)
{
    // The names are the program's own constants; anything that could reach outside the folder is refused.
    if (! isPlainFileName (fileName))
        return {};

    // Writing, reading and deleting all resolve their names here, and each treats the empty File
    // returned above as a failure.
    return getAppDataFolder().getChildFile (fileName);
}

bool SxImageRgbaBytes::writeToDataFile (const juce::String& fileName) const
{
    return writeImageDataFile (*this, fileName, true);
}

bool writeImageDataFile (const SxImageRgbaBytes& image, const juce::String& fileName, bool waitForDisk)
{
    const auto file = SxImageRgbaBytes::getDataFile (fileName);
    const int width = image.width, height = image.height;
    const auto* const pixels = image.pixels;

    if (file == juce::File())
        return false;

    // Both sides are stored as 16-bit values; a larger one would be cut by the casts below and
    // describe a different picture.
    if (width > SxImageStoredForm::maxInt16Side || height > SxImageStoredForm::maxInt16Side)
        return false;

    if (! file.getParentDirectory().createDirectory())
        return false;

    // Written beside the target and renamed over it, so a failed write leaves the old file in place.
    juce::TemporaryFile temporary (file);
    bool ok = false;

    {
        // The inner block closes the stream before the file is measured and renamed, since
        // destroying the stream writes out its remaining buffer.
        juce::FileOutputStream out (temporary.getFile(), dataFileBufferSize);

        if (! out.openedOk())
            return false;

        ok = out.writeShort ((short) width) && out.writeShort ((short) height);

        if (ok && pixels != nullptr && image.getNumBytes() > 0)
            ok = out.write (pixels, image.getNumBytes());

        // The stream's flush also waits for the disk. Without it the stream's end hands over what it still
        // buffers, and the length check below finds a write that fell short.
        if (waitForDisk)
            out.flush();

        ok = ok && out.getStatus().wasOk();
    }

    // The stream does not report a short final write (a full disk, a file-size limit): the length does.
    const auto expectedSize = (juce::int64) (4 + (pixels != nullptr ? image.getNumBytes() : 0));
    // Two 16-bit sizes come before the pixels, so a 100 x 50 picture makes a file of 4 + 20000 =
    // 20004 bytes.
    ok = ok && temporary.getFile().getSize() == expectedSize;

    // The target is replaced only if every earlier step succeeded. Otherwise the temporary file is
    // removed when its object goes out of scope.
    return ok && temporary.overwriteTargetFileWithTemporary();
}

bool SxImageRgbaBytes::readFromDataFile (const juce::String& fileName, bool deleteAfterReading)
{
    // The old content goes first, so every failure below leaves an empty picture, not the previous
    // one. With the id and the delete flag cleared, destroying this object no longer removes the
    // old id's file.
    freePixels();
    width = 0;
    height = 0;
    ownsPixels = true;
    id = {};
    deleteDataFileOnDestroy = false;

    const auto file = getDataFile (fileName);

    if (file == juce::File())
        return false;

    int w = 0, h = 0;
    std::uint8_t* block = nullptr;

    {
        juce::FileInputStream in (file);

        if (! in.openedOk())
            return false;

        if (! SxImageStoredForm::readInt16 (in, w) || w <= 0)
            return false;

        if (! SxImageStoredForm::readInt16 (in, h) || h <= 0)
            return false;

        if (! SxImageStoredForm::isPlausibleSize (w, h))
            return false;

        const auto numBytes = (size_t) w * (size_t) h * bytesPerPixel;
        block = allocateZeroed (numBytes);

        // One byte is enough to accept the file: a short one keeps zeros for the missing pixels.
        // Only a file with no pixel data at all fails, and then the block is freed here because no
        // member owns it yet.
        if (SxImageStoredForm::readUpTo (in, block, numBytes) == 0)
        {
            delete[] block;
            return false;
        }
    }

    // The members are set together once reading has succeeded, so the sizes never describe a
    // buffer that is not there.
    pixels = block;
    width = w;
    height = h;

    // The stream was closed at the end of the block above, which some systems require before a
    // file can be deleted. A failed deletion does not change the result.
    if (deleteAfterReading)
        file.deleteFile();

    return true;
}

bool SxImageRgbaBytes::deleteDataFile (const juce::String& fileName)
{
    const auto file = getDataFile (fileName);
    // The empty File is tested first, so a refused name reports false without any deletion being
    // tried.
    return file != juce::File() && file.deleteFile();
}
