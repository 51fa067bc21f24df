#pragma once

#include "textart/engine/QuilTextArtLayout.h"
#include "tools/SxLayerFunStuffPlacementTool.h"

#include <array>
#include <vector>

class HolidayTextItem;

//==============================================================================
/**
    The card's arrow tool: arranges the artwork and text items of every layer above the card. On top of the
    layer item tool it shows a selection box with a rotation handle beyond one edge and, for a single item,
    edge handles; a drag of the box, a handle or an item shows only cyan outlines of the items while the
    pointer moves and writes the placements once, at the release (one undo state, one render). A single
    selected text also shows gold diamonds that bend it, space its letters or thicken its layers through the
    text engine, with a wire preview and a label; a double click on a text gives the keyboard to its words.

    Box handles are numbered in the box's own unit square (BoxHandle), never in SxTransform's corner order.
    Placements and pressPoint are in document pixels; handle positions and hit distances on screen (the
    document component). Items belong to their layers: a running drag is cancelled when the selection changes
    or the stack is rebuilt, and every item is looked up again before it is touched. Message thread.
*/
class HolidayArtworkMoveTool : public SxLayerFunStuffPlacementTool
{
public:
    /** The handles of the selection box: corners clockwise from unit (0, 0), then the edge middles, then the
        rotation handle beyond the edge middle in use.
    */
    enum class BoxHandle { none = -1, topLeft = 0, topRight, bottomRight, bottomLeft, top, right, bottom, left, rotation };

    enum class DragMode { idle, move, resize, rotate, textHandle };

    /** One item of a box drag. */
    struct DragSnapshot
    {
        SxFunItem* item = nullptr;
        SxPlacement start;
        SxPlacement live;
        juce::Image outline;        ///< may be null
    };

    /** What a box drag step changes, from the press. */
    struct BoxChange
    {
        DragMode mode = DragMode::idle;
        SxPoint offset;             ///< move
        double angle = 0.0;         ///< rotate: the pointer's turn on screen, clockwise positive (y down)
        float sx = 1.0f, sy = 1.0f; ///< resize
        SxPoint anchor;             ///< resize: the fixed point in the press box's unit square
    };

    HolidayArtworkMoveTool (const juce::Image& normal = {}, const juce::Image& overAndDown = {});
    ~HolidayArtworkMoveTool() override;

    static constexpr const char* toolName = "artworkMoveTool";
    static constexpr float rotationHandleDistance = 35.0f;
    static constexpr float boxHandleRadius = 10.0f;
    static constexpr float textHandleRadius = 9.0f;
    static constexpr float smallestEdgeForHandle = 40.0f;
    static constexpr float diamondReach = 6.5f;
    static constexpr float layersHandleLift = 18.0f;
    static constexpr double rotationStep = 0.2617994;
    static constexpr int outlineLongSide = 158;
    static constexpr juce::uint32 outlineColour = 0xff65edff;

    //==============================================================================
    // Geometry (screen = the document component's coordinates)

    /** The placement's corners on screen for unit (0, 0), (1, 0), (1, 1), (0, 1). */
    std::array<SxPoint, 4> getScreenQuad (const SxPlacement& placement) const;

    /** The unit point of a box handle 0-7; (0.5, 0.5) for any other. */
    static SxPoint getHandleUnitPoint (BoxHandle handle);

    SxPoint getBoxHandlePosition (const SxPlacement& box, BoxHandle handle) const;

    /** The rotation handle beyond the edge middle side (top .. left). */
    SxPoint getRotationHandlePosition (const SxPlacement& box, BoxHandle side) const;

    /** edgeMiddle + (edgeMiddle - centre) x 35 / max (|edgeMiddle - centre|, 1). */
    static SxPoint placeRotationHandle (const SxPoint& edgeMiddle, const SxPoint& centre);

    /** The first of bottom, top, right, left whose rotation handle lies 10 px inside the view; bottom when
        none does.
    */
    BoxHandle chooseRotationSide (const SxPlacement& box) const;

    /** One item: its placement. Several: unrotated over the union of their bounds, size + 1. */
    SxPlacement makeSelectionBox (const std::vector<SxFunItem*>& items);

    /** The selected items without the locked ones. */
    std::vector<SxFunItem*> getUnlockedSelection();

    /** A text handle on screen; a layers handle 18 px further towards the layout's -y. */
    SxPoint getTextHandlePosition (HolidayTextItem& item, const QuilTextArt::HandlePoint& handle) const;

    /** The box handle nearest to p closer than 10 px (corners and rotation; edges too for a single item when
        their edge is at least 40 px long on screen); none otherwise.
    */
    BoxHandle findBoxHandle (const SxPlacement& box, bool single, const SxPoint& p) const;

    /** The item picture's mask border in cyan, at most 160 x 160; null without a picture. */
    static juce::Image makeItemOutlineImage (SxFunItem& item);

    /** A box drag's change for the pointer at d (document), from the press. */
    BoxChange computeBoxChange (DragMode mode, BoxHandle handle, const SxPoint& d, bool shift, bool alt,
                                bool singleItem) const;

    /** start carried by the change about pressBox; always finite. */
    SxPlacement transformPlacement (const BoxChange& change, const SxPlacement& start) const;

    //==============================================================================
    void setActive (bool shouldBeActive) override;
    void paintOverDocument (juce::Graphics& g, const SxRect& displayArea) override;
    bool documentKeyPressed (const juce::KeyPress& key) override;
    void documentMouseUp (const juce::MouseEvent& e) override;
    void documentMouseDown (const juce::MouseEvent& e) override;
    void documentMouseDrag (const juce::MouseEvent& e) override;
    std::vector<SxFunItem*> getAllItems() override;
    void rerenderArea (const SxRect& area, bool flag) override;
    void showToolPanel (bool show) override;
    void commitDraggedPlacements (bool finished) override;

    /** A running drag is cancelled first (its items may be on their way out), then the base's handling. */
    void selectedLayerChanged (Layer* layer) override;

    /** Ends any drag without changing anything. */
    void cancelDrag();

    //==============================================================================
    HolidayTextItem* textItem = nullptr;
    int handleKind = 0;
    QuilTextArt::Spec startSpec;
    QuilTextArt::Spec liveSpec;
    QuilTextArt::Layout startLayout;
    QuilTextArt::Layout liveLayout;
    juce::Point<float> handleStart;
    juce::Point<float> grabOffset;
    DragMode dragMode = DragMode::idle;
    BoxHandle boxHandle = BoxHandle::none;
    BoxHandle rotationSide = BoxHandle::bottom;
    SxPoint pressPoint;
    SxPlacement pressBox;
    SxPlacement liveBox;
    std::vector<DragSnapshot> dragSnapshots;

private:
    SxPoint toDocument (const juce::MouseEvent& e) const;
    SxPoint onScreen (const SxPoint& documentPoint) const;
    void beginBoxDrag (DragMode mode, const std::vector<SxFunItem*>& items, const SxPoint& d);
    void dragBox (const juce::MouseEvent& e);
    void beginTextHandleDrag (HolidayTextItem& item, int handleIndex, const SxPoint& p);
    void dragTextHandle (const juce::MouseEvent& e);
    void endTextHandleDrag();
    void commitPlacementChanges (const std::vector<SxFunItem*>& items, const std::vector<SxPlacement>& starts);
    bool isTextItemListed();
    void paintSelectionBox (juce::Graphics& g, const SxPlacement& box, bool withEdgeHandles);
    void paintTextHandles (juce::Graphics& g, HolidayTextItem& item, const QuilTextArt::Layout& layout, int highlighted);
    void paintHandleDragPreview (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HolidayArtworkMoveTool)
};
