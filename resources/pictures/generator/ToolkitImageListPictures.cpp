/*
 * Paints each picture with one self-contained function that derives its rectangle from the given
 * pixel size and lays a few fills and outlines over each other. Line widths and most insets are
 * fixed in pixels, so they don't grow with the picture. The functions share just the turquoise
 * constant and can be called in any order.
 */
#include "resources/pictures/generator/InterfacePictureTable.h"

// Pictures of the toolkit's image list: the chip's placeholder and frame, the thumbnail shadow, the
// selection frame, the number badge, the Close button, the framed mode's bottom inset, and the soft strip
// under a header (shared with the main window's top bar).

namespace
{
    constexpr juce::uint32 turquoise = 0xff4ebfd0;
}

void drawImageListPlaceholder (juce::Graphics& g, int width, int height)
{
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
    g.setColour (juce::Colour (0xff6a6a6a));
    g.fillRect (area);

    g.setColour (juce::Colour (0xff8c8c8c));
    // The inset follows the width on both axes. At 100 x 100 the frame sits 10 px in, and the text
    // gets a box 72 px wide with letters 16 px high.
    g.drawRect (area.reduced (width * 0.1f), 2.0f);

    g.setColour (juce::Colour (0xffe6e6e6));
    g.setFont (juce::Font (height * 0.16f, juce::Font::bold));
    g.drawFittedText ("Drop\nhere", area.reduced (width * 0.14f).toNearestInt(), juce::Justification::centred, 2);
}

void drawImageListChipFrame (juce::Graphics& g, int width, int height)
{
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
    g.setColour (juce::Colour (0xffd8d8d8));
    // drawRect keeps its line inside the rectangle, so this one covers 2 to 6 px from the edge and
    // the dark one continues from 6 to 8 with no gap.
    g.drawRect (area.reduced (2.0f), 4.0f);
    g.setColour (juce::Colour (0x66000000));
    g.drawRect (area.reduced (6.0f), 2.0f);
}

void drawImageListShadow (juce::Graphics& g, int width, int height)
{
    // Nested rounded squares of rising opacity give the soft edge; the centre lies under the thumbnail.
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
    const int steps = 16;

    for (int i = 0; i < steps; ++i)
    {
        // A pixel i steps in lies under i + 1 layers: 5% at the rim, about 56% under all sixteen.
        // The radius shrinks with the inset to keep the corners concentric. The final fill raises
        // the centre to about 78%.
        g.setColour (juce::Colours::black.withAlpha (0.05f));
        g.fillRoundedRectangle (area.reduced ((float) i), (float) (steps - i));
    }

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (area.reduced ((float) steps));
}

void drawImageListSelectionFrame (juce::Graphics& g, int width, int height)
{
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
    g.setColour (juce::Colour (turquoise));
    // A rounded outline is centred on its path, so the 6 px line fills exactly the outer 6 px and
    // the white line straddles its inner edge.
    g.drawRoundedRectangle (area.reduced (3.0f), 6.0f, 6.0f);
    g.setColour (juce::Colours::white);
    g.drawRoundedRectangle (area.reduced (6.0f), 4.0f, 1.5f);
}

void drawImageListBadge (juce::Graphics& g, int width, int height)
{
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced (3.0f);
    g.setColour (juce::Colour (0xe0202020));
    g.fillEllipse (area);
    g.setColour (juce::Colours::white);
    // The ring's outer edge falls on the disc's edge: 2 px in, less half of the 4 px line.
    g.drawEllipse (area.reduced (2.0f), 4.0f);
}

void drawImageListCancel (juce::Graphics& g, int width, int height)
{
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced (3.0f);
    g.setColour (juce::Colour (turquoise));
    g.drawRoundedRectangle (area, height * 0.3f, 3.0f);
}

void drawImageListCancelDown (juce::Graphics& g, int width, int height)
{
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced (3.0f);
    g.setColour (juce::Colour (turquoise));
    g.fillRoundedRectangle (area, height * 0.3f);
}

void drawImageListBottomInset (juce::Graphics& g, int width, int height)
{
    g.setColour (juce::Colour (0xff202020));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 8.0f);
    g.setColour (juce::Colour (0xff4a4a4a));
    // The line leaves out 8 px at both ends, the corner radius, or it would show outside the
    // rounded corners.
    g.fillRect (8, height - 2, width - 16, 2);
}

void drawHeaderShadow (juce::Graphics& g, int width, int height)
{
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.55f), 0.0f, 0.0f,
                                             juce::Colours::transparentBlack, 0.0f, (float) height, false));
    g.fillRect (0, 0, width, height);
}
