// The content archive: header, index (plain or compressed property-set stream), category XML, option
// text and the items (packed pictures, picture files, raw bytes).
#include "core/archive/ContentArchive.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/PictureLimits.h"
#include "fuzz/FuzzSupport.h"

// Each picture load is held to 2 MiB of pixels (a quarter megapixel in colour and its copy): a few hundred
// bytes may rightly describe a megapixel canvas, and filling and converting it four times a run would take
// the run's time from the archive's own parsing. The decoders' full limits are fuzzed by their harnesses.
constexpr std::int64_t harnessPixelBudget = 2 * 1024 * 1024;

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

            {
                const ScopedPixelBudget budget (harnessPixelBudget);
                if (auto* rgba = archive.loadImageRgba (category, names[i]))
                    rgba->release();
            }
            {
                const ScopedPixelBudget budget (harnessPixelBudget);
                if (auto* mask = archive.loadImageAlpha (category, names[i]))
                    mask->release();
            }

            archive.getItemOption (category, names[i]);
        }
    }

    return 0;
}
