/*
 * Draws a blurred, shifted silhouette of the picture beneath its own pixels, changing the image in
 * place. The alpha is first copied to a separate mask, because drawing the shadow alters the very
 * alpha it is made from. The blurred mask, scaled by the shadow colour's alpha, then gives a
 * strength per pixel, which one shared step mixes under what is already there. The fast form
 * splits rows into bands and may use vectors; the plain form walks every pixel on one thread.
 */
#include "core/image/SxImageFilterDetail.h"

using namespace SxFilterDetail;

//==============================================================================
// Drop shadow: the alpha of the picture, box-blurred twice, moved and drawn under it. The row steps with
// vectors are in SxDropShadowVector.cpp.

void SxPlainFilters::putShadowUnder (std::uint8_t* pixel, int s, int red, int green, int blue) noexcept
{
    const int alpha = pixel[0];

    // The shadow replaces the whole pixel, even when s is 0: it then keeps alpha 0 but takes the
    // shadow's colour.
    if (alpha == 0)
    {
        pixel[0] = (std::uint8_t) s;
        pixel[1] = (std::uint8_t) red;
        pixel[2] = (std::uint8_t) green;
        pixel[3] = (std::uint8_t) blue;
        return;
    }

    if (alpha == 255)
        return;

    // The shadow fills only the part the pixel leaves uncovered, so n stays within 1..255 and the
    // division is defined. With alpha 102 and s 85, under is 51 and n is 153; a channel of 100
    // over a black shadow becomes 10200 / 153, cut to 66.
    const int under = div255 (s * (255 - alpha));
    const int n = alpha + under;
    const float f = (float) (1.0 / n);

    pixel[1] = (std::uint8_t) (int) ((float) (pixel[1] * alpha + red * under) * f);
    pixel[2] = (std::uint8_t) (int) ((float) (pixel[2] * alpha + green * under) * f);
    pixel[3] = (std::uint8_t) (int) ((float) (pixel[3] * alpha + blue * under) * f);
    pixel[0] = (std::uint8_t) n;
}

void addDropShadow (SxImageRgbaBytes& image, SxPixel shadowColour, float radius, float dx, float dy)
{
    const int w = image.width, h = image.height;
    const int ox = truncToInt (dx), oy = truncToInt (dy);
    // A shift of a full width or height moves the shadow entirely off the picture.
    if (image.pixels == nullptr || w <= 0 || h <= 0 || std::abs (ox) >= w || std::abs (oy) >= h)
        return;

    // The pixels the moved shadow lands on; when all of them are opaque no byte can change.
    const int x0 = std::max (0, ox), x1 = std::min (w, w + ox);
    // With h = 100, an oy of 10 gives rows 10..99 and -10 gives rows 0..89, so y - oy is always a
    // valid mask row.
    const int y0 = std::max (0, oy), y1 = std::min (h, h + oy);
    const size_t stride = (size_t) w * bytesPerPixel;

    bool anyTransparency = false;
    for (int y = y0; y < y1 && ! anyTransparency; ++y)
    {
        const std::uint8_t* row = image.pixels + (size_t) y * stride;
        for (int x = x0; x < x1; ++x)
            if (row[x * bytesPerPixel] != 255) { anyTransparency = true; break; }
    }
    if (! anyTransparency)
        return;

    SxImageAlphaByte mask (w, h), blurred (w, h);
    forEachRowBand (0, h, w, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
            copyAlphaRow (image.pixels + (size_t) y * stride, mask.pixels + (size_t) y * (size_t) w, w);
    });

    // The second pass writes back into mask, which therefore holds the final result.
    boxBlurAlpha (mask, blurred, nullptr, radius / 2);
    boxBlurAlpha (blurred, mask, nullptr, radius / 2);

    const int opacity = getSxPixelAlpha (shadowColour);
    const int red = getSxPixelRed (shadowColour), green = getSxPixelGreen (shadowColour), blue = getSxPixelBlue (shadowColour);
    std::uint8_t strength[256];
    for (int m = 0; m < 256; ++m)
        strength[m] = (std::uint8_t) div255 (m * opacity);

    const bool vectorPaths = sxUseVectorPaths();

    // Bands write only their own image rows and just read the finished mask, so they can share it.
    forEachRowBand (y0, y1, x1 - x0, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            std::uint8_t* row = image.pixels + (size_t) y * stride;
            const std::uint8_t* m = mask.pixels + (size_t) (y - oy) * (size_t) w;
            int x = x0;

           #if SX_HAS_AVX2_PATHS
            if (vectorPaths)
                x += shadowUnderRowAvx2 (row + (size_t) x0 * bytesPerPixel, m + (x0 - ox), x1 - x0, opacity, shadowColour);
           #else
            juce::ignoreUnused (vectorPaths);
           #endif

            // Finishes what the vector step left: of 21 pixels it takes at most 16.
            for (; x < x1; ++x)
                if (row[x * bytesPerPixel] != 255)
                    SxPlainFilters::putShadowUnder (row + x * bytesPerPixel, strength[m[x - ox]], red, green, blue);
        }
    });
}

void SxPlainFilters::addDropShadow (SxImageRgbaBytes& image, SxPixel shadowColour, float radius, float dx, float dy)
{
    const int w = image.width, h = image.height;
    if (image.pixels == nullptr || w <= 0 || h <= 0)
        return;

    SxImageAlphaByte mask (w, h), blurred (w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask.pixels[y * w + x] = image.pixels[((size_t) y * (size_t) w + (size_t) x) * bytesPerPixel];

    SxPlainFilters::boxBlurAlpha (mask, blurred, nullptr, radius / 2);
    SxPlainFilters::boxBlurAlpha (blurred, mask, nullptr, radius / 2);

    const int ox = truncToInt (dx), oy = truncToInt (dy);
    const int opacity = getSxPixelAlpha (shadowColour);

    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            // Widened before adding, so a huge shift cannot overflow int ahead of the bounds test.
            const long long tx = (long long) x + ox, ty = (long long) y + oy;
            if (tx < 0 || ty < 0 || tx >= w || ty >= h)
                continue;

            const int s = div255 (mask.pixels[y * w + x] * opacity);
            putShadowUnder (image.pixels + ((size_t) ty * (size_t) w + (size_t) tx) * bytesPerPixel, s,
                            getSxPixelRed (shadowColour), getSxPixelGreen (shadowColour), getSxPixelBlue (shadowColour));
        }
    }
}
