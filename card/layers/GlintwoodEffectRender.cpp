#include "card/layers/GlintwoodEffect.h"

#include "card/layers/CardPictureCache.h"
#include "card/layers/PaperNoise.h"
#include "card/mats/HolidayPhotoMatRenderer.h"
#include "core/archive/ContentArchive.h"
#include "core/image/SxAlphaResample.h"
#include "core/image/SxColorAdjustments.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageFilters.h"
#include "core/image/SxParallelRows.h"
#include "core/image/SxPixelMath.h"
#include "core/items/DuskmoorItem.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The card's render: the photo prepared and laid on the card, shadow and border, the background under it,
// kept whole in cardImage; a region request copies from there, draws the items and lays the paper texture.

namespace
{
    const char* const paperCategory = "Glintwood_Papers";
    const char* const fallbackPaperName = "01_t";
    const char* const snowCategory = "SnowContent";

    /** Releases a buffer this render made and clears the pointer. */
    template <typename Buffer>
    void releaseBuffer (Buffer*& buffer) noexcept
    {
        if (buffer != nullptr)
            buffer->release();

        buffer = nullptr;
    }

    /** buffer, made anew only when it is missing or of another size; its pixels are left as they were. */
    template <typename Buffer>
    Buffer& keptBuffer (Buffer*& buffer, int width, int height)
    {
        if (buffer != nullptr && (buffer->width != width || buffer->height != height))
            releaseBuffer (buffer);

        if (buffer == nullptr)
            buffer = new Buffer (width, height);

        return *buffer;
    }

    bool hasPixels (const SxImageRgbaBytes* image) noexcept
    {
        return image != nullptr && image->pixels != nullptr && image->width > 0 && image->height > 0;
    }

    SxRect wholeOf (const SxImageRgbaBytes& image) noexcept
    {
        return { 0.0f, 0.0f, (float) (image.width - 1), (float) (image.height - 1) };
    }

    /** A float amount as a byte: its integer part, kept inside 0..255 (strengths are loaded unclamped). */
    int byteOf (float value) noexcept
    {
        if (! (value > 0.0f))
            return 0;

        return value >= 255.0f ? 255 : (int) value;
    }

    //==============================================================================
    /** The paper of the card: the named item, else the stand-by "01_t"; null when neither can be read. */
    SxImageRgbaBytes* loadPaper (const juce::String& name)
    {
        for (const auto& candidate : { name, juce::String (fallbackPaperName) })
        {
            auto* paper = CardPictureCache::loadRgba (paperCategory, candidate);

            if (hasPixels (paper))
                return paper;

            releaseBuffer (paper);
        }

        return nullptr;
    }

    /** The tile scale factor from a paper's option text: its trailing number / 100 x 0.25, or 0.25 when the
        name or the option is empty or the number is 0.
    */
    float tileScaleFor (const juce::String& paperName)
    {
        const auto option = getContentArchiveItemOption (paperCategory, paperName);

        if (paperName.isEmpty() || option.isEmpty())
            return 0.25f;

        const int n = option.getTrailingIntValue();
        return n != 0 ? (float) n / 100.0f * 0.25f : 0.25f;
    }

    /** The paper scaled uniformly to cover the whole output, centred, the overflow cut off. */
    void drawCoveringPaper (SxImageRgbaBytes& output, const SxImageRgbaBytes& paper)
    {
        const float w = (float) output.width, h = (float) output.height;
        const float p = (float) paper.width / (float) paper.height;
        const float coverWidth = h > w / p ? h * p : w;
        const float coverHeight = h > w / p ? h : w / p;

        const float left = (w - coverWidth) / 2.0f;
        const float top = (h - coverHeight) / 2.0f;
        const SxRect destination { left, top, left + coverWidth - 1.0f, top + coverHeight - 1.0f };

        output.resampleFrom (paper, wholeOf (paper), destination, 1);
    }

    //==============================================================================
    /** The snow's top-left cut of the snow picture: P's aspect, as large as fits inside the picture (a snow
        picture that is not square would otherwise be read past its edge).
    */
    SxRect snowCutFor (int snowWidth, int snowHeight, int width, int height) noexcept
    {
        long long cutWidth = snowWidth, cutHeight = snowHeight;

        if ((long long) snowWidth * height > (long long) snowHeight * width)
            cutWidth = (long long) snowHeight * width / height;
        else
            cutHeight = (long long) snowWidth * height / width;

        return { 0.0f, 0.0f, (float) (std::max (cutWidth, 1LL) - 1), (float) (std::max (cutHeight, 1LL) - 1) };
    }

    /** The snow colour c2 of a channel c under the snow value m: the double screen
        c1 = 255 - D (D ((255 - c) x n) x n) with n = 255 - m, then c1 x 0.8 + ((c1 x m) >> 8) x 0.2. It
        depends on the two bytes alone, so it is worked out once for all 65536 pairs, indexed [m][c].
    */
    const std::uint8_t* snowColourTable()
    {
        static const std::vector<std::uint8_t> table = []
        {
            std::vector<std::uint8_t> t (256 * 256);

            for (int m = 0; m < 256; ++m)
            {
                const int n = 255 - m;

                for (int c = 0; c < 256; ++c)
                {
                    const int c1 = 255 - div255 (div255 ((255 - c) * n) * n);
                    t[(size_t) (m * 256 + c)] = (std::uint8_t) byteOf ((float) c1 * 0.8f + (float) ((c1 * m) >> 8) * 0.2f);
                }
            }

            return t;
        }();

        return table.data();
    }

    /** One pixel of the snow: colours the row of snowColourTable for the pixel's snow value, rowFactor the
        row's fade r.
    */
    void snowPixel (std::uint8_t* pixel, const std::uint8_t* snowColours, float rowFactor) noexcept
    {
        const int alpha = pixel[0];
        const int a = byteOf ((float) alpha * rowFactor);

        if (a == 0)
            return;

        if (a == 255)
        {
            pixel[0] = 255;
            for (int i = 1; i < 4; ++i)
                pixel[i] = snowColours[pixel[i]];
            return;
        }

        const int u = div255 (alpha * (255 - a));
        const int total = a + u;
        pixel[0] = (std::uint8_t) total;

        for (int i = 1; i < 4; ++i)
            pixel[i] = (std::uint8_t) ((snowColours[pixel[i]] * a + pixel[i] * u) / total);
    }

    //==============================================================================
    /** Adds (t - 128) x k to red, green and blue of every pixel of the region, t the texture byte there:
        each channel becomes the integer part of the sum, clamped to 0..255. The result depends only on the
        channel and t, so it is tabled once per call.
    */
    void applyPaperTexture (SxImageRgbaBytes& image, const juce::Image& texture, const SxRect& region, float k)
    {
        const auto steps = makePaperTextureSteps (k);

        const int left = (int) region.left, right = (int) region.right;
        const juce::Image::BitmapData bits (texture, juce::Image::BitmapData::readOnly);

        forEachRowBand ((int) region.top, (int) region.bottom + 1, right - left + 1, [&] (int first, int end)
        {
            for (int y = first; y < end; ++y)
            {
                auto* row = image.getLinePointer (y) + left * 4;
                const auto* relief = bits.getLinePointer (y) + left * bits.pixelStride;

                for (int x = left; x <= right; ++x, row += 4, relief += bits.pixelStride)
                {
                    const auto* step = steps.data() + (size_t) *relief * 256;
                    row[1] = step[row[1]];
                    row[2] = step[row[2]];
                    row[3] = step[row[3]];
                }
            }
        });
    }
}

//==============================================================================
void GlintwoodEffect::render (LayerRenderRequest& request)
{
    Layer::render (request);

    auto* current = request.currentImage;

    // The artwork layer never runs the card render; a request without a picture has nothing to draw.
    if (isArtworkLayer() || ! hasPixels (current) || outputImage == nullptr)
        return;

    reservedHook116 (request);

    const float s = request.scale;

    if (cardImage != nullptr && (cardImage->width != current->width || cardImage->height != current->height))
        releaseBuffer (cardImage);

    if (cardImage == nullptr)
        cardImage = new SxImageRgbaBytes (current->width, current->height);

    cardImage->clear();

    photoItem->updateCorners();

    // The photo, in a buffer kept between renders: the sharpening writes every pixel of it.
    auto* photo = &keptBuffer (photoBuffer, outputImage->width, outputImage->height);

    if (photo->width != current->width || photo->height != current->height)
        photo->clear();   // the sharpening writes only the part both pictures cover

    applyUnsharpMask (*photo, *current, 80.0 * s, contrastStrength);
    adjustSaturation (*photo, *photo, (1.0f - saturationStrength) * -0.75f);
    applyToneColor (*photo, toneColor, nullptr, toneColorStrength * 0.35f);
    renderSnow (photo, request);

    HolidayPhotoMat::Spec spec;
    {
        const juce::ScopedLock lock (matLock);
        spec = renderMatSpec;
    }

    // cardImage is kept and reused for every later region, so the photo, the mat, the shadow and the
    // border are drawn over the whole card whatever region this request asks for.
    LayerRenderRequest wholeCard (request);
    wholeCard.region = wholeOf (*cardImage);

    const bool hasMat = ! spec.isEmpty();

    if (hasMat)
        HolidayPhotoMat::renderMat (this, cardImage, photo, spec, wholeCard, 0);
    else
        photoItem->drawImage (*cardImage, *photo, nullptr, true, true, 1.0f);

    // The drop shadow.
    if (renderShadows && shadowOpacity != 0.0f)
    {
        const float d = shadowDirection != 0 ? shadowDistance * 18.0f * s : 0.0f;
        const float dx = shadowDirection == 2 ? 0.707107f * d : 0.0f;
        const float dy = shadowDirection == 1 ? d : (shadowDirection == 2 ? 0.707107f * d : 0.0f);
        const auto opacity = (std::uint8_t) byteOf (std::min (1.0f, shadowOpacity) * 255.0f);

        addDropShadow (*cardImage, makeSxPixel (opacity, 0, 0, 0), shadowSoftness * 2.0f * 15.0f * s, dx, dy);
    }

    if (hasMat && spec.emboss > 0.0f)
        HolidayPhotoMat::renderMat (this, cardImage, nullptr, spec, wholeCard, 1);

    // The photo border.
    if (! hasMat && photoItem->strokeSize != 0.0f)
    {
        auto* band = new SxImageAlphaByte (cardImage->width, cardImage->height);
        photoItem->drawCoverageMask (*band, nullptr, photoItem->strokeSize);
        cardImage->fillColorThroughMask (photoItem->strokeColor, *band);
        releaseBuffer (band);
    }

    // The background.
    auto* output = outputImage;
    SxImageRgbaBytes* paper = backgroundStyle != 0 && backgroundPaper.isNotEmpty() ? loadPaper (backgroundPaper)
                                                                                  : nullptr;

    if (paper == nullptr)
    {
        // The colour also stands in when no paper at all can be read.
        output->fill (makeSxPixel ((std::uint8_t) byteOf (backgroundStrength * 255.0f),
                                   getSxPixelRed (backgroundColor), getSxPixelGreen (backgroundColor),
                                   getSxPixelBlue (backgroundColor)));
    }
    else
    {
        // The tile decision and the option follow the chosen name even when "01_t" stands in for it.
        if (backgroundPaper.endsWithIgnoreCase ("_t"))
            output->fillWithTiledImage (*paper, s * tileScaleFor (backgroundPaper));
        else
            drawCoveringPaper (*output, *paper);

        applyToneColor (*output, backgroundPaperColor, nullptr, backgroundPaperTintStrength * 0.75f);
        releaseBuffer (paper);
    }

    SxImageRgbaBytes::compositeOver (*output, *cardImage);

    for (auto* item : items)
        if (item != photoItem)
            if (auto* artwork = dynamic_cast<DuskmoorItem*> (item))
                artwork->renderItemImage (request);

    if (paperStrength > 0.0f)
        updatePaperTexture (current->width, current->height);

    cardImage->copyPixelsFrom (*output);
    output->clear();
}

SxImageRgbaBytes* GlintwoodEffect::getRenderedImage (LayerRenderRequest& request)
{
    auto* current = request.currentImage;

    if (current == nullptr)
        return nullptr;

    if (isArtworkLayer())
        return Layer::getRenderedImage (request);

    if (dirty || outputImage == nullptr || outputImage->width != current->width
         || outputImage->height != current->height)
    {
        render (request);
        dirty = false;
    }

    if (outputImage == nullptr)
        return nullptr;

    SxRect region = request.region;
    clipRectToBounds (region, wholeOf (*outputImage));

    if (cardImage != nullptr)
        outputImage->copyRectFrom (*cardImage, region, (int) region.left, (int) region.top);

    renderItems (request);

    const float k = paperStrength * 0.5f;

    if (k > 0.0f && hasPixels (outputImage) && paperTexture.isValid()
         && paperTexture.getFormat() == juce::Image::SingleChannel
         && paperTexture.getWidth() == outputImage->width && paperTexture.getHeight() == outputImage->height)
        applyPaperTexture (*outputImage, paperTexture, region, k);

    return outputImage;
}

//==============================================================================
void GlintwoodEffect::renderSnow (SxImageRgbaBytes* photo, LayerRenderRequest& request)
{
    auto* current = request.currentImage;

    if (snowFileName.isEmpty() || ! hasPixels (photo) || ! hasPixels (current))
        return;

    auto* snow = CardPictureCache::loadAlpha (snowCategory, snowFileName);

    if (snow == nullptr || snow->pixels == nullptr || snow->width <= 0 || snow->height <= 0)
    {
        releaseBuffer (snow);
        return;
    }

    // The cut is scaled onto every pixel of the mask, so the kept buffer needs no clearing.
    auto* mask = &keptBuffer (snowBuffer, current->width, current->height);
    SxRect cut = snowCutFor (snow->width, snow->height, photo->width, photo->height);
    SxRect whole { 0.0f, 0.0f, (float) (mask->width - 1), (float) (mask->height - 1) };
    copyImageRect (*mask, *snow, cut, whole, 1);

    const int width = std::min (photo->width, mask->width);
    const int height = std::min (photo->height, mask->height);
    const float fadeHeight = (float) photo->height * 0.975f;
    const float strength = snowStrength;
    const auto* snowColours = snowColourTable();

    forEachRowBand (0, height, width, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            const float rowFactor = (1.0f - std::min (1.0f, (float) y / fadeHeight)) * strength;
            auto* pixel = photo->getLinePointer (y);
            const auto* snowRow = mask->pixels + (size_t) y * (size_t) mask->width;

            for (int x = 0; x < width; ++x, pixel += 4)
                snowPixel (pixel, snowColours + (size_t) snowRow[x] * 256, rowFactor);
        }
    });

    releaseBuffer (snow);
}
