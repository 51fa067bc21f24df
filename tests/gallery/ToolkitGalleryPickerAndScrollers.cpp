// The gallery's sections of the colour picker, the call-out bubble and the scrollers.

#include "tests/gallery/ToolkitGalleryComponent.h"

#include "tests/gallery/GalleryHelpers.h"

#include "toolkit/base/SxColorComponent.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxColorPicker.h"
#include "toolkit/controls/SxColorSelector.h"
#include "toolkit/controls/SxLabelColorPicker.h"
#include "toolkit/controls/SxScroller.h"
#include "toolkit/lookandfeel/SxSliderLookAndFeel.h"

namespace
{
    using gallery::place;
    using gallery::makeNote;

    const juce::Colour turquoise (81, 196, 212);

    /** What the scrollers show: numbered tiles in a row or a column, every fifth one turquoise. */
    class TileStrip : public juce::Component
    {
    public:
        TileStrip (bool alongX, int tileCount, int tileLength, int thickness)
            : horizontal (alongX), count (tileCount), length (tileLength)
        {
            // Each tile brings its gap along, the last one too: 16 tiles of 60 px make 16 * 64 =
            // 1024 px, and 12 rows of 32 px make 12 * 36 = 432 px. The strip sizes itself here so
            // that a scroller knows its full extent as soon as it is given the strip.
            const auto extent = count * (length + gap);
            setSize (horizontal ? extent : thickness, horizontal ? thickness : extent);
        }

        void paint (juce::Graphics& g) override
        {
            g.setFont (juce::Font (13.0f));

            for (int i = 0; i < count; ++i)
            {
                const auto offset = i * (length + gap);
                const auto tile = horizontal ? juce::Rectangle<int> (offset, 0, length, getHeight())
                                             : juce::Rectangle<int> (0, offset, getWidth(), length);

                // The index counts from 0 and the labels from 1, so turquoise falls on the tiles
                // labelled 5, 10 and 15. The others alternate between two greys, which makes
                // movement easy to see.
                g.setColour (i % 5 == 4 ? turquoise.darker (0.3f) : juce::Colour::greyLevel (i % 2 == 0 ? 0.30f : 0.36f));
                g.fillRect (tile);
                g.setColour (juce::Colour (250, 250, 250));
                g.drawText (horizontal ? juce::String (i + 1) : "Row " + juce::String (i + 1), tile,
                            juce::Justification::centred, false);
            }
        }

    private:
        static constexpr int gap = 4;
        const bool horizontal;
        const int count;
        const int length;
    };

    void styleBars (SxScroller& scroller)
    {
        // Both bars are coloured, whichever one the caller shows, so this works for a row and for
        // a column alike.
        for (auto* bar : { &scroller.getHorizontalScrollBar(), &scroller.getVerticalScrollBar() })
        {
            bar->setColour (juce::ScrollBar::thumbColourId, juce::Colour (170, 170, 170));
            bar->setColour (juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack);
        }
    }

    // The label rows' model colours (the gallery is made once per run).
    SxPixel rowColours[2] = { makeSxPixel (255, 250, 250, 250), makeSxPixel (255, 81, 196, 212) };
}

int ToolkitGalleryComponent::buildColourPickerSection (int x, int y)
{
    const int top = y;
    y += addCaption ("SxColorPicker chips: opaque, transparent with alpha shown, outlined", x, y, 480);

    place (*this, new SxColorPicker ("opaqueChip", turquoise, juce::Colours::black, 0, false), { x + 20, y, 24, 24 });
    place (*this, makeNote ("opaque"), { x, y + 26, 64, 16 });

    auto* transparent = place (*this, new SxColorPicker ("clearChip", juce::Colours::white, juce::Colours::white, 0, false),
                               { x + 120, y, 24, 24 });
    transparent->setShowAlpha (true);
    // Alpha comes first: this is white with alpha 0.
    transparent->setColour (makeSxPixel (0, 255, 255, 255));
    place (*this, makeNote ("alpha 0, shown"), { x + 82, y + 26, 100, 16 });

    place (*this, new SxColorPicker ("outlinedChip", juce::Colour (200, 40, 40), juce::Colours::white, 0, false),
           { x + 220, y, 24, 24 });
    place (*this, makeNote ("white outline"), { x + 182, y + 26, 100, 16 });
    y += 52;

    y += addCaption ("SxLabelColorPicker rows: normal and tall", x, y, 480);

    for (int i = 0; i < 2; ++i)
    {
        const bool tall = i == 1;
        auto* host = place (*this, new SxColorComponent(), { x, y, 300, tall ? 60 : 35 });
        host->colour = 0x343434ff;
        // The row gets the address of its colour, not a copy, which is why the colours live at
        // file scope and not in this function.
        host->addAndMakeVisible (new SxLabelColorPicker (tall ? "tallRow" : "normalRow",
                                                         tall ? "Paper Tint" : "Background Color",
                                                         &rowColours[i], tall, false));
        y += (tall ? 60 : 35) + 8;
    }

    return y - top + 10;
}

int ToolkitGalleryComponent::buildCallOutSection (int x, int y)
{
    const int top = y;
    y += addCaption ("SxCallOutBox holding an SxColorSelector (slider look)", x, y, 440);

    // The chip is the bubble's anchor: its bounds, in page coordinates, are what the box is
    // pointed at, so it has to be placed first.
    auto* chip = place (*this, new SxColorPicker ("bubbleChip", juce::Colour (230, 160, 40), juce::Colours::white, 0, false),
                        { x + 8, y + 150, 24, 24 });

    // The selector is fully set up before the box gets a reference to it. Moving the pointer into
    // bubbleContent afterwards hands over ownership but leaves the object where it is, so the
    // box's reference stays valid.
    auto selector = std::make_unique<SxColorSelector> (false);
    selector->setLookAndFeel (getSxSliderLookAndFeel());
    selector->setSize (300, 300);
    selector->setCurrentColour (chip->colour, juce::dontSendNotification);

    // It adds itself to the page and places itself; not modal, the gallery only shows it.
    new SxCallOutBox (*selector, chip->getBounds(), this);
    bubbleContent = std::move (selector);

    // The bubble is not measured: 340 px are set aside for the selector's 300 px and the bubble
    // round it. A larger selector needs a larger number here.
    return (y + 340) - top + 10;
}

int ToolkitGalleryComponent::buildScrollerSection (int x, int y)
{
    const int top = y;
    y += addCaption ("SxScroller: a strip scrolled part way, a list with a 10 px bar", x, y, 480);

    auto* strip = place (*this, new SxScroller ("galleryStrip"), { x, y, 440, 66 });
    auto* tiles = new TileStrip (true, 16, 60, 58);
    // Passing true makes the scroller own the tiles and delete them.
    strip->setViewedComponent (tiles, true);
    strip->setScrollBarsShown (false, true);
    strip->setScrollBarThickness (6);
    styleBars (*strip);
    // The position is limited by the content, so it is set after the tiles are in. At 262 the view
    // starts 6 px into the tile labelled 5, which begins at 4 * 64 = 256; the furthest position is
    // 1024 - 440 = 584.
    strip->setViewPosition (262, 0);
    // A drag starts on the tiles, which cover the view, so the scroller listens to their mouse
    // events to see it.
    tiles->addMouseListener (strip, true);
    place (*this, makeNote ("drag, flick, or turn the wheel"), { x, y + 68, 440, 16 });
    y += 92;

    auto* list = place (*this, new SxScroller ("galleryList"), { x, y, 220, 160 });
    list->horizontal = false;
    // The rows are 210 px wide, which leaves the 220 px view exactly its 10 px bar.
    auto* rows = new TileStrip (false, 12, 32, 210);
    list->setViewedComponent (rows, true);
    list->setScrollBarsShown (true, false);
    list->setScrollBarThickness (10);
    styleBars (*list);
    // Rows are 36 px apart, so 90 starts the view 18 px into Row 3, and the list is seen to be
    // scrolled.
    list->setViewPosition (0, 90);
    rows->addMouseListener (list, true);
    // The list's 160 px plus the 10 px margin that other sections add in their return value.
    y += 170;

    return y - top;
}
