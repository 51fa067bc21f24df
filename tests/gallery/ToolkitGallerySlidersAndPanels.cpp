// The gallery's sections of the slider rows, the scrolling column and the slide-in panel.

#include "tests/gallery/ToolkitGalleryComponent.h"

#include "tests/gallery/GalleryHelpers.h"

#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/SxLayoutComponent.h"
#include "toolkit/base/SxLayoutController.h"
#include "toolkit/base/SxSlideInComponent.h"
#include "toolkit/controls/SxLabelSlider.h"
#include "toolkit/controls/SxLabelSliderPro.h"
#include "toolkit/controls/SxLabelTwoSliders.h"
#include "toolkit/controls/SxThreeImageButton.h"

namespace
{
    using gallery::place;
    using gallery::makeNote;

    // The side panels' grey, on which the rows are drawn in the application.
    const SxPixel columnGrey = makeSxPixel (255, 0x34, 0x34, 0x34);
    // Shared by the three sections here and by the slide-in panel's content, so that the panel
    // matches the column it covers.
    constexpr int columnWidth = 256;

    SxColorComponent* makeColumn()
    {
        auto* column = new SxColorComponent();
        column->setColour (columnGrey);
        return column;
    }
}

//==============================================================================
int ToolkitGalleryComponent::buildSliderSection (int x, int y)
{
    const int top = y;
    y += addCaption ("Slider rows", x, y, columnWidth);

    // The five rows end at 232 px: 8 at the top, heights of 44, 34, 44, 34 and 44, and four gaps
    // of 6. A further row needs a taller column.
    auto* column = place (*this, makeColumn(), { x, y, columnWidth, 236 });
    int rowY = 8;

    // Rows place themselves by a layout expression, so they are placed by one in turn.
    auto addRow = [&] (SxSlider* row, float* value, int height)
    {
        // The row joins the column first because its expression refers to the parent's width. The
        // last two terms are the right and bottom edges, not a size: for the first row in the 256
        // px column they give x from 10 to 246 and y from 8 to 52.
        column->addAndMakeVisible (row);
        row->setBounds (juce::String::formatted ("10, %d, left + parent.width - 20, top + %d", rowY, height));
        // The row keeps the address of a member of this page, and update() comes after it so that
        // it runs with the value already bound.
        row->setValuePointer (value);
        row->update();
        rowY += height + 6;
        return row;
    };

    addRow (new SxLabelSlider ("strength", this, "Strength", 0), &sliderValues[0], 44);
    addRow (new SxLabelSlider ("paperTint", this, "Paper Tint", 1), &sliderValues[1], 34);

    auto* pair = new SxLabelTwoSliders ("softnessDistance", this, "Softness", "Distance");
    // The second value is bound before addRow, which binds the first and then calls update(), so
    // both are in place by then.
    pair->setSecondValuePointer (&sliderValues[3]);
    addRow (pair, &sliderValues[2], 44);

    auto* pro = new SxLabelSliderPro ("shadowOpacity", this, "Opacity");
    pro->setValue (0.0, 1.0, 0.01);
    addRow (pro, &sliderValues[4], 34);

    // Bound and updated like the others, then switched off and drawn at half strength.
    auto* disabled = addRow (new SxLabelSlider ("disabled", this, "Disabled", 0), &sliderValues[5], 44);
    disabled->setSliderEnabled (false);
    disabled->setAlpha (0.5f);

    y += column->getHeight() + 4;
    place (*this, makeNote ("SxLabelSlider (caption above, beside),"), { x, y, columnWidth, 16 });
    place (*this, makeNote ("SxLabelTwoSliders, SxLabelSliderPro, disabled"), { x, y + 16, columnWidth, 16 });
    y += 16;
    return y + 16 + 10 - top;
}

int ToolkitGalleryComponent::buildLayoutColumnSection (int x, int y)
{
    const int top = y;
    y += addCaption ("SxLayoutComponent", x, y, columnWidth);

    auto* column = place (*this, makeColumn(), { x, y, columnWidth, 236 });
    // The page is a child of the column and fills it, so its controls scroll inside the column's
    // 236 px.
    auto* page = place (*column, new SxLayoutComponent (false, true), column->getLocalBounds());

    const char* captions[] = { "Brightness", "Contrast", "Warmth" };

    // The values are shared out by index: 0 to 2 for these rows, 3 and 4 for the pair, 5 to 7 for
    // the last rows. The three buttons use none.
    for (int i = 0; i < 3; ++i)
    {
        auto* row = new SxLabelSlider ("row" + juce::String (i), this, captions[i], 1);
        row->setValuePointer (&columnValues[i]);
        page->addControl (row);
    }

    auto* left = new SxLabelSlider ("left", this, "Left", 0);
    auto* right = new SxLabelSlider ("right", this, "Right", 0);
    left->setValuePointer (&columnValues[3]);
    right->setValuePointer (&columnValues[4]);
    page->addControlPair (left, right);

    page->getLayoutController()->addControlTriple (new SxThreeImageButton ("low", "Low", 0),
                                                  new SxThreeImageButton ("mid", "Mid", 1),
                                                  new SxThreeImageButton ("high", "High", 0));

    for (int i = 5; i < 8; ++i)
    {
        // Names follow the value index, captions count from 1: index 5 is "More 1" and index 7 is
        // "More 3".
        auto* row = new SxLabelSlider ("more" + juce::String (i), this, "More " + juce::String (i - 4), 0);
        row->setValuePointer (&columnValues[i]);
        page->addControl (row);
    }

    // One layout pass after the last control has been added, then the update.
    page->layoutControls();
    page->update();

    y += column->getHeight() + 4;
    place (*this, makeNote ("rows, a pair and a triple, taller than the view"), { x, y, columnWidth, 16 });
    return y + 16 + 10 - top;
}

int ToolkitGalleryComponent::buildSlideInSection (int x, int y)
{
    const int top = y;
    y += addCaption ("SxSlideInComponent", x, y, columnWidth);

    // The application's right-hand column, which slide-in panels cover.
    auto* column = place (*this, makeColumn(), { x, y, columnWidth, 300 });
    column->setComponentID ("effectControlComponent");
    // showSlideInPanel looks at this pointer to tell whether there is a column to cover, so this
    // section must be built before that call.
    effectControlComponent = column;
    place (*column, makeNote ("the column's own controls"), { 0, 20, columnWidth, 16 });

    y += column->getHeight() + 4;
    place (*this, makeNote ("over a 256 px column, once it has slid in"), { x, y, columnWidth, 16 });
    return y + 16 + 10 - top;
}

void ToolkitGalleryComponent::showSlideInPanel()
{
    if (effectControlComponent == nullptr)
        return;

    auto* content = new SxLayoutComponent (false, false);
    // The content has no parent yet, so it gets a plain size for layoutControls() to work with.
    // The expression set further down then makes it fill whatever parent it is given.
    content->setSize (columnWidth, 200);
    auto* row = new SxLabelSliderPro ("panelOpacity", this, "Opacity");
    row->setValue (0.0, 1.0, 0.01);
    row->setValuePointer (&panelValue);
    content->addControl (row);
    content->addControl (new SxLabelSlider ("panelSoftness", this, "Softness", 0));
    content->layoutControls();
    content->update();
    content->setBounds ("0, 0, left + parent.width, top + parent.height");

    auto* panel = new SxSlideInComponent ("gallerySlideIn", nullptr);
    // This only starts the slide. The message loop has to run before the panel is in place, so a
    // snapshot taken straight after the call would miss it.
    panel->showPanel ("Shadow", content, "Done", false);
}
