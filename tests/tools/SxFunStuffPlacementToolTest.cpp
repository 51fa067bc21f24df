// The item tool's selection and reorder of its owner's list.
#include "core/items/SxFunItem.h"
#include "tools/SxFunStuffPlacementTool.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    /** An owner of four items A, B, C, D that records what the tool tells it. */
    struct Owner : public SxFunStuffPlacementToolCallback
    {
        // The four items live on the heap and stay put in owned, while items holds plain pointers
        // to them. The tool can therefore reorder items freely without moving an item or changing
        // who owns it.
        Owner()
        {
            for (int i = 0; i < 4; ++i)
            {
                owned.push_back (std::make_unique<SxFunItem>());
                // Names come from the index, so i = 2 gives "C". order() and told use them as
                // labels.
                owned.back()->placementImageFileName = juce::String::charToString ((juce::juce_wchar) ('A' + i));
                items.push_back (owned.back().get());
            }
        }

        void itemPlacementChanged (SxFunStuffPlacementTool*, SxFunItem*, const SxPlacement*, SxRect*, bool) override {}
        std::vector<SxFunItem*>& getItems (SxFunStuffPlacementTool*) override    { return items; }
        void removeItem (SxFunItem*) override {}
        void resetItem (SxFunItem*) override {}

        // A null item is logged as "null", so a cleared selection leaves an entry too.
        void itemSelected (SxFunStuffPlacementTool*, SxFunItem* item) override
        {
            told.add (item != nullptr ? item->placementImageFileName : juce::String ("null"));
        }

        // Joins the names in list order and stars the selected ones, so one string checks both
        // order and flags, as in "A,B,C*,D".
        juce::String order() const
        {
            juce::StringArray names;

            for (auto* item : items)
                names.add (item->placementImageFileName + (item->isSelected ? "*" : ""));

            return names.joinIntoString (",");
        }

        std::vector<std::unique_ptr<SxFunItem>> owned;
        std::vector<SxFunItem*> items;
        juce::StringArray told;
    };

    TEST (SxFunStuffPlacementTool, SelectingAnItemSelectsItAloneAndTellsTheOwner)
    {
        Owner owner;
        SxFunStuffPlacementTool tool ("items");
        tool.itemCallback = &owner;
        // Flags set by hand on both sides of C: selecting C has to clear marks that the tool did
        // not set itself.
        owner.items[0]->isSelected = owner.items[3]->isSelected = true;

        tool.selectItem (owner.items[2]);
        EXPECT_EQ (owner.order(), "A,B,C*,D");
        EXPECT_EQ (tool.selectedIndex, 2);

        tool.selectItem (nullptr);
        EXPECT_EQ (owner.order(), "A,B,C,D");
        EXPECT_EQ (tool.selectedIndex, -1);

        SxFunItem stranger;
        // The stranger is not in items, so no index fits it. The owner hears "null", which is the
        // second null in told.
        tool.selectItem (&stranger);
        EXPECT_EQ (tool.selectedIndex, -1);
        EXPECT_EQ (owner.told.joinIntoString (","), "C,null,null") << "an item the owner does not hold is not reported";
    }

    TEST (SxFunStuffPlacementTool, ReorderMovesTheSelectedItemAndTheIndexFollows)
    {
        Owner owner;
        SxFunStuffPlacementTool tool ("items");
        tool.itemCallback = &owner;

        tool.selectItem (owner.items[1]);
        // Front is the end of the list: B goes from index 1 to 3, and C and D each slide down one.
        tool.bringSelectedToFront();
        EXPECT_EQ (owner.order(), "A,C,D,B*");
        EXPECT_EQ (tool.selectedIndex, 3);

        tool.sendSelectedToBack();
        EXPECT_EQ (owner.order(), "B*,A,C,D");
        EXPECT_EQ (tool.selectedIndex, 0);

        tool.bringToFrontOnSelect = true;
        // The list is now B,A,C,D, so index 2 is C. Selecting it also moves it to the end and
        // takes the star from B.
        tool.selectItem (owner.items[2]);
        EXPECT_EQ (owner.order(), "B,A,D,C*");
        EXPECT_EQ (owner.told[owner.told.size() - 1], "C");

        tool.selectItem (nullptr);
        tool.bringSelectedToFront();
        EXPECT_EQ (owner.order(), "B,A,D,C") << "nothing selected, nothing moves";
    }
}
