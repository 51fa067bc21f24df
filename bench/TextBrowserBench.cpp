// The text's interactive costs.
//
// BM_TextBrowserPreviews draws the library's 48 text style tiles at tile height 110 (220 x 110 each), as the
// Text tab does when it is built or its tile height changes. Aim: at most 1.5 s on one core ("bands1:1" runs
// every rasteriser step in one band on the calling thread).
//
// BM_TypedLetterCommit is what one typed letter costs once its pause is over, on a 1400 x 1000 working card:
// the relayout, the preview and the text layer's render of its item (HolidayTextItem::renderItemImage at
// scale 1). Aim: at most 100 ms on 8 cores.

#include "card/library/HolidayTextBrowser.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxParallelRows.h"
#include "core/layers/LayerRenderRequest.h"
#include "textart/engine/QuilTextArtLayout.h"
#include "textart/item/HolidayTextItem.h"
#include "textart/styles/QuilTextArtBuiltInStyles.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    void BM_TextBrowserPreviews (benchmark::State& state)
    {
        const std::unique_ptr<ScopedRowBandCount> bands (state.range (0) != 0 ? new ScopedRowBandCount (1) : nullptr);

        for (auto _ : state)
            for (int i = 0; i < QuilTextArt::getNumBuiltInStyles(); ++i)
                benchmark::DoNotOptimize (HolidayLibraryUI::TextBrowser::renderStylePreview (i, 220, 110));
    }

    void BM_TypedLetterCommit (benchmark::State& state)
    {
        HolidayTextItem item;
        item.spec.text = "Merry Christmas";
        QuilTextArt::applyBuiltInStyle (item.spec, 12);
        item.fitToDocument (1400.0f, 1000.0f, 0.62f);

        SxImageRgbaBytes card (1400, 1000);
        LayerRenderRequest request;
        request.currentImage = &card;
        int letter = 0;

        for (auto _ : state)
        {
            // Typing and deleting one letter in turn keeps the text the same length.
            if (++letter % 2 == 1)
                item.spec.text << "s";
            else
                item.spec.text = item.spec.text.dropLastCharacters (1);

            item.setLayout (QuilTextArt::buildLayout (item.spec));
            item.updatePreviewImage();
            item.renderItemImage (request);
        }

        state.counters["width"] = item.scale.x;
        state.counters["height"] = item.scale.y;
    }
}

BENCHMARK (BM_TextBrowserPreviews)->ArgName ("bands1")->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_TypedLetterCommit)->Unit (benchmark::kMillisecond)->UseRealTime();
