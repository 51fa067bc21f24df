#include "resources/archive-builder/ContentArchiveBuilder.h"

#include "core/platform/PictureReader.h"
#include "core/propertyset/SxPropertySet.h"
#include "resources/archive-builder/PackedImageEncoder.h"

#include <juce_cryptography/juce_cryptography.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
    /** The MD5 digest of a block as hex. juce::MD5 copies from the block's data even when it is empty, and an
        empty block has no data: the empty text stands in for it (same digest).
    */
    std::string digestOf (const juce::MemoryBlock& bytes)
    {
        return juce::MD5 (bytes.isEmpty() ? "" : bytes.getData(), bytes.getSize()).toHexString().toStdString();
    }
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

    /** Turns an item's file bytes into its stored form: packed when asked for and the item is a picture
        with transparency, otherwise as they are.
    */
    bool storedForm (const juce::File& file, bool pack, juce::MemoryBlock& bytes, juce::String& error)
    {
        if (! pack)
            return true;

        const auto picture = decodePictureData (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());

        if (! hasTransparency (picture))
            return true;

        juce::MemoryBlock packed;

        if (! encodePackedImage (picture, packed))
        {
            error = "cannot pack " + file.getFullPathName();
            return false;
        }

        bytes.swapWith (packed);
        return true;
    }

    struct ItemJob
    {
        juce::File file;
        bool pack = false;
        juce::MemoryBlock bytes;
        juce::String error;
        bool ok = false;
        size_t sameAs = 0;          // the first job with the same file bytes and pack flag (itself if none)
    };

    /** Runs work (index) for every index below count on all cores; each call touches only its own job. */
    template <typename Work>
    void forEachInParallel (size_t count, Work&& work)
    {
        std::atomic<size_t> next { 0 };
        const auto numThreads = juce::jmin ((size_t) juce::jlimit (1u, 16u, std::thread::hardware_concurrency()), count);
        std::vector<std::thread> threads;

        for (size_t t = 0; t < numThreads; ++t)
            threads.emplace_back ([&]
            {
                for (size_t i; (i = next++) < count;)
                    work (i);
            });

        for (auto& thread : threads)
            thread.join();
    }

    /** Reads every item and makes its stored bytes on all cores. Files with the same bytes (a shape in its
        folder and in a collection of all shapes) are packed once. The result does not depend on which
        thread did what.
    */
    void readItemsInParallel (std::vector<ItemJob>& jobs)
    {
        forEachInParallel (jobs.size(), [&jobs] (size_t i)
        {
            auto& job = jobs[i];
            job.ok = job.file.loadFileAsData (job.bytes);

            if (! job.ok)
                job.error = "cannot read " + job.file.getFullPathName();
        });

        std::map<std::pair<std::string, bool>, size_t> firstWithDigest;

        for (size_t i = 0; i < jobs.size(); ++i)
        {
            const auto digest = digestOf (jobs[i].bytes);
            const auto found = firstWithDigest.emplace (std::make_pair (digest, jobs[i].pack), i).first->second;
            // Two empty items are the same; MemoryBlock's comparison would read from their (absent) data.
            const auto same = jobs[found].bytes.getSize() == jobs[i].bytes.getSize()
                               && (jobs[i].bytes.isEmpty() || jobs[found].bytes == jobs[i].bytes);
            jobs[i].sameAs = same ? found : i;
        }

        forEachInParallel (jobs.size(), [&jobs] (size_t i)
        {
            auto& job = jobs[i];

            if (job.ok && job.sameAs == i)
                job.ok = storedForm (job.file, job.pack, job.bytes, job.error);
        });

        for (auto& job : jobs)
        {
            if (&job == &jobs[job.sameAs])
                continue;

            const auto& first = jobs[job.sameAs];
            job.ok = first.ok;
            if (first.bytes.isEmpty())
                job.bytes.reset(); // MemoryBlock's copy reads from the source's data, which an empty one lacks
            else
                job.bytes = first.bytes;
            job.error = first.error;
        }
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

    std::vector<ItemJob> jobs;

    for (const auto& [name, entry] : entries)
        if (! entry.isOptionText)
            for (const auto& item : entry.folder->items)
                jobs.push_back ({ item.second, options.packedCategories.contains (fromKey (name)), {}, {}, false, 0 });

    readItemsInParallel (jobs);

    // Items with the same stored bytes (a shape in its folder and in a collection of all shapes) are stored
    // once; their index entries share the location.
    std::map<std::string, std::vector<std::pair<juce::int64, size_t>>> storedByDigest;
    size_t jobIndex = 0;

    for (const auto& [name, entry] : entries)
    {
        if (entry.isOptionText)
        {
            index.setString (fromKey (name), entry.optionText);
            continue;
        }

        SxPropertySet category;
        category.setInt (ContentArchiveFormat::countKey, (int) entry.folder->items.size());
        int k = 0;

        for (const auto& item : entry.folder->items)
        {
            auto& job = jobs[jobIndex++];

            if (! job.ok)
            {
                error = job.error;
                return false;
            }

            auto& bytes = job.bytes;

            if (options.scrambled)
            {
                auto* data = static_cast<std::uint8_t*> (bytes.getData());

                for (size_t i = 0; i < bytes.getSize(); ++i)
                    data[i] ^= ContentArchiveFormat::scrambleByte;
            }

            auto& sameDigest = storedByDigest[digestOf (bytes)];
            juce::int64 location = -1;

            for (const auto& [storedAt, size] : sameDigest)
                if (size == bytes.getSize()
                     && (size == 0 || std::memcmp (static_cast<const char*> (result.getData()) + storedAt, bytes.getData(), size) == 0))
                    location = storedAt;

            if (location < 0)
            {
                location = (juce::int64) result.getSize();

                if (location + (juce::int64) bytes.getSize() > options.maximumSize)
                    return tooLarge();

                result.append (bytes.getData(), bytes.getSize());
                sameDigest.emplace_back (location, bytes.getSize());
            }

            const juce::String suffix (k++);
            category.setString (ContentArchiveFormat::nameKey + suffix, fromKey (item.first));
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
