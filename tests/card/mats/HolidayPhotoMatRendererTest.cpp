// The photo mat renderer: the geometry it derives, its distance functions, noise and sampling, the pixels of
// each part of a mat, where the two passes may write, the mat papers, and the mat drawn through a card layer
// (every ready-made style, a turned photo, the light from the card's shadow, one band against many).

#include "card/mats/HolidayPhotoMatRenderer.h"
#include "core/archive/ContentArchive.h"
#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "core/image/SxParallelRows.h"
#include "core/layers/LayerRenderRequest.h"
#include "tests/card/layers/CardLayerTestSupport.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"

#include <cmath>
#include <cstring>
#include <functional>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace HolidayPhotoMatRendererTestFile
{

namespace
{
    using namespace HolidayPhotoMat;

    // Pictures are given up through release() and not through delete, so a unique_ptr needs this
    // deleter. An ASSERT that leaves a test early still gives up the pictures the test holds.
    struct Releaser
    {
        void operator() (SxImageRgbaBytes* image) const     { image->release(); }
    };

    using MatPicture = std::unique_ptr<SxImageRgbaBytes, Releaser>;

    // The caller owns the result. The whole picture is filled before it is handed out, so byte
    // comparisons and checks for untouched pixels start from known contents.
    MatPicture makePicture (int width, int height, SxPixel fill)
    {
        MatPicture picture (new SxImageRgbaBytes (width, height));
        picture->fill (fill);
        return picture;
    }

    /** Red grows with x, green with y (half a step per pixel), blue fixed: every place of it differs. */
    MatPicture makeGradientPhoto (int width, int height)
    {
        // No fill is needed first, since the loops below set each pixel once.
        MatPicture photo (new SxImageRgbaBytes (width, height));

        // The halved coordinate is cut to a byte, so red returns to 0 at x = 512. The test that
        // reads exact photo positions uses a 500 x 400 picture, where red ends at 249 and green at
        // 199.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                photo->setPixel (makeSxPixel (255, (std::uint8_t) (x / 2), (std::uint8_t) (y / 2), 90), x, y);

        return photo;
    }

    // Marks pixels that a render left alone. With an alpha of 7 it can't be mistaken for an opaque
    // result, and its three channels differ, so a swapped or partly written pixel shows up too.
    const SxPixel sentinel = makeSxPixel (7, 91, 92, 93);

    // A default Spec with the first mat switched on. The width is a fraction of the item's shorter
    // side: 0.1 on a 200 x 100 item gives a mat 10 wide. The other two mats stay absent, but their
    // colours can still be seen where an extra uses them.
    Spec oneMat (float width)
    {
        Spec spec;
        spec.width[0] = width;
        return spec;
    }

    // Geometry for an item of w x h without a card. The three sources passed as {} are empty, so
    // mats show their plain colours, and without a photo the window reads as grey 0.5. The last
    // two values are the direction in which the shadow falls; 0, 0 means there is no light.
    MatGeometry geometryOf (const Spec& spec, double w, double h, double dx = 0.0, double dy = 0.0,
                            const PixelSource& photo = {})
    {
        MatGeometry g;
        prepareGeometry (g, spec, photo, {}, {}, {}, w, h, dx, dy);
        return g;
    }

    /** The colour as the renderer stores it: 0xRRGGBB of the rounded channels. */
    std::uint32_t rgbOf (const Rgba& c)
    {
        // Clamps before it scales, so a value outside 0 to 1 can't spill into the neighbouring
        // channel once shifted. nearbyint takes a half to the even number under the default
        // rounding mode: 0.5 x 255 = 127.5 becomes 128, which is why the missing photo is expected
        // as 0x808080.
        const auto byte = [] (float v) { return (std::uint32_t) std::nearbyint (std::min (std::max (v, 0.0f), 1.0f) * 255.0f); };
        return byte (c.r) << 16 | byte (c.g) << 8 | byte (c.b);
    }

    // Alpha is dropped, so two pixels of equal colour match even when one is transparent. Tests
    // that care about coverage check the alpha separately.
    std::uint32_t rgbOf (SxPixel p)
    {
        return (std::uint32_t) getSxPixelRed (p) << 16 | (std::uint32_t) getSxPixelGreen (p) << 8 | getSxPixelBlue (p);
    }

    // Runs from 0 to 3 and ignores alpha. The grey shown for a missing photo gives exactly 1.5,
    // which the shadow checks use as their reference.
    float brightness (const Rgba& c)       { return c.r + c.g + c.b; }

    // The opposite of rgbOf for opaque colours: a byte divided by 255 rounds back to the same byte
    // there.
    Rgba colourOf (std::uint32_t rgb)
    {
        return { (float) ((rgb >> 16) & 0xff) / 255.0f, (float) ((rgb >> 8) & 0xff) / 255.0f, (float) (rgb & 0xff) / 255.0f, 1.0f };
    }

    // The sizes are compared first, because memcmp over a's byte count would run past the end of a
    // smaller b. The comparison is exact and takes in alpha; a difference of one step in one
    // channel is enough to fail.
    bool sameMatPixels (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return a.width == b.width && a.height == b.height && std::memcmp (a.pixels, b.pixels, a.getNumBytes()) == 0;
    }

    //==============================================================================
    TEST (MatGeometry, DerivedValuesFollowTheSpecAndTheItemSize)
    {
        // One row of the table: edit changes a copy of the Classic Mat, the four numbers give the
        // item's size and the shadow's direction, and check looks at the geometry that results.
        struct Case
        {
            const char* what;
            std::function<void (Spec&)> edit;
            double w, h, dx, dy;
            std::function<void (const MatGeometry&)> check;
        };

        const Spec classic = makePresetSpec (0);
        // Widths in a Spec are floats: 0.11f x 800 is not exactly 88. The tolerance absorbs that,
        // while values that come straight from the item's size or from a constant are compared
        // exactly.
        const double e = 1e-4;

        const Case cases[] = {
            { "Classic Mat without light", [] (Spec&) {}, 1000, 800, 0, 0, [e] (const MatGeometry& g)
              {
                  EXPECT_EQ (g.S, 800.0);
                  // The Classic Mat's width is 0.11 of the shorter side: 0.11 x 800 = 88. That is
                  // taken off both sides, so the window measures 1000 - 176 = 824 by 800 - 176 =
                  // 624.
                  EXPECT_NEAR (g.total, 88.0, e);
                  EXPECT_NEAR (2 * g.hx, 824.0, e);
                  EXPECT_NEAR (2 * g.hy, 624.0, e);
                  EXPECT_EQ (g.cy, 0.0);
                  EXPECT_NEAR (g.bevelWidth, 4.8, e);
                  EXPECT_NEAR (g.liftSize, 15.2, e);
                  EXPECT_NEAR (g.liftOpacity, 0.42, e);
                  EXPECT_EQ (g.liftOffset, 0.0);
                  // Without a shadow direction the light is reported as absent and the lift shadow
                  // isn't moved, yet a fixed direction down and to the right is still filled in,
                  // so code that reads the direction has usable numbers.
                  EXPECT_FALSE (g.hasLight);
                  EXPECT_EQ (g.lx, 0.55);
                  EXPECT_EQ (g.ly, 0.83);
                  EXPECT_NEAR (g.rs, 24.0, e);
                  EXPECT_NEAR (g.rp, 8.8, e);
                  // These four counts are rounded to the nearest whole number, so the pattern
                  // along a side is spaced out or squeezed a little to end evenly at the corners.
                  // The 476 and 376 below are the half sizes 500 and 400 less 24.
                  EXPECT_EQ (g.nsx, 20);       // 476 / 24 = 19.8
                  EXPECT_EQ (g.nsy, 16);       // 376 / 24 = 15.7
                  EXPECT_EQ (g.npx, 42);       // 1000 / 23.76 = 42.1
                  EXPECT_EQ (g.npy, 34);       // 800 / 23.76 = 33.7
                  EXPECT_EQ (g.ringCount, 1);
                  EXPECT_EQ (g.embossMargin, 0.0);
                  EXPECT_FALSE (g.tallArch);
              } },
            { "light straight down", [] (Spec&) {}, 1000, 800, 0, 100, [e] (const MatGeometry& g)
              {
                  EXPECT_TRUE (g.hasLight);
                  EXPECT_EQ (g.lx, 0.0);
                  EXPECT_EQ (g.ly, 1.0);
                  // The shadow moves by 0.6 of its own size, here 0.6 x 15.2 = 9.12 pixels. The
                  // slanted light in the next case must give the same length.
                  EXPECT_NEAR (g.liftOffset, 0.6 * 15.2, e);
              } },
            { "light down right", [] (Spec&) {}, 1000, 800, 70.7, 70.7, [e] (const MatGeometry& g)
              {
                  EXPECT_TRUE (g.hasLight);
                  // The direction is brought to length 1: 70.7 / 99.98 = 0.7071 on both axes.
                  // Without that, a slanted shadow would be moved further than a straight one.
                  EXPECT_NEAR (g.lx, std::sqrt (0.5), 1e-12);
                  EXPECT_NEAR (g.ly, std::sqrt (0.5), 1e-12);
                  EXPECT_NEAR (g.liftOffset, 9.12, e);
              } },
            { "emboss 0.7", [] (Spec& s) { s.emboss = 0.7f; }, 1000, 800, 0, 0, [e] (const MatGeometry& g)
              {
                  // The emboss margin is 0.075 x 800 = 60 and is taken off before the mats. The
                  // half width goes from 500 to 440, and the mat's 88 leaves the window 352.
                  EXPECT_NEAR (g.embossMargin, 60.0, e);
                  EXPECT_NEAR (g.ox, 440.0, e);
                  EXPECT_NEAR (g.oy, 340.0, e);
                  EXPECT_NEAR (g.hx, 352.0, e);
              } },
            { "three rings of 0.2", [] (Spec& s) { s.width[0] = s.width[1] = s.width[2] = 0.2f; }, 1000, 800, 0, 0,
              [e] (const MatGeometry& g)
              {
                  // Mats may take up at most 0.34 of the shorter side together. The three ask for
                  // 0.6, so all are shrunk by 0.34 / 0.6 and total 272 instead of 480, keeping
                  // their proportions: each ring is 90.67 wide. The window's half size is then 500
                  // - 272 by 400 - 272.
                  EXPECT_NEAR (g.widthScale, 0.34 / 0.6, 1e-6);
                  EXPECT_NEAR (g.total, 272.0, e);
                  // ASSERT and not EXPECT, because the lines below index the rings; with fewer
                  // rings they would read entries that were not filled for this spec. It leaves
                  // only this lambda, and the table's loop goes on.
                  ASSERT_EQ (g.ringCount, 3);
                  EXPECT_EQ (g.rings[0].start, 0.0);
                  EXPECT_NEAR (g.rings[1].start, 272.0 / 3, e);
                  EXPECT_NEAR (g.rings[2].start, 2 * 272.0 / 3, e);
                  EXPECT_EQ (g.rings[2].mat, 2);
                  EXPECT_NEAR (g.hx, 228.0, e);
                  EXPECT_NEAR (g.hy, 128.0, e);
              } },
            { "rings skip absent mats", [] (Spec& s) { s.width[0] = 0; s.width[1] = 0.1f; s.width[2] = 0.05f; }, 1000, 800, 0, 0,
              [e] (const MatGeometry& g)
              {
                  // The list of rings closes up over absent mats, while each ring remembers which
                  // mat it came from, so colours and papers are still found under the mat's own
                  // number. The second ring starts after the first one's 0.1 x 800 = 80.
                  ASSERT_EQ (g.ringCount, 2);
                  EXPECT_EQ (g.rings[0].mat, 1);
                  EXPECT_EQ (g.rings[1].mat, 2);
                  EXPECT_NEAR (g.rings[1].start, 80.0, e);
              } },
            { "window clamped at half size 2", [] (Spec& s) { s.width[0] = s.width[1] = s.width[2] = 0.4f; }, 10, 10, 0, 0,
              [] (const MatGeometry& g)
              {
                  // The widths are held to 0.34 x 10 = 3.4, which would leave a half size of 5 -
                  // 3.4 = 1.6. The lower limit of 2 keeps a window open on tiny items.
                  EXPECT_EQ (g.hx, 2.0);
                  EXPECT_EQ (g.hy, 2.0);
              } },
            { "caption 0.13 with one mat", [] (Spec& s) { s.caption = 0.13f; }, 1000, 800, 0, 0, [e] (const MatGeometry& g)
              {
                  // The caption's strip is 0.13 x 800 = 104 high and is taken from the window's
                  // height alone. The window becomes 520 high and its centre moves up by half the
                  // strip, 52, so the mat above it keeps its 88 while the band below grows to 192.
                  EXPECT_NEAR (g.captionHeight, 104.0, e);
                  EXPECT_NEAR (g.cy, -52.0, e);
                  const double bandAbove = (g.cy - g.hy) - (-g.oy);
                  const double bandBelow = g.oy - (g.cy + g.hy);
                  EXPECT_NEAR (bandAbove, 88.0, e);
                  EXPECT_NEAR (bandBelow - bandAbove, 104.0, e);
              } },
            { "caption above 0.3 is held at 0.3", [] (Spec& s) { s.caption = 0.9f; }, 1000, 800, 0, 0, [e] (const MatGeometry& g)
              {
                  EXPECT_NEAR (g.captionHeight, 240.0, e);
              } },
            { "tall arch", [] (Spec& s) { s.window = 2; }, 1000, 800, 0, 0, [] (const MatGeometry& g)
              {
                  EXPECT_TRUE (g.tallArch);      // 624 > 1.15 x 412
              } },
            { "squat arch", [] (Spec& s) { s.window = 2; }, 1000, 400, 0, 0, [] (const MatGeometry& g)
              {
                  EXPECT_FALSE (g.tallArch);     // 2 x 156 < 1.15 x 456
              } },
            { "no mats: no bevel, no caption, the window fills the outer area", [] (Spec& s)
              { s.width[0] = 0; s.caption = 0.2f; s.emboss = 0.7f; }, 1000, 800, 0, 0, [e] (const MatGeometry& g)
              {
                  // With no mat there is nothing to cut a bevel into or write a caption on, so
                  // both settings are dropped although the spec asks for them. The window is
                  // compared with the outer half size and not with 500, so the check doesn't
                  // depend on what emboss does here.
                  EXPECT_EQ (g.ringCount, 0);
                  EXPECT_EQ (g.bevelWidth, 0.0);
                  EXPECT_EQ (g.captionHeight, 0.0);
                  EXPECT_NEAR (g.hx, g.ox, e);
                  EXPECT_NEAR (g.hy, g.oy, e);
              } },
            { "lift 0", [] (Spec& s) { s.lift = 0; }, 1000, 800, 0, 100, [e] (const MatGeometry& g)
              {
                  // Lift 0 works through the opacity. The shadow's size keeps its lower value,
                  // 0.008 x 800 = 6.4, so code that divides by the size doesn't meet a zero.
                  EXPECT_EQ (g.liftOpacity, 0.0);
                  EXPECT_NEAR (g.liftSize, 6.4, e);
              } },
        };

        for (const auto& c : cases)
        {
            // The checks run inside lambdas, so a failure by itself would not say which row was
            // being tested. The trace adds the row's name to each message.
            SCOPED_TRACE (c.what);
            // A fresh copy for each row, so the edits of one case don't carry over into the next.
            Spec spec = classic;
            c.edit (spec);
            c.check (geometryOf (spec, c.w, c.h, c.dx, c.dy));
        }
    }

    //==============================================================================
    TEST (MatDistances, WindowsAtChosenPoints)
    {
        // 200 x 100 with one mat of 0.1: S 100, outer half size (100, 50), window half size (90, 40).
        struct Case { int window; double w, h, x, y, expected; const char* what; };

        // Distances are signed: negative inside the window, 0 on its edge, positive outside. For
        // the point inside the rounded corner, the corner's circle is centred at (86, 36), so (88,
        // 38) lies 2.83 from it and 2.83 - 4 = -1.17. The oval's value is not the shortest
        // distance: at (45, 0) it is -45, though the curve passes 34.6 above that point.
        const Case cases[] = {
            { 0, 200, 100,   0,   0, -40.0,   "rectangle: centre" },
            { 0, 200, 100,  90,  10,   0.0,   "rectangle: on the edge" },
            { 0, 200, 100,  95,  45,   5.0,   "rectangle: outside a corner stays square" },
            { 1, 200, 100,   0,   0, -40.0,   "rounded: centre" },
            { 1, 200, 100,  90,   0,   0.0,   "rounded: on the edge" },
            { 1, 200, 100,  88,  38,  std::sqrt (8.0) - 4.0, "rounded: inside a corner (radius 4)" },
            { 1, 200, 100, 100,  50, (36.0 - std::sqrt (128.0)) / 2.0, "rounded: the widened outer corner" },
            { 1, 200, 100, 100,  41,  10.0,   "rounded: outside, past the widened corner" },
            { 2, 100, 200,   0, -90,   0.0,   "tall arch: the top of the half circle" },
            { 2, 100, 200,   0, -50, -40.0,   "tall arch: the circle's centre" },
            { 2, 100, 200,  30, -80, std::sqrt (900.0 + 900.0) - 40.0, "tall arch: on the curve's diagonal" },
            { 2, 100, 200,  40,  60,   0.0,   "tall arch: the straight side" },
            { 2, 100, 200,   0,  90,   0.0,   "tall arch: the flat bottom" },
            { 2, 200, 100,   0,   0, -40.0,   "squat arch: a stadium, centre" },
            { 2, 200, 100,  90,   0,   0.0,   "squat arch: the round end" },
            { 2, 200, 100,  90,  40,  std::sqrt (2.0) * 40.0 - 40.0, "squat arch: no corner" },
            { 3, 200, 100,   0,   0, -40.0,   "oval: centre" },
            { 3, 200, 100,  90,   0,   0.0,   "oval: end of the long axis" },
            { 3, 200, 100,   0,  40,   0.0,   "oval: end of the short axis" },
            { 3, 200, 100, 180,   0,  90.0,   "oval: twice out along the long axis" },
            { 3, 200, 100,  45,   0, -45.0,   "oval: half way along the long axis" },
        };

        for (const auto& c : cases)
        {
            Spec spec = oneMat (0.1f);
            spec.window = c.window;
            // The tolerance is wide enough for the float width 0.1f, which makes the window's
            // edges differ very slightly from the round numbers in the table.
            EXPECT_NEAR (windowDistance (geometryOf (spec, c.w, c.h), c.x, c.y), c.expected, 1e-4) << c.what;
        }

        // An arch up to 0.575 times as tall as wide is a stadium; above, it is a tall arch.
        Spec arch;
        // No mat is set, so the window is the whole item. At 400 wide the change comes at a height
        // of 1.15 x 200 = 230: 228 is still a stadium and 232 is a tall arch.
        arch.window = 2;
        EXPECT_FALSE (geometryOf (arch, 400, 228).tallArch);
        EXPECT_TRUE (geometryOf (arch, 400, 232).tallArch);
        EXPECT_NEAR (windowDistance (geometryOf (arch, 400, 228), 200, 0), 0.0, 1e-9);
        // The stadium's end is a half circle of radius 114 centred at x = 200 - 114 = 86. The
        // item's corner is 114 away from that centre on both axes, hence 1.414 x 114 - 114.
        EXPECT_NEAR (windowDistance (geometryOf (arch, 400, 228), 200, 114), std::sqrt (2.0) * 114 - 114, 1e-9);

        // The caption moves the window up: distances are taken from its centre.
        Spec captioned = oneMat (0.1f);
        captioned.caption = 0.2f;
        // The caption takes 0.2 x 100 = 20. The window's half height is 50 - 10 - 10 = 30 and its
        // centre lies at y = -10, where the distance has to be -30.
        const auto g = geometryOf (captioned, 200, 100);
        EXPECT_NEAR (windowDistance (g, 0, g.cy), -g.hy, 1e-9);
    }

    TEST (MatDistances, OuterEdgesAtChosenPoints)
    {
        // 200 x 100 with one mat: S 100, outer half size (100, 50).
        struct Case { int edge; double x, y, expected; const char* what; };

        const double ch = 94.0 / 16.0;                  // scallop cells along y: 2 x 47 / 16
        const double pitchY = 100.0 / 34.0;             // perforations along y: 100 / nearest (100 / 2.97)

        // Positive means outside the mat, so a point in a cut-out is positive even though it lies
        // on or within the outer rectangle. A stamp hole's centre sits on the edge and gives the
        // hole's radius, 1.1. The ticket's notch is centred on the corner with radius 6, which
        // puts (94, 50) exactly on its rim.
        const Case cases[] = {
            { 0,   0,   0, -50.0,           "straight: centre" },
            { 0, 103,  54,   5.0,           "straight: the corner" },
            { 1, 100,  50, std::sqrt (2 * 3.5 * 3.5) - 3.5, "rounded: the corner rounded by 0.035 S" },
            { 2,  97, 0.5 * ch - 47, -3.0,  "scalloped: the centre of a bump" },
            { 2, 100, 0.5 * ch - 47,  0.0,  "scalloped: the outside of a bump" },
            { 3, 100,   0,   1.1,           "stamp: the centre of a hole" },
            { 3, 100, pitchY / 2, 0.0,     "stamp: between two holes the edge is straight" },
            { 5, 100,  50,   6.0,           "ticket: the corner notch's centre" },
            { 5,  94,  50,   0.0,           "ticket: on the notch's rim" },
            { 5,   0,   0, -50.0,           "ticket: centre" },
        };

        for (const auto& c : cases)
        {
            Spec spec = oneMat (0.1f);
            spec.edge = c.edge;
            EXPECT_NEAR (outerEdgeDistance (geometryOf (spec, 200, 100), c.x, c.y), c.expected, 1e-6) << c.what;
        }

        // Deckled: the edge wanders up to 0.016 S inwards from the outer half size, the noise deciding where.
        Spec deckled = oneMat (0.1f);
        deckled.edge = 4;
        const auto g = geometryOf (deckled, 200, 100);
        bool varies = false;
        double first = 0;

        // Walks down the right side at the outer half width, where the distance equals how far the
        // edge has drawn back: 0 to 0.016 x 100 = 1.6. The walk stays between -45 and 44.55, clear
        // of the corners, where the top or bottom edge would take part.
        for (int i = 0; i < 200; ++i)
        {
            const double y = -45.0 + i * 0.45;
            const double d = outerEdgeDistance (g, 100.0, y);
            EXPECT_GE (d, -1e-9);
            EXPECT_LE (d, 1.6 + 1e-9);
            // The first sample can't be compared with itself, and first is still 0 at that moment,
            // so it is left out here and stored on the next line. Without the i > 0 test, a first
            // value above 0.1 would pass for variation.
            varies |= i > 0 && std::abs (d - first) > 0.1;
            first = i == 0 ? d : first;
        }

        EXPECT_TRUE (varies) << "a deckled edge is not a straight cut";
    }

    //==============================================================================
    TEST (MatNoise, ValueNoiseIsTheLatticeHashAtLatticePointsAndSmoothBetween)
    {
        struct Case { int i, j; double expected; };
        // These are fixed results of the lattice hash, with negative coordinates among them. They
        // pin down the noise itself: another hash could be just as smooth and would still change
        // the look of each surface drawn with it.
        const Case lattice[] = { { 0, 0, 0.0 }, { 1, 0, 0.07986199855804443 }, { 0, 1, 0.6782858967781067 },
                                 { 3, -2, 0.18659311532974243 }, { -1, -1, 0.5809927582740784 } };

        for (const auto& c : lattice)
            EXPECT_DOUBLE_EQ (valueNoise (c.i, c.j), c.expected) << c.i << ", " << c.j;

        // Half way along x the smooth weight is 0.5; next to a lattice point the value approaches it.
        EXPECT_DOUBLE_EQ (valueNoise (0.5, 0.0), (0.0 + 0.07986199855804443) / 2);
        // The bound is much tighter than the step. With a plain linear weight, moving 1e-6 towards
        // the neighbour at (0, 1) would already give about 7e-7; the value stays below 1e-9 only
        // because the smooth weight starts out flat.
        EXPECT_NEAR (valueNoise (1e-6, 1e-6), 0.0, 1e-9);
        EXPECT_NEAR (valueNoise (1.0 - 1e-7, 0.0), 0.07986199855804443, 1e-9);

        // A slanted walk from (-50, 31) to about (53, -36). Its uneven steps land at many places
        // within the cells and pass through positive and negative coordinates. A step of 1e-6 may
        // change the value by at most 1e-5, so a jump where two cells meet would fail.
        for (int k = 0; k < 2000; ++k)
        {
            const double x = -50.0 + k * 0.0517;
            const double y = 31.0 - k * 0.0333;
            EXPECT_NEAR (valueNoise (x + 1e-6, y), valueNoise (x, y), 1e-5);
            const double r = ridgedNoise (x, y);
            EXPECT_GE (r, 0.0);
            // The ridged noise may go slightly above 1. The next test multiplies its largest
            // weight by this same 1.05.
            EXPECT_LE (r, 1.05);
        }
    }

    TEST (MatNoise, TapeHeightStaysWithinItsWeights)
    {
        // The two kinds of tape weigh their wrinkles and grain differently, so each has its own
        // geometry and its own upper bound.
        Spec tape = oneMat (0.05f);
        tape.extra = 2;
        Spec clear = tape;
        clear.extra = 4;
        const auto g = geometryOf (tape, 1000, 800);
        const auto gc = geometryOf (clear, 1000, 800);

        for (int k = 0; k < 2000; ++k)
        {
            // 2000 steps cover u from -140 to 140 and v from -32 to 32 along a diagonal.
            const double u = -140 + k * 0.14;
            const double v = -32 + k * 0.032;
            const double h = tapeHeight (g, u, v);
            const double hc = tapeHeight (gc, u, v);
            EXPECT_GE (h, 0.0);
            // The bound is the sum of the weights times the shorter side, with the ridged part
            // allowed its 1.05: (0.005775 + 0.0009 + 0.0011) x 800 = 6.22 pixels. For clear tape
            // the same sum gives 0.0069 x 800 = 5.52.
            EXPECT_LE (h, (0.0055 * 1.05 + 0.0009 + 0.0011) * 800);
            EXPECT_GE (hc, 0.0);
            EXPECT_LE (hc, (0.006 * 1.05 + 0.0002 + 0.0004) * 800);
        }
    }

    TEST (MatSampling, SourcesAreReadBilinearlyWrappedOrClamped)
    {
        // Three pixels a row, two rows, a row stride with padding; the alpha byte holds nonsense.
        std::uint8_t bytes[2 * 20] = {};
        const std::uint8_t rgb[2][3][3] = { { { 10, 20, 30 }, { 50, 60, 70 }, { 90, 100, 110 } },
                                            { { 130, 140, 150 }, { 170, 180, 190 }, { 210, 220, 230 } } };

        // Three pixels take 12 bytes and the stride is 20, so 8 zero bytes follow each row. A
        // reader that went by the width instead of the stride would pick up the padding on the
        // second row.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
            {
                bytes[y * 20 + x * 4] = 3;
                std::memcpy (bytes + y * 20 + x * 4 + 1, rgb[y][x], 3);
            }

        PixelSource source;
        source.pixels = bytes;
        source.width = 3;
        source.height = 2;
        source.rowStride = 20;

        struct Case { bool tile; double x, y; float r, g, b; const char* what; };
        // Whole numbers are pixel centres. At (0.5, 0.5) the red is the mean of 10, 50, 130 and
        // 170, which is 90. Wrapping has to use a positive remainder: x = -4 becomes 2 and y = -3
        // becomes 1, the last pixel with red 210, where C++'s own % would give -1 for both.
        const Case cases[] = {
            { false, 1, 1, 170, 180, 190,        "a pixel centre" },
            { false, 0.5, 0, 30, 40, 50,         "half way along a row" },
            { false, 0.5, 0.5, 90, 100, 110,     "between four pixels" },
            { false, -5, -5, 10, 20, 30,         "clamped above left" },
            { false, 9, 9, 210, 220, 230,        "clamped below right" },
            { true, -1, 0, 90, 100, 110,         "wrapped left with a positive modulo" },
            { true, 3, 2, 10, 20, 30,            "wrapped right and down" },
            { true, 2.5, 0, 50, 60, 70,          "between the last and the first pixel" },
            { true, -4, -3, 210, 220, 230,       "wrapped twice" },
        };

        for (const auto& c : cases)
        {
            const auto s = sampleSource (source, c.tile, c.x, c.y);
            EXPECT_NEAR (s.r * 255.0f, c.r, 1e-3f) << c.what;
            EXPECT_NEAR (s.g * 255.0f, c.g, 1e-3f) << c.what;
            EXPECT_NEAR (s.b * 255.0f, c.b, 1e-3f) << c.what;
            // The buffer's alpha byte is 3, so a result of exactly 1 shows that the sampler
            // ignores it.
            EXPECT_EQ (s.a, 1.0f) << c.what;
        }

        // A one-row buffer: its stride is its width x 4 and reads below it stay on the row.
        auto row = makePicture (4, 1, makeSxPixel (9, 40, 50, 60));
        row->setPixel (makeSxPixel (9, 80, 90, 100), 3, 0);
        const auto one = PixelSource::of (row.get());
        // 4 pixels x 4 bytes. A single row has no second row from which a stride could be seen, so
        // this case is checked by itself.
        EXPECT_EQ (one.rowStride, 16);
        EXPECT_EQ (one.redOffset, 1);
        EXPECT_EQ (one.greenOffset, 2);
        EXPECT_EQ (one.blueOffset, 3);
        // Half way between the third and fourth pixel: red (40 + 80) / 2 = 60, blue (60 + 100) / 2
        // = 80. The 0.7 in y would blend with a row below; clamping makes both rows the same one.
        const auto s = sampleSource (one, false, 2.5, 0.7);
        EXPECT_NEAR (s.r * 255.0f, 60.0f, 1e-3f);
        EXPECT_NEAR (s.b * 255.0f, 80.0f, 1e-3f);

        // Absent sources.
        PixelSource none;
        // A source counts as present only with pixels, a width and a height. Each case below takes
        // away one of them or starts from an image that is null or 0 x 0.
        EXPECT_FALSE (none.isPresent());
        PixelSource noWidth = source;
        noWidth.width = 0;
        EXPECT_FALSE (noWidth.isPresent());
        PixelSource noHeight = source;
        noHeight.height = 0;
        EXPECT_FALSE (noHeight.isPresent());
        EXPECT_FALSE (PixelSource::of (nullptr).isPresent());
        auto empty = makePicture (0, 0, 0);
        EXPECT_FALSE (PixelSource::of (empty.get()).isPresent());
    }

    //==============================================================================
    // Pixels of a 1000 x 800 photo item (S 800) through evaluatePixel, no light unless said.

    TEST (MatPixels, TrimLinesLieWhereTheirCoverageSaysAndCornersStopThem)
    {
        // The Classic Mat's own ring and trim colours. They differ by 0.19 in red, 0.30 in green
        // and 0.53 in blue, which leaves room for a loose comparison that still tells them apart.
        const Rgba ring = colourOf (0xF7EBD5);
        const Rgba trim = colourOf (0xC69E4E);

        // Each channel has to lie within the tolerance by itself; alpha is left out.
        const auto near = [] (const Rgba& a, const Rgba& b, float tolerance)
        {
            return std::abs (a.r - b.r) <= tolerance && std::abs (a.g - b.g) <= tolerance && std::abs (a.b - b.b) <= tolerance;
        };

        struct Case { int trim; double x, y; bool onLine; const char* what; };

        // Window half size (412, 312), bevel 4.8, outer (500, 400). Foil at D = 0.024 S + C = 24, 1.8 either
        // side; double lines at R = -36 (0.96 either side) and R = -24 (2 either side); the corner ornament
        // centred 24 in from the outer corner, its ring at 12.8; stitches along the top at R = -28.8 with a
        // pitch of 942.4 / 29: a stitch centred at x = 0, a gap at half a pitch.
        const double pitch = 942.4 / 29;
        // The positions follow from the sizes above. Foil is measured outwards from the window:
        // 412 + 24 = 436. The other lines are measured inwards from the outer edge: 500 - 36 =
        // 464, 500 - 24 = 476 and, for the stitches, 400 - 28.8 = 371.2. The ornament's ring is at
        // 476 + 12.8 = 488.8.
        const Case cases[] = {
            { 1, 436,    0, true,  "foil: on the line" },
            { 1, 436,  300, true,  "foil: on the line along the side" },
            { 1, 440.5,  0, false, "foil: just past the line" },
            { 1, 431.5,  0, false, "foil: just inside it" },
            { 2, 464,    0, true,  "double: the thin line" },
            { 2, 476,    0, true,  "double: the wide line" },
            { 2, 470,    0, false, "double: between the lines" },
            { 2,   0,  364, true,  "double: the thin line at the bottom" },
            { 3, 476,  376, true,  "corners: the ornament's dot" },
            { 3, 488.8, 376, true, "corners: the ornament's ring" },
            { 3, 470,  376, false, "corners: the line stops at the ornament" },
            { 3,   0,  376, true,  "corners: the line away from the corners" },
            { 4,   0, -371.2, true,  "stitching: a stitch" },
            { 4, pitch / 2, -371.2, false, "stitching: a gap" },
            { 4, 471.2,  0, true,  "stitching: a stitch down the side" },
        };

        for (const auto& c : cases)
        {
            Spec spec = makePresetSpec (0);
            spec.trim = c.trim;
            // With lift on, a shadow could darken the ring slightly, and the pixels off the line
            // are compared with its exact colour.
            spec.lift = 0;
            const auto g = geometryOf (spec, 1000, 800);
            const auto colour = evaluatePixel (g, c.x, c.y);

            if (c.onLine)
            {
                // The trim's shimmer moves its colour about, hence the wide tolerance of 0.17.
                // Bare ring colour would still fail it, being 0.53 away in blue. The second check
                // also rules out a line too faint to be told from the ring.
                EXPECT_TRUE (near (colour, trim, 0.17f)) << c.what << ": " << rgbOf (colour);
                EXPECT_FALSE (near (colour, ring, 0.02f)) << c.what;
            }
            else
            {
                EXPECT_EQ (rgbOf (colour), 0xF7EBD5u) << c.what;
            }
        }

        // A stitch centre has exactly the trim colour: no shimmer on stitching.
        Spec stitched = makePresetSpec (0);
        stitched.trim = 4;
        EXPECT_EQ (rgbOf (evaluatePixel (geometryOf (stitched, 1000, 800), 0, -371.2)), 0xC69E4Eu);
    }

    TEST (MatPixels, PhotoCornersDarkenOnlyInsideTheWindow)
    {
        Spec corners = oneMat (0.11f);
        // A bevel would tint the mat beside the window, and these checks are meant to see the
        // photo corners alone.
        corners.bevel = 0;
        corners.extra = 1;
        Spec plain = corners;
        plain.extra = 0;
        // Only the plain spec has no lift. The two can still be compared outside the window, since
        // with a single ring nothing lies above the mat to cast a lift shadow on it.
        plain.lift = 0;
        const auto g = geometryOf (corners, 1000, 800);
        const auto gp = geometryOf (plain, 1000, 800);

        // The corner itself is dark, its shadow falls on the photo beside it, the photo away from it is
        // untouched (no photo: grey 0.5).
        EXPECT_LT (brightness (evaluatePixel (g, 402, 302)), 1.0f);
        // This point is 46 in from both sides of the window. Bare grey sums to 1.5, so anything
        // under 1.49 means that the corner's shadow reaches it. The next point, 60 in from both
        // sides, must be bare.
        EXPECT_LT (brightness (evaluatePixel (g, 366, 266)), 1.49f);
        EXPECT_EQ (rgbOf (evaluatePixel (g, 352, 252)), 0x808080u);
        EXPECT_EQ (rgbOf (evaluatePixel (g, 0, 0)), 0x808080u);

        // Outside the window, beyond the corners' reach, the mat is as without them.
        for (double y = -398; y < 400; y += 7.5)
            for (double x = -498; x < 500; x += 7.5)
            {
                // How far the point lies inside the window's vertical and horizontal sides;
                // negative values are outside.
                const double d0 = g.hx - std::abs (x);
                const double d1 = g.hy - std::abs (y);

                // The photo corners reach past the window by up to 0.012 x 800 = 9.6 pixels.
                // Points within that strip and one pixel more are left out, because there the two
                // mats may differ.
                if (windowDistance (g, x, y) >= 1.0 && std::min (d0, d1) < -0.012 * 800 - 1)
                {
                    ASSERT_EQ (rgbOf (evaluatePixel (g, x, y)), rgbOf (evaluatePixel (gp, x, y))) << x << ", " << y;
                }
            }
    }

    TEST (MatPixels, TapeSitsAcrossTheTopEdgeRisingToTheRight)
    {
        Spec tape = oneMat (0.05f);
        tape.extra = 2;
        // Lift and bevel are turned off, so tape and no tape differ by the tape alone.
        tape.lift = 0;
        tape.bevel = 0;
        Spec none = tape;
        none.extra = 0;
        const auto g = geometryOf (tape, 1000, 800);
        const auto gn = geometryOf (none, 1000, 800);

        // The strip's centre line goes through (0, -396.8) turned 7 degrees; 0.15 S along it to the right
        // and 0.03 S above, the point is on the strip; the same point mirrored to the left lies 0.066 S
        // off the strip's axis, beyond it and its shadow.
        const double along = 0.15 * 800, above = 0.03 * 800;
        // Works out to about (119, -435), some 35 pixels above the item's top edge at -400. y
        // points down, so a strip that rises to the right has its sine subtracted.
        const double x = along * std::cos (7 * M_PI / 180), y = -396.8 - along * std::sin (7 * M_PI / 180) - above;

        // Tape reaches beyond the mat, so a pixel outside the item can have colour. The same place
        // without tape must stay empty, which shows that the coverage comes from the strip.
        const auto right = evaluatePixel (g, x, y);
        EXPECT_GT (right.a, 0.85f);
        EXPECT_EQ (evaluatePixel (gn, x, y).a, 0.0f) << "above the photo item there is no mat";
        EXPECT_GT (right.r, 0.4f);
        EXPECT_GT (right.r, right.b) << "tape is tinted warm";

        const auto left = evaluatePixel (g, -x, y);
        // With the strip turned the other way, this point would be covered and the right one
        // empty. The pair of checks therefore settles the direction of the turn.
        EXPECT_EQ (left.a, 0.0f);

        const auto top = evaluatePixel (g, 0, -396.8);
        EXPECT_GT (top.a, 0.99f);
        EXPECT_NE (rgbOf (top), rgbOf (evaluatePixel (gn, 0, -396.8)));

        // Clear tape lets the mat show through.
        Spec clear = tape;
        clear.extra = 4;
        const auto under = evaluatePixel (geometryOf (clear, 1000, 800), x, y);
        // Above the item there is only the strip, so this alpha is the clear tape's own: well
        // below the 0.85 asked of the other kind at the same point.
        EXPECT_GT (under.a, 0.2f);
        EXPECT_LT (under.a, 0.7f);
    }

    TEST (MatPixels, PaperStackSheetsTakeMatsTwoAndThreeTurnedBothWays)
    {
        // Only the first mat has a width. The two sheets take the colours of mats two and three,
        // which are absent as rings, so those colours matter even at width 0.
        Spec stack = oneMat (0.03f);
        stack.extra = 3;
        const auto g = geometryOf (stack, 1000, 800);

        // (520, -330) lies on sheet A only when A is turned 7 degrees clockwise; (525, 340) on sheet B only
        // when B is turned 4.5 degrees anticlockwise. Both are beyond the body's shadow.
        const auto a = evaluatePixel (g, 520, -330);
        // The sheet's exact colour is expected, so the point has to be clear of the body's shadow
        // as well: it lies 20 pixels beyond the body's right edge at 500.
        EXPECT_EQ (rgbOf (a), 0xC69E4Eu);
        EXPECT_EQ (a.a, 1.0f);
        EXPECT_EQ (rgbOf (evaluatePixel (g, 525, 340)), 0x26543Eu);

        // Outside both sheets and the body: nothing.
        EXPECT_EQ (evaluatePixel (g, 540, -395).a, 0.0f);
        EXPECT_EQ (evaluatePixel (g, -560, 0).a, 0.0f);

        // Without the stack, the same places are empty.
        Spec flat = stack;
        flat.extra = 0;
        EXPECT_EQ (evaluatePixel (geometryOf (flat, 1000, 800), 520, -330).a, 0.0f);
    }

    TEST (MatPixels, LiftZeroRemovesEveryLiftShadow)
    {
        struct Case { int extra; double x, y; std::uint32_t unshadowed; const char* what; };

        // Rings of 0.05 and 0.06 (window half size (412, 312), mat 2 from 40 out); bevel 0.
        const Case cases[] = {
            { 0, 449,   0, 0xF7EBD5, "ring 1 under ring 2's edge" },
            { 0, 409,   0, 0x808080, "the photo under the window's edge" },
            { 1, 366, 266, 0x808080, "the photo beside a photo corner" },
            { 3, 505, -330, 0xC69E4E, "sheet A under the mat body" },
        };

        for (const auto& c : cases)
        {
            Spec spec;
            spec.width[0] = 0.05f;
            spec.width[1] = 0.06f;
            // A bevel would colour the pixels right beside the edges, where these points lie, and
            // the exact colours would not hold.
            spec.bevel = 0;
            spec.extra = c.extra;

            // The same spec is evaluated three times, with only the lift and the light changed.
            // The lit one matters because light moves the shadow: with lift 0 there must be
            // nothing to move.
            spec.lift = 0.5f;
            const auto lifted = evaluatePixel (geometryOf (spec, 1000, 800), c.x, c.y);
            spec.lift = 0;
            const auto flat = evaluatePixel (geometryOf (spec, 1000, 800), c.x, c.y);
            const auto flatLit = evaluatePixel (geometryOf (spec, 1000, 800, 0, 100), c.x, c.y);

            EXPECT_EQ (rgbOf (flat), c.unshadowed) << c.what;
            EXPECT_EQ (rgbOf (flatLit), c.unshadowed) << c.what << " (with light)";
            // Without this check the test would also pass at places no shadow reaches with lift
            // on.
            EXPECT_LT (brightness (lifted), brightness (flat) - 0.01f) << c.what << ": lift casts a shadow there";
        }
    }

    TEST (MatPixels, WithoutMatsTheWindowFillsTheOuterAreaAndTheRestIsWhite)
    {
        Spec oval;
        oval.window = 3;
        const auto g = geometryOf (oval, 1000, 800);
        // With no rings the oval touches the outer edges at the ends of its axes. (499, 0) is
        // still photo, while (490, 390) falls outside the curve. What the oval leaves over is
        // opaque white, not transparent.
        EXPECT_EQ (rgbOf (evaluatePixel (g, 0, 0)), 0x808080u);
        EXPECT_EQ (rgbOf (evaluatePixel (g, 490, 390)), 0xFFFFFFu) << "a corner outside the oval";
        EXPECT_EQ (evaluatePixel (g, 499, 0).a, 1.0f);
        EXPECT_EQ (rgbOf (evaluatePixel (g, 499, 0)), 0x808080u) << "the oval reaches the outer edge";
    }

    TEST (MatPixels, EmbossIsNothingWithoutStrengthAndReliefInItsBand)
    {
        // This preset carries an emboss. The shadow falls straight down, so the light comes from
        // above, and the column x = 0 cuts the lower groove at right angles.
        Spec panel = makePresetSpec (13);
        const auto g = geometryOf (panel, 1000, 800, 0, 100);

        Spec flat = panel;
        flat.emboss = 0;
        // Strength 0 must give no alpha even at a point inside the band.
        EXPECT_EQ (evaluateEmboss (geometryOf (flat, 1000, 800, 0, 100), 0, 395).a, 0.0f);

        // Lit from above, the groove's far side (towards the light) is white, the near side black.
        bool white = false, black = false;

        for (double y = 350; y <= 402; y += 0.5)
        {
            const auto c = evaluateEmboss (g, 0, y);
            // The relief is a mask of pure white or pure black whose strength lies in the alpha.
            // That is why the colour is compared exactly, and only where the alpha is above 0.05.
            white |= c.a > 0.05f && c.r == 1.0f;
            black |= c.a > 0.05f && c.r == 0.0f;
            EXPECT_LE (c.a, 0.75f);
        }

        EXPECT_TRUE (white);
        EXPECT_TRUE (black);
        // The band runs from 2 pixels outside the outer edge at 400 to 2 pixels beyond the margin
        // of 60 on the inside, so 402.5 and 337.5 are each half a pixel past it.
        EXPECT_EQ (evaluateEmboss (g, 0, 402.5).a, 0.0f) << "more than 2 pixels outside";
        EXPECT_EQ (evaluateEmboss (g, 0, 400 - 62.5).a, 0.0f) << "deeper than 2 pixels plus the margin";
        EXPECT_EQ (evaluateEmboss (g, 0, 0).a, 0.0f);
    }

    //==============================================================================
    // Through a card layer: the photo item placed on a transparent or sentinel-filled card.

    class MatRender : public testing::Test
    {
    public:
        // Members are built in the order they are declared and torn down in reverse, so the data
        // folder and the app component exist before the card and outlive it.
        TempDataFolder data;
        CardTestAppComponent app;
        GlintwoodEffect card;

        // Places the photo item by its centre and size in card pixels. Positive degrees turn it
        // anticlockwise as seen on the card.
        void place (float cx, float cy, float w, float h, double degrees = 0.0)
        {
            auto& photo = *card.photoItem;
            photo.center.x = cx;
            photo.center.y = cy;
            photo.scale.x = w;
            photo.scale.y = h;
            photo.orientation = degrees * M_PI / 180.0;
            // The corners are derived from the centre, scale and orientation set above, so they
            // have to be worked out again after those change; otherwise the item would keep its
            // previous outline.
            photo.updateCorners();
        }

        // Draws one pass of the mat on a fresh picture: pass 0 is the mat with its photo, pass 1
        // the embossed relief. The empty default region stands for the whole picture. The fill
        // decides what can be checked: transparent for the mat's own pixels, the sentinel for
        // where it wrote.
        MatPicture render (const Spec& spec, SxImageRgbaBytes* photo, int width, int height, SxPixel fill,
                        int pass = 0, SxRect region = makeEmptySxRect(), float scale = 1.0f)
        {
            auto destination = makePicture (width, height, fill);
            LayerRenderRequest request;
            request.scale = scale;
            request.region = region;
            renderMat (&card, destination.get(), photo, spec, request, pass);
            return destination;
        }

        /** What renderMat should give: evaluatePixel at every pixel of the area, with the light given. */
        MatPicture renderByHand (const Spec& spec, SxImageRgbaBytes* photo, int width, int height, double dx, double dy)
        {
            auto destination = makePicture (width, height, 0);
            auto& quad = *card.photoItem;
            quad.updateCorners();
            MatGeometry g;
            prepareGeometry (g, spec, PixelSource::of (photo), {}, {}, {}, quad.scale.x, quad.scale.y, dx, dy);

            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    // mapToUnit changes its arguments in place, so each pixel starts with new
                    // ones. It gives 0 to 1 across the item; less 0.5 and times the size, that
                    // becomes pixels from the item's centre, where u = 1 on a 400 wide item is
                    // 200.
                    float u = (float) x, v = (float) y;
                    quad.mapToUnit (u, v);
                    const auto c = evaluatePixel (g, quad.scale.x * ((double) u - 0.5), quad.scale.y * ((double) v - 0.5));

                    // Empty results are skipped, so the picture keeps its transparent 0 there
                    // instead of a colour with no alpha.
                    if (c.a > 0.0f)
                    {
                        const auto byte = [] (float f) { return (std::uint8_t) std::min (std::max (std::nearbyint (f * 255.0f), 0.0f), 255.0f); };
                        destination->setPixel (makeSxPixel (byte (c.a), byte (c.r), byte (c.g), byte (c.b)), x, y);
                    }
                }

            return destination;
        }
    };

    TEST_F (MatRender, WindowShowsGreyWithoutAPhotoAndTheRingItsColour)
    {
        place (600, 500, 1000, 800);
        auto result = render (makePresetSpec (0), nullptr, 1200, 1000, 0);

        EXPECT_EQ (result->getPixel (600, 500), makeSxPixel (255, 128, 128, 128)) << "0.5 rounds to the even 128";
        // 462 is 50 outside the window's edge at 412, past the bevel and clear of the shadow, so
        // the plain mat colour is expected. The next line checks the same distance above the
        // window.
        EXPECT_EQ (result->getPixel (600 + 462, 500), makeSxPixel (255, 0xF7, 0xEB, 0xD5));
        EXPECT_EQ (result->getPixel (600, 500 - 362), makeSxPixel (255, 0xF7, 0xEB, 0xD5));
        // The item covers x from 100 to 1100, which leaves this point outside it.
        EXPECT_EQ (result->getPixel (50, 50), 0u);
    }

    TEST_F (MatRender, PhotoCoversTheWindowCentred)
    {
        place (600, 500, 1000, 800);
        Spec spec = makePresetSpec (0);
        // A lift shadow would darken the photo along the window's edge, just where the first
        // samples are taken.
        spec.lift = 0;
        auto photo = makeGradientPhoto (500, 400);     // red = x / 2, green = y / 2
        auto result = render (spec, photo.get(), 1200, 1000, 0);

        // Window 824 x 624 from (188, 188): the photo's full width spans it, its height is cropped evenly.
        EXPECT_NEAR (getSxPixelRed (result->getPixel (189, 500)), 0, 1);
        EXPECT_NEAR (getSxPixelRed (result->getPixel (1011, 500)), 249, 1);
        EXPECT_NEAR (getSxPixelGreen (result->getPixel (600, 189)), 5, 1);
        EXPECT_NEAR (getSxPixelGreen (result->getPixel (600, 811)), 194, 1);

        // The middle of 500 pixels numbered from 0 is 249.5, half way between two pixel centres.
        const auto centre = sampleSource (PixelSource::of (photo.get()), false, 249.5, 199.5);
        EXPECT_EQ (rgbOf (result->getPixel (600, 500)), rgbOf (centre));
    }

    TEST_F (MatRender, PassZeroWritesOnlyNearThePhotoForEveryStyle)
    {
        place (300, 260, 400, 300);
        auto photo = makeGradientPhoto (600, 520);

        for (int style = 0; style < numPresetStyles; ++style)
        {
            const Spec spec = makePresetSpec (style);
            auto result = render (spec, photo.get(), 600, 520, sentinel);

            // Bounding box (100, 110) .. (499, 409), grown by ceil (margin) + 1.
            const int grow = spec.extra == 3 ? 49 : (spec.extra == 2 || spec.extra == 4) ? 27 : 3;
            int written = 0;

            for (int y = 0; y < 520; ++y)
                for (int x = 0; x < 600; ++x)
                {
                    const bool inside = x >= 100 - grow && x <= 499 + grow && y >= 110 - grow && y <= 409 + grow;
                    const bool changed = result->getPixel (x, y) != sentinel;
                    written += changed ? 1 : 0;

                    if (! inside)
                    {
                        ASSERT_FALSE (changed) << presetStyles[style].name << " at " << x << ", " << y;
                    }
                }

            // A renderer that drew nothing would pass the check above. Half of the item's 400 x
            // 300 pixels is the least a mat has to write.
            EXPECT_GT (written, 300 * 200) << presetStyles[style].name;
        }
    }

    TEST_F (MatRender, PassOneWritesOnlyInTheEmbossBand)
    {
        place (300, 260, 400, 300);
        // Both settings are needed for a light direction; 1 lets the shadow fall straight down.
        card.renderShadows = true;
        card.shadowDirection = 1;
        auto result = render (makePresetSpec (13), nullptr, 600, 520, sentinel, 1);
        const double margin = 0.075 * 300;
        int written = 0;

        for (int y = 0; y < 520; ++y)
            for (int x = 0; x < 600; ++x)
            {
                // A pixel that still equals the sentinel counts as not written. The others have to
                // lie inside the band.
                if (result->getPixel (x, y) == sentinel)
                    continue;

                ++written;
                const double lx = std::abs (x - 300.0), ly = std::abs (y - 260.0);
                // Up to 2 pixels beyond the item's half size of 200 x 150 are allowed for the soft
                // outer edge. Inwards the relief ends at 200 - 2 - 22.5 = 175.5 and 150 - 2 - 22.5
                // = 125.5.
                ASSERT_TRUE (lx <= 202 && ly <= 152) << "outside at " << x << ", " << y;
                ASSERT_FALSE (lx < 200 - 2 - margin && ly < 150 - 2 - margin) << "inside at " << x << ", " << y;
            }

        EXPECT_GT (written, 1000);

        // Over a transparent card the relief keeps its own colour and alpha.
        auto clear = render (makePresetSpec (13), nullptr, 600, 520, 0, 1);
        bool white = false, black = false;

        // One column through the photo's middle crosses the upper band and the lower one, so both
        // the lit and the shaded side of the groove turn up.
        for (int y = 100; y < 420; ++y)
        {
            const auto p = clear->getPixel (300, y);
            // Untouched pixels are 0 and have a red of 0 too. Without the p != 0 test the bare
            // card would count as black relief.
            white |= p != 0 && getSxPixelRed (p) == 255;
            black |= p != 0 && getSxPixelRed (p) == 0;
        }

        EXPECT_TRUE (white);
        EXPECT_TRUE (black);
    }

    TEST_F (MatRender, QuadsUnderFourPixelsDrawNothing)
    {
        Spec spec = makePresetSpec (0);
        // The Classic Mat has no relief of its own, so pass 1 would draw nothing at any size and
        // the last check of the loop could not hold.
        spec.emboss = 0.7f;

        for (int pass = 0; pass < 2; ++pass)
        {
            place (50, 50, 3.9f, 80);
            auto thin = render (spec, nullptr, 100, 100, sentinel, pass);
            place (50, 50, 80, 3.9f);
            auto flat = render (spec, nullptr, 100, 100, sentinel, pass);
            auto untouched = makePicture (100, 100, sentinel);
            EXPECT_TRUE (sameMatPixels (*thin, *untouched)) << "pass " << pass;
            EXPECT_TRUE (sameMatPixels (*flat, *untouched)) << "pass " << pass;

            // Exactly 4 pixels must draw, which fixes the limit as "less than 4" and shows that
            // the two small cases were empty because of their size.
            place (50, 50, 4, 80);
            EXPECT_FALSE (sameMatPixels (*render (spec, nullptr, 100, 100, sentinel, pass), *untouched)) << "pass " << pass;
        }
    }

    TEST_F (MatRender, PartialRegionIsRespected)
    {
        place (300, 260, 400, 300, 10);
        auto photo = makeGradientPhoto (600, 520);

        // A choice of different styles, so the clipping is checked with and without an emboss. In
        // pass 1 a style without relief leaves both pictures untouched, and the comparison still
        // holds.
        for (int style : { 0, 9, 12, 13 })
        {
            const Spec spec = makePresetSpec (style);

            for (int pass = 0; pass < 2; ++pass)
            {
                auto whole = render (spec, photo.get(), 600, 520, sentinel, pass);
                const SxRect region { 150, 90, 320, 280 };
                auto part = render (spec, photo.get(), 600, 520, sentinel, pass, region);

                for (int y = 0; y < 520; ++y)
                    for (int x = 0; x < 600; ++x)
                    {
                        // The region's right and bottom edges belong to it, so column 320 and row
                        // 280 must be drawn. Inside, the pixels have to equal those of the full
                        // render: a pixel may not depend on where the drawing began.
                        const bool inside = x >= 150 && x <= 320 && y >= 90 && y <= 280;
                        ASSERT_EQ (part->getPixel (x, y), inside ? whole->getPixel (x, y) : sentinel)
                            << presetStyles[style].name << " pass " << pass << " at " << x << ", " << y;
                    }

                // A region beside the photo's area draws nothing at all.
                auto beside = render (spec, photo.get(), 600, 520, sentinel, pass, SxRect { 590, 0, 599, 10 });
                EXPECT_TRUE (sameMatPixels (*beside, *makePicture (600, 520, sentinel)));
            }
        }
    }

    TEST_F (MatRender, LightFollowsTheCardsShadowInThePhotosFrame)
    {
        auto photo = makeGradientPhoto (500, 400);
        Spec spec = makePresetSpec (0);
        // A second ring gives the light something to act on: its edge casts a lift shadow on the
        // first ring, which moves with the direction.
        spec.width[1] = 0.05f;

        struct Case { bool shadows; int direction; double degrees, dx, dy; const char* what; };
        // The last two numbers are the direction in the photo's own frame. Turned a quarter
        // anticlockwise, the photo's x axis points up the card and its y axis points right. Down
        // on the card is then -x, giving (-1, 0), and down right becomes (-1, 1).
        const Case cases[] = {
            { true,  0,  0,  0,    0,    "centred shadow: no light" },
            { false, 2,  0,  0,    0,    "shadows off: no light" },
            { true,  1,  0,  0,    1,    "down" },
            { true,  2,  0,  1,    1,    "down right" },
            { true,  1, 90, -1,    0,    "down, photo turned a quarter anticlockwise" },
            { true,  2, 90, -1,    1,    "down right, photo turned a quarter anticlockwise" },
        };

        for (const auto& c : cases)
        {
            place (300, 260, 400, 300, c.degrees);
            card.renderShadows = c.shadows;
            card.shadowDirection = c.direction;
            // Drawn on a transparent picture, as the reference is, so there is no background to
            // blend with and the stored values can be compared directly.
            auto drawn = render (spec, photo.get(), 600, 520, 0);
            auto expected = renderByHand (spec, photo.get(), 600, 520, c.dx, c.dy);
            int differing = 0;

            for (int y = 0; y < 520; ++y)
                for (int x = 0; x < 600; ++x)
                {
                    const auto a = drawn->getPixel (x, y), b = expected->getPixel (x, y);

                    if (a == b)
                        continue;

                    ++differing;
                    // The two ways of reaching a pixel's position may round differently, so single
                    // steps are allowed. The count below keeps them rare: fewer than 200 of
                    // 312,000 pixels.
                    ASSERT_NEAR (getSxPixelRed (a), getSxPixelRed (b), 1) << c.what << " at " << x << ", " << y;
                    ASSERT_NEAR (getSxPixelBlue (a), getSxPixelBlue (b), 1) << c.what << " at " << x << ", " << y;
                }

            EXPECT_LT (differing, 200) << c.what;
        }
    }

    TEST_F (MatRender, TurnedPhotoCarriesATurnedMat)
    {
        place (300, 260, 400, 300, 30);
        auto photo = makeGradientPhoto (600, 520);
        auto result = render (makePresetSpec (0), photo.get(), 600, 520, 0);

        // The ring's middle (33 wide, from 167 out) along the photo's own x axis, 30 degrees up.
        const double out = 167 + 16.5;
        const int x = juce::roundToInt (300 + out * std::cos (M_PI / 6));
        const int y = juce::roundToInt (260 - out * std::sin (M_PI / 6));
        EXPECT_EQ (rgbOf (result->getPixel (x, y)), 0xF7EBD5u);

        // The same distance along the canvas's x axis falls inside the turned window: the photo.
        EXPECT_NE (rgbOf (result->getPixel (300 + (int) out, 260)), 0xF7EBD5u);
        EXPECT_EQ (getSxPixelAlpha (result->getPixel (300 + (int) out, 260)), 255);
    }

    TEST_F (MatRender, EveryStyleRendersAndOneBandEqualsSeven)
    {
        place (300, 260, 400, 300, 5);
        card.renderShadows = true;
        card.shadowDirection = 2;
        auto photo = makeGradientPhoto (600, 520);

        for (int style = 0; style < numPresetStyles; ++style)
        {
            const Spec spec = makePresetSpec (style);

            for (int pass = 0; pass < 2; ++pass)
            {
                // Without an emboss the second pass has nothing to draw, and two empty pictures
                // would compare equal without proving anything.
                if (pass == 1 && spec.emboss <= 0)
                    continue;

                // Declared outside the two blocks below, so that each band count ends with its own
                // block while the pictures live on for the comparison.
                MatPicture one, seven;
                {
                    const ScopedRowBandCount bands (1);
                    one = render (spec, photo.get(), 600, 520, 0, pass);
                }
                {
                    const ScopedRowBandCount bands (7);
                    seven = render (spec, photo.get(), 600, 520, 0, pass);
                }

                // Equality to the byte means that a row's result may not depend on the rows before
                // it or on which band it falls in.
                EXPECT_TRUE (sameMatPixels (*one, *seven)) << presetStyles[style].name << " pass " << pass;
            }

            // A mounted photo: opaque at the centre, transparent far outside.
            auto result = render (spec, photo.get(), 600, 520, 0);
            EXPECT_EQ (getSxPixelAlpha (result->getPixel (300, 250)), 255) << presetStyles[style].name;
            EXPECT_EQ (result->getPixel (2, 2), 0u) << presetStyles[style].name;
        }
    }

    TEST_F (MatRender, ShortcutInsideTheWindowGivesThePlainEvaluationsBytes)
    {
        auto photo = makeGradientPhoto (600, 520);

        struct Placement { float w, h; double degrees; int direction; };
        // An upright photo without light, a tall one turned slightly with light, and a small one
        // turned strongly. On the last one the shorter side is 47 pixels, so the parts near the
        // window's edge are only a few pixels wide and leave the shortcut little room for error.
        const Placement placements[] = { { 400, 300, 0, 0 }, { 300, 420, -7, 2 }, { 61, 47, 33, 1 } };

        for (const auto& placement : placements)
        {
            place (300, 260, placement.w, placement.h, placement.degrees);
            card.renderShadows = true;
            card.shadowDirection = placement.direction;

            // Style -1 stands for one more spec, built by hand, next to the ready-made ones.
            for (int style = -1; style < numPresetStyles; ++style)
            {
                Spec spec = style < 0 ? Spec() : makePresetSpec (style);

                if (style < 0)
                {
                    spec.window = 3;           // an oval window alone: no rings
                    spec.extra = 1;
                }

                auto fast = render (spec, photo.get(), 600, 520, sentinel);
                MatPicture plain;
                {
                    // While this lives, each pixel goes through the full evaluation. It is held in
                    // its own block so that the quick renders before and after it use the shortcut
                    // again.
                    const ScopedPlainEvaluation everyPixel;
                    plain = render (spec, photo.get(), 600, 520, sentinel);
                }

                EXPECT_TRUE (sameMatPixels (*fast, *plain)) << (style < 0 ? "oval alone" : presetStyles[style].name)
                                                         << " on " << placement.w << " x " << placement.h;

                // Without a photo the window is filled with grey and not with samples, so the
                // shortcut is checked for that case as well, this time on a transparent picture.
                auto noPhotoFast = render (spec, nullptr, 600, 520, 0);
                MatPicture noPhotoPlain;
                {
                    const ScopedPlainEvaluation everyPixel;
                    noPhotoPlain = render (spec, nullptr, 600, 520, 0);
                }

                EXPECT_TRUE (sameMatPixels (*noPhotoFast, *noPhotoPlain)) << "without a photo";
            }
        }
    }

    TEST_F (MatRender, EveryStyleMountsThePhotoOfARenderedCard)
    {
        auto photo = makeGradientPhoto (700, 500);
        card.workingImageChanged (photo.get(), false);
        card.snowFileName = {};
        card.renderShadows = true;
        card.shadowDirection = 2;
        card.backgroundStyle = 1;
        card.backgroundPaper = "01_t";
        place (330, 250, 420, 300, 4);

        LayerRenderRequest request;
        // The card's size at scale 1 is taken as 1024 wide, so this scale gives a render as wide
        // as the 700 pixel photo.
        request.scale = 700.0f / 1024.0f;
        request.currentImage = photo.get();

        const auto renderCard = [&]
        {
            // The card has to be told to draw afresh; otherwise a layer kept from the previous
            // band count could be handed back and the comparison would say nothing.
            card.invalidate (true);
            auto* image = card.getRenderedImage (request);
            // A copy is kept, because the next render may change the card's own image. A null
            // result is passed on for the tests to assert on.
            return MatPicture (image != nullptr ? SxImageRgbaBytes::clone (*image) : nullptr);
        };

        // An empty spec draws no mat. This picture is the reference that each style has to differ
        // from.
        card.setMatSpec (Spec());
        const auto plain = renderCard();
        ASSERT_NE (plain, nullptr);

        for (int style = 0; style < numPresetStyles; ++style)
        {
            card.setMatSpec (makePresetSpec (style));
            MatPicture one, seven;
            {
                const ScopedRowBandCount bands (1);
                one = renderCard();
            }
            {
                const ScopedRowBandCount bands (7);
                seven = renderCard();
            }

            ASSERT_NE (one, nullptr);
            EXPECT_TRUE (sameMatPixels (*one, *seven)) << presetStyles[style].name;
            // Guards against a mat that is dropped somewhere between the card's settings and the
            // drawing; the comparison of the band counts alone would not notice.
            EXPECT_FALSE (sameMatPixels (*one, *plain)) << presetStyles[style].name << " changes the card";

            // The mat surrounds the photo: a point 0.95 of the way to the photo's left edge is no longer the
            // photo drawn plainly (its window is smaller), the photo's centre is opaque.
            EXPECT_NE (one->getPixel (330 - 190, 250), plain->getPixel (330 - 190, 250)) << presetStyles[style].name;
            EXPECT_EQ (getSxPixelAlpha (one->getPixel (330, 240)), 255) << presetStyles[style].name;
        }
    }

    //==============================================================================
    // Renders whose rows are split into bands run by the helper threads, for the race detector.
    class MatRenderThreads : public MatRender
    {
    };

    TEST_F (MatRenderThreads, AFullSizeCardWithAnEmbossedMatAndAShadowOnSevenBandsEqualsOneBand)
    {
        // The whole card at full size: its paper, the photo's blurred shadow and an embossed mat around it.
        constexpr int width = 1400, height = 1000;
        auto photo = makeGradientPhoto (width, height);
        card.workingImageChanged (photo.get(), false);
        card.snowFileName = {};
        card.renderShadows = true;
        card.shadowDirection = 2;
        card.backgroundStyle = 1;
        card.backgroundPaper = "01_t";
        place (700, 500, 840, 600, 4);

        int style = 0;
        // Stops at the first style with an emboss, or at the last style if there is none; the
        // bound keeps the index valid. The assertion after it tells the two outcomes apart.
        while (style + 1 < numPresetStyles && makePresetSpec (style).emboss <= 0)
            ++style;
        ASSERT_GT (makePresetSpec (style).emboss, 0.0f);
        card.setMatSpec (makePresetSpec (style));

        LayerRenderRequest request;
        request.scale = (float) width / 1024.0f;
        request.currentImage = photo.get();

        const auto renderCard = [&] (int bands)
        {
            // Lives until the lambda returns, so the band count holds for the whole card render
            // and the copy.
            const ScopedRowBandCount split (bands);
            card.invalidate (true);
            auto* image = card.getRenderedImage (request);
            return MatPicture (image != nullptr ? SxImageRgbaBytes::clone (*image) : nullptr);
        };

        const auto one = renderCard (1);
        const auto seven = renderCard (7);
        ASSERT_NE (one, nullptr);
        ASSERT_NE (seven, nullptr);
        EXPECT_TRUE (sameMatPixels (*one, *seven)) << presetStyles[style].name;
        // Checking one of the two pictures is enough, as they have just been found equal.
        EXPECT_EQ (getSxPixelAlpha (one->getPixel (700, 490)), 255);
    }

    //==============================================================================
    /** A papers category of three pictures: two 64 x 64 tiles, left half red and right half blue, one
        of them with the option 200; and a 40 x 20 sheet split the same way.
    */
    juce::MemoryBlock makePaperArchive()
    {
        // The change of colour lies exactly at half the width, x = 32 for a tile and x = 20 for
        // the sheet, so the colour read at a point tells which half of the paper was hit.
        const auto halves = [] (int w, int h)
        {
            juce::Image image (juce::Image::RGB, w, h, false, juce::SoftwareImageType());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    image.setPixelAt (x, y, x < w / 2 ? juce::Colour (220, 20, 20) : juce::Colour (20, 20, 220));
            return ContentArchiveFixture::encodePng (image);
        };

        ContentArchiveFixture fixture (1, ContentArchiveFormat::scrambleByte);
        fixture.addCategory ("Glintwood_Papers", { { "plain_t.png", halves (64, 64) },
                                                   { "opt_t.png", halves (64, 64) },
                                                   { "sheet.png", halves (40, 20) } });
        // Only opt_t has a line here. plain_t has the same picture, so any difference in tile size
        // between them comes from the option.
        fixture.addText ("Glintwood_Papers_optionData", "opt_t 200\n");
        return fixture.build (true);
    }

    TEST_F (MatRender, MatPapersTileAtTheirScaleOrCoverTheCard)
    {
        // Declared before the override, so it is destroyed after it: the override must not be left
        // pointing at an archive that is gone.
        const ContentArchive archive (memorySource (makePaperArchive()));
        const ScopedContentArchiveOverride scope (archive);

        // A 200 x 100 item centred on a 300 x 200 card: S 100, one ring from 70 out; the paper is read at
        // (paper width / 2 + 100 + x). Red and blue are told apart by the ring's colour at y = 0.
        place (150, 100, 200, 100);

        struct Case { const char* paper; float scale; const char* colours; const char* what; };
        // The scales are chosen so that both tiles end up 32 wide: 64 x 0.25 x 2 and 64 x 0.5 x 1.
        // The sheet has to cover 300 x 200 from 40 x 20, which takes a factor of 10. The three
        // points then read it at 224, 208 and 384, all in the right, blue half.
        const Case cases[] = {
            { "missing_t", 1, "ccc",         "a paper the archive lacks: the mat's colour" },
            { "plain_t",   2, "rbr",         "a tile without option: 0.25 x scale 2 makes it 32 wide" },
            { "opt_t",     1, "rbr",         "option 200: 0.5 x scale 1 makes it 32 wide" },
            { "sheet",     1, "bbb",         "a sheet is stretched to 400 x 200 to cover the card" },
        };

        // With a 32 wide tile the first point is read at 16 + 100 - 76 = 40, which is 8 into the
        // second tile and so red. 24 is past the middle at 16 and so blue. All three points lie
        // more than 70 from the centre, on the ring.
        const int xs[] = { -76, -92, 84 };     // paper positions 40, 24 and 200: 8, 24 and 8 into a 32 tile

        for (const auto& c : cases)
        {
            Spec spec = oneMat (0.3f);
            // A lift shadow could darken the paper, and the colours are sorted by fixed limits
            // further down.
            spec.lift = 0;
            spec.paper[0] = c.paper;
            auto result = render (spec, nullptr, 300, 200, 0, 0, makeEmptySxRect(), c.scale);
            juce::String seen;

            for (int x : xs)
            {
                const auto p = result->getPixel (150 + x, 100);
                const int r = getSxPixelRed (p), b = getSxPixelBlue (p);
                // One letter for each point: c for the mat's own colour, r and b for the halves of
                // the paper. The limits leave room for small changes from scaling and shading; a
                // blend of the two halves comes out as "?" and fails the comparison.
                seen << (rgbOf (p) == 0xF7EBD5u ? "c" : r > 200 && b < 40 ? "r" : b > 200 && r < 40 ? "b" : "?");
            }

            // Comparing the three letters at once puts the whole pattern into a failure message,
            // which shows a wrong tile size more clearly than a single pixel would.
            EXPECT_EQ (seen, juce::String (c.colours)) << c.what;
        }
    }
}

} // namespace HolidayPhotoMatRendererTestFile
