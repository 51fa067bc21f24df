// The shapes' thumbnail cache with the program's own archive (beside the program, as beside the application):
// a miss (the 2048 x 2048 "Gold Star" decoded reduced, drawn and written) and a hit (the cached 200 x 200
// file read). The cache goes to a temporary data folder. One thread.
//
// On a shared machine the figures of one run only compare with each other: the pair "DrawFromWhole" and
// "DrawFromReduced" draws the same thumbnail (no hashing, no file) from the shape decoded whole, then halved,
// and from the shape decoded reduced, as a miss does now.
#include "card/library/ShapeThumbnailCache.h"
#include "core/archive/ContentArchive.h"
#include "core/archive/PackedImage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
    /** Points XDG_DATA_HOME at a fresh temporary folder while it lives. */
    struct TemporaryDataHome
    {
        TemporaryDataHome()
        {
            folder.createDirectory();
            setenv ("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~TemporaryDataHome()                        { folder.deleteRecursively(); }

        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("shape-thumbnail-bench", "", false);
    };

    juce::File cacheFolder()    { return getShapeThumbnailCacheFolder().getChildFile ("ThumbnailCache/Shapes-v1"); }

    void BM_ShapeThumbnailMiss (benchmark::State& state)
    {
        TemporaryDataHome data;

        for (auto _ : state)
        {
            state.PauseTiming();
            cacheFolder().deleteRecursively();
            state.ResumeTiming();
            benchmark::DoNotOptimize (makeShapeThumbnail ("Shapes/Stars", "Gold Star.png"));
        }

        if (makeShapeThumbnail ("Shapes/Stars", "Gold Star.png").isNull())
            state.SkipWithError ("no \"Gold Star\" in the archive beside the program");
    }

    void BM_ShapeThumbnailHit (benchmark::State& state)
    {
        TemporaryDataHome data;
        const int decodes = getShapeThumbnailDecodeCount();
        makeShapeThumbnail ("Shapes/Stars", "Gold Star.png");

        for (auto _ : state)
            benchmark::DoNotOptimize (makeShapeThumbnail ("Shapes/Stars", "Gold Star.png"));

        if (getShapeThumbnailDecodeCount() != decodes + 1)
            state.SkipWithError ("the hits decoded the shape");
    }
}

namespace
{
    void drawFrom (benchmark::State& state, bool reduced)
    {
        juce::MemoryBlock bytes;

        if (! readContentArchiveItemBlock ("Shapes/Stars", "Gold Star.png", bytes) || bytes.getSize() == 0)
        {
            state.SkipWithError ("no \"Gold Star\" in the archive beside the program");
            return;
        }

        for (auto _ : state)
        {
            const auto shape = reduced ? decodePackedImageReduced (bytes.getData(), bytes.getSize(), 8)
                                       : decodePackedImage (bytes.getData(), bytes.getSize());
            benchmark::DoNotOptimize (drawShapeThumbnail (shape));
        }
    }

    void BM_ShapeThumbnailDrawFromWhole (benchmark::State& state)      { drawFrom (state, false); }
    void BM_ShapeThumbnailDrawFromReduced (benchmark::State& state)    { drawFrom (state, true); }
}

BENCHMARK (BM_ShapeThumbnailDrawFromWhole)->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK (BM_ShapeThumbnailDrawFromReduced)->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK (BM_ShapeThumbnailMiss)->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK (BM_ShapeThumbnailHit)->Unit (benchmark::kMillisecond)->Iterations (50);
