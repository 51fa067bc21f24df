/*
 * Renders hand-built layouts through renderLayout and checks single pixels against positions and
 * colours worked out from the rectangles. Sizes come first: the request is raised to at least one
 * pixel a side and capped, and the pixel count then picks the samples per pixel that the comments
 * on working pixels rely on. For the blurred fade and the shadows, the expected values are rebuilt
 * from the PlainRaster steps and compared within one level. The last tests render one crowded
 * layout with different band counts and on two threads at once, and demand identical pixels.
 */
#include "textart/engine/QuilTextArtRender.h"
#include "textart/engine/QuilTextArtRaster.h"

#include "core/image/SxParallelRows.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <thread>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace QuilTextArtRenderTestFile
{

using namespace QuilTextArt;

// Layouts built by hand from rectangles, so the pixels can be predicted without fonts. Most use outer
// bounds of 200 x 100 units rendered at 200 x 100 pixels: 3 x 3 samples, 3 working pixels a unit (p = 3).

namespace
{
    // Channels are ints, so a failed comparison prints numbers where bytes would print as
    // characters.
    struct Rgba
    {
        int red, green, blue, alpha;
        bool operator== (const Rgba& o) const { return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha; }
    };

    std::ostream& operator<< (std::ostream& out, const Rgba& c)
    {
        return out << "(" << c.red << ", " << c.green << ", " << c.blue << ", " << c.alpha << ")";
    }

    // Reads the four bytes in memory order, red first, so the result does not depend on how the
    // machine orders the bytes of a word. There is no range check: x and y must lie inside the
    // bitmap.
    Rgba pixelAt (const Bitmap& bitmap, int x, int y)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*> (bitmap.pixels.data() + (size_t) y * (size_t) bitmap.width + (size_t) x);
        return { p[0], p[1], p[2], p[3] };
    }

    // Drops the colour's own alpha, so a spec colour of 0x002060a0 is expected as solid (32, 96,
    // 160, 255).
    Rgba opaque (juce::Colour c)
    {
        return { c.getRed(), c.getGreen(), c.getBlue(), 255 };
    }

    juce::Path rectPath (float x, float y, float w, float h)
    {
        juce::Path path;
        path.addRectangle (x, y, w, h);
        return path;
    }

    // Text path, bounds and size all come from the one rectangle. Tests that add shapes to
    // textPath afterwards leave textBounds and textSize at that first rectangle.
    Layout makeLayout (juce::Rectangle<float> text, juce::Rectangle<float> outer = { 0.0f, 0.0f, 200.0f, 100.0f })
    {
        Layout layout;
        layout.textPath = rectPath (text.getX(), text.getY(), text.getWidth(), text.getHeight());
        layout.textBounds = text;
        layout.outerBounds = outer;
        layout.textSize = { text.getWidth(), text.getHeight() };
        layout.isEmpty = false;
        return layout;
    }

    // No paper depth means no lift shadows, so a pixel shows its plain layer colour. Tests then
    // switch on only the feature they measure.
    Spec makeFlatSpec()
    {
        Spec spec;
        spec.fill = juce::Colour (0xff2060a0);
        spec.paperDepth = 0.0f;
        return spec;
    }

    // The first x in the row whose alpha is above 0, scanning from the left; -1 for none.
    int firstCoveredX (const Bitmap& bitmap, int y)
    {
        for (int x = 0; x < bitmap.width; ++x)
            if (pixelAt (bitmap, x, y).alpha > 0)
                return x;

        return -1;
    }

    // Stricter than alpha 0: the colour bytes must be zero too. A bitmap with no pixels also
    // passes, so the size has to be checked separately.
    bool isTransparent (const Bitmap& bitmap)
    {
        for (auto p : bitmap.pixels)
            if (p != 0)
                return false;

        return true;
    }
}

//==============================================================================
TEST (QuilTextArtImage, PixelsBecomePremultipliedArgb)
{
    struct Case { std::array<std::uint8_t, 4> rgba; juce::uint32 argb; };
    // In the third row 200 becomes 25727 / 256 = 100 (0x64), 255 becomes 127 (0x7f), and 1 becomes
    // 255 / 256, cut to 0.
    const Case cases[] = {
        { { 10, 20, 30, 255 },   0xff0a141e },
        { { 200, 100, 50, 0 },   0x00000000 },
        { { 200, 255, 1, 128 },  0x80647f00 },     // (c x 128 + 127) / 256 rounded down
        { { 255, 255, 255, 1 },  0x01010101 },
    };

    for (const auto& c : cases)
    {
        Bitmap bitmap;
        bitmap.width = bitmap.height = 1;
        bitmap.pixels.resize (1);
        // Copying bytes fixes their order in memory as red, green, blue, alpha, which assigning a
        // 32-bit word would leave to the machine.
        std::memcpy (bitmap.pixels.data(), c.rgba.data(), 4);

        const auto image = createImageFromPixels (bitmap);
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        // The raw pixel is read because Image::getPixelAt would hand back a colour with the alpha
        // divided out again, hiding the premultiplied values.
        EXPECT_EQ (reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (0, 0))->getNativeARGB(), c.argb)
            << (int) c.rgba[0] << " at alpha " << (int) c.rgba[3];
    }
}

TEST (QuilTextArtImage, MissingPixelsGiveAClearedImageOfTheSize)
{
    struct Case { int width, height; size_t pixels; int imageWidth, imageHeight; };
    // A 3 x 2 bitmap needs 6 pixels, so 0 and 5 are both too few, and the 5 present must not be
    // drawn in part. Sides of 0 or below become 1.
    const Case cases[] = { { 3, 2, 0, 3, 2 }, { 3, 2, 5, 3, 2 }, { 0, 0, 0, 1, 1 }, { -4, 2, 0, 1, 2 } };

    for (const auto& c : cases)
    {
        Bitmap bitmap;
        bitmap.width = c.width;
        bitmap.height = c.height;
        // Opaque white makes any pixel that was copied after all stand out against the expected 0.
        bitmap.pixels.assign (c.pixels, 0xffffffffu);

        const auto image = createImageFromPixels (bitmap);
        ASSERT_EQ (image.getWidth(), c.imageWidth);
        ASSERT_EQ (image.getHeight(), c.imageHeight);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                EXPECT_EQ (image.getPixelAt (x, y).getARGB(), 0u);
    }
}

//==============================================================================
TEST (QuilTextArtRenderSize, SamplesFollowThePixelCount)
{
    struct Case { int width, height, factor; };
    // Sizes one pixel high hit the limits exactly: 450000 pixels is the first count with 2 samples
    // a side and 2600000 the first with 1. The 200 x 100 renders below have 20000 pixels and so
    // get 3.
    const Case cases[] = {
        { 500, 500, 3 }, { 1000, 1000, 2 }, { 2000, 2000, 1 },
        { 449999, 1, 3 }, { 450000, 1, 2 }, { 2599999, 1, 2 }, { 2600000, 1, 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getSupersamplingFactor (c.width, c.height), c.factor) << c.width << " x " << c.height;
}

TEST (QuilTextArtRenderSize, SizesAreRaisedToOneAndCapped)
{
    struct Case { int width, height, expectedWidth, expectedHeight; };
    // The shape is kept and fractions are cut: 16384 / 40000 is 0.4096, so a height of 100 gives
    // 40.96 and then 40. For 1 x 100000 the width would be cut to 0 and is raised back to 1. 5792
    // squared is 33547264, just under 2^25, while 5793 squared is over it.
    const Case cases[] = {
        { 0, 0, 1, 1 }, { -5, 7, 1, 7 }, { 640, 480, 640, 480 },
        { 16384, 2048, 16384, 2048 },           // exactly at both limits
        { 100000, 100000, 5792, 5792 },          // 2^25 pixels at most
        { 40000, 100, 16384, 40 },               // one side too long
        { 1, 100000, 1, 16384 },
        { 8192, 8192, 5792, 5792 },
    };

    for (const auto& c : cases)
    {
        const auto size = getRenderSize (c.width, c.height);
        EXPECT_EQ (size, juce::Point<int> (c.expectedWidth, c.expectedHeight)) << c.width << " x " << c.height;
        // Widened before multiplying, since a size that escaped the cap, such as 100000 x 100000,
        // would overflow an int and could slip under the limit.
        EXPECT_LE ((long long) size.x * size.y, maxRenderPixels);
    }
}

TEST (QuilTextArtRender, EmptyLayoutsGiveATransparentBitmapOfTheSize)
{
    auto empty = Layout();
    empty.outerBounds = { 0.0f, 0.0f, 10.0f, 10.0f };

    // Has text, but outer bounds with no width, from which no scale from units to pixels can be
    // formed.
    auto flat = makeLayout ({ 10, 10, 50, 50 });
    flat.outerBounds = { 0.0f, 0.0f, 0.0f, 100.0f };

    struct Case { const Layout* layout; int width, height, expectedWidth, expectedHeight; };
    const Case cases[] = { { &empty, 30, 20, 30, 20 }, { &flat, 30, 20, 30, 20 }, { &empty, 0, 0, 1, 1 },
                           { &empty, 100000, 100000, 5792, 5792 } };

    for (const auto& c : cases)
    {
        // The huge request is capped before anything is allocated: far from the minutes (or the memory)
        // of 10^10 pixels even on a loaded machine under a sanitizer.
        const auto started = std::chrono::steady_clock::now();
        const auto bitmap = renderLayout (Spec(), *c.layout, c.width, c.height);
        EXPECT_LT (std::chrono::steady_clock::now() - started, std::chrono::seconds (60));

        EXPECT_EQ (bitmap.width, c.expectedWidth);
        EXPECT_EQ (bitmap.height, c.expectedHeight);
        EXPECT_EQ (bitmap.pixels.size(), (size_t) c.expectedWidth * (size_t) c.expectedHeight);
        EXPECT_TRUE (isTransparent (bitmap));
    }
}

TEST (QuilTextArtRender, ACappedRequestDrawsTheWholeArtSmaller)
{
    // 40000 x 10 becomes 16384 x 4: the text half of the width still covers the middle.
    const auto layout = makeLayout ({ 50, 0, 100, 100 });
    const auto bitmap = renderLayout (makeFlatSpec(), layout, 40000, 10);

    ASSERT_EQ (bitmap.width, 16384);
    ASSERT_EQ (bitmap.height, 4);
    EXPECT_EQ (pixelAt (bitmap, 8192, 2), opaque (makeFlatSpec().fill));
    EXPECT_EQ (pixelAt (bitmap, 100, 2).alpha, 0);
}

//==============================================================================
TEST (QuilTextArtRender, TheFillIsExactInsideAndNeverDarkenedAtTheEdges)
{
    // Edges at 50.5 and 149.5 units cut output pixels 50 and 149 in half.
    const auto layout = makeLayout ({ 50.5f, 20.0f, 99.0f, 60.0f });

    // Same result for alpha ff, 00 and 80: the fill's alpha is ignored and the inside is solid.
    for (auto fill : { juce::Colour (0xff2060a0), juce::Colour (0x002060a0), juce::Colour (0x80ffffff) })
    {
        auto spec = makeFlatSpec();
        spec.fill = fill;
        const auto bitmap = renderLayout (spec, layout, 200, 100);

        EXPECT_EQ (pixelAt (bitmap, 100, 50), opaque (fill));
        EXPECT_EQ (pixelAt (bitmap, 10, 50).alpha, 0);

        for (int x : { 50, 149 })
        {
            // At 3 samples a unit the left edge falls at working column 151.5, so pixel 50 gets
            // nothing, a half and a full column: 1.5 / 3, an alpha near 128. The colour bytes must
            // still be the pure fill, as the bitmap is not premultiplied; a mix with transparent
            // black would darken the edge.
            const auto edge = pixelAt (bitmap, x, 50);
            EXPECT_GT (edge.alpha, 100);
            EXPECT_LT (edge.alpha, 160);
            EXPECT_EQ ((Rgba { edge.red, edge.green, edge.blue, 255 }), opaque (fill)) << x;
        }
    }
}

TEST (QuilTextArtRender, APatternBlendsTheFillIntoTheSecondColour)
{
    auto layout = makeLayout ({ 20, 20, 160, 60 });
    // The pattern covers the right half only. Where it covers the text fill2 shows, elsewhere
    // fill, so x = 60 and x = 140 fall on either side of its edge at 100.
    layout.fillPatternPath = rectPath (100, 0, 100, 100);

    auto spec = makeFlatSpec();
    spec.fill2 = juce::Colour (0xfff0e000);
    const auto bitmap = renderLayout (spec, layout, 200, 100);

    EXPECT_EQ (pixelAt (bitmap, 60, 50), opaque (spec.fill));
    EXPECT_EQ (pixelAt (bitmap, 140, 50), opaque (spec.fill2));
}

TEST (QuilTextArtRender, TheFadeIsThePatternBlurredByAFifthOfTheTextHeight)
{
    // Text block 40 units high, 3 working pixels a unit, 3 samples: radius 0.2 x 40 x 3 / 3 = 8 pixels.
    auto layout = makeLayout ({ 20, 30, 160, 40 });
    layout.fillPatternPath = rectPath (0, 50, 200, 50);
    layout.fadeFill = true;

    auto spec = makeFlatSpec();
    // From black to white, the red channel is simply 255 times the blurred pattern coverage.
    spec.fill = juce::Colour (0xff000000);
    spec.fill2 = juce::Colour (0xffffffff);
    const auto bitmap = renderLayout (spec, layout, 200, 100);

    const auto transform = juce::AffineTransform::scale (3.0f);
    // The same route at plain pace: the pattern drawn at 600 x 300, averaged over 3 x 3 blocks,
    // then blurred at output size by the radius of 8.
    auto fade = PlainRaster::downsampleCoverage (*rasterisePath (layout.fillPatternPath, transform, 600, 300), 200, 100, 3);
    PlainRaster::boxBlur (fade, 200, 100, 8);

    for (int y = 31; y < 70; ++y)
        EXPECT_NEAR (pixelAt (bitmap, 100, y).red, 255.0f * fade[(size_t) y * 200 + 100], 1.0f) << y;

    // A text too low for a radius of 1 still blurs by 1.
    layout.textSize.height = 0.1f;
    // 0.2 x 0.1 gives a radius of 0.02, which would round to no blur at all. The pattern starts at
    // row 50, so row 49 would then be pure black; a radius of 1 lets row 50 into its window. The
    // path itself is unchanged, which shows that the radius comes from textSize.
    const auto thin = renderLayout (spec, layout, 200, 100);
    EXPECT_GT (pixelAt (thin, 100, 49).red, 0);
    EXPECT_LT (pixelAt (thin, 100, 49).red, 255);
}

TEST (QuilTextArtRender, TheAccentIsLetteringUnderItsOutlineAndColouredOnTop)
{
    // Two equal blocks, the right one an accent: outline and depth (5 pixels each, downwards) grow from both.
    auto layout = makeLayout ({ 20, 30, 60, 40 });
    // The accent block is in textPath as well as accentPath: the first makes outline and depth
    // grow from it, the second recolours it.
    layout.textPath.addRectangle (120, 30, 60, 40);
    layout.accentPath = rectPath (120, 30, 60, 40);

    auto spec = makeFlatSpec();
    spec.accentColour = juce::Colour (0xff10c020);
    spec.outline = 0.05f;
    spec.outlineColour = juce::Colour (0xffffffff);
    spec.depth = 0.05f;
    spec.depthAngle = 90.0f;
    const auto bitmap = renderLayout (spec, layout, 200, 100);

    EXPECT_EQ (pixelAt (bitmap, 50, 50), opaque (spec.fill));
    EXPECT_EQ (pixelAt (bitmap, 150, 50), opaque (spec.accentColour));
    // The blocks span rows 30 to 70. Row 27 is 3 pixels above, within the 5 of outline; below, the
    // outline ends at 75 and the depth at 80, so row 78 shows depth.
    EXPECT_EQ (pixelAt (bitmap, 150, 27), opaque (spec.outlineColour));
    EXPECT_EQ (pixelAt (bitmap, 150, 78), opaque (spec.depthColour));

    // With lift shadows the outline under each block is shaded once, by the lettering: the accent casts none.
    spec.paperDepth = 1.0f;
    const auto lifted = renderLayout (spec, layout, 200, 100);

    // Columns 50 and 150 are the middles of two equal blocks, so a second shadow cast by the
    // accent would make the right one darker. The check against 255 makes sure that there is a
    // shadow on the white outline to compare.
    for (int y = 70; y < 76; ++y)
    {
        EXPECT_EQ (pixelAt (lifted, 150, y), pixelAt (lifted, 50, y)) << y;
        EXPECT_LT (pixelAt (lifted, 150, y).red, 255) << y;
    }
}

TEST (QuilTextArtRender, AnOutlineGrowsTheTextByItsWidth)
{
    // Outline 0.1: 10 units, 30 working pixels, 10 output pixels.
    const auto layout = makeLayout ({ 50, 30, 100, 40 });
    auto spec = makeFlatSpec();
    spec.outline = 0.1f;
    spec.outlineColour = juce::Colour (0xffe0d0c0);
    const auto bitmap = renderLayout (spec, layout, 200, 100);

    // Pixel 40 holds working columns 120 to 122. Column 120 is 30 from the text's first column,
    // 150, and counts in full; column 119 is 31 away and counts for nothing, so pixel 39 stays
    // clear and the edge falls exactly on a pixel boundary.
    EXPECT_EQ (firstCoveredX (bitmap, 50), 40);
    EXPECT_EQ (pixelAt (bitmap, 40, 50), opaque (spec.outlineColour));
    EXPECT_EQ (pixelAt (bitmap, 159, 50), opaque (spec.outlineColour));
    EXPECT_EQ (pixelAt (bitmap, 160, 50).alpha, 0);
    EXPECT_EQ (pixelAt (bitmap, 100, 20), opaque (spec.outlineColour));
    EXPECT_EQ (pixelAt (bitmap, 100, 50), opaque (spec.fill));
}

TEST (QuilTextArtRender, DepthExtrudesAlongItsAngle)
{
    // Depth 0.1: 10 units, 10 output pixels from each edge of the text 70..130 x 35..65.
    struct Case { float angle; int x, y; };
    // Each point lies 5 pixels beyond one edge of the text, halfway along the extrusion. Angles
    // turn clockwise from the right, as y grows downwards: 90 is down and 270 up.
    const Case cases[] = { { 0.0f, 135, 50 }, { 90.0f, 100, 70 }, { 180.0f, 65, 50 }, { 270.0f, 100, 30 } };
    const auto layout = makeLayout ({ 70, 35, 60, 30 });

    for (const auto& c : cases)
    {
        auto spec = makeFlatSpec();
        spec.depth = 0.1f;
        spec.depthAngle = c.angle;
        const auto bitmap = renderLayout (spec, layout, 200, 100);

        for (const auto& other : cases)
        {
            const auto pixel = pixelAt (bitmap, other.x, other.y);

            // Comparing addresses finds the case being drawn. This works because both loops take
            // references into the same array; copies would never match.
            if (&other == &c)
                EXPECT_EQ (pixel, opaque (spec.depthColour)) << c.angle;
            else
                EXPECT_EQ (pixel.alpha, 0) << c.angle << " at " << other.angle;
        }

        EXPECT_EQ (pixelAt (bitmap, 100, 50), opaque (spec.fill));
    }
}

TEST (QuilTextArtRender, PaperLayersGrowByTheirWidthsAndThoseInside)
{
    const auto layout = makeLayout ({ 80, 40, 40, 20 }, { 0, 0, 200, 100 });
    auto spec = makeFlatSpec();
    // The widths add up from the inside. The text starts at 80, so layer 1 runs out to 70, and
    // layer 3 goes 20 further, to 50; the zero width of layer 2 adds no step between them.
    spec.layerWidth = { { 0.1f, 0.0f, 0.2f } };
    spec.layerColour = { { juce::Colour (0xffff0000), juce::Colour (0xff00ff00), juce::Colour (0xff0000ff) } };
    const auto bitmap = renderLayout (spec, layout, 200, 100);

    // Layer 1 reaches 10 pixels out, layer 3 30 (its own 0.2 and layer 1's 0.1); layer 2 is absent.
    EXPECT_EQ (pixelAt (bitmap, 75, 50), opaque (spec.layerColour[0]));
    EXPECT_EQ (pixelAt (bitmap, 70, 50), opaque (spec.layerColour[0]));
    EXPECT_EQ (pixelAt (bitmap, 69, 50), opaque (spec.layerColour[2]));
    EXPECT_EQ (pixelAt (bitmap, 50, 50), opaque (spec.layerColour[2]));
    EXPECT_EQ (pixelAt (bitmap, 49, 50).alpha, 0);

    // The mask drops alpha and leaves red in the lowest byte on a little-endian machine, so
    // 0x0000ff00 is pure green, the colour of the absent layer.
    for (auto word : bitmap.pixels)
        ASSERT_NE (word & 0x00ffffffu, 0x0000ff00u);
}

TEST (QuilTextArtRender, ShadedPiecesAreDarkenedAsJuceDarkens)
{
    auto layout = makeLayout ({ 90, 45, 20, 10 });
    layout.ribbonPieces.push_back ({ rectPath (0, 0, 40, 100), 0.5f, false });
    layout.ribbonPieces.push_back ({ rectPath (160, 0, 40, 100), 0.0f, false });
    layout.backdropPieces.push_back ({ rectPath (50, 0, 30, 100), 0.25f, false });

    auto spec = makeFlatSpec();
    spec.ribbonColour = juce::Colour (0xffc08040);
    spec.backdropColour = juce::Colour (0x20ff9911);   // alpha ignored
    const auto bitmap = renderLayout (spec, layout, 200, 100);

    // The amount is 2.2 times the piece's shade: 0.5 gives 1.1 and 0.25 gives 0.55. A shade of 0
    // leaves the colour as it is.
    EXPECT_EQ (pixelAt (bitmap, 20, 50), opaque (spec.ribbonColour.darker (1.1f)));
    EXPECT_EQ (pixelAt (bitmap, 20, 50), (Rgba { 91, 60, 30, 255 }));     // 1 / 2.1 of each, truncated
    EXPECT_EQ (pixelAt (bitmap, 180, 50), opaque (spec.ribbonColour));
    EXPECT_EQ (pixelAt (bitmap, 60, 50), opaque (spec.backdropColour.darker (0.55f)));
}

//==============================================================================
namespace
{
    // A white paper layer under a text that casts its shadow on it.
    Layout makeShadowLayout()
    {
        return makeLayout ({ 60, 30, 80, 30 });
    }

    // The white layer reaches 30 pixels beyond the text, further than the shadow test samples, so
    // each pixel tested there lies on solid paper. On white, the red channel directly shows how
    // much the shadow takes away.
    Spec makeShadowSpec (float paperDepth)
    {
        auto spec = makeFlatSpec();
        spec.paperDepth = paperDepth;
        spec.layerWidth = { { 0.3f, 0.0f, 0.0f } };
        spec.layerColour[0] = juce::Colour (0xffffffff);
        return spec;
    }
}

TEST (QuilTextArtShadows, TheTextsShadowOnThePaperFollowsTheLiftFormula)
{
    // Strength 0.3 + 0.3 q; f = p (0.028 q + 0.006) 100 / s output pixels, moved (0.45 f, 0.89 f) and
    // blurred by 0.3 f rounded.
    const auto layout = makeShadowLayout();
    const auto transform = juce::AffineTransform::scale (3.0f);
    const auto textMask = rasterisePath (layout.textPath, transform, 600, 300);

    // For q = 1, f is 3.4: strength 0.6, a blur of 1 and a move of (1.53, 3.03). For q = 0.2, f is
    // 1.16 and 0.3 f rounds to 0, so that case checks a shadow that is moved but not blurred.
    for (float q : { 1.0f, 0.5f, 0.2f })
    {
        const auto bitmap = renderLayout (makeShadowSpec (q), layout, 200, 100);
        const float f = 3.0f * (0.028f * q + 0.006f) * 100.0f / 3.0f;
        const float strength = 0.3f + 0.3f * q;

        // Averaging comes before the blur and the move, because radius and offset are both in
        // output pixels, not working ones.
        auto shadow = PlainRaster::downsampleCoverage (*textMask, 200, 100, 3);
        PlainRaster::boxBlur (shadow, 200, 100, (int) std::floor (0.3f * f + 0.5f));
        shadow = PlainRaster::moveMap (shadow, 200, 100, 0.45f * f, 0.89f * f);

        // Row 60 is the first below the text, so the text itself covers none of the shadow
        // compared here.
        for (int y = 60; y < 75; ++y)
        {
            for (int x = 50; x < 150; ++x)
            {
                const float expected = 255.0f * (1.0f - strength * shadow[(size_t) y * 200 + (size_t) x]);
                const auto pixel = pixelAt (bitmap, x, y);
                ASSERT_EQ (pixel.alpha, 255);
                ASSERT_NEAR (pixel.red, expected, 1.0f) << q << " at " << x << ", " << y;
            }
        }

        // Guards against two sides that agree on having no shadow. At q = 0.2 the shadow drops by
        // only 1.03 rows and barely touches row 61, about 3 percent covered, so the check would
        // fail there.
        if (q >= 0.5f)
        {
            EXPECT_LT (pixelAt (bitmap, 100, 61).red, 200) << q;
        }
    }
}

TEST (QuilTextArtShadows, NoPaperDepthNoShadowAndTransparencyStays)
{
    const auto layout = makeShadowLayout();
    const auto flat = renderLayout (makeShadowSpec (0.0f), layout, 200, 100);

    for (int y = 61; y < 75; ++y)
        EXPECT_EQ (pixelAt (flat, 100, y), (Rgba { 255, 255, 255, 255 })) << y;

    // A lone text casts on nothing: outside it everything stays fully transparent.
    auto spec = makeFlatSpec();
    spec.paperDepth = 1.0f;
    const auto lone = renderLayout (spec, layout, 200, 100);

    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
        {
            // The text fills columns 60 to 139 and rows 30 to 59; one pixel around it is left out
            // of the check.
            if (x < 59 || x > 140 || y < 29 || y > 60)
            {
                ASSERT_EQ (pixelAt (lone, x, y).alpha, 0) << x << ", " << y;
            }
        }
}

//==============================================================================
namespace
{
    // Puts something in each kind of path the tests here use, with the fade switched on, so that
    // comparing whole bitmaps covers many drawing steps at once. The ellipse goes into both
    // textPath and accentPath, as an accent is also lettering.
    Layout makeBusyLayout()
    {
        auto layout = makeLayout ({ 30, 25, 140, 50 }, { 0, 0, 200, 100 });
        layout.textPath.addEllipse (40, 10, 30, 30);
        layout.accentPath.addEllipse (40, 10, 30, 30);
        layout.ornamentPath.addStar ({ 180, 20 }, 5, 5.0f, 12.0f);
        layout.backdropPieces.push_back ({ rectPath (15, 15, 170, 70), 0.2f, true });
        layout.ribbonPieces.push_back ({ rectPath (40, 75, 120, 15), 0.0f, true });
        layout.ribbonTextPath = rectPath (60, 80, 80, 5);
        layout.fillPatternPath = rectPath (0, 50, 200, 50);
        layout.fadeFill = true;
        return layout;
    }

    Spec makeBusySpec()
    {
        Spec spec;
        spec.outline = 0.03f;
        spec.depth = 0.06f;
        spec.layerWidth = { { 0.02f, 0.03f, 0.04f } };
        spec.paperDepth = 0.7f;
        return spec;
    }
}

TEST (QuilTextArtRender, OneBandOrManyGiveTheSameBytes)
{
    const auto layout = makeBusyLayout();
    const auto spec = makeBusySpec();

    // The two sizes take different sampling: 26910 pixels get 3 samples a side and 523721 get 2.
    // Neither height divides by 7, so the bands are uneven.
    for (auto size : { juce::Point<int> (230, 117), juce::Point<int> (1013, 517) })
    {
        Bitmap one, many;
        {
            // The braces end this count before the next one is set, so the two never overlap.
            const ScopedRowBandCount bands (1);
            one = renderLayout (spec, layout, size.x, size.y);
        }
        {
            const ScopedRowBandCount bands (7);
            many = renderLayout (spec, layout, size.x, size.y);
        }

        EXPECT_TRUE (one.pixels == many.pixels) << size.x << " x " << size.y;
        // Two blank bitmaps would be equal as well, so this makes sure that something was drawn.
        EXPECT_FALSE (isTransparent (one));
    }
}

TEST (QuilTextArtRenderThreads, TwoRendersAtOnceEqualOneAfterTheOther)
{
    const auto layout = makeBusyLayout();
    const auto spec = makeBusySpec();
    // Rendered before the threads start, so it cannot be touched by the overlap being tested.
    const auto expected = renderLayout (spec, layout, 400, 200);

    Bitmap first, second;
    // The threads share the constant layout and spec, and each writes only its own bitmap. Both
    // must be joined before the bitmaps are read below.
    std::thread a ([&] { first = renderLayout (spec, layout, 400, 200); });
    std::thread b ([&] { second = renderLayout (spec, layout, 400, 200); });
    a.join();
    b.join();

    EXPECT_TRUE (first.pixels == expected.pixels);
    EXPECT_TRUE (second.pixels == expected.pixels);
}

} // namespace QuilTextArtRenderTestFile
