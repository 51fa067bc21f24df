/*
 * Lets the user select, move, turn and resize artwork on the document, and bend or space a text
 * through its own handles. A press picks a drag mode and takes copies of the starting state; each
 * drag step recomputes live copies from those, and painting shows outlines of the copies. The
 * items themselves change only on release, after which the layers are invalidated, one undo state
 * is added and a render starts. Pointer positions are turned into document coordinates for the
 * geometry, while handle sizes and hit distances are measured on screen. While no drag runs,
 * events go to the base class.
 */
#include "card/tools/HolidayArtworkMoveTool.h"

#include "card/layers/HolidayTextLayer.h"
#include "core/layers/Layer.h"
#include "core/layers/LayerManager.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/app/GlobalAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "textart/engine/QuilTextArtHandles.h"
#include "textart/item/HolidayTextItem.h"
#include "toolkit/controls/SxToolTabController.h"
#include "tools/SxFunStuffPlacementToolCallback.h"

#include <algorithm>
#include <cmath>

namespace
{
    SxPoint point (float x, float y)
    {
        SxPoint p;
        p.x = x;
        p.y = y;
        return p;
    }

    float distance (const SxPoint& a, const SxPoint& b)
    {
        return std::hypot (a.x - b.x, a.y - b.y);
    }

    // Used by transformPlacement to refuse a result that broken arithmetic has spoilt.
    bool isFinite (const SxPlacement& p)
    {
        return std::isfinite (p.center.x) && std::isfinite (p.center.y) && std::isfinite (p.scale.x)
               && std::isfinite (p.scale.y) && std::isfinite (p.orientation);
    }

    // Below this a box axis has no length to scale by (document pixels).
    constexpr float smallestAxis = 1e-6f;

    constexpr float viewMargin = 10.0f;
    constexpr float handleSize = 10.0f;
    constexpr juce::uint32 handleOutline = 0xff555555;
    constexpr juce::uint32 rotationHandleColour = 0xff4fc3d4;
    constexpr juce::uint32 diamondGold = 0xffffd24a;
    constexpr juce::uint32 labelBackground = 0xe6222222;
    constexpr int outlineAlphaThreshold = 64;

    void paintSquareHandle (juce::Graphics& g, const SxPoint& at, juce::Colour fill)
    {
        const juce::Rectangle<float> r (at.x - handleSize / 2.0f, at.y - handleSize / 2.0f, handleSize, handleSize);
        g.setColour (fill);
        g.fillRect (r);
        g.setColour (juce::Colour (handleOutline));
        g.drawRect (r, 1.0f);
    }
}

HolidayArtworkMoveTool::HolidayArtworkMoveTool (const juce::Image& normal, const juce::Image& overAndDown)
    : SxLayerFunStuffPlacementTool (toolName, normal, overAndDown, overAndDown)
{
    setTooltip ("Select and move artwork. Drag the rotation handle to turn it. Shift resizes freely, and Option "
                "resizes from the center. On text, drag the gold diamonds to bend it, space its letters or "
                "thicken its layers; double-click it to edit the words.");
}

HolidayArtworkMoveTool::~HolidayArtworkMoveTool() = default;

//==============================================================================
SxPoint HolidayArtworkMoveTool::onScreen (const SxPoint& documentPoint) const
{
    return document != nullptr ? document->imageToComponent (documentPoint) : documentPoint;
}

SxPoint HolidayArtworkMoveTool::toDocument (const juce::MouseEvent& e) const
{
    const auto p = point (e.position.x, e.position.y);
    return document != nullptr ? document->componentToImage (p) : p;
}

// The corners run top left, top right, bottom right, bottom left, so edge i joins corners i and (i
// + 1) % 4. Painting and findBoxHandle both count on this order.
std::array<SxPoint, 4> HolidayArtworkMoveTool::getScreenQuad (const SxPlacement& placement) const
{
    static constexpr float units[4][2] = { { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f } };
    std::array<SxPoint, 4> quad;

    for (int i = 0; i < 4; ++i)
    {
        float u = units[i][0], v = units[i][1];
        // Converts u and v in place, from the unit square to document coordinates.
        placement.mapFromUnit (u, v);
        quad[(size_t) i] = onScreen (point (u, v));
    }

    return quad;
}

SxPoint HolidayArtworkMoveTool::getHandleUnitPoint (BoxHandle handle)
{
    switch (handle)
    {
        case BoxHandle::topLeft:     return point (0.0f, 0.0f);
        case BoxHandle::topRight:    return point (1.0f, 0.0f);
        case BoxHandle::bottomRight: return point (1.0f, 1.0f);
        case BoxHandle::bottomLeft:  return point (0.0f, 1.0f);
        case BoxHandle::top:         return point (0.5f, 0.0f);
        case BoxHandle::right:       return point (1.0f, 0.5f);
        case BoxHandle::bottom:      return point (0.5f, 1.0f);
        case BoxHandle::left:        return point (0.0f, 0.5f);
        case BoxHandle::none:
        case BoxHandle::rotation:    break;
    }

    // The rotation handle has no place on the box itself; it and "none" give the centre.
    return point (0.5f, 0.5f);
}

SxPoint HolidayArtworkMoveTool::getBoxHandlePosition (const SxPlacement& box, BoxHandle handle) const
{
    // While turning, the side chosen at the press is kept. Choosing again at each step would make
    // the handle jump to another side as the box turns.
    if (handle == BoxHandle::rotation)
        return getRotationHandlePosition (box, dragMode == DragMode::rotate ? rotationSide : chooseRotationSide (box));

    auto unit = getHandleUnitPoint (handle);
    box.mapFromUnit (unit.x, unit.y);
    return onScreen (unit);
}

SxPoint HolidayArtworkMoveTool::placeRotationHandle (const SxPoint& edgeMiddle, const SxPoint& centre)
{
    const float dx = edgeMiddle.x - centre.x, dy = edgeMiddle.y - centre.y;
    // Extends the line from the centre through the edge by rotationHandleDistance. With the edge
    // 50 pixels below the centre, the handle lies 50 plus that distance below it. The floor of 1
    // avoids dividing by zero: a box without size has its handle on the edge point.
    const float k = rotationHandleDistance / std::max (std::hypot (dx, dy), 1.0f);
    return point (edgeMiddle.x + dx * k, edgeMiddle.y + dy * k);
}

SxPoint HolidayArtworkMoveTool::getRotationHandlePosition (const SxPlacement& box, BoxHandle side) const
{
    auto middle = getHandleUnitPoint (side);
    box.mapFromUnit (middle.x, middle.y);
    auto centre = point (0.5f, 0.5f);
    box.mapFromUnit (centre.x, centre.y);
    // Both points go to the screen before the line is extended, so the handle keeps its distance
    // at any zoom.
    return placeRotationHandle (onScreen (middle), onScreen (centre));
}

// Takes the first side, in the order bottom, top, right, left, whose handle lies at least
// viewMargin inside the view. If none fits, or there is no document, it is the bottom.
HolidayArtworkMoveTool::BoxHandle HolidayArtworkMoveTool::chooseRotationSide (const SxPlacement& box) const
{
    const float width = document != nullptr ? (float) canvasOf (document)->getWidth() : 0.0f;
    const float height = document != nullptr ? (float) canvasOf (document)->getHeight() : 0.0f;

    for (auto side : { BoxHandle::bottom, BoxHandle::top, BoxHandle::right, BoxHandle::left })
    {
        const auto p = getRotationHandlePosition (box, side);

        if (p.x >= viewMargin && p.x <= width - viewMargin && p.y >= viewMargin && p.y <= height - viewMargin)
            return side;
    }

    return BoxHandle::bottom;
}

SxPlacement HolidayArtworkMoveTool::makeSelectionBox (const std::vector<SxFunItem*>& items)
{
    SxPlacement box;

    if (items.size() == 1)
    {
        // Copies just the placement part of the item, so the box of a single item turns with it.
        box = *items.front();
    }
    else
    {
        const auto bounds = getLayerItemsBounds (items);
        box.center = point ((bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f);
        // The bounds count as inclusive: left 10 and right 19 give a width of 10 around 14.5. A
        // group's box is upright whatever the angles of its items.
        box.scale = point (bounds.right - bounds.left + 1.0f, bounds.bottom - bounds.top + 1.0f);
        box.orientation = 0.0;
    }

    box.updateCorners();
    return box;
}

// Locked items stay selected but take no part in boxes, handles or drags.
std::vector<SxFunItem*> HolidayArtworkMoveTool::getUnlockedSelection()
{
    auto selection = getSelectedLayerItems();
    selection.erase (std::remove_if (selection.begin(), selection.end(),
                                     [] (SxFunItem* item) { return item->isCurrentlyLocked; }),
                     selection.end());
    return selection;
}

SxPoint HolidayArtworkMoveTool::getTextHandlePosition (HolidayTextItem& item, const QuilTextArt::HandlePoint& handle) const
{
    const auto at = item.textToCanvas ({ handle.x, handle.y });
    auto p = onScreen (point (at.x, at.y));

    if (handle.kind == QuilTextArt::HandlePoint::layers)
    {
        // Finds the text's own upward direction on screen by mapping a point one unit higher, then
        // lifts the handle that way by a fixed screen distance. It therefore stays above turned
        // text too; if the two points coincide, it is not lifted.
        const auto above = item.textToCanvas ({ handle.x, handle.y - 1.0f });
        const auto q = onScreen (point (above.x, above.y));
        const float dx = q.x - p.x, dy = q.y - p.y, length = std::hypot (dx, dy);

        if (length > 0.0f && std::isfinite (length))
        {
            p.x += dx / length * layersHandleLift;
            p.y += dy / length * layersHandleLift;
        }
    }

    return p;
}

HolidayArtworkMoveTool::BoxHandle HolidayArtworkMoveTool::findBoxHandle (const SxPlacement& box, bool single,
                                                                          const SxPoint& p) const
{
    const auto quad = getScreenQuad (box);
    auto best = BoxHandle::none;
    // Starting at the radius means a handle must be nearer than that to count. With the strict
    // comparison below, a tie goes to the handle with the lower number, a corner before an edge.
    float bestDistance = boxHandleRadius;

    for (int i = 0; i <= (int) BoxHandle::rotation; ++i)
    {
        const auto handle = (BoxHandle) i;

        // Values 4 to 7 must be top, right, bottom and left in the enum; 7 uses corners 3 and 0.
        // Edge handles exist just for single items with long enough edges, by the same test as in
        // paintSelectionBox.
        if (i >= 4 && i <= 7)
        {
            if (! single || distance (quad[(size_t) (i - 4)], quad[(size_t) ((i - 3) % 4)]) < smallestEdgeForHandle)
                continue;
        }

        const float d = distance (getBoxHandlePosition (box, handle), p);

        if (d < bestDistance)
        {
            bestDistance = d;
            best = handle;
        }
    }

    return best;
}

// Traces the visible shape of a picture for the drag preview. It returns a null image when there
// are no pixels, and painting then skips that item's outline.
juce::Image HolidayArtworkMoveTool::makeItemOutlineImage (SxFunItem& item)
{
    const auto* picture = item.image;

    if (picture == nullptr || picture->pixels == nullptr || picture->width <= 0 || picture->height <= 0)
        return {};

    const int w = picture->width, h = picture->height;
    // Brings the longer side to outlineLongSide, whether the picture is larger or smaller, which
    // bounds the work at the press. The floor of 1 below keeps a very thin picture from losing a
    // side.
    const double k = (double) outlineLongSide / (double) std::max (w, h);
    const int iw = std::max (1, (int) std::lround (w * k));
    const int ih = std::max (1, (int) std::lround (h * k));

    // The mask has a border of zeros one cell wide, so the neighbour tests below need no range
    // checks: at (-1, -1) is element 0.
    std::vector<std::uint8_t> mask ((size_t) ((iw + 2) * (ih + 2)), 0);
    auto at = [&] (int x, int y) -> std::uint8_t& { return mask[(size_t) ((y + 1) * (iw + 2) + x + 1)]; };

    for (int y = 0; y < ih; ++y)
    {
        // The product is formed in 64 bits, as row times height could overflow an int for a large
        // picture.
        const int row = (int) ((std::int64_t) y * h / ih);

        for (int x = 0; x < iw; ++x)
        {
            const int column = (int) ((std::int64_t) x * w / iw);
            // The first of a pixel's four bytes is read as its alpha.
            const auto alpha = picture->pixels[((size_t) row * (size_t) w + (size_t) column) * 4];
            at (x, y) = alpha > outlineAlphaThreshold ? 1 : 0;
        }
    }

    juce::Image outline (juce::Image::ARGB, iw + 2, ih + 2, true);

    // A set cell with at least one empty direct neighbour belongs to the outline. Thanks to the
    // border, a picture that is opaque throughout gets a frame along its edges.
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x)
            if (at (x, y) != 0 && (at (x - 1, y) == 0 || at (x + 1, y) == 0 || at (x, y - 1) == 0 || at (x, y + 1) == 0))
                outline.setPixelAt (x + 1, y + 1, juce::Colour (outlineColour));

    return outline;
}

//==============================================================================
HolidayArtworkMoveTool::BoxChange HolidayArtworkMoveTool::computeBoxChange (DragMode mode, BoxHandle handle,
                                                                            const SxPoint& d, bool shift, bool alt,
                                                                            bool singleItem) const
{
    // The change is worked out from the press position each time, not from the last step, so
    // rounding does not build up and dragging back to the start gives the start again.
    BoxChange change;
    change.mode = mode;

    if (mode == DragMode::move)
    {
        change.offset = point (d.x - pressPoint.x, d.y - pressPoint.y);

        if (shift)
        {
            // The smaller component goes; a tie keeps the horizontal one.
            if (std::abs (change.offset.x) >= std::abs (change.offset.y))
                change.offset.y = 0.0f;
            else
                change.offset.x = 0.0f;
        }
    }
    else if (mode == DragMode::rotate)
    {
        const auto& c = pressBox.center;
        // The angle the pointer has swept around the box centre. With y downwards, going from
        // right of the centre to straight below it is plus a quarter turn.
        double delta = std::atan2 ((double) (d.y - c.y), (double) (d.x - c.x))
                       - std::atan2 ((double) (pressPoint.y - c.y), (double) (pressPoint.x - c.x));

        if (! std::isfinite (delta))
            delta = 0.0;

        // Snaps the amount of turning, not the final angle: an item that starts off the grid keeps
        // its odd part.
        if (shift)
            delta = std::round (delta / rotationStep) * rotationStep;

        change.angle = delta;
    }
    else if (mode == DragMode::resize)
    {
        const auto h = getHandleUnitPoint (handle);
        // The anchor is the point that stays put: the opposite corner or edge, so bottomRight (1,
        // 1) gives (0, 0) and left (0, 0.5) gives (1, 0.5), or the centre with Option held.
        change.anchor = alt ? point (0.5f, 0.5f) : point (1.0f - h.x, 1.0f - h.y);

        float p0x = pressPoint.x, p0y = pressPoint.y, p1x = d.x, p1y = d.y;
        pressBox.mapToUnit (p0x, p0y);
        pressBox.mapToUnit (p1x, p1y);

        const float ox = h.x - change.anchor.x, oy = h.y - change.anchor.y;
        // The vector from the anchor to where the handle should now be, in box units. Using the
        // pointer's movement keeps the box from jumping when the press was slightly off the
        // handle. On the right handle, a move of 0.5 gives nx = 1.5; from the centre, ox is 0.5
        // and the same move doubles the width.
        const float nx = p1x - p0x + ox, ny = p1y - p0y + oy;
        const float F = std::abs (pressBox.scale.x), E = std::abs (pressBox.scale.y);

        // An axis without length (or a box whose mapping has nothing to divide by) keeps its size.
        const bool usableX = F >= smallestAxis && std::isfinite (nx);
        const bool usableY = E >= smallestAxis && std::isfinite (ny);
        // Depends on top, right, bottom and left standing together in the enum.
        const bool isEdge = (int) handle >= (int) BoxHandle::top && (int) handle <= (int) BoxHandle::left;

        if (isEdge || (singleItem && shift))
        {
            // An axis may not shrink below 5 document pixels: at 100 wide the lower limit is 0.05.
            // At 4 wide, 5 / 4 is capped to 1, so it can grow but not shrink further. An edge
            // handle has ox or oy of 0, which leaves the other axis unchanged.
            change.sx = (ox != 0.0f && usableX) ? juce::jlimit (std::min (5.0f / F, 1.0f), 12.0f, nx / ox) : 1.0f;
            change.sy = (oy != 0.0f && usableY) ? juce::jlimit (std::min (5.0f / E, 1.0f), 12.0f, ny / oy) : 1.0f;
        }
        else
        {
            const double fx = usableX ? (double) F : 0.0, ey = usableY ? (double) E : 0.0;
            // Projects the pointer onto the line from anchor to handle, measured in document
            // lengths, to get one factor for both axes. With F = 100, E = 50, ox = oy = 1, nx =
            // 1.5 and ny = 1 it is 17500 / 12500 = 1.4. An unusable axis drops out of both sums.
            const double denominator = fx * fx * ox * ox + ey * ey * oy * oy;
            const double numerator = fx * fx * ox * (usableX ? nx : 0.0f) + ey * ey * oy * (usableY ? ny : 0.0f);
            const double s = denominator > 0.0 ? juce::jlimit (0.03, 12.0, numerator / denominator) : 1.0;
            change.sx = change.sy = std::isfinite (s) ? (float) s : 1.0f;
        }
    }

    return change;
}

// Applies one change to one starting placement. dragBox uses it for the selection box and for each
// item, which keeps them in step.
SxPlacement HolidayArtworkMoveTool::transformPlacement (const BoxChange& change, const SxPlacement& start) const
{
    SxPlacement result (start);

    if (change.mode == DragMode::move)
    {
        result.center.x += change.offset.x;
        result.center.y += change.offset.y;
    }
    else if (change.mode == DragMode::rotate)
    {
        // The centre turns around the box's centre as well, so a group turns as a whole and not
        // each item on its own spot.
        const double cx = start.center.x - pressBox.center.x, cy = start.center.y - pressBox.center.y;
        const double cosA = std::cos (change.angle), sinA = std::sin (change.angle);
        result.center.x = pressBox.center.x + (float) (cx * cosA - cy * sinA);
        result.center.y = pressBox.center.y + (float) (cx * sinA + cy * cosA);
        // Orientation counts the opposite way to the swept angle, hence the minus.
        result.orientation = start.orientation - change.angle;
    }
    else if (change.mode == DragMode::resize)
    {
        // The centre is scaled away from the anchor in box units: with the anchor at 0, a centre
        // at 0.25 and a factor of 2 ends at 0.5. The item's own size takes the factors along its
        // own axes. Groups get equal factors, so turned items in them are not distorted.
        float u = start.center.x, v = start.center.y;
        pressBox.mapToUnit (u, v);
        u = change.anchor.x + (u - change.anchor.x) * change.sx;
        v = change.anchor.y + (v - change.anchor.y) * change.sy;
        pressBox.mapFromUnit (u, v);

        // A box with a flat axis may give no finite position; the item then keeps its centre but
        // can still change size.
        if (std::isfinite (u) && std::isfinite (v))
            result.center = point (u, v);

        result.scale.x = start.scale.x * change.sx;
        result.scale.y = start.scale.y * change.sy;
    }

    if (! isFinite (result))
        result = start;

    result.updateCorners();
    return result;
}

//==============================================================================
std::vector<SxFunItem*> HolidayArtworkMoveTool::getAllItems()
{
    // Items come in layer order with later layers further on, so documentMouseDown walks the list
    // backwards to reach the topmost first. The pointers are not owned, and an item of a hidden
    // layer is left out.
    std::vector<SxFunItem*> all;

    if (layerController == nullptr || layerManager == nullptr)
        return all;

    const auto layers = layerManager->getLayers();

    // Above the photo and the card; hidden layers lend nothing.
    for (int i = 2; i < layers.size(); ++i)
    {
        auto* layer = layers[i];

        if (layer == nullptr || ! layer->isVisible() || layer->isBackgroundLayer())
            continue;

        if (auto* owner = dynamic_cast<SxFunStuffPlacementToolCallback*> (layer))
            for (auto* item : owner->getItems (this))
                all.push_back (item);
    }

    return all;
}

void HolidayArtworkMoveTool::rerenderArea (const SxRect&, bool)
{
    // The area is ignored, and nothing is rendered here; the overlay is just repainted.
    repaintDocument();
}

void HolidayArtworkMoveTool::showToolPanel (bool show)
{
    if (layerManager != nullptr)
    {
        const auto selected = layerManager->getSelectedLayers();

        // With a background layer as the sole selection there is nothing to place, so the panel
        // turns transparent, the tool buttons are rebuilt and the base class is not asked to show
        // anything.
        if (selected.size() == 1 && selected.getFirst() != nullptr && selected.getFirst()->isBackgroundLayer())
        {
            if (toolUIComponent != nullptr)
                toolUIComponent->setAlpha (0.0f);

            if (auto* app = getGlobalAppComponent())
                if (auto* tabs = dynamic_cast<SxToolTabController*> (app->toolTabController))
                    tabs->buildToolButtons (true, true);

            return;
        }
    }

    SxLayerFunStuffPlacementTool::showToolPanel (show);
}

void HolidayArtworkMoveTool::commitDraggedPlacements (bool finished)
{
    // Steps in between change nothing in the layers, so a run of nudges ends in one commit and one
    // undo state.
    if (! finished)
        return;

    commitPlacementChanges (nudgeItems, nudgeStartPlacements);
    // Called on the base class directly, which bypasses the drag cancelling in this class's own
    // override.
    SxLayerFunStuffPlacementTool::selectedLayerChanged (nullptr);
}

void HolidayArtworkMoveTool::selectedLayerChanged (Layer* layer)
{
    // The snapshots point at items of the old selection, so the drag ends before the base class
    // reacts to the new one.
    cancelDrag();
    SxLayerFunStuffPlacementTool::selectedLayerChanged (layer);
}

void HolidayArtworkMoveTool::setActive (bool shouldBeActive)
{
    if (! shouldBeActive)
        cancelDrag();

    SxLayerFunStuffPlacementTool::setActive (shouldBeActive);
}

void HolidayArtworkMoveTool::cancelDrag()
{
    // Without a drag there is nothing to clear, and returning early saves a repaint at each call.
    // Cancelling needs no restoring, because the items are still as they were at the press.
    if (dragMode == DragMode::idle && textItem == nullptr && dragSnapshots.empty())
        return;

    dragMode = DragMode::idle;
    boxHandle = BoxHandle::none;
    textItem = nullptr;
    dragSnapshots.clear();
    repaintDocument();
}

void HolidayArtworkMoveTool::commitPlacementChanges (const std::vector<SxFunItem*>& items,
                                                     const std::vector<SxPlacement>& starts)
{
    Layer* first = nullptr;

    for (size_t i = 0; i < items.size() && i < starts.size(); ++i)
    {
        // The owner is looked up before the item is read; an item that no longer belongs to a
        // layer is skipped.
        auto* layer = findItemOwner (items[i]);

        if (layer == nullptr)
            continue;

        const auto& item = *items[i];
        const auto& start = starts[i];

        // An exact comparison is enough here: an item put back where it started has the same
        // values, and it should cause neither a render nor an undo state.
        if (item.center.x == start.center.x && item.center.y == start.center.y && item.scale.x == start.scale.x
            && item.scale.y == start.scale.y && item.orientation == start.orientation)
            continue;

        layer->invalidate (true);

        if (first == nullptr)
            first = layer;
    }

    if (first != nullptr)
    {
        layerManager->invalidateFromLayer (first, false);

        // One undo state covers all the items of a group, so a single undo takes back the whole
        // move.
        if (auto* app = getGlobalAppComponent())
        {
            app->addUndoState();
            app->renderNow();
        }
    }

    repaintDocument();
}

//==============================================================================
void HolidayArtworkMoveTool::beginBoxDrag (DragMode mode, const std::vector<SxFunItem*>& items, const SxPoint& d)
{
    // Returning here leaves the mode idle, so the following drag events go to the base class.
    if (items.empty())
        return;

    dragMode = mode;
    pressPoint = d;
    // pressBox stays fixed as the frame for the calculations while liveBox follows the pointer.
    pressBox = liveBox = makeSelectionBox (items);
    dragSnapshots.clear();

    for (auto* item : items)
    {
        DragSnapshot snapshot;
        snapshot.item = item;
        snapshot.start = *item;
        snapshot.start.updateCorners();
        snapshot.live = snapshot.start;
        // Traced once at the press; the drag steps then just place this picture anew.
        snapshot.outline = makeItemOutlineImage (*item);
        dragSnapshots.push_back (snapshot);
    }

    repaintDocument();
}

void HolidayArtworkMoveTool::dragBox (const juce::MouseEvent& e)
{
    const auto change = computeBoxChange (dragMode, boxHandle, toDocument (e), e.mods.isShiftDown(),
                                          e.mods.isAltDown(), dragSnapshots.size() == 1);
    liveBox = transformPlacement (change, pressBox);

    for (auto& snapshot : dragSnapshots)
        snapshot.live = transformPlacement (change, snapshot.start);
}

// handleIndex must be a valid index into the item's layout handles.
void HolidayArtworkMoveTool::beginTextHandleDrag (HolidayTextItem& item, int handleIndex, const SxPoint& p)
{
    const auto& handle = item.layout.handles[(size_t) handleIndex];
    dragMode = DragMode::textHandle;
    textItem = &item;
    handleKind = handle.kind;
    startSpec = liveSpec = item.spec;
    startLayout = liveLayout = item.layout;
    handleStart = { handle.x, handle.y };

    const auto d = document != nullptr ? document->componentToImage (p) : p;
    // How far off the handle the press was, in text coordinates. With the handle at x 100 and the
    // press at 103 it is 3, so a pointer at 123 puts the handle at 120.
    grabOffset = item.canvasToText ({ d.x, d.y }) - handleStart;
    repaintDocument();
}

// Compares addresses only, so it can be asked about an item that has gone with its layer. It is
// also false while the item's layer is hidden.
bool HolidayArtworkMoveTool::isTextItemListed()
{
    if (textItem == nullptr)
        return false;

    const auto all = getAllItems();
    return std::find (all.begin(), all.end(), static_cast<SxFunItem*> (textItem)) != all.end();
}

void HolidayArtworkMoveTool::dragTextHandle (const juce::MouseEvent& e)
{
    if (textItem == nullptr)
        return;

    // Must come before the first use of textItem, which is a plain pointer that nobody clears when
    // the text is removed.
    if (! isTextItemListed())
    {
        cancelDrag();
        return;
    }

    const auto d = toDocument (e);
    const auto pointer = textItem->canvasToText ({ d.x, d.y });
    // Each step starts again from the spec at the press, so the steps do not add up.
    liveSpec = startSpec;
    QuilTextArt::applyHandleDrag (liveSpec, handleKind, pointer - grabOffset, handleStart, startSpec, startLayout);
    liveLayout = QuilTextArt::buildLayout (liveSpec);
}

void HolidayArtworkMoveTool::endTextHandleDrag()
{
    // Taken before textItem is cleared below; null when the text has gone, and the edit is then
    // dropped.
    auto* item = isTextItemListed() ? textItem : nullptr;
    const bool changed = item != nullptr && ! (liveSpec == startSpec);

    dragMode = DragMode::idle;
    textItem = nullptr;
    dragSnapshots.clear();
    repaintDocument();

    if (! changed)
        return;

    if (auto* layer = dynamic_cast<HolidayTextLayer*> (findItemOwner (item)))
    {
        item->spec = liveSpec;
        layer->refreshTextItem();
        layer->updateControls();
    }
}

//==============================================================================
void HolidayArtworkMoveTool::documentMouseDown (const juce::MouseEvent& e)
{
    // While a nudge runs, or for another button, the base class handles the press, and no drag of
    // this class begins.
    if (nudgeActive || ! e.mods.isLeftButtonDown() || document == nullptr)
    {
        SxLayerFunStuffPlacementTool::documentMouseDown (e);
        return;
    }

    // Clears what is left of a drag whose release never arrived.
    cancelDrag();

    const auto p = point (e.position.x, e.position.y);
    const auto d = toDocument (e);
    const auto selection = getUnlockedSelection();
    // With one of these keys a click changes the selection and starts no drag. Handles are tested
    // before this matters, so Shift still works for resizing.
    const bool extend = e.mods.isShiftDown() || e.mods.isCtrlDown() || e.mods.isCommandDown();

    // A gold diamond of the one selected text.
    if (selection.size() == 1)
    {
        if (auto* text = dynamic_cast<HolidayTextItem*> (selection.front()))
        {
            int nearest = -1;
            // As with the box handles, the nearest one strictly inside the radius wins. Diamonds
            // are tested first, so they can be grabbed where they overlap a box handle.
            float nearestDistance = textHandleRadius;

            for (size_t i = 0; i < text->layout.handles.size(); ++i)
            {
                const float dist = distance (getTextHandlePosition (*text, text->layout.handles[i]), p);

                if (dist < nearestDistance)
                {
                    nearestDistance = dist;
                    nearest = (int) i;
                }
            }

            if (nearest >= 0)
            {
                beginTextHandleDrag (*text, nearest, p);
                return;
            }
        }
    }

    // A handle of the selection box.
    if (! selection.empty())
    {
        pressBox = makeSelectionBox (selection);
        const auto handle = findBoxHandle (pressBox, selection.size() == 1, p);

        if (handle != BoxHandle::none)
        {
            // Set before beginBoxDrag switches the mode to rotate, because from then on the
            // painting reads rotationSide in place of choosing a side.
            rotationSide = chooseRotationSide (pressBox);
            beginBoxDrag (handle == BoxHandle::rotation ? DragMode::rotate : DragMode::resize, selection, d);
            boxHandle = handle;
            return;
        }
    }

    // The topmost unlocked item under the pointer.
    const auto all = getAllItems();

    for (auto it = all.rbegin(); it != all.rend(); ++it)
    {
        auto* item = *it;

        // A locked item lets the click through to what lies below it.
        if (item->isCurrentlyLocked)
            continue;

        item->updateCorners();

        if (! item->containsPoint (d.x, d.y))
            continue;

        if (extend)
        {
            selectItemLayer (item, true);
            return;
        }

        // An item whose layer is already selected leaves the selection alone, so pressing one
        // member of a group drags the whole group.
        if (! isItemOnSelectedLayer (item))
            selectItemLayer (item, false);

        if (e.getNumberOfClicks() >= 2)
        {
            if (auto* textLayer = dynamic_cast<HolidayTextLayer*> (findItemOwner (item)))
            {
                textLayer->focusTextEditor();
                return;
            }
        }

        // The selection is read again, as the click may just have changed it.
        beginBoxDrag (DragMode::move, getUnlockedSelection(), d);
        return;
    }

    // Inside a group's box the whole selection moves.
    if (! extend && selection.size() >= 2)
    {
        // This catches the gaps between a group's items; a press on an item was dealt with above.
        pressBox = makeSelectionBox (selection);

        if (pressBox.containsPoint (d.x, d.y))
        {
            beginBoxDrag (DragMode::move, selection, d);
            return;
        }
    }

    SxLayerFunStuffPlacementTool::documentMouseDown (e);
}

void HolidayArtworkMoveTool::documentMouseDrag (const juce::MouseEvent& e)
{
    switch (dragMode)
    {
        case DragMode::idle:
            SxLayerFunStuffPlacementTool::documentMouseDrag (e);
            return;

        case DragMode::textHandle:
            dragTextHandle (e);
            break;

        case DragMode::move:
        case DragMode::resize:
        case DragMode::rotate:
            dragBox (e);
            break;
    }

    repaintDocument();
}

void HolidayArtworkMoveTool::documentMouseUp (const juce::MouseEvent& e)
{
    if (dragMode == DragMode::idle)
    {
        SxLayerFunStuffPlacementTool::documentMouseUp (e);
        return;
    }

    if (dragMode == DragMode::textHandle)
    {
        dragTextHandle (e);
        endTextHandleDrag();
        return;
    }

    // The release may lie beyond the last drag event, so its position is applied first.
    dragBox (e);

    // A plain click ends without waiting for the render or touching the items.
    if (e.getDistanceFromDragStart() == 0 && toDocument (e).x == pressPoint.x && toDocument (e).y == pressPoint.y)
    {
        cancelDrag();
        return;
    }

    // Render threads read the placements: they are written only once no render runs.
    if (auto* app = getGlobalAppComponent())
        app->waitForPreviewRender();

    // Listed afresh after the wait, so that snapshots of items that no longer exist are not
    // written through.
    const auto all = getAllItems();
    std::vector<SxFunItem*> items;
    std::vector<SxPlacement> starts;

    for (const auto& snapshot : dragSnapshots)
    {
        if (std::find (all.begin(), all.end(), snapshot.item) == all.end() || findItemOwner (snapshot.item) == nullptr)
            continue;

        auto& item = *snapshot.item;
        // Only position, size and angle are copied back; the rest of the item keeps its present
        // state.
        item.center = snapshot.live.center;
        item.scale = snapshot.live.scale;
        item.orientation = snapshot.live.orientation;
        item.updateCorners();
        items.push_back (&item);
        starts.push_back (snapshot.start);
    }

    // The drag is over before the commit starts. The commit works on the local lists, so a
    // cancelDrag set off by it finds nothing to undo.
    dragMode = DragMode::idle;
    boxHandle = BoxHandle::none;
    textItem = nullptr;
    dragSnapshots.clear();
    repaintDocument();
    commitPlacementChanges (items, starts);
    SxLayerFunStuffPlacementTool::selectedLayerChanged (nullptr);
}

bool HolidayArtworkMoveTool::documentKeyPressed (const juce::KeyPress& key)
{
    if (dragMode == DragMode::idle)
        return SxLayerFunStuffPlacementTool::documentKeyPressed (key);

    if (key.isKeyCode (juce::KeyPress::escapeKey))
        cancelDrag();

    // Keys are swallowed during a drag, so that no shortcut changes the selection or deletes an
    // item that is being dragged.
    return true;
}

//==============================================================================
void HolidayArtworkMoveTool::paintOverDocument (juce::Graphics& g, const SxRect& displayArea)
{
    if (dragMode == DragMode::idle)
    {
        SxLayerFunStuffPlacementTool::paintOverDocument (g, displayArea);
        const auto selection = getUnlockedSelection();

        if (! selection.empty())
            paintSelectionBox (g, makeSelectionBox (selection), selection.size() == 1);

        // -1 matches no handle kind, so none is highlighted.
        if (selection.size() == 1)
            if (auto* text = dynamic_cast<HolidayTextItem*> (selection.front()))
                paintTextHandles (g, *text, text->layout, -1);

        return;
    }

    if (dragMode == DragMode::textHandle)
    {
        // The text may have gone with its layer since the last step.
        if (! isTextItemListed())
        {
            // Cleared by hand, since cancelDrag would ask for a repaint in the middle of painting.
            textItem = nullptr;
            dragMode = DragMode::idle;
            return;
        }

        paintHandleDragPreview (g);
        return;
    }

    for (const auto& snapshot : dragSnapshots)
    {
        if (! snapshot.outline.isValid())
            continue;

        const auto quad = getScreenQuad (snapshot.live);
        const float w = (float) snapshot.outline.getWidth(), h = (float) snapshot.outline.getHeight();
        // Three corners fix the mapping: top left, top right and bottom left. The fourth follows,
        // because the box stays a parallelogram.
        const auto transform = juce::AffineTransform::fromTargetPoints (0.0f, 0.0f, quad[0].x, quad[0].y,
                                                                        w, 0.0f, quad[1].x, quad[1].y,
                                                                        0.0f, h, quad[3].x, quad[3].y);
        g.drawImageTransformed (snapshot.outline, transform);
    }

    paintItemFrame (1.0f, g, displayArea, &liveBox, true, dragSnapshots.size() == 1, false);
    paintSelectionBox (g, liveBox, dragSnapshots.size() == 1);
}

void HolidayArtworkMoveTool::paintSelectionBox (juce::Graphics& g, const SxPlacement& box, bool withEdgeHandles)
{
    const auto side = dragMode == DragMode::rotate ? rotationSide : chooseRotationSide (box);
    const auto rotationHandle = getRotationHandlePosition (box, side);
    auto centre = point (0.5f, 0.5f);
    box.mapFromUnit (centre.x, centre.y);
    centre = onScreen (centre);

    g.setColour (juce::Colours::white.withAlpha (0.65f));
    g.drawLine (centre.x, centre.y, rotationHandle.x, rotationHandle.y, 1.0f);

    if (withEdgeHandles)
    {
        const auto quad = getScreenQuad (box);

        // An edge that is too short gets no square, just as findBoxHandle gives it no handle, so
        // what can be seen is what can be grabbed.
        for (int i = 0; i < 4; ++i)
        {
            const auto& a = quad[(size_t) i];
            const auto& b = quad[(size_t) ((i + 1) % 4)];

            if (distance (a, b) >= smallestEdgeForHandle)
                paintSquareHandle (g, point ((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f), juce::Colours::white);
        }
    }

    paintSquareHandle (g, rotationHandle, juce::Colour (rotationHandleColour));
}

void HolidayArtworkMoveTool::paintTextHandles (juce::Graphics& g, HolidayTextItem& item,
                                               const QuilTextArt::Layout& layout, int highlighted)
{
    for (const auto& handle : layout.handles)
    {
        const auto p = getTextHandlePosition (item, handle);
        juce::Path diamond;
        diamond.startNewSubPath (p.x, p.y - diamondReach);
        diamond.lineTo (p.x + diamondReach, p.y);
        diamond.lineTo (p.x, p.y + diamondReach);
        diamond.lineTo (p.x - diamondReach, p.y);
        diamond.closeSubPath();

        g.setColour (handle.kind == highlighted ? juce::Colours::white : juce::Colour (diamondGold));
        g.fillPath (diamond);
        g.setColour (juce::Colour (handleOutline));
        g.strokePath (diamond, juce::PathStrokeType (1.0f));
    }
}

void HolidayArtworkMoveTool::paintHandleDragPreview (juce::Graphics& g)
{
    auto& item = *textItem;
    auto screenOf = [this, &item] (float x, float y)
    {
        const auto c = item.textToCanvas ({ x, y });
        return onScreen (point (c.x, c.y));
    };

    // The origin and one unit along each axis are enough to describe how text coordinates reach
    // the screen.
    const auto o = screenOf (0.0f, 0.0f), ux = screenOf (1.0f, 0.0f), uy = screenOf (0.0f, 1.0f);
    const auto transform = juce::AffineTransform::fromTargetPoints (0.0f, 0.0f, o.x, o.y, 1.0f, 0.0f, ux.x, ux.y,
                                                                    0.0f, 1.0f, uy.x, uy.y);
    // The pen width is in text units and is scaled with the path: where one unit covers 3 pixels,
    // 0.5 units show as 1.5 pixels. The floor prevents a division by zero for text scaled to
    // nothing.
    const float stroke = 1.5f / std::max (distance (o, ux), 0.01f);
    const juce::Colour cyan (outlineColour);

    {
        // The saved state ends with this block, so the diamonds and the label below are drawn in
        // screen coordinates again.
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (transform);

        g.setColour (cyan.withAlpha (0.8f));
        for (const auto& piece : liveLayout.backdropPieces)
            g.strokePath (piece.path, juce::PathStrokeType (stroke));

        g.setColour (cyan.withAlpha (0.3f));
        g.fillPath (liveLayout.textPath);
        g.fillPath (liveLayout.ornamentPath);

        for (const auto& piece : liveLayout.ribbonPieces)
            g.strokePath (piece.path, juce::PathStrokeType (stroke));

        g.fillPath (liveLayout.ribbonTextPath);

        g.setColour (cyan);
        g.strokePath (liveLayout.textPath, juce::PathStrokeType (stroke));
    }

    paintTextHandles (g, item, liveLayout, handleKind);

    const auto label = QuilTextArt::getHandleLabel (liveSpec, handleKind);
    const juce::Font font (12.0f);
    g.setFont (font);

    for (const auto& handle : liveLayout.handles)
    {
        // A kind may have more than one handle in the layout; each of them gets the label.
        if (handle.kind != handleKind)
            continue;

        const auto p = getTextHandlePosition (item, handle);
        const juce::Rectangle<float> box (p.x + 12.0f, p.y - 24.0f, font.getStringWidthFloat (label) + 14.0f, 20.0f);
        g.setColour (juce::Colour (labelBackground));
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (juce::Colours::white);
        g.drawText (label, box.getSmallestIntegerContainer(), juce::Justification::centred, false);
    }
}
