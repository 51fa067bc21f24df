#pragma once

#include "toolkit/base/EaseComponentAnimator.h"
#include "toolkit/base/SxCallbacks.h"
#include "toolkit/base/SxColorComponent.h"
#include "toolkit/controls/SxPopoverComboBoxCallback.h"

#include <memory>

class Layer;
class LayerChangedDelegate;
class LayerControllerDelegate;
class LayerItem;
class LayerManager;
class SxCallOutBox;
class SxComponent;
class SxImageButton;
class SxLabel;
class SxPopoverComboBox;
class SxScroller;
class SubLayerItem;

//==============================================================================
/**
    The LAYERS panel of the right-hand column: a title bar with four buttons (add an effect, add, remove,
    duplicate) over a scrolling list of rows, one LayerItem for each user layer of the stack. Row i shows the
    layer at stack index i + 1; rows runs bottom first and the list shows the top layer at the top.

    Its owner (the application component) creates it, sets layerManager and delegate, places it and calls
    update; whole-stack changes (a new picture, undo, a preset) end with update and scrollToSelected.

    The panel is where layers are selected: every selection change shows the selected layer's controls
    through the delegate and tells the selection listeners. It adds layers (addLayerRow, the one road for new
    layers), duplicates, removes and resets them. Every operation that changes the stack first waits for a
    running preview render (GenericAppComponent::waitForPreviewRender), so no render thread reads a layer
    that goes. The card layer (Layer::isBackgroundLayer) is never removed through the panel.

    Owns its rows (as children of rowContainer), its buttons and the pop-over lists it opens. Message thread.
*/
class LayerController : public SxColorComponent,
                        public juce::Button::Listener,
                        public SxControlChangedCallback,
                        public juce::MultiTimer,
                        public SxPopoverComboBoxCallback
{
public:
    /** An opaque grey-65 panel that wants the keyboard focus; reads the application's layer limit once and
        installs the layers' row factory.
    */
    LayerController();
    ~LayerController() override;

    //==============================================================================
    /** The first call builds the panel; every call then rebuilds the rows from the stack. */
    void update() override;

    /** The first selected row, walking the rows bottom up (within a row its sub-rows first); null for none. */
    virtual LayerItem* getSelectedItem();

    /** Puts the layer (owned by the stack from now on) into the stack and gives it its row: index -1
        directly above the selected layer (on top when none is selected), any other index on top. The new
        row is selected, the listeners are told and one undo state is pushed. Null, with the layer not taken
        (the caller still owns it), for a null layer, without a stack or when no row can be made for it; a
        layer already in the stack keeps its place and answers its row.
    */
    virtual LayerItem* addLayerRow (Layer* layer, int index);

    /** Select All: every row's layer, in the extended mode except the card layer and hidden layers. */
    virtual void selectAll();

    /** Clears the selection. */
    virtual void selectNoLayer();

    /** Selects the layer's row (nothing when it has none); null clears the selection. */
    virtual void selectLayer (Layer* layer, bool extend);

    /** The selection rules of a click on a row: see the class comment and selectRange. Null clears the
        selection without telling the listeners. noScroll keeps the list where it is.
    */
    virtual void selectItem (LayerItem* row, bool extend, bool noScroll);

    /** removeItem for the row at that index; nothing outside rows. */
    virtual void removeItemAt (int index);

    /** Removes the row and deletes its layer, then selects the row just below (the new bottom row for
        position 0). A row the panel does not hold, and the card layer's row, are ignored.
    */
    virtual void removeItem (LayerItem* row);

    /** removeItem for the layer's row, when it has one. */
    virtual void removeLayer (Layer* layer);

    /** Stacks the rows from the top one down (animated over 150 ms) and fades new rows in after 175 ms. */
    virtual void layoutRows();

    /** The row (or sub-row) that shows the layer; null for none. */
    virtual LayerItem* findItemForLayer (Layer* layer);

    /** The add-layer list hands its choice to the delegate; the duplicate list runs its entry. */
    void popoverItemSelected (SxPopoverComboBox* box, int index) override;

    void buttonClicked (juce::Button* button) override      { controlChanged (button); }

    /** The four buttons, told apart by component name; any sender named "removeLayerButton" runs the remove
        action. Nothing while the application has no working picture.
    */
    void controlChanged (juce::Component* sender) override;

    /** With a layer limit: the add button is enabled exactly while the rows are below it. */
    virtual void updateAddLayerButton();

    /** 150 fades in the rows that are not fully shown; 100 and 1000 belong to the drag. */
    void timerCallback (int timerID) override;

    /** Removes the listener if present, then appends it. Null is ignored. */
    virtual void addSelectionListener (LayerChangedDelegate* listener);
    virtual void removeSelectionListener (LayerChangedDelegate* listener);

    /** Scrolls the list just enough to show the selected row. */
    virtual void scrollToSelected();

    /** Deletes every row and makes them again from the stack, top layer first. */
    virtual void rebuildRows();

    /** Builds the title bar, the title, the four buttons, the row background and the scrolling list.
        Called once, by the first update.
    */
    virtual void buildInterface();

    //==============================================================================
    /** Refreshes every row from its layer, then the add-effect button. */
    void updateFromModel();

    /** The add-effect button shows while sub-layer effects are registered, and is enabled for one selected
        row that can take one.
    */
    void updateAddSubLayerButton();

    /** The single selected row whose layer can hold sub-layers and accepts BEFORE or AFTER effects (for a
        selected sub-row, its parent's row); null otherwise.
    */
    LayerItem* getSubLayerTargetRow();

    /** A Shift-click in the extended mode: every row from the anchor's row to this one, card row excepted;
        a range that would start or end on the card row selects the clicked row as a plain click does.
    */
    void selectRange (LayerItem* clickedRow);

    /** Takes over a pop-over list that the delegate made for the add button (a style group's effects) and
        shows it there; its choices come back through popoverItemSelected.
    */
    void showAddLayerPopover (std::unique_ptr<SxPopoverComboBox> box);

    /** The remove action of "removeLayerButton": every selected layer but the card layer goes. */
    void removeSelectedLayers();

    /** "Duplicate Layer": a copy of each selected layer but the card layer. */
    void duplicateSelectedLayers();

    void resized() override;

    //==============================================================================
    /** Row reordering (LayerControllerDrag.cpp). The panel hears the presses, drags and releases of
        everything in its list and passes them on to the list, so a press that is not armed scrolls. A row
        pressed and held still for 400 ms, or grabbed at the quick-arm strip, follows the pointer; with its
        layer selected every selected row moves with it as one block. The release rebuilds the stack from
        the rows (the card back at the bottom), renders once 160 ms later and pushes one undo state. A
        sub-row moves within its placement's run. Every change of the stack waits for a running render.
    */
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** The index in rows of the slot nearest to the row's centre (LayerDragOrder::findDropSlot); the event
        is not used.
    */
    int findDropIndex (LayerItem* row, const juce::MouseEvent& e);

    /** Puts the moving rows' layers at target (one row), or regroups the selected block around the dragged
        row (several), and lays the other rows out.
    */
    void moveDraggedRows (int target, const juce::Array<LayerItem*>& movingRows, LayerItem* dragged);

    /** The selected block gathers after as many unselected rows as the dragged row has passed
        (LayerDragOrder::regroupOrder); rows and the stack take the new order.
    */
    void regroupSelectedRows (const juce::Array<LayerItem*>& movingRows, LayerItem* dragged);

    /** The selected rows above or below the dragged row, top down. */
    juce::Array<LayerItem*> getSelectedRowsAbove (LayerItem* dragged);
    juce::Array<LayerItem*> getSelectedRowsBelow (LayerItem* dragged);

    //==============================================================================
    /** Row moves and fades. */
    EaseComponentAnimator animator;

    /** Drag helpers (row reordering); null while no drag runs. */
    SxComponent* dragShadow = nullptr;
    SxComponent* multiDragComponent = nullptr;

    /** The card layer is selected alone, Select All skips it and hidden layers, Shift-click selects a
        range. Set by the product's component.
    */
    bool extendedSelectionMode = false;
    bool& rangeSelectionMode = extendedSelectionMode;

    /** The layer of the row clicked last, the anchor of range selection; cleared when its layer leaves the
        stack, so a new layer at the same address never becomes the anchor. Not owned.
    */
    Layer* anchorLayer = nullptr;

    /** The owner; set right after construction, not owned. */
    LayerControllerDelegate* delegate = nullptr;

    /** getMaxLayerCount of the application component when the panel was made; negative: no limit. */
    int maxLayerCount = -1;

    /** The stack whose layers the rows show; set right after construction, not owned. */
    LayerManager* layerManager = nullptr;

    /** The rows, bottom first; children of rowContainer, owned through it. */
    juce::Array<LayerItem*> rows;

    /** Told of every selection change, in this order; not owned. */
    juce::Array<LayerChangedDelegate*> selectionListeners;

    /** The open sub-layer effect call-out and the list it shows (owned here); null while none is open. */
    SxCallOutBox* addEffectCallOut = nullptr;
    std::unique_ptr<SxComponent> addEffectList;

    /** The title bar's buttons (children, owned through the component); null before the first update. */
    SxImageButton* addSubLayerButton = nullptr;
    SxImageButton* addLayerButton = nullptr;
    SxImageButton* duplicateButton = nullptr;
    SxImageButton* removeButton = nullptr;

    /** Drag state of row reordering. */
    bool dragging = false;
    bool dragArmed = false;
    int mouseDownX = 0, mouseDownY = 0;
    int draggedRowY = 0, draggedRowHeight = 0;
    LayerItem* draggedRow = nullptr;
    LayerItem* draggedSubRow = nullptr;
    LayerItem* draggedSubRowParent = nullptr;
    int draggedSubRowIndex = -1;
    int draggedSubRowGrabOffset = 0;
    int lowestMovedIndex = 1000;    // the lowest row index a drag moved; 1000: none

    /** The scrolling list (named "ImageListScroller") and the component it shows, which holds the rows. */
    SxScroller* scroller = nullptr;
    SxComponent* rowContainer = nullptr;

    /** The other parts the build makes (children, owned through the component). */
    SxColorComponent* titleBar = nullptr;
    SxLabel* titleLabel = nullptr;
    SxColorComponent* rowBackground = nullptr;

    /** The lists the buttons opened last ("addLayerButtonComboBox", "duplicateLayerPopoverBox"); each
        opening makes a new one.
    */
    std::unique_ptr<SxPopoverComboBox> addLayerPopover;
    std::unique_ptr<SxPopoverComboBox> duplicatePopover;

private:
    /** The row for a layer, named, placed at the top of the list, built and transparent (it fades in). */
    LayerItem* makeRow (Layer& layer);

    /** Takes a sub-layer effect out of its parent layer, deletes it and selects a sibling or the parent. */
    void removeSubRow (SubLayerItem& subRow);

    /** The total height of a row and its shown sub-rows. */
    static int getTotalHeight (LayerItem& row);

    void refreshRows();
    void tellListeners (Layer* layer);
    void bringRowsToFrontTopDown();
    void updateRemoveButton();
    void showDuplicatePopover();
    void showAddEffectCallOut();
    void closeAddEffectCallOut();

    /** The registered sub-layer effect at index, cloned under the target row's layer, selected and rendered. */
    void addSubLayerEffect (int index);
    void showAddLayerMenu();
    void confirmResetLayers();
    void forgetAnchorIfGone();
    void pushUndoState();

    /** Takes the row out of the panel and deletes it, then removes its layer from the stack (deleting it). */
    void deleteRowAndItsLayer (LayerItem* row);

    /** Waits for a running preview render before the stack or a layer's flags change. */
    static void passRenderGate();

    static bool isCardRow (LayerItem* row);
    static bool isSelectedRow (LayerItem* row);
    static bool hasWorkingPicture();

    /** The drag's timers: 100 arms it, 1000 renders and pushes the undo state after a drop. */
    void dragTimerFired (int timerID);

    /** The row drag's steps and the sub-row drag (LayerControllerDrag.cpp). */
    bool isInList (juce::Component* component) const;
    void passToList (const juce::MouseEvent& e, int kind);
    void pressSubRow (SubLayerItem& subRow, const juce::MouseEvent& e);
    void dragSubRow (const juce::MouseEvent& e);
    void releaseSubRow();
    void makeDragShadow();

    /** Lists replaced while one of them may still be on the call stack; deleted at the next opening. */
    juce::OwnedArray<SxPopoverComboBox> retiredPopovers;
    juce::OwnedArray<SxCallOutBox> retiredCallOuts;
    void retire (std::unique_ptr<SxPopoverComboBox>& box);

    bool built = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayerController)
};
