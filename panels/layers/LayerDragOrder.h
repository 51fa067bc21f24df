#pragma once

#include <vector>

//==============================================================================
/**
    The arithmetic of reordering layer rows by drag, free of components so it is tested without a window.
    Rows are given top down (the list's order on screen); heights are a row's total height, sub-rows
    included, and rows stand one pixel apart. Any thread.
*/
namespace LayerDragOrder
{
    /** The slot, counted from the top, whose centre (trunc (height / 2) + 1 below the slot's top) lies
        nearest to the dragged row's centre (trunc (rowHeight / 2) below rowY); a tie keeps the upper slot.
        0 for no slots.
    */
    int findDropSlot (const std::vector<int>& totalHeightsTopDown, int rowY, int rowHeight);

    /** The new top-down order (indices into the given order) when the selected rows gather around the
        dragged one: n = trunc ((draggedY - heightAbove + trunc (draggedHeight / 2)) / draggedHeight)
        unselected rows first (all when fewer), then every selected row in its order, then the other
        unselected rows. heightAbove is the height the selected rows above the dragged one take.
    */
    std::vector<int> regroupOrder (const std::vector<bool>& selectedTopDown, int draggedY, int heightAbove,
                                   int draggedHeight);
}
