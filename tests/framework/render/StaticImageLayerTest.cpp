/*
 * Renders a picture-holding layer and checks that it answers the very picture object it was given,
 * while clearing the requested region in a mask of the picture's size. Tests fill the mask with 7
 * first, so a byte the render cleared can be told from one it left alone. The mask comes into
 * being during a render, so one render must come before a test fills or counts it. The last test
 * puts the layer at the bottom of a LayerManager and checks that the clipped region and the mask
 * reach the layer above through the request.
 */
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/layers/LayerManager.h"
#include "core/layers/LayerRegistry.h"
#include "framework/render/StaticImageLayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    // Counts the mask bytes of each value inside and outside a rectangle (inclusive edges).
    struct MaskCount
    {
        // A pixel lands in exactly one of the four counts, so their sum is width * height.
        int zeroInside = 0, otherInside = 0, zeroOutside = 0, otherOutside = 0;
    };

    // Because the edges are inclusive, the rectangle 0, 0, 5, 3 covers 6 * 4 = 24 pixels.
    MaskCount countMask (const SxImageAlphaByte& mask, int left, int top, int right, int bottom)
    {
        MaskCount count;

        for (int y = 0; y < mask.height; ++y)
        {
            for (int x = 0; x < mask.width; ++x)
            {
                const bool inside = x >= left && x <= right && y >= top && y <= bottom;
                // Rows follow each other without padding. The casts come before the multiplication
                // so that it is done in size_t, not int.
                const bool zero = mask.pixels[(size_t) y * (size_t) mask.width + (size_t) x] == 0;
                (inside ? (zero ? count.zeroInside : count.otherInside)
                        : (zero ? count.zeroOutside : count.otherOutside))++;
            }
        }

        return count;
    }

    // One byte per pixel is what lets memset set the mask to a value in one call.
    void fillMask (SxImageAlphaByte& mask, std::uint8_t value)
    {
        std::memset (mask.pixels, value, mask.getNumBytes());
    }

    // Callers keep the result in a named variable, because getRenderedImage takes it by reference
    // and writes the clipped region and the mask back into it.
    LayerRenderRequest requestFor (SxRect region)
    {
        LayerRenderRequest request;
        request.region = region;
        return request;
    }

    // Passes the stack below through and records the mask its request carried.
    struct MaskReadingLayer : public Layer
    {
        SxImageRgbaBytes* getRenderedImage (LayerRenderRequest& request) override
        {
            seenMask = request.mask;
            seenRegion = request.region;
            return request.currentImage;
        }

        // Borrowed from the layer below, so it may be read only while that layer still holds the
        // mask.
        SxImageAlphaByte* seenMask = nullptr;
        SxRect seenRegion;
    };
}

TEST (StaticImageLayer, RegionRenderAnswersThePictureItselfAndZeroesOnlyTheClippedRegionOfTheMask)
{
    SxImageRgbaBytes picture (20, 10);
    StaticImageLayer layer;
    layer.image = &picture;

    // This first render makes the mask; without it the loop below would have nothing to fill.
    auto first = requestFor ({ 0.0f, 0.0f, 0.0f, 0.0f });
    ASSERT_EQ (layer.getRenderedImage (first), &picture);
    ASSERT_NE (layer.renderMask, nullptr);

    struct Case { SxRect region; int left, top, right, bottom; };
    // In a 20 x 10 picture the last column is 19 and the last row 9, so 90 is cut to those. The
    // third case is a single pixel, not an empty region, since its edges are inclusive.
    const Case cases[] =
    {
        // region asked for              clipped to
        { { -10.0f, -10.0f,  5.0f,  3.0f },   0,  0,  5,  3 },
        { {  12.0f,   4.0f, 90.0f, 90.0f },  12,  4, 19,  9 },
        { {   3.0f,   2.0f,  3.0f,  2.0f },   3,  2,  3,  2 },
    };

    for (const auto& c : cases)
    {
        fillMask (*layer.renderMask, 7);
        // Without this, needsRender could be false below merely because the previous round had
        // rendered.
        layer.invalidate (true);

        auto request = requestFor (c.region);
        EXPECT_EQ (layer.getRenderedImage (request), &picture) << "the picture itself, not a copy";
        EXPECT_FALSE (layer.needsRender());
        EXPECT_EQ (request.mask, layer.renderMask);
        EXPECT_EQ (request.region.left, (float) c.left);
        EXPECT_EQ (request.region.top, (float) c.top);
        EXPECT_EQ (request.region.right, (float) c.right);
        EXPECT_EQ (request.region.bottom, (float) c.bottom);

        const auto count = countMask (*layer.renderMask, c.left, c.top, c.right, c.bottom);
        EXPECT_EQ (count.otherInside, 0) << "every byte inside the clipped region is 0";
        EXPECT_EQ (count.zeroOutside, 0) << "every byte outside keeps its 7";
        // The three cases give 6 * 4 = 24, 8 * 6 = 48 and 1 * 1 = 1 cleared bytes.
        EXPECT_EQ (count.zeroInside, (c.right - c.left + 1) * (c.bottom - c.top + 1));
    }
}

TEST (StaticImageLayer, AnUnsetRegionMeansTheWholePicture)
{
    SxImageRgbaBytes picture (8, 5);
    StaticImageLayer layer;
    layer.image = &picture;

    // Both the empty rectangle and the default one count as unset, unlike the one-pixel region 3,
    // 2, 3, 2 above, which is taken as it stands.
    for (const auto unset : { makeEmptySxRect(), SxRect {} })
    {
        auto warmUp = requestFor (unset);
        layer.getRenderedImage (warmUp);
        fillMask (*layer.renderMask, 7);

        auto request = requestFor (unset);
        ASSERT_EQ (layer.getRenderedImage (request), &picture);
        EXPECT_EQ (request.region.left, 0.0f);
        EXPECT_EQ (request.region.top, 0.0f);
        // An 8 x 5 picture ends at column 7 and row 4.
        EXPECT_EQ (request.region.right, 7.0f);
        EXPECT_EQ (request.region.bottom, 4.0f);
        EXPECT_EQ (countMask (*layer.renderMask, 0, 0, 7, 4).otherInside, 0);
    }
}

TEST (StaticImageLayer, TheMaskIsMadeAgainOnEachSizeChange)
{
    SxImageRgbaBytes working (20, 10);
    SxImageRgbaBytes fullSize (60, 30);
    StaticImageLayer layer;

    // Working size, full size, back: every switch gives a mask of the new size, clear outside the region.
    for (auto* picture : { &working, &fullSize, &working })
    {
        // The layer gets no other notice of the new picture, so the render itself has to find that
        // the mask no longer fits.
        layer.image = picture;

        // Null only in the first round. Later the 7s mark the old mask, and any of them left
        // outside the region would show that it had been used again.
        if (layer.renderMask != nullptr)
            fillMask (*layer.renderMask, 7);

        auto request = requestFor ({ 1.0f, 1.0f, 2.0f, 2.0f });
        ASSERT_EQ (layer.getRenderedImage (request), picture);
        ASSERT_NE (layer.renderMask, nullptr);
        EXPECT_EQ (layer.renderMask->width, picture->width);
        EXPECT_EQ (layer.renderMask->height, picture->height);
        EXPECT_EQ (countMask (*layer.renderMask, 1, 1, 2, 2).otherOutside, 0) << "a new mask starts all 0";
        EXPECT_EQ (request.mask, layer.renderMask);
    }

    // The same size keeps the mask and what it holds outside the region.
    fillMask (*layer.renderMask, 7);
    // The address is kept to tell a mask that was reused from a new one of equal size.
    auto* kept = layer.renderMask;
    auto request = requestFor ({ 1.0f, 1.0f, 2.0f, 2.0f });
    layer.getRenderedImage (request);
    EXPECT_EQ (layer.renderMask, kept);
    EXPECT_EQ (countMask (*kept, 1, 1, 2, 2).zeroOutside, 0);
}

TEST (StaticImageLayer, CloneHasNoPictureAndNoMask)
{
    SxImageRgbaBytes picture (4, 4);
    StaticImageLayer layer;
    layer.image = &picture;
    auto request = requestFor ({});
    layer.getRenderedImage (request);
    // The source must own a mask here, or the null mask of the clone would prove nothing.
    ASSERT_NE (layer.renderMask, nullptr);

    // The clone is the caller's to delete, which the unique_ptr does even when an assertion leaves
    // the test early.
    std::unique_ptr<Layer> copy (layer.clone());
    auto* base = dynamic_cast<StaticImageLayer*> (copy.get());

    ASSERT_NE (base, nullptr);
    EXPECT_EQ (base->image, nullptr);
    EXPECT_EQ (base->renderMask, nullptr);
    EXPECT_TRUE (base->needsRender()) << "the layer defaults";
    EXPECT_TRUE (base->isVisible());
    EXPECT_EQ (base->getPanelCount(), 0);
    EXPECT_EQ (getLayerClassName (*base), "StaticImageLayer");
}

TEST (StaticImageLayer, WithoutAPictureItAnswersNullAndMakesNoMask)
{
    StaticImageLayer layer;
    auto request = requestFor ({ 1.0f, 1.0f, 2.0f, 2.0f });

    EXPECT_EQ (layer.getRenderedImage (request), nullptr);
    EXPECT_EQ (layer.renderMask, nullptr);
    EXPECT_EQ (request.mask, nullptr);
    // A render without a picture still counts as done, so the layer does not go on asking for one.
    EXPECT_FALSE (layer.needsRender());
}

TEST (StaticImageLayer, TheStackRendersOverThePictureWithTheMaskInEveryRequest)
{
    SxImageRgbaBytes picture (30, 20);
    picture.fill (makeSxPixel (255, 10, 20, 30));

    {
        // The inner block ends the stack's life before the picture's, so the last check can read
        // the picture after the layers are gone.
        LayerManager stack;
        auto* base = new StaticImageLayer();
        base->image = &picture;
        auto* above = new MaskReadingLayer();
        // The first layer added is the bottom one: its picture and mask are what the layer above
        // receives.
        stack.addLayer (base);
        stack.addLayer (above);

        // Against a 30 x 20 picture the top goes from -3 to 0 and the right from 100 to 29, while
        // 5 and 8 already fit.
        const SxRect region { 5.0f, -3.0f, 100.0f, 8.0f };
        EXPECT_EQ (stack.renderLayers (&region, false, false), &picture);
        EXPECT_EQ (above->seenMask, base->renderMask);
        EXPECT_EQ (above->seenRegion.left, 5.0f);
        EXPECT_EQ (above->seenRegion.top, 0.0f);
        EXPECT_EQ (above->seenRegion.right, 29.0f);
        EXPECT_EQ (above->seenRegion.bottom, 8.0f);

        EXPECT_EQ (stack.renderLayers (nullptr, false, false), &picture) << "the whole picture";
        EXPECT_EQ (above->seenRegion.right, 29.0f);
        EXPECT_EQ (above->seenRegion.bottom, 19.0f);
    }

    // The stack deleted the layer, which only borrowed the picture.
    EXPECT_EQ (picture.getPixel (3, 3), makeSxPixel (255, 10, 20, 30));
}
