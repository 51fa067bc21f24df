// The arithmetic of reordering rows by drag without a window: the slot nearest to the dragged row, and the
// order in which a selected block gathers.
#include "panels/layers/LayerDragOrder.h"

#include <gtest/gtest.h>

TEST (LayerDragOrder, TheNearestSlotCentreWinsAndATieKeepsTheUpperSlot)
{
    // Rows of 41 pixels stand 42 apart: slot centres at 21, 63, 105, 147; a dragged row's centre is its
    // y + 20.
    const std::vector<int> heights { 41, 41, 41, 41 };

    struct Case { int rowY; int slot; };
    const Case cases[] = {
        { 0, 0 },       // centre 20, one from slot 0
        { 42, 1 },      // centre 62
        { 22, 0 },      // centre 42: 21 from both slot 0 and slot 1, the upper wins
        { 23, 1 },      // centre 43
        { -200, 0 },    // above the list
        { 5000, 3 },    // below it
    };

    for (const auto& c : cases)
        EXPECT_EQ (LayerDragOrder::findDropSlot (heights, c.rowY, 41), c.slot) << "row y " << c.rowY;

    // Taller rows (a row with its sub-rows) move the later slots down.
    EXPECT_EQ (LayerDragOrder::findDropSlot ({ 41, 93, 41 }, 150, 41), 2);
    EXPECT_EQ (LayerDragOrder::findDropSlot ({}, 10, 41), 0);
}

TEST (LayerDragOrder, TheSelectedBlockGathersAfterThePassedUnselectedRows)
{
    // Top down: R5, R4, R3, R2, R1.
    const std::vector<bool> r4AndR2 { false, true, false, true, false };

    struct Case { const char* what; std::vector<bool> selected; int y, a, h; std::vector<int> order; };
    const Case cases[] = {
        { "R2 dragged to the top, R4 above it",  r4AndR2, 0, 41, 41,    { 1, 3, 0, 2, 4 } },   // R4 R2 R5 R3 R1
        { "after one unselected row",            r4AndR2, 84, 41, 41,   { 0, 1, 3, 2, 4 } },   // R5 R4 R2 R3 R1
        { "after two",                           r4AndR2, 126, 41, 41,  { 0, 2, 1, 3, 4 } },
        { "past the end: the block goes last",   r4AndR2, 4000, 41, 41, { 0, 2, 4, 1, 3 } },
        { "three scattered rows keep their order", { true, false, true, false, true }, 42, 0, 41, { 1, 0, 2, 4, 3 } },
        { "a row of no height",                  r4AndR2, 50, 0, 0,     { 1, 3, 0, 2, 4 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (LayerDragOrder::regroupOrder (c.selected, c.y, c.a, c.h), c.order) << c.what;
}
