/*
 * Shows the photo mats on gallery cards: one sheet with the ready-made styles, one that changes a
 * single option or a small group of them at a time. Both go through renderMatCard, which makes a
 * new card, gives it the mat and then lets the caller adjust the card before it renders. Changes
 * to the mat itself go through classicWith, which starts from preset 0 each time, so no change
 * carries over to another tile.
 */
#include "CardGalleryMats.h"

#include "CardGalleryCards.h"

#include "card/mats/HolidayPhotoMat.h"
#include "core/items/DuskmoorItem.h"
#include "core/layers/LayerCallback.h"

#include <functional>

namespace
{
    constexpr int columns = 4, tileWidth = 420, tileHeight = 280;

    /** The working picture as the application would lend it: applyPhotoTilt measures the card by it. */
    class GalleryPicture : public LayerCallback
    {
    public:
        explicit GalleryPicture (SxImageRgbaBytes& p) : picture (p) {}
        SxImageRgbaBytes* getSourceImage() override     { return &picture; }

    private:
        // Borrowed, so the photo must outlive this object.
        SxImageRgbaBytes& picture;
    };

    /** The photo turned by degrees as the mat panel does it when a style is chosen. */
    void tiltPhoto (GlintwoodEffect& card, SxImageRgbaBytes& photo, float degrees)
    {
        GalleryPicture picture (photo);
        card.setLayerCallback (&picture);
        card.applyPhotoTilt (degrees);
        // picture is a local, so the card must drop it before the function returns; otherwise it
        // would keep a pointer to a dead object.
        card.setLayerCallback (nullptr);
    }

    /** A gallery card with a mat, changed by adjust, rendered; the whole card, or also a part at 1:1. */
    std::unique_ptr<SxImageRgbaBytes> renderMatCard (SxImageRgbaBytes& photo, const HolidayPhotoMat::Spec& spec,
                                                     const std::function<void (GlintwoodEffect&)>& adjust = {})
    {
        auto card = makeGalleryCard (photo);
        card->setMatSpec (spec);

        // Calling an empty std::function throws, and the default argument is an empty one.
        if (adjust)
            adjust (*card);

        return renderGalleryCard (*card, photo);
    }

    /** The classic mat with one change. */
    HolidayPhotoMat::Spec classicWith (const std::function<void (HolidayPhotoMat::Spec&)>& change)
    {
        auto spec = HolidayPhotoMat::makePresetSpec (0);
        change (spec);
        return spec;
    }
}

CardGallerySheet matStyles (SxImageRgbaBytes& photo)
{
    CardGallerySheet sheet ("Photo mats: the ready-made styles (paper 01_t, shadow down-right, each with its tilt)",
                            columns, tileWidth, tileHeight);

    sheet.addCard ("None", renderMatCard (photo, HolidayPhotoMat::Spec()).get());

    for (int style = 0; style < HolidayPhotoMat::numPresetStyles; ++style)
    {
        const auto& preset = HolidayPhotoMat::presetStyles[style];
        const auto label = juce::String (preset.name) + (preset.tilt != 0.0f ? ", tilt " + juce::String (preset.tilt, 1) : "");
        sheet.addCard (label, renderMatCard (photo, HolidayPhotoMat::makePresetSpec (style), [&photo, &preset] (GlintwoodEffect& card)
        {
            // Called for a tilt of 0 as well, so each style takes the same route; only the label
            // leaves a zero tilt out.
            tiltPhoto (card, photo, preset.tilt);
        }).get());
    }

    return sheet;
}

CardGallerySheet matOptions (SxImageRgbaBytes& photo)
{
    using Spec = HolidayPhotoMat::Spec;
    CardGallerySheet sheet ("Photo mats: every option on its own (on \"Classic Mat\" unless said)", columns, tileWidth, tileHeight);

    // In these loops the index is both the option's value in the Spec and its place in the name
    // table.
    for (int i = 0; i < HolidayPhotoMat::numWindows; ++i)
        sheet.addCard (juce::String ("window \"") + HolidayPhotoMat::windowNames[i] + "\"",
                       renderMatCard (photo, classicWith ([i] (Spec& s) { s.window = i; })).get());

    for (int i = 0; i < HolidayPhotoMat::numEdges; ++i)
        sheet.addCard (juce::String ("edge \"") + HolidayPhotoMat::edgeNames[i] + "\", two mats",
                       renderMatCard (photo, classicWith ([i] (Spec& s) { s.edge = i; s.width[0] = 0.03f; s.width[1] = 0.09f; })).get());

    // The trims at one card pixel per sheet pixel: the photo's top left corner, mat and trim.
    for (int i = 1; i < HolidayPhotoMat::numTrims; ++i)
    {
        // Loops that start at 1 give option 0 no tile of its own.
        auto card = renderMatCard (photo, classicWith ([i] (Spec& s) { s.trim = i; }));
        // The photo's corner is at 11 % of 1400 x 933, about 154, 103, so the crop starts just
        // outside it.
        sheet.addCrop (juce::String ("trim \"") + HolidayPhotoMat::trimNames[i] + "\", top left at 1:1", card.get(), 145, 95);
    }

    // Extra 1 is shown with the bevel at 0, while the others keep the bevel of the preset.
    for (int i = 1; i < HolidayPhotoMat::numExtras; ++i)
        sheet.addCard (juce::String ("extra \"") + HolidayPhotoMat::extraNames[i] + "\"",
                       renderMatCard (photo, classicWith ([i] (Spec& s) { s.extra = i; s.bevel = i == 1 ? 0.0f : s.bevel; })).get());

    {
        // The labels here are written out, so 2 and 4 must stay the places of these two extras in
        // extraNames.
        auto tape = renderMatCard (photo, classicWith ([] (Spec& s) { s.extra = 2; }));
        // From 560, 50 the tile takes in the middle of the photo's top edge, which lies near x
        // 700, y 103.
        sheet.addCrop ("extra \"Tape\", at 1:1", tape.get(), 560, 50);
        auto clear = renderMatCard (photo, classicWith ([] (Spec& s) { s.extra = 4; }));
        sheet.addCrop ("extra \"Clear Tape\", at 1:1", clear.get(), 560, 50);
    }

    sheet.addCard ("papers on rings 1, 2, 3", renderMatCard (photo, classicWith ([] (Spec& s)
    {
        // Index 0 is ring 1, so widths and papers are each set one below the ring's number in the
        // label.
        s.width[0] = 0.04f;  s.width[1] = 0.05f;  s.width[2] = 0.06f;
        s.paper[0] = "03_white-linen_t";  s.paper[1] = "21_highland-tartan_t";  s.paper[2] = "11_pine-felt_t";
    })).get());
    sheet.addCard ("sheet paper on ring 2 (70_winter-watercolour)", renderMatCard (photo, classicWith ([] (Spec& s)
    {
        s.width[0] = 0.03f;  s.width[1] = 0.1f;  s.paper[1] = "70_winter-watercolour";
    })).get());

    for (float bevel : { 0.0f, 1.0f })
    {
        auto card = renderMatCard (photo, classicWith ([bevel] (Spec& s) { s.bevel = bevel; }));
        // Starts about 46 pixels right of the photo's corner and 37 below it, close in on the
        // mat's inner part.
        sheet.addCrop ("bevel " + juce::String (bevel, 0) + ", at 1:1", card.get(), 200, 140);
    }

    // Three widths give three mats, so the effect of lift shows on more than one step.
    for (float lift : { 0.0f, 1.0f })
        sheet.addCard ("lift " + juce::String (lift, 0) + ", three mats", renderMatCard (photo, classicWith ([lift] (Spec& s)
        {
            s.lift = lift;  s.width[0] = 0.03f;  s.width[1] = 0.03f;  s.width[2] = 0.06f;
        })).get());

    sheet.addCard ("caption 0.2", renderMatCard (photo, classicWith ([] (Spec& s) { s.caption = 0.2f; })).get());
    // The emboss belongs to the mat's Spec but the paper to the card, hence one change through
    // classicWith and one through adjust.
    sheet.addCard ("emboss 1 on paper 02_kraft-brown_t", renderMatCard (photo, classicWith ([] (Spec& s) { s.emboss = 1.0f; }),
                                                                     [] (GlintwoodEffect& card) { card.backgroundPaper = "02_kraft-brown_t"; }).get());

    struct Light { const char* label; bool shadows; int direction; };
    // The last two cases share direction 2, so only the shadow switch differs between them.
    const Light lights[] = { { "light from the shadow: down", true, 1 }, { "light from the shadow: down-right", true, 2 },
                             { "no shadow: the standing light", false, 2 } };

    for (const auto& light : lights)
    {
        auto card = renderMatCard (photo, classicWith ([] (Spec& s) { s.width[0] = 0.03f; s.width[1] = 0.08f; s.lift = 1.0f; s.emboss = 0.7f; }),
                                   [&light] (GlintwoodEffect& c) { c.renderShadows = light.shadows; c.shadowDirection = light.direction; });
        // Starts about 59 pixels outside the photo's corner, which leaves card visible round the
        // mat's outer edge.
        sheet.addCrop (juce::String (light.label) + ", at 1:1", card.get(), 95, 45);
    }

    sheet.addCard ("\"Foil Corners\" on a photo turned 10 degrees", renderMatCard (photo, HolidayPhotoMat::makePresetSpec (3),
                                                                                   [&photo] (GlintwoodEffect& card)
    {
        // Sets the turn directly instead of using the style's own tilt. At 0.7 the photo is about
        // 980 x 653 and, turned by 10 degrees, spans about 1079 x 813, which stays within the 1400
        // x 933 card.
        placeGalleryPhoto (card, photo, 0.7f, 0.0f, 0.0f, 10.0f);
    }).get());

    return sheet;
}
