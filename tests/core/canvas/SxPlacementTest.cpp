/*
 * Checks how an SxPlacement survives being stored, loaded, remapped and rescaled. A test builds a
 * placement with makePlacement, which refreshes the corners after setting the fields, sends it
 * through an SxPropertySet or through remap or rescale, and compares centre, scale, orientation
 * and flag with values worked out by hand. Saving and loading are given a picture size and a mode,
 * so the expected numbers are mostly products of size ratios. The last tests work on the placement
 * directly, without a property set.
 */
#include <gtest/gtest.h>

#include "core/canvas/SxPlacement.h"
#include "core/propertyset/SxPropertySet.h"

#include <cmath>

namespace
{
    SxPoint pt (float x, float y)
    {
        SxPoint p;
        p.x = x;
        p.y = y;
        return p;
    }

    SxPlacement makePlacement (float cx, float cy, float width, float height, double orientation = 0.0)
    {
        SxPlacement p;
        p.center = pt (cx, cy);
        p.scale = pt (width, height);
        p.orientation = orientation;
        p.updateCorners();
        return p;
    }

    /** A snapshot written by hand, without the picture size. */
    void storeSnapshotWithoutSize (SxPropertySet& set, const char* key)
    {
        // Leaving out origImageSize.x and origImageSize.y is the point: the loader then has no
        // stored picture size and must scale from a 1000 x 1000 square. The nested set is stored
        // as XML text under the key, the same form saveToPropertySet gives its snapshot.
        SxPropertySet nested;
        nested.setFloat ("transform.center.x", 100.0f);
        nested.setFloat ("transform.center.y", 200.0f);
        nested.setFloat ("transform.scale.x", 40.0f);
        nested.setFloat ("transform.scale.y", 20.0f);
        set.setValue (key, nested.createXml().get());
    }
}

TEST (SxPlacement, ModeOneStoresForAThousandSquareAndLoadsForTheCurrentSize)
{
    // Saving in mode 1 scales each axis by 1000 over the picture size: x by 0.5 and y by 1, so
    // centre (1000, 500) is stored as (500, 500) and scale 400 x 200 as 200 x 200.
    SxPlacement placement = makePlacement (1000, 500, 400, 200, 0.25);
    placement.isSelected = true;

    SxPropertySet set;
    placement.saveToPropertySet (set, "photo", pt (2000, 1000), 1);

    // The whole text is compared, so key order and number formatting are fixed too, not just the
    // values.
    EXPECT_EQ (set.getValue ("photo"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <plist><dict>"
               "<key>origImageSize.x</key><string>2000</string>"
               "<key>origImageSize.y</key><string>1000</string>"
               "<key>transform.center.x</key><string>500</string>"
               "<key>transform.center.y</key><string>500</string>"
               "<key>transform.scale.x</key><string>200</string>"
               "<key>transform.scale.y</key><string>200</string>"
               "<key>transform.orientation</key><string>0.25</string>"
               "<key>isSelected</key><string>1</string>"
               "</dict></plist>");

    SxPlacement loaded;
    // Loading multiplies the stored values by current size over 1000, here 1 and 0.5: the centre's
    // y goes from 500 to 250 and the height from 200 to 100.
    loaded.loadFromPropertySet (set, "photo", pt (1000, 500), 1);
    EXPECT_FLOAT_EQ (loaded.center.x, 500);
    EXPECT_FLOAT_EQ (loaded.center.y, 250);
    EXPECT_FLOAT_EQ (loaded.scale.x, 200);
    EXPECT_FLOAT_EQ (loaded.scale.y, 100);
    EXPECT_DOUBLE_EQ (loaded.orientation, 0.25);
    EXPECT_TRUE (loaded.isSelected);

    // The corners follow the loaded values.
    EXPECT_NEAR (loaded.getHandlePoint (5).x, 500 + 50 * std::sin (0.25f), 1e-3f);
}

TEST (SxPlacement, OtherModesFitTheStoredPictureAndCentreIt)
{
    SxPlacement placement = makePlacement (1000, 500, 400, 200);
    SxPropertySet set;
    placement.saveToPropertySet (set, "p", pt (2000, 1000), 3);

    // Once a picture size is stored, modes 0 and 9 fit and centre as well, although they change
    // nothing when the size is missing.
    for (int mode : { 0, 2, 3, 4, 9 })
    {
        // 2000 x 1000 into 1000 x 1000: half size, moved down by (1000 - 500) / 2.
        SxPlacement loaded;
        // The centring offset of 250 goes to the centre only, never to the size: y is 500 x 0.5 +
        // 250 = 500, while the height is 200 x 0.5 = 100.
        loaded.loadFromPropertySet (set, "p", pt (1000, 1000), mode);
        EXPECT_FLOAT_EQ (loaded.center.x, 500) << mode;
        EXPECT_FLOAT_EQ (loaded.center.y, 500) << mode;
        EXPECT_FLOAT_EQ (loaded.scale.x, 200) << mode;
        EXPECT_FLOAT_EQ (loaded.scale.y, 100) << mode;
    }
}

TEST (SxPlacement, WithoutAStoredSizeModesScaleFromAThousandSquare)
{
    SxPropertySet set;
    storeSnapshotWithoutSize (set, "p");

    struct Case { int mode; float cx, cy, width, height; };

    // Current size 2000 x 500: ratios 2 and 0.5.
    const Case cases[] = {
        { 1, 200, 100, 80, 10 },
        { 2, 200, 400, 80, 40 },
        { 3, 50, 100, 20, 10 },
        { 4, 50 + 750, 100, 20, 10 },   // centred: (2000 - 1000 x 0.5) / 2
        { 0, 100, 200, 40, 20 },
        { 7, 100, 200, 40, 20 },
    };

    for (const auto& c : cases)
    {
        SxPlacement loaded;
        // Mode 1 turns centre (100, 200) into (100 x 2, 200 x 0.5) = (200, 100). Mode 2 uses 2 on
        // both axes, mode 3 uses 0.5, and mode 4 adds an offset that is 0 in y, since (500 - 1000
        // x 0.5) / 2 = 0.
        loaded.loadFromPropertySet (set, "p", pt (2000, 500), c.mode);
        EXPECT_FLOAT_EQ (loaded.center.x, c.cx) << c.mode;
        EXPECT_FLOAT_EQ (loaded.center.y, c.cy) << c.mode;
        EXPECT_FLOAT_EQ (loaded.scale.x, c.width) << c.mode;
        EXPECT_FLOAT_EQ (loaded.scale.y, c.height) << c.mode;
    }
}

TEST (SxPlacement, AbsentSnapshotGivesTheDefaults)
{
    SxPropertySet set;
    // The text breaks off inside a key, so it holds no complete dictionary and must count as no
    // snapshot at all.
    set.setValue ("garbled", "<plist><dict><key>transform.center.x");

    for (const char* key : { "absent", "garbled" })
    {
        // Starting from values that all differ from the defaults shows that loading writes the
        // defaults, rather than leaving the old state in place.
        SxPlacement loaded = makePlacement (10, 20, 30, 40, 1.0);
        loaded.isSelected = true;
        loaded.center.z = 5.0f;
        loaded.loadFromPropertySet (set, key, pt (1000, 1000), 1);

        EXPECT_EQ (loaded.center.x, 0.0f) << key;
        EXPECT_EQ (loaded.center.y, 0.0f) << key;
        EXPECT_EQ (loaded.center.z, 1.0f) << key;
        EXPECT_EQ (loaded.scale.x, 0.0f) << key;
        EXPECT_EQ (loaded.scale.y, 0.0f) << key;
        EXPECT_EQ (loaded.orientation, 0.0) << key;
        EXPECT_FALSE (loaded.isSelected) << key;
        EXPECT_FALSE (loaded.containsPoint (0, 0)) << key << ": a zero-size quad holds no point";
    }
}

TEST (SxPlacement, AnyNonZeroSelectedValueSelects)
{
    SxPropertySet nested;
    nested.setInt ("isSelected", 7);
    SxPropertySet set;
    set.setValue ("p", nested.createXml().get());

    SxPlacement loaded;
    loaded.loadFromPropertySet (set, "p", pt (1000, 1000), 0);
    EXPECT_TRUE (loaded.isSelected);
}

TEST (SxPlacement, RemapCarriesThePlacementFromQuadToQuad)
{
    const SxTransform oldQuad = makePlacement (100, 100, 200, 200, 0.0);
    const SxTransform newQuad = makePlacement (300, 200, 400, 100, 0.4);

    SxPlacement item = makePlacement (150, 50, 20, 10, 0.1);
    // The new quad is passed first, the old one second. The size follows the ratio of the quads,
    // 400 / 200 = 2 and 100 / 200 = 0.5, and the angle gains their difference: 0.1 + (0.4 - 0) =
    // 0.5.
    item.remap (newQuad, oldQuad);

    EXPECT_FLOAT_EQ (item.scale.x, 40);
    EXPECT_FLOAT_EQ (item.scale.y, 5);
    EXPECT_NEAR (item.orientation, 0.5, 1e-9);

    // (150, 50) is (0.75, 0.25) in the old quad.
    float x = 0.75f, y = 0.25f;
    // mapFromUnit replaces both arguments in place with canvas coordinates, so x and y afterwards
    // hold the expected centre.
    newQuad.mapFromUnit (x, y);
    EXPECT_FLOAT_EQ (item.center.x, x);
    EXPECT_FLOAT_EQ (item.center.y, y);
    // Corner 3 lies half the new width, 20, and half the new height, 2.5, from the centre, turned
    // by 0.5. It matches only if remap refreshes the corners too.
    EXPECT_NEAR (item.corners[3].x, item.center.x + 2.5f * std::sin (0.5f) + 20 * std::cos (0.5f), 1e-3f);
}

TEST (SxPlacement, RescaleUsesTheSmallerRatioForTheSizeInModeFour)
{
    SxPlacement p = makePlacement (100, 100, 50, 50);
    p.rescale (pt (400, 100), pt (200, 200), 4);

    // Ratios 2 and 0.5: centre 100 x 0.5 plus the centring offset (400 - 100) / 2 and (100 - 100) / 2.
    EXPECT_FLOAT_EQ (p.center.x, 200);
    EXPECT_FLOAT_EQ (p.center.y, 50);
    EXPECT_FLOAT_EQ (p.scale.x, 25);
    EXPECT_FLOAT_EQ (p.scale.y, 25);

    // This works on the result of the first call: from 25 x 25, mode 1 gives 25 x 2 = 50 and 25 x
    // 0.5 = 12.5.
    p.rescale (pt (400, 100), pt (200, 200), 1);
    EXPECT_FLOAT_EQ (p.scale.x, 50);
    EXPECT_FLOAT_EQ (p.scale.y, 12.5f);
}

TEST (SxPlacement, CopiesKeepTheFlag)
{
    SxPlacement p = makePlacement (1, 2, 3, 4);
    p.isSelected = true;
    const SxPlacement copy (p);
    EXPECT_TRUE (copy.isSelected);
    EXPECT_EQ (copy.center.y, 2.0f);
}
