#pragma once

#include "core/app/AppDocumentView.h"
#include "core/canvas/SxGeometry.h"
#include "framework/juce-additions/ComponentHooks.h"
#include "toolkit/base/SxCallbacks.h"

#include <juce_gui_basics/juce_gui_basics.h>

class AppServices;
class SxCallOutBox;
class SxColorSelector;
class SxDialogPanelComponent;

//==============================================================================
/** Told of every colour the user picks with an SxColorPicker. Never deleted through this interface. */
class SxColorPickerCallback
{
public:
    /** colour's alpha is the selector's when the picker shows alpha, else 255. */
    virtual void colorPickerChanged (juce::Button* picker, SxPixel colour)     { (void) picker; (void) colour; }

protected:
    ~SxColorPickerCallback() = default;
};

//==============================================================================
/**
    A colour chip. A click opens the picker's selector in a call-out bubble beside it (or, in dialog mode, in
    a titled panel); while the bubble is open a click on the document's picture takes the colour under the
    pointer. Message thread.

    Every change writes boundColour (when set) and is reported to callback (when set), one report per change,
    on a later turn of the message loop. Closing the bubble repeats the last report once when this opening
    reported anything. setColour and update never report.

    The picker owns its selector for its whole life; the bubble and the dialog panel exist only while open.
    A picker deleted while open closes everything it opened.
*/
class SxColorPicker : public GenericAppDocumentMouseInterceptCallback,
                      public WithComponentHooks<juce::Button>,
                      public SxUpdateComponent,
                      public juce::ChangeListener,
                      public juce::Button::Listener,
                      public SxControlChangedCallback,
                      public juce::KeyListener
{
public:
    /** reserved is accepted and unused. Every picker of the program is built with dialogMode false. */
    SxColorPicker (const juce::String& name, juce::Colour colour, juce::Colour outlineColour, int reserved,
                   bool dialogMode);
    ~SxColorPicker() override;

    //==============================================================================
    /** Shows the colour, without any report. */
    void setColour (SxPixel newColour);

    /** setColour with the bound value, when one is set. */
    void update() override;

    /** Whether the selector edits alpha and reports carry it (else reports carry 255). Closes an open
        call-out first: the selector is rebuilt with the option, keeping its colour.
    */
    virtual void setShowAlpha (bool show);

    /** The eyedropper: a release on the canvas takes the colour under it. */
    void documentMouseUp (const juce::MouseEvent&) override;

    //==============================================================================
    void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

    using juce::Button::keyPressed;
    bool keyPressed (const juce::KeyPress&, juce::Component* originatingComponent) override;

    /** The bubble reporting that it closed. */
    void controlChanged (juce::Component* sender) override;

    /** The chip itself (opens) or the dialog's Done button (closes). */
    void buttonClicked (juce::Button*) override;

    /** A change of the selector. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    //==============================================================================
    SxColorPickerCallback* callback = nullptr;
    SxCallOutBox* callOutBox = nullptr;
    const bool dialogMode;
    bool wideDialog = false;
    juce::Colour colour;
    juce::Colour outlineColour;
    std::unique_ptr<SxColorSelector> selector;
    SxDialogPanelComponent* dialogPanel = nullptr;
    juce::ImageButton* doneButton = nullptr;
    SxPixel* boundColour = nullptr;
    bool showAlpha = false;

private:
    void openCallOut (AppServices& app);
    void openDialog (AppServices& services);
    void closeDialogWithDone();
    void removeIntercept();
    void detachSelector();
    void retire (juce::Component* component);
    void report (juce::Colour c);
    juce::Colour forSelector (juce::Colour c) const;

    // Components closed inside their own calls wait here for their posted deletion.
    juce::Array<juce::Component::SafePointer<juce::Component>> retired;
    bool reportedSinceOpening = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxColorPicker)
};
