// The undo store on its own: sequences of reset, push, stepBack and stepForward, each step checked by the
// current and newest slots and by the snapshot answered. No window.
#include "framework/undo/SxUndo.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

// Checked at compile time, so making the store copyable stops the build instead of failing a test.
static_assert (! std::is_copy_constructible_v<SxUndo> && ! std::is_copy_assignable_v<SxUndo>,
               "the store holds the history of one component");

namespace
{
    // "nothing": no snapshot answered, or an empty one (an unfilled slot restores nothing).
    constexpr int nothing = -1;

    // Push steps answer no snapshot; their column is not looked at.
    constexpr int notAsked = -2;

    enum class Op { reset, push, back, forward };

    // One call on the store and the state it must leave behind. The current and newest slots are
    // compared after every step, including those that answer nothing.
    struct Step
    {
        Op op;
        int edit;           // push: the snapshot's "edit" value
        int current, newest;
        int answered;       // back and forward: the "edit" value answered, or nothing
    };

    struct Sequence
    {
        const char* name;
        std::vector<Step> steps;
    };

    // Even edit 0 stores a key, so the opened state can be told apart from an unfilled slot, which
    // has none.
    SxPropertySet snapshotOf (int edit)
    {
        SxPropertySet set;
        set.setInt ("edit", edit);
        return set;
    }

    // JUCE lists a set's keys only through a non-const accessor; the component restores from a copy too.
    int keyCount (const SxPropertySet& set)
    {
        SxPropertySet copy (set);
        return copy.getAllProperties().size();
    }

    // Turns an answer into one number for the table. A null pointer, an empty set and a set
    // without "edit" all become nothing, so no pushed edit may use -1.
    int editOf (const SxPropertySet* answer)
    {
        if (answer == nullptr || keyCount (*answer) == 0)
            return nothing;

        return answer->getIntValue ("edit", nothing);
    }

    // These helpers keep the table short. The first argument of back and forward is the edit
    // answered, that of push is the edit stored, and the slots follow as current, then newest.
    Step reset (int current, int newest)            { return { Op::reset, 0, current, newest, notAsked }; }
    Step push (int edit, int current, int newest)   { return { Op::push, edit, current, newest, notAsked }; }
    Step back (int answered, int current, int newest)    { return { Op::back, 0, current, newest, answered }; }
    Step forward (int answered, int current, int newest) { return { Op::forward, 0, current, newest, answered }; }
}

TEST (SxUndo, StartsWithFiveEmptySlotsAndNothingHeld)
{
    SxUndo store;

    EXPECT_EQ (store.getCurrent(), -1);
    EXPECT_EQ (store.getNewest(), -1);

    // An unfilled slot can still be read and gives an empty set.
    for (int i = 0; i < SxUndo::slotCount; ++i)
        EXPECT_EQ (keyCount (store.getSlot (i)), 0) << "slot " << i;
}

TEST (SxUndo, SequencesOfPushesAndStepsTable)
{
    // "open" is edit 0, the state of the freshly opened picture.
    const Sequence sequences[] =
    {
        { "six edits after opening: the opened state is gone, four undos reach edit 2, a fifth does nothing",
          { reset (-1, -1), push (0, 0, 0), push (1, 1, 1), push (2, 2, 2), push (3, 3, 3), push (4, 4, 4),
            push (5, 4, 4), push (6, 4, 4),
            back (5, 3, 4), back (4, 2, 4), back (3, 1, 4), back (2, 0, 4), back (nothing, 0, 4),
            back (nothing, 0, 4) } },

        { "three edits, two undos, one redo: on edit 2; a new edit then makes redo a no-op",
          { reset (-1, -1), push (0, 0, 0), push (1, 1, 1), push (2, 2, 2), push (3, 3, 3),
            back (2, 2, 3), back (1, 1, 3), forward (2, 2, 3),
            push (7, 3, 3), forward (nothing, 3, 3), back (2, 2, 3), forward (7, 3, 3) } },

        { "store full (current = newest = 4): redo does nothing",
          { push (0, 0, 0), push (1, 1, 1), push (2, 2, 2), push (3, 3, 3), push (4, 4, 4),
            forward (nothing, 4, 4), back (3, 3, 4), forward (4, 4, 4), forward (nothing, 4, 4) } },

        { "opened only: undo and redo restore nothing",
          { reset (-1, -1), push (0, 0, 0), back (nothing, 0, 0), forward (nothing, 0, 0), back (nothing, 0, 0) } },

        { "reset without a push, then a step forward: nothing",
          { reset (-1, -1), forward (nothing, -1, -1), back (nothing, 0, -1) } },

        { "reset after a history keeps newest: redo meets only emptied slots",
          { push (0, 0, 0), push (1, 1, 1), push (2, 2, 2), reset (-1, 2),
            forward (nothing, 0, 2), forward (nothing, 1, 2), forward (nothing, 2, 2), forward (nothing, 2, 2),
            push (9, 3, 3), back (nothing, 2, 3) } },
    };

    for (const auto& sequence : sequences)
    {
        // A fresh store for each sequence, so those without a leading reset also start at -1.
        SxUndo store;
        int stepIndex = 0;

        for (const auto& step : sequence.steps)
        {
            // The index goes up here, inside the trace, so a failure names its step counted from
            // 0.
            SCOPED_TRACE (::testing::Message() << sequence.name << ", step " << stepIndex++);
            // Stays null for reset and push, whose rows carry notAsked and skip the comparison of
            // answers.
            const SxPropertySet* answer = nullptr;

            switch (step.op)
            {
                case Op::reset:     store.reset(); break;
                case Op::push:      store.push (snapshotOf (step.edit)); break;
                case Op::back:      answer = store.stepBack(); break;
                case Op::forward:   answer = store.stepForward(); break;
            }

            EXPECT_EQ (store.getCurrent(), step.current);
            EXPECT_EQ (store.getNewest(), step.newest);

            if (step.answered != notAsked)
            {
                EXPECT_EQ (editOf (answer), step.answered);
            }
        }
    }
}

TEST (SxUndo, AFullStoreDropsTheOldestAndKeepsTheOthersInOrder)
{
    SxUndo store;

    // Seven pushes into five slots drop edits 0 and 1. Slot 0 then holds 2 and slot 4 holds 6,
    // hence i + 2.
    for (int edit = 0; edit <= 6; ++edit)
        store.push (snapshotOf (edit));

    for (int i = 0; i < SxUndo::slotCount; ++i)
        EXPECT_EQ (store.getSlot (i).getIntValue ("edit", nothing), i + 2) << "slot " << i;
}

TEST (SxUndo, APushKeepsItsOwnCopyAndResetEmptiesEverySlot)
{
    SxUndo store;
    auto set = snapshotOf (1);
    SxPropertySet child;
    child.setInt ("inner", 3);
    set.addChildSet (child, "EffectDictionary1");

    // The set is changed after this call in two ways, a new value and a second child set. The slot
    // must show neither, so it still has edit 1 and one child.
    store.push (set);
    set.setInt ("edit", 99);
    set.addChildSet (child, "EffectDictionary2");

    EXPECT_EQ (store.getSlot (0).getIntValue ("edit", nothing), 1) << "the caller's later change stays out";
    EXPECT_EQ (store.getSlot (0).getNumChildSets(), 1);
    EXPECT_EQ (store.getSlot (0).getChildSet ("EffectDictionary1").getIntValue ("inner", 0), 3);

    // A second filled slot, so the reset has more than the first one to empty.
    store.push (snapshotOf (2));
    store.reset();

    for (int i = 0; i < SxUndo::slotCount; ++i)
    {
        EXPECT_EQ (keyCount (store.getSlot (i)), 0) << "slot " << i;
        // Child sets are checked apart from the keys, because a slot could lose its keys and still
        // hold a child from the earlier push.
        EXPECT_EQ (store.getSlot (i).getNumChildSets(), 0) << "slot " << i;
    }
}
