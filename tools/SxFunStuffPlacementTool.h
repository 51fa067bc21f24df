#pragma once

#include "core/items/SxFunItem.h"
#include "tools/SxFunStuffPlacementToolCallback.h"
#include "tools/SxTool.h"

#include <vector>

//==============================================================================
/**
    The canvas tool for the placed items of one owner: one item at a time is selected, and the owner is told
    of every change. Message thread.

    For now the tool keeps its owner, its selection and the reorder of the owner's list; its painting,
    gestures and item buttons are not built yet. Header-only, as SxTool is.
*/
class SxFunStuffPlacementTool : public SxTool
{
public:
    using SxTool::SxTool;

    /** Moves the item at selectedIndex to the end of the owner's list (the top); selectedIndex follows.
        Nothing with no selection or fewer than two items. No report, no repaint.
    */
    virtual void bringSelectedToFront()
    {
        moveSelected (true);
    }

    /** The same to the start of the list (the bottom); selectedIndex becomes 0. */
    virtual void sendSelectedToBack()
    {
        moveSelected (false);
    }

    /** Selects item alone (null: nothing): every item's corners refreshed and selected flag cleared, the
        item's flag set, selectedIndex its last position in the owner's list (-1 when absent), moved to the
        top when bringToFrontOnSelect, then the owner told itemSelected with the item at selectedIndex.
    */
    virtual void selectItem (SxFunItem* item)
    {
        if (itemCallback == nullptr)
            return;

        auto& items = itemCallback->getItems (this);

        for (auto* each : items)
        {
            each->updateCorners();
            each->isSelected = false;
        }

        if (item != nullptr)
            item->isSelected = true;

        selectedIndex = -1;

        for (int i = (int) items.size(); --i >= 0;)
        {
            if (items[(size_t) i] == item && item != nullptr)
            {
                selectedIndex = i;
                break;
            }
        }

        if (bringToFrontOnSelect)
            bringSelectedToFront();

        auto& current = itemCallback->getItems (this);
        const bool valid = selectedIndex >= 0 && selectedIndex < (int) current.size();
        itemCallback->itemSelected (this, valid ? current[(size_t) selectedIndex] : nullptr);
    }

    //==============================================================================
    /** The owner whose list the tool works on; set right after construction, not owned. */
    SxFunStuffPlacementToolCallback* itemCallback = nullptr;

    /** Selecting an item also moves it to the top of the owner's list. */
    bool bringToFrontOnSelect = false;

    /** Position of the selected item in the owner's list; -1 when none. */
    int selectedIndex = 0;

private:
    void moveSelected (bool toFront)
    {
        if (itemCallback == nullptr || selectedIndex == -1)
            return;

        auto& items = itemCallback->getItems (this);

        if (items.size() < 2 || selectedIndex < 0 || selectedIndex >= (int) items.size())
            return;

        auto* item = items[(size_t) selectedIndex];
        items.erase (items.begin() + selectedIndex);

        if (toFront)
        {
            items.push_back (item);
            selectedIndex = (int) items.size() - 1;
        }
        else
        {
            items.insert (items.begin(), item);
            selectedIndex = 0;
        }
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxFunStuffPlacementTool)
};
