// The preset browser's arithmetic and folder rules without a window: natural order, the folder signature,
// resolving stored folder names (and refusing ones that leave the presets folder), the expanded height, the
// tab rows, arrow paging, the grid sizes, the group widths and the favourites text.
#include "panels/presets/PresetBrowserLayout.h"

#include <gtest/gtest.h>

#include <unistd.h>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace PresetBrowserLayoutTestFile
{

using namespace PresetBrowserLayout;

// The order is the one a person expects of numbered names: 2 comes before 10 although the
// character 1 sorts before 2, and a name that starts with a digit comes before one that starts
// with a letter. A shorter name comes before a longer one that begins with it.
TEST (PresetBrowserLayout, NaturalOrderIgnoresCaseComparesNumbersByValueAndPutsDigitsFirst)
{
    struct Case { const char* before; const char* after; };
    const Case cases[] = {
        { "2 Cards",  "10 Cards" },
        { "10 Cards", "Cards" },
        { "a",        "B" },
        { "9",        " x" },
        { "Snow 2",   "Snow 10" },
        { "snow",     "Snowman" },
        { "Snow 9b",  "Snow 10a" },
    };

    for (const auto& c : cases)
    {
        // Both directions are checked, since sorting needs the two answers to have opposite signs.
        EXPECT_LT (compareNatural (c.before, c.after), 0) << c.before << " < " << c.after;
        EXPECT_GT (compareNatural (c.after, c.before), 0) << c.after << " > " << c.before;
    }

    // Zero does not mean the same text: names that differ in case or in leading zeros compare as
    // equal, so this comparison cannot tell two such folders apart.
    EXPECT_EQ (compareNatural ("Snow", "snow"), 0);
    EXPECT_EQ (compareNatural ("Snow 02", "Snow 2"), 0);

    juce::StringArray names { "Cards", "10 Cards", "2 Cards" };
    sortNatural (names);
    EXPECT_EQ (names.joinIntoString ("|"), "2 Cards|10 Cards|Cards");
}

TEST (PresetBrowserLayout, FolderSignatureListsCategoriesAndTheirSubfolders)
{
    juce::Array<CategoryNames> tree;
    tree.add ({ "A", { "x", "y" } });
    tree.add ({ "B", {} });
    // A category is its name and a slash, then its subfolders, each ended by a colon, then a bar.
    // The separators keep a subfolder tied to its category, so moving x from A to B changes the
    // text. An empty tree still gives one bar, which differs from an empty string.
    EXPECT_EQ (folderSignature (tree), "|A/x:y:|B/|");
    EXPECT_EQ (folderSignature ({}), "|");
}

// The presets root lies one level inside the temporary base folder, so that Outside can be its
// neighbour: a real folder that ../Outside would reach if names were joined without a check.
class PresetFolderNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = juce::File::createTempFile ("presetfolders");
        root = base.getChildFile ("EffectPresets");
        root.getChildFile ("Cards").createDirectory();
        root.getChildFile ("Winter").getChildFile ("Snow").createDirectory();
        root.getChildFile (".hidden").createDirectory();
        root.getChildFile ("loose.pre").create();
        base.getChildFile ("Outside").createDirectory();
    }

    void TearDown() override                    { base.deleteRecursively(); }

    // The folders are listed again on each call, so a link or folder that a test adds after SetUp
    // is taken into account.
    juce::String resolve (const juce::String& name)
    {
        const auto categories = listSubfolders (root);
        return resolveFolderName (name, root, {}, categories, categories);
    }

    juce::File base, root;
};

TEST_F (PresetFolderNames, SubfoldersSkipHiddenOnesAndFiles)
{
    const auto folders = listSubfolders (root);
    ASSERT_EQ (folders.size(), 2);
    EXPECT_EQ (juce::File (folders[0]).getFileName(), "Cards");
    EXPECT_EQ (juce::File (folders[1]).getFileName(), "Winter");
    // A root that does not exist gives an empty list, not a failure.
    EXPECT_TRUE (listSubfolders (base.getChildFile ("missing")).isEmpty());
}

TEST_F (PresetFolderNames, StoredNamesResolveInsideTheRootOnly)
{
    // This has to succeed for the Link row to mean anything: without the link that name would be
    // refused merely for being missing.
    ASSERT_EQ (symlink (base.getChildFile ("Outside").getFullPathName().toRawUTF8(),
                        root.getChildFile ("Link").getFullPathName().toRawUTF8()), 0);

    // An empty expected path means the name is refused. Snow is found although it is not directly
    // under the root, because the subfolders of the categories are searched too.
    struct Case { const char* name; juce::String expected; };
    const Case cases[] = {
        { "EffectPresets/Cards", root.getChildFile ("Cards").getFullPathName() },
        { "Cards",               root.getChildFile ("Cards").getFullPathName() },
        { "Winter/Snow",         root.getChildFile ("Winter/Snow").getFullPathName() },
        { "Snow",                root.getChildFile ("Winter/Snow").getFullPathName() },   // a group's sub-folder
        { "",                    {} },
        { "../Outside",          {} },
        { "../x",                {} },
        { "Link",                {} },                                                     // a link out of root
        { "Missing",             {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (resolve (c.name), c.expected) << c.name;

    // An absolute path needs its own check, because getChildFile returns an absolute path as it
    // stands instead of placing it under the root.
    EXPECT_EQ (resolve (base.getChildFile ("Outside").getFullPathName()), juce::String());
}

TEST_F (PresetFolderNames, RelativeFolderIsEmptyForTheRootAndOutsideIt)
{
    EXPECT_EQ (getRelativeFolder (root.getChildFile ("Winter/Snow"), root), "Winter/Snow");
    EXPECT_EQ (getRelativeFolder (root, root), "");
    // The root itself and a folder outside it give the same empty text, so a caller cannot tell
    // the two apart by this result.
    EXPECT_EQ (getRelativeFolder (base.getChildFile ("Outside"), root), "");
}

TEST (PresetBrowserLayout, ExpandedHeightAddsAtMostFourRowsAndStaysInItsBounds)
{
    DockedHeightInput in;
    in.dockHeight = 155;
    in.dockBottom = 768;
    in.documentTop = 63;
    in.insideTop = 0;
    in.tabsHeight = 28;
    in.savedGridHeight = 128;
    // The limit is 768 - 14 - 63 = 691. Less 28 for the tabs and 9 below the grid, 654 remain,
    // room for five rows of 115. With four rows the height is 28 + 460 + 9 = 497.
    EXPECT_EQ (getDockedPanelHeight (in), 497) << "fit 5, capped at 4 rows of 115";

    in.savedGridHeight = 90;
    // A row is the thumbnail and its label: 40 + 39 = 79 here, and 76 + 39 = 115 for a saved grid
    // height of 128.
    EXPECT_EQ (getExpandedRowHeight (90), 79);
    EXPECT_EQ (getDockedPanelHeight (in), 28 + 4 * 79 + 9);

    in.dockBottom = 300;       // limit 223: two rows fit
    // 223 - 28 - 9 = 186 holds two rows of 79, and the resulting 195 is still above the dock's
    // 155.
    EXPECT_EQ (getDockedPanelHeight (in), 28 + 2 * 79 + 9);

    in.dockBottom = 250;       // limit 173: one row, lower than the dock, so the dock's height
    // One row would give 28 + 79 + 9 = 116, and expanding must not make the panel lower than its
    // dock.
    EXPECT_EQ (getDockedPanelHeight (in), 155);

    in.dockBottom = 100;       // the limit lies below the dock height
    EXPECT_EQ (getDockedPanelHeight (in), 155);

    in.dockBottom = 768;
    in.fixedHeight = 5000;     // a fixed height is clamped to the limit
    // The input is shared by the steps of this test, so the dock's bottom was put back first. The
    // result is the limit of 691, not the four row height.
    EXPECT_EQ (getDockedPanelHeight (in), 768 - 14 - 63);
}

TEST (PresetBrowserLayout, TabRowsSpreadTheTabsOverColumns)
{
    // Two tabs of 150 fit in 300, so five tabs need three rows. The tab at index 3 is the second
    // of the second row, hence x 150 and y 28.
    const auto fiveTabs = layoutTabRows (300, 5, 150);
    EXPECT_EQ (fiveTabs.perRow, 2);
    EXPECT_EQ (fiveTabs.rows, 3);
    EXPECT_EQ (fiveTabs.columns, 2);
    EXPECT_EQ (getTabCell (fiveTabs, 300, 3), juce::Rectangle<int> (150, 28, 150, 28));

    // A tab of 130 does not fit in 120, yet one per row is kept, so the row count never comes from
    // a division by zero.
    const auto narrow = layoutTabRows (120, 3, 130);
    EXPECT_EQ (narrow.perRow, 1);
    EXPECT_EQ (narrow.rows, 3);
    EXPECT_EQ (narrow.columns, 1);

    EXPECT_EQ (layoutTabRows (300, 0, 150).rows, 1);
}

TEST (PresetBrowserLayout, ArrowsPageByAStepClampedAtBothEnds)
{
    // With 500 visible the step is 400. From 1400 that would reach 1800, but the last position is
    // 2000 - 500 = 1500. Content narrower than the view has no position other than 0.
    struct Case { int viewX, visible, content; bool forward; int expected; };
    const Case cases[] = {
        { 0,   500, 2000, true,  400 },
        { 0,   50,  2000, true,  60 },       // at least 60
        { 1400, 500, 2000, true,  1500 },    // the end
        { 100, 500, 2000, false, 0 },        // the start
        { 0,   500, 300,  true,  0 },        // no overflow
    };

    for (const auto& c : cases)
        EXPECT_EQ (getPagedViewX (c.viewX, c.visible, c.content, c.forward), c.expected) << c.viewX << " " << c.visible;

    const auto none = getArrowsShown (0, 500, 500, true);
    EXPECT_FALSE (none.left);
    EXPECT_FALSE (none.right);
    const auto middle = getArrowsShown (100, 500, 1000, true);
    EXPECT_TRUE (middle.left);
    EXPECT_TRUE (middle.right);
    // At 500 the visible 500 reach the content's end at 1000, so nothing is left to show on the
    // right.
    const auto end = getArrowsShown (500, 500, 1000, true);
    EXPECT_TRUE (end.left);
    EXPECT_FALSE (end.right);
    // The last argument switches the arrows off, even at a position where the left one would be
    // shown.
    EXPECT_FALSE (getArrowsShown (100, 500, 1000, false).left);
}

TEST (PresetBrowserLayout, GridSizesForTheStripTheColumnAndTheExpandedLayout)
{
    const auto strip = getStripMetrics (128);
    EXPECT_EQ (strip.labelHeight, 39);
    EXPECT_EQ (strip.thumbnailSize, 76);

    const auto expanded = getExpandedMetrics (1024, 128);
    EXPECT_EQ (expanded.thumbnailSize, 76);
    EXPECT_EQ (expanded.rowHeight, 115);
    // A column takes the thumbnail plus 16: 76 + 16 = 92, and 1002 / 92 gives 10. The gap is then
    // (1024 - 760 - 10) / 11 = 23. For the small grid it is 40 + 16 = 56, and 578 / 56 gives 10 as
    // well.
    EXPECT_EQ (expanded.columns, (1024 - 22) / 92);
    EXPECT_EQ (expanded.gap, juce::jmax (5, (1024 - 76 * expanded.columns - 10) / (expanded.columns + 1)));

    const auto small = getExpandedMetrics (600, 90);
    EXPECT_EQ (small.thumbnailSize, 40);
    EXPECT_EQ (small.rowHeight, 79);
    EXPECT_EQ (small.columns, (600 - 22) / 56);

    // A width of 10 has no room for a cell, but one column is kept, so code that divides by the
    // count can rely on it.
    EXPECT_EQ (getExpandedMetrics (10, 128).columns, 1);
    EXPECT_EQ (getColumnMetrics (212, 2).thumbnailSize, 95);
}

TEST (PresetBrowserLayout, GroupButtonAndListWidthsFollowTheLongestName)
{
    // The button is the name's width plus 46, held between 80 and 200: 34 gives 80 and 154 gives
    // 200. The list is the name plus 40 and at least 110, and it goes on growing where the button
    // stops: 200 gives 240. The rows sit on both sides of each turning point.
    struct Case { int name, button, popover; };
    const Case cases[] = {
        { 0,   80,  110 },
        { 33,  80,  110 },
        { 34,  80,  110 },
        { 69,  115, 110 },
        { 70,  116, 110 },
        { 153, 199, 193 },
        { 154, 200, 194 },
        { 200, 200, 240 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (getGroupButtonWidth (c.name), c.button) << c.name;
        EXPECT_EQ (getGroupPopoverWidth (c.name), c.popover) << c.name;
    }

    struct Row { int room, height; };
    // The height is the room less 3, held between 22 and 26: 25 gives 22 and 29 gives 26.
    for (const auto& r : { Row { 0, 22 }, Row { 24, 22 }, Row { 25, 22 }, Row { 28, 25 }, Row { 29, 26 }, Row { 80, 26 } })
        EXPECT_EQ (getGroupPopoverRowHeight (r.room), r.height) << r.room;
}

TEST (PresetBrowserLayout, FavouritesTextRoundTrips)
{
    // The last name is ended by a semicolon too. When read back, text after the last semicolon is
    // dropped, so a list without its closing mark loses its last name.
    EXPECT_EQ (favouritesToText ({ "Snow", "Stars" }), "Snow;Stars;");
    EXPECT_EQ (favouritesFromText ("Snow;Snowman;").joinIntoString ("|"), "Snow|Snowman");
    EXPECT_EQ (favouritesFromText ("Snow;trailing").joinIntoString ("|"), "Snow");
    EXPECT_TRUE (favouritesFromText ("").isEmpty());
}

} // namespace PresetBrowserLayoutTestFile
