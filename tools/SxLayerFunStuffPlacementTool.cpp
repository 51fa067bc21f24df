/*
 * Selects, nudges and draws the placed items of several layers as one set; an item counts as
 * selected when its owning layer is. Items and owners are looked up afresh in the layer stack, and
 * pointers kept between events are dropped once their items leave it. Two or more selected items
 * share itemSelectionBox as their group frame. Arrow keys build a nudge run that renders at once
 * but reaches the owners and the undo list only when commitWaitingNudges ends it, so that call has
 * to come before the selection changes, layers are removed or the tool is switched off.
 */
#include "tools/SxLayerFunStuffPlacementTool.h"

#include "core/canvas/SxGeometryFunctions.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "panels/layers/LayerController.h"
#include "resources/pictures/InterfacePictures.h"
#include "toolkit/controls/SxToolTabController.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
    // The order an item's frame runs through its corners, and the points that get round handles.
    constexpr int frameOrder[] = { 0, 2, 3, 1, 0 };
    constexpr int handleCorners[] = { 0, 2, 1, 3 };

    // Handles: grey discs under white discs (screen pixels across).
    constexpr float handleOuter = 12.0f;
    // The white disc is 2 px smaller across than the grey one, which leaves a grey ring 1 px wide.
    constexpr float handleInner = 10.0f;

    // Item buttons: their 46 x 46 pictures drawn 23 x 23, the top left corner 11 px up and left.
    constexpr int buttonSide = 23;
    // 23 / 2 rounded down, so the middle pixel of the picture lands on the button's point.
    constexpr int buttonHalf = 11;

    // Frame alphas: unselected items with every frame shown, the hovered item, several selected items.
    constexpr float allFramesAlpha = 0.5f;
    constexpr float hoverFrameAlpha = 0.65f;
    constexpr float groupFrameAlpha = 0.5f;

    // The re-rendered margin of a changed area (divided by the zoom): a plain item, or an item with a box
    // or edge handles around it.
    constexpr float smallMargin = 25.0f;
    constexpr float wideMargin = 95.0f;

    // Nudge steps: 1 document pixel, 5 once this many presses came without a release.
    constexpr int fastNudgeAfter = 20;
    constexpr float slowNudge = 1.0f;
    constexpr float fastNudge = 5.0f;

    const juce::Colour handleGrey ((juce::uint8) 128, 128, 128);
    const juce::Colour frameGrey ((juce::uint8) 200, 200, 200);
    const juce::Colour lockedFrameGrey ((juce::uint8) 140, 140, 140);

    SxPoint makePoint (float x, float y)
    {
        SxPoint p;
        p.x = x;
        p.y = y;
        p.z = 1.0f;
        return p;
    }

    // Takes alpha on the 0 to 255 scale, not 0 to 1. The fraction is cut off: 255 * 0.5 = 127.5
    // gives 127.
    juce::uint8 alphaByte (float alpha)
    {
        return (juce::uint8) juce::jlimit (0, 255, (int) alpha);
    }
}

//==============================================================================
SxLayerFunStuffPlacementTool::SxLayerFunStuffPlacementTool (const juce::String& name, const juce::Image& normal,
                                                            const juce::Image& over, const juce::Image& down)
    : SxFunStuffPlacementTool (name, normal, over, down)
{
    areaSelectEnabled = true;
    // There is no single owner here: findItemCallback looks up the owner of each item instead, so
    // inherited code that works through itemCallback finds null.
    itemCallback = nullptr;
    selectedIndex = 0;
    handleMode = layerModeIdle;
    itemSelectionBox = defaultBox();
    previousItemBox = defaultBox();
}

// Only the timer is stopped here. A waiting nudge run is committed earlier, by setActive (false).
SxLayerFunStuffPlacementTool::~SxLayerFunStuffPlacementTool()
{
    stopTimer (nudgeTimerId);
}

// A box of scale 1 at the origin, unrotated; it stands for "no group box" until
// updateItemSelectionBox measures one.
SxPlacement SxLayerFunStuffPlacementTool::defaultBox()
{
    SxPlacement box;
    box.center = makePoint (0.0f, 0.0f);
    box.scale = makePoint (1.0f, 1.0f);
    box.orientation = 0.0;
    box.updateCorners();
    return box;
}

//==============================================================================
std::vector<SxFunItem*> SxLayerFunStuffPlacementTool::getAllItems()
{
    // The result follows the layer list, with each owner's items in that owner's own order. It is
    // a copy, so callers may go on looping over it while layers are removed.
    std::vector<SxFunItem*> all;

    if (layerController == nullptr || layerManager == nullptr)
        return all;

    const auto layers = layerManager->getLayers();

    // The layer at index 0 is passed over, here and in findItemOwner; the two loops must agree, or
    // an item could be listed without an owner. Layers that don't implement the callback interface
    // fail the cast and are skipped.
    for (int i = 1; i < layers.size(); ++i)
        if (auto* owner = dynamic_cast<SxFunStuffPlacementToolCallback*> (layers[i]))
            for (auto* item : owner->getItems (this))
                all.push_back (item);

    return all;
}

// Compares addresses only and never reads the item, so it can be asked about a pointer whose item
// may already be freed. Null means that no layer lists it any more.
Layer* SxLayerFunStuffPlacementTool::findItemOwner (SxFunItem* item)
{
    if (item == nullptr || layerController == nullptr || layerManager == nullptr)
        return nullptr;

    const auto layers = layerManager->getLayers();

    for (int i = 1; i < layers.size(); ++i)
    {
        if (auto* owner = dynamic_cast<SxFunStuffPlacementToolCallback*> (layers[i]))
        {
            const auto& items = owner->getItems (this);

            if (std::find (items.begin(), items.end(), item) != items.end())
                return layers[i];
        }
    }

    return nullptr;
}

Layer* SxLayerFunStuffPlacementTool::findItemLayer (SxFunItem* item)
{
    return findItemOwner (item);
}

// Null when the item has no owner, as the cast of a null layer is null. Otherwise it succeeds,
// because findItemOwner only returns layers that passed the same cast.
SxFunStuffPlacementToolCallback* SxLayerFunStuffPlacementTool::findItemCallback (SxFunItem* item)
{
    return dynamic_cast<SxFunStuffPlacementToolCallback*> (findItemOwner (item));
}

// Selection belongs to layers, not items: when a layer holding three items is selected, all three
// count as selected.
bool SxLayerFunStuffPlacementTool::isItemOnSelectedLayer (SxFunItem* item)
{
    auto* layer = findItemLayer (item);
    return layer != nullptr && layer->isSelected();
}

std::vector<SxFunItem*> SxLayerFunStuffPlacementTool::getSelectedLayerItems()
{
    std::vector<SxFunItem*> selected;

    for (auto* item : getAllItems())
        if (isItemOnSelectedLayer (item))
            selected.push_back (item);

    return selected;
}

bool SxLayerFunStuffPlacementTool::isStillListed (const SxFunItem* item)
{
    if (item == nullptr)
        return false;

    const auto all = getAllItems();
    return std::find (all.begin(), all.end(), item) != all.end();
}

// Has to run before currentItem or hoverLayerItem is used after anything that may have changed the
// layers. The lookup compares addresses, so testing a freed item is harmless.
void SxLayerFunStuffPlacementTool::forgetFreedItems()
{
    if (currentItem != nullptr && ! isStillListed (currentItem))
        currentItem = nullptr;

    if (hoverLayerItem != nullptr && ! isStillListed (hoverLayerItem))
        hoverLayerItem = nullptr;
}

//==============================================================================
float SxLayerFunStuffPlacementTool::zoomFactor() const
{
    // Falls back to 1 without a document or with a zoom of 0 or less, so callers can divide by the
    // result.
    return document != nullptr && canvasOf (document)->zoom > 0.0f ? canvasOf (document)->zoom : 1.0f;
}

float SxLayerFunStuffPlacementTool::distanceOnScreen (const SxPoint& documentPoint) const
{
    return getPointDistance (lastPointer, toScreen (documentPoint));
}

SxRect SxLayerFunStuffPlacementTool::wholeImage() const
{
    return document != nullptr ? canvasOf (document)->getImageBounds() : SxRect();
}

// Repaints the canvas without rendering the picture again; rerenderArea does the latter.
void SxLayerFunStuffPlacementTool::repaintScreenRect (const SxRect& documentRect)
{
    if (document == nullptr || isRectUnset (documentRect))
        return;

    const auto screen = canvasOf (document)->imageRectToComponent (documentRect);
    // Right and bottom are part of the rectangle, hence the + 1: edges at 10 and 19 give a width
    // of 10.
    repaintDocumentArea ({ (int) screen.left, (int) screen.top, (int) (screen.right - screen.left + 1.0f),
                           (int) (screen.bottom - screen.top + 1.0f) });
}

//==============================================================================
SxPoint SxLayerFunStuffPlacementTool::getItemHandlePosition (SxFunItem* item, int kind, float offset)
{
    // Corners 0 and 2 end the top edge, 1 and 3 the bottom edge. They are converted to screen
    // points first, so offset is in screen pixels and the buttons keep their spacing at any zoom.
    SxPoint result;
    result.z = 1.0f;

    if (item == nullptr)
        return result;

    item->updateCorners();

    const auto c0 = toScreen (item->corners[0]), c1 = toScreen (item->corners[1]);
    const auto c2 = toScreen (item->corners[2]), c3 = toScreen (item->corners[3]);

    if (kind == resetButtonKind)
        return makePoint ((c1.x + c3.x) / 2.0f, (c1.y + c3.y) / 2.0f);

    // Unit vectors into the item and along its top edge. Unrotated they are (0, 1) and (1, 0):
    // with the top edge's middle at (200, 100) and an offset of 34, base is (200, 134).
    const float theta = (float) item->orientation;
    const auto inward = makePoint (std::sin (theta), std::cos (theta));
    const auto alongTop = makePoint (std::cos (theta), -std::sin (theta));

    const auto middle = makePoint ((c0.x + c2.x) / 2.0f, (c0.y + c2.y) / 2.0f);
    const auto base = makePoint (middle.x + offset * inward.x, middle.y + offset * inward.y);
    const auto step = [&] (float distance) { return makePoint (base.x + distance * alongTop.x, base.y + distance * alongTop.y); };

    // The delete button counts in any case, and lock and edit share one place, so the result is 1
    // to 3. Three buttons sit at -offset, 0 and offset from base; two sit at half an offset either
    // side.
    const int shown = (item->showsDuplicateButton ? 1 : 0) + 1
                    + (item->showsLockButton || item->showsEditButton ? 1 : 0);

    switch (kind)
    {
        case deleteButtonKind:
            // The delete button moves aside only on a large item. A small one shows neither of its
            // neighbours along the top edge, so it stays in the middle.
            if (shown == 2 && isItemLargeOnScreen (item))
                return step (item->showsDuplicateButton ? -offset / 2.0f : offset / 2.0f);

            return base;

        case lockOrEditButtonKind:
            return step (shown == 3 ? -offset : -offset / 2.0f);

        case duplicateButtonKind:
            return step (shown == 3 ? offset : offset / 2.0f);

        default:
            return base;
    }
}

// Measures the top edge alone, so a tall but narrow item counts as small.
bool SxLayerFunStuffPlacementTool::isItemLargeOnScreen (SxFunItem* item)
{
    if (item == nullptr)
        return false;

    item->updateCorners();
    return getPointDistance (toScreen (item->corners[0]), toScreen (item->corners[2])) >= largeItemEdge;
}

// No items give a plain SxRect; makeEmptySxRect only serves as the start value of the union.
SxRect SxLayerFunStuffPlacementTool::getLayerItemsBounds (const std::vector<SxFunItem*>& items)
{
    if (items.empty())
        return SxRect();

    auto bounds = makeEmptySxRect();

    for (auto* item : items)
    {
        item->updateCorners();
        unionRectInto (bounds, item->getBoundingRect());
    }

    return bounds;
}

// The box is rebuilt unrotated from the items' bounds, so a turn given to the old group box is
// lost. With nothing selected it stays at defaultBox.
void SxLayerFunStuffPlacementTool::updateItemSelectionBox()
{
    const auto selected = getSelectedLayerItems();
    itemSelectionBox = defaultBox();

    if (selected.empty())
        return;

    const auto bounds = getLayerItemsBounds (selected);
    itemSelectionBox.center = makePoint ((bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f);
    // Both edges belong to the bounds, and the size is cut to whole pixels: 10 to 109 gives 100,
    // and 10.2 to 20.9 gives 11.7, cut to 11.
    itemSelectionBox.scale = makePoint ((float) (int) (bounds.right - bounds.left + 1.0f),
                                        (float) (int) (bounds.bottom - bounds.top + 1.0f));
    itemSelectionBox.orientation = 0.0;
    itemSelectionBox.updateCorners();
}

//==============================================================================
void SxLayerFunStuffPlacementTool::selectItemLayer (SxFunItem* item, bool extend)
{
    itemSelectionBox = defaultBox();

    if (layerController == nullptr)
        return;

    if (item == nullptr)
    {
        layerController->selectLayer (nullptr, extend);
        return;
    }

    auto* layer = findItemOwner (item);

    if (layer == nullptr)
        return;

    // A plain click on an item whose layer is already selected leaves the selection as it is, so a
    // group stays together. With extend the controller is asked in either case.
    if (! layer->isSelected())
        layerController->selectLayer (layer, extend);
    else if (extend)
        layerController->selectLayer (layer, true);

    updateItemSelectionBox();
}

// The tool panel is shown for exactly one selected item, and the group box is measured only from
// two upwards. Waiting nudges are committed first, while their items can still be found.
void SxLayerFunStuffPlacementTool::selectedLayerChanged (Layer*)
{
    // The run's items are about to leave the selection, or their layers the stack: its change is kept now.
    commitWaitingNudges();
    forgetFreedItems();

    repaintDocument();

    const auto selected = getSelectedLayerItems();
    showToolPanel (selected.size() == 1);
    itemSelectionBox = defaultBox();

    if (selected.size() >= 2)
        updateItemSelectionBox();
}

// Does nothing for an empty selection or a group, so an owner hears itemSelected only about an
// item selected by itself.
void SxLayerFunStuffPlacementTool::notifySingleSelection()
{
    const auto selected = getSelectedLayerItems();

    if (selected.size() != 1)
        return;

    if (auto* owner = findItemCallback (selected.front()))
        owner->itemSelected (this, selected.front());
}

void SxLayerFunStuffPlacementTool::showToolPanel (bool show)
{
    // The panel is faded out with alpha 0 rather than made invisible, so it stays in place as a
    // component.
    if (toolUIComponent != nullptr)
        toolUIComponent->setAlpha (show ? 1.0f : 0.0f);

    auto* app = getGlobalAppComponent();

    if (app == nullptr || ! app->hasToolPanel())
        return;

    if (auto* tabs = dynamic_cast<SxToolTabController*> (app->toolTabController))
        tabs->buildToolButtons (show, show);
}

//==============================================================================
void SxLayerFunStuffPlacementTool::removeLayersOfSelectedItems()
{
    if (layerController == nullptr)
        return;

    commitWaitingNudges();

    // The loop runs over a list taken before the first removal. Each entry is looked up again by
    // address before use, as two items may share a layer.
    for (auto* item : getSelectedLayerItems())
    {
        // An earlier removal may have taken this item's layer (and the item) with it.
        if (auto* layer = findItemOwner (item))
            layerController->removeLayer (layer);
    }

    forgetFreedItems();
}

void SxLayerFunStuffPlacementTool::resetSelectedItems()
{
    for (auto* item : getSelectedLayerItems())
        if (auto* owner = findItemCallback (item))
            owner->resetItem (item);
}

// Pairs items and starts by index, so both must be in the same order. A first pass joins the
// present bounds of all owned items, and each owner is then told with that common area.
void SxLayerFunStuffPlacementTool::commitPlacements (const std::vector<SxFunItem*>& items,
                                                     const std::vector<SxPlacement>& starts, bool finished)
{
    auto area = makeEmptySxRect();

    for (auto* item : items)
    {
        if (findItemCallback (item) != nullptr)
        {
            item->updateCorners();
            unionRectInto (area, item->getBoundingRect());
        }
    }

    for (size_t i = 0; i < items.size(); ++i)
    {
        auto* owner = findItemCallback (items[i]);

        // The selection may have grown since the press: an item without a start placement is left alone.
        if (owner == nullptr || i >= starts.size())
            continue;

        const SxPlacement before (starts[i]);
        // Each owner gets its own copy, since the callback takes a pointer it may write through.
        auto changed = area;
        owner->itemPlacementChanged (this, items[i], &before, &changed, finished);
    }

    // One undo state for the whole group, added after the owners have taken the change; one for
    // each item would split a single gesture into several undo steps.
    if (finished)
        if (auto* app = getGlobalAppComponent())
            app->addUndoState();
}

// pressPlacements was filled at the press, so the selected items must still come in the order they
// had then.
void SxLayerFunStuffPlacementTool::commitSelectedPlacements (bool finished)
{
    commitPlacements (getSelectedLayerItems(), pressPlacements, finished);
}

// Works on the items noted when the nudge run began, not on the present selection, so a run can
// still be committed after the selection has moved on.
void SxLayerFunStuffPlacementTool::commitDraggedPlacements (bool finished)
{
    commitPlacements (nudgeItems, nudgeStartPlacements, finished);
}

void SxLayerFunStuffPlacementTool::dropFreedNudgeItems()
{
    const auto all = getAllItems();

    // Runs backwards so that erasing leaves the indices still to be visited unchanged. Both lists
    // lose the same index, which keeps every item beside its own start placement.
    for (size_t i = nudgeItems.size(); i-- > 0;)
    {
        if (std::find (all.begin(), all.end(), nudgeItems[i]) == all.end())
        {
            nudgeItems.erase (nudgeItems.begin() + (std::ptrdiff_t) i);

            if (i < nudgeStartPlacements.size())
                nudgeStartPlacements.erase (nudgeStartPlacements.begin() + (std::ptrdiff_t) i);
        }
    }
}

void SxLayerFunStuffPlacementTool::commitWaitingNudges()
{
    if (! nudgeActive)
        return;

    stopTimer (nudgeTimerId);
    // Cleared before the owners are told: if one of them causes another call of this method, that
    // call returns at the first check and the run is not committed twice.
    nudgeActive = false;
    nudgeKeyCount = 0;
    dropFreedNudgeItems();

    // A run whose items have all gone has nothing left to keep.
    if (! nudgeItems.empty())
        commitDraggedPlacements (true);

    nudgeItems.clear();
    nudgeStartPlacements.clear();
}

void SxLayerFunStuffPlacementTool::rerenderArea (const SxRect& area, bool flag)
{
    renderRegion (area, flag);
}

//==============================================================================
void SxLayerFunStuffPlacementTool::buttonClicked (juce::Button* button)
{
    // The reset button acts on all selected items; other buttons go straight to SxTool, past the
    // two placement tool classes between.
    if (button != nullptr && button->getName() == "resetToolButton")
        resetSelectedItems();
    else
        SxTool::buttonClicked (button);
}

void SxLayerFunStuffPlacementTool::setActive (bool shouldBeActive)
{
    // Must come before the base switches the tool off; otherwise the run would stay open until its
    // timer fired.
    if (! shouldBeActive)
        commitWaitingNudges();

    // Skips SxFunStuffPlacementTool::setActive on purpose of its selection step, which works on
    // the list of one owner, while here the layers hold the selection.
    SxPlacementTool::setActive (shouldBeActive);

    if (shouldBeActive && getSelectedLayerItems().size() >= 2)
        updateItemSelectionBox();
}

void SxLayerFunStuffPlacementTool::timerCallback (int timerId)
{
    // Timers of this kind repeat until stopped; stopping it first makes the nudge delay fire once
    // for each start.
    stopTimer (timerId);

    if (timerId == nudgeTimerId)
        commitWaitingNudges();
}

//==============================================================================
void SxLayerFunStuffPlacementTool::paintItemFrame (float alpha, juce::Graphics& g, const SxRect&,
                                                   SxPlacement* placement, bool withHandles, bool freeForm, bool locked)
{
    // Takes a placement rather than an item, so the same code draws single items and the group's
    // itemSelectionBox.
    if (placement == nullptr)
        return;

    placement->updateCorners();
    const auto grey = locked ? lockedFrameGrey : frameGrey;

    juce::Path outline;

    for (int i = 0; i < 5; ++i)
    {
        const auto at = toScreen (placement->corners[frameOrder[i]]);

        if (i == 0)
            outline.startNewSubPath (at.x, at.y);
        else
            outline.lineTo (at.x, at.y);
    }

    g.setColour (juce::Colours::black.withAlpha (alphaByte ((withHandles ? 100.0f : 45.0f) * alpha)));
    g.strokePath (outline, juce::PathStrokeType (3.0f));
    g.setColour (grey.withAlpha (alphaByte (255.0f * alpha)));
    g.strokePath (outline, juce::PathStrokeType (withHandles ? 2.0f : 1.0f));

    if (! withHandles)
        return;

    const auto disc = [&g] (const SxPoint& at)
    {
        g.setColour (handleGrey);
        g.fillEllipse (at.x - handleOuter / 2.0f, at.y - handleOuter / 2.0f, handleOuter, handleOuter);
        g.setColour (juce::Colours::white);
        g.fillEllipse (at.x - handleInner / 2.0f, at.y - handleInner / 2.0f, handleInner, handleInner);
    };

    for (int corner : handleCorners)
        disc (toScreen (placement->corners[corner]));

    disc (toScreen (placement->center));

    if (freeForm)
        paintEdgeHandles (g, SxRect(), placement);
}

void SxLayerFunStuffPlacementTool::paintEdgeHandles (juce::Graphics& g, const SxRect&, SxPlacement* placement)
{
    if (! edgeHandlesEnabled || placement == nullptr)
        return;

    // Handles 0 to 3 are the corners, already drawn by paintItemFrame; 4 to 7 are the edge
    // handles.
    for (int handle = 4; handle < 8; ++handle)
    {
        const auto at = toScreen (placement->getHandlePoint (handle));
        g.setColour (handleGrey);
        g.fillEllipse (at.x - handleOuter / 2.0f, at.y - handleOuter / 2.0f, handleOuter, handleOuter);
        g.setColour (juce::Colours::white);
        g.fillEllipse (at.x - handleInner / 2.0f, at.y - handleInner / 2.0f, handleInner, handleInner);
    }
}

void SxLayerFunStuffPlacementTool::paintItemButtonsOf (juce::Graphics& g, SxFunItem& item)
{
    const bool large = isItemLargeOnScreen (&item);

    const auto draw = [&] (const char* pictureName, int kind)
    {
        const auto picture = InterfacePictures::get (pictureName);
        const auto at = getItemHandlePosition (&item, kind, itemButtonOffset);
        // drawImage uses the opacity of the current colour, and the frame drawn before may have
        // left a translucent one.
        g.setOpacity (1.0f);
        // The whole picture is scaled into the 23 px square. A button at (200, 134) gets its top
        // left corner at (189, 123).
        g.drawImage (picture, (int) (at.x - (float) buttonHalf), (int) (at.y - (float) buttonHalf), buttonSide,
                     buttonSide, 0, 0, picture.getWidth(), picture.getHeight());
    };

    if (item.showsDeleteButton)
        draw ("item_delete", deleteButtonKind);

    if (item.showsDuplicateButton && large)
        draw ("item_duplicate", duplicateButtonKind);

    // Lock and edit share one position, so the lock button wins when an item asks for both.
    if (item.showsLockButton && large)
        draw (item.isCurrentlyLocked ? "item_lock_closed" : "item_lock_open", lockOrEditButtonKind);
    else if (item.showsEditButton && large)
        draw ("item_edit", lockOrEditButtonKind);

    if (item.showsResetButton)
        draw ("item_reset", resetButtonKind);
}

void SxLayerFunStuffPlacementTool::paintBand (juce::Graphics& g)
{
    // Corner and anchor are sorted, so the band can be dragged in any direction: (50, 20) and (10,
    // 80) give the area from (10, 20) to (50, 80).
    const auto band = toScreen (makePoint (std::min (areaCorner.x, areaAnchor.x), std::min (areaCorner.y, areaAnchor.y)));
    const auto end = toScreen (makePoint (std::max (areaCorner.x, areaAnchor.x), std::max (areaCorner.y, areaAnchor.y)));
    juce::Rectangle<int> r ((int) band.x, (int) band.y, (int) (end.x - band.x + 1.0f), (int) (end.y - band.y + 1.0f));

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 85));
    g.fillRect (r);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 55));
    g.drawRect (r, 1);
    // Each ring is drawn one pixel further out, giving a dark, a white and a dark line that stand
    // out on any picture.
    r = r.expanded (1);
    g.setColour (juce::Colours::white);
    g.drawRect (r, 1);
    r = r.expanded (1);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 55));
    g.drawRect (r, 1);
}

void SxLayerFunStuffPlacementTool::paintOverDocument (juce::Graphics& g, const SxRect& displayArea)
{
    forgetFreedItems();
    const auto all = getAllItems();
    // True over child components too. hoverLayerItem may still be set after the pointer has left
    // the canvas, and this test then keeps its frame from being drawn.
    const bool pointerOver = document != nullptr && document->getViewComponent().isMouseOver (true);

    for (auto* item : all)
    {
        item->updateCorners();

        if (isItemOnSelectedLayer (item))
            continue;

        if (showsAllFrames)
            paintItemFrame (allFramesAlpha, g, displayArea, item, false, false, item->isCurrentlyLocked);
        else if (showsHoverFrame && item == hoverLayerItem && pointerOver)
            paintItemFrame (hoverFrameAlpha, g, displayArea, item, false, false, item->isCurrentlyLocked);
    }

    const auto selected = getSelectedLayerItems();

    if (selected.size() <= 1)
    {
        for (auto* item : selected)
        {
            paintItemFrame (1.0f, g, displayArea, item, true, item->isFreeFormAspect, item->isCurrentlyLocked);
            paintItemButtonsOf (g, *item);
        }
    }
    else
    {
        // In a group the items get faint frames without handles or buttons; only the common box
        // carries handles.
        for (auto* item : selected)
            paintItemFrame (groupFrameAlpha, g, displayArea, item, false, false, item->isCurrentlyLocked);

        paintItemFrame (1.0f, g, displayArea, &itemSelectionBox, true, false, false);
    }

    if (handleMode == layerModeArea)
        paintBand (g);
}

//==============================================================================
bool SxLayerFunStuffPlacementTool::hitTestItems (const SxPoint& point)
{
    // Uses two coordinate systems: point is in document pixels for the areas, while handles and
    // buttons are measured from lastPointer on screen. Both must describe the same pointer
    // position.
    const auto all = getAllItems();

    for (auto* item : all)
    {
        item->updateCorners();

        if (item->containsPoint (point.x, point.y))
            return true;
    }

    const auto selected = getSelectedLayerItems();
    // Measured on screen, so a handle is equally easy to grab at any zoom. Handles need their own
    // test because half of each lies outside the item's area.
    const auto near = [this] (const SxPoint& screenPoint) { return getPointDistance (lastPointer, screenPoint) < handleHitRadius; };

    if (selected.size() == 1)
    {
        auto* item = selected.front();

        for (int handle = 0; handle < 4; ++handle)
            if (near (toScreen (item->corners[handle])))
                return true;

        if (edgeHandlesEnabled)
            for (int handle = 4; handle < 8; ++handle)
                if (near (toScreen (item->getHandlePoint (handle))))
                    return true;

        if ((deleteButtonShown && near (getItemHandlePosition (item, deleteButtonKind, itemButtonOffset)))
            || (editButtonShown && near (getItemHandlePosition (item, lockOrEditButtonKind, itemButtonOffset)))
            || (duplicateButtonShown && near (getItemHandlePosition (item, duplicateButtonKind, itemButtonOffset))))
            return true;

        return item->containsPoint (point.x, point.y);
    }

    if (selected.size() >= 2)
    {
        // The space between grouped items also counts as a hit, because the whole box is tested
        // and not just the items in it.
        itemSelectionBox.updateCorners();

        for (int handle = 0; handle < 4; ++handle)
            if (near (toScreen (itemSelectionBox.corners[handle])))
                return true;

        if (itemSelectionBox.containsPoint (point.x, point.y))
            return true;

        if (selectionBoxAsItem)
            for (int handle = 4; handle < 8; ++handle)
                if (near (toScreen (itemSelectionBox.getHandlePoint (handle))))
                    return true;
    }

    return false;
}

//==============================================================================
bool SxLayerFunStuffPlacementTool::documentKeyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();

    // y grows downwards, so the up key passes -1. Arrow keys report the key as used even with
    // nothing selected, while delete and backspace return false.
    if (code == juce::KeyPress::rightKey)  return nudge (1.0f, 0.0f);
    if (code == juce::KeyPress::leftKey)   return nudge (-1.0f, 0.0f);
    if (code == juce::KeyPress::upKey)     return nudge (0.0f, -1.0f);
    if (code == juce::KeyPress::downKey)   return nudge (0.0f, 1.0f);

    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        // The run's items go with their layers: its change is kept before.
        commitWaitingNudges();

        if (layerController != nullptr)
        {
            // A short-lived button with the expected name asks the layer controller to remove the
            // layers, as a click on a button of that name would. It is gone after the block, so
            // the controller can't keep the pointer.
            juce::TextButton removeButton;
            removeButton.setName ("removeLayerButton");
            layerController->controlChanged (&removeButton);
        }

        forgetFreedItems();
        return false;
    }

    return false;
}

// Moves the items of the current run by one step and renders them, but tells no owner yet. The
// first press of a run notes the items and their start placements; later presses reuse them, so
// the final report covers the whole way.
bool SxLayerFunStuffPlacementTool::nudge (float dx, float dy)
{
    if (! nudgeActive)
    {
        const auto selected = getSelectedLayerItems();

        // Nothing to move: the key is taken, but no run starts.
        if (selected.empty())
            return true;

        nudgeItems = selected;
        nudgeStartPlacements.clear();

        // Only the SxPlacement part of the item is copied, which is what the owner gets as its
        // "before".
        for (auto* item : nudgeItems)
            nudgeStartPlacements.push_back (*item);
    }
    else
    {
        dropFreedNudgeItems();
    }

    // The count is read before it is raised, so presses 1 to 20 move 1 pixel and the 21st is the
    // first to move 5. Thirty presses without a release move 20 + 50 = 70 pixels.
    const float step = nudgeKeyCount >= fastNudgeAfter ? fastNudge : slowNudge;
    ++nudgeKeyCount;

    const auto before = getLayerItemsBounds (nudgeItems);

    for (auto* item : nudgeItems)
    {
        item->center.x += dx * step;
        item->center.y += dy * step;
        item->updateCorners();
    }

    auto area = getLayerItemsBounds (nudgeItems);
    // The old bounds are included so that the place the items left is rendered again as well.
    unionRectInto (area, before);

    const bool wide = nudgeItems.size() >= 2 || (nudgeItems.size() == 1 && nudgeItems.front()->isFreeFormAspect);
    // Dividing by the zoom keeps the margin the same size on screen: at zoom 2 the small margin of
    // 25 becomes 12.5 document pixels.
    growRect (area, (wide ? wideMargin : smallMargin) / zoomFactor());

    if (! nudgeItems.empty())
        rerenderArea (area, true);

    // A new press cancels the delay started by the last release, so quick taps join into one run
    // and one undo state.
    stopTimer (nudgeTimerId);
    nudgeActive = true;
    return true;
}

bool SxLayerFunStuffPlacementTool::documentKeyStateChanged (bool isKeyDown)
{
    // The key is not looked at: any state change reported as a release resets the step to slow and
    // starts the delay, after which timerCallback commits the run.
    if (isKeyDown || ! nudgeActive)
        return false;

    nudgeKeyCount = 0;
    startTimer (nudgeTimerId, nudgeCommitDelayMs);
    return true;
}
