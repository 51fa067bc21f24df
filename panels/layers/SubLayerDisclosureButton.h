#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The small triangle of a layer row that shows or hides its sub-layer rows: pointing right when
    collapsed (toggle off), down when expanded (toggle on). The row flips the state; the button does not
    toggle itself. Message thread.
*/
class SubLayerDisclosureButton : public juce::Button
{
public:
    explicit SubLayerDisclosureButton (const juce::String& name);
    ~SubLayerDisclosureButton() override;

    /** A filled triangle in 81, 196, 212, brighter under the pointer or pressed, centred. */
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubLayerDisclosureButton)
};
