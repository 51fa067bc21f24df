// The layers panel's changes to the stack: adding a layer with its row, removing rows with their layers and
// duplicating the selected layers. Each waits for a running preview render before the stack changes.
#include "panels/layers/LayerController.h"

#include "core/app/GlobalAppComponent.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "panels/layers/LayerItem.h"
#include "panels/layers/SubLayerItem.h"
#include "toolkit/controls/SxImageButton.h"

// An index of -1 places the layer above the selection; any other value puts it on top. On null the
// layer was not taken and stays the caller's to delete. A layer that is already in the stack just
// gets its existing row back, with no new undo state.
LayerItem* LayerController::addLayerRow (Layer* layer, int index)
{
    if (layer == nullptr || layerManager == nullptr)
        return nullptr;

    if (layerManager->layers.contains (layer))
        return findItemForLayer (layer);

    if (! built)
        update();

    // The stack must not change under a running render.
    passRenderGate();

    // Made before the stack is touched, so a failure here needs nothing undone.
    auto* row = makeRow (*layer);

    // Without a row the layer would be in the stack but out of the user's reach: it is not taken.
    if (row == nullptr)
        return nullptr;

    if (index == -1)
    {
        layerManager->insertLayerAboveSelection (layer);

        // Finds the lowest row that is selected or holds a selected sub-layer. The new row goes in
        // at the next index, directly above it on screen.
        int below = -1;

        for (int i = 0; i < rows.size() && below < 0; ++i)
        {
            auto* candidate = rows.getUnchecked (i);
            bool selectedSubRow = false;

            for (auto* sub : candidate->layer->subLayers)
                selectedSubRow = selectedSubRow || sub->isSelected();

            if (isSelectedRow (candidate) || selectedSubRow)
                below = i;
        }

        if (below >= 0)
        {
            // A starting place only: with the row below at y 82 and a height of 40 the text is "0,
            // 82, left + parent.width, top + 40". layoutRows then settles all rows.
            row->setBounds ("0, " + juce::String (rows.getUnchecked (below)->getY())
                            + ", left + parent.width, top + " + juce::String (row->getRowHeight()));
            rows.insert (below + 1, row);
        }
        else
        {
            rows.add (row);
        }
    }
    else
    {
        layerManager->addLayer (layer);
        rows.add (row);
    }

    bringRowsToFrontTopDown();
    layoutRows();
    selectItem (row, false, false);
    resized();
    tellListeners (layer);

    // A negative maxLayerCount means no limit.
    if (maxLayerCount >= 0 && rows.size() >= maxLayerCount && addLayerButton != nullptr)
        addLayerButton->setEnabled (false);

    pushUndoState();
    return row;
}

//==============================================================================
void LayerController::removeItemAt (int index)
{
    if (juce::isPositiveAndBelow (index, rows.size()))
        removeItem (rows.getUnchecked (index));
}

void LayerController::removeLayer (Layer* layer)
{
    if (auto* row = findItemForLayer (layer))
        removeItem (row);
}

// Removes a row of either kind and moves the selection to a neighbour. It pushes no undo state
// itself; removeSelectedLayers does so after calling it.
void LayerController::removeItem (LayerItem* row)
{
    if (auto* subRow = dynamic_cast<SubLayerItem*> (row); subRow != nullptr && rows.contains (subRow->parentRow))
    {
        removeSubRow (*subRow);
        return;
    }

    const int position = rows.indexOf (row);

    // The card layer keeps stack index 1: no road removes it.
    if (position < 0 || layerManager == nullptr || isCardRow (row))
        return;

    passRenderGate();

    deleteRowAndItsLayer (row);
    forgetAnchorIfGone();

    LayerItem* next = nullptr;

    // The row beneath takes over the selection: removing index 3 selects index 2. When the lowest
    // row goes, the new first row is taken, and an empty list selects nothing.
    if (! rows.isEmpty())
        next = position > 0 ? rows[juce::jmin (position - 1, rows.size() - 1)] : rows.getFirst();

    selectItem (next, false, false);
    layerManager->notifyLayersChanged (nullptr);
    update();
    tellListeners (nullptr);
}

void LayerController::removeSubRow (SubLayerItem& subRow)
{
    // Copied out now, because subRow is deleted before the last use of these.
    auto* parentRow = subRow.parentRow;
    auto* parentLayer = parentRow->layer;
    auto* subLayer = subRow.layer;
    const int position = parentRow->subLayerRows.indexOf (&subRow);

    if (position < 0 || layerManager == nullptr)
        return;

    passRenderGate();

    // The layer's controls are closed and the delegate is told before anything is deleted, so no
    // panel keeps showing a layer that is gone.
    subLayer->destroyControls();

    if (delegate != nullptr)
        delegate->showLayerControls (nullptr);

    // The selection and the parent's lists let go of the sub-layer and its row before both are
    // deleted; otherwise they would hold dangling pointers.
    layerManager->deselectLayers (subLayer, false);
    parentLayer->removeSubLayer (subLayer);
    parentRow->subLayerRows.remove (position);
    parentRow->animator.cancelAnimation (&subRow, false);
    delete &subRow;
    delete subLayer;
    forgetAnchorIfGone();

    parentRow->layoutSubLayerRows();
    layoutRows();
    resized();

    auto& siblings = parentRow->subLayerRows;
    // The sibling that moved into the freed place is selected. If the last of three goes, position
    // 2 is cut to 1; with no sibling left the parent row is selected.
    selectItem (siblings.isEmpty() ? parentRow : siblings[juce::jmin (position, siblings.size() - 1)], false, false);
    layerManager->invalidateFromLayer (parentLayer, true);
}

void LayerController::removeSelectedLayers()
{
    // A selected sub-row goes alone.
    for (auto* row : rows)
    {
        for (auto* subRow : row->subLayerRows)
        {
            if (isSelectedRow (subRow))
            {
                // removeSubRow changes the list being walked, so the method has to return instead
                // of continuing the loop.
                removeSubRow (*subRow);
                resized();
                pushUndoState();
                return;
            }
        }
    }

    if (! rows.isEmpty() && layerManager != nullptr)
    {
        // Collected first, since deleting a row also takes it out of rows.
        juce::Array<LayerItem*> doomed;

        for (auto* row : rows)
            if (isSelectedRow (row) && ! isCardRow (row))
                doomed.add (row);

        // Several rows share one wait, one selection change and one notification, where removeItem
        // would repeat them for each row.
        if (doomed.size() >= 2)
        {
            passRenderGate();

            for (auto* row : doomed)
                deleteRowAndItsLayer (row);

            forgetAnchorIfGone();
            selectItem (rows.isEmpty() ? nullptr : rows.getLast(), false, false);
            layerManager->notifyLayersChanged (nullptr);
            update();
            tellListeners (nullptr);
        }
        else if (doomed.size() == 1)
        {
            removeItem (doomed.getFirst());
        }
    }

    resized();

    if (maxLayerCount >= 0 && rows.size() < maxLayerCount && addLayerButton != nullptr)
        addLayerButton->setEnabled (true);

    pushUndoState();
}

//==============================================================================
void LayerController::duplicateSelectedLayers()
{
    if (layerManager == nullptr)
        return;

    const bool limitReached = maxLayerCount >= 0 && rows.size() >= maxLayerCount;

    if (layerManager->getSelectedLayers().size() >= 2)
    {
        // The originals are noted from the bottom up before any copy is made, because addLayerRow
        // changes both rows and the selection.
        juce::Array<Layer*> originals;

        for (auto* row : rows)
            if (isSelectedRow (row) && ! isCardRow (row))
                originals.add (row->layer);

        // addLayerRow selects each copy it adds, so the next one lands above it and the copies
        // keep their originals' order. Originals left selected would draw the copies in between
        // them.
        for (auto* original : originals)
            layerManager->deselectLayers (original, false);

        for (auto* original : originals)
        {
            auto* copy = original->clone();
            copy->copySettingsFrom (original);
            copy->name = copy->getName() + " copy";

            if (addLayerRow (copy, -1) == nullptr)
                delete copy;
        }

        // The first entry is the lowest original.
        if (! originals.isEmpty())
            layerManager->updateLayersAbove (originals.getFirst(), true);
    }
    else
    {
        auto* selectedRow = getSelectedItem();

        if (selectedRow == nullptr || isCardRow (selectedRow) || limitReached)
            return;

        int position = -1;

        for (int i = 0; i < rows.size() && position < 0; ++i)
            if (isSelectedRow (rows.getUnchecked (i)))
                position = i;

        if (position >= 0)
        {
            passRenderGate();

            auto* original = rows.getUnchecked (position)->layer;
            auto* copy = original->clone();
            copy->copySettingsFrom (original);
            copy->name = copy->getName() + " copy";

            auto* row = makeRow (*copy);

            if (row == nullptr)
            {
                // The copy never reached the stack, so it is still owned here.
                delete copy;
                return;
            }

            // Row index 2 is stack index 3, so position + 1 names the original in the stack. In
            // rows the same number is the place just above it.
            layerManager->insertLayerAfter (copy, position + 1);
            rows.insert (position + 1, row);
            bringRowsToFrontTopDown();
            layoutRows();
            selectItem (row, false, false);
            resized();
            copy->layerChanged (nullptr);
        }
    }

    if (maxLayerCount >= 0 && rows.size() >= maxLayerCount && addLayerButton != nullptr)
        addLayerButton->setEnabled (false);

    pushUndoState();

    if (auto* app = getGlobalAppComponent(); app != nullptr && app->document != nullptr)
        app->document->grabKeyboardFocus();
}

// Shared by the single and the multiple removal. The caller must have passed the render gate and
// must choose a new selection afterwards. The layer is read first because the row is deleted
// before it.
void LayerController::deleteRowAndItsLayer (LayerItem* row)
{
    auto* layer = row->layer;
    layer->destroyControls();

    rows.removeFirstMatchingValue (row);
    animator.cancelAnimation (row, false);
    delete row;

    layerManager->removeLayer (layer, true);
}
