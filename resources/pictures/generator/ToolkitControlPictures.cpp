#include "resources/pictures/generator/InterfacePictureTable.h"

// Pictures of the toolkit's buttons and sliders: the three-piece capsule of the confirm and close buttons,
// the toolbar button's two backgrounds, the slider knob, the checkbox's two base boxes and the pop-over
// list's entry highlight and separator.

namespace
{
    const juce::Colour turquoise (81, 196, 212);
}

// The caps are the ends of one rounded bar three pieces wide; the middle is its straight run, with its edges
// on the same rows, so no seam shows where the pieces meet.
void drawCapsulePiece (juce::Graphics& g, int width, int height, int piece, bool filled)
{
    const auto w = (float) width;
    const auto h = (float) height;
    const auto line = 3.0f;                                // 1.5 px once drawn at half size
    const auto corner = juce::jmin (w - 1.0f, h * 0.5f);   // the ends round off within their caps

    g.setColour (turquoise);

    // The middle is the straight run: plain rectangles, every column alike, so that stretching it shows
    // no stripes (a path's edge can leave a column a shade short of opaque).
    if (piece == 1)
    {
        if (filled)
        {
            g.fillAll();
        }
        else
        {
            g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, line));
            g.fillRect (juce::Rectangle<float> (0.0f, h - line, w, line));
        }

        return;
    }

    juce::Path capsule;
    capsule.addRoundedRectangle (line * 0.5f, line * 0.5f, 3.0f * w - line, h - line, corner);

    g.addTransform (juce::AffineTransform::translation (-w * (float) piece, 0.0f));

    if (filled)
    {
        capsule.clear();
        capsule.addRoundedRectangle (0.0f, 0.0f, 3.0f * w, h, corner);
        g.fillPath (capsule);
    }
    else
    {
        g.strokePath (capsule, juce::PathStrokeType (line));
    }
}

void drawCapsuleOutlineLeft (juce::Graphics& g, int width, int height)      { drawCapsulePiece (g, width, height, 0, false); }
void drawCapsuleOutlineMiddle (juce::Graphics& g, int width, int height)    { drawCapsulePiece (g, width, height, 1, false); }
void drawCapsuleOutlineRight (juce::Graphics& g, int width, int height)     { drawCapsulePiece (g, width, height, 2, false); }
void drawCapsuleFilledLeft (juce::Graphics& g, int width, int height)       { drawCapsulePiece (g, width, height, 0, true); }
void drawCapsuleFilledMiddle (juce::Graphics& g, int width, int height)     { drawCapsulePiece (g, width, height, 1, true); }
void drawCapsuleFilledRight (juce::Graphics& g, int width, int height)      { drawCapsulePiece (g, width, height, 2, true); }

void drawNothing (juce::Graphics&, int, int)
{
    // The toolbar button's rest and hover picture: the button stays invisible until it is held down.
}

void drawToolbarPressed (juce::Graphics& g, int width, int height)
{
    // A dark rounded plate inside a 4 px transparent margin, shaded from (58, 58, 59) at the top to
    // (38, 38, 39) at the bottom.
    const auto plate = juce::Rectangle<float> ((float) width, (float) height).reduced (4.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (58, 58, 59), 0.0f, plate.getY(),
                                             juce::Colour (38, 38, 39), 0.0f, plate.getBottom(), false));
    g.fillRoundedRectangle (plate, 10.0f);
}

void drawSliderKnob (juce::Graphics& g, int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;
    const auto radius = juce::jmin (w, h) * 0.5f - 3.0f;
    const auto centre = juce::Point<float> (w * 0.5f, h * 0.5f - 1.0f);

    // Soft shadow: rings of falling opacity, a little below the knob.
    for (int i = 4; i >= 1; --i)
    {
        const auto spread = radius + (float) i * 0.75f;
        g.setColour (juce::Colours::black.withAlpha (0.09f));
        g.fillEllipse (centre.x - spread, centre.y + 1.5f - spread, spread * 2.0f, spread * 2.0f);
    }

    const auto knob = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);

    g.setColour (juce::Colour (0xff8e908f));
    g.fillEllipse (knob);

    // A light rim, brighter at the top where the light falls.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe8eaea), 0.0f, knob.getY(),
                                             juce::Colour (0xffb4b6b5), 0.0f, knob.getBottom(), false));
    g.drawEllipse (knob.reduced (1.0f), 2.0f);
}

namespace
{
    /** The checkbox's box: a dark square sunk into the panel, shaded from grey 34 under its top edge to grey
        52 at its bottom, inside a 1 px rim of (66, 65, 65) at partial alpha. The checkbox recolours and
        outlines it when it is made, so it stays neutral grey here.
    */
    void drawCheckboxBox (juce::Graphics& g, int width, int height)
    {
        const auto area = juce::Rectangle<float> ((float) width, (float) height);

        g.setColour (juce::Colour ((juce::uint8) 66, (juce::uint8) 65, (juce::uint8) 65, (juce::uint8) 150));
        g.fillRoundedRectangle (area, 3.0f);

        // Whole-pixel rows, so every inner pixel is one of the greys from 34 to 52 and nothing lighter.
        const auto inner = area.reduced (1.0f).toNearestInt();

        for (int y = inner.getY(); y < inner.getBottom(); ++y)
        {
            const auto t = (float) (y - inner.getY()) / (float) juce::jmax (1, inner.getHeight() - 1);
            g.setColour (juce::Colour::greyLevel ((34.0f + 18.0f * t) / 255.0f).withAlpha (1.0f));
            g.fillRect (inner.getX(), y, inner.getWidth(), 1);
        }
    }
}

void drawCheckboxUncheckedBase (juce::Graphics& g, int width, int height)
{
    drawCheckboxBox (g, width, height);
}

void drawCheckboxCheckedBase (juce::Graphics& g, int width, int height)
{
    drawCheckboxBox (g, width, height);

    // A bold tick: it is shown at 20 px, so the stroke must stay well over a pixel wide after scaling.
    const auto w = (float) width;
    const auto h = (float) height;

    juce::Path tick;
    tick.startNewSubPath (w * 0.24f, h * 0.52f);
    tick.lineTo (w * 0.42f, h * 0.70f);
    tick.lineTo (w * 0.76f, h * 0.30f);

    g.setColour (juce::Colours::white);
    g.strokePath (tick, juce::PathStrokeType (w * 0.13f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawPopoverEntryHighlight (juce::Graphics& g, int, int)
{
    g.fillAll (juce::Colour (129, 129, 129));
}

void drawPopoverSeparator (juce::Graphics& g, int width, int)
{
    // A groove: a dark row over a lighter one.
    g.setColour (juce::Colour (60, 59, 64));
    g.fillRect (0, 0, width, 1);
    g.setColour (juce::Colour (96, 97, 100));
    g.fillRect (0, 1, width, 1);
}

void drawCustomImagePlaceholder (juce::Graphics& g, int width, int height)
{
    // The empty picture row's thumbnail: dark grey inside a dashed frame, inviting a drop. Shown at 50 px,
    // so the words are few and large.
    const auto area = juce::Rectangle<float> ((float) width, (float) height);
    g.setColour (juce::Colour (64, 64, 66));
    g.fillRect (area);

    juce::Path frame;
    frame.addRoundedRectangle (area.reduced (5.0f), 6.0f);
    juce::Path dashed;
    const float dashes[] = { 8.0f, 5.0f };
    juce::PathStrokeType (2.5f).createDashedStroke (dashed, frame, dashes, 2);
    g.setColour (juce::Colour (150, 150, 152));
    g.fillPath (dashed);

    g.setColour (juce::Colour (230, 230, 230));
    g.setFont (juce::Font ("DejaVu Sans", 22.0f, juce::Font::bold));
    g.drawFittedText ("Drop a\npicture\nhere", area.reduced (10.0f).toNearestInt(), juce::Justification::centred, 3, 1.0f);
}

void drawCustomImageClose (juce::Graphics& g, int width, int height)
{
    // A grey disc with a white cross, rimmed in a darker grey so it shows on any picture.
    const auto disc = juce::Rectangle<float> ((float) width, (float) height).reduced (2.0f);
    g.setColour (juce::Colour (40, 40, 40));
    g.fillEllipse (disc);
    g.setColour (juce::Colour (128, 128, 130));
    g.fillEllipse (disc.reduced (2.5f));

    const auto cross = disc.reduced (disc.getWidth() * 0.3f);
    g.setColour (juce::Colours::white);
    g.drawLine ({ cross.getTopLeft(), cross.getBottomRight() }, 4.5f);
    g.drawLine ({ cross.getBottomLeft(), cross.getTopRight() }, 4.5f);
}
