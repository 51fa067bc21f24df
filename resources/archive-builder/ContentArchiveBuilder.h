#pragma once

#include "core/archive/ContentArchiveFormat.h"

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Writes a content archive (layout in core/archive/ContentArchiveFormat.h) from a folder of items.
    Build machine (and tests); one build at a time per object.

    - Every folder below the item folder that holds files is a category, named by its path relative to the
      item folder with "/" ("EffectPresets/Cards", "Shapes/Basic").
    - Every file is an item, stored under its file name, extension included. Hidden files (names starting
      with ".") are left out.
    - A file "_optionData.txt" is not an item: its text becomes the category "<category>_optionData".
    - "binaryFileVersion" comes first in the index; categories and items follow in byte-wise sorted order, so
      the same folder always gives the same bytes.
    - In a packed category, a picture with transparency is stored as a packed picture; everything else is
      stored as it is. Items are read and packed on all cores.
    - Items whose stored bytes are identical are stored once: their index entries share one location.

    The builder refuses (false, with a message) files lying directly in the item folder (they would form a
    category without a name), category names that clash with "binaryFileVersion" or with an option category,
    option text that would read back as XML, and an archive larger than its maximum size, 2^31 - 1 bytes
    by default, since the reader takes every offset as a signed 32-bit number.
*/
class ContentArchiveBuilder
{
public:
    struct Options
    {
        bool compressedIndex = true;           // the index in the "CPRP" stream form; false: the plain form
        bool scrambled = true;                 // "binaryFileVersion" 1, item bytes scrambled; false: version 0
        juce::StringArray packedCategories;    // categories whose pictures with transparency are packed
        juce::int64 maximumSize = ContentArchiveFormat::maximumArchiveSize;
    };

    explicit ContentArchiveBuilder (Options options);

    /** The archive of every item below itemFolder, into archive (replacing its content). False with a
        message in error, archive unchanged, when the folder cannot be archived.
    */
    bool build (const juce::File& itemFolder, juce::MemoryBlock& archive, juce::String& error) const;

    /** Builds and writes outputFile through a temporary file, so a failed build leaves the old file as it was. */
    bool writeArchive (const juce::File& itemFolder, const juce::File& outputFile, juce::String& error) const;

    /** The name of the file in a category folder whose text becomes the category's options. */
    static constexpr const char* optionFileName = "_optionData.txt";

private:
    Options options;

    JUCE_DECLARE_NON_COPYABLE (ContentArchiveBuilder)
};
