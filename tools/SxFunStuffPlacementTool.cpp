/*
 * Lets the user select, move, scale, rotate and operate the buttons of items placed on the canvas,
 * working directly on a list that belongs to itemCallback. A one-pointer press first tries the
 * selected item's handles, buttons and inside; if nothing there answers, it only picks an item.
 * The outcome is kept in handleMode and draggedItem, which the drag steps and the release then act
 * on, so a press has to come before both. Hits on handles and buttons are measured in screen
 * pixels, placements in picture pixels. The owner can rebuild its list between events, so
 * remembered item pointers are looked up in it before reuse.
 */
#include "tools/SxFunStuffPlacementTool.h"

#include "core/canvas/SxGeometryFunctions.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "resources/pictures/InterfacePictures.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The order an item's outline runs through its corners.
    constexpr int outlineOrder[] = { 0, 2, 3, 1, 0 };

    // The corners in the order a press measures them.
    constexpr int cornerOrder[] = { 0, 2, 1, 3 };

    // Item buttons: drawn 23 x 23 from their 46 x 46 pictures, their top left corner 11 px up and left of
    // their position.
    constexpr int buttonSide = 23;
    // 23 is 11 + 1 + 11, so starting 11 px up and left puts the middle pixel of the picture on the
    // button's position.
    constexpr int buttonHalf = 11;

    // A selected item whose diagonal is shorter than this on screen lets its centre compete with its corners.
    constexpr float smallItemDiagonal = 50.0f;

    // Nothing is nearer than this (screen pixels).
    constexpr float farAway = 5000.0f;

    // A scale-and-rotate drag never shrinks the larger side below this many hit radii (picture pixels at the
    // zoom).
    constexpr int smallestSizeInRadii = 3;

    // Below this a stored pointer distance gives no usable scale ratio: a step that lands on the centre
    // stores 0, and the next ratio would be infinite.
    constexpr float smallestRatioDistance = 1e-3f;

    // The changed area of a drag step is grown by this (divided by the zoom); a hover repaint by this times
    // the zoom.
    constexpr float dragMargin = 25.0f;
    constexpr float hoverMargin = 5.0f;

    // Handles: grey discs 16 px across under white (or, locked, grey) discs 14 px across.
    constexpr float handleOuter = 16.0f;
    // 2 px less than the outer disc, which leaves a grey rim 1 px wide.
    constexpr float handleInner = 14.0f;

    const juce::Colour lockedGrey ((juce::uint8) 150, 150, 150);
    const juce::Colour handleGrey ((juce::uint8) 128, 128, 128);

    SxPoint makePoint (float x, float y)
    {
        SxPoint p;
        p.x = x;
        p.y = y;
        p.z = 1.0f;
        return p;
    }

    SxPoint midPoint (const SxPoint& a, const SxPoint& b)
    {
        return makePoint ((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f);
    }

    // Two equal points give a zero vector instead of a division by zero; along() then returns its
    // starting point, so the buttons of an item without extent all land on the same spot.
    SxPoint unitVector (const SxPoint& from, const SxPoint& to)
    {
        const float length = getPointDistance (from, to);

        if (length <= 0.0f)
            return makePoint (0.0f, 0.0f);

        return makePoint ((to.x - from.x) / length, (to.y - from.y) / length);
    }

    SxPoint along (const SxPoint& from, const SxPoint& direction, float distance)
    {
        return makePoint (from.x + direction.x * distance, from.y + direction.y * distance);
    }

    // Exact comparison is enough here, because the rectangle starts as a copy of the same
    // makeEmptySxRect() value and changes only when something is united into it.
    bool isSentinel (const SxRect& r)
    {
        const auto s = makeEmptySxRect();
        return r.left == s.left && r.top == s.top && r.right == s.right && r.bottom == s.bottom;
    }

    juce::Image buttonPicture (const char* name)
    {
        // Decoded once and kept by the picture cache.
        return InterfacePictures::get (name);
    }
}

//==============================================================================
SxFunStuffPlacementTool::SxFunStuffPlacementTool (const juce::String& name, const juce::Image& normal,
                                                  const juce::Image& over, const juce::Image& down)
    : SxPlacementTool (name, normal, over, down)
{
}

//==============================================================================
std::vector<SxFunItem*>* SxFunStuffPlacementTool::ownerItems()
{
    // Points at the owner's own list, so inserting or erasing through it changes what the owner
    // holds. A non-null result also tells the callers that itemCallback is set, and they use it
    // without a further test.
    return itemCallback != nullptr ? &itemCallback->getItems (this) : nullptr;
}

bool SxFunStuffPlacementTool::holds (const SxFunItem* item)
{
    // Compares addresses only and does not look into the item, so it can be asked about a pointer
    // whose item may already have been freed.
    auto* items = ownerItems();
    return item != nullptr && items != nullptr && std::find (items->begin(), items->end(), item) != items->end();
}

SxRect SxFunStuffPlacementTool::wholePicture() const
{
    return document != nullptr ? canvasOf (document)->getImageBounds() : SxRect();
}

//==============================================================================
void SxFunStuffPlacementTool::bringSelectedToFront()
{
    moveSelected (true);
}

void SxFunStuffPlacementTool::sendSelectedToBack()
{
    moveSelected (false);
}

// The end of the list is the front, since picking searches from there. With {A, B, C} and A
// selected, moving to the front gives {B, C, A} and index 2; from there, moving to the back gives
// {A, B, C} and index 0.
void SxFunStuffPlacementTool::moveSelected (bool toFront)
{
    if (itemCallback == nullptr || selectedIndex == -1)
        return;

    auto& items = itemCallback->getItems (this);

    // The stored index can be out of date when the owner has changed its list, so it is checked
    // against the present size before it is used. A list of one item has no order to change.
    if (items.size() < 2 || selectedIndex < 0 || selectedIndex >= (int) items.size())
        return;

    auto* item = items[(size_t) selectedIndex];
    // Takes out the pointer only; the item itself lives on and is put back below. selectedIndex is
    // wrong from here until one of the two branches sets it.
    items.erase (items.begin() + selectedIndex);

    if (toFront)
    {
        items.push_back (item);
        selectedIndex = (int) items.size() - 1;
    }
    else
    {
        items.insert (items.begin(), item);
        selectedIndex = 0;
    }
}

// Makes item the only selected one in the list; null clears the selection. The owner is told in
// either case, with null when nothing in the list is selected.
void SxFunStuffPlacementTool::selectItem (SxFunItem* item)
{
    if (itemCallback == nullptr)
        return;

    auto& items = itemCallback->getItems (this);

    for (auto* each : items)
    {
        each->updateCorners();
        each->isSelected = false;
    }

    if (item != nullptr)
        item->isSelected = true;

    // An item that is not in the list leaves the index at -1, and the owner is then told null.
    selectedIndex = -1;

    for (int i = (int) items.size(); --i >= 0;)
    {
        if (items[(size_t) i] == item && item != nullptr)
        {
            selectedIndex = i;
            break;
        }
    }

    // Has to come after the search, because it moves the item selectedIndex refers to, and before
    // the callback, which looks the item up by the updated index.
    if (bringToFrontOnSelect)
        bringSelectedToFront();

    auto& current = itemCallback->getItems (this);
    const bool valid = selectedIndex >= 0 && selectedIndex < (int) current.size();
    itemCallback->itemSelected (this, valid ? current[(size_t) selectedIndex] : nullptr);
}

// Becoming active makes sure that a list with items has a selection: an existing one is announced
// to the owner again, otherwise the first item, the one furthest back, is selected. The base class
// runs first, so its activation steps are done before the owner hears of the selection.
void SxFunStuffPlacementTool::setActive (bool shouldBeActive)
{
    SxPlacementTool::setActive (shouldBeActive);

    if (! shouldBeActive || itemCallback == nullptr)
        return;

    auto& items = itemCallback->getItems (this);

    if (items.empty())
        return;

    for (auto* item : items)
    {
        if (item->isSelected)
        {
            itemCallback->itemSelected (this, item);
            return;
        }
    }

    selectItem (items.front());
}

//==============================================================================
bool SxFunStuffPlacementTool::isLargeOnScreen (SxFunItem* item)
{
    if (item == nullptr)
        return false;

    item->updateCorners();
    // Corners 0 and 2 are neighbours in outlineOrder, so this is the length of one edge, the one
    // that carries the button row. It is measured on screen, so the same item can become large
    // just by zooming in.
    return getPointDistance (toScreen (item->corners[0]), toScreen (item->corners[2])) >= largeItemEdge;
}

// Gives a button's centre on screen, or in picture coordinates when there is no view. Painting and
// hit testing both call it with the same spacing, which keeps the sensitive spots on top of the
// pictures; change the layout here and both follow.
SxPoint SxFunStuffPlacementTool::getButtonPosition (SxFunItem* item, AppDocumentView* docView, int kind,
                                                    float offset)
{
    SxPoint result;
    result.z = 1.0f;

    if (item == nullptr)
        return result;

    item->updateCorners();

    const auto screen = [docView] (const SxPoint& p) { return docView != nullptr ? docView->imageToComponent (p) : p; };
    const auto c0 = screen (item->corners[0]), c1 = screen (item->corners[1]);
    const auto c2 = screen (item->corners[2]), c3 = screen (item->corners[3]);

    // The delete button's place is counted whether or not it is shown, and lock and edit share one
    // place, so the result runs from 1 to 3.
    const int shown = (item->showsDuplicateButton ? 1 : 0) + 1 + (item->showsLockButton || item->showsEditButton ? 1 : 0);
    const bool large = getPointDistance (c0, c2) >= largeItemEdge;
    const auto m = midPoint (c0, c2);
    const auto d = unitVector (c0, c2);

    // The row is centred on the edge between corners 0 and 2, negative distances lying towards
    // corner 0. With an offset of 40 and three places, lock or edit is at -40, delete at 0 and
    // duplicate at 40. With two places they are 40 apart, at -20 and 20: delete takes -20 beside a
    // duplicate button and 20 beside lock or edit.
    switch (kind)
    {
        case deleteButtonKind:
            if (shown == 2 && large)
                return along (m, d, item->showsDuplicateButton ? -offset / 2.0f : offset / 2.0f);

            // On a small item the other buttons of the row are not drawn, so delete keeps the
            // middle of the edge for itself.
            return m;

        case lockOrEditButtonKind:
            return along (m, d, shown == 3 ? -offset : -offset / 2.0f);

        case duplicateButtonKind:
            return along (m, d, shown == 3 ? offset : offset / 2.0f);

        case resetButtonKind:
            // The middle of the edge opposite the button row, so reset stays clear of it.
            return midPoint (c1, c3);

        default:
            return m;
    }
}

//==============================================================================
void SxFunStuffPlacementTool::paintOutline (juce::Graphics& g, SxFunItem& item, float width, juce::Colour colour)
{
    g.setColour (colour);

    // Four lines need five entries: outlineOrder repeats corner 0 at its end to close the shape.
    for (int i = 0; i < 4; ++i)
    {
        const auto from = toScreen (item.corners[outlineOrder[i]]);
        const auto to = toScreen (item.corners[outlineOrder[i + 1]]);
        g.drawLine ({ from.x, from.y, to.x, to.y }, width);
    }
}

void SxFunStuffPlacementTool::paintButtons (juce::Graphics& g, SxFunItem& item)
{
    // The row's secondary buttons appear only on a large item, because on a short edge they would
    // run into each other and the corner handles. A press applies the same size test before it
    // accepts them.
    const bool large = isLargeOnScreen (&item);

    const auto draw = [&] (const char* pictureName, int kind)
    {
        const auto picture = buttonPicture (pictureName);
        const auto at = getButtonPosition (&item, document, kind, buttonSpacing);
        g.setOpacity (1.0f);
        g.drawImage (picture, (int) (at.x - (float) buttonHalf), (int) (at.y - (float) buttonHalf), buttonSide,
                     buttonSide, 0, 0, picture.getWidth(), picture.getHeight());
    };

    if (item.showsDeleteButton)
        draw ("item_delete", deleteButtonKind);

    if (item.showsDuplicateButton && large)
        draw ("item_duplicate", duplicateButtonKind);

    if (item.showsLockButton && large)
        draw (item.isCurrentlyLocked ? "item_lock_closed" : "item_lock_open", lockOrEditButtonKind);
    else if (item.showsEditButton && large)
        draw ("item_edit", lockOrEditButtonKind);

    if (item.showsResetButton)
        draw ("item_reset", resetButtonKind);
}

// Draws in two passes, all rims before all faces, so that where handles crowd together on a small
// item no rim covers a neighbour's face. Corners and centre must be up to date, which the caller
// sees to.
void SxFunStuffPlacementTool::paintHandles (juce::Graphics& g, SxFunItem& item)
{
    const SxPoint points[] = { item.corners[0], item.corners[2], item.corners[1], item.corners[3], item.center };

    for (const auto& point : points)
    {
        const auto at = toScreen (point);
        g.setColour (handleGrey);
        g.fillEllipse (at.x - handleOuter / 2.0f, at.y - handleOuter / 2.0f, handleOuter, handleOuter);
    }

    for (const auto& point : points)
    {
        const auto at = toScreen (point);
        g.setColour (item.isCurrentlyLocked ? lockedGrey : juce::Colours::white);
        g.fillEllipse (at.x - handleInner / 2.0f, at.y - handleInner / 2.0f, handleInner, handleInner);
    }
}

void SxFunStuffPlacementTool::paintOverDocument (juce::Graphics& g, const SxRect& displayArea)
{
    (void) displayArea;
    auto* items = ownerItems();

    if (items == nullptr || items->empty())
        return;

    // The unselected items go first, so the selected one's outline, buttons and handles end up on
    // top of them.
    for (auto* item : *items)
    {
        if (item->isSelected)
            continue;

        item->updateCorners();

        if (showsAllOutlines)
            paintOutline (g, *item, 2.0f, item->isCurrentlyLocked ? lockedGrey : juce::Colours::white);
        else if (item == hoverItem && showsHoverOutline)
            paintOutline (g, *item, 1.1f, (item->isCurrentlyLocked ? lockedGrey : juce::Colours::white).withAlpha ((juce::uint8) 150));
    }

    // Worked out afresh from the items' flags at each paint, since the owner may have reordered or
    // replaced its items. If several are flagged, the one nearest the front counts.
    selectedIndex = -1;

    for (int i = (int) items->size(); --i >= 0;)
    {
        if ((*items)[(size_t) i]->isSelected)
        {
            selectedIndex = i;
            break;
        }
    }

    if (selectedIndex >= 0)
    {
        auto& item = *(*items)[(size_t) selectedIndex];
        item.updateCorners();
        paintOutline (g, item, 2.0f, item.isCurrentlyLocked ? lockedGrey : juce::Colours::white);
        paintButtons (g, item);
        paintHandles (g, item);
    }

    itemCallback->paintItemsOverlay (this, g, canvasOf (document));
}

//==============================================================================
SxFunItem* SxFunStuffPlacementTool::pickItemAt (const SxPoint& p)
{
    auto* items = ownerItems();

    if (items == nullptr)
        return nullptr;

    SxFunItem* locked = nullptr;

    // Runs from the front of the list to the back. An unlocked item wins even below a locked one:
    // with {U, L}, L locked and both under the point, U is returned. L is returned only where no
    // unlocked item lies under the point.
    for (auto it = items->rbegin(); it != items->rend(); ++it)
    {
        auto* item = *it;
        item->updateCorners();

        if (! item->containsPoint (p.x, p.y))
            continue;

        if (! item->isCurrentlyLocked)
            return item;

        if (locked == nullptr)
            locked = item;
    }

    return locked;
}

// The count already includes the pointer that has just gone down. A second pointer turns the
// gesture into a pinch, and isPinching then stays set until the last pointer is up, so the finger
// left over from a pinch cannot grab an item.
void SxFunStuffPlacementTool::documentMouseDown (const juce::MouseEvent& e)
{
    const int held = document != nullptr ? canvasOf (document)->getActiveMouseEvents().size() : 0;

    if (held == 2)
    {
        isPinching = true;
        SxTool::documentMouseDown (e);
        return;
    }

    if (held != 1 || isPinching || document == nullptr)
        return;

    handleMode = itemModeNone;
    auto* items = ownerItems();

    if (items == nullptr || items->empty())
        return;

    // The press is kept in both systems: lastPointer in screen pixels for handles and buttons,
    // dragPoint in picture pixels for testing the inside of items and for placement.
    lastPointer = makePoint (e.position.x, e.position.y);
    dragPoint = document->componentToImage (lastPointer);

    pressSelectedItem (*items);

    if (handleMode == itemModeNone)
    {
        // Picking: a press on an unselected item only selects it; a further press moves it.
        draggedItem = pickItemAt (dragPoint);
        // A press on empty canvas picks null, which clears the selection. handleMode is still
        // none, so the drag steps that follow this press do nothing.
        selectItem (draggedItem);
        repaintDocument();
    }

    // Owners that need a full repaint while dragging get the whole picture rendered once at the
    // press; the drag steps then render only the changed area.
    if (draggedItem != nullptr && (handleMode == itemModeMove || handleMode == itemModeScaleRotate)
        && itemCallback->needsFullRepaintWhileDragging())
        renderNow (wholePicture(), true);
}

// Decides what a press on the selected item means and leaves the answer in handleMode. None tells
// documentMouseDown to pick instead, and that also replaces the draggedItem set here before the
// hit test.
void SxFunStuffPlacementTool::pressSelectedItem (const std::vector<SxFunItem*>& items)
{
    const auto distanceTo = [this] (const SxPoint& screenPoint) { return getPointDistance (lastPointer, screenPoint); };

    for (auto* item : std::vector<SxFunItem*> (items))
    {
        if (! item->isSelected)
            continue;

        draggedItem = item;
        // Keeps the placement as it was before the drag. It is handed to the owner as the earlier
        // state with each change and serves at the release to tell a click from a move.
        pressPlacement = *item;
        item->updateCorners();

        float cornerDistance[4];

        for (int i = 0; i < 4; ++i)
            cornerDistance[i] = distanceTo (toScreen (item->corners[cornerOrder[i]]));

        const float centreDistance = distanceTo (toScreen (item->center));
        const float deleteDistance = distanceTo (getButtonPosition (item, document, deleteButtonKind, buttonSpacing));
        const float duplicateDistance = distanceTo (getButtonPosition (item, document, duplicateButtonKind, buttonSpacing));
        const float lockOrEditDistance = distanceTo (getButtonPosition (item, document, lockOrEditButtonKind, buttonSpacing));
        const float resetDistance = distanceTo (getButtonPosition (item, document, resetButtonKind, buttonSpacing));

        const bool anyCorner = *std::min_element (cornerDistance, cornerDistance + 4) < handleHitRadius;
        const bool nearButton = std::min ({ deleteDistance, duplicateDistance, lockOrEditDistance, resetDistance })
                                    < handleHitRadius;
        const bool inside = item->containsPoint (dragPoint.x, dragPoint.y);

        // The press has nothing to do with this item: not near a corner or a button position and
        // not inside.
        if (! anyCorner && ! nearButton && ! inside)
            continue;

        // Finds the closest among the rivals for a press: the corners, the delete button and, on
        // small items, the centre. The other buttons do not take part.
        float nearest = farAway;

        for (float d : cornerDistance)
            nearest = std::min (nearest, d);

        nearest = std::min (nearest, deleteDistance);

        // Corners 0 and 3 are opposite each other. On an item with a 30 px diagonal each corner is
        // 15 px from the centre, so a hit radius above 15 would turn a press in the middle into
        // scaling. With the centre competing at distance 0, the corner loses and the press can
        // move the item.
        if (getPointDistance (toScreen (item->corners[0]), toScreen (item->corners[3])) < smallItemDiagonal)
            nearest = std::min (nearest, centreDistance);

        // Comparing floats exactly works because nearest is a copy of one of the measured
        // distances, not a value calculated again.
        const bool nearestIsCorner = std::find (cornerDistance, cornerDistance + 4, nearest) != cornerDistance + 4;
        const bool locked = item->isCurrentlyLocked;
        const bool large = isLargeOnScreen (item);

        // The order of the tests sets the priority: a corner that is the nearest target, then the
        // buttons, then the inside. Moving must stay last, because buttons and corners can overlap
        // the inside and would otherwise be out of reach. A locked item refuses scaling, reset and
        // moving.
        if (! locked && anyCorner && nearestIsCorner)
        {
            handleMode = itemModeScaleRotate;
            // With x given first, the angle is measured from the y axis. Only differences between
            // two such angles are used, so the choice does not matter as long as dragItem
            // calculates its angle the same way.
            pressAngle = atan2f (dragPoint.x - item->center.x, dragPoint.y - item->center.y);
            lastDistance = getPointDistance (dragPoint, item->center);
            pressOrientation = (float) item->orientation;
        }
        else if (item->showsDeleteButton && deleteDistance < handleHitRadius && deleteDistance == nearest)
        {
            handleMode = itemModeDelete;
        }
        else if (lockOrEditDistance < handleHitRadius && item->showsEditButton && large)
        {
            handleMode = itemModeEdit;
        }
        else if (duplicateDistance < handleHitRadius && item->showsDuplicateButton && large)
        {
            handleMode = itemModeDuplicate;
        }
        else if (lockOrEditDistance < handleHitRadius && item->showsLockButton && large)
        {
            handleMode = itemModeLock;
        }
        else if (resetDistance < handleHitRadius && (locked || item->showsResetButton))
        {
            handleMode = locked ? itemModeNone : itemModeReset;
        }
        else if (! locked && inside)
        {
            handleMode = itemModeMove;
            // From here on dragPoint is the grip's offset from the centre and no longer a
            // position. Pressing at (120, 80) on an item centred at (100, 70) stores (20, 10);
            // dragging to (150, 90) then puts the centre at (130, 80), so the item does not jump
            // to the pointer.
            dragPoint = makePoint (dragPoint.x - item->center.x, dragPoint.y - item->center.y);
        }
        else
        {
            handleMode = itemModeNone;
        }

        return;
    }
}

//==============================================================================
void SxFunStuffPlacementTool::documentMouseDrag (const juce::MouseEvent& e)
{
    const int held = document != nullptr ? canvasOf (document)->getActiveMouseEvents().size() : 0;

    if (held == 2)
    {
        SxTool::documentMouseDrag (e);
        return;
    }

    // Stops single-pointer movement left over from a pinch, and movement after a press that only
    // picked an item.
    if (held != 1 || isPinching || handleMode == itemModeNone || draggedItem == nullptr)
        return;

    auto* items = ownerItems();

    if (items == nullptr || items->empty())
        return;

    // The owner may have rebuilt its items since the press.
    if (! holds (draggedItem))
    {
        draggedItem = nullptr;
        return;
    }

    dragItem (*draggedItem, document->componentToImage (makePoint (e.position.x, e.position.y)), e.mods.isShiftDown());
}

// Applies one drag step: changes the placement, reports it to the owner, then refreshes the area
// the item covered before and after. The last argument of itemPlacementChanged is false for these
// steps and true once the change is finished.
void SxFunStuffPlacementTool::dragItem (SxFunItem& item, const SxPoint& p, bool shift)
{
    item.updateCorners();
    // Has to be taken before the placement changes; without it the old outline would stay on
    // screen where the item has moved away.
    const auto before = item.getBoundingRect();
    const auto c = item.center;

    if (handleMode == itemModeScaleRotate)
    {
        const float distance = getPointDistance (p, c);
        float ratio = 1.0f;

        if (lastDistance >= smallestRatioDistance)
        {
            // Each ratio is relative to the step before, and together they multiply up to the
            // whole drag: distances of 40, 50 and 60 give 1.25 and 1.2, which makes 1.5, the same
            // as 60 / 40.
            ratio = distance / lastDistance;
            lastDistance = distance;
        }

        // The radius is converted to picture pixels and cut to a whole number before it is
        // multiplied: a radius of 20 at zoom 0.5 gives 40 and a limit of 120, at zoom 3 it gives 6
        // and a limit of 18.
        const float smallest = (float) (smallestSizeInRadii * (int) (handleHitRadius / canvasOf (document)->zoom));

        // A step that would go below the limit is dropped as a whole rather than cut short.
        // Growing is not restricted, so an item that is already smaller than the limit can still
        // be enlarged.
        if (ratio < 1.0f && std::max (item.scale.x, item.scale.y) * ratio < smallest)
            ratio = 1.0f;

        item.scale.x *= ratio;
        item.scale.y *= ratio;

        // Turns by the angle covered since the press, not since the last step, so rounding does
        // not add up. From a pointer right of the centre (angle pi/2) to one at larger y (angle
        // 0), the orientation falls by pi/2. Holding shift leaves the orientation as it is.
        if (! shift)
            item.orientation = pressOrientation - (pressAngle - atan2f (p.x - c.x, p.y - c.y));
    }
    else if (handleMode == itemModeMove)
    {
        const auto size = canvasOf (document)->getImageSizeRect();
        const auto centre = makePoint (p.x - dragPoint.x, p.y - dragPoint.y);

        // The centre has to stay within the picture. A step that breaks this on one axis is
        // ignored on both, so in a picture 800 wide a centre at x = 810 leaves the item where the
        // last accepted step put it.
        if (centre.x > 0.0f && centre.x <= size.x && centre.y > 0.0f && centre.y <= size.y)
            item.center = centre;
    }

    item.updateCorners();

    auto changed = before;
    unionRectInto (changed, item.getBoundingRect());
    // Handles and buttons stick out beyond the item and keep their size on screen, so the margin
    // is divided by the zoom: at 0.5 it is 50 picture pixels, which again cover 25 on screen.
    growRect (changed, dragMargin / canvasOf (document)->zoom);

    itemCallback->itemPlacementChanged (this, &item, &pressPlacement, &changed, false);

    if (itemCallback->needsFullRepaintWhileDragging())
    {
        renderNow (changed, true);
    }
    else if (! isRectUnset (changed))
    {
        // The conversion to int drops fractions; a width of 39.6 becomes 39 + 1 = 40. Whatever
        // this still misses at the edges falls within the margin added above.
        const auto screen = canvasOf (document)->imageRectToComponent (changed);
        repaintDocumentArea ({ (int) screen.left, (int) screen.top, (int) (screen.right - screen.left) + 1,
                               (int) (screen.bottom - screen.top) + 1 });
    }
}

//==============================================================================
void SxFunStuffPlacementTool::documentMouseUp (const juce::MouseEvent& e)
{
    // Counts the pointers still down after this release: 1 means that one finger of a pinch was
    // lifted, 0 that the gesture is over. Only a gesture that was not a pinch can press a button
    // or finish a change.
    const int held = document != nullptr ? canvasOf (document)->getActiveMouseEvents().size() : 0;

    if (held == 1)
    {
        SxTool::documentMouseUp (e);
    }
    else if (held == 0 && ! isPinching && document != nullptr && itemCallback != nullptr)
    {
        // The owner may have rebuilt its items since the press.
        if (draggedItem != nullptr && ! holds (draggedItem))
            draggedItem = nullptr;

        if (draggedItem != nullptr)
        {
            if (releaseButton (*draggedItem, e))
                return;

            releaseChange (*draggedItem, e);
        }
    }

    if (held == 0)
        isPinching = false;

    handleMode = itemModeNone;
}

// Carries out the pressed button's action and returns true when the release ends the gesture
// there, so that no placement change is reported.
bool SxFunStuffPlacementTool::releaseButton (SxFunItem& item, const juce::MouseEvent& e)
{
    const bool isButton = handleMode == itemModeDelete || handleMode == itemModeEdit || handleMode == itemModeReset
                       || handleMode == itemModeDuplicate || handleMode == itemModeLock;

    // Buttons act on release and only for a click. Pressing one and dragging away cancels it: this
    // returns false, and releaseChange ignores button modes.
    if (! isButton || ! e.mouseWasClicked())
        return false;

    switch (handleMode)
    {
        case itemModeDelete:
            // Both remembered pointers are dropped before the owner is asked to remove the item,
            // because it may free the item during that call.
            if (hoverItem == &item)
                hoverItem = nullptr;

            draggedItem = nullptr;
            itemCallback->removeItem (&item);
            break;

        case itemModeEdit:      item.openEditMenu(); break;
        case itemModeReset:     itemCallback->resetItem (&item); break;
        case itemModeDuplicate: duplicate (item); break;

        case itemModeLock:
            item.toggleLocked();
            repaintDocument();
            break;

        default:
            break;
    }

    return true;
}

void SxFunStuffPlacementTool::releaseChange (SxFunItem& item, const juce::MouseEvent& e)
{
    if (handleMode != itemModeMove && handleMode != itemModeScaleRotate)
        return;

    item.updateCorners();
    auto bounds = item.getBoundingRect();

    // A move that stayed below the limit, measured in picture pixels, and still counts as a click
    // goes to the item itself; anything else is reported to the owner as a finished change.
    // Scaling and rotating take the second path however small they are.
    if (handleMode == itemModeMove && getPointDistance (item.center, pressPlacement.center) < clickMoveLimit
        && e.mouseWasClicked())
        item.itemClicked();
    else
        itemCallback->itemPlacementChanged (this, &item, &pressPlacement, &bounds, true);

    renderNow (wholePicture(), false);
}

// Adds a shifted copy at the front of the owner's list and passes the selection to it. The
// original is deselected first, so that two items are not flagged at once.
void SxFunStuffPlacementTool::duplicate (SxFunItem& item)
{
    item.isSelected = false;

    auto* copy = item.clone();
    copy->copyFrom (item);
    // Set after copyFrom, so the copy ends up selected whatever copyFrom carries over.
    copy->isSelected = true;
    copy->center.x += duplicateOffset;
    copy->center.y += duplicateOffset;
    copy->updateCorners();

    auto& items = itemCallback->getItems (this);
    items.push_back (copy);
    selectedIndex = (int) items.size() - 1;
    draggedItem = copy;

    itemCallback->itemSelected (this, copy);

    // A new item has no earlier placement, so its own is passed as the previous one and the owner
    // sees no difference between the two.
    const SxPlacement placed (*copy);
    auto bounds = copy->getBoundingRect();
    itemCallback->itemPlacementChanged (this, copy, &placed, &bounds, true);

    renderNow (bounds, false);
    addUndoState();
    repaintDocument();
}

void SxFunStuffPlacementTool::renderNow (const SxRect& region, bool renderFlag)
{
    renderRegion (region, renderFlag);
}

void SxFunStuffPlacementTool::addUndoState()
{
    // Does nothing while there is no application component.
    if (auto* app = getGlobalAppComponent())
        app->addUndoState();
}

//==============================================================================
void SxFunStuffPlacementTool::documentMouseMove (const juce::MouseEvent& e)
{
    auto* items = ownerItems();

    if (items == nullptr || items->empty() || document == nullptr)
        return;

    lastPointer = makePoint (e.position.x, e.position.y);
    dragPoint = document->componentToImage (lastPointer);

    // The previous hover may have been freed with the owner's items since.
    if (hoverItem != nullptr && ! holds (hoverItem))
        hoverItem = nullptr;

    auto* previous = hoverItem;
    auto* hovered = pickItemAt (dragPoint);

    // Most moves stay over the same item or over none, and these cause no repaint.
    if (hovered == previous)
        return;

    hoverItem = hovered;

    // Collects the item just left, whose outline has to disappear, and the one just entered, whose
    // outline has to appear, so that one repaint serves both.
    auto dirty = makeEmptySxRect();

    for (auto* item : { previous, hovered })
        if (item != nullptr)
            unionRectInto (dirty, item->getBoundingRect());

    if (isSentinel (dirty))
        return;

    growRect (dirty, hoverMargin * canvasOf (document)->zoom);
    repaintDocumentRect (dirty);
}
