#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Told when the user has finished editing a layer row's name field. The layer row implements it; the
    name part of the row holds it, not owned. Message thread.
*/
class LayerCenterItemCallback
{
public:
    virtual ~LayerCenterItemCallback() = default;

    /** The name field's text after an edit, as typed (empty included). */
    virtual void layerNameChanged (const juce::String& newName) = 0;
};
