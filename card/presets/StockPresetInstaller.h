#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The program's own presets, copied from the content archive into the user's preset folders and kept up
    to date across versions without ever overwriting a preset the user changed.

    One synchronous pass (installStockPresetLibrary) at every start, and with refresh on when the user asks
    to restore the stock presets. Its state is the folder tree and the marker files in the preset folder;
    every problem is a line in the log, never a message to the user.

    The archive holds the lists in its category "EffectPresets" and one category "EffectPresets/<name>" per
    preset category, whose items are the ".pre" files and their ".jpg" side pictures. Archive item and
    category names become file names only when they are plain names inside the preset folder.

    Message thread.
*/
struct StockPresetPlaces
{
    juce::File applicationFolder;         // where earlier versions kept their presets
    juce::File dataFolder;                // holds the preset folders now
    juce::String productName;             // for the log lines
    juce::StringArray categoryEntries;    // the archive's "EffectPresets/..." categories, sorted

    juce::File getPresetFolder() const    { return dataFolder.getChildFile ("EffectPresets"); }

    /** The running application's folders (or the product's names while there is no application component)
        and the active archive's stock categories.
    */
    static StockPresetPlaces forApplication();
};

/** The hashes the update step tests a preset against: its side pictures', its current and earlier ones. */
struct StockPresetHashes
{
    juce::StringArray sidePictureHashes;
    juce::String currentHash;
    juce::StringArray earlierHashes;
};

/** The archive categories whose names begin "EffectPresets/", sorted by plain character comparison. */
juce::StringArray getStockCategoryEntries();

/** The whole pass for the running application. */
void installStockPresetLibrary (bool refresh);

/** The whole pass for the given places. Refresh on restores every stock file that is missing or empty in
    an existing category folder; off, only those an additions list names.
*/
void installStockPresetLibrary (const StockPresetPlaces& places, bool refresh);

/** Moves the preset folders of earlier versions from the application folder into the data folder. */
void migratePresetFolders (const StockPresetPlaces& places);

/** The lines of the list item of the archive category "EffectPresets"; empty when missing or empty. */
juce::StringArray readStockPresetList (const juce::String& itemName);

/** Gives stock category folders whose names changed their new names; false when a move failed. */
bool renameStockCategoryFolders (const juce::File& presetFolder, const juce::StringArray& lines);

/** Moves placeholder presets the user never changed into the data folder's "Retired Presets". */
void retireUnchangedPlaceholders (const juce::File& presetFolder);

/** Writes the archive item as target through a hidden temporary file; false when the item is missing or
    empty or the file cannot be written whole (the target then stays as it was).
*/
bool installContentArchiveItem (const juce::String& category, const juce::String& itemName, const juce::File& target);

/** Both the file and the file of the same name in the folder can be read whole and hold the same bytes. */
bool hasSameBytesAsNamesake (const juce::File& folder, const juce::File& file);

/** Updates unchanged stock presets to their current versions, drops their side pictures and removes
    unchanged copies left under earlier names; writes ".stock-presets-14" when every line went well.
*/
void updateStockPresetFiles (const juce::File& presetFolder, const juce::StringArray& lines,
                             const juce::StringArray& categoryEntries);

/** The preset is a file, not a link, its side picture is stock, and its MD5 is the current or an earlier
    stock one.
*/
bool isUnchangedStockPreset (const StockPresetHashes& hashes, const juce::File& preset);

/** Nothing at that path, or a file (not a link) whose MD5 is in the list. */
bool isStockSidePicture (const juce::StringArray& sidePictureHashes, const juce::File& picture);

/** A name an archive item or list field may take as a file name: not empty, not "." or "..", and free of
    "/" and "\".
*/
bool isPlainStockFileName (const juce::String& name);
