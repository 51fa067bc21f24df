/*
 * Finds the desktop applications a file can be sent to by reading .desktop entries in the XDG data
 * folders. fromEnvironment gathers the folders and the default image viewer into a
 * DesktopEntrySearch; findSendToApplications then works from that search, reading entries with
 * readDesktopEntry and icons with findDesktopEntryIcon. The viewer comes first, followed by the
 * applications whose id contains makerFragment, sorted by name. Folder order matters throughout,
 * because an earlier folder takes precedence.
 */
#include "framework/platform/DesktopEntryFinder.h"

#include <cstring>
#include <map>

namespace
{
    const char* const entrySuffix = ".desktop";

    // Desktop entries are small; a file larger than this is not one, and is not read whole.
    constexpr juce::int64 maxEntryBytes = 256 * 1024;

    // The icon sizes hicolor themes use, largest first, up to the 256 px the list can show well.
    constexpr int iconSizes[] = { 256, 192, 128, 96, 64, 48, 32, 24, 22, 16 };

    // Turns "viewer.desktop" into "viewer", so that file names and the answer of xdg-mime can be
    // compared as ids. Text without the suffix is returned unchanged.
    juce::String stripEntrySuffix (const juce::String& name)
    {
        return name.endsWithIgnoreCase (entrySuffix) ? name.dropLastCharacters ((int) strlen (entrySuffix)) : name;
    }

    bool isTrue (const juce::String& value)
    {
        return value.trim().equalsIgnoreCase ("true");
    }

    juce::String environmentOr (const char* name, const juce::String& fallback)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (name, {});
        // A variable that is set but empty counts as unset, as the XDG base directory
        // specification asks.
        return value.isNotEmpty() ? value : fallback;
    }
}

juce::Array<juce::File> getXdgDataFolders()
{
    juce::Array<juce::File> folders;
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    const auto dataHome = environmentOr ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName());

    // Relative paths are dropped here and below, since they would depend on the working directory.
    // The user's own folder goes in first and so overrides the system's.
    if (juce::File::isAbsolutePath (dataHome))
        folders.add (juce::File (dataHome));

    for (const auto& path : juce::StringArray::fromTokens (environmentOr ("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ":", {}))
        if (path.isNotEmpty() && juce::File::isAbsolutePath (path))
            folders.addIfNotAlreadyThere (juce::File (path));

    return folders;
}

DesktopEntrySearch DesktopEntrySearch::fromEnvironment (const juce::String& ownId)
{
    DesktopEntrySearch search;
    search.dataFolders = getXdgDataFolders();
    // Runs xdg-mime and waits for it, so building a search costs a process start; an empty answer
    // means no default viewer.
    search.defaultViewerId = queryDefaultApplication ("image/png");
    search.ownId = ownId;
    return search;
}

juce::StringPairArray readDesktopEntry (const juce::File& entry)
{
    juce::StringPairArray keys;

    // A missing or oversized file gives no keys, and findSendToApplications then rejects the entry
    // for its empty name.
    if (! entry.existsAsFile() || entry.getSize() > maxEntryBytes)
        return keys;

    juce::StringArray lines;
    entry.readLines (lines);
    bool inMainGroup = false;

    for (const auto& rawLine : lines)
    {
        const auto line = rawLine.trim();

        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;

        if (line.startsWithChar ('['))
        {
            // Keys in other groups are skipped; otherwise the Name of a "[Desktop Action ...]"
            // group could stand in for a missing application name.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }

        // The first "=" divides the line, so "Exec=env A=1 app" keeps "env A=1 app" as its value.
        // A line without "=" or with nothing before it is ignored.
        const int equals = line.indexOfChar ('=');

        if (! inMainGroup || equals <= 0)
            continue;

        const auto key = line.substring (0, equals).trim();

        // Localised keys ("Name[de]") are not used; the first of a repeated key counts.
        if (key.containsChar ('[') || keys.containsKey (key))
            continue;

        keys.set (key, line.substring (equals + 1).trim());
    }

    return keys;
}

juce::File findDesktopEntryIcon (const juce::String& iconValue, const juce::Array<juce::File>& dataFolders)
{
    const auto value = iconValue.trim();

    if (value.isEmpty())
        return {};

    if (juce::File::isAbsolutePath (value))
    {
        // An absolute path is final: if it is not an existing PNG the icon is empty, with no
        // search by name.
        const juce::File file (value);
        return file.existsAsFile() && file.hasFileExtension ("png") ? file : juce::File();
    }

    // A theme name, never a path: anything with a separator could reach outside the icon folders.
    if (value.containsChar ('/') || value == "." || value == "..")
        return {};

    // The suffix is added again when the candidate is built, so "viewer.png" and "viewer" look for
    // the same file.
    const auto name = value.endsWithIgnoreCase (".png") ? value.dropLastCharacters (4) : value;

    // Size is the outer loop, so the largest icon wins over folder order: a 256 px icon in the
    // last folder is chosen before a 48 px one in the first.
    for (int size : iconSizes)
    {
        const auto sizeFolder = "icons/hicolor/" + juce::String (size) + "x" + juce::String (size) + "/apps/";

        for (const auto& folder : dataFolders)
        {
            const auto candidate = folder.getChildFile (sizeFolder + name + ".png");

            if (candidate.existsAsFile())
                return candidate;
        }
    }

    return {};
}

std::vector<DesktopApplication> findSendToApplications (const DesktopEntrySearch& search)
{
    // The first entry file of each id, in folder order: XDG lets an earlier folder hide a later one's.
    std::map<juce::String, juce::File> entryById;

    // Subfolders are not searched. emplace leaves an id that is already in the map alone, which is
    // what lets the earlier folder win.
    for (const auto& folder : search.dataFolders)
        for (const auto& file : folder.getChildFile ("applications").findChildFiles (juce::File::findFiles, false, "*.desktop"))
            entryById.emplace (stripEntrySuffix (file.getFileName()), file);

    auto makeApplication = [&search] (const juce::String& id, const juce::File& file, DesktopApplication& out)
    {
        // Keeps the program from offering to send a file to itself.
        if (id.equalsIgnoreCase (search.ownId))
            return false;

        const auto keys = readDesktopEntry (file);
        const auto name = keys["Name"];
        const auto type = keys["Type"];

        // A key that is absent reads as empty, so an entry without Type is accepted while one with
        // another type, such as "Link", is not.
        if (name.isEmpty() || isTrue (keys["NoDisplay"]) || isTrue (keys["Hidden"])
             || (type.isNotEmpty() && type != "Application"))
            return false;

        out = { id, name, file, findDesktopEntryIcon (keys["Icon"], search.dataFolders) };
        return true;
    };

    std::vector<DesktopApplication> found;
    // Names already listed. The viewer's is entered first, so a maker with the same name is
    // dropped in its favour.
    juce::StringArray names;

    const auto viewerId = stripEntrySuffix (search.defaultViewerId.trim());

    if (viewerId.isNotEmpty())
    {
        if (auto it = entryById.find (viewerId); it != entryById.end())
        {
            DesktopApplication viewer;

            // The viewer need not contain makerFragment, but it has to pass the same checks as the
            // others.
            if (makeApplication (it->first, it->second, viewer))
            {
                names.add (viewer.name);
                found.push_back (viewer);
            }
        }
    }

    std::vector<DesktopApplication> makers;

    for (const auto& [id, file] : entryById)
    {
        DesktopApplication application;

        // The viewer's id is excluded even if its entry was rejected above. The cheap id tests
        // come first, so files of unrelated applications are not read.
        if (id.containsIgnoreCase (search.makerFragment) && id != viewerId && makeApplication (id, file, application))
            makers.push_back (application);
    }

    // By name; of two with one name, the one whose id sorts first, so the choice does not depend on the
    // order the folders list their files in.
    std::stable_sort (makers.begin(), makers.end(), [] (const DesktopApplication& a, const DesktopApplication& b)
    {
        // Natural order compares numbers by value: "App 2" comes before "App 10".
        const int byName = a.name.compareNatural (b.name);
        return byName != 0 ? byName < 0 : a.id.compare (b.id) < 0;
    });

    for (const auto& application : makers)
    {
        // Runs after the sort, so of several makers with one name the first in sorted order stays.
        if (names.contains (application.name))
            continue;

        names.add (application.name);
        found.push_back (application);
    }

    return found;
}

juce::String queryDefaultApplication (const juce::String& mimeType)
{
    juce::ChildProcess process;

    // The type is passed as an argument of its own, without a shell to interpret it.
    if (! process.start (juce::StringArray { "xdg-mime", "query", "default", mimeType }, juce::ChildProcess::wantStdOut))
        return {};

    // Reads until the program closes its output, so the 2000 ms below are counted from there.
    const auto answer = process.readAllProcessOutput();

    if (! process.waitForProcessToFinish (2000))
    {
        process.kill();
        return {};
    }

    // Asked for after the process has ended, when the exit code is final. Failure gives the same
    // empty answer as having no default.
    if (process.getExitCode() != 0)
        return {};

    return answer.upToFirstOccurrenceOf ("\n", false, false).trim();
}
