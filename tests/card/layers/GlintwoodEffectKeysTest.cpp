// The card layer's saved keys: exact keys and order for a table of cards, the load defaults and clamps, the
// snow and mat rules, the legacy paper inset, items that load or are skipped, forged item counts, the
// selection after a load, and save-load-save giving the same set.

#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "card/layers/ItemPictureFit.h"
#include "tests/card/layers/CardLayerTestSupport.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>

namespace
{
    // The key fragments are glued together into one comma-separated string. This one ends in a
    // comma and shadowKeys does not, so a fragment that follows shadowKeys has to bring its own
    // leading comma.
    const juce::String baseKeys = "layerName,subLayersShown,layerOpacity,visible,compositeMode,";
    const juce::String shadowKeys = "renderShadows,shadowDirection,shadowOpacity,shadowSoftness,shadowDistance";

    // Without a snow picture the snowFileName key is left out altogether instead of being stored
    // empty. The spellings differ on purpose of the format: borderColor uses .r, .g, .b and .a
    // where the other dotted colours use .red to .alpha, and each must match letter for letter.
    juce::String cardKeys (bool withSnow)
    {
        return juce::String (",strength,") + (withSnow ? "snowFileName," : "")
             + "toneColorStrength,toneColorRed,toneColorGreen,toneColorBlue,toneColorAlpha,objectBlendMain,"
               "saturationStrength,contrastStrength,paperStrength,backgroundStyle,backgroundColor.red,"
               "backgroundColor.green,backgroundColor.blue,backgroundColor.alpha,backgroundStrength,backgroundPaper,"
               "backgroundPaperColor.red,backgroundPaperColor.green,backgroundPaperColor.blue,backgroundPaperColor.alpha,"
               "backgroundPaperTintStrength,borderSize,borderColor.r,borderColor.g,borderColor.b,borderColor.a,"
               "objectStrokeSize,objectStrokeColor.red,objectStrokeColor.green,objectStrokeColor.blue,"
               "objectStrokeColor.alpha";
    }

    // The keys of the single mat bands (matWidth, matColour and, where a band has one, matPaper,
    // each with the band's index) stand between matHead and matTail, so each case with a mat
    // spells them out itself.
    const juce::String matHead = ",matWindow,matEdge,matTrim,matExtra";
    const juce::String matTail = ",matTrimColour,matBevel,matLift,matCaption,matEmboss";
    // The same item keys serve two places: directly in the set of an artwork layer, and inside the
    // nested XML document of each card item. In both they follow fileName, so this string starts
    // without a comma.
    const juce::String itemKeys = "placementImageFileName,imageSize.x,imageSize.y,scaleX,scaleY,centerX,centerY,"
                                  "orientation,isCurrentlyLocked,isFreeFormAspect,flipHorizontal,flipVertical,"
                                  "strokeColor.red,strokeColor.green,strokeColor.blue,strokeColor.alpha,strokeSize";

    /** Card layers on a 1000 x 800 working picture, with the program's archive. */
    class CardKeysTest : public testing::Test
    {
    public:
        // A fatal failure here keeps the test body from running, so the tests may use shape
        // without checking it again.
        void SetUp() override
        {
            // Many expected numbers below rest on this size. Width and height differ so that a
            // mix-up of the two axes shows in the results.
            app.setWorkingPicture (1000, 800);
            shape = firstLibraryShapePath();
            ASSERT_TRUE (shape.isNotEmpty()) << "the program's archive holds shapes";
        }

        /** A layer connected to the application, as a loaded stack connects its layers. */
        template <typename LayerClass>
        std::unique_ptr<LayerClass> makeLayer()
        {
            // The callback is connected before the picture is announced. Tests that leave the
            // photo's scale alone count on it being 1000 x 800 once this is done.
            auto layer = std::make_unique<LayerClass>();
            layer->setLayerCallback (&app);
            layer->workingImageChanged (app.workingImage, false);
            return layer;
        }

        // Each call fills a new set, so no key from an earlier save can hide one that the layer
        // failed to write.
        SxPropertySet save (GlintwoodEffect& layer)
        {
            SxPropertySet set;
            layer.saveToPropertySet (set, &flags);
            return set;
        }

        /** The item saved under "FunItemPreset_" + n, as its own set. */
        static SxPropertySet savedItem (SxPropertySet& set, int n)
        {
            // If the key is missing or holds no XML, the returned set stays empty, and the
            // caller's comparisons fail on missing values instead of on a null pointer.
            SxPropertySet item;

            if (auto xml = set.getXmlValue ("FunItemPreset_" + juce::String (n)))
                item.restoreFromXml (*xml);

            return item;
        }

        // Members are destroyed in reverse order, so the data folder outlives the application
        // component. Layers made in a test body are gone before either, which matters because they
        // hold a pointer to app.
        TempDataFolder data;
        CardTestAppComponent app;
        PropertySetFlags flags;
        juce::String shape;
    };

    //==============================================================================
    TEST_F (CardKeysTest, SavesExactlyTheseKeysInThisOrder)
    {
        // The lambdas capture nothing and get the fixture as an argument, which gives them
        // makeLayer and shape. A layer is built only when its case is reached in the loop.
        struct Case { const char* what; std::function<std::unique_ptr<GlintwoodEffect> (CardKeysTest&)> make; juce::String keys; };

        // Two rules are easy to miss here. A spec with a trim but no bands writes no mat key at
        // all, and a band without a paper writes no matPaper key: the first band of preset 12 has
        // a width and a colour only.
        const Case cases[] =
        {
            { "default card",
              [] (CardKeysTest& t) { return t.makeLayer<GlintwoodEffect>(); },
              baseKeys + shadowKeys + cardKeys (true) + ",imagePlacement,placementPointsSize" },
            { "no snow",
              [] (CardKeysTest& t) { auto l = t.makeLayer<GlintwoodEffect>(); l->snowFileName = {}; return l; },
              baseKeys + shadowKeys + cardKeys (false) + ",imagePlacement,placementPointsSize" },
            { "Paper Stack",
              [] (CardKeysTest& t) { auto l = t.makeLayer<GlintwoodEffect>(); l->setMatSpec (HolidayPhotoMat::makePresetSpec (12)); return l; },
              baseKeys + shadowKeys + cardKeys (true) + matHead
                + ",matWidth0,matColour0,matWidth1,matColour1,matPaper1,matWidth2,matColour2,matPaper2" + matTail
                + ",imagePlacement,placementPointsSize" },
            { "trim only: no mat key",
              [] (CardKeysTest& t) { auto l = t.makeLayer<GlintwoodEffect>(); HolidayPhotoMat::Spec s; s.trim = 2; l->setMatSpec (s); return l; },
              baseKeys + shadowKeys + cardKeys (true) + ",imagePlacement,placementPointsSize" },
            { "Embossed Panel",
              [] (CardKeysTest& t) { auto l = t.makeLayer<GlintwoodEffect>(); l->setMatSpec (HolidayPhotoMat::makePresetSpec (13)); return l; },
              baseKeys + shadowKeys + cardKeys (true) + matHead
                + ",matWidth0,matColour0,matWidth1,matColour1,matWidth2,matColour2" + matTail
                + ",imagePlacement,placementPointsSize" },
            { "two items and the photo at index 0",
              [] (CardKeysTest& t)
              {
                  auto l = t.makeLayer<GlintwoodEffect>();
                  addPlacedItem (*l, t.shape, 100, 100, 50, 50);
                  addPlacedItem (*l, t.shape, 200, 200, 50, 50);
                  // The photo may stand in the item list too. It must not be saved as an item, and
                  // the numbering must not leave a gap for it: the list holds three entries, yet
                  // the expected keys are FunItemPreset_0 and FunItemPreset_1.
                  l->items.insert (l->items.begin(), l->photoItem);
                  return l;
              },
              baseKeys + shadowKeys + cardKeys (true) + ",imagePlacement,placementPointsSize,FunItemPreset_0,FunItemPreset_1" },
            { "artwork layer without items",
              [] (CardKeysTest& t) { return std::unique_ptr<GlintwoodEffect> (t.makeLayer<HolidayArtworkLayer>()); },
              baseKeys + shadowKeys },
            { "artwork layer with one item",
              [] (CardKeysTest& t)
              {
                  // An artwork layer has no item count and no numbered presets. The keys of its
                  // one item go straight into the layer's own set, and without an item even
                  // fileName is absent.
                  std::unique_ptr<GlintwoodEffect> l (t.makeLayer<HolidayArtworkLayer>());
                  addPlacedItem (*l, t.shape, 100, 100, 50, 50);
                  return l;
              },
              baseKeys + shadowKeys + ",fileName," + itemKeys },
        };

        for (const auto& c : cases)
        {
            auto layer = c.make (*this);
            auto set = save (*layer);
            // Keys are compared as one string, so a missing key, an extra key and a changed order
            // all fail.
            EXPECT_EQ (keyListOf (set), c.keys) << c.what;
        }
    }

    TEST_F (CardKeysTest, SavedValuesTakeTheirForms)
    {
        auto layer = makeLayer<GlintwoodEffect>();
        layer->renderShadows = true;
        // The arguments of makeSxPixel run alpha, red, green, blue. This colour is therefore
        // expected as toneColorAlpha 255, Red 200, Green 118 and Blue 0; the background colour
        // below has alpha 17 and red 1.
        layer->toneColor = makeSxPixel (255, 200, 118, 0);
        layer->backgroundColor = makeSxPixel (17, 1, 2, 3);
        // The photo's own stroke is what the card stores as borderSize and borderColor. There is
        // no separate border field to set.
        layer->photoItem->strokeSize = 0.25f;
        layer->photoItem->strokeColor = makeSxPixel (40, 10, 20, 30);
        layer->setMatSpec (HolidayPhotoMat::makePresetSpec (1));
        addPlacedItem (*layer, shape, 300, 200, 80, 60);
        // With the photo in front the list has two entries, but placementPointsSize must still be
        // 1, because it counts the saved items and not the length of the list.
        layer->items.insert (layer->items.begin(), layer->photoItem);

        auto set = save (*layer);

        // Values are compared as text, so the form counts as well: a bool is 1, a mat colour is
        // six lower-case hex digits without alpha, and the snow picture is named without an
        // extension. backgroundPaper and snowFileName are not set above; they are what a new layer
        // holds.
        const std::pair<const char*, const char*> expected[] =
        {
            { "renderShadows", "1" }, { "toneColorRed", "200" }, { "toneColorGreen", "118" }, { "toneColorBlue", "0" },
            { "toneColorAlpha", "255" }, { "backgroundColor.red", "1" }, { "backgroundColor.alpha", "17" },
            { "borderSize", "0.25" }, { "borderColor.r", "10" }, { "borderColor.g", "20" }, { "borderColor.b", "30" },
            { "borderColor.a", "40" }, { "matColour0", "c69e4e" }, { "matColour1", "f7ebd5" }, { "matColour2", "26543e" },
            { "matBevel", "0.35" }, { "placementPointsSize", "1" }, { "backgroundPaper", "01_t" }, { "snowFileName", "1" },
        };

        // The fallback text tells a key that was not written from one that was written with an
        // empty value.
        for (const auto& [key, value] : expected)
            EXPECT_EQ (set.getValue (key, "(missing)"), value) << key;

        // The item: a one-line XML document with the declaration, "fileName" first, then the item's keys.
        const auto text = set.getValue ("FunItemPreset_0", {});
        EXPECT_TRUE (text.startsWith ("<?xml")) << text;
        EXPECT_FALSE (text.containsChar ('\n'));
        auto item = savedItem (set, 0);
        // The nested document names the shape twice, in fileName and in placementImageFileName,
        // and both keys must be there.
        EXPECT_EQ (keyListOf (item), "fileName," + itemKeys);
        EXPECT_EQ (item.getValue ("fileName", {}), shape);
        EXPECT_EQ (item.getValue ("centerX", {}), "300");

        // The photo's placement, normalised to 1000 x 1000 against the working picture.
        SxPropertySet placement;
        if (auto xml = set.getXmlValue ("imagePlacement"))
            placement.restoreFromXml (*xml);
        EXPECT_EQ (placement.getValue ("origImageSize.x", {}), "1000");
        EXPECT_EQ (placement.getValue ("origImageSize.y", {}), "800");
        // The width is already 1000, so only the y values show the normalising: the centre 400
        // becomes 400 * 1000 / 800 = 500, and the height 800 becomes 1000.
        EXPECT_EQ (placement.getValue ("transform.center.y", {}), "500");
        EXPECT_EQ (placement.getValue ("transform.scale.y", {}), "1000");
    }

    TEST_F (CardKeysTest, WithoutAPictureThePhotosPlacementIsStoredAsItIs)
    {
        // No picture to normalise against: dividing by its size of 0 would store infinities.
        GlintwoodEffect layer;
        // Four different numbers, so that swapped axes, or a centre mistaken for a scale, cannot
        // pass.
        layer.photoItem->center.x = 12;   layer.photoItem->center.y = 34;
        layer.photoItem->scale.x = 560;   layer.photoItem->scale.y = 780;
        auto set = save (layer);

        SxPropertySet placement;
        if (auto xml = set.getXmlValue ("imagePlacement"))
            placement.restoreFromXml (*xml);

        // With no picture the stored size falls back to 1000 x 1000, and the centre and scale are
        // written unchanged. The comparison covers the order of the placement's keys too.
        EXPECT_EQ (pairsOf (placement), "origImageSize.x=1000\norigImageSize.y=1000\ntransform.center.x=12\n"
                                        "transform.center.y=34\ntransform.scale.x=560\ntransform.scale.y=780\n"
                                        "transform.orientation=0\nisSelected=0");

        // The copy has no picture either, so loading must take the numbers as they stand and not
        // scale them back by a size of 0.
        GlintwoodEffect copy;
        copy.loadFromPropertySet (set, &flags);
        EXPECT_EQ (copy.photoItem->center.x, 12.0f);
        EXPECT_EQ (copy.photoItem->center.y, 34.0f);
        EXPECT_EQ (copy.photoItem->scale.x, 560.0f);
        EXPECT_EQ (copy.photoItem->scale.y, 780.0f);
    }

    //==============================================================================
    TEST_F (CardKeysTest, LoadDefaultsAndClamps)
    {
        // Each case fills a set with just the listed keys, loads it into a card or an artwork
        // layer, and hands the layer to check. Whatever is not listed must come from the load
        // defaults.
        struct Case
        {
            const char* what;
            std::vector<std::pair<const char*, const char*>> keys;
            bool artwork;
            std::function<void (GlintwoodEffect&)> check;
        };

        const Case cases[] =
        {
            { "an empty set gives the load defaults", {}, false, [] (GlintwoodEffect& l)
              {
                  // These are the values for missing keys, and they can differ from those of a new
                  // layer. An untouched layer saves backgroundPaper as 01_t, for example, but a
                  // load without that key has to leave the name empty.
                  EXPECT_TRUE (l.renderShadows);
                  EXPECT_EQ (l.shadowDirection, 0);
                  EXPECT_EQ (l.shadowOpacity, 0.4f);
                  EXPECT_EQ (l.shadowSoftness, 0.5f);
                  EXPECT_EQ (l.shadowDistance, 0.4f);
                  EXPECT_EQ (l.snowStrength, 0.0f);
                  EXPECT_EQ (l.toneColorStrength, 0.0f);
                  EXPECT_EQ (l.toneColor, 0u);
                  EXPECT_EQ (l.objectBlendMain, 0.5f);
                  EXPECT_EQ (l.saturationStrength, 0.0f);
                  EXPECT_EQ (l.contrastStrength, 0.0f);
                  EXPECT_EQ (l.paperStrength, 0.0f);
                  EXPECT_EQ (l.backgroundStyle, 0);
                  EXPECT_EQ (l.backgroundColor, 0u);
                  EXPECT_EQ (l.backgroundStrength, 0.0f);
                  EXPECT_EQ (l.backgroundPaper, juce::String());
                  EXPECT_EQ (l.backgroundPaperColor, 0u);
                  EXPECT_EQ (l.backgroundPaperTintStrength, 0.0f);
                  EXPECT_EQ (l.photoItem->strokeSize, 0.0f);
                  // The photo's stroke colour falls back to opaque white, while the other colours
                  // here fall back to 0, which has an alpha of 0 as well.
                  EXPECT_EQ (l.photoItem->strokeColor, makeSxPixel (255, 255, 255, 255));
                  EXPECT_EQ (l.objectStrokeSize, 0.0f);
                  EXPECT_EQ (l.objectStrokeColor, 0u);
                  EXPECT_TRUE (l.matSpec.isEmpty());
                  EXPECT_TRUE (l.items.empty());
                  EXPECT_EQ (l.photoItem->scale.x, 1000.0f) << "placement unchanged without its key";
              } },
            { "an artwork layer's shadow is off by default", {}, true, [] (GlintwoodEffect& l)
              {
                  // The same empty set turns the shadow on for a card, so the default depends on
                  // the kind of layer and not on the key alone.
                  EXPECT_FALSE (l.renderShadows);
              } },
            { "shadow clamps",
              { { "renderShadows", "2" }, { "shadowDirection", "7" }, { "shadowOpacity", "1.5" },
                { "shadowSoftness", "-0.5" }, { "shadowDistance", "inf" } }, false, [] (GlintwoodEffect& l)
              {
                  EXPECT_TRUE (l.renderShadows);
                  // The direction is held in the range 0 to 2: 7 becomes 2 here, and -1 becomes 0
                  // in the next case. Opacity and softness are held in 0 to 1.
                  EXPECT_EQ (l.shadowDirection, 2);
                  EXPECT_EQ (l.shadowOpacity, 1.0f);
                  EXPECT_EQ (l.shadowSoftness, 0.0f);
                  // Infinity is not clamped to the upper end like 1.5 above; it is dropped and the
                  // default for a missing key is used.
                  EXPECT_EQ (l.shadowDistance, 0.4f) << "a value that is no number takes the default";
              } },
            { "direction below 0", { { "shadowDirection", "-1" }, { "renderShadows", "0" } }, false, [] (GlintwoodEffect& l)
              {
                  EXPECT_EQ (l.shadowDirection, 0);
                  EXPECT_FALSE (l.renderShadows);
              } },
            { "colour bytes keep their low byte",
              { { "toneColorRed", "300" }, { "toneColorAlpha", "-1" }, { "backgroundColor.green", "256" },
                { "objectStrokeColor.blue", "7" }, { "borderColor.r", "10" } }, false, [] (GlintwoodEffect& l)
              {
                  // Each part is cut to its low byte, not clamped: 300 - 256 = 44 for red, and -1
                  // gives 255 for alpha. Green and blue are missing and count as 0.
                  EXPECT_EQ (l.toneColor, makeSxPixel (255, 44, 0, 0));
                  // 256 has a low byte of 0, so the whole colour stays 0. Clamping would have
                  // given a green of 255.
                  EXPECT_EQ (l.backgroundColor, 0u);
                  EXPECT_EQ (l.objectStrokeColor, makeSxPixel (0, 0, 0, 7));
                  // Only red is stored. The other three parts come from white one by one, so a
                  // partly stored border colour keeps 255 for what is missing.
                  EXPECT_EQ (l.photoItem->strokeColor, makeSxPixel (255, 10, 255, 255)) << "missing parts from white";
              } },
            { "snow name with a capital extension", { { "snowFileName", "3.PNG" } }, false, [] (GlintwoodEffect& l)
              {
                  // The extension is cut off whatever its case, because the layer keeps the bare
                  // name, the same form that save writes.
                  EXPECT_EQ (l.snowFileName, "3");
              } },
            { "snow name with .jpg", { { "snowFileName", "Flurry.jpg" } }, false, [] (GlintwoodEffect& l)
              {
                  EXPECT_EQ (l.snowFileName, "Flurry");
              } },
            { "mat keys without matWindow give no mat",
              { { "matEdge", "3" }, { "matWidth0", "0.2" }, { "matEmboss", "0.7" } }, false, [] (GlintwoodEffect& l)
              {
                  // matWindow decides whether there is a mat. Without it the other mat keys are
                  // ignored, even a valid width, and the spec stays as an empty one, with its
                  // bevel of 0.5.
                  EXPECT_TRUE (l.matSpec.isEmpty());
                  EXPECT_EQ (l.matSpec.bevel, 0.5f);
                  EXPECT_EQ (l.renderMatSpec.edge, 0);
              } },
            { "matWindow without matBevel gives bevel 0",
              { { "matWindow", "2" }, { "matWidth0", "0.1" } }, false, [] (GlintwoodEffect& l)
              {
                  EXPECT_EQ (l.matSpec.window, 2);
                  // Once matWindow is present, a missing bevel reads as 0 and not as the 0.5 of an
                  // empty spec. The two fallbacks must be kept apart.
                  EXPECT_EQ (l.matSpec.bevel, 0.0f);
                  EXPECT_EQ (l.matSpec.lift, 0.0f);
                  // The layer holds the mat in matSpec and in renderMatSpec, and a load has to set
                  // both or they would disagree.
                  EXPECT_EQ (l.renderMatSpec.window, 2) << "both copies";
              } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            SxPropertySet set;

            for (const auto& [key, value] : c.keys)
                set.setString (key, value);

            // The two unique_ptr types have no common type for the conditional operator, so both
            // are released to a base pointer, which the new unique_ptr takes over at once.
            std::unique_ptr<GlintwoodEffect> layer (c.artwork ? (GlintwoodEffect*) makeLayer<HolidayArtworkLayer>().release()
                                                              : makeLayer<GlintwoodEffect>().release());
            layer->loadFromPropertySet (set, &flags);
            c.check (*layer);
        }
    }

    TEST_F (CardKeysTest, RenderShadowsTwoIsSavedBackAsOne)
    {
        SxPropertySet set;
        set.setString ("renderShadows", "2");
        auto layer = makeLayer<GlintwoodEffect>();
        layer->loadFromPropertySet (set, &flags);
        // The flag is held as a bool after the load, so the 2 is gone and any shadow that is on is
        // written as 1.
        EXPECT_EQ (save (*layer).getValue ("renderShadows", {}), "1");
    }

    TEST_F (CardKeysTest, MissingSnowNameIsTheFirstSnowPictureOrNone)
    {
        const auto snow = getContentArchiveItemNames ("SnowContent", false);
        ASSERT_FALSE (snow.isEmpty());

        // Three ways to have no name: no key, an empty value, and an extension alone, which leaves
        // nothing once it is cut off. The cast on nullptr is needed so that all the list's
        // elements have the same type.
        for (const char* stored : { (const char*) nullptr, "", ".png" })
        {
            SxPropertySet set;
            if (stored != nullptr)
                set.setString ("snowFileName", stored);

            auto layer = makeLayer<GlintwoodEffect>();
            layer->loadFromPropertySet (set, &flags);
            EXPECT_EQ (layer->snowFileName, snow[0]) << (stored != nullptr ? stored : "(missing)");
        }

        // This archive has a paper category and no snow category. The loop above must come first,
        // since it needs the snow names of the program's own archive.
        ContentArchiveFixture fixture (1, ContentArchiveFormat::scrambleByte);
        fixture.addCategory ("Glintwood_Papers", { { "01_t.png", ContentArchiveFixture::bytesOf ("not read") } });
        const ContentArchive withoutSnow (memorySource (fixture.build (true)));
        // The override holds until the end of the test. It is declared after the archive it refers
        // to, so it ends before that archive is destroyed.
        const ScopedContentArchiveOverride scope (withoutSnow);

        SxPropertySet set;
        auto layer = makeLayer<GlintwoodEffect>();
        layer->loadFromPropertySet (set, &flags);
        EXPECT_EQ (layer->snowFileName, juce::String()) << "no snow picture: no snow";
        // The empty name carries through to the save, where the key is dropped, so a later load
        // looks for the first snow picture again. Going through make_unique turns the returned set
        // into an lvalue for keyListOf.
        EXPECT_FALSE (keyListOf (*std::make_unique<SxPropertySet> (save (*layer))).contains ("snowFileName"));
    }

    //==============================================================================
    TEST_F (CardKeysTest, LegacyPaperInsetShrinksThePhoto)
    {
        // The inset is a share of the photo's shorter side, so 0.1 of 800 gives 80 pixels. It
        // applies to style 1 and not to the colour background, style 0.
        struct Case { const char* what; int style; double orientation; const char* inset; bool applies; };

        const Case cases[] =
        {
            { "unrotated",                 1, 0.0, "0.1",    true  },
            { "rotated",                   1, 0.2, "0.1",    true  },
            { "colour background",         0, 0.0, "0.1",    false },
            { "inset 0.5",                 1, 0.0, "0.5",    false },
            { "inset 0",                   1, 0.0, "0",      false },
            { "2p not below the side",     1, 0.0, "0.4999", false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            auto source = makeLayer<GlintwoodEffect>();
            source->backgroundStyle = c.style;
            // The centre is off the middle, 500 and 400, so the checks can tell a photo that was
            // centred again from one that kept its place.
            source->photoItem->center.x = 450;
            source->photoItem->center.y = 380;
            source->photoItem->orientation = c.orientation;
            source->photoItem->updateCorners();

            auto set = save (*source);
            // The key is added by hand because a save does not write it; it is not among the keys
            // expected in the table of saved cards.
            set.setString ("photoPaperInset", c.inset);

            auto layer = makeLayer<GlintwoodEffect>();
            layer->loadFromPropertySet (set, &flags);
            const auto& photo = *layer->photoItem;

            if (! c.applies)
            {
                // The photo must stay as it was saved. The small tolerance allows for the trip
                // through normalised numbers and text.
                EXPECT_NEAR (photo.center.x, 450.0f, 1e-3);
                EXPECT_NEAR (photo.scale.x, 1000.0f, 1e-3);
                EXPECT_NEAR (photo.scale.y, 800.0f, 1e-3);
            }
            else if (c.orientation == 0.0)
            {
                // m = 800, p = 80: the photo fills the picture less the inset on every side.
                EXPECT_EQ (photo.center.x, 500.0f);
                // An unrotated photo is centred again, from 450, 380 to 500, 400. Its sides lose
                // the inset twice: 1000 - 160 = 840 and 800 - 160 = 640, so the aspect ratio
                // changes.
                EXPECT_EQ (photo.center.y, 400.0f);
                EXPECT_EQ (photo.scale.x, 840.0f);
                EXPECT_EQ (photo.scale.y, 640.0f);
            }
            else
            {
                // Centre kept; both rotated extents fit the room left to the nearer edges.
                const double ax = 450 - 80, ay = 380 - 80, c0 = std::cos (0.2), s0 = std::sin (0.2);
                // From the centre, 370 is left to the left edge and 300 to the top, less the
                // inset. The rotated photo is about 1139 wide and 983 high, giving 740 / 1139 =
                // 0.65 and 600 / 983 = 0.61. The smaller one wins, so both sides shrink by about
                // 0.61 and keep their ratio. The 1.0 stops a photo that already fits from growing.
                const double k = std::min ({ 1.0, 2 * ax / (1000 * c0 + 800 * s0), 2 * ay / (800 * c0 + 1000 * s0) });
                EXPECT_NEAR (photo.center.x, 450.0f, 1e-3);
                EXPECT_NEAR (photo.center.y, 380.0f, 1e-3);
                EXPECT_NEAR (photo.scale.x, 1000 * k, 1e-2);
                EXPECT_NEAR (photo.scale.y, 800 * k, 1e-2);
                EXPECT_NEAR (photo.orientation, 0.2, 1e-6);
            }

            // Shrinking may change x and y only; z has to stay 1 in each case.
            EXPECT_EQ (photo.scale.z, 1.0f);
        }
    }

    //==============================================================================
    TEST_F (CardKeysTest, ItemsLoadInOrderAndMissingOnesAreSkipped)
    {
        // The centres differ, so they show afterwards which items were loaded and in what order.
        auto source = makeLayer<GlintwoodEffect>();
        addPlacedItem (*source, shape, 100, 110, 60, 60);
        addPlacedItem (*source, shape, 200, 220, 60, 60);
        addPlacedItem (*source, shape, 300, 330, 60, 60);
        auto set = save (*source);

        // The middle item goes while the count stays 3. The loader has to step over the gap and
        // still try index 2; stopping at the first missing key would lose the last item.
        set.removeValue ("FunItemPreset_1");
        EXPECT_EQ (set.getValue ("placementPointsSize", {}), "3");

        auto layer = makeLayer<GlintwoodEffect>();
        layer->loadFromPropertySet (set, &flags);

        ASSERT_EQ (layer->items.size(), 2u);
        EXPECT_EQ (layer->items[0]->center.x, 100.0f);
        EXPECT_EQ (layer->items[1]->center.x, 300.0f);

        for (auto* item : layer->items)
        {
            auto* artwork = dynamic_cast<DuskmoorItem*> (item);
            ASSERT_NE (artwork, nullptr);
            EXPECT_EQ (artwork->picturePath, shape);
            EXPECT_EQ (artwork->placementImageFileName, shape);
            // A loaded item must point back to the layer that loaded it, not to the one that was
            // saved. The casts pick the base class that each pointer has, since the address of a
            // base can differ from that of the whole object.
            EXPECT_EQ (artwork->owner, (FunStuffDelegate*) layer.get());
            EXPECT_EQ (artwork->ownerLayer, (ArtworkItemOwner*) layer.get());
            EXPECT_EQ (artwork->document, app.document);
            EXPECT_TRUE (artwork->showsDeleteButton && artwork->showsDuplicateButton) << "card items";
            EXPECT_TRUE (artwork->hasEditPanel);
            ASSERT_NE (artwork->image, nullptr);
            // The longer side is 900 although the item was placed at 60 x 60: the picture's
            // resolution does not depend on the size at which it is shown.
            EXPECT_EQ (std::max (artwork->image->width, artwork->image->height), 900) << "fitted into 900";
        }

        // A saved item whose shape the library does not have adds nothing; the others still load.
        auto broken = savedItem (set, 2);
        broken.setString ("fileName", "No Such Shape");
        const auto xml = broken.createXml();
        // Slot 0 now names an unknown shape, slot 1 is still missing and slot 2 is intact, so just
        // the item at 300 can load.
        set.setValue ("FunItemPreset_0", xml.get());
        // The same layer is loaded a second time. It held two items and must end with one, so a
        // load replaces the earlier items and does not add to them.
        layer->loadFromPropertySet (set, &flags);
        ASSERT_EQ (layer->items.size(), 1u);
        EXPECT_EQ (layer->items[0]->center.x, 300.0f);
    }

    TEST_F (CardKeysTest, ArtworkItemsShowNeitherDeleteNorDuplicate)
    {
        std::unique_ptr<GlintwoodEffect> source (makeLayer<HolidayArtworkLayer>());
        auto* item = addPlacedItem (*source, shape, 100, 110, 60, 60);
        // The flip has to come back in two ways: as the flag, and as a picture whose pixels are
        // already mirrored.
        item->flipHorizontal = true;
        auto set = save (*source);

        std::unique_ptr<GlintwoodEffect> layer (makeLayer<HolidayArtworkLayer>());
        layer->loadFromPropertySet (set, &flags);

        ASSERT_EQ (layer->items.size(), 1u);
        auto* loaded = dynamic_cast<DuskmoorItem*> (layer->items[0]);
        ASSERT_NE (loaded, nullptr);
        EXPECT_FALSE (loaded->showsDeleteButton);
        EXPECT_FALSE (loaded->showsDuplicateButton);
        EXPECT_TRUE (loaded->flipHorizontal);

        // The picture is the shape mirrored, then fitted.
        std::unique_ptr<SxImageRgbaBytes, void (*) (SxImageRgbaBytes*)> expected (findShapeFile (shape), [] (SxImageRgbaBytes* p) { p->release(); });
        ASSERT_NE (expected, nullptr);
        // Mirror first and fit second, the order the loader is held to. The comparison is byte for
        // byte, and resampling before the flip could round some pixels differently.
        expected->flip (true);
        fitItemPicture (*expected, 900);
        // Both sizes are checked fatally first, because the memcmp below reads the expected number
        // of bytes from both pictures.
        ASSERT_EQ (loaded->image->width, expected->width);
        ASSERT_EQ (loaded->image->height, expected->height);
        EXPECT_EQ (std::memcmp (loaded->image->pixels, expected->pixels, expected->getNumBytes()), 0);
    }

    TEST_F (CardKeysTest, ForgedItemCountsAreBoundedByTheSet)
    {
        auto source = makeLayer<GlintwoodEffect>();
        addPlacedItem (*source, shape, 100, 110, 60, 60);
        addPlacedItem (*source, shape, 200, 220, 60, 60);
        auto saved = save (*source);

        struct Case { const char* stored; size_t items; };

        // The set holds two items, so 2147483647 and 1e300 may give no more than 2. A fraction is
        // cut, so 1.9 gives 1, and a negative count or nan gives 0.
        for (const auto& c : { Case { "2147483647", 2 }, Case { "1e300", 2 }, Case { "-5", 0 }, Case { "1.9", 1 },
                               Case { "2", 2 }, Case { "nan", 0 } })
        {
            // A copy for each case, so that one forged count does not carry over to the next.
            auto set = saved;
            set.setString ("placementPointsSize", c.stored);

            auto layer = makeLayer<GlintwoodEffect>();
            const auto start = std::chrono::steady_clock::now();
            layer->loadFromPropertySet (set, &flags);
            const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

            EXPECT_EQ (layer->items.size(), c.items) << c.stored;
            // A loop driven by the count would run for hours; the bound only tells that apart from the
            // instrumented build on a busy machine.
            EXPECT_LT (seconds, 60.0) << c.stored << ": the count may not drive a long loop";
        }
    }

    TEST_F (CardKeysTest, ALoadedCardCarriesItsItemsToTheNextPicture)
    {
        auto source = makeLayer<GlintwoodEffect>();
        addPlacedItem (*source, shape, 300, 200, 100, 50);
        auto set = save (*source);

        // A layer rebuilt from a file learns the picture its items were just placed against.
        GlintwoodEffect layer;
        layer.setLayerCallback (&app);
        layer.loadFromPropertySet (set, &flags);
        EXPECT_EQ (layer.workingImageSize.x, 1000.0f);
        EXPECT_EQ (layer.workingImageSize.y, 800.0f);

        app.setWorkingPicture (500, 400);
        // Both sides of the picture are halved, so the item follows: 300 to 150, 200 to 100, and
        // its width from 100 to 50. Without the size remembered by the load there would be no old
        // picture to scale from.
        layer.workingImageChanged (app.workingImage, true);

        ASSERT_EQ (layer.items.size(), 1u);
        EXPECT_FLOAT_EQ (layer.items[0]->center.x, 150.0f);
        EXPECT_FLOAT_EQ (layer.items[0]->center.y, 100.0f);
        EXPECT_FLOAT_EQ (layer.items[0]->scale.x, 50.0f);

        // An artwork layer's one item the same way.
        app.setWorkingPicture (1000, 800);
        std::unique_ptr<GlintwoodEffect> source2 (makeLayer<HolidayArtworkLayer>());
        addPlacedItem (*source2, shape, 300, 200, 100, 50);
        auto artworkSet = save (*source2);

        HolidayArtworkLayer artwork;
        artwork.setLayerCallback (&app);
        artwork.loadFromPropertySet (artworkSet, &flags);
        EXPECT_EQ (artwork.workingImageSize.x, 1000.0f);

        app.setWorkingPicture (500, 400);
        artwork.workingImageChanged (app.workingImage, true);
        ASSERT_EQ (artwork.items.size(), 1u);
        EXPECT_FLOAT_EQ (artwork.items[0]->center.x, 150.0f);
    }

    TEST_F (CardKeysTest, AfterALoadOnlyThePhotoIsSelected)
    {
        auto source = makeLayer<GlintwoodEffect>();
        // The selection is saved the wrong way round, with the item selected and the photo not, so
        // the result can come only from the load and not from the stored flags.
        source->photoItem->isSelected = false;
        addPlacedItem (*source, shape, 100, 110, 60, 60)->isSelected = true;
        auto set = save (*source);

        auto layer = makeLayer<GlintwoodEffect>();
        layer->loadFromPropertySet (set, &flags);

        ASSERT_EQ (layer->items.size(), 1u);
        EXPECT_FALSE (layer->items[0]->isSelected);
        EXPECT_TRUE (layer->photoItem->isSelected);
    }

    //==============================================================================
    TEST_F (CardKeysTest, SaveLoadSaveGivesTheSameSet)
    {
        // The fields get uncommon values, because a key that was lost on the way would go
        // unnoticed if its value equalled the load default.
        auto card = makeLayer<GlintwoodEffect>();
        card->name = "My card";
        card->opacity = 0.8f;
        card->setMatSpec (HolidayPhotoMat::makePresetSpec (12));
        card->backgroundStyle = 0;
        card->backgroundColor = makeSxPixel (255, 12, 34, 56);
        card->backgroundPaper = "56_evergreen-herringbone_t";
        card->shadowDirection = 2;
        card->objectStrokeSize = 0.3f;
        card->photoItem->strokeSize = 0.2f;
        card->photoItem->center.x = 480;
        card->photoItem->orientation = 0.0610865;
        // isSelected is part of the stored placement. A photo saved unselected would come back
        // selected, and the two sets would differ in that one value.
        card->photoItem->isSelected = true;     // as every load leaves it
        auto* a = addPlacedItem (*card, shape, 100, 110, 60, 70);
        a->anchorToCanvas = true;
        a->strokeSize = 0.5f;
        addPlacedItem (*card, shape, 200, 220, 80, 40)->flipVertical = true;

        std::unique_ptr<GlintwoodEffect> artwork (makeLayer<HolidayArtworkLayer>());
        artwork->renderShadows = true;
        addPlacedItem (*artwork, shape, 400, 300, 120, 90)->orientation = 0.5;

        // The list holds plain pointers; card and artwork still own their layers throughout the
        // loop.
        for (auto* layer : { card.get(), artwork.get() })
        {
            SCOPED_TRACE (layer->getDisplayName());
            auto first = save (*layer);

            // The copy must be of the same kind, since the two kinds write different keys and have
            // different shadow defaults.
            std::unique_ptr<GlintwoodEffect> copy (layer->isArtworkLayer() ? (GlintwoodEffect*) makeLayer<HolidayArtworkLayer>().release()
                                                                           : makeLayer<GlintwoodEffect>().release());
            copy->loadFromPropertySet (first, &flags);
            auto second = save (*copy);

            // Keys, values and order are compared together. This also catches numbers that drift
            // when they are normalised, written as text and read back, but not a value that is
            // wrong in the same way both times; the tests with fixed values are there for that.
            EXPECT_EQ (pairsOf (second), pairsOf (first));
        }
    }

    /** One saved card with a mat and two items, kept where GLINTWOOD_LOOK_DIR points, to be read against the
        key tables; the test holds its shape: one "plist" with one "dict" of key and string pairs.
    */
    TEST_F (CardKeysTest, SavedCardAsXml)
    {
        auto card = makeLayer<GlintwoodEffect>();
        card->setMatSpec (HolidayPhotoMat::makePresetSpec (2));
        addPlacedItem (*card, shape, 100, 110, 60, 70);
        addPlacedItem (*card, shape, 200, 220, 80, 40);
        auto set = save (*card);

        const auto xml = set.createXml();
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (xml->hasTagName ("plist"));
        const auto* dict = xml->getChildByName ("dict");
        ASSERT_NE (dict, nullptr);
        // Each property takes two elements, its key and its string, so the number of children must
        // be exactly twice the number of properties.
        EXPECT_EQ (dict->getNumChildElements(), 2 * set.getAllProperties().size());

        // When the variable is not set the folder is empty and no file is written, so the checks
        // above run the same with or without it.
        const auto folder = juce::SystemStats::getEnvironmentVariable ("GLINTWOOD_LOOK_DIR", {});

        if (folder.isNotEmpty())
            juce::File (folder).getChildFile ("saved-card.xml").replaceWithText (xml->toString());
    }
}
