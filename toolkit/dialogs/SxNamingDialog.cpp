/*
 * Builds the naming dialog and steers its closing through clickedButton. A click hands that field
 * to beginDropInDialogClosing, and the animator's later report reads it to choose between deleting
 * the dialog and posting the name. The name travels in the message because the text box is gone by
 * the time the callback runs.
 */
#include "toolkit/dialogs/SxNamingDialog.h"

#include "core/app/AppServices.h"
#include "toolkit/base/SxLabel.h"
#include "toolkit/controls/SxRoundRectangleButton.h"
#include "toolkit/dialogs/DropInDialog.h"
#include "toolkit/dialogs/SxNameDialogPassMessage.h"

namespace
{
    constexpr int dialogWidth = 400;
    constexpr int dialogHeight = 150;
    constexpr int slideInMs = 450;

    const juce::Colour captionColour (250, 250, 250);
    const juce::Colour turquoise (81, 196, 212);

    SxLabel* makePrompt (const juce::String& prompt)
    {
        auto* label = new SxLabel ("savePresetLabel", prompt);
        label->setFont (juce::Font (12.0f));
        label->setColour (juce::Label::textColourId, captionColour);
        label->setJustificationType (juce::Justification::centred);
        label->setInterceptsMouseClicks (false, false);
        label->setSize (190, 23);
        return label;
    }

    juce::TextEditor* makeNameBox()
    {
        auto* box = new juce::TextEditor ("presetNameBox");
        box->setInputRestrictions (SxNamingDialog::maxNameLength, SxNamingDialog::allowedCharacters);
        // Lets Return and Escape travel on from the focused box to the dialog's keyPressed.
        // Otherwise the box would keep them.
        box->setEscapeAndReturnKeysConsumed (false);

        // A light box on the dark frame, outlined in the accent colour while it has the focus.
        box->setColour (juce::TextEditor::backgroundColourId, juce::Colour (250, 250, 250));
        box->setColour (juce::TextEditor::textColourId, juce::Colour (30, 30, 30));
        box->setColour (juce::TextEditor::highlightColourId, turquoise.withAlpha (0.45f));
        box->setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (30, 30, 30));
        box->setColour (juce::TextEditor::outlineColourId, juce::Colour (75, 75, 75));
        box->setColour (juce::TextEditor::focusedOutlineColourId, turquoise);
        box->setColour (juce::CaretComponent::caretColourId, juce::Colour (30, 30, 30));
        box->setFont (juce::Font (14.0f));
        box->setIndents (6, 4);
        box->setSize (220, 25);
        return box;
    }
}

const char* const SxNamingDialog::allowedCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_- ";

SxNamingDialog::SxNamingDialog (const juce::String& componentName, SxNamingDialogCallback* callbackToUse,
                                const juce::String& prompt)
    : callback (callbackToUse)
{
    jassert (callback != nullptr);

    setName (componentName);
    setSize (dialogWidth, dialogHeight);    // the start layout reads the dialog's own width
    // The dialog is 150 high, so a top of -151 puts it just above the window's top edge, out of
    // sight until it slides in.
    auto* app = addDropInDialog (*this, "(parent.width / 2) - (width / 2), -151, left+400, top+150");
    // The title label does not exist yet, so this only stores the empty title that createFrame
    // then gives to the label.
    setTitle ({});
    createFrame();

    auto* promptLabel = makePrompt (prompt);
    addAndMakeVisible (promptLabel);
    promptLabel->setCentreRelative (0.5f, 0.3f);

    nameBox = makeNameBox();
    addAndMakeVisible (nameBox);
    // The expression reads the box's own width, which makeNameBox has already set: in a dialog 400
    // wide the left edge is 200 - 110 = 90.
    setLayoutExpression (*nameBox, "parent.width / 2 - (width / 2), 60, left+220, top+25");

    // With the box running from 60 to 85, the buttons start at 97.
    const auto buttonTop = nameBox->getBottom() + 12;

    const auto buttons = addOkAndCancelButtons (*this, *this, buttonTop);
    okButton = buttons.ok;
    cancelButton = buttons.cancel;

    slideDropInDialogIn (animator, *this, slideInMs, 10, 0.0);

    if (app != nullptr)
        app->showModalOverlay (this, true);

    nameBox->grabKeyboardFocus();
}

SxNamingDialog::~SxNamingDialog()
{
    deleteAllChildren();
}

// Clears the pointers along with the children, because the dialog lives on until its message is
// delivered. The inherited titleLabel is included, since setTitle tests it for null before using
// it.
void SxNamingDialog::deleteChildren()
{
    deleteAllChildren();
    titleLabel = nullptr;
    nameBox = nullptr;
    okButton = nullptr;
    cancelButton = nullptr;
}

void SxNamingDialog::buttonClicked (juce::Button* button)
{
    beginDropInDialogClosing (*this, animator, *this, button, clickedButton);
}

void SxNamingDialog::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Goes on only when a click is pending and the movement has ended; any other report is
    // ignored.
    if (clickedButton == nullptr || animator.isAnimating (this))
        return;

    // The choice rests on the button's component name. If the Ok button were named differently,
    // its click would be handled as Cancel.
    const bool confirmed = clickedButton->getName() == "savePresetDoneButton";
    // Cleared before the children are deleted, so it never points to a deleted button, and a
    // repeated report would stop at the check above.
    clickedButton = nullptr;
    animator.removeChangeListener (this);

    if (! confirmed)
    {
        // This dialog is the animator's only listener, so the animator's report ends with this call.
        releaseDropInDialogModalState (*this);
        delete this;
        return;
    }

    // Must be read before deleteChildren, which deletes the box.
    const auto name = nameBox->getText();
    deleteChildren();
    (new SxNameDialogPassMessage (this, name))->post();
}

bool SxNamingDialog::keyPressed (const juce::KeyPress& key)
{
    return clickOkOrCancelForKey (key, *this, okButton, cancelButton);
}
