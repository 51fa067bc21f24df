// Stacks from older versions as they load: the first versions' single-layer card becomes a stack, artwork
// and text layers are re-laid for a picture of other proportions (a centred row of stars gains stars as
// new layers), what must stay unchanged stays, and forged counts return at once. Headless.
#include "card/upgrade/DocumentUpgrade.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/propertyset/SxPropertySet.h"

#include <gtest/gtest.h>


namespace
{
    // Reads one nested settings block back out of a stack. If no XML comes back for the key, the
    // returned set stays empty and lookups on it yield their defaults, so a missing layer shows up
    // as a failed expectation, not a crash.
    SxPropertySet settingsOf (const SxPropertySet& set, const juce::String& key)
    {
        SxPropertySet settings;

        if (auto xml = set.getXmlValue (key))
            settings.restoreFromXml (*xml);

        return settings;
    }

    // The counterpart of settingsOf: a layer's settings are held as XML under one key of the outer
    // set. The smart pointer keeps owning the element, which is freed on return.
    void storeXml (SxPropertySet& set, const juce::String& key, const SxPropertySet& settings)
    {
        const auto xml = settings.createXml();
        set.setValue (key, xml.get());
    }

    // Builds the settings of one placed item. The picture size is the one the position was
    // measured on, so a test makes a re-layout necessary by choosing a size of other proportions
    // than the picture it opens.
    SxPropertySet itemSet (const juce::String& fileName, double x, double y, double w, double h,
                           double pictureWidth = 1000, double pictureHeight = 1000)
    {
        SxPropertySet item;

        // With an empty name the key is left out altogether, which is how the tests make text
        // layers and an item without artwork.
        if (fileName.isNotEmpty())
            item.setString ("fileName", fileName);

        item.setString ("imageSize.x", juce::String (pictureWidth));
        item.setString ("imageSize.y", juce::String (pictureHeight));
        item.setString ("centerX", juce::String (x));
        item.setString ("centerY", juce::String (y));
        // The scale values act as width and height in picture pixels: stars of 75 set 75 apart
        // touch each other.
        item.setString ("scaleX", juce::String (w));
        item.setString ("scaleY", juce::String (h));
        item.setString ("orientation", "0");
        return item;
    }

    /** A stack: the card layer, then one layer per item (class name, settings), "SelectedLayer" as given. */
    SxPropertySet stackOf (const std::vector<std::pair<juce::String, SxPropertySet>>& layers, int selected)
    {
        SxPropertySet set;
        set.setString ("ClassName1", "GlintwoodEffect");
        SxPropertySet card;
        card.setString ("layerName", "Background");
        storeXml (set, "EffectDictionary1", card);
        set.setInt ("SubLayerCount1", 0);

        for (size_t i = 0; i < layers.size(); ++i)
        {
            // Layer numbers start at 1 and the card holds number 1, so the first item is layer 2.
            const juce::String k ((int) i + 2);
            set.setString ("ClassName" + k, layers[i].first);
            storeXml (set, "EffectDictionary" + k, layers[i].second);
            set.setInt ("SubLayerCount" + k, 0);
        }

        // The count includes the card layer. The selection is a layer number of the same kind:
        // with nine items, 10 selects the last one.
        set.setInt ("LayerCount", (int) layers.size() + 1);
        set.setInt ("SelectedLayer", selected);
        return set;
    }

    juce::StringPairArray valuesOf (SxPropertySet& set)         { return set.getAllProperties(); }
}

TEST (DocumentUpgrade, AFirstVersionsCardBecomesTheCardLayerAndOneArtworkLayerPerItem)
{
    SxPropertySet set;
    set.setString ("backgroundPaper", "03_t");
    set.setString ("ORIG_IMAGE", "pixels");
    set.setString ("ORIG_IMAGE_width", "1400");
    set.setInt ("placementPointsSize", 3);
    storeXml (set, "FunItemPreset_0", itemSet ("Shapes/Stars/Gold Star", 100, 100, 50, 50));
    // An item without a file name must give no layer and leave no gap in the numbering.
    storeXml (set, "FunItemPreset_1", itemSet ({}, 200, 200, 50, 50));
    storeXml (set, "FunItemPreset_2", itemSet ("Snowflake", 300, 300, 50, 50));

    ASSERT_TRUE (DocumentUpgrade::convertSingleLayerDocument (set));

    EXPECT_EQ (set.getIntValue ("LayerCount"), 3);
    EXPECT_EQ (set.getIntValue ("SelectedLayer"), 1);
    EXPECT_EQ (set.getValue ("ClassName1", {}), "GlintwoodEffect");
    EXPECT_EQ (set.getValue ("ClassName2", {}), "HolidayArtworkLayer");
    EXPECT_EQ (set.getValue ("ClassName3", {}), "HolidayArtworkLayer");

    auto card = settingsOf (set, "EffectDictionary1");
    EXPECT_EQ (card.getValue ("layerName", {}), "Background");
    // The default of -1 tells a stored 0 from a missing key; the count has to be present and
    // reset.
    EXPECT_EQ (card.getIntValue ("placementPointsSize", -1), 0);
    EXPECT_EQ (card.getValue ("backgroundPaper", {}), "03_t");

    // The prefix test also catches ORIG_IMAGE_width, so neither the old items nor any of the
    // picture's keys may remain in the card's settings.
    for (const auto& key : card.getAllProperties().getAllKeys())
    {
        EXPECT_FALSE (key.startsWith ("FunItemPreset_")) << key;
        EXPECT_FALSE (key.startsWith ("ORIG_IMAGE")) << key;
    }

    struct Case { const char* key; const char* name; double x; };
    // Preset 1 is skipped, so preset 2 with x = 300 becomes layer 3. The layer name is the part of
    // the file name after the last slash, or the whole name if it has none.
    const Case cases[] = { { "EffectDictionary2", "Gold Star", 100 }, { "EffectDictionary3", "Snowflake", 300 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        const auto layer = settingsOf (set, c.key);
        EXPECT_EQ (layer.getValue ("layerName", {}), c.name);
        EXPECT_EQ (layer.getValue ("layerOpacity", {}), "1");
        EXPECT_EQ (layer.getIntValue ("visible"), 1);
        EXPECT_EQ (layer.getDoubleValue ("centerX"), c.x);
    }
}

TEST (DocumentUpgrade, WhatMustStayUnchangedStays)
{
    auto star = [] (double x, double pictureWidth)
    {
        return itemSet ("Shapes/Tests/Not In Any Archive", x, 500, 50, 50, pictureWidth, 1000);
    };

    struct Case
    {
        const char* what;
        SxPropertySet set;
        double width, height;        // the open picture; 0: none
    };

    SxPropertySet both = stackOf ({ { "HolidayArtworkLayer", star (100, 1500) } }, 1);
    // The old item count alone must not trigger a conversion when LayerCount is there. The picture
    // has the items' own proportions, so no re-layout can blur the result.
    both.setInt ("placementPointsSize", 2);

    std::vector<Case> cases;
    cases.push_back ({ "a stack with placementPointsSize is not converted (same proportions)", both, 1500, 1000 });
    // The picture is turned to portrait, so only the disagreement between the two layers' sizes,
    // 1500 and 1500.6, can keep this stack as it is.
    cases.push_back ({ "layers laid out on sizes 0.6 px apart",
                       stackOf ({ { "HolidayArtworkLayer", star (100, 1500) }, { "HolidayArtworkLayer", star (200, 1500.6) } }, 2),
                       1000, 1500 });
    // The ratios are 1.5 and 1.503, a difference of 0.2 percent, which must count as the same
    // proportions.
    cases.push_back ({ "1500 x 1000 onto 1503 x 1000", stackOf ({ { "HolidayArtworkLayer", star (100, 1500) } }, 2), 1503, 1000 });
    cases.push_back ({ "no picture open", stackOf ({ { "HolidayArtworkLayer", star (100, 1500) } }, 2), 0, 0 });
    cases.push_back ({ "only the card layer", stackOf ({}, 1), 1000, 1500 });

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A copy of the values taken before the call, since the upgrade works on the set in place.
        const auto before = valuesOf (c.set);
        // The picture is given back through release() and not delete, hence the custom deleter.
        // Without a picture the pointer stays null, and that null is what the upgrade receives.
        std::unique_ptr<SxImageRgbaBytes, void (*) (SxImageRgbaBytes*)> picture (nullptr, [] (SxImageRgbaBytes* p) { if (p) p->release(); });

        if (c.width > 0)
            picture.reset (new SxImageRgbaBytes ((int) c.width, (int) c.height));

        DocumentUpgrade::upgradeLoadedDocument (c.set, picture.get());
        EXPECT_TRUE (valuesOf (c.set) == before);
    }
}

TEST (DocumentUpgrade, ALandscapeStackOnAPortraitPictureIsReLaidWithFourDecimals)
{
    auto set = stackOf ({ { "HolidayArtworkLayer", itemSet ("Shapes/Tests/Not In Any Archive", 200, 40, 100, 80, 1500, 1000) },
                          { "HolidayTextLayer",    itemSet ({}, 750, 500, 600, 200, 1500, 1000) } }, 3);

    ASSERT_TRUE (DocumentUpgrade::relayoutItemLayers (set, 1000, 1500));

    EXPECT_EQ (set.getIntValue ("LayerCount"), 3);
    EXPECT_EQ (set.getIntValue ("SelectedLayer"), 3);

    const auto artwork = settingsOf (set, "EffectDictionary2");
    EXPECT_EQ (artwork.getValue ("imageSize.x", {}), "1000.0000");
    EXPECT_EQ (artwork.getValue ("imageSize.y", {}), "1500.0000");
    // The scale is 1000 / 1500, so 40 px from the top becomes 26.6667. Keeping the relative height
    // instead would give 60. Comparing as text also checks the four decimals.
    EXPECT_EQ (artwork.getValue ("centerY", {}), "26.6667");
    EXPECT_EQ (artwork.getValue ("scaleX", {}), "66.6667");
    EXPECT_EQ (artwork.getValue ("fileName", {}), "Shapes/Tests/Not In Any Archive");

    const auto text = settingsOf (set, "EffectDictionary3");
    // The text sat in the middle of the old picture and must sit in the middle of the new one: 750
    // of 1500, where scaling alone would give 333.3333.
    EXPECT_EQ (text.getValue ("centerY", {}), "750.0000");
    EXPECT_EQ (text.getValue ("centerX", {}), "500.0000");
}

TEST (DocumentUpgrade, ACentredRowOfStarsGainsStarsAsLayersRightAfterTheLastStar)
{
    // Eight stars spanning 60 % of a square card, then a text layer that is selected; onto a wider picture.
    std::vector<std::pair<juce::String, SxPropertySet>> layers;

    for (int i = 0; i < 8; ++i)
    {
        // The centres run from 237.5 to 762.5, so with half a star on either side the row covers
        // 200 to 800.
        auto star = itemSet ("Shapes/Tests/Row Star", 237.5 + i * 75.0, 500, 75, 75);
        star.setString ("layerName", "star " + juce::String (i));
        layers.push_back ({ "HolidayArtworkLayer", star });
    }

    layers.push_back ({ "HolidayTextLayer", itemSet ({}, 500, 850, 300, 100) });
    auto set = stackOf (layers, 10);
    // The sub-layer keys carry their parent's number, so they have to be renamed when the text
    // layer moves back.
    set.setInt ("SubLayerCount10", 1);
    set.setString ("SubLayerClassName10Sub0", "Kept");
    set.setString ("SubLayerEffectDictionary10Sub0", "<kept/>");

    // The height stays 1000, so the stars keep their size. The margins of 200 stay too, and the
    // row now covers 200 to 1400.
    ASSERT_TRUE (DocumentUpgrade::relayoutItemLayers (set, 1600, 1000));

    // 1200 px of row at the stars' size: sixteen stars, eight of them new, between star 8 and the text.
    ASSERT_EQ (set.getIntValue ("LayerCount"), 1 + 16 + 1);
    double previousX = 0.0;

    for (int k = 2; k <= 17; ++k)
    {
        SCOPED_TRACE (k);
        EXPECT_EQ (set.getValue ("ClassName" + juce::String (k), {}), "HolidayArtworkLayer");
        EXPECT_EQ (set.getIntValue ("SubLayerCount" + juce::String (k), -1), 0);
        const auto star = settingsOf (set, "EffectDictionary" + juce::String (k));
        const double x = star.getDoubleValue ("centerX");
        // For the first star previousX is still 0, so the difference is its own position. An even
        // step of 75 then puts the last star at 1362.5.
        EXPECT_NEAR (x - previousX, k == 2 ? 237.5 : 75.0, 1e-3);
        previousX = x;

        // The copies continue the pair of the last two stars.
        const int copied = k <= 9 ? k - 2 : 6 + (k - 10) % 2;
        EXPECT_EQ (star.getValue ("layerName", {}), "star " + juce::String (copied));
    }

    EXPECT_EQ (set.getValue ("ClassName18", {}), "HolidayTextLayer");
    // The selection follows the text layer from 10 to 18, as eight layers were put in before it.
    EXPECT_EQ (set.getIntValue ("SelectedLayer"), 18);
    EXPECT_EQ (set.getIntValue ("SubLayerCount18"), 1);
    EXPECT_EQ (set.getValue ("SubLayerClassName18Sub0", {}), "Kept");
    EXPECT_EQ (set.getValue ("SubLayerEffectDictionary18Sub0", {}), "<kept/>");
}

TEST (DocumentUpgrade, ForgedCountsReturnAtOnce)
{
    struct Case { const char* what; const char* key; };
    const Case cases[] = { { "placementPointsSize", "placementPointsSize" }, { "LayerCount", "LayerCount" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto set = stackOf ({ { "HolidayArtworkLayer", itemSet ("Shapes/Tests/Not In Any Archive", 100, 100, 50, 50) } }, 2);
        set.setInt ("SubLayerCount2", 2147483647);

        // Without LayerCount the set no longer passes for a stack, so the forged item count
        // reaches the conversion.
        if (juce::String (c.key) == "placementPointsSize")
            set.removeValue ("LayerCount");

        set.setInt (c.key, 2147483647);
        // The items were laid out on a square, so a picture twice as wide as high keeps equal
        // proportions from ending the work early.
        SxImageRgbaBytes* picture = new SxImageRgbaBytes (2000, 1000);

        // Bounded by the values the set holds, the loops end at once (a hang would stop the test).
        DocumentUpgrade::upgradeLoadedDocument (set, picture);
        picture->release();

        // The forged LayerCount may not survive either: the count left in the set can be no larger
        // than its number of values.
        EXPECT_LE (set.getIntValue ("LayerCount"), set.getAllProperties().size());
    }
}
