#pragma once

#include "core/canvas/SxPlacement.h"
#include "tools/SxPlacementConstraint.h"
#include "tools/SxPlacementToolCallback.h"
#include "tools/SxTool.h"

#include <vector>

//==============================================================================
/**
    Selects, moves, scales, turns and stretches placed pictures over the canvas. The pictures belong to an
    owner (placementCallback) that lends its list whenever the tool needs it and is told of every change,
    selection and button press; a missing owner counts as an owner without placements.

    The tool draws each selected placement with its outline, corner, centre and edge handles and
    its delete, edit and duplicate buttons, a box around several selected ones, a rubber band and a hover
    outline, hit-tests them, follows the hovered placement, and takes Delete, Backspace, Select All and the
    arrow keys. A run of arrow presses reports unfinished changes at once and one finished change a second
    after the last key release (timer nudgeTimerId).

    Placements and rectangles are in picture pixels; pointer positions, button positions and hit radii in
    canvas (screen) pixels. Base of the item tools, which share its fields and handle numbering. Message thread.
*/
class SxPlacementTool : public SxTool
{
public:
    SxPlacementTool (const juce::String& name = {}, const juce::Image& normal = {}, const juce::Image& over = {},
                     const juce::Image& down = {});
    ~SxPlacementTool() override;

    //==============================================================================
    /** What the current press grabbed (handleMode). Corners and edges follow SxTransform's handles: corners
        0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right at orientation 0.
    */
    static constexpr int modeCorner0 = 0;
    static constexpr int modeCorner1 = 1;
    static constexpr int modeCorner2 = 2;
    static constexpr int modeCorner3 = 3;
    static constexpr int modeMove = 5;
    static constexpr int modeIdle = 10;
    static constexpr int modeRepaintOnly = 12;      // set by the item tools; drags only repaint
    static constexpr int modeEdgeTop = 20;
    static constexpr int modeEdgeBottom = 21;
    static constexpr int modeEdgeRight = 22;
    static constexpr int modeEdgeLeft = 23;
    static constexpr int modeArea = 50;
    static constexpr int modeEditButton = 100;
    static constexpr int modeDeleteButton = 101;
    static constexpr int modeDuplicateButton = 102;

    /** The item buttons' indices for getItemButtonPosition. */
    static constexpr int deleteButtonIndex = 0;
    static constexpr int editButtonIndex = 1;
    static constexpr int duplicateButtonIndex = 2;

    /** The timer that commits a run of arrow-key nudges, and its delay after the last key release. */
    static constexpr int nudgeTimerId = 10081;
    static constexpr int nudgeCommitDelayMs = 1000;

    /** Screen radius within which a handle, corner or button is hit. */
    static constexpr float handleHitRadius = 15.0f;

    //==============================================================================
    void buttonClicked (juce::Button* button) override;

    /** The tool's activation; activated, it also recomputes the selection box (without rendering).
        Deactivated, it first commits a pending run of nudges.
    */
    void setActive (bool shouldBeActive) override;

    /** nudgeTimerId commits the pending run of nudges; every id is stopped. */
    void timerCallback (int timerId) override;

    void paintOverDocument (juce::Graphics& g, const SxRect& displayArea) override;
    bool documentKeyPressed (const juce::KeyPress& key) override;
    bool documentKeyStateChanged (bool isKeyDown) override;
    void documentMouseMove (const juce::MouseEvent& e) override;

    /** The pointer gestures (SxPlacementToolGestures.cpp): the press decides what is grabbed, each drag step
        changes the grabbed placement or the selected group, the release reports the finished change, fires
        a button or applies the rubber band. Two held pointers go to SxTool's hooks.
    */
    void documentMouseDown (const juce::MouseEvent& e) override;
    void documentMouseDrag (const juce::MouseEvent& e) override;
    void documentMouseUp (const juce::MouseEvent& e) override;

    void documentMouseEnter (const juce::MouseEvent&) override      {}
    void documentMouseExit (const juce::MouseEvent&) override       {}

    //==============================================================================
    /** Recomputes selectionBox from the selected placements, then renders the whole working picture now
        (render flag off).
    */
    virtual void updateSelectionBox();

    /** A selected placement's outline (black 3 px under white 2 px, both at opacity), with showHandles also
        its corner and centre handles and paintEdgeHandles. Nothing for null or an unselected placement.
    */
    virtual void paintItemOutline (juce::Graphics& g, const SxRect& displayArea, SxPlacement* placement,
                                   bool showHandles, float opacity);

    /** The four edge-midpoint handles, when edgeHandlesEnabled. */
    virtual void paintEdgeHandles (juce::Graphics& g, const SxRect& displayArea, SxPlacement* placement);

    /** Kept for the tools built on this one; draws nothing here. */
    virtual void paintRotationHandle (juce::Graphics& g, const SxRect& displayArea, SxPlacement* placement);

    /** The shown buttons, 23 x 23 at their positions less (11, 11): delete, and edit and duplicate only while
        exactly one placement is selected.
    */
    virtual void paintItemButtons (juce::Graphics& g, const SxRect& displayArea, SxPlacement* placement);

    /** Screen position of button index (deleteButtonIndex, editButtonIndex, duplicateButtonIndex) of the
        placement, 24 px from the middle of its top edge; any other index gives that middle.
    */
    virtual SxPoint getItemButtonPosition (SxPlacement* placement, int index);

    /** Selects placement (toggled when additive, else alone) and tells the owner; null clears the selection.
        selectedIndex follows.
    */
    virtual void resetSelection (SxPlacement* placement, bool additive);

    /** The owner's selected placements in list order; empty without an owner. */
    virtual std::vector<SxPlacement*> getSelectedItems();

    /** Union of the placements' bounding rectangles; the all-zero rectangle for an empty list. */
    virtual SxRect getItemsBounds (const std::vector<SxPlacement*>& placements);

    /** True when the picture point lies in a placement or lastPointer is near a selection handle. */
    virtual bool hitTestItems (const SxPoint& point);

    /** Appends the constraint (not owned) and makes this tool its owner. */
    virtual void addPlacementConstraint (SxPlacementConstraint* constraint);

    //==============================================================================
    /** The owner's placements; empty without an owner. */
    std::vector<SxPlacement*> getOwnerPlacements();

    /** selectionBox from the placements' union: size (trunc (r - l + 1), trunc (b - t + 1)), centre
        ((l + r) / 2, (t + b) / 2), or ((l + r - 1) / 2, (t + b - 1) / 2) for Select All; orientation 0. An
        empty list leaves the union at the empty sentinel: centre (0, 0), size (-99999, -99999).
    */
    void computeSelectionBox (const std::vector<SxPlacement*>& placements, bool selectAllCentre);

    /** Reports and renders a pending run of nudges now, for the placements the owner still lists. */
    void commitNudges();

    //==============================================================================
    bool editButtonShown = false;
    bool deleteButtonShown = false;
    bool duplicateButtonShown = false;

    /** A press that hits nothing starts a rubber band; areaCorner is its moving corner (picture pixels). */
    bool areaSelectEnabled = false;
    SxPoint areaCorner;

    bool multiSelectEnabled = true;

    /** The common box is drawn and handled like a placement: full outline, buttons and edge handles. */
    bool selectionBoxAsItem = false;

    /** The box around the selected placements; as it was before the current drag step; at the press. */
    SxPlacement selectionBox;
    SxPlacement previousBox;
    SxPlacement pressBox;

    bool edgeHandlesEnabled = true;

    /** The unselected placement under the pointer gets a thin outline. */
    bool hoverHighlightEnabled = false;

    /** The topmost placement under the pointer; only compared with the owner's list, never kept beyond it. */
    SxPlacement* hoverPlacement = nullptr;

    /** With several selected, each gets a faint outline besides the box. */
    bool multiSelectionOutlines = true;

    /** Index in the owner's list of the placement single drags act on; -1 after a deselecting click. */
    int selectedIndex = 0;

    SxPoint pointerPosition;    // picture pixels, at the press (a group move: at the previous step)
    SxPoint lastPointer;        // screen pixels, at the press
    SxPoint dragAnchor;         // picture pixels, at the press; the rubber band's fixed corner
    SxPoint grabOffset;         // centre of the grabbed placement minus the press point
    float dragLastDistance = 0.0f;
    float dragStartOrientation = 0.0f;
    float dragStartAngle = 0.0f;

    int handleMode = modeIdle;

    /** A click on empty canvas deselects; with multiSelectEnabled off a further one reselects the last. */
    bool toggleOnEmptyClick = false;

    /** Two pointers went down during the current gesture. */
    bool pinchGesture = false;

    SxPlacement pressPlacement;
    SxPlacement previousPlacement;
    std::vector<SxTransform> pressTransforms;

    /** The owner; not owned. */
    SxPlacementToolCallback* placementCallback = nullptr;

    /** The pending run of arrow-key nudges: the placements and their copies from before the run's first
        press, pair by pair.
    */
    bool isNudging = false;
    int nudgeCount = 0;
    std::vector<SxPlacement> nudgeOriginals;
    std::vector<SxPlacement*> nudgedPlacements;

    std::vector<SxPlacementConstraint*> constraints;

protected:
    /** Repaints a rectangle of the canvas (screen pixels); tests watch it. */
    virtual void repaintDocumentArea (juce::Rectangle<int> area);

    /** Repaints a picture rectangle on the canvas: trunc of its screen left and top, trunc (r - l + 1) wide
        and trunc (b - t + 1) high. Nothing for an unset rectangle or without a document.
    */
    void repaintDocumentRect (const SxRect& pictureRect);

    /** screen point of a picture point (the point itself without a document). */
    SxPoint toScreen (const SxPoint& picturePoint) const;

    /** Renders a picture region now through the application component; nothing without one. */
    static void renderRegion (const SxRect& region, bool renderFlag);

private:
    // Gestures.
    int heldPointerCount() const;
    SxPoint toPicture (const juce::MouseEvent& e) const;
    static int& sharedLastIndex (int initial);
    void finishPress();
    void pressSingle (const std::vector<SxPlacement*>& placements);
    bool pressGroup();
    void pickUnderPointer (const std::vector<SxPlacement*>& placements, bool additive, bool command);
    void dragRubberBand (const SxPoint& p);
    void dragSingle (const std::vector<SxPlacement*>& placements, const SxPoint& p, bool shift);
    void dragGroup (const std::vector<SxPlacement*>& selected, const SxPoint& p, bool shift);
    bool releaseGesture (const juce::MouseEvent& e);

    bool handleArrowKey (int dx, int dy);
    void keepNudgesStillListed (const std::vector<SxPlacement*>& current);
    void paintSelectionBox (juce::Graphics& g, const SxRect& displayArea);
    void paintRubberBand (juce::Graphics& g);
    void paintHoverOutline (juce::Graphics& g, SxPlacement& placement);
    void strokeOutline (juce::Graphics& g, const SxPlacement& placement, float width, juce::Colour colour);
    void paintHandleSquare (juce::Graphics& g, const SxPoint& screenPoint);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPlacementTool)
};
