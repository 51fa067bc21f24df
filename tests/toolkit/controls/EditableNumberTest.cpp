/*
 * Checks how the number field turns typed text into a limited integer and how an edit begins and
 * ends. A click's release opens the editor; return or loss of focus closes it, copies the text to
 * the label and tells the owner both the text and the value. The editor's handlers are called
 * directly, so no window or keyboard focus is needed.
 */
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/EditableNumber.h"

#include <gtest/gtest.h>

namespace
{
    // Writes each call as one string, so kind, text and value are compared together, for example
    // "return 250 100".
    struct Recorder : public EditableNumberCallback
    {
        void editableNumberReturnPressed (const juce::String& text, int value) override
        {
            calls.add ("return " + text + " " + juce::String (value));
        }

        void editableNumberFocusLost (const juce::String& text, int value) override
        {
            calls.add ("focus " + text + " " + juce::String (value));
        }

        juce::StringArray calls;
    };

    /** A click's release on the number, as JUCE hands it over. */
    void clickOn (EditableNumber& number)
    {
        const juce::MouseEvent release (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                                        juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation,
                                        juce::MouseInputSource::defaultRotation,
                                        juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                                        &number, &number, juce::Time::getCurrentTime(), {},
                                        juce::Time::getCurrentTime(), 1, false);
        // Only the release is delivered, with no press before it, and that alone has to open the
        // editor.
        number.mouseUp (release);
    }
}

TEST (EditableNumber, ReadsTheLeadingIntegerWithinItsLimits)
{
    struct Case { const char* text; int minimum, maximum, value; };
    // The leading integer is read first and then limited. Leading spaces and a plus sign are
    // accepted, reading stops at the first other character ("  -7x" gives -7), and a number too
    // long for an int ends at the limit.
    const Case cases[] = {
        { "42",    -100, 100, 42 },
        { "  -7x", -100, 100, -7 },
        { "+12",   -100, 100, 12 },
        { "150",   0,    100, 100 },
        { "-",     0,    100, 0 },
        { "-",     5,    10,  5 },     // a lone minus is 0, then limited
        { "",      -100, 100, 0 },
        { "abc",   -100, 100, 0 },
        { "-500",  -100, 100, -100 },
        { "99999999999999999999", -100, 100, 100 },
    };

    Recorder owner;
    EditableNumber number ("+0", &owner);
    // Without a call to setRange the limits are -100 and 100.
    EXPECT_EQ (-100, number.minValue);
    EXPECT_EQ (100, number.maxValue);

    for (const auto& c : cases)
    {
        number.setRange (c.minimum, c.maximum);
        number.editor->setText (c.text, false);
        EXPECT_EQ (c.value, number.getValue()) << c.text;
    }

    // Fractional limits lose their fraction towards zero: -2.9 becomes -2, not -3.
    number.setRange (-2.9, 2.9);
    EXPECT_EQ (-2, number.minValue);
    EXPECT_EQ (2, number.maxValue);
}

TEST (EditableNumber, EndsEditingTheSameWayOnReturnAndOnFocusLoss)
{
    Recorder owner;
    EditableNumber number ("+0", &owner);
    number.setSize (36, 18);
    number.setRange (0, 100);

    EXPECT_EQ (juce::String ("+0"), number.label->getText());
    EXPECT_FALSE (number.isEditing());
    EXPECT_FALSE (number.highlight->isVisible());
    EXPECT_TRUE (number.background->isVisible());
    EXPECT_EQ (juce::String ("EditableNumberTextEditor"), number.editor->getName());

    clickOn (number);
    EXPECT_TRUE (number.isEditing());
    EXPECT_TRUE (number.highlight->isVisible());
    EXPECT_EQ (juce::String ("+0"), number.editor->getText());

    number.editor->setText ("250", false);
    number.textEditorReturnKeyPressed (*number.editor);
    EXPECT_FALSE (number.isEditing());
    EXPECT_FALSE (number.highlight->isVisible());
    EXPECT_EQ (juce::String ("250"), number.label->getText());   // as typed, until the owner rewrites it

    clickOn (number);
    number.editor->setText ("7", false);
    number.textEditorFocusLost (*number.editor);

    // The text is passed on as typed and only the value is limited, so 250 arrives with 100 in a
    // range of 0 to 100.
    EXPECT_EQ (juce::StringArray ({ "return 250 100", "focus 7 7" }), owner.calls);
}

TEST (EditableNumber, WorksWithoutAnOwner)
{
    // A null owner must not stop the edit from ending and the label from taking the text.
    EditableNumber number ("3", nullptr);
    clickOn (number);
    number.textEditorReturnKeyPressed (*number.editor);
    EXPECT_EQ (juce::String ("3"), number.label->getText());
}
