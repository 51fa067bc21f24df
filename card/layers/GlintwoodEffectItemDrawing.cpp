#include "card/layers/GlintwoodEffect.h"

#include "card/layers/FunItemRenderThread.h"
#include "card/layers/ItemPictureFit.h"
#include "card/layers/PaperNoise.h"
#include "core/archive/ShapeFileLookup.h"
#include "core/image/SxImageFilters.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxParallelRows.h"
#include "core/image/SxPixelMath.h"
#include "core/items/DuskmoorItem.h"
#include "core/layers/LayerManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// The card's items drawn into the card: each item's rendered copy mapped through its quad, in two row bands
// on two threads, and the card's drop shadow added to an item's rendered copy.

namespace
{
    /** Whole-pixel inclusive bounds; empty when right < left or bottom < top. */
    struct PixelArea
    {
        int left = 0, top = 0, right = -1, bottom = -1;

        bool isEmpty() const noexcept       { return right < left || bottom < top; }
    };

    /** A float bound as a whole pixel; huge values are held far outside any picture so that no sum of them
        overflows, and NaN counts as 0.
    */
    int pixelOf (float value) noexcept
    {
        if (! (value == value))
            return 0;

        return (int) std::floor (std::clamp (value, -1.0e9f, 1.0e9f));
    }

    PixelArea areaOf (const SxRect& rect) noexcept
    {
        return { pixelOf (rect.left), pixelOf (rect.top), pixelOf (rect.right), pixelOf (rect.bottom) };
    }

    PixelArea intersectionOf (const PixelArea& a, const PixelArea& b) noexcept
    {
        return { std::max (a.left, b.left), std::max (a.top, b.top),
                 std::min (a.right, b.right), std::min (a.bottom, b.bottom) };
    }

    //==============================================================================
    /** What one drawItem call reads for every pixel, worked out once. */
    struct ItemDraw
    {
        const SxImageRgbaBytes* copy = nullptr;

        /** Source position = unit coordinate x span + shift, per axis. */
        float spanX = 0.0f, spanY = 0.0f, shiftX = 0.0f, shiftY = 0.0f;

        bool bilinear = false;

        /** The drawn alpha of each source alpha: alpha x opacity to the nearest integer, ties to even. */
        int alphaOf[256] = {};

        /** With texture: the texture step of channel c under texture byte t at [t x 256 + c]; else null. */
        const std::uint8_t* textureSteps = nullptr;
        const juce::Image::BitmapData* texture = nullptr;
    };

    void fillAlphaTable (int (&table)[256], float opacity) noexcept
    {
        for (int alpha = 0; alpha < 256; ++alpha)
        {
            // nearbyint keeps the default rounding mode: to the nearest, ties to even (127.5 gives 128).
            const float scaled = std::nearbyint ((float) alpha * opacity);
            table[alpha] = scaled > 0.0f ? (scaled < 255.0f ? (int) scaled : 255) : 0;
        }
    }

    /** Lays colour (straight alpha, memory order alpha, red, green, blue) with drawn alpha a > 0 over the
        target pixel.
    */
    inline void layOver (std::uint8_t* target, int a, const std::uint8_t* colour) noexcept
    {
        if (a == 255)
        {
            target[0] = 255;
            target[1] = colour[1];
            target[2] = colour[2];
            target[3] = colour[3];
            return;
        }

        const int n = div255 (target[0] * (255 - a));
        const int total = a + n;
        target[0] = (std::uint8_t) total;

        for (int i = 1; i < 4; ++i)
            target[i] = (std::uint8_t) ((colour[i] * a + target[i] * n) / total);
    }

    void drawItemRow (SxImageRgbaBytes& target, const SxTransform& quad, const ItemDraw& draw, int y, int left,
                      int right) noexcept
    {
        const auto& copy = *draw.copy;
        const float copyWidth = (float) copy.width, copyHeight = (float) copy.height;
        auto* out = target.getLinePointer (y) + (size_t) left * 4;
        const std::uint8_t* relief = draw.texture != nullptr ? draw.texture->getLinePointer (y) + left * draw.texture->pixelStride
                                                             : nullptr;
        const int reliefStride = draw.texture != nullptr ? draw.texture->pixelStride : 0;

        for (int x = left; x <= right; ++x, out += 4, relief += reliefStride)
        {
            float u = (float) x, w = (float) y;
            quad.mapToUnit (u, w);

            const float sourceX = u * draw.spanX + draw.shiftX;
            const float sourceY = w * draw.spanY + draw.shiftY;

            // Also false for NaN (a quad without area).
            if (! (sourceX >= 0.0f && sourceX < copyWidth && sourceY >= 0.0f && sourceY < copyHeight))
                continue;

            std::uint8_t colour[4];

            if (draw.bilinear)
            {
                const SxPixel p = copy.samplePixel (1, sourceX, sourceY);
                colour[0] = getSxPixelAlpha (p);
                colour[1] = getSxPixelRed (p);
                colour[2] = getSxPixelGreen (p);
                colour[3] = getSxPixelBlue (p);
            }
            else
            {
                const auto* source = copy.getLinePointer ((int) sourceY) + (size_t) (int) sourceX * 4;
                colour[0] = source[0];
                colour[1] = source[1];
                colour[2] = source[2];
                colour[3] = source[3];
            }

            const int a = draw.alphaOf[colour[0]];

            if (a == 0)
                continue;

            if (relief != nullptr)
            {
                const auto* step = draw.textureSteps + (size_t) *relief * 256;
                colour[1] = step[colour[1]];
                colour[2] = step[colour[2]];
                colour[3] = step[colour[3]];
            }

            layOver (out, a, colour);
        }
    }

    //==============================================================================
    /** Drops the item's picture and rendered copy, then loads its shape again, mirrored as the item says and
        fitted into 1200 x 1200; without the shape the item keeps no picture.
    */
    void reloadFittedPicture (DuskmoorItem& item)
    {
        if (item.image != nullptr && item.ownsImage)
            item.image->release();

        item.image = nullptr;

        if (item.renderedImage != nullptr)
            item.renderedImage->release();

        // A copy cloned from the bare picture before the next render has no border.
        item.renderedImage = nullptr;
        item.imageBorder = 0;

        const auto& path = item.picturePath.isNotEmpty() ? item.picturePath : item.placementImageFileName;
        auto* picture = path.isNotEmpty() ? findShapeFile (path) : nullptr;

        if (picture == nullptr)
            return;

        if (picture->pixels == nullptr || picture->width <= 0 || picture->height <= 0)
        {
            picture->release();
            return;
        }

        if (item.flipHorizontal)
            picture->flip (true);

        if (item.flipVertical)
            picture->flip (false);

        fitItemPicture (*picture, 1200);
        item.image = picture;
        item.ownsImage = true;
    }
}

//==============================================================================
void GlintwoodEffect::renderItems (LayerRenderRequest& request)
{
    auto* output = outputImage;

    if (output == nullptr || output->pixels == nullptr)
        return;

    FunItemRenderThread thread (this, request);

    for (size_t i = 0; i < items.size(); ++i)
    {
        auto* item = items[i];

        if (item == nullptr || item == photoItem)
            continue;

        item->updateCorners();

        // The rendered copy is made here, once: both bands asking for a missing one would each clone the
        // picture into the same field.
        if (item->getRenderImage() != nullptr)
        {
            SxRect callerRows;
            FunItemRenderThread::splitRows (item->getBoundingRect(), thread.clip, callerRows);
            thread.item = item;
            const bool started = thread.startThread();

            drawItem (output, item, request, callerRows);

            if (started)
                thread.waitForThreadToExit (-1);
            else
                drawItem (output, item, request, thread.clip);   // no second thread: the caller draws both
        }

        if (request.fullSize)
            if (auto* artwork = dynamic_cast<DuskmoorItem*> (item))
                reloadFittedPicture (*artwork);
    }
}

void GlintwoodEffect::drawItem (SxImageRgbaBytes* target, SxFunItem* item, LayerRenderRequest& request,
                                const SxRect& clip)
{
    reservedHook116 (request);

    if (target == nullptr || target->pixels == nullptr || target->width <= 0 || target->height <= 0
         || item == nullptr)
        return;

    const bool artwork = isArtworkLayer();

    // An item that has neither picture nor rendered copy is left out, not drawn from an empty clone.
    auto* copy = item->getRenderImage();

    if (copy == nullptr || copy->pixels == nullptr || copy->width <= 0 || copy->height <= 0)
        return;

    // The artwork takes the card layer's texture; the card's own items get it later with the whole region.
    GlintwoodEffect* textureSource = this;

    if (artwork && layerManager != nullptr)
    {
        const auto layers = layerManager->getLayers();

        for (int i = 1; i < layers.size(); ++i)
        {
            auto* card = dynamic_cast<GlintwoodEffect*> (layers.getUnchecked (i));

            if (card != nullptr && ! card->isArtworkLayer())
            {
                textureSource = card;
                break;
            }
        }
    }

    const float k = textureSource->paperStrength * 0.5f;
    const auto& texture = textureSource->paperTexture;
    const bool textured = artwork && k > 0.0f && texture.isValid()
                           && texture.getFormat() == juce::Image::SingleChannel
                           && texture.getWidth() == target->width && texture.getHeight() == target->height;

    auto* artworkItem = dynamic_cast<DuskmoorItem*> (item);
    const int g = artworkItem != nullptr ? artworkItem->imageBorder : 0;
    const float m = artworkItem != nullptr ? artworkItem->getRenderMargin (request.scale) : 0.0f;

    PixelArea area = artwork ? areaOf (clip) : areaOf (item->getBoundingRect());
    area = intersectionOf (area, { 0, 0, target->width - 1, target->height - 1 });

    if (! isRectUnset (request.region))
        area = intersectionOf (area, areaOf (request.region));

    area = intersectionOf (area, areaOf (clip));

    if (area.isEmpty())
        return;

    ItemDraw draw;
    draw.copy = copy;
    draw.spanX = (float) (copy->width - 2 * g) + 2.0f * m;
    draw.spanY = (float) (copy->height - 2 * g) + 2.0f * m;
    draw.shiftX = (float) g - m;
    draw.shiftY = (float) g - m;
    draw.bilinear = request.fullSize;
    fillAlphaTable (draw.alphaOf, artwork ? opacity : 1.0f);

    std::vector<std::uint8_t> steps;
    std::unique_ptr<juce::Image::BitmapData> relief;

    if (textured)
    {
        steps = makePaperTextureSteps (k);
        relief = std::make_unique<juce::Image::BitmapData> (texture, juce::Image::BitmapData::readOnly);
        draw.textureSteps = steps.data();
        draw.texture = relief.get();
    }

    // Every pixel depends on its own position alone, so the rows may spread over the cores; the bytes are
    // those of one thread drawing them in order. A pixel costs a projective mapping and a lookup, many
    // times a blend kernel's, so even a small item's rows are worth spreading.
    constexpr long long minPixelsPerBand = 1 << 13;

    forEachRowBand (area.top, area.bottom + 1, area.right - area.left + 1, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
            drawItemRow (*target, *item, draw, y, area.left, area.right);
    }, minPixelsPerBand);
}

//==============================================================================
void GlintwoodEffect::addItemShadow (SxImageRgbaBytes* image, SxTransform* item, float scale, float radiusFactor,
                                     float weight)
{
    if (! renderShadows || shadowOpacity == 0.0f)
        return;

    if (image == nullptr || image->pixels == nullptr || image->width <= 0 || image->height <= 0)
        return;

    const float d = shadowDirection != 0 ? shadowDistance * 18.0f * scale : 0.0f;
    float dx = shadowDirection == 2 ? 0.707107f * d : 0.0f;
    float dy = shadowDirection == 2 ? 0.707107f * d : d;

    // The copy is drawn turned with the item: the offset is turned into the item's frame, so the shadow
    // still falls down (or down-right) on the card.
    if (item != nullptr && d > 0.0f)
    {
        float centreX = item->center.x, centreY = item->center.y;
        float movedX = item->center.x + dx, movedY = item->center.y + dy;
        item->mapToUnit (centreX, centreY);
        item->mapToUnit (movedX, movedY);

        dx = (movedX - centreX) * item->scale.x;
        dy = (movedY - centreY) * item->scale.y;
    }

    const float strength = std::min (1.0f, weight * shadowOpacity / 0.4f) * 255.0f;
    const auto alpha = (std::uint8_t) (strength > 0.0f ? (int) strength : 0);
    const float radius = scale * radiusFactor * shadowSoftness * 2.0f;

    addDropShadow (*image, makeSxPixel (alpha, 0, 0, 0), radius, dx, dy);
}
