/*
 * Turns mouse gestures on the list into a new order of rows and layers. A press records the row or
 * sub-row under the pointer, drag steps move it, and the release settles the order; for rows it
 * also starts a short timer that renders and pushes the undo state. A row drag must first be
 * armed; until then movement goes to the list. The array of rows runs from bottom to top while
 * screen positions run from top to bottom, so layout loops count down. lowestMovedIndex gathers
 * the lowest changed place, where the render starts.
 */
#include "panels/layers/LayerController.h"

#include "core/app/GlobalAppComponent.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/app/GenericAppComponent.h"
#include "panels/layers/LayerDragOrder.h"
#include "panels/layers/LayerItem.h"
#include "panels/layers/SubLayerItem.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/SxImageComponent.h"
#include "toolkit/controls/SxCallOutBox.h"
#include "toolkit/controls/SxScroller.h"

namespace
{
    constexpr int dragArmTimer = 100;
    constexpr int dropRenderTimer = 1000;
    constexpr int armMilliseconds = 400;
    constexpr int dropRenderMilliseconds = 160;
    // Stands for "nothing moved". It is meant to exceed every row index, so the first juce::jmin
    // with a real index replaces it.
    constexpr int noMovedIndex = 1000;

    // A drag starts moving the row (or scrolling) only past this distance from the press, in pixels.
    constexpr int dragThreshold = 8;

    // Dragging through this strip of the list (its first row's grip area) arms the drag at once.
    const juce::Rectangle<int> quickArmArea { 88, 2, 163 - 88 + 1, 10 - 2 + 1 };

    constexpr int autoScrollBorder = 15;
    constexpr int autoScrollSpeed = 30;
    constexpr int autoRepeatMilliseconds = 50;

    // The shadow is this much taller than its row. The bounds text in makeDragShadow spells the
    // same 15, so the two change together.
    constexpr int shadowHeight = 15;
    constexpr int rowMoveMilliseconds = 150;

    // A sub-row starts moving after this many pixels.
    constexpr int subRowDragThreshold = 4;

    enum { pressEvent, dragEvent, releaseEvent };

    bool isControl (juce::Component* c)
    {
        return dynamic_cast<juce::Button*> (c) != nullptr || dynamic_cast<juce::Slider*> (c) != nullptr
            || dynamic_cast<juce::ComboBox*> (c) != nullptr;
    }
}

//==============================================================================
bool LayerController::isInList (juce::Component* component) const
{
    return component != nullptr && rowContainer != nullptr
        && (component == rowContainer || rowContainer->isParentOf (component));
}

// Rewrites the event in the scroller's own coordinates and calls its handlers directly. The list
// gets drags only while the row drag is unarmed, but it gets the press and the release either way,
// so a scroll it began can end.
void LayerController::passToList (const juce::MouseEvent& e, int kind)
{
    // The list hears its own events; those of the rows reach it only through the panel.
    if (scroller == nullptr || ! isInList (e.eventComponent))
        return;

    const auto event = e.getEventRelativeTo (scroller);

    if (kind == pressEvent)
        scroller->mouseDown (event);
    else if (kind == dragEvent)
        scroller->mouseDrag (event);
    else
        scroller->mouseUp (event);
}

void LayerController::mouseDown (const juce::MouseEvent& e)
{
    // The last gesture is wiped before the first early return, so a refused press leaves mouseDrag
    // nothing to move and an old arm timer cannot arm the new press.
    draggedRow = nullptr;
    draggedSubRow = nullptr;
    draggedSubRowParent = nullptr;
    stopTimer (dragArmTimer);
    dragging = false;
    dragArmed = false;

    if (scroller == nullptr || ! hasWorkingPicture() || ! isInList (e.eventComponent))
        return;

    // A press on a control is the control's; a press on a sub-row drags the sub-row.
    for (auto* c = e.originalComponent; c != nullptr && c != scroller; c = c->getParentComponent())
    {
        if (isControl (c))
            return;

        if (auto* subRow = dynamic_cast<SubLayerItem*> (c))
        {
            pressSubRow (*subRow, e);
            return;
        }
    }

    if (addEffectCallOut != nullptr)
        closeAddEffectCallOut();

    lowestMovedIndex = noMovedIndex;

    LayerItem* row = nullptr;

    // Climbs from the pressed child to the nearest LayerItem that is in rows; one that is not in
    // rows is passed over.
    for (auto* c = e.originalComponent; c != nullptr && c != rowContainer && row == nullptr; c = c->getParentComponent())
        if (auto* item = dynamic_cast<LayerItem*> (c); item != nullptr && rows.contains (item))
            row = item;

    // The card row never lifts.
    if (row == nullptr || isCardRow (row))
        return;

    row->movedByDrag = false;
    // Positions are kept in rowContainer coordinates, the same space as the rows' own positions,
    // so a pointer difference can be added to a row's y directly.
    const auto p = e.getEventRelativeTo (rowContainer).getPosition();
    mouseDownX = p.x;
    mouseDownY = p.y;
    draggedRowY = row->getY();
    draggedRowHeight = row->getHeight();
    draggedRow = row;
    // Resting for 400 ms arms the drag through dragTimerFired. Movement past the threshold starts
    // the wait again.
    startTimer (dragArmTimer, armMilliseconds);

    passToList (e, pressEvent);
}

// Each event is one step: unarmed, it scrolls the list; armed, it moves the pressed row, or the
// whole selection if that row belongs to it, and reorders rows and stack at once instead of
// waiting for the release.
void LayerController::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedSubRow != nullptr)
    {
        dragSubRow (e);
        return;
    }

    if (! hasWorkingPicture() || rowContainer == nullptr)
        return;

    const auto p = e.getEventRelativeTo (rowContainer).getPosition();
    bool justArmed = false;

    if (! dragging && ! dragArmed)
    {
        // The strip covers x 88 to 163 and y 2 to 10 of the container, so a pointer at (100, 5)
        // arms the drag and one at (100, 11) does not.
        dragArmed = quickArmArea.contains (p);
        justArmed = dragArmed;
    }

    // With a press at (20, 50), a pointer at (20, 58) is 8 away and still too near, while (20, 59)
    // counts. Once rows move, mouseDownY follows the pointer and this distance stays small, which
    // is why the test below also accepts dragging.
    const bool farEnough = p.getDistanceFrom ({ mouseDownX, mouseDownY }) > dragThreshold;

    if (! (farEnough || justArmed || dragging) || draggedRow == nullptr)
        return;

    // While the pointer keeps moving, arming waits until it rests.
    startTimer (dragArmTimer, armMilliseconds);

    if (! dragArmed)
    {
        draggedRow->movedByDrag = true;
        passToList (e, dragEvent);
        return;
    }

    juce::Array<LayerItem*> moving;

    // An unselected row moves alone, even when others are selected. A selection is collected from
    // the highest index down, so the first entry is the topmost row and the last the lowest; the
    // block branch relies on that.
    if (! isSelectedRow (draggedRow))
        moving.add (draggedRow);
    else
        for (int i = rows.size(); --i >= 0;)
            if (isSelectedRow (rows.getUnchecked (i)))
                moving.add (rows.getUnchecked (i));

    for (auto* row : moving)
        row->movedByDrag = true;

    if (moving.isEmpty())
        return;

    // The steps below move layers in the stack.
    passRenderGate();

    // Does nothing after the first step, since the shadow lives until mouseUp deletes it.
    makeDragShadow();
    dragging = true;
    const int dy = p.y - mouseDownY;

    const auto follow = [this, dy] (LayerItem& row)
    {
        // A running animation or a positioner could set the bounds again and pull the row off the
        // pointer, so both go before the move. The shadow comes to the front before the row, which
        // leaves it above the other rows but beneath the dragged one.
        animator.cancelAnimation (&row, false);
        row.setPositioner (nullptr);
        row.setTopLeftPosition (row.getX(), row.getY() + dy);
        dragShadow->toFront (false);
        row.toFront (false);
        dragShadow->setTopLeftPosition (row.getPosition());
    };

    if (moving.size() == 1)
    {
        auto* row = moving.getFirst();
        follow (*row);

        // Read after follow, because the drop place is worked out from the row's new position.
        const int target = findDropIndex (row, e);
        const int index = rows.indexOf (row);

        // A move from 4 to 2 changes places 2 to 4, so the smaller of both ends counts. The
        // minimum is kept over the whole gesture, even if the row later returns.
        if (target != index)
            lowestMovedIndex = juce::jmin (lowestMovedIndex, index, target);

        // The next step is measured from here. Without it, a press at 100 followed by pointers at
        // 110 and 115 would move the row by 10 and then 15 instead of 10 and then 5.
        mouseDownY = p.y;
        moveDraggedRows (target, moving, row);
    }
    else
    {
        if (multiDragComponent == nullptr)
        {
            // Never shown: it stands for the block's extent while it moves.
            multiDragComponent = new SxComponent ("layerDragComponent");
            multiDragComponent->setInterceptsMouseClicks (false, false);
            multiDragComponent->setSize (rowContainer->getWidth(),
                                         moving.size() * (moving.getFirst()->getHeight() + 1));
        }

        for (auto* row : moving)
            row->toFront (false);

        follow (*draggedRow);

        // For a block the target only feeds lowestMovedIndex; the order itself comes from
        // regroupSelectedRows, which moveDraggedRows calls.
        auto* lowest = moving.getLast();
        const int target = findDropIndex (lowest, e);
        const int index = rows.indexOf (lowest);

        if (target != index)
            lowestMovedIndex = juce::jmin (lowestMovedIndex, index, target);

        mouseDownY = p.y;
        moveDraggedRows (target, moving, draggedRow);
    }

    // At the list's top or bottom edge the list scrolls, and drag steps keep coming while the pointer rests.
    const auto q = e.getEventRelativeTo (scroller).getPosition();

    if (scroller->autoScroll (q.x, q.y, autoScrollBorder, autoScrollSpeed))
        juce::Desktop::getInstance().beginDragAutoRepeat (autoRepeatMilliseconds);
}

void LayerController::mouseUp (const juce::MouseEvent& e)
{
    // Both helpers go before any early return, so no way out of the release leaves them on screen.
    delete std::exchange (multiDragComponent, nullptr);
    delete std::exchange (dragShadow, nullptr);

    if (draggedSubRow != nullptr)
    {
        releaseSubRow();
        return;
    }

    if (scroller == nullptr || ! hasWorkingPicture())
        return;

    for (auto* row : rows)
        row->movedByDrag = false;

    passToList (e, releaseEvent);

    // A click or a plain scroll ends here, with the stack untouched and no undo state pushed.
    if (! dragging || draggedRow == nullptr || layerManager == nullptr)
        return;

    passRenderGate();
    // The stack is refilled from the rows, whose order decides. The removal has to leave the layer
    // objects alive, since the same ones are added again, lowest row first.
    layerManager->removeAllLayers (false, false);

    for (auto* row : rows)
        layerManager->addLayer (row->layer);

    auto* card = layerManager->getBackgroundLayer();

    // Another row may have been dropped beneath the card. Then the stack and the rows are both put
    // right: card at index 1 of 3 rows, as in A, card, B, becomes card, A, B. Place 1 is then the
    // lowest that can differ.
    if (card != nullptr && layerManager->getFirstLayer() != card)
    {
        layerManager->moveBackgroundLayerToBottom();
        lowestMovedIndex = 1;

        for (auto* row : rows)
        {
            if (row->layer == card)
            {
                rows.move (rows.indexOf (row), 0);
                // The move has changed the array being walked, so the loop must end here.
                break;
            }
        }
    }

    // True for any real index. The render waits 160 ms, so this handler can first return with the
    // rows laid out.
    if (lowestMovedIndex <= noMovedIndex - 1)
        startTimer (dropRenderTimer, dropRenderMilliseconds);

    layoutRows();
}

void LayerController::dragTimerFired (int timerID)
{
    if (timerID == dragArmTimer)
    {
        // Nothing moves yet; the next drag event finds the flag set and takes the row.
        dragArmed = true;
        return;
    }

    if (timerID != dropRenderTimer || layerManager == nullptr)
        return;

    passRenderGate();

    // A change at the very bottom affects all layers. Otherwise only the part from the lowest
    // changed place upward is invalidated: row index 2 is looked up as stack index 3. If there is
    // no layer at that index, nothing is invalidated.
    if (lowestMovedIndex == 0)
    {
        layerManager->invalidateAllLayers();
        layerManager->notifyLayersChanged (nullptr);
    }
    else
    {
        const auto layers = layerManager->getLayers();

        if (auto* layer = layers[lowestMovedIndex + 1])
            layerManager->invalidateFromLayer (layer, true);
    }

    // One undo state covers the whole gesture, however many steps it took.
    pushUndoState();
}

//==============================================================================
int LayerController::findDropIndex (LayerItem* row, const juce::MouseEvent&)
{
    if (row == nullptr || rows.isEmpty())
        return 0;

    // Heights are gathered from the top row down, as findDropSlot counts slots that way. The
    // result is turned back into an array index: of 5 rows, slot 1 is index 3.
    std::vector<int> heights;

    for (int i = rows.size(); --i >= 0;)
        heights.push_back (getTotalHeight (*rows.getUnchecked (i)));

    const int slot = LayerDragOrder::findDropSlot (heights, row->getY(), row->getHeight());
    return rows.size() - 1 - slot;
}

// Puts the rows and their layers into the new order, then lets the other rows glide to their slots
// while the dragged ones stay under the pointer. target matters only when a single row moves.
void LayerController::moveDraggedRows (int target, const juce::Array<LayerItem*>& movingRows, LayerItem* dragged)
{
    if (dragged == nullptr || movingRows.isEmpty())
        return;

    if (movingRows.size() == 1)
    {
        auto* row = movingRows.getFirst();
        const int index = rows.indexOf (row);

        if (index < 0 || target < 0 || target >= rows.size())
            return;

        if (target != index)
        {
            rows.move (index, target);

            // The layer follows its row: stack index = row index + 1.
            if (layerManager != nullptr)
            {
                // The layer is taken out first, then placed just beneath the layer of the row now
                // above it. Moving A from 0 to 2 in A, B, C, D gives B, C, A, D, so A goes in
                // before D; at the top there is no row above and addLayer puts it last.
                layerManager->detachLayer (row->layer);

                if (target < rows.size() - 1)
                    layerManager->insertLayerBefore (row->layer, rows.getUnchecked (target + 1)->layer);
                else
                    layerManager->addLayer (row->layer);
            }
        }

        // Slots are counted from the top with one pixel between rows: heights of 40 give y 0, 41
        // and 82. The dragged row adds its height but is not placed, which leaves the gap it will
        // drop into.
        int y = 0;

        for (int i = rows.size(); --i >= 0;)
        {
            auto* other = rows.getUnchecked (i);
            const int height = getTotalHeight (*other);

            if (other != row)
            {
                other->setPositioner (nullptr);
                animator.animateComponent (other, { 0, y, other->getWidth(), height }, 1.0f,
                                           rowMoveMilliseconds, false, 0, 0.5, 0.5);
            }

            y += height + 1;
        }

        return;
    }

    for (auto* row : rows)
        row->setComponentID ({});

    dragged->setComponentID ("draggingLayer");
    // Must come before the offsets and the loop below, which read the new order from rows.
    regroupSelectedRows (movingRows, dragged);

    // The selected rows hang above and below the dragged row at one-row steps and follow it.
    const int h = getTotalHeight (*dragged);
    int above = getSelectedRowsAbove (dragged).size() * (h + 1);
    int below = 0;
    int y = 0;
    bool passedDragged = false;

    for (int i = rows.size(); --i >= 0;)
    {
        auto* row = rows.getUnchecked (i);
        const int height = getTotalHeight (*row);

        if (row == dragged)
        {
            passedDragged = true;
        }
        else if (isSelectedRow (row))
        {
            animator.cancelAnimation (row, false);
            row->setPositioner (nullptr);

            // With 40-pixel rows, the dragged row at y 100 and two selected rows above it, above
            // starts at 82: they land at 18 and 59, and a selected row below lands at 141.
            if (! passedDragged)
            {
                row->setBounds (0, dragged->getY() - above, row->getWidth(), row->getHeight());
                above -= height + 1;
            }
            else
            {
                below += height + 1;
                row->setBounds (0, dragged->getY() + below, row->getWidth(), row->getHeight());
            }
        }
        else
        {
            row->setPositioner (nullptr);
            animator.animateComponent (row, { 0, y, row->getWidth(), height }, 1.0f,
                                       rowMoveMilliseconds, false, 0, 0.5, 0.5);
        }

        y += height + 1;
    }
}

// Draws the selected rows together into one run and rebuilds the stack to match. For rows A, B, C,
// D from the bottom with B and D selected and one unselected row due above the block, the top-down
// order C, D, B, A is stored as A, B, D, C.
void LayerController::regroupSelectedRows (const juce::Array<LayerItem*>&, LayerItem* dragged)
{
    if (dragged == nullptr)
        return;

    juce::Array<LayerItem*> topDown;
    std::vector<bool> selected;

    for (int i = rows.size(); --i >= 0;)
    {
        topDown.add (rows.getUnchecked (i));
        selected.push_back (isSelectedRow (rows.getUnchecked (i)));
    }

    const auto above = getSelectedRowsAbove (dragged);
    const int a = above.isEmpty() ? 0 : above.size() * getTotalHeight (*above.getFirst());
    const auto order = LayerDragOrder::regroupOrder (selected, dragged->getY(), a, getTotalHeight (*dragged));

    // The old order is copied for the comparison below. The array holds plain pointers, so
    // clearing it deletes no row.
    const auto before = rows;
    rows.clearQuick();

    for (auto it = order.rbegin(); it != order.rend(); ++it)
        rows.add (topDown.getUnchecked (*it));

    // The block's rows change places here, not through the drop index of its lowest row: the lowest place
    // that changed is where the drop renders from.
    for (int i = 0; i < rows.size(); ++i)
    {
        if (rows.getUnchecked (i) != before.getUnchecked (i))
        {
            lowestMovedIndex = juce::jmin (lowestMovedIndex, i);
            break;
        }
    }

    if (layerManager == nullptr)
        return;

    layerManager->removeAllLayers (false, false);

    for (auto* row : rows)
        layerManager->addLayer (row->layer);
}

// Above on screen means a higher index. The topmost row comes first, and a row that is not in the
// list has index -1, so the whole selection is returned.
juce::Array<LayerItem*> LayerController::getSelectedRowsAbove (LayerItem* dragged)
{
    juce::Array<LayerItem*> result;
    const int index = rows.indexOf (dragged);

    for (int i = rows.size(); --i > index;)
        if (isSelectedRow (rows.getUnchecked (i)))
            result.add (rows.getUnchecked (i));

    return result;
}

// The counterpart for lower indexes, nearest row first; a row that is not in the list gives an
// empty result.
juce::Array<LayerItem*> LayerController::getSelectedRowsBelow (LayerItem* dragged)
{
    juce::Array<LayerItem*> result;
    const int index = rows.indexOf (dragged);

    for (int i = index; --i >= 0;)
        if (isSelectedRow (rows.getUnchecked (i)))
            result.add (rows.getUnchecked (i));

    return result;
}

void LayerController::makeDragShadow()
{
    if (dragShadow != nullptr || draggedRow == nullptr)
        return;

    dragShadow = new SxComponent();
    dragShadow->setInterceptsMouseClicks (false, false);
    // The shadow shares the row's top left corner, so for a 40-pixel row it is 55 high and its
    // strip shows at 40 to 55, just under the row.
    dragShadow->setSize (draggedRow->getWidth(), draggedRow->getHeight() + shadowHeight);
    rowContainer->addAndMakeVisible (dragShadow);

    auto* strip = new SxImageComponent();
    strip->setComponentID ("topBarShadow");
    strip->imageName = "layer_drag_shadow";
    strip->setImage (InterfacePictures::get (strip->imageName), juce::RectanglePlacement::stretchToFit);
    strip->setInterceptsMouseClicks (false, false);
    dragShadow->addAndMakeVisible (strip);
    strip->setBounds ("0, parent.height - 15, left + parent.width, top + 15");
}

//==============================================================================
void LayerController::pressSubRow (SubLayerItem& subRow, const juce::MouseEvent& e)
{
    auto* parent = subRow.parentRow;

    if (parent == nullptr)
        return;

    subRow.movedByDrag = false;
    draggedSubRow = &subRow;
    draggedSubRowParent = parent;
    // The starting place lets releaseSubRow tell a real change from a drag that came back.
    draggedSubRowIndex = parent->subLayerRows.indexOf (&subRow);
    // Where inside the sub-row the pointer took hold, so that it does not jump to the pointer on
    // the first step.
    draggedSubRowGrabOffset = e.getEventRelativeTo (&subRow).getPosition().y;

    const auto p = e.getEventRelativeTo (rowContainer).getPosition();
    mouseDownX = p.x;
    mouseDownY = p.y;
}

// Moves a sub-row among its siblings; with fewer than two there is nothing to reorder. Unlike a
// row drag it needs no arming.
void LayerController::dragSubRow (const juce::MouseEvent& e)
{
    auto* subRow = dynamic_cast<SubLayerItem*> (draggedSubRow);
    auto* parent = draggedSubRowParent;

    if (subRow == nullptr || parent == nullptr || parent->subLayerRows.size() < 2 || rowContainer == nullptr)
        return;

    const auto p = e.getEventRelativeTo (rowContainer).getPosition();

    // The threshold applies to the first move only: 3 pixels do nothing, 4 start the drag, and
    // after that even a return to the start is followed.
    if (! subRow->movedByDrag && std::abs (p.y - mouseDownY) < subRowDragThreshold)
        return;

    subRow->movedByDrag = true;

    if (auto* container = subRow->getParentComponent())
    {
        // The place is worked out afresh for each event: taken 10 pixels down and with the pointer
        // at 60, the sub-row's top goes to 50.
        const int y = e.getEventRelativeTo (container).getPosition().y - draggedSubRowGrabOffset;
        parent->animator.cancelAnimation (subRow, false);
        subRow->setTopLeftPosition (subRow->getX(), y);
        subRow->toFront (false);
    }

    const int target = parent->findSubLayerDropIndex (subRow, e);

    if (target >= 0 && target != parent->subLayerRows.indexOf (subRow))
    {
        // Moving the sub-layer changes what a render reads.
        passRenderGate();
        parent->moveSubLayerItem (target, subRow);
    }
}

// Clears the gesture first, then renders and pushes an undo state only if the sub-row ended at
// another index than it started from.
void LayerController::releaseSubRow()
{
    auto* subRow = std::exchange (draggedSubRow, nullptr);
    auto* parent = std::exchange (draggedSubRowParent, nullptr);

    if (subRow == nullptr || parent == nullptr)
        return;

    subRow->movedByDrag = false;

    if (parent->subLayerRows.indexOf (dynamic_cast<SubLayerItem*> (subRow)) != draggedSubRowIndex)
    {
        passRenderGate();
        subRow->layer->layerChanged (nullptr);
        pushUndoState();
    }

    // Needed even when the order is unchanged, since the drag left the sub-row at the pointer's
    // height.
    parent->layoutSubLayerRows();
}
