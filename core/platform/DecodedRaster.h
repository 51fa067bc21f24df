#pragma once

#include "core/platform/PlatformPicture.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

// What a format decoder hands to the shared finishing step: 8-bit samples in the file's own colour model,
// before profile conversion, un-premultiplying and orientation. Any thread.

/** The sample layout of a raster, one byte a sample, samples of a pixel interleaved. */
enum class RasterLayout
{
    argb,       // alpha, red, green, blue: already the final form
    grey,
    greyAlpha,
    rgb,
    rgba,
    cmyk,
    cmykAlpha
};

constexpr int getRasterChannels (RasterLayout layout) noexcept
{
    switch (layout)
    {
        case RasterLayout::grey:       return 1;
        case RasterLayout::greyAlpha:  return 2;
        case RasterLayout::rgb:        return 3;
        case RasterLayout::argb:
        case RasterLayout::rgba:
        case RasterLayout::cmyk:       return 4;
        case RasterLayout::cmykAlpha:  return 5;
    }
    return 4;
}

constexpr bool rasterHasAlpha (RasterLayout layout) noexcept
{
    return layout == RasterLayout::argb || layout == RasterLayout::greyAlpha
        || layout == RasterLayout::rgba || layout == RasterLayout::cmykAlpha;
}

/** A decoded picture in the file's colour model. */
struct DecodedRaster
{
    int width = 0;
    int height = 0;
    RasterLayout layout = RasterLayout::rgb;
    std::unique_ptr<std::uint8_t[]> samples;  // width * height * getRasterChannels (layout) bytes, rows packed

    bool alphaPremultiplied = false;  // colour samples are multiplied by alpha (TIFF associated alpha)
    bool cmykInverted = false;        // 255 means no ink (CMYK JPEG written with an Adobe marker)
    juce::MemoryBlock iccProfile;     // the embedded profile, empty when there is none

    double dpiX = 0.0;  // resolution found by the decoder itself (JFIF, pHYs, TIFF tags); 0 when none
    double dpiY = 0.0;

    int orientation = 0;  // orientation the file's own structure states (TIFF tag); 0 leaves it to the camera data

    std::size_t getRowBytes() const noexcept
    {
        return (std::size_t) width * (std::size_t) getRasterChannels (layout);
    }

    /** Allocates samples for width x height pixels of the layout; false (samples null) when the allocation
        fails.
    */
    bool allocate (int newWidth, int newHeight, RasterLayout newLayout) noexcept;
};

/** What a decoder hands back: the raster, or why there is none. */
struct DecodeResult
{
    PictureReadStatus status = PictureReadStatus::notAPicture;
    DecodedRaster raster;

    static DecodeResult failure (PictureReadStatus why)
    {
        DecodeResult r;
        r.status = why;
        return r;
    }
};

/** The file's camera data as the finishing step needs it. */
struct CameraData
{
    int orientation = 1;        // EXIF orientation 1..8
    double dpiX = 0.0;          // EXIF/TIFF resolution converted to dots per inch; 0 when absent
    double dpiY = 0.0;
    juce::MemoryBlock exif;     // the block handed out (orientation already set to 1), or empty
};

/** Turns a decoded raster into the picture handed out: converts an embedded profile (or the plain colour
    model) to straight sRGB alpha, red, green, blue, divides associated alpha back, turns the pixels upright
    for the orientation, and fills in resolution (the decoder's, else the camera data's) and camera data.
*/
PlatformPicture finishDecodedRaster (DecodedRaster&& raster, CameraData&& camera);
