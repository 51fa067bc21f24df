// Saving a preset of the working card, the render excluded: the 400 x 400 thumbnail made from a 1401 x 934
// render (area-averaged into its box, laid over grey) and the whole "VER3" container built in memory with the
// stack's settings and the thumbnail's JPEG. The budget is 50 ms on one core; the save's file write through a
// temporary file is the atomic writer's own cost.
//
// Measured 2026-12-17, RelWithDebInfo, pinned to one core of the 8-core machine under heavy load (load
// average about 30): thumbnail and container 1.8 ms CPU, the thumbnail alone 0.9 ms.
#include "core/image/SxImageRgbaBytes.h"
#include "core/propertyset/SxPropertySet.h"
#include "framework/presets/PresetContainerFile.h"
#include "framework/presets/PresetThumbnail.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int cardWidth = 1401;
    constexpr int cardHeight = 934;

    SxImageRgbaBytes* makeRender()
    {
        auto* render = new SxImageRgbaBytes (cardWidth, cardHeight);
        std::uint32_t seed = 7;

        for (int y = 0; y < cardHeight; ++y)
            for (int x = 0; x < cardWidth; ++x)
            {
                seed = seed * 1664525u + 1013904223u;
                const auto grain = (std::uint8_t) (seed >> 29);
                render->setPixel (makeSxPixel (255, (std::uint8_t) (x * 255 / cardWidth + grain),
                                               (std::uint8_t) (y * 255 / cardHeight + grain), (std::uint8_t) ((x + y) / 16)), x, y);
            }

        return render;
    }

    // A card's settings: ten layers, each with a few hundred bytes of XML text.
    SxPropertySet makeSettings()
    {
        SxPropertySet set;
        set.setInt ("LayerCount", 10);

        for (int i = 0; i < 10; ++i)
        {
            set.setString ("ClassName" + juce::String (i), "GlintwoodEffect");
            set.setString ("EffectDictionary" + juce::String (i),
                           "<?xml version=\"1.0\"?> <plist><dict>" + juce::String::repeatedString ("<key>amount</key><string>0.5</string>", 12) + "</dict></plist>");
        }

        return set;
    }

    void BM_PresetThumbnailAndContainer (benchmark::State& state)
    {
        auto* render = makeRender();
        const auto settings = makeSettings();
        juce::MemoryBlock bytes;

        for (auto _ : state)
        {
            const auto thumbnail = PresetThumbnail::makeThumbnail (render, true);
            const auto result = PresetContainerFile::makeVer3Bytes (settings, thumbnail, false, bytes);
            benchmark::DoNotOptimize (result.wasOk());
        }

        state.counters["bytes"] = (double) bytes.getSize();
        render->release();
    }

    void BM_PresetThumbnailOnly (benchmark::State& state)
    {
        auto* render = makeRender();

        for (auto _ : state)
            benchmark::DoNotOptimize (PresetThumbnail::makeThumbnail (render, true).getWidth());

        render->release();
    }
}

BENCHMARK (BM_PresetThumbnailAndContainer)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PresetThumbnailOnly)->Unit (benchmark::kMillisecond);
