#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    The preset browser's arithmetic and folder rules, free of components so they are tested without a
    window: the natural order of preset and folder names, the folder tree's signature, resolving a stored
    folder name, the expanded height, the tab rows, the arrow paging, the grid sizes, the group button and
    list widths, and the favourites text. Any thread (the folder functions read the disk).
*/
namespace PresetBrowserLayout
{
    //==============================================================================
    /** Natural order: case ignored, runs of digits compared by their value, a digit before any other
        character. Negative, 0 or positive like strcmp. JUCE's compareNatural skips blanks and orders
        punctuation by code, which puts " x" before "9".
    */
    int compareNatural (const juce::String& a, const juce::String& b);

    /** Sorts names (or paths, by their whole text) in natural order. */
    void sortNatural (juce::StringArray& names);

    /** The visible sub-folders of folder, full paths in natural order of their names; empty when missing. */
    juce::StringArray listSubfolders (const juce::File& folder);

    /** One category of the tree: its name and the names of its sub-folders, in order. */
    struct CategoryNames
    {
        juce::String name;
        juce::StringArray subfolders;
    };

    /** "|" then, for each category, its name, "/", each sub-folder's name followed by ":", and "|". */
    juce::String folderSignature (const juce::Array<CategoryNames>& categories);

    /** True when folder is root or lies inside it after both are made canonical (links followed, ".."
        removed); a missing folder is never inside.
    */
    bool isCanonicallyInside (const juce::File& folder, const juce::File& root);

    /** folder's path relative to root ("Cards", "Winter/Snow"), or empty for root itself or a folder outside. */
    juce::String getRelativeFolder (const juce::File& folder, const juce::File& root);

    /** A stored folder name made a full folder path, or empty: a leading "<root name>/" is dropped; root/name
        when it is an existing folder inside root; else the first folder whose last path component equals
        the name exactly among tabFolders, the sub-folders of each group and categoryFolders. Names that
        leave root ("..", absolute paths, links out of it) resolve to empty.
    */
    juce::String resolveFolderName (const juce::String& name, const juce::File& root,
                                    const juce::StringArray& tabFolders, const juce::StringArray& groupFolders,
                                    const juce::StringArray& categoryFolders);

    //==============================================================================
    /** What the expanded height depends on, in the browser parent's coordinates. */
    struct DockedHeightInput
    {
        int dockHeight = 0;
        int dockBottom = 0;
        int documentTop = 0;       // 0 when the canvas has another parent
        int insideTop = 0;         // the y of "mainInsideComponent"
        int tabsHeight = 28;       // the tab rows' height in the expanded layout
        int savedGridHeight = 128;
        int fixedHeight = 0;       // getFixedPanelHeight's answer; above 0 it replaces the computed height
    };

    /** The space the panel may grow into: dock bottom - 14 - the canvas top. */
    int getExpandLimit (int dockBottom, int documentTop) noexcept;

    /** The full expanded height: at most four thumbnail rows, clamped to [dock height, max (dock height, limit)]. */
    int getDockedPanelHeight (const DockedHeightInput&) noexcept;

    /** The height of a thumbnail row in the expanded layout: 79 below 93, else normalHeight - 13. */
    int getExpandedRowHeight (int normalHeight) noexcept;

    //==============================================================================
    /** The tab rows of the expanded layout. */
    struct TabRows
    {
        int perRow = 1;
        int rows = 1;
        int columns = 1;
    };

    /** n tabs in a scroller parent of width P whose widest tab is widestTab. */
    TabRows layoutTabRows (int parentWidth, int tabCount, int widestTab) noexcept;

    /** Tab index's cell (row height 28) in that layout. */
    juce::Rectangle<int> getTabCell (const TabRows&, int parentWidth, int index) noexcept;

    /** The view's x after an arrow click: a step of max (60, visible width x 4 / 5), clamped to the content. */
    int getPagedViewX (int viewX, int visibleWidth, int contentWidth, bool towardsEnd) noexcept;

    /** Which arrows show: left when scrolled away from the start, right when not at the end; none without
        overflow or while the strip is hidden.
    */
    struct ArrowsShown { bool left = false, right = false; };
    ArrowsShown getArrowsShown (int viewX, int visibleWidth, int contentWidth, bool stripVisible) noexcept;

    //==============================================================================
    /** The thumbnail grid's sizes. */
    struct GridMetrics
    {
        int thumbnailSize = 100;
        int labelHeight = 0;
        int columns = 1;
        int rowHeight = 0;
        int gap = 5;
    };

    /** The docked strip: labels 39 high and thumbnails of list height - 52. */
    GridMetrics getStripMetrics (int listHeight) noexcept;

    /** A vertical column of columnCount thumbnails per row. */
    GridMetrics getColumnMetrics (int listWidth, int columnCount) noexcept;

    /** The expanded layout, sized by the docked grid's height. */
    GridMetrics getExpandedMetrics (int listWidth, int normalHeight) noexcept;

    /** The group button: 80 up to a name of 33 px, name + 46 below 154, else 200. */
    int getGroupButtonWidth (int widestName) noexcept;

    /** The group list: 110 up to a name of 69 px, name + 40 below 200, else 240. */
    int getGroupPopoverWidth (int widestName) noexcept;

    /** The group list's rows, by the room e per group: 22 below 25, e - 3 below 29, else 26. */
    int getGroupPopoverRowHeight (int spacePerGroup) noexcept;

    //==============================================================================
    /** Each favourite followed by ";" ("Snow;Stars;"). */
    juce::String favouritesToText (const juce::StringArray& favourites);

    /** The names before each ";", in stored order; text after the last ";" is ignored. */
    juce::StringArray favouritesFromText (const juce::String& text);
}
