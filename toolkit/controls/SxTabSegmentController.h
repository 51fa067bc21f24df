#pragma once

#include "core/canvas/SxGeometry.h"
#include "toolkit/base/SxComponent.h"

class SxMainTabController;
class SxTabSegmentButton;

//==============================================================================
/**
    The strip of icon tabs above a layer's pages: one button per page in a row, the selected one on a dark
    highlight. A click on another tab names it in a caption bubble and has the linked tab controller show
    its page. Message thread.

    The strip owns its buttons (taken from the pages by addTabButton) and its row.
*/
class SxTabSegmentController : public SxComponent,
                               public juce::Button::Listener
{
public:
    SxTabSegmentController();
    ~SxTabSegmentController() override;

    /** Takes the button: names it by its index ("0", "1", ...), listens to it and appends it. */
    virtual void addTabButton (SxTabSegmentButton* button);

    /** Shows the tab at index as selected (it then takes no clicks) and gives the previous one its own look
        back; with notifyOwner the linked controller shows the page (storing it in the layer with
        storeInModel). Nothing for an index that names no tab.
    */
    virtual void setSelectedTab (int index, bool notifyOwner, bool storeInModel);

    /** A click on a tab other than the selected one: the caption bubble names it for a moment and the
        controller shows its page, stored in the layer.
    */
    void buttonClicked (juce::Button*) override;

    /** Deletes every button and the row. */
    virtual void removeAllTabButtons();

    /** Builds the row of buttons (once; nothing without buttons), centred or at the left, hidden for a
        single tab when hideSingleTab is set, and selects tab 0, telling the controller without storing.
    */
    virtual void layoutTabButtons();

    /** The background, and the highlight behind the selected tab while the row shows. */
    void paint (juce::Graphics&) override;

    //==============================================================================
    /** The linked tab controller; not owned. */
    juce::Component::SafePointer<SxMainTabController> owner;

    juce::Array<SxTabSegmentButton*> tabButtons;
    SxTabSegmentButton* selectedButton = nullptr;

    /** Holds the buttons; made by layoutTabButtons. */
    SxComponent* buttonRow = nullptr;

    bool centred = true;

    /** Pixels between two buttons; the highlight reaches half of it to each side. */
    int spacing = 14;

    bool hideSingleTab = true;
    SxPixel highlightColour = makeSxPixel (255, 52, 52, 52);
    SxPixel backgroundColour = makeSxPixel (0, 255, 255, 255);

private:
    /** Whether the row is shown: two tabs or more, or any number when hideSingleTab is off. */
    bool showsRow() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxTabSegmentController)
};
