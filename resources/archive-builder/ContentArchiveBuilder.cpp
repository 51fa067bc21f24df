#include "resources/archive-builder/ContentArchiveBuilder.h"

#include "core/platform/PictureReader.h"
#include "core/propertyset/SxPropertySet.h"
#include "resources/archive-builder/PackedImageEncoder.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace
{
    // std::string compares as unsigned bytes, so UTF-8 names sort byte-wise, whatever the locale.
    struct CategoryFolder
    {
        std::map<std::string, juce::File> items;
        juce::File optionFile;
    };

    using CategoryFolders = std::map<std::string, CategoryFolder>;

    std::string toKey (const juce::String& text)    { return text.toStdString(); }
    juce::String fromKey (const std::string& key)   { return juce::String::fromUTF8 (key.data(), (int) key.size()); }

    bool collectCategories (const juce::File& itemFolder, CategoryFolders& folders, juce::String& error)
    {
        const auto files = itemFolder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true, "*",
                                                      juce::File::FollowSymlinks::noCycles);

        for (const auto& file : files)
        {
            const auto relativePath = file.getRelativePathFrom (itemFolder).replaceCharacter ('\\', '/');

            if (! relativePath.containsChar ('/'))
            {
                error = "\"" + relativePath + "\" lies directly in the item folder, outside any category";
                return false;
            }

            auto& folder = folders[toKey (relativePath.upToLastOccurrenceOf ("/", false, false))];
            const auto name = file.getFileName();

            if (name == ContentArchiveBuilder::optionFileName)
                folder.optionFile = file;
            else
                folder.items[toKey (name)] = file;
        }

        return true;
    }

    /** One value of the index: a category of items, or the option text of a category. */
    struct IndexEntry
    {
        const CategoryFolder* folder = nullptr;
        bool isOptionText = false;
        juce::String optionText;
    };

    /** Every index key (but "binaryFileVersion") in byte-wise order, with what it holds. */
    bool collectIndexEntries (const CategoryFolders& folders, std::map<std::string, IndexEntry>& entries, juce::String& error)
    {
        for (const auto& [name, folder] : folders)
        {
            if (name == ContentArchiveFormat::versionKey)
            {
                error = "the category name \"" + fromKey (name) + "\" is reserved";
                return false;
            }

            if (! folder.items.empty())
                entries[name].folder = &folder;

            if (folder.optionFile != juce::File())
            {
                const auto text = folder.optionFile.loadFileAsString();

                // The reader takes any value that parses as XML for a category of items.
                if (juce::parseXML (text) != nullptr)
                {
                    error = "the options of \"" + fromKey (name) + "\" read as XML";
                    return false;
                }

                auto& entry = entries[name + ContentArchiveFormat::optionCategorySuffix];
                entry.isOptionText = true;
                entry.optionText = text;
            }
        }

        for (const auto& [name, entry] : entries)
        {
            if (entry.folder != nullptr && entry.isOptionText)
            {
                error = "the category \"" + fromKey (name) + "\" clashes with an option category of the same name";
                return false;
            }
        }

        return true;
    }

    /** The item's bytes as stored: packed when asked for and the item is a picture with transparency. */
    bool readItemBytes (const juce::File& file, bool pack, juce::MemoryBlock& bytes, juce::String& error)
    {
        if (! file.loadFileAsData (bytes))
        {
            error = "cannot read " + file.getFullPathName();
            return false;
        }

        if (pack)
        {
            const auto picture = decodePictureData (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());

            if (hasTransparency (picture))
            {
                juce::MemoryBlock packed;

                if (! encodePackedImage (picture, packed))
                {
                    error = "cannot pack " + file.getFullPathName();
                    return false;
                }

                bytes.swapWith (packed);
            }
        }

        return true;
    }

    void writeInt64At (juce::MemoryBlock& block, size_t offset, juce::int64 value)
    {
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian ((juce::uint64) value);
        block.copyFrom (&littleEndian, offset, sizeof (littleEndian));
    }
}

//==============================================================================
ContentArchiveBuilder::ContentArchiveBuilder (Options optionsToUse)
    : options (std::move (optionsToUse))
{
}

bool ContentArchiveBuilder::build (const juce::File& itemFolder, juce::MemoryBlock& archive, juce::String& error) const
{
    if (! itemFolder.isDirectory())
    {
        error = "no item folder at " + itemFolder.getFullPathName();
        return false;
    }

    CategoryFolders folders;
    std::map<std::string, IndexEntry> entries;

    if (! collectCategories (itemFolder, folders, error) || ! collectIndexEntries (folders, entries, error))
        return false;

    const auto tooLarge = [this, &error]
    {
        error = "the archive would be larger than " + juce::String (options.maximumSize) + " bytes";
        return false;
    };

    juce::MemoryBlock result;
    result.setSize (ContentArchiveFormat::headerSize, true);

    SxPropertySet index;
    index.setInt (ContentArchiveFormat::versionKey, options.scrambled ? 1 : 0);

    for (const auto& [name, entry] : entries)
    {
        if (entry.isOptionText)
        {
            index.setString (fromKey (name), entry.optionText);
            continue;
        }

        const bool pack = options.packedCategories.contains (fromKey (name));
        SxPropertySet category;
        category.setInt (ContentArchiveFormat::countKey, (int) entry.folder->items.size());
        int k = 0;

        for (const auto& [itemName, file] : entry.folder->items)
        {
            juce::MemoryBlock bytes;

            if (! readItemBytes (file, pack, bytes, error))
                return false;

            const auto location = (juce::int64) result.getSize();

            if (location + (juce::int64) bytes.getSize() > options.maximumSize)
                return tooLarge();

            if (options.scrambled)
            {
                auto* data = static_cast<std::uint8_t*> (bytes.getData());

                for (size_t i = 0; i < bytes.getSize(); ++i)
                    data[i] ^= ContentArchiveFormat::scrambleByte;
            }

            result.append (bytes.getData(), bytes.getSize());

            const juce::String suffix (k++);
            category.setString (ContentArchiveFormat::nameKey + suffix, fromKey (itemName));
            category.setInt (ContentArchiveFormat::locationKey + suffix, (int) location);
            category.setInt (ContentArchiveFormat::sizeKey + suffix, (int) bytes.getSize());
        }

        const auto xml = category.createXml();
        index.setValue (fromKey (name), xml.get());
    }

    juce::MemoryOutputStream indexStream;

    if (! (options.compressedIndex ? index.writeCompressedToStream (indexStream) : index.writeToStream (indexStream)))
    {
        error = "cannot write the index";
        return false;
    }

    const auto indexOffset = (juce::int64) result.getSize();
    const auto indexLength = (juce::int64) indexStream.getDataSize();

    if (indexOffset + ContentArchiveFormat::headerSize + indexLength > options.maximumSize)
        return tooLarge();

    result.setSize (result.getSize() + ContentArchiveFormat::headerSize, true);
    writeInt64At (result, (size_t) indexOffset, indexLength);
    result.append (indexStream.getData(), indexStream.getDataSize());
    writeInt64At (result, 0, indexOffset);

    archive.swapWith (result);
    return true;
}

bool ContentArchiveBuilder::writeArchive (const juce::File& itemFolder, const juce::File& outputFile, juce::String& error) const
{
    juce::MemoryBlock archive;

    if (! build (itemFolder, archive, error))
        return false;

    if (! outputFile.getParentDirectory().createDirectory())
    {
        error = "cannot create the folder of " + outputFile.getFullPathName();
        return false;
    }

    juce::TemporaryFile temporary (outputFile);

    if (! temporary.getFile().replaceWithData (archive.getData(), archive.getSize())
         || ! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot write " + outputFile.getFullPathName();
        return false;
    }

    return true;
}
