/*
 * Lets the user hover, select, outline and nudge placements that belong to an owner reached
 * through placementCallback. The owner's list is fetched anew for each operation, and selection
 * lives in the placements' own isSelected flags. The only placement pointers kept between calls
 * are those of the hover and of a run of nudges, and both are checked against the current list
 * before they are read. Arrow keys move placements at once and report each step as unfinished; a
 * key release starts a timer whose end sends the finished report. Geometry is kept in picture
 * coordinates and converted by toScreen for painting and handle hits.
 */
#include "tools/SxPlacementTool.h"

#include "core/canvas/SxGeometryFunctions.h"
#include "framework/app/GenericAppComponent.h"
#include "framework/document/GenericAppDocument.h"
#include "resources/pictures/InterfacePictures.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The order a placement's outline runs through its corners.
    constexpr int outlineOrder[] = { 0, 2, 3, 1, 0 };

    // SxTransform's handles of the edge middles: top, bottom, left, right.
    constexpr int firstEdgeHandle = 4;
    constexpr int lastEdgeHandle = 7;

    // Item buttons: drawn 23 x 23 from their 46 x 46 pictures, 24 px from the middle of the top edge.
    constexpr int buttonSide = 23;
    // Half of 23 rounded down: a button drawn from x - 11 covers x - 11 to x + 11, with x in its
    // middle column.
    constexpr int buttonHalf = 11;
    constexpr float buttonDistance = 24.0f;

    // A nudge's render region is grown by this many screen pixels (divided by the zoom), which covers the
    // outline and handles of every nudged placement.
    constexpr float nudgeRenderMargin = 95.0f;

    // The hover repaint is grown by this times the zoom.
    constexpr float hoverRepaintMargin = 5.0f;

    // Arrow presses of a run before the step grows from 1 to 5 px.
    constexpr int smallNudges = 20;

    SxPoint makePoint (float x, float y)
    {
        SxPoint p;
        p.x = x;
        p.y = y;
        return p;
    }

    // Two points that coincide have no direction and give a zero vector instead of a division by
    // zero; an offset along it then stays where it started.
    SxPoint unitVector (const SxPoint& from, const SxPoint& to)
    {
        const float length = getPointDistance (from, to);

        if (length <= 0.0f)
            return makePoint (0.0f, 0.0f);

        return makePoint ((to.x - from.x) / length, (to.y - from.y) / length);
    }

    // Compares addresses only and never reads the candidate, so a stored pointer can be tested
    // even when its placement may be gone. Null is never listed.
    bool isListed (const std::vector<SxPlacement*>& list, const SxPlacement* placement)
    {
        return placement != nullptr && std::find (list.begin(), list.end(), placement) != list.end();
    }

    // Exact comparison is enough here: the question is whether a rectangle still holds the very
    // values it was started with, meaning that nothing was joined to it.
    bool isSentinel (const SxRect& r)
    {
        const auto s = makeEmptySxRect();
        return r.left == s.left && r.top == s.top && r.right == s.right && r.bottom == s.bottom;
    }

    // The cast to uint8 wraps instead of clamping, so alpha has to lie within 0 to 255, as it does
    // for the callers here.
    juce::Colour black (int alpha)      { return juce::Colour ((juce::uint8) 0, 0, 0, (juce::uint8) alpha); }
    juce::Colour white (int alpha)      { return juce::Colour ((juce::uint8) 255, 255, 255, (juce::uint8) alpha); }
}

SxPlacementTool::SxPlacementTool (const juce::String& name, const juce::Image& normal, const juce::Image& over,
                                  const juce::Image& down)
    : SxTool (name, normal, over, down)
{
    // Gives the boxes a size of 1 x 1 and matching corners before anything paints or tests them.
    for (auto* box : { &selectionBox, &previousBox, &pressBox })
    {
        box->scale = makePoint (1.0f, 1.0f);
        box->updateCorners();
    }
}

SxPlacementTool::~SxPlacementTool()
{
    // A run still waiting for its commit is dropped here without a finished report; it is
    // setActive (false) that sends one.
    stopTimer (nudgeTimerId);
}

//==============================================================================
void SxPlacementTool::buttonClicked (juce::Button* button)
{
    SxTool::buttonClicked (button);
}

void SxPlacementTool::setActive (bool shouldBeActive)
{
    // A run of nudges still waiting for its commit belongs to this activation: report it while the
    // placements are surely alive, not a second later.
    if (! shouldBeActive && isNudging)
    {
        stopTimer (nudgeTimerId);
        commitNudges();
    }

    SxTool::setActive (shouldBeActive);

    // The flags may have changed while another tool was current, so the box is built again from
    // them.
    if (shouldBeActive)
        computeSelectionBox (getSelectedItems(), false);
}

void SxPlacementTool::timerCallback (int timerId)
{
    // JUCE timers repeat until stopped; stopping first makes this a single shot.
    stopTimer (timerId);

    if (timerId == nudgeTimerId)
        commitNudges();
}

//==============================================================================
std::vector<SxPlacement*> SxPlacementTool::getOwnerPlacements()
{
    if (placementCallback == nullptr)
        return {};

    return placementCallback->getPlacements (this);
}

// The result keeps the owner's order. Its pointers still belong to the owner, so it is meant for
// use within one operation and not for storing.
std::vector<SxPlacement*> SxPlacementTool::getSelectedItems()
{
    std::vector<SxPlacement*> selected;

    for (auto* placement : getOwnerPlacements())
        if (placement != nullptr && placement->isSelected)
            selected.push_back (placement);

    return selected;
}

SxRect SxPlacementTool::getItemsBounds (const std::vector<SxPlacement*>& placements)
{
    auto bounds = makeEmptySxRect();

    for (auto* placement : placements)
        if (placement != nullptr)
            unionRectInto (bounds, placement->getBoundingRect());

    // With nothing to bound, callers get a default rectangle and never see the sentinel.
    return isSentinel (bounds) ? SxRect() : bounds;
}

// Builds an upright box around the placements. The sides count as inclusive, hence the + 1: bounds
// of 10 to 29 across and 10 to 19 down give a size of 20 x 10 and the centre (19.5, 14.5).
// Select-all takes half a pixel off each coordinate, giving (19, 14).
void SxPlacementTool::computeSelectionBox (const std::vector<SxPlacement*>& placements, bool selectAllCentre)
{
    auto bounds = makeEmptySxRect();

    for (auto* placement : placements)
        if (placement != nullptr)
            unionRectInto (bounds, placement->getBoundingRect());

    const float l = bounds.left, t = bounds.top, r = bounds.right, b = bounds.bottom;

    selectionBox.scale = makePoint (std::trunc (r - l + 1.0f), std::trunc (b - t + 1.0f));

    if (isSentinel (bounds))
        selectionBox.center = makePoint (0.0f, 0.0f);
    else if (selectAllCentre)
        selectionBox.center = makePoint ((l + r - 1.0f) / 2.0f, (t + b - 1.0f) / 2.0f);
    else
        selectionBox.center = makePoint ((l + r) / 2.0f, (t + b) / 2.0f);

    selectionBox.orientation = 0.0;
    selectionBox.updateCorners();
}

void SxPlacementTool::updateSelectionBox()
{
    computeSelectionBox (getSelectedItems(), false);

    if (auto* app = getGlobalAppComponent())
    {
        if (auto* source = app->getSourceImage())
        {
            // Right and bottom are inclusive: a picture 640 wide ends at 639.
            const SxRect whole { 0.0f, 0.0f, (float) (source->width - 1), (float) (source->height - 1) };
            app->renderRegionNow (whole, false);
        }
    }
}

// Makes a placement the selection, or toggles it when additive; null deselects everything,
// whatever additive says. The flags are changed before the box is computed, because the box is
// built from them, and the owner is told last, when both are up to date.
void SxPlacementTool::resetSelection (SxPlacement* placement, bool additive)
{
    const auto placements = getOwnerPlacements();

    selectionBox.center = makePoint (0.0f, 0.0f);
    selectionBox.scale = makePoint (1.0f, 1.0f);
    selectionBox.orientation = 0.0;
    selectionBox.isSelected = false;
    selectionBox.updateCorners();

    if (placement != nullptr)
    {
        if (! additive)
        {
            for (auto* each : placements)
            {
                each->updateCorners();
                each->isSelected = false;
            }
        }

        placement->isSelected = additive ? ! placement->isSelected : true;

        selectedIndex = -1;

        // Searched from the end, so a placement listed twice gets its higher index, and one that
        // is not listed leaves -1.
        for (int i = (int) placements.size(); --i >= 0;)
        {
            if (placements[(size_t) i] == placement)
            {
                selectedIndex = i;
                break;
            }
        }

        computeSelectionBox (getSelectedItems(), false);

        if (placementCallback != nullptr)
            placementCallback->placementSelectionChanged (this, placement);
    }
    else
    {
        for (auto* each : placements)
            each->isSelected = false;

        if (placementCallback != nullptr)
            placementCallback->placementSelectionChanged (this, nullptr);
    }
}

// Constraints are offered changes in the order they were added. Nothing filters duplicates, so one
// added twice is asked twice. The pointer is kept without ownership: the constraint has to outlive
// its use by this tool.
void SxPlacementTool::addPlacementConstraint (SxPlacementConstraint* constraint)
{
    if (constraint == nullptr)
        return;

    constraints.push_back (constraint);
    constraint->tool = this;
}

//==============================================================================
SxPoint SxPlacementTool::toScreen (const SxPoint& picturePoint) const
{
    // Without a document there is no view to convert to, and the point comes back in picture
    // coordinates.
    return document != nullptr ? document->imageToComponent (picturePoint) : picturePoint;
}

// Works on screen points, so a button keeps its 24 px distance at every zoom and turns with its
// placement. Corners 0 and 2 end the top edge and corner 3 lies below corner 2. For screen corners
// (100, 50), (200, 50) and (200, 150) the middle is (150, 50): duplicate sits at (150, 74), edit
// at (126, 50) and delete at (174, 50), or at (150, 26) when it is the only button.
SxPoint SxPlacementTool::getItemButtonPosition (SxPlacement* placement, int index)
{
    if (placement == nullptr)
        return makePoint (0.0f, 0.0f);

    placement->updateCorners();
    const auto p0 = toScreen (placement->corners[0]);
    const auto p2 = toScreen (placement->corners[2]);
    const auto p3 = toScreen (placement->corners[3]);

    const auto topMiddle = makePoint ((p0.x + p2.x) / 2.0f, (p0.y + p2.y) / 2.0f);
    const auto down = unitVector (p2, p3);
    const auto along = unitVector (p0, p2);

    const auto offset = [&] (const SxPoint& direction, float distance)
    {
        return makePoint (topMiddle.x + direction.x * distance, topMiddle.y + direction.y * distance);
    };

    switch (index)
    {
        case duplicateButtonIndex:
            return offset (down, buttonDistance);

        case editButtonIndex:
            return offset (along, -buttonDistance);

        case deleteButtonIndex:
        {
            // Counts the flags, not the buttons really drawn: with all three set, a group's delete
            // button stays beside the middle although edit and duplicate are not drawn for a
            // group.
            const int shown = (editButtonShown ? 1 : 0) + (deleteButtonShown ? 1 : 0) + (duplicateButtonShown ? 1 : 0);
            return shown == 1 ? offset (down, -buttonDistance) : offset (along, buttonDistance);
        }

        default:
            return topMiddle;
    }
}

// Uses two coordinate systems: point is in picture coordinates and tests the bodies, while handles
// and buttons are measured on screen from lastPointer, so their reach does not change with the
// zoom. Both must describe the same pointer position, so lastPointer has to be set before the
// call.
bool SxPlacementTool::hitTestItems (const SxPoint& point)
{
    const auto placements = getOwnerPlacements();

    // A body counts whether or not it is selected; handles and buttons matter only for a pointer
    // outside all bodies.
    for (auto* placement : placements)
        if (placement != nullptr && placement->containsPoint (point.x, point.y))
            return true;

    const auto selected = getSelectedItems();
    const auto near = [this] (const SxPoint& screenPoint)
    {
        return getPointDistance (lastPointer, screenPoint) < handleHitRadius;
    };

    if (selected.size() > 1)
    {
        selectionBox.updateCorners();

        if (near (getItemButtonPosition (&selectionBox, deleteButtonIndex)))
            return true;

        for (int corner : { 0, 2, 3, 1 })
            if (near (toScreen (selectionBox.corners[corner])))
                return true;

        if (selectionBox.containsPoint (point.x, point.y))
            return true;

        if (selectionBoxAsItem)
            for (int edge = firstEdgeHandle; edge <= lastEdgeHandle; ++edge)
                if (near (toScreen (selectionBox.getHandlePoint (edge))))
                    return true;

        return false;
    }

    if (selected.size() == 1)
    {
        auto* placement = selected.front();
        placement->updateCorners();

        for (int corner = 0; corner < 4; ++corner)
            if (near (toScreen (placement->corners[corner])))
                return true;

        if (edgeHandlesEnabled)
            for (int edge = firstEdgeHandle; edge <= lastEdgeHandle; ++edge)
                if (near (toScreen (placement->getHandlePoint (edge))))
                    return true;

        const std::pair<bool, int> buttons[] = { { deleteButtonShown, deleteButtonIndex },
                                                 { editButtonShown, editButtonIndex },
                                                 { duplicateButtonShown, duplicateButtonIndex } };

        for (const auto& [shown, index] : buttons)
            if (shown && near (getItemButtonPosition (placement, index)))
                return true;

        return placement->containsPoint (point.x, point.y);
    }

    return false;
}

//==============================================================================
void SxPlacementTool::repaintDocumentArea (juce::Rectangle<int> area)
{
    if (document != nullptr)
        canvasOf (document)->repaint (area);
}

void SxPlacementTool::repaintDocumentRect (const SxRect& pictureRect)
{
    if (document == nullptr || isRectUnset (pictureRect))
        return;

    const auto screen = canvasOf (document)->imageRectToComponent (pictureRect);
    // The + 1 counts the last pixel: screen sides 10 and 20 give a width of 11.
    repaintDocumentArea ({ (int) screen.left, (int) screen.top, (int) (screen.right - screen.left + 1.0f),
                           (int) (screen.bottom - screen.top + 1.0f) });
}

// The flag is handed on unchanged: true for each step of a nudge run, false for its commit.
void SxPlacementTool::renderRegion (const SxRect& region, bool renderFlag)
{
    if (auto* app = getGlobalAppComponent())
        app->renderRegionNow (region, renderFlag);
}

void SxPlacementTool::documentMouseMove (const juce::MouseEvent& e)
{
    const auto placements = getOwnerPlacements();

    if (placements.empty() || document == nullptr)
        return;

    const auto point = document->componentToImage (makePoint (e.position.x, e.position.y));
    SxPlacement* hovered = nullptr;

    // Walks the list backwards, so where placements overlap the later one takes the hover.
    for (auto it = placements.rbegin(); it != placements.rend(); ++it)
    {
        auto* placement = *it;
        placement->updateCorners();

        if (placement->containsPoint (point.x, point.y))
        {
            hovered = placement;
            break;
        }
    }

    // The previous hover may have left the owner's list since: then its old place is not read.
    auto* previous = isListed (placements, hoverPlacement) ? hoverPlacement : nullptr;

    // Leaves without a repaint while the pointer stays over the same placement or over none.
    if (hovered == hoverPlacement)
        return;

    hoverPlacement = hovered;

    auto dirty = makeEmptySxRect();

    // The old and new places go into one rectangle, so a single repaint removes one outline and
    // draws the other.
    for (SxPlacement* placement : { previous, hovered })
        if (placement != nullptr)
            unionRectInto (dirty, placement->getBoundingRect());

    if (isSentinel (dirty))
        return;

    growRect (dirty, hoverRepaintMargin * canvasOf (document)->zoom);
    repaintDocumentRect (dirty);
}

//==============================================================================
void SxPlacementTool::strokeOutline (juce::Graphics& g, const SxPlacement& placement, float width, juce::Colour colour)
{
    g.setColour (colour);

    // Four lines from five entries: outlineOrder ends with corner 0 again, which closes the
    // outline and keeps i + 1 in range.
    for (int i = 0; i < 4; ++i)
    {
        const auto from = toScreen (placement.corners[outlineOrder[i]]);
        const auto to = toScreen (placement.corners[outlineOrder[i + 1]]);
        g.drawLine ({ from.x, from.y, to.x, to.y }, width);
    }
}

// The white 10 px square over the grey 12 px one leaves a border of one pixel, the same at every
// zoom.
void SxPlacementTool::paintHandleSquare (juce::Graphics& g, const SxPoint& screenPoint)
{
    g.setColour (juce::Colour ((juce::uint8) 128, 128, 128));
    g.fillRect (juce::Rectangle<float> (screenPoint.x - 6.0f, screenPoint.y - 6.0f, 12.0f, 12.0f));
    g.setColour (juce::Colours::white);
    g.fillRect (juce::Rectangle<float> (screenPoint.x - 5.0f, screenPoint.y - 5.0f, 10.0f, 10.0f));
}

void SxPlacementTool::paintOverDocument (juce::Graphics& g, const SxRect& displayArea)
{
    const auto placements = getOwnerPlacements();

    // An empty list ends the painting here, so the rubber band and the owner's overlay are not
    // drawn either.
    if (placements.empty() || document == nullptr)
        return;

    const auto selected = getSelectedItems();

    if (selected.size() <= 1)
    {
        for (auto* placement : placements)
        {
            if (placement->isSelected)
            {
                paintItemOutline (g, displayArea, placement, true, 1.0f);
                paintItemButtons (g, displayArea, placement);
            }
        }
    }
    else
    {
        if (multiSelectionOutlines)
        {
            juce::Graphics::ScopedSaveState saved (g);

            for (auto* placement : selected)
                paintItemOutline (g, displayArea, placement, false, 0.65f);
        }

        if (selectionBoxAsItem)
        {
            // paintItemOutline skips whatever is not selected, so the box needs the flag to be
            // drawn like a placement. resetSelection clears it again.
            selectionBox.isSelected = true;
            paintItemOutline (g, displayArea, &selectionBox, true, 1.0f);
            paintItemButtons (g, displayArea, &selectionBox);
        }
        else
        {
            paintSelectionBox (g, displayArea);
        }
    }

    if (hoverHighlightEnabled)
    {
        for (auto* placement : placements)
        {
            placement->updateCorners();

            // The hover pointer is only compared here, not read, so one that has left the list
            // simply matches nothing.
            if (! placement->isSelected && placement == hoverPlacement)
                paintHoverOutline (g, *placement);
        }
    }

    if (handleMode == modeArea)
        paintRubberBand (g);

    // Called last, so what the owner paints lies over the outlines, handles and rubber band.
    if (placementCallback != nullptr)
        placementCallback->paintPlacementOverlay (this, g, canvasOf (document));
}

void SxPlacementTool::paintSelectionBox (juce::Graphics& g, const SxRect& displayArea)
{
    selectionBox.updateCorners();
    strokeOutline (g, selectionBox, 3.0f, juce::Colour ((juce::uint8) 40, 40, 40, (juce::uint8) 100));
    strokeOutline (g, selectionBox, 1.0f, white (225));

    for (int corner = 0; corner < 4; ++corner)
        paintHandleSquare (g, toScreen (selectionBox.corners[corner]));

    paintHandleSquare (g, toScreen (selectionBox.center));
    paintItemButtons (g, displayArea, &selectionBox);
}

void SxPlacementTool::paintHoverOutline (juce::Graphics& g, SxPlacement& placement)
{
    juce::Graphics::ScopedSaveState saved (g);
    strokeOutline (g, placement, 1.1f, white (150));
}

void SxPlacementTool::paintRubberBand (juce::Graphics& g)
{
    // The drag may run in any direction, so the sides are sorted: an anchor at (50, 80) and a
    // corner at (20, 100) give left 20, top 80, right 50 and bottom 100.
    const SxRect band { std::min (dragAnchor.x, areaCorner.x), std::min (dragAnchor.y, areaCorner.y),
                        std::max (dragAnchor.x, areaCorner.x), std::max (dragAnchor.y, areaCorner.y) };
    const auto screen = canvasOf (document)->imageRectToComponent (band);
    auto area = juce::Rectangle<float> (screen.left, screen.top, std::trunc (screen.right - screen.left + 1.0f),
                                        std::trunc (screen.bottom - screen.top + 1.0f));

    g.setColour (white (85));
    g.fillRect (area);
    g.setColour (black (55));
    g.drawRect (area, 1.0f);

    // Each ring lies one pixel outside the last, so a white line runs between two dark ones and
    // stands out on light and dark pictures alike.
    area = area.expanded (1.0f);
    g.setColour (juce::Colours::white);
    g.drawRect (area, 1.0f);

    area = area.expanded (1.0f);
    g.setColour (black (55));
    g.drawRect (area, 1.0f);
}

void SxPlacementTool::paintItemOutline (juce::Graphics& g, const SxRect& displayArea, SxPlacement* placement,
                                        bool showHandles, float opacity)
{
    if (placement == nullptr || ! placement->isSelected)
        return;

    placement->updateCorners();
    juce::Graphics::ScopedSaveState saved (g);

    // The wider dark line goes first and shows as a thin rim on both sides of the white one.
    // Opacity scales both alphas: at 0.65 the white line gets 165.
    strokeOutline (g, *placement, 3.0f, black ((int) (100.0f * opacity)));
    strokeOutline (g, *placement, 2.0f, white ((int) (255.0f * opacity)));

    if (showHandles)
    {
        for (int corner = 0; corner < 4; ++corner)
            paintHandleSquare (g, toScreen (placement->corners[corner]));

        paintHandleSquare (g, toScreen (placement->center));
        paintEdgeHandles (g, displayArea, placement);
    }
}

void SxPlacementTool::paintEdgeHandles (juce::Graphics& g, const SxRect& displayArea, SxPlacement* placement)
{
    (void) displayArea;

    if (! edgeHandlesEnabled || placement == nullptr)
        return;

    for (int edge = firstEdgeHandle; edge <= lastEdgeHandle; ++edge)
        paintHandleSquare (g, toScreen (placement->getHandlePoint (edge)));
}

void SxPlacementTool::paintRotationHandle (juce::Graphics& g, const SxRect& displayArea, SxPlacement* placement)
{
    (void) g; (void) displayArea; (void) placement;
}

void SxPlacementTool::paintItemButtons (juce::Graphics& g, const SxRect& displayArea, SxPlacement* placement)
{
    (void) displayArea;

    if (placement == nullptr)
        return;

    // Counted from the owner's list, not from the placement passed in. The selection box is
    // painted only for two or more, so it gets no edit or duplicate button.
    const bool single = getSelectedItems().size() == 1;

    const auto draw = [&] (const char* pictureName, int index)
    {
        const auto picture = InterfacePictures::get (pictureName);
        const auto position = getItemButtonPosition (placement, index);
        g.setOpacity (1.0f);
        // The position is cut to whole pixels first: 174.6 becomes 174, and the button covers 163
        // to 185.
        g.drawImage (picture, (int) position.x - buttonHalf, (int) position.y - buttonHalf, buttonSide, buttonSide,
                     0, 0, picture.getWidth(), picture.getHeight());
    };

    if (deleteButtonShown)
        draw ("item_delete", deleteButtonIndex);

    if (editButtonShown && single)
        draw ("item_edit", editButtonIndex);

    if (duplicateButtonShown && single)
        draw ("item_duplicate", duplicateButtonIndex);
}

//==============================================================================
bool SxPlacementTool::documentKeyPressed (const juce::KeyPress& key)
{
    // Only the arrow keys return true; delete and select-all return false even after they have
    // acted.
    const int code = key.getKeyCode();

    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        // The owner may free the nudged placements: their pending report goes out first.
        if (isNudging)
        {
            stopTimer (nudgeTimerId);
            commitNudges();
        }

        if (placementCallback != nullptr)
            placementCallback->deleteSelectedPlacements (this);

        return false;
    }

    // JUCE's command modifier is Cmd on macOS and Ctrl elsewhere. Lowering the code accepts both
    // 'A' and 'a'.
    const bool isSelectAll = key.getModifiers().isCommandDown()
                          && juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code) == 'a';

    if (isSelectAll && multiSelectEnabled)
    {
        const auto placements = getOwnerPlacements();

        if (placements.empty())
            return false;

        for (auto* placement : placements)
            placement->isSelected = true;

        hoverPlacement = placements.front();
        computeSelectionBox (placements, true);
        // Needs no null test: without a callback the list would have been empty and the method
        // would have returned above.
        placementCallback->placementSelectionChanged (this, nullptr);
        repaintDocument();
        return false;
    }

    if (code == juce::KeyPress::rightKey)   return handleArrowKey (1, 0);
    if (code == juce::KeyPress::leftKey)    return handleArrowKey (-1, 0);
    if (code == juce::KeyPress::upKey)      return handleArrowKey (0, -1);
    if (code == juce::KeyPress::downKey)    return handleArrowKey (0, 1);

    return false;
}

// Filters placements and originals as pairs, so that index i means the same placement in both
// lists afterwards.
void SxPlacementTool::keepNudgesStillListed (const std::vector<SxPlacement*>& current)
{
    std::vector<SxPlacement*> placements;
    std::vector<SxPlacement> originals;

    for (size_t i = 0; i < nudgedPlacements.size() && i < nudgeOriginals.size(); ++i)
    {
        if (isListed (current, nudgedPlacements[i]))
        {
            placements.push_back (nudgedPlacements[i]);
            originals.push_back (nudgeOriginals[i]);
        }
    }

    nudgedPlacements = std::move (placements);
    nudgeOriginals = std::move (originals);
}

bool SxPlacementTool::handleArrowKey (int dx, int dy)
{
    const auto current = getOwnerPlacements();
    const auto selected = getSelectedItems();

    if (selected.empty())
        return true;

    // The first 20 presses of a run move 1 px each and the 21st moves 5. The count starts again
    // when the key is released.
    const float step = nudgeCount >= smallNudges ? 5.0f : 1.0f;
    ++nudgeCount;

    // The owner may have changed its list since the run began: continue only with what it still lists.
    if (isNudging)
        keepNudgesStillListed (current);

    if (! isNudging || nudgedPlacements.empty())
    {
        nudgedPlacements = selected;
        // Copies taken once per run, so each report compares with the state before the first step
        // and not before the latest one.
        nudgeOriginals.clear();

        for (auto* placement : selected)
            nudgeOriginals.push_back (*placement);
    }

    // Measured before the move, so the rendered region covers the places being left as well as the
    // new ones.
    const auto before = getItemsBounds (nudgedPlacements);

    for (auto* placement : nudgedPlacements)
    {
        // State before this single step, for the constraints; the run's originals are a different
        // thing. The first constraint to return true ends the offers for this placement.
        const SxPlacement copy (*placement);
        placement->center.x += (float) dx * step;
        placement->center.y += (float) dy * step;
        placement->center.z = 1.0f;
        placement->updateCorners();

        for (auto* constraint : constraints)
            if (constraint->constrainMove (*placement, copy))
                break;
    }

    auto region = before;
    unionRectInto (region, getItemsBounds (nudgedPlacements));

    // The margin is constant on screen, so it grows in picture pixels as the view shrinks: 190 at
    // zoom 0.5, 47.5 at zoom 2. The zoom test prevents a division by zero.
    if (document != nullptr && canvasOf (document)->zoom > 0.0f)
        growRect (region, nudgeRenderMargin / canvasOf (document)->zoom);

    // A selection that is not empty proves the callback is set. Only the first nudged placement is
    // named in the report, and false marks the run as unfinished.
    placementCallback->placementChanged (this, nudgedPlacements.front(), SxPlacement (nudgeOriginals.front()), false);
    renderRegion (region, true);
    // A press within the delay after a release cancels the waiting commit, so quick separate
    // presses join into one run with one finished report.
    stopTimer (nudgeTimerId);
    isNudging = true;
    return true;
}

bool SxPlacementTool::documentKeyStateChanged (bool isKeyDown)
{
    if (! isKeyDown && isNudging)
    {
        nudgeCount = 0;
        // Starting the timer again restarts its delay, so the commit comes only after the keys
        // have rested that long.
        startTimer (nudgeTimerId, nudgeCommitDelayMs);
        return true;
    }

    return false;
}

void SxPlacementTool::commitNudges()
{
    if (! isNudging)
        return;

    // Cleared before the owner is called, so a commit reached again from inside that call returns
    // at once and nothing is reported twice.
    isNudging = false;
    keepNudgesStillListed (getOwnerPlacements());

    if (! nudgedPlacements.empty() && placementCallback != nullptr)
    {
        // The finished report pairs the first placement still listed with its own state from
        // before the run.
        placementCallback->placementChanged (this, nudgedPlacements.front(), SxPlacement (nudgeOriginals.front()), true);
        renderRegion (getItemsBounds (nudgedPlacements), false);
    }

    // Emptied even when nothing was reported, so no pointer to an owner's placement outlives the
    // run.
    nudgedPlacements.clear();
    nudgeOriginals.clear();
}
