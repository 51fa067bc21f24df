/*
 * Draws small test pictures and codes them in many picture formats, with the options that readers
 * must cope with. Pixels come from a FixturePicture, read as red, green, blue and alpha bytes, and
 * each picture writer walks it row by row. JPEG and PNG are coded into memory by their libraries,
 * TIFF and JPEG 2000 pass through a temporary file that is read back and deleted, and GIF, BMP and
 * PSD are put together here byte by byte. The profile makers return ICC data that can go into a
 * writer's options, and convertWithLittleCms gives reference colours for such a profile. The
 * linear DNG and the Exif orientation go straight to a file the caller names.
 */
#include "tests/core/platform/PictureFixtureWriters.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include <jpeglib.h>
#include <lcms2.h>
#include <openjpeg.h>
#include <png.h>
#include <tiffio.h>

#include "core/platform/Exiv2.h"

//==============================================================================
FixturePicture makeQuadrantPicture (int width, int height)
{
    FixturePicture p (width, height);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Odd sizes give the extra column or row to the right and bottom: at width 5 the left
            // part has 2 columns and the right part 3.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            if (! right && ! bottom)      p.set (x, y, 255, 0, 0);
            else if (right && ! bottom)   p.set (x, y, 0, 255, 0);
            else if (! right && bottom)   p.set (x, y, 0, 0, 255);
            else                          p.set (x, y, 255, 255, 255);
        }
    }
    return p;
}

FixturePicture makeGradientPicture (int width, int height, bool withAlpha)
{
    FixturePicture p (width, height);

    // Dividing by size - 1 lets the last column and row reach 255, and jmax keeps a side of 1 from
    // dividing by zero. Blue wraps past 255, as x + y = 37 gives 259 and so 3. With alpha on, the
    // top left pixel is fully transparent.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.set (x, y, (std::uint8_t) (x * 255 / juce::jmax (1, width - 1)), (std::uint8_t) (y * 255 / juce::jmax (1, height - 1)),
                   (std::uint8_t) ((x + y) * 7), withAlpha ? (std::uint8_t) ((x * 3 + y * 5) & 0xff) : 255);
    return p;
}

void writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // The old file goes first, so a failed write cannot leave earlier contents to be read as the
    // new fixture.
    file.deleteFile();
    if (! file.replaceWithData (bytes.getData(), bytes.getSize()) && bytes.getSize() > 0)
        throw std::runtime_error ("cannot write fixture");
    // An empty block is a valid fixture and no failure; the file is created here so that it exists
    // with no bytes.
    if (bytes.getSize() == 0)
        file.create();
}

namespace
{
    juce::File makeScratchFile (const char* suffix)
    {
        // This only picks an unused name with the suffix; the library that writes the fixture
        // creates the file.
        return juce::File::createTempFile (suffix);
    }

    // Call it only after the writing library has closed the file, or the last buffered bytes may
    // be missing. A file that cannot be read gives an empty block.
    juce::MemoryBlock readAndDelete (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        file.deleteFile();
        return bytes;
    }
}

//==============================================================================
juce::MemoryBlock writeJpeg (const FixturePicture& picture, const JpegOptions& options)
{
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    // The standard handler ends the process on a library error, so options must be ones that
    // libjpeg accepts.
    c.err = jpeg_std_error (&errors);
    jpeg_create_compress (&c);

    // Given a null pointer, libjpeg allocates the buffer itself and replaces it as the file grows.
    // out and size are final only after jpeg_finish_compress. The buffer is not released by
    // jpeg_destroy_compress, so it is copied and freed at the end.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest (&c, &out, &size);

    c.image_width = (JDIMENSION) picture.width;
    c.image_height = (JDIMENSION) picture.height;
    c.input_components = options.greyscale ? 1 : 3;
    c.in_color_space = options.greyscale ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set before. They would also overwrite the
    // quality, the JFIF switch and the density, so those are set after.
    jpeg_set_defaults (&c);
    jpeg_set_quality (&c, options.quality, TRUE);
    c.write_JFIF_header = options.writeJfif ? TRUE : FALSE;
    c.density_unit = (UINT8) options.densityUnit;
    c.X_density = (UINT16) options.xDensity;
    c.Y_density = (UINT16) options.yDensity;

    jpeg_start_compress (&c, TRUE);

    // The profile has to follow jpeg_start_compress and come before the first row. libjpeg splits
    // a large one over several markers, as one segment holds less than 64 KB.
    if (options.iccProfile.getSize() > 0)
        jpeg_write_icc_profile (&c, static_cast<const JOCTET*> (options.iccProfile.getData()), (unsigned) options.iccProfile.getSize());

    // Sized for RGB; a greyscale picture uses the first third only and takes its grey from the red
    // byte.
    std::vector<std::uint8_t> row ((std::size_t) picture.width * 3);
    while (c.next_scanline < c.image_height)
    {
        const int y = (int) c.next_scanline;
        for (int x = 0; x < picture.width; ++x)
        {
            const auto* p = picture.at (x, y);
            if (options.greyscale)
                row[(std::size_t) x] = p[0];
            else
                std::memcpy (&row[(std::size_t) x * 3], p, 3);
        }
        JSAMPROW rows[1] = { row.data() };
        // Writing the row moves next_scanline on, which is what ends the loop.
        jpeg_write_scanlines (&c, rows, 1);
    }

    jpeg_finish_compress (&c);
    jpeg_destroy_compress (&c);

    juce::MemoryBlock bytes (out, size);
    std::free (out);
    return bytes;
}

juce::MemoryBlock writeCmykJpeg (int width, int height, std::uint8_t cyan, std::uint8_t magenta, std::uint8_t yellow, std::uint8_t black)
{
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    c.err = jpeg_std_error (&errors);
    jpeg_create_compress (&c);

    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest (&c, &out, &size);

    c.image_width = (JDIMENSION) width;
    c.image_height = (JDIMENSION) height;
    c.input_components = 4;
    c.in_color_space = JCS_CMYK;
    jpeg_set_defaults (&c);
    jpeg_set_quality (&c, 98, TRUE);
    jpeg_start_compress (&c, TRUE);

    // The inks are stored inverted, as is common for CMYK JPEG: full cyan (255) becomes 0, and no
    // ink becomes 255. The picture has one flat colour, so this single row is built once and sent
    // for each line.
    std::vector<std::uint8_t> row ((std::size_t) width * 4);
    for (int x = 0; x < width; ++x)
    {
        row[(std::size_t) x * 4] = (std::uint8_t) (255 - cyan);
        row[(std::size_t) x * 4 + 1] = (std::uint8_t) (255 - magenta);
        row[(std::size_t) x * 4 + 2] = (std::uint8_t) (255 - yellow);
        row[(std::size_t) x * 4 + 3] = (std::uint8_t) (255 - black);
    }

    while (c.next_scanline < c.image_height)
    {
        JSAMPROW rows[1] = { row.data() };
        jpeg_write_scanlines (&c, rows, 1);
    }

    jpeg_finish_compress (&c);
    jpeg_destroy_compress (&c);

    juce::MemoryBlock bytes (out, size);
    std::free (out);
    return bytes;
}

//==============================================================================
namespace
{
    void appendToBlock (png_structp png, png_bytep data, png_size_t length)
    {
        // The io pointer is the MemoryBlock given to png_set_write_fn, so that block must live
        // until the last write.
        static_cast<juce::MemoryBlock*> (png_get_io_ptr (png))->append (data, length);
    }

    // With a null flush function libpng would use its own, which treats the io pointer as a FILE.
    void noFlush (png_structp) {}
}

juce::MemoryBlock writePng (const FixturePicture& picture, const PngOptions& options, const std::vector<std::uint16_t>* sixteen)
{
    juce::MemoryBlock bytes;
    png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct (png);
    png_set_write_fn (png, &bytes, appendToBlock, noFlush);

    const int colourType = options.greyscale ? (options.alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY)
                                             : (options.alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB);
    const int bits = options.sixteenBit ? 16 : 8;

    png_set_IHDR (png, info, (png_uint_32) picture.width, (png_uint_32) picture.height, bits, colourType,
                  options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    // The horizontal value alone decides whether a resolution is written, and then both values go
    // in.
    if (options.pixelsPerMetreX > 0)
        png_set_pHYs (png, info, options.pixelsPerMetreX, options.pixelsPerMetreY, PNG_RESOLUTION_METER);

    if (options.iccProfile.getSize() > 0)
        png_set_iCCP (png, info, "test", PNG_COMPRESSION_TYPE_BASE,
                      static_cast<png_const_bytep> (options.iccProfile.getData()), (png_uint_32) options.iccProfile.getSize());

    // This writes the chunks that stand before the picture data, so the resolution and the profile
    // must be set by now.
    png_write_info (png, info);

    const int channels = (options.greyscale ? 1 : 3) + (options.alpha ? 1 : 0);
    const std::size_t bytesPerSample = options.sixteenBit ? 2 : 1;
    // The whole picture is prepared at once because interlacing goes over the rows several times.
    // png_write_image makes those passes itself and needs a pointer to each row.
    std::vector<std::uint8_t> rows ((std::size_t) picture.width * (std::size_t) picture.height * (std::size_t) channels * bytesPerSample);
    std::size_t o = 0;

    for (int y = 0; y < picture.height; ++y)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            const auto* p = picture.at (x, y);
            // The 16-bit samples are laid out four to a pixel like the picture, whichever channels
            // are written. At width 8, pixel (2, 1) starts at (8 + 2) * 4 = 40.
            const std::size_t index = ((std::size_t) y * (std::size_t) picture.width + (std::size_t) x) * 4;
            const int sources[4] = { 0, 1, 2, 3 };
            const int greySources[2] = { 0, 3 };

            for (int ch = 0; ch < channels; ++ch)
            {
                // Grey takes the red byte, and its second channel takes alpha from position 3.
                // Colour channels map straight across.
                const int s = options.greyscale ? greySources[ch] : sources[ch == 3 ? 3 : ch];
                if (options.sixteenBit)
                {
                    // Multiplying by 257 repeats the byte, so the full range is kept: 255 becomes
                    // 65535 and 0x80 becomes 0x8080. A given 16-bit vector is used instead, which
                    // allows values that no byte expands to. PNG wants the high byte first.
                    const unsigned v = sixteen != nullptr ? (*sixteen)[index + (std::size_t) s] : p[s] * 257u;
                    rows[o++] = (std::uint8_t) (v >> 8);
                    rows[o++] = (std::uint8_t) (v & 0xff);
                }
                else
                {
                    rows[o++] = p[s];
                }
            }
        }
    }

    std::vector<png_bytep> pointers ((std::size_t) picture.height);
    const std::size_t rowBytes = (std::size_t) picture.width * (std::size_t) channels * bytesPerSample;
    for (int y = 0; y < picture.height; ++y)
        pointers[(std::size_t) y] = rows.data() + (std::size_t) y * rowBytes;

    png_write_image (png, pointers.data());
    png_write_end (png, info);
    png_destroy_write_struct (&png, &info);
    return bytes;
}

//==============================================================================
juce::MemoryBlock writeTiff (const FixturePicture& picture, const TiffOptions& options)
{
    const auto file = makeScratchFile (".tif");
    TIFF* tif = TIFFOpen (file.getFullPathName().toRawUTF8(), "w");

    const bool alpha = options.alpha != TiffOptions::Alpha::none;
    const int colour = options.greyscale ? 1 : 3;
    const int used = colour + (alpha ? 1 : 0);
    // Stored order is colour, then alpha, then the unused samples: RGB with alpha and two unused
    // makes 6 samples a pixel.
    const int samples = used + options.unusedSamples;
    const int bits = options.sixteenBit ? 16 : 8;

    TIFFSetField (tif, TIFFTAG_IMAGEWIDTH, (std::uint32_t) picture.width);
    TIFFSetField (tif, TIFFTAG_IMAGELENGTH, (std::uint32_t) picture.height);
    TIFFSetField (tif, TIFFTAG_BITSPERSAMPLE, (std::uint16_t) bits);
    TIFFSetField (tif, TIFFTAG_SAMPLESPERPIXEL, (std::uint16_t) samples);
    TIFFSetField (tif, TIFFTAG_PHOTOMETRIC, options.greyscale ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField (tif, TIFFTAG_PLANARCONFIG, options.separatePlanes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField (tif, TIFFTAG_COMPRESSION, (std::uint16_t) options.compression);

    // TIFF wants one kind for each sample beyond the colour ones, in stored order. Associated
    // alpha with one unused sample gives two entries, associated and then unspecified. Without
    // this tag a reader could not tell which sample is alpha.
    std::vector<std::uint16_t> extraKinds;
    if (alpha)
        extraKinds.push_back (options.alpha == TiffOptions::Alpha::associated ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA);
    extraKinds.insert (extraKinds.end(), (std::size_t) options.unusedSamples, (std::uint16_t) EXTRASAMPLE_UNSPECIFIED);
    if (! extraKinds.empty())
        TIFFSetField (tif, TIFFTAG_EXTRASAMPLES, (std::uint16_t) extraKinds.size(), extraKinds.data());

    if (options.xResolution > 0.0f)
    {
        TIFFSetField (tif, TIFFTAG_XRESOLUTION, options.xResolution);
        TIFFSetField (tif, TIFFTAG_YRESOLUTION, options.yResolution);
        TIFFSetField (tif, TIFFTAG_RESOLUTIONUNIT, (std::uint16_t) options.resolutionUnit);
    }

    // Orientation 0 leaves the tag out, so readers can also be tested on a file that has none.
    if (options.orientation != 0)
        TIFFSetField (tif, TIFFTAG_ORIENTATION, (std::uint16_t) options.orientation);

    if (options.iccProfile.getSize() > 0)
        TIFFSetField (tif, TIFFTAG_ICCPROFILE, (std::uint32_t) options.iccProfile.getSize(), options.iccProfile.getData());

    // The layout must be fixed before any pixels are written. Tile sides have to be multiples of
    // 16, so 16 is the smallest. Strips of 7 rows leave a short last strip for most heights: 24
    // rows make three strips of 7 and one of 3.
    if (options.tiled)
    {
        TIFFSetField (tif, TIFFTAG_TILEWIDTH, (std::uint32_t) 16);
        TIFFSetField (tif, TIFFTAG_TILELENGTH, (std::uint32_t) 16);
    }
    else
    {
        TIFFSetField (tif, TIFFTAG_ROWSPERSTRIP, (std::uint32_t) 7);
    }

    // The samples of one pixel, in the order the file stores them.
    const auto sampleOf = [&] (int x, int y, int s) -> unsigned
    {
        if (s >= used)
            return options.sixteenBit ? 0xa5a5u : 0xa5u;  // an unused sample: something no pixel holds

        const auto* p = picture.at (x, y);
        const int a = p[3];
        const int source = options.greyscale ? (s == 0 ? 0 : 3) : s;
        // Associated alpha means the colour is stored already multiplied by alpha, with rounding:
        // 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha itself is never multiplied.
        unsigned v8 = p[source];
        if (options.alpha == TiffOptions::Alpha::associated && source != 3)
            v8 = (unsigned) ((p[source] * a + 127) / 255);
        return options.sixteenBit ? v8 * 257u : v8;
    };

    // Separate planes hold one sample a pixel each, so there are as many planes as samples.
    // Otherwise a single plane holds all samples side by side. fillRow serves both, taking the
    // sample number from the plane or from k.
    const int planes = options.separatePlanes ? samples : 1;
    const int perPixel = options.separatePlanes ? 1 : samples;
    const std::size_t bytesPerSample = (std::size_t) bits / 8;

    const auto fillRow = [&] (std::uint8_t* out, int y, int x0, int count, int plane)
    {
        for (int i = 0; i < count; ++i)
        {
            for (int k = 0; k < perPixel; ++k)
            {
                const int s = options.separatePlanes ? plane : k;
                // Tiles can reach past the picture. To the right the last column is repeated, so
                // at width 20 the second tile fills columns 20 to 31 from column 19. Below the
                // picture the samples are zero.
                const int x = juce::jmin (x0 + i, picture.width - 1);
                const unsigned v = (y < picture.height) ? sampleOf (x, y, s) : 0u;
                const std::size_t at = ((std::size_t) i * (std::size_t) perPixel + (std::size_t) k) * bytesPerSample;
                if (bits == 16)
                {
                    // 16-bit samples go to libtiff in the machine's own byte order, unlike the PNG
                    // rows above. memcpy is used because the target is a byte buffer.
                    const std::uint16_t v16 = (std::uint16_t) v;
                    std::memcpy (out + at, &v16, 2);
                }
                else
                {
                    out[at] = (std::uint8_t) v;
                }
            }
        }
    };

    if (options.tiled)
    {
        // The tile size follows from the tags set above, so it can be asked for only now. With
        // separate planes it covers one sample a pixel.
        std::vector<std::uint8_t> tile ((std::size_t) TIFFTileSize (tif));
        for (int plane = 0; plane < planes; ++plane)
            for (int ty = 0; ty < picture.height; ty += 16)
                for (int tx = 0; tx < picture.width; tx += 16)
                {
                    std::fill (tile.begin(), tile.end(), 0);
                    for (int r = 0; r < 16; ++r)
                        fillRow (tile.data() + (std::size_t) r * 16 * (std::size_t) perPixel * bytesPerSample, ty + r, tx, 16, plane);
                    TIFFWriteTile (tif, tile.data(), (std::uint32_t) tx, (std::uint32_t) ty, 0, (std::uint16_t) plane);
                }
    }
    else
    {
        std::vector<std::uint8_t> row ((std::size_t) picture.width * (std::size_t) perPixel * bytesPerSample);
        // Planes are the outer loop, as rows must reach libtiff in rising order within a plane
        // when strips are compressed.
        for (int plane = 0; plane < planes; ++plane)
            for (int y = 0; y < picture.height; ++y)
            {
                fillRow (row.data(), y, 0, picture.width, plane);
                TIFFWriteScanline (tif, row.data(), (std::uint32_t) y, (std::uint16_t) plane);
            }
    }

    // Closing writes out the last data and the tag directory; before that the file cannot be read
    // back.
    TIFFClose (tif);
    return readAndDelete (file);
}

namespace
{
    // An 8-bit, one-strip TIFF of interleaved samples; fillRow (r, row) writes stored row r.
    template <typename FillRow>
    juce::MemoryBlock writeEightBitTiff (int width, int height, int samples, std::uint16_t photometric, FillRow&& fillRow)
    {
        const auto file = makeScratchFile (".tif");
        TIFF* tif = TIFFOpen (file.getFullPathName().toRawUTF8(), "w");
        TIFFSetField (tif, TIFFTAG_IMAGEWIDTH, (std::uint32_t) width);
        TIFFSetField (tif, TIFFTAG_IMAGELENGTH, (std::uint32_t) height);
        TIFFSetField (tif, TIFFTAG_BITSPERSAMPLE, (std::uint16_t) 8);
        TIFFSetField (tif, TIFFTAG_SAMPLESPERPIXEL, (std::uint16_t) samples);
        TIFFSetField (tif, TIFFTAG_PHOTOMETRIC, photometric);
        TIFFSetField (tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField (tif, TIFFTAG_ROWSPERSTRIP, (std::uint32_t) height);

        // One buffer serves all rows, so fillRow has to write each sample or values of the row
        // before remain.
        std::vector<std::uint8_t> row ((std::size_t) width * (std::size_t) samples);
        for (int r = 0; r < height; ++r)
        {
            fillRow (r, row.data());
            TIFFWriteScanline (tif, row.data(), (std::uint32_t) r, 0);
        }

        TIFFClose (tif);
        return readAndDelete (file);
    }
}

juce::MemoryBlock writeCmykTiff (int width, int height, std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k)
{
    // A separated TIFF stores the amount of ink directly, 255 for full ink. The values are
    // therefore not inverted here, unlike in writeCmykJpeg.
    return writeEightBitTiff (width, height, 4, PHOTOMETRIC_SEPARATED, [&] (int, std::uint8_t* row)
    {
        for (int x = 0; x < width; ++x, row += 4)
        {
            row[0] = c;
            row[1] = m;
            row[2] = y;
            row[3] = k;
        }
    });
}

juce::MemoryBlock writeLabTiff (int width, int height, const LabSample& top, const LabSample& bottom)
{
    return writeEightBitTiff (width, height, 3, PHOTOMETRIC_CIELAB, [&] (int r, std::uint8_t* row)
    {
        // At an odd height the middle row belongs to the bottom: height 5 gives rows 0 and 1 the
        // top colour.
        const auto& lab = r < height / 2 ? top : bottom;
        for (int x = 0; x < width; ++x, row += 3)
        {
            // This kind of Lab stores a and b as signed bytes, and the cast keeps their bit
            // pattern: -20 is written as 236.
            row[0] = lab.lightness;
            row[1] = (std::uint8_t) lab.a;
            row[2] = (std::uint8_t) lab.b;
        }
    });
}

//==============================================================================
juce::MemoryBlock writeJpeg2000 (const FixturePicture& picture, bool withAlpha, bool codestream, int tileSide)
{
    const int comps = withAlpha ? 4 : 3;
    std::vector<opj_image_cmptparm_t> params ((std::size_t) comps);
    for (auto& p : params)
    {
        // Fields not named below stay zero. A step of 1 in both directions means no component is
        // subsampled.
        std::memset (&p, 0, sizeof (p));
        p.dx = p.dy = 1;
        p.w = (OPJ_UINT32) picture.width;
        p.h = (OPJ_UINT32) picture.height;
        p.prec = 8;
        p.sgnd = 0;
    }

    opj_image_t* image = opj_image_create ((OPJ_UINT32) comps, params.data(), OPJ_CLRSPC_SRGB);
    // The encoder takes the picture's area from these bounds, not from the component sizes. With
    // steps of 1 the two agree.
    image->x0 = image->y0 = 0;
    image->x1 = (OPJ_UINT32) picture.width;
    image->y1 = (OPJ_UINT32) picture.height;
    // This marks the fourth component as opacity. The JP2 container can record that, while a bare
    // codestream has no place for it, so there it is just a fourth component.
    if (withAlpha)
        image->comps[3].alpha = 1;

    // OpenJPEG keeps each component in a plane of its own with one integer a sample, so the
    // interleaved bytes are spread out here.
    for (int c = 0; c < comps; ++c)
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                image->comps[c].data[(std::size_t) y * (std::size_t) picture.width + (std::size_t) x] = picture.at (x, y)[c];

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters (&parameters);
    // Three resolutions mean two halvings: a 24 x 24 picture can also be read at 12 x 12 and 6 x
    // 6.
    parameters.numresolution = 3;
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0;  // lossless
    parameters.cp_disto_alloc = 1;
    // A side of zero keeps the whole picture in one tile.
    if (tileSide > 0)
    {
        parameters.tile_size_on = OPJ_TRUE;
        parameters.cp_tdx = parameters.cp_tdy = tileSide;
    }

    opj_codec_t* codec = opj_create_compress (codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
    opj_setup_encoder (codec, &parameters, image);

    const auto file = makeScratchFile (codestream ? ".j2k" : ".jp2");
    opj_stream_t* stream = opj_stream_create_default_file_stream (file.getFullPathName().toRawUTF8(), OPJ_FALSE);
    // The chain stops at the first step that fails. The result is looked at only after stream,
    // codec and image are released, so a throw leaks none of them. Destroying the stream also
    // closes the file, which must happen before it is read back.
    const bool ok = opj_start_compress (codec, image, stream) && opj_encode (codec, stream) && opj_end_compress (codec, stream);
    opj_stream_destroy (stream);
    opj_destroy_codec (codec);
    opj_image_destroy (image);

    if (! ok)
        throw std::runtime_error ("openjpeg could not write the fixture");

    return readAndDelete (file);
}

//==============================================================================
juce::MemoryBlock writeGif (const FixturePicture& picture, bool interlaced)
{
    // The palette: the distinct opaque colours, index 0 kept for transparency when needed.
    bool anyTransparent = false;
    // Only alpha 0 counts as transparent. GIF has no partial alpha, so a pixel of alpha 1 is
    // written as a solid colour.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            anyTransparent = anyTransparent || picture.at (x, y)[3] == 0;

    std::map<std::uint32_t, int> indexOf;
    std::vector<std::uint8_t> palette (768, 0);
    // With transparency the first colour gets index 1 and 255 colours fit; without it 256 do. One
    // more makes the writer throw.
    int next = anyTransparent ? 1 : 0;
    std::vector<std::uint8_t> indices;

    for (int y = 0; y < picture.height; ++y)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            const auto* p = picture.at (x, y);
            if (p[3] == 0)
            {
                indices.push_back (0);
                continue;
            }
            // The colour packed into one number: (255, 128, 0) becomes 0xff8000. Alpha is left
            // out, so pixels that differ only in alpha share an entry.
            const std::uint32_t key = (std::uint32_t) p[0] << 16 | (std::uint32_t) p[1] << 8 | p[2];
            auto it = indexOf.find (key);
            if (it == indexOf.end())
            {
                if (next > 255)
                    throw std::runtime_error ("a GIF holds at most 256 colours");
                it = indexOf.emplace (key, next).first;
                std::memcpy (&palette[(std::size_t) next * 3], p, 3);
                ++next;
            }
            indices.push_back ((std::uint8_t) it->second);
        }
    }

    juce::MemoryOutputStream out;
    out.write ("GIF89a", 6);
    out.writeShort ((short) picture.width);
    out.writeShort ((short) picture.height);
    out.writeByte ((char) 0xf7);  // global table of 256 colours
    out.writeByte (0);
    out.writeByte (0);
    out.write (palette.data(), palette.size());

    // The control block has to come before the image it applies to. It is left out when no pixel
    // is transparent, because index 0 is then an ordinary colour.
    if (anyTransparent)
    {
        const std::uint8_t control[] = { 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00 };
        out.write (control, sizeof (control));
    }

    out.writeByte (',');
    out.writeShort (0);
    out.writeShort (0);
    out.writeShort ((short) picture.width);
    out.writeShort ((short) picture.height);
    out.writeByte (interlaced ? 0x40 : 0);
    out.writeByte (8);  // minimum code size

    // LZW with a growing dictionary, so that decoders meet string codes, code-width changes and resets.
    std::vector<std::uint8_t> packed;
    std::uint32_t bitBuffer = 0;
    int bitCount = 0;
    // With 8-bit indices, 256 is the clear code and 257 the end code, so codes need 9 bits from
    // the start and new strings are numbered from 258.
    int width = 9;
    const auto emit = [&] (unsigned code)
    {
        // Codes are packed from the low bit up and may cross bytes. The clear code 256 in 9 bits
        // yields a byte 0x00 and leaves a single 1 bit; a following code 5 then gives 5 * 2 + 1 =
        // 0x0b. At most 7 bits wait here, so even a 12-bit code fits the buffer easily.
        bitBuffer |= code << bitCount;
        bitCount += width;
        while (bitCount >= 8)
        {
            packed.push_back ((std::uint8_t) (bitBuffer & 0xff));
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };

    std::map<std::uint32_t, int> dictionary;
    int nextCode = 258;
    // The stream opens with a clear code, which sets the decoder's table to its start.
    emit (256);

    std::vector<std::uint8_t> order;  // indices in stored row order (interlaced or not)
    if (interlaced)
    {
        // The four passes take rows 0, 8, 16 and so on, then 4, 12, then 2, 6, 10, then the odd
        // rows. Ten rows are stored as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
        for (int start : { 0, 4, 2, 1 })
            for (int y = start; y < picture.height; y += (start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2))
                order.insert (order.end(), indices.begin() + (std::ptrdiff_t) y * picture.width,
                              indices.begin() + (std::ptrdiff_t) (y + 1) * picture.width);
    }
    else
    {
        order = indices;
    }

    // prefix is the code of the longest known string that ends at the current pixel; codes below
    // 256 stand for one pixel.
    int prefix = order.empty() ? 0 : order[0];
    for (std::size_t i = 1; i < order.size(); ++i)
    {
        // A string is known by its prefix code and its next index. Four pixels of index 7 go like
        // this: 7 is emitted and 258 becomes "7 7"; then 258 is matched and emitted and 259
        // becomes "7 7 7"; the last 7 goes out after the loop. The codes 7, 258, 7 stand for all
        // four.
        const std::uint32_t key = ((std::uint32_t) prefix << 8) | order[i];
        const auto it = dictionary.find (key);
        if (it != dictionary.end())
        {
            prefix = it->second;
            continue;
        }

        emit ((unsigned) prefix);
        dictionary[key] = nextCode++;
        // The decoder adds each string one code later than this loop, so the width grows only
        // after code 512 is given out, when nextCode is 513, and not at 512. Growing a step too
        // early would put all later codes out of line.
        if (nextCode > (1 << width) && width < 12)
            ++width;

        // Code 4095 is the last that fits in 12 bits. The clear code still goes out at the old
        // width, and only then do table and width start again. The current pixel is not lost, as
        // it becomes the new prefix just below.
        if (nextCode == 4096)
        {
            emit (256);
            dictionary.clear();
            nextCode = 258;
            width = 9;
        }
        prefix = order[i];
    }
    emit ((unsigned) prefix);
    emit (257);
    if (bitCount > 0)
        packed.push_back ((std::uint8_t) (bitBuffer & 0xff));

    // A block's length is a single byte, so the data is cut into pieces of up to 255: 600 bytes
    // become 255, 255 and 90. A length of zero ends the picture.
    for (std::size_t at = 0; at < packed.size(); at += 255)
    {
        const auto n = juce::jmin<std::size_t> (255, packed.size() - at);
        out.writeByte ((char) n);
        out.write (packed.data() + at, n);
    }
    out.writeByte (0);
    out.writeByte (';');
    return out.getMemoryBlock();
}

//==============================================================================
juce::MemoryBlock writeBmp (const FixturePicture& picture, const BmpOptions& options)
{
    const int bits = options.bitsPerPixel;
    const bool core = options.headerSize == 12;
    // Rows are padded to whole groups of 4 bytes: 5 pixels of 24 bits need 15 bytes and take 16.
    const std::size_t stride = (((std::size_t) picture.width * (std::size_t) bits + 31) / 32) * 4;

    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    std::map<std::uint32_t, int> indexOf;
    // Colours get their index in the order they are first met. The picture must not hold more than
    // the depth can number: 2 at 1 bit, 16 at 4 bits, 256 at 8 bits.
    if (bits <= 8)
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
            {
                const auto* p = picture.at (x, y);
                const std::uint32_t key = (std::uint32_t) p[0] << 16 | (std::uint32_t) p[1] << 8 | p[2];
                if (indexOf.emplace (key, (int) palette.size()).second)
                    palette.push_back (key);
            }

    const std::size_t paletteEntrySize = core ? 3 : 4;
    const bool masksAfterHeader = options.bitFields && options.headerSize == 40;
    // The masks follow a 40-byte header as 12 extra bytes, while larger headers hold them inside.
    // A 40-byte header with masks thus ends at 14 + 40 + 12 = 66. With a 12-byte header and four
    // colours the pixels start at 14 + 12 + 4 * 3 = 38.
    const std::size_t headerEnd = 14 + (std::size_t) options.headerSize + (masksAfterHeader ? 12 : 0);
    const std::size_t pixelOffset = headerEnd + palette.size() * paletteEntrySize;

    juce::MemoryOutputStream out;
    out.write ("BM", 2);
    out.writeInt ((int) (pixelOffset + stride * (std::size_t) picture.height));
    out.writeInt (0);
    out.writeInt ((int) pixelOffset);

    // These must agree with how the pixels are packed below: 5, 6 and 5 bits at 16 bits a pixel,
    // else one byte for each channel with alpha on top.
    const std::uint32_t masks[4] = { bits == 16 ? 0xf800u : 0x00ff0000u, bits == 16 ? 0x07e0u : 0x0000ff00u,
                                     bits == 16 ? 0x001fu : 0x000000ffu, bits == 16 ? 0u : 0xff000000u };

    if (core)
    {
        // This short header keeps the sides in 16 bits and has no field for compression or
        // resolution.
        out.writeInt (12);
        out.writeShort ((short) picture.width);
        out.writeShort ((short) picture.height);
        out.writeShort (1);
        out.writeShort ((short) bits);
    }
    else
    {
        juce::MemoryOutputStream header;
        header.writeInt (options.headerSize);
        header.writeInt (picture.width);
        // A negative height tells the reader that the top row comes first, and the row loop below
        // follows the same option.
        header.writeInt (options.topDown ? -picture.height : picture.height);
        header.writeShort (1);
        header.writeShort ((short) bits);
        header.writeInt (options.bitFields ? 3 : 0);
        header.writeInt ((int) (stride * (std::size_t) picture.height));
        header.writeInt (2835);
        header.writeInt (2835);
        header.writeInt ((int) palette.size());
        header.writeInt (0);
        // A larger header has the masks straight after its first 40 bytes, and zeros fill the
        // rest: at 124 bytes that is 16 bytes of masks and 68 of zeros. A size above 40 must
        // therefore be at least 56.
        if (options.headerSize > 40)
            for (auto m : masks)
                header.writeInt ((int) (options.bitFields ? m : 0u));
        while ((int) header.getDataSize() < options.headerSize)
            header.writeByte (0);
        out.write (header.getData(), header.getDataSize());
        if (masksAfterHeader)
            for (int i = 0; i < 3; ++i)
                out.writeInt ((int) masks[i]);
    }

    // Palette entries are stored blue, green, red. The long headers add a fourth byte to each,
    // which paletteEntrySize has already counted.
    for (auto c : palette)
    {
        out.writeByte ((char) (c & 0xff));
        out.writeByte ((char) ((c >> 8) & 0xff));
        out.writeByte ((char) ((c >> 16) & 0xff));
        if (! core)
            out.writeByte (0);
    }

    std::vector<std::uint8_t> row (stride);
    for (int r = 0; r < picture.height; ++r)
    {
        // Without topDown the bottom row is stored first: at height 4, stored row 0 is picture row
        // 3.
        const int y = options.topDown ? r : picture.height - 1 - r;
        std::fill (row.begin(), row.end(), 0);

        for (int x = 0; x < picture.width; ++x)
        {
            const auto* p = picture.at (x, y);
            if (bits <= 8)
            {
                const auto index = (unsigned) indexOf[(std::uint32_t) p[0] << 16 | (std::uint32_t) p[1] << 8 | p[2]];
                const std::size_t bit = (std::size_t) x * (std::size_t) bits;
                // Pixels fill each byte from the high bits down. At 4 bits pixel 0 is shifted by 4
                // and pixel 1 by 0; at 1 bit pixel 3 is shifted by 4. The bits are merged with
                // what is there, so the row must be cleared first.
                row[bit >> 3] |= (std::uint8_t) (index << (8 - bits - (int) (bit & 7)));
            }
            else if (bits == 16)
            {
                // Without masks a 16-bit pixel has 5 bits for each colour, with masks green gets
                // 6. Pure red is 0x7c00 in the first form and 0xf800 in the second.
                const unsigned v = options.bitFields ? ((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3))
                                                     : ((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
                row[(std::size_t) x * 2] = (std::uint8_t) (v & 0xff);
                row[(std::size_t) x * 2 + 1] = (std::uint8_t) (v >> 8);
            }
            else
            {
                auto* q = row.data() + (std::size_t) x * (std::size_t) (bits / 8);
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                // Alpha is stored only when a mask describes it; otherwise the fourth byte is
                // zero.
                if (bits == 32)
                    q[3] = options.bitFields ? p[3] : 0;
            }
        }
        out.write (row.data(), row.size());
    }
    return out.getMemoryBlock();
}

//==============================================================================
juce::MemoryBlock writePsd (const FixturePicture& picture, const PsdOptions& options)
{
    juce::MemoryOutputStream out;
    // PSD stores numbers with the high byte first, while writeShort and writeInt of the JUCE
    // stream put the low byte first, so these two are used throughout.
    const auto u16 = [&out] (int v) { out.writeByte ((char) ((v >> 8) & 0xff)); out.writeByte ((char) (v & 0xff)); };
    const auto u32 = [&out] (std::uint32_t v) { for (int s = 24; s >= 0; s -= 8) out.writeByte ((char) ((v >> s) & 0xff)); };

    const int colour = options.greyscale ? 1 : 3;
    const int channels = colour + (options.alpha ? 1 : 0);
    const int depth = options.sixteenBit ? 16 : 8;

    out.write ("8BPS", 4);
    u16 (1);
    for (int i = 0; i < 6; ++i) out.writeByte (0);
    u16 (channels);
    u32 ((std::uint32_t) picture.height);
    u32 ((std::uint32_t) picture.width);
    u16 (depth);
    u16 (options.greyscale ? 1 : 3);
    u32 (0);  // colour mode data

    // The section's length stands before its contents, so the contents are gathered in a stream of
    // their own first.
    juce::MemoryOutputStream resources;
    if (options.iccProfile.getSize() > 0)
    {
        resources.write ("8BIM", 4);
        resources.writeByte (0x04); resources.writeByte ((char) 0x0f);  // 1039
        resources.writeByte (0); resources.writeByte (0);               // empty name, padded
        const auto size = (std::uint32_t) options.iccProfile.getSize();
        for (int s = 24; s >= 0; s -= 8) resources.writeByte ((char) ((size >> s) & 0xff));
        resources.write (options.iccProfile.getData(), size);
        // Resource data is padded to an even length, but the length field keeps the true size: 3
        // bytes are announced as 3 and followed by one zero.
        if (size % 2 != 0) resources.writeByte (0);
    }
    u32 ((std::uint32_t) resources.getDataSize());
    out.write (resources.getData(), resources.getDataSize());

    u32 (0);  // no layers
    u16 (options.packBits ? 1 : 0);

    const std::size_t rowBytes = (std::size_t) picture.width * (std::size_t) (depth / 8);
    const auto rowOf = [&] (int ch, int y)
    {
        // Gives one channel of one row, since PSD stores channels one after the other and not
        // pixel by pixel. Channels past the colour ones take alpha, so in a greyscale file channel
        // 1 is alpha and not green.
        std::vector<std::uint8_t> row;
        for (int x = 0; x < picture.width; ++x)
        {
            const auto* p = picture.at (x, y);
            const std::uint8_t v = ch < colour ? p[ch] : p[3];
            if (depth == 16)
            {
                const unsigned v16 = v * 257u;
                row.push_back ((std::uint8_t) (v16 >> 8));
                row.push_back ((std::uint8_t) (v16 & 0xff));
            }
            else
            {
                row.push_back (v);
            }
        }
        return row;
    };

    // PackBits: literal runs of up to 128 bytes, and a repeat run wherever a row is one flat value.
    const auto pack = [] (const std::vector<std::uint8_t>& row)
    {
        std::vector<std::uint8_t> packed;
        std::size_t i = 0;
        while (i < row.size())
        {
            // Counts the equal bytes from here on, up to the 128 that one run can hold. From three
            // on, a run is written as 1 - count in a signed byte: five equal bytes give -4, stored
            // as 252. The lowest value is -127, so the unused code -128 never appears.
            std::size_t same = 1;
            while (i + same < row.size() && same < 128 && row[i + same] == row[i])
                ++same;
            if (same >= 3)
            {
                packed.push_back ((std::uint8_t) (1 - (int) same));
                packed.push_back (row[i]);
                i += same;
                continue;
            }
            // A literal run takes up to 128 bytes without looking for repeats inside it, so {1, 2,
            // 2, 2, 2} becomes the count byte 4 and all five bytes. That is valid PackBits, only
            // less compact.
            const std::size_t n = std::min<std::size_t> (128, row.size() - i);
            packed.push_back ((std::uint8_t) (n - 1));
            packed.insert (packed.end(), row.begin() + (std::ptrdiff_t) i, row.begin() + (std::ptrdiff_t) (i + n));
            i += n;
        }
        return packed;
    };

    if (options.packBits)
    {
        // The lengths of all rows of all channels stand before the first packed byte, so each row
        // must be packed before anything is written.
        std::vector<std::vector<std::uint8_t>> packedRows;
        for (int ch = 0; ch < channels; ++ch)
            for (int y = 0; y < picture.height; ++y)
                packedRows.push_back (pack (rowOf (ch, y)));
        for (const auto& r : packedRows)
            u16 ((int) r.size());
        for (const auto& r : packedRows)
            out.write (r.data(), r.size());
    }
    else
    {
        for (int ch = 0; ch < channels; ++ch)
            for (int y = 0; y < picture.height; ++y)
            {
                const auto row = rowOf (ch, y);
                jassert (row.size() == rowBytes);
                out.write (row.data(), row.size());
            }
    }
    // rowBytes is otherwise used only in the jassert, which is empty in release builds.
    juce::ignoreUnused (rowBytes);
    return out.getMemoryBlock();
}

//==============================================================================
namespace
{
    // Takes over the profile and closes it, so callers must not use or close it afterwards. The
    // first save, with no buffer, only asks for the size; the second fills the block.
    juce::MemoryBlock saveProfile (cmsHPROFILE profile)
    {
        cmsUInt32Number size = 0;
        cmsSaveProfileToMem (profile, nullptr, &size);
        juce::MemoryBlock bytes (size);
        cmsSaveProfileToMem (profile, bytes.getData(), &size);
        cmsCloseProfile (profile);
        return bytes;
    }
}

juce::MemoryBlock makeWideGamutProfile()
{
    cmsCIExyY white;
    cmsWhitePointFromTemp (&white, 6504);
    // The primaries lie well outside those of sRGB, so a conversion that really happens changes
    // colours by far more than rounding does.
    const cmsCIExyYTRIPLE primaries = { { 0.708, 0.292, 1.0 }, { 0.170, 0.797, 1.0 }, { 0.131, 0.046, 1.0 } };
    cmsToneCurve* gamma = cmsBuildGamma (nullptr, 2.2);
    // One curve serves all three channels. The profile keeps its own copy, so the curve is freed
    // once, right after the profile is made.
    cmsToneCurve* curves[3] = { gamma, gamma, gamma };
    auto profile = cmsCreateRGBProfile (&white, &primaries, curves);
    cmsFreeToneCurve (gamma);
    return saveProfile (profile);
}

juce::MemoryBlock makeSrgbProfile()
{
    return saveProfile (cmsCreate_sRGBProfile());
}

void convertWithLittleCms (const juce::MemoryBlock& profile, const std::uint8_t in[3], std::uint8_t out[3])
{
    // Converts a single RGB pixel, three bytes in and three out, directly with LittleCMS. It gives
    // a test an expected colour that does not come from the program's own conversion.
    auto source = cmsOpenProfileFromMem (profile.getData(), (cmsUInt32Number) profile.getSize());
    auto srgb = cmsCreate_sRGBProfile();
    auto transform = cmsCreateTransform (source, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    cmsDoTransform (transform, in, out, 1);
    cmsDeleteTransform (transform);
    cmsCloseProfile (srgb);
    cmsCloseProfile (source);
}

void writeExifOrientation (const juce::File& file, int orientation)
{
    auto image = Exiv2::ImageFactory::open (file.getFullPathName().toStdString());
    // The present metadata is read first because writeMetadata stores the whole set held in
    // memory. The file must already be a picture, as Exiv2 throws when it cannot open it.
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    // The cast makes Exiv2 store the value as a 16-bit number, the type that this tag has.
    exif["Exif.Image.Orientation"] = (std::uint16_t) orientation;
    exif["Exif.Photo.UserComment"] = std::string ("charset=Ascii fixture");
    image->writeMetadata();
}

//==============================================================================
void writeLinearDng (const juce::File& file, const FixturePicture& picture, int orientation)
{
    TIFF* tif = TIFFOpen (file.getFullPathName().toRawUTF8(), "w");

    const std::uint8_t dngVersion[4] = { 1, 4, 0, 0 };
    // In a DNG this matrix leads from XYZ to the camera's own colours. These are the usual factors
    // from XYZ to linear sRGB, so the file's raw values are simply linear sRGB. The neutral of
    // three ones asks for no white balance change.
    const float colourMatrix[9] = { 3.2406f, -1.5372f, -0.4986f, -0.9689f, 1.8758f, 0.0415f, 0.0557f, -0.2040f, 1.0570f };
    const float neutral[3] = { 1.0f, 1.0f, 1.0f };

    TIFFSetField (tif, TIFFTAG_SUBFILETYPE, (std::uint32_t) 0);
    TIFFSetField (tif, TIFFTAG_IMAGEWIDTH, (std::uint32_t) picture.width);
    TIFFSetField (tif, TIFFTAG_IMAGELENGTH, (std::uint32_t) picture.height);
    TIFFSetField (tif, TIFFTAG_BITSPERSAMPLE, (std::uint16_t) 16);
    TIFFSetField (tif, TIFFTAG_SAMPLESPERPIXEL, (std::uint16_t) 3);
    TIFFSetField (tif, TIFFTAG_PHOTOMETRIC, (std::uint16_t) 34892);  // linear raw
    TIFFSetField (tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField (tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField (tif, TIFFTAG_ROWSPERSTRIP, (std::uint32_t) picture.height);
    TIFFSetField (tif, TIFFTAG_MAKE, "Glintwood");
    TIFFSetField (tif, TIFFTAG_MODEL, "Fixture");
    // The version tags are what make this TIFF a DNG. They have a fixed length and take the array
    // alone, while the matrix and the neutral below need a count first.
    TIFFSetField (tif, TIFFTAG_DNGVERSION, dngVersion);
    TIFFSetField (tif, TIFFTAG_DNGBACKWARDVERSION, dngVersion);
    TIFFSetField (tif, TIFFTAG_UNIQUECAMERAMODEL, "Glintwood Fixture");
    TIFFSetField (tif, TIFFTAG_COLORMATRIX1, (std::uint16_t) 9, colourMatrix);
    TIFFSetField (tif, TIFFTAG_CALIBRATIONILLUMINANT1, (std::uint16_t) 21);
    TIFFSetField (tif, TIFFTAG_ASSHOTNEUTRAL, (std::uint16_t) 3, neutral);
    // Zero leaves the tag out, as in writeTiff.
    if (orientation != 0)
        TIFFSetField (tif, TIFFTAG_ORIENTATION, (std::uint16_t) orientation);

    std::vector<std::uint16_t> row ((std::size_t) picture.width * 3);
    for (int y = 0; y < picture.height; ++y)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            // Linear light: undo the sRGB curve roughly with a square.
            const auto* p = picture.at (x, y);
            // 255 maps to 65535 and 128 to 16512, about a quarter, as the square asks. The largest
            // product, 255 * 255 * 65535, still fits 32 unsigned bits, but a larger factor would
            // overflow.
            for (int c = 0; c < 3; ++c)
                row[(std::size_t) x * 3 + (std::size_t) c] = (std::uint16_t) ((p[c] * p[c] * 65535u) / (255u * 255u));
        }
        TIFFWriteScanline (tif, row.data(), (std::uint32_t) y, 0);
    }
    TIFFClose (tif);
}
