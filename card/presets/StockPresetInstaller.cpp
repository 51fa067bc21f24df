/*
 * Brings the user's preset folders in line with the content archive in one pass.
 * installStockPresetLibrary runs the steps in a fixed order: move old folders, rename categories,
 * retire placeholders, install or restore categories, then update single presets. Tab-separated
 * lists from the archive say what was renamed and which MD5s count as stock; a non-empty file that
 * matches none of them is treated as the user's. Marker files record finished lists, so after a
 * failure the list is read again at the next pass.
 */
#include "card/presets/StockPresetInstaller.h"

#include "core/app/AppServices.h"
#include "core/archive/ContentArchive.h"
#include "core/platform/AppSupport.h"
#include "core/platform/AtomicFileWrite.h"
#include "core/propertyset/OutsideText.h"

#include <juce_cryptography/juce_cryptography.h>

#include <iterator>

namespace
{
    constexpr const char* listCategory = "EffectPresets";
    constexpr const char* entryPrefix = "EffectPresets/";
    constexpr const char* earlierEditionFolder = "Frostmere";
    constexpr const char* userFolderName = "User Presets";
    constexpr const char* renameList = "StockPresets14.tsv";
    constexpr const char* renameMarker = ".stock-presets-14";
    constexpr const char* defaultDataFolderName = "Quil Glintwood";

    // A list of presets added to categories the user may already have. Once its marker file
    // exists, the list is no longer read.
    struct AdditionsList
    {
        const char* item;
        const char* marker;
        // Written into the marker file, though only the marker's existence is tested here.
        const char* content;
    };

    const AdditionsList additionsLists[] = { { "StockPresets2.txt",           ".stock-presets-2",           "2\n" },
                                             { "StockPresets5Additions.txt",  ".stock-presets-5-additions",  "5\n" },
                                             { "StockPresets12Additions.txt", ".stock-presets-12-additions", "12\n" },
                                             { "StockPresets13Additions.txt", ".stock-presets-13-additions", "13\n" } };

    void log (const juce::String& line)    { juce::Logger::writeToLog (line); }

    /** Tab-separated fields, empty ones kept. */
    juce::StringArray fieldsOf (const juce::String& line)
    {
        // Keeping empty fields lets callers check a line by its field count: "a", tab, tab, "b"
        // gives three fields, the middle one empty, and an empty line gives one empty field.
        juce::StringArray fields;
        int start = 0;

        for (;;)
        {
            const int tab = line.indexOfChar (start, '\t');

            if (tab < 0)
            {
                fields.add (line.substring (start));
                return fields;
            }

            fields.add (line.substring (start, tab));
            start = tab + 1;
        }
    }

    bool hasSeparator (const juce::String& text)      { return text.containsChar ('/') || text.containsChar ('\\'); }

    // The parts are later compared case-sensitively with the lower-case hex of juce::MD5, so a
    // list must hold lower-case hashes. An empty field gives an empty list.
    juce::StringArray hashListOf (const juce::String& text)
    {
        return juce::StringArray::fromTokens (text, ",", "");
    }

    juce::String md5Of (const juce::File& file)        { return juce::MD5 (file).toHexString(); }

    /** Nothing at all in the folder, hidden files counted. */
    bool isEmptyFolder (const juce::File& folder)
    {
        return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*") == 0;
    }

    bool writeMarker (const juce::File& presetFolder, const char* name, const char* content)
    {
        const juce::String text (content);
        return replaceFileAtomically (presetFolder.getChildFile (name), text.toRawUTF8(), text.getNumBytesAsUTF8())
                   .wasOk();
    }

    bool isPreset (const juce::File& file)
    {
        const auto extension = file.getFileExtension();
        return extension.equalsIgnoreCase (".pre") || extension.equalsIgnoreCase (".prel");
    }

    //==============================================================================
    /** A category not yet in the preset folder: installed whole through a working folder beside it, then
        unchanged copies of its presets in the earlier edition's folder are removed. False on failure.
    */
    bool installCategory (const StockPresetPlaces& places, const juce::String& entry, const juce::File& categoryFolder)
    {
        const auto presetFolder = places.getPresetFolder();
        const auto parent = categoryFolder.getParentDirectory();

        // On a first run the preset folder itself may not exist yet, and a nested category needs
        // its outer folder.
        if (! parent.createDirectory().wasOk())
            return false;

        // Working beside the target keeps the final move on the same volume. For "Cards" the name
        // is ".Cards-installing", with a number added if an interrupted run left one behind.
        const auto working = parent.getNonexistentChildFile ("." + categoryFolder.getFileName() + "-installing", "", true);

        if (! working.createDirectory().wasOk())
            return false;

        bool allInstalled = true, unsafeNames = false;
        juce::StringArray installed;

        for (const auto& name : getContentArchiveItemNames (entry, true))
        {
            // A name that is not a plain file name would land outside the category; it is left out.
            if (! isPlainStockFileName (name))
            {
                // One bad name does not stop the category: the rest is installed, but the result
                // is still false, which keeps the additions markers from being written.
                unsafeNames = true;
                continue;
            }

            if (! installContentArchiveItem (entry, name, working.getChildFile (name)))
            {
                allInstalled = false;
                break;
            }

            installed.add (name);
        }

        // The target is tested again because the caller's look came before the copying; a folder
        // that has appeared since then is not moved over. On failure the working folder goes, so
        // no half-filled category is ever left under the real name.
        if (! allInstalled || categoryFolder.exists() || ! working.moveFileTo (categoryFolder))
        {
            working.deleteRecursively();
            log ("Could not install " + places.productName + " presets from " + entry);
            return false;
        }

        const auto earlier = presetFolder.getChildFile (earlierEditionFolder);

        for (const auto& name : installed)
        {
            const auto old = earlier.getChildFile (name);

            // Only a byte-for-byte copy of what was just installed may go; a preset the user
            // edited under the same name stays.
            if (! isPreset (old) || ! hasSameBytesAsNamesake (categoryFolder, old))
                continue;

            // A side picture that differs from the new one keeps both files, so the user's picture
            // does not lose its preset.
            const auto oldPicture = old.withFileExtension ("jpg");

            if (oldPicture.existsAsFile() && ! hasSameBytesAsNamesake (categoryFolder, oldPicture))
                continue;

            if (old.deleteFile() && oldPicture.existsAsFile())
                oldPicture.deleteFile();
        }

        if (unsafeNames)
        {
            log ("Could not install " + places.productName + " presets from " + entry);
            return false;
        }

        return true;
    }

    /** Brings back stock files that are missing or empty in an existing category folder: every one with
        refresh on, else those the additions list names. False when one could not be written.
    */
    bool restoreCategoryFiles (const StockPresetPlaces& places, const juce::String& entry, const juce::File& categoryFolder,
                               bool refresh, const juce::StringArray& additions)
    {
        bool ok = true;

        for (const auto& name : getContentArchiveItemNames (entry, true))
        {
            // Additions lines hold the whole archive path, entry, slash and item name, and the
            // comparison is case-sensitive. Files that are not named stay missing, so a preset the
            // user deleted does not come back on an ordinary start.
            if (! refresh && ! additions.contains (entry + "/" + name))
                continue;

            if (! isPlainStockFileName (name))
            {
                log ("Could not install " + places.productName + " presets from " + entry);
                ok = false;
                continue;
            }

            const auto target = categoryFolder.getChildFile (name);

            // getSize is 0 for a missing file, so one test covers missing and zero-length files.
            // Anything with content is left alone, and so is a folder that happens to have the
            // name.
            if (! target.isDirectory() && target.getSize() < 1 && ! installContentArchiveItem (entry, name, target))
            {
                log ("Could not restore " + places.productName + " preset file: " + target.getFullPathName());
                ok = false;
            }
        }

        return ok;
    }
}

//==============================================================================
StockPresetPlaces StockPresetPlaces::forApplication()
{
    auto* app = getAppServices();
    StockPresetPlaces places;
    places.productName = app != nullptr ? app->getAppName() : juce::String (fallbackAppName);
    places.applicationFolder = getApplicationSupportFolder().getChildFile (places.productName);
    places.dataFolder = getApplicationSupportFolder().getChildFile (app != nullptr ? app->getDataFolderName()
                                                                                   : juce::String (defaultDataFolderName));
    places.categoryEntries = getStockCategoryEntries();
    return places;
}

juce::StringArray getStockCategoryEntries()
{
    juce::StringArray entries;

    for (const auto& category : getContentArchiveCategories())
        if (category.startsWith (entryPrefix))
            entries.addIfNotAlreadyThere (category);

    // Plain order puts "EffectPresets/Cards" before "EffectPresets/Cards/Tall". Were the nested
    // one installed first, it would create the outer folder, and the outer category would then
    // count as existing and not be installed whole.
    entries.sort (false);
    return entries;
}

bool isPlainStockFileName (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && ! hasSeparator (name);
}

juce::StringArray readStockPresetList (const juce::String& itemName)
{
    juce::MemoryBlock block;

    if (! readContentArchiveItemBlock (listCategory, itemName, block) || block.isEmpty())
        return {};

    juce::StringArray lines;
    lines.addLines (textFromOutsideBytes (static_cast<const char*> (block.getData()), block.getSize()));
    return lines;
}

bool installContentArchiveItem (const juce::String& category, const juce::String& itemName, const juce::File& target)
{
    juce::MemoryBlock bytes;

    // An empty item counts as a failure: written out, it would give a zero-length file, which
    // restoreCategoryFiles takes for a missing one.
    if (! readContentArchiveItemBlock (category, itemName, bytes) || bytes.isEmpty())
        return false;

    return replaceFileAtomically (target, bytes.getData(), bytes.getSize()).wasOk();
}

bool hasSameBytesAsNamesake (const juce::File& folder, const juce::File& file)
{
    juce::MemoryBlock mine, theirs;
    const auto namesake = folder.getChildFile (file.getFileName());

    // Both loads must succeed before the comparison, so two unreadable files do not pass as equal.
    return file.existsAsFile() && namesake.existsAsFile() && file.loadFileAsData (mine)
            && namesake.loadFileAsData (theirs) && mine == theirs;
}

bool isStockSidePicture (const juce::StringArray& sidePictureHashes, const juce::File& picture)
{
    // Links are ruled out first because exists() follows them: a link to nothing would otherwise
    // look like an absent picture and count as stock.
    if (picture.isSymbolicLink())
        return false;

    // No picture at all is fine, since updateStockPresetFiles itself removes the side pictures of
    // current presets.
    if (! picture.exists())
        return true;

    if (! picture.existsAsFile())
        return false;

    return sidePictureHashes.contains (md5Of (picture));
}

// A changed side picture alone is enough to make the preset the user's, even when the preset file
// still has a stock hash.
bool isUnchangedStockPreset (const StockPresetHashes& hashes, const juce::File& preset)
{
    if (! preset.existsAsFile() || preset.isSymbolicLink()
         || ! isStockSidePicture (hashes.sidePictureHashes, preset.withFileExtension ("jpg")))
        return false;

    const auto hash = md5Of (preset);
    return hash == hashes.currentHash || hashes.earlierHashes.contains (hash);
}

//==============================================================================
void migratePresetFolders (const StockPresetPlaces& places)
{
    // When both names lead to the same folder, each source would be its own existing target and be
    // renamed to "Previous ...".
    if (places.applicationFolder.getFullPathName().equalsIgnoreCase (places.dataFolder.getFullPathName()))
        return;

    for (const char* name : { "EffectPresets", "Layer_Presets", "Retired Presets" })
    {
        const auto source = places.applicationFolder.getChildFile (name);

        if (! source.isDirectory() || source.isSymbolicLink())
            continue;

        // Without a data folder none of the three can move, so this ends the loop, while a single
        // failed move below is logged and the next folder is still tried.
        if (! places.dataFolder.createDirectory().wasOk())
            return;

        auto target = places.dataFolder.getChildFile (name);

        // Existing data is not merged or replaced: a second "EffectPresets" arrives as "Previous
        // EffectPresets", numbered if that is taken too.
        if (target.exists())
            target = places.dataFolder.getNonexistentChildFile ("Previous " + juce::String (name), "", true);

        if (! source.moveFileTo (target))
            log ("Could not migrate presets from " + source.getFullPathName());
    }
}

bool renameStockCategoryFolders (const juce::File& presetFolder, const juce::StringArray& lines)
{
    juce::StringArray handled;

    for (const auto& line : lines)
    {
        const auto fields = fieldsOf (line);

        // As the steps here use them, the seven fields are: category, preset file, current MD5,
        // earlier MD5s, side picture MD5s, earlier category or "-", and earlier preset file. Lines
        // without a category change have nothing to rename.
        if (fields.size() != 7 || fields[5] == "-" || fields[5] == fields[0] || hasSeparator (fields[0])
             || hasSeparator (fields[5]))
            continue;

        // Many lines can name the same old folder. The first one decides where it goes; presets
        // that belong elsewhere are left to updateStockPresetFiles.
        if (handled.contains (fields[5]))
            continue;

        handled.add (fields[5]);

        const auto oldFolder = presetFolder.getChildFile (fields[5]);
        const auto newFolder = presetFolder.getChildFile (fields[0]);

        // The child tests reject names such as "..". If the new folder already exists, both stay,
        // and unchanged files in the old one are cleared by the update step.
        if (! oldFolder.isAChildOf (presetFolder) || ! newFolder.isAChildOf (presetFolder)
             || oldFolder.isSymbolicLink() || newFolder.isSymbolicLink() || ! oldFolder.isDirectory() || newFolder.exists())
            continue;

        if (! oldFolder.moveFileTo (newFolder))
        {
            log ("Could not move the bundled preset folder: " + oldFolder.getFullPathName());
            // The caller stops the whole pass on this. If it went on, the new category would be
            // installed, and its folder would then block the rename at every later start.
            return false;
        }
    }

    return true;
}

void retireUnchangedPlaceholders (const juce::File& presetFolder)
{
    const auto cards = presetFolder.getChildFile ("Cards");

    if (! cards.isDirectory() || cards.isSymbolicLink())
        return;

    const auto lines = readStockPresetList ("RetiredPlaceholders.tsv");

    if (lines.isEmpty())
        return;

    const auto retired = presetFolder.getParentDirectory().getChildFile ("Retired Presets").getChildFile ("Cards");

    for (const auto& line : lines)
    {
        const auto fields = fieldsOf (line);

        // The four fields are the subfolder, the preset file, the preset's MD5 and its picture's
        // MD5.
        if (fields.size() != 4 || (fields[0] != "Tall" && fields[0] != "Wide"))
            continue;

        const auto source = cards.getChildFile (fields[0]);

        if (! source.isDirectory() || source.isSymbolicLink() || hasSeparator (fields[1]) || ! fields[1].endsWith (".pre"))
            continue;

        const auto preset = source.getChildFile (fields[1]);
        const auto picture = preset.withFileExtension ("jpg");

        // Preset and picture must both be present and unchanged; if either differs, the pair stays
        // where it is.
        if (! preset.existsAsFile() || ! picture.existsAsFile() || preset.isSymbolicLink() || picture.isSymbolicLink()
             || md5Of (preset) != fields[2] || md5Of (picture) != fields[3])
            continue;

        const auto target = retired.getChildFile (fields[0]);

        if (! target.createDirectory().wasOk())
            continue;

        const auto targetPreset = target.getChildFile (preset.getFileName());
        const auto targetPicture = targetPreset.withFileExtension ("jpg");

        // An earlier retired copy is kept, and the source stays in place rather than replace it.
        if (targetPreset.exists() || targetPicture.exists())
            continue;

        // If the picture cannot follow, the preset is moved back so the pair stays together.
        if (preset.moveFileTo (targetPreset) && ! picture.moveFileTo (targetPicture))
            targetPreset.moveFileTo (preset);
    }

    // Folders go only when really empty. A category folder removed here no longer exists for the
    // install step, which then treats it as new.
    for (const char* name : { "Tall", "Wide" })
    {
        const auto folder = cards.getChildFile (name);

        if (folder.isDirectory() && ! folder.isSymbolicLink() && isEmptyFolder (folder))
            folder.deleteFile();
    }

    if (isEmptyFolder (cards))
        cards.deleteFile();
}

void updateStockPresetFiles (const juce::File& presetFolder, const juce::StringArray& lines,
                             const juce::StringArray& categoryEntries)
{
    // Empty lines mean the marker is there or the list could not be read. No marker is written in
    // the second case, so the list gets another chance.
    if (lines.isEmpty())
        return;

    bool ok = true;

    for (const auto& line : lines)
    {
        const auto fields = fieldsOf (line);

        if (fields.size() != 7 || hasSeparator (fields[0]) || hasSeparator (fields[1]) || ! fields[1].endsWith (".pre")
             || ! categoryEntries.contains (entryPrefix + fields[0]))
            continue;

        const auto categoryFolder = presetFolder.getChildFile (fields[0]);
        const auto preset = categoryFolder.getChildFile (fields[1]);

        if (! categoryFolder.isAChildOf (presetFolder) || categoryFolder.isSymbolicLink() || preset.isSymbolicLink())
            continue;

        StockPresetHashes hashes { hashListOf (fields[4]), fields[2], hashListOf (fields[3]) };

        juce::File earlier;

        if (fields[5] != "-" && ! hasSeparator (fields[5]) && ! hasSeparator (fields[6]) && fields[6].endsWith (".pre"))
        {
            const auto earlierFolder = presetFolder.getChildFile (fields[5]);

            // After a folder rename the old file sits in the new folder under its old name. With
            // "Old/A.pre" now belonging to "New/B.pre", this gives Old/A.pre while Old exists,
            // else New/A.pre.
            if (earlierFolder.isAChildOf (presetFolder) && ! earlierFolder.isSymbolicLink())
                earlier = (earlierFolder.isDirectory() ? earlierFolder : categoryFolder).getChildFile (fields[6]);
        }

        // When only the category changed its name, the earlier path is the preset itself; without
        // the inequality test it would be deleted as an old copy.
        const bool earlierIsStock = earlier != juce::File() && earlier.exists() && earlier != preset
                                     && isUnchangedStockPreset (hashes, earlier);
        const bool earlierInCategory = earlier != juce::File() && earlier.getParentDirectory() == categoryFolder;
        const auto picture = preset.withFileExtension ("jpg");

        bool install = false, dropPicture = false;

        // A missing preset is written only when its unchanged predecessor lies in the same folder;
        // otherwise it is taken as deleted by the user. For an unchanged preset, an outdated hash
        // asks for an install and the current hash just for dropping the picture.
        if (! preset.exists() && earlierIsStock && earlierInCategory && isStockSidePicture (hashes.sidePictureHashes, picture))
            install = true;
        else if (isUnchangedStockPreset (hashes, preset))
            (md5Of (preset) != fields[2] ? install : dropPicture) = true;

        if (install)
        {
            if (installContentArchiveItem (entryPrefix + fields[0], fields[1], preset))
            {
                dropPicture = true;
            }
            else
            {
                log ("Could not update the bundled preset: " + preset.getFullPathName());
                ok = false;
                continue;
            }
        }

        // Each way to set dropPicture has already found the picture to be stock or absent, so no
        // user picture is deleted here.
        if (dropPicture && picture.existsAsFile() && ! picture.deleteFile())
            ok = false;

        if (! earlierIsStock)
            continue;

        // The new file was not written, for instance because a user picture holds its name, so the
        // earlier file is the last copy in this category and stays.
        if (! preset.existsAsFile() && earlierInCategory)
            continue;

        const auto earlierPicture = earlier.withFileExtension ("jpg");

        // The picture goes first. If deleting the preset then fails, the next pass still
        // recognises it, because a missing picture counts as stock.
        if (earlierPicture.existsAsFile() && ! earlierPicture.deleteFile())
        {
            ok = false;
            continue;
        }

        if (! earlier.deleteFile())
        {
            ok = false;
            continue;
        }

        const auto earlierFolder = earlier.getParentDirectory();

        if (earlierFolder != categoryFolder && isEmptyFolder (earlierFolder))
            earlierFolder.deleteFile();
    }

    // Skipped lines do not count against this, only failed writes and deletes. Once the marker
    // exists, neither the renames nor these updates run again.
    if (ok)
        writeMarker (presetFolder, renameMarker, "14\n");
}

//==============================================================================
void installStockPresetLibrary (bool refresh)
{
    installStockPresetLibrary (StockPresetPlaces::forApplication(), refresh);
}

void installStockPresetLibrary (const StockPresetPlaces& places, bool refresh)
{
    migratePresetFolders (places);

    const auto presetFolder = places.getPresetFolder();
    // With the marker present the list stays empty, which turns both the folder renames and the
    // later preset updates into no-ops.
    const auto renames = presetFolder.getChildFile (renameMarker).existsAsFile() ? juce::StringArray()
                                                                                 : readStockPresetList (renameList);

    if (! renameStockCategoryFolders (presetFolder, renames))
        return;

    retireUnchangedPlaceholders (presetFolder);

    juce::StringArray additions;
    bool listHadLines[std::size (additionsLists)] = {};

    for (size_t i = 0; i < std::size (additionsLists); ++i)
    {
        if (presetFolder.getChildFile (additionsLists[i].marker).existsAsFile())
            continue;

        const auto lines = readStockPresetList (additionsLists[i].item);
        // A list that is missing or unreadable gets no marker at the end, so it is tried again
        // next time.
        listHadLines[i] = ! lines.isEmpty();
        additions.addArray (lines);
    }

    bool ok = true;

    for (const auto& entry : places.categoryEntries)
    {
        // Drops the first part only: "EffectPresets/Cards/Tall" becomes "Cards/Tall" inside the
        // preset folder.
        const auto categoryFolder = presetFolder.getChildFile (entry.fromFirstOccurrenceOf ("/", false, false));

        // Only a folder inside the preset folder is a category ("EffectPresets/.." is not).
        if (! categoryFolder.isAChildOf (presetFolder) || entry.containsChar ('\\'))
        {
            log ("Could not install " + places.productName + " presets from " + entry);
            ok = false;
            continue;
        }

        // The call stands before "&& ok" so that an earlier failure does not short-circuit it; the
        // remaining categories are still handled.
        if (! categoryFolder.exists())
            ok = installCategory (places, entry, categoryFolder) && ok;
        else if (! categoryFolder.isDirectory())
            ok = false;
        else if (refresh || ! additions.isEmpty())
            ok = restoreCategoryFiles (places, entry, categoryFolder, refresh, additions) && ok;
    }

    // Installing categories may have removed the last unchanged copies from this folder.
    const auto earlier = presetFolder.getChildFile (earlierEditionFolder);

    if (earlier.isDirectory() && isEmptyFolder (earlier))
        earlier.deleteFile();

    presetFolder.getChildFile (userFolderName).createDirectory();

    // Runs after the categories, so a newly installed category already has its current files when
    // earlier copies are deleted.
    updateStockPresetFiles (presetFolder, renames, places.categoryEntries);

    // One failed category holds back all the additions markers, so the same lists apply again at
    // the next start. Files already restored have content by then and are passed over.
    if (! ok)
        return;

    for (size_t i = 0; i < std::size (additionsLists); ++i)
        if (listHadLines[i])
            writeMarker (presetFolder, additionsLists[i].marker, additionsLists[i].content);
}
