#pragma once

#include "panels/layers/LayerChangedDelegate.h"
#include "tools/SxFunStuffPlacementTool.h"

#include <vector>

class Layer;
class LayerController;
class LayerManager;

//==============================================================================
/**
    The item tool for the placed items of every layer at once. Each layer of the stack above the base picture
    that owns items (an SxFunStuffPlacementToolCallback) lends them; an item is selected when its layer is
    selected in the layers panel, and selecting an item on the canvas selects its layer there. One selected
    item shows its outline, handles and buttons; several show a box with corner handles and move, scale and
    turn together. A press on empty canvas starts a rubber band, the arrow keys nudge (one undo step a second
    after the last key release), Delete and Backspace remove the selected layers through the panel.

    The selection lives in the panel: the tool changes it only through LayerController::selectLayer and the
    panel's remove roads, and hears every change through selectedLayerChanged. The base's own owner
    (itemCallback) stays null.

    Items belong to their layers, which an undo, a preset or a removal may free at any time: every kept item
    pointer (currentItem, hoverLayerItem, nudgeItems) is looked up in getAllItems before it is used and
    forgotten when it is gone, and a waiting run of nudges is committed before the selection changes, before
    Delete removes layers and when the tool is deactivated.

    Placements, the selection box and layerDragPoint are in document pixels; grab distances are measured on
    screen from lastPointer. Message thread.
*/
class SxLayerFunStuffPlacementTool : public SxFunStuffPlacementTool,
                                     public LayerChangedDelegate
{
public:
    SxLayerFunStuffPlacementTool (const juce::String& name = {}, const juce::Image& normal = {},
                                  const juce::Image& over = {}, const juce::Image& down = {});
    ~SxLayerFunStuffPlacementTool() override;

    //==============================================================================
    /** What the current press grabbed (handleMode). */
    static constexpr int layerModeCorner0 = 0;
    static constexpr int layerModeCorner1 = 1;
    static constexpr int layerModeCorner2 = 2;
    static constexpr int layerModeCorner3 = 3;
    static constexpr int layerModeMove = 5;
    static constexpr int layerModeIdle = 10;
    static constexpr int layerModeEdgeTop = 20;
    static constexpr int layerModeEdgeBottom = 21;
    static constexpr int layerModeEdgeRight = 22;
    static constexpr int layerModeEdgeLeft = 23;
    static constexpr int layerModeArea = 50;
    static constexpr int layerModeEdit = 100;
    static constexpr int layerModeDelete = 101;
    static constexpr int layerModeDuplicate = 102;
    static constexpr int layerModeLock = 103;
    static constexpr int layerModeReset = 104;

    /** The distance of the item buttons from the top edge and from each other (screen pixels). */
    static constexpr float itemButtonOffset = 34.0f;

    //==============================================================================
    /** Screen point of an item button kind (deleteButtonKind, lockOrEditButtonKind, duplicateButtonKind,
        resetButtonKind), offset pixels inside the item below the middle of its top edge and offset apart along
        it; the reset button at the middle of the bottom edge; any other kind the base point.
    */
    virtual SxPoint getItemHandlePosition (SxFunItem* item, int kind, float offset);

    /** True when the item's top edge is at least largeItemEdge long on screen. */
    virtual bool isItemLargeOnScreen (SxFunItem* item);

    /** Union of the items' bounding rectangles; the all-zero rectangle for an empty list. */
    virtual SxRect getLayerItemsBounds (const std::vector<SxFunItem*>& items);

    /** The layer whose item list holds the item; null when none (or without a panel). */
    virtual Layer* findItemOwner (SxFunItem* item);

    /** That layer as the items' owner; null when none. */
    virtual SxFunStuffPlacementToolCallback* findItemCallback (SxFunItem* item);

    virtual bool isItemOnSelectedLayer (SxFunItem* item);

    /** Every layer's items, bottom layer first, each in its layer's order; empty without a panel. */
    virtual std::vector<SxFunItem*> getAllItems();

    /** The same search as findItemOwner. */
    virtual Layer* findItemLayer (SxFunItem* item);

    /** An outline through the placement's corners: without handles black 3 px at 45 x alpha under grey 1 px;
        with handles black 3 px at 100 x alpha under grey 2 px, with round handles on the corners and centre
        and, when freeForm, on the edge middles. Grey is lighter for unlocked than for locked items.
    */
    virtual void paintItemFrame (float alpha, juce::Graphics& g, const SxRect& displayArea, SxPlacement* placement,
                                 bool withHandles, bool freeForm, bool locked);

    /** Selects the item's layer in the panel (see the class comment); null clears the selection. */
    virtual void selectItemLayer (SxFunItem* item, bool extend);

    /** Asks the panel to remove the layer of each selected item; items whose layer is gone are skipped. */
    virtual void removeLayersOfSelectedItems();

    virtual void resetSelectedItems();

    /** Tells each selected item's owner its placement (with its press placement as the start) and, when
        finished, pushes one undo state.
    */
    virtual void commitSelectedPlacements (bool finished);

    /** Re-renders the document area now. */
    virtual void rerenderArea (const SxRect& area, bool flag);

    /** Shows or hides the options panel and has the tool row rebuilt with or without the layer's tools. */
    virtual void showToolPanel (bool show);

    /** With exactly one selected item, tells its owner itemSelected. */
    virtual void notifySingleSelection();

    /** The panel's selection changed: a waiting nudge run is committed, the tool panel follows, the box is
        rebuilt.
    */
    void selectedLayerChanged (Layer* layer) override;

    /** commitSelectedPlacements for the nudged items, with their placements from before the run. */
    virtual void commitDraggedPlacements (bool finished);

    //==============================================================================
    /** Every item, bottom first, whose layer is selected. */
    std::vector<SxFunItem*> getSelectedLayerItems();

    /** itemSelectionBox from the selected items' union (the default placement when none is selected). */
    void updateItemSelectionBox();

    //==============================================================================
    void buttonClicked (juce::Button* button) override;
    void setActive (bool shouldBeActive) override;
    void timerCallback (int timerId) override;
    void paintOverDocument (juce::Graphics& g, const SxRect& displayArea) override;
    bool documentKeyPressed (const juce::KeyPress& key) override;
    bool documentKeyStateChanged (bool isKeyDown) override;
    void documentMouseUp (const juce::MouseEvent& e) override;
    void documentMouseMove (const juce::MouseEvent& e) override;
    void documentMouseDown (const juce::MouseEvent& e) override;
    void documentMouseDrag (const juce::MouseEvent& e) override;
    void documentMouseEnter (const juce::MouseEvent& e) override;
    void documentMouseExit (const juce::MouseEvent& e) override;
    void paintEdgeHandles (juce::Graphics& g, const SxRect& displayArea, SxPlacement* placement) override;
    bool hitTestItems (const SxPoint& point) override;

    /** Items are ordered by their layers here, not by the tool. */
    void bringSelectedToFront() override    {}
    void sendSelectedToBack() override      {}

    //==============================================================================
    SxFunItem* currentItem = nullptr;
    LayerManager* layerManager = nullptr;
    LayerController* layerController = nullptr;
    bool showsAllFrames = false;
    bool showsHoverFrame = true;
    SxFunItem* hoverLayerItem = nullptr;
    std::vector<SxPlacement> pressPlacements;
    bool nudgeActive = false;
    int nudgeKeyCount = 0;
    std::vector<SxPlacement> nudgeStartPlacements;
    std::vector<SxFunItem*> nudgeItems;

    /** A Shift move: 0 undecided, 1 horizontal only, 2 vertical only. */
    int axisLock = 0;

    SxPlacement itemSelectionBox;
    SxPlacement previousItemBox;
    bool layerPinching = false;
    SxPoint layerDragPoint;
    SxPoint areaAnchor;
    float groupLastDistance = 0.0f;
    float groupStartOrientation = 0.0f;
    float groupStartAngle = 0.0f;

private:
    static SxPlacement defaultBox();
    bool isStillListed (const SxFunItem* item);
    void forgetFreedItems();
    void dropFreedNudgeItems();
    void commitWaitingNudges();
    void commitPlacements (const std::vector<SxFunItem*>& items, const std::vector<SxPlacement>& starts,
                           bool finished);
    float zoomFactor() const;
    float distanceOnScreen (const SxPoint& documentPoint) const;
    SxRect wholeImage() const;
    void repaintScreenRect (const SxRect& documentRect);
    SxPoint eventPoint (const juce::MouseEvent& e) const;
    int heldPointers() const;

    // Gestures (SxLayerFunStuffPlacementToolGestures.cpp).
    void pickItem (const SxPoint& p, bool command);
    void pressSingleItem (SxFunItem* item, bool command);
    void pressSelectionBox (bool command);
    void dragArea (const SxPoint& p);
    /** A corner step: scales the placement by the pointer's distance from its centre against the last
        step's (never below the smallest size, never from a distance of about 0) and, without Shift, turns it
        with the pointer. Returns the scale ratio of the step.
    */
    float scaleAndTurnAboutCentre (SxPlacement& placement, const SxPoint& p, bool shift);
    void dragSingle (SxFunItem& item, const SxPoint& p, bool shift);
    void dragGroup (const std::vector<SxFunItem*>& selected, const SxPoint& p, bool shift);
    void releaseArea (bool command);
    void releaseSelection (const juce::MouseEvent& e, const std::vector<SxFunItem*>& selected);
    bool nudge (float dx, float dy);
    void resetGesture();
    void paintItemButtonsOf (juce::Graphics& g, SxFunItem& item);
    void paintBand (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLayerFunStuffPlacementTool)
};
