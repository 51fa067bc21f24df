/*
 * Renders small decoration components into images and probes single pixels. The table-driven cases
 * build a component through a factory, give it a size and compare exact ARGB values, with full
 * transparency meaning that nothing was painted. The tile strip is drawn by stretching images, so
 * its pixels are compared with a tolerance through isAbout. A separate test uses a buffered child
 * to tell a change of colour from a repaint.
 */
#include "toolkit/base/ColorComponent.h"
#include "toolkit/base/HorizontalTileComponent.h"
#include "toolkit/base/SxBorderComponent.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/WhiteTurquoiseBorderComponent.h"
#include "toolkit/base/WhiteTurquoiseThickBorderComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    // At scale 1 a pixel of the image is the pixel of the component at the same place, so probes
    // can use component coordinates.
    juce::Image paint (juce::Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    // Alpha 0 separates a pixel that was not painted from one painted black, which has alpha 255.
    const juce::Colour untouched (0x00000000);
    const juce::Colour red (255, 0, 0);
    const juce::Colour black (0, 0, 0);
    const juce::Colour white (255, 255, 255);
    const juce::Colour turquoise (78, 191, 208);

    struct Probe
    {
        int x, y;
        juce::Colour expected;
    };

    // Holds a factory instead of a component because GoogleTest copies its parameters and a
    // juce::Component cannot be copied. It also puts off making the component until the test runs.
    struct DecorationCase
    {
        const char* name;
        std::function<std::unique_ptr<juce::Component>()> make;
        int width, height;
        std::vector<Probe> probes;
    };

    // GoogleTest prints the parameter with this when a case fails; without it the message would
    // hold a dump of bytes.
    std::ostream& operator<< (std::ostream& out, const DecorationCase& c)   { return out << c.name; }

    // Probes sit on both sides of a ring's edge: in the 10 by 10 red border, 0 and 9 are red, 1
    // and 8 are black, and 2 is unpainted. makeSxPixel takes alpha first, then red, green and
    // blue, while the raw field has alpha in its lowest byte: 0x343434ff is opaque (52, 52, 52),
    // as 0x34 is 52.
    const DecorationCase decorationCases[] = {
        { "RedBorder", [] { return std::make_unique<SxBorderComponent> (juce::Colour (255, 0, 0)); }, 10, 10,
          { { 0, 0, red }, { 9, 9, red }, { 9, 0, red }, { 1, 1, black }, { 8, 8, black }, { 5, 5, untouched },
            { 2, 2, untouched } } },

        { "WhiteTurquoiseFrame", [] { return std::make_unique<WhiteTurquoiseBorderComponent>(); }, 12, 10,
          { { 0, 0, white }, { 11, 9, white }, { 1, 1, turquoise }, { 10, 8, turquoise }, { 2, 2, untouched },
            { 6, 5, untouched } } },

        { "WhiteTurquoiseThickFrame", [] { return std::make_unique<WhiteTurquoiseThickBorderComponent>(); }, 12, 12,
          { { 0, 0, white }, { 1, 1, white }, { 10, 10, white }, { 2, 2, turquoise }, { 3, 3, turquoise },
            { 9, 9, turquoise }, { 4, 4, untouched }, { 6, 6, untouched } } },

        { "ColourComponentDefaultsToOpaqueWhite", [] { return std::make_unique<SxColorComponent>(); }, 6, 4,
          { { 0, 0, white }, { 5, 3, white } } },

        { "ColourComponentTakesTheBytesOfSetColour",
          [] { auto c = std::make_unique<SxColorComponent>(); c->setColour (makeSxPixel (255, 65, 128, 212)); return c; },
          6, 4, { { 0, 0, juce::Colour (65, 128, 212) }, { 5, 3, juce::Colour (65, 128, 212) } } },

        { "ColourComponentFieldSetDirectly",
          [] { auto c = std::make_unique<SxColorComponent>(); c->colour = 0x343434ff; return c; },
          6, 4, { { 3, 2, juce::Colour (52, 52, 52) } } },

        { "TransparentColourDrawsNothing",
          [] { auto c = std::make_unique<SxColorComponent>(); c->setColour (makeSxPixel (0, 255, 255, 255)); return c; },
          6, 4, { { 3, 2, untouched } } },

        { "PlainColourComponentStartsTransparent", [] { return std::make_unique<ColorComponent>(); }, 6, 4,
          { { 3, 2, untouched } } },

        { "PlainColourComponentFillsWithItsColour",
          [] { auto c = std::make_unique<ColorComponent>(); c->colour = juce::Colour (32, 32, 32); return c; },
          6, 4, { { 0, 0, juce::Colour (32, 32, 32) }, { 5, 3, juce::Colour (32, 32, 32) } } },
    };
}

class DecorationPaintTest : public ::testing::TestWithParam<DecorationCase> {};

TEST_P (DecorationPaintTest, PixelProbes)
{
    const auto& c = GetParam();
    auto component = c.make();
    // The size comes before the snapshot, which covers the local bounds and would otherwise be
    // empty.
    component->setSize (c.width, c.height);

    const auto image = paint (*component);

    // Alpha is part of the comparison. Exact equality works here because opaque colours and full
    // transparency pass through a premultiplied image unchanged.
    for (const auto& probe : c.probes)
        EXPECT_EQ (probe.expected.getARGB(), image.getPixelAt (probe.x, probe.y).getARGB())
            << "at " << probe.x << ", " << probe.y << ": " << image.getPixelAt (probe.x, probe.y).toDisplayString (true);
}

// The case name becomes part of the test name, so it may hold only letters, digits and underscores
// and must be unique in the table.
INSTANTIATE_TEST_SUITE_P (Decorations, DecorationPaintTest, ::testing::ValuesIn (decorationCases),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST (SxColorComponent, NewColourShowsOnlyAfterTheNextPaint)
{
    // A buffered child is painted from its cache until something invalidates it: setColour must not.
    juce::Component parent;
    parent.setSize (8, 8);
    SxColorComponent component;
    parent.addAndMakeVisible (component);
    component.setBounds (parent.getLocalBounds());
    component.setBufferedToImage (true);
    // Set before the first paint, so the cache is filled with this colour.
    component.setColour (makeSxPixel (255, 200, 0, 0));

    EXPECT_EQ (juce::Colour (200, 0, 0), paint (parent).getPixelAt (4, 4));

    // The snapshot still shows the old red, because the cached picture has not been invalidated.
    component.setColour (makeSxPixel (255, 0, 0, 200));
    EXPECT_EQ (juce::Colour (200, 0, 0), paint (parent).getPixelAt (4, 4));

    // Invalidates the cache, so the next snapshot calls paint again and picks up the blue.
    component.repaint();
    EXPECT_EQ (juce::Colour (0, 0, 200), paint (parent).getPixelAt (4, 4));
}

//==============================================================================
namespace
{
    // JUCE's stretched drawing lets a trace of the transparent outside into the outermost pixels.
    ::testing::AssertionResult isAbout (juce::Colour expected, juce::Colour actual)
    {
        // A difference of 8 out of 255 absorbs the trace at the edges, yet it is far below the 250
        // that separates the colours of the pieces. Alpha is compared too, so an unpainted pixel
        // does not pass.
        const auto near = [] (int a, int b) { return std::abs (a - b) <= 8; };

        if (near (expected.getRed(), actual.getRed()) && near (expected.getGreen(), actual.getGreen())
            && near (expected.getBlue(), actual.getBlue()) && near (expected.getAlpha(), actual.getAlpha()))
            return ::testing::AssertionSuccess();

        // Returning an AssertionResult lets EXPECT_TRUE report both colours instead of a bare
        // "false".
        return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not about "
                                             << expected.toDisplayString (true);
    }

    juce::Image solid (int width, int height, juce::Colour colour)
    {
        // The false skips clearing the new image, since the next line fills the whole of it.
        juce::Image image (juce::Image::ARGB, width, height, false);
        image.clear (image.getBounds(), colour);
        return image;
    }
}

TEST (HorizontalTileComponent, CapsTakeHalfTheirPixelWidthAndTheCentreStretchesBetween)
{
    const juce::Colour left (250, 0, 0), centre (0, 250, 0), right (0, 0, 250);
    // A cap 52 pixels wide takes 26 in the strip. At a width of 200 the left cap covers 0 to 25,
    // the right one 174 to 199, and the centre 26 to 173. The images are 40 high and the strip 20,
    // so the probes at the top, middle and bottom also show that the pieces fill the height.
    HorizontalTileComponent strip (solid (52, 40, left), solid (4, 40, centre), solid (52, 40, right));
    strip.setSize (200, 20);

    const auto image = paint (strip);

    for (int y : { 0, 10, 19 })
    {
        EXPECT_TRUE (isAbout (left, image.getPixelAt (0, y))) << y;
        EXPECT_TRUE (isAbout (left, image.getPixelAt (25, y))) << y;
        EXPECT_TRUE (isAbout (centre, image.getPixelAt (26, y))) << y;
        EXPECT_TRUE (isAbout (centre, image.getPixelAt (100, y))) << y;
        EXPECT_TRUE (isAbout (centre, image.getPixelAt (173, y))) << y;
        EXPECT_TRUE (isAbout (right, image.getPixelAt (174, y))) << y;
        EXPECT_TRUE (isAbout (right, image.getPixelAt (199, y))) << y;
    }
}

TEST (HorizontalTileComponent, NullPiecesDrawNothing)
{
    const juce::Colour left (250, 0, 0), right (0, 0, 250);

    {
        // A null centre leaves its span transparent, and the caps keep their places at 0 to 25 and
        // 174 to 199.
        HorizontalTileComponent strip (solid (52, 40, left), {}, solid (52, 40, right));
        strip.setSize (200, 20);
        const auto image = paint (strip);

        EXPECT_TRUE (isAbout (left, image.getPixelAt (25, 10)));
        EXPECT_EQ (0, image.getPixelAt (26, 10).getAlpha());
        EXPECT_EQ (0, image.getPixelAt (173, 10).getAlpha());
        EXPECT_TRUE (isAbout (right, image.getPixelAt (174, 10)));
    }

    {
        // No caps: the centre takes the whole width.
        const juce::Colour centre (0, 250, 0);
        // A null cap counts as width 0, so the centre runs from the first pixel to the last.
        HorizontalTileComponent strip ({}, solid (4, 40, centre), {});
        strip.setSize (200, 20);
        const auto image = paint (strip);

        EXPECT_TRUE (isAbout (centre, image.getPixelAt (0, 10)));
        EXPECT_TRUE (isAbout (centre, image.getPixelAt (199, 10)));
    }

    {
        HorizontalTileComponent strip ({}, {}, {});
        strip.setSize (50, 10);
        EXPECT_EQ (untouched, paint (strip).getPixelAt (25, 5));
    }
}

TEST (HorizontalTileComponent, OddCapWidthsAreHalvedDownwards)
{
    const juce::Colour left (250, 0, 0), centre (0, 250, 0);
    // 21 / 2 gives 10, so the left cap covers 0 to 9 and the centre begins at 10. Rounding up
    // would leave pixel 10 in the cap's colour.
    HorizontalTileComponent strip (solid (21, 10, left), solid (4, 10, centre), {});
    strip.setSize (60, 10);

    const auto image = paint (strip);
    EXPECT_TRUE (isAbout (left, image.getPixelAt (9, 5)));
    EXPECT_TRUE (isAbout (centre, image.getPixelAt (10, 5)));
}
