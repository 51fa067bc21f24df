#include "resources/pictures/generator/InterfacePictureTable.h"

// Pictures of the layer pages' icon tabs and caption bubble, the segmented controls (segment pieces, arrows
// and the scrolling row's frame) and the tool row's separator.

namespace
{
    const juce::Colour tabGrey (96, 99, 102);
    const juce::Colour tabTurquoise (79, 195, 212);
    const juce::Colour arrowGrey (96, 99, 102);
    const juce::Colour segmentTurquoise (81, 196, 212);

    constexpr float line = 3.0f;     // 1.5 px once drawn at half size

    /** A house in a square picture: a pitched roof over a body with a door, on a 48-unit grid scaled to the
        picture. The outline is stroked along the same path the filled house fills, so both states line up.
    */
    juce::Path housePath (int width, int height, bool withDoor)
    {
        juce::Path house;
        house.startNewSubPath (24.0f, 8.0f);        // roof ridge
        house.lineTo (41.0f, 23.0f);
        house.lineTo (36.0f, 23.0f);
        house.lineTo (36.0f, 40.0f);
        house.lineTo (12.0f, 40.0f);
        house.lineTo (12.0f, 23.0f);
        house.lineTo (7.0f, 23.0f);
        house.closeSubPath();

        if (withDoor)
        {
            house.addRectangle (21.0f, 29.0f, 6.0f, 11.0f);
            house.setUsingNonZeroWinding (false);    // the door is a hole in the filled body
        }

        house.applyTransform (juce::AffineTransform::scale ((float) width / 48.0f, (float) height / 48.0f));
        return house;
    }

    /** A triangle pointing left or right, centred in the picture, with softly rounded corners. */
    void drawArrow (juce::Graphics& g, int width, int height, bool pointsLeft, juce::Colour colour)
    {
        const auto w = (float) width;
        const auto h = (float) height;
        juce::Path arrow;
        arrow.addTriangle (w * 0.36f, h * 0.5f, w * 0.62f, h * 0.27f, w * 0.62f, h * 0.73f);

        if (! pointsLeft)
            arrow.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, w * 0.5f, 0.0f));

        g.setColour (colour);
        g.fillPath (arrow);
        g.strokePath (arrow, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void drawTabHouseOutline (juce::Graphics& g, int width, int height)
{
    const auto house = housePath (width, height, false);
    g.setColour (tabGrey);
    g.strokePath (house, juce::PathStrokeType (line, juce::PathStrokeType::mitered, juce::PathStrokeType::square));

    // The door: an open frame standing on the floor line.
    juce::Path door;
    door.startNewSubPath (21.0f, 40.0f);
    door.lineTo (21.0f, 29.0f);
    door.lineTo (27.0f, 29.0f);
    door.lineTo (27.0f, 40.0f);
    door.applyTransform (juce::AffineTransform::scale ((float) width / 48.0f, (float) height / 48.0f));
    g.strokePath (door, juce::PathStrokeType (line * 0.8f));
}

void drawTabHouseFilled (juce::Graphics& g, int width, int height)
{
    const auto house = housePath (width, height, true);
    g.setColour (tabTurquoise);
    g.fillPath (house);

    // The outline of the grey house, so the selected picture covers exactly what the normal one shows.
    g.strokePath (housePath (width, height, false),
                  juce::PathStrokeType (line, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
}

void drawTabCaptionBubble (juce::Graphics& g, int width, int height)
{
    // The box leaves room for its shadow on every side. The shadow is drawn first and then cleared where the
    // box lies, so the see-through box shows what is behind it rather than its own shadow.
    const auto box = juce::Rectangle<float> ((float) width, (float) height).reduced (16.0f);
    const auto corner = 18.0f;
    juce::Path shape;
    shape.addRoundedRectangle (box, corner);

    juce::Image shadow (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics sg (shadow);
        juce::DropShadow (juce::Colours::black.withAlpha (0.55f), 14, { 0, 2 }).drawForPath (sg, shape);
    }

    juce::Image coverage (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics cg (coverage);
        cg.setColour (juce::Colours::white);
        cg.fillPath (shape);
    }

    juce::Image result (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        const juce::Image::BitmapData shadowPixels (shadow, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData coveragePixels (coverage, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const auto inside = coveragePixels.getPixelColour (x, y).getFloatAlpha();
                const auto shade = shadowPixels.getPixelColour (x, y).getFloatAlpha() * (1.0f - inside);
                const auto boxAlpha = inside * (102.0f / 255.0f);
                const auto alpha = boxAlpha + shade * (1.0f - boxAlpha);
                const auto grey = alpha > 0.0f ? boxAlpha / alpha : 0.0f;   // white over black, by weight

                out.setPixelColour (x, y, juce::Colour::fromFloatRGBA (grey, grey, grey, alpha));
            }
        }
    }

    g.drawImageAt (result, 0, 0);
}

void drawSegmentArrowLeft (juce::Graphics& g, int width, int height)       { drawArrow (g, width, height, true, segmentTurquoise); }
void drawSegmentArrowRight (juce::Graphics& g, int width, int height)      { drawArrow (g, width, height, false, segmentTurquoise); }
void drawSegmentArrowLeftGrey (juce::Graphics& g, int width, int height)   { drawArrow (g, width, height, true, arrowGrey); }
void drawSegmentArrowRightGrey (juce::Graphics& g, int width, int height)  { drawArrow (g, width, height, false, arrowGrey); }

void drawSegmentFrameTop (juce::Graphics& g, int, int)      { g.fillAll (juce::Colour::greyLevel (22.0f / 255.0f)); }
void drawSegmentFrameBottom (juce::Graphics& g, int, int)   { g.fillAll (juce::Colour::greyLevel (25.0f / 255.0f)); }
void drawSegmentFrameBack (juce::Graphics& g, int, int)     { g.fillAll (juce::Colour::greyLevel (55.0f / 255.0f)); }

void drawToolSeparator (juce::Graphics& g, int width, int height)
{
    // The bottom row stays clear, so the stretched line ends a hair above the buttons' baseline.
    g.setColour (juce::Colour (100, 102, 96));
    g.fillRect (0, 0, width, height - 1);
}

void drawSegmentPiece (juce::Graphics& g, int width, int height, int kind, bool filled, int piece)
{
    // The rounded ends are the capsule's caps; every other piece is the capsule's straight run, and the right
    // piece of a left or centre segment adds the divider to the next segment along its right edge (a full
    // line after the left segment, a thin one after a centre segment).
    const bool roundedLeft = kind == 0 && piece == 0;
    const bool roundedRight = kind == 2 && piece == 2;

    if (roundedLeft || roundedRight)
    {
        drawCapsulePiece (g, width, height, roundedLeft ? 0 : 2, filled);
        return;
    }

    drawCapsulePiece (g, width, height, 1, filled);

    if (piece == 2 && ! filled)
    {
        const auto divider = kind == 0 ? line : 2.0f;
        g.setColour (segmentTurquoise);
        g.fillRect (juce::Rectangle<float> ((float) width - divider, 0.0f, divider, (float) height));
    }
}
