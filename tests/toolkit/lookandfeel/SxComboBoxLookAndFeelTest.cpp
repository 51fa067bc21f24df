/*
 * Checks the combo box look: the box and its arrows, the text label placed inside it, the sizes
 * and drawing of its pop-up entries, the font preview mode and the bubble. Methods are called
 * directly on a look and the drawing goes through recordComboDrawing, so expected values are
 * compared with recorded colours, bounds and fonts. drawEntry adds a fixed entry size and shortcut
 * for the tests of pop-up entries. Colours set on a component or on the look beforehand show where
 * each drawn colour is taken from.
 */
#include "toolkit/lookandfeel/SxComboBoxLookAndFeel.h"
#include "tests/support/toolkit-gui/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using Kind = RecordingGraphicsContext::Kind;
    using Recording = RecordingGraphicsContext::Recording;

    Recording recordComboDrawing (int width, int height, const std::function<void (juce::Graphics&)>& draw)
    {
        return RecordingGraphicsContext::record (width, height, draw);
    }

    // Passes the shortcut "Cmd+X" every time, so a test that counts glyphs also finds out whether
    // the shortcut was drawn. The two null pointers are the icon and the entry's own colour.
    Recording drawEntry (SxComboBoxLookAndFeel& look, const juce::String& text, bool separator = false)
    {
        return recordComboDrawing (180, 20, [&] (juce::Graphics& g)
        {
            look.drawPopupMenuItem (g, { 0, 0, 180, 20 }, separator, true, false, false, false, text, "Cmd+X",
                                    nullptr, nullptr);
        });
    }
}

TEST (SxComboBoxLookAndFeelTest, DisabledBoxDrawsItsBackgroundOnlyEnabledBoxAddsTheArrowPair)
{
    SxComboBoxLookAndFeel look;
    juce::ComboBox box;
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff333333));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffb4b4b4));
    box.setSize (150, 22);

    const auto draw = [&]
    {
        // The arrow button is the 22 by 22 square that starts at x = 128 and ends at the box's
        // right edge, 150. The lambda reads the box when called, so the same call serves the
        // disabled and enabled states.
        return recordComboDrawing (150, 22, [&] (juce::Graphics& g) { look.drawComboBox (g, 150, 22, false, 128, 0, 22, 22, box); });
    };

    box.setEnabled (false);
    const auto disabled = draw().entries;
    ASSERT_EQ (disabled.size(), 1u);
    EXPECT_EQ (disabled[0].colour, juce::Colour (0xff333333));

    box.setEnabled (true);
    const auto enabled = draw().entries;
    // The first entry is the background again. Both triangles arrive as one entry, so its bounds
    // enclose the pair: x from 134.6 to 143.4 and y from 5.5 to 16.5.
    ASSERT_EQ (enabled.size(), 2u);
    EXPECT_EQ (enabled[1].colour, juce::Colour (0xffb4b4b4));

    // Both triangles: from (bx + bw * 0.3, by + bh * 0.25) to (bx + bw * 0.7, by + bh * 0.75).
    const auto& arrows = enabled[1].bounds;
    EXPECT_NEAR (arrows.getX(), 128 + 22 * 0.3f, 0.001f);
    EXPECT_NEAR (arrows.getRight(), 128 + 22 * 0.7f, 0.001f);
    EXPECT_NEAR (arrows.getY(), 22 * 0.25f, 0.001f);
    EXPECT_NEAR (arrows.getBottom(), 22 * 0.75f, 0.001f);
}

TEST (SxComboBoxLookAndFeelTest, IdealItemSizes)
{
    SxComboBoxLookAndFeel look;
    const juce::Font thirteen (13.0f);

    struct Case { const char* name; juce::String text; bool separator; int standard; int width, height; };
    // A separator takes half the standard height (22 gives 11), or 10 when there is none. Text is
    // as wide as its string plus twice the entry's height. Without a standard height, 13 * 1.3 =
    // 16.9 rounds to 17, so 34 is added. A 10 px entry is too low for 13 point, so the font
    // shrinks to 10 / 1.3, about 7.7, and the text is measured in that.
    const Case cases[] = {
        { "separator of a standard height", {},      true,  22, 50, 11 },
        { "separator without one",          {},      true,  0,  50, 10 },
        { "text at a standard height",      "Arial", false, 22, thirteen.getStringWidth ("Arial") + 44, 22 },
        { "text without one",               "Arial", false, 0,  thirteen.getStringWidth ("Arial") + 34, 17 },
        { "text in a short entry",          "Arial", false, 10, juce::Font (10.0f / 1.3f).getStringWidth ("Arial") + 20, 10 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starting from -1 shows that both results are really written, since no case expects a
        // negative size.
        int w = -1, h = -1;
        look.getIdealPopupMenuItemSize (c.text, c.separator, c.standard, w, h);
        EXPECT_EQ (w, c.width);
        EXPECT_EQ (h, c.height);
    }
}

TEST (SxComboBoxLookAndFeelTest, TextBoxSitsInsideTheBoxIn13PointInTheBoxsTextColour)
{
    SxComboBoxLookAndFeel look;
    juce::ComboBox box;
    box.setColour (juce::ComboBox::textColourId, juce::Colour (0xffeeeeee));
    box.setSize (150, 22);

    // The look hands over a new label that the caller owns, hence the unique_ptr.
    std::unique_ptr<juce::Label> label (look.createComboBoxTextBox (box));
    ASSERT_NE (label, nullptr);
    EXPECT_TRUE (label->getName().isEmpty());
    EXPECT_TRUE (label->getText().isEmpty());

    look.positionComboBoxText (box, *label);
    // The width is 150 + 3 - 22 = 131, which leaves most of the square button at the right
    // uncovered. The height is the box's 22 less one pixel at the top and bottom.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 1, 150 + 3 - 22, 20));
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 13.0f);
    EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeight(), 13.0f);

    EXPECT_EQ (look.getComboBoxTextColour (box), juce::Colour (0xffeeeeee));

    // The free function is given only the box, so the look has to be installed on it before the
    // call.
    box.setLookAndFeel (&look);
    EXPECT_EQ (getComboBoxTextColour (box), juce::Colour (0xffeeeeee)) << "answered through the additions' interface";
    box.setLookAndFeel (nullptr);
}

TEST (SxComboBoxLookAndFeelTest, EntriesUseTheMenuFontAndDrawNoShortcut)
{
    SxComboBoxLookAndFeel look;
    look.setColour (juce::PopupMenu::textColourId, juce::Colours::white);

    const auto glyphs = drawEntry (look, "Ribbon").ofKind (Kind::glyph);
    ASSERT_EQ (glyphs.size(), 6u) << "the text's six letters only";
    EXPECT_FLOAT_EQ (glyphs.front().fontHeight, 13.0f);
    EXPECT_EQ (glyphs.front().colour, juce::Colours::white);
    // The 18 is the entry's height of 20 less one pixel at each side. The division is in integers,
    // so 90 / 4 gives 22 and the text starts near x = 23.
    EXPECT_NEAR (glyphs.front().bounds.getX(), 1.0f + (18 * 5) / 4, 0.5f) << "after the icon column";

    const auto separator = drawEntry (look, {}, true).entries;
    ASSERT_EQ (separator.size(), 2u);
    // The lines are 5 px short of the entry at both ends, 180 - 10 = 170, and fill rows 9 and 10,
    // the two that meet at mid-height.
    EXPECT_EQ (separator[0].bounds, juce::Rectangle<float> (5, 9, 170, 1));
    EXPECT_EQ (separator[0].colour, juce::Colour (0x33000000));
    EXPECT_EQ (separator[1].bounds, juce::Rectangle<float> (5, 10, 170, 1));
    EXPECT_EQ (separator[1].colour, juce::Colour (0x66ffffff));
}

TEST (SxComboBoxLookAndFeelTest, FontPreviewDrawsEachEntryInTheTypefaceItNames)
{
    // The cases need this font on the machine; without it the test stops here rather than
    // reporting a wrong typeface later.
    ASSERT_TRUE (juce::Font::findAllTypefaceNames().contains ("DejaVu Sans")) << "fonts-dejavu-core";

    SxComboBoxLookAndFeel look;
    look.fontPreview = true;

    struct Case { const char* text; juce::String typeface; };
    // The first two cases show that names match regardless of case and resolve to the installed
    // spelling. An unknown name falls back to the default typeface, so the entry stays readable.
    const Case cases[] = {
        { "dejavu sans", "DejaVu Sans" },
        { "DEJAVU SANS", "DejaVu Sans" },
        { "NoSuchFont",  juce::Font().getTypefaceName() },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto glyphs = drawEntry (look, c.text).ofKind (Kind::glyph);
        ASSERT_FALSE (glyphs.empty());
        EXPECT_EQ (glyphs.front().typefaceName, c.typeface);
        // The preview uses the default font's height, not the 13 point menu font, limited to 20 /
        // 1.3, about 15.38, so that it fits the entry.
        EXPECT_FLOAT_EQ (glyphs.front().fontHeight, juce::jmin (juce::Font().getHeight(), 20.0f / 1.3f));
    }

    look.fontPreview = false;
    EXPECT_EQ (drawEntry (look, "dejavu sans").ofKind (Kind::glyph).front().typefaceName, juce::Font().getTypefaceName());
}

TEST (SxComboBoxLookAndFeelTest, BubbleTakesTheBubbleComponentsBackground)
{
    struct Bubble : public juce::BubbleComponent
    {
        void getContentSize (int& w, int& h) override   { w = h = 10; }
        void paintContent (juce::Graphics&, int, int) override {}
    } bubble;

    // An arbitrary colour set on the bubble itself, so the first fill can match only if the look
    // asks the component for its background.
    bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xff123456));
    SxComboBoxLookAndFeel look;

    const auto fills = recordComboDrawing (100, 80, [&] (juce::Graphics& g) { look.drawBubble (g, bubble, { 50, 2 }, { 10, 20, 80, 50 }); })
                           .ofKind (Kind::fill);
    ASSERT_EQ (fills.size(), 2u);
    EXPECT_EQ (fills[0].colour, juce::Colour (0xff123456));
    EXPECT_EQ (fills[1].colour, juce::Colour (0xccffffff));
}
