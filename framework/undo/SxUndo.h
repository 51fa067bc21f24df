#pragma once

#include "core/propertyset/SxPropertySet.h"

#include <array>

//==============================================================================
/**
    The undo history of the application component: five snapshot slots of the whole document, the slot
    that matches what is on screen (current) and the newest slot redo may reach (newest); -1 means none.
    A plain model with no window: the component takes the snapshots and restores what stepBack and
    stepForward answer. Message thread.

    Once five snapshots are held, each push drops the oldest, so four undo steps remain. A push after
    undos discards every snapshot above the new one.
*/
class SxUndo
{
public:
    static constexpr int slotCount = 5;

    SxUndo() = default;
    virtual ~SxUndo() = default;

    /** Five new empty slots and current = -1. newest stays: the next push sets it, and a redo before that
        only reaches empty slots, which restore nothing.
    */
    void reset();

    /** Stores a copy of the snapshot in the slot after current and makes it both current and newest; with
        the store full the slots move down one first, dropping the oldest.
    */
    void push (const SxPropertySet& snapshot);

    /** One step back: the snapshot to restore, or null when current was already the oldest (current then
        stays at 0) or nothing is held.
    */
    const SxPropertySet* stepBack();

    /** One step forward: the snapshot to restore, or null at the newest (current = newest then). */
    const SxPropertySet* stepForward();

    int getCurrent() const noexcept                 { return current; }
    int getNewest() const noexcept                  { return newest; }

    /** The slot's snapshot (an empty set where none was taken); index 0 to 4. */
    const SxPropertySet& getSlot (int index) const  { return slots[(size_t) index]; }

private:
    std::array<SxPropertySet, slotCount> slots;
    int current = -1;
    int newest = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxUndo)
};
