// text_style_sheet <out.png>: a contact sheet of the 48 built-in text styles. Each tile is made as the
// style browser makes its previews (the sample words, or the style's name, in the style, scaled to fit a
// dark rounded card and drawn without resampling), with the style's number and name under it, and a
// header naming the family each font kind resolved to on this machine.

#include "textart/engine/QuilTextArtRender.h"
#include "textart/fonts/QuilTextArtFonts.h"
#include "textart/styles/QuilTextArtBuiltInStyles.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <iostream>

namespace
{
    constexpr int columns = 6, rows = 8;
    constexpr int tileWidth = 400, tileHeight = 200;
    constexpr int margin = 16, labelHeight = 22, headerHeight = 44;

    // The browser's preview of a style at tw x th.
    juce::Image renderStyleTile (int index, int tw, int th)
    {
        juce::Image tile (juce::Image::ARGB, tw, th, true, juce::SoftwareImageType());
        juce::Graphics g (tile);
        g.setColour (juce::Colour (0xff3d3d3d));
        g.fillRoundedRectangle (tile.getBounds().toFloat(), 6.0f);

        QuilTextArt::Spec spec;
        const auto sample = QuilTextArt::getBuiltInStyleSampleText (index);
        spec.text = sample.isNotEmpty() ? sample : QuilTextArt::getBuiltInStyleName (index);
        QuilTextArt::applyBuiltInStyle (spec, index);

        const auto layout = QuilTextArt::buildLayout (spec);
        const double lw = layout.outerBounds.getWidth(), lh = layout.outerBounds.getHeight();

        if (lw <= 0.0 || lh <= 0.0)
            return tile;

        const double s = std::min ((tw - 16) / lw, (th - 14) / lh);
        const int gw = std::max (1, (int) std::nearbyint (lw * s));     // ties to even
        const int gh = std::max (1, (int) std::nearbyint (lh * s));
        const auto art = QuilTextArt::createImageFromPixels (QuilTextArt::renderLayout (spec, layout, gw, gh));
        g.drawImageAt (art, (tw - gw) / 2, (th - gh) / 2);
        return tile;
    }

    juce::String describeKinds()
    {
        juce::StringArray kinds;

        for (int kind = 1; kind <= 7; ++kind)
        {
            const auto family = QuilTextArt::getFallbackFamily (kind);
            kinds.add ("kind " + juce::String (kind) + ": " + (family.isNotEmpty() ? family : juce::String ("(none)")));
        }

        return kinds.joinIntoString ("   ");
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: text_style_sheet <out.png>" << std::endl;
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceSystem;

    const int width = margin + columns * (tileWidth + margin);
    const int height = headerHeight + rows * (tileHeight + labelHeight + margin) + margin;
    juce::Image page (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (page);
    g.fillAll (juce::Colour (0xff222222));

    const juce::Font labelFont ("DejaVu Sans", 13.0f, juce::Font::plain);
    g.setFont (labelFont);
    g.setColour (juce::Colours::white);
    g.drawText ("Built-in text styles.   " + describeKinds(), margin, 0, width - 2 * margin, headerHeight,
                juce::Justification::centredLeft);

    for (int i = 0; i < QuilTextArt::getNumBuiltInStyles(); ++i)
    {
        const int x = margin + (i % columns) * (tileWidth + margin);
        const int y = headerHeight + (i / columns) * (tileHeight + labelHeight + margin);
        g.drawImageAt (renderStyleTile (i, tileWidth, tileHeight), x, y);

        g.setColour (juce::Colours::white);
        g.drawText (juce::String (i) + "  " + QuilTextArt::getBuiltInStyleName (i), x, y + tileHeight + 2, tileWidth,
                    labelHeight - 4, juce::Justification::centredLeft);
    }

    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    out.deleteFile();
    juce::FileOutputStream stream (out);

    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (page, stream))
    {
        std::cerr << "text_style_sheet: cannot write " << out.getFullPathName() << std::endl;
        return 1;
    }

    std::cout << out.getFullPathName() << std::endl;
    return 0;
}
