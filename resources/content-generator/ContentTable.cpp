/*
 * Holds the rows that drive the whole generator; there is no logic here beyond handing them out.
 * In main, checkTable first tests the rows against the naming and size rules, then the worker
 * threads take them by index and makeItem calls each row's drawing function with that row's width
 * and height. The format then selects the encoder, and category and name give the path of the
 * written file. The option separates tiles from sheets for the thumbnails and the contact sheet,
 * and is written to the option text for the tiles.
 */
#include "resources/content-generator/ContentTable.h"

// Papers: tiles ("_t") are 1024 x 1024 and seamless, tiled by the card at option / 100 x 0.25 x its render
// scale; sheets are 2048 x 1536 and stretched to cover the card. Snow pictures are square masks. Shapes have
// 2048 pixels on their larger side, so a full-size render, which reloads the whole picture, stays crisp.
const std::vector<ContentItemSpec>& getContentTable()
{
    using F = StoredFormat;

    // Built once, at the first call, which main makes through checkTable before any worker starts.
    // Row order is kept in the contact sheet sections and the option text. Category and name
    // together must be unique; shape names must also differ between folders, because makeItem
    // copies each shape into "Fun_Stuff" under its bare file name, where a second "Gold Star"
    // would replace the first. A "_t" name and an option from 1 to 100 go together. Option 80
    // gives 80 / 100 x 0.25 = 0.2, so at render scale 1 a 1024-pixel tile covers about 205 card
    // pixels.
    static const std::vector<ContentItemSpec> table {
        { "Glintwood_Papers", "01_t",                        1024, 1024, F::jpeg, 100, drawCreamCardStock },
        { "Glintwood_Papers", "02_kraft-brown_t",            1024, 1024, F::jpeg,  80, drawKraftPaper },
        { "Glintwood_Papers", "03_white-linen_t",            1024, 1024, F::jpeg,  60, drawWhiteLinen },
        { "Glintwood_Papers", "10_cranberry-felt_t",         1024, 1024, F::jpeg,  70, drawRedFelt },
        { "Glintwood_Papers", "11_pine-felt_t",              1024, 1024, F::jpeg,  70, drawGreenFelt },
        { "Glintwood_Papers", "20_candy-stripe_t",           1024, 1024, F::jpeg,  50, drawCandyStripe },
        { "Glintwood_Papers", "21_highland-tartan_t",        1024, 1024, F::jpeg,  60, drawHighlandTartan },
        { "Glintwood_Papers", "22_gold-polka-dots_t",        1024, 1024, F::jpeg,  50, drawGoldPolkaDots },
        { "Glintwood_Papers", "23_snowflake-print_t",        1024, 1024, F::jpeg,  60, drawSnowflakePrint },
        { "Glintwood_Papers", "24_starry-night_t",           1024, 1024, F::jpeg,  60, drawStarryNight },
        { "Glintwood_Papers", "56_evergreen-herringbone_t",  1024, 1024, F::jpeg,  50, drawEvergreenHerringbone },
        { "Glintwood_Papers", "59_powder-blue-linen_t",      1024, 1024, F::jpeg,  60, drawPowderBlueLinen },
        { "Glintwood_Papers", "70_winter-watercolour",       2048, 1536, F::jpeg,   0, drawWinterWatercolour },
        { "Glintwood_Papers", "71_warm-glow",                2048, 1536, F::jpeg,   0, drawWarmGlow },

        { "SnowContent", "1", 2048, 2048, F::maskPng, 0, drawGentleFlurry },
        { "SnowContent", "2", 2048, 2048, F::maskPng, 0, drawLargeSoftFlakes },
        { "SnowContent", "3", 2048, 2048, F::maskPng, 0, drawDenseSnowfall },
        { "SnowContent", "4", 2048, 2048, F::maskPng, 0, drawSparkleDust },
        { "SnowContent", "5", 2048, 2048, F::maskPng, 0, drawSnowBokeh },
        { "SnowContent", "6", 2048, 2048, F::maskPng, 0, drawCrystalFlakes },

        { "Shapes/Stars", "Gold Star",        2048, 2048, F::shapePng, 0, drawGoldStar },
        { "Shapes/Stars", "Silver Star",      2048, 2048, F::shapePng, 0, drawSilverStar },
        { "Shapes/Stars", "Shooting Star",    2048, 1536, F::shapePng, 0, drawShootingStar },
        { "Shapes/Stars", "North Star",       1536, 2048, F::shapePng, 0, drawNorthStar },
        { "Shapes/Stars", "Twinkle Trio",     2048, 2048, F::shapePng, 0, drawTwinkleTrio },
        { "Shapes/Stars", "Puffy Star",       2048, 2048, F::shapePng, 0, drawPuffyStar },

        { "Shapes/Snowflakes", "Fern Flake",     2048, 2048, F::shapePng, 0, drawFernFlake },
        { "Shapes/Snowflakes", "Plate Flake",    2048, 2048, F::shapePng, 0, drawPlateFlake },
        { "Shapes/Snowflakes", "Arrow Flake",    2048, 2048, F::shapePng, 0, drawArrowFlake },
        { "Shapes/Snowflakes", "Lace Flake",     2048, 2048, F::shapePng, 0, drawLaceFlake },
        { "Shapes/Snowflakes", "Stellar Flake",  2048, 2048, F::shapePng, 0, drawStellarFlake },
        { "Shapes/Snowflakes", "Crystal Flake",  2048, 2048, F::shapePng, 0, drawCrystalFlake },

        { "Shapes/Winter", "Snowman",          1536, 2048, F::shapePng, 0, drawSnowman },
        { "Shapes/Winter", "Mitten",           1536, 2048, F::shapePng, 0, drawMitten },
        { "Shapes/Winter", "Bobble Hat",       2048, 2048, F::shapePng, 0, drawBobbleHat },
        { "Shapes/Winter", "Cocoa Mug",        2048, 2048, F::shapePng, 0, drawCocoaMug },
        { "Shapes/Winter", "Crescent Moon",    2048, 2048, F::shapePng, 0, drawCrescentMoon },
        { "Shapes/Winter", "Gingerbread Man",  1792, 2048, F::shapePng, 0, drawGingerbreadMan },

        { "Shapes/Winter/Trees", "Pine Tree",       1536, 2048, F::shapePng, 0, drawPineTree },
        { "Shapes/Winter/Trees", "Decorated Tree",  1536, 2048, F::shapePng, 0, drawDecoratedTree },
        { "Shapes/Winter/Trees", "Snowy Fir",       1536, 2048, F::shapePng, 0, drawSnowyFir },
        { "Shapes/Winter/Trees", "Spiral Tree",     1280, 2048, F::shapePng, 0, drawSpiralTree },
        { "Shapes/Winter/Trees", "Stacked Tree",    1536, 2048, F::shapePng, 0, drawStackedTree },

        { "Shapes/Ornaments", "Red Bauble",      1536, 2048, F::shapePng, 0, drawRedBauble },
        { "Shapes/Ornaments", "Striped Bauble",  1536, 2048, F::shapePng, 0, drawStripedBauble },
        { "Shapes/Ornaments", "Gold Bell",       2048, 2048, F::shapePng, 0, drawGoldBell },
        { "Shapes/Ornaments", "Candy Cane",      1152, 2048, F::shapePng, 0, drawCandyCane },
        { "Shapes/Ornaments", "Holly Sprig",     2048, 1536, F::shapePng, 0, drawHollySprig },
        { "Shapes/Ornaments", "Gift Box",        2048, 2048, F::shapePng, 0, drawGiftBox },
        { "Shapes/Ornaments", "Ribbon Bow",      2048, 1536, F::shapePng, 0, drawRibbonBow },
        { "Shapes/Ornaments", "Candle",          1024, 2048, F::shapePng, 0, drawCandle },
        { "Shapes/Ornaments", "Wreath",          2048, 2048, F::shapePng, 0, drawWreath },

        { "Shapes/Lettering", "Joy",              2048, 1152, F::shapePng, 0, drawJoyLettering },
        { "Shapes/Lettering", "Noel",             2048, 1024, F::shapePng, 0, drawNoelLettering },
        { "Shapes/Lettering", "Peace",            2048,  896, F::shapePng, 0, drawPeaceLettering },
        { "Shapes/Lettering", "Happy Holidays",   2048, 1280, F::shapePng, 0, drawHappyHolidaysLettering },
        { "Shapes/Lettering", "Merry Christmas",  2048, 1280, F::shapePng, 0, drawMerryChristmasLettering },
        { "Shapes/Lettering", "Let It Snow",      2048,  768, F::shapePng, 0, drawLetItSnowLettering },
    };

    // A reference to the static vector, not a copy, so the rows keep their addresses until the
    // program ends. The contact sheet depends on this: its entries hold plain pointers to rows,
    // made on the worker threads and read after those have finished. The vector is const and does
    // not change once built, so the workers can read it at the same time without a lock. Returning
    // by value would leave pointers into a temporary table dangling wherever a caller took them
    // from one.
    return table;
}
