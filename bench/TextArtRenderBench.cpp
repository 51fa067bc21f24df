// Text art in pixels. The item is a text with every kind of layer (three lines in a script font with a
// small middle line, accent, outline, block depth, an Emblem backdrop, scattered stars, a ribbon, a fade
// fill and three paper layers), at the size a new text gets on a picture W x H: the outer bounds scaled
// by min (0.62 W / width, 0.45 H / height).
//
// BM_StyleBrowserTiles builds the style browser's 48 preview tiles.
//
// Aims, with 8 cores: at most 50 ms on a 1400 x 1400 picture and 400 ms on a 6000 x 4000 one.
// "bands1:1" runs every step in one band on the calling thread (one core). The counters give the size
// drawn, the samples per pixel on each axis and the process's peak resident memory so far (run one
// benchmark alone with --benchmark_filter for the peak of that size).

#include "textart/engine/QuilTextArtDecorations.h"
#include "textart/engine/QuilTextArtFlourishes.h"
#include "textart/engine/QuilTextArtRender.h"
#include "textart/fonts/QuilTextArtFonts.h"
#include "textart/styles/QuilTextArtBuiltInStyles.h"

#include "core/image/SxParallelRows.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <memory>

namespace
{
    QuilTextArt::Spec makeItemSpec()
    {
        QuilTextArt::Spec spec;
        spec.text = "Merry Christmas\nand a Happy\nNew Year";
        spec.font = QuilTextArt::getFallbackFamily (1);
        spec.fontKind = 1;
        spec.lockup = 3;
        spec.accentSize = 0.5f;
        spec.outline = 0.035f;
        spec.depth = 0.06f;
        spec.backdrop = QuilTextArt::backdropEmblem;
        spec.flourish = QuilTextArt::flourishScatteredStars;
        spec.ribbonText = "2024";
        spec.fillStyle = QuilTextArt::fillFade;
        spec.layerWidth = { { 0.04f, 0.05f, 0.06f } };
        spec.paperDepth = 0.5f;
        return spec;
    }

    struct Item
    {
        QuilTextArt::Spec spec = makeItemSpec();
        QuilTextArt::Layout layout = QuilTextArt::buildLayout (spec);
    };

    const Item& getItem()
    {
        static const Item item;
        return item;
    }

    juce::Point<int> getItemSize (const QuilTextArt::Layout& layout, int pictureWidth, int pictureHeight)
    {
        const double w = layout.outerBounds.getWidth(), h = layout.outerBounds.getHeight();
        const double s = std::min (0.62 * pictureWidth / w, 0.45 * pictureHeight / h);
        return { (int) std::lround (s * w), (int) std::lround (s * h) };
    }

    void setCounters (benchmark::State& state, juce::Point<int> size)
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        state.counters["width"] = size.x;
        state.counters["height"] = size.y;
        state.counters["samples"] = QuilTextArt::getSupersamplingFactor (size.x, size.y);
        state.counters["peakMB"] = (double) usage.ru_maxrss / 1024.0;
        state.counters["backdropPieces"] = (double) getItem().layout.backdropPieces.size();
        state.counters["ribbonPieces"] = (double) getItem().layout.ribbonPieces.size();
    }

    void render (benchmark::State& state, juce::Point<int> size)
    {
        const auto& item = getItem();
        const bool oneBand = state.range (2) != 0;
        std::unique_ptr<ScopedRowBandCount> bands (oneBand ? new ScopedRowBandCount (1) : nullptr);

        for (auto _ : state)
        {
            auto bitmap = QuilTextArt::renderLayout (item.spec, item.layout, size.x, size.y);
            benchmark::DoNotOptimize (bitmap.pixels.data());
        }

        setCounters (state, size);
    }

    // Args: picture width, picture height, one band (0 or 1).
    void BM_TextItemOnPicture (benchmark::State& state)
    {
        render (state, getItemSize (getItem().layout, (int) state.range (0), (int) state.range (1)));
    }

    // The item's preview: 240 pixels on its long side. Args as above; the picture size is not used.
    void BM_TextItemPreview (benchmark::State& state)
    {
        const auto bounds = getItem().layout.outerBounds;
        const float longSide = std::max (bounds.getWidth(), bounds.getHeight());
        render (state, { (int) std::lround (std::max (4.0f, bounds.getWidth() * 240.0f / longSide)),
                         (int) std::lround (std::max (4.0f, bounds.getHeight() * 240.0f / longSide)) });
    }

    // The style browser's 48 tiles at 220 x 110: each style applied to its sample words (or its name), laid
    // out, scaled to fit the tile inside its margins and rendered into a JUCE image.
    void BM_StyleBrowserTiles (benchmark::State& state)
    {
        const std::unique_ptr<ScopedRowBandCount> bands (state.range (0) != 0 ? new ScopedRowBandCount (1) : nullptr);

        for (auto _ : state)
        {
            for (int i = 0; i < QuilTextArt::getNumBuiltInStyles(); ++i)
            {
                QuilTextArt::Spec spec;
                const auto sample = QuilTextArt::getBuiltInStyleSampleText (i);
                spec.text = sample.isNotEmpty() ? sample : QuilTextArt::getBuiltInStyleName (i);
                QuilTextArt::applyBuiltInStyle (spec, i);

                const auto layout = QuilTextArt::buildLayout (spec);
                const double lw = layout.outerBounds.getWidth(), lh = layout.outerBounds.getHeight();
                const double s = std::min ((220 - 16) / lw, (110 - 14) / lh);
                const auto image = QuilTextArt::createImageFromPixels (
                    QuilTextArt::renderLayout (spec, layout, std::max (1, (int) std::nearbyint (lw * s)),
                                               std::max (1, (int) std::nearbyint (lh * s))));
                benchmark::DoNotOptimize (image.getWidth());
            }
        }
    }
}

BENCHMARK (BM_TextItemOnPicture)
    ->ArgNames ({ "w", "h", "bands1" })
    ->Args ({ 1400, 1400, 0 })->Args ({ 1400, 1400, 1 })
    ->Args ({ 6000, 4000, 0 })->Args ({ 6000, 4000, 1 })
    ->Unit (benchmark::kMillisecond)->UseRealTime();

BENCHMARK (BM_TextItemPreview)
    ->ArgNames ({ "w", "h", "bands1" })
    ->Args ({ 0, 0, 0 })->Args ({ 0, 0, 1 })
    ->Unit (benchmark::kMillisecond)->UseRealTime();

BENCHMARK (BM_StyleBrowserTiles)->ArgName ("bands1")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();
