// What the placement tool draws over the canvas, painted into an image (no window): outlines and handles,
// item buttons, the box around several, the rubber band, the hover outline and the owner's overlay.
#include "resources/pictures/InterfacePictures.h"
#include "tests/support/toolkit-gui/RecordingGraphicsContext.h"
#include "tests/tools/PlacementToolTestSupport.h"

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace SxPlacementToolPaintTestFile
{

using namespace placementtest;
using Kind = RecordingGraphicsContext::Kind;

namespace
{
    juce::Colour argb (int alpha, int red, int green, int blue)
    {
        return juce::Colour ((juce::uint8) red, (juce::uint8) green, (juce::uint8) blue, (juce::uint8) alpha);
    }

    /** The fills of one colour, in drawing order. */
    RecordingGraphicsContext::Entries fillsOf (const RecordingGraphicsContext::Recording& r, juce::Colour colour)
    {
        RecordingGraphicsContext::Entries result;

        for (auto& e : r.ofKind (Kind::fill))
            if (e.colour == colour)
                result.push_back (e);

        return result;
    }

    /** The thickness of a stroked outline segment: the smaller side of its bounds. */
    float thicknessOf (const RecordingGraphicsContext::Entry& e)
    {
        return juce::jmin (e.bounds.getWidth(), e.bounds.getHeight());
    }

    bool hasSquare (const RecordingGraphicsContext::Entries& fills, float x, float y, float side)
    {
        for (auto& e : fills)
            if (e.bounds == juce::Rectangle<float> (x - side / 2.0f, y - side / 2.0f, side, side))
                return true;

        return false;
    }
}

class PlacementToolPaintTest : public PlacementToolTest
{
protected:
    RecordingGraphicsContext::Recording paint()
    {
        return RecordingGraphicsContext::record (300, 250, [this] (juce::Graphics& g)
        {
            tool.paintOverDocument (g, document.getImageDisplayArea());
        });
    }
};

TEST_F (PlacementToolPaintTest, ASelectedPlacementHasItsOutlineHandlesAndButtons)
{
    owner.add (makePlacement (100, 100, 100, 50, 0.0, true));     // corners (50, 75) .. (150, 125)
    owner.add (makePlacement (250, 200, 40, 40));
    tool.deleteButtonShown = tool.editButtonShown = tool.duplicateButtonShown = true;

    const auto r = paint();

    // The outline: four segments black at alpha 100, 3 px, under four white ones, 2 px.
    const auto black = fillsOf (r, argb (100, 0, 0, 0));
    const auto white = fillsOf (r, juce::Colours::white);
    ASSERT_EQ (black.size(), 4u);

    for (auto& e : black)
        EXPECT_FLOAT_EQ (thicknessOf (e), 3.0f);

    EXPECT_EQ (black[0].bounds, juce::Rectangle<float> (50.0f, 73.5f, 100.0f, 3.0f)) << "0 to 2, the top edge first";
    EXPECT_FLOAT_EQ (thicknessOf (white[0]), 2.0f);

    // Handles: grey 128 squares of 12 with white squares of 10 inside, on the corners, the centre and the
    // four edge midpoints.
    const auto grey = fillsOf (r, argb (255, 128, 128, 128));
    EXPECT_EQ (grey.size(), 9u);

    const std::pair<float, float> handlePoints[] = { { 50, 75 }, { 150, 125 }, { 100, 100 }, { 100, 75 }, { 150, 100 } };

    for (auto [x, y] : handlePoints)
    {
        EXPECT_TRUE (hasSquare (grey, x, y, 12.0f)) << x << ", " << y;
        EXPECT_TRUE (hasSquare (white, x, y, 10.0f)) << x << ", " << y;
    }

    // The pixels (away from the buttons): a grey ring around the white handle of corner 3; white on the top
    // edge with the black rim showing above it.
    EXPECT_EQ (r.image.getPixelAt (144, 125), argb (255, 128, 128, 128));
    EXPECT_EQ (r.image.getPixelAt (150, 125), juce::Colours::white);
    EXPECT_EQ (r.image.getPixelAt (140, 74), juce::Colours::white);
    EXPECT_EQ (r.image.getPixelAt (140, 73).getRed(), 0);
    EXPECT_NEAR (r.image.getPixelAt (140, 73).getAlpha(), 50, 3) << "half of the 3 px stroke's outer row";
    EXPECT_EQ (r.image.getPixelAt (250, 200).getAlpha(), 0) << "the unselected placement has no outline";

    // The three buttons, 23 x 23 at their positions less 11: delete (124, 75), edit (76, 75), duplicate
    // (100, 99).
    const auto images = r.ofKind (Kind::image);
    ASSERT_EQ (images.size(), 3u);
    EXPECT_EQ (images[0].bounds, juce::Rectangle<float> (113, 64, 23, 23));
    EXPECT_EQ (images[1].bounds, juce::Rectangle<float> (65, 64, 23, 23));
    EXPECT_EQ (images[2].bounds, juce::Rectangle<float> (89, 88, 23, 23));
    EXPECT_EQ (images[0].image.getPixelData(), InterfacePictures::get ("item_delete").getPixelData());

    // Without edge handles: five squares.
    tool.edgeHandlesEnabled = false;
    EXPECT_EQ (fillsOf (paint(), argb (255, 128, 128, 128)).size(), 5u);
}

TEST_F (PlacementToolPaintTest, SeveralSelectedShareABoxWithOnlyTheDeleteButton)
{
    owner.add (makePlacement (20, 20, 20, 20, 0.0, true));     // bounds (10, 10, 29, 29)
    owner.add (makePlacement (50, 60, 20, 20, 0.0, true));     // bounds (40, 50, 59, 69)
    tool.deleteButtonShown = tool.editButtonShown = tool.duplicateButtonShown = true;
    tool.setActive (true);

    auto r = paint();

    // Each placement's faint outline at 0.65: black alpha 65, white alpha 165, no handles of their own.
    EXPECT_EQ (fillsOf (r, argb (65, 0, 0, 0)).size(), 8u);
    EXPECT_EQ (fillsOf (r, argb (165, 255, 255, 255)).size(), 8u);

    // The box: (40, 40, 40) at alpha 100, 3 px, under white at 225, 1 px; handles on its corners and centre.
    const auto dark = fillsOf (r, argb (100, 40, 40, 40));
    const auto light = fillsOf (r, argb (225, 255, 255, 255));
    ASSERT_EQ (dark.size(), 4u);
    ASSERT_EQ (light.size(), 4u);
    EXPECT_FLOAT_EQ (thicknessOf (dark[0]), 3.0f);
    EXPECT_FLOAT_EQ (thicknessOf (light[0]), 1.0f);

    const auto grey = fillsOf (r, argb (255, 128, 128, 128));
    EXPECT_EQ (grey.size(), 5u);
    EXPECT_TRUE (hasSquare (grey, 34.5f, 39.5f, 12.0f)) << "the box centre";
    EXPECT_TRUE (hasSquare (grey, 9.5f, 9.5f, 12.0f)) << "corner 0";

    const auto images = r.ofKind (Kind::image);
    ASSERT_EQ (images.size(), 1u) << "edit and duplicate need exactly one selected";
    EXPECT_EQ (images[0].image.getPixelData(), InterfacePictures::get ("item_delete").getPixelData());

    // Without faint outlines only the box is drawn.
    tool.multiSelectionOutlines = false;
    r = paint();
    EXPECT_TRUE (fillsOf (r, argb (65, 0, 0, 0)).empty());

    // The box drawn as an item: a full outline with handles, edge handles included.
    tool.selectionBoxAsItem = true;
    r = paint();
    EXPECT_EQ (fillsOf (r, argb (100, 0, 0, 0)).size(), 4u);
    EXPECT_EQ (fillsOf (r, argb (255, 128, 128, 128)).size(), 9u);
}

TEST_F (PlacementToolPaintTest, RubberBandHoverOutlineAndTheOverlayLast)
{
    owner.add (makePlacement (100, 100, 100, 50));
    owner.add (makePlacement (250, 200, 40, 40));
    tool.hoverHighlightEnabled = true;
    tool.hoverPlacement = owner.owned[1].get();
    tool.handleMode = SxPlacementTool::modeArea;
    tool.dragAnchor.x = 60;
    tool.dragAnchor.y = 40;
    tool.areaCorner.x = 10;
    tool.areaCorner.y = 10;

    const auto r = paint();

    // The hover outline: 1.1 px white at alpha 150, around the hovered placement only.
    const auto hover = fillsOf (r, argb (150, 255, 255, 255));
    ASSERT_EQ (hover.size(), 4u);
    EXPECT_NEAR (thicknessOf (hover[0]), 1.1f, 1e-4f);
    EXPECT_NEAR (hover[0].bounds.getX(), 230.0f, 1e-4f);

    // The rubber band from (10, 10) to (60, 40): 51 x 31, white at alpha 85, then three 1 px frames.
    const auto band = fillsOf (r, argb (85, 255, 255, 255));
    ASSERT_EQ (band.size(), 1u);
    EXPECT_EQ (band[0].bounds, juce::Rectangle<float> (10, 10, 51, 31));
    EXPECT_EQ (r.image.getPixelAt (30, 25), argb (85, 255, 255, 255));
    EXPECT_EQ (r.image.getPixelAt (9, 25), juce::Colours::white) << "the middle frame, 1 px out";
    EXPECT_EQ (r.image.getPixelAt (8, 25), argb (55, 0, 0, 0)) << "the outer frame";
    EXPECT_EQ (fillsOf (r, argb (55, 0, 0, 0)).size(), 8u) << "two frames of four sides";

    // The owner's overlay comes last.
    ASSERT_FALSE (r.entries.empty());
    EXPECT_EQ (r.entries.back().colour, owner.overlayColour);
    EXPECT_EQ (owner.log.joinIntoString ("|"), "overlay");

    // Selected, it is not outlined as hovered.
    owner.owned[1]->isSelected = true;
    EXPECT_TRUE (fillsOf (paint(), argb (150, 255, 255, 255)).empty());
}

TEST_F (PlacementToolPaintTest, NothingWithAnEmptyOrMissingOwner)
{
    tool.handleMode = SxPlacementTool::modeArea;
    auto r = paint();
    EXPECT_TRUE (r.entries.empty());
    EXPECT_TRUE (owner.log.isEmpty()) << "no overlay either";

    tool.placementCallback = nullptr;
    r = paint();
    EXPECT_TRUE (r.entries.empty());
}

} // namespace SxPlacementToolPaintTestFile
