/*
 * Keeps the snapshots in order, oldest at slot 0: push writes after current, and the two steps
 * move only current, handing out pointers into slots that a later push or reset may overwrite.
 */
#include "framework/undo/SxUndo.h"

#include <algorithm>

void SxUndo::reset()
{
    for (auto& slot : slots)
        slot = SxPropertySet();

    current = -1;
}

void SxUndo::push (const SxPropertySet& snapshot)
{
    const int old = current;
    current = old + 1;

    if (old >= slotCount - 1)
    {
        current = slotCount - 1;
        // With old = 4, slots 1 to 4 move to 0 to 3, leaving slot 4 for the new snapshot.
        std::move (slots.begin() + 1, slots.end(), slots.begin());
    }

    newest = current;
    slots[(size_t) current] = snapshot;
}

const SxPropertySet* SxUndo::stepBack()
{
    const int i = current;
    current = i - 1;

    // The oldest snapshot is the state the history starts from: there is nothing before it.
    if (i < 1)
    {
        current = 0;
        return nullptr;
    }

    return &slots[(size_t) (i - 1)];
}

const SxPropertySet* SxUndo::stepForward()
{
    if (current < newest)
    {
        ++current;
        return &slots[(size_t) current];
    }

    current = newest;
    return nullptr;
}
