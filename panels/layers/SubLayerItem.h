#pragma once

#include "panels/layers/LayerItem.h"

class SxLabel;

//==============================================================================
/**
    The row of one sub-layer effect, 26 high, under its parent's row: the name, a visibility toggle and a
    "BEFORE" or "AFTER" tag after the effect's placement. A press or a click on it selects it in the panel
    unless it was dragged. Message thread.
*/
class SubLayerItem : public LayerItem
{
public:
    /** The row for the sub-layer (not owned, not null) under parent (not owned). */
    SubLayerItem (Layer* subLayerToShow, LayerItem* parent);
    ~SubLayerItem() override;

    /** The toggle's pictures and the name from the sub-layer. */
    void update() override;

    /** The toggle flips the sub-layer's visibility, renders it, refreshes and pushes an undo state; other
        senders go to the plain row.
    */
    void controlChanged (juce::Component* sender) override;

    /** 26. */
    int getRowHeight() override;

    /** 26. */
    int getTotalHeight() override;

    /** The name part, the toggle at (43, 3, 20, 20) and the tag at the right. */
    void buildRow() override;

    /** A light ground under the dark name and tag, turquoise while the sub-layer is selected. */
    void paint (juce::Graphics& g) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    //==============================================================================
    /** The sub-layer effect shown (the same as layer); not owned. */
    Layer* subLayer = nullptr;

    /** The row this one sits under; not owned. */
    LayerItem* parentRow = nullptr;

    /** The "BEFORE" / "AFTER" tag; owned as a child, null before buildRow. */
    SxLabel* placementTag = nullptr;

private:
    void selectInPanel();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubLayerItem)
};
