#include "core/platform/DecodedRaster.h"

#include "core/image/SxParallelRows.h"
#include "core/image/SxPixelMath.h"
#include "core/platform/ColourProfileConversion.h"
#include "core/platform/PictureLimits.h"
#include "core/platform/PictureOrientation.h"

#include <algorithm>
#include <cstring>

namespace
{
    /** A decoder fills its samples row by row on one thread, and the first write to each page of a fresh
        block waits for the kernel to clear the page: for a photo's block (tens of megabytes) that first touch
        is made on all cores before the decoder starts. The bytes written are overwritten by the decoder.
    */
    void touchPagesInBands (std::uint8_t* block, std::size_t bytes) noexcept
    {
        constexpr std::size_t smallestTouched = (std::size_t) 4 << 20;

        if (bytes < smallestTouched)
            return;

        try
        {
            fillBytesInBands (block, 0, bytes);
        }
        catch (...)
        {
            // No room for the bands' bookkeeping: the decoder touches the pages itself.
        }
    }
}

bool DecodedRaster::allocate (int newWidth, int newHeight, RasterLayout newLayout) noexcept
{
    width = newWidth;
    height = newHeight;
    layout = newLayout;
    samples.reset();

    const auto numBytes = getRowBytes() * (std::size_t) height;

    // The whole decode is claimed before any of it is done: these samples and the four-byte pixels of the
    // picture handed out (a picture decoded straight to ARGB counts the copy its caller makes instead).
    // A canvas that cannot fit the read's budget is refused before it is filled.
    if (! claimPixelBytes ((std::int64_t) numBytes + (std::int64_t) width * height * 4))
        return false;

    samples = allocatePictureBytes (numBytes);

    if (samples == nullptr)
        return false;

    touchPagesInBands (samples.get(), numBytes);
    return true;
}

namespace
{
    // The colour samples of each pixel divided back by its alpha, rounded; alpha 0 leaves colour 0.
    void unpremultiply (DecodedRaster& raster) noexcept
    {
        const int channels = getRasterChannels (raster.layout);
        const bool alphaFirst = raster.layout == RasterLayout::argb;
        const std::size_t count = (std::size_t) raster.width * (std::size_t) raster.height;
        std::uint8_t* p = raster.samples.get();

        for (std::size_t i = 0; i < count; ++i, p += channels)
        {
            const int alphaIndex = alphaFirst ? 0 : channels - 1;
            const int a = p[alphaIndex];
            if (a == 255)
                continue;

            for (int c = 0; c < channels; ++c)
            {
                if (c == alphaIndex)
                    continue;

                p[c] = (std::uint8_t) (a == 0 ? 0 : std::min (255, (p[c] * 255 + a / 2) / a));
            }
        }
    }

    void uninvertCmyk (DecodedRaster& raster) noexcept
    {
        const int channels = getRasterChannels (raster.layout);
        const std::size_t count = (std::size_t) raster.width * (std::size_t) raster.height;
        std::uint8_t* p = raster.samples.get();

        for (std::size_t i = 0; i < count; ++i, p += channels)
            for (int c = 0; c < 4; ++c)
                p[c] = (std::uint8_t) (255 - p[c]);

        raster.cmykInverted = false;
    }

    /** Runs convert (source, target) for every pixel, stepping the source by its channels and the target by four. */
    template <typename Convert>
    void convertEachPixel (const DecodedRaster& raster, std::uint8_t* argb, Convert&& convert) noexcept
    {
        const std::size_t count = (std::size_t) raster.width * (std::size_t) raster.height;
        const std::size_t channels = (std::size_t) getRasterChannels (raster.layout);
        const std::uint8_t* s = raster.samples.get();
        std::uint8_t* d = argb;

        for (std::size_t i = 0; i < count; ++i, s += channels, d += 4)
            convert (s, d);
    }

    // The colour model read without a profile: grey as grey, RGB as sRGB, CMYK inks as their naive complement.
    void convertPlain (const DecodedRaster& raster, std::uint8_t* argb) noexcept
    {
        using Source = const std::uint8_t*;
        using Target = std::uint8_t*;

        // One loop per layout: the layout is not looked at again for every pixel.
        switch (raster.layout)
        {
            case RasterLayout::grey:
                convertEachPixel (raster, argb, [] (Source s, Target d) { d[0] = 255;  d[1] = d[2] = d[3] = s[0]; });
                break;
            case RasterLayout::greyAlpha:
                convertEachPixel (raster, argb, [] (Source s, Target d) { d[0] = s[1]; d[1] = d[2] = d[3] = s[0]; });
                break;
            case RasterLayout::rgb:
                convertEachPixel (raster, argb, [] (Source s, Target d) { d[0] = 255;  d[1] = s[0]; d[2] = s[1]; d[3] = s[2]; });
                break;
            case RasterLayout::rgba:
                convertEachPixel (raster, argb, [] (Source s, Target d) { d[0] = s[3]; d[1] = s[0]; d[2] = s[1]; d[3] = s[2]; });
                break;
            case RasterLayout::argb:
                std::memcpy (argb, raster.samples.get(), (std::size_t) raster.width * (std::size_t) raster.height * 4);
                break;
            case RasterLayout::cmyk:
            case RasterLayout::cmykAlpha:
            {
                const bool withAlpha = raster.layout == RasterLayout::cmykAlpha;

                convertEachPixel (raster, argb, [withAlpha] (Source s, Target d)
                {
                    const int white = 255 - s[3];
                    d[0] = withAlpha ? s[4] : 255;
                    d[1] = (std::uint8_t) div255 ((255 - s[0]) * white);
                    d[2] = (std::uint8_t) div255 ((255 - s[1]) * white);
                    d[3] = (std::uint8_t) div255 ((255 - s[2]) * white);
                });
                break;
            }
        }
    }
}

PlatformPicture finishDecodedRaster (DecodedRaster&& raster, CameraData&& camera)
{
    if (raster.samples == nullptr || ! isPictureSizeAllowed (raster.width, raster.height))
        return PlatformPicture::failure (PictureReadStatus::notAPicture);

    if (raster.cmykInverted)
        uninvertCmyk (raster);

    if (raster.alphaPremultiplied && rasterHasAlpha (raster.layout))
        unpremultiply (raster);

    const bool hasProfile = raster.iccProfile.getSize() > 0 && ! isSrgbProfile (raster.iccProfile);

    PlatformPicture picture;
    picture.width = raster.width;
    picture.height = raster.height;

    if (raster.layout == RasterLayout::argb)
    {
        picture.pixels = std::move (raster.samples);
    }
    else
    {
        // Claimed with the raster.
        picture.pixels = allocatePictureBytes ((std::size_t) raster.width * (std::size_t) raster.height * 4);

        if (picture.pixels == nullptr)
            return PlatformPicture::failure (PictureReadStatus::outOfMemory);

        // Alpha (and, when the profile turns out unusable, the colour) comes from the plain conversion.
        convertPlain (raster, picture.pixels.get());
    }

    if (hasProfile)
    {
        const std::uint8_t* source = raster.layout == RasterLayout::argb ? picture.pixels.get() : raster.samples.get();
        convertProfileToSrgb (raster.iccProfile, raster.layout, source, picture.pixels.get(), raster.width, raster.height);
    }

    raster.samples.reset();

    const int orientation = raster.orientation >= 1 && raster.orientation <= 8 ? raster.orientation : camera.orientation;

    if (! turnPixelsUpright (picture.pixels, picture.width, picture.height, orientation))
        return PlatformPicture::failure (PictureReadStatus::outOfMemory);

    const bool decoderHasResolution = raster.dpiX > 0.0 && raster.dpiY > 0.0;
    picture.dpiX = decoderHasResolution ? raster.dpiX : camera.dpiX;
    picture.dpiY = decoderHasResolution ? raster.dpiY : camera.dpiY;

    // The resolution follows the sides when the picture was turned a quarter.
    if (orientation >= 5 && orientation <= 8)
        std::swap (picture.dpiX, picture.dpiY);

    picture.exif = std::move (camera.exif);
    picture.status = PictureReadStatus::decoded;
    return picture;
}
