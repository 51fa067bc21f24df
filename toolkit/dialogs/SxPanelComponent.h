#pragma once

#include "toolkit/base/SxComponent.h"

#include <memory>

//==============================================================================
/**
    The framed panel that slide-in panels, dialogs, alerts and the image list are built on: a 27 px title
    strip with a centred title, a textured body, a 27 px footer, inset borders and a dark backing. Message
    thread.

    The panel is empty until its owner calls createFrame, once, after giving the panel its size or layout.
    The frame lives in a child named "mainContainer" that fills the panel; the title label and whatever the
    owner adds afterwards go into the panel itself, above the frame.

    extraBottomSpace ends the centre inset and the backing 10 px higher (the slide-in side panels);
    hideTitleBar leaves the title strip out and moves the body up (the label is made but not shown).
*/
class SxPanelComponent : public SxComponent
{
public:
    SxPanelComponent (bool hideTitleBar, bool extraBottomSpace);
    ~SxPanelComponent() override;

    /** Stores the title and shows it at once when the title label exists, else once the frame is built. */
    void setTitle (const juce::String& newTitle);

    /** Builds the frame (see the class comment). */
    virtual void createFrame();

    /** The title strip into parent (unless hideTitleBar) and the title label into the panel. */
    virtual void createTitleBar (juce::Component* parent);

    const bool hideTitleBar;
    const bool extraBottomSpace;
    juce::String title;

    /** Null until createTitleBar runs. Never look it up by name: other labels share it. */
    juce::Label* titleLabel = nullptr;

private:
    // The title label of a panel without title bar, which is made but never added.
    std::unique_ptr<juce::Label> unshownTitleLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPanelComponent)
};
