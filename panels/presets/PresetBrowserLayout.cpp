/*
 * Turns sizes, names and folders into layout numbers and paths, with functions that keep no state
 * between calls. Folder listings are ordered by compareNatural through sortNatural, and
 * resolveFolderName searches such listings but returns a path only after isCanonicallyInside has
 * accepted it. The expanded panel's height and its grid both take their row height from
 * getExpandedRowHeight, which keeps the two in step. Tab cells are computed from the result of
 * layoutTabRows.
 */
#include "panels/presets/PresetBrowserLayout.h"

#include <filesystem>

namespace PresetBrowserLayout
{
namespace
{
    bool isDigit (juce::juce_wchar c) noexcept      { return c >= '0' && c <= '9'; }

    /** The canonical form of an existing folder (links followed); empty when it cannot be made. */
    std::filesystem::path canonicalFolder (const juce::File& folder)
    {
        // The error_code overloads report a missing or unreadable folder through error instead of
        // throwing, and the caller sees an empty path.
        std::error_code error;
        auto path = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);

        if (error || ! std::filesystem::is_directory (path, error))
            return {};

        return path;
    }

    /** The first folder of the list whose last path component is name; empty when none. */
    juce::String findByLastComponent (const juce::StringArray& folders, const juce::String& name)
    {
        for (const auto& folder : folders)
            if (juce::File (folder).getFileName() == name)
                return folder;

        return {};
    }
}

//==============================================================================
int compareNatural (const juce::String& a, const juce::String& b)
{
    auto p = a.getCharPointer();
    auto q = b.getCharPointer();

    for (;;)
    {
        const auto c = *p, d = *q;

        // The text that ends first sorts first, so "Snow" precedes "Snow 2"; when both end
        // together the result is 0.
        if (c == 0 || d == 0)
            return (c == 0 ? 0 : 1) - (d == 0 ? 0 : 1);

        if (isDigit (c) && isDigit (d))
        {
            // Digit runs compare by value: skip leading zeros, then the longer run is larger.
            while (*p == '0') ++p;
            while (*q == '0') ++q;

            auto endP = p, endQ = q;
            int lengthP = 0, lengthQ = 0;
            while (isDigit (*endP)) { ++endP; ++lengthP; }
            while (isDigit (*endQ)) { ++endQ; ++lengthQ; }

            // Comparing lengths instead of converting to a number lets runs of any length work
            // without overflow: "007" against "12" is 1 digit against 2, so it is smaller.
            if (lengthP != lengthQ)
                return lengthP < lengthQ ? -1 : 1;

            // With equal lengths the first differing digit decides. If none differs, as with "07"
            // and "7", the runs tie and the text after them is compared.
            for (; p != endP; ++p, ++q)
                if (*p != *q)
                    return *p < *q ? -1 : 1;

            q = endQ;
            continue;
        }

        if (isDigit (c) != isDigit (d))
            return isDigit (c) ? -1 : 1;

        const auto lc = juce::CharacterFunctions::toLowerCase (c);
        const auto ld = juce::CharacterFunctions::toLowerCase (d);

        if (lc != ld)
            return lc < ld ? -1 : 1;

        ++p;
        ++q;
    }
}

void sortNatural (juce::StringArray& names)
{
    // Names that compare equal, such as "Snow" and "snow", keep the order they came in.
    std::stable_sort (names.begin(), names.end(),
                      [] (const juce::String& x, const juce::String& y) { return compareNatural (x, y) < 0; });
}

juce::StringArray listSubfolders (const juce::File& folder)
{
    juce::StringArray names;

    if (! folder.isDirectory())
        return names;

    for (const auto& child : folder.findChildFiles (juce::File::findDirectories, false))
        if (! child.isHidden() && ! child.getFileName().startsWithChar ('.'))
            names.add (child.getFileName());

    // Sorting the bare names before the paths are built keeps the parent folder's text out of the
    // comparison.
    sortNatural (names);

    juce::StringArray paths;

    for (const auto& name : names)
        paths.add (folder.getChildFile (name).getFullPathName());

    return paths;
}

juce::String folderSignature (const juce::Array<CategoryNames>& categories)
{
    // A category Cards with sub-folders Winter and Snow gives "|Cards/Winter:Snow:|"; no
    // categories give "|".
    juce::String text ("|");

    for (const auto& category : categories)
    {
        text << category.name << "/";

        for (const auto& sub : category.subfolders)
            text << sub << ":";

        text << "|";
    }

    return text;
}

bool isCanonicallyInside (const juce::File& folder, const juce::File& root)
{
    const auto canonicalRoot = canonicalFolder (root);
    const auto canonical = canonicalFolder (folder);

    if (canonicalRoot.empty() || canonical.empty())
        return false;

    auto r = canonicalRoot.begin();
    auto f = canonical.begin();

    // Whole components are compared, so "presets2" does not count as inside "presets". The end
    // test comes first because f may run out before r; root itself passes.
    for (; r != canonicalRoot.end(); ++r, ++f)
        if (f == canonical.end() || *r != *f)
            return false;

    return true;
}

juce::String getRelativeFolder (const juce::File& folder, const juce::File& root)
{
    if (folder.getFullPathName().equalsIgnoreCase (root.getFullPathName()) || ! folder.isAChildOf (root))
        return {};

    return folder.getRelativePathFrom (root);
}

juce::String resolveFolderName (const juce::String& name, const juce::File& root,
                                const juce::StringArray& tabFolders, const juce::StringArray& groupFolders,
                                const juce::StringArray& categoryFolders)
{
    if (name.isEmpty())
        return {};

    auto relative = name;
    const auto rootPrefix = root.getFileName() + "/";

    if (relative.startsWith (rootPrefix))
        relative = relative.substring (rootPrefix.length());

    // An absolute name would replace root in getChildFile; it is only ever matched by its last component.
    if (! juce::File::isAbsolutePath (relative) && relative.isNotEmpty())
    {
        const auto candidate = root.getChildFile (relative);

        // An existing folder that leads out of root ends the search here with an empty result; the
        // lists below are not tried.
        if (candidate.isDirectory())
            return isCanonicallyInside (candidate, root) ? candidate.getFullPathName() : juce::String();
    }

    auto found = findByLastComponent (tabFolders, relative);

    // Group folders are read from disk only while nothing has been found, so a tab folder wins
    // over a group's sub-folder of the same name.
    for (int i = 0; found.isEmpty() && i < groupFolders.size(); ++i)
        found = findByLastComponent (listSubfolders (juce::File (groupFolders[i])), relative);

    if (found.isEmpty())
        found = findByLastComponent (categoryFolders, relative);

    return found.isNotEmpty() && isCanonicallyInside (juce::File (found), root) ? found : juce::String();
}

//==============================================================================
int getExpandLimit (int dockBottom, int documentTop) noexcept
{
    return dockBottom - 14 - documentTop;
}

int getExpandedRowHeight (int normalHeight) noexcept
{
    return normalHeight < 93 ? 79 : normalHeight - 13;
}

int getDockedPanelHeight (const DockedHeightInput& in) noexcept
{
    const int limit = getExpandLimit (in.dockBottom, in.documentTop);
    int height = in.fixedHeight;

    if (height <= 0)
    {
        const int row = getExpandedRowHeight (in.savedGridHeight);
        // At least one row is counted even without room. With a limit of 400, insideTop 40, tabs
        // 28 and rows of 115, 323 / 115 gives 2 rows and a height of 307.
        const int fit = juce::jmax (1, (limit - in.insideTop - in.tabsHeight - 9) / juce::jmax (1, row));
        height = in.insideTop + in.tabsHeight + row * juce::jmin (fit, 4) + 9;
    }

    // A fixed height is clamped too. The inner jmax keeps the upper bound from falling below
    // dockHeight when the limit is small.
    return juce::jlimit (in.dockHeight, juce::jmax (in.dockHeight, limit), height);
}

//==============================================================================
TabRows layoutTabRows (int parentWidth, int tabCount, int widestTab) noexcept
{
    TabRows layout;

    if (tabCount < 1)
        return layout;

    const int w = juce::jmax (150, widestTab);
    // A parent narrower than one tab still gets one per row, which keeps the next division valid.
    // Columns are then evened out: 4 tabs in 500 px fit 3 per row, need 2 rows and so use 2
    // columns.
    layout.perRow = parentWidth < w ? 1 : juce::jmin (tabCount, juce::jmax (60, parentWidth) / w);
    layout.rows = (tabCount + layout.perRow - 1) / layout.perRow;
    layout.columns = juce::jmax (1, (tabCount + layout.rows - 1) / layout.rows);
    return layout;
}

juce::Rectangle<int> getTabCell (const TabRows& layout, int parentWidth, int index) noexcept
{
    const int p = juce::jmax (1, parentWidth);
    const int c = layout.columns;
    const int x = p * (index % c) / c;
    // The width is the next cell's left edge minus this one's, so rounding leaves no gaps: 500 px
    // in 3 columns gives 166, 167 and 167.
    return { x, (index / c) * 28, p * (index % c + 1) / c - x, 28 };
}

int getPagedViewX (int viewX, int visibleWidth, int contentWidth, bool towardsEnd) noexcept
{
    const int step = juce::jmax (60, visibleWidth * 4 / 5);
    // With 400 of 600 px visible the step is 320, but from 100 the view stops at 200. Content that
    // fits pins it to 0.
    return juce::jlimit (0, juce::jmax (0, contentWidth - visibleWidth), viewX + (towardsEnd ? step : -step));
}

ArrowsShown getArrowsShown (int viewX, int visibleWidth, int contentWidth, bool stripVisible) noexcept
{
    const int overflow = contentWidth - visibleWidth;
    const bool shown = stripVisible && overflow > 0;
    return { shown && viewX > 0, shown && viewX < overflow };
}

//==============================================================================
GridMetrics getStripMetrics (int listHeight) noexcept
{
    GridMetrics m;
    m.labelHeight = 39;
    m.thumbnailSize = listHeight - 39 - 13;
    m.rowHeight = m.thumbnailSize + 5;
    return m;
}

GridMetrics getColumnMetrics (int listWidth, int columnCount) noexcept
{
    GridMetrics m;
    m.columns = juce::jmax (1, columnCount);
    // A list 252 wide with 2 columns gives 240 / 2 - 5 = 115.
    m.thumbnailSize = (listWidth - 12) / m.columns - 5;
    m.rowHeight = m.thumbnailSize + 5;
    return m;
}

GridMetrics getExpandedMetrics (int listWidth, int normalHeight) noexcept
{
    GridMetrics m;
    const bool small = normalHeight < 93;
    m.thumbnailSize = small ? 40 : normalHeight - 52;
    m.columns = juce::jmax (1, (listWidth - 22) / (small ? 56 : normalHeight - 36));
    m.rowHeight = getExpandedRowHeight (normalHeight);
    // The spare width is shared among one more gap than there are columns. For width 500 and
    // height 128, 5 thumbnails of 76 leave 110, so each gap is 18.
    m.gap = juce::jmax (5, (listWidth - m.thumbnailSize * m.columns - 10) / (m.columns + 1));
    return m;
}

int getGroupButtonWidth (int widestName) noexcept
{
    // The steps meet without a jump: 34 gives 80 and 153 gives 199, next to the fixed 80 and 200.
    return widestName <= 33 ? 80 : (widestName < 154 ? widestName + 46 : 200);
}

int getGroupPopoverWidth (int widestName) noexcept
{
    return widestName <= 69 ? 110 : (widestName < 200 ? widestName + 40 : 240);
}

int getGroupPopoverRowHeight (int spacePerGroup) noexcept
{
    return spacePerGroup < 25 ? 22 : (spacePerGroup < 29 ? spacePerGroup - 3 : 26);
}

//==============================================================================
juce::String favouritesToText (const juce::StringArray& favourites)
{
    juce::String text;

    // The semicolon ends a name, so a name must not contain one if it is to be read back whole.
    for (const auto& name : favourites)
        text << name << ";";

    return text;
}

juce::StringArray favouritesFromText (const juce::String& text)
{
    juce::StringArray names;
    int start = 0;

    // For "Snow;Stars;" the ends are 4 and 10, then the search from 11 finds none. Two semicolons
    // in a row yield an empty name.
    for (int end = text.indexOfChar (';'); end >= 0; end = text.indexOfChar (start, ';'))
    {
        names.add (text.substring (start, end));
        start = end + 1;
    }

    return names;
}
}
