/*
 * Shows the built-in text styles as clickable picture tiles and reports the chosen one by index.
 * Every resize runs relayout, which redraws the previews only when the number of styles or the
 * tile height has changed and otherwise just places the existing tiles again. The expanded field
 * is a plain flag, so whoever changes it must call relayout afterwards for the new arrangement to
 * appear. Clicks come back through buttonClicked, which takes a tile's position in the array as
 * its style index, so the tiles must stay in style order.
 */
#include "card/library/HolidayTextBrowser.h"

#include "textart/engine/QuilTextArtLayout.h"
#include "textart/engine/QuilTextArtRender.h"
#include "textart/styles/QuilTextArtBuiltInStyles.h"
#include "toolkit/controls/SxScroller.h"

#include <cmath>

namespace HolidayLibraryUI
{
namespace
{
    constexpr int gap = 10;
    constexpr int expandedTileHeight = 110;
    // A full tile plus its gap, 2 * 110 + 10, so it must change together with the two values
    // above.
    constexpr int expandedColumnPitch = 230;
}

TextBrowser::TextBrowser (Listener* listenerToUse)
    : listener (listenerToUse),
      scroller (std::make_unique<SxScroller> ("textStyleScroller"))
{
    setName ("textShelf");
    addAndMakeVisible (*scroller);
    scroller->setViewedComponent (&content, false);
    scroller->setScrollBarThickness (10);

    // Drags that start on a tile scroll the strip.
    content.addMouseListener (scroller.get(), true);
}

TextBrowser::~TextBrowser()
{
    // content is declared after scroller and is destroyed before it, so the two are separated here
    // while both still exist.
    content.removeMouseListener (scroller.get());
    tiles.clear();
    scroller->setViewedComponent (nullptr, false);
}

void TextBrowser::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff222222));
}

void TextBrowser::resized()
{
    relayout();
}

void TextBrowser::buttonClicked (juce::Button* button)
{
    if (scroller->isDragScrolling())
        return;

    // The cast pointer is only compared with the array entries; a button that is not a tile gives
    // -1 and is ignored.
    const int index = tiles.indexOf (static_cast<juce::ImageButton*> (button));

    if (index >= 0 && listener != nullptr)
        listener->textStyleChosen (index);
}

void TextBrowser::relayout()
{
    const int width = getWidth(), height = getHeight();
    const int count = QuilTextArt::getNumBuiltInStyles();

    // A browser squeezed this small keeps what it showed.
    if (width < 80 || height < 40)
        return;

    scroller->setBounds (getLocalBounds());
    scroller->horizontal = ! expanded;
    scroller->customWheelScroll = ! expanded;
    scroller->setScrollBarsShown (expanded, ! expanded);

    // A collapsed browser 100 px high gets tiles of 76 x 152; the clamp keeps the height between
    // 44 and 110.
    const int th = expanded ? expandedTileHeight : juce::jmin (expandedTileHeight, juce::jmax (44, height - 24));
    const int tw = 2 * th;

    if (tiles.size() != count || th != tileHeight)
    {
        tileHeight = th;
        tiles.clear();

        for (int i = 0; i < count; ++i)
        {
            const auto preview = renderStylePreview (i, tw, th);
            ++previewsRendered;

            auto* tile = tiles.add (new juce::ImageButton ("textStyle" + juce::String (i)));
            tile->setImages (false, true, true, preview, 1.0f, {}, preview, 1.0f, {}, preview, 0.7f, {});
            tile->setTooltip ("Add text in the " + QuilTextArt::getBuiltInStyleName (i) + " style");
            tile->addListener (this);
            content.addAndMakeVisible (tile);
        }
    }

    int columns, x0, y0;

    if (expanded)
    {
        // At width 800, 790 / 230 gives 3 columns, and half of the 100 px left over moves the
        // first tile to x = 60.
        columns = juce::jmax (1, (width - gap) / expandedColumnPitch);
        x0 = gap + juce::jmax (0, width - gap - columns * (tw + gap)) / 2;
        y0 = gap;
    }
    else
    {
        columns = count;
        x0 = gap;
        y0 = juce::jmax (4, (height - th - gap) / 2);
    }

    // Rounds up so that a part-filled last row counts: 10 tiles in 3 columns need 4 rows.
    const int rows = (count + columns - 1) / columns;

    for (int i = 0; i < tiles.size(); ++i)
        tiles[i]->setBounds (x0 + (i % columns) * (tw + gap), y0 + (i / columns) * (th + gap), tw, th);

    if (expanded)
    {
        // The 12 px left free hold the 10 px vertical scroll bar.
        content.setSize (width - 12, rows * (th + gap) + gap);
        scroller->setViewPosition (0, 0);
    }
    else
    {
        content.setSize (columns * (tw + gap) + gap, height - gap);
    }
}

juce::Image TextBrowser::renderStylePreview (int styleIndex, int width, int height)
{
    width = juce::jmax (1, width);
    height = juce::jmax (1, height);

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xff3d3d3d));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 6.0f);

    QuilTextArt::Spec spec;
    const auto sample = QuilTextArt::getBuiltInStyleSampleText (styleIndex);
    spec.text = sample.isNotEmpty() ? sample : QuilTextArt::getBuiltInStyleName (styleIndex);
    QuilTextArt::applyBuiltInStyle (spec, styleIndex);

    const auto layout = QuilTextArt::buildLayout (spec);
    const double lw = layout.outerBounds.getWidth(), lh = layout.outerBounds.getHeight();

    // An empty layout still gets its card.
    if (! (lw > 0.0 && lh > 0.0))
        return image;

    // The smaller ratio fits both ways: a 400 x 100 layout on a 220 x 110 card scales by 0.51 to
    // 204 x 51 and lands at (8, 29).
    const double s = juce::jmin ((width - 16) / lw, (height - 14) / lh);
    const int gw = juce::jmax (1, (int) std::nearbyint (lw * s));
    const int gh = juce::jmax (1, (int) std::nearbyint (lh * s));

    const auto text = QuilTextArt::createImageFromPixels (QuilTextArt::renderLayout (spec, layout, gw, gh));
    g.drawImageAt (text, (width - gw) / 2, (height - gh) / 2);
    return image;
}
} // namespace HolidayLibraryUI
