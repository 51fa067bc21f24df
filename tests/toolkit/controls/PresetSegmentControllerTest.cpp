/*
 * Tests a row of picture tiles of which at most one is selected. A test builds a controller in the
 * application component, adds tiles and calls layoutButtons, which puts the tiles into a row
 * component, labels them and selects the first. The checks on labels, final widths and selection
 * depend on that call. Clicks go through the desktop window and arrive in a recorder as index,
 * sender and button. The fixture keeps just a raw pointer to the latest controller, so a test that
 * builds several rows deletes the old one before making the next.
 */
#include "toolkit/controls/PresetSegmentController.h"
#include "toolkit/base/ColorComponent.h"
#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

namespace
{
    // Returns the component's own flag; the flag for its children is fetched because the JUCE call
    // fills both, and is then dropped.
    bool takesClicks (const juce::Component& component)
    {
        bool self = false, children = false;
        component.getInterceptsMouseClicks (self, children);
        return self;
    }

    struct Selection
    {
        int index;
        PresetSegmentController* sender;
        juce::Button* button;
    };

    struct SelectionRecorder : public PresetSegmentControllerCallback
    {
        void presetSegmentSelected (int index, PresetSegmentController* sender, juce::Button* button) override
        {
            selections.push_back ({ index, sender, button });
        }

        std::vector<Selection> selections;
    };

    /** A tile picture of that width, 56 high; with a transparent left half when asked. */
    juce::Image tilePicture (int width, juce::Colour colour, bool transparentLeftHalf = false)
    {
        juce::Image image (juce::Image::ARGB, width, 56, true);
        // The fill is clipped to the picture, so the rectangle can start at the middle and still
        // have the full width. With a width of 120 it starts at x = 60, and columns 0 to 59 keep
        // alpha 0.
        image.clear ({ transparentLeftHalf ? width / 2 : 0, 0, width, 56 }, colour);
        return image;
    }

    juce::Label* labelOf (juce::Component& tile)
    {
        // The tile's children are searched by component ID; the result is null when no child has
        // that ID or the child is not a label.
        return dynamic_cast<juce::Label*> (tile.findChildWithID ("SxTiledButtonsLabel"));
    }

    // Call this only for a tile that already has its label, because the pointer from labelOf is
    // dereferenced directly.
    juce::Colour labelColourOf (juce::Component& tile)
    {
        return labelOf (tile)->findColour (juce::Label::textColourId);
    }

    // Measures with the 14 px font that the labels are expected to use, so the width checks follow
    // the fonts of the machine instead of fixed numbers.
    int labelWidth (const juce::String& text)
    {
        return juce::Font (14.0f).getStringWidth (text);
    }
}

class PresetSegmentControllerTest : public ToolkitGuiFixture
{
protected:
    /** A controller of 300 x 28 in the application component, with tiles of the given picture widths. */
    PresetSegmentController& makeRow (bool centred, std::initializer_list<int> pictureWidths,
                                      const juce::StringArray& names = {})
    {
        controller = new PresetSegmentController (centred);
        windowContent().addAndMakeVisible (controller);
        // The size must be set before the tiles are added, because addButton takes the tile height
        // from the controller's height at that moment.
        controller->setBounds (200, 300, 300, 28);

        int i = 0;
        for (const auto width : pictureWidths)
        {
            // The three states get different plain colours, so one pixel tells which picture a
            // tile holds: grey for normal, light grey for over, dark cyan for pressed.
            controller->addButton (tilePicture (width, juce::Colours::grey), tilePicture (width, juce::Colours::lightgrey),
                                   tilePicture (width, juce::Colours::darkcyan),
                                   names.isEmpty() ? "Tile " + juce::String (i) : names[i]);
            ++i;
        }

        return *controller;
    }

    juce::ImageButton& tile (int index)     { return *controller->buttons[index]; }

    PresetSegmentController* controller = nullptr;     // owned by the application component
    SelectionRecorder recorder;
};

TEST_F (PresetSegmentControllerTest, TilesTakeHalfTheirPictureWidthAndCentreTheRow)
{
    // The tiles are 120 / 2 = 60 wide, so two of them make a row of 120. Centred in a controller
    // of 300 the row starts at (300 - 120) / 2 = 90, otherwise at 0.
    struct Case { bool centred; int rowX; };

    for (const auto& c : { Case { true, 90 }, Case { false, 0 } })
    {
        SCOPED_TRACE (c.centred);
        auto& row = makeRow (c.centred, { 120, 120 });
        row.layoutButtons();

        EXPECT_EQ (60, row.defaultButtonWidth);
        EXPECT_EQ (juce::Array<int> ({ 60, 60 }), row.buttonWidths);
        EXPECT_EQ (120, row.getTotalButtonWidth());
        ASSERT_NE (nullptr, row.row);
        EXPECT_EQ (juce::Rectangle<int> (c.rowX, 0, 120, 28), row.row->getBounds());

        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ (juce::String (i), tile (i).getName());
            EXPECT_EQ (row.row, tile (i).getParentComponent());
            EXPECT_EQ (juce::Rectangle<int> (60 * i, 0, 60, 28), tile (i).getBounds());

            auto* label = labelOf (tile (i));
            ASSERT_NE (nullptr, label);
            EXPECT_EQ (juce::String ("SxTiledButtonsLabel"), label->getName());
            EXPECT_EQ ("Tile " + juce::String (i), label->getText());
            // The label is much wider than its 60 px tile: centred on x = 30 it runs from -65 to
            // 125. A long name is therefore centred on the tile and cut by the tile's edges, not
            // by the label's.
            EXPECT_EQ (juce::Rectangle<int> (190, 23).withCentre ({ 30, 14 }), label->getBounds());
            EXPECT_FLOAT_EQ (14.0f, label->getFont().getHeight());
            EXPECT_FALSE (takesClicks (*label));
        }

        EXPECT_EQ (&tile (0), row.selectedButton);
        EXPECT_EQ (juce::Colours::white, labelColourOf (tile (0)));
        EXPECT_EQ (juce::Colours::black, labelColourOf (tile (1)));

        // Deleting a component also takes it out of its parent, so the next pass starts with an
        // empty place and makeRow can overwrite the pointer without a leak.
        delete controller;
    }
}

TEST_F (PresetSegmentControllerTest, TileHeightIsTheControllersHeightWhenTheTileWasAdded)
{
    auto& row = makeRow (false, { 120 });
    EXPECT_EQ (28, row.buttonHeight);

    row.setSize (300, 40);
    // The second picture would give 80 / 2 = 40, so a default width that still reads 60 shows that
    // later tiles leave it alone.
    row.addButton (tilePicture (80, juce::Colours::grey), {}, {}, "Later");
    EXPECT_EQ (40, row.buttonHeight);
    EXPECT_EQ (60, row.defaultButtonWidth) << "still half the first tile's picture";
}

TEST_F (PresetSegmentControllerTest, WidthQueries)
{
    struct Case
    {
        const char* name;
        bool autoWidth;
        juce::StringArray labels;
        // A function, so that the width is measured inside the loop and one table can hold both
        // fixed and font-dependent results.
        std::function<int()> expectedSecondWidth;
    };

    const juce::String longName ("Winter Ornaments and Snowflakes");
    const Case cases[] = {
        { "fixed",                  false, { "A", longName }, [] { return 60; } },
        { "auto, short label",      true,  { "A", "B" },      [] { return juce::jmax (60, labelWidth ("B") + 32); } },
        { "auto, label wider",      true,  { "A", longName }, [&] { return labelWidth (longName) + 32; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& row = makeRow (false, { 120, 120 }, c.labels);
        // Automatic width can be switched on after the tiles were added, because the final widths
        // are worked out in layoutButtons.
        row.autoWidth = c.autoWidth;

        EXPECT_EQ (60, row.getButtonWidth (1)) << "the default before layout";
        row.layoutButtons();

        const auto second = c.expectedSecondWidth();
        EXPECT_EQ (second, row.getButtonWidth (1));
        // An automatic width is the label's width plus 32, but not less than the default of 60. A
        // label 20 px wide gives 52 and so stays at 60; one 100 px wide gives 132.
        EXPECT_EQ (c.autoWidth ? juce::jmax (60, labelWidth ("A") + 32) : 60, row.getButtonWidth (0));
        EXPECT_EQ (row.getButtonWidth (0) + second, row.getTotalButtonWidth());
        EXPECT_EQ (row.getButtonWidth (0), row.getWidthOfFirstButtons (1));
        EXPECT_EQ (0, row.getWidthOfFirstButtons (0));
        EXPECT_EQ (0, row.getWidthOfFirstButtons (-3));
        // Indices past either end fall back to the default width, while a count of zero or less
        // adds up to a width of 0.
        EXPECT_EQ (60, row.getButtonWidth (2));
        EXPECT_EQ (60, row.getButtonWidth (-1));
        EXPECT_EQ (juce::jmax (60, second), row.getMaxButtonWidth());
        EXPECT_EQ (second, tile (1).getWidth());

        delete controller;
    }
}

TEST_F (PresetSegmentControllerTest, AClickOnAnotherTileSelectsItAndReportsOnceWhileTheSelectedOneIgnoresClicks)
{
    auto& row = makeRow (true, { 120, 120, 120 });
    row.callback = &recorder;
    row.layoutButtons();
    showOnDesktop();
    pumpFor (50);     // JUCE's image buttons hit-test against the area they were last painted in

    // The first tile is already selected by the layout, so clicking it must neither report nor
    // change anything.
    clickAt (tile (0), { 30.0f, 14.0f });
    EXPECT_TRUE (recorder.selections.empty());
    EXPECT_EQ (&tile (0), row.selectedButton);

    clickAt (tile (2), { 30.0f, 14.0f });
    ASSERT_EQ (1u, recorder.selections.size());
    EXPECT_EQ (2, recorder.selections[0].index);
    EXPECT_EQ (&row, recorder.selections[0].sender);
    EXPECT_EQ (&tile (2), recorder.selections[0].button);
    EXPECT_EQ (&tile (2), row.selectedButton);

    // The colours swap; the new tile shows its pressed picture in every state, the old one its own again.
    EXPECT_EQ (juce::Colours::white, labelColourOf (tile (2)));
    EXPECT_EQ (juce::Colours::black, labelColourOf (tile (0)));
    EXPECT_EQ (juce::Colours::darkcyan, tile (2).getNormalImage().getPixelAt (10, 10));
    EXPECT_EQ (juce::Colours::darkcyan, tile (2).getOverImage().getPixelAt (10, 10));
    EXPECT_EQ (juce::Colours::grey, tile (0).getNormalImage().getPixelAt (10, 10));
    EXPECT_EQ (juce::Colours::lightgrey, tile (0).getOverImage().getPixelAt (10, 10));

    // Gives the message loop time to repaint the swapped pictures before tile 0 is hit-tested
    // again.
    pumpFor (30);
    clickAt (tile (0), { 30.0f, 14.0f });
    ASSERT_EQ (2u, recorder.selections.size());
    EXPECT_EQ (0, recorder.selections[1].index);
}

TEST_F (PresetSegmentControllerTest, ClicksAreIgnoredWhileDisabledAndOnTransparentParts)
{
    controller = new PresetSegmentController (false);
    windowContent().addAndMakeVisible (controller);
    controller->setBounds (200, 300, 300, 28);
    // The pictures are shown at half size, so their transparent half of 60 px covers x = 0 to 29
    // of a tile. The click at x = 10 falls in it, and the one at x = 50 meets picture column 100,
    // which is opaque.
    for (int i = 0; i < 2; ++i)
        controller->addButton (tilePicture (120, juce::Colours::grey, true), {}, tilePicture (120, juce::Colours::cyan, true),
                               "Tile " + juce::String (i));
    controller->callback = &recorder;
    controller->layoutButtons();
    showOnDesktop();
    pumpFor (50);

    clickAt (tile (1), { 10.0f, 14.0f });
    EXPECT_TRUE (recorder.selections.empty()) << "alpha 0 under the pointer";

    controller->setEnabled (false);
    EXPECT_FALSE (controller->enabled);
    clickAt (tile (1), { 50.0f, 14.0f });
    EXPECT_TRUE (recorder.selections.empty());
    EXPECT_EQ (&tile (0), controller->selectedButton);

    controller->setEnabled (true);
    pumpFor (50);
    // The same spot that was ignored while disabled now selects, which shows that the flag and not
    // the position stopped the earlier click.
    clickAt (tile (1), { 50.0f, 14.0f });
    EXPECT_EQ (1u, recorder.selections.size());
}

TEST_F (PresetSegmentControllerTest, LayingOutAgainReplacesTheRowAndTheLabels)
{
    auto& row = makeRow (false, { 120, 120 });
    row.layoutButtons();
    row.setSelectedButton (1);
    // A SafePointer turns null when its component is deleted, so it can tell that the old row is
    // gone without touching freed memory.
    juce::Component::SafePointer<juce::Component> firstRow (row.row);

    row.layoutButtons();

    EXPECT_EQ (nullptr, firstRow.getComponent());
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (1, tile (i).getNumChildComponents()) << "one label per tile";
        EXPECT_EQ (row.row, tile (i).getParentComponent());
    }

    // A new layout does not keep the earlier choice of tile 1; the selection starts again at the
    // first tile.
    EXPECT_EQ (&tile (0), row.selectedButton);
    EXPECT_EQ (juce::Colours::grey, tile (1).getNormalImage().getPixelAt (10, 10)) << "its own pictures back";
    EXPECT_EQ (juce::Colours::black, labelColourOf (tile (1)));
}

TEST_F (PresetSegmentControllerTest, SelectingOutsideTheTilesLeavesNoneSelected)
{
    auto& row = makeRow (false, { 120, 120 });
    row.layoutButtons();

    // An index with no tile clears the selection instead of being limited to the last tile, and
    // the tile selected before gets its own pictures and black label back.
    row.setSelectedButton (7);
    EXPECT_EQ (nullptr, row.selectedButton);
    EXPECT_EQ (juce::Colours::black, labelColourOf (tile (0)));
    EXPECT_EQ (juce::Colours::grey, tile (0).getNormalImage().getPixelAt (10, 10));
}

TEST_F (PresetSegmentControllerTest, TilesNotYetInARowGoWithTheController)
{
    auto& row = makeRow (false, { 120, 120 });
    // Without layoutButtons the tiles have no row that would delete them, so the controller's
    // destructor has to do it.
    juce::Component::SafePointer<juce::Component> first (&tile (0));

    delete &row;
    EXPECT_EQ (nullptr, first.getComponent());
}
