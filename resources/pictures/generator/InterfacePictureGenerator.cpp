// Draws every interface picture of the table into "<name>.png" in the output folder, and a contact sheet
// that shows each one at the size the program draws it, on a dark and a light ground, for review.
//
//   glintwood_picture_generator <output folder> <contact sheet.png>
//
// Build tool: runs at build time on one thread, without a display. The output is byte-identical from run
// to run, so the embedded pictures only change when the drawing code does.

#include "resources/pictures/generator/InterfacePictureTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
    bool isValidPictureName (const juce::String& name)
    {
        return name.isNotEmpty() && name.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789_");
    }

    bool isBlank (const juce::Image& image)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (pixels.getPixelColour (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    juce::Image drawPicture (const InterfacePictureSpec& spec)
    {
        juce::Image image (juce::Image::ARGB, spec.width, spec.height, true, juce::SoftwareImageType());

        {
            juce::Graphics g (image);
            spec.draw (g, spec.width, spec.height);
        }

        return image;
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        juce::MemoryOutputStream bytes;

        if (! juce::PNGImageFormat().writeImageToStream (image, bytes))
            return false;

        // Unchanged bytes leave the file alone.
        if (file.existsAsFile() && file.getSize() == (juce::int64) bytes.getDataSize())
        {
            juce::MemoryBlock old;

            if (file.loadFileAsData (old) && old == bytes.getMemoryBlock())
                return true;
        }

        return file.replaceWithData (bytes.getData(), bytes.getDataSize());
    }

    //==============================================================================
    // The contact sheet: one row per picture with its name and size, then the picture at half size on the
    // panels' dark grey (53) and on a light grey, then the half-size picture enlarged without smoothing (on
    // the light grey when its ink is dark).
    // A picture wider than a tile at half size is shown reduced to fit, and one too large for the enlarged
    // column shows its top-left corner there; every tile is clipped, so nothing spills into its neighbours.

    constexpr int margin = 16;
    constexpr int nameColumn = 240;
    constexpr int tileSide = 150;
    constexpr int tilePadding = 6;
    constexpr int zoomSide = 280;
    constexpr int detailZoom = 2;

    const juce::Colour darkGround (53, 53, 53);
    const juce::Colour lightGround (232, 232, 232);

    juce::Image renderAtHalfSize (const juce::Image& picture)
    {
        const int w = juce::jmax (1, picture.getWidth() / 2);
        const int h = juce::jmax (1, picture.getHeight() / 2);
        juce::Image half (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());

        juce::Graphics g (half);
        g.drawImage (picture, { 0.0f, 0.0f, (float) w, (float) h });
        return half;
    }

    /** The size a half-size picture takes in a tile: itself, or reduced to the tile's inner width. */
    juce::Rectangle<int> tileArea (const juce::Image& half)
    {
        const int room = tileSide - 2 * tilePadding;

        if (half.getWidth() <= room)
            return half.getBounds();

        return { room, juce::jmax (1, half.getHeight() * room / half.getWidth()) };
    }

    void drawTile (juce::Graphics& g, juce::Rectangle<int> tile, juce::Colour ground, const juce::Image& half)
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (tile);
        g.setColour (ground);
        g.fillRect (tile);

        const auto area = tileArea (half).withCentre (tile.getCentre());
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (half, area.toFloat());
    }

    /** True when the enlarged column can show the whole half-size picture. */
    bool zoomFitsWhole (const juce::Image& half, int rowHeight)
    {
        return half.getWidth() <= zoomSide - 2 * tilePadding && half.getHeight() <= rowHeight - 2 * tilePadding;
    }

    /** True for a picture drawn mostly in dark ink (the eyes of the light layer rows), which would vanish on
        the dark ground.
    */
    bool isMostlyDark (const juce::Image& half)
    {
        const juce::Image::BitmapData pixels (half, juce::Image::BitmapData::readOnly);
        double weight = 0.0, brightness = 0.0;

        for (int y = 0; y < half.getHeight(); ++y)
        {
            for (int x = 0; x < half.getWidth(); ++x)
            {
                const auto colour = pixels.getPixelColour (x, y);
                weight += colour.getFloatAlpha();
                brightness += colour.getFloatAlpha() * colour.getPerceivedBrightness();
            }
        }

        return weight > 0.0 && brightness / weight < 0.3;
    }

    void drawZoom (juce::Graphics& g, juce::Rectangle<int> tile, const juce::Image& half)
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (tile);
        g.setColour (isMostlyDark (half) ? lightGround : darkGround);
        g.fillRect (tile);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

        if (! zoomFitsWhole (half, tile.getHeight()))
        {
            // The top-left corner at a fixed enlargement: corners and edges show a large picture's
            // drawing better than its (usually plain) middle.
            const auto area = juce::Rectangle<int> (half.getWidth() * detailZoom, half.getHeight() * detailZoom)
                                  .withPosition (tile.getPosition() + juce::Point<int> (tilePadding, tilePadding));
            g.drawImage (half, area.toFloat());
            return;
        }

        // The frame drawn round the picture stays inside the tile.
        const auto room = tile.reduced (tilePadding);
        const int zoom = juce::jlimit (1, 12, juce::jmin (room.getWidth() / half.getWidth(),
                                                          room.getHeight() / half.getHeight()));
        const auto area = juce::Rectangle<int> (half.getWidth() * zoom, half.getHeight() * zoom)
                              .withCentre (tile.getCentre());
        g.drawImage (half, area.toFloat());

        g.setColour (juce::Colours::white.withAlpha (0.25f));
        g.drawRect (area.expanded (1));
    }

    juce::Image drawContactSheet (const juce::Array<std::pair<const InterfacePictureSpec*, juce::Image>>& pictures)
    {
        juce::Array<juce::Image> halves;
        juce::Array<int> rowHeights;
        int height = margin + 30;

        for (auto& entry : pictures)
        {
            halves.add (renderAtHalfSize (entry.second));
            const int shown = tileArea (halves.getLast()).getHeight() + 2 * tilePadding;
            rowHeights.add (juce::jmax (tileSide, shown));
            height += rowHeights.getLast() + margin;
        }

        const int width = margin + nameColumn + 2 * (tileSide + margin) + zoomSide + margin;
        juce::Image sheet (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (sheet);
        const juce::Font nameFont ("DejaVu Sans", 16.0f, juce::Font::plain);
        const juce::Font noteFont ("DejaVu Sans", 12.0f, juce::Font::plain);
        const auto textWidth = nameColumn - 8;

        g.fillAll (juce::Colour (24, 24, 24));
        g.setColour (juce::Colour (250, 250, 250));
        g.setFont (noteFont);
        g.drawText ("Interface pictures at the size the program draws them (half their pixels), on dark and on "
                    "light; last column: the same, enlarged",
                    margin, margin, width - 2 * margin, 20, juce::Justification::centredLeft);

        int y = margin + 30;

        for (int i = 0; i < pictures.size(); ++i)
        {
            const auto& spec = *pictures.getReference (i).first;
            const auto& half = halves.getReference (i);
            const int rowHeight = rowHeights[i];
            int x = margin;

            // Long names shrink sideways rather than lose their ends, which tell the pieces apart.
            g.setColour (juce::Colour (250, 250, 250));
            g.setFont (nameFont);
            g.drawFittedText (spec.name, x, y, textWidth, 22, juce::Justification::centredLeft, 1, 0.5f);
            g.setFont (noteFont);
            g.setColour (juce::Colour (170, 170, 170));
            g.drawText (juce::String (spec.width) + " x " + juce::String (spec.height) + " px, drawn at "
                            + juce::String (half.getWidth()) + " x " + juce::String (half.getHeight()),
                        x, y + 22, textWidth, 18, juce::Justification::centredLeft);

            if (tileArea (half) != half.getBounds())
                g.drawText ("tiles: reduced to fit", x, y + 40, textWidth, 18, juce::Justification::centredLeft);

            if (! zoomFitsWhole (half, rowHeight))
                g.drawText ("enlarged: its top-left corner", x, y + 58, textWidth, 18,
                            juce::Justification::centredLeft);

            x += nameColumn;

            drawTile (g, { x, y, tileSide, rowHeight }, darkGround, half);
            x += tileSide + margin;
            drawTile (g, { x, y, tileSide, rowHeight }, lightGround, half);
            x += tileSide + margin;
            drawZoom (g, { x, y, zoomSide, rowHeight }, half);

            y += rowHeight + margin;
        }

        return sheet;
    }
}

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: glintwood_picture_generator <output folder> <contact sheet.png>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto sheetFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    juce::StringArray seen;
    juce::Array<std::pair<const InterfacePictureSpec*, juce::Image>> drawn;

    for (auto& spec : getInterfacePictureTable())
    {
        const juce::String name (spec.name);

        if (! isValidPictureName (name) || seen.contains (name) || spec.width <= 0 || spec.height <= 0
            || spec.draw == nullptr)
        {
            std::cerr << "bad table row \"" << name << "\": names are unique lowercase words with underscores,"
                         " sizes positive\n";
            return 1;
        }

        seen.add (name);
        const auto image = drawPicture (spec);

        if (isBlank (image) != spec.transparent)
        {
            std::cerr << name << (spec.transparent ? " must be wholly transparent\n" : " came out blank\n");
            return 1;
        }

        const auto file = folder.getChildFile (name + ".png");

        if (! writePng (image, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        drawn.add ({ &spec, image });
    }

    if (! writePng (drawContactSheet (drawn), sheetFile))
    {
        std::cerr << "cannot write " << sheetFile.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
