// The gallery's sections of the tab strip over its pages, the tool row and the segmented controls.

#include "tests/gallery/ToolkitGalleryComponent.h"

#include "tests/gallery/GalleryHelpers.h"

#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/controls/SegmentController.h"
#include "toolkit/controls/SxMainTabComponent.h"
#include "toolkit/controls/SxMainTabController.h"
#include "toolkit/controls/SxScrollingSegmentController.h"
#include "toolkit/controls/SxTabSegmentController.h"
#include "toolkit/controls/SxToolTabController.h"
#include "tools/SxTool.h"

//==============================================================================
/** The layer whose tools the gallery's tool row shows. */
class GalleryToolLayer : public Layer
{
};

namespace
{
    using gallery::place;
    using gallery::makeNote;

    const SxPixel columnGrey = makeSxPixel (255, 0x34, 0x34, 0x34);
    const SxPixel stripGrey = makeSxPixel (255, 0x4d, 0x4d, 0x4d);
    const juce::Colour toolGrey (200, 200, 200);
    // The column, its title bar, the tab strip and the pages share this width, so their edges line
    // up.
    constexpr int columnWidth = 256;

    /** A 48 x 48 tool icon: a simple shape in light grey. */
    juce::Image drawToolIcon (int shape, juce::Colour colour = toolGrey)
    {
        // The last argument clears the image to transparent, so the bar shows through around the
        // shape.
        juce::Image image (juce::Image::ARGB, 48, 48, true);
        juce::Graphics g (image);
        g.setColour (colour);

        // A shape number other than 0, 1 or 2 falls through to the triangle; the move tool's 3 is
        // drawn that way.
        switch (shape)
        {
            // The line is centred on the ellipse's edge, so the ring reaches from 8 to 40 within
            // the 48 pixels.
            case 0:  g.drawEllipse (10.0f, 10.0f, 28.0f, 28.0f, 4.0f); break;
            case 1:  g.fillRect (12, 12, 24, 24); break;
            case 2:  g.drawLine (10.0f, 38.0f, 38.0f, 10.0f, 5.0f); break;
            default:
            {
                juce::Path arrow;
                arrow.addTriangle (14.0f, 10.0f, 14.0f, 40.0f, 36.0f, 28.0f);
                g.fillPath (arrow);
                break;
            }
        }

        return image;
    }

    /** A tool with an icon and a one-line options panel. */
    SxTool* makeTool (const juce::String& name, int shape, const juce::String& options)
    {
        // The down picture (turquoise) shows in every state while the tool is current.
        auto* tool = new SxTool (name, drawToolIcon (shape), drawToolIcon (shape, juce::Colours::white),
                                 drawToolIcon (shape, juce::Colour (81, 196, 212)));

        auto* label = new SxLabel ("toolOptions", options);
        label->setFont (juce::Font (12.0f));
        label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
        label->setBounds (0, 0, 240, 27);
        // The panel has exactly the label's size, so a longer options text needs both widths
        // changed together.
        tool->toolUIComponent->setSize (240, 27);
        tool->toolUIComponent->addAndMakeVisible (label);
        return tool;
    }

    /** A stand-in control for a page: a captioned bar of colour, one row high. */
    SxColorComponent* makeRow (const juce::String& text, juce::uint8 shade)
    {
        auto* row = new SxColorComponent();
        // Adding 10 promotes the sum to int, hence the cast back. The shades used here are 70, 90
        // and 110, giving a blue of 80, 100 and 120; a shade above 245 would wrap round to a dark
        // blue.
        row->setColour (makeSxPixel (255, shade, shade, (juce::uint8) (shade + 10)));
        row->setSize (200, 34);
        auto* label = new SxLabel ("row", text);
        label->setFont (juce::Font (13.0f));
        label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
        label->setBounds (6, 5, 200, 24);
        row->addAndMakeVisible (label);
        return row;
    }
}

//==============================================================================
int ToolkitGalleryComponent::buildTabSection (int x, int y)
{
    // Keeps the starting y so that the return value is the height used, caption included. The
    // other two sections do the same, which lets the caller stack them without knowing their
    // contents.
    const int top = y;
    y += addCaption ("Tabs over three pages", x, y, columnWidth);

    // The parts below are placed in the column's own coordinates, and its 230 pixels are the 30 of
    // the strip, a gap of 5 and the 195 of the pages.
    auto* column = place (*this, new SxColorComponent(), { x, y, columnWidth, 230 });
    column->setColour (columnGrey);

    // The grey bar goes in before the strip, which has the same bounds, because later children
    // draw over earlier ones.
    auto* titleBar = place (*column, new SxColorComponent(), { 0, 0, columnWidth, 30 });
    titleBar->setColour (stripGrey);
    auto* strip = place (*column, new SxTabSegmentController(), { 0, 0, columnWidth, 30 });
    auto* tabs = place (*column, new SxMainTabController(), { 0, 35, columnWidth, 195 });
    // The strip and the pages refer to each other, and both links are set before the tabs are
    // forwarded to the strip below.
    strip->owner = tabs;
    tabs->tabStrip = strip;

    const char* titles[] = { "Style", "Shadow", "Paper" };

    for (int i = 0; i < 3; ++i)
    {
        // Layers size their pages before filling them: a page does not lay its rows out again when resized.
        auto* page = tabPages.add (new SxMainTabComponent (false, true));
        page->setSize (columnWidth, 195);
        page->setName (titles[i]);

        // The shade rises by 20 from page to page, so a glance tells which page is showing. Three
        // rows of 34 take 102 of the page's 195 pixels, before gaps.
        for (int row = 0; row < 3; ++row)
            page->appendControl (makeRow (juce::String (titles[i]) + " " + juce::String (row + 1),
                                          (juce::uint8) (70 + 20 * i)));

        // Laid out once, after the last row is in and the page has its size, and before the page
        // becomes a tab.
        page->layoutControls();
        tabs->addTab (page);
    }

    // Called when the last page is in, so the strip is told about three tabs and not fewer. The
    // selection comes after it: index 1 is the middle page, "Shadow".
    tabs->forwardToTabStrip();
    tabs->setCurrentTabIndex (1, false);

    place (*this, makeNote ("icons 24 px, highlight (52, 52, 52) behind the selected tab"),
           { x - 20, y + 234, 300, 16 });
    // The note ends 250 pixels below the column's top, which leaves 6 before the next section.
    y += 256;
    return y - top;
}

int ToolkitGalleryComponent::buildToolRowSection (int x, int y)
{
    const int top = y;
    y += addCaption ("Tool row: two application tools, three of the layer's", x, y, 420);

    auto* bar = place (*this, new SxColorComponent(), { x, y, 440, 30 });
    bar->setColour (stripGrey);

    // The inner add returns the tool it was given, so the same pointer goes into both lists.
    tools.add (galleryTools.add (makeTool ("panTool", 0, "Pan: drag the picture")));
    tools.add (galleryTools.add (makeTool ("moveTool", 3, "Move: drag an item")));
    // Relies on the pan tool having been added first; swapping the two lines above would make the
    // move tool the pan tool.
    panTool = tools.getFirst();

    // Held in a member, as the tool row below is handed just the raw pointer.
    toolRowLayers = std::make_unique<LayerManager>();
    auto* layer = new GalleryToolLayer();
    layer->addTool (makeTool ("squareTool", 1, "Square: drag out a box"), false);
    layer->addTool (makeTool ("lineTool", 2, "Line: drag along the edge"), false);
    layer->addTool (makeTool ("circleTool", 0, "Circle: click the centre"), false);
    toolRowLayers->addLayer (layer);
    // The layer has its three tools, is in the manager and is selected before the row is built,
    // since the row's view of the layer comes through the manager.
    toolRowLayers->selectLayer (layer, true);

    auto* row = place (*bar, new SxToolTabController (toolRowLayers.get()), { 4, 0, 436, 30 });
    row->buildToolButtons (true, true);
    // Counted from 0, so this is "lineTool". It is activated once the buttons exist.
    layer->tools[1]->setActive (true);

    place (*this, makeNote ("the second layer tool active: its options right of the separator"),
           { x, y + 32, 440, 16 });
    // The bar takes 30 pixels and the note ends at 48, leaving 8 below.
    y += 56;
    return y - top;
}

int ToolkitGalleryComponent::buildSegmentSection (int x, int y)
{
    const int top = y;
    y += addCaption ("SegmentController, style 0 and 1 (one row under a disabled parent)", x, y, 480);

    auto* style0 = place (*this, new SegmentController (0), { x, y, 210, 27 });
    // Four segments with no text. The segments are added first, then built, and a selection is
    // made last; index 2 is the third of them.
    style0->addSegments ("", 4);
    style0->buildSegments();
    style0->setSelectedIndex (2);

    // Starts 20 pixels right of the first control and on the same row, so y moves on once for the
    // pair.
    auto* style1 = place (*this, new SegmentController (1), { x + 230, y, 210, 22 });
    for (auto* text : { "Left", "Centre", "Right" })
        style1->addSegments (text, 1);
    // Set before the build, so that the segments are made with this height.
    style1->fontHeight = 11;
    style1->buildSegments();
    y += 34;

    // The plain parent is what gets disabled. A JUCE component counts as disabled when its parent
    // is, so the control is dimmed without being disabled itself.
    auto* disabled = place (*this, new juce::Component(), { x, y, 440, 27 });
    auto* dimmed = place (*disabled, new SegmentController (1), { 0, 0, 210, 27 });
    dimmed->addSegments ("", 3);
    dimmed->buildSegments();
    dimmed->setSelectedIndex (2);
    disabled->setEnabled (false);
    place (*this, makeNote ("dimmed except the selected right end"), { x + 220, y + 5, 220, 16 });
    y += 38;

    y += addCaption ("SxScrollingSegmentController: fitting, and wider than its room", x, y, 480);

    // Two segments of 100 pixels need 200 of the 440, so this one has room to spare.
    auto* fitting = place (*this, new SxScrollingSegmentController (true), { x, y, 440, 27 });
    fitting->segmentWidth = 100;
    fitting->addSegment ("Custom");
    fitting->addSegment ("Square");
    fitting->buildSegments();
    y += 36;

    // Five segments of 80 pixels need 400, which is more than the 300 given here, so this one has
    // to scroll.
    auto* wide = place (*this, new SxScrollingSegmentController (false), { x, y, 300, 27 });
    wide->segmentWidth = 80;

    for (auto* text : { "Custom", "Square", "4 x 6", "5 x 7", "8 x 10" })
        wide->addSegment (text);

    wide->buildSegments();
    // JUCE calls resized() when the size really changes. The 2 extra pixels make that happen with
    // the segments already in place.
    wide->setSize (302, 27);
    // With segments of 80 pixels, the first keeps its last 20 in view and the row is cut at both
    // ends.
    wide->scroller->setViewPosition (60, 0);
    // "Square" covers 80 to 160 in the row, wholly inside the scrolled view, so its selected look
    // is not cut.
    wide->setSelectedIndex (1);
    y += 36;

    return y - top;
}
