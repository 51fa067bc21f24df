#include "card/layers/HolidayArtworkLayer.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/items/DuskmoorItem.h"

namespace
{
    /** Drops an item's rendered copy; the next render rebuilds it. */
    void releaseRenderedCopy (DuskmoorItem& item) noexcept
    {
        if (item.renderedImage != nullptr)
            item.renderedImage->release();

        item.renderedImage = nullptr;
        item.imageBorder = 0;
    }
}

HolidayArtworkLayer::~HolidayArtworkLayer() = default;

Layer* HolidayArtworkLayer::clone()
{
    auto* layer = new HolidayArtworkLayer();
    layer->renderShadows = false;
    return layer;
}

void HolidayArtworkLayer::resetToDefaults()     {}
void HolidayArtworkLayer::randomize()           {}
bool HolidayArtworkLayer::isArtworkLayer()      { return true; }

SxImageRgbaBytes* HolidayArtworkLayer::getRenderedImage (LayerRenderRequest& request)
{
    auto* current = request.currentImage;

    if (current == nullptr || items.empty())
        return current;

    const bool resized = outputImage == nullptr || outputImage->width != current->width
                          || outputImage->height != current->height;
    ensureOutputBuffer (request);

    if (outputImage == nullptr || outputImage->pixels == nullptr)
        return current;

    // The layer shows one piece of artwork: further items are never drawn.
    auto* item = items.front();
    auto* artwork = dynamic_cast<DuskmoorItem*> (item);

    if (artwork != nullptr && (dirty || resized || request.fullSize || artwork->renderedImage == nullptr))
        artwork->renderItemImage (request);

    dirty = false;
    outputImage->copyPixelsFrom (*current);

    auto clip = item->getBoundingRect();

    if (! isRectUnset (clip))
    {
        const float grow = 2.0f * (float) (artwork != nullptr ? artwork->imageBorder : 0);
        clip.left -= grow;
        clip.top -= grow;
        clip.right += grow;
        clip.bottom += grow;
    }

    drawItem (outputImage, item, request, clip);

    if (request.fullSize && artwork != nullptr)
        releaseRenderedCopy (*artwork);

    return outputImage;
}
