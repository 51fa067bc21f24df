/*
 * Collects pictures of cards as labelled tiles and paints them on one page that is saved as a PNG.
 * A card goes through addCard, addCrop or addPart, which reduce it to a picture no larger than the
 * tile; addTile then notes blank cards and stores a JUCE image. The page is composed when write
 * calls render, so the tiles have to be added before that. Tiles fill the grid row by row in the
 * order they were added.
 */
#include "CardGallerySheet.h"

#include <memory>

namespace
{
    constexpr int margin = 14, labelHeight = 20, titleHeight = 40;

    /** The picture as a JUCE image with straight alpha turned into JUCE's premultiplied form. */
    juce::Image toJuceImage (const SxImageRgbaBytes& picture)
    {
        juce::Image image (juce::Image::ARGB, picture.width, picture.height, true, juce::SoftwareImageType());
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < picture.height; ++y)
        {
            const std::uint8_t* p = picture.getLinePointer (y);
            // Each pixel is four bytes with alpha first, while juce::Colour takes alpha last.
            // setPixelColour does the premultiplying.
            for (int x = 0; x < picture.width; ++x, p += 4)
                pixels.setPixelColour (x, y, juce::Colour (p[1], p[2], p[3], p[0]));
        }

        return image;
    }

    // Fills the area light, then lays dark 12 px squares 24 px apart. Odd rows start 12 px further
    // right, and squares that pass the edge are cut to the area.
    void drawCheckerboard (juce::Graphics& g, juce::Rectangle<int> area)
    {
        g.setColour (juce::Colour (0xffcccccc));
        g.fillRect (area);
        g.setColour (juce::Colour (0xff999999));
        for (int y = area.getY(); y < area.getBottom(); y += 12)
            for (int x = area.getX() + (((y - area.getY()) / 12) % 2) * 12; x < area.getRight(); x += 24)
                g.fillRect (juce::Rectangle<int> (x, y, 12, 12).getIntersection (area));
    }
}

// True for a null or empty picture and for one whose pixels all equal the first. Bytes are
// compared per channel: byte 6 of a row is channel 2 of pixel 1 and is checked against first[2].
bool isBlankPicture (const SxImageRgbaBytes* picture)
{
    if (picture == nullptr || picture->width <= 0 || picture->height <= 0)
        return true;

    const std::uint8_t* first = picture->getLinePointer (0);
    for (int y = 0; y < picture->height; ++y)
    {
        const std::uint8_t* p = picture->getLinePointer (y);
        for (int x = 0; x < picture->width * 4; ++x)
            if (p[x] != first[x % 4])
                return false;
    }

    return true;
}

CardGallerySheet::CardGallerySheet (juce::String sheetTitle, int columnCount, int width, int height)
    : title (std::move (sheetTitle)), columns (columnCount), tileWidth (width), tileHeight (height)
{
}

void CardGallerySheet::addCard (const juce::String& label, const SxImageRgbaBytes* card)
{
    // An absent card still takes a place in the grid, and the nullptr passed on makes addTile list
    // it as blank.
    if (card == nullptr)
    {
        addTile (label, nullptr, SxImageRgbaBytes (tileWidth, tileHeight));
        return;
    }

    // Fitted inside the tile, keeping the card's proportions.
    const double k = std::min ((double) tileWidth / card->width, (double) tileHeight / card->height);
    // The clone is resized because addTile still needs the untouched card for its blank check. An
    // 800 x 600 card in a 200 x 200 tile gives k = 0.25 and a 200 x 150 picture; a small card is
    // enlarged the same way.
    std::unique_ptr<SxImageRgbaBytes> shown (SxImageRgbaBytes::clone (*card));
    shown->resize (std::max (1, (int) std::lround (card->width * k)), std::max (1, (int) std::lround (card->height * k)), 4);
    addTile (label, card, *shown);
}

void CardGallerySheet::addCrop (const juce::String& label, const SxImageRgbaBytes* card, int x, int y)
{
    addPart (label, card, x, y, tileWidth, tileHeight);
}

void CardGallerySheet::addPart (const juce::String& label, const SxImageRgbaBytes* card, int x, int y,
                                int width, int height)
{
    if (card == nullptr)
    {
        addTile (label, nullptr, SxImageRgbaBytes (tileWidth, tileHeight));
        return;
    }

    // The size is limited to the card first, so the upper bounds of the clamps below cannot fall
    // below 0. A part 300 wide asked for at x = 900 of a card 1000 wide starts at 700 instead.
    SxImageRgbaBytes shown (std::min (width, card->width), std::min (height, card->height));
    x = std::clamp (x, 0, card->width - shown.width);
    y = std::clamp (y, 0, card->height - shown.height);
    const SxRect source { (float) x, (float) y, (float) (x + shown.width - 1), (float) (y + shown.height - 1) };
    shown.copyRectFrom (*card, source, 0, 0);

    // Parts are only ever reduced. One smaller than the tile keeps its pixels one to one and is
    // centred by render.
    if (shown.width > tileWidth || shown.height > tileHeight)
    {
        const double k = std::min ((double) tileWidth / shown.width, (double) tileHeight / shown.height);
        shown.resize (std::max (1, (int) std::lround (shown.width * k)), std::max (1, (int) std::lround (shown.height * k)), 4);
    }

    addTile (label, card, shown);
}

void CardGallerySheet::addTile (const juce::String& label, const SxImageRgbaBytes* card, const SxImageRgbaBytes& shown)
{
    // The whole card is judged, not the part shown, so a crop of a plain area in a varied card is
    // not listed.
    if (isBlankPicture (card))
        blankTiles.add (title + ": " + label);

    tiles.push_back ({ label, toJuceImage (shown) });
}

juce::Image CardGallerySheet::render() const
{
    // Rounds up: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows. The column count must not be 0.
    const int rows = ((int) tiles.size() + columns - 1) / columns;
    const int width = margin + columns * (tileWidth + margin);
    const int height = titleHeight + rows * (tileHeight + labelHeight + margin) + margin;

    juce::Image page (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (page);
    g.fillAll (juce::Colour (0xff2a2a2a));

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("DejaVu Sans", 20.0f, juce::Font::bold));
    g.drawText (title, margin, 0, width - 2 * margin, titleHeight, juce::Justification::centredLeft);
    g.setFont (juce::Font ("DejaVu Sans", 13.0f, juce::Font::plain));

    for (size_t i = 0; i < tiles.size(); ++i)
    {
        const int column = (int) i % columns, row = (int) i / columns;
        const int x = margin + column * (tileWidth + margin);
        const int y = titleHeight + row * (tileHeight + labelHeight + margin);
        const auto& picture = tiles[i].picture;
        const juce::Rectangle<int> area (x + (tileWidth - picture.getWidth()) / 2, y + (tileHeight - picture.getHeight()) / 2,
                                         picture.getWidth(), picture.getHeight());

        drawCheckerboard (g, area);
        g.drawImageAt (picture, area.getX(), area.getY());

        g.setColour (juce::Colour (0xffdddddd));
        g.drawText (tiles[i].label, x, y + tileHeight + 2, tileWidth, labelHeight - 2, juce::Justification::centred);
    }

    return page;
}

bool CardGallerySheet::write (const juce::File& folder, const juce::String& fileName) const
{
    const auto file = folder.getChildFile (fileName);
    // A juce::FileOutputStream appends to an existing file, so an older sheet has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (out.failedToOpen())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (render(), out);
}
