#pragma once

#include "toolkit/base/SxComponent.h"

//==============================================================================
/**
    A component that is modal from construction and closes itself when dismissed (a click outside it, Escape, a
    file drop, dismissModalComponent). Message thread. The about box is one.

    Construction puts it into the application component's modal overlay (showModalOverlay (this, false));
    the caller then adds it to a parent and places it. dismiss() ends the overlay (hideModalOverlay (this)),
    tells the delegate, and deletes the component with its children: the caller must not touch it afterwards.
*/
class SxInputCloseComponent : public SxComponent
{
public:
    explicit SxInputCloseComponent (const juce::String& componentName);
    ~SxInputCloseComponent() override;

    void dismiss() override;
    void update() override;

    /** Escape dismisses it (the key reaches the modal component even while another has the focus). */
    bool keyPressed (const juce::KeyPress& key) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxInputCloseComponent)
};
