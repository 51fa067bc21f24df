/*
 * Turns a shape from the content archive into a small square picture and keeps the result as a PNG
 * on disk. makeShapeThumbnail reads the item's bytes, derives a file name from them and returns
 * the stored picture if it has the right size. Otherwise it decodes the item, reduced where
 * possible, lets drawShapeThumbnail scale and centre it, and stores the result. Decoding and
 * drawing share the same placement and halving rule, so the reduced decode stops where the later
 * halving would.
 */
#include "card/library/ShapeThumbnailCache.h"

#include "core/archive/ContentArchive.h"
#include "core/archive/PackedImage.h"
#include "core/platform/AppSupport.h"
#include "core/platform/AtomicFileWrite.h"
#include "core/platform/ImageFormatLookup.h"

#include <juce_cryptography/juce_cryptography.h>

#include <atomic>
#include <cstring>
#include <limits>

namespace
{
    // Atomic because thumbnails may be made on several threads at once.
    std::atomic<int> decodeCount { 0 };

    constexpr const char* productFolderName = "Glintwood";
    // File names depend on the item's path and bytes but not on how it is drawn, so after a change
    // to the drawing old pictures stay in use unless this folder name changes too.
    constexpr const char* cacheSubfolder = "ThumbnailCache/Shapes-v1";

    juce::String md5Hex (const void* data, size_t size)
    {
        return juce::MD5 (data, size).toHexString();
    }

    /** Half the size, each pixel the mean of a 2 x 2 block (of premultiplied ARGB, so edges stay clean). */
    juce::Image halved (const juce::Image& source)
    {
        // The conversion guarantees the four bytes per pixel that the loops below count on. An odd
        // last row or column is dropped: 5 x 5 becomes 2 x 2.
        const auto argb = source.convertedToFormat (juce::Image::ARGB);
        const int w = argb.getWidth() / 2, h = argb.getHeight() / 2;
        juce::Image result (juce::Image::ARGB, w, h, false);
        const juce::Image::BitmapData in (argb, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < h; ++y)
        {
            const auto* row0 = in.getLinePointer (2 * y);
            const auto* row1 = in.getLinePointer (2 * y + 1);
            auto* target = out.getLinePointer (y);

            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    // Two neighbouring pixels span 8 bytes in each row. Adding 2 before dividing
                    // rounds to the nearest value: 10 + 11 + 11 + 11 = 43 gives 11, not 10.
                    const int sum = row0[8 * x + c] + row0[8 * x + 4 + c] + row1[8 * x + c] + row1[8 * x + 4 + c];
                    target[4 * x + c] = (juce::uint8) ((sum + 2) / 4);
                }
        }

        return result;
    }

    /** Whether a shape of w x h is still more than twice the size it is drawn at, so the last scaling
        would skip pixels.
    */
    bool needsHalving (int w, int h, float targetSide)
    {
        // Both sides must exceed the limit, and the test for 2 keeps halved from producing an
        // empty image.
        return w > 2 * targetSide && h > 2 * targetSide && w >= 2 && h >= 2;
    }

    // Small shapes are enlarged as well as large ones reduced. A 400 x 200 shape is scaled by 0.47
    // to 188 x 94 and placed at (6, 53).
    juce::Rectangle<float> placeInThumbnail (int w, int h)
    {
        return juce::RectanglePlacement (juce::RectanglePlacement::centred)
                   .appliedTo (juce::Rectangle<float> ((float) w, (float) h), { 6.0f, 6.0f, 188.0f, 188.0f });
    }

    float targetSideOf (int w, int h)
    {
        const auto placed = placeInThumbnail (w, h);
        return juce::jmax (placed.getWidth(), placed.getHeight());
    }

    /** Halves the shape until it is at most twice the size it is drawn at. */
    juce::Image halvedNearTarget (juce::Image shape, float targetSide)
    {
        // A square shape of 2048 is drawn at 188, so the limit is 376 and the sides go 1024, 512,
        // 256.
        while (needsHalving (shape.getWidth(), shape.getHeight(), targetSide))
            shape = halved (shape);

        return shape;
    }

    /** The item's picture, already reduced while it is decoded when it is a packed picture that would be
        halved before drawing (up to 8 times smaller: the JPEG library's own reduction, several times faster
        than decoding a 2048-pixel shape whole); anything else decoded whole.
    */
    juce::Image decodeNearThumbnailSize (const juce::MemoryBlock& bytes)
    {
        int w = 0, h = 0;

        if (readPackedImageSize (bytes.getData(), bytes.getSize(), w, h))
        {
            const float target = targetSideOf (w, h);
            int factor = 1;

            // For 2048 x 2048 the factor reaches 8, giving 256. For 4096 x 4096 it also stops at
            // 8, giving 512, and drawShapeThumbnail does the one halving that remains.
            while (factor < 8 && needsHalving (w / factor, h / factor, target))
                factor *= 2;

            if (factor > 1)
                return decodePackedImageReduced (bytes.getData(), bytes.getSize(), factor);
        }

        return decodePackedImage (bytes.getData(), bytes.getSize());
    }
}

juce::File getShapeThumbnailCacheFolder()
{
    return getApplicationSupportFolder().getChildFile (productFolderName);
}

int getShapeThumbnailDecodeCount() noexcept        { return decodeCount.load(); }

juce::String getShapeThumbnailFileName (const juce::String& itemPath, const juce::MemoryBlock& itemBytes)
{
    // strlen counts bytes rather than characters, so a path with non-ASCII letters is hashed in
    // full.
    const auto utf8 = itemPath.toRawUTF8();
    return md5Hex (utf8, std::strlen (utf8)) + "-" + md5Hex (itemBytes.getData(), itemBytes.getSize()) + ".png";
}

bool readPngSize (const juce::File& file, int& width, int& height)
{
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return false;

    // The 24 bytes cover the signature (8), the chunk length (4), the chunk name (4), the width at
    // 16 and the height at 20. On any failure the caller's width and height stay untouched.
    std::uint8_t header[24] = {};

    if (in.read (header, (int) sizeof (header)) != (int) sizeof (header))
        return false;

    static const std::uint8_t signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };

    if (std::memcmp (header, signature, sizeof (signature)) != 0 || std::memcmp (header + 12, "IHDR", 4) != 0)
        return false;

    auto bigEndian = [&header] (int at)
    {
        // Widening to 64 bits first keeps a high top byte from overflowing the shift, so the range
        // check below sees the true value.
        return (juce::int64) header[at] << 24 | (juce::int64) header[at + 1] << 16
             | (juce::int64) header[at + 2] << 8 | (juce::int64) header[at + 3];
    };

    const auto w = bigEndian (16), h = bigEndian (20);

    if (w <= 0 || h <= 0 || w > std::numeric_limits<int>::max() || h > std::numeric_limits<int>::max())
        return false;

    width = (int) w;
    height = (int) h;
    return true;
}

juce::Image drawShapeThumbnail (const juce::Image& shape)
{
    juce::Image thumbnail (juce::Image::ARGB, shapeThumbnailSize, shapeThumbnailSize, true);

    if (! shape.isValid())
        return thumbnail;

    const auto placed = placeInThumbnail (shape.getWidth(), shape.getHeight());
    const auto source = halvedNearTarget (shape, juce::jmax (placed.getWidth(), placed.getHeight()));

    juce::Graphics g (thumbnail);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (source, placed);
    return thumbnail;
}

juce::Image makeShapeThumbnail (const juce::String& folder, const juce::String& itemName)
{
    juce::MemoryBlock bytes;

    // The bytes are needed even for a cache hit, because their hash is part of the file name; a
    // hit saves the decoding and drawing, not the reading.
    if (! readContentArchiveItemBlock (folder, itemName, bytes) || bytes.getSize() == 0)
        return {};

    const auto file = getShapeThumbnailCacheFolder().getChildFile (cacheSubfolder)
                          .getChildFile (getShapeThumbnailFileName (folder + "/" + itemName, bytes));

    int width = 0, height = 0;

    // The header is checked first so that a picture of the wrong size is never decoded; the
    // decoded size is checked again below.
    if (readPngSize (file, width, height) && width == shapeThumbnailSize && height == shapeThumbnailSize)
    {
        auto cached = loadImageFromFile (file);

        if (cached.isValid() && cached.getWidth() == shapeThumbnailSize && cached.getHeight() == shapeThumbnailSize)
            return cached.convertedToFormat (juce::Image::ARGB);
    }

    // Counted before the attempt, so an item that fails to decode counts too.
    ++decodeCount;
    const auto shape = decodeNearThumbnailSize (bytes);

    if (! shape.isValid())
        return {};

    auto thumbnail = drawShapeThumbnail (shape);

    if (file.getParentDirectory().createDirectory().wasOk())
    {
        // The PNG is completed in memory first, so a failed encoding leaves the file on disk as it
        // was.
        juce::MemoryOutputStream png;

        if (juce::PNGImageFormat().writeImageToStream (thumbnail, png))
            (void) replaceFileAtomically (file, png.getData(), png.getDataSize());
    }

    return thumbnail;
}
