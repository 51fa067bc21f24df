/*
 * Paints every picture from geometry and colour constants, through free functions that take a
 * Graphics and a size in pixels. The five bar functions differ just in the three colours they hand
 * to drawShadedBar. drawApplicationIcon sets up a transform first, then calls drawIconTile and
 * drawCard, which work in fixed units; drawCard calls drawFirTree between two hills. Nothing is
 * kept between calls, and later shapes cover earlier ones, so the order of the drawing calls is
 * part of each picture.
 */
#include "resources/pictures/generator/InterfacePictureTable.h"

// Pictures of the toolkit's dialogs: the bars of the alert buttons (blue, its lighter pressed state, dark
// grey), the preferences' rebuild bar and its pressed state, and the application's icon.

namespace
{
    /** A rounded bar filling the picture, shaded from top to bottom, with a thin lighter rim and a soft
        light across its upper half.
    */
    void drawShadedBar (juce::Graphics& g, int width, int height, juce::Colour top, juce::Colour bottom, juce::Colour rim)
    {
        // The rim's 2 px line is centred on the area's edge, so with this 2 px inset it still ends
        // 1 px inside the picture. A bar 44 px high gives an area 40 px high, a corner of 10, and
        // a light 18 px high with corners of 8.
        const auto area = juce::Rectangle<float> ((float) width, (float) height).reduced (2.0f);
        const auto corner = area.getHeight() * 0.25f;

        g.setGradientFill (juce::ColourGradient (top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false));
        g.fillRoundedRectangle (area, corner);

        const auto upper = area.reduced (3.0f).withHeight (area.getHeight() * 0.45f);
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.22f), 0.0f, upper.getY(),
                                                 juce::Colours::white.withAlpha (0.0f), 0.0f, upper.getBottom(), false));
        g.fillRoundedRectangle (upper, corner * 0.8f);

        g.setColour (rim);
        g.drawRoundedRectangle (area, corner, 2.0f);
    }

    //==============================================================================
    // The icon, drawn on a 1024 unit square and scaled to the picture: a greeting card tilted on a
    // turquoise tile, its photo window showing a snowy hill with a fir tree under a night sky, and a red
    // line of greeting below. Shapes are large so the card still reads at 120 px.

    void drawIconTile (juce::Graphics& g)
    {
        const auto tile = juce::Rectangle<float> (48.0f, 48.0f, 928.0f, 928.0f);

        g.setGradientFill (juce::ColourGradient (juce::Colour (86, 200, 214), tile.getX(), tile.getY(),
                                                 juce::Colour (20, 84, 108), tile.getRight(), tile.getBottom(), false));
        g.fillRoundedRectangle (tile, 200.0f);

        // Pulled in by 6 units, the 8 unit line runs from 2 to 10 units inside the tile's edge;
        // its radius is 6 less than the tile's 200, which keeps the two curves concentric.
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.drawRoundedRectangle (tile.reduced (6.0f), 194.0f, 8.0f);

        // Falling snow, the same flakes on every run.
        juce::Random random (20);

        for (int i = 0; i < 46; ++i)
        {
            // The random draws come in a fixed order: x, y, radius, opacity. Adding, dropping or
            // swapping one shifts the sequence and changes the flakes that follow.
            const auto x = 110.0f + random.nextFloat() * 804.0f;
            const auto y = 110.0f + random.nextFloat() * 804.0f;
            const auto r = 6.0f + random.nextFloat() * 10.0f;
            g.setColour (juce::Colours::white.withAlpha (0.35f + random.nextFloat() * 0.4f));
            g.fillEllipse (x - r, y - r, 2.0f * r, 2.0f * r);
        }
    }

    void drawFirTree (juce::Graphics& g, float centreX, float baseY, float height)
    {
        const auto tierHeight = height * 0.42f;
        const juce::Colour green (28, 118, 78);

        g.setColour (juce::Colour (92, 58, 36));
        g.fillRect (centreX - height * 0.05f, baseY - height * 0.1f, height * 0.1f, height * 0.12f);

        for (int tier = 0; tier < 3; ++tier)
        {
            // For a height of 300 the tiers start 24, 102 and 180 above the base, with half widths
            // of 102, 78 and 54. Each is 126 high, so it overlaps the next by 48, and the upper,
            // brighter tier is painted over the lower one.
            const auto bottom = baseY - height * 0.08f - (float) tier * height * 0.26f;
            const auto halfWidth = height * (0.34f - 0.08f * (float) tier);

            juce::Path triangle;
            triangle.addTriangle (centreX - halfWidth, bottom, centreX + halfWidth, bottom, centreX, bottom - tierHeight);
            g.setColour (green.brighter (0.12f * (float) tier));
            g.fillPath (triangle);
        }

        juce::Path star;
        // The centre repeats the top tier's tip from the loop (tier 2), 306 above the base for a
        // height of 300. With its outer radius of 36 the star makes the tree 342 high.
        star.addStar ({ centreX, baseY - height * 0.08f - 2.0f * height * 0.26f - tierHeight }, 5,
                      height * 0.05f, height * 0.12f);
        g.setColour (juce::Colour (250, 206, 70));
        g.fillPath (star);
    }

    void drawCard (juce::Graphics& g)
    {
        const auto card = juce::Rectangle<float> (232.0f, 170.0f, 560.0f, 690.0f);

        // A soft shadow: the card's shape, offset and widened in faint steps.
        for (int step = 0; step < 8; ++step)
        {
            // The steps overlap, so their 5% adds up to about 34% under the middle, while the rim
            // of the widest step, 28 units out, stays at 5%.
            g.setColour (juce::Colours::black.withAlpha (0.05f));
            g.fillRoundedRectangle (card.translated (18.0f, 26.0f).expanded ((float) step * 4.0f), 24.0f + (float) step * 4.0f);
        }

        g.setColour (juce::Colour (250, 248, 242));
        g.fillRoundedRectangle (card, 24.0f);

        const auto photo = juce::Rectangle<float> (card.getX() + 44.0f, card.getY() + 44.0f, card.getWidth() - 88.0f, 430.0f);

        {
            // The hills and the sky are cut to the photo's window; the saved state ends with this
            // block, so the greeting below the window can be drawn again.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (photo.toNearestInt());

            g.setGradientFill (juce::ColourGradient (juce::Colour (28, 52, 104), 0.0f, photo.getY(),
                                                     juce::Colour (96, 146, 200), 0.0f, photo.getBottom(), false));
            g.fillRect (photo);

            juce::Path far;
            far.startNewSubPath (photo.getX(), photo.getBottom() - 150.0f);
            far.quadraticTo (photo.getCentreX() + 60.0f, photo.getBottom() - 250.0f, photo.getRight(), photo.getBottom() - 130.0f);
            far.lineTo (photo.getBottomRight());
            far.lineTo (photo.getBottomLeft());
            far.closeSubPath();
            g.setColour (juce::Colour (206, 222, 238));
            g.fillPath (far);

            // Drawn between the hills on purpose: at the tree's x the near hill is about 88 units
            // high and hides the trunk's foot, which ends 64 units above the photo's bottom.
            drawFirTree (g, photo.getX() + 150.0f, photo.getBottom() - 70.0f, 300.0f);

            juce::Path near;
            near.startNewSubPath (photo.getX(), photo.getBottom() - 60.0f);
            near.quadraticTo (photo.getCentreX(), photo.getBottom() - 130.0f, photo.getRight(), photo.getBottom() - 40.0f);
            near.lineTo (photo.getBottomRight());
            near.lineTo (photo.getBottomLeft());
            near.closeSubPath();
            g.setColour (juce::Colours::white);
            g.fillPath (near);

            g.setColour (juce::Colour (255, 250, 220));
            g.fillEllipse (photo.getRight() - 130.0f, photo.getY() + 50.0f, 70.0f, 70.0f);
        }

        // The greeting: a flowing red stroke and a shorter grey line under it.
        const auto textTop = photo.getBottom() + 62.0f;
        juce::Path greeting;
        greeting.startNewSubPath (photo.getX() + 20.0f, textTop + 20.0f);

        for (int wave = 0; wave < 4; ++wave)
        {
            const auto x = photo.getX() + 20.0f + (float) wave * 95.0f;
            // Each curve ends 95 units on, where the next wave's x begins, so the four join into
            // one stroke 380 units long.
            greeting.cubicTo (x + 30.0f, textTop - 24.0f, x + 60.0f, textTop + 56.0f, x + 95.0f, textTop + 14.0f);
        }

        g.setColour (juce::Colour (204, 42, 52));
        g.strokePath (greeting, juce::PathStrokeType (22.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        g.setColour (juce::Colour (176, 176, 176));
        g.fillRoundedRectangle (photo.getX() + 70.0f, textTop + 74.0f, photo.getWidth() - 140.0f, 16.0f, 8.0f);
    }
}

void drawAlertButtonBlue (juce::Graphics& g, int width, int height)
{
    drawShadedBar (g, width, height, juce::Colour (64, 140, 232), juce::Colour (28, 96, 196), juce::Colour (110, 170, 240));
}

void drawAlertButtonBluePressed (juce::Graphics& g, int width, int height)
{
    drawShadedBar (g, width, height, juce::Colour (112, 176, 248), juce::Colour (70, 136, 226), juce::Colour (160, 204, 250));
}

void drawAlertButtonDarkGrey (juce::Graphics& g, int width, int height)
{
    drawShadedBar (g, width, height, juce::Colour (98, 98, 98), juce::Colour (62, 62, 62), juce::Colour (128, 128, 128));
}

void drawPreferencesRebuildBar (juce::Graphics& g, int width, int height)
{
    drawShadedBar (g, width, height, juce::Colour (74, 74, 74), juce::Colour (40, 40, 40), juce::Colour (104, 104, 104));
}

void drawPreferencesRebuildBarDown (juce::Graphics& g, int width, int height)
{
    // The shade runs from dark to lighter, the reverse of the other bars, which makes the bar look
    // pushed in.
    drawShadedBar (g, width, height, juce::Colour (36, 36, 36), juce::Colour (52, 52, 52), juce::Colour (79, 195, 212));
}

void drawApplicationIcon (juce::Graphics& g, int width, int height)
{
    // A transform added later acts on the coordinates first, so the card is turned about the
    // centre of the 1024 unit square and then scaled. The tile is drawn before the turn is added
    // and stays upright; the card leans about 7 degrees anticlockwise.
    g.addTransform (juce::AffineTransform::scale ((float) width / 1024.0f, (float) height / 1024.0f));
    drawIconTile (g);

    g.addTransform (juce::AffineTransform::rotation (-0.12f, 512.0f, 512.0f));
    drawCard (g);
}
