/*
 * Turns presses, drags and releases on the canvas into changes of the owner's placements, which
 * are edited in place through the pointers the owner lends. The press leaves its decision in
 * handleMode, and the drag and the release branch on that value. It also keeps copies of the
 * grabbed placement, the group's box and the selected transforms, so the release can tell whether
 * anything changed. Handles and buttons are hit-tested in screen pixels, while geometry is
 * computed in picture pixels. Once two pointers have been down, pinchGesture keeps placements from
 * being dragged until the last pointer is lifted.
 */
#include "tools/SxPlacementTool.h"

#include "core/canvas/SxGeometryFunctions.h"
#include "framework/document/GenericAppDocument.h"

#include <algorithm>
#include <cmath>

// The placement tool's pointer gestures: the press decides what is grabbed, each drag step changes the
// grabbed placement or the selected group, the release reports the finished change, fires a button or
// applies the rubber band.

namespace
{
    // A press this close to the selected placement's delete button takes it before a corner (screen px); the
    // group's box uses 7.
    constexpr float deleteButtonFirstRadius = 7.5f;
    constexpr float groupDeleteButtonFirstRadius = 7.0f;

    // A group box whose diagonal is shorter than this on screen lets its centre compete with its corners.
    constexpr float smallBoxDiagonal = 50.0f;

    // Dirty margins of a drag step in screen pixels (divided by the zoom for picture pixels).
    constexpr float singleDragMargin = 50.0f;
    // At zoom 2 a group step is padded by 95 / 2 = 47.5 picture pixels and a single one by 25, so
    // the padding keeps its width on screen at every zoom.
    constexpr float groupDragMargin = 95.0f;
    constexpr float rubberBandMargin = 50.0f;

    // A corner drag never shrinks the larger side below this many hit radii (in picture pixels at the zoom).
    constexpr int smallestSizeInRadii = 3;

    // Below this a stored pointer distance gives no usable scale ratio: a step that lands on the centre
    // stores 0, and the next ratio would be infinite.
    constexpr float smallestRatioDistance = 1e-3f;

    SxPoint makePoint (float x, float y)
    {
        SxPoint p;
        p.x = x;
        p.y = y;
        return p;
    }

    // All four edges are compared exactly, so a rectangle that differs from the unset one in a
    // single edge counts as real.
    bool isSentinel (const SxRect& r)
    {
        const auto s = makeEmptySxRect();
        return r.left == s.left && r.top == s.top && r.right == s.right && r.bottom == s.bottom;
    }

    // Sorts the coordinates so that a band dragged up or to the left still has left <= right and
    // top <= bottom: (80, 10) and (20, 50) give left 20, top 10, right 80, bottom 50. Equal points
    // give a rectangle without extent.
    SxRect spanOf (const SxPoint& a, const SxPoint& b)
    {
        return { std::min (a.x, b.x), std::min (a.y, b.y), std::max (a.x, b.x), std::max (a.y, b.y) };
    }

    // SxTransform's handles of the edge middles.
    constexpr int topHandle = 4, bottomHandle = 5, leftHandle = 6, rightHandle = 7;

    // The edge handle an edge mode drags; -1 for any other mode.
    int edgeHandleOf (int mode)
    {
        // An explicit table is needed because the two numberings differ in order: modes 20 to 23
        // run top, bottom, right, left, handles 4 to 7 run top, bottom, left, right. Subtracting
        // 16 would turn modeEdgeRight (22) into handle 6, the left one.
        switch (mode)
        {
            case SxPlacementTool::modeEdgeTop:      return topHandle;
            case SxPlacementTool::modeEdgeBottom:   return bottomHandle;
            case SxPlacementTool::modeEdgeLeft:     return leftHandle;
            case SxPlacementTool::modeEdgeRight:    return rightHandle;
            default:                                return -1;
        }
    }

    // A corner mode has the same number as its corner index, which lets the press assign the index
    // directly to handleMode. The range test relies on the four values staying consecutive.
    bool isCornerMode (int mode)    { return mode >= SxPlacementTool::modeCorner0 && mode <= SxPlacementTool::modeCorner3; }
    bool isButtonMode (int mode)
    {
        return mode == SxPlacementTool::modeEditButton || mode == SxPlacementTool::modeDeleteButton
            || mode == SxPlacementTool::modeDuplicateButton;
    }

    // Decides whether a finished change is reported. The comparison has no tolerance and leaves
    // out scale.z, so the 1 that a corner drag writes there does not count as a change by itself.
    bool sameGeometry (const SxTransform& a, const SxTransform& b)
    {
        return a.center.x == b.center.x && a.center.y == b.center.y && a.scale.x == b.scale.x
            && a.scale.y == b.scale.y && a.orientation == b.orientation;
    }
}

//==============================================================================
int SxPlacementTool::heldPointerCount() const
{
    // The release code reads 0 as the last pointer having been lifted. Without a document the
    // count is also 0, which makes a drag return at once.
    return document != nullptr ? canvasOf (document)->getActiveMouseEvents().size() : 0;
}

SxPoint SxPlacementTool::toPicture (const juce::MouseEvent& e) const
{
    const auto screen = makePoint (e.position.x, e.position.y);
    return document != nullptr ? document->componentToImage (screen) : screen;
}

// The argument matters on the first call alone: if that passes 2, a later call with 5 still yields
// 2 until somebody assigns through the returned reference. Because tools with lists of different
// lengths share the value, a reader has to check it against its own list.
int& SxPlacementTool::sharedLastIndex (int initial)
{
    // One value for every placement tool, taken from the first tool that asks.
    static int lastIndex = initial;
    return lastIndex;
}

// Pointer count comes first, then the rubber band, then the selection: a group, a single placement
// or nothing selected each lead to their own hit test. Apart from the rubber band, every path ends
// in finishPress.
void SxPlacementTool::documentMouseDown (const juce::MouseEvent& e)
{
    // Cleared before the early exits, so a second pointer landing in the middle of a drag also
    // drops what the first one had grabbed.
    handleMode = modeIdle;
    const int held = heldPointerCount();

    if (held == 2)
    {
        // Stays set after one of the two pointers is lifted; otherwise the remaining pointer would
        // go on to drag a placement.
        pinchGesture = true;
        SxTool::documentMouseDown (e);
        finishPress();
        return;
    }

    if (held > 2 || pinchGesture || document == nullptr)
    {
        finishPress();
        return;
    }

    const auto placements = getOwnerPlacements();
    // Both forms of the position are stored before any hit test, since hitTestItems reads
    // lastPointer for the handles besides the picture point it is given.
    lastPointer = makePoint (e.position.x, e.position.y);
    pointerPosition = document->componentToImage (lastPointer);

    // Both corners start at the press, so a click without a drag leaves a band without extent.
    // This path sets dragAnchor itself and skips finishPress, whose transforms a rubber band does
    // not use.
    if (areaSelectEnabled && ! hitTestItems (pointerPosition))
    {
        handleMode = modeArea;
        dragAnchor = pointerPosition;
        areaCorner = pointerPosition;
        return;
    }

    const bool command = e.mods.isCommandDown();

    if (multiSelectEnabled && ! placements.empty())
    {
        const auto selected = getSelectedItems();

        if (command)
        {
            // Selected placements are tried before the whole list, so Command on a selected
            // placement deselects it even when an unselected one lies above it. The mode stays
            // idle, and dragging on from this press moves nothing.
            for (auto* placement : selected)
            {
                placement->updateCorners();

                if (placement->containsPoint (pointerPosition.x, pointerPosition.y))
                {
                    resetSelection (placement, true);
                    handleMode = modeIdle;
                    finishPress();
                    return;
                }
            }

            // The pointer missed every selected placement, so whatever is found here is unselected
            // and the additive toggle adds it.
            pickUnderPointer (placements, true, true);
        }
        else if (selected.size() >= 2)
        {
            // A press that misses the common box gives up the group: the placement under the
            // pointer is selected alone, or an empty click may clear the selection.
            if (! pressGroup())
                pickUnderPointer (placements, false, false);
        }
        else if (selected.empty())
        {
            pickUnderPointer (placements, false, false);
        }
        else
        {
            pressSingle (placements);
        }
    }
    else
    {
        pressSingle (placements);
    }

    // Has to follow the selection changes above, because it records the transforms of whatever is
    // selected now.
    finishPress();
}

// Fixes the starting state of the gesture. pressTransforms follows the order of getSelectedItems,
// and dragGroup pairs the two lists by index.
void SxPlacementTool::finishPress()
{
    dragAnchor = pointerPosition;
    pressTransforms.clear();

    for (auto* placement : getSelectedItems())
        pressTransforms.push_back (*placement);
}

// Works in three passes: grab a selected placement from the top of the list down, else select the
// topmost placement under the pointer, else treat the press as a click on empty canvas. A grab
// sets selectedIndex and a mode other than idle; the other two passes leave the mode idle.
void SxPlacementTool::pressSingle (const std::vector<SxPlacement*>& placements)
{
    const auto near = [this] (const SxPoint& screenPoint, float radius)
    {
        return getPointDistance (lastPointer, screenPoint) < radius;
    };

    for (int i = (int) placements.size(); --i >= 0;)
    {
        auto* placement = placements[(size_t) i];
        // Done before the selection check because the second loop tests the unselected placements
        // without refreshing their corners itself.
        placement->updateCorners();

        if (! placement->isSelected)
        {
            handleMode = modeIdle;
            continue;
        }

        // pressPlacement stays as it is until the release compares against it, while
        // previousPlacement moves on with every drag step.
        pressPlacement = *placement;
        previousPlacement = *placement;

        const auto centre = toScreen (placement->center);
        const auto deleteButton = getItemButtonPosition (placement, deleteButtonIndex);
        const auto editButton = getItemButtonPosition (placement, editButtonIndex);
        const auto duplicateButton = getItemButtonPosition (placement, duplicateButtonIndex);

        handleMode = modeIdle;

        // The order settles overlaps: centre, a very close delete button, corners, edges, buttons
        // at the full radius, then the body. With the delete button near a corner, a press 6 px
        // from the button deletes, but one 9 px from it and 12 px from the corner takes the
        // corner. A distance of exactly 15 misses.
        if (near (centre, handleHitRadius))
        {
            handleMode = modeMove;
        }
        else if (deleteButtonShown && near (deleteButton, deleteButtonFirstRadius))
        {
            handleMode = modeDeleteButton;
        }
        else
        {
            bool found = false;

            // On a small placement several corners can be in reach; the first in this order is
            // taken, not the nearest. dragSingle treats all four corner modes alike, so the choice
            // does not affect the drag.
            for (int corner : { 0, 2, 3, 1 })
            {
                if (near (toScreen (placement->corners[corner]), handleHitRadius))
                {
                    handleMode = corner;
                    found = true;
                    break;
                }
            }

            if (! found && edgeHandlesEnabled)
            {
                const std::pair<int, int> edges[] = { { topHandle, modeEdgeTop }, { bottomHandle, modeEdgeBottom },
                                                      { leftHandle, modeEdgeLeft }, { rightHandle, modeEdgeRight } };

                for (const auto& [handle, mode] : edges)
                {
                    if (near (toScreen (placement->getHandlePoint (handle)), handleHitRadius))
                    {
                        handleMode = mode;
                        found = true;
                        break;
                    }
                }
            }

            if (! found)
            {
                if (deleteButtonShown && near (deleteButton, handleHitRadius))
                    handleMode = modeDeleteButton;
                else if (editButtonShown && near (editButton, handleHitRadius))
                    handleMode = modeEditButton;
                else if (duplicateButtonShown && near (duplicateButton, handleHitRadius))
                    handleMode = modeDuplicateButton;
                else if (placement->containsPoint (pointerPosition.x, pointerPosition.y))
                    handleMode = modeMove;
            }
        }

        // With x passed first, atan2f gives 0 straight below the centre and a quarter turn to its
        // right. Drag steps compare this screen angle with one measured in picture pixels, which
        // relies on the canvas mapping keeping directions.
        dragStartOrientation = (float) placement->orientation;
        dragStartAngle = atan2f (lastPointer.x - centre.x, lastPointer.y - centre.y);
        // Keeps the placement from jumping to the pointer: with centre (100, 80) and a press at
        // (110, 85) the offset is (-10, -5), so a drag to (130, 95) puts the centre at (120, 90).
        grabOffset = makePoint (placement->center.x - pointerPosition.x, placement->center.y - pointerPosition.y);
        dragLastDistance = getPointDistance (pointerPosition, placement->center);

        // When this placement was not hit, the loop goes on to the next selected one, which
        // overwrites the values recorded above.
        if (handleMode != modeIdle)
        {
            selectedIndex = i;
            return;
        }
    }

    // Nothing selected was grabbed: the first press on a placement only selects it.
    for (int i = (int) placements.size(); --i >= 0;)
    {
        auto* placement = placements[(size_t) i];

        if (placement->containsPoint (pointerPosition.x, pointerPosition.y))
        {
            resetSelection (placement, false);
            pressPlacement = *placement;
            previousPlacement = *placement;
            repaintDocument();
            return;
        }
    }

    if (toggleOnEmptyClick)
    {
        // Two empty clicks form a cycle: the first remembers selectedIndex and sets it to -1, the
        // second finds -1 and restores the remembered placement. If index 2 was remembered and the
        // list now has two entries, placement 0 is chosen instead.
        auto& lastIndex = sharedLastIndex (selectedIndex);

        if (selectedIndex >= 0)
        {
            lastIndex = selectedIndex;
            selectedIndex = -1;
            resetSelection (nullptr, false);
        }
        else if (! placements.empty())
        {
            const int index = lastIndex >= 0 && lastIndex < (int) placements.size() ? lastIndex : 0;
            resetSelection (placements[(size_t) index], false);
            selectedIndex = index;
        }

        repaintDocument();
    }
}

// Hit-tests the common box instead of its members. True means the box took the press and
// handleMode is set; false leaves the mode idle and lets the caller pick a placement.
bool SxPlacementTool::pressGroup()
{
    // pressBox is the reference for the whole gesture, previousBox for a single step; both start
    // from the same state.
    pressBox = selectionBox;
    previousBox = selectionBox;
    selectionBox.updateCorners();

    const auto distanceTo = [this] (const SxPoint& screenPoint) { return getPointDistance (lastPointer, screenPoint); };

    const int cornerOrder[] = { 0, 2, 3, 1 };
    float cornerDistance[4];

    for (int i = 0; i < 4; ++i)
        cornerDistance[i] = distanceTo (toScreen (selectionBox.corners[cornerOrder[i]]));

    const float centreDistance = distanceTo (toScreen (selectionBox.center));
    const float deleteDistance = distanceTo (getItemButtonPosition (&selectionBox, deleteButtonIndex));

    float edgeDistance[4];

    for (int i = 0; i < 4; ++i)
        edgeDistance[i] = distanceTo (toScreen (selectionBox.getHandlePoint (topHandle + i)));

    const bool anyCorner = *std::min_element (cornerDistance, cornerDistance + 4) < handleHitRadius;
    const bool anyEdge = *std::min_element (edgeDistance, edgeDistance + 4) < handleHitRadius;
    const bool inside = selectionBox.containsPoint (pointerPosition.x, pointerPosition.y);

    if (! anyCorner && deleteDistance >= handleHitRadius && ! inside && ! anyEdge)
        return false;

    // The start value merely has to exceed the hit radius, because a corner is taken only if
    // anyCorner holds as well.
    float nearest = 5000.0f;

    for (float d : cornerDistance)
        nearest = std::min (nearest, d);

    const float diagonal = getPointDistance (toScreen (selectionBox.corners[0]), toScreen (selectionBox.corners[3]));

    // In a box of 30 x 20 px (diagonal about 36) the centre is 18 px from each corner. A press 8
    // px from the centre towards a corner is 10 px from that corner, within its radius, yet the
    // centre is nearer and the press moves the group.
    if (diagonal < smallBoxDiagonal)
        nearest = std::min (nearest, centreDistance);

    // Exact comparison works here because nearest was copied from one of these distances. On a tie
    // with the centre the corner wins.
    const bool nearestIsCorner = std::find (cornerDistance, cornerDistance + 4, nearest) != cornerDistance + 4;

    if (deleteDistance < groupDeleteButtonFirstRadius)
    {
        handleMode = modeDeleteButton;
        return true;
    }

    if (anyCorner && nearestIsCorner)
    {
        dragStartAngle = atan2f (pointerPosition.x - selectionBox.center.x, pointerPosition.y - selectionBox.center.y);
        dragLastDistance = getPointDistance (pointerPosition, selectionBox.center);
        dragStartOrientation = (float) selectionBox.orientation;

        // Takes the first corner in reach; dragGroup handles every corner mode the same way.
        for (int i = 0; i < 4; ++i)
        {
            if (cornerDistance[i] < handleHitRadius)
            {
                handleMode = cornerOrder[i];
                break;
            }
        }

        return true;
    }

    // Edge handles belong to the box only when it is handled like a placement.
    if (edgeHandlesEnabled && selectionBoxAsItem)
    {
        const int edgeModes[] = { modeEdgeTop, modeEdgeBottom, modeEdgeLeft, modeEdgeRight };

        for (int i = 0; i < 4; ++i)
        {
            if (edgeDistance[i] < handleHitRadius)
            {
                handleMode = edgeModes[i];
                return true;
            }
        }
    }

    if (deleteDistance < handleHitRadius)
    {
        handleMode = modeDeleteButton;
        return true;
    }

    if (inside)
    {
        handleMode = modeMove;
        return true;
    }

    // Reached from outside the box, for instance next to an edge middle while the box has no edge
    // handles, or beside a small box whose centre was nearer than its corners.
    handleMode = modeIdle;
    return false;
}

// Selects without grabbing: the mode is idle, so moving the placement takes another press.
void SxPlacementTool::pickUnderPointer (const std::vector<SxPlacement*>& placements, bool additive, bool command)
{
    handleMode = modeIdle;

    for (int i = (int) placements.size(); --i >= 0;)
    {
        auto* placement = placements[(size_t) i];
        placement->updateCorners();

        if (placement->containsPoint (pointerPosition.x, pointerPosition.y))
        {
            resetSelection (placement, additive);
            repaintDocument();
            return;
        }
    }

    // A Command click on empty canvas keeps the selection, so a missed click does not lose a group
    // being collected.
    if (! command && toggleOnEmptyClick)
    {
        selectedIndex = -1;
        resetSelection (nullptr, false);
        repaintDocument();
    }
}

//==============================================================================
void SxPlacementTool::documentMouseDrag (const juce::MouseEvent& e)
{
    const int held = heldPointerCount();

    if (held == 2)
    {
        SxTool::documentMouseDrag (e);
        return;
    }

    if (held != 1 || pinchGesture || document == nullptr)
        return;

    // Fetched anew at every step because the owner may have changed its list since the last one.
    const auto placements = getOwnerPlacements();
    const auto selected = getSelectedItems();
    const auto p = toPicture (e);

    if (handleMode == modeArea)
    {
        dragRubberBand (p);
        return;
    }

    if (selected.size() == 1)
    {
        // A deselecting click leaves -1, and dragging on from it must not act on a placement.
        if (selectedIndex == -1)
            return;

        if (handleMode == modeIdle || handleMode == modeRepaintOnly)
        {
            repaintDocument();
            return;
        }

        dragSingle (placements, p, e.mods.isShiftDown());
    }
    else if (selected.size() >= 2)
    {
        dragGroup (selected, p, e.mods.isShiftDown());
    }
}

// Repaints the old and the new band together, so the old outline disappears when the band shrinks.
// The old span has to be taken before areaCorner is overwritten. Selection flags stay untouched
// until the release.
void SxPlacementTool::dragRubberBand (const SxPoint& p)
{
    const float margin = rubberBandMargin / canvasOf (document)->zoom;
    auto dirty = spanOf (dragAnchor, areaCorner);
    growRect (dirty, margin);

    areaCorner = p;
    auto now = spanOf (p, dragAnchor);
    growRect (now, margin);

    if (! isSentinel (now))
        unionRectInto (dirty, now);

    repaintDocumentRect (dirty);
}

// Applies one step to the selected placement: change by mode, let a constraint correct it, report
// it to the owner, then render and repaint. The index is looked up again because the list may have
// been reordered. A placement in the list implies an owner, so placementCallback is not null past
// the index check.
void SxPlacementTool::dragSingle (const std::vector<SxPlacement*>& placements, const SxPoint& p, bool shift)
{
    selectedIndex = -1;

    for (int i = (int) placements.size(); --i >= 0;)
    {
        if (placements[(size_t) i]->isSelected)
        {
            selectedIndex = i;
            break;
        }
    }

    if (selectedIndex < 0 || selectedIndex >= (int) placements.size())
        return;

    auto& placement = *placements[(size_t) selectedIndex];
    placement.updateCorners();
    // Taken before the change, so that the area the placement leaves is redrawn too.
    const auto before = placement.getBoundingRect();

    if (isCornerMode (handleMode))
    {
        const auto c = placement.center;
        const float angle = atan2f (p.x - c.x, p.y - c.y);
        const float d = getPointDistance (p, c);
        float ratio = 1.0f;

        // The ratio covers one step: distances 100, 110, 121 give 1.1 twice, taking a side of 200
        // to 220 and then 242. The distance is stored under Shift as well, so releasing Shift does
        // not make the size jump.
        if (dragLastDistance >= smallestRatioDistance)
        {
            ratio = d / dragLastDistance;
            dragLastDistance = d;
        }

        // The division is truncated before multiplying: zoom 1 gives 45 picture pixels, zoom 2
        // gives 3 * 7 = 21, and above zoom 15 the limit is 0. Only shrinking steps are held back,
        // so a placement that is already smaller can still grow.
        const float smallest = (float) (smallestSizeInRadii * (int) (handleHitRadius / canvasOf (document)->zoom));

        if (ratio < 1.0f && std::max (placement.scale.x, placement.scale.y) * ratio < smallest)
            ratio = 1.0f;

        const SxPlacement copy (placement);
        // Adds the angle swept since the press to the orientation at the press: from 0.5 to 0.8
        // turns it by 0.3. Steps do not add up, so a correction by a constraint is not carried
        // into the next one.
        const float orientation = dragStartOrientation - (dragStartAngle - angle);

        if (! shift)
        {
            placement.scale.x *= ratio;
            placement.scale.y *= ratio;
            placement.scale.z = 1.0f;
        }

        placement.orientation = orientation;
        placement.updateCorners();

        // Constraints run in the order they were added, and the first to return true ends the
        // loop. Each gets the placement from before this step for comparison.
        for (auto* constraint : constraints)
            if (constraint->constrainTransform (placement, copy))
                break;
    }
    else if (handleMode == modeMove)
    {
        const SxPlacement copy (placement);
        // Computed from the pointer and not from the previous centre, so a placement held by a
        // constraint catches up once the pointer has moved far enough.
        placement.center = makePoint (p.x + grabOffset.x, p.y + grabOffset.y);
        placement.updateCorners();

        for (auto* constraint : constraints)
            if (constraint->constrainMove (placement, copy))
                break;
    }
    else if (const int handle = edgeHandleOf (handleMode); handle >= 0)
    {
        const SxPlacement copy (placement);
        const auto minimum = placementCallback->getMinimumPlacementSize (this);
        placement.dragHandle (handle, p, shift, false, minimum);
        placement.updateCorners();

        for (auto* constraint : constraints)
            if (constraint->constrainTransform (placement, copy))
                break;
    }

    // A constraint may have altered the placement, and the bounding rectangle below needs its
    // final corners.
    placement.updateCorners();

    // A held button changes nothing while dragged; the release fires it.
    if (isButtonMode (handleMode))
        return;

    auto dirty = placement.getBoundingRect();
    unionRectInto (dirty, before);
    growRect (dirty, singleDragMargin / canvasOf (document)->zoom);

    // The owner gets the state before this step, so previousPlacement may advance only after the
    // call. Rendering comes last, once the owner knows the new geometry.
    placementCallback->placementChanged (this, &placement, SxPlacement (previousPlacement), false);
    previousPlacement = placement;

    if (placementCallback->rendersWhileDragging (this))
        renderRegion (dirty, true);

    repaintDocumentRect (dirty);
}

// Changes the common box first and carries each member along with it. No step is reported through
// placementChanged; the release reports the box once.
void SxPlacementTool::dragGroup (const std::vector<SxPlacement*>& selected, const SxPoint& p, bool shift)
{
    const auto unionWithBox = [this, &selected]
    {
        auto bounds = selectionBox.getBoundingRect();

        for (auto* placement : selected)
            unionRectInto (bounds, placement->getBoundingRect());

        return bounds;
    };

    selectionBox.updateCorners();
    const auto before = unionWithBox();

    // Same order as selected, so a constraint can match each placement with its state before the
    // step.
    std::vector<SxPlacement> copies;

    for (auto* placement : selected)
        copies.push_back (*placement);

    SxPlacement boxCopy (selectionBox);
    boxCopy.updateCorners();

    if (isCornerMode (handleMode))
    {
        const auto c = selectionBox.center;
        const float angle = atan2f (p.x - c.x, p.y - c.y);
        const float d = getPointDistance (p, c);
        float ratio = dragLastDistance >= smallestRatioDistance ? d / dragLastDistance : 1.0f;

        const float smallest = (float) (smallestSizeInRadii * (int) (handleHitRadius / canvasOf (document)->zoom));

        if (ratio < 1.0f && std::max (selectionBox.scale.x, selectionBox.scale.y) * ratio < smallest)
            ratio = 1.0f;

        selectionBox.orientation = dragStartOrientation - (dragStartAngle - angle);

        if (! shift)
        {
            selectionBox.scale.x *= ratio;
            selectionBox.scale.y *= ratio;
        }

        // Updated only after the ratio has been computed from the old value.
        if (dragLastDistance >= smallestRatioDistance)
            dragLastDistance = d;

        selectionBox.updateCorners();
        previousBox.updateCorners();

        for (auto* placement : selected)
        {
            // Adding the box's turn for this step lets every member keep its own tilt: a box going
            // from 0.1 to 0.3 takes a member from 1.0 to 1.2.
            placement->orientation += selectionBox.orientation - previousBox.orientation;

            if (! shift)
            {
                placement->scale.x *= ratio;
                placement->scale.y *= ratio;
            }

            // The centre is expressed relative to the old box and read back from the new one. When
            // a box centred at (100, 100) doubles in size without turning, a member at (125, 100)
            // moves to (150, 100). previousBox must therefore still hold the state before this
            // step.
            float u = placement->center.x, v = placement->center.y;
            previousBox.mapToUnit (u, v);
            selectionBox.mapFromUnit (u, v);
            placement->center = makePoint (u, v);
            placement->updateCorners();
        }

        for (auto* constraint : constraints)
            if (constraint->constrainGroupTransform (selected, copies, selectionBox, boxCopy))
                break;
    }
    else if (handleMode == modeMove)
    {
        // Unlike a single move this one is incremental, which is why pointerPosition advances at
        // the end of the branch: x going 10, 14, 20 moves the group by 4 and then 6. Measuring
        // from the press would count the first 4 twice.
        const float dx = p.x - pointerPosition.x, dy = p.y - pointerPosition.y;

        for (auto* placement : selected)
        {
            placement->center.x += dx;
            placement->center.y += dy;
            placement->updateCorners();
        }

        selectionBox.center.x += dx;
        selectionBox.center.y += dy;

        for (auto* constraint : constraints)
            if (constraint->constrainGroupMove (selected, copies, selectionBox, boxCopy))
                break;

        selectionBox.updateCorners();
        pointerPosition = p;
    }
    else if (const int handle = edgeHandleOf (handleMode); handle >= 0)
    {
        const auto minimum = placementCallback->getMinimumPlacementSize (this);
        selectionBox.dragHandle (handle, p, shift, false, minimum);
        selectionBox.updateCorners();
        previousBox.updateCorners();
        pressBox.updateCorners();

        // Each member is refitted from its transform at the press, mapped from pressBox to the
        // current box, so rounding does not build up over many steps. Both lengths are checked
        // because the selection may have changed since the press.
        for (size_t i = 0; i < selected.size() && i < pressTransforms.size(); ++i)
        {
            auto fitted = pressTransforms[i];
            fitted.updateCorners();
            fitted.fitToMappedQuad (selectionBox, pressBox);
            selected[i]->center = fitted.center;
            selected[i]->scale = fitted.scale;
            selected[i]->orientation = fitted.orientation;
            selected[i]->updateCorners();
        }

        for (auto* constraint : constraints)
            if (constraint->constrainGroupTransform (selected, copies, selectionBox, boxCopy))
                break;
    }

    auto dirty = unionWithBox();
    unionRectInto (dirty, before);
    growRect (dirty, groupDragMargin / canvasOf (document)->zoom);

    if (placementCallback->rendersWhileDragging (this))
        renderRegion (dirty, true);
    else
        repaintDocumentRect (dirty);

    // Comes last, since the mapping above needs the box as the previous step left it.
    previousBox = selectionBox;
}

//==============================================================================
void SxPlacementTool::documentMouseUp (const juce::MouseEvent& e)
{
    const int held = heldPointerCount();

    if (held == 1)
    {
        SxTool::documentMouseUp (e);
    }
    else if (held == 0 && ! pinchGesture && document != nullptr)
    {
        // False skips the lines below. handleMode then keeps its value until the next press clears
        // it, and pinchGesture is already false in this branch.
        if (! releaseGesture (e))
            return;
    }

    if (heldPointerCount() == 0)
        pinchGesture = false;

    handleMode = modeIdle;
}

// Returns false for an idle release and for the button modes, true once a band, a placement or a
// group has been dealt with.
bool SxPlacementTool::releaseGesture (const juce::MouseEvent& e)
{
    const auto placements = getOwnerPlacements();
    const auto selected = getSelectedItems();

    if (handleMode == modeIdle || handleMode == modeRepaintOnly)
    {
        repaintDocument();
        return false;
    }

    if (handleMode == modeArea)
    {
        const auto band = spanOf (dragAnchor, areaCorner);
        const bool command = e.mods.isCommandDown();

        // Touching the band is enough. With A selected and a band over B, a plain release leaves B
        // alone selected, while Command leaves both. The box is recomputed afterwards from the new
        // flags, and the owner gets null unless exactly one is selected.
        for (auto* placement : placements)
        {
            placement->updateCorners();
            const bool touched = placement->intersectsRect (band);

            if (! command)
                placement->isSelected = touched;
            else if (touched)
                placement->isSelected = true;
        }

        const auto nowSelected = getSelectedItems();
        computeSelectionBox (nowSelected, false);

        if (placementCallback != nullptr)
            placementCallback->placementSelectionChanged (this, nowSelected.size() == 1 ? nowSelected.front() : nullptr);

        repaintDocument();
        return true;
    }

    if (selected.size() <= 1)
    {
        selectedIndex = -1;

        for (int i = (int) placements.size(); --i >= 0;)
        {
            if (placements[(size_t) i]->isSelected)
            {
                selectedIndex = i;
                break;
            }
        }

        // The owner's list may have lost the placement during the gesture.
        if (selectedIndex < 0 || selectedIndex >= (int) placements.size())
            return true;

        auto* placement = placements[(size_t) selectedIndex];

        // The button that took the press fires wherever the pointer ends up. Each case returns at
        // once, so the placement pointer is not used after the owner has acted on it.
        switch (handleMode)
        {
            case modeEditButton:        placementCallback->editButtonClicked (this, placement); return false;
            case modeDeleteButton:      placementCallback->deleteButtonClicked (this, placement); return false;
            case modeDuplicateButton:   placementCallback->duplicateButtonClicked (this, placement); return false;
            default:                    break;
        }

        repaintDocument();
        placement->updateCorners();

        // The whole gesture becomes one finished change measured from the press; a click that
        // altered nothing is not reported.
        if (! sameGeometry (*placement, pressPlacement))
            placementCallback->placementChanged (this, placement, SxPlacement (pressPlacement), true);

        renderRegion (placement->getBoundingRect(), false);
        // Drops the press position, so that it does not count as near a handle in a later
        // hitTestItems.
        lastPointer = makePoint (0.0f, 0.0f);
        return true;
    }

    repaintDocument();

    if (handleMode == modeDeleteButton)
    {
        placementCallback->deleteButtonClicked (this, nullptr);
        return false;
    }

    // pressGroup sets neither mode, so they can occur here only if the selection grew after the
    // press; with several selected they do nothing.
    if (handleMode == modeEditButton || handleMode == modeDuplicateButton)
        return false;

    // The owner receives the tool's own box here, not an entry of its list. The members already
    // hold their new geometry, since dragGroup changed them in place.
    if (! sameGeometry (selectionBox, pressBox))
        placementCallback->placementChanged (this, &selectionBox, SxPlacement (pressBox), true);

    renderRegion (selectionBox.getBoundingRect(), false);
    lastPointer = makePoint (0.0f, 0.0f);
    return true;
}
