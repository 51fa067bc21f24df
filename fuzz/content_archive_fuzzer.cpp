// The content archive: header, index (plain or compressed property-set stream), category XML, option
// text and the items (packed pictures, picture files, raw bytes).
#include "core/archive/ContentArchive.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const ContentArchive archive ([data, size] { return std::make_unique<juce::MemoryInputStream> (data, size, false); });

    const auto categories = archive.getCategories();

    for (int c = 0; c < categories.size() && c < 8; ++c)
    {
        const auto& category = categories[c];
        const auto names = archive.getItemNames (category, true);

        for (int i = 0; i < names.size() && i < 8; ++i)
        {
            juce::MemoryBlock block;
            archive.readItemBlock (category, names[i], block);

            if (auto* rgba = archive.loadImageRgba (category, names[i]))
                rgba->release();

            if (auto* mask = archive.loadImageAlpha (category, names[i]))
                mask->release();

            archive.getItemOption (category, names[i]);
        }
    }

    return 0;
}
