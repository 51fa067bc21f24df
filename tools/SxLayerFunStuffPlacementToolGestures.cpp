// The layer item tool's pointer gestures: the press decides what is grabbed, each drag step moves, scales,
// turns or stretches the selected items (or drags the rubber band), the release commits the change, runs an
// item button or selects the layers the band touched, and hovering follows the item under the pointer.
#include "tools/SxLayerFunStuffPlacementTool.h"

#include "core/canvas/SxGeometryFunctions.h"
#include "core/layers/Layer.h"
#include "framework/document/GenericAppDocument.h"

#include <algorithm>
#include <cmath>

namespace
{
    // A selected item (or box) whose corner-0-to-corner-3 distance is under this on screen lets its centre
    // compete with its handles, so a small item can still be moved.
    constexpr float smallItemDiagonal = 50.0f;

    // Caps the nearest-distance search in the two press methods. If every measured distance is
    // above 5000, the minimum is this value, equals none of them, and no handle counts as nearest.
    constexpr float farAway = 5000.0f;

    // A scale step never shrinks the larger side below this many hit radii (document pixels at the zoom).
    constexpr int smallestSizeInRadii = 3;

    // Below this a stored pointer distance gives no usable scale ratio: the step turns but does not scale.
    constexpr float smallestRatioDistance = 1e-3f;

    // An edge drag keeps the item at least this large (document pixels).
    constexpr float smallestEdgeSize = 50.0f;

    // A Shift move stays free until the pointer is this far from the start on one axis (document pixels).
    constexpr float axisLockDistance = 10.0f;

    // A single move released as a click nearer than this to its start is a click on the item; a group move
    // whose first item moved no more than groupMoveLimit commits nothing (document pixels).
    constexpr float itemClickLimit = 5.0f;
    constexpr float groupMoveLimit = 2.0f;

    // Re-rendered margins of a drag step and the band's repaint margin (divided by the zoom); the hover
    // repaint margin (times the zoom).
    constexpr float smallMargin = 25.0f;
    constexpr float wideMargin = 95.0f;
    constexpr float bandMargin = 50.0f;
    constexpr float hoverMargin = 5.0f;

    // SxTransform's edge handles: top, bottom, left, right.
    constexpr int topEdgeHandle = 4;
    constexpr int bottomEdgeHandle = 5;
    // Left comes before right here, while layerModeEdgeRight (22) comes before layerModeEdgeLeft
    // (23). Subtracting 16 from the mode would therefore swap the two sides, so dragSingle maps
    // each mode by name.
    constexpr int leftEdgeHandle = 6;
    constexpr int rightEdgeHandle = 7;

    SxPoint makePoint (float x, float y)
    {
        SxPoint p;
        p.x = x;
        p.y = y;
        p.z = 1.0f;
        return p;
    }

    SxPoint middle (const SxPoint& a, const SxPoint& b)
    {
        return makePoint ((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f);
    }

    // These three range tests depend on the numbers in the header. Move (5), idle (10) and area
    // (50) fall outside all of them, so a new mode needs a number that puts it in the right group.
    bool isCornerMode (int mode)    { return mode >= 0 && mode <= 3; }
    bool isEdgeMode (int mode)      { return mode >= 20 && mode <= 23; }
    bool isButtonMode (int mode)    { return mode >= 100 && mode <= 104; }

    // Gives the axisLock value for an offset from the start. (4, -9) gives 0 because both parts
    // are under 10, (12, -9) gives 1, and a tie such as (10, 10) gives 2.
    int axisFor (float dx, float dy)
    {
        if (std::abs (dx) < axisLockDistance && std::abs (dy) < axisLockDistance)
            return 0;

        return std::abs (dx) > std::abs (dy) ? 1 : 2;
    }
}

//==============================================================================
int SxLayerFunStuffPlacementTool::heldPointers() const
{
    // Without a document the count is 0, which the press and drag handlers treat like any count
    // other than 1: no item is grabbed or moved.
    return document != nullptr ? canvasOf (document)->getActiveMouseEvents().size() : 0;
}

// Without a document the event position comes back unconverted, in canvas coordinates.
SxPoint SxLayerFunStuffPlacementTool::eventPoint (const juce::MouseEvent& e) const
{
    const auto screen = makePoint (e.position.x, e.position.y);
    return document != nullptr ? document->componentToImage (screen) : screen;
}

void SxLayerFunStuffPlacementTool::resetGesture()
{
    // The pinch flag outlives the first lifted finger. Were it cleared while one is still down,
    // that finger could go on to drag an item as the pinch ends.
    if (heldPointers() == 0)
        layerPinching = false;

    handleMode = layerModeIdle;
}

//==============================================================================
void SxLayerFunStuffPlacementTool::documentMouseDown (const juce::MouseEvent& e)
{
    // A press during a run of nudges grabs nothing. Leaving the mode idle makes the one-pointer
    // drags and the release that follow do nothing to the items.
    if (nudgeActive)
    {
        handleMode = layerModeIdle;
        return;
    }

    axisLock = 0;
    const int held = heldPointers();

    // The second pointer hands the gesture to SxTool directly, past the override in the direct
    // base class. Setting layerPinching blocks item drags until all pointers are up.
    if (held == 2)
    {
        layerPinching = true;
        SxTool::documentMouseDown (e);
        areaAnchor = layerDragPoint;
        return;
    }

    // Catches a third pointer, a finger put back down before a pinch has fully ended, and a
    // missing document.
    if (held != 1 || layerPinching || document == nullptr)
    {
        areaAnchor = layerDragPoint;
        return;
    }

    const bool command = e.mods.isCommandDown();
    handleMode = layerModeIdle;
    forgetFreedItems();

    const auto selected = getSelectedLayerItems();
    pressPlacements.clear();

    // Copies the placement part of each item, in the order of the selection. dragGroup pairs entry
    // i with selected item i, so both lists must come from the same call order.
    for (auto* item : selected)
        pressPlacements.push_back (*item);

    if (getAllItems().empty())
        return;

    // lastPointer has to be set before any hit test below, because grab distances are measured
    // from it on screen. layerDragPoint is the same spot in document pixels.
    lastPointer = makePoint (e.position.x, e.position.y);
    layerDragPoint = document->componentToImage (lastPointer);

    // Both corners of the band start at the press point, so a release without a drag leaves a band
    // of zero size. In releaseArea that still clears the selection unless Command is held.
    if (areaSelectEnabled && ! hitTestItems (layerDragPoint))
    {
        handleMode = layerModeArea;
        areaAnchor = layerDragPoint;
        areaCorner = layerDragPoint;
        return;
    }

    // One selected item offers its own handles and buttons, several offer the shared box. With
    // Command held no handle is tested: the press goes to a selected item under the pointer, or
    // else to pickItem.
    if (selected.size() == 1 && ! command)
    {
        pressSingleItem (selected.front(), command);
    }
    else if (selected.size() >= 2 && ! command)
    {
        pressSelectionBox (command);
    }
    else if (command && ! selected.empty())
    {
        SxFunItem* toggled = nullptr;

        for (auto* item : selected)
        {
            auto* layer = findItemLayer (item);

            if (! item->isCurrentlyLocked && item->containsPoint (layerDragPoint.x, layerDragPoint.y)
                && layer != nullptr && layer->isVisible())
            {
                toggled = item;
                break;
            }
        }

        if (toggled != nullptr)
        {
            selectItemLayer (toggled, true);
            handleMode = layerModeIdle;
            repaintDocument();
        }
        else
        {
            pickItem (layerDragPoint, command);
        }
    }
    else
    {
        pickItem (layerDragPoint, command);
    }

    const bool rendersAtPress = handleMode == layerModeMove || isCornerMode (handleMode)
                             || handleMode == layerModeEdgeBottom || handleMode == layerModeEdgeLeft
                             || handleMode == layerModeEdgeRight;

    if (currentItem != nullptr && rendersAtPress)
        rerenderArea (wholeImage(), true);

    // For a group this is the press point, from which dragGroup chooses the axis of a Shift move.
    // After a press that moves a single item, layerDragPoint holds the grab offset instead;
    // dragSingle takes its start from pressPlacements.
    areaAnchor = layerDragPoint;
}

void SxLayerFunStuffPlacementTool::pickItem (const SxPoint& p, bool command)
{
    const auto all = getAllItems();

    // Walks from the last item to the first, so the topmost hit wins. Locked items are skipped,
    // which lets a press reach an unlocked item lying under a locked one.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
    {
        auto* item = *it;

        if (item->isCurrentlyLocked)
            continue;

        item->updateCorners();
        auto* layer = findItemLayer (item);

        if (item->containsPoint (p.x, p.y) && layer != nullptr && layer->isVisible())
        {
            // No grab mode is set on a hit; the callers come here with the mode idle. Handles and
            // moving are offered by the press methods for an item that is already selected.
            selectItemLayer (item, command);
            repaintDocument();
            return;
        }
    }

    handleMode = layerModeIdle;
    currentItem = nullptr;
    selectItemLayer (nullptr, command);
    repaintDocument();
}

// Decides in a fixed order what the press grabs: a handle, then a button, then the item's body. A
// press that matches none of them goes to pickItem, which may select another item or clear the
// selection.
void SxLayerFunStuffPlacementTool::pressSingleItem (SxFunItem* item, bool command)
{
    currentItem = item;
    // The start placement that releaseSelection compares with the final centre to tell a click
    // from a move.
    pressPlacement = *item;
    item->updateCorners();

    // Corners, edge middles and the centre are document points, while getItemHandlePosition
    // already returns screen points. Two measures are needed so that all distances end up in
    // screen pixels and can be compared with r.
    const auto d = [this] (const SxPoint& documentPoint) { return distanceOnScreen (documentPoint); };
    const auto screenD = [this] (const SxPoint& screenPoint) { return getPointDistance (lastPointer, screenPoint); };

    const float d0 = d (item->corners[0]), d2 = d (item->corners[2]);
    const float d1 = d (item->corners[1]), d3 = d (item->corners[3]);
    const float dc = d (item->center);
    // Corners 0 and 2 bound the top edge, 1 and 3 the bottom, 0 and 1 the left, 2 and 3 the right.
    // Corners 0 and 3 therefore lie on a diagonal.
    const float dt = d (middle (item->corners[0], item->corners[2]));
    const float db = d (middle (item->corners[1], item->corners[3]));
    const float dl = d (middle (item->corners[0], item->corners[1]));
    const float dr = d (middle (item->corners[2], item->corners[3]));
    const float dx = screenD (getItemHandlePosition (item, deleteButtonKind, itemButtonOffset));
    const float dd = screenD (getItemHandlePosition (item, duplicateButtonKind, itemButtonOffset));
    const float de = screenD (getItemHandlePosition (item, lockOrEditButtonKind, itemButtonOffset));
    const float dz = screenD (getItemHandlePosition (item, resetButtonKind, itemButtonOffset));

    const float r = handleHitRadius;
    const bool freeForm = item->isFreeFormAspect;
    const bool locked = item->isCurrentlyLocked;
    const bool anyCorner = std::min ({ d0, d2, d1, d3 }) < r;
    const bool anyEdge = std::min ({ dt, db, dl, dr }) < r;
    const bool inside = item->containsPoint (layerDragPoint.x, layerDragPoint.y);

    if (! anyCorner && ! (anyEdge && freeForm) && ! inside && std::min ({ dx, dd, de, dz }) >= r)
    {
        pickItem (layerDragPoint, command);
        return;
    }

    // Of the buttons, just delete competes with the handles here. With r = 20, d0 = 12 and dx = 6,
    // m is 6, no handle is nearest, and the press falls through to the delete test.
    float m = std::min ({ farAway, d0, d2, d1, d3, dx, dt, db, dl, dr });

    // On a small item the handle radii can cover the whole body. With a diagonal of 40, a pointer
    // 5 from the centre and 15 from a corner gives m = 5, so the press becomes a move.
    if (getPointDistance (toScreen (item->corners[0]), toScreen (item->corners[3])) < smallItemDiagonal)
        m = std::min (m, dc);

    // Comparing floats exactly works here because m is a copy of one of these values, not a
    // computed result.
    const bool nearestIsHandle = m == d0 || m == d2 || m == d1 || m == d3 || m == dt || m == db || m == dl || m == dr;

    if (! locked && (anyCorner || (anyEdge && freeForm)) && nearestIsHandle)
    {
        // x is passed before y, so the angle is counted from the y axis. scaleAndTurnAboutCentre
        // uses the same argument order; the two must match, since their difference is what turns
        // the item.
        groupStartAngle = atan2f (layerDragPoint.x - item->center.x, layerDragPoint.y - item->center.y);
        groupLastDistance = getPointDistance (layerDragPoint, item->center);
        groupStartOrientation = (float) item->orientation;

        // The first handle within r in this order is taken, not the nearest one, and corners come
        // before edges. Edges need a free-form item.
        if (d0 < r)                     handleMode = layerModeCorner0;
        else if (d2 < r)                handleMode = layerModeCorner2;
        else if (d3 < r)                handleMode = layerModeCorner3;
        else if (d1 < r)                handleMode = layerModeCorner1;
        else if (dt < r && freeForm)    handleMode = layerModeEdgeTop;
        else if (db < r && freeForm)    handleMode = layerModeEdgeBottom;
        else if (dl < r && freeForm)    handleMode = layerModeEdgeLeft;
        else if (dr < r && freeForm)    handleMode = layerModeEdgeRight;

        return;
    }

    const bool large = isItemLargeOnScreen (item);

    // Delete must be the nearest target, while the other buttons only need to be within r. Edit
    // and lock share one position, so edit wins when an item shows both. Edit, duplicate and lock
    // also need a large item.
    if (item->showsDeleteButton && dx < r && m == dx)           { handleMode = layerModeDelete; return; }
    if (de < r && item->showsEditButton && large)               { handleMode = layerModeEdit; return; }
    if (dd < r && item->showsDuplicateButton && large)          { handleMode = layerModeDuplicate; return; }
    if (de < r && item->showsLockButton && large)               { handleMode = layerModeLock; return; }

    if (dz < r && ! locked && item->showsResetButton)
    {
        handleMode = layerModeReset;
        return;
    }

    // A locked item reacts to its buttons but not to a grab. pickItem skips locked items, so the
    // press can still select an unlocked one beneath.
    if (locked)
    {
        pickItem (layerDragPoint, command);
        return;
    }

    if (inside)
    {
        handleMode = layerModeMove;
        // From here layerDragPoint is the offset from the centre to the pointer, which keeps the
        // item from jumping. Pressing at (110, 60) on a centre of (100, 50) stores (10, 10); a
        // pointer at (130, 60) then gives a centre of (120, 50).
        layerDragPoint = makePoint (layerDragPoint.x - item->center.x, layerDragPoint.y - item->center.y);
        return;
    }

    handleMode = layerModeIdle;
    pickItem (layerDragPoint, command);
}

void SxLayerFunStuffPlacementTool::pressSelectionBox (bool command)
{
    // During a move this copy stays the box at the press, to which a Shift move snaps back. During
    // a corner drag dragGroup replaces it after each step.
    previousItemBox = itemSelectionBox;
    itemSelectionBox.updateCorners();

    const auto& box = itemSelectionBox;
    const float d0 = distanceOnScreen (box.corners[0]), d2 = distanceOnScreen (box.corners[2]);
    const float d1 = distanceOnScreen (box.corners[1]), d3 = distanceOnScreen (box.corners[3]);
    const float dc = distanceOnScreen (box.center);
    const float r = handleHitRadius;
    const bool anyCorner = std::min ({ d0, d2, d1, d3 }) < r;
    const bool inside = box.containsPoint (layerDragPoint.x, layerDragPoint.y);

    if (! anyCorner && ! inside)
    {
        pickItem (layerDragPoint, command);
        return;
    }

    float m = std::min ({ farAway, d0, d2, d1, d3 });

    if (getPointDistance (toScreen (box.corners[0]), toScreen (box.corners[3])) < smallItemDiagonal)
        m = std::min (m, dc);

    if (anyCorner && (m == d0 || m == d2 || m == d1 || m == d3))
    {
        groupStartAngle = atan2f (layerDragPoint.x - box.center.x, layerDragPoint.y - box.center.y);
        groupLastDistance = getPointDistance (layerDragPoint, box.center);
        groupStartOrientation = (float) box.orientation;

        if (d0 < r)         handleMode = layerModeCorner0;
        else if (d2 < r)    handleMode = layerModeCorner2;
        else if (d3 < r)    handleMode = layerModeCorner3;
        else                handleMode = layerModeCorner1;

        return;
    }

    if (inside)
    {
        // Unlike a single move, a group move leaves layerDragPoint as the pointer position,
        // because dragGroup works with the difference from step to step.
        handleMode = layerModeMove;
        return;
    }

    handleMode = layerModeIdle;
    pickItem (layerDragPoint, command);
}

//==============================================================================
void SxLayerFunStuffPlacementTool::documentMouseDrag (const juce::MouseEvent& e)
{
    // Tested before the pointer count, so a band that has begun keeps following the pointer even
    // if another finger comes down.
    if (handleMode == layerModeArea)
    {
        dragArea (eventPoint (e));
        return;
    }

    const int held = heldPointers();

    if (held == 2)
    {
        SxTool::documentMouseDrag (e);
        return;
    }

    if (held != 1 || layerPinching || document == nullptr)
        return;

    if (handleMode == layerModeIdle || isButtonMode (handleMode) || getAllItems().empty())
        return;

    const auto selected = getSelectedLayerItems();

    if (selected.empty())
        return;

    currentItem = selected.front();
    const auto p = eventPoint (e);
    // Taken before the items change, so the re-rendered area covers both where they were and where
    // they are now. Otherwise remains of the old position could stay visible.
    const auto oldArea = getLayerItemsBounds (selected);

    if (selected.size() == 1)
        dragSingle (*selected.front(), p, e.mods.isShiftDown());
    else
        dragGroup (selected, p, e.mods.isShiftDown());

    auto area = getLayerItemsBounds (selected);
    unionRectInto (area, oldArea);
    const bool wide = selected.size() >= 2 || selected.front()->isFreeFormAspect;
    growRect (area, (wide ? wideMargin : smallMargin) / zoomFactor());
    rerenderArea (area, true);
}

void SxLayerFunStuffPlacementTool::dragArea (const SxPoint& p)
{
    const float margin = bandMargin / zoomFactor();

    const auto band = [] (const SxPoint& a, const SxPoint& b)
    {
        return SxRect { std::min (a.x, b.x), std::min (a.y, b.y), std::max (a.x, b.x), std::max (a.y, b.y) };
    };

    // The old band must be built before areaCorner is overwritten. Taking the minimum and maximum
    // lets the pointer go to any side of the anchor: (100, 100) and (80, 140) give 80, 100, 100,
    // 140.
    auto oldBand = band (areaCorner, areaAnchor);
    auto newBand = band (p, areaAnchor);
    growRect (oldBand, margin);
    growRect (newBand, margin);
    areaCorner = p;

    unionRectInto (oldBand, newBand);
    repaintScreenRect (oldBand);
}

float SxLayerFunStuffPlacementTool::scaleAndTurnAboutCentre (SxPlacement& placement, const SxPoint& p, bool shift)
{
    const auto c = placement.center;
    const float distance = getPointDistance (p, c);
    float ratio = 1.0f;

    if (groupLastDistance >= smallestRatioDistance)
        ratio = distance / groupLastDistance;

    // Updated even when the shrink below is refused, so the next step is measured from the current
    // pointer and the refused part is not made up later.
    groupLastDistance = distance;

    // The radius at the zoom is cut to a whole number before it is multiplied: radius 25 at zoom 2
    // gives 12, and so a limit of 36.
    const float smallest = (float) (smallestSizeInRadii * (int) (handleHitRadius / zoomFactor()));

    // A refused step also returns 1, so the items of a group stop shrinking with their box. With a
    // limit of 36, a larger side of 40 and a ratio of 0.8 would give 32 and is refused. Growing is
    // not limited.
    if (ratio < 1.0f && std::max (placement.scale.x, placement.scale.y) * ratio < smallest)
        ratio = 1.0f;

    placement.scale.x *= ratio;
    placement.scale.y *= ratio;

    // Computed from the values at the press rather than added up per step, so rounding does not
    // build up. Start orientation 0.2, start angle 1.0 and current angle 1.3 give 0.5.
    if (! shift)
        placement.orientation = groupStartOrientation - (groupStartAngle - atan2f (p.x - c.x, p.y - c.y));

    return ratio;
}

void SxLayerFunStuffPlacementTool::dragSingle (SxFunItem& item, const SxPoint& p, bool shift)
{
    item.updateCorners();

    if (handleMode == layerModeMove)
    {
        auto centre = makePoint (p.x - layerDragPoint.x, p.y - layerDragPoint.y);

        if (shift && ! pressPlacements.empty())
        {
            const auto& start = pressPlacements.front().center;

            // Once chosen, the axis holds until the next press. A centre moved from (100, 100) to
            // (115, 104) picks 1, and its y then stays at 100.
            if (axisLock == 0)
                axisLock = axisFor (start.x - centre.x, start.y - centre.y);

            if (axisLock == 1)
                centre.y = start.y;
            else if (axisLock == 2)
                centre.x = start.x;
        }

        const auto size = canvasOf (document)->getImageSizeRect();

        // A step that would put the centre outside the image is dropped whole, not clamped. In an
        // 800 by 600 image a centre of (810, 300) leaves the item where the last accepted step put
        // it.
        if (centre.x > 0.0f && centre.x <= size.x && centre.y > 0.0f && centre.y <= size.y)
            item.center = centre;
    }
    else if (isCornerMode (handleMode))
    {
        scaleAndTurnAboutCentre (item, p, shift);
    }
    else if (isEdgeMode (handleMode))
    {
        const int handle = handleMode == layerModeEdgeTop ? topEdgeHandle
                         : handleMode == layerModeEdgeBottom ? bottomEdgeHandle
                         : handleMode == layerModeEdgeLeft ? leftEdgeHandle : rightEdgeHandle;

        item.dragHandle (handle, p, shift, false, makePoint (smallestEdgeSize, smallestEdgeSize));
    }

    item.updateCorners();
}

void SxLayerFunStuffPlacementTool::dragGroup (const std::vector<SxFunItem*>& selected, const SxPoint& p, bool shift)
{
    if (handleMode == layerModeMove)
    {
        // The move since the last step; layerDragPoint is advanced at the end of this branch.
        // Without that, every step would add the whole distance again.
        auto delta = makePoint (p.x - layerDragPoint.x, p.y - layerDragPoint.y);

        if (shift && axisLock == 0)
            axisLock = axisFor (p.x - areaAnchor.x, p.y - areaAnchor.y);

        for (size_t i = 0; i < selected.size(); ++i)
        {
            auto* item = selected[i];
            item->center.x += delta.x;
            item->center.y += delta.y;

            // Restoring the press coordinate also undoes any drift on the other axis from the
            // steps before the axis was chosen. The index test covers a selection that has become
            // longer than the list from the press.
            if (shift && i < pressPlacements.size())
            {
                if (axisLock == 1)
                    item->center.y = pressPlacements[i].center.y;
                else if (axisLock == 2)
                    item->center.x = pressPlacements[i].center.x;
            }

            item->updateCorners();
        }

        itemSelectionBox.center.x += delta.x;
        itemSelectionBox.center.y += delta.y;

        if (shift && axisLock == 1)
            itemSelectionBox.center.y = previousItemBox.center.y;
        else if (shift && axisLock == 2)
            itemSelectionBox.center.x = previousItemBox.center.x;

        itemSelectionBox.updateCorners();
        layerDragPoint = p;
        return;
    }

    if (! isCornerMode (handleMode))
        return;

    auto& box = itemSelectionBox;
    box.updateCorners();
    const auto oldBoxBounds = box.getBoundingRect();
    const float ratio = scaleAndTurnAboutCentre (box, p, shift);

    box.updateCorners();
    previousItemBox.updateCorners();

    for (auto* item : selected)
    {
        // box turns from its press orientation, but previousItemBox holds the last step, so this
        // difference is the turn of one step and can be added to each item.
        if (! shift)
            item->orientation += box.orientation - previousItemBox.orientation;

        item->scale.x *= ratio;
        item->scale.y *= ratio;

        float u = item->center.x, v = item->center.y;
        // Expresses the centre relative to the old box and places it at the same relative spot in
        // the new one. In an unrotated box centred on x = 100 that doubles in width, a centre at
        // 120 moves to 140.
        previousItemBox.mapToUnit (u, v);
        box.mapFromUnit (u, v);
        item->center = makePoint (u, v);
        item->updateCorners();
    }

    // The box can reach beyond the items' own bounds, so its old and new areas are rendered here
    // in addition to the items' area in documentMouseDrag.
    auto area = oldBoxBounds;
    unionRectInto (area, box.getBoundingRect());
    growRect (area, wideMargin / zoomFactor());
    rerenderArea (area, true);
    // Makes this step's box the reference for the next. Without it, the turn and the mapping of
    // the centres would be applied again on top of earlier steps.
    previousItemBox = box;
}

//==============================================================================
void SxLayerFunStuffPlacementTool::documentMouseUp (const juce::MouseEvent& e)
{
    forgetFreedItems();
    const auto selected = getSelectedLayerItems();
    showToolPanel (selected.size() == 1);

    if (handleMode == layerModeArea)
    {
        releaseArea (e.mods.isCommandDown());
        resetGesture();
        return;
    }

    const int held = heldPointers();

    // One pointer still down means a multi-touch gesture is ending, which SxTool handles. An item
    // gesture is finished once no pointer is left and no pinch took part.
    if (held == 1)
        SxTool::documentMouseUp (e);
    else if (held == 0 && ! layerPinching && ! selected.empty())
        releaseSelection (e, selected);

    resetGesture();
}

void SxLayerFunStuffPlacementTool::releaseArea (bool command)
{
    // Without Command the band replaces the selection, so the old one is cleared before any
    // touched layer is added. With Command the touched layers extend it.
    if (! command)
        selectItemLayer (nullptr, false);

    const SxRect band { std::min (areaCorner.x, areaAnchor.x), std::min (areaCorner.y, areaAnchor.y),
                        std::max (areaCorner.x, areaAnchor.x), std::max (areaCorner.y, areaAnchor.y) };

    // Each touched layer once, with its first touched item, in the order of the items.
    std::vector<Layer*> handled;

    for (auto* item : getAllItems())
    {
        item->updateCorners();

        if (! item->intersectsRect (band))
            continue;

        auto* layer = findItemLayer (item);

        if (layer == nullptr || std::find (handled.begin(), handled.end(), layer) != handled.end())
            continue;

        handled.push_back (layer);
        selectItemLayer (item, true);
    }

    repaintDocument();
    rerenderArea (wholeImage(), false);
}

void SxLayerFunStuffPlacementTool::releaseSelection (const juce::MouseEvent& e, const std::vector<SxFunItem*>& selected)
{
    currentItem = selected.front();
    const bool clicked = e.mouseWasClicked();

    // Buttons act on release and only when the pointer was not dragged, so sliding away from a
    // pressed button cancels it.
    switch (handleMode)
    {
        case layerModeDelete:
            if (clicked)
                removeLayersOfSelectedItems();
            return;

        case layerModeEdit:
            if (clicked && selected.size() == 1)
                currentItem->openEditMenu();
            return;

        case layerModeReset:
            if (clicked)
                resetSelectedItems();
            return;

        case layerModeDuplicate:
            return;

        case layerModeLock:
            if (clicked)
            {
                currentItem->toggleLocked();
                repaintDocument();
            }
            return;

        default:
            break;
    }

    if (handleMode == layerModeMove)
    {
        if (selected.size() == 1)
        {
            // Both tests must hold for a click. A drag that ends 3 pixels from its start is not a
            // click and is committed as a move.
            if (getPointDistance (currentItem->center, pressPlacement.center) < itemClickLimit && clicked)
                currentItem->itemClicked();
            else
                commitSelectedPlacements (true);
        }
        else if (! pressPlacements.empty()
                 && getPointDistance (currentItem->center, pressPlacements.front().center) > groupMoveLimit)
        {
            commitSelectedPlacements (true);
        }

        rerenderArea (wholeImage(), false);
    }
    else if (isCornerMode (handleMode) || isEdgeMode (handleMode))
    {
        // Committed without a distance test, unlike a move, so pressing and releasing a handle in
        // place also commits.
        commitSelectedPlacements (true);
        rerenderArea (wholeImage(), false);
    }
}

//==============================================================================
void SxLayerFunStuffPlacementTool::documentMouseMove (const juce::MouseEvent& e)
{
    const auto all = getAllItems();

    if (all.empty() || document == nullptr)
        return;

    lastPointer = makePoint (e.position.x, e.position.y);
    layerDragPoint = document->componentToImage (lastPointer);

    // The hovered item may have been freed since the last event. This check must come before the
    // repaint code below, which calls getBoundingRect on the old pointer.
    if (hoverLayerItem != nullptr && std::find (all.begin(), all.end(), hoverLayerItem) == all.end())
        hoverLayerItem = nullptr;

    SxFunItem* hovered = nullptr;
    SxFunItem* lockedHovered = nullptr;

    for (auto it = all.rbegin(); it != all.rend(); ++it)
    {
        auto* item = *it;
        item->updateCorners();
        auto* layer = findItemLayer (item);

        if (! item->containsPoint (layerDragPoint.x, layerDragPoint.y) || layer == nullptr || ! layer->isVisible())
            continue;

        if (! item->isCurrentlyLocked)
        {
            hovered = item;
            break;
        }

        // Keeps the topmost locked item as a fallback while the search goes on downwards. An
        // unlocked item underneath still wins, in line with what pickItem would select.
        if (lockedHovered == nullptr)
            lockedHovered = item;
    }

    if (hovered == nullptr)
        hovered = lockedHovered;

    // Most pointer moves stay on the same item, and leaving here saves a repaint for them.
    if (hovered == hoverLayerItem)
        return;

    auto dirty = makeEmptySxRect();

    // Covers the item that loses the hover and the one that gains it, so the old frame is erased
    // in the same repaint. Either pointer may be null when the pointer enters or leaves an item.
    for (auto* item : { hoverLayerItem, hovered })
        if (item != nullptr)
            unionRectInto (dirty, item->getBoundingRect());

    hoverLayerItem = hovered;
    growRect (dirty, hoverMargin * zoomFactor());
    repaintScreenRect (dirty);
}

void SxLayerFunStuffPlacementTool::documentMouseEnter (const juce::MouseEvent&)
{
    repaintDocument();
}

void SxLayerFunStuffPlacementTool::documentMouseExit (const juce::MouseEvent&)
{
    repaintDocument();
}
