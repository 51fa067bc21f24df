/*
 * Builds a small layered card for benchmarks to render, and reads the process's memory use from
 * Linux's /proc. The constructor stacks the caller's working picture, a card layer with a photo
 * and up to two shapes, and an artwork layer with up to one more. Positions and sizes are
 * fractions of the picture, so the composition is the same at any resolution. The full-size render
 * runs that same stack against the original picture. For a peak per iteration, the peak has to be
 * reset before the work and read after it.
 */
#include "bench/support/CardStandInStack.h"

#include "card/layers/GlintwoodEffect.h"
#include "card/layers/HolidayArtworkLayer.h"
#include "card/layers/ItemPictureFit.h"
#include "card/mats/HolidayPhotoMat.h"
#include "core/archive/ShapeFileLookup.h"
#include "core/items/DuskmoorItem.h"

#include "framework/render/RenderHiResActivityThread.h"
#include "framework/render/StaticImageLayer.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace
{
    /** The library's shape at path fitted into side pixels, or null (reported on stderr). */
    SxImageRgbaBytes* loadFittedShape (const char* path, int side)
    {
        auto* shape = findShapeFile (path);

        if (shape == nullptr)
        {
            std::fprintf (stderr, "The shape library has no \"%s\": the benchmark draws one item fewer.\n", path);
            return nullptr;
        }

        // Fitted in place, before placeItem takes the item's proportions from the picture's width
        // and height.
        fitItemPicture (*shape, side);
        return shape;
    }

    /** An item of layer showing shape (taken over), centred at (x, y) of the picture, width wide. */
    DuskmoorItem* placeItem (GlintwoodEffect& layer, SxImageRgbaBytes* shape, const char* path,
                             const SxImageRgbaBytes& picture, float x, float y, float width)
    {
        // The layer's item list holds the item from here on; the returned pointer is only for
        // further settings. A caller that changes the geometry afterwards has to update the
        // corners again.
        auto* item = new DuskmoorItem();
        item->owner = &layer;
        item->ownerLayer = &layer;
        item->picturePath = item->placementImageFileName = path;
        item->image = shape;
        item->ownsImage = true;
        item->center.x = (float) picture.width * x;
        item->center.y = (float) picture.height * y;
        item->scale.x = (float) picture.width * width;
        // The height follows the shape's own proportions, not the picture's: on a picture 1400
        // wide, a width of 0.26 gives 364 pixels, and a shape twice as wide as high becomes 182
        // high.
        item->scale.y = item->scale.x * (float) shape->height / (float) shape->width;
        item->strokeColor = makeSxPixel (255, 250, 240, 200);
        item->updateCorners();
        layer.items.push_back (item);
        return item;
    }
}

//==============================================================================
void setUpBenchCard (GlintwoodEffect& card, SxImageRgbaBytes& picture, bool withMat)
{
    // The card gets its working picture before anything else is set. The photo item is used below
    // without a null check, so it must exist by then.
    card.workingImageChanged (&picture, false);

    card.paperStrength = 0.25f;
    card.toneColorStrength = 0.25f;
    card.toneColor = makeSxPixel (255, 255, 70, 30);
    card.saturationStrength = 0.85f;
    card.contrastStrength = 0.5f;
    card.snowStrength = 0.75f;
    card.snowFileName = "1";
    card.backgroundStyle = 1;
    card.backgroundPaper = "01_t";
    card.renderShadows = true;
    card.shadowDirection = 2;
    card.shadowOpacity = 0.6f;
    card.shadowSoftness = 0.5f;
    card.shadowDistance = 0.5f;
    card.setMatSpec (withMat ? HolidayPhotoMat::makePresetSpec (benchMatStyle) : HolidayPhotoMat::Spec());

    auto& photo = *card.photoItem;
    photo.center.x = (float) picture.width * 0.5f;
    photo.center.y = (float) picture.height * 0.5f;
    photo.scale.x = (float) picture.width * 0.8f;
    photo.scale.y = (float) picture.height * 0.8f;
    photo.orientation = 0.04;
    photo.updateCorners();
    // Adding the items does not notify the card, so this comes before the single layerChanged
    // call, which then covers the settings, the photo and the items together. Other callers of
    // addBenchCardItems have to notify the card themselves.
    addBenchCardItems (card, picture);
    card.layerChanged (nullptr);
}

void addBenchCardItems (GlintwoodEffect& card, const SxImageRgbaBytes& picture)
{
    struct Placement { const char* path; float x, y, width; double orientation; float stroke; };
    const Placement placements[] = { { "Shapes/Stars/Gold Star", 0.25f, 0.25f, 0.26f, 0.0, 0.0f },
                                     { "Shapes/Snowflakes/Lace Flake", 0.72f, 0.7f, 0.24f, -0.3, 0.6f } };

    for (const auto& p : placements)
    {
        // A shape missing from the library is skipped and the rest are still placed.
        if (auto* shape = loadFittedShape (p.path, 900))
        {
            auto* item = placeItem (card, shape, p.path, picture, p.x, p.y, p.width);
            item->orientation = p.orientation;
            item->strokeSize = p.stroke;
            // placeItem computed the corners before the orientation was set, so they are updated
            // again for the turned item.
            item->updateCorners();
        }
    }
}

// The layer joins the stack before its item is placed, and it is returned even when the shape is
// missing, so the caller gets a layer that may be empty.
HolidayArtworkLayer* addBenchArtworkLayer (LayerManager& stack, const SxImageRgbaBytes& picture, const char* path,
                                           float x, float y, float width, int direction)
{
    auto* layer = new HolidayArtworkLayer();
    layer->renderShadows = true;
    layer->shadowDirection = direction;
    layer->shadowOpacity = 0.6f;
    layer->shadowSoftness = 0.5f;
    layer->shadowDistance = 0.6f;
    stack.addLayer (layer);

    if (auto* shape = loadFittedShape (path, 1200))
        placeItem (*layer, shape, path, picture, x, y, width)->strokeSize = 0.5f;

    return layer;
}

//==============================================================================
float BenchStackOwner::getRenderScale()
{
    if (baseLayer == nullptr || baseLayer->image == nullptr)
        return 1.0f;

    // The longer side decides: a 1400 x 933 picture gives about 1.37 and a 6000 x 4000 one about
    // 5.86. The base image is looked up on each call, so the scale follows a change of picture.
    return (float) std::max (baseLayer->image->width, baseLayer->image->height) / 1024.0f;
}

//==============================================================================
CardStandInStack::CardStandInStack (SxImageRgbaBytes* picture)
{
    // The callback and the owner's base layer are set before the first addLayer, so a scale
    // requested while layers are being added comes from the picture and not from the fallback of
    // 1.
    stack.callback = &owner;

    base = new StaticImageLayer();
    // The picture is borrowed: the caller keeps it alive as long as the stack uses it, and it must
    // not be null, since the set-up below reads its size.
    base->image = picture;
    owner.baseLayer = base;
    stack.addLayer (base);

    stack.addLayer (card = new GlintwoodEffect());
    setUpBenchCard (*card, *picture, false);
    artwork = addBenchArtworkLayer (stack, *picture, "Shapes/Stars/Shooting Star", 0.6f, 0.45f, 0.4f, 2);
}

CardStandInStack::~CardStandInStack() = default;

Layer& CardStandInStack::lowestCardLayer() const    { return *card; }

void CardStandInStack::changeLowestLayer()
{
    // Switches between 0.25 and 0.35, on either side of the 0.3 threshold, so each call really
    // changes the layer and no two renders in a row see the same strength.
    card->toneColorStrength = card->toneColorStrength > 0.3f ? 0.25f : 0.35f;
    card->layerChanged (nullptr);
}

std::unique_ptr<SxImageRgbaBytes> makeWorkingPicture (const SxImageRgbaBytes& original, int workingSide)
{
    // workingSide is the width, not the longer side: 6000 x 4000 at 1400 gives 1400 x 933, but
    // 4000 x 6000 gives 1400 x 2100.
    const int workingHeight = (int) std::lround ((double) workingSide * original.height / original.width);
    // Resizing works in place, so it is done on a copy and the original stays available for the
    // full-size render.
    std::unique_ptr<SxImageRgbaBytes> working (SxImageRgbaBytes::clone (original));
    working->resize (workingSide, workingHeight, 4);
    return working;
}

SxImageRgbaBytes* CardStandInStack::renderAtFullSize (SxImageRgbaBytes* original)
{
    // The application's own full-size work, so the benchmark measures what saving runs.
    FullSizeRenderWork work;
    work.layerManager = &stack;
    work.originalImage = original;
    work.workingImage = base->image;

    // The caller takes over the returned picture, and has to expect null when the work does not
    // succeed.
    return work.runHere() ? work.result : nullptr;
}

//==============================================================================
namespace BenchMemory
{
    // Finds the line starting with key and converts its kilobytes to bytes. For "VmHWM:   123456
    // kB" stoll skips the blanks, stops at the unit and gives 123456, so 126418944 is returned. An
    // unreadable file or an absent key gives 0.
    static std::int64_t readStatusKilobytes (const char* key)
    {
        std::ifstream status ("/proc/self/status");
        std::string line;

        while (std::getline (status, line))
            if (line.rfind (key, 0) == 0)
                return std::stoll (line.substr (std::string (key).size())) * 1024;

        return 0;
    }

    std::int64_t residentBytes()            { return readStatusKilobytes ("VmRSS:"); }
    std::int64_t peakResidentBytes()        { return readStatusKilobytes ("VmHWM:"); }

    bool resetPeak()
    {
        std::ofstream clear ("/proc/self/clear_refs");
        // Writing 5 makes the kernel set the peak back to the current resident size. The flush
        // forces the write out before good() is asked; otherwise a refusal would go unnoticed in
        // the stream's buffer.
        clear << "5";
        clear.flush();
        return clear.good();
    }
}
