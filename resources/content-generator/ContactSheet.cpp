/*
 * Reduces each drawn picture to small previews and arranges them on one tall image with headings
 * and labels. makeContactSheetEntry chooses the reduction by format and option while the full
 * picture is at hand, so an entry keeps small images instead of the picture. drawContactSheet
 * later sorts the entries into sections by the same tests and runs one layout twice, first for the
 * height, then for the drawing. Its cell sizes must match the preview sizes chosen earlier.
 */
#include "resources/content-generator/ContactSheet.h"

#include "resources/content-generator/ContentThumbnails.h"
#include "resources/content-generator/PictureFiles.h"

namespace
{
    constexpr int sheetWidth = 1720;
    constexpr int margin = 20;
    constexpr int tileCell = 256;
    constexpr int shapeCell = 256;
    constexpr int labelHeight = 22;

    const juce::Colour background (30, 30, 34);
    const juce::Colour labelColour (226, 226, 226);

    // Among JPEGs the option alone tells the two kinds apart: above 0 is a tile, exactly 0 a
    // sheet. Making the previews and sorting the sections both rely on these tests, so the two
    // agree.
    bool isTile (const ContentItemSpec& spec)   { return spec.format == StoredFormat::jpeg && spec.option > 0; }
    bool isSheet (const ContentItemSpec& spec)  { return spec.format == StoredFormat::jpeg && spec.option == 0; }

    juce::String itemPath (const ContentItemSpec& spec)
    {
        return juce::String (spec.category) + "/" + spec.name + (spec.format == StoredFormat::jpeg ? ".jpg" : ".png");
    }

    void drawChecker (juce::Graphics& g, juce::Rectangle<int> area)
    {
        constexpr int square = 16;

        for (int y = area.getY(); y < area.getBottom(); y += square)
            for (int x = area.getX(); x < area.getRight(); x += square)
            {
                const bool dark = (((x - area.getX()) / square) + ((y - area.getY()) / square)) % 2 == 0;
                g.setColour (dark ? juce::Colour (150, 150, 150) : juce::Colour (200, 200, 200));
                g.fillRect (juce::Rectangle<int> (x, y, square, square).getIntersection (area));
            }
    }

    /** A row-major layout of cells of one size, with a heading; returns the y below it. */
    template <typename DrawCell>
    int drawSection (juce::Graphics& g, int y, const juce::String& heading, int count, int cellWidth, int cellHeight,
                     DrawCell&& drawCell)
    {
        // An empty section takes no room: no heading, and y stays as it was.
        if (count == 0)
            return y;

        g.setColour (labelColour);
        g.setFont (juce::Font ("DejaVu Sans", 20.0f, juce::Font::bold));
        g.drawText (heading, margin, y, sheetWidth - 2 * margin, 30, juce::Justification::centredLeft);
        y += 36;

        // The left margin is taken off once and each cell brings its own right margin: cells 256
        // wide give 1700 / 276 = 6 columns, cells 520 wide give 1700 / 540 = 3. The minimum of one
        // column keeps the divisions below from dividing by zero.
        const int columns = juce::jmax (1, (sheetWidth - margin) / (cellWidth + margin));

        for (int i = 0; i < count; ++i)
        {
            const int column = i % columns, row = i / columns;
            drawCell (i, juce::Rectangle<int> (margin + column * (cellWidth + margin), y + row * (cellHeight + margin),
                                               cellWidth, cellHeight));
        }

        // Rounds up so that a part-filled last row counts: 38 cells in 6 columns give (38 + 5) / 6
        // = 7 rows.
        const int rows = (count + columns - 1) / columns;
        return y + rows * (cellHeight + margin) + margin;
    }

    void drawLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
    {
        g.setColour (labelColour);
        g.setFont (juce::Font ("DejaVu Sans", 13.0f, juce::Font::plain));
        g.drawFittedText (text, area, juce::Justification::centredLeft, 1, 0.8f);
    }
}

ContactSheetEntry makeContactSheetEntry (const ContentItemSpec& spec, const GeneratedPicture& picture,
                                         const GeneratedPicture* thumbnail)
{
    ContactSheetEntry entry;
    // Borrowed, not copied: the row must outlive the entry, as rows of the static content table
    // do.
    entry.spec = &spec;

    if (isTile (spec))
    {
        // Two by two copies, reduced; and the full-size middle of the repeat, where the four copies meet.
        entry.preview = toImage (averageDown (picture, { 0.0f, 0.0f, 2.0f * (float) picture.width, 2.0f * (float) picture.height },
                                              tileCell, tileCell, true));
        // For a 1024-pixel tile the area runs from 896 to 1152 on both axes. Source and output are
        // both 256 wide, so pixels come through one to one, and wrapping turns 1024 and up into 0
        // and up.
        const float half = (float) tileCell * 0.5f;
        entry.detail = toImage (averageDown (picture, { (float) picture.width - half, (float) picture.height - half,
                                                        (float) tileCell, (float) tileCell }, tileCell, tileCell, true));
    }
    else if (isSheet (spec))
    {
        // Multiplying before dividing keeps the integer height exact: 512 * 1536 / 2048 = 384, the
        // picture height that the sheet cells reserve.
        entry.preview = toImage (averageDown (picture, { 0.0f, 0.0f, (float) picture.width, (float) picture.height },
                                              2 * tileCell, 2 * tileCell * picture.height / picture.width, false));
    }
    else if (spec.format == StoredFormat::maskPng)
    {
        // One side length serves as width and height, which relies on snow pictures being square;
        // checkTable refuses others.
        entry.preview = toImage (snowOnWinterBlue (picture, { 0.0f, 0.0f, (float) picture.width, (float) picture.height },
                                                   2 * tileCell));
    }
    else
    {
        // The larger side becomes 256 and the other follows: 1280 x 2048 gives a factor of 0.125
        // and a preview of 160 x 256.
        const float fit = (float) shapeCell / (float) juce::jmax (picture.width, picture.height);
        entry.preview = toImage (averageDown (picture, { 0.0f, 0.0f, (float) picture.width, (float) picture.height },
                                              juce::roundToInt ((float) picture.width * fit),
                                              juce::roundToInt ((float) picture.height * fit), false));
    }

    // Without a thumbnail the image stays invalid, which is how drawContactSheet knows to leave
    // the entry out of the last section.
    if (thumbnail != nullptr)
        entry.thumbnail = toImage (*thumbnail);

    return entry;
}

juce::Image drawContactSheet (const std::vector<ContactSheetEntry>& entries)
{
    std::vector<const ContactSheetEntry*> tiles, sheets, snow, shapes, thumbnails;

    for (const auto& entry : entries)
    {
        // An entry goes into exactly one of these four lists, the last taking whatever is left
        // over. The thumbnail list is filled in addition, so an item with a thumbnail appears
        // twice on the sheet.
        if (isTile (*entry.spec))                          tiles.push_back (&entry);
        else if (isSheet (*entry.spec))                    sheets.push_back (&entry);
        else if (entry.spec->format == StoredFormat::maskPng) snow.push_back (&entry);
        else                                               shapes.push_back (&entry);

        if (entry.thumbnail.isValid())
            thumbnails.push_back (&entry);
    }

    // Drawn twice: once to measure, once into the sheet.
    const auto layout = [&] (juce::Graphics& g)
    {
        int y = margin;

        y = drawSection (g, y, "Paper tiles: 2 x 2 repeat, and the full-size middle where four copies meet",
                         (int) tiles.size(), 2 * tileCell + 8, tileCell + labelHeight, [&] (int i, juce::Rectangle<int> cell)
        {
            const auto& e = *tiles[(size_t) i];
            g.drawImageAt (e.preview, cell.getX(), cell.getY());
            g.drawImageAt (e.detail, cell.getX() + tileCell + 8, cell.getY());
            drawLabel (g, juce::String (e.spec->name) + "  (option " + juce::String (e.spec->option) + ")",
                       cell.withTop (cell.getY() + tileCell).withHeight (labelHeight));
        });

        // Three halves of 256 is 384, the preview height of a 4:3 sheet reduced to 512 wide. A
        // squarer sheet would overrun its cell.
        y = drawSection (g, y, "Paper sheets", (int) sheets.size(), 2 * tileCell, tileCell * 3 / 2 + labelHeight,
                         [&] (int i, juce::Rectangle<int> cell)
        {
            const auto& e = *sheets[(size_t) i];
            g.drawImageAt (e.preview, cell.getX(), cell.getY());
            drawLabel (g, e.spec->name, cell.withTop (cell.getY() + e.preview.getHeight()).withHeight (labelHeight));
        });

        y = drawSection (g, y, "Snow on dark blue", (int) snow.size(), 2 * tileCell, 2 * tileCell + labelHeight,
                         [&] (int i, juce::Rectangle<int> cell)
        {
            const auto& e = *snow[(size_t) i];
            g.drawImageAt (e.preview, cell.getX(), cell.getY());
            drawLabel (g, e.spec->name, cell.withTop (cell.getY() + 2 * tileCell).withHeight (labelHeight));
        });

        y = drawSection (g, y, "Shapes on a checkerboard", (int) shapes.size(), shapeCell, shapeCell + labelHeight,
                         [&] (int i, juce::Rectangle<int> cell)
        {
            const auto& e = *shapes[(size_t) i];
            // The label strip is cut off first, so the checkerboard and the centring use the
            // picture area alone.
            const auto square = cell.withHeight (shapeCell);
            drawChecker (g, square);
            g.drawImageAt (e.preview, square.getCentreX() - e.preview.getWidth() / 2,
                           square.getCentreY() - e.preview.getHeight() / 2);
            // "Shapes/Winter/Trees/Pine Tree.png" is labelled "Winter/Trees/Pine Tree.png". A path
            // without "Shapes/" would get an empty label.
            drawLabel (g, itemPath (*e.spec).fromFirstOccurrenceOf ("Shapes/", false, false),
                       cell.withTop (square.getBottom()).withHeight (labelHeight));
        });

        y = drawSection (g, y, "Thumbnails", (int) thumbnails.size(), thumbnailSide, thumbnailSide + labelHeight,
                         [&] (int i, juce::Rectangle<int> cell)
        {
            const auto& e = *thumbnails[(size_t) i];
            g.drawImageAt (e.thumbnail, cell.getX(), cell.getY());
            drawLabel (g, e.spec->name, cell.withTop (cell.getY() + thumbnailSide).withHeight (labelHeight));
        });

        return y;
    };

    // The positions in the layout do not depend on the size of the image, so one pixel is enough;
    // drawing outside it is clipped away.
    juce::Image measure (juce::Image::RGB, 1, 1, true, juce::SoftwareImageType());
    juce::Graphics measuring (measure);
    const int height = layout (measuring);

    juce::Image sheet (juce::Image::RGB, sheetWidth, height, true, juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (background);
    layout (g);
    return sheet;
}
