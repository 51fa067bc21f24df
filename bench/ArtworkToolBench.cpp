// The arrow tool's two costs of a gesture: the outline images made at the press (ten items of 2048 px), and
// one diamond drag step on a text (the handle's change and a new layout, nothing rasterised). Run on one
// core from a Release build; one iteration is one press or one step.

#include "card/tools/HolidayArtworkMoveTool.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/items/SxFunItem.h"
#include "textart/engine/QuilTextArtHandles.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
    constexpr int pictureSize = 2048;
    constexpr int itemCount = 10;

    void outlinesAtThePress (benchmark::State& state)
    {
        std::vector<std::unique_ptr<SxImageRgbaBytes>> pictures;
        std::vector<std::unique_ptr<SxFunItem>> items;

        for (int i = 0; i < itemCount; ++i)
        {
            pictures.push_back (std::make_unique<SxImageRgbaBytes> (pictureSize, pictureSize));

            // A round shape: opaque inside a circle, clear outside.
            auto& picture = *pictures.back();
            const int r = pictureSize / 2 - 10 * i - 4;

            for (int y = 0; y < pictureSize; ++y)
                for (int x = 0; x < pictureSize; ++x)
                {
                    const int dx = x - pictureSize / 2, dy = y - pictureSize / 2;

                    if (dx * dx + dy * dy < r * r)
                        picture.setPixel (makeSxPixel (255, 220, 220, 220), x, y);
                }

            items.push_back (std::make_unique<SxFunItem>());
            items.back()->image = &picture;
        }

        for (auto _ : state)
            for (auto& item : items)
                benchmark::DoNotOptimize (HolidayArtworkMoveTool::makeItemOutlineImage (*item));

        for (auto& item : items)
            item->image = nullptr;
    }

    void textHandleStep (benchmark::State& state)
    {
        QuilTextArt::Spec start;
        start.text = "Happy Holidays\nand a Merry New Year";
        start.ribbonText = "from all of us";
        start.shape = 1;
        const auto startLayout = QuilTextArt::buildLayout (start);

        if (startLayout.handles.empty())
        {
            state.SkipWithError ("the text has no handles");
            return;
        }

        const auto& handle = startLayout.handles.front();
        const juce::Point<float> from (handle.x, handle.y);
        float lift = 0.0f;

        for (auto _ : state)
        {
            lift = lift > 60.0f ? 0.0f : lift + 3.0f;
            auto live = start;
            QuilTextArt::applyHandleDrag (live, handle.kind, from.translated (0.0f, -lift), from, start, startLayout);
            benchmark::DoNotOptimize (QuilTextArt::buildLayout (live));
        }
    }
}

BENCHMARK (outlinesAtThePress)->Unit (benchmark::kMillisecond);
BENCHMARK (textHandleStep)->Unit (benchmark::kMillisecond);
