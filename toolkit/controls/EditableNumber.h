#pragma once

#include "toolkit/base/SxComponent.h"

class SxColorComponent;
class SxLabel;

/** value truncated toward zero and kept within int: infinities saturate, a non-number gives 0. */
int truncateTowardZero (double value);

//==============================================================================
/** Told when the user has finished typing into an EditableNumber. Never deleted through this interface. */
class EditableNumberCallback
{
public:
    virtual ~EditableNumberCallback() = default;

    /** text: the editor's text as typed; value: EditableNumber::getValue at that moment. */
    virtual void editableNumberReturnPressed (const juce::String& text, int value)  { (void) text; (void) value; }
    virtual void editableNumberFocusLost (const juce::String& text, int value)      { (void) text; (void) value; }
};

//==============================================================================
/**
    A whole number shown as text that turns into a text field when clicked. Message thread.

    Showing: the label (white, 12 px, right-justified) over a grey-65 background. A click shows the white
    highlight and the editor ("EditableNumberTextEditor": at most 4 characters of "0123456789+-", all
    selected when focused) with the label's text. Return or focus loss ends editing: the label takes the
    typed text, the editor hides and the owner is told with the text and getValue. Hiding the focused
    editor takes the focus away, so a Return is followed by the focus-lost report as well.

    The label keeps the typed text until the owner rewrites it.
*/
class EditableNumber : public SxComponent,
                       public juce::Label::Listener,
                       public juce::TextEditor::Listener
{
public:
    /** owner may be null; not owned. */
    EditableNumber (const juce::String& initialText, EditableNumberCallback* owner);
    ~EditableNumber() override;

    /** The limits of getValue, each truncated toward zero. */
    virtual void setRange (double minimum, double maximum);

    /** Nothing; a place for subclasses. */
    virtual void editableNumberHook();

    /** Calls editableNumberHook (the number registers with no label, so nothing calls this). */
    void labelTextChanged (juce::Label*) override;

    /** The editor's text read as a decimal integer (leading white space and one sign, then digits up to the
        first other character; 0 without digits), limited to minValue ... maxValue.
    */
    virtual int getValue();

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

    /** A click starts editing. */
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override       {}
    void mouseDrag (const juce::MouseEvent&) override       {}

    /** True between a click and the end of editing. */
    bool isEditing() const;

    /** Children. */
    SxLabel* label = nullptr;
    juce::TextEditor* editor = nullptr;
    SxColorComponent* background = nullptr;
    SxColorComponent* highlight = nullptr;

    EditableNumberCallback* owner;
    juce::String text;
    int minValue = -100;
    int maxValue = 100;

private:
    void endEditing (bool returnPressed);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditableNumber)
};
