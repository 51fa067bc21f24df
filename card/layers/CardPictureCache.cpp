#include "card/layers/CardPictureCache.h"

#include "core/archive/ContentArchive.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
    // A card render reads one paper and one snow picture; a few more cover switching back and forth and
    // the mat's papers without holding much memory.
    constexpr size_t maxKept = 6;

    struct Entry
    {
        juce::String category, name;
        juce::MemoryBlock bytes;
        SxSmartPtr* picture = nullptr;   // one reference held by the cache
        bool alpha = false;
    };

    std::mutex& cacheLock()
    {
        static std::mutex lock;
        return lock;
    }

    /** The kept pictures, most recently used first; their references are given back at exit. */
    struct KeptPictures
    {
        ~KeptPictures()
        {
            for (auto& entry : list)
                entry.picture->release();
        }

        std::vector<Entry> list;
    };

    std::vector<Entry>& entries()
    {
        static KeptPictures kept;
        return kept.list;
    }

    /** The kept picture of this kind for the item, a new reference, or null; the most recent use first. */
    template <typename Picture, typename Load>
    Picture* loadKept (const juce::String& category, const juce::String& itemName, bool alpha, Load&& load)
    {
        juce::MemoryBlock bytes;

        // Without the item's bytes there is nothing to key on: the loader gives its own answer.
        if (! readContentArchiveItemBlock (category, itemName, bytes))
            return load();

        const std::lock_guard<std::mutex> hold (cacheLock());
        auto& list = entries();

        for (auto it = list.begin(); it != list.end(); ++it)
        {
            if (it->alpha == alpha && it->name == itemName && it->category == category && it->bytes == bytes)
            {
                auto* picture = static_cast<Picture*> (it->picture);
                picture->addReference();
                std::rotate (list.begin(), it, it + 1);
                return picture;
            }
        }

        auto* picture = load();

        if (picture == nullptr)
            return nullptr;

        if (list.size() >= maxKept)
        {
            list.back().picture->release();
            list.pop_back();
        }

        picture->addReference();
        list.insert (list.begin(), Entry { category, itemName, std::move (bytes), picture, alpha });
        return picture;
    }
}

namespace CardPictureCache
{
    SxImageRgbaBytes* loadRgba (const juce::String& category, const juce::String& itemName)
    {
        return loadKept<SxImageRgbaBytes> (category, itemName, false,
                                           [&] { return loadContentArchiveImageRgba (category, itemName); });
    }

    SxImageAlphaByte* loadAlpha (const juce::String& category, const juce::String& itemName)
    {
        return loadKept<SxImageAlphaByte> (category, itemName, true,
                                           [&] { return loadContentArchiveImageAlpha (category, itemName); });
    }

    void clear()
    {
        const std::lock_guard<std::mutex> hold (cacheLock());

        for (auto& entry : entries())
            entry.picture->release();

        entries().clear();
    }
}
