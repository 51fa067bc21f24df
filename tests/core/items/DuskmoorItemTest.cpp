// The artwork item: its keys, the anchor to the canvas, copies, and the render of its shape into a
// bordered copy with outline and the owner's shadow. The shape comes from a small fixture archive that each
// test puts in place of the application's.

#include "core/archive/ContentArchive.h"
#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "core/archive/ShapeFileLookup.h"
#include "core/image/SxBevelStraightSoft2.h"
#include "core/image/SxEdgeProfile.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/items/DuskmoorItem.h"
#include "core/propertyset/SxPropertySet.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"
#include "tests/core/items/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // Checks an artwork item from its defaults through saving, loading, copying and rendering, to
    // the calls it makes on its owner layer. The fixture puts an archive holding one drawn star in
    // place of the application's, so renders that name starPath load a picture made here. Render
    // tests place the star, pass a LayerRenderRequest to renderItemImage and read renderedImage
    // and imageBorder, sometimes comparing pixels with the same steps done by hand. A
    // RecordingArtworkOwner stands in for the owner layer and draws nothing, so any pixel
    // difference comes from the item itself.
    constexpr const char* starPath = "Shapes/Basic/Star.png";

    /** A five-pointed star with a warm gradient and soft edges on a transparent ground, 256 pixels wide. */
    juce::Image drawStar()
    {
        // The other measures are fractions of this size: the centre lies at 128, the inner radius
        // is 48.64 and the outer 117.76, which leaves a transparent rim around the star. The image
        // is cleared on creation, and the software image type keeps its pixels in plain memory on
        // any platform.
        constexpr int size = 256;
        juce::Image star (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
        juce::Graphics g (star);
        const auto centre = juce::Point<float> ((float) size, (float) size) * 0.5f;

        juce::Path path;
        path.addStar (centre, 5, (float) size * 0.19f, (float) size * 0.46f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (250, 214, 92), centre.x, (float) size * 0.1f,
                                                 juce::Colour (214, 64, 48), centre.x, (float) size * 0.9f, false));
        g.fillPath (path);
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.strokePath (path, juce::PathStrokeType ((float) size * 0.015f));
        return star;
    }

    /** The shape library of these tests: the star alone, built once. */
    const ContentArchive& starLibrary()
    {
        // A function-local static is built on the first call and outlives the fixtures, whose
        // overrides refer to it. The lambda runs once, so the star is drawn and encoded a single
        // time however many tests run.
        static const ContentArchive archive ([]
        {
            ContentArchiveFixture fixture (1, ContentArchiveFormat::scrambleByte);
            // The category and the file name joined by a slash must give starPath, or the lookup
            // in renderByHand and the items' own loading would not find the star.
            fixture.addCategory ("Shapes/Basic", { { "Star.png", ContentArchiveFixture::encodePng (drawStar()) } });
            return memorySource (fixture.build (true));
        }());

        return archive;
    }

    /** Every test reads the star library instead of the application's archive. */
    class DuskmoorItemTest : public testing::Test
    {
    protected:
        // As a member of the fixture, the override is in place before a test body starts and ends
        // with the fixture. GoogleTest builds a new fixture for each test, so no test depends on
        // the one before it.
        const ScopedContentArchiveOverride library { starLibrary() };
    };

    // Compares the colour bytes as well as alpha, so a pixel with zero alpha but leftover colour
    // counts as not transparent. A picture without bytes counts as transparent.
    bool isTransparent (const SxImageRgbaBytes& picture)
    {
        for (size_t i = 0; i < picture.getNumBytes(); ++i)
            if (picture.pixels[i] != 0)
                return false;

        return true;
    }

    // Requests are previews unless fullSize is passed. The distinction matters for the loaded
    // shape: a preview keeps it in the item, a full-size render drops it.
    LayerRenderRequest makeRequest (float scale, bool fullSize = false)
    {
        LayerRenderRequest request;
        request.scale = scale;
        request.fullSize = fullSize;
        return request;
    }

    /** The star placed width x height. */
    void placeStar (DuskmoorItem& item, float width, float height)
    {
        // Only fields are set here; the shape is not loaded until a render needs it. scale holds
        // the size of the drawn shape in pixels, while the request's scale changes the border and
        // the outline but not that size.
        item.picturePath = starPath;
        item.scale.x = width;
        item.scale.y = height;
        item.center.x = 100.0f;
        item.center.y = 80.0f;
    }

    // Pictures are reference counted, so the holder gives back its one reference through release
    // instead of deleting. unique_ptr does not call the deleter for a null pointer, so a failed
    // lookup can be held too.
    struct ReleaseImage { void operator() (SxImageRgbaBytes* p) const { p->release(); } };
    using ImageHolder = std::unique_ptr<SxImageRgbaBytes, ReleaseImage>;

    /** The shape resampled into a zero buffer inside a border, as the render must do it. */
    ImageHolder renderByHand (bool flipH, bool flipV, int width, int height, int border)
    {
        // The lookup goes through the overriding archive, so this helper only works inside the
        // fixture's tests. The check is EXPECT because GoogleTest's ASSERT macros return without a
        // value and cannot be used in a function that returns one.
        ImageHolder shape (findShapeFile (starPath));
        EXPECT_NE (shape, nullptr);

        // Mirroring comes before resampling, on the shape at its own size. The holder's picture
        // was fetched for this call, and the flips change it in place.
        if (flipH)  shape->flip (true);
        if (flipV)  shape->flip (false);

        ImageHolder result (new SxImageRgbaBytes (width + 2 * border, height + 2 * border));
        // Both rectangles name their last pixel, not the one after it, hence the minus ones. For a
        // 48 x 36 shape with border 9 the result is 66 x 54 and the target runs from (9, 9) to
        // (56, 44), which is 48 x 36 pixels again.
        result->resampleFrom (*shape, { 0.0f, 0.0f, (float) shape->width - 1, (float) shape->height - 1 },
                              { (float) border, (float) border, (float) (result->width - border - 1),
                                (float) (result->height - border - 1) }, 1);
        return result;
    }

    //==============================================================================
    TEST_F (DuskmoorItemTest, NewItemHasTheDefaults)
    {
        // Nothing is set on this item, so the checks read what construction alone leaves. The
        // margin check shows ten pixels per unit of scale: 1.5 gives 15.
        DuskmoorItem item;

        EXPECT_FALSE (item.flipHorizontal || item.flipVertical || item.anchorToCanvas);
        EXPECT_EQ (item.strokeSize, 0.0f);
        EXPECT_EQ (item.strokeColor, makeSxPixel (255, 255, 255, 255));
        EXPECT_EQ (item.renderedImage, nullptr);
        EXPECT_EQ (item.imageBorder, 0);
        EXPECT_EQ (item.ownerLayer, nullptr);
        EXPECT_EQ (item.getRenderMargin (1.5f), 15.0f);
        EXPECT_EQ (item.getRenderImage(), nullptr);       // neither rendered image nor picture

        std::unique_ptr<SxFunItem> copy (item.clone());
        // The type name is the general "FunItem" even for an artwork item, so only the cast shows
        // that clone kept the derived type.
        EXPECT_NE (dynamic_cast<DuskmoorItem*> (copy.get()), nullptr);
        EXPECT_EQ (copy->getTypeName(), "FunItem");
    }

    TEST_F (DuskmoorItemTest, SavesTheArtworkKeysAfterTheBaseKeys)
    {
        // The trailing comma lets the artwork keys be appended directly. The comparison covers the
        // whole key list, so an added, missing or reordered key fails it.
        const juce::String baseKeys = "imageSize.x,imageSize.y,scaleX,scaleY,centerX,centerY,orientation,"
                                      "isCurrentlyLocked,isFreeFormAspect,";

        struct Case { bool anchored; const char* artworkKeys; const char* artworkValues; };

        // anchorToCanvas is written only when it is set, ahead of the flips; an unanchored item
        // has no such key. The expected values begin with a comma so that the match starts at a
        // whole value, not in the middle of a longer number.
        const Case cases[] =
        {
            { false, "flipHorizontal,flipVertical,strokeColor.red,strokeColor.green,strokeColor.blue,"
                     "strokeColor.alpha,strokeSize", ",1,0,10,20,30,40,0.25" },
            { true,  "anchorToCanvas,flipHorizontal,flipVertical,strokeColor.red,strokeColor.green,strokeColor.blue,"
                     "strokeColor.alpha,strokeSize", ",1,1,0,10,20,30,40,0.25" },
        };

        for (const auto& c : cases)
        {
            DuskmoorItem item;
            item.anchorToCanvas = c.anchored;
            item.flipHorizontal = true;
            // makeSxPixel takes alpha first, then red, green and blue. The keys put alpha last, so
            // (40, 10, 20, 30) is saved as 10, 20, 30, 40; four different numbers reveal any
            // swapped channel.
            item.strokeColor = makeSxPixel (40, 10, 20, 30);
            item.strokeSize = 0.25f;

            SxPropertySet set;
            PropertySetFlags flags;
            item.saveToPropertySet (set, &flags);

            EXPECT_EQ (keysOf (set), baseKeys + c.artworkKeys);
            EXPECT_TRUE (valuesOf (set).endsWith (c.artworkValues)) << valuesOf (set);
        }
    }

    TEST_F (DuskmoorItemTest, LoadingReadsFlipsAndStrokeColour)
    {
        struct Case
        {
            const char* flipH;        // null: missing
            const char* flipV;
            const char* red;          // null: no colour keys
            const char* alpha;        // null: missing
            bool expectedH, expectedV;
            SxPixel expectedColour;
        };

        // Flips are read as whole numbers and any non-zero one means true, so "2" and "-1" set the
        // flag while the word "true" does not. Colour parts keep their low byte: 300 - 256 = 44.
        // Alpha is judged after that cut, so 256 becomes 0, and a zero or missing alpha gives
        // opaque white whatever the other channels say.
        const Case cases[] =
        {
            { nullptr, nullptr, nullptr, nullptr, false, false, makeSxPixel (255, 255, 255, 255) },
            { "1",     "0",     "10",    "0",     true,  false, makeSxPixel (255, 255, 255, 255) },  // alpha 0: white
            { "2",     "-1",    "10",    "128",   true,  true,  makeSxPixel (128, 10, 20, 30) },
            { "0",     "true",  "300",   "255",   false, false, makeSxPixel (255, 44, 20, 30) },     // low byte kept
            { nullptr, nullptr, "10",    "256",   false, false, makeSxPixel (255, 255, 255, 255) },  // low byte 0
        };

        for (const auto& c : cases)
        {
            SxPropertySet set;
            if (c.flipH != nullptr)  set.setValue ("flipHorizontal", c.flipH);
            if (c.flipV != nullptr)  set.setValue ("flipVertical", c.flipV);

            // Green and blue are fixed and present whenever red is, so a row varies only the red
            // and alpha values. A row can still leave alpha out on its own.
            if (c.red != nullptr)
            {
                set.setValue ("strokeColor.red", c.red);
                set.setValue ("strokeColor.green", "20");
                set.setValue ("strokeColor.blue", "30");
            }

            if (c.alpha != nullptr)  set.setValue ("strokeColor.alpha", c.alpha);
            set.setValue ("strokeSize", "0.75");

            DuskmoorItem item;
            PropertySetFlags flags;
            item.loadFromPropertySet (set, &flags);

            EXPECT_EQ (item.flipHorizontal, c.expectedH) << (c.flipH ? c.flipH : "missing");
            EXPECT_EQ (item.flipVertical, c.expectedV) << (c.flipV ? c.flipV : "missing");
            EXPECT_EQ (item.strokeColor, c.expectedColour) << (c.alpha ? c.alpha : "missing");
            EXPECT_EQ (item.strokeSize, 0.75f);
            EXPECT_FALSE (item.anchorToCanvas);
        }
    }

    TEST_F (DuskmoorItemTest, LoadingDropsThePictureAndTheRenderedImage)
    {
        // The item is rendered first so that both pictures exist; without the two ASSERTs the null
        // checks at the end could pass on an item that never had any.
        DuskmoorItem item;
        placeStar (item, 20.0f, 20.0f);
        auto request = makeRequest (0.1f);
        item.renderItemImage (request);
        ASSERT_NE (item.image, nullptr);
        ASSERT_NE (item.renderedImage, nullptr);

        SxPropertySet set;
        PropertySetFlags flags;
        // The set is empty, so the pictures are dropped because a load took place, not because
        // some key changed.
        item.loadFromPropertySet (set, &flags);

        EXPECT_EQ (item.image, nullptr);
        EXPECT_EQ (item.renderedImage, nullptr);
    }

    TEST_F (DuskmoorItemTest, AnchoredCentreFollowsTheCanvasPerAxis)
    {
        struct Case
        {
            const char* name;
            bool anchored;
            const char* storedWidth;
            int currentWidth, currentHeight;     // 0: no working picture
            float x, y, width, height;
        };

        // Stored at (1000, 250), 200 x 100, on a picture of storedWidth x 1000.
        const Case cases[] =
        {
            { "anchored",              true,  "2000", 1000, 1000,  500.0f, 250.0f, 100.0f,  50.0f },
            { "not anchored",          false, "2000", 1000, 1000,  500.0f, 375.0f, 100.0f,  50.0f },
            { "anchored, no picture",  true,  "2000", 0,    0,    1000.0f, 250.0f, 200.0f, 100.0f },
            { "anchored, saved bare",  true,  "0",    1000, 1000, 1000.0f, 250.0f, 200.0f, 100.0f },
        };

        for (const auto& c : cases)
        {
            // The component is the global application component while it lives, so it must exist,
            // with its picture set, before the item loads. A new one per row keeps one row's
            // picture from reaching the next.
            ItemTestAppComponent app;
            app.setWorkingPicture (c.currentWidth, c.currentHeight);

            SxPropertySet set;
            set.setValue ("imageSize.x", c.storedWidth);
            set.setValue ("imageSize.y", "1000");
            set.setFloat ("scaleX", 200.0f);
            set.setFloat ("scaleY", 100.0f);
            set.setFloat ("centerX", 1000.0f);
            set.setFloat ("centerY", 250.0f);

            if (c.anchored)
                set.setBool ("anchorToCanvas", true);

            DuskmoorItem item;
            PropertySetFlags flags;
            item.loadFromPropertySet (set, &flags);

            EXPECT_EQ (item.anchorToCanvas, c.anchored) << c.name;
            EXPECT_FLOAT_EQ (item.center.x, c.x) << c.name;
            EXPECT_FLOAT_EQ (item.center.y, c.y) << c.name;
            EXPECT_FLOAT_EQ (item.scale.x, c.width) << c.name;
            EXPECT_FLOAT_EQ (item.scale.y, c.height) << c.name;
            EXPECT_EQ (item.center.z, 1.0f) << c.name;
        }
    }

    //==============================================================================
    TEST_F (DuskmoorItemTest, CopyTakesTheArtworkFieldsAndClonesTheRenderedImage)
    {
        // Declared outside the loop so that it outlives the items that point to it.
        RecordingArtworkOwner ownerLayer;

        // The first pass copies an item that was never rendered, the second one that was, because
        // copying has to handle a null rendered image as well as a real one.
        for (const bool rendered : { false, true })
        {
            DuskmoorItem original;
            placeStar (original, 30.0f, 20.0f);
            original.flipHorizontal = true;
            original.flipVertical = true;
            original.anchorToCanvas = true;
            original.strokeSize = 0.3f;
            original.strokeColor = makeSxPixel (200, 1, 2, 3);
            original.ownerLayer = &ownerLayer;

            if (rendered)
            {
                auto request = makeRequest (0.5f);
                original.renderItemImage (request);
            }

            std::unique_ptr<SxFunItem> clone (original.clone());
            // The cast to a reference throws if clone returned another type, which ends the test
            // instead of going on with a null pointer. copyFrom is then called explicitly, so the
            // checks below do not depend on how much clone itself carries over.
            auto& copy = dynamic_cast<DuskmoorItem&> (*clone);
            copy.copyFrom (original);

            EXPECT_TRUE (copy.flipHorizontal && copy.flipVertical && copy.anchorToCanvas);
            EXPECT_EQ (copy.strokeSize, 0.3f);
            EXPECT_EQ (copy.strokeColor, makeSxPixel (200, 1, 2, 3));
            EXPECT_EQ (copy.picturePath, starPath);
            // The owner layer is shared by pointer, not cloned. The rendered image further down is
            // the opposite case: a different object with equal pixels, so that neither item
            // changes or releases the other's.
            EXPECT_EQ (copy.ownerLayer, &ownerLayer);
            EXPECT_EQ (copy.imageBorder, original.imageBorder);
            EXPECT_TRUE (copy.hasEditPanel);

            if (rendered)
            {
                ASSERT_NE (copy.renderedImage, nullptr);
                EXPECT_NE (copy.renderedImage, original.renderedImage);
                EXPECT_TRUE (samePixels (*copy.renderedImage, *original.renderedImage));
            }
            else
            {
                EXPECT_EQ (copy.renderedImage, nullptr);
            }
        }
    }

    TEST_F (DuskmoorItemTest, RenderImageFallsBackToAClonedPicture)
    {
        DuskmoorItem item;
        item.image = new SxImageRgbaBytes (3, 2);
        // One coloured pixel away from the corner makes the pixel comparison tell a real clone
        // from a blank picture of the same size.
        item.image->setPixel (makeSxPixel (255, 9, 8, 7), 1, 1);

        auto* rendered = item.getRenderImage();
        ASSERT_NE (rendered, nullptr);
        EXPECT_NE (rendered, item.image);
        EXPECT_TRUE (samePixels (*rendered, *item.image));
        // The second call must return the same pointer: the clone is made once and stored, so
        // repeated calls do not make further copies.
        EXPECT_EQ (item.getRenderImage(), rendered);       // kept as the rendered image
    }

    //==============================================================================
    TEST_F (DuskmoorItemTest, BorderAndSizeOfTheRenderedImage)
    {
        struct Case { float scale; int border; };

        // The border is 34 times the scale, rounded up, and at least 1. Scale 0.03 gives 1.02 and
        // so 2, which rounding to nearest would miss; 0.02 gives 0.68 and so 1; 0 would give no
        // border and is raised to 1.
        const Case cases[] = { { 0.02f, 1 }, { 0.05f, 2 }, { 0.03f, 2 }, { 0.5f, 17 }, { 1.0f, 34 }, { 0.0f, 1 } };

        for (const auto& c : cases)
        {
            DuskmoorItem item;
            // The fractional width shows how the size becomes whole: 40.5 turns into 41 columns,
            // while 30 stays 30. The border is added on both sides, so at scale 0.5 the image is
            // 41 + 34 = 75 wide and 64 high.
            placeStar (item, 40.5f, 30.0f);

            auto request = makeRequest (c.scale);
            item.renderItemImage (request);

            ASSERT_NE (item.renderedImage, nullptr) << c.scale;
            EXPECT_EQ (item.imageBorder, c.border) << c.scale;
            EXPECT_EQ (item.renderedImage->width, 41 + 2 * c.border) << c.scale;
            EXPECT_EQ (item.renderedImage->height, 30 + 2 * c.border) << c.scale;
        }
    }

    TEST_F (DuskmoorItemTest, RendersTheShapeBilinearInsideTheBorderMirroredAsFlagged)
    {
        struct Case { bool flipH, flipV; };

        // The item has no stroke and no owner layer here, so the render is nothing but the flipped
        // and resampled shape, and it can be compared byte for byte with renderByHand.
        for (const auto& c : { Case { false, false }, Case { true, false }, Case { false, true }, Case { true, true } })
        {
            DuskmoorItem item;
            placeStar (item, 48.0f, 36.0f);
            item.flipHorizontal = c.flipH;
            item.flipVertical = c.flipV;

            auto request = makeRequest (0.25f);      // border ceil (8.5) = 9
            item.renderItemImage (request);
            ASSERT_NE (item.renderedImage, nullptr);

            const auto expected = renderByHand (c.flipH, c.flipV, 48, 36, 9);

            // Checked apart from the comparison, because two blank pictures would also be equal.
            EXPECT_FALSE (isTransparent (*item.renderedImage));
            EXPECT_TRUE (samePixels (*item.renderedImage, *expected)) << c.flipH << c.flipV;
        }

        // The star points up: mirrored top to bottom it differs, so the comparison above can tell.
        const auto plain = renderByHand (false, false, 48, 36, 9);
        const auto mirrored = renderByHand (false, true, 48, 36, 9);
        EXPECT_FALSE (samePixels (*plain, *mirrored));
    }

    TEST_F (DuskmoorItemTest, FullSizeRendersReloadThePictureAndDropItAfterwards)
    {
        DuskmoorItem item;
        placeStar (item, 20.0f, 20.0f);

        auto preview = makeRequest (0.1f);
        item.renderItemImage (preview);
        // The pointer is kept only to compare addresses. The item owns the picture and lets it go
        // in the full-size render below, so it must not be read through afterwards.
        auto* kept = item.image;
        ASSERT_NE (kept, nullptr);

        item.renderItemImage (preview);
        EXPECT_EQ (item.image, kept);               // loaded once in previews

        auto fullSize = makeRequest (0.1f, true);
        item.renderItemImage (fullSize);
        EXPECT_EQ (item.image, nullptr);            // not kept at full size
        ASSERT_NE (item.renderedImage, nullptr);
        EXPECT_FALSE (isTransparent (*item.renderedImage));

        item.renderItemImage (preview);
        EXPECT_NE (item.image, nullptr);            // the next preview loads it again
    }

    TEST_F (DuskmoorItemTest, AMissingShapeRendersATransparentImage)
    {
        // The paths fail at different points: an unknown file in a known category, a name without
        // a category, and an unknown category. A failed lookup is not a failed render: the image
        // still gets its full size, 10 + 2 x 4 = 18 wide, and stays blank.
        for (const auto* path : { "Shapes/Basic/NoSuchShape.png", "NoSuchShape.png", "", "NoSuchCategory/NoSuchShape.png" })
        {
            DuskmoorItem item;
            placeStar (item, 10.0f, 12.0f);
            item.picturePath = path;

            auto request = makeRequest (0.1f);       // border 4
            item.renderItemImage (request);

            EXPECT_EQ (item.image, nullptr) << path;
            ASSERT_NE (item.renderedImage, nullptr) << path;
            EXPECT_EQ (item.renderedImage->width, 10 + 2 * 4) << path;
            EXPECT_EQ (item.imageBorder, 4) << path;
            EXPECT_TRUE (isTransparent (*item.renderedImage)) << path;
        }
    }

    //==============================================================================
    TEST_F (DuskmoorItemTest, StrokeDecidesOutlineAndShadowWeight)
    {
        struct Case { float strokeSize; float scale; bool outlined; float weight; };

        // The outline radius is strokeSize x 10 x scale, cut to whole pixels, and an outline needs
        // at least 1. The shadow weight looks only at whether strokeSize is above zero: 0.2 at
        // scale 0.4 gives 0.8 pixels and no outline, yet the heavier 0.55. A negative stroke
        // counts as none.
        const Case cases[] =
        {
            { 0.0f,  1.0f, false, 0.4f },
            { 0.05f, 1.0f, false, 0.55f },     // 0.5 px: no outline, but a stroke for the shadow
            { 0.1f,  1.0f, true,  0.55f },
            { 0.2f,  0.4f, false, 0.55f },     // 0.8 px
            { -1.0f, 1.0f, false, 0.4f },
        };

        for (const auto& c : cases)
        {
            RecordingArtworkOwner ownerLayer;

            DuskmoorItem plain, stroked;
            placeStar (plain, 30.0f, 30.0f);
            placeStar (stroked, 30.0f, 30.0f);
            stroked.strokeSize = c.strokeSize;
            stroked.strokeColor = makeSxPixel (255, 200, 0, 0);
            stroked.ownerLayer = &ownerLayer;

            // Both items use the same request and size, so their borders match and the images can
            // be compared. They differ in stroke and owner, and the recording owner leaves the
            // image alone, so a difference in pixels means an outline was drawn.
            auto request = makeRequest (c.scale);
            plain.renderItemImage (request);
            stroked.renderItemImage (request);

            ASSERT_NE (stroked.renderedImage, nullptr);
            EXPECT_EQ (! samePixels (*plain.renderedImage, *stroked.renderedImage), c.outlined) << c.strokeSize;
            EXPECT_FLOAT_EQ (ownerLayer.shadowWeight, c.weight) << c.strokeSize;
        }
    }

    TEST_F (DuskmoorItemTest, OutlineEqualsTheStepsDoneByHand)
    {
        DuskmoorItem item;
        placeStar (item, 60.0f, 44.0f);
        item.strokeSize = 0.35f;                     // radius trunc (0.35 x 10 x 1.5) = 5
        item.strokeColor = makeSxPixel (230, 20, 140, 250);

        auto request = makeRequest (1.5f);           // border 51
        item.renderItemImage (request);
        ASSERT_NE (item.renderedImage, nullptr);

        const auto picture = renderByHand (false, false, 60, 44, 51);
        SxImageAlphaByte mask (picture->width, picture->height);

        // A pixel takes four bytes in the picture and one in the mask, so index i reads byte 4i,
        // the first of pixel i. This needs both pictures to have the same size.
        for (size_t i = 0; i < mask.getNumBytes(); ++i)
            mask.pixels[i] = picture->pixels[i * 4];

        const SxBevelStraightSoft2 profile;
        // The mask is source and target at once, so the shape's own coverage is replaced by the
        // widened one. The radius of 5 fits well inside the border of 51, so the outline is not
        // cut off at the image's edge.
        applyEdgeProfile (mask, mask, 5, true, &profile, 128);

        SxImageRgbaBytes expected (picture->width, picture->height);
        // The stroke colour is laid down first and the star composited over it, so the outline
        // shows around the star and through its soft edges. The other order would paint the stroke
        // across the star.
        expected.fillColorThroughMask (item.strokeColor, mask);
        SxImageRgbaBytes::compositeOver (expected, *picture);

        EXPECT_TRUE (samePixels (*item.renderedImage, expected));
        // Guards against an outline that was skipped on both sides, which would leave the
        // comparison above equal to the plain star.
        EXPECT_FALSE (samePixels (*item.renderedImage, *picture));
    }

    TEST_F (DuskmoorItemTest, OwnerHearsTheHookFirstAndTheShadowLast)
    {
        RecordingArtworkOwner ownerLayer;

        DuskmoorItem item;
        placeStar (item, 25.0f, 25.0f);
        item.ownerLayer = &ownerLayer;

        auto request = makeRequest (0.75f);
        item.renderItemImage (request);

        // The hook comes before the shadow, and it gets the caller's own request object, not a
        // copy, as the address check shows. The shadow comes once the rendered image is in place,
        // since the owner is handed that very picture.
        EXPECT_EQ (ownerLayer.calls.joinIntoString (","), "hook,shadow");
        EXPECT_EQ (ownerLayer.hookRequest, &request);
        EXPECT_EQ (ownerLayer.shadowImage, item.renderedImage);
        EXPECT_EQ (ownerLayer.shadowItem, &item);
        EXPECT_EQ (ownerLayer.shadowScale, 0.75f);
        EXPECT_EQ (ownerLayer.shadowRadiusFactor, 10.0f);
        EXPECT_FLOAT_EQ (ownerLayer.shadowWeight, 0.4f);

        // applyOwnerShadow: the same owner call with weight 0.4 whatever the stroke, on the picture given.
        SxImageRgbaBytes other (4, 4);
        // With a stroke this size a render would pass weight 0.55, so the 0.4 below shows that
        // applyOwnerShadow ignores the stroke. It adds one more shadow call and no hook.
        item.strokeSize = 1.0f;
        item.applyOwnerShadow (&other, 2.0f);
        EXPECT_EQ (ownerLayer.calls.joinIntoString (","), "hook,shadow,shadow");
        EXPECT_EQ (ownerLayer.shadowImage, &other);
        EXPECT_EQ (ownerLayer.shadowScale, 2.0f);
        EXPECT_FLOAT_EQ (ownerLayer.shadowWeight, 0.4f);

        // Without an owner layer both complete without calling anyone.
        DuskmoorItem alone;
        placeStar (alone, 25.0f, 25.0f);
        alone.strokeSize = 0.5f;
        alone.renderItemImage (request);
        alone.applyOwnerShadow (&other, 1.0f);
        EXPECT_NE (alone.renderedImage, nullptr);
        // The count is still the three calls from before, so the item without an owner did not
        // reach this one.
        EXPECT_EQ (ownerLayer.calls.size(), 3);
    }

    TEST_F (DuskmoorItemTest, BadSizesLeaveNoRenderedImage)
    {
        constexpr float nan = std::numeric_limits<float>::quiet_NaN();
        constexpr float inf = std::numeric_limits<float>::infinity();

        struct Case { float width, height, scale; };

        // Each row breaks a different condition: not a number, infinite, zero and negative sizes;
        // a million squared, where each side fits an int but the pixel count does not; 3.0e38,
        // finite as a float but far beyond an int; and scales whose border cannot be computed or
        // is too large.
        const Case cases[] =
        {
            { nan, 20.0f, 1.0f }, { 20.0f, inf, 1.0f }, { 0.0f, 20.0f, 1.0f }, { 20.0f, -5.0f, 1.0f },
            { 1.0e6f, 1.0e6f, 1.0f }, { 3.0e38f, 2.0f, 1.0f }, { 20.0f, 20.0f, nan }, { 20.0f, 20.0f, 1.0e30f },
        };

        for (const auto& c : cases)
        {
            RecordingArtworkOwner ownerLayer;

            DuskmoorItem item;
            placeStar (item, c.width, c.height);
            item.ownerLayer = &ownerLayer;

            // A rendered image from before goes too.
            item.renderedImage = new SxImageRgbaBytes (2, 2);
            // A border other than 0 is set beforehand, so that the 0 expected afterwards proves it
            // was cleared along with the old image.
            item.imageBorder = 5;

            auto request = makeRequest (c.scale);
            item.renderItemImage (request);

            EXPECT_EQ (item.renderedImage, nullptr) << c.width << " x " << c.height << " at " << c.scale;
            EXPECT_EQ (item.imageBorder, 0);
            // Only the shadow is ruled out, since there is no picture to give it. Whether the hook
            // was called is left open.
            EXPECT_FALSE (ownerLayer.calls.contains ("shadow"));
        }
    }

    //==============================================================================
    TEST_F (DuskmoorItemTest, OnlyTheBlendSliderReachesTheOwnerLayer)
    {
        struct Case { const char* name; bool reaches; };

        // The item tells its sliders apart by component name, which must match in full and in
        // case. A shortened name, or one with a capital first letter, does not reach the owner.
        const Case cases[] = { { "objectBlendSlider", true }, { "objectBlend", false }, { "", false },
                               { "ObjectBlendSlider", false } };

        for (const auto& c : cases)
        {
            RecordingArtworkOwner ownerLayer;
            DuskmoorItem item;
            item.ownerLayer = &ownerLayer;

            juce::Slider slider (c.name);

            // The same change can arrive as a slider callback or as a control callback, on the
            // item itself or through either base class. All four ways must lead to the owner
            // exactly once each, hence the 4 below; a callback that forwarded to the other and
            // also reported itself would give more.
            item.controlChanged (&slider);
            item.sliderValueChanged (&slider);
            static_cast<juce::Slider::Listener&> (item).sliderValueChanged (&slider);
            static_cast<SxControlChangedCallback&> (item).controlChanged (&slider);

            EXPECT_EQ (ownerLayer.senders.size(), c.reaches ? 4 : 0) << c.name;

            for (auto* sender : ownerLayer.senders)
                EXPECT_EQ (sender, &slider);
        }

        // Without an owner layer the blend slider goes nowhere, and a null sender is ignored.
        DuskmoorItem alone;
        juce::Slider slider ("objectBlendSlider");
        alone.controlChanged (&slider);
        alone.controlChanged (nullptr);
    }
}
