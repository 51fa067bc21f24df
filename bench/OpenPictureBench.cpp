// Opening a photo: a 6000 x 4000 JPEG (a 24-megapixel photo) from its path to the working picture of
// 1401 pixels on the longer side, with the raw copy for the crop written and the fresh stack built. The
// render that follows is not part of it (renderNow does nothing here). The raw copy and the settings go to
// a temporary data folder. Reports milliseconds per open; the target is 400 ms.

#include "framework/app/GenericAppComponentLayers.h"

#include "core/image/SxImageRgbaBytes.h"

#include "bench/support/PhotoFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>


namespace
{
    // The product's working size and layer mode, with the render left out.
    struct OpeningComponent : public GenericAppComponentLayers
    {
        bool usesLayers() override                              { return true; }
        juce::Rectangle<float> getPreviewImageBounds() override { return { 0.0f, 0.0f, 1400.0f, 1400.0f }; }
        void renderNow() override                               {}
    };

    void BM_OpenJpeg6000x4000 (benchmark::State& state)
    {
        const auto folder = juce::File::createTempFile ("open-bench");
        folder.createDirectory();
        setenv ("XDG_DATA_HOME", folder.getChildFile ("share").getFullPathName().toRawUTF8(), 1);

        const auto photo = writeJpegPhoto (folder.getChildFile ("photo.jpg"), 6000, 4000);

        {
            OpeningComponent component;
            component.setupAndDetectHost();
            component.setSize (1024, 660);

            for (auto _ : state)
            {
                if (! component.openImage (photo.getFullPathName(), 0) || component.workingImage == nullptr
                     || component.workingImage->width != 1401)
                    state.SkipWithError ("the photo did not open");
            }
        }

        folder.deleteRecursively();
    }
}

BENCHMARK (BM_OpenJpeg6000x4000)->Unit (benchmark::kMillisecond)->UseRealTime();
