/*
 * Paints small vector pictures into a graphics context at whatever pixel size the caller passes.
 * The helpers in the unnamed namespace hold the shared shapes, and most of the public functions
 * only choose a helper and fix its state, direction or colour, so two states of one control keep
 * the same geometry. Nothing is kept between calls except the colour constants. Within a picture
 * the order of drawing matters, because later shapes cover earlier ones and each fill uses the
 * colour set last. Many lengths are fractions of the picture's size, but some strokes and margins
 * are fixed pixels and do not grow with it.
 */
#include "resources/pictures/generator/InterfacePictureTable.h"

#include <functional>

// The preset browser's tabs, arrows, chevrons and round buttons, and the thumbnail grid's shadow, edit
// icons and layer badge.

namespace
{
    constexpr juce::uint32 teal = 0xff00baca;
    constexpr juce::uint32 deleteBlue = 0xff2f7fe0;

    /** A tab: a flat light tile (its label is dark) with a hairline on its right edge (not on the last
        tab); selected, a dark tile (its label is white) with a teal bar along its bottom.
    */
    void drawTab (juce::Graphics& g, int width, int height, bool selected, bool last)
    {
        g.setColour (selected ? juce::Colour (0xff3a3a3a) : juce::Colour (0xffc9c9c9));
        g.fillRect (0, 0, width, height);

        if (selected)
        {
            // Drawn over the tile, so it has to come after the full fill above.
            g.setColour (juce::Colour (teal));
            g.fillRect (0, height - 6, width, 6);
        }

        if (! last)
        {
            g.setColour (juce::Colour (0xff9a9a9a));
            // The divider stops 10 pixels short of the bottom, which leaves a 4 pixel gap above
            // the 6 pixel bar of a selected tab.
            g.fillRect (width - 2, 10, 2, height - 20);
        }
    }

    /** A chevron stroked in the middle of the picture, pointing left, right, up or down. */
    void drawChevron (juce::Graphics& g, int width, int height, juce::Point<float> direction, juce::Colour colour,
                      float thickness)
    {
        const float cx = width * 0.5f, cy = height * 0.5f;
        // The shorter side sets the size, so the chevron keeps its proportions in an oblong
        // picture.
        const float s = juce::jmin (width, height) * 0.18f;
        // The tip sits half of s ahead of the centre and the arms end half of s behind it, which
        // keeps the shape centred. Pointing right in a 100 x 100 picture, s is 18, the tip is at
        // (59, 50) and the arms end at (41, 75.2) and (41, 24.8).
        const juce::Point<float> tip (cx + direction.x * s * 0.5f, cy + direction.y * s * 0.5f);
        const juce::Point<float> back (-direction.x * s, -direction.y * s);
        // Swapping x and y gives a perpendicular only when one of them is zero, so direction must
        // lie along an axis; a diagonal would distort the chevron.
        const juce::Point<float> side (direction.y * s * 1.4f, direction.x * s * 1.4f);

        juce::Path p;
        p.startNewSubPath (tip + back + side);
        p.lineTo (tip);
        p.lineTo (tip + back - side);
        g.setColour (colour);
        g.strokePath (p, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    /** A round button: a filled disc (lighter while pressed) with a white symbol drawn by symbol. */
    void drawRoundButton (juce::Graphics& g, int width, int height, bool pressed,
                          const std::function<void (juce::Graphics&, juce::Rectangle<float>)>& symbol)
    {
        // The inset comes from the width on all four sides, so the disc is round only in a square
        // picture. At 100 x 100 it is 68 across, and the symbol gets a box of about 30 in its
        // middle.
        const auto disc = juce::Rectangle<float> ((float) width, (float) height).reduced (width * 0.16f);
        g.setColour (pressed ? juce::Colour (teal) : juce::Colour (0xff2c2c2c));
        g.fillEllipse (disc);
        g.setColour (juce::Colour (0xff9a9a9a));
        g.drawEllipse (disc, 2.0f);
        // The symbol functions set no colour of their own and rely on this one.
        g.setColour (juce::Colours::white);
        symbol (g, disc.reduced (disc.getWidth() * 0.28f));
    }

    void plusSymbol (juce::Graphics& g, juce::Rectangle<float> r)
    {
        // Both strokes take their thickness from the width, so they match in weight.
        const float t = r.getWidth() * 0.2f;
        g.fillRect (r.withSizeKeepingCentre (r.getWidth(), t));
        g.fillRect (r.withSizeKeepingCentre (t, r.getHeight()));
    }

    void minusSymbol (juce::Graphics& g, juce::Rectangle<float> r)
    {
        g.fillRect (r.withSizeKeepingCentre (r.getWidth(), r.getWidth() * 0.2f));
    }

    void diceSymbol (juce::Graphics& g, juce::Rectangle<float> r)
    {
        // The arguments after the rectangle are the corner size and then the line thickness.
        g.drawRoundedRectangle (r, r.getWidth() * 0.15f, r.getWidth() * 0.1f);
        const float d = r.getWidth() * 0.18f;

        // One fraction serves both x and y, which places the three pips on the diagonal from top
        // left to bottom right, evenly about the centre.
        for (auto f : { 0.28f, 0.5f, 0.72f })
            g.fillEllipse (juce::Rectangle<float> (d, d).withCentre ({ r.getX() + r.getWidth() * f, r.getY() + r.getHeight() * f }));
    }

    /** A five-pointed star, filled gold or outlined white. */
    void drawStar (juce::Graphics& g, int width, int height, bool on)
    {
        juce::Path star;
        // Centred slightly low because an upright star reaches its full outer radius upwards but
        // only about 0.81 of it downwards. At 100 x 100 it runs from 6 to about 89. The smaller
        // radius is that of the inner corners.
        star.addStar ({ width * 0.5f, height * 0.52f }, 5, width * 0.2f, width * 0.46f, 0.0f);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        // A translucent edge to set the star off from what lies behind it. It must be drawn first:
        // the gold fill then hides its inner half, leaving a rim of 0.05 of the width, while the
        // white outline, half as wide, leaves a dark margin on both sides.
        g.strokePath (star, juce::PathStrokeType (width * 0.1f, juce::PathStrokeType::curved));

        if (on)
        {
            g.setColour (juce::Colour (0xffffc83a));
            g.fillPath (star);
        }
        else
        {
            g.setColour (juce::Colours::white);
            g.strokePath (star, juce::PathStrokeType (width * 0.05f, juce::PathStrokeType::curved));
        }
    }
}

// The state is fixed in each function, since the signature carries only the context and the size.
void drawPresetTab (juce::Graphics& g, int width, int height)                   { drawTab (g, width, height, false, false); }
void drawPresetTabSelected (juce::Graphics& g, int width, int height)           { drawTab (g, width, height, true, false); }
void drawPresetTabLast (juce::Graphics& g, int width, int height)               { drawTab (g, width, height, false, true); }
void drawPresetTabLastSelected (juce::Graphics& g, int width, int height)       { drawTab (g, width, height, true, true); }

// Hover changes the colour alone, so the arrow does not shift when the pictures are swapped.
void drawPresetArrowLeft (juce::Graphics& g, int width, int height)       { drawChevron (g, width, height, { -1.0f, 0.0f }, juce::Colour (0xff5a5a5a), 5.0f); }
void drawPresetArrowLeftHover (juce::Graphics& g, int width, int height)  { drawChevron (g, width, height, { -1.0f, 0.0f }, juce::Colour (teal), 5.0f); }
void drawPresetArrowRight (juce::Graphics& g, int width, int height)      { drawChevron (g, width, height, { 1.0f, 0.0f }, juce::Colour (0xff5a5a5a), 5.0f); }
void drawPresetArrowRightHover (juce::Graphics& g, int width, int height) { drawChevron (g, width, height, { 1.0f, 0.0f }, juce::Colour (teal), 5.0f); }

void drawPresetChevronDown (juce::Graphics& g, int width, int height)     { drawChevron (g, width, height, { 0.0f, 1.0f }, juce::Colour (0xff4a4a4a), 5.0f); }
void drawPresetChevronUp (juce::Graphics& g, int width, int height)       { drawChevron (g, width, height, { 0.0f, -1.0f }, juce::Colour (0xff4a4a4a), 5.0f); }

// The plain and pressed pictures differ only in the disc's fill; symbol and rim stay put.
void drawPresetAdd (juce::Graphics& g, int width, int height)               { drawRoundButton (g, width, height, false, plusSymbol); }
void drawPresetAddPressed (juce::Graphics& g, int width, int height)        { drawRoundButton (g, width, height, true, plusSymbol); }
void drawPresetRemove (juce::Graphics& g, int width, int height)            { drawRoundButton (g, width, height, false, minusSymbol); }
void drawPresetRemovePressed (juce::Graphics& g, int width, int height)     { drawRoundButton (g, width, height, true, minusSymbol); }
void drawPresetRandomize (juce::Graphics& g, int width, int height)         { drawRoundButton (g, width, height, false, diceSymbol); }
void drawPresetRandomizePressed (juce::Graphics& g, int width, int height)  { drawRoundButton (g, width, height, true, diceSymbol); }

void drawPresetThumbnailShadow (juce::Graphics& g, int width, int height)
{
    // Soft towards the right and bottom edges, where the 6 extra pixels stick out from under the thumbnail.
    for (int i = 0; i < 6; ++i)
    {
        // The passes add up where they overlap: six layers of 9% black give 1 - 0.91^6, about 43%.
        g.setColour (juce::Colours::black.withAlpha (0.09f));
        g.fillRoundedRectangle (juce::Rectangle<float> ((float) i, (float) i, (float) (width - i), (float) (height - i)), 4.0f);
    }
}

void drawPresetDeleteIcon (juce::Graphics& g, int width, int height)
{
    // The 2 pixel inset makes room for the 3 pixel ring, which is centred on the disc's edge and
    // so reaches 1.5 pixels outside it.
    const auto disc = juce::Rectangle<float> ((float) width, (float) height).reduced (2.0f);
    g.setColour (juce::Colour (deleteBlue));
    g.fillEllipse (disc);
    g.setColour (juce::Colours::white);
    g.drawEllipse (disc, 3.0f);
    // Leaves the middle 40% of the disc for the cross: a 44 pixel picture has a disc of 40 and a
    // cross box of 16.
    const auto r = disc.reduced (disc.getWidth() * 0.3f);
    juce::Path cross;
    cross.startNewSubPath (r.getTopLeft());
    cross.lineTo (r.getBottomRight());
    // Starting a new sub-path lifts the pen, so the two diagonals are not joined along the side.
    cross.startNewSubPath (r.getTopRight());
    cross.lineTo (r.getBottomLeft());
    g.strokePath (cross, juce::PathStrokeType (width * 0.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawPresetFavouriteOn (juce::Graphics& g, int width, int height)   { drawStar (g, width, height, true); }
void drawPresetFavouriteOff (juce::Graphics& g, int width, int height)  { drawStar (g, width, height, false); }

void drawPresetLayerBadge (juce::Graphics& g, int width, int height)
{
    // Two stacked sheets: a preset of layers.
    const float w = (float) width, h = (float) height;
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, w * 0.2f);

    for (int i = 0; i < 2; ++i)
    {
        juce::Path sheet;
        // The sheets are centred at 0.32 and 0.54 of the height and reach 0.14 either way. In a
        // badge 100 high they span 18 to 46 and 40 to 68, so they overlap by 6.
        const float y = h * (0.32f + 0.22f * i);
        sheet.startNewSubPath (w * 0.5f, y - h * 0.14f);
        sheet.lineTo (w * 0.85f, y);
        sheet.lineTo (w * 0.5f, y + h * 0.14f);
        sheet.lineTo (w * 0.15f, y);
        sheet.closeSubPath();
        // The upper, teal sheet is filled first, so the white one covers it where they overlap and
        // appears in front.
        g.setColour (i == 0 ? juce::Colour (teal) : juce::Colours::white);
        g.fillPath (sheet);
    }
}
