#pragma once

#include "panels/layers/LayerCenterItem.h"

//==============================================================================
/**
    The name part of a sub-layer row: the label alone, dark grey text, no picture. Message thread.
*/
class SubLayerCenterItem : public LayerCenterItem
{
public:
    SubLayerCenterItem() = default;

    /** The label at (0, 0, 95, 20), font 12, centred, text 52, 52, 52. */
    void buildInterface() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubLayerCenterItem)
};
