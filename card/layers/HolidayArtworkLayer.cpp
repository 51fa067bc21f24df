/*
 * Draws one shape over the picture coming from the layer below, and builds such a layer from a
 * library path. Between renders the item keeps its rendered copy, and getRenderedImage rebuilds it
 * only when something made it stale. Each call then starts from a fresh copy of the picture below
 * in outputImage and draws the item on top. addArtworkFromLibrary fills the layer completely
 * before the panel takes it, and reports the change last.
 */
#include "card/layers/HolidayArtworkLayer.h"

#include "core/app/GlobalAppComponent.h"
#include "core/archive/ShapeFileLookup.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/items/DuskmoorItem.h"
#include "framework/app/GenericAppComponent.h"
#include "panels/layers/LayerController.h"

namespace
{
    /** Drops an item's rendered copy; the next render rebuilds it. */
    void releaseRenderedCopy (DuskmoorItem& item) noexcept
    {
        if (item.renderedImage != nullptr)
            item.renderedImage->release();

        // The null pointer is what makes getRenderedImage rebuild the copy; the border goes with
        // it because it widens the clip.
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

    // Compared before ensureOutputBuffer runs, since afterwards a change of size could no longer
    // be seen.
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
        // Read after renderItemImage, which may have rebuilt the copy. A border of 12 widens the
        // clip by 24 on each side.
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

//==============================================================================
HolidayArtworkLayer* addArtworkFromLibrary (const juce::String& path)
{
    auto* app = getGlobalAppComponent();

    if (app == nullptr || app->getSourceImage() == nullptr || app->isRendering() || path.isEmpty())
        return nullptr;

    // The panel is the one road into the stack; without it the layer would have nowhere to go.
    auto* panel = app->layerController;

    if (panel == nullptr || app->layerManager == nullptr)
        return nullptr;

    auto* picture = findShapeFile (path);

    if (picture == nullptr)
        return nullptr;

    auto* layer = new HolidayArtworkLayer();
    layer->renderShadows = false;
    layer->setLayerManager (app->layerManager);
    layer->setLayerCallback (app);

    // "shapes/star.big.png" gives "star.big"; a path without a slash is used whole.
    const auto fileName = path.fromLastOccurrenceOf ("/", false, false);
    layer->name = fileName.containsChar ('.') ? fileName.upToLastOccurrenceOf (".", false, false) : fileName;

    // The item goes in first, so a failure there never reaches the panel. After either failure the
    // layer is still owned here and is deleted.
    if (layer->addArtworkItem (picture, path) == nullptr || panel->addLayerRow (layer, -1) == nullptr)
    {
        delete layer;
        return nullptr;
    }

    layer->layerChanged (nullptr);
    return layer;
}
