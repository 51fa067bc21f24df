/*
 * Runs the sign-up panel from its slide in to its own deletion. The constructor builds the
 * children and makes the dialog modal; a button or key starts the closing slide, and the
 * animator's change message then finishes it. Cancel deletes the dialog there, while Ok passes the
 * address on in a posted message that deletes it afterwards. The dialog owns its children through
 * raw pointers, so it must be made with new and not be touched after either deletion.
 */
#include "framework/services/SxEmailSignupDialog.h"

#include "framework/app/GenericAppComponentLayers.h"
#include "framework/document/GenericAppDocument.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "toolkit/dialogs/DropInDialog.h"

namespace
{
    constexpr int slideInMs = 450;

    // An e-mail address is at most 254 characters.
    constexpr int maxAddressLength = 254;

    const juce::Colour turquoise (81, 196, 212);

    // A read-only text editor serves as a wrapping label: no caret, scrollbars, menu or visible
    // box, and clicks pass through it. The dialog that adds it as a child owns it.
    juce::TextEditor* makeExplanation()
    {
        auto* text = new juce::TextEditor ("savePresetLabel");
        text->setMultiLine (true, true);
        text->setReadOnly (true);
        text->setCaretVisible (false);
        text->setScrollbarsShown (false);
        text->setPopupMenuEnabled (false);
        text->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        text->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        text->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
        text->setColour (juce::TextEditor::textColourId, juce::Colours::white);
        // Colour and font are set before the text, because a text editor applies them to text
        // inserted afterwards.
        text->setFont (juce::Font (14.0f));
        text->setIndents (0, 0);
        text->setText ("Fill in email address to sign up for Corvane Newsletters and new product announcements. "
                       "(You can opt-out at any time)", false);
        text->setInterceptsMouseClicks (false, false);
        return text;
    }

    juce::TextEditor* makeAddressBox()
    {
        auto* box = new juce::TextEditor ("presetNameBox");
        // Limits the length only; no set of allowed characters is given, so the address is not
        // checked here.
        box->setInputRestrictions (maxAddressLength);
        // Lets Return and Escape travel up to the dialog's keyPressed while the box has the focus.
        box->setEscapeAndReturnKeysConsumed (false);
        box->setPopupMenuEnabled (false);
        box->setColour (juce::TextEditor::backgroundColourId, juce::Colour (250, 250, 250));
        box->setColour (juce::TextEditor::textColourId, juce::Colour (30, 30, 30));
        box->setColour (juce::TextEditor::highlightColourId, turquoise.withAlpha (0.45f));
        box->setColour (juce::TextEditor::outlineColourId, juce::Colour (75, 75, 75));
        box->setColour (juce::TextEditor::focusedOutlineColourId, turquoise);
        box->setColour (juce::CaretComponent::caretColourId, juce::Colour (30, 30, 30));
        box->setFont (juce::Font (14.0f));
        box->setIndents (6, 4);
        box->setSize (150, 25);
        return box;
    }
}

SxEmailSignupDialog::SxEmailSignupDialog (GenericAppComponentLayers* ownerToUse)
    : owner (ownerToUse)
{
    setName ("EmailSignup");
    setSize (300, 200);
    // Centred on the parent and starting at -201: with a height of 200 the lower edge lies at -1,
    // just out of sight. The size is set first because the expression reads the width.
    addDropInDialog (*this, "(parent.width / 2) - (width / 2), -201, left+300, top+200");
    setTitle ({});
    createFrame();

    auto* explanation = makeExplanation();
    addAndMakeVisible (explanation);
    // Four lines of the 14 pt text: the box reaches down to the address field, so the last line is not cut.
    setLayoutExpression (*explanation, "20, 30, left+260, top+68");

    addressBox = makeAddressBox();
    addAndMakeVisible (addressBox);
    // Centred in the 300 wide panel: 150 - 75 puts the left edge at 75.
    setLayoutExpression (*addressBox, "parent.width / 2 - (width / 2), 100, left+150, top+25");

    // The address box's top and height plus a gap of 12, which gives 137. It must follow any
    // change to that box's layout.
    const int buttonTop = 100 + 25 + 12;

    const auto buttons = addOkAndCancelButtons (*this, *this, buttonTop);
    okButton = buttons.ok;
    cancelButton = buttons.cancel;

    slideDropInDialogIn (animator, *this, slideInMs, 10, 0.0);

    if (owner != nullptr)
        owner->showModalOverlay (this, true);

    // Comes last, since a component can take the keyboard focus only once it is showing.
    addressBox->grabKeyboardFocus();
}

SxEmailSignupDialog::~SxEmailSignupDialog()
{
    // After Ok the children are already gone and this finds nothing to delete.
    deleteAllChildren();
}

void SxEmailSignupDialog::buttonClicked (juce::Button* button)
{
    beginDropInDialogClosing (*this, animator, *this, button, clickedButton);
}

void SxEmailSignupDialog::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Change messages that arrive before a button was chosen, or while the panel still moves, are
    // ignored.
    if (clickedButton == nullptr || animator.isAnimating (this))
        return;

    // Compared before the pointer is cleared; clearing it makes any further change message do
    // nothing.
    const bool confirmed = clickedButton == okButton;
    clickedButton = nullptr;
    animator.removeChangeListener (this);

    if (! confirmed)
    {
        releaseDropInDialogModalState (*this);
        // The return must follow at once, as no member may be used after this.
        delete this;
        return;
    }

    // Read before the children are deleted, because the address box is one of them.
    const auto address = addressBox->getText();
    deleteAllChildren();
    addressBox = nullptr;
    okButton = nullptr;
    cancelButton = nullptr;
    (new SxEmailDialogPassMessage (this, address))->post();
}

bool SxEmailSignupDialog::keyPressed (const juce::KeyPress& key)
{
    return clickOkOrCancelForKey (key, *this, okButton, cancelButton);
}

//==============================================================================
SxEmailDialogPassMessage::SxEmailDialogPassMessage (SxEmailSignupDialog* dialogToReport, const juce::String& enteredAddress)
    : dialog (dialogToReport), address (enteredAddress)
{
}

void SxEmailDialogPassMessage::messageCallback()
{
    auto* signup = dialog.getComponent();

    if (signup == nullptr)
        return;

    // A dialog without an owner submits nothing but is still deleted below.
    if (auto* owner = signup->owner)
    {
        if (owner->document != nullptr)
            owner->document->grabKeyboardFocus();

        owner->submitNewsletterSignup (address);
    }

    // The pointer is asked again, because the calls above may have deleted the dialog; it is null
    // in that case.
    if (auto* stillThere = dialog.getComponent())
    {
        releaseDropInDialogModalState (*stillThere);
        delete stillThere;
    }
}
