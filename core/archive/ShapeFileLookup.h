#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <mutex>

class ContentArchive;
class SxImageRgbaBytes;

//==============================================================================
/**
    The shape library of a content archive: which categories hold shapes, and the picture of a shape found by
    the path an artwork item stores, by its bare name, or by a name it had in an older version.

    Shape categories are "Fun_Stuff" and the folders starting with "Shapes/" that hold at least one picture
    (".png", ".jpg" or ".jpeg" in any letter case). Old names come from the item "LegacyShapeNames.tsv" of
    the category "Shapes": one line per name, the old name, a tab, and the current path below "Shapes/" as
    folder and file name ("Winter/Trees/Pine.png").

    Thread: any. The archive is read only; the legacy map is built once per instance, by the first lookup
    that needs it (std::call_once: threads arriving together wait for that one build), and never changed
    afterwards.
*/
class ShapeFileLookup
{
public:
    /** The archive must outlive the lookup. */
    explicit ShapeFileLookup (const ContentArchive& archive);

    /** The shape categories, sorted ignoring case (so "Fun_Stuff" comes before the "Shapes/" folders). */
    juce::StringArray findShapeCategories() const;

    /** A new picture (one reference, the caller's) of the shape that path names, or null:
        1. a path with a "/" is first tried as category (before the last "/") and item name;
        2. then the shape categories are searched in order for the name after the last "/": compared with
           the stored names when it ends in a picture extension, else with the bare names; the first category
           holding it decides, even when its item cannot be decoded;
        3. then the legacy map gives the item's current folder and file below "Shapes/".
    */
    SxImageRgbaBytes* findShapeFile (const juce::String& path) const;

    /** Builds the legacy map unless it is built already. */
    void loadLegacyShapeNames() const;

    /** The current path below "Shapes/" of an old name (with or without its extension), or empty. */
    juce::String getLegacyShapePath (const juce::String& oldName) const;

    /** True when the name ends in ".png", ".jpg" or ".jpeg", in any letter case. */
    static bool isPictureName (const juce::String& name);

    static constexpr const char* funStuffCategory = "Fun_Stuff";
    static constexpr const char* shapeFolderPrefix = "Shapes/";
    static constexpr const char* legacyCategory = "Shapes";
    static constexpr const char* legacyItemName = "LegacyShapeNames.tsv";

private:
    SxImageRgbaBytes* findByLegacyName (const juce::String& name) const;

    const ContentArchive& archive;

    // Written once, inside the call_once of loadLegacyShapeNames, and only read afterwards.
    mutable std::once_flag legacyLoaded;
    mutable std::map<juce::String, juce::String> legacyNames;

    JUCE_DECLARE_NON_COPYABLE (ShapeFileLookup)
};

//==============================================================================
// The shape library of the process-wide archive (or of a live ScopedContentArchiveOverride's). Any thread.

/** See ShapeFileLookup::findShapeCategories. */
juce::StringArray findShapeCategories();

/** See ShapeFileLookup::findShapeFile. */
SxImageRgbaBytes* findShapeFile (const juce::String& path);

/** See ShapeFileLookup::loadLegacyShapeNames. */
void loadLegacyShapeNames();
