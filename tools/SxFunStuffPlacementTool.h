#pragma once

#include "core/items/SxFunItem.h"
#include "tools/SxFunStuffPlacementToolCallback.h"
#include "tools/SxPlacementTool.h"

#include <vector>

//==============================================================================
/**
    The canvas tool for the placed items of one owner (itemCallback): one item at a time is selected, moved
    by its inside, scaled and turned by a corner, and changed by its buttons on the top edge (lock or edit,
    delete, duplicate) and the reset button under its bottom edge. The owner is told of every change and
    renders the items itself; the tool draws the outlines, handles and buttons over the canvas.

    The base's placement list stays empty (placementCallback is null), so its keys and nudges leave the items
    alone. handleMode holds this tool's own values (the mode constants below), not the base's.

    The tool keeps two pointers into the owner's list, draggedItem and hoverItem; an owner that rebuilds its
    items (undo, a preset) may free them, so both are looked up in the owner's list before each use and
    forgotten when they are gone. Hit distances are in canvas (screen) pixels. Message thread.
*/
class SxFunStuffPlacementTool : public SxPlacementTool
{
public:
    /** Inactive, no owner, no dragged or hovered item. */
    SxFunStuffPlacementTool (const juce::String& name = {}, const juce::Image& normal = {},
                             const juce::Image& over = {}, const juce::Image& down = {});

    //==============================================================================
    /** What the current press grabbed (handleMode). */
    static constexpr int itemModeNone = 0;
    static constexpr int itemModeMove = 1;
    static constexpr int itemModeScaleRotate = 2;
    static constexpr int itemModeEdit = 10;
    static constexpr int itemModeDuplicate = 11;
    static constexpr int itemModeReset = 12;
    static constexpr int itemModeLock = 20;
    static constexpr int itemModeDelete = 666;

    /** The button kinds of getButtonPosition. */
    static constexpr int deleteButtonKind = 0;
    static constexpr int lockOrEditButtonKind = 1;
    static constexpr int duplicateButtonKind = 2;
    static constexpr int resetButtonKind = 4;

    /** The spacing of the buttons along the top edge (screen pixels). */
    static constexpr float buttonSpacing = 34.0f;

    /** An item whose top edge is at least this long on screen shows its lock, edit and duplicate buttons. */
    static constexpr float largeItemEdge = 110.0f;

    /** A move released as a click within this many picture pixels of its start is a click on the item. */
    static constexpr float clickMoveLimit = 10.0f;

    /** Duplicates are put this many picture pixels right of and below their source. */
    static constexpr float duplicateOffset = 30.0f;

    //==============================================================================
    /** Moves the item at selectedIndex to the end of the owner's list (the top); selectedIndex follows.
        Nothing with no selection or fewer than two items. No report, no repaint.
    */
    virtual void bringSelectedToFront();

    /** The same to the start of the list (the bottom); selectedIndex becomes 0. */
    virtual void sendSelectedToBack();

    /** Selects item alone (null: nothing): every item's corners refreshed and selected flag cleared, the
        item's flag set, selectedIndex its last position in the owner's list (-1 when absent), moved to the
        top when bringToFrontOnSelect, then the owner told itemSelected with the item at selectedIndex.
    */
    virtual void selectItem (SxFunItem* item);

    /** The placement tool's activation; activated with items, the owner hears of the first selected item,
        or the first item is selected.
    */
    void setActive (bool shouldBeActive) override;

    /** Outlines (every unselected item's when showsAllOutlines, else the hovered one's), the selected item's
        outline, buttons and round handles, then the owner's overlay.
    */
    void paintOverDocument (juce::Graphics& g, const SxRect& displayArea) override;

    void documentMouseDown (const juce::MouseEvent& e) override;
    void documentMouseDrag (const juce::MouseEvent& e) override;
    void documentMouseUp (const juce::MouseEvent& e) override;
    void documentMouseMove (const juce::MouseEvent& e) override;
    void documentMouseEnter (const juce::MouseEvent&) override      {}
    void documentMouseExit (const juce::MouseEvent&) override       {}

    /** Screen point of an item button (a kind above) on the canvas of docView, offset pixels apart along the
        top edge: lock or edit, delete, duplicate from left to right (the delete button alone sits in the
        middle), the reset button at the middle of the bottom edge. Any other kind gives the top edge's middle.
    */
    SxPoint getButtonPosition (SxFunItem* item, AppDocumentView* docView, int kind, float offset);

    /** True when the item's top edge is at least largeItemEdge long on the canvas. */
    bool isLargeOnScreen (SxFunItem* item);

    //==============================================================================
    /** The item the current press acts on; null when none. */
    SxFunItem* draggedItem = nullptr;

    /** Selecting an item also moves it to the top of the owner's list. */
    bool bringToFrontOnSelect = false;

    /** The unselected item under the pointer gets a thin outline. */
    bool showsHoverOutline = true;

    /** Every unselected item gets an outline. */
    bool showsAllOutlines = true;

    /** The item under the pointer while no button is held; null when none. */
    SxFunItem* hoverItem = nullptr;

    /** The owner whose list the tool works on; set right after construction, not owned. */
    SxFunStuffPlacementToolCallback* itemCallback = nullptr;

    /** Two pointers went down during the current gesture. */
    bool isPinching = false;

    /** At a press the press point; during a move the grab point minus the item's centre; while hovering the
        pointer (picture pixels).
    */
    SxPoint dragPoint;

    float lastDistance = 0.0f;      // picture pixels from the centre at the previous scale step
    float pressOrientation = 0.0f;
    float pressAngle = 0.0f;        // atan2f (dx, dy) of the press about the centre

private:
    std::vector<SxFunItem*>* ownerItems();
    bool holds (const SxFunItem* item);
    SxFunItem* pickItemAt (const SxPoint& picturePoint);
    void pressSelectedItem (const std::vector<SxFunItem*>& items);
    void dragItem (SxFunItem& item, const SxPoint& p, bool shift);
    bool releaseButton (SxFunItem& item, const juce::MouseEvent& e);
    void releaseChange (SxFunItem& item, const juce::MouseEvent& e);
    void duplicate (SxFunItem& item);
    SxRect wholePicture() const;
    void renderNow (const SxRect& region, bool renderFlag);
    void addUndoState();
    void moveSelected (bool toFront);
    void paintOutline (juce::Graphics& g, SxFunItem& item, float width, juce::Colour colour);
    void paintButtons (juce::Graphics& g, SxFunItem& item);
    void paintHandles (juce::Graphics& g, SxFunItem& item);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxFunStuffPlacementTool)
};
