/*
 * Works out drop places from plain numbers, with no components involved. Slots and indexes count
 * from the top row down, so callers that keep rows bottom first must convert both ways.
 */
#include "panels/layers/LayerDragOrder.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

namespace LayerDragOrder
{
    // Picks the slot whose centre is nearest the row's. With three heights of 40 the centres are
    // 21, 62 and 103; a 40-pixel row at y 50 has centre 70 and gets slot 1. A tie keeps the upper
    // slot, and an empty list gives 0.
    int findDropSlot (const std::vector<int>& totalHeightsTopDown, int rowY, int rowHeight)
    {
        const int rowCentre = rowY + rowHeight / 2;
        int best = 0;
        int bestDistance = 10000;
        int y = 0;

        for (size_t slot = 0; slot < totalHeightsTopDown.size(); ++slot)
        {
            const int height = totalHeightsTopDown[slot];
            const int distance = std::abs (y + height / 2 + 1 - rowCentre);

            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = (int) slot;
            }

            y += height + 1;
        }

        return best;
    }

    std::vector<int> regroupOrder (const std::vector<bool>& selectedTopDown, int draggedY, int heightAbove,
                                   int draggedHeight)
    {
        std::vector<int> selected, unselected;

        for (size_t i = 0; i < selectedTopDown.size(); ++i)
            (selectedTopDown[i] ? selected : unselected).push_back ((int) i);

        // A row of no height has no slots to count: the block stays first.
        const double n = draggedHeight > 0
                       ? std::trunc (((double) (draggedY - heightAbove) + (double) (draggedHeight / 2)) / (double) draggedHeight)
                       : 0.0;
        // For draggedY 100, heightAbove 40 and draggedHeight 40, (60 + 20) / 40 gives 2 unselected
        // rows above the block. The count is held between 0 and all of them.
        const size_t before = n <= 0.0 ? 0 : std::min (unselected.size(), (size_t) n);

        std::vector<int> order (unselected.begin(), unselected.begin() + (long) before);
        order.insert (order.end(), selected.begin(), selected.end());
        order.insert (order.end(), unselected.begin() + (long) before, unselected.end());
        return order;
    }
}
