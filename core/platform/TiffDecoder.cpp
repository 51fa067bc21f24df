#include "core/platform/FormatDecoders.h"

#include "core/platform/PictureLimits.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <tiffio.h>

namespace
{
    // The pictures the program opens have at most four colour samples (CMYK) plus alpha; a few more
    // leave room for writers that add extra channels. Samples are at most 64-bit floats.
    constexpr std::uint16_t maxTiffSamplesPerPixel = 8;
    constexpr std::uint16_t maxTiffBitsPerSample = 64;

    //==============================================================================
    // libtiff reads straight from the file's bytes.
    struct TiffMemory
    {
        const std::uint8_t* data = nullptr;
        toff_t size = 0;
        toff_t position = 0;
    };

    tmsize_t readMemory (thandle_t handle, void* out, tmsize_t count)
    {
        auto* m = static_cast<TiffMemory*> (handle);
        if (count <= 0 || m->position >= m->size)
            return 0;

        const auto n = std::min<toff_t> ((toff_t) count, m->size - m->position);
        std::memcpy (out, m->data + m->position, (std::size_t) n);
        m->position += n;
        return (tmsize_t) n;
    }

    tmsize_t refuseWrite (thandle_t, void*, tmsize_t)     { return -1; }
    int closeMemory (thandle_t)                            { return 0; }
    toff_t sizeOfMemory (thandle_t handle)                 { return static_cast<TiffMemory*> (handle)->size; }
    void unmapMemory (thandle_t, void*, toff_t)            {}

    toff_t seekMemory (thandle_t handle, toff_t offset, int whence)
    {
        auto* m = static_cast<TiffMemory*> (handle);
        const auto signedOffset = (std::int64_t) offset;
        std::int64_t base = 0;

        if (whence == SEEK_CUR)       base = (std::int64_t) m->position;
        else if (whence == SEEK_END)  base = (std::int64_t) m->size;

        const auto target = base + signedOffset;
        if (target < 0)
            return (toff_t) -1;

        m->position = (toff_t) target;
        return m->position;
    }

    int mapMemory (thandle_t handle, void** base, toff_t* size)
    {
        auto* m = static_cast<TiffMemory*> (handle);
        *base = const_cast<std::uint8_t*> (m->data);
        *size = m->size;
        return 1;
    }

    int ignoreMessage (TIFF*, void*, const char*, const char*, va_list)   { return 1; }

    struct TiffCloser
    {
        void operator() (TIFF* tif) const noexcept      { TIFFClose (tif); }
    };

    // Damaged files may claim huge tables; libtiff refuses single allocations above this.
    constexpr tmsize_t maxLibTiffAllocation = (tmsize_t) 1 << 30;

    std::unique_ptr<TIFF, TiffCloser> openMemory (TiffMemory& memory)
    {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (options == nullptr)
            return {};

        TIFFOpenOptionsSetErrorHandlerExtR (options, ignoreMessage, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR (options, ignoreMessage, nullptr);
        TIFFOpenOptionsSetMaxSingleMemAlloc (options, maxLibTiffAllocation);

        TIFF* tif = TIFFClientOpenExt ("picture", "r", &memory, readMemory, refuseWrite, seekMemory, closeMemory,
                                       sizeOfMemory, mapMemory, unmapMemory, options);
        TIFFOpenOptionsFree (options);
        return std::unique_ptr<TIFF, TiffCloser> (tif);
    }

    //==============================================================================
    // How the samples of the file map onto the raster's channels.
    struct SampleMapping
    {
        int bitsPerSample = 8;
        int colourSamples = 1;     // 1 grey or palette, 3 RGB, 4 CMYK
        int alphaSample = -1;      // index of the alpha sample, or -1
        bool minIsWhite = false;
        bool palette = false;
        const std::uint16_t* colourMap[3] = { nullptr, nullptr, nullptr };
        bool colourMapIs8Bit = false;
        int targetChannels = 1;

        std::uint8_t scale (unsigned v) const noexcept
        {
            switch (bitsPerSample)
            {
                case 1:  return (std::uint8_t) (v * 255);
                case 2:  return (std::uint8_t) (v * 85);
                case 4:  return (std::uint8_t) (v * 17);
                case 16: return roundSample16 (v);
                default: return (std::uint8_t) v;
            }
        }

        std::uint8_t mapColour (unsigned v) const noexcept
        {
            const auto c = scale (v);
            return minIsWhite ? (std::uint8_t) (255 - c) : c;
        }

        std::uint8_t mapPalette (unsigned index, int component) const noexcept
        {
            const unsigned entries = 1u << bitsPerSample;
            if (index >= entries)
                return 0;
            const unsigned v = colourMap[component][index];
            return colourMapIs8Bit ? (std::uint8_t) v : roundSample16 (v);
        }

        // True when a stored pixel of samplesPerPixel samples already is a raster pixel: 8-bit samples,
        // neither inverted nor palette indices, colour then alpha (if any) and nothing more. Rows in that
        // form (the usual 8-bit RGB, RGBA, grey and CMYK files) are copied as they stand.
        bool storesVerbatim (int samplesPerPixel) const noexcept
        {
            const int expected = colourSamples + (alphaSample >= 0 ? 1 : 0);
            return bitsPerSample == 8 && ! palette && ! minIsWhite && samplesPerPixel == expected
                && targetChannels == expected && (alphaSample < 0 || alphaSample == colourSamples);
        }

        // Stores sample number s of a pixel (value v) into the pixel's raster channels.
        void store (std::uint8_t* pixel, int s, unsigned v) const noexcept
        {
            if (s == alphaSample)
            {
                pixel[targetChannels - 1] = scale (v);
            }
            else if (s < colourSamples)
            {
                if (palette)
                {
                    pixel[0] = mapPalette (v, 0);
                    pixel[1] = mapPalette (v, 1);
                    pixel[2] = mapPalette (v, 2);
                }
                else
                {
                    pixel[s] = mapColour (v);
                }
            }
        }
    };

    inline unsigned readSample (const std::uint8_t* row, int bits, std::size_t index) noexcept
    {
        switch (bits)
        {
            case 8:
                return row[index];
            case 16:
            {
                std::uint16_t v;
                std::memcpy (&v, row + index * 2, 2);  // libtiff has already put it in the machine's order
                return v;
            }
            default:
            {
                const std::size_t bit = index * (std::size_t) bits;
                const unsigned shift = 8u - (unsigned) bits - (unsigned) (bit & 7);
                return (row[bit >> 3] >> shift) & ((1u << bits) - 1u);
            }
        }
    }

    // Converts count pixels of one stored row (all samples interleaved, or the one sample plane) into the
    // raster row starting at target.
    void convertRow (const SampleMapping& mapping, const std::uint8_t* stored, int samplesPerPixel, int plane,
                     std::size_t count, std::uint8_t* target) noexcept
    {
        if (plane < 0 && mapping.storesVerbatim (samplesPerPixel))
        {
            std::memcpy (target, stored, count * (std::size_t) samplesPerPixel);
            return;
        }

        for (std::size_t i = 0; i < count; ++i, target += mapping.targetChannels)
        {
            if (plane < 0)
            {
                for (int s = 0; s < samplesPerPixel; ++s)
                    mapping.store (target, s, readSample (stored, mapping.bitsPerSample, i * (std::size_t) samplesPerPixel + (std::size_t) s));
            }
            else
            {
                mapping.store (target, plane, readSample (stored, mapping.bitsPerSample, i));
            }
        }
    }

    //==============================================================================
    bool readStrips (TIFF* tif, const SampleMapping& mapping, int samplesPerPixel, bool separatePlanes, DecodedRaster& raster)
    {
        std::vector<std::uint8_t> line ((std::size_t) TIFFScanlineSize64 (tif));
        if (line.empty())
            return false;

        const int planes = separatePlanes ? samplesPerPixel : 1;
        const auto rowBytes = raster.getRowBytes();

        for (int plane = 0; plane < planes; ++plane)
        {
            for (int y = 0; y < raster.height; ++y)
            {
                if (TIFFReadScanline (tif, line.data(), (std::uint32_t) y, (std::uint16_t) plane) < 0)
                    return false;

                convertRow (mapping, line.data(), samplesPerPixel, separatePlanes ? plane : -1, (std::size_t) raster.width,
                            raster.samples.get() + (std::size_t) y * rowBytes);
            }
        }
        return true;
    }

    bool readTiles (TIFF* tif, const SampleMapping& mapping, int samplesPerPixel, bool separatePlanes, DecodedRaster& raster)
    {
        std::uint32_t tileWidth = 0, tileHeight = 0;
        TIFFGetField (tif, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField (tif, TIFFTAG_TILELENGTH, &tileHeight);

        const auto tileBytes = TIFFTileSize64 (tif);
        if (tileWidth == 0 || tileHeight == 0 || tileBytes == 0)
            return false;

        std::vector<std::uint8_t> tile ((std::size_t) tileBytes);
        const std::size_t tileRowBytes = (std::size_t) TIFFTileRowSize64 (tif);
        if (tileRowBytes == 0 || tileRowBytes * tileHeight > tile.size())
            return false;

        const int planes = separatePlanes ? samplesPerPixel : 1;
        const auto rowBytes = raster.getRowBytes();
        const auto channels = (std::size_t) mapping.targetChannels;

        for (int plane = 0; plane < planes; ++plane)
        {
            for (std::uint32_t ty = 0; ty < (std::uint32_t) raster.height; ty += tileHeight)
            {
                for (std::uint32_t tx = 0; tx < (std::uint32_t) raster.width; tx += tileWidth)
                {
                    if (TIFFReadTile (tif, tile.data(), tx, ty, 0, (std::uint16_t) plane) < 0)
                        return false;

                    const auto rows = std::min<std::uint32_t> (tileHeight, (std::uint32_t) raster.height - ty);
                    const auto columns = std::min<std::uint32_t> (tileWidth, (std::uint32_t) raster.width - tx);

                    for (std::uint32_t r = 0; r < rows; ++r)
                        convertRow (mapping, tile.data() + r * tileRowBytes, samplesPerPixel, separatePlanes ? plane : -1, columns,
                                    raster.samples.get() + (std::size_t) (ty + r) * rowBytes + tx * channels);
                }
            }
        }
        return true;
    }

    //==============================================================================
    // libtiff's own RGBA reader, for the forms read by no path of ours (subsampled YCbCr, old-style JPEG,
    // CIE Lab, ...). It hands out premultiplied colour.
    PictureReadStatus readThroughRgbaInterface (TIFF* tif, DecodedRaster& raster)
    {
        char message[1024] = {};
        if (! TIFFRGBAImageOK (tif, message))
            return PictureReadStatus::notAPicture;

        TIFFRGBAImage image;
        if (! TIFFRGBAImageBegin (&image, tif, 0, message))
            return PictureReadStatus::notAPicture;

        // Rows in stored order; the orientation is applied once, by the shared finishing step.
        image.req_orientation = ORIENTATION_TOPLEFT;
        image.orientation = ORIENTATION_TOPLEFT;

        if (! raster.allocate ((int) image.width, (int) image.height, RasterLayout::rgba))
        {
            TIFFRGBAImageEnd (&image);
            return PictureReadStatus::outOfMemory;
        }

        // TIFFRGBAImageGet writes one 32-bit word per pixel whose bytes are red, green, blue, alpha in memory
        // on a little-endian machine: the raster's own RGBA layout, so it fills the raster's rows directly
        // (no second picture-sized buffer outside the read's claim). Cleared first, so pixels of a damaged
        // file that libtiff leaves out are transparent, not stale memory.
        static_assert (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the raster takes libtiff's words as RGBA bytes");
        std::memset (raster.samples.get(), 0, raster.getRowBytes() * (std::size_t) raster.height);
        auto* words = reinterpret_cast<std::uint32_t*> (raster.samples.get());
        const bool ok = TIFFRGBAImageGet (&image, words, image.width, image.height) != 0;
        TIFFRGBAImageEnd (&image);

        if (! ok)
            return PictureReadStatus::notAPicture;

        raster.alphaPremultiplied = true;
        return PictureReadStatus::decoded;
    }

    void readResolution (TIFF* tif, DecodedRaster& raster)
    {
        float x = 0.0f, y = 0.0f;
        std::uint16_t unit = RESUNIT_INCH;

        if (TIFFGetField (tif, TIFFTAG_XRESOLUTION, &x) != 1 || TIFFGetField (tif, TIFFTAG_YRESOLUTION, &y) != 1)
            return;

        TIFFGetFieldDefaulted (tif, TIFFTAG_RESOLUTIONUNIT, &unit);

        if (unit != RESUNIT_INCH && unit != RESUNIT_CENTIMETER)
            return;

        if (x > 0.0f && y > 0.0f)
        {
            const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
            raster.dpiX = x * perInch;
            raster.dpiY = y * perInch;
        }
    }

    /** False when the strips or tiles hold far fewer bytes than even the tightest compression of the picture
        would: a file of a few hundred bytes stating 60 megapixels with no data (libtiff reads absent strips as
        blank) costs seconds and gives nothing. Fax codings, which pack a blank row into a few bits, and
        old-style JPEG, which keeps its data elsewhere, are not judged.
    */
    bool dataCouldHoldPicture (TIFF* tif, std::uint16_t compression, std::uint64_t fileSize)
    {
        if (compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTFAX3
            || compression == COMPRESSION_CCITTFAX4 || compression == COMPRESSION_CCITTRLEW
            || compression == COMPRESSION_OJPEG)
            return true;

        const bool tiled = TIFFIsTiled (tif) != 0;
        const std::uint64_t pieces = tiled ? TIFFNumberOfTiles (tif) : TIFFNumberOfStrips (tif);
        const std::uint64_t pieceBytes = (std::uint64_t) (tiled ? TIFFTileSize64 (tif) : TIFFStripSize64 (tif));
        std::uint64_t* counts = nullptr;

        if (TIFFGetField (tif, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) != 1 || counts == nullptr)
            return false;

        std::uint64_t stored = 0;

        for (std::uint64_t i = 0; i < pieces && stored < fileSize; ++i)
            stored += std::min (counts[i], fileSize);

        stored = std::min (stored, fileSize);

        // JPEG packs a blank block tighter than zlib does; 4096 to one leaves room for any real picture.
        constexpr std::uint64_t maxRatio = 4096, spare = 65536;
        const auto raw = pieces * pieceBytes;
        return raw <= spare || (raw - spare) / maxRatio <= stored;
    }

    PictureReadStatus decodeFirstDirectory (TIFF* tif, std::uint64_t fileSize, DecodedRaster& raster)
    {
        std::uint32_t width = 0, height = 0;
        if (TIFFGetField (tif, TIFFTAG_IMAGEWIDTH, &width) != 1 || TIFFGetField (tif, TIFFTAG_IMAGELENGTH, &height) != 1
            || ! isPictureSizeAllowed (width, height))
            return PictureReadStatus::notAPicture;

        std::uint16_t bits = 1, samplesPerPixel = 1, planar = PLANARCONFIG_CONTIG, sampleFormat = SAMPLEFORMAT_UINT;
        std::uint16_t photometric = 0, compression = COMPRESSION_NONE, extraCount = 0, orientation = ORIENTATION_TOPLEFT;
        std::uint16_t* extraTypes = nullptr;

        TIFFGetFieldDefaulted (tif, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted (tif, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
        TIFFGetFieldDefaulted (tif, TIFFTAG_PLANARCONFIG, &planar);
        TIFFGetFieldDefaulted (tif, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
        TIFFGetFieldDefaulted (tif, TIFFTAG_COMPRESSION, &compression);
        TIFFGetFieldDefaulted (tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
        TIFFGetFieldDefaulted (tif, TIFFTAG_ORIENTATION, &orientation);

        // Refused before any row is read: a claim of thousands of samples a pixel makes every row
        // gigabytes long and costs minutes for a file of a few hundred bytes.
        if (samplesPerPixel == 0 || samplesPerPixel > maxTiffSamplesPerPixel || bits == 0 || bits > maxTiffBitsPerSample
            || extraCount > samplesPerPixel)
            return PictureReadStatus::notAPicture;

        if (! dataCouldHoldPicture (tif, compression, fileSize))
            return PictureReadStatus::notAPicture;

        if (TIFFGetField (tif, TIFFTAG_PHOTOMETRIC, &photometric) != 1)
            photometric = samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;

        raster.orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
        readResolution (tif, raster);

        std::uint32_t profileLength = 0;
        void* profile = nullptr;
        if (TIFFGetField (tif, TIFFTAG_ICCPROFILE, &profileLength, &profile) == 1 && profile != nullptr && profileLength > 0)
            raster.iccProfile.replaceAll (profile, profileLength);

        SampleMapping mapping;
        mapping.bitsPerSample = bits;

        bool ownPath = (sampleFormat == SAMPLEFORMAT_UINT || sampleFormat == SAMPLEFORMAT_VOID)
                    && (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16);

        switch (photometric)
        {
            case PHOTOMETRIC_MINISWHITE:
            case PHOTOMETRIC_MINISBLACK:
                mapping.colourSamples = 1;
                mapping.minIsWhite = photometric == PHOTOMETRIC_MINISWHITE;
                break;
            case PHOTOMETRIC_PALETTE:
                mapping.colourSamples = 1;
                mapping.palette = true;
                ownPath = ownPath && bits <= 8
                       && TIFFGetField (tif, TIFFTAG_COLORMAP, &mapping.colourMap[0], &mapping.colourMap[1], &mapping.colourMap[2]) == 1;
                break;
            case PHOTOMETRIC_RGB:
                mapping.colourSamples = 3;
                break;
            case PHOTOMETRIC_SEPARATED:
            {
                std::uint16_t inkSet = INKSET_CMYK;
                TIFFGetFieldDefaulted (tif, TIFFTAG_INKSET, &inkSet);
                mapping.colourSamples = 4;
                ownPath = ownPath && inkSet == INKSET_CMYK;
                break;
            }
            case PHOTOMETRIC_YCBCR:
                // JPEG-compressed YCbCr comes out of libtiff's JPEG codec as RGB when asked.
                ownPath = ownPath && compression == COMPRESSION_JPEG && planar == PLANARCONFIG_CONTIG
                       && TIFFSetField (tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB) == 1;
                mapping.colourSamples = 3;
                break;
            default:
                ownPath = false;
                break;
        }

        if (extraCount > 0 && extraTypes != nullptr
            && (extraTypes[0] == EXTRASAMPLE_ASSOCALPHA || extraTypes[0] == EXTRASAMPLE_UNASSALPHA))
        {
            mapping.alphaSample = samplesPerPixel - extraCount;
            raster.alphaPremultiplied = extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
        }

        ownPath = ownPath && samplesPerPixel >= mapping.colourSamples + (mapping.alphaSample >= 0 ? 1 : 0)
                          && mapping.alphaSample != 0 && mapping.alphaSample < mapping.colourSamples + extraCount;

        if (! ownPath)
        {
            raster.iccProfile.reset();  // libtiff's RGBA reader has already left the profile's colour model
            raster.alphaPremultiplied = false;
            return readThroughRgbaInterface (tif, raster);
        }

        if (mapping.palette)
        {
            // Old writers put 8-bit values in the 16-bit colour map.
            const unsigned entries = 1u << bits;
            mapping.colourMapIs8Bit = true;
            for (unsigned i = 0; i < entries && mapping.colourMapIs8Bit; ++i)
                for (int c = 0; c < 3; ++c)
                    if (mapping.colourMap[c][i] > 255)
                        mapping.colourMapIs8Bit = false;
        }

        const bool alpha = mapping.alphaSample >= 0;
        RasterLayout layout = RasterLayout::grey;
        if (mapping.palette || mapping.colourSamples == 3)  layout = alpha ? RasterLayout::rgba : RasterLayout::rgb;
        else if (mapping.colourSamples == 4)                layout = alpha ? RasterLayout::cmykAlpha : RasterLayout::cmyk;
        else                                                layout = alpha ? RasterLayout::greyAlpha : RasterLayout::grey;

        if (mapping.palette)
            raster.iccProfile.reset();  // a profile describes colour samples, not palette indices

        mapping.targetChannels = getRasterChannels (layout);

        if (! raster.allocate ((int) width, (int) height, layout))
            return PictureReadStatus::outOfMemory;

        std::memset (raster.samples.get(), 0, raster.getRowBytes() * height);

        const bool separate = planar == PLANARCONFIG_SEPARATE && samplesPerPixel > 1;
        const bool ok = TIFFIsTiled (tif) ? readTiles (tif, mapping, samplesPerPixel, separate, raster)
                                          : readStrips (tif, mapping, samplesPerPixel, separate, raster);

        return ok ? PictureReadStatus::decoded : PictureReadStatus::notAPicture;
    }
}

DecodeResult decodeTiff (const std::uint8_t* data, std::size_t size)
{
    TiffMemory memory;
    memory.data = data;
    memory.size = size;

    auto tif = openMemory (memory);
    if (tif == nullptr)
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    DecodeResult result;

    try
    {
        result.status = decodeFirstDirectory (tif.get(), (std::uint64_t) size, result.raster);
    }
    catch (const std::bad_alloc&)
    {
        result.status = PictureReadStatus::outOfMemory;
    }

    if (result.status != PictureReadStatus::decoded)
        result.raster = DecodedRaster();

    return result;
}
