/*
 * Builds one long page that shows toolkit widgets in chosen states, with captions and notes. The
 * constructor runs the build methods, which place widgets from a given x and y and return the
 * height used; it adds that height to stack the next section, or drops it where a fixed row
 * follows. Widgets are made with new and become children, so the destructor deletes them together,
 * after letting go of what is owned or shared elsewhere. Animated widgets wait for
 * startAnimations, and resized serves the splitter column, not the page.
 */
#include "tests/gallery/ToolkitGalleryComponent.h"

#include "tests/gallery/GalleryHelpers.h"

#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/app/GenericAppComponentStretchableLayoutResizerBar.h"
#include "toolkit/base/ActivityIndicator.h"
#include "toolkit/base/ColorComponent.h"
#include "toolkit/base/HorizontalTileComponent.h"
#include "toolkit/base/SxBorderComponent.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/base/SxRoundedComponent.h"
#include "toolkit/base/WhiteTurquoiseBorderComponent.h"
#include "toolkit/base/WhiteTurquoiseThickBorderComponent.h"
#include "toolkit/controls/GenericImageList.h"
#include "toolkit/controls/SxMainTabComponent.h"
#include "toolkit/controls/SxPopoverComboBox.h"
#include "tools/SxTool.h"

namespace
{
    constexpr int margin = 24;
    constexpr int captionHeight = 20;
    const juce::Colour captionColour (250, 250, 250);
    const juce::Colour pageColour (40, 40, 40);

    using gallery::place;
    using gallery::makeNote;

    // A stand-in picture to put inside the frames: a small landscape thumbnail.
    SxColorComponent* makeThumbnail (juce::uint8 r, juce::uint8 g, juce::uint8 b)
    {
        auto* thumb = new SxColorComponent();
        thumb->colour = makeSxPixel (255, r, g, b);
        return thumb;
    }

    // Double-resolution pieces of a pill-shaped strip, drawn here because no widget of the toolkit ships
    // its own yet: rounded caps and a flat centre with a soft top light.
    juce::Image makeStripPiece (int width, int height, int roundedSide)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        const auto area = juce::Rectangle<float> ((float) width, (float) height);
        const auto fill = juce::ColourGradient (juce::Colour (96, 96, 96), 0.0f, 0.0f,
                                                juce::Colour (61, 61, 61), 0.0f, (float) height, false);
        // Each piece's shape runs on past its open sides, so the outline shows only on the strip's own edges.
        const auto overhang = (float) width;
        // roundedSide is -1 for the left cap, 1 for the right cap and 0 for the centre. For a cap
        // 40 wide, the left shape runs from 0 to 80 and the right one from -40 to 40; a centre 8
        // wide runs from -8 to 16. The image edge cuts off the rest.
        auto shapeArea = area.withX (roundedSide > 0 ? -overhang : 0.0f)
                             .withWidth (roundedSide == 0 ? (float) width + 2.0f * overhang : (float) width + overhang)
                             .translated (roundedSide == 0 ? -overhang : 0.0f, 0.0f)
                             .reduced (0.0f, 2.0f);
        juce::Path shape;
        shape.addRoundedRectangle (shapeArea, roundedSide == 0 ? 0.0f : shapeArea.getHeight() * 0.5f);

        g.setGradientFill (fill);
        g.fillPath (shape);
        g.setColour (juce::Colour (78, 191, 208));
        // The shape was drawn in by 2 pixels above and below, half of this stroke, so the whole
        // line fits inside the image.
        g.strokePath (shape, juce::PathStrokeType (4.0f));
        return image;
    }
}

ToolkitGalleryComponent::ToolkitGalleryComponent()
{
    // A provisional height; the last setSize fits it to the sections. This call already reaches
    // resized, before the splitter column exists, which is why resized tests column for null.
    setSize (1000, 4200);

    const int left = margin;
    const int right = 520;
    int y = margin;

    y += buildColourAndFrameSection (left, y);
    y += buildTileAndLabelSection (left, y);
    buildIndicatorSection (left, y);

    int yRight = margin;
    yRight += buildRoundedBoxSection (right, yRight);
    buildSplitterSection (right, yRight);

    // A fixed row, not derived from the heights above. The right-hand column is the longer one, 24
    // + 356 + 350 = 730, which leaves 30 pixels; if it grows by more, this row has to move.
    const int lower = 760;
    // The inner call runs first: it builds the buttons and returns their height, 216, so the looks
    // start at 760 + 216 = 976. Other sections below are stacked in the same way.
    buildLookSection (left, lower + buildButtonSection (left, lower));
    buildPanelSection (right, lower);

    const int bottom = 1560;
    buildScrollerSection (left, bottom + buildColourPickerSection (left, bottom));
    buildCallOutSection (right, bottom);
    buildPictureRowSection (right + 200, bottom + 60);    // beside the open bubble

    const int sliders = 2100;
    buildSliderSection (left, sliders);
    buildLayoutColumnSection (left + 300, sliders);
    buildSlideInSection (left + 600, sliders);

    buildChoiceSection (left, 2490);

    const int tabsAndTools = 2870;
    buildTabSection (left, tabsAndTools);
    buildSegmentSection (left + 300, tabsAndTools + buildToolRowSection (left + 300, tabsAndTools));

    // From here the rows follow from returned heights alone, so the page's final height grows and
    // shrinks with these last sections.
    const int imageLists = 3190 + buildDialogSection (left, 3190);
    const int layerRows = imageLists + buildImageListSection (left, imageLists);
    setSize (getWidth(), layerRows + buildLayerRowSection (left, layerRows) + margin);
}

ToolkitGalleryComponent::~ToolkitGalleryComponent()
{
    // Goes first, while the button it opened at and the page that its bubble was put on still
    // exist.
    openPopover.reset();

    // The open list owns its panel, which rests in the section's column: hand it back before the column goes.
    if (openImageList != nullptr && openImageList->panel != nullptr && imageListColumn != nullptr)
        imageListColumn->removeChildComponent (openImageList->panel);

    // The slide-in section's column stands in for the application's right-hand column; the application
    // component lets go of it in its own destructor, after the children here are gone.
    if (effectControlComponent != nullptr)
        effectControlComponent->removeComponentListener (this);

    effectControlComponent = nullptr;

    deleteAllChildren();
}

void ToolkitGalleryComponent::paint (juce::Graphics& g)
{
    g.fillAll (pageColour);
}

// Runs when the page changes size and when buildSplitterSection calls it directly. The first true
// stacks the three parts vertically, the second stretches each to the column's full width.
void ToolkitGalleryComponent::resized()
{
    // The splitter's owner: lay the column out again whenever the bar is dragged.
    if (column != nullptr)
        columnLayout.layOutComponents (columnPanels, 3, 0, 0, column->getWidth(), column->getHeight(), true, true);
}

// Kept apart from the constructor, so a newly built page stands still until its owner asks for
// movement.
void ToolkitGalleryComponent::startAnimations()
{
    for (auto* indicator : turningIndicators)
        indicator->start();

    startTurningCards();
}

int ToolkitGalleryComponent::addCaption (const juce::String& text, int x, int y, int width)
{
    auto* caption = place (*this, new SxLabel ("caption", text), { x, y, width, captionHeight });
    caption->setFont (juce::Font (15.0f));
    caption->setColour (juce::Label::textColourId, captionColour);
    // The order is top, left, bottom, right. With no left inset, the caption's text starts at the
    // same x as the widgets below it.
    caption->setBorderSize ({ 1, 0, 1, 0 });
    return captionHeight + 6;
}

//==============================================================================
int ToolkitGalleryComponent::buildColourAndFrameSection (int x, int y)
{
    const int top = y;
    y += addCaption ("Fills: SxColorComponent, ColorComponent", x, y, 460);

    const SxPixel fills[] = { 0x414141ff, 0x343434ff, 0x4d4d4dff, 0x484848ff, makeSxPixel (255, 81, 196, 212) };
    const char* fillNames[] = { "0x414141", "0x343434", "0x4d4d4d", "0x484848", "turquoise" };

    for (int i = 0; i < 5; ++i)
    {
        auto* chip = new SxColorComponent();
        chip->setColour (fills[i]);
        place (*this, chip, { x + i * 80, y, 70, 36 });
        place (*this, makeNote (fillNames[i]), { x + i * 80 - 5, y + 38, 80, 16 });
    }

    auto* plain = new ColorComponent();
    plain->colour = juce::Colour (32, 32, 32);
    place (*this, plain, { x + 400, y, 60, 36 });
    place (*this, makeNote ("32, 32, 32"), { x + 395, y + 38, 70, 16 });
    y += 66;

    y += addCaption ("Frames: SxBorderComponent, WhiteTurquoise(Thick)BorderComponent", x, y, 480);

    struct Frame { juce::Component* frame; const char* name; };
    const Frame frames[] = {
        { new SxBorderComponent (juce::Colour (220, 60, 60)), "red border" },
        { new SxBorderComponent (juce::Colour (250, 250, 250)), "white border" },
        { new WhiteTurquoiseBorderComponent(), "white-turquoise" },
        { new WhiteTurquoiseThickBorderComponent(), "thick" },
    };

    for (int i = 0; i < 4; ++i)
    {
        const auto area = juce::Rectangle<int> (x + i * 110, y, 92, 64);
        // Each frame gets a different fill. The casts hold for these four, up to 180 and down to
        // 100, but red would reach 270 for a seventh and wrap to 14.
        place (*this, makeThumbnail ((juce::uint8) (90 + 30 * i), 120, (juce::uint8) (160 - 20 * i)), area);
        // Added after the thumbnail and with the same bounds, so it is drawn on top of it.
        place (*this, frames[i].frame, area);
        place (*this, makeNote (frames[i].name), { area.getX() - 9, area.getBottom() + 2, 110, 16 });
    }

    y += 64 + 24;
    return y - top + 10;
}

int ToolkitGalleryComponent::buildTileAndLabelSection (int x, int y)
{
    const int top = y;
    y += addCaption ("HorizontalTileComponent (caps at half width, centre stretched)", x, y, 480);

    // Drawn once and used at half size: the caps of 40 by 56 take 20 by 28 on the page. In the 200
    // wide strip that leaves 160 for the stretched centre, in the 80 wide one 40.
    const auto leftCap = makeStripPiece (40, 56, -1);
    const auto centre = makeStripPiece (8, 56, 0);
    const auto rightCap = makeStripPiece (40, 56, 1);

    place (*this, new HorizontalTileComponent (leftCap, centre, rightCap), { x, y, 200, 28 });
    place (*this, new HorizontalTileComponent (leftCap, centre, rightCap), { x + 220, y, 80, 28 });
    place (*this, new HorizontalTileComponent (leftCap, {}, rightCap), { x + 320, y, 120, 28 });
    place (*this, makeNote ("null centre"), { x + 320, y + 30, 120, 16 });
    y += 54;

    y += addCaption ("SxLabel sized by getTextWidth", x, y, 480);

    const char* texts[] = { "ADJUST", "LAYERS", "Load Custom Image", "Save Info:   " };
    const float heights[] = { 14.0f, 15.0f, 12.0f, 13.0f };
    int labelX = x;

    for (int i = 0; i < 4; ++i)
    {
        auto* label = new SxLabel ("sized", texts[i]);
        // The font has to be set before getTextWidth is called, or the label would be measured in
        // another size than the one it shows.
        label->setFont (juce::Font (heights[i]));
        label->setColour (juce::Label::textColourId, captionColour);
        label->setColour (juce::Label::backgroundColourId, juce::Colour (77, 77, 77));
        label->setColour (juce::Label::outlineColourId, juce::Colour (78, 191, 208).withAlpha (0.6f));
        place (*this, label, { labelX, y, label->getTextWidth(), 24 });
        labelX += label->getTextWidth() + 12;
    }

    place (*this, makeNote ("frames show the measured width; the last text ends in three spaces"),
           { x, y + 26, 460, 16 });
    y += 50;
    return y - top + 10;
}

int ToolkitGalleryComponent::buildRoundedBoxSection (int x, int y)
{
    const int top = y;
    y += addCaption ("SxRoundedComponent", x, y, 440);

    auto* dialog = place (*this, new SxRoundedComponent ("dialog", true, false, 0, true, 0.0f), { x, y, 220, 150 });
    auto* title = place (*dialog, new SxLabel ("title", "Save Preset"), { 12, 4, 180, 20 });
    title->setFont (juce::Font (14.0f));
    title->setColour (juce::Label::textColourId, captionColour);
    auto* body = place (*dialog, new SxLabel ("body", "Title strip, body and bottom bar"), { 12, 40, 196, 40 });
    body->setFont (juce::Font (12.0f));
    body->setColour (juce::Label::textColourId, captionColour);

    place (*this, new SxRoundedComponent ("square", false, true, 0, false, 0.0f), { x + 240, y, 180, 70 });
    place (*this, makeNote ("square bottom corners"), { x + 240, y + 72, 180, 16 });
    y += 160;

    // The about box: shadow style 1, its body 30 px inside for the shadow.
    auto* about = place (*this, new SxRoundedComponent ("aboutBoxRounded", false, false, 1, false, 4.5f),
                         { x - 20, y - 20, 300, 180 });
    // The bounds count from the about box, whose body runs from 30 to 270 across and from 30 to
    // 150 down. The label spans 40 to 260 and 70 to 110, so it sits centred in the body.
    auto* aboutText = place (*about, new SxLabel ("aboutText", "About box: shadow style 1"), { 40, 70, 220, 40 });
    aboutText->setFont (juce::Font (13.0f));
    aboutText->setColour (juce::Label::textColourId, captionColour);
    aboutText->setJustificationType (juce::Justification::centred);
    y += 160;
    return y - top + 10;
}

int ToolkitGalleryComponent::buildIndicatorSection (int x, int y)
{
    const int top = y;
    y += addCaption ("ActivityIndicator: frames 0, 4, 8, 12, turning, finished", x, y, 480);

    const int size = 65;     // the 130 px pictures at half size
    int ix = x;

    // Reaching frame n takes n + 1 ticks, as the first one shows frame 0: the 12 needs 13 ticks.
    // These indicators are never started, so they stay on their frame.
    for (int frame : { 0, 4, 8, 12 })
    {
        auto* indicator = place (*this, new ActivityIndicator(), { ix, y, size, size });

        // Each tick shows the current frame, then moves on.
        for (int tick = 0; tick <= frame; ++tick)
            indicator->timerCallback();

        place (*this, makeNote ("frame " + juce::String (frame)), { ix - 5, y + size + 2, size + 10, 16 });
        ix += size + 14;
    }

    turningIndicators.add (place (*this, new ActivityIndicator(), { ix, y, size, size }));
    place (*this, makeNote ("turning"), { ix - 5, y + size + 2, size + 10, 16 });
    ix += size + 14;

    auto* finished = place (*this, new ActivityIndicator(), { ix, y, size, size });
    finished->setFinished (true);
    place (*this, makeNote ("finished"), { ix - 5, y + size + 2, size + 10, 16 });

    y += size + 30;
    return y - top;
}

int ToolkitGalleryComponent::buildSplitterSection (int x, int y)
{
    const int top = y;
    y += addCaption ("GenericAppComponentStretchableLayoutResizerBar", x, y, 440);

    column = place (*this, new SxColorComponent(), { x, y, 256, 260 });
    static_cast<SxColorComponent*> (column)->colour = 0x343434ff;

    auto* layers = new SxColorComponent();
    layers->colour = makeSxPixel (255, 77, 77, 77);
    auto* effects = new SxColorComponent();
    effects->colour = makeSxPixel (255, 52, 52, 52);
    // Item 1 of the layout is the bar itself, so this index has to agree with its place in
    // columnPanels and with its setItemLayout call. The false makes it a horizontal bar.
    auto* bar = new GenericAppComponentStretchableLayoutResizerBar (&columnLayout, 1, false);
    bar->owner = this;

    columnPanels[0] = layers;
    columnPanels[1] = bar;
    columnPanels[2] = effects;

    for (auto* panel : columnPanels)
        column->addAndMakeVisible (panel);

    place (*layers, makeNote ("layers panel"), { 0, 10, 256, 16 });
    place (*effects, makeNote ("effect panel (drag the bar)"), { 0, 10, 256, 16 });

    // The values are minimum, maximum and preferred size, and negative ones are fractions of the
    // whole. In the column of 260, either panel may shrink to 65 and grow to 208, while the bar is
    // fixed at 8.
    columnLayout.setItemLayout (0, -0.25, -0.8, -0.25);
    columnLayout.setItemLayout (1, 8, 8, 8);
    columnLayout.setItemLayout (2, -0.25, -0.8, -0.75);
    // Called by hand, because the column got its bounds before its panels and their limits
    // existed, and nothing has laid them out yet.
    resized();

    // The bar alone at other widths: the grip stays centred.
    int by = y + 270;
    for (int width : { 40, 101, 300 })
    {
        // The constructor wants a layout and an index, so these bars borrow the column's; their
        // bounds come from place, as they are not in columnPanels.
        place (*this, new GenericAppComponentStretchableLayoutResizerBar (&columnLayout, 1, false), { x, by, width, 8 });
        place (*this, makeNote (juce::String (width) + " px"), { x + width + 8, by - 4, 60, 16 });
        by += 18;
    }

    return by - top;
}
