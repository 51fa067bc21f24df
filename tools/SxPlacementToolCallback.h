#pragma once

// How a placement tool reaches the owner of the placements it edits. Message thread.

#include "core/canvas/SxGeometry.h"

#include <vector>

namespace juce { class Graphics; }
class GenericAppDocument;
class SxPlacement;
class SxPlacementTool;

//==============================================================================
/** The owner of the placements a placement tool edits; the tool does not own them. Never deleted through
    this interface.
*/
class SxPlacementToolCallback
{
public:
    /** After every drag step (finished false) and when a gesture ends (finished true); before is a copy of
        the placement as it was before the change.
    */
    virtual void placementChanged (SxPlacementTool* tool, SxPlacement* placement, const SxPlacement& before,
                                   bool finished) = 0;

    /** The placements to edit; the tool treats the last one as the topmost. */
    virtual std::vector<SxPlacement*> getPlacements (SxPlacementTool* tool) = 0;

    /** The placement now selected, or null. */
    virtual void placementSelectionChanged (SxPlacementTool* tool, SxPlacement* placement)
    {
        (void) tool; (void) placement;
    }

    /** Whether each drag step is rendered into the picture at once. */
    virtual bool rendersWhileDragging (SxPlacementTool* tool)              { (void) tool; return true; }

    virtual void paintPlacementOverlay (SxPlacementTool* tool, juce::Graphics& g, GenericAppDocument* document)
    {
        (void) tool; (void) g; (void) document;
    }

    virtual void deleteSelectedPlacements (SxPlacementTool* tool)          { (void) tool; }
    virtual void editButtonClicked (SxPlacementTool* tool, SxPlacement* placement)     { (void) tool; (void) placement; }

    /** placement is null when several are selected. */
    virtual void deleteButtonClicked (SxPlacementTool* tool, SxPlacement* placement)   { (void) tool; (void) placement; }
    virtual void duplicateButtonClicked (SxPlacementTool* tool, SxPlacement* placement) { (void) tool; (void) placement; }

    /** The smallest width (x) and height (y) an edge drag may leave. */
    virtual SxPoint getMinimumPlacementSize (SxPlacementTool* tool)
    {
        (void) tool;
        SxPoint size;
        size.x = 50.0f;
        size.y = 50.0f;
        return size;
    }

protected:
    ~SxPlacementToolCallback() = default;
};
