#pragma once

#include "panels/layers/LayerCenterItemCallback.h"
#include "panels/layers/SelectSourceDelegate.h"
#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/base/SxCallbacks.h"
#include "toolkit/base/SxComponent.h"

class Layer;
class LayerCenterItem;
class LayerController;
class SelectSourceWizard;
class SubLayerDisclosureButton;
class SubLayerItem;
class SxImageButton;
class SxImageComponent;
class SxSliderBase;

//==============================================================================
/**
    One row of the layers panel, showing one layer: a background picture that shows whether the layer is
    selected, the visibility toggle at the left, the layer's name in the middle (editable once the row is
    selected) and, on the card layer's row, a lock at the right. Layers that ask for them get an opacity
    slider and a source-picture button; layers that hold sub-layer effects get a disclosure triangle and
    one SubLayerItem per effect under the row.

    The layer makes its row (Layer::createLayerItem, through the installed row factory); the panel sets
    controller, places the row, calls buildRow, asks its heights and refreshes it with update. The panel
    owns the row; the row never owns its layer, which must outlive it. Message thread.

    The virtual operations are declared in the order the rows of the program expect them.
*/
class LayerItem : public SxComponent,
                  public juce::Button::Listener,
                  public SxControlChangedCallback,
                  public juce::MultiTimer,
                  public LayerCenterItemCallback,
                  public juce::Slider::Listener,
                  public juce::ComboBox::Listener,
                  public SelectSourceDelegate
{
public:
    /** The row for the layer (not owned, not null); nothing is built yet. isBackground is read here. */
    explicit LayerItem (Layer* layerToShow);
    ~LayerItem() override;

    //==============================================================================
    /** Refreshes the built row from the layer: the disclosure, the toggle's pictures, the background for
        Layer::isSelected, every sub-row, and the name field, editable on a single click exactly while the
        layer is selected. Nothing before buildRow.
    */
    void update() override;

    /** The row's own controls by component name ("subLayerDisclosureButton", "layerVisibleCheckbox",
        "layerOpacitySlider", "srcImageButton"); any other sender goes to the layer's controlChanged.
    */
    void controlChanged (juce::Component* sender) override;

    /** 41 for the plain row. */
    virtual int getRowHeight();

    /** The row height, plus 26 per sub-layer while the layer's sub-layers are shown. */
    virtual int getTotalHeight();

    /** True when the layer of one of the sub-rows is selected. */
    virtual bool hasSelectedSubLayer();

    /** Stops the timer; 150 fades the sub-rows in. */
    void timerCallback (int timerID) override;

    /** Makes the row's children: the background, the name part at (80, 12, 100, 20), the opacity slider
        and source button when the layer asks for them, the card layer's lock "backgroundLock", the
        visibility toggle "layerVisibleCheckbox" at (6, 11, 20, 20), the sub-row container and the
        disclosure triangle, then the sub-rows. The row's height becomes getTotalHeight.
    */
    virtual void buildRow();

    /** The 512 x 82 background picture for the selected or unselected state. */
    virtual juce::Image getRowBackgroundImage (bool selected);

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    /** The layer's sub-layer count when it can hold sub-layers, else 0. */
    virtual int getNumSubLayers();

    /** One SubLayerItem per sub-layer, in the layer's order, inside subLayerContainer. */
    virtual void buildSubLayerRows();

    /** Moves the sub-row (and its sub-layer) to the index, kept inside the run of sub-rows with the same
        placement, so BEFORE effects stay ahead of AFTER effects.
    */
    virtual void moveSubLayerItem (int index, SubLayerItem* subRow);

    /** Refreshes the disclosure and animates the sub-rows into a column, 26 apart. */
    virtual void layoutSubLayerRows();

    /** The sub-row index nearest to where the dragged sub-row is, within its placement's run; -1 for a
        sub-row that is not one of this row's.
    */
    virtual int findSubLayerDropIndex (SubLayerItem* subRow, const juce::MouseEvent& e);

    /** Hides the visibility toggle; before buildRow it is recorded and the toggle is built hidden. */
    virtual void hideVisibilityToggle();

    /** Clears the application's current tool, then opens a new source wizard for the row in the application's
        right-hand column (kept in sourceWizard).
    */
    virtual void openSourceWizard();

    /** Stores the name in the layer as typed: no render, no undo state. */
    void layerNameChanged (const juce::String& newName) override;

    /** The row's background picture for that state (the name the layer classes use). */
    juce::Image paintStatusIcon (bool selected)         { return getRowBackgroundImage (selected); }

    /** A click on the row selects it in the controller (see the .cpp); nothing while movedByDrag. */
    void mouseUp (const juce::MouseEvent& e) override;

    //==============================================================================
    /** The wizard the row opened last; owned by its slide-in panel, null once that deleted it. */
    juce::Component::SafePointer<SelectSourceWizard> sourceWizard;

    /** The layer the row shows (for a SubLayerItem, its sub-layer); not owned. */
    Layer* layer = nullptr;

    /** The panel; set by it right after it made the row, not owned. */
    LayerController* controller = nullptr;

    /** Moves and fades the sub-rows. */
    EaseComponentAnimator animator;

    /** Set while the row is dragged or follows a drag: a mouse-up on the row or its name is then no click. */
    bool movedByDrag = false;

    /** Layer::isBackgroundLayer, read once in the constructor. */
    bool isBackground = false;

    /** Children, owned as such; null before buildRow, and the optional ones null when not built. */
    LayerCenterItem* centreItem = nullptr;
    SxSliderBase* opacitySlider = nullptr;
    SxImageButton* operationButton = nullptr;
    juce::Array<SubLayerItem*> subLayerRows;
    SxImageComponent* backgroundImage = nullptr;
    SxImageButton* visibilityCheckbox = nullptr;
    SubLayerDisclosureButton* disclosureButton = nullptr;
    SxImageButton* sourceButton = nullptr;
    SxComponent* subLayerContainer = nullptr;

protected:
    /** The toggle's pictures for Layer::isVisible: the state at rest and under the pointer, the other
        state while pressed.
    */
    void setVisibilityPictures();

    /** Shows the disclosure triangle when there are sub-layers, with the shown flag as its state, and the
        sub-row container while they are shown.
    */
    void refreshDisclosure();

    bool visibilityToggleHidden = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayerItem)
};
