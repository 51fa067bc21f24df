#include "bench/support/CardStandInStack.h"

#include "core/canvas/SxTransform.h"
#include "core/image/SxColorAdjustments.h"
#include "core/image/SxImageFilters.h"
#include "core/image/SxParallelRows.h"
#include "framework/render/RenderHiResActivityThread.h"
#include "framework/render/StaticImageLayer.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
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
BenchPaperLayer::BenchPaperLayer()
{
    // Cream paper with fibres: noise, stretched along x.
    std::mt19937 random (11);

    for (int y = 0; y < texture.height; ++y)
    {
        std::uint8_t* p = texture.getLinePointer (y);
        int fibre = 0;

        for (int x = 0; x < texture.width; ++x, p += 4)
        {
            fibre = (fibre * 7 + (int) (random() % 41) - 20) / 8;
            p[0] = 255;
            p[1] = (std::uint8_t) (236 + fibre);
            p[2] = (std::uint8_t) (228 + fibre);
            p[3] = (std::uint8_t) (212 + fibre);
        }
    }
}

BenchPaperLayer::~BenchPaperLayer()                 { releaseImage (paper); }

void BenchPaperLayer::releaseRenderCache()
{
    releaseImage (paper);
    Layer::releaseRenderCache();
}

void BenchPaperLayer::render (LayerRenderRequest& request)
{
    Layer::render (request);

    if (outputImage == nullptr)
        return;

    ensureSize (paper, *outputImage);
    paper->fillWithTiledImage (texture, request.scale);

    SxRect region = request.region;
    applyToneColor (*paper, makeSxPixel (255, 200, 150, 96), &region, toneAmount);
    composite (request, paper, outputImage);
}

//==============================================================================
BenchPhotoLayer::~BenchPhotoLayer()
{
    releaseImage (photo);
    releaseImage (shadow);
}

void BenchPhotoLayer::releaseRenderCache()
{
    releaseImage (photo);
    releaseImage (shadow);
    Layer::releaseRenderCache();
}

void BenchPhotoLayer::render (LayerRenderRequest& request)
{
    Layer::render (request);

    if (outputImage == nullptr || request.baseImage == nullptr)
        return;

    ensureSize (photo, *outputImage);
    ensureSize (shadow, *outputImage);

    const int width = photo->width, height = photo->height;
    const float scale = request.scale;

    SxTransform quad;
    quad.center.x = (float) width * 0.45f;
    quad.center.y = (float) height * 0.52f;
    quad.scale.x = (float) width * 0.7f;
    quad.scale.y = (float) height * 0.7f;
    quad.orientation = 0.08;
    quad.updateCorners();

    photo->clear();
    quad.drawImage (*photo, *request.baseImage, &request.region, true, true, 1.0f);

    // The shadow: the photo's silhouette in black at 55 %, moved down and right, then blurred.
    const int dx = (int) (12.0f * scale), dy = (int) (16.0f * scale);
    shadow->clear();

    forEachRowBand (0, height - dy, width, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            const std::uint8_t* from = photo->getLinePointer (y);
            std::uint8_t* to = shadow->getLinePointer (y + dy) + 4 * dx;

            for (int x = 0; x < width - dx; ++x)
                to[4 * x] = (std::uint8_t) (from[4 * x] * 140 / 255);
        }
    });

    gaussianBlur (*shadow, *shadow, 9.0 * scale, -1.0);
    SxImageRgbaBytes::compositeOver (*shadow, *photo, &request.region);
    composite (request, shadow, outputImage);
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

    stack.addLayer (paper = new BenchPaperLayer());
    stack.addLayer (photo = new BenchPhotoLayer());
    stack.addLayer (shape = new BenchShapeLayer());
}

CardStandInStack::~CardStandInStack() = default;

Layer& CardStandInStack::lowestCardLayer() const    { return *paper; }

void CardStandInStack::changeLowestLayer()
{
    paper->toneAmount = paper->toneAmount > 0.3f ? 0.25f : 0.35f;
    paper->layerChanged (nullptr);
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
