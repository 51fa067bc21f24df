// Re-laying artwork and text for a picture of other proportions: the stretched axis, edge anchoring, a
// centred title, the edge weighting and the re-tiling of a centred row of one shape. Headless.
#include "card/upgrade/ItemLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    ItemLayoutRecord box (double centreX, double centreY, double width, double height, int pictureIndex = -1,
                          bool isText = false)
    {
        ItemLayoutRecord r;
        r.centreX = centreX;
        r.centreY = centreY;
        r.width = width;
        r.height = height;
        r.pictureIndex = pictureIndex;
        r.isText = isText;
        return r;
    }
}

TEST (ItemLayout, ALandscapeCardOnAPortraitPictureKeepsItsEdgesAndCentredTitle)
{
    // 1500 x 1000 onto 1000 x 1500: the stretched axis is y, s = 2/3, E = 1250 old pixels.
    std::vector<ItemLayoutRecord> records { box (200, 40, 100, 80),          // at the top edge
                                            box (1300, 950, 100, 100),       // at the bottom edge
                                            box (750, 500, 600, 200, -1, true) };  // a centred text

    ASSERT_TRUE (adaptItemLayout (1500, 1000, 1000, 1500, records));
    ASSERT_EQ (records.size(), 3u);
    const double s = 2.0 / 3.0;

    struct Case { const char* what; double x, y, width, height; };
    const Case cases[] = { { "top edge keeps its distance",      200 * s, 40 * s,            100 * s, 80 * s },
                           { "bottom edge keeps its distance",   1300 * s, (950 + 1250) * s, 100 * s, 100 * s },
                           { "centred text stays centred",       750 * s, 750,               600 * s, 200 * s } };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        SCOPED_TRACE (cases[i].what);
        EXPECT_NEAR (records[i].centreX, cases[i].x, 1e-6);
        EXPECT_NEAR (records[i].centreY, cases[i].y, 1e-6);
        EXPECT_NEAR (records[i].width, cases[i].width, 1e-6);
        EXPECT_NEAR (records[i].height, cases[i].height, 1e-6);
    }

    EXPECT_NEAR (records[1].centreY, 1466.6667, 1e-3);
}

TEST (ItemLayout, NothingChangesForEqualProportionsOrBadSizes)
{
    struct Case { const char* what; double w0, h0, w1, h1; };
    const Case cases[] = { { "same picture",            1500, 1000, 1500, 1000 },
                           { "within one per cent",     1500, 1000, 1503, 1000 },
                           { "doubled",                 1500, 1000, 3000, 2000 },
                           { "old width zero",          0,    1000, 1500, 1000 },
                           { "new height negative",     1500, 1000, 1500, -5 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<ItemLayoutRecord> records { box (100, 100, 50, 50) };
        EXPECT_FALSE (adaptItemLayout (c.w0, c.h0, c.w1, c.h1, records));
        ASSERT_EQ (records.size(), 1u);
        EXPECT_EQ (records[0].centreX, 100.0);
        EXPECT_EQ (records[0].width, 50.0);
    }
}

TEST (ItemLayout, EdgeWeightingHoldsToTheNearEdgeAndKeepsTheMiddle)
{
    // L0 = 1000: e = 100; within e of an edge the share is 0 or 1, beyond 2.5 e from both it is r.
    struct Case { const char* what; double a0, a1, expected; };
    const Case cases[] = { { "touching the start",          0,   80,  0.0 },
                           { "within a tenth of the start", 99,  200, 0.0 },
                           { "touching the end",            900, 1000, 1.0 },
                           { "within a tenth of the end",   800, 901, 1.0 },
                           { "centred",                     400, 600, 0.5 },
                           { "beyond a quarter: r",         300, 500, 300.0 / 800.0 },
                           { "the whole length",            0,   1000, 0.5 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (itemLayoutEdgeWeight (c.a0, c.a1, 1000), c.expected, 1e-9);
    }

    // Between a tenth and a quarter the share blends smoothly from the edge towards r.
    double previous = 0.0;

    for (double a0 = 100; a0 <= 250; a0 += 10)
    {
        const double t = itemLayoutEdgeWeight (a0, a0 + 100, 1000);
        EXPECT_GE (t, previous - 1e-12);
        previous = t;
    }
}

TEST (ItemLayout, ACentredRowOfStarsIsRespacedAndGainsStars)
{
    // Eight identical stars, 60 % of the width of a 1000 x 1000 card, centred; onto 1600 x 1000.
    std::vector<ItemLayoutRecord> records;
    const double side = 75.0, first = 200.0 + side / 2;

    for (int i = 0; i < 8; ++i)
        records.push_back (box (first + i * side, 500, side, side, 0));

    ASSERT_TRUE (adaptItemLayout (1000, 1000, 1600, 1000, records));
    ASSERT_GT (records.size(), 8u);
    ASSERT_LE (records.size(), 8u + 11u);

    // Every added star comes right after the row's last one, copies the star it continues, and all stars
    // keep one pitch.
    for (size_t i = 8; i < records.size(); ++i)
    {
        EXPECT_EQ (records[i].insertAfter, 7);
        EXPECT_TRUE (records[i].source == 6 || records[i].source == 7);
    }

    const double pitch = records[1].centreX - records[0].centreX;
    EXPECT_GT (pitch, 0.0);

    for (size_t i = 1; i < records.size(); ++i)
        EXPECT_NEAR (records[i].centreX - records[i - 1].centreX, pitch, 1e-6);

    for (const auto& r : records)
    {
        EXPECT_NEAR (r.centreY, 500, 1e-6);
        EXPECT_NEAR (r.width, records[0].width, 1e-9);
    }

    // The row still spans 60 % of the old width plus the spare room, centred on the new picture.
    const double left = records.front().centreX - records.front().width / 2;
    const double right = records.back().centreX + records.back().width / 2;
    EXPECT_NEAR (left, 200, 1e-6);
    EXPECT_NEAR (right, 1400, 1e-6);
    EXPECT_NEAR (records.front().width, side, 0.2 * side);
}

TEST (ItemLayout, ARowOfAnAlternatingPairKeepsAlternating)
{
    std::vector<ItemLayoutRecord> records;

    for (int i = 0; i < 8; ++i)
        records.push_back (box (237.5 + i * 75.0, 500, 75, 75, 0));

    ASSERT_TRUE (adaptItemLayout (1000, 1000, 1800, 1000, records));
    ASSERT_GE (records.size(), 10u);
    EXPECT_EQ (records[8].source, 6);
    EXPECT_EQ (records[9].source, 7);
}

TEST (ItemLayout, ASingleLetteringShapeIsNeverRetiledButALongShapeMayBe)
{
    struct Case { const char* what; bool lettering; bool retiled; };
    const Case cases[] = { { "lettering keeps its size", true, false },
                           { "a long garland is stretched", false, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto shape = box (500, 500, 700, 100, 0);
        shape.isLettering = c.lettering;
        std::vector<ItemLayoutRecord> records { shape };

        ASSERT_TRUE (adaptItemLayout (1000, 1000, 1500, 1000, records));
        EXPECT_EQ (records.size() > 1, c.retiled);

        // A centred lettering is anchored as a whole: the same size, centred on the new width.
        if (! c.retiled)
        {
            EXPECT_NEAR (records[0].centreX, 750.0, 1e-6);
            EXPECT_NEAR (records[0].width, 700.0, 1e-6);
        }
    }
}

TEST (ItemLayout, TouchingItemsFollowTheEdgeTheyHangFrom)
{
    // A ribbon at the top edge with a bow touching it below: both keep to the top.
    // (The bow starts beyond a tenth of the height, 10 px below the ribbon: within the touching distance.)
    std::vector<ItemLayoutRecord> records { box (300, 50, 200, 100), box (300, 150, 60, 80), box (300, 480, 50, 50) };

    ASSERT_TRUE (adaptItemLayout (1000, 1000, 1000, 2000, records));
    EXPECT_NEAR (records[0].centreY, 50, 1e-6);
    EXPECT_NEAR (records[1].centreY, 150, 1e-6);
    // An island in the middle, touching nothing, keeps its relative place: r = 455 / (455 + 495).
    EXPECT_NEAR (records[2].centreY, 480 + 455.0 / 950.0 * 1000, 1e-6);
}
