// The card's second item-drawing thread: its name, one band of an item drawn into the owner's output on each
// run, and runs repeated on the same object as renderItems does once per item.

#include "card/layers/FunItemRenderThread.h"
#include "tests/card/layers/CardLayerTestSupport.h"

#include <array>
#include <cstring>
#include <memory>

namespace
{
    SxImageRgbaBytes* stripedPicture (int width, int height)
    {
        auto* picture = new SxImageRgbaBytes (width, height);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                std::memcpy (picture->getLinePointer (y) + x * 4,
                             std::array<std::uint8_t, 4> { 255, (std::uint8_t) (x * 7), (std::uint8_t) (y * 5), 90 }.data(), 4);

        return picture;
    }

    TEST (FunItemRenderThread, EachRunDrawsItsBandIntoTheOwnersOutput)
    {
        GlintwoodEffect card;
        card.outputImage = new SxImageRgbaBytes (40, 40);

        auto* item = new DuskmoorItem();
        item->center.x = item->center.y = 20.0f;
        item->scale.x = item->scale.y = 30.0f;
        item->updateCorners();
        item->renderedImage = stripedPicture (32, 32);
        item->imageBorder = 1;
        card.items.push_back (item);

        LayerRenderRequest request;
        FunItemRenderThread thread (&card, request);
        EXPECT_EQ (thread.getThreadName(), "FunItemRenderThread");

        // No item: nothing drawn.
        thread.clip = { 0.0f, 0.0f, 39.0f, 39.0f };
        ASSERT_TRUE (thread.startThread());
        thread.waitForThreadToExit (-1);
        EXPECT_EQ (card.outputImage->getPixel (20, 20), 0u);

        std::unique_ptr<SxImageRgbaBytes, void (*) (SxImageRgbaBytes*)> expected (new SxImageRgbaBytes (40, 40),
                                                                                 [] (SxImageRgbaBytes* p) { p->release(); });
        thread.item = item;

        // Three runs of the one object, band after band, as the rows of consecutive items.
        const SxRect bands[] = { { 0.0f, 0.0f, 39.0f, 9.0f }, { 0.0f, 10.0f, 39.0f, 24.0f }, { 5.0f, 25.0f, 30.0f, 39.0f } };

        for (const auto& band : bands)
        {
            thread.clip = band;
            ASSERT_TRUE (thread.startThread());
            thread.waitForThreadToExit (-1);
            card.drawItem (expected.get(), item, request, band);
        }

        EXPECT_EQ (std::memcmp (card.outputImage->pixels, expected->pixels, expected->getNumBytes()), 0);
        EXPECT_NE (card.outputImage->getPixel (20, 20), 0u);
        EXPECT_EQ (card.outputImage->getPixel (32, 30), 0u);   // in the item, outside the last band's columns
    }
}
