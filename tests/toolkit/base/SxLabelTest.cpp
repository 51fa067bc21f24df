/*
 * Checks a label's name and text, the width it reports, and what its deletion frees. Expected
 * widths come from JUCE's font at run time, because glyph sizes depend on the machine's fonts. No
 * test shares a label with another.
 */
#include "toolkit/base/SxLabel.h"

#include <gtest/gtest.h>

namespace
{
    // The width JUCE's font gives the whole string, trailing white space included.
    int expectedWidth (const juce::Font& font, const juce::String& text, int leftBorder)
    {
        return (int) font.getStringWidthFloat (text) + leftBorder;
    }
}

TEST (SxLabel, NameAndTextFromTheConstructor)
{
    SxLabel label ("imageLabel", "Load Custom Image");

    EXPECT_EQ (juce::String ("imageLabel"), label.getName());
    EXPECT_EQ (juce::String ("Load Custom Image"), label.getText());
}

TEST (SxLabel, EmptyLabelMeasuresItsBorder)
{
    SxLabel label ("empty", {});
    EXPECT_EQ (5, label.getTextWidth());

    // BorderSize takes top, left, bottom, right, so 9 is the left border and 2 the right. A result
    // of 9, not 11, shows that the right border is left out.
    label.setBorderSize ({ 1, 9, 1, 2 });
    EXPECT_EQ (9, label.getTextWidth());
}

TEST (SxLabel, TextWidthFollowsTheLabelsFontAndKeepsTrailingSpaces)
{
    for (const auto* text : { "LAYERS", "Save Info:", "Ab   ", "  indented" })
    {
        for (float height : { 12.0f, 15.0f, 24.0f })
        {
            SxLabel label ("measured", text);
            label.setFont (juce::Font (height));

            // One pixel of slack covers rounding, since expectedWidth cuts off the fraction.
            EXPECT_NEAR (expectedWidth (label.getFont(), text, 5), label.getTextWidth(), 1) << text << " @ " << height;
        }
    }

    SxLabel bare ("bare", "Ab");
    SxLabel padded ("padded", "Ab   ");
    EXPECT_GT (padded.getTextWidth(), bare.getTextWidth() + 5);
}

TEST (SxLabel, DeletingWhileEditingFreesTheEditorOnce)
{
    // JUCE's label owns its open editor, which is also one of its children.
    juce::Component window;
    window.setBounds (40, 40, 200, 100);
    window.addToDesktop (0);
    window.setVisible (true);

    auto* label = new SxLabel ("presetNameBox", "name");
    window.addAndMakeVisible (label);
    label->setBounds (10, 10, 150, 24);
    label->setEditable (true);
    label->showEditor();
    ASSERT_NE (nullptr, label->getCurrentTextEditor());

    // A child besides the editor shows that the label still deletes its other children; the
    // SafePointer turns null when that happens.
    auto* extra = new juce::Component();
    label->addAndMakeVisible (extra);
    juce::Component::SafePointer<juce::Component> watchExtra (extra);

    delete label;   // under ASan a second free of the editor would fail here
    EXPECT_EQ (nullptr, watchExtra.getComponent());
}
