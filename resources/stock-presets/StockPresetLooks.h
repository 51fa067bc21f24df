// The program's own card looks, as data: what the stock-preset maker builds into presets. Every place and
// size is a fraction of the 1400 x 933 sample picture the looks are laid out on. Build tool.
#pragma once

#include <cstdint>
#include <vector>

struct StockArtwork
{
    const char* shape;          // path in the content archive ("Shapes/Stars/Gold Star")
    float x, y;                 // centre, fractions of the picture's width and height
    float width;                // fraction of the picture's width
    float turnDegrees = 0.0f;
    bool flip = false;
    float shadowOpacity = 0.45f;   // 0: no drop shadow
};

/** A centred row of one repeated shape, each its own artwork layer (a row the upgrade re-tiles). */
struct StockRow
{
    const char* shape = nullptr;
    int count = 0;
    float y = 0.0f;             // fraction of the picture's height
    float span = 0.0f;          // fraction of the picture's width the row covers
};

struct StockGreeting
{
    const char* style = nullptr;   // a built-in text style's name; null: no text layer
    const char* words = nullptr;   // null: the style's sample words
    float x = 0.5f, y = 0.5f;
    float width = 0.5f;            // fraction of the picture's width
};

struct StockLook
{
    const char* category;
    const char* name;

    // Background: a paper (tinted or not) or a colour.
    const char* paper;             // null: colour
    std::uint32_t colour;          // 0xRRGGBB: the colour, or the paper's tint
    float tint;                    // paper tint strength

    // The photo on the card.
    float photoSize, photoX, photoY, photoTurn;
    int mat;                       // ready-made mat style, -1: none

    int shadowDirection;           // 0 centred, 1 down, 2 down-right
    float shadowOpacity;

    const char* snow;              // "" : none
    float snowStrength;
    std::uint32_t tone;            // 0xRRGGBB
    float toneStrength, saturation, contrast, paperTexture;

    std::vector<StockArtwork> artwork;
    StockRow row;
    StockGreeting greeting;
};

/** Every look, category by category. */
const std::vector<StockLook>& getStockLooks();
