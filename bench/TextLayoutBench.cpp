// Text art while a handle is dragged: one drag step is a handle drag of each kind followed by a rebuild of
// the layout, on a three-line text with a Wave shape, Twinkles, a Plaque backdrop and a ribbon. A step must
// stay well under 4 ms on one core for a drag to keep up with the pointer. The bend search alone is
// reported too.

#include "textart/engine/QuilTextArtHandles.h"

#include <benchmark/benchmark.h>

namespace
{
    QuilTextArt::Spec makeDragSpec()
    {
        QuilTextArt::Spec spec;
        spec.text = "Merry Christmas\nand a\nHappy New Year";
        spec.font = "DejaVu Sans";
        spec.fontKind = 0;
        spec.shape = QuilTextArt::shapeWave;
        spec.bend = 0.4f;
        spec.detail = 0.3f;
        spec.flourish = 7;      // Twinkles
        spec.backdrop = 2;      // Plaque
        spec.ribbonText = "2026";
        spec.outline = 0.04f;
        return spec;
    }

    void BM_HandleDragStep (benchmark::State& state)
    {
        const int kind = (int) state.range (0);
        const auto start = makeDragSpec();
        const auto startLayout = QuilTextArt::buildLayout (start);
        float offset = 0.0f;

        for (auto _ : state)
        {
            auto live = start;
            offset = offset > 40.0f ? 0.0f : offset + 1.0f;
            QuilTextArt::applyHandleDrag (live, kind, { 120.0f + offset, -60.0f + offset }, { 120.0f, -60.0f }, start, startLayout);
            auto layout = QuilTextArt::buildLayout (live);
            benchmark::DoNotOptimize (layout);
        }
    }

    void BM_BendSearch (benchmark::State& state)
    {
        const auto start = makeDragSpec();
        const auto startLayout = QuilTextArt::buildLayout (start);

        for (auto _ : state)
        {
            auto bend = QuilTextArt::findBendForPointer (start, startLayout, { 150.0f, -90.0f });
            benchmark::DoNotOptimize (bend);
        }
    }
}

BENCHMARK (BM_HandleDragStep)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_BendSearch)->Unit (benchmark::kMicrosecond);
