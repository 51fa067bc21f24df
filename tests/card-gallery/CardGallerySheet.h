// One sheet of the card gallery: a title, then a grid of labelled tiles, each a card (or a part of one) drawn
// over a checkerboard so that transparency shows. Written as a PNG. Main thread of the gallery program.
#pragma once

#include "core/image/SxImageRgbaBytes.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

class CardGallerySheet
{
public:
    /** A sheet of tiles tileWidth x tileHeight in rows of columns. */
    CardGallerySheet (juce::String title, int columns, int tileWidth, int tileHeight);

    /** The whole card scaled to the tile (area average), labelled. A card that is blank (one colour
        everywhere, or absent) is drawn anyway and counted in blankTiles.
    */
    void addCard (const juce::String& label, const SxImageRgbaBytes* card);

    /** The part of the card at (x, y) of the tile's size, at one card pixel per sheet pixel, labelled. */
    void addCrop (const juce::String& label, const SxImageRgbaBytes* card, int x, int y);

    /** The part of the card at (x, y), width x height, scaled to the tile (area average), labelled. */
    void addPart (const juce::String& label, const SxImageRgbaBytes* card, int x, int y, int width, int height);

    /** Writes the sheet into folder/fileName; false when the file could not be written. */
    bool write (const juce::File& folder, const juce::String& fileName) const;

    int getTileCount() const noexcept                    { return (int) tiles.size(); }

    /** The labels of the blank tiles. */
    juce::StringArray blankTiles;

private:
    struct Tile
    {
        juce::String label;
        juce::Image picture;
    };

    void addTile (const juce::String& label, const SxImageRgbaBytes* card, const SxImageRgbaBytes& shown);
    juce::Image render() const;

    juce::String title;
    int columns, tileWidth, tileHeight;
    std::vector<Tile> tiles;
};

/** True when the picture has more than one pixel value (alpha included). */
bool isBlankPicture (const SxImageRgbaBytes* picture);
