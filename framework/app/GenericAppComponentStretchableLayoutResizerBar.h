#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class GenericAppComponent;

//==============================================================================
/**
    The splitter bar between the panels of the right-hand column: JUCE's stretchable layout bar, drawn
    with the "splitter_bar" picture and a centred grip, that lays the application component out again
    whenever it is dragged. Message thread.
*/
class GenericAppComponentStretchableLayoutResizerBar : public juce::StretchableLayoutResizerBar
{
public:
    using juce::StretchableLayoutResizerBar::StretchableLayoutResizerBar;
    ~GenericAppComponentStretchableLayoutResizerBar() override;

    /** The bar picture stretched over the whole bar, then the grip at half size, 6 x 6 at
        (width / 2 - 3, 1): it stays centred at any width.
    */
    void paint (juce::Graphics&) override;

    /** Lays the owner out again (its resized), which also stores the new panel sizes. */
    void hasBeenMoved() override;

    /** The application component; not owned. Set by whoever creates the bar. */
    GenericAppComponent* owner = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericAppComponentStretchableLayoutResizerBar)
};
