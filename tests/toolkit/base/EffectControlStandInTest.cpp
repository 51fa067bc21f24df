#include "tests/support/toolkit-gui/ToolkitGuiFixture.h"

// The GUI fixture's stand-in for the window content's right-hand column, which slide-in panels and image
// lists attach to.
using EffectControlStandInTest = ToolkitGuiFixture;

TEST_F (EffectControlStandInTest, ColumnSitsAtTheRightBelowTheTopBar)
{
    auto& column = effectControlComponent();

    EXPECT_EQ (&column, services().effectControlComponent);
    EXPECT_EQ (&column, &effectControlComponent());                      // made once
    EXPECT_EQ (juce::String ("effectControlComponent"), column.getName());
    EXPECT_EQ (juce::String ("effectControlComponent"), column.getComponentID());
    EXPECT_EQ (juce::Rectangle<int> (1024 - 256, 33, 256, 660 - 33), column.getBounds());
    EXPECT_TRUE (column.isVisible());

    auto* topBar = windowContent().findChildWithID ("topBar");
    ASSERT_NE (nullptr, topBar);
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 1024, 33), topBar->getBounds());

    // The column follows the window.
    windowContent().setSize (1200, 700);
    EXPECT_EQ (juce::Rectangle<int> (1200 - 256, 33, 256, 700 - 33), column.getBounds());

    const auto image = paintToImage (windowContent());
    EXPECT_EQ (juce::Colour (0x34, 0x34, 0x34), image.getPixelAt (1100, 300));
    EXPECT_EQ (juce::Colour (0x41, 0x41, 0x41), image.getPixelAt (500, 10));
}
