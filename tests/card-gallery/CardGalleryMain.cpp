// card_gallery <output folder>: the synthetic photo made into cards, one PNG sheet per topic: colour
// backgrounds, every paper of the archive, shadows, the photo border, snow, paper texture, saturation and
// exposure, tone, one card at full size, the photo mats, and the placed items with artwork layers. Exits 1
// when a sheet cannot be written or a card on it is blank.

#include "CardGalleryArtwork.h"
#include "CardGalleryCards.h"
#include "CardGalleryMats.h"
#include "CardGallerySheet.h"

#include "bench/support/SyntheticPhoto.h"
#include "core/archive/ContentArchive.h"
#include "core/items/DuskmoorItem.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <iostream>

namespace
{
    // 420 x 280 has the 3:2 shape of the photos, so a whole card fills its tile: 1400 / 420 and
    // 933 / 280 are both about 3.33.
    constexpr int columns = 4, tileWidth = 420, tileHeight = 280;

    /** A working-size card with the gallery's look, changed by adjust, rendered and added to the sheet. */
    void addCard (CardGallerySheet& sheet, SxImageRgbaBytes& photo, const juce::String& label,
                  const std::function<void (GlintwoodEffect&)>& adjust)
    {
        // Each tile starts from a new card, so what adjust changes on one cannot carry over to the
        // next.
        auto card = makeGalleryCard (photo);
        adjust (*card);
        // The rendered copy lives only until the end of this statement; the pointer is null when
        // the layer gave no picture.
        sheet.addCard (label, renderGalleryCard (*card, photo).get());
    }

    // Takes alpha last and opaque by default, while makeSxPixel wants it first. The casts keep
    // only the low eight bits, so parts must lie in 0 to 255: 300 would turn into 44.
    SxPixel colour (int r, int g, int b, int a = 255)    { return makeSxPixel ((std::uint8_t) a, (std::uint8_t) r, (std::uint8_t) g, (std::uint8_t) b); }

    // Two decimals for labels: 0.25 gives "0.25" and 1 gives "1.00".
    juce::String number (float v)                          { return juce::String (v, 2); }

    //==============================================================================
    CardGallerySheet photoSheet (SxImageRgbaBytes& photo)
    {
        // Two tiles of half the photo's size: the first shows all of it scaled down, the second a
        // part at its own pixels.
        CardGallerySheet sheet ("The photo the cards are made of (1400 x 933)", 2, 700, 467);
        sheet.addCard ("whole", &photo);
        sheet.addCrop ("the house at 1:1", &photo, 680, 330);
        return sheet;
    }

    CardGallerySheet backgrounds (SxImageRgbaBytes& photo)
    {
        CardGallerySheet sheet ("Colour backgrounds", columns, tileWidth, tileHeight);
        struct Case { const char* label; SxPixel colour; float strength; int style; };
        const Case cases[] = { { "white, strength 1", colour (255, 255, 255), 1.0f, 0 },
                               { "deep red, strength 1", colour (150, 20, 30), 1.0f, 0 },
                               { "navy, strength 0.5", colour (20, 30, 90), 0.5f, 0 },
                               { "green, strength 0.5", colour (30, 120, 50), 0.5f, 0 },
                               { "paper style, no paper named: cream", colour (245, 235, 210), 1.0f, 1 } };

        // The lambdas here and in the sheets below may hold loop variables by reference because
        // addCard calls adjust before it returns and keeps nothing of it.
        for (const auto& c : cases)
            addCard (sheet, photo, c.label, [&c] (GlintwoodEffect& card)
            {
                card.backgroundStyle = c.style;
                card.backgroundPaper = c.style == 0 ? "01_t" : "";
                card.backgroundColor = c.colour;
                card.backgroundStrength = c.strength;
            });

        return sheet;
    }

    CardGallerySheet papers (SxImageRgbaBytes& photo)
    {
        CardGallerySheet sheet ("Every paper of the archive (tiles at their option, sheets covering)", columns, tileWidth, tileHeight);

        // The names are read from the archive at run time, so a paper added there gets its tile
        // without a change here.
        for (const auto& name : getContentArchiveItemNames ("Glintwood_Papers", false))
        {
            // The ending only chooses the wording of the label: "01_t" is called a tile,
            // "70_winter-watercolour" a sheet. The card is given the whole name either way.
            const bool tile = name.endsWithIgnoreCase ("_t");
            const auto option = getContentArchiveItemOption ("Glintwood_Papers", name);
            const auto label = name + (tile ? " (tile, option \"" + option + "\")" : " (sheet)");
            addCard (sheet, photo, label, [&name] (GlintwoodEffect& card) { card.backgroundPaper = name; });
        }

        // The gallery's look has tint strength 0, so this case sets the strength along with the
        // colour.
        addCard (sheet, photo, "01_t tinted red, 0.6", [] (GlintwoodEffect& card)
        {
            card.backgroundPaperColor = colour (200, 30, 40);
            card.backgroundPaperTintStrength = 0.6f;
        });

        return sheet;
    }

    CardGallerySheet shadows (SxImageRgbaBytes& photo)
    {
        CardGallerySheet sheet ("Shadows (opacity 0.8, distance 0.8; soft 1, hard 0.1)", columns, tileWidth, tileHeight);
        // Shadows switched off and shadows at opacity 0 are two separate settings, shown side by
        // side so that any difference between them can be seen.
        addCard (sheet, photo, "shadows off", [] (GlintwoodEffect& card) { card.renderShadows = false; });
        addCard (sheet, photo, "opacity 0", [] (GlintwoodEffect& card) { card.shadowOpacity = 0.0f; });

        // The position in this list is the shadowDirection value, so its order must match the
        // meaning of 0, 1 and 2.
        const char* directions[] = { "centred", "down", "down-right" };
        // Three directions with two softnesses make six tiles; with the two above, the sheet has
        // two full rows of four.
        for (int direction = 0; direction < 3; ++direction)
            for (float softness : { 1.0f, 0.1f })
                addCard (sheet, photo, juce::String (directions[direction]) + (softness > 0.5f ? ", soft" : ", hard"),
                         [direction, softness] (GlintwoodEffect& card)
                         {
                             card.shadowDirection = direction;
                             // Stronger and further out than the gallery's own 0.6 and 0.5, which
                             // makes direction and softness easier to tell apart.
                             card.shadowOpacity = 0.8f;
                             card.shadowDistance = 0.8f;
                             card.shadowSoftness = softness;
                         });

        return sheet;
    }

    CardGallerySheet borders (SxImageRgbaBytes& photo)
    {
        CardGallerySheet sheet ("Photo border", columns, tileWidth, tileHeight);
        struct Case { const char* label; float size; SxPixel colour; float degrees; };
        const Case cases[] = { { "none", 0.0f, colour (255, 255, 255), 0.0f },
                               { "0.3 white", 0.3f, colour (255, 255, 255), 0.0f },
                               { "0.6 black", 0.6f, colour (0, 0, 0), 0.0f },
                               { "1 gold, turned 6 degrees", 1.0f, colour (212, 175, 55), 6.0f } };

        for (const auto& c : cases)
            addCard (sheet, photo, c.label, [&c, &photo] (GlintwoodEffect& card)
            {
                // Smaller than the usual 0.78, so the margin on each side grows from 11 % to 14 %
                // of the card and gives the border and the turned photo more room. The case
                // without a border uses the same size, so the four tiles can be compared.
                placeGalleryPhoto (card, photo, 0.72f, 0.0f, 0.0f, c.degrees);
                card.photoItem->strokeSize = c.size;
                card.photoItem->strokeColor = c.colour;
            });

        return sheet;
    }

    CardGallerySheet snow (SxImageRgbaBytes& photo)
    {
        CardGallerySheet sheet ("Snow (strength 1)", columns, tileWidth, tileHeight);
        addCard (sheet, photo, "no snow", [] (GlintwoodEffect& card) { card.snowFileName = ""; });

        // Like the papers, the snow pictures are listed from the archive, one tile for each name.
        for (const auto& name : getContentArchiveItemNames ("SnowContent", false))
            addCard (sheet, photo, "\"" + name + "\"", [&name] (GlintwoodEffect& card)
            {
                card.snowFileName = name;
                // The sheet's title promises strength 1, while the gallery's look has 0.75.
                card.snowStrength = 1.0f;
            });

        // Only the strength changes here, because the gallery's look already uses snow "1".
        addCard (sheet, photo, "\"1\" at strength 0.4", [] (GlintwoodEffect& card) { card.snowStrength = 0.4f; });
        return sheet;
    }

    CardGallerySheet texture (SxImageRgbaBytes& photo)
    {
        CardGallerySheet sheet ("Paper texture (whole card, then a part at one card pixel per pixel)", 3, tileWidth, tileHeight);
        // Keeps the three renders alive, since each is used twice: whole in the first row, then as
        // a crop in the second.
        std::vector<std::unique_ptr<SxImageRgbaBytes>> cards;

        for (float strength : { 0.0f, 0.25f, 1.0f })
        {
            auto card = makeGalleryCard (photo);
            card->paperStrength = strength;
            cards.push_back (renderGalleryCard (*card, photo));
            sheet.addCard ("texture " + number (strength), cards.back().get());
        }

        // The crops follow in a loop of their own so that, with three columns, each stands under
        // its whole card. The label works the strength out from the index again (0, 0.25, 1), so
        // it has to be changed together with the list in the loop above.
        for (size_t i = 0; i < cards.size(); ++i)
            sheet.addCrop ("texture " + number (i == 0 ? 0.0f : (i == 1 ? 0.25f : 1.0f)) + ", part", cards[i].get(), 40, 40);

        return sheet;
    }

    CardGallerySheet adjustments (SxImageRgbaBytes& photo)
    {
        CardGallerySheet sheet ("Saturation and exposure at both ends", columns, tileWidth, tileHeight);
        addCard (sheet, photo, "saturation 0", [] (GlintwoodEffect& card) { card.saturationStrength = 0.0f; });
        addCard (sheet, photo, "saturation 1", [] (GlintwoodEffect& card) { card.saturationStrength = 1.0f; });
        // The setting labelled exposure is the field contrastStrength; the gallery's look holds it
        // at 0.5, halfway between these two tiles.
        addCard (sheet, photo, "exposure 0", [] (GlintwoodEffect& card) { card.contrastStrength = 0.0f; });
        addCard (sheet, photo, "exposure 1", [] (GlintwoodEffect& card) { card.contrastStrength = 1.0f; });
        return sheet;
    }

    CardGallerySheet tones (SxImageRgbaBytes& photo)
    {
        CardGallerySheet sheet ("Tone (strength 1, then none)", columns, tileWidth, tileHeight);
        struct Case { const char* label; SxPixel colour; };
        const Case cases[] = { { "red", colour (200, 0, 0) }, { "blue", colour (0, 0, 200) },
                               { "yellow", colour (200, 200, 0) }, { "sepia", colour (200, 118, 0) },
                               { "violet", colour (180, 0, 180) }, { "cyan", colour (0, 200, 200) } };

        for (const auto& c : cases)
            addCard (sheet, photo, c.label, [&c] (GlintwoodEffect& card)
            {
                card.toneColor = c.colour;
                // Full strength makes the colours easy to tell apart; the gallery's look uses only
                // 0.2.
                card.toneColorStrength = 1.0f;
            });

        addCard (sheet, photo, "no tone", [] (GlintwoodEffect& card) { card.toneColorStrength = 0.0f; });
        return sheet;
    }

    CardGallerySheet fullSize (SxImageRgbaBytes& working)
    {
        CardGallerySheet sheet ("Full size (6000 x 4000) beside the working card", 4, tileWidth, tileHeight);
        // The full-size card needs a photo of its own size, because makeGalleryCard and
        // placeGalleryPhoto measure everything by the picture they are given: 0.78 of 6000 is 4680
        // pixels.
        auto photo = SyntheticPhoto::make (SyntheticPhoto::fullWidth, SyntheticPhoto::fullHeight);

        auto fullCard = makeGalleryCard (*photo);
        auto full = renderGalleryCard (*fullCard, *photo, true);
        // The picture in full is a copy, so the large card can go before the working one is made.
        fullCard.reset();

        auto workingCard = makeGalleryCard (working);
        auto small = renderGalleryCard (*workingCard, working);

        sheet.addCard ("full size, whole", full.get());
        // The same corner of the card, the photo's top left with paper round it, at both sizes: the texture
        // keeps its structure, finer at full size.
        sheet.addPart ("full size, a corner scaled to the tile", full.get(), 300, 200, 1800, 1200);
        // The same corner as the tile before: at 6000 / 1400, about 4.29, the point 70, 47 becomes
        // 300, 200 and a 420 x 280 tile covers 1800 x 1200.
        sheet.addCrop ("working size, the same corner at 1:1", small.get(), 70, 47);
        // The photo's corner lies at 11 % of each side, here 660, 440, so this tile shows paper
        // above and left of it and the photo within.
        sheet.addCrop ("full size, part at 1:1", full.get(), 560, 320);
        return sheet;
    }
}

int main (int argc, char** argv)
{
    // Wrong usage exits with 2, which a script can tell from the 1 of a failed gallery.
    if (argc != 2)
    {
        std::cerr << "usage: card_gallery <output folder>" << std::endl;
        return 2;
    }

    // Sets JUCE up for the whole run and shuts it down when main returns, so it stands before the
    // other JUCE work and before the sheets.
    juce::ScopedJuceInitialiser_GUI juceSystem;

    // A relative argument is taken from the current directory; an absolute path is used as it
    // stands.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // A folder that already exists counts as success, so the gallery can be written into the same
    // place again.
    if (! folder.createDirectory())
    {
        std::cerr << "card_gallery: cannot make the folder " << folder.getFullPathName() << std::endl;
        return 1;
    }

    // One working photo serves every sheet and is passed by reference, so a sheet that changed its
    // pixels would change the sheets after it.
    auto photo = SyntheticPhoto::make (SyntheticPhoto::workingWidth, SyntheticPhoto::workingHeight);

    struct Entry { const char* file; std::function<CardGallerySheet (SxImageRgbaBytes&)> make; };
    // Sheets are made and written in this order, and the number in front of each file name keeps a
    // folder listing in the same order.
    const Entry entries[] = { { "00-photo.png", photoSheet }, { "01-backgrounds.png", backgrounds }, { "02-papers.png", papers },
                              { "03-shadows.png", shadows }, { "04-border.png", borders }, { "05-snow.png", snow },
                              { "06-texture.png", texture }, { "07-saturation-exposure.png", adjustments },
                              { "08-tone.png", tones }, { "09-full-size.png", fullSize },
                              { "10-mat-styles.png", matStyles }, { "11-mat-options.png", matOptions },
                              { "12-artwork.png", artworkSheet } };

    bool good = true;
    for (const auto& entry : entries)
    {
        // Each sheet lives for one pass of the loop, so its tiles are gone before the next one is
        // made.
        const auto sheet = entry.make (*photo);
        const bool written = sheet.write (folder, entry.file);
        std::cout << folder.getChildFile (entry.file).getFullPathName() << ": " << sheet.getTileCount() << " cards"
                  << (written ? "" : ", NOT WRITTEN") << std::endl;

        for (const auto& blank : sheet.blankTiles)
            std::cerr << "blank card: " << blank << std::endl;

        // One bad sheet settles the exit code, but the loop goes on, so a single run writes and
        // reports the others too. A sheet without tiles also counts as bad, which catches one that
        // had nothing to show.
        good = good && written && sheet.blankTiles.isEmpty() && sheet.getTileCount() > 0;
    }

    return good ? 0 : 1;
}
