// The card's render step by step against the formulas it is built from: the colour and paper backgrounds,
// the tile scale, the covering sheet, the paper tint, the drop shadow, the photo border, the texture step and
// the card over its background; the snow, pixel by pixel; region requests; the card at index 1 of a stack;
// and the same bytes whatever the row split and with or without the vector paths.

#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "core/image/SxAlphaResample.h"
#include "core/image/SxColorAdjustments.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageFilters.h"
#include "core/image/SxParallelRows.h"
#include "core/image/SxVectorPaths.h"
#include "framework/render/StaticImageLayer.h"
#include "tests/card/layers/CardLayerTestSupport.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
    // Lets unique_ptr give an image back through release() instead of delete. Picture and Mask
    // each own one hold on their image and drop it when they go out of scope, so a raw pointer
    // that somebody else still owns must not be wrapped in them.
    struct ReleaseBuffer
    {
        void operator() (SxSmartPtr* buffer) const noexcept   { if (buffer != nullptr) buffer->release(); }
    };

    using Picture = std::unique_ptr<SxImageRgbaBytes, ReleaseBuffer>;
    using Mask = std::unique_ptr<SxImageAlphaByte, ReleaseBuffer>;

    // The tests count on a new picture being fully transparent: as a photo it lets the background
    // show alone, and as a target it adds nothing of its own.
    Picture newPicture (int width, int height)        { return Picture (new SxImageRgbaBytes (width, height)); }
    // The clone gets an owner of its own, so it stays valid and unchanged while the source is
    // rendered into again.
    Picture copyOf (const SxImageRgbaBytes& image)    { return Picture (SxImageRgbaBytes::clone (image)); }

    bool sameBytes (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        // The sizes are compared first, because memcmp reads as many bytes as a holds and would
        // run past the end of a smaller b. Every byte counts here, including the colour stored
        // under alpha 0.
        return a.width == b.width && a.height == b.height
                && std::memcmp (a.pixels, b.pixels, a.getNumBytes()) == 0;
    }

    /** The first pixel where the two differ inside the rectangle, as text; empty when none does. */
    juce::String firstDifference (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b,
                                  int left, int top, int right, int bottom)
    {
        // Both ends are inclusive and rows are walked from the top, so the pixel named is the
        // topmost difference, and the leftmost in its row. The rectangle must lie inside both
        // pictures, since nothing is clipped here. One with right < left or bottom < top compares
        // nothing and gives the empty text.
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (a.getPixel (x, y) != b.getPixel (x, y))
                    return "(" + juce::String (x) + ", " + juce::String (y) + ") "
                            + juce::String::toHexString ((int) a.getPixel (x, y)) + " vs "
                            + juce::String::toHexString ((int) b.getPixel (x, y));
        return {};
    }

    juce::String firstDifference (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        // The rectangle below is taken from a alone, so unequal sizes have to be caught before any
        // pixel of b is read.
        if (a.width != b.width || a.height != b.height)
            return "sizes differ";

        return firstDifference (a, b, 0, 0, a.width - 1, a.height - 1);
    }

    /** Random bytes; with opaque every alpha 255, else alpha 0, 255 and between alike. */
    Picture randomPicture (int width, int height, juce::int64 seed, bool opaque)
    {
        auto picture = newPicture (width, height);
        // The generator is seeded, so the same size and seed give the same picture in every run
        // and a reported pixel can be looked up again.
        juce::Random random (seed);

        // Fills all four bytes of a pixel, alpha included; the loop below then decides which
        // alphas to keep. Colours are not scaled by alpha, so a pixel of alpha 0 still carries
        // random colour that a step must not disturb.
        for (size_t i = 0; i < picture->getNumBytes(); ++i)
            picture->pixels[i] = (std::uint8_t) random.nextInt (256);

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                // Alpha is the first of the four bytes of a pixel, with the colour channels at
                // offsets 1 to 3. The snow and texture checks read pixels in the same order.
                auto& alpha = picture->getLinePointer (y)[x * 4];
                // Of the four kinds, 0 gives alpha 255, 1 gives alpha 0, and 2 and 3 keep the
                // random byte. The two extremes take branches of their own in the blending, and
                // plain random bytes would hit each of them just once in 256 pixels.
                const int kind = random.nextInt (4);
                alpha = opaque || kind == 0 ? 255 : (kind == 1 ? 0 : alpha);
            }
        }

        return picture;
    }

    /** A smooth opaque picture with some detail, so sharpening, tone and snow all show. */
    Picture landscape (int width, int height)
    {
        // No channel leaves the byte range: red climbs from 40 to below 220, green falls from 200
        // to above 50, and blue is at most 127 + 63 = 190. The casts therefore never wrap, and the
        // fixed seed makes the picture depend on its size alone.
        auto picture = newPicture (width, height);
        juce::Random random (7);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture->setPixel (makeSxPixel (255, (std::uint8_t) (40 + 180 * x / width),
                                                (std::uint8_t) (200 - 150 * y / height),
                                                (std::uint8_t) ((x * 7 + y * 13) % 256 / 2 + random.nextInt (64))),
                                   x, y);
        return picture;
    }

    //==============================================================================
    // The fixture archive: papers and snow pictures whose pixels the tests know.

    juce::MemoryBlock pngOf (const juce::Image& image)   { return ContentArchiveFixture::encodePng (image); }

    /** An 8 x 8 tile of 4-pixel squares in two colours. */
    juce::Image checkerTile()
    {
        // The pattern repeats every 8 pixels along both axes, and a step of 4 along one axis lands
        // on the other colour. The tile scale test measures the repeat by exactly these two facts.
        juce::Image tile (juce::Image::RGB, 8, 8, true);

        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tile.setPixelAt (x, y, ((x / 4 + y / 4) % 2) == 0 ? juce::Colour (200, 30, 40) : juce::Colour (20, 90, 230));
        return tile;
    }

    /** A sheet whose every column and row differs. */
    juce::Image gradientSheet (int width, int height)
    {
        // Red follows the column and green the row, so a pixel tells where it was taken from: in a
        // sheet 1000 wide, column 500 has red 500 x 255 / 1000 = 127 and column 250 has 63.
        // Neighbouring columns can share a red value there, and blue, which moves by one per
        // pixel, tells them apart.
        juce::Image sheet (juce::Image::RGB, width, height, true);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                sheet.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 255 / width), (juce::uint8) (y * 255 / height),
                                                      (juce::uint8) ((x + y) % 256)));
        return sheet;
    }

    /** A grey picture of random levels: the snow mask reads the grey as its value. */
    juce::Image greyNoise (int width, int height, juce::int64 seed)
    {
        juce::Image grey (juce::Image::RGB, width, height, true);
        juce::Random random (seed);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // A quarter of the pixels are black, a quarter white and the rest random, so the
                // mask holds plenty of the two end values, where the snow formula leaves the
                // colour unbrightened or turns it fully white.
                const int kind = random.nextInt (4);
                const auto v = (juce::uint8) (kind == 0 ? 0 : (kind == 1 ? 255 : random.nextInt (256)));
                grey.setPixelAt (x, y, juce::Colour (v, v, v));
            }
        return grey;
    }

    // One snow picture of the fixture together with the size of the photo it is tested on. The
    // archive builder and the snow test both read this table, so picture and photo keep equal
    // sizes and the mask needs no scaling.
    struct RandomSnowCase
    {
        int width, height;
        juce::int64 seed;
        const char* name;
    };

    // The name doubles as the archive entry, without its extension, and the seed fixes the pixels.
    // A width of 37 is no multiple of 4, so code that handles several pixels at a time also has to
    // finish a remainder.
    const RandomSnowCase randomSnowCases[] = { { 37, 23, 11, "r37x23" }, { 16, 41, 12, "r16x41" }, { 64, 64, 13, "r64x64" } };

    juce::MemoryBlock buildFixtureArchive()
    {
        // Papers and snow are stored with a .png ending, while the tests ask for them by the bare
        // name, such as "01_t" or "1".
        ContentArchiveFixture fixture (1, ContentArchiveFormat::scrambleByte);
        fixture.addCategory ("Glintwood_Papers", { { "01_t.png", pngOf (checkerTile()) },
                                                   { "02_t.png", pngOf (checkerTile()) },
                                                   { "03_t.png", pngOf (checkerTile()) },
                                                   { "04_t.png", pngOf (checkerTile()) },
                                                   { "wide.png", pngOf (gradientSheet (1000, 500)) },
                                                   { "tall.png", pngOf (gradientSheet (400, 800)) } });
        // One paper per line with its scale in percent. The tile test expects 150 to give 0.25 x
        // 1.5 = 0.375, while 0, a missing number and a missing line all give the plain 0.25. 03_t
        // is left out on purpose to cover the last of these.
        fixture.addText ("Glintwood_Papers_optionData", "01_t 150\n02_t 0\n04_t\n");

        // blank.png is cleared to black and so carries no flakes at all. The wide, tall and square
        // pictures have the sizes from which the cut test works out its rectangles, so changing a
        // size here means recomputing the cuts there.
        std::vector<std::pair<juce::String, juce::MemoryBlock>> snow {
            { "1.png", pngOf (greyNoise (64, 64, 5)) },
            { "blank.png", pngOf (juce::Image (juce::Image::RGB, 16, 16, true)) },
            { "wide.png", pngOf (greyNoise (40, 10, 6)) },
            { "tall.png", pngOf (greyNoise (10, 40, 7)) },
            { "square.png", pngOf (greyNoise (16, 16, 8)) } };

        for (const auto& c : randomSnowCases)
            snow.push_back ({ juce::String (c.name) + ".png", pngOf (greyNoise (c.width, c.height, c.seed)) });

        fixture.addCategory ("SnowContent", snow);
        return fixture.build (true);
    }

    /** The fixture archive, built once. */
    const ContentArchive& fixtureArchive()
    {
        // Built on the first call and kept until the program ends, so the references handed to the
        // archive overrides stay valid through every test.
        static const ContentArchive archive (memorySource (buildFixtureArchive()));
        return archive;
    }

    /** A fixture archive without papers. */
    const ContentArchive& archiveWithoutPapers()
    {
        static const ContentArchive archive (memorySource (ContentArchiveFixture (1, ContentArchiveFormat::scrambleByte)
                                                               .addCategory ("SnowContent", { { "1.png", pngOf (greyNoise (8, 8, 1)) } })
                                                               .build (true)));
        return archive;
    }

    //==============================================================================
    /** Every rendered setting at a known value: a plain photo, no snow, texture or shadow, on a transparent
        colour background.
    */
    void setPlainLook (GlintwoodEffect& card)
    {
        // Neutral is not 0 everywhere: contrast and tone are off at 0, but saturation is unchanged
        // at 1, where plainCard computes (1 - 1) x -0.75 = 0. The photo's placement and stroke
        // belong to photoItem and are left alone here.
        card.contrastStrength = 0.0f;
        card.saturationStrength = 1.0f;
        card.toneColorStrength = 0.0f;
        card.toneColor = makeSxPixel (255, 200, 0, 0);
        card.snowFileName = {};
        card.snowStrength = 0.0f;
        card.paperStrength = 0.0f;
        card.renderShadows = false;
        card.shadowDirection = 0;
        // These values have no effect while the switch is off, yet they matter: a test that merely
        // turns the shadow on gets them. At scale 1 they mean a shadow alpha of 0.4 x 255 = 102
        // and a radius of 0.5 x 30 = 15.
        card.shadowOpacity = 0.4f;
        card.shadowSoftness = 0.5f;
        card.shadowDistance = 0.4f;
        card.backgroundStyle = 0;
        card.backgroundColor = makeSxPixel (255, 0, 0, 0);
        // The background's alpha comes from this strength, not from the colour above, so 0 makes
        // the opaque black vanish.
        card.backgroundStrength = 0.0f;
        card.backgroundPaper = {};
        card.backgroundPaperColor = makeSxPixel (255, 255, 255, 255);
        card.backgroundPaperTintStrength = 0.0f;
        // A default spec means no mat. This matters for the border, which is drawn only when there
        // is no mat.
        card.setMatSpec (HolidayPhotoMat::Spec());
    }

    /** Everything at once: sharpened, desaturated and toned photo with snow, inset and bordered, a tiled
        paper, a down-right shadow and the paper texture.
    */
    void setFullLook (GlintwoodEffect& card, const juce::String& paper = "01_t")
    {
        // Starts from the plain look so that settings not named below, such as shadow softness and
        // distance, are known as well. The photo's placement is not part of the look; callers set
        // it with insetPhoto.
        setPlainLook (card);
        card.contrastStrength = 0.8f;
        card.saturationStrength = 0.3f;
        card.toneColorStrength = 0.5f;
        card.snowFileName = "1";
        card.snowStrength = 0.9f;
        card.paperStrength = 0.6f;
        card.renderShadows = true;
        card.shadowDirection = 2;
        card.shadowOpacity = 0.7f;
        card.backgroundStyle = 1;
        card.backgroundPaper = paper;
        card.backgroundPaperColor = makeSxPixel (255, 30, 120, 60);
        card.backgroundPaperTintStrength = 0.3f;
        card.photoItem->strokeSize = 0.4f;
        card.photoItem->strokeColor = makeSxPixel (255, 250, 250, 240);
    }

    /** The photo placed inside the card with a margin and a slight turn. */
    void insetPhoto (GlintwoodEffect& card, int width, int height)
    {
        // For a card of 80 x 70 this puts the centre at (36, 35) and makes the photo 48 x 42,
        // which leaves room around it for shadow and border. The turn slants the edges, so they
        // cover some pixels just partly. updateCorners comes last, once centre, scale and
        // orientation all hold their new values.
        card.photoItem->center.x = width * 0.45f;
        card.photoItem->center.y = height * 0.5f;
        card.photoItem->scale.x = width * 0.6f;
        card.photoItem->scale.y = height * 0.6f;
        card.photoItem->orientation = 0.05;
        card.photoItem->updateCorners();
    }

    // The request keeps the photo's address, not a copy, so the photo must outlive it. The empty
    // default region asks for the whole picture.
    LayerRenderRequest requestFor (SxImageRgbaBytes& photo, float scale, SxRect region = makeEmptySxRect())
    {
        LayerRenderRequest request;
        request.scale = scale;
        request.currentImage = &photo;
        request.region = region;
        return request;
    }

    /** A fresh render of the whole card (the layer made dirty first). */
    SxImageRgbaBytes* renderWhole (GlintwoodEffect& card, SxImageRgbaBytes& photo, float scale)
    {
        // The tests write the card's fields directly, so the layer has to be told that its last
        // result is out of date before it is asked again. The pointer returned stays with the
        // card: callers do not release it, and copy it if they need it after the next render.
        card.invalidate (true);
        auto request = requestFor (photo, scale);
        return card.getRenderedImage (request);
    }

    /** A single-channel texture of the size whose bytes run through every value. */
    juce::Image stripedTexture (int width, int height)
    {
        // Each column adds 37 and each row 11, modulo 256: pixel (10, 5) holds (370 + 55) % 256 =
        // 169. Values lie on both sides of 128, the level at which the texture changes nothing.
        juce::Image texture (juce::Image::SingleChannel, width, height, true);
        juce::Image::BitmapData bits (texture, juce::Image::BitmapData::writeOnly);

        // Bytes are placed by pixelStride because a JUCE image may space its pixels wider than one
        // byte, even with a single channel.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bits.getLinePointer (y)[x * bits.pixelStride] = (juce::uint8) ((x * 37 + y * 11) % 256);
        return texture;
    }

    /** The card before its background, built from the steps for the plain look: the photo (whose only
        change there is the saturation step's colour round trip) drawn through its placement.
    */
    Picture plainCard (GlintwoodEffect& card, const SxImageRgbaBytes& photo)
    {
        // Works on a copy, since the saturation step writes in place and the photo is still needed
        // unchanged for the render it is compared with. The result has no shadow, border or
        // background; the tests add those themselves in the order they check.
        auto prepared = copyOf (photo);
        adjustSaturation (*prepared, *prepared, (1.0f - card.saturationStrength) * -0.75f);
        auto raw = newPicture (photo.width, photo.height);
        card.photoItem->drawImage (*raw, *prepared, nullptr, true, true, 1.0f);
        return raw;
    }

    /** The card laid over a background of one colour. */
    Picture over (SxPixel background, const SxImageRgbaBytes& cardImage)
    {
        // Used for a transparent background as well, because the card takes this step there too
        // and its rounding has to be part of the expected bytes.
        auto result = newPicture (cardImage.width, cardImage.height);
        result->fill (background);
        SxImageRgbaBytes::compositeOver (*result, cardImage);
        return result;
    }

    // Gives each test a fresh card in the plain look with a 48 x 40 photo and the fixture archive
    // in force. A test changes a few fields, calls render() and compares the copy with a picture
    // built from the single steps.
    class CardRenderTest : public testing::Test
    {
    public:
        CardRenderTest()
        {
            // A test that puts another picture into photo has to repeat this call before it
            // renders, because the assignment releases the picture the card was told about.
            card.workingImageChanged (photo.get(), false);
            setPlainLook (card);
        }

        /** The card rendered now, copied out. */
        Picture render (float scale = 1.0f)
        {
            // Copying lets a test hold several renders side by side although the card reuses its
            // own image. A null answer becomes an empty Picture, which the tests can catch with
            // ASSERT_NE.
            auto* image = renderWhole (card, *photo, scale);
            return image != nullptr ? copyOf (*image) : Picture();
        }

        // The order of these members counts: data folder, application and archive exist before the
        // card is made, and the card is destroyed before the photo and the archive it works with.
        TempDataFolder data;
        CardTestAppComponent app;
        ScopedContentArchiveOverride archive { fixtureArchive() };
        Picture photo = randomPicture (48, 40, 3, false);
        GlintwoodEffect card;
    };

    //==============================================================================
    TEST_F (CardRenderTest, ColourBackgroundWhenChosenOrWithoutAPaper)
    {
        // A transparent photo: the background alone shows.
        photo = newPicture (48, 40);
        card.workingImageChanged (photo.get(), false);

        struct Case { int style; const char* paper; float strength; bool papersInArchive; int alpha; };
        const Case cases[] = {
            { 0, "01_t", 1.0f, true,  255 },   // colour chosen, a paper named
            { 1, "",     1.0f, true,  255 },   // paper chosen, none named
            { 0, "",     0.5f, true,  127 },   // half strength: integer part of 127.5
            { 1, "01_t", 1.0f, false, 255 },   // neither the paper nor "01_t" can be read
            { 1, "zz",   0.5f, false, 127 },
        };

        for (const auto& c : cases)
        {
            // Replaces the fixture's own override for one pass of the loop, so the render below
            // must stay inside this scope to see the archive of its case.
            const ScopedContentArchiveOverride noPapers (c.papersInArchive ? fixtureArchive() : archiveWithoutPapers());
            card.backgroundStyle = c.style;
            card.backgroundPaper = c.paper;
            // The alpha of 9 is there to be ignored: the expected alpha is 255 times the strength
            // alone, cut to a whole number.
            card.backgroundColor = makeSxPixel (9, 10, 20, 30);
            card.backgroundStrength = c.strength;

            auto image = render();
            ASSERT_NE (image, nullptr);
            const auto expected = makeSxPixel ((std::uint8_t) c.alpha, 10, 20, 30);
            EXPECT_EQ (image->getPixel (0, 0), expected) << c.style << " " << c.paper;
            EXPECT_EQ (image->getPixel (47, 39), expected) << c.style << " " << c.paper;
        }
    }

    TEST_F (CardRenderTest, TileScaleComesFromThePapersOption)
    {
        // At 40 pixels wide, even the longest period of 12 repeats more than three times across
        // the card.
        photo = newPicture (40, 36);
        card.workingImageChanged (photo.get(), false);
        card.backgroundStyle = 1;

        const auto tile = Picture (new SxImageRgbaBytes (checkerTile()));
        // With this scale the plain factor gives 4 x 0.25 = 1, so the tile is drawn at its own
        // size and repeats every 8 pixels. The 150 percent paper gets 4 x 0.375 = 1.5 and repeats
        // every 12.
        const float s = 4.0f;

        // Options: "01_t" 150, "02_t" 0, "04_t" the last token (empty), "03_t" none; "zz_t" is missing and
        // drawn with "01_t", at its own (absent) option's scale.
        struct Case { const char* paper; float factor; int period; };
        const Case cases[] = { { "01_t", 0.375f, 12 }, { "02_t", 0.25f, 8 }, { "03_t", 0.25f, 8 },
                               { "04_t", 0.25f, 8 }, { "zz_t", 0.25f, 8 } };

        for (const auto& c : cases)
        {
            card.backgroundPaper = c.paper;
            auto image = render (s);
            ASSERT_NE (image, nullptr);

            auto expected = newPicture (40, 36);
            // The expected picture comes from the same fill routine, so this proves which scale
            // was chosen but not that the routine tiles correctly. The repeat is therefore
            // measured separately below.
            expected->fillWithTiledImage (*tile, s * c.factor);
            EXPECT_EQ (firstDifference (*image, *expected), "") << c.paper;

            // The measured repeat: 8 tile pixels x s x factor.
            for (int x = 0; x + c.period < 40; ++x)
                ASSERT_EQ (image->getPixel (x, 5), image->getPixel (x + c.period, 5)) << c.paper << " x " << x;
            // Half a period along lies the other colour. Without this check a card of one flat
            // colour would pass the repeat test.
            EXPECT_NE (image->getPixel (0, 1), image->getPixel (c.period / 2, 1)) << c.paper;
        }
    }

    TEST_F (CardRenderTest, SheetsCoverTheCardCentredWithTheOverflowCut)
    {
        card.backgroundStyle = 1;

        struct Case { const char* paper; int sheetWidth, sheetHeight, cardWidth, cardHeight; SxRect drawn; };
        // The sheet is scaled by the larger of the two ratios, so no edge of the card stays bare.
        // For the wide one that is max (600 / 1000, 600 / 500) = 1.2, giving 1200 x 600; the
        // surplus of 600 is halved, hence -300. For the tall one it is max (1.5, 0.375) = 1.5.
        // Rectangle edges are inclusive, so a width of 1200 from -300 ends at 899.
        const Case cases[] = {
            { "wide", 1000, 500, 600, 600, { -300.0f, 0.0f, 899.0f, 599.0f } },   // 1200 x 600 from x = -300
            { "tall", 400, 800, 600, 300, { 0.0f, -450.0f, 599.0f, 749.0f } },    // 600 x 1200 from y = -450
        };

        for (const auto& c : cases)
        {
            photo = newPicture (c.cardWidth, c.cardHeight);
            card.workingImageChanged (photo.get(), false);
            card.backgroundPaper = c.paper;

            auto image = render();
            ASSERT_NE (image, nullptr);

            const Picture sheet (new SxImageRgbaBytes (gradientSheet (c.sheetWidth, c.sheetHeight)));
            auto expected = newPicture (c.cardWidth, c.cardHeight);
            expected->resampleFrom (*sheet, { 0.0f, 0.0f, (float) c.sheetWidth - 1, (float) c.sheetHeight - 1 }, c.drawn, 1);
            EXPECT_EQ (firstDifference (*image, *expected), "") << c.paper;
        }

        // The wide sheet's middle column lands in the card's middle: its left quarter and right quarter are cut.
        const Picture sheet (new SxImageRgbaBytes (gradientSheet (1000, 500)));
        photo = newPicture (600, 600);
        card.workingImageChanged (photo.get(), false);
        card.backgroundPaper = "wide";
        auto image = render();
        // Card column 300 is 600 pixels into the drawn sheet, and 600 / 1.2 = column 500 of the
        // source; card column 0 is 300 in, which is column 250. Resampling may blend neighbouring
        // columns, so a difference of one level is allowed.
        EXPECT_NEAR (getSxPixelRed (image->getPixel (300, 300)), getSxPixelRed (sheet->getPixel (500, 250)), 1);
        EXPECT_NEAR (getSxPixelRed (image->getPixel (0, 300)), getSxPixelRed (sheet->getPixel (250, 250)), 1);
    }

    TEST_F (CardRenderTest, PaperTintIsTheToneStepAtThreeQuartersOfItsStrength)
    {
        photo = newPicture (30, 20);
        card.workingImageChanged (photo.get(), false);
        card.backgroundStyle = 1;
        card.backgroundPaper = "03_t";
        card.backgroundPaperColor = makeSxPixel (255, 40, 160, 90);
        // The tone step should receive 0.6 x 0.75 = 0.45. The paper has no option, so at scale 2
        // the tile is drawn at 2 x 0.25 = 0.5.
        card.backgroundPaperTintStrength = 0.6f;

        auto image = render (2.0f);
        ASSERT_NE (image, nullptr);

        const Picture tile (new SxImageRgbaBytes (checkerTile()));
        auto expected = newPicture (30, 20);
        expected->fillWithTiledImage (*tile, 2.0f * 0.25f);
        applyToneColor (*expected, card.backgroundPaperColor, nullptr, 0.6f * 0.75f);
        EXPECT_EQ (firstDifference (*image, *expected), "");

        // Shows that the tint really changes the picture, as the comparison above would also hold
        // if tinting did nothing on both sides.
        card.backgroundPaperTintStrength = 0.0f;
        auto untinted = render (2.0f);
        EXPECT_FALSE (sameBytes (*untinted, *image));
    }

    //==============================================================================
    TEST_F (CardRenderTest, ShadowOffsetsRadiusAndStrength)
    {
        photo = randomPicture (80, 70, 4, true);
        card.workingImageChanged (photo.get(), false);
        insetPhoto (card, 80, 70);
        const float s = 1.5f;

        card.renderShadows = false;
        const auto withoutShadow = render (s);
        const auto raw = plainCard (card, *photo);
        const SxPixel transparent = makeSxPixel (0, 0, 0, 0);
        // Fixes the starting point: the card without a shadow equals the hand-built one, so a
        // mismatch in the cases below comes from the shadow.
        ASSERT_EQ (firstDifference (*withoutShadow, *over (transparent, *raw)), "");

        // d = distance x 18 x s = 13.5; down-right 0.707107 d = 9.546; the kernel moves by whole pixels.
        struct Case { int direction; float distance; float softness; float opacity; float dx, dy; float radius; int alpha; };
        // Besides the offsets, radius is softness x 30 x s, so 0.4 x 30 x 1.5 = 18 and 1 x 45 =
        // 45, and alpha is opacity x 255, so 0.6 gives 153. Direction 0 keeps the shadow centred
        // whatever the distance. In the last case d is 27, and 0.707107 x 27 = 19.09 is cut to 19.
        const Case cases[] = {
            { 0, 0.5f, 0.4f, 0.6f, 0.0f, 0.0f, 18.0f, 153 },
            { 1, 0.5f, 0.4f, 0.6f, 0.0f, 13.0f, 18.0f, 153 },
            { 2, 0.5f, 0.4f, 0.6f, 9.0f, 9.0f, 18.0f, 153 },
            { 2, 1.0f, 1.0f, 1.5f, 19.0f, 19.0f, 45.0f, 255 },   // opacity above 1 counts as 1
        };

        Picture previous;

        for (const auto& c : cases)
        {
            card.renderShadows = true;
            card.shadowDirection = c.direction;
            card.shadowDistance = c.distance;
            card.shadowSoftness = c.softness;
            card.shadowOpacity = c.opacity;

            auto image = render (s);
            auto shadowed = copyOf (*raw);
            // The shadow is added to the card while it is still alone and then laid over the
            // background; the other order would take the shadow's shape from the background too.
            addDropShadow (*shadowed, makeSxPixel ((std::uint8_t) c.alpha, 0, 0, 0), c.radius, c.dx, c.dy);
            EXPECT_EQ (firstDifference (*image, *over (transparent, *shadowed)), "") << "direction " << c.direction;
            EXPECT_FALSE (sameBytes (*image, *withoutShadow));

            if (previous != nullptr)
            {
                // Neighbouring cases must also differ from each other, otherwise a direction or
                // distance without effect could go unnoticed.
                EXPECT_FALSE (sameBytes (*image, *previous)) << "direction " << c.direction;
            }

            previous = std::move (image);
        }

        // Opacity 0 draws none, whatever the rest says; so does the switch.
        card.shadowOpacity = 0.0f;
        EXPECT_TRUE (sameBytes (*render (s), *withoutShadow));
        card.shadowOpacity = 0.8f;
        card.renderShadows = false;
        EXPECT_TRUE (sameBytes (*render (s), *withoutShadow));
    }

    TEST_F (CardRenderTest, BorderBandInItsColourAndNoneWithAMat)
    {
        photo = randomPicture (64, 50, 5, true);
        card.workingImageChanged (photo.get(), false);
        insetPhoto (card, 64, 50);

        const auto withoutBorder = render();
        card.photoItem->strokeSize = 0.5f;
        card.photoItem->strokeColor = makeSxPixel (255, 0, 255, 0);
        const auto bordered = render();

        Mask band (new SxImageAlphaByte (64, 50));
        // The mask is drawn with the same stroke size as the photo item, so it covers the band
        // that the render should have coloured.
        card.photoItem->drawCoverageMask (*band, nullptr, 0.5f);
        auto expected = plainCard (card, *photo);
        expected->fillColorThroughMask (makeSxPixel (255, 0, 255, 0), *band);
        EXPECT_EQ (firstDifference (*bordered, *over (makeSxPixel (0, 0, 0, 0), *expected)), "");
        EXPECT_FALSE (sameBytes (*bordered, *withoutBorder));

        // With a mat the border is not drawn.
        HolidayPhotoMat::Spec mat;
        // A single width above 0 is enough to make this a mat.
        mat.width[0] = 0.1f;
        card.setMatSpec (mat);
        const auto matBordered = render();
        card.photoItem->strokeSize = 0.0f;
        // Both renders carry the mat and differ only in stroke size, 0.5 against 0. Equal bytes
        // mean the stroke had no influence, without having to know what the mat itself looks like.
        EXPECT_TRUE (sameBytes (*render(), *matBordered));
    }

    TEST_F (CardRenderTest, CardLiesOverTheBackground)
    {
        photo = randomPicture (40, 30, 6, false);
        card.workingImageChanged (photo.get(), false);
        insetPhoto (card, 40, 30);
        card.photoItem->strokeSize = 0.3f;
        card.renderShadows = true;
        card.shadowDirection = 0;

        card.backgroundColor = makeSxPixel (255, 10, 200, 60);
        // A strength of 0.8 turns into a background alpha of 0.8 x 255 = 204, below full, so the
        // result also depends on how two translucent layers are combined.
        card.backgroundStrength = 0.8f;
        const auto onColour = render();

        // The photo, then its shadow (centred: d = 0; radius 0.5 x 2 x 15), then the border, then the
        // whole over the background.
        auto expected = plainCard (card, *photo);
        // Shadow before border: it takes its shape from the photo alone, and the border is then
        // painted on top of it. Swapping the two steps would let the border cast a shadow of its
        // own.
        addDropShadow (*expected, makeSxPixel (102, 0, 0, 0), 15.0f, 0.0f, 0.0f);
        Mask band (new SxImageAlphaByte (40, 30));
        card.photoItem->drawCoverageMask (*band, nullptr, 0.3f);
        expected->fillColorThroughMask (card.photoItem->strokeColor, *band);
        EXPECT_EQ (firstDifference (*onColour, *over (makeSxPixel (204, 10, 200, 60), *expected)), "");
    }

    TEST_F (CardRenderTest, TextureStepAddsTheReliefToEveryChannelButAlpha)
    {
        photo = randomPicture (50, 40, 8, false);
        card.workingImageChanged (photo.get(), false);
        // One channel sits in the middle and two lie close to the ends, so that the relief pushes
        // some values out of range: 250 + 127 x 0.35 is above 255, and 5 - 128 x 0.35 is below 0.
        card.backgroundColor = makeSxPixel (255, 128, 250, 5);
        card.backgroundStrength = 1.0f;

        const auto plain = render();
        // The texture has exactly the card's size, since one of another size need not be kept and
        // the check below reads this very image.
        card.paperTexture = stripedTexture (50, 40);
        card.paperStrength = 0.7f;
        const auto textured = render();
        ASSERT_EQ (card.paperTexture.getWidth(), 50);

        // The texture as the render used it (a texture of the right size is kept).
        const juce::Image::BitmapData bits (card.paperTexture, juce::Image::BitmapData::readOnly);
        const float k = 0.7f * 0.5f;
        int clampedLow = 0, clampedHigh = 0;

        for (int y = 0; y < 40; ++y)
        {
            for (int x = 0; x < 50; ++x)
            {
                const int t = bits.getLinePointer (y)[x * bits.pixelStride];
                const auto* before = plain->getLinePointer (y) + x * 4;
                const auto* after = textured->getLinePointer (y) + x * 4;
                ASSERT_EQ (after[0], before[0]) << x << ", " << y;

                for (int i = 1; i < 4; ++i)
                {
                    const float v = (float) before[i] + (float) (t - 128) * k;
                    // Clamps first and then cuts off the fraction: a value of 100 under texture
                    // 100 gives 100 - 28 x 0.35 = 90.2, so 90. A texture value of 128 leaves the
                    // channel as it was.
                    const int expected = v < 0.0f ? 0 : (v > 255.0f ? 255 : (int) v);
                    clampedLow += v < 0.0f;
                    clampedHigh += v > 255.0f;
                    ASSERT_EQ ((int) after[i], expected) << x << ", " << y << " channel " << i << " t " << t;
                }
            }
        }

        // Makes sure both clamps were really reached; with milder colours the loop would pass
        // without testing them.
        EXPECT_GT (clampedLow, 0);
        EXPECT_GT (clampedHigh, 0);
    }

    //==============================================================================
    // Snow.

    /** The snow written straight from its formulas, with m the snow value of each pixel. */
    void expectedSnow (SxImageRgbaBytes& photo, const SxImageAlphaByte& mask, float strength)
    {
        // Divides by 255 with rounding, using shifts only: 127 gives 0, 128 gives 1 and 255 x 255
        // gives 255.
        const auto d = [] (int v) { return (v + ((v + 128) >> 8) + 128) >> 8; };

        for (int y = 0; y < photo.height; ++y)
        {
            // The snow fades down the picture and is gone at 97.5 percent of its height. With 80
            // rows f reaches 1 at row 78, and in row 39 it is 0.5, which halves the strength.
            const float f = (float) y / ((float) photo.height * 0.975f);
            const float r = (1.0f - std::min (1.0f, f)) * strength;

            for (int x = 0; x < photo.width; ++x)
            {
                auto* p = photo.getLinePointer (y) + x * 4;
                // The mask is indexed by the photo's coordinates, so it must be at least as large
                // as the photo. m is the amount of snow, n what it leaves of the darkness.
                const int m = mask.pixels[y * mask.width + x], n = 255 - m;
                const int alpha = p[0];
                const int a = (int) ((float) alpha * r);

                // A pixel that gets no snow keeps its bytes exactly. This also guards the division
                // below: with alpha 0 both a and u would be 0.
                if (a == 0)
                    continue;

                int c2[3];
                for (int i = 0; i < 3; ++i)
                {
                    // The darkness of the channel is multiplied by n twice, so snow brightens
                    // strongly but never past white. For a value of 55 and m = 127, 200 becomes
                    // 100 and then 50, which gives c1 = 205.
                    const int c1 = 255 - d (d ((255 - p[1 + i]) * n) * n);
                    // Four fifths of the brightened colour plus one fifth of it weighted by the
                    // snow. The 205 above gives 164 + 101 x 0.2 = 184.2, so 184. Where m is 0 the
                    // second part disappears and the colour drops to 80 percent.
                    c2[i] = std::clamp ((int) ((float) c1 * 0.8f + (float) ((c1 * m) >> 8) * 0.2f), 0, 255);
                }

                // Reached by opaque pixels in row 0 at strength 1. The general mix below would
                // agree, as u is 0 in that case.
                if (a == 255)
                {
                    p[0] = 255;
                    for (int i = 0; i < 3; ++i)
                        p[1 + i] = (std::uint8_t) c2[i];
                    continue;
                }

                // u is the share of the old pixel that still shows beside the snow, and the
                // colours are averaged by a and u because they are not scaled by alpha. For alpha
                // 200 and a = 100, u is 122 and the new alpha 222; colours 184 and 55 then mix to
                // (18400 + 6710) / 222 = 113.
                const int u = d (alpha * (255 - a));
                p[0] = (std::uint8_t) (a + u);
                for (int i = 0; i < 3; ++i)
                    p[1 + i] = (std::uint8_t) ((c2[i] * a + p[1 + i] * u) / (a + u));
            }
        }
    }

    /** The snow mask M as the snow step must make it: the cut scaled bilinearly into the whole picture. */
    Mask snowMaskFor (const juce::String& snowName, SxRect cut, int width, int height)
    {
        // If the snow picture cannot be loaded, the mask is returned as it was created, with
        // nothing copied into it.
        Mask snow (loadContentArchiveImageAlpha ("SnowContent", snowName));
        Mask mask (new SxImageAlphaByte (width, height));
        // Corners are inclusive, so the last column is width - 1. The cut passed in has to follow
        // the same rule.
        SxRect whole { 0.0f, 0.0f, (float) width - 1, (float) height - 1 };

        if (snow != nullptr)
            copyImageRect (*mask, *snow, cut, whole, 1);
        return mask;
    }

    // Runs the snow step alone on a copy, which it changes in place, so that no background,
    // placement or other photo step blurs the comparison with the formulas.
    Picture snowed (GlintwoodEffect& card, const SxImageRgbaBytes& photo)
    {
        auto result = copyOf (photo);
        auto request = requestFor (*result, 1.0f);
        card.renderSnow (result.get(), request);
        return result;
    }

    TEST_F (CardRenderTest, SnowOfStrengthZeroOrWithoutAPictureLeavesThePhoto)
    {
        // The three ways to have no snow: strength 0 with a good picture, no name, and a name the
        // archive does not hold.
        struct Case { const char* name; float strength; };
        const Case cases[] = { { "1", 0.0f }, { "", 1.0f }, { "missing", 1.0f } };

        for (const auto& c : cases)
        {
            card.snowFileName = c.name;
            card.snowStrength = c.strength;
            EXPECT_TRUE (sameBytes (*snowed (card, *photo), *photo)) << c.name;
        }
    }

    TEST_F (CardRenderTest, SnowWithoutFlakesDarkensTheTopToEightyPercentAndFadesOut)
    {
        // With 80 rows the end of the fade falls exactly on row 78, so the last touched and the
        // first untouched rows are known without rounding.
        const int width = 20, height = 80;
        auto opaque = randomPicture (width, height, 9, true);
        card.snowFileName = "blank";
        card.snowStrength = 1.0f;
        const auto result = snowed (card, *opaque);

        // In row 0 the snow has its full weight, so each channel is simply 80 percent of the
        // photo, cut to a whole number, and alpha stays at 255.
        for (int x = 0; x < width; ++x)
        {
            for (int i = 1; i < 4; ++i)
                EXPECT_EQ (result->getLinePointer (0)[x * 4 + i], (int) (opaque->getLinePointer (0)[x * 4 + i] * 0.8f));
            EXPECT_EQ (result->getLinePointer (0)[x * 4], 255);
        }

        // Gone from row 78 on (78 >= 0.975 x 80), still there just above it.
        EXPECT_EQ (firstDifference (*result, *opaque, 0, 78, width - 1, height - 1), "");
        // In row 70 f is 70 / 78, which still leaves a snow weight of 26 out of 255.
        EXPECT_NE (firstDifference (*result, *opaque, 0, 70, width - 1, 70), "");
    }

    TEST_F (CardRenderTest, SnowOnRandomPhotosAndMasksEqualsItsFormulas)
    {
        card.snowStrength = 1.0f;

        for (const auto& c : randomSnowCases)
        {
            for (const bool opaque : { false, true })
            {
                // The seed is shifted so that the photo does not repeat the random sequence its
                // own mask was made from.
                const auto input = randomPicture (c.width, c.height, c.seed + 100, opaque);
                card.snowFileName = c.name;
                const auto result = snowed (card, *input);

                // A snow picture of the photo's size is used as it is.
                Mask mask (loadContentArchiveImageAlpha ("SnowContent", c.name));
                ASSERT_NE (mask, nullptr);
                auto expected = copyOf (*input);
                expectedSnow (*expected, *mask, 1.0f);
                EXPECT_EQ (firstDifference (*result, *expected), "") << c.name;
            }
        }

        // Partial strengths too.
        for (const float strength : { 0.37f, 0.75f })
        {
            // Below full strength even the top row is mixed: at 0.37 an opaque pixel gets a = 94,
            // so the shortcut for 255 is never taken here.
            const auto input = randomPicture (37, 23, 21, false);
            card.snowFileName = "r37x23";
            card.snowStrength = strength;
            Mask mask (loadContentArchiveImageAlpha ("SnowContent", "r37x23"));
            auto expected = copyOf (*input);
            expectedSnow (*expected, *mask, strength);
            EXPECT_EQ (firstDifference (*snowed (card, *input), *expected), "") << strength;
        }
    }

    TEST_F (CardRenderTest, SnowIsCutToThePhotosAspectInsideThePicture)
    {
        // The cut: the largest top-left rectangle of the photo's aspect inside the snow picture. A square
        // picture gives the plain cut (sh x W / H wide, or sw x H / W high).
        struct Case { const char* snow; int width, height; SxRect cut; };
        // The limiting side keeps its full length and the other is cut down to a whole number: for
        // 40 x 10 on a 60 x 10 photo the height is 40 x 10 / 60 = 6.67, so 6 rows, and the
        // inclusive bottom edge is 5. Each shape meets a photo wider and one narrower than itself,
        // except that the first photo is square.
        const Case cases[] = {
            { "wide",   20, 20, { 0.0f, 0.0f,  9.0f,  9.0f } },   // 40 x 10: 10 x 10, not 40 x 40
            { "wide",   60, 10, { 0.0f, 0.0f, 39.0f,  5.0f } },   // 40 x 10 on 6 : 1: 40 x 6
            { "tall",   30, 20, { 0.0f, 0.0f,  9.0f,  5.0f } },   // 10 x 40: 10 x 6
            { "tall",   10, 50, { 0.0f, 0.0f,  7.0f, 39.0f } },   // 10 x 40 on 1 : 5: 8 x 40
            { "square", 30, 20, { 0.0f, 0.0f, 15.0f,  9.0f } },   // 16 x 16: sw x H / W = 10 high
            { "square", 20, 30, { 0.0f, 0.0f,  9.0f, 15.0f } },   // sh x W / H = 10 wide
        };

        card.snowStrength = 0.9f;

        for (const auto& c : cases)
        {
            const auto input = randomPicture (c.width, c.height, 31, true);
            card.snowFileName = c.snow;
            auto expected = copyOf (*input);
            expectedSnow (*expected, *snowMaskFor (c.snow, c.cut, c.width, c.height), 0.9f);
            EXPECT_EQ (firstDifference (*snowed (card, *input), *expected), "") << c.snow << " " << c.width << " x " << c.height;
        }
    }

    //==============================================================================
    // Regions and the stack.

    TEST_F (CardRenderTest, RegionRequestsMatchTheWholeRenderAlsoAfterAFirstPartialOne)
    {
        const int width = 90, height = 70;
        photo = landscape (width, height);
        card.workingImageChanged (photo.get(), false);
        setFullLook (card);
        insetPhoto (card, width, height);
        card.paperTexture = stripedTexture (width, height);
        const auto whole = render (0.5f);

        // A second card with identical settings that is never rendered whole, so whatever it keeps
        // between requests has to grow out of partial ones.
        GlintwoodEffect other;
        other.workingImageChanged (photo.get(), false);
        setFullLook (other);
        insetPhoto (other, width, height);
        other.paperTexture = stripedTexture (width, height);

        // The first request of the fresh layer covers only part of the picture; the later ones must still
        // show the photo, its shadow and its border.
        const SxRect regions[] = { { 10, 5, 40, 30 }, { 45, 35, 89, 69 }, { 0, 0, 89, 10 }, { 20, 20, 60, 50 },
                                   { -5, 60, 200, 120 } };

        for (const auto& region : regions)
        {
            // Nothing is invalidated between the requests: each later region has to come out right
            // from what the earlier ones left behind.
            auto request = requestFor (*photo, 0.5f, region);
            auto* image = other.getRenderedImage (request);
            ASSERT_NE (image, nullptr);
            // The last region reaches beyond the picture on three sides, so it is clipped before
            // the comparison, which does not clip by itself.
            const int right = std::min ((int) region.right, width - 1), bottom = std::min ((int) region.bottom, height - 1);
            EXPECT_EQ (firstDifference (*image, *whole, std::max (0, (int) region.left), std::max (0, (int) region.top),
                                        right, bottom), "")
                << region.left << ", " << region.top;
        }
    }

    TEST_F (CardRenderTest, RequestWithoutAPictureAnswersNull)
    {
        LayerRenderRequest request;
        EXPECT_EQ (card.getRenderedImage (request), nullptr);
        // Calling render directly has to cope with the missing picture as well. This card has not
        // rendered before, so any image found here would have been made by this call.
        card.render (request);
        EXPECT_EQ (card.cardImage, nullptr);
    }

    TEST_F (CardRenderTest, TheCardRendersAtIndexOneOfAStack)
    {
        const int width = 70, height = 50;
        photo = landscape (width, height);

        LayerManager stack;
        auto* base = new StaticImageLayer();
        // The base layer gets a plain pointer to the picture that photo still owns.
        base->image = photo.get();
        stack.addLayer (base);
        auto* stacked = new GlintwoodEffect();
        stack.addLayer (stacked);
        stacked->workingImageChanged (photo.get(), false);
        setFullLook (*stacked);
        insetPhoto (*stacked, width, height);

        card.workingImageChanged (photo.get(), false);
        setFullLook (card);
        insetPhoto (card, width, height);
        // Serves as the reference: the same settings on a card outside the stack, copied out
        // before the stack renders.
        const auto alone = render (1.0f);   // the stack renders at scale 1 without an owner

        auto* result = stack.renderLayers (nullptr, false, false);
        ASSERT_NE (result, nullptr);
        EXPECT_EQ (firstDifference (*result, *alone), "");

        // The full render above has left the layer up to date, so it is made dirty to force real
        // work for the region.
        stacked->invalidate (true);
        const SxRect region { 30, 10, 60, 40 };
        result = stack.renderLayers (&region, false, false);
        ASSERT_NE (result, nullptr);
        // Only the requested region is compared, as nothing is promised about the pixels outside
        // it.
        EXPECT_EQ (firstDifference (*result, *alone, 30, 10, 60, 40), "");

        // Takes the borrowed picture back before the stack and its layers are destroyed, which
        // leaves photo as its one owner.
        base->image = nullptr;
    }

    //==============================================================================
    TEST (CardRenderSplit, SameBytesWhateverTheRowSplitAndVectorPaths)
    {
        TempDataFolder data;
        CardTestAppComponent app;   // the program's own archive: its papers and snow

        struct Size { int width, height; const char* paper; };
        // One large and one small picture, the first with a tiled paper. The width of 257 leaves a
        // single pixel over after steps of 4, 8 or 16, where vector and plain code meet in one
        // row.
        const Size sizes[] = { { 1400, 933, "01_t" }, { 257, 131, "70_winter-watercolour" } };
        // The switch is shared by the whole program, so its setting is remembered here and put
        // back after the last size.
        const bool vectorsBefore = sxUseVectorPaths();

        for (const auto& size : sizes)
        {
            auto photo = landscape (size.width, size.height);
            GlintwoodEffect card;
            card.workingImageChanged (photo.get(), false);
            setFullLook (card, size.paper);
            // Replaces the snow chosen by setFullLook with another picture from the program's own
            // archive.
            card.snowFileName = "3";
            insetPhoto (card, size.width, size.height);
            // The scale follows the longer side, 1024 pixels counting as 1: about 1.37 for the
            // large picture and 0.25 for the small one. Shadow and tile sizes therefore differ
            // between the two.
            const float scale = (float) std::max (size.width, size.height) / 1024.0f;

            // The first pass, with vector paths on and a single band, becomes the reference for
            // this size. The other three combinations must match it byte for byte.
            Picture first;

            for (const bool vectors : { true, false })
            {
                sxSetVectorPathsEnabled (vectors);

                for (const int bands : { 1, 7 })
                {
                    // Sets the number of row bands for this pass only, so the render has to happen
                    // while it is in scope. With 7 bands the rows do not divide evenly in either
                    // size, so the bands cannot all be of equal height.
                    const ScopedRowBandCount split (bands);
                    auto* image = renderWhole (card, *photo, scale);
                    ASSERT_NE (image, nullptr);

                    if (first == nullptr)
                    {
                        first = copyOf (*image);
                        continue;
                    }

                    EXPECT_EQ (firstDifference (*image, *first), "")
                            << size.width << " x " << size.height << ", " << bands << " bands, vectors " << vectors;
                }
            }
        }

        sxSetVectorPathsEnabled (vectorsBefore);
    }
}
