// The card's layer stack as the render benchmarks see it: the base photo, the real card layer (paper, photo,
// shadow, snow, tone, texture and two placed items) and an artwork layer above it. Every render benchmark
// builds its stack here.
// Bench programs only.
#pragma once

#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerManagerCallback.h"

#include <cstdint>
#include <memory>

class GlintwoodEffect;
class HolidayArtworkLayer;
class StaticImageLayer;

//==============================================================================
/** Gives the card layer the benchmarks' fixed look (no random draws) on a picture of this size: the photo
    at 80 % of the card, turned slightly, on paper "01_t" with a soft shadow down-right, snow "1", tone 0.25,
    saturation 0.85, exposure 0.5 and paper texture 0.25, and the two items of addBenchCardItems; withMat
    adds the ready-made mat benchMatStyle.
*/
void setUpBenchCard (GlintwoodEffect& card, SxImageRgbaBytes& picture, bool withMat);

/** The card items setUpBenchCard places, as a saved card brings them (library shapes fitted into 900
    pixels): a gold star upper left and a snowflake lower right, turned and outlined, each about a quarter of
    the card's width. Reports a shape the library lacks on stderr.
*/
void addBenchCardItems (GlintwoodEffect& card, const SxImageRgbaBytes& picture);

/** The ready-made mat the card benchmarks draw: "Paper Stack", the costliest (two papers decoded, two turned
    sheets and the body over them).
*/
constexpr int benchMatStyle = 12;

//==============================================================================
/** An artwork layer as the library adds one, at the stack's top: the shape at path (2048 pixels on its larger
    side in the library) fitted into 1200 pixels, centred at (x, y) and width wide (fractions of the picture's
    width), outlined, with the layer's drop shadow in direction (0 centred, 1 down, 2 down-right). Without
    the shape (reported on stderr) the layer holds no item and passes the picture below through.
*/
HolidayArtworkLayer* addBenchArtworkLayer (LayerManager& stack, const SxImageRgbaBytes& picture, const char* path,
                                           float x, float y, float width, int direction);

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

/** A stack of the base photo layer (showing picture, borrowed), the card layer and an artwork layer (a
    shooting star, outlined, shadow down-right) above it.
*/
struct CardStandInStack
{
    explicit CardStandInStack (SxImageRgbaBytes* picture);
    ~CardStandInStack();

    /** The layer at the bottom of the card, above the base photo: changing it renders both. */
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
    GlintwoodEffect* card = nullptr;
    HolidayArtworkLayer* artwork = nullptr;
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
