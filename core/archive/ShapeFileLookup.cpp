/*
 * Finds shape pictures in a content archive by trying the path as given, then the shape
 * categories, then a table of old names. The free functions at the end pass each call to one
 * lookup: that of the live override if there is one, else a single lookup built on the
 * process-wide archive. The category list is worked out afresh on each call, whereas the table of
 * old names is parsed once per lookup and kept.
 */
#include "core/archive/ShapeFileLookup.h"

#include "core/archive/ContentArchive.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "core/image/SxImageRgbaBytes.h"

#include <algorithm>

namespace
{
    bool isShapeCategoryName (const juce::String& category)
    {
        // The prefix ends in "/", so the plain category "Shapes", which holds the table of old
        // names, does not count as a shape category.
        return category.startsWith (ShapeFileLookup::shapeFolderPrefix)
                || category == ShapeFileLookup::funStuffCategory;
    }

    /** Lines split at LF, CR or CR LF; an empty last line (after a final line break) is not a line. */
    juce::StringArray splitLines (const juce::String& text)
    {
        juce::StringArray lines;
        auto p = text.getCharPointer();
        auto lineStart = p;

        while (! p.isEmpty())
        {
            const auto here = p;
            const auto c = p.getAndAdvance();

            if (c != '\n' && c != '\r')
                continue;

            lines.add (juce::String (lineStart, here));

            // CR LF is one break: without this step the LF would end a further, empty line.
            // "a\r\nb" gives "a" and "b".
            if (c == '\r' && *p == '\n')
                ++p;

            lineStart = p;
        }

        // Text that does not end in a line break still has its last line pending here.
        if (! lineStart.isEmpty())
            lines.add (juce::String (lineStart));

        return lines;
    }

    /** Two keys per line with a tab after at least one character: the old name as written and its bare
        name. The first line that gives a key keeps it.
    */
    std::map<juce::String, juce::String> parseLegacyNames (const juce::String& text)
    {
        std::map<juce::String, juce::String> names;

        for (const auto& line : splitLines (text))
        {
            const int tab = line.indexOfChar ('\t');

            // Skips lines without a tab (-1) and lines whose old name would be empty (0).
            if (tab <= 0)
                continue;

            const auto oldName = line.substring (0, tab);
            const auto currentPath = line.substring (tab + 1);

            // emplace leaves an existing key alone, which is what makes the first line win, for
            // full and bare names alike. The path is everything after the first tab, untrimmed.
            names.emplace (oldName, currentPath);
            names.emplace (ContentArchive::getBareItemName (oldName), currentPath);
        }

        return names;
    }

    // The override is looked up on every call, so starting or ending one takes effect at once. The
    // process-wide lookup is a function-local static: it is built by the first call that finds no
    // override, and threads arriving together wait for it.
    const ShapeFileLookup& getActiveShapeLookup()
    {
        if (const auto* scoped = ScopedContentArchiveOverride::getActive())
            return scoped->getShapeLookup();

        static const ShapeFileLookup processLookup (ContentArchive::getInstance());
        return processLookup;
    }
}

//==============================================================================
ShapeFileLookup::ShapeFileLookup (const ContentArchive& archiveToRead)
    : archive (archiveToRead)
{
}

bool ShapeFileLookup::isPictureName (const juce::String& name)
{
    return name.endsWithIgnoreCase (".png") || name.endsWithIgnoreCase (".jpg") || name.endsWithIgnoreCase (".jpeg");
}

juce::StringArray ShapeFileLookup::findShapeCategories() const
{
    juce::StringArray kept;

    for (const auto& category : archive.getCategories())
    {
        if (! isShapeCategoryName (category))
            continue;

        // Asks for the stored names, because the picture test goes by the extension.
        const auto names = archive.getItemNames (category, true);

        if (std::any_of (names.begin(), names.end(), [] (const juce::String& name) { return isPictureName (name); }))
            kept.addIfNotAlreadyThere (category);
    }

    // Stable, so names equal but for letter case keep the archive's order from run to run.
    std::stable_sort (kept.begin(), kept.end(), [] (const juce::String& a, const juce::String& b)
                      { return a.compareIgnoreCase (b) < 0; });
    return kept;
}

SxImageRgbaBytes* ShapeFileLookup::findShapeFile (const juce::String& path) const
{
    // Without a "/" this is the whole path, so a bare name goes straight to the category search.
    const auto name = path.fromLastOccurrenceOf ("/", false, false);

    // A null picture is not final here: the folder may have changed, so the search goes on by name
    // alone.
    if (path.containsChar ('/'))
        if (auto* picture = archive.loadImageRgba (path.upToLastOccurrenceOf ("/", false, false), name))
            return picture;

    const bool storedNames = isPictureName (name);

    // Returns even a null picture, so the old names are consulted only when no shape category
    // lists the name. Unlike the extension test, this comparison minds letter case.
    for (const auto& category : findShapeCategories())
        if (archive.getItemNames (category, storedNames).contains (name))
            return archive.loadImageRgba (category, name);

    return findByLegacyName (name);
}

// An unknown name gives an empty path, which leaves by the same exit as a target without a folder.
SxImageRgbaBytes* ShapeFileLookup::findByLegacyName (const juce::String& name) const
{
    const auto currentPath = getLegacyShapePath (name);

    // A target without a folder names no category below "Shapes/".
    if (! currentPath.containsChar ('/'))
        return nullptr;

    // "Winter/Trees/Pine.png" is loaded as item "Pine.png" of category "Shapes/Winter/Trees".
    return archive.loadImageRgba (shapeFolderPrefix + currentPath.upToLastOccurrenceOf ("/", false, false),
                                  currentPath.fromLastOccurrenceOf ("/", false, false));
}

void ShapeFileLookup::loadLegacyShapeNames() const
{
    std::call_once (legacyLoaded, [this]
    {
        juce::MemoryBlock bytes;

        // When the item cannot be read the map stays empty, and this lookup does not try again,
        // since the call_once has then been used up.
        if (archive.readItemBlock (legacyCategory, legacyItemName, bytes))
            legacyNames = parseLegacyNames (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()),
                                                                    (int) bytes.getSize()));
    });
}

juce::String ShapeFileLookup::getLegacyShapePath (const juce::String& oldName) const
{
    // Must come before the find: once call_once has returned, the map no longer changes and can be
    // read without a lock.
    loadLegacyShapeNames();

    const auto found = legacyNames.find (oldName);
    return found != legacyNames.end() ? found->second : juce::String();
}

//==============================================================================
juce::StringArray findShapeCategories()
{
    return getActiveShapeLookup().findShapeCategories();
}

SxImageRgbaBytes* findShapeFile (const juce::String& path)
{
    return getActiveShapeLookup().findShapeFile (path);
}

void loadLegacyShapeNames()
{
    getActiveShapeLookup().loadLegacyShapeNames();
}
