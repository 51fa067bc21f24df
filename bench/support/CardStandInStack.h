// The card's layer stack as the render benchmarks see it: the base photo and three layers drawn with the
// pixel kernels the card's own layers use (a paper of tiled texture and tone, the photo through a turned
// quad over a Gaussian drop shadow, a shape multiplied in). Until the card's layers exist these stand in
// for them; every render benchmark builds its stack here, so they are replaced in this one place.
// Bench programs only.
#pragma once

#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerManagerCallback.h"

#include <cstdint>
#include <memory>

class StaticImageLayer;

//==============================================================================
/** The paper: a texture tiled at the render scale, tinted by a tone colour. Opaque. */
class BenchPaperLayer : public Layer
{
public:
    BenchPaperLayer();
    ~BenchPaperLayer() override;

    Layer* clone() override                     { return new BenchPaperLayer(); }
    void render (LayerRenderRequest& request) override;
    void releaseRenderCache() override;

    /** The tone's strength, 0..1. Change it, then layerChanged, to make the whole stack render again. */
    float toneAmount = 0.35f;

private:
    SxImageRgbaBytes texture { 256, 256 };
    SxImageRgbaBytes* paper = nullptr;
};

//==============================================================================
/** The photo (the stack's base picture) drawn through a slightly turned quad, over a soft shadow made by a
    Gaussian blur of its silhouette.
*/
class BenchPhotoLayer : public Layer
{
public:
    BenchPhotoLayer() = default;
    ~BenchPhotoLayer() override;

    Layer* clone() override                     { return new BenchPhotoLayer(); }
    void render (LayerRenderRequest& request) override;
    void releaseRenderCache() override;

private:
    SxImageRgbaBytes* photo = nullptr;
    SxImageRgbaBytes* shadow = nullptr;
};

//==============================================================================
/** A filled shape (a six-pointed star) in a warm colour, laid over the stack below in Multiply. The shape's
    mask is drawn once per picture size.
*/
class BenchShapeLayer : public Layer
{
public:
    BenchShapeLayer();
    ~BenchShapeLayer() override;

    Layer* clone() override                     { return new BenchShapeLayer(); }
    void render (LayerRenderRequest& request) override;
    void releaseRenderCache() override;

private:
    std::unique_ptr<SxImageAlphaByte> shapeMask;
    SxImageRgbaBytes* shape = nullptr;
};

//==============================================================================
/** Owner of a benchmark stack: the render scale of its base picture, nothing else. */
class BenchStackOwner : public LayerManagerCallback
{
public:
    float getRenderScale() override;

    /** The stack's base layer, whose picture sets the scale. */
    StaticImageLayer* baseLayer = nullptr;
};

//==============================================================================
/** The original scaled so that its width is the working side, as opening fits a photo. */
std::unique_ptr<SxImageRgbaBytes> makeWorkingPicture (const SxImageRgbaBytes& original, int workingSide);

/** A stack of the base photo layer (showing picture, borrowed) and the three card layers above it. */
struct CardStandInStack
{
    explicit CardStandInStack (SxImageRgbaBytes* picture);
    ~CardStandInStack();

    /** The layer at the bottom of the card, above the base photo: changing it renders all three. */
    Layer& lowestCardLayer() const;

    /** Changes the lowest card layer's settings and reports the change, as a slider move does. */
    void changeLowestLayer();

    /** What the application's full-size render does on its worker thread, without the activity window: the
        stack in full-size mode on the original's base picture (as the first card layer prepares it), the
        image switch, the render whose result the caller owns, then the preview at the working picture's size
        again. The base layer shows the working picture before and after. Null when a render gave nothing.
    */
    SxImageRgbaBytes* renderAtFullSize (SxImageRgbaBytes* original);

    LayerManager stack;
    BenchStackOwner owner;
    StaticImageLayer* base = nullptr;
    BenchPaperLayer* paper = nullptr;
    BenchPhotoLayer* photo = nullptr;
    BenchShapeLayer* shape = nullptr;
};

//==============================================================================
/** The process's resident memory, from /proc/self/status (Linux). */
namespace BenchMemory
{
    /** The resident size now, in bytes; 0 when it cannot be read. */
    std::int64_t residentBytes();

    /** The highest resident size since the start or the last resetPeak, in bytes; 0 when it cannot be read. */
    std::int64_t peakResidentBytes();

    /** Starts a new peak at the current resident size. False when the system does not allow it. */
    bool resetPeak();
}
