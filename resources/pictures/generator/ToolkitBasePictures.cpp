#include "resources/pictures/generator/InterfacePictureTable.h"

// Pictures of the toolkit's base widgets: the activity indicator and the splitter bar between the panels.

namespace
{
    juce::Colour grey (int level)
    {
        return juce::Colour ((juce::uint8) level, (juce::uint8) level, (juce::uint8) level);
    }

    constexpr int spokeCount = 16;

    /** Sixteen round-capped spokes around the centre, reaching from about 28 to 60 px (at a 130 px
        picture). Spoke 0 points up; the indicator turns clockwise, so spoke 0 leads and spoke 15 trails
        just behind it. opacityOfSpoke gives each spoke's white opacity.
    */
    template <typename OpacityFunction>
    void drawSpokeRing (juce::Graphics& g, int width, int height, OpacityFunction opacityOfSpoke)
    {
        const auto size = (float) juce::jmin (width, height);
        const auto centre = juce::Point<float> ((float) width * 0.5f, (float) height * 0.5f);
        const auto thickness = size * (8.0f / 130.0f);
        const auto inner = size * (28.0f / 130.0f) + thickness * 0.5f;
        const auto outer = size * (60.0f / 130.0f) - thickness * 0.5f;

        for (int i = 0; i < spokeCount; ++i)
        {
            // Screen angle, clockwise from 12 o'clock.
            const auto angle = juce::MathConstants<float>::twoPi * (float) i / (float) spokeCount;
            const auto direction = juce::Point<float> (std::sin (angle), -std::cos (angle));

            juce::Path spoke;
            spoke.startNewSubPath (centre + direction * inner);
            spoke.lineTo (centre + direction * outer);

            g.setColour (juce::Colours::white.withAlpha (opacityOfSpoke (i)));
            g.strokePath (spoke, juce::PathStrokeType (thickness, juce::PathStrokeType::curved,
                                                       juce::PathStrokeType::rounded));
        }
    }
}

void drawActivitySpinner (juce::Graphics& g, int width, int height)
{
    // The trail fades from the leading spoke (1.0) back round the ring to 0.15 on the spoke just ahead of
    // it, so each turn by one spoke moves the bright end forward.
    drawSpokeRing (g, width, height, [] (int spoke)
    {
        const auto stepsBehind = (spokeCount - spoke) % spokeCount;
        return 1.0f - 0.85f * (float) stepsBehind / (float) (spokeCount - 1);
    });
}

void drawActivityFinished (juce::Graphics& g, int width, int height)
{
    drawSpokeRing (g, width, height, [] (int) { return 1.0f; });
}

void drawSplitterBar (juce::Graphics& g, int width, int height)
{
    // 2 px light edge on top, 2 px dark edge at the bottom, and between them a shade from the panels'
    // 77 down to 53, one grey per row so every row is a flat, exact level.
    const int edge = 2;
    const int shadeRows = height - 2 * edge;

    g.setColour (grey (96));
    g.fillRect (0, 0, width, edge);

    for (int row = 0; row < shadeRows; ++row)
    {
        const auto level = shadeRows > 1 ? 77 - (24 * row) / (shadeRows - 1) : 77;
        g.setColour (grey (level));
        g.fillRect (0, edge + row, width, 1);
    }

    g.setColour (grey (34));
    g.fillRect (0, height - edge, width, edge);
}

void drawSplitterGrip (juce::Graphics& g, int width, int height)
{
    // Two short ridges on even rows, so that at half size each one lands on a whole pixel row of the bar
    // (rows 1 and 4 of the 6 px grip) instead of blurring across two.
    const auto w = (float) width;
    const auto h = (float) height;
    const auto ridge = h / 6.0f;                      // 2 px at 12 x 12
    const auto inset = w / 12.0f;                     // 1 px at 12 x 12

    for (auto top : { h / 6.0f, h * (4.0f / 6.0f) })  // rows 2-3 and 8-9
    {
        g.setColour (grey (180));
        g.fillRoundedRectangle (inset, top, w - 2.0f * inset, ridge, ridge * 0.5f);
    }
}
