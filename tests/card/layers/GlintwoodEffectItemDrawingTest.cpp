// Drawing the placed items into the card: drawItem against its formulas written out pixel by pixel (random
// turned, mirrored and outlined items, preview and full-size sampling, opacity, the paper texture's source,
// clip and region), the item shadow's alpha, radius and offset, and renderItems' two row bands and its
// full-size reload of the shapes.

#include "card/layers/FunItemRenderThread.h"
#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "core/image/SxImageFilters.h"
#include "core/image/SxParallelRows.h"
#include "core/image/SxPixelMath.h"
#include "framework/render/StaticImageLayer.h"
#include "tests/card/layers/CardLayerTestSupport.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{
    // Lets a unique_ptr hand the buffer back through its own release() instead of delete. Test
    // code that passes a picture to an item or a layer calls the unique_ptr's release() first, so
    // this deleter no longer runs for it.
    struct DrawingReleaseBuffer
    {
        void operator() (SxSmartPtr* buffer) const noexcept   { if (buffer != nullptr) buffer->release(); }
    };

    using DrawingPicture = std::unique_ptr<SxImageRgbaBytes, DrawingReleaseBuffer>;

    // Tests rely on a new picture being fully clear: whiteSquareCopy draws just its square, and
    // the reload test compares a cleared output with a new picture.
    DrawingPicture newDrawingPicture (int width, int height)        { return DrawingPicture (new SxImageRgbaBytes (width, height)); }
    // A separate buffer, so drawing into one leaves the other as it was. Tests take it before the
    // call they check.
    DrawingPicture drawingCopyOf (const SxImageRgbaBytes& image)    { return DrawingPicture (SxImageRgbaBytes::clone (image)); }

    /** The first pixel where the two differ, as text; empty when none does. */
    juce::String drawingFirstDifference (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        // The sizes must agree before the loops run, because b is read at the positions of a.
        if (a.width != b.width || a.height != b.height)
            return "sizes differ";

        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.getPixel (x, y) != b.getPixel (x, y))
                    return "(" + juce::String (x) + ", " + juce::String (y) + ") "
                            + juce::String::toHexString ((int) a.getPixel (x, y)) + " vs "
                            + juce::String::toHexString ((int) b.getPixel (x, y));
        return {};
    }

    /** Random bytes, alpha 0, 255 and between alike. */
    DrawingPicture randomDrawingPicture (int width, int height, juce::Random& random)
    {
        // The first byte of a pixel is its alpha, followed by red, green and blue. The colours are
        // not tied to the alpha, so even a pixel with alpha 0 can carry colour.
        auto picture = newDrawingPicture (width, height);

        for (size_t i = 0; i < picture->getNumBytes(); ++i)
            picture->pixels[i] = (std::uint8_t) random.nextInt (256);

        for (size_t i = 0; i < picture->getNumBytes(); i += 4)
        {
            // About a quarter of the pixels become opaque, a quarter clear, and the rest keep
            // their random alpha. Purely random bytes would give 255 or 0 just once in 256 each,
            // and the opaque and the skipped case of the drawing would hardly be met.
            const int kind = random.nextInt (4);
            picture->pixels[i] = kind == 0 ? 255 : (kind == 1 ? 0 : picture->pixels[i]);
        }

        return picture;
    }

    juce::Image randomTexture (int width, int height, juce::Random& random)
    {
        // One byte per pixel in ordinary memory. The image is not cleared on creation, which is
        // fine because the loops below write all of its pixels. drawByFormula reads the values
        // back as alpha.
        juce::Image texture (juce::Image::SingleChannel, width, height, false, juce::SoftwareImageType());
        juce::Image::BitmapData bits (texture, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bits.getPixelPointer (x, y)[0] = (juce::uint8) random.nextInt (256);

        return texture;
    }

    /** An item with a given rendered copy and border, placed and turned. */
    std::unique_ptr<DuskmoorItem> itemWithCopy (DrawingPicture copy, int border, float cx, float cy, float w, float h,
                                                double orientation)
    {
        // The corners are updated after the centre, the size and the angle are set, as they follow
        // from these. Changing one of them later calls for another updateCorners.
        auto item = std::make_unique<DuskmoorItem>();
        item->center.x = cx;
        item->center.y = cy;
        item->scale.x = w;
        item->scale.y = h;
        item->orientation = orientation;
        item->updateCorners();
        // The item takes the copy over here. border is the number of copy pixels around the shape
        // on each side, so a copy 34 wide with border 2 holds a shape 30 wide.
        item->renderedImage = copy.release();
        item->imageBorder = border;
        return item;
    }

    // All four edges are inside the area, so left 5 and right 5 is one column wide.
    struct Area { int left, top, right, bottom; };

    Area intersect (Area a, Area b)
    {
        // Areas that do not meet give a right edge left of the left one, or a bottom above the
        // top. The loops in drawByFormula then run zero times.
        return { std::max (a.left, b.left), std::max (a.top, b.top), std::min (a.right, b.right), std::min (a.bottom, b.bottom) };
    }

    // The casts drop the fraction, so an edge at 12.7 becomes 12, on the right and bottom just as
    // on the left and top.
    Area areaOf (const SxRect& r)     { return { (int) r.left, (int) r.top, (int) r.right, (int) r.bottom }; }

    /** What drawItem should do, written out from its formulas one pixel at a time over the area. */
    void drawByFormula (SxImageRgbaBytes& target, DuskmoorItem& item, float scale, bool fullSize, float opacity,
                        const juce::Image* texture, float k, Area area)
    {
        const auto& copy = *item.renderedImage;
        const int g = item.imageBorder;
        // The margin, in copy pixels, by which the drawn quad reaches past the shape into the
        // border. It grows with the render scale and can be wider than the border itself.
        const float m = 10.0f * scale;

        for (int y = std::max (0, area.top); y <= std::min (target.height - 1, area.bottom); ++y)
        {
            for (int x = std::max (0, area.left); x <= std::min (target.width - 1, area.right); ++x)
            {
                float u = (float) x, w = (float) y;
                // Replaces the pixel position by its place in the item's quad, with the turn taken
                // out. Both arguments are changed in place, so they are set afresh for every
                // pixel.
                item.mapToUnit (u, w);
                // Stretches the unit position over the shape plus its margin. For a copy 40 wide
                // with border 10 at scale 1, u from 0 to 1 gives 0 to 40, the whole copy. At scale
                // 0 it gives 10 to 30, the shape alone.
                const float sx = u * ((float) (copy.width - 2 * g) + 2.0f * m) + ((float) g - m);
                const float sy = w * ((float) (copy.height - 2 * g) + 2.0f * m) + ((float) g - m);

                // Skips positions off the copy, which occur when the margin exceeds the border:
                // border 2 and margin 10 start at -8. Written as a negated range, the test also
                // skips a position that is not a number.
                if (! (sx >= 0.0f && sx < (float) copy.width && sy >= 0.0f && sy < (float) copy.height))
                    continue;

                // A full-size render samples at the fractional position, while a preview takes the
                // pixel the position falls in. The range check above keeps both casts inside the
                // copy.
                const SxPixel c = fullSize ? copy.samplePixel (1, sx, sy) : copy.getPixel ((int) sx, (int) sy);
                // nearbyint rounds a half to the even neighbour by default: 127.5 becomes 128 and
                // 126.5 becomes 126. Adding 0.5 and cutting off would differ in the second case.
                const int a = (int) std::nearbyint ((float) getSxPixelAlpha (c) * opacity);

                if (a <= 0)
                    continue;

                int colour[4] = { a, getSxPixelRed (c), getSxPixelGreen (c), getSxPixelBlue (c) };

                if (texture != nullptr)
                {
                    // The texture is read at the target's pixel and not at the copy's, so the
                    // grain belongs to the paper and does not turn with the item.
                    const int t = texture->getPixelAt (x, y).getAlpha();

                    // 128 is neutral; darker grain lowers a channel and lighter grain raises it.
                    // With k = 0.25, a texture value of 200 adds 18 and a value of 0 takes off 32.
                    // The result is held at 0 or above, cut to an integer and limited to a byte.
                    for (int i = 1; i < 4; ++i)
                        colour[i] = clampByte ((int) std::max (0.0f, (float) colour[i] + (float) (t - 128) * k));
                }

                auto* p = target.getLinePointer (y) + x * 4;

                // A shortcut with the same result as the general case: with a = 255 nothing of the
                // old pixel is left, n is 0, and colour x 255 / 255 is the colour again.
                if (a == 255)
                {
                    p[0] = 255;
                    for (int i = 1; i < 4; ++i)
                        p[i] = (std::uint8_t) colour[i];
                    continue;
                }

                // n is how much of the pixel below still shows through. It must be worked out
                // before p[0] is overwritten on the next line.
                const int n = div255 (p[0] * (255 - a));
                p[0] = (std::uint8_t) (a + n);

                // The average of the new and the old colour, weighted by a and n, since the
                // colours are stored without being multiplied by alpha. The divisor cannot be 0,
                // because a is above 0 here. The division cuts off the fraction.
                for (int i = 1; i < 4; ++i)
                    p[i] = (std::uint8_t) ((colour[i] * a + p[i] * n) / (a + n));
            }
        }
    }

    // Leaving the region out means the whole picture: an unset rectangle puts no limit on the
    // drawing.
    LayerRenderRequest requestAt (float scale, bool fullSize, SxRect region = makeEmptySxRect())
    {
        LayerRenderRequest request;
        request.scale = scale;
        request.fullSize = fullSize;
        request.region = region;
        return request;
    }

    //==============================================================================
    TEST (GlintwoodItemDrawing, RandomItemsMatchTheFormulasPixelByPixel)
    {
        // The seed is fixed, so a failing round fails again in the same way on the next run.
        juce::Random random (4021);
        const int width = 120, height = 90;

        for (int round = 0; round < 60; ++round)
        {
            const bool artwork = round % 2 == 0;
            // Even rounds take an artwork layer, whose opacity counts, and odd rounds a card
            // layer, whose own items ignore it and stay inside their bounds.
            std::unique_ptr<GlintwoodEffect> layer (artwork ? new HolidayArtworkLayer() : new GlintwoodEffect());
            layer->opacity = random.nextFloat();   // the card layer's own items ignore it

            const float scale = 0.2f + random.nextFloat() * 1.5f;
            const bool fullSize = random.nextBool();
            const float w = 4.0f + random.nextFloat() * 70.0f, h = 4.0f + random.nextFloat() * 70.0f;
            // The border is 1 to 12 pixels and the margin, 10 times the scale, runs from 2 to 17.
            // So the quad ends inside the border in some rounds and reaches past the copy in
            // others.
            const int border = 1 + random.nextInt (12);
            auto copy = randomDrawingPicture ((int) std::ceil (w) + 2 * border, (int) std::ceil (h) + 2 * border, random);
            // The centre lies anywhere on the target, so items hang over its edges. The angle runs
            // from -3.5 to 3.5, a little more than half a turn either way.
            auto item = itemWithCopy (std::move (copy), border, random.nextFloat() * width, random.nextFloat() * height,
                                      w, h, (random.nextDouble() - 0.5) * 7.0);

            // Left and top are drawn from the first half and right and bottom from the second, so
            // a set region is never inside out and never leaves the 120 by 90 target.
            const SxRect region = random.nextBool() ? makeEmptySxRect()
                                                    : SxRect { (float) random.nextInt (60), (float) random.nextInt (45),
                                                               (float) (60 + random.nextInt (60)), (float) (45 + random.nextInt (45)) };
            // The left and top edges move out by 0 to 29 pixels, the right and bottom by -10 to
            // 19. The clip is thus sometimes wider than the item, sometimes cuts it, and can even
            // be empty for a small one.
            SxRect clip = item->getBoundingRect();
            clip.left -= (float) random.nextInt (30);
            clip.top -= (float) random.nextInt (30);
            clip.right += (float) random.nextInt (30) - 10.0f;
            clip.bottom += (float) random.nextInt (30) - 10.0f;

            auto target = randomDrawingPicture (width, height, random);
            auto expected = drawingCopyOf (*target);

            // The rows may spread over several bands: the bytes must not depend on it.
            auto request = requestAt (scale, fullSize, region);
            {
                // Runs through 1 to 7 bands. The inner block ends the setting as soon as the item
                // is drawn.
                const ScopedRowBandCount split (1 + round % 7);
                layer->drawItem (target.get(), item.get(), request, clip);
            }

            Area area = areaOf (clip);
            // An artwork layer draws in the whole clip, while the card layer also keeps to the
            // item's bounding rectangle. The region then narrows both alike.
            if (! artwork)
                area = intersect (area, areaOf (item->getBoundingRect()));
            if (! isRectUnset (region))
                area = intersect (area, areaOf (region));

            drawByFormula (*expected, *item, scale, fullSize, artwork ? layer->opacity : 1.0f, nullptr, 0.0f, area);
            ASSERT_EQ (drawingFirstDifference (*target, *expected), "") << "round " << round;
        }
    }

    TEST (GlintwoodItemDrawing, LibraryShapesTurnedMirroredAndOutlined)
    {
        TempDataFolder data;
        CardTestAppComponent app;
        const auto path = firstLibraryShapePath();
        ASSERT_TRUE (path.isNotEmpty());

        struct Case { bool flipH, flipV; float stroke; double orientation; bool fullSize; };
        // Covers both flips singly and together, with and without an outline, and both kinds of
        // sampling.
        const Case cases[] = {
            { false, false, 0.0f, 0.0,  false },
            { true,  false, 0.8f, 0.6,  false },
            { false, true,  0.5f, -2.3, true },
            { true,  true,  1.2f, 3.0,  true },
        };

        for (const auto& c : cases)
        {
            GlintwoodEffect card;
            // The shadow settings are on so that the copy made by renderItemImage has a shadow in
            // its border, as in real use. What the copy holds is not checked here, because the
            // formula reads the same copy.
            card.renderShadows = true;
            card.shadowDirection = 1;
            card.shadowDistance = 0.5f;
            card.shadowOpacity = 0.4f;
            card.shadowSoftness = 0.5f;

            auto* item = addPlacedItem (card, path, 80.0f, 60.0f, 70.0f, 50.0f);
            item->flipHorizontal = c.flipH;
            item->flipVertical = c.flipV;
            item->strokeSize = c.stroke;
            item->strokeColor = makeSxPixel (255, 230, 20, 20);
            item->orientation = c.orientation;

            auto request = requestAt (1.5f, c.fullSize);
            item->renderItemImage (request);
            ASSERT_NE (item->renderedImage, nullptr);

            auto target = newDrawingPicture (160, 120);
            target->fill (makeSxPixel (255, 40, 90, 200));
            auto expected = drawingCopyOf (*target);
            const auto before = drawingCopyOf (*target);

            card.drawItem (target.get(), item, request, { 0.0f, 0.0f, 159.0f, 119.0f });
            drawByFormula (*expected, *item, 1.5f, c.fullSize, 1.0f, nullptr, 0.0f, areaOf (item->getBoundingRect()));
            EXPECT_EQ (drawingFirstDifference (*target, *expected), "") << "orientation " << c.orientation;
            // The match above would also hold if neither side drew a thing. This makes sure that
            // the shape left a mark on the target.
            EXPECT_NE (drawingFirstDifference (*target, *before), "");
        }
    }

    TEST (GlintwoodItemDrawing, HalfOpacityDrawsOpaqueAsHalfAlpha)
    {
        HolidayArtworkLayer layer;
        layer.opacity = 0.5f;

        auto copy = newDrawingPicture (12, 12);
        copy->fill (makeSxPixel (255, 255, 0, 0));
        auto item = itemWithCopy (std::move (copy), 1, 10.0f, 10.0f, 10.0f, 10.0f, 0.0);
        // Scale 0 makes the margin 0, so the quad shows just the 10 by 10 shape without its
        // border, and the pixel at (2, 2) stays untouched.
        auto request = requestAt (0.0f, false);

        auto onClear = newDrawingPicture (20, 20);
        auto onBlue = newDrawingPicture (20, 20);
        onBlue->fill (makeSxPixel (255, 0, 0, 255));

        layer.drawItem (onClear.get(), item.get(), request, { 0.0f, 0.0f, 19.0f, 19.0f });
        layer.drawItem (onBlue.get(), item.get(), request, { 0.0f, 0.0f, 19.0f, 19.0f });

        // 255 x 0.5 = 127.5 goes to the even 128; over opaque blue n = D (255 x 127) = 127.
        EXPECT_EQ (onClear->getPixel (10, 10), makeSxPixel (128, 255, 0, 0));
        EXPECT_EQ (onBlue->getPixel (10, 10), makeSxPixel (255, 128, 0, 127));
        EXPECT_EQ (onBlue->getPixel (2, 2), makeSxPixel (255, 0, 0, 255));   // outside the item
    }

    TEST (GlintwoodItemDrawing, CardItemsStayInsideTheirBoundsAndTheRegion)
    {
        juce::Random random (77);
        GlintwoodEffect card;

        // A wide margin: the quad reaches 10 x scale pixels into the copy's border on every side.
        auto copy = newDrawingPicture (40, 40);
        // An opaque copy in one colour means that every drawn pixel replaces the random one below
        // it, so "changed" can be read as "drawn".
        copy->fill (makeSxPixel (255, 10, 200, 10));
        auto item = itemWithCopy (std::move (copy), 10, 30.0f, 30.0f, 20.0f, 20.0f, 0.0);
        const auto bounds = item->getBoundingRect();

        // First no region, then one that cuts through the item, whose 20 pixels are centred on 30.
        // The region's other three edges are those of the target, so the right edge alone makes
        // the difference.
        const SxRect regions[] = { makeEmptySxRect(), { 0.0f, 0.0f, 27.0f, 59.0f } };

        for (const auto& region : regions)
        {
            auto target = randomDrawingPicture (60, 60, random);
            const auto before = drawingCopyOf (*target);
            auto request = requestAt (1.0f, false, region);
            card.drawItem (target.get(), item.get(), request, { 0.0f, 0.0f, 59.0f, 59.0f });

            const float right = isRectUnset (region) ? bounds.right : std::min (bounds.right, region.right);

            for (int y = 0; y < 60; ++y)
            {
                for (int x = 0; x < 60; ++x)
                {
                    // The edges count as inside, as in the drawing itself. The check works both
                    // ways: a pixel drawn outside fails, and so does one left out inside.
                    const bool inside = x >= bounds.left && x <= right && y >= bounds.top && y <= bounds.bottom;
                    const bool changed = target->getPixel (x, y) != before->getPixel (x, y);
                    ASSERT_EQ (changed, inside) << x << ", " << y;
                }
            }
        }
    }

    TEST (GlintwoodItemDrawing, AnItemWithoutPictureOrCopyIsLeftOut)
    {
        GlintwoodEffect card;
        auto item = std::make_unique<DuskmoorItem>();
        item->center.x = item->center.y = 10.0f;
        item->scale.x = item->scale.y = 10.0f;
        item->updateCorners();

        auto target = newDrawingPicture (20, 20);
        target->fill (makeSxPixel (255, 1, 2, 3));
        const auto before = drawingCopyOf (*target);
        auto request = requestAt (1.0f, false);

        // With nothing to draw from, drawItem must leave the target alone and must not make a copy
        // for the item either.
        card.drawItem (target.get(), item.get(), request, { 0.0f, 0.0f, 19.0f, 19.0f });
        EXPECT_EQ (drawingFirstDifference (*target, *before), "");
        EXPECT_EQ (item->renderedImage, nullptr);

        // A null target or a null item has to be accepted quietly. There is nothing to compare
        // afterwards; it is enough that the calls return.
        card.drawItem (nullptr, item.get(), request, { 0.0f, 0.0f, 19.0f, 19.0f });
        card.drawItem (target.get(), nullptr, request, { 0.0f, 0.0f, 19.0f, 19.0f });
    }

    //==============================================================================
    TEST (GlintwoodItemDrawing, TextureOnlyOnArtworkFromTheCardLayerAtTheTargetSize)
    {
        juce::Random random (9);
        const int width = 50, height = 40;
        const auto texture = randomTexture (width, height, random);
        // One row taller than the target, which is enough for the layer to refuse the texture.
        const auto otherSize = randomTexture (width, height + 1, random);

        struct Case
        {
            const char* name;
            bool inStack, artwork;
            float cardStrength, ownStrength;
            bool cardTextureFits;
            // Half of the strength that applies: 0.5 gives 0.25 and 0.8 gives 0.4.
            float expectedK;      // 0: no texture
        };

        // Over a card, the artwork follows the card's strength and texture and does not fall back
        // on its own: strength 0 or a texture that does not fit gives no grain, although its own
        // strength is 0.8. Its own values count when it stands alone. The card layer's own items
        // never take grain.
        const Case cases[] = {
            { "artwork over the card",        true,  true,  0.5f, 0.0f, true,  0.25f },
            { "card strength 0",              true,  true,  0.0f, 0.8f, true,  0.0f },
            { "card texture of another size", true,  true,  0.5f, 0.8f, false, 0.0f },
            { "artwork alone: its own",       false, true,  0.0f, 0.8f, true,  0.4f },
            { "the card's own items",         false, false, 0.0f, 0.8f, true,  0.0f },
        };

        for (const auto& c : cases)
        {
            LayerManager stack;
            auto* base = new StaticImageLayer();
            stack.addLayer (base);
            auto* card = new GlintwoodEffect();
            stack.addLayer (card);
            // The stack and its card are built for all cases, but a layer outside that stack must
            // not pick up anything from them.
            card->paperStrength = c.cardStrength;
            card->paperTexture = c.cardTextureFits ? texture : otherSize;

            GlintwoodEffect* layer = nullptr;
            std::unique_ptr<GlintwoodEffect> alone;

            if (c.inStack)
            {
                layer = new HolidayArtworkLayer();
                stack.addLayer (layer);
            }
            else
            {
                // The cast gives both branches one pointer type, which the conditional operator
                // needs. A layer outside the stack belongs to the unique_ptr, one inside it to the
                // stack.
                alone.reset (c.artwork ? (GlintwoodEffect*) new HolidayArtworkLayer() : new GlintwoodEffect());
                layer = alone.get();
            }

            layer->paperStrength = c.ownStrength;
            layer->paperTexture = texture;

            auto copy = randomDrawingPicture (34, 34, random);
            auto item = itemWithCopy (std::move (copy), 2, 25.0f, 20.0f, 30.0f, 30.0f, 0.4);
            const SxRect whole { 0.0f, 0.0f, (float) width - 1.0f, (float) height - 1.0f };

            auto target = randomDrawingPicture (width, height, random);
            auto expected = drawingCopyOf (*target);
            // Scale 0.1 gives a margin of 1, less than the border of 2, so no position falls off
            // the copy.
            auto request = requestAt (0.1f, false);
            layer->drawItem (target.get(), item.get(), request, whole);

            // The opacity is passed as 1 because the test leaves the layer's own at its default.
            // Where no grain is expected the texture is null, so any grain drawn shows up as a
            // difference.
            drawByFormula (*expected, *item, 0.1f, false, 1.0f, c.expectedK > 0.0f ? &texture : nullptr, c.expectedK,
                           c.artwork ? areaOf (whole) : areaOf (item->getBoundingRect()));
            EXPECT_EQ (drawingFirstDifference (*target, *expected), "") << c.name;
        }
    }

    //==============================================================================
    /** A picture with an opaque white square in its middle and nothing around it. */
    DrawingPicture whiteSquareCopy (int side, int square)
    {
        auto picture = newDrawingPicture (side, side);
        // Centres the square: 108 and 40 leave 34 on each side, which is the border the
        // turned-item test gives its item. Setting all four bytes to 255 makes a pixel opaque
        // white.
        const int from = (side - square) / 2;

        for (int y = from; y < from + square; ++y)
            for (int x = from; x < from + square; ++x)
                std::memset (picture->getLinePointer (y) + x * 4, 255, 4);

        return picture;
    }

    TEST (GlintwoodItemShadow, NothingWithShadowsOffOrOpacityZero)
    {
        struct Case { bool shadows; float opacity; };
        // Either setting alone must be enough to leave out the shadow, so each case switches off
        // one and keeps the other on.
        const Case cases[] = { { false, 0.4f }, { true, 0.0f } };

        for (const auto& c : cases)
        {
            GlintwoodEffect card;
            card.renderShadows = c.shadows;
            card.shadowOpacity = c.opacity;
            card.shadowDirection = 1;

            auto picture = whiteSquareCopy (40, 10);
            const auto before = drawingCopyOf (*picture);
            // No item is passed here, so the call has to work with a null item.
            card.addItemShadow (picture.get(), nullptr, 1.0f, 10.0f, 0.55f);
            EXPECT_EQ (drawingFirstDifference (*picture, *before), "");
        }
    }

    TEST (GlintwoodItemShadow, AlphaRadiusAndOffsetFollowTheCardSettings)
    {
        // Alpha = integer part of min (1, weight x opacity / 0.4) x 255; radius = scale x factor x softness x
        // 2; distance = setting x 18 x scale, straight down or 0.707107 of it both ways.
        struct Case { int direction; float opacity, softness, distance, scale, factor, weight; int alpha; float radius; };
        const Case cases[] = {
            { 0, 0.5f, 0.5f,  0.4f, 1.0f, 10.0f, 0.4f,  127, 10.0f },   // 127.5
            { 1, 0.3f, 0.5f,  0.4f, 1.0f, 10.0f, 0.4f,  76,  10.0f },   // 76.5
            { 1, 0.2f, 0.25f, 1.0f, 0.5f, 10.0f, 0.55f, 70,  2.5f },    // 0.275 x 255 = 70.1
            { 2, 0.3f, 0.5f,  0.5f, 2.0f, 10.0f, 0.4f,  76,  20.0f },
            { 2, 0.9f, 0.1f,  0.2f, 1.0f, 5.0f,  0.55f, 255, 1.0f },    // weight x opacity / 0.4 above 1
        };

        for (const auto& c : cases)
        {
            GlintwoodEffect card;
            card.renderShadows = true;
            card.shadowDirection = c.direction;
            card.shadowOpacity = c.opacity;
            card.shadowSoftness = c.softness;
            card.shadowDistance = c.distance;

            // Direction 0 is the centred shadow: the distance setting is ignored, even at 0.4 as
            // in the first case.
            const float d = c.direction != 0 ? c.distance * 18.0f * c.scale : 0.0f;
            // In the fourth case the distance is 0.5 x 18 x 2 = 18, so the shadow moves about
            // 12.73 pixels right and as many down. The total length stays 18, whichever direction
            // is set.
            const float dx = c.direction == 2 ? 0.707107f * d : 0.0f;
            const float dy = c.direction == 2 ? 0.707107f * d : d;

            auto picture = whiteSquareCopy (60, 16);
            auto expected = drawingCopyOf (*picture);
            card.addItemShadow (picture.get(), nullptr, c.scale, c.factor, c.weight);
            // The expected picture comes from the same addDropShadow, so this checks the alpha,
            // radius and offset handed to it and not the blur itself. With no item there is no
            // turn to take into account, and the offset is used as it stands.
            addDropShadow (*expected, makeSxPixel ((std::uint8_t) c.alpha, 0, 0, 0), c.radius, dx, dy);
            EXPECT_EQ (drawingFirstDifference (*picture, *expected), "") << "direction " << c.direction << ", alpha " << c.alpha;
        }
    }

    /** The alpha-weighted centre of the pixels drawn dark (the shadow) and of those drawn white (the shape). */
    void centresOf (const SxImageRgbaBytes& picture, float& darkX, float& darkY, float& lightX, float& lightY)
    {
        // The three sums are alpha times x, alpha times y, and alpha. Clear pixels land in one of
        // the two groups as well but add nothing, because their weight is 0.
        double dark[3] = {}, light[3] = {};

        for (int y = 0; y < picture.height; ++y)
        {
            for (int x = 0; x < picture.width; ++x)
            {
                const auto p = picture.getPixel (x, y);
                auto& sum = getSxPixelRed (p) < 60 ? dark : light;
                const double a = getSxPixelAlpha (p);
                sum[0] += a * x;
                sum[1] += a * y;
                sum[2] += a;
            }
        }

        // Needs at least one dark and one light pixel with some alpha. Otherwise this is 0 / 0,
        // and the comparisons in the test fail on the result.
        darkX = (float) (dark[0] / dark[2]);
        darkY = (float) (dark[1] / dark[2]);
        lightX = (float) (light[0] / light[2]);
        lightY = (float) (light[1] / light[2]);
    }

    TEST (GlintwoodItemShadow, ATurnedItemCastsItsShadowDownOnTheCard)
    {
        const double pi = juce::MathConstants<double>::pi;

        for (const int direction : { 1, 2 })
        {
            // The four quarter turns and two slanted angles. At a half turn, an offset left in the
            // item's own axes would throw the shadow upwards.
            for (const double orientation : { 0.0, pi / 2.0, pi, -pi / 2.0, 0.8, 2.5 })
            {
                GlintwoodEffect card;
                card.renderShadows = true;
                card.shadowDirection = direction;
                card.shadowOpacity = 0.8f;
                // Keeps the shadow crisp and well clear of the shape: the radius is 1 x 10 x 0.05
                // x 2 = 1 pixel and the offset 1 x 18 x 1 = 18.
                card.shadowSoftness = 0.05f;
                card.shadowDistance = 1.0f;

                // An item 40 pixels square whose copy has a border of 34: the shadow's 18-pixel offset stays
                // inside the margin of 10 only in part, so the whole copy is drawn (through an artwork clip).
                auto item = itemWithCopy (whiteSquareCopy (108, 40), 34, 100.0f, 100.0f, 40.0f, 40.0f, orientation);
                // Here the item is passed as well, because its angle is needed: the shadow is
                // drawn into the unturned copy and turns with it later, so the offset must be
                // turned the other way beforehand.
                card.addItemShadow (item->renderedImage, item.get(), 1.0f, 10.0f, 0.4f);

                HolidayArtworkLayer drawer;
                auto target = newDrawingPicture (200, 200);
                auto request = requestAt (3.4f, false);   // margin 34: the quad shows the whole copy
                drawer.drawItem (target.get(), item.get(), request, { 0.0f, 0.0f, 199.0f, 199.0f });

                float darkX, darkY, lightX, lightY;
                centresOf (*target, darkX, darkY, lightX, lightY);

                // The shape hides the shadow under it: what shows lies below it (direction 1), or below and
                // right of it alike (direction 2).
                const float dx = darkX - lightX, dy = darkY - lightY;
                EXPECT_GT (dy, 4.0f) << "orientation " << orientation;

                // Straight down leaves the two centres in one column, while the diagonal shadow
                // moves as far right as down. The 1.5 pixels allow for the blur and the sampling
                // of a turned copy.
                if (direction == 1)
                    EXPECT_NEAR (dx, 0.0f, 1.5f) << "orientation " << orientation;
                else
                    EXPECT_NEAR (dx, dy, 1.5f) << "orientation " << orientation;
            }
        }
    }
}

namespace
{
    //==============================================================================
    /** A card layer whose output buffer holds random bytes, with items of random copies placed on it. */
    struct CardWithItems
    {
        CardWithItems (juce::Random& random, int width, int height)
        {
            // The card takes the buffer over. Random bytes in place of a clear picture make
            // blending mistakes visible.
            card.outputImage = randomDrawingPicture (width, height, random).release();
        }

        DuskmoorItem* add (juce::Random& random, float cx, float cy, float w, float h, double orientation)
        {
            const int border = 1 + random.nextInt (6);
            auto copy = randomDrawingPicture ((int) std::ceil (w) + 2 * border, (int) std::ceil (h) + 2 * border, random);
            auto item = itemWithCopy (std::move (copy), border, cx, cy, w, h, orientation);
            item->owner = &card;
            item->ownerLayer = &card;
            // The pointer goes into the list while the unique_ptr still owns the item, and
            // ownership is given up just after. The returned pointer is the one now in the card's
            // list.
            card.items.push_back (item.get());
            return item.release();
        }

        GlintwoodEffect card;
    };

    TEST (GlintwoodRenderItems, TwoBandsGiveTheBytesOfOneThreadDrawingTheWholeItem)
    {
        juce::Random random (808);

        for (int round = 0; round < 25; ++round)
        {
            CardWithItems setup (random, 96, 80);
            auto& card = setup.card;

            // photoItem, given a copy, at index 0 as the photo tool leaves it: never drawn as an item.
            card.photoItem->renderedImage = randomDrawingPicture (30, 30, random).release();
            card.photoItem->center.x = card.photoItem->center.y = 40.0f;
            card.photoItem->scale.x = card.photoItem->scale.y = 30.0f;
            card.items.push_back (card.photoItem);

            // Counts down from 0 to 3, so one to four items are added.
            for (int i = random.nextInt (4); i >= 0; --i)
                setup.add (random, random.nextFloat() * 96.0f, random.nextFloat() * 80.0f, 3.0f + random.nextFloat() * 60.0f,
                           3.0f + random.nextFloat() * 60.0f, (random.nextDouble() - 0.5) * 6.0);

            setup.add (random, 30.0f, 20.4f, 40.0f, 1.0f, 0.0);   // one row tall: the caller's alone
            // Moves photoItem from the front to a random place, so renderItems has to recognise it
            // by its pointer and not by its index.
            std::swap (card.items.front(), card.items[(size_t) random.nextInt ((int) card.items.size())]);

            const bool wholePicture = random.nextBool();
            auto request = requestAt (0.5f + random.nextFloat(), random.nextBool(),
                                      wholePicture ? makeEmptySxRect() : SxRect { 10.0f, 5.0f, 70.0f, 66.0f });

            // Copied before renderItems, which draws into the card's output buffer itself.
            auto expected = drawingCopyOf (*card.outputImage);

            // The reference draws each item whole, in the order of the list. The order matters,
            // because the items may overlap and are partly see-through.
            for (auto* item : card.items)
            {
                if (item == card.photoItem)
                    continue;

                item->updateCorners();
                card.drawItem (expected.get(), item, request, item->getBoundingRect());
            }

            // A full-size render reloads the shapes afterwards; these have none, which needs no archive.
            card.renderItems (request);
            // A row drawn by both bands would be blended twice, and one drawn by neither would
            // keep its old bytes. Either shows up here.
            ASSERT_EQ (drawingFirstDifference (*card.outputImage, *expected), "") << "round " << round;
        }
    }

    TEST (GlintwoodRenderItems, BandsSplitTheRowsWithNothingForTheThreadOnOneRow)
    {
        struct Case { float top, bottom, threadTop, threadBottom, callerTop; };
        const Case cases[] = {
            { 7.0f,  7.0f,  7.0f,  6.0f,  7.0f },    // n = 1: the thread's band is empty
            { 7.0f,  8.0f,  7.0f,  7.0f,  8.0f },
            { -3.0f, 1.0f,  -3.0f, -2.0f, -1.0f },   // n = 5: two rows and three
            { 0.0f,  99.0f, 0.0f,  49.0f, 50.0f },
        };

        for (const auto& c : cases)
        {
            SxRect threadRows, callerRows;
            // With n = bottom - top + 1 rows, the thread gets the first n / 2, cut to an integer,
            // and the caller the rest. For -3 to 1, n is 5: the thread takes -3 and -2, the caller
            // -1, 0 and 1. The columns are passed through unchanged.
            FunItemRenderThread::splitRows ({ 2.0f, c.top, 9.0f, c.bottom }, threadRows, callerRows);

            EXPECT_EQ (threadRows.top, c.threadTop);
            EXPECT_EQ (threadRows.bottom, c.threadBottom);
            EXPECT_EQ (callerRows.top, c.callerTop);
            EXPECT_EQ (callerRows.bottom, c.bottom);
            EXPECT_EQ (threadRows.left, 2.0f);
            EXPECT_EQ (callerRows.right, 9.0f);
        }
    }

    //==============================================================================
    /** A shape archive: "Shapes/Test/big" 2048 x 1024, red on its left half and blue on its right. */
    const ContentArchive& bigShapeArchive()
    {
        // Built on the first call and kept for the rest of the process, so the large picture is
        // encoded once.
        static const std::unique_ptr<ContentArchive> archive = []
        {
            juce::Image shape (juce::Image::ARGB, 2048, 1024, true);
            shape.clear ({ 0, 0, 1024, 1024 }, juce::Colours::red);
            shape.clear ({ 1024, 0, 1024, 1024 }, juce::Colours::blue);

            return std::make_unique<ContentArchive> (memorySource (ContentArchiveFixture (1, ContentArchiveFormat::scrambleByte)
                                                                      .addCategory ("Shapes/Test", { { "big.png", ContentArchiveFixture::encodePng (shape) } })
                                                                      .build (true)));
        }();

        return *archive;
    }

    TEST (GlintwoodRenderItems, AfterAFullSizeRenderTheShapeIsBackFittedInto1200)
    {
        const ScopedContentArchiveOverride archive (bigShapeArchive());

        // left is the colour expected on the left side once the flip is applied: red as stored,
        // blue when mirrored.
        struct Case { const char* path; bool flipH; bool found; SxPixel left; };
        const Case cases[] = {
            { "Shapes/Test/big",     false, true,  makeSxPixel (255, 255, 0, 0) },
            { "Shapes/Test/big",     true,  true,  makeSxPixel (255, 0, 0, 255) },
            { "Shapes/Test/missing", false, false, 0 },
        };

        for (const auto& c : cases)
        {
            GlintwoodEffect card;
            card.renderShadows = false;
            card.outputImage = new SxImageRgbaBytes (200, 120);

            auto* item = addPlacedItem (card, c.path, 100.0f, 60.0f, 160.0f, 80.0f);
            item->flipHorizontal = c.flipH;

            auto fullSize = requestAt (1.0f, true);
            // The copy is made at full size first, then renderItems draws it and afterwards
            // reloads the shape. The checks below look at what the reload leaves behind.
            item->renderItemImage (fullSize);
            card.renderItems (fullSize);

            EXPECT_EQ (item->renderedImage, nullptr) << c.path;
            EXPECT_EQ (item->imageBorder, 0);   // a copy cloned from the bare picture has no border

            if (! c.found)
            {
                EXPECT_EQ (item->image, nullptr);

                // Not drawn until it gets a picture again.
                card.outputImage->clear();
                // The output is cleared first, so a preview that drew anything for the item would
                // differ from an empty picture.
                auto preview = requestAt (1.0f, false);
                card.renderItems (preview);
                EXPECT_EQ (drawingFirstDifference (*card.outputImage, *newDrawingPicture (200, 120)), "");
                EXPECT_EQ (item->renderedImage, nullptr);
                continue;
            }

            ASSERT_NE (item->image, nullptr);
            EXPECT_EQ (item->image->width, 1200);
            EXPECT_EQ (item->image->height, 599);   // 1023 x 1200 / 2047
            // A point near the left edge at half height. For the mirrored case it shows that the
            // flip was applied again to the freshly loaded picture.
            EXPECT_EQ (item->image->getPixel (2, 300), c.left);

            // The shape was drawn at full size before the reload.
            EXPECT_EQ (card.outputImage->getPixel (30, 60), c.left);
        }
    }
}

namespace
{
    //==============================================================================
    /** The stack's owner: the render scale of the base layer's picture. */
    struct ScaleOwner : public LayerManagerCallback
    {
        float getRenderScale() override
        {
            // The longer side over 1024, so the 300 by 200 photo below gives about 0.29. Without a
            // base picture the scale is 1.
            return base != nullptr && base->image != nullptr ? (float) std::max (base->image->width, base->image->height) / 1024.0f
                                                             : 1.0f;
        }

        // Not owned: the layer belongs to the stack, and the test sets this pointer after creating
        // it.
        StaticImageLayer* base = nullptr;
    };

    TEST (GlintwoodRenderItems, TheStackWithItemsAndArtworkGivesTheSameBytesWhateverTheRowSplit)
    {
        TempDataFolder data;
        CardTestAppComponent app;
        const auto path = firstLibraryShapePath();
        ASSERT_TRUE (path.isNotEmpty());

        juce::Random random (12);
        // The test keeps this picture and merely lends it to the base layer and the card.
        auto photo = randomDrawingPicture (300, 200, random);

        ScaleOwner owner;
        LayerManager stack;
        stack.callback = &owner;
        owner.base = new StaticImageLayer();
        owner.base->image = photo.get();
        stack.addLayer (owner.base);

        auto* card = new GlintwoodEffect();
        stack.addLayer (card);
        card->workingImageChanged (photo.get(), false);
        card->snowFileName = {};
        card->paperStrength = 0.5f;
        card->renderShadows = true;
        card->shadowDirection = 2;
        addPlacedItem (*card, path, 70.0f, 60.0f, 80.0f, 60.0f)->strokeSize = 0.6f;
        addPlacedItem (*card, path, 220.0f, 140.0f, 60.0f, 90.0f)->orientation = 0.7;

        // Two artwork layers over the card: one with full opacity and its shadow straight down,
        // the other with half opacity, mirrored, and its shadow on the diagonal.
        for (const int direction : { 1, 2 })
        {
            auto* artwork = new HolidayArtworkLayer();
            stack.addLayer (artwork);
            artwork->renderShadows = true;
            artwork->shadowDirection = direction;
            artwork->opacity = direction == 1 ? 1.0f : 0.5f;
            auto* item = addPlacedItem (*artwork, path, 100.0f * direction, 90.0f, 90.0f, 70.0f);
            item->flipHorizontal = direction == 2;
            item->strokeSize = 0.4f;
        }

        DrawingPicture first;

        // The pass with one band sets the reference that the pass with seven bands is compared
        // with.
        for (const int bands : { 1, 7 })
        {
            const ScopedRowBandCount split (bands);
            // Without this, the second pass could be answered from pictures kept by the first and
            // would prove nothing about the split.
            stack.invalidateAllLayers();
            auto* result = stack.renderLayers (nullptr, false, false);
            ASSERT_NE (result, nullptr);

            if (first == nullptr)
                first = drawingCopyOf (*result);
            else
                EXPECT_EQ (drawingFirstDifference (*result, *first), "") << bands << " bands";
        }

        // Takes the lent picture off the layer before the stack is destroyed, so the test's own
        // pointer remains the one that releases it.
        owner.base->image = nullptr;
    }
}
