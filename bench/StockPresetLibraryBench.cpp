// The stock-preset pass every start makes, over the program's own archive and a preset folder that is
// already up to date (the markers written, every category in place): it reads the markers, walks the stock
// categories and finds nothing to do. The budget is 20 ms.
//
// Measured 2026-12-17, RelWithDebInfo, over the build's 20 stock presets in four categories, on the 8-core
// machine under heavy load: 0.15 ms CPU (1.0 ms wall).
#include "card/presets/StockPresetInstaller.h"

#include <benchmark/benchmark.h>

namespace
{
    void passOverAnUpToDateLibrary (benchmark::State& state)
    {
        const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("stock-bench", "");
        StockPresetPlaces places;
        places.applicationFolder = root.getChildFile ("Glintwood");
        places.dataFolder = root.getChildFile ("Quil Glintwood");
        places.productName = "Glintwood";
        places.categoryEntries = getStockCategoryEntries();

        installStockPresetLibrary (places, false);

        if (places.categoryEntries.isEmpty())
            state.SkipWithError ("no stock presets in the content archive beside the program");

        for (auto _ : state)
        {
            places.categoryEntries = getStockCategoryEntries();
            installStockPresetLibrary (places, false);
        }

        root.deleteRecursively();
    }
}

BENCHMARK (passOverAnUpToDateLibrary)->Unit (benchmark::kMillisecond);
