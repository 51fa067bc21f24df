// Re-laying a card's artwork for a picture of other proportions, as every preset loaded onto such a photo
// does: adaptItemLayout over 200 records (a centred row of twelve stars that gains stars, the rest scattered
// items, some touching, some text). The budget is 5 ms.
//
// Measured 2026-12-17, RelWithDebInfo, on the 8-core machine under heavy load: 0.17 ms CPU (0.76 ms wall).
#include "card/upgrade/ItemLayout.h"

#include <benchmark/benchmark.h>

namespace
{
    std::vector<ItemLayoutRecord> makeRecords()
    {
        std::vector<ItemLayoutRecord> records;
        std::uint32_t seed = 11;
        auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return (double) (seed >> 8) / (double) (1u << 24); };

        for (int i = 0; i < 12; ++i)
        {
            ItemLayoutRecord star;
            star.centreX = 400 + i * 58.0;
            star.centreY = 90;
            star.width = star.height = 58;
            star.pictureIndex = 0;
            records.push_back (star);
        }

        while (records.size() < 200)
        {
            ItemLayoutRecord r;
            r.centreX = next() * 1500;
            r.centreY = next() * 1000;
            r.width = 20 + next() * 160;
            r.height = 20 + next() * 160;
            r.orientation = next() < 0.3 ? next() : 0.0;
            r.isText = next() < 0.1;
            r.pictureIndex = r.isText ? -1 : 1 + (int) (next() * 20);
            r.opaqueLeft = 0.1;
            r.opaqueRight = 0.9;
            records.push_back (r);
        }

        return records;
    }

    void adaptTwoHundredRecords (benchmark::State& state)
    {
        const auto records = makeRecords();

        for (auto _ : state)
        {
            auto work = records;
            benchmark::DoNotOptimize (adaptItemLayout (1500, 1000, 2400, 1000, work));
            benchmark::DoNotOptimize (work.data());
        }
    }
}

BENCHMARK (adaptTwoHundredRecords)->Unit (benchmark::kMillisecond);
