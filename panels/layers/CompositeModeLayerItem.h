#pragma once

#include "panels/layers/LayerItem.h"

class SxComboBox;

//==============================================================================
/**
    The row of a layer that blends by mode: the plain row with a combo box "paintComboBox" that chooses
    the layer's blend mode (items "Normal" to "Linear Light", id = mode + 1). A choice writes the mode into
    the layer and is then handed to the layer like any other control; whether it renders is the layer's
    business. Message thread.
*/
class CompositeModeLayerItem : public LayerItem
{
public:
    /** The row for the layer (not owned, not null), bound to its compositeMode. */
    explicit CompositeModeLayerItem (Layer* layerToShow);
    ~CompositeModeLayerItem() override;

    /** The combo box sets the mode to its selected id - 1; then every sender goes to the plain row. */
    void controlChanged (juce::Component* sender) override;

    /** 61. */
    int getRowHeight() override;

    /** The plain row, then the combo box under it, showing the layer's mode (none for a number outside
        the table) without a change report.
    */
    void buildRow() override;

    /** The 512 x 122 turquoise picture when selected, the light grey one otherwise. */
    juce::Image getRowBackgroundImage (bool selected) override;

    //==============================================================================
    /** The layer's blend mode field. */
    int* compositeMode = nullptr;

    /** Owned as a child; null before buildRow. */
    SxComboBox* compositeModeBox = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompositeModeLayerItem)
};
