#include "bench/support/CardStandInStack.h"

#include "card/layers/GlintwoodEffect.h"
#include "card/layers/ItemPictureFit.h"
#include "card/mats/HolidayPhotoMat.h"
#include "core/archive/ShapeFileLookup.h"
#include "core/items/DuskmoorItem.h"

#include "framework/render/RenderHiResActivityThread.h"
#include "framework/render/StaticImageLayer.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace
{
    void releaseImage (SxImageRgbaBytes*& image)
    {
        if (image != nullptr)
            image->release();

        image = nullptr;
    }

    /** A picture of the request's current size, kept while the size stays. */
    void ensureSize (SxImageRgbaBytes*& image, const SxImageRgbaBytes& like)
    {
        if (image != nullptr && image->width == like.width && image->height == like.height)
            return;

        releaseImage (image);
        image = new SxImageRgbaBytes (like.width, like.height);
    }

    /** A six-pointed star covering most of the picture, antialiased. */
    std::unique_ptr<SxImageAlphaByte> drawStarMask (int width, int height)
    {
        juce::Image drawn (juce::Image::SingleChannel, width, height, true, juce::SoftwareImageType());

        {
            juce::Graphics g (drawn);
            const float side = (float) std::min (width, height);
            juce::Path star;
            star.addStar ({ (float) width * 0.62f, (float) height * 0.4f }, 6, side * 0.16f, side * 0.34f, 0.2f);
            g.setColour (juce::Colours::white);
            g.fillPath (star);
        }

        auto mask = std::make_unique<SxImageAlphaByte> (width, height);
        const juce::Image::BitmapData bits (drawn, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < height; ++y)
        {
            const std::uint8_t* from = bits.getLinePointer (y);
            std::uint8_t* to = mask->pixels + (size_t) y * (size_t) width;

            for (int x = 0; x < width; ++x)
                to[x] = from[x * bits.pixelStride];
        }

        return mask;
    }
}

//==============================================================================
void setUpBenchCard (GlintwoodEffect& card, SxImageRgbaBytes& picture, bool withMat)
{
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
    addBenchCardItems (card, picture);
    card.layerChanged (nullptr);
}

void addBenchCardItems (GlintwoodEffect& card, const SxImageRgbaBytes& picture)
{
    struct Placement { const char* path; float x, y, width; double orientation; float stroke; };
    const Placement placements[] = { { "Shapes/Stars/Gold Star", 0.25f, 0.25f, 0.26f, 0.0, 0.0f },
                                     { "Shapes/Snowflakes/Lace Flake", 0.72f, 0.7f, 0.24f, -0.3, 0.6f } };

    for (const auto& placement : placements)
    {
        auto* shape = findShapeFile (placement.path);

        if (shape == nullptr)
        {
            std::fprintf (stderr, "The shape library has no \"%s\": the card draws one item fewer.\n", placement.path);
            continue;
        }

        fitItemPicture (*shape, 900);

        auto* item = new DuskmoorItem();
        item->owner = &card;
        item->ownerLayer = &card;
        item->picturePath = item->placementImageFileName = placement.path;
        item->image = shape;
        item->ownsImage = true;
        item->center.x = (float) picture.width * placement.x;
        item->center.y = (float) picture.height * placement.y;
        item->scale.x = (float) picture.width * placement.width;
        item->scale.y = item->scale.x * (float) shape->height / (float) shape->width;
        item->orientation = placement.orientation;
        item->strokeSize = placement.stroke;
        item->strokeColor = makeSxPixel (255, 250, 240, 200);
        item->updateCorners();
        card.items.push_back (item);
    }
}

//==============================================================================
BenchShapeLayer::BenchShapeLayer()                  { compositeMode = 2; }   // Multiply
BenchShapeLayer::~BenchShapeLayer()                 { releaseImage (shape); }

void BenchShapeLayer::releaseRenderCache()
{
    releaseImage (shape);
    shapeMask.reset();
    Layer::releaseRenderCache();
}

void BenchShapeLayer::render (LayerRenderRequest& request)
{
    Layer::render (request);

    if (outputImage == nullptr)
        return;

    ensureSize (shape, *outputImage);

    if (shapeMask == nullptr || shapeMask->width != shape->width || shapeMask->height != shape->height)
        shapeMask = drawStarMask (shape->width, shape->height);

    shape->clear();
    SxRect region = request.region;
    shape->fillColorThroughMask (makeSxPixel (255, 236, 132, 72), *shapeMask, &region);
    composite (request, shape, outputImage);
}

//==============================================================================
float BenchStackOwner::getRenderScale()
{
    if (baseLayer == nullptr || baseLayer->image == nullptr)
        return 1.0f;

    return (float) std::max (baseLayer->image->width, baseLayer->image->height) / 1024.0f;
}

//==============================================================================
CardStandInStack::CardStandInStack (SxImageRgbaBytes* picture)
{
    stack.callback = &owner;

    base = new StaticImageLayer();
    base->image = picture;
    owner.baseLayer = base;
    stack.addLayer (base);

    stack.addLayer (card = new GlintwoodEffect());
    setUpBenchCard (*card, *picture, false);
    stack.addLayer (shape = new BenchShapeLayer());
}

CardStandInStack::~CardStandInStack() = default;

Layer& CardStandInStack::lowestCardLayer() const    { return *card; }

void CardStandInStack::changeLowestLayer()
{
    card->toneColorStrength = card->toneColorStrength > 0.3f ? 0.25f : 0.35f;
    card->layerChanged (nullptr);
}

std::unique_ptr<SxImageRgbaBytes> makeWorkingPicture (const SxImageRgbaBytes& original, int workingSide)
{
    const int workingHeight = (int) std::lround ((double) workingSide * original.height / original.width);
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

    return work.runHere() ? work.result : nullptr;
}

//==============================================================================
namespace BenchMemory
{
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
        clear << "5";
        clear.flush();
        return clear.good();
    }
}
