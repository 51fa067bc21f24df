#pragma once

// A rule a placement tool offers every changed placement to, before it reports the change. Message thread.

#include <vector>

class SxPlacement;
class SxPlacementTool;

//==============================================================================
/** Each operation may change the placement (or placements) it is given and returns true to keep the tool
    from offering the change to the constraints after it. The tool does not own its constraints.
*/
class SxPlacementConstraint
{
public:
    virtual ~SxPlacementConstraint() = default;

    /** After a single placement's scale-and-rotate or edge stretch; before is the placement before the step. */
    virtual bool constrainTransform (SxPlacement& placement, const SxPlacement& before)
    {
        (void) placement; (void) before;
        return false;
    }

    /** After a single placement's move, and after each arrow-key nudge. */
    virtual bool constrainMove (SxPlacement& placement, const SxPlacement& before)
    {
        (void) placement; (void) before;
        return false;
    }

    /** After a group scale-and-rotate or edge stretch: the selected placements and their copies before the
        step, the selection box and its copy before the step.
    */
    virtual bool constrainGroupTransform (const std::vector<SxPlacement*>& placements,
                                          const std::vector<SxPlacement>& before, SxPlacement& box,
                                          const SxPlacement& boxBefore)
    {
        (void) placements; (void) before; (void) box; (void) boxBefore;
        return false;
    }

    /** After a group move, with the same arguments. */
    virtual bool constrainGroupMove (const std::vector<SxPlacement*>& placements,
                                     const std::vector<SxPlacement>& before, SxPlacement& box,
                                     const SxPlacement& boxBefore)
    {
        (void) placements; (void) before; (void) box; (void) boxBefore;
        return false;
    }

    /** The tool that offers the changes; set by SxPlacementTool::addPlacementConstraint. */
    SxPlacementTool* tool = nullptr;
};
