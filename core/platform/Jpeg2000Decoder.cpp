/*
 * Decodes JPEG 2000, either a bare codestream or one wrapped in JP2 boxes, from memory into an
 * 8-bit raster. Checks on tile count, picture size and sample memory run in the order in which
 * openjpeg would spend the resources: the first before its header read, the others between header
 * and decode. openjpeg pulls the bytes through callbacks that share one cursor. Its planes, which
 * may differ in depth, sign and subsampling, are then interleaved on the first component's grid,
 * with luma-chroma pictures turned into RGB on the way.
 */
#include "core/platform/FormatDecoders.h"

#include "core/platform/PictureLimits.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/platform/OpenJpegSupport.h"

namespace
{
    // The cursor the three stream callbacks share. It borrows the bytes, so the caller's buffer
    // must outlive the stream.
    struct J2kMemory
    {
        const std::uint8_t* data = nullptr;
        OPJ_UINT64 size = 0;
        OPJ_UINT64 position = 0;
    };

    OPJ_SIZE_T readMemory (void* out, OPJ_SIZE_T count, void* user)
    {
        auto* m = static_cast<J2kMemory*> (user);
        if (m->position >= m->size)
            return (OPJ_SIZE_T) -1;  // end of stream

        // A read near the end is short: with 10 bytes left and 4096 asked for, 10 are copied and
        // the next call reports the end.
        const auto n = (OPJ_SIZE_T) std::min<OPJ_UINT64> (count, m->size - m->position);
        std::memcpy (out, m->data + m->position, n);
        m->position += n;
        return n;
    }

    OPJ_OFF_T skipMemory (OPJ_OFF_T count, void* user)
    {
        auto* m = static_cast<J2kMemory*> (user);
        // openjpeg may skip backwards. The step is cut at the start of the data, and the distance
        // really moved is returned with its sign.
        if (count < 0)
        {
            const auto back = std::min<OPJ_UINT64> ((OPJ_UINT64) -count, m->position);
            m->position -= back;
            return -(OPJ_OFF_T) back;
        }

        const auto n = std::min<OPJ_UINT64> ((OPJ_UINT64) count, m->size - std::min (m->size, m->position));
        m->position += n;
        return (OPJ_OFF_T) n;
    }

    // An offset equal to the size is accepted; the read that follows then reports the end of the
    // stream. A refused seek leaves the cursor where it was.
    OPJ_BOOL seekMemory (OPJ_OFF_T offset, void* user)
    {
        auto* m = static_cast<J2kMemory*> (user);
        if (offset < 0 || (OPJ_UINT64) offset > m->size)
            return OPJ_FALSE;

        m->position = (OPJ_UINT64) offset;
        return OPJ_TRUE;
    }

    bool isJp2Box (const std::uint8_t* data, std::size_t size) noexcept
    {
        static const std::uint8_t signature[] = { 0, 0, 0, 0x0c, 'j', 'P', ' ', ' ', 0x0d, 0x0a, 0x87, 0x0a };
        return size >= sizeof (signature) && std::memcmp (data, signature, sizeof (signature)) == 0;
    }

    // Reads n bytes as a big-endian number, so 00 00 00 0c gives 12. The caller must have checked
    // that the bytes exist, and n may be at most 8.
    std::uint64_t be (const std::uint8_t* p, int n) noexcept
    {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | p[i];
        return v;
    }

    // Where the codestream begins: at 0, or inside the file's top-level "jp2c" box. size when there is none.
    std::size_t codestreamStart (const std::uint8_t* data, std::size_t size) noexcept
    {
        if (! isJp2Box (data, size))
            return 0;

        std::size_t at = 0;

        // Walks the top-level boxes, each a 4-byte length, a 4-byte type and its content. The step
        // below never exceeds what is left, so size - at cannot wrap.
        while (size - at >= 8)
        {
            std::uint64_t length = be (data + at, 4);
            std::size_t header = 8;

            // A length of 1 means the real length follows the type as 8 bytes, which makes the box
            // header 16 bytes long.
            if (length == 1)
            {
                if (size - at < 16)
                    break;
                length = be (data + at + 8, 8);
                header = 16;
            }

            // Tested before the length is judged, so a codestream box that runs to the end of the
            // file (length 0) or states too much is still found.
            if (std::memcmp (data + at + 4, "jp2c", 4) == 0)
                return at + header;

            // Length 0 means the box is the file's last. A length shorter than its own header
            // could stall the walk or misplace the next box.
            if (length == 0 || length < header || length > size - at)
                break;

            at += (std::size_t) length;
        }

        return size;
    }

    // openjpeg sets up the coding parameters of every tile and component while it reads the header, some
    // kilobytes and up to a tenth of a millisecond each, before any tile data: 169 bytes naming 32769 tiles
    // of 24 x 16 pixels take 400 MB and seconds. Each tile's data needs a tile-part header (SOT and SOD,
    // 14 bytes), so a codestream naming more than a few tiles with room for the headers of fewer than a
    // sixteenth of them cannot be a picture.
    bool namesFarMoreTilesThanItCanHold (const std::uint8_t* data, std::size_t size) noexcept
    {
        constexpr std::uint64_t tileComponentsAlwaysAllowed = 256, bytesPerTilePart = 14, minHeldShare = 16;

        const auto start = codestreamStart (data, size);
        // 42 is the 6 bytes before the size fields plus the 36 up to the end of the component
        // count, so the reads below stay inside the data.
        if (start >= size || size - start < 42 || be (data + start, 4) != 0xff4fff51)
            return false;  // openjpeg judges it

        // Skips the start marker, the size marker and the segment length, two bytes each.
        const auto* siz = data + start + 6;
        // These are the right and bottom edges on the reference grid, not the picture's own size,
        // which its offset can make smaller.
        const auto width = be (siz + 2, 4), height = be (siz + 6, 4);
        const auto tileWidth = be (siz + 18, 4), tileHeight = be (siz + 22, 4);
        const auto tileX = be (siz + 26, 4), tileY = be (siz + 30, 4);
        const auto components = be (siz + 34, 2);

        if (tileWidth == 0 || tileHeight == 0 || tileX >= width || tileY >= height)
            return false;

        // Each count is below 2^32; their product is held below 2^40 so that nothing below overflows.
        const auto across = (width - tileX + tileWidth - 1) / tileWidth, down = (height - tileY + tileHeight - 1) / tileHeight;
        constexpr std::uint64_t manyTiles = (std::uint64_t) 1 << 40;
        // The division tests for overflow without multiplying first. down is at least 1 here
        // because tileY lies below height.
        const auto tiles = across > manyTiles / down ? manyTiles : across * down;
        const auto heldTiles = (size - start) / bytesPerTilePart;

        // For the 169 bytes above, 169 / 14 gives room for 12 tile headers, below 32769 / 16 =
        // 2048, so they are refused. Up to 256 tile components pass whatever the file's length.
        return tiles * std::max<std::uint64_t> (components, 1) > tileComponentsAlwaysAllowed
            && heldTiles < tiles / minHeldShare;
    }

    // One component's sample at (x, y) of the first component's grid, as 8 bits.
    struct ComponentReader
    {
        const opj_image_comp_t* comp = nullptr;
        std::uint32_t baseDx = 1, baseDy = 1;
        std::int64_t offset = 0, maximum = 255;

        ComponentReader (const opj_image_comp_t& c, const opj_image_comp_t& base)
            : comp (&c), baseDx (base.dx), baseDy (base.dy)
        {
            // Held to 1 to 31 so that the shifts stay defined whatever the file states. A signed
            // 8-bit component gets offset 128, which moves -128..127 to 0..255.
            const auto precision = std::min<OPJ_UINT32> (std::max<OPJ_UINT32> (c.prec, 1), 31);
            offset = c.sgnd ? ((std::int64_t) 1 << (precision - 1)) : 0;
            maximum = ((std::int64_t) 1 << precision) - 1;
        }

        std::uint8_t at (std::uint32_t x, std::uint32_t y) const noexcept
        {
            // Goes through the reference grid: with chroma at half width, x = 5 reads column 5 x 1
            // / 2 = 2. The cap at the last column covers planes that end earlier than the first
            // component's.
            const auto cx = std::min<std::uint64_t> ((std::uint64_t) x * baseDx / std::max<OPJ_UINT32> (comp->dx, 1), comp->w - 1);
            const auto cy = std::min<std::uint64_t> ((std::uint64_t) y * baseDy / std::max<OPJ_UINT32> (comp->dy, 1), comp->h - 1);
            auto v = (std::int64_t) comp->data[cy * comp->w + cx] + offset;
            v = std::clamp<std::int64_t> (v, 0, maximum);
            // Scales to 8 bits with rounding: the 12-bit value 2048 becomes (2048 x 255 + 2047) /
            // 4095 = 128. With 8-bit samples the value needs no scaling.
            return maximum == 255 ? (std::uint8_t) v : (std::uint8_t) ((v * 255 + maximum / 2) / maximum);
        }
    };

    std::uint8_t clampRound (double v) noexcept
    {
        return (std::uint8_t) std::clamp ((int) std::lround (v), 0, 255);
    }

    PictureReadStatus convertImage (const opj_image_t& image, DecodedRaster& raster)
    {
        const auto numComps = image.numcomps;
        if (numComps == 0 || image.comps == nullptr)
            return PictureReadStatus::notAPicture;

        // ComponentReader takes w - 1 and h - 1 and reads data unchecked, so an empty plane must
        // be turned away here.
        for (OPJ_UINT32 i = 0; i < numComps; ++i)
            if (image.comps[i].data == nullptr || image.comps[i].w == 0 || image.comps[i].h == 0)
                return PictureReadStatus::notAPicture;

        const auto& base = image.comps[0];
        // Judged again on the decoded plane, since this size, not the one worked out from the
        // header, shapes the raster.
        if (! isPictureSizeAllowed (base.w, base.h))
            return PictureReadStatus::notAPicture;

        // The alpha component: the one the file marks as opacity, else a component past the colour ones.
        const bool cmyk = image.color_space == OPJ_CLRSPC_CMYK && numComps >= 4;
        // Two components thus mean grey and alpha, and four outside CMYK mean RGB and alpha.
        // Components beyond these are left out.
        const OPJ_UINT32 colourComps = cmyk ? 4 : (numComps >= 3 ? 3 : 1);
        int alpha = -1;

        // When several components are marked as opacity, the last one counts.
        for (OPJ_UINT32 i = 0; i < numComps; ++i)
            if (image.comps[i].alpha != 0)
                alpha = (int) i;

        if (alpha < 0 && numComps > colourComps)
            alpha = (int) colourComps;

        // An opacity mark on a colour component, say the third of three, would leave too few
        // colours for the layout.
        if (alpha >= 0 && (OPJ_UINT32) alpha < colourComps)
            return PictureReadStatus::notAPicture;

        // openjpeg gives 1 for plain opacity and 2 for opacity already multiplied into the
        // colours.
        raster.alphaPremultiplied = alpha >= 0 && image.comps[alpha].alpha == 2;

        RasterLayout layout = RasterLayout::grey;
        if (cmyk)                  layout = alpha >= 0 ? RasterLayout::cmykAlpha : RasterLayout::cmyk;
        else if (colourComps == 3) layout = alpha >= 0 ? RasterLayout::rgba : RasterLayout::rgb;
        else                       layout = alpha >= 0 ? RasterLayout::greyAlpha : RasterLayout::grey;

        if (! raster.allocate ((int) base.w, (int) base.h, layout))
            return PictureReadStatus::outOfMemory;

        // The order of the readers is the order of samples in a pixel: colours first, alpha last,
        // as the layouts chosen above expect.
        std::vector<ComponentReader> readers;
        for (OPJ_UINT32 i = 0; i < colourComps; ++i)
            readers.emplace_back (image.comps[i], base);
        if (alpha >= 0)
            readers.emplace_back (image.comps[alpha], base);

        const bool ycc = colourComps == 3 && (image.color_space == OPJ_CLRSPC_SYCC || image.color_space == OPJ_CLRSPC_EYCC);
        std::uint8_t* out = raster.samples.get();

        for (std::uint32_t y = 0; y < base.h; ++y)
        {
            for (std::uint32_t x = 0; x < base.w; ++x)
            {
                for (const auto& r : readers)
                    *out++ = r.at (x, y);

                if (ycc)
                {
                    // out already stands behind the pixel, so this steps back over its 3 or 4
                    // samples; an alpha at p[3] is left alone.
                    std::uint8_t* p = out - readers.size();
                    // All three are read before any is overwritten. Chroma is centred on 128, so a
                    // pixel with both at 128 comes out grey at its luma.
                    const double yy = p[0], cb = p[1] - 128.0, cr = p[2] - 128.0;
                    p[0] = clampRound (yy + 1.402 * cr);
                    p[1] = clampRound (yy - 0.344136 * cb - 0.714136 * cr);
                    p[2] = clampRound (yy + 1.772 * cb);
                }
            }
        }

        // Copied, because the profile buffer belongs to the openjpeg image.
        if (image.icc_profile_buf != nullptr && image.icc_profile_len > 0)
            raster.iccProfile.replaceAll (image.icc_profile_buf, image.icc_profile_len);

        return PictureReadStatus::decoded;
    }
}

DecodeResult decodeJpeg2000 (const std::uint8_t* data, std::size_t size)
{
    // Must come before the header is read, as that is where the tile cost arises.
    if (namesFarMoreTilesThanItCanHold (data, size))
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    // Declared before the openjpeg parts and so destroyed after them: the stream keeps this
    // object's address.
    J2kMemory memory;
    memory.data = data;
    memory.size = size;

    OpenJpegParts parts;
    parts.codec = opj_create_decompress (isJp2Box (data, size) ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    if (parts.codec == nullptr)
        return DecodeResult::failure (PictureReadStatus::outOfMemory);

    silenceOpenJpegMessages (parts.codec);

    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters (&parameters);
    if (! opj_setup_decoder (parts.codec, &parameters))
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    // The bytes are all in memory: a read buffer larger than they are only costs a megabyte a picture.
    parts.stream = opj_stream_create (std::clamp<std::size_t> (size, 4096, OPJ_J2K_STREAM_CHUNK_SIZE), OPJ_TRUE);
    if (parts.stream == nullptr)
        return DecodeResult::failure (PictureReadStatus::outOfMemory);

    // No free function is given, as the cursor lives on this stack frame.
    opj_stream_set_user_data (parts.stream, &memory, nullptr);
    opj_stream_set_user_data_length (parts.stream, memory.size);
    opj_stream_set_read_function (parts.stream, readMemory);
    opj_stream_set_skip_function (parts.stream, skipMemory);
    opj_stream_set_seek_function (parts.stream, seekMemory);

    if (! opj_read_header (parts.stream, parts.codec, &parts.image) || parts.image == nullptr)
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    // Refuse oversized pictures before any sample is allocated.
    const auto& header = *parts.image;
    if (header.numcomps == 0 || header.comps == nullptr || header.x1 <= header.x0 || header.y1 <= header.y0)
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    const auto dx = std::max<OPJ_UINT32> (header.comps[0].dx, 1), dy = std::max<OPJ_UINT32> (header.comps[0].dy, 1);
    // Counts the grid points that are multiples of dx: from x0 = 1 to x1 = 10 with dx = 2 it gives
    // 5 - 1 = 4 columns.
    const auto width = ((std::int64_t) header.x1 + dx - 1) / dx - ((std::int64_t) header.x0 + dx - 1) / dx;
    const auto height = ((std::int64_t) header.y1 + dy - 1) / dy - ((std::int64_t) header.y0 + dy - 1) / dy;
    if (! isPictureSizeAllowed (width, height))
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    // openjpeg decodes into 32-bit samples of its own, a plane per component, before a byte of our raster
    // exists: a header of a few hundred bytes stating 400 megapixels in three components asks it for 4.8 GB.
    // Those planes are held to one read's pixel budget.
    const std::int64_t sampleBytesLimit = pixelBytesPerReadLimit();
    std::int64_t sampleBytes = 0;

    // Sums the planes at their own subsampling: 4000 x 3000 in three full components is
    // 144,000,000 bytes, while a plane halved both ways counts a quarter. Testing after each
    // component stops the sum soon after it passes the limit.
    for (OPJ_UINT32 c = 0; c < header.numcomps; ++c)
    {
        const auto cdx = (std::int64_t) std::max<OPJ_UINT32> (header.comps[c].dx, 1);
        const auto cdy = (std::int64_t) std::max<OPJ_UINT32> (header.comps[c].dy, 1);
        const auto cw = ((std::int64_t) header.x1 + cdx - 1) / cdx - ((std::int64_t) header.x0 + cdx - 1) / cdx;
        const auto ch = ((std::int64_t) header.y1 + cdy - 1) / cdy - ((std::int64_t) header.y0 + cdy - 1) / cdy;
        sampleBytes += cw * ch * (std::int64_t) sizeof (OPJ_INT32);

        if (sampleBytes > sampleBytesLimit)
            return DecodeResult::failure (PictureReadStatus::notAPicture);
    }

    if (! opj_decode (parts.codec, parts.stream, parts.image) || ! opj_end_decompress (parts.codec, parts.stream))
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    DecodeResult result;

    // Covers allocations such as the reader list, so running out of memory becomes a status
    // instead of leaving as an exception.
    try
    {
        result.status = convertImage (*parts.image, result.raster);
    }
    catch (const std::bad_alloc&)
    {
        result.status = PictureReadStatus::outOfMemory;
    }

    // A failure can come after the raster was allocated or partly filled; the caller then gets an
    // empty one.
    if (result.status != PictureReadStatus::decoded)
        result.raster = DecodedRaster();

    return result;
}
