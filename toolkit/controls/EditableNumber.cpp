/*
 * Switches a number between a label and a text field in the same place. mouseUp copies the label's
 * text to the editor and endEditing copies it back. getValue parses the editor, so it reflects the
 * last edit and not a label the owner has rewritten since. The limits are applied on reading; the
 * text itself stays as typed.
 */
#include "toolkit/controls/EditableNumber.h"

#include "toolkit/base/SxColorComponent.h"
#include "toolkit/base/SxLabel.h"

#include <cmath>
#include <limits>

namespace
{
    const char* const fillParent = "0, 0, left + parent.width, top + parent.height";

    // The editor takes at most this many characters, each from the allowed set.
    constexpr int maxTypedCharacters = 4;
    const char* const allowedCharacters = "0123456789+-";

    SxColorComponent* makeFill (SxPixel colour)
    {
        auto* fill = new SxColorComponent();
        fill->setColour (colour);
        fill->setInterceptsMouseClicks (false, false);
        return fill;
    }

    // Leading white space and one sign, then the digits up to the first other character; 0 without any.
    juce::int64 leadingInteger (const juce::String& text)
    {
        auto p = text.getCharPointer();

        while (juce::CharacterFunctions::isWhitespace (*p))
            ++p;

        bool negative = false;

        // One sign at most is taken: "-12" gives -12, "12-3" stops at the minus and gives 12, and
        // "+-5" gives 0 because the second sign is no digit.
        if (*p == '+' || *p == '-')
            negative = (p.getAndAdvance() == '-');

        juce::int64 value = 0;

        // Capped far beyond int, so a long text cannot overflow.
        while (juce::CharacterFunctions::isDigit (*p) && value < ((juce::int64) 1 << 40))
            value = value * 10 + (p.getAndAdvance() - '0');

        return negative ? -value : value;
    }
}

int truncateTowardZero (double value)
{
    // Converting a NaN or an out-of-range double to int is undefined in C++, so both are dealt
    // with before the cast: 1e12 gives 2147483647 and -2.9 gives -2.
    if (std::isnan (value))
        return 0;

    constexpr auto lowest = (double) std::numeric_limits<int>::min();
    constexpr auto highest = (double) std::numeric_limits<int>::max();
    return (int) juce::jlimit (lowest, highest, value);
}

//==============================================================================
EditableNumber::EditableNumber (const juce::String& initialText, EditableNumberCallback* ownerToTell)
    : owner (ownerToTell),
      text (initialText)
{
    background = makeFill (makeSxPixel (255, 65, 65, 65));
    addAndMakeVisible (background);
    background->setBounds (fillParent);

    highlight = makeFill (makeSxPixel (255, 255, 255, 255));
    addChildComponent (highlight);
    highlight->setBounds (fillParent);

    label = new SxLabel ({}, text);
    label->setFont (juce::Font (12.0f));
    label->setJustificationType (juce::Justification::right);
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (label);
    label->setBounds (fillParent);
    // The label covers the whole number and would keep the clicks to itself; listening to it
    // brings them to mouseUp.
    label->addMouseListener (this, true);

    editor = new juce::TextEditor ("EditableNumberTextEditor");
    editor->setMultiLine (false);
    editor->setBorder (juce::BorderSize<int> (0));
    editor->setText (text, false);
    editor->applyFontToAllText (editor->getFont().withHeight (12.0f));
    editor->setSelectAllWhenFocused (true);
    editor->setInputRestrictions (maxTypedCharacters, allowedCharacters);
    addChildComponent (editor);
    setLayoutExpression (*editor, fillParent);
    editor->addListener (this);
}

EditableNumber::~EditableNumber()
{
    deleteAllChildren();
}

void EditableNumber::setRange (double minimum, double maximum)
{
    minValue = truncateTowardZero (minimum);
    maxValue = truncateTowardZero (maximum);
}

void EditableNumber::editableNumberHook()
{
}

void EditableNumber::labelTextChanged (juce::Label*)
{
    editableNumberHook();
}

int EditableNumber::getValue()
{
    const auto value = leadingInteger (editor->getText());
    // With the initial limits "250" gives 100 and "-" gives 0. If the minimum is above the
    // maximum, the minimum wins.
    return (int) juce::jmax ((juce::int64) minValue, juce::jmin ((juce::int64) maxValue, value));
}

bool EditableNumber::isEditing() const
{
    return editor->isVisible();
}

void EditableNumber::mouseUp (const juce::MouseEvent&)
{
    highlight->setVisible (true);
    editor->setText (label->getText(), false);
    editor->setVisible (true);
    // Comes after setVisible, because JUCE gives keyboard focus only to a component that is
    // showing.
    editor->grabKeyboardFocus();
}

void EditableNumber::textEditorTextChanged (juce::TextEditor&)
{
}

void EditableNumber::textEditorReturnKeyPressed (juce::TextEditor&)
{
    endEditing (true);
}

void EditableNumber::textEditorFocusLost (juce::TextEditor&)
{
    endEditing (false);
}

void EditableNumber::endEditing (bool returnPressed)
{
    const auto typed = editor->getText();
    // Runs at each end of editing, so after Return the focus loss writes the typed text here
    // again. An owner that rewrites the label has to do so in both reports.
    label->setText (typed, juce::dontSendNotification);
    editor->setVisible (false);

    const juce::Component::SafePointer<EditableNumber> alive (this);

    if (owner != nullptr)
    {
        if (returnPressed)
            owner->editableNumberReturnPressed (typed, getValue());
        else
            owner->editableNumberFocusLost (typed, getValue());
    }

    // The owner may have deleted this number.
    if (alive != nullptr)
        highlight->setVisible (false);
}
