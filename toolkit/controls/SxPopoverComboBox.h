#pragma once

#include "toolkit/base/SxComponent.h"
#include "toolkit/controls/SxPopoverComboBoxCallback.h"
#include "toolkit/controls/SxPopoverComboBoxItem.h"

class SxCallOutBox;
class SxImageButton;
class SxImageComponent;
class SxScroller;

//==============================================================================
/**
    A list of choices shown in a call-out bubble that points at a control. Message thread.

    The box itself is never shown: it holds the entries, and showPopover puts them into a scrolling list in
    a modal SxCallOutBox on the main window. A click on an entry tells callback (popoverItemSelected) and
    then ends the bubble's modal state and deletes it; Escape or a click outside close the bubble with
    popoverControlChanged instead, and the box keeps the hidden bubble until it goes.

    Owners make a new box for every opening and delete it when done; its destructor ends the modal state of
    a bubble it still holds and deletes the bubble, the list and every entry button. Showing a box again
    replaces its bubble.
*/
class SxPopoverComboBox : public SxComponent,
                          public juce::Button::Listener,
                          public SxControlChangedCallback
{
public:
    /** verticalOnly (0 or 1) keeps the bubble below or above its target; 0 lets it take any side. */
    SxPopoverComboBox (const juce::String& componentName, int popoverWidth, int maxPopoverHeight, int verticalOnly);
    ~SxPopoverComboBox() override;

    //==============================================================================
    /** A click on an entry: see the class comment. */
    void buttonClicked (juce::Button*) override;

    /** Entry height in pixels (the gap of 3 below comes on top); call before showPopover. */
    virtual void setItemHeight (int newItemHeight);

    /** The bubble closed by itself: tells callback popoverControlChanged. */
    void controlChanged (juce::Component* sender) override;

    /** An entry showing text, named by its index, lit grey under the pointer. */
    virtual void addTextItem (const juce::String& text, int fontHeight, juce::Colour textColour);

    /** The same, with text that keeps its colours while the entry is disabled. */
    virtual void addTextItemNoDisable (const juce::String& text, int fontHeight, juce::Colour textColour);

    /** An entry showing image (at 0.9 opacity, 1.0 under the pointer) with text over it. */
    virtual void addImageItem (const juce::String& text, const juce::Image& image);

    /** Opens the list in a bubble pointing at target (which must be on the main window). */
    virtual void showPopover (juce::Component* target);

    /** Enables or disables every entry whose text is exactly text. */
    virtual void setItemEnabled (const juce::String& text, bool shouldBeEnabled);

    /** The text of entry index; empty for an index outside the entries. */
    virtual juce::String getItemText (int index);

    //==============================================================================
    int popoverWidth;

    /** The highest the list grows; owners may raise it before showing. */
    int maxPopoverHeight;

    int verticalOnly;

    juce::OwnedArray<SxPopoverComboBoxItem> items;

    /** The open (or dismissed) bubble; null before showing and after a choice. Owned. */
    SxCallOutBox* callOutBox = nullptr;

    /** The list and its content, made by the first showPopover. Owned. */
    SxScroller* scroller = nullptr;
    SxComponent* content = nullptr;

    /** Told of choices and dismissals; not owned. Null after construction. */
    SxPopoverComboBoxCallback* callback = nullptr;

    int itemHeight = 32;

private:
    juce::Label* addEntry (const juce::String& text, const juce::Image& picture, float normalOpacity,
                                   int fontHeight, juce::Colour textColour);
    void makeScroller();
    void closeBubble();

    juce::Array<SxImageComponent*> separators;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPopoverComboBox)
};
