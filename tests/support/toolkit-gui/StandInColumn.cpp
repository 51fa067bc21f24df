/*
 * Adds two coloured strips to a host, the bar before the column because the column's layout string
 * takes its top from topBar.height.
 */
#include "tests/support/toolkit-gui/StandInColumn.h"

namespace
{
    // Named, and with the ID, name: the layouts refer to each other by ID.
    SxColorComponent& addStrip (juce::Component& host, const juce::String& name, SxPixel colour, const juce::String& layout)
    {
        auto* strip = new SxColorComponent();
        strip->setName (name);
        strip->setComponentID (name);
        strip->colour = colour;
        // The strip joins its host first, since the layout expression looks up parent and sibling
        // names through it.
        host.addAndMakeVisible (strip);
        strip->setBounds (layout);
        return *strip;
    }
}

SxColorComponent& addStandInColumn (juce::Component& host)
{
    addStrip (host, "topBar", 0x414141ff, "0, 0, left+parent.width, top+33");
    return addStrip (host, "effectControlComponent", 0x343434ff,
                     "parent.width - 256, topBar.height, left + 256, parent.height");
}
