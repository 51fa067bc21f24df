/*
 * Fills the mat record from one of three sources: its defaults, a numbered ready-made style, or
 * the keys of a saved property set. makePresetSpec starts from the defaults and overrides single
 * fields. saveToPropertySet and loadFromPropertySet mirror each other key by key, with "matWindow"
 * as the sign that a mat was saved at all. isEmpty decides whether anything is written, so an
 * empty record saved to a fresh set loads as the defaults, whatever its trim or colours were.
 * Loading clamps every number and masks colours to 24 bits; saving stores values as they stand.
 */
#include "card/mats/HolidayPhotoMat.h"

#include "core/archive/ContentArchive.h"
#include "core/propertyset/SxPropertySet.h"

namespace HolidayPhotoMat
{
    namespace
    {
        constexpr const char* papersCategory = "Glintwood_Papers";

        /** The key of mat i: the base word and the index's decimal digit. */
        juce::String matKey (const char* base, int index)
        {
            return juce::String (base) + juce::String (index);
        }

        /** Values below 1 count as 0: a stored enumeration never indexes outside its table. */
        std::int32_t readClampedInt (const SxPropertySet& set, const char* key, int maximum)
        {
            // For the four windows the maximum is 3, so a stored 9 becomes 3 and a stored -2
            // becomes 0.
            return juce::jlimit (0, maximum, set.getIntValue (key, 0));
        }

        /** A missing, infinite or non-numeric value reads as 0, so the renderer never sees one. */
        float readClampedFloat (const SxPropertySet& set, const juce::String& key, float maximum)
        {
            return juce::jlimit (0.0f, maximum, (float) set.getFiniteDoubleValue (key, 0.0));
        }

        // Fills the widths from mat 0 on and leaves the remaining mats at 0; every other field
        // keeps its default, such as bevel and lift 0.5. The list may hold at most three values,
        // because the index is not checked against the array.
        Spec withMats (std::initializer_list<float> widths)
        {
            Spec spec;
            int i = 0;

            for (auto w : widths)
                spec.width[i++] = w;

            return spec;
        }
    }

    //==============================================================================
    bool Spec::isEmpty() const noexcept
    {
        // One positive width is enough to make a mat. A NaN width fails the comparison and counts
        // as no width.
        for (auto w : width)
            if (w > 0.0f)
                return false;

        // The negated comparison makes a NaN emboss count as none, which emboss <= 0 would not do.
        return ! (emboss > 0.0f) && window == 0 && edge == 0 && extra == 0;
    }

    // Row order must match the case numbers in makePresetSpec: row 6 carries the 3.5 degree tilt
    // that goes with the mat of case 6. The tilt lives here because Spec has no field for it.
    const PresetStyle presetStyles[numPresetStyles] =
    {
        { "Classic Mat",     0.0f },
        { "Gold Reveal",     0.0f },
        { "Paper Mat",       0.0f },
        { "Foil Corners",    0.0f },
        { "Scalloped",       0.0f },
        { "Postage Stamp",   0.0f },
        { "Deckled Print",   3.5f },
        { "Arch Window",     0.0f },
        { "Oval Portrait",   0.0f },
        { "Instant Photo",  -4.0f },
        { "Stitched Kraft",  0.0f },
        { "Photo Corners",   0.0f },
        { "Paper Stack",     0.0f },
        { "Embossed Panel",  0.0f },
    };

    Spec makePresetSpec (int index)
    {
        constexpr std::uint32_t ivory = 0xFCFAF5;

        switch (index)
        {
            case 0:
                return withMats ({ 0.11f });

            case 1:
            {
                // The two widths add up to 0.115 of the photo's shorter side. Both colours are set
                // because the defaults have them the other way round: mat 0 cream, mat 1 gold.
                auto s = withMats ({ 0.02f, 0.095f });
                s.colour[0] = 0xC69E4E;
                s.colour[1] = 0xF7EBD5;
                s.bevel = 0.35f;
                return s;
            }

            case 2:
            {
                auto s = withMats ({ 0.022f, 0.095f });
                s.colour[1] = 0x26543E;
                s.paper[1] = "56_evergreen-herringbone_t";
                s.bevel = 0.35f;
                return s;
            }

            case 3:
            {
                auto s = withMats ({ 0.12f });
                s.trim = 3;
                s.bevel = 0.35f;
                return s;
            }

            case 4:
            {
                auto s = withMats ({ 0.018f, 0.09f });
                s.edge = 2;
                s.colour[0] = 0x962832;
                s.colour[1] = ivory;
                s.bevel = 0.0f;
                s.lift = 0.3f;
                return s;
            }

            case 5:
            case 6:
            {
                // Both styles are the same plain ivory mat without bevel or lift; only the width
                // and the outer cut differ: 0.085 with the perforated edge 3, or 0.07 with the
                // noisy edge 4.
                auto s = withMats ({ index == 5 ? 0.085f : 0.07f });
                s.edge = index == 5 ? 3 : 4;
                s.colour[0] = ivory;
                s.bevel = 0.0f;
                s.lift = 0.0f;
                return s;
            }

            case 7:
            {
                auto s = withMats ({ 0.11f });
                s.window = 2;
                s.trim = 1;
                return s;
            }

            case 8:
            {
                auto s = withMats ({ 0.022f, 0.1f });
                s.window = 3;
                s.colour[1] = 0x26543E;
                s.bevel = 0.35f;
                return s;
            }

            case 9:
            {
                auto s = withMats ({ 0.05f });
                s.extra = 2;
                s.colour[0] = ivory;
                s.trimColour = 0xE2C478;
                s.bevel = 0.0f;
                s.lift = 0.0f;
                s.caption = 0.13f;
                return s;
            }

            case 10:
            {
                auto s = withMats ({ 0.115f });
                s.window = 1;
                s.edge = 1;
                s.trim = 4;
                s.colour[0] = 0xB28C62;
                s.trimColour = ivory;
                s.bevel = 0.0f;
                return s;
            }

            case 11:
            {
                auto s = withMats ({ 0.11f });
                s.edge = 5;
                s.trim = 2;
                s.extra = 1;
                s.bevel = 0.0f;
                s.lift = 0.0f;
                return s;
            }

            case 12:
            {
                // The two stacked sheets take the colours and papers of mats 2 and 3; mat 3 has no width.
                auto s = withMats ({ 0.03f });
                s.extra = 3;
                s.colour[0] = ivory;
                s.colour[1] = 0x9DB8C4;
                s.paper[1] = "59_powder-blue-linen_t";
                s.paper[2] = "56_evergreen-herringbone_t";
                s.bevel = 0.0f;
                s.lift = 0.6f;
                return s;
            }

            case 13:
            {
                // All widths stay 0 here, so emboss alone keeps isEmpty from reporting no mat, and
                // with it keeps the style from being dropped on saving.
                Spec s;
                s.bevel = 0.0f;
                s.emboss = 0.7f;
                return s;
            }

            default:
                // The default record has no width, window, edge, extra or emboss, so an unknown
                // index yields a mat that isEmpty reports as empty.
                return {};
        }
    }

    juce::String firstMatPaperName()
    {
        return getContentArchiveItemNames (papersCategory, false)[0];
    }

    //==============================================================================
    juce::String colourToText (std::uint32_t colour)
    {
        return juce::String::toHexString ((int) colour);
    }

    std::uint32_t colourFromText (const juce::String& text)
    {
        // The mask drops an alpha byte in front of the colour: "ffc69e4e" reads as 0xC69E4E.
        // Leading zeros lost by colourToText do no harm, since "a" reads back as 0x00000A.
        return (std::uint32_t) text.getHexValue32() & 0xFFFFFFu;
    }

    SxPixel colourToPixel (std::uint32_t colour) noexcept
    {
        // The casts keep the low eight bits of each shift: 0xC69E4E gives 0xC6, 0x9E and 0x4E.
        return makeSxPixel (255, (std::uint8_t) (colour >> 16), (std::uint8_t) (colour >> 8), (std::uint8_t) colour);
    }

    std::uint32_t pixelToColour (SxPixel pixel) noexcept
    {
        return ((std::uint32_t) getSxPixelRed (pixel) << 16) | ((std::uint32_t) getSxPixelGreen (pixel) << 8)
               | (std::uint32_t) getSxPixelBlue (pixel);
    }

    void saveToPropertySet (const Spec& spec, SxPropertySet& set)
    {
        // Keys already in the set are left alone, not removed, so the caller has to start from a
        // set without an older mat.
        if (spec.isEmpty())
            return;

        // Written even when the window is 0, because loadFromPropertySet takes the presence of
        // this key as proof of a mat.
        set.setInt ("matWindow", spec.window);
        set.setInt ("matEdge", spec.edge);
        set.setInt ("matTrim", spec.trim);
        set.setInt ("matExtra", spec.extra);

        // Mats without width are written too: the paper stack style uses the colours and papers of
        // mats whose width is 0.
        for (int i = 0; i < 3; ++i)
        {
            set.setFloat (matKey ("matWidth", i), spec.width[i]);
            set.setString (matKey ("matColour", i), colourToText (spec.colour[i]));

            // Leaving the key out loses nothing, as a missing paper loads as an empty name.
            if (spec.paper[i].isNotEmpty())
                set.setString (matKey ("matPaper", i), spec.paper[i]);
        }

        set.setString ("matTrimColour", colourToText (spec.trimColour));
        set.setFloat ("matBevel", spec.bevel);
        set.setFloat ("matLift", spec.lift);
        set.setFloat ("matCaption", spec.caption);
        set.setFloat ("matEmboss", spec.emboss);
    }

    Spec loadFromPropertySet (const SxPropertySet& set)
    {
        Spec spec;

        // A card saved without a mat holds no "matWindow"; stray "mat" keys alone never make a mat.
        if (! set.containsKey ("matWindow"))
            return spec;

        // From here on every field is overwritten, so none of the record's defaults survive: a
        // missing "matBevel" gives 0, not 0.5.
        spec.window = readClampedInt (set, "matWindow", numWindows - 1);
        spec.edge = readClampedInt (set, "matEdge", numEdges - 1);
        spec.trim = readClampedInt (set, "matTrim", numTrims - 1);
        spec.extra = readClampedInt (set, "matExtra", numExtras - 1);

        for (int i = 0; i < 3; ++i)
        {
            // A width stops at 0.4 of the shorter side, so a stored 0.9 loads as 0.4. The
            // ready-made styles stay well below, at 0.12 or less.
            spec.width[i] = readClampedFloat (set, matKey ("matWidth", i), 0.4f);
            // A missing colour key reads as 0, which is black, not the default colour of that mat.
            spec.colour[i] = colourFromText (set.getValue (matKey ("matColour", i), {}));
            spec.paper[i] = set.getValue (matKey ("matPaper", i), {});
        }

        spec.trimColour = colourFromText (set.getValue ("matTrimColour", {}));
        spec.bevel = readClampedFloat (set, "matBevel", 1.0f);
        spec.lift = readClampedFloat (set, "matLift", 1.0f);
        spec.caption = readClampedFloat (set, "matCaption", 0.3f);
        spec.emboss = readClampedFloat (set, "matEmboss", 1.0f);
        return spec;
    }
}
