#pragma once

#include "card/mats/HolidayPhotoMat.h"

#include <cstdint>

class GlintwoodEffect;
class SxImageRgbaBytes;
struct LayerRenderRequest;

//==============================================================================
/**
    The photo mat renderer: draws a mat record around the card's photo pixel by pixel from signed distance
    functions, in the frame of the photo's placement, so a turned photo carries a turned mat.

    Local coordinates are pixels from the photo item's centre along its own axes, y growing downwards. Every
    length derives from S, the photo item's shorter side, so a mat looks the same at every picture size.
    Distances, noise, geometry and light are double; colours are float (r, g, b, a) in 0 .. 1 with straight
    alpha. Pure arithmetic: nothing is kept between calls.

    Thread: any. renderMat runs on the render thread and spreads its rows over helper threads.
*/
namespace HolidayPhotoMat
{
    /** A colour of the renderer: r, g, b, a in 0 .. 1, straight alpha. */
    struct Rgba
    {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
    };

    /** Read access to the pixels of one picture for one call. Pixels are four bytes, alpha first; the
        alpha byte is never read.
    */
    struct PixelSource
    {
        const std::uint8_t* pixels = nullptr;   // row 0
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t rowStride = 0;             // bytes from one row to the next
        std::int32_t redOffset = 1;
        std::int32_t greenOffset = 2;
        std::int32_t blueOffset = 3;

        /** False without pixels or with a side below 1: such a source counts as absent. */
        bool isPresent() const noexcept    { return pixels != nullptr && width >= 1 && height >= 1; }

        /** The source of a buffer (absent for null); a one-row buffer gets a stride of width x 4. */
        static PixelSource of (const SxImageRgbaBytes* image) noexcept;
    };

    /** One mat ring: the mat it is cut from (0 to 2) and its distance outside the window where it starts. */
    struct Ring
    {
        int mat = 0;
        double start = 0.0;
    };

    /** Everything a pixel needs, derived once per call by prepareGeometry. */
    struct MatGeometry
    {
        Spec spec;
        PixelSource photo;
        PixelSource papers[3];

        double halfW = 0.0, halfH = 0.0;
        double S = 0.0;                         // the photo item's shorter side
        double lx = 0.55, ly = 0.83;            // unit light direction
        bool hasLight = false;
        double embossMargin = 0.0;
        double ox = 0.0, oy = 0.0;              // outer half size
        double widthScale = 1.0;
        Ring rings[3];
        int ringCount = 0;
        double total = 0.0;                     // T: all rings together
        double bevelWidth = 0.0;                // C
        double captionHeight = 0.0;             // B
        double hx = 2.0, hy = 2.0;              // window half size
        double cy = 0.0;                        // window centre y
        double rw = 0.0;                        // rounded-window radius
        bool tallArch = false;
        double liftSize = 0.0;                  // K
        double liftOpacity = 0.0;               // G
        double liftOffset = 0.0;                // O
        double rs = 0.0, rp = 0.0;              // scallop and perforation radii
        int nsx = 2, nsy = 2;                   // scallops along x and y
        int npx = 2, npy = 2;                   // perforations along x and y
        double sheetA[2] = { 1.0, 0.0 };        // (cos, sin) of each turn
        double sheetB[2] = { 1.0, 0.0 };
        double tape[2] = { 1.0, 0.0 };
    };

    //==============================================================================
    /** Draws the mat of spec around the card's photo into destination, inside the request's region, in the
        frame of the card's photo placement. Pass 0 draws the mounted photo (photo may be null: the window
        then shows grey), replacing pixels; pass 1 lays the embossed frame over what is there. Reads the
        photo item's placement (recomputing its corners), renderShadows and shadowDirection of the card.
        Render thread.
    */
    void renderMat (GlintwoodEffect* card, SxImageRgbaBytes* destination, SxImageRgbaBytes* photo,
                    const Spec& spec, LayerRenderRequest& request, int pass);

    /** For tests: while alive, renderMat calls made on this thread evaluate every pixel with evaluatePixel,
        without the shortcut for the inside of the window, so the two can be compared.
    */
    class ScopedPlainEvaluation
    {
    public:
        ScopedPlainEvaluation() noexcept;
        ~ScopedPlainEvaluation();

        ScopedPlainEvaluation (const ScopedPlainEvaluation&) = delete;
        ScopedPlainEvaluation& operator= (const ScopedPlainEvaluation&) = delete;
    };

    /** Fills geometry for a photo item of w x h canvas pixels lit from (dx, dy) (none when (0, 0)). */
    void prepareGeometry (MatGeometry& geometry, const Spec& spec, const PixelSource& photo,
                          const PixelSource& paper1, const PixelSource& paper2, const PixelSource& paper3,
                          double w, double h, double dx, double dy);

    /** The mounted photo at the local point: sheets, mat body, rings, bevel, shadows, trim, corners, tape. */
    Rgba evaluatePixel (const MatGeometry& geometry, double x, double y);

    /** The embossed frame at the local point; transparent where it does not reach. */
    Rgba evaluateEmboss (const MatGeometry& geometry, double x, double y);

    /** Signed distance to the mat's outer edge, negative inside. */
    double outerEdgeDistance (const MatGeometry& geometry, double x, double y);

    /** Signed distance to the window's edge, negative inside. */
    double windowDistance (const MatGeometry& geometry, double x, double y);

    /** Moves colour towards the trim where its line lies; windowDist is windowDistance at the point. */
    void applyTrim (const MatGeometry& geometry, Rgba& colour, double x, double y, double windowDist);

    /** The four photo corners and the shadow they cast on the photo. */
    void applyPhotoCorners (const MatGeometry& geometry, Rgba& colour, double x, double y);

    /** The tape strip across the photo's top edge, with its shadow, laid over colour. */
    void applyTape (const MatGeometry& geometry, Rgba& colour, double x, double y);

    /** Bilinear red, green and blue at (x, y), pixel centres on integers; tile wraps, otherwise the
        edges are clamped. Alpha is 1. Transparent black for an absent source.
    */
    Rgba sampleSource (const PixelSource& source, bool tile, double x, double y);

    /** Smooth value noise over the lattice hash, in 0 .. 1. */
    double valueNoise (double x, double y);

    /** Three octaves of ridged value noise, in 0 .. 1.05. */
    double ridgedNoise (double x, double y);

    /** The tape's surface height at strip coordinates (u, v), in pixels. */
    double tapeHeight (const MatGeometry& geometry, double u, double v);
}
