#pragma once

#include "toolkit/base/SxCallbacks.h"
#include "toolkit/base/SxComponent.h"

class Layer;
class SxImageButton;
class SxImageComponent;

//==============================================================================
/**
    One row of the layers panel, showing one layer: a background picture that shows whether the layer is
    selected, and the visibility toggle at the left. Every control of the row reports through
    controlChanged, which hands it to the layer.

    The layer makes its row (Layer::createLayerItem, through the installed row factory); the panel places it,
    calls buildRow, asks its height and refreshes it with update. The panel owns the row; the row never owns
    its layer, which must outlive it. Message thread.

    The virtual operations are declared in the order the rows of the program expect them.
*/
class LayerItem : public SxComponent,
                  public juce::Button::Listener,
                  public SxControlChangedCallback,
                  public juce::ComboBox::Listener
{
public:
    /** The row for the layer (not owned, not null); nothing is built yet. */
    explicit LayerItem (Layer* layerToShow);
    ~LayerItem() override;

    //==============================================================================
    /** The background for Layer::isSelected and the toggle's pictures for Layer::isVisible. Nothing
        before buildRow.
    */
    void update() override;

    /** Every sender goes to the layer's Layer::controlChanged. */
    void controlChanged (juce::Component* sender) override;

    /** 41 for the plain row. */
    virtual int getRowHeight();

    /** Makes the background (the whole row, taking no clicks) and the visibility toggle
        "layerVisibleCheckbox" (hidden when hideVisibilityToggle came first), then refreshes them.
    */
    virtual void buildRow();

    /** The 512 x 82 background picture for the selected or unselected state. */
    virtual juce::Image getRowBackgroundImage (bool selected);

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    /** Hides the visibility toggle; before buildRow it is recorded and the toggle is built hidden. */
    virtual void hideVisibilityToggle();

    /** The row's background picture for that state (the name the layer classes use). */
    juce::Image paintStatusIcon (bool selected)         { return getRowBackgroundImage (selected); }

    //==============================================================================
    /** The layer the row shows; not owned. */
    Layer* layer = nullptr;

    /** Children, owned as such; null before buildRow. */
    SxImageComponent* backgroundImage = nullptr;
    SxImageButton* visibilityCheckbox = nullptr;

private:
    void setVisibilityPictures();

    bool visibilityToggleHidden = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayerItem)
};
