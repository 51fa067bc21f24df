// The card layer as a model: its defaults, reset and random look, identity and clones, the mat's two copies
// and change report, the photo tilt of the mat styles, and what a new working picture or a full-size render's
// picture switch does to the photo and the items.

#include "card/layers/ItemPictureFit.h"
#include "tests/card/layers/CardLayerTestSupport.h"

#include <cmath>

namespace
{
    // Opaque white, the stroke colour a photo item has in a new layer and gets back when a new
    // picture arrives without a remap.
    const SxPixel white = makeSxPixel (255, 255, 255, 255);

    // Gives one of the eight colours the random look can choose, with full alpha. The index is not
    // checked, so k must lie in 0 to 7.
    SxPixel toneRow (int k)
    {
        static const std::uint8_t rows[8][3] = { { 200, 0, 0 }, { 0, 200, 0 }, { 0, 0, 200 }, { 200, 200, 0 },
                                                 { 180, 0, 180 }, { 0, 200, 200 }, { 200, 128, 0 }, { 200, 118, 0 } };
        return makeSxPixel (255, rows[k][0], rows[k][1], rows[k][2]);
    }

    // Compares whole pixels, alpha included, so a tone with the right colour but another alpha
    // does not count as a match.
    bool isToneRow (SxPixel colour)
    {
        for (int k = 0; k < 8; ++k)
            if (colour == toneRow (k))
                return true;

        return false;
    }

    /** The fields the random look leaves alone, one line each, so a difference names the field. */
    juce::String nonRandomFields (GlintwoodEffect& e)
    {
        // The order and spelling of these lines are part of the expectation: the joined text is
        // compared as one string with defaultFields. A field added here needs its line added there
        // at the same place.
        juce::StringArray f;
        f.add ("paperStrength " + SxPropertySet::formatFloat (e.paperStrength));
        f.add ("objectBlendMain " + SxPropertySet::formatFloat (e.objectBlendMain));
        f.add ("snowFileName " + e.snowFileName);
        f.add ("backgroundStyle " + juce::String (e.backgroundStyle));
        f.add ("backgroundColor " + juce::String::toHexString ((int) e.backgroundColor));
        f.add ("backgroundStrength " + SxPropertySet::formatFloat (e.backgroundStrength));
        f.add ("backgroundPaper " + e.backgroundPaper);
        f.add ("backgroundPaperColor " + juce::String::toHexString ((int) e.backgroundPaperColor));
        f.add ("backgroundPaperTintStrength " + SxPropertySet::formatFloat (e.backgroundPaperTintStrength));
        f.add ("renderShadows " + juce::String ((int) e.renderShadows));
        f.add ("objectStrokeSize " + SxPropertySet::formatFloat (e.objectStrokeSize));
        f.add ("objectStrokeColor " + juce::String::toHexString ((int) e.objectStrokeColor));
        f.add ("shadow " + juce::String (e.shadowDirection) + " " + SxPropertySet::formatFloat (e.shadowOpacity) + " "
               + SxPropertySet::formatFloat (e.shadowSoftness) + " " + SxPropertySet::formatFloat (e.shadowDistance));
        // Asks both mat copies whether they are empty, but takes the bevel from the editable one.
        // A new layer gives "1 1" and 0.5.
        f.add ("mat empty " + juce::String ((int) e.matSpec.isEmpty()) + " " + juce::String ((int) e.renderMatSpec.isEmpty())
               + " bevel " + SxPropertySet::formatFloat (e.matSpec.bevel));
        f.add ("items " + juce::String ((int) e.items.size()));
        f.add ("workingImageSize " + SxPropertySet::formatFloat (e.workingImageSize.x) + " x "
               + SxPropertySet::formatFloat (e.workingImageSize.y));
        // Seven pointers are folded into one flag, which is 1 when all of them are null. A single
        // pointer that is set turns it to 0, without saying which one it was.
        f.add ("pointers " + juce::String ((int) (e.mainTab == nullptr && e.objectTab == nullptr && e.backgroundPanel == nullptr
                                                 && e.shadowControls == nullptr && e.matPanel == nullptr
                                                 && e.photoTool == nullptr && e.cardImage == nullptr)));
        f.add ("paperTexture null " + juce::String ((int) e.paperTexture.isNull()));
        return f.joinIntoString ("\n");
    }

    // The exact text nonRandomFields gives for a freshly made layer. Colours are eight hex digits
    // with alpha first, so ffffffff is opaque white. The shadow line reads direction, opacity,
    // softness, distance.
    const char* const defaultFields =
        "paperStrength 0.25\nobjectBlendMain 0.5\nsnowFileName 1\nbackgroundStyle 1\nbackgroundColor ffffffff\n"
        "backgroundStrength 1\nbackgroundPaper 01_t\nbackgroundPaperColor ffffffff\nbackgroundPaperTintStrength 0\n"
        "renderShadows 1\nobjectStrokeSize 0\nobjectStrokeColor ffffffff\nshadow 0 0.4 0.5 0.4\nmat empty 1 1 bevel 0.5\n"
        "items 0\nworkingImageSize 0 x 0\npointers 1\npaperTexture null 1";

    // The upper limits are exclusive because juce::Random::nextFloat stays below 1. The tone
    // colour strength, for example, is a draw times 0.5 plus 0.15, which runs from 0.15 up to but
    // not including 0.65.
    void expectRandomFieldsInRange (GlintwoodEffect& e)
    {
        EXPECT_GE (e.toneColorStrength, 0.15f);  EXPECT_LT (e.toneColorStrength, 0.65f);
        EXPECT_GE (e.saturationStrength, 0.05f); EXPECT_LT (e.saturationStrength, 0.8f);
        EXPECT_GE (e.contrastStrength, 0.5f);    EXPECT_LT (e.contrastStrength, 1.0f);
        EXPECT_GE (e.snowStrength, 0.3f);        EXPECT_LT (e.snowStrength, 0.7f);
        EXPECT_TRUE (isToneRow (e.toneColor)) << juce::String::toHexString ((int) e.toneColor);
    }

    class CardLayerTest : public testing::Test
    {
    public:
        // Declared before app, so it is constructed first and destroyed last; app lives entirely
        // within its lifetime.
        TempDataFolder data;
        CardTestAppComponent app;
    };

    //==============================================================================
    TEST_F (CardLayerTest, NewLayerHasTheDefaultsAndARandomLook)
    {
        // Repeated because the look is random: one layer could land inside the ranges by luck,
        // while twenty make a wrong range far more likely to show.
        for (int i = 0; i < 20; ++i)
        {
            GlintwoodEffect effect;
            EXPECT_EQ (nonRandomFields (effect), defaultFields);
            expectRandomFieldsInRange (effect);

            // An assertion that stops the test, since the lines below dereference the pointer.
            ASSERT_NE (effect.photoItem, nullptr);
            EXPECT_FALSE (effect.photoItem->showsDeleteButton);
            EXPECT_FALSE (effect.photoItem->showsEditButton);
            EXPECT_TRUE (effect.photoItem->showsResetButton);
            EXPECT_EQ (effect.photoItem->owner, nullptr);
            EXPECT_EQ (effect.photoItem->strokeSize, 0.0f);
            EXPECT_EQ (effect.photoItem->strokeColor, white);
        }
    }

    TEST_F (CardLayerTest, ArtworkAndTextLayersStartWithTheCardsResetToo)
    {
        // A freshly constructed artwork layer has these values although calling resetToDefaults or
        // randomize on it later changes nothing, so they have to be set during construction. Its
        // shadow flag is still on here; layers from clone or from the factory have it off.
        HolidayArtworkLayer artwork;
        EXPECT_EQ (nonRandomFields (artwork), defaultFields);
        expectRandomFieldsInRange (artwork);
    }

    TEST_F (CardLayerTest, ResetKeepsThePhotoAndObjectStrokeAndDeletesTheItems)
    {
        // The picture and the callback are set up first, so the reset runs on a layer that is
        // connected as it would be in use.
        app.setWorkingPicture (1000, 800);
        GlintwoodEffect effect;
        effect.setLayerCallback (&app);

        // This reference is read again after the reset, which is valid because the reset must
        // leave the same photo object in place.
        auto& photo = *effect.photoItem;
        photo.center.x = 321.0f;  photo.center.y = 123.0f;
        photo.scale.x = 400.0f;   photo.scale.y = 300.0f;
        photo.orientation = 0.25;
        photo.strokeSize = 0.7f;
        photo.strokeColor = makeSxPixel (255, 1, 2, 3);
        effect.objectStrokeSize = 0.3f;
        effect.objectStrokeColor = makeSxPixel (255, 9, 8, 7);

        // A weak reference becomes null when its object is deleted. This tells a deleted item from
        // one that was merely taken out of the list and leaked.
        juce::WeakReference<SxFunItem> a (addPlacedItem (effect, "A", 10, 10, 5, 5));
        juce::WeakReference<SxFunItem> b (addPlacedItem (effect, "B", 20, 20, 5, 5));
        // With the photo in the list as well, a reset that deleted every entry would destroy it
        // too. The reset has to empty the list but spare this one.
        effect.items.insert (effect.items.begin(), &photo);     // as the photo tool leaves it

        // Each value here differs from its default, so a field the reset forgets shows up in the
        // text comparison below.
        effect.paperStrength = 0.9f;
        effect.backgroundStyle = 0;
        effect.backgroundPaperTintStrength = 0.6f;
        effect.renderShadows = false;
        effect.shadowDirection = 2;
        effect.snowFileName = "4";
        effect.setMatSpec (HolidayPhotoMat::makePresetSpec (3));

        effect.resetToDefaults();

        EXPECT_TRUE (effect.items.empty());
        EXPECT_EQ (a.get(), nullptr);
        EXPECT_EQ (b.get(), nullptr);
        EXPECT_EQ (effect.photoItem, &photo) << "the photo item lives as long as the layer";

        EXPECT_EQ (photo.center.x, 321.0f);
        EXPECT_EQ (photo.center.y, 123.0f);
        EXPECT_EQ (photo.scale.x, 400.0f);
        EXPECT_EQ (photo.scale.y, 300.0f);
        EXPECT_EQ (photo.orientation, 0.25);
        EXPECT_EQ (photo.strokeSize, 0.7f);
        EXPECT_EQ (photo.strokeColor, makeSxPixel (255, 1, 2, 3));

        // The default text with just the two object stroke lines exchanged, since those two
        // survive a reset. If the searched text stopped matching defaultFields, replace would
        // change nothing and the comparison would fail.
        auto expected = juce::String (defaultFields).replace ("objectStrokeSize 0\nobjectStrokeColor ffffffff",
                                                              "objectStrokeSize 0.3\nobjectStrokeColor " + juce::String::toHexString ((int) makeSxPixel (255, 9, 8, 7)));
        EXPECT_EQ (nonRandomFields (effect), expected);
        expectRandomFieldsInRange (effect);
    }

    TEST_F (CardLayerTest, RandomLookIsFiveDrawsInOrder)
    {
        GlintwoodEffect effect;
        // Taken once before the first round; every round must leave this text unchanged.
        const auto before = nonRandomFields (effect);

        // The shared generator cannot be reseeded: its current seed is replayed instead.
        for (int round = 0; round < 4; ++round)
        {
            // The seed has to be read directly before randomize. Any draw from the system
            // generator between the two lines would shift the replay by one and break every
            // comparison.
            const juce::int64 seed = juce::Random::getSystemRandom().getSeed();
            effect.randomize();

            juce::Random replay (seed);
            // The variables of one declaration are initialised from left to right, so r1 to r5
            // hold the draws in the order in which they were made.
            const float r1 = replay.nextFloat(), r2 = replay.nextFloat(), r3 = replay.nextFloat(),
                        r4 = replay.nextFloat(), r5 = replay.nextFloat();

            // Compared without a tolerance, so the layer must do the same float arithmetic on the
            // same draw. A draw of 0.5, for example, gives 0.5 x 0.5 + 0.15 = 0.4.
            EXPECT_EQ (effect.toneColorStrength, r1 * 0.5f + 0.15f);
            EXPECT_EQ (effect.saturationStrength, r2 * 0.75f + 0.05f);
            EXPECT_EQ (effect.contrastStrength, r3 * 0.5f + 0.5f);
            EXPECT_EQ (effect.snowStrength, r4 * 0.4f + 0.3f);
            // The cast cuts off the fraction: a draw of 0.3 gives 2.4 and so row 2, pure blue at
            // 200. A draw below 1 keeps the index at 7 or less.
            EXPECT_EQ (effect.toneColor, toneRow ((int) (r5 * 8.0f)));

            // Exactly five: the sixth draw of the system generator is the replay's sixth.
            EXPECT_EQ (juce::Random::getSystemRandom().nextFloat(), replay.nextFloat()) << seed;
            EXPECT_EQ (nonRandomFields (effect), before);
        }
    }

    TEST_F (CardLayerTest, ArtworkLayerIsNeitherResetNorRandomized)
    {
        HolidayArtworkLayer artwork;
        // Both values are ones a reset or a new look would visibly replace: the default opacity is
        // 0.4, and 0.01 lies below the smallest random tone strength of 0.15.
        artwork.shadowOpacity = 0.9f;
        artwork.toneColorStrength = 0.01f;
        addPlacedItem (artwork, "A", 10, 10, 5, 5);

        artwork.resetToDefaults();
        artwork.randomize();

        EXPECT_EQ (artwork.shadowOpacity, 0.9f);
        EXPECT_EQ (artwork.toneColorStrength, 0.01f);
        // The item still being there shows that the reset did not clear the list either.
        EXPECT_EQ (artwork.items.size(), 1u);
    }

    //==============================================================================
    TEST_F (CardLayerTest, IdentityOfBothLayers)
    {
        GlintwoodEffect card;
        HolidayArtworkLayer artwork;

        EXPECT_EQ (card.getDisplayName(), "Background");
        EXPECT_EQ (artwork.getDisplayName(), "Artwork");
        EXPECT_TRUE (card.isBackgroundLayer());
        EXPECT_FALSE (artwork.isBackgroundLayer());
        EXPECT_TRUE (card.panelsScrollVertically());
        EXPECT_FALSE (artwork.panelsScrollVertically());
        EXPECT_EQ (card.getPanelCount(), 1);
        EXPECT_EQ (artwork.getPanelCount(), 1);
        EXPECT_FALSE (card.isArtworkLayer());
        EXPECT_TRUE (artwork.isArtworkLayer());
        EXPECT_EQ (card.getPrimaryTool(), nullptr) << "no photo tool before the tools are made";
        // The pointer leads to the layer's own editable record, not to a copy and not to
        // renderMatSpec. This is what lets a panel change it in place and report afterwards.
        EXPECT_EQ (card.getMatSpec(), &card.matSpec);
        // A new layer has no items, so its photo is the single placement, even though the photo is
        // not in the items list.
        EXPECT_EQ (card.getPlacements (nullptr), std::vector<SxPlacement*> { card.photoItem });
        EXPECT_EQ (card.reservedHook112(), nullptr);

        // clone hands over a raw pointer that the caller must delete, hence the unique_ptr.
        std::unique_ptr<Layer> cardClone (card.clone());
        std::unique_ptr<Layer> artworkClone (artwork.clone());

        ASSERT_NE (dynamic_cast<GlintwoodEffect*> (cardClone.get()), nullptr);
        // The cast alone proves little, because an artwork layer is a GlintwoodEffect too and
        // would also pass. isArtworkLayer tells the two apart.
        EXPECT_FALSE (dynamic_cast<GlintwoodEffect*> (cardClone.get())->isArtworkLayer());
        EXPECT_TRUE (dynamic_cast<GlintwoodEffect*> (cardClone.get())->renderShadows);

        auto* artworkCopy = dynamic_cast<HolidayArtworkLayer*> (artworkClone.get());
        ASSERT_NE (artworkCopy, nullptr);
        // The source layer still has its shadow flag on from construction, so the clone does not
        // carry that flag over.
        EXPECT_FALSE (artworkCopy->renderShadows) << "a new artwork layer has no drop shadow";
        EXPECT_EQ (artworkCopy->shadowOpacity, 0.4f);

        EXPECT_EQ (getLayerClassName (card), "GlintwoodEffect");
        EXPECT_EQ (getLayerClassName (artwork), "HolidayArtworkLayer");
    }

    TEST_F (CardLayerTest, TheFactoryMakesBothOnceRegistered)
    {
        // Has to come before the two calls below, which find the classes by name.
        registerCardPrototypesOnce();

        std::unique_ptr<Layer> card (Layer::createFromClassName ("GlintwoodEffect"));
        std::unique_ptr<Layer> artwork (Layer::createFromClassName ("HolidayArtworkLayer"));

        ASSERT_NE (dynamic_cast<GlintwoodEffect*> (card.get()), nullptr);
        // The failed cast shows that the name gives the card class itself and not the artwork
        // class derived from it.
        EXPECT_EQ (dynamic_cast<HolidayArtworkLayer*> (card.get()), nullptr);
        ASSERT_NE (dynamic_cast<HolidayArtworkLayer*> (artwork.get()), nullptr);
        EXPECT_FALSE (dynamic_cast<HolidayArtworkLayer*> (artwork.get())->renderShadows);
    }

    //==============================================================================
    TEST_F (CardLayerTest, SetMatSpecFillsBothCopies)
    {
        GlintwoodEffect effect;
        const auto style = HolidayPhotoMat::makePresetSpec (12);

        effect.setMatSpec (style);

        // The same checks run over the edited copy and the render copy, so a setter that filled
        // just one of them would fail on the other.
        for (const auto* spec : { &effect.matSpec, &effect.renderMatSpec })
        {
            EXPECT_EQ (spec->extra, 3);
            EXPECT_EQ (spec->width[0], 0.03f);
            EXPECT_EQ (spec->paper[2], "56_evergreen-herringbone_t");
            EXPECT_EQ (spec->lift, 0.6f);
        }
    }

    TEST_F (CardLayerTest, MatChangeRecordsOneUndoStateWithACallbackAndReportsOneWholePictureChange)
    {
        // The undo state depends on the callback, but the copying and the render do not. The
        // second pass proves that a layer without a callback still updates its picture.
        for (const bool withCallback : { true, false })
        {
            SCOPED_TRACE (withCallback ? "with callback" : "without");

            // Declared before the stack, so the recorder outlives the stack that holds a plain
            // pointer to it.
            RenderRecorder recorder;
            LayerManager stack;
            stack.callback = &recorder;

            // Handed over to the stack in the next line; the test does not delete it.
            auto* effect = new GlintwoodEffect();
            stack.addLayer (effect);
            effect->setLayerManager (&stack);
            effect->setLayerCallback (withCallback ? &app : nullptr);
            // Cleared after the setup, because app is shared by both passes and would otherwise
            // still hold the count of the first.
            app.undoStates = 0;

            // The panel edits the record in place, then reports.
            effect->getMatSpec()->window = 3;
            effect->getMatSpec()->width[0] = 0.1f;
            EXPECT_EQ (effect->renderMatSpec.window, 0) << "the render copy waits for the report";

            effect->matSpecChanged();

            EXPECT_EQ (effect->renderMatSpec.window, 3);
            EXPECT_EQ (effect->renderMatSpec.width[0], 0.1f);
            EXPECT_EQ (app.undoStates, withCallback ? 1 : 0);
            // Exactly one render, and that one for the whole picture: both counters must be 1, so
            // an additional partial render would be noticed.
            EXPECT_EQ (recorder.renders, 1);
            EXPECT_EQ (recorder.wholePictureRenders, 1);
            EXPECT_TRUE (effect->dirty);
        }
    }

    //==============================================================================
    /** A card layer on a working picture, its photo filling it. */
    class PhotoTiltTest : public CardLayerTest
    {
    public:
        void SetUp() override
        {
            // The picture must exist before workingImageChanged reads it from app. That call
            // centres the photo at (500, 400) with a size of 1000 x 800, the starting point of the
            // tilt numbers below.
            app.setWorkingPicture (1000, 800);
            effect.setLayerCallback (&app);
            effect.workingImageChanged (app.workingImage, false);
        }

        GlintwoodEffect effect;
        // Bound to the item inside effect, so it must stay declared after it: members are
        // initialised in the order of their declaration.
        DuskmoorItem& photo = *effect.photoItem;
    };

    TEST_F (PhotoTiltTest, APresetTiltTurnsAndShrinksThePhotoAboutItsCentre)
    {
        effect.applyPhotoTilt (3.5f);

        // 3.5 degrees in radians: 3.5 x pi / 180 = 0.0610865.
        EXPECT_NEAR (photo.orientation, 0.0610865, 1e-6);
        // Turned by 3.5 degrees, 1000 x 800 needs about 1047 x 859.6. The factor is the smaller of
        // 936 / 1047 = 0.894 and 736 / 859.6 = 0.856, which gives 856 x 685.
        EXPECT_EQ (std::lround (photo.scale.x), 856);
        EXPECT_EQ (std::lround (photo.scale.y), 685);
        EXPECT_EQ (photo.center.x, 500.0f);
        EXPECT_EQ (photo.center.y, 400.0f);
        EXPECT_EQ (photo.scale.z, 1.0f);

        // The turned photo fits 936 x 736 around its centre.
        photo.updateCorners();
        const auto bounds = photo.getBoundingRect();
        // The height is the tight side: it fills the 736, while the turned width is only about 897
        // of 936. The left and top limits allow one more pixel.
        EXPECT_GE (bounds.left, 500 - 468 - 1);
        EXPECT_LE (bounds.right, 500 + 468);
        EXPECT_GE (bounds.top, 400 - 368 - 1);
        EXPECT_LE (bounds.bottom, 400 + 368);
    }

    TEST_F (PhotoTiltTest, ZeroRemovesOnlyAPresetTiltAndGrowsBackWithinAQuarter)
    {
        // untilted says whether the turn is expected to be removed, expectedW the width
        // afterwards. The height has no field of its own because it is checked through the
        // proportions.
        struct Case { const char* what; double orientation; float w, h; bool untilted; float expectedW; };

        // Growing back needs a preset tilt and a factor between 1 and 1.25. For 856 x 673 the
        // factor is min (1.0935, 1.0936), so the width becomes 936. For 500 x 400 it would be
        // 1.84, so the tilt goes but the size stays.
        const Case cases[] =
        {
            // available 936 x 736: k = min (936 / w, 736 / h)
            { "3.5 degrees, k = 936 / 856",    0.0610865,  856, 673, true,  936 },
            { "-4 degrees, within 0.002",      -0.0698132 + 0.0019, 800, 620, true, 936 },
            { "preset tilt, k above 1.25",     0.0610865,  500, 400, true,  500 },
            { "preset tilt, k below 1",        0.0610865,  1000, 800, true, 1000 },
            { "another tilt stays",            0.1,        856, 673, false, 856 },
            { "just outside the tolerance",    0.0610865 + 0.0021, 856, 673, false, 856 },
            { "untilted photo",                0.0,        856, 673, false, 856 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // All cases share one photo, so the turn and both sizes are written anew each time.
            // The centre is not, since no case may move it.
            photo.orientation = c.orientation;
            photo.scale.x = c.w;
            photo.scale.y = c.h;

            effect.applyPhotoTilt (0.0f);

            // A tilt that is not a preset must come back bit for bit, so this is compared without
            // a tolerance.
            EXPECT_EQ (photo.orientation, c.untilted ? 0.0 : c.orientation);
            EXPECT_FLOAT_EQ (photo.scale.x, c.expectedW);
            EXPECT_FLOAT_EQ (photo.scale.y / photo.scale.x, c.h / c.w) << "proportions kept";
            EXPECT_EQ (photo.center.x, 500.0f);
            EXPECT_EQ (photo.center.y, 400.0f);
        }
    }

    TEST_F (PhotoTiltTest, NothingChangesWhenTheTiltWouldShrinkBelowAFifthOrCannotWork)
    {
        // The setup is a plain function pointer, which a lambda converts to only if it captures
        // nothing. That is why the fixture is passed in as an argument.
        struct Case { const char* what; void (*setUp) (PhotoTiltTest&); bool turns; };

        const Case cases[] =
        {
            // The turn itself is made before the fit is looked at; only the size stays.
            { "k at or below 0.2: turned, not shrunk",
              [] (PhotoTiltTest& t) { t.photo.scale.x = 6000; t.photo.scale.y = 4800; }, true },
            { "no working picture",
              [] (PhotoTiltTest& t) { t.app.setWorkingPicture (0, 0); }, false },
            { "no layer callback",
              [] (PhotoTiltTest& t) { t.effect.setLayerCallback (nullptr); }, false },
            { "photo without size",
              [] (PhotoTiltTest& t) { t.photo.scale.x = 0; }, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // Called by hand to undo the previous case: the photo is straight again and fills 1000
            // x 800. Without it the turn left by the first case would make the later ones fail.
            SetUp();
            c.setUp (*this);
            // Taken after the case's own setup, because some cases change the size themselves.
            const auto before = photo.scale;

            effect.applyPhotoTilt (3.5f);

            EXPECT_EQ (photo.orientation != 0.0, c.turns);
            EXPECT_EQ (photo.scale.x, before.x);
            EXPECT_EQ (photo.scale.y, before.y);
            app.setWorkingPicture (1000, 800);
            effect.setLayerCallback (&app);
        }
    }

    //==============================================================================
    TEST_F (CardLayerTest, NewPictureWithRemapCarriesTheItemsAndFitsThePhoto)
    {
        app.setWorkingPicture (1000, 800);
        GlintwoodEffect effect;
        effect.setLayerCallback (&app);
        // This first call records 1000 x 800 as the size later remaps start from. It comes before
        // the items are added because a change without remap drops the items.
        effect.workingImageChanged (app.workingImage, false);

        auto* loose = addPlacedItem (effect, "A", 300, 200, 100, 50);
        auto* anchored = addPlacedItem (effect, "B", 300, 200, 100, 50);
        // The two items are otherwise alike, so any difference in where they end up comes from
        // this flag.
        anchored->anchorToCanvas = true;
        // Stroke and turn are both set because a remap treats them differently: the stroke stays,
        // the turn is reset to 0.
        effect.photoItem->strokeSize = 0.5f;
        effect.photoItem->orientation = 0.3;
        effect.items.insert (effect.items.begin(), effect.photoItem);

        struct Case { int w, h; float ratio; float looseX, looseY, anchoredX, anchoredY; };

        // From 1000 x 800: the smaller ratio scales sizes; unanchored centres are centred, anchored ones
        // follow each axis.
        const Case cases[] =
        {
            { 500, 800, 0.5f,  150, 100 + 200, 150, 200 },    // width ratio smaller: 0.5, y offset (800 - 400) / 2
            { 2000, 400, 0.5f, 150 + 750, 100, 600, 100 },     // height ratio smaller: 0.5, x offset (2000 - 500) / 2
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
            const SxPoint oldSize = effect.workingImageSize;

            // Every case starts from 1000 x 800.
            loose->center.x = anchored->center.x = 300;  loose->center.y = anchored->center.y = 200;
            loose->scale.x = anchored->scale.x = 100;    loose->scale.y = anchored->scale.y = 50;
            // Guards the assumption behind the table. If an earlier case had not restored the
            // size, every expected number would be wrong.
            ASSERT_EQ (oldSize.x, 1000.0f);

            app.setWorkingPicture (c.w, c.h);
            effect.workingImageChanged (app.workingImage, true);

            EXPECT_FLOAT_EQ (loose->scale.x, 100 * c.ratio);
            EXPECT_FLOAT_EQ (loose->scale.y, 50 * c.ratio);
            EXPECT_FLOAT_EQ (anchored->scale.x, 100 * c.ratio);
            EXPECT_FLOAT_EQ (loose->center.x, c.looseX);
            EXPECT_FLOAT_EQ (loose->center.y, c.looseY);
            EXPECT_FLOAT_EQ (anchored->center.x, c.anchoredX);
            EXPECT_FLOAT_EQ (anchored->center.y, c.anchoredY);
            // Corner 3 of an unturned item lies half a width to the right of its centre. In the
            // first case that is 150 + 50 / 2 = 175.
            EXPECT_FLOAT_EQ (loose->corners[3].x, loose->center.x + loose->scale.x / 2) << "corners recomputed";

            EXPECT_EQ (effect.workingImageSize.x, (float) c.w);
            EXPECT_EQ (effect.workingImageSize.y, (float) c.h);
            EXPECT_EQ (effect.photoItem->center.x, c.w / 2.0f);
            EXPECT_EQ (effect.photoItem->center.y, c.h / 2.0f);
            EXPECT_EQ (effect.photoItem->scale.x, (float) c.w);
            EXPECT_EQ (effect.photoItem->scale.y, (float) c.h);
            EXPECT_EQ (effect.photoItem->orientation, 0.0);
            EXPECT_EQ (effect.photoItem->strokeSize, 0.5f) << "a remap keeps the photo's stroke";
            // Two placed items and the photo's own entry: a remap removes nothing from the list.
            EXPECT_EQ (effect.items.size(), 3u);

            // Back to 1000 x 800 for the next case.
            app.setWorkingPicture (1000, 800);
            // The size is written back directly, not through workingImageChanged, so the items are
            // not remapped a second time. Their geometry is reset at the top of the loop.
            effect.workingImageSize = oldSize;
        }
    }

    TEST_F (CardLayerTest, NewPictureWithoutRemapDropsTheItemsAndClearsThePhotoStroke)
    {
        app.setWorkingPicture (1000, 800);
        GlintwoodEffect effect;
        effect.setLayerCallback (&app);
        effect.workingImageChanged (app.workingImage, true);

        // The weak reference shows whether the dropped item was really deleted.
        juce::WeakReference<SxFunItem> item (addPlacedItem (effect, "A", 300, 200, 100, 50));
        // The photo must leave the list without being deleted, as its fields are read further
        // down.
        effect.items.push_back (effect.photoItem);
        effect.photoItem->strokeSize = 0.5f;
        effect.photoItem->strokeColor = makeSxPixel (255, 200, 0, 0);
        // Stands for a card built for the old picture. It and the paper texture must be gone after
        // the change, so that neither is used with the new size.
        effect.cardImage = new SxImageRgbaBytes (4, 4);
        effect.paperTexture = juce::Image (juce::Image::SingleChannel, 4, 4, true);

        app.setWorkingPicture (640, 480);
        effect.workingImageChanged (app.workingImage, false);

        EXPECT_EQ (item.get(), nullptr);
        EXPECT_TRUE (effect.items.empty());
        EXPECT_EQ (effect.cardImage, nullptr);
        EXPECT_TRUE (effect.paperTexture.isNull());
        EXPECT_EQ (effect.photoItem->center.x, 320.0f);
        EXPECT_EQ (effect.photoItem->center.y, 240.0f);
        EXPECT_EQ (effect.photoItem->scale.x, 640.0f);
        EXPECT_EQ (effect.photoItem->scale.y, 480.0f);
        EXPECT_EQ (effect.photoItem->strokeSize, 0.0f);
        EXPECT_EQ (effect.photoItem->strokeColor, white);
    }

    TEST_F (CardLayerTest, RemapWithoutAKnownPictureSizeKeepsTheItemsFinite)
    {
        // A layer rebuilt from a file before any picture was open has placed nothing against a picture yet.
        GlintwoodEffect effect;
        // The layer's recorded picture size is still 0 x 0 here. Dividing the new size by it would
        // give infinite ratios and ruin the item's geometry.
        auto* item = addPlacedItem (effect, "A", 300, 200, 100, 50);

        app.setWorkingPicture (640, 480);
        effect.workingImageChanged (app.workingImage, true);

        // Position and size stay as they were, but the new picture size is recorded, so the next
        // remap has a real size to start from.
        EXPECT_EQ (item->center.x, 300.0f);
        EXPECT_EQ (item->scale.x, 100.0f);
        EXPECT_TRUE (std::isfinite (item->corners[0].x));
        EXPECT_EQ (effect.workingImageSize.x, 640.0f);
    }

    TEST_F (CardLayerTest, FullSizeSwitchAndBackReturnsEveryPlacement)
    {
        GlintwoodEffect effect;
        auto* a = addPlacedItem (effect, "A", 333.3f, 211.7f, 123.4f, 56.7f);
        auto* b = addPlacedItem (effect, "B", 12.5f, 790.0f, 40.0f, 400.0f);
        // A turned item, to show that scaling by axis and back leaves the angle alone.
        b->orientation = 1.1;
        effect.photoItem->center.x = 480;  effect.photoItem->center.y = 410;
        effect.photoItem->scale.x = 900;   effect.photoItem->scale.y = 700;
        effect.items.insert (effect.items.begin(), effect.photoItem);

        std::vector<SxTransform> before;
        // The casts give three different item types one common base. push_back then copies just
        // that part, so the stored values do not follow the items.
        for (auto* p : { (SxTransform*) a, (SxTransform*) b, (SxTransform*) effect.photoItem })
            before.push_back (*p);

        SxImageRgbaBytes preview (1000, 800), fullSize (3000, 2000);
        effect.remapToImage (&preview, &fullSize);

        // The factors are 3000 / 1000 = 3 across and 2000 / 800 = 2.5 down. Each axis uses its
        // own, unlike the remap to a new working picture, which scales sizes by the smaller ratio.
        EXPECT_FLOAT_EQ (a->center.x, 333.3f * 3);
        EXPECT_FLOAT_EQ (a->center.y, 211.7f * 2.5f);
        EXPECT_FLOAT_EQ (a->scale.x, 123.4f * 3) << "per axis";
        EXPECT_FLOAT_EQ (a->scale.y, 56.7f * 2.5f);
        // The photo is reachable both through the list and through photoItem. Scaling it on both
        // paths would give 900 x 3 x 3 = 8100.
        EXPECT_FLOAT_EQ (effect.photoItem->scale.x, 2700.0f) << "the photo once, not twice";

        // Takes the two pictures in the same order as the way out; the method itself does the
        // inverse.
        effect.remapBackFromImage (&preview, &fullSize);

        int i = 0;
        for (auto* p : { (SxTransform*) a, (SxTransform*) b, (SxTransform*) effect.photoItem })
        {
            // Multiplying and dividing floats need not return the exact value, hence the small
            // tolerance. The turn is not scaled, so it is compared exactly.
            EXPECT_NEAR (p->center.x, before[(size_t) i].center.x, 1e-3) << i;
            EXPECT_NEAR (p->center.y, before[(size_t) i].center.y, 1e-3) << i;
            EXPECT_NEAR (p->scale.x, before[(size_t) i].scale.x, 1e-3) << i;
            EXPECT_NEAR (p->scale.y, before[(size_t) i].scale.y, 1e-3) << i;
            EXPECT_EQ (p->orientation, before[(size_t) i].orientation) << i;
            ++i;
        }
    }

    TEST_F (CardLayerTest, ReleasingTheRenderCacheDeletesTheCard)
    {
        GlintwoodEffect effect;
        effect.cardImage = new SxImageRgbaBytes (8, 8);
        // Beyond freeing the memory, the pointer must be cleared so that no later code follows it.
        effect.releaseRenderCache();
        EXPECT_EQ (effect.cardImage, nullptr);
    }

    //==============================================================================
    TEST (ItemPictureFit, FitsTheLargerSideWithWholePixelProportions)
    {
        struct Case { int w, h, side, expectedW, expectedH; const char* why; };

        // The larger side becomes the wanted side, the other follows from the sizes less one in
        // whole numbers, rounded down. A size less one counts as at least 1, so 1 x 100 gives 1 x
        // 900 / 99 = 9. For 2 x 10000 the division gives 0, which is raised to 1.
        const Case cases[] =
        {
            { 4000, 3000, 900, 900, 674, "(2999 x 900) / 3999 = 674" },
            { 3000, 4000, 900, 674, 900, "taller than wide" },
            { 1200, 600, 1200, 1200, 599, "599 x 1200 / 1199" },
            { 500, 500, 900, 900, 900, "square, grown" },
            { 1, 1, 900, 900, 900, "one pixel: no division by zero" },
            { 1, 100, 900, 9, 900, "one pixel wide: divisor 1" },
            { 100, 1, 900, 900, 9, "one pixel tall" },
            { 2, 10000, 900, 1, 900, "a side never below 1" },
            { 10000, 2, 900, 900, 1, "a side never below 1" },
        };

        for (const auto& c : cases)
        {
            // A new picture for each case, since fitItemPicture changes the size of the one it is
            // given.
            SxImageRgbaBytes picture (c.w, c.h);
            fitItemPicture (picture, c.side);
            EXPECT_EQ (picture.width, c.expectedW) << c.why;
            EXPECT_EQ (picture.height, c.expectedH) << c.why;
        }
    }
}
