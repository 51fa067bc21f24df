#pragma once

#include "toolkit/base/SxLayoutComponent.h"
#include "toolkit/tools/SxToolCallback.h"

class SxMainTabControllerCallback;
class SxSlider;
class SxTabSegmentButton;

//==============================================================================
/**
    One page of a layer's settings: a scrolling column of controls (SxLayoutComponent) with the icon button
    that stands for it in the tab strip. Message thread.

    Layers own their pages; the tab controller shows them by alpha and never deletes them. The page owns its
    tab button until a strip takes it; a button no strip took is deleted with the page or when
    setTabButtonImages replaces it.
*/
class SxMainTabComponent : public SxLayoutComponent,
                           public SxToolCallback,
                           public SxControlChangedCallback
{
public:
    /** fullWidth: the rows fill the page's width; verticalScrollBar: the page scrolls. */
    SxMainTabComponent (bool fullWidth, bool verticalScrollBar);
    ~SxMainTabComponent() override;

    /** Names the page and titles its tab button with the same text. */
    void setName (const juce::String& newName) override;

    /** A new tab button of half the normal picture's size (normal at 0.9 opacity, 1.0 under the mouse, down
        while pressed) replaces the current one; the page's title is cleared (setName titles the new button).
    */
    virtual void setTabButtonImages (const juce::Image& normal, const juce::Image& down, const juce::Image& selected);

    /** Registers the control for update (an SxUpdateComponent), then appends it to the rows. */
    virtual void appendControl (juce::Component* control);

    /** Registers the three, then adds them as one row of three. */
    virtual void addControlTriple (juce::Component* a, juce::Component* b, juce::Component* c, bool useBoundsTemplate);

    /** The first slider of that name among the rows, or null. */
    virtual SxSlider* findSliderByName (const juce::String& name);

    /** Nothing: the page is drawn by its controls. */
    void paint (juce::Graphics&) override {}

    /** Nothing: resizing the page does not lay its rows out again. */
    void resized() override {}

    /** Nothing: a page is not dismissed. */
    void dismiss() override {}

    /** Serves both the tools' and the controls' reports; nothing. */
    void controlChanged (juce::Component* sender) override;

    //==============================================================================
    /** The page's button in the tab strip, named "SxHomeTabButton"; null once a strip deleted it. */
    juce::Component::SafePointer<SxTabSegmentButton> tabButton;

    /** The text of the caption bubble; empty after construction. */
    juce::String title;

    /** Told when the tab controller shows this page; not owned, null after construction. */
    SxMainTabControllerCallback* tabCallback = nullptr;

private:
    /** Deletes the current button when no strip took it. */
    void releaseTabButton();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxMainTabComponent)
};
