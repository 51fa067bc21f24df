#pragma once

#include "toolkit/base/SxComponent.h"

class LayerCenterItemCallback;
class LayerItem;
class SxLabel;

//==============================================================================
/**
    The name part of a layer row: the name field's picture with the layer's name over it. The name can be
    edited on a single click while the row's layer is selected; a click on an unselected row's name selects
    the row instead, so the first click selects and the second starts renaming. A finished edit (Return or
    focus loss) goes to callback. Message thread.
*/
class LayerCenterItem : public SxComponent,
                        public juce::Button::Listener,
                        public juce::Label::Listener
{
public:
    LayerCenterItem();
    ~LayerCenterItem() override;

    /** Nothing; for name parts that hold a button. */
    virtual void itemButtonClicked (juce::Button* button);

    /** Forwards to itemButtonClicked. */
    void buttonClicked (juce::Button* button) override;

    /** The picture filling the part and the label showing name, listened to for its text and its clicks. */
    virtual void buildInterface();

    /** Passes the label's text to callback. */
    void labelTextChanged (juce::Label* labelThatHasChanged) override;

    /** A click on the label of an unselected row selects the row (see the .cpp). */
    void mouseUp (const juce::MouseEvent& e) override;

    //==============================================================================
    /** The name field; owned as a child, null before buildInterface. */
    SxLabel* label = nullptr;

    /** Receives the edited name; not owned. */
    LayerCenterItemCallback* callback = nullptr;

    /** The text the label shows when it is built. */
    juce::String name;

    /** The row holding this part; not owned. */
    LayerItem* row = nullptr;

protected:
    /** The label's look: white text on nothing, and the editor's colours. */
    void styleLabel (juce::Colour textColour);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayerCenterItem)
};
