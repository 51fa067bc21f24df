#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

// The one list of items the content generator draws into the archive's item folder. Build tool only.
//
// Every drawing function makes one whole picture of exactly its row's size. Functions run on worker threads
// at the same time, so they keep no state between calls and draw the same pixels at every run: their random
// numbers come from seeds of their own.

/** A drawn picture: straight (not premultiplied) red, green, blue and alpha bytes, rows top to bottom. */
struct GeneratedPicture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    GeneratedPicture() = default;
    GeneratedPicture (int w, int h) : width (w), height (h), rgba ((size_t) w * (size_t) h * 4, 0) {}

    std::uint8_t* pixel (int x, int y) noexcept        { return rgba.data() + ((size_t) y * (size_t) width + (size_t) x) * 4; }
    const std::uint8_t* pixel (int x, int y) const noexcept { return rgba.data() + ((size_t) y * (size_t) width + (size_t) x) * 4; }
};

/** How an item is stored in the item folder, and so in the archive. */
enum class StoredFormat
{
    jpeg,       // an opaque paper: ".jpg", quality 93
    maskPng,    // a snow picture: ".png", grey and alpha, the grey equal to the alpha
    shapePng    // a shape: ".png" with alpha, colour bled into the transparent pixels; its category is packed
};

/** One row of the table. The item's file is "<category>/<name><extension of its format>". A paper tile
    ("_t" name) has an option value, its tiling scale in percent (1 to 100); every other row has 0.
*/
struct ContentItemSpec
{
    const char* category;
    const char* name;
    int width;
    int height;
    StoredFormat format;
    int option;
    GeneratedPicture (*draw) (int width, int height);
};

/** Every item, in table order. */
const std::vector<ContentItemSpec>& getContentTable();

/** The folder of the DejaVu fonts whose glyph outlines the lettering shapes are made of; set once by main
    before any drawing starts.
*/
void setLetteringFontFolder (const juce::File& folder);

//==============================================================================
// Drawing functions, one file per family.

// PaperPictures.cpp
GeneratedPicture drawCreamCardStock (int, int);
GeneratedPicture drawKraftPaper (int, int);
GeneratedPicture drawWhiteLinen (int, int);
GeneratedPicture drawRedFelt (int, int);
GeneratedPicture drawGreenFelt (int, int);
GeneratedPicture drawCandyStripe (int, int);
GeneratedPicture drawHighlandTartan (int, int);
GeneratedPicture drawGoldPolkaDots (int, int);
GeneratedPicture drawSnowflakePrint (int, int);
GeneratedPicture drawStarryNight (int, int);
GeneratedPicture drawEvergreenHerringbone (int, int);
GeneratedPicture drawPowderBlueLinen (int, int);
GeneratedPicture drawWinterWatercolour (int, int);
GeneratedPicture drawWarmGlow (int, int);

// SnowPictures.cpp
GeneratedPicture drawGentleFlurry (int, int);
GeneratedPicture drawLargeSoftFlakes (int, int);
GeneratedPicture drawDenseSnowfall (int, int);
GeneratedPicture drawSparkleDust (int, int);
GeneratedPicture drawSnowBokeh (int, int);
GeneratedPicture drawCrystalFlakes (int, int);

// StarShapes.cpp
GeneratedPicture drawGoldStar (int, int);
GeneratedPicture drawSilverStar (int, int);
GeneratedPicture drawShootingStar (int, int);
GeneratedPicture drawNorthStar (int, int);
GeneratedPicture drawTwinkleTrio (int, int);
GeneratedPicture drawPuffyStar (int, int);

// SnowflakeShapes.cpp
GeneratedPicture drawFernFlake (int, int);
GeneratedPicture drawPlateFlake (int, int);
GeneratedPicture drawArrowFlake (int, int);
GeneratedPicture drawLaceFlake (int, int);
GeneratedPicture drawStellarFlake (int, int);
GeneratedPicture drawCrystalFlake (int, int);

// WinterShapes.cpp
GeneratedPicture drawSnowman (int, int);
GeneratedPicture drawMitten (int, int);
GeneratedPicture drawBobbleHat (int, int);
GeneratedPicture drawCocoaMug (int, int);
GeneratedPicture drawCrescentMoon (int, int);
GeneratedPicture drawGingerbreadMan (int, int);

// TreeShapes.cpp
GeneratedPicture drawPineTree (int, int);
GeneratedPicture drawDecoratedTree (int, int);
GeneratedPicture drawSnowyFir (int, int);
GeneratedPicture drawSpiralTree (int, int);
GeneratedPicture drawStackedTree (int, int);

// OrnamentShapes.cpp
GeneratedPicture drawRedBauble (int, int);
GeneratedPicture drawStripedBauble (int, int);
GeneratedPicture drawGoldBell (int, int);
GeneratedPicture drawCandyCane (int, int);
GeneratedPicture drawHollySprig (int, int);
GeneratedPicture drawGiftBox (int, int);
GeneratedPicture drawRibbonBow (int, int);
GeneratedPicture drawCandle (int, int);
GeneratedPicture drawWreath (int, int);

// LetteringShapes.cpp
GeneratedPicture drawJoyLettering (int, int);
GeneratedPicture drawNoelLettering (int, int);
GeneratedPicture drawPeaceLettering (int, int);
GeneratedPicture drawHappyHolidaysLettering (int, int);
GeneratedPicture drawMerryChristmasLettering (int, int);
GeneratedPicture drawLetItSnowLettering (int, int);
