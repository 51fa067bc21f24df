/*
 * Checks how a text item keeps its words in place on the canvas, and the pictures made from them.
 * A spec is laid out by buildLayout, and setLayout takes over the result and rescales the item
 * from the old text bounds to the new ones, so that the letters keep their size and the text
 * origin stays put. Without old bounds the new ones are only stored, which is why the bounds are
 * saved and loaded along with the spec. The preview is drawn from the layout, so it is updated
 * after setLayout. The last test renders on a second thread while the layout is being replaced.
 */
#include "textart/item/HolidayTextItem.h"

#include "textart/fonts/QuilTextArtFonts.h"

#include "core/image/SxImageRgbaBytes.h"
#include "core/propertyset/SxPropertySet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

namespace
{
    // Pins the font to DejaVu Sans with kind 0, so no fallback of a kind can change the measured
    // sizes.
    QuilTextArt::Spec makeSpec (const juce::String& words)
    {
        QuilTextArt::Spec spec;
        spec.text = words;
        spec.font = "DejaVu Sans";
        spec.fontKind = 0;
        return spec;
    }

    // A layout of the given outer bounds, without pieces (enough for the placement arithmetic).
    QuilTextArt::Layout makeBoundsLayout (juce::Rectangle<float> bounds)
    {
        // The new layout must be marked as not empty, or it would count as having nothing to draw.
        // Text and outer bounds are the same, as there is no decoration around the text.
        QuilTextArt::Layout layout;
        layout.outerBounds = layout.textBounds = bounds;
        layout.textPath.addRectangle (bounds);
        layout.textSize = { bounds.getWidth(), bounds.getHeight() };
        layout.isEmpty = false;
        return layout;
    }

    // What has to follow a change of the spec, in this order: the preview is drawn from the layout
    // the item holds, so updating it first would show the old words.
    void refresh (HolidayTextItem& item)
    {
        item.setLayout (QuilTextArt::buildLayout (item.spec));
        item.updatePreviewImage();
    }

    void expectNear (juce::Point<float> a, juce::Point<float> b, float tolerance)
    {
        EXPECT_NEAR (a.x, b.x, tolerance);
        EXPECT_NEAR (a.y, b.y, tolerance);
    }

    SxPropertySet saveOf (HolidayTextItem& item)
    {
        SxPropertySet set;
        PropertySetFlags flags;
        item.saveToPropertySet (set, &flags);
        return set;
    }

    void load (HolidayTextItem& item, SxPropertySet& set)
    {
        PropertySetFlags flags;
        item.loadFromPropertySet (set, &flags);
    }
}

//==============================================================================
TEST (HolidayTextItem, ANewItemHasTheTextDefaults)
{
    HolidayTextItem item;
    EXPECT_EQ (item.spec.text, juce::String ("Happy Holidays"));
    EXPECT_TRUE (item.layout.isEmpty);
    EXPECT_EQ (item.textBounds, juce::Rectangle<float>());
    EXPECT_FALSE (item.showsDeleteButton);
    EXPECT_FALSE (item.showsDuplicateButton);
    EXPECT_TRUE (item.isFreeFormAspect);
    EXPECT_EQ (item.getRenderMargin (1.0f), 0.0f);
    // The clone belongs to the caller and is freed by the temporary pointer at the end of the
    // statement, after the cast has shown that its type was kept.
    EXPECT_NE (dynamic_cast<HolidayTextItem*> (std::unique_ptr<SxFunItem> (item.clone()).get()), nullptr);
}

TEST (HolidayTextItem, FittingPlacesTheTextOriginInTheMiddle)
{
    HolidayTextItem item;
    item.spec = makeSpec ("Merry\nChristmas");
    item.fitToDocument (1400.0f, 1000.0f, 0.62f);

    const float w = item.textBounds.getWidth(), h = item.textBounds.getHeight();
    // The text may take 0.62 of the document's width, 1400 * 0.62 = 868, and 0.45 of its height,
    // 1000 * 0.45 = 450. The smaller ratio wins, so the whole text fits without being distorted.
    // The item's scale is its size on the canvas, not a factor, hence s * w and s * h.
    const float s = std::min (868.0f / w, 450.0f / h);
    EXPECT_NEAR (item.scale.x, s * w, 0.01f);
    EXPECT_NEAR (item.scale.y, s * h, 0.01f);
    EXPECT_EQ (item.orientation, 0.0);
    // The point (0, 0) of the text lands in the middle of the document, which need not be the
    // middle of the bounds.
    expectNear (item.textToCanvas ({}), { 700.0f, 500.0f }, 0.001f);
    EXPECT_EQ (item.textBounds, item.layout.outerBounds);
    ASSERT_NE (item.image, nullptr);
    EXPECT_EQ (std::max (item.image->width, item.image->height), 240);
}

TEST (HolidayTextItem, TheBoundsCornersMapOntoTheQuadCorners)
{
    HolidayTextItem item;
    item.spec = makeSpec ("Joy");
    item.fitToDocument (800.0f, 600.0f, 0.62f);
    item.orientation = 0.4;

    const auto topLeft = item.textBounds.getTopLeft(), bottomRight = item.textBounds.getBottomRight();
    const auto a = item.textToCanvas (topLeft), b = item.textToCanvas (bottomRight);
    // Corner 0 is the top left and corner 3 the bottom right, so the corners are not numbered
    // around the quad. The rotation set above has to show in both the corners and the mapping.
    expectNear (a, { item.corners[0].x, item.corners[0].y }, 0.01f);
    expectNear (b, { item.corners[3].x, item.corners[3].y }, 0.01f);
    expectNear (item.canvasToText (a), topLeft, 0.01f);
    expectNear (item.canvasToText (b), bottomRight, 0.01f);

    // Without bounds every text point maps to the middle of the quad.
    HolidayTextItem bare;
    // No layout was ever set, so there is no width or height to divide by.
    bare.center = { 50.0f, 60.0f };
    expectNear (bare.textToCanvas ({ 123.0f, -7.0f }), { 50.0f, 60.0f }, 0.001f);
}

TEST (HolidayTextItem, EditingKeepsTheScaleAndTheTextOrigin)
{
    struct Case { const char* before; const char* after; double orientation; };
    const Case cases[] = {
        { "Joy", "Joy to the World", 0.7 },
        { "Merry Christmas", "Merry", 0.0 },
        { "Peace", "Peace\non Earth", -1.2 },
    };

    for (const auto& c : cases)
    {
        HolidayTextItem item;
        item.spec = makeSpec (c.before);
        item.fitToDocument (2000.0f, 1500.0f, 0.62f);
        item.orientation = c.orientation;

        const auto origin = item.textToCanvas ({});
        // Canvas units per text unit, separately for each axis because the item may be stretched
        // freely. Editing the words must leave both unchanged.
        const float rx = item.scale.x / item.textBounds.getWidth(), ry = item.scale.y / item.textBounds.getHeight();

        item.spec.text = c.after;
        refresh (item);

        expectNear (item.textToCanvas ({}), origin, 0.001f);
        EXPECT_EQ (item.orientation, c.orientation);
        // The tolerance is relative, since the ratio has been through a multiplication and a
        // division in floats.
        EXPECT_NEAR (item.scale.x / item.textBounds.getWidth(), rx, rx * 1.0e-5f) << c.after;
        EXPECT_NEAR (item.scale.y / item.textBounds.getHeight(), ry, ry * 1.0e-5f) << c.after;
    }

    // A layout twice as wide doubles the width.
    HolidayTextItem item;
    item.scale = { 0.0f, 0.0f };
    // The item has no bounds yet, so this call only stores them; the scale is set afterwards to
    // give 2 canvas units per text unit.
    item.setLayout (makeBoundsLayout ({ -100.0f, -50.0f, 200.0f, 100.0f }));
    item.scale = { 400.0f, 200.0f };
    // The width goes from 200 to 400 text units at 2 canvas units each, which makes 800; the
    // height stays at 100 and so at 200.
    item.setLayout (makeBoundsLayout ({ -200.0f, -50.0f, 400.0f, 100.0f }));
    EXPECT_FLOAT_EQ (item.scale.x, 800.0f);
    EXPECT_FLOAT_EQ (item.scale.y, 200.0f);
}

TEST (HolidayTextItem, AStackSavedWithoutBoundsKeepsItsPlacement)
{
    HolidayTextItem saved;
    saved.spec = makeSpec ("Hello");
    saved.scale = { 321.0f, 123.0f };
    saved.center = { 400.0f, 300.0f };
    auto set = saveOf (saved);
    // The item was saved before any layout was set. The default of -1 tells a stored 0 from a key
    // that is absent.
    EXPECT_EQ (set.getDoubleValue ("textBoundsWidth", -1.0), 0.0);

    HolidayTextItem loaded;
    load (loaded, set);
    // The loaded item has no bounds to compare with, so the first layout must take them over
    // without touching scale or center.
    refresh (loaded);

    EXPECT_FLOAT_EQ (loaded.scale.x, 321.0f);
    EXPECT_FLOAT_EQ (loaded.scale.y, 123.0f);
    EXPECT_FLOAT_EQ (loaded.center.x, 400.0f);
    EXPECT_FLOAT_EQ (loaded.center.y, 300.0f);
    EXPECT_EQ (loaded.textBounds, loaded.layout.outerBounds);
}

TEST (HolidayTextItem, AMissingFontKeepsTheScaleAndOriginOnlyTheBoxChanges)
{
    HolidayTextItem saved;
    saved.spec = makeSpec ("Season's Greetings");
    saved.spec.font = "DejaVu Serif";
    saved.fitToDocument (1600.0f, 1200.0f, 0.62f);
    saved.orientation = 0.3;
    const auto origin = saved.textToCanvas ({});
    const float rx = saved.scale.x / saved.textBounds.getWidth(), ry = saved.scale.y / saved.textBounds.getHeight();
    // The set holds the bounds measured with DejaVu Serif, and these are what the layout in the
    // other font is scaled against.
    auto set = saveOf (saved);

    HolidayTextItem loaded;
    {
        // Has to cover both loading and the new layout, as the font is looked up when the layout
        // is built. The kind is 0, so the missing serif is drawn in DejaVu Sans.
        const QuilTextArt::ScopedInstalledFontFamiliesOverride withoutTheSerif ({ "DejaVu Sans" });
        load (loaded, set);
        refresh (loaded);
    }

    // Shows that the font really was replaced; with equal boxes the checks below would prove
    // nothing.
    EXPECT_NE (loaded.textBounds, saved.textBounds);
    expectNear (loaded.textToCanvas ({}), origin, 0.001f);
    EXPECT_NEAR (loaded.scale.x / loaded.textBounds.getWidth(), rx, rx * 1.0e-5f);
    EXPECT_NEAR (loaded.scale.y / loaded.textBounds.getHeight(), ry, ry * 1.0e-5f);
}

TEST (HolidayTextItem, TheKeysRoundTrip)
{
    HolidayTextItem saved;
    saved.spec = makeSpec ("Happy\nNew Year");
    saved.spec.flourish = 7;
    saved.spec.outline = 0.04f;
    saved.fitToDocument (1000.0f, 800.0f, 0.62f);
    saved.orientation = 0.25;
    auto set = saveOf (saved);

    HolidayTextItem loaded;
    // No layout is built after loading, so the bounds compared below come from the saved keys and
    // not from a new measurement.
    load (loaded, set);

    EXPECT_EQ (loaded.spec, saved.spec);
    EXPECT_EQ (loaded.textBounds, saved.textBounds);
    EXPECT_FLOAT_EQ (loaded.scale.x, saved.scale.x);
    EXPECT_FLOAT_EQ (loaded.scale.y, saved.scale.y);
    EXPECT_FLOAT_EQ (loaded.center.x, saved.center.x);
    EXPECT_FLOAT_EQ (loaded.center.y, saved.center.y);
    EXPECT_NEAR (loaded.orientation, 0.25, 1.0e-6);

    // The bounds follow the record's keys, the last of which is the paper depth.
    const auto keys = set.getAllProperties().getAllKeys();
    EXPECT_GT (keys.indexOf ("textBoundsX"), keys.indexOf ("textPaperDepth"));
    EXPECT_GT (keys.indexOf ("textPaperDepth"), keys.indexOf ("textString"));
    // The four bounds keys stand side by side in the order x, y, width, height, so the height is
    // three places after x.
    EXPECT_EQ (keys.indexOf ("textBoundsY"), keys.indexOf ("textBoundsX") + 1);
    EXPECT_EQ (keys.indexOf ("textBoundsHeight"), keys.indexOf ("textBoundsX") + 3);
}

TEST (HolidayTextItem, UnusableBoundsLoadAsMissing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case { double x, y, w, h; bool usable; };
    // Each unusable row has a single bad number, and that is enough to drop all four. A size must
    // be finite and not negative, and one of 0.0005 or less is refused too, because the scale is
    // later divided by it.
    const Case cases[] = {
        { -50, -20, 100, 40, true },
        { -50, -20, 1e-30, 40, false },
        { -50, -20, 100, 0.0005, false },
        { -50, -20, -100, 40, false },
        { nan, -20, 100, 40, false },
        { -50, -20, 100, inf, false },
    };

    for (const auto& c : cases)
    {
        HolidayTextItem saved;
        saved.scale = { 500.0f, 200.0f };
        auto set = saveOf (saved);
        // Stored as a damaged record would hold them: JUCE cannot turn a NaN double into text.
        const auto text = [] (double v)
        {
            return std::isnan (v) ? juce::String ("nan")
                 : std::isinf (v) ? juce::String (v < 0 ? "-inf" : "inf") : juce::String (v);
        };
        set.setValue ("textBoundsX", text (c.x));
        set.setValue ("textBoundsY", text (c.y));
        set.setValue ("textBoundsWidth", text (c.w));
        set.setValue ("textBoundsHeight", text (c.h));

        HolidayTextItem loaded;
        load (loaded, set);

        if (c.usable)
            EXPECT_EQ (loaded.textBounds, juce::Rectangle<float> (-50.0f, -20.0f, 100.0f, 40.0f));
        else
            EXPECT_EQ (loaded.textBounds, juce::Rectangle<float>()) << c.w << " x " << c.h;

        // Missing bounds: the next layout is stored without rescaling the placement.
        loaded.setLayout (makeBoundsLayout ({ -10.0f, -10.0f, 20.0f, 20.0f }));
        // With usable bounds the width shrinks from 100 to 20 text units, so 500 * 20 / 100 = 100.
        // Without them the saved 500 stays.
        EXPECT_FLOAT_EQ (loaded.scale.x, c.usable ? 100.0f : 500.0f);
    }
}

TEST (HolidayTextItem, CopyingTakesTheTextOnlyFromATextItem)
{
    HolidayTextItem source;
    source.spec = makeSpec ("From the Source");
    source.fitToDocument (900.0f, 600.0f, 0.62f);

    HolidayTextItem fromText;
    fromText.copyFrom (source);
    EXPECT_EQ (fromText.spec.text, source.spec.text);
    EXPECT_EQ (fromText.textBounds, source.textBounds);
    EXPECT_FLOAT_EQ (fromText.scale.x, source.scale.x);
    // The layout and the preview arrive with the copy, so the caller needs no refresh afterwards.
    EXPECT_FALSE (fromText.layout.isEmpty);
    EXPECT_NE (fromText.image, nullptr);

    // An item that has no text: its placement is taken over, while the words of the receiving item
    // stay.
    DuskmoorItem artwork;
    artwork.scale = { 77.0f, 55.0f };
    HolidayTextItem fromArtwork;
    fromArtwork.spec = makeSpec ("Mine");
    fromArtwork.copyFrom (artwork);
    EXPECT_EQ (fromArtwork.spec.text, juce::String ("Mine"));
    EXPECT_FLOAT_EQ (fromArtwork.scale.x, 77.0f);
}

//==============================================================================
TEST (HolidayTextItem, ThePreviewIs240OnItsLongSide)
{
    struct Case { juce::Rectangle<float> bounds; int width, height; };
    // The short side follows the proportions but does not fall below 4: for 1000 x 10 it would be
    // 240 * 10 / 1000 = 2.4. For 30 x 90 it is 240 * 30 / 90 = 80.
    const Case cases[] = { { { 0, 0, 1000, 10 }, 240, 4 }, { { -5, -5, 100, 50 }, 240, 120 }, { { 0, 0, 30, 90 }, 80, 240 } };

    for (const auto& c : cases)
    {
        HolidayTextItem item;
        // Assigned directly instead of through setLayout, so the item's own bounds stay empty and
        // the preview's size can only come from the layout.
        item.layout = makeBoundsLayout (c.bounds);
        item.updatePreviewImage();
        ASSERT_NE (item.image, nullptr);
        EXPECT_EQ (item.image->width, c.width);
        EXPECT_EQ (item.image->height, c.height);
    }
}

TEST (HolidayTextItem, RenderedPixelsArriveAlphaFirstInsideTheBorder)
{
    QuilTextArt::Bitmap bitmap;
    bitmap.width = 2;
    bitmap.height = 1;
    bitmap.pixels.assign (2, 0u);
    const std::uint8_t rgba[4] = { 10, 20, 30, 40 };
    // Copied as bytes, so red comes first in memory whatever the byte order of the machine.
    std::memcpy (bitmap.pixels.data() + 1, rgba, 4);

    // A border of 3 goes on every side, so 2 x 1 pixels become 2 + 6 = 8 by 1 + 6 = 7.
    auto* picture = HolidayTextItem::createPictureFromBitmap (bitmap, 3);
    ASSERT_EQ (picture->width, 8);
    ASSERT_EQ (picture->height, 7);
    // The second pixel of the bitmap: row 3 and column 3 + 1 = 4, in rows of 8 pixels with 4 bytes
    // each. Its bytes 10, 20, 30, 40 must come out as 40, 10, 20, 30.
    const auto* p = picture->pixels + ((size_t) 3 * 8 + 4) * 4;
    EXPECT_EQ (p[0], 40);
    EXPECT_EQ (p[1], 10);
    EXPECT_EQ (p[2], 20);
    EXPECT_EQ (p[3], 30);
    // The picture is handed over with a reference that the caller has to give back.
    picture->release();
}

TEST (HolidayTextItem, TheBorderFollowsTheRenderScale)
{
    struct Case { float scale; int border; };
    // The border is 34 times the request's scale, with 0.34 giving 1 rather than 0.
    const Case cases[] = { { 1.0f, 34 }, { 0.5f, 17 }, { 0.01f, 1 } };

    HolidayTextItem item;
    item.spec = makeSpec ("Hi");
    item.fitToDocument (300.0f, 200.0f, 0.62f);
    item.scale = { 120.4f, 60.2f };

    for (const auto& c : cases)
    {
        LayerRenderRequest request;
        request.scale = c.scale;
        item.renderItemImage (request);

        ASSERT_NE (item.renderedImage, nullptr);
        EXPECT_EQ (item.imageBorder, c.border);
        // The size inside the border is the item's own, rounded up: 120.4 gives 121 and 60.2 gives
        // 61. The request's scale changes the border alone.
        EXPECT_EQ (item.renderedImage->width, 121 + 2 * c.border);
        EXPECT_EQ (item.renderedImage->height, 61 + 2 * c.border);
    }
}

TEST (HolidayTextItem, AHugePlacementRendersACappedImage)
{
    HolidayTextItem item;
    item.spec = makeSpec ("Big");
    item.fitToDocument (300.0f, 200.0f, 0.62f);
    item.scale = { 1.0e6f, 1.0e6f };

    LayerRenderRequest request;
    item.renderItemImage (request);

    ASSERT_NE (item.renderedImage, nullptr);
    // The 68 is a border of 34 on both sides. The product is formed in 64 bits, so a missing cap
    // shows as too large a number instead of overflowing an int.
    EXPECT_LE ((long long) (item.renderedImage->width - 68) * (item.renderedImage->height - 68), QuilTextArt::maxRenderPixels);
    // Both sides have to be reduced by the same factor, so the square item stays square.
    EXPECT_EQ (item.renderedImage->width, item.renderedImage->height);
}

//==============================================================================
TEST (HolidayTextItemThreads, RendersSeeAPublishedSizeWhileTheWordsChange)
{
    HolidayTextItem item;
    item.spec = makeSpec ("A");
    item.fitToDocument (400.0f, 300.0f, 0.62f);

    std::mutex sizesLock;
    // Starts with the size from fitToDocument, because the thread may render before the first
    // change. Sizes are never removed, since a render may still be using the layout before the
    // newest one.
    std::set<std::pair<int, int>> published { { (int) std::ceil (item.scale.x), (int) std::ceil (item.scale.y) } };
    std::atomic<bool> done { false };
    std::atomic<int> renders { 0 }, mismatches { 0 };

    std::thread renderer ([&]
    {
        LayerRenderRequest request;
        request.scale = 0.1f;

        while (! done.load())
        {
            item.renderItemImage (request);

            // The border is taken off to get back to the item's size, which does not depend on the
            // request's scale.
            const auto inner = std::make_pair (item.renderedImage->width - 2 * item.imageBorder,
                                               item.renderedImage->height - 2 * item.imageBorder);
            const std::lock_guard<std::mutex> lock (sizesLock);
            // A size that is not in the set belongs to no single layout, such as the width of one
            // paired with the height of the next. It is counted here and checked after the join.
            mismatches += published.count (inner) == 0 ? 1 : 0;
            ++renders;
        }
    });

    const juce::String words[] = { "A", "Ab", "Abc\nD", "Merry", "M" };

    for (int i = 0; i < 1000; ++i)
    {
        item.spec.text = words[i % 5];
        const auto next = QuilTextArt::buildLayout (item.spec);

        // The size setLayout will publish is recorded first, so a render can never see it unrecorded.
        {
            const std::lock_guard<std::mutex> lock (sizesLock);
            // Repeats the arithmetic of setLayout: the new bounds times the old canvas units per
            // text unit, at least 1 and rounded up. It must stay in step with setLayout, or sound
            // renders would be counted as mismatches.
            const float rx = item.scale.x / item.textBounds.getWidth(), ry = item.scale.y / item.textBounds.getHeight();
            published.insert ({ (int) std::ceil (std::max (1.0f, next.outerBounds.getWidth() * rx)),
                                (int) std::ceil (std::max (1.0f, next.outerBounds.getHeight() * ry)) });
        }

        item.setLayout (next);
    }

    done = true;
    // Joined before the counters are read and before the item and the locals captured by reference
    // go away.
    renderer.join();

    // Without at least one render, a count of zero mismatches would say nothing.
    EXPECT_GT (renders.load(), 0);
    EXPECT_EQ (mismatches.load(), 0);
}
