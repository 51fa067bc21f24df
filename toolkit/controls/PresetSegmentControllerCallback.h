#pragma once

namespace juce { class Button; }
class PresetSegmentController;

//==============================================================================
/** Told by a tile row which tile the user selected. Never deleted through this interface. Message thread. */
class PresetSegmentControllerCallback
{
public:
    /** index: the tile's position; button: the tile itself. */
    virtual void presetSegmentSelected (int index, PresetSegmentController* sender, juce::Button* button)
    {
        (void) index; (void) sender; (void) button;
    }

protected:
    ~PresetSegmentControllerCallback() = default;
};
