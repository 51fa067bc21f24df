/*
 * Renders one card through a real LayerManager, so the sheet shows what the stack makes of layers
 * together rather than one layer alone. ArtworkCard stacks a base layer with the photo, the
 * gallery card with its items and three artwork layers, each item coming from the shape library
 * through makeItem. artworkSheet renders that stack at working size, then at full size, then at
 * working size again, to show whether the full-size pass leaves the working picture as it was. The
 * photo is borrowed throughout and must outlive the ArtworkCard.
 */
#include "CardGalleryArtwork.h"

#include "CardGalleryCards.h"

#include "bench/support/SyntheticPhoto.h"
#include "card/layers/HolidayArtworkLayer.h"
#include "card/layers/ItemPictureFit.h"
#include "core/archive/ShapeFileLookup.h"
#include "core/items/DuskmoorItem.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerManagerCallback.h"
#include "framework/render/RenderHiResActivityThread.h"
#include "framework/render/StaticImageLayer.h"

#include <algorithm>
#include <iostream>

namespace
{
    /** The stack's owner: the render scale of the picture the base layer shows. */
    struct GalleryStackOwner : public LayerManagerCallback
    {
        // A 1400 x 933 picture gives 1400 / 1024, about 1.37, the same rule renderGalleryCard uses
        // for its request.
        float getRenderScale() override
        {
            if (base == nullptr || base->image == nullptr)
                return 1.0f;

            return (float) std::max (base->image->width, base->image->height) / 1024.0f;
        }

        StaticImageLayer* base = nullptr;
    };

    struct Placement
    {
        const char* path;
        float x, y, width;           // fractions of the picture's width
        // In radians, as placeGalleryPhoto fills the same field: 0.4 is about 23 degrees.
        double orientation;
        bool flipH, flipV;
        float stroke;
    };

    /** A library shape as an item of layer, fitted into fitSide and placed on the picture; null when the
        library lacks the shape.
    */
    DuskmoorItem* makeItem (GlintwoodEffect& layer, const SxImageRgbaBytes& picture, const Placement& p, int fitSide)
    {
        auto* shape = findShapeFile (p.path);

        if (shape == nullptr)
        {
            std::cerr << "card_gallery: the shape library has no \"" << p.path << "\"" << std::endl;
            return nullptr;
        }

        // Mirrors the pixels themselves, horizontally for true and vertically for false; the flags
        // set on the item below go with a picture that is already mirrored.
        if (p.flipH)
            shape->flip (true);

        if (p.flipV)
            shape->flip (false);

        // Must come before the item's scale is worked out, which reads the shape's size as it is
        // after the fit.
        fitItemPicture (*shape, fitSide);

        auto* item = new DuskmoorItem();
        item->owner = &layer;
        item->ownerLayer = &layer;
        item->picturePath = item->placementImageFileName = p.path;
        item->image = shape;
        // Leaves the shape to the item, so nothing here frees it.
        item->ownsImage = true;
        item->flipHorizontal = p.flipH;
        item->flipVertical = p.flipV;
        item->strokeSize = p.stroke;
        item->strokeColor = makeSxPixel (255, 200, 30, 40);
        item->center.x = (float) picture.width * p.x;
        // Here y counts in heights, while x and width count in widths: 0.22 on a 933-pixel picture
        // is about row 205.
        item->center.y = (float) picture.height * p.y;
        item->scale.x = (float) picture.width * p.width;
        // Keeps the shape's proportions: width 0.2 on a 1400-pixel picture is 280, and a 900 x 600
        // shape then stands about 187 high.
        item->scale.y = item->scale.x * (float) shape->height / (float) shape->width;
        item->orientation = p.orientation;
        item->updateCorners();
        return item;
    }

    /** The card of the gallery's look with two items and three artwork layers above it. */
    struct ArtworkCard
    {
        explicit ArtworkCard (SxImageRgbaBytes& photo)
        {
            stack.callback = &owner;
            owner.base = new StaticImageLayer();
            owner.base->image = &photo;
            stack.addLayer (owner.base);

            // The pointer is released to the stack, and the raw one kept only to go on setting
            // fields and items.
            auto* card = makeGalleryCard (photo).release();
            card->paperStrength = 0.6f;
            stack.addLayer (card);

            const Placement cardItems[] = { { "Shapes/Snowflakes/Lace Flake", 0.2f, 0.22f, 0.2f, 0.0, false, false, 0.0f },
                                            { "Shapes/Snowflakes/Plate Flake", 0.83f, 0.78f, 0.17f, 0.4, false, false, 0.7f } };

            // A shape the library lacks is reported by makeItem and left out; the card is still
            // built with the rest.
            for (const auto& p : cardItems)
                if (auto* item = makeItem (*card, photo, p, 900))
                    card->items.push_back (item);

            // Outlined with its shadow centred; turned and mirrored both ways, shadow down; at half opacity,
            // shadow down-right.
            struct Artwork { Placement placement; int direction; float opacity; };
            // The numbers after each placement are shadowDirection (0 centred, 1 down, 2
            // down-right) and the layer's opacity.
            const Artwork artworks[] = {
                { { "Shapes/Stars/Gold Star",     0.3f,  0.68f, 0.22f, 0.0,  false, false, 0.8f }, 0, 1.0f },
                { { "Shapes/Stars/Shooting Star", 0.55f, 0.3f,  0.3f,  -0.35, true, true,  0.0f }, 1, 1.0f },
                { { "Shapes/Stars/Puffy Star",    0.75f, 0.55f, 0.2f,  0.2,  false, false, 0.0f }, 2, 0.5f } };

            for (const auto& a : artworks)
            {
                auto* layer = new HolidayArtworkLayer();
                layer->renderShadows = true;
                layer->shadowDirection = a.direction;
                layer->shadowOpacity = 0.7f;
                layer->shadowSoftness = 0.4f;
                layer->shadowDistance = 0.8f;
                layer->opacity = a.opacity;
                stack.addLayer (layer);

                if (auto* item = makeItem (*layer, photo, a.placement, 1200))
                    layer->items.push_back (item);
            }

            // Comes last because items are added after their layers have joined the stack, and the
            // first render has to take them in.
            stack.invalidateAllLayers();
        }

        ~ArtworkCard()
        {
            // The photo belongs to the caller, so the base layer lets go of it before the members
            // are destroyed.
            owner.base->image = nullptr;
        }

        std::unique_ptr<SxImageRgbaBytes> renderWorking()
        {
            auto* rendered = stack.renderLayers (nullptr, false, false);
            // The copy keeps the first working picture apart from whatever the later renders do in
            // the stack.
            return std::unique_ptr<SxImageRgbaBytes> (rendered != nullptr ? SxImageRgbaBytes::clone (*rendered) : nullptr);
        }

        /** What saving renders: the whole stack on the original, then back at working size. */
        std::unique_ptr<SxImageRgbaBytes> renderFullSize (SxImageRgbaBytes& original)
        {
            FullSizeRenderWork work;
            work.layerManager = &stack;
            work.originalImage = &original;
            work.workingImage = owner.base->image;

            if (! work.runHere() || work.result == nullptr)
                return nullptr;

            // The result is taken over as it is, without a copy, and freed by the caller's
            // pointer.
            return std::unique_ptr<SxImageRgbaBytes> (work.result);
        }

        // Declared before stack and so destroyed after it: the callback the stack points to
        // outlives the stack.
        GalleryStackOwner owner;
        LayerManager stack;
    };
}

CardGallerySheet artworkSheet (SxImageRgbaBytes& photo)
{
    CardGallerySheet sheet ("Artwork: two card items, three artwork layers, paper texture 0.6", 2, 700, 467);

    ArtworkCard card (photo);
    const auto working = card.renderWorking();

    auto original = SyntheticPhoto::make (SyntheticPhoto::fullWidth, SyntheticPhoto::fullHeight);
    const auto full = card.renderFullSize (*original);

    sheet.addCard ("working size (1400 x 933): card items top left (plain) and bottom right (turned, outlined)",
                   working.get());
    sheet.addCard ("full size (6000 x 4000)", full.get());
    sheet.addCrop ("1:1: artwork outlined, shadow centred", working.get(), 120, 400);
    // The crop above, seen at full size: 6000 / 1400 is about 4.29, so 120, 400 becomes 514, 1714
    // and a 700 x 467 tile covers about 3000 x 2000.
    sheet.addPart ("full size, the same part", full.get(), 514, 1714, 3000, 2000);
    sheet.addCrop ("1:1: artwork turned and mirrored, shadow down; half opacity, shadow down-right", working.get(),
                   520, 150);
    // Rendered anew from the same stack, to be held against the tile before it.
    sheet.addCrop ("the same after the full-size render (previews from 1200-pixel shapes)", card.renderWorking().get(),
                   520, 150);
    return sheet;
}
