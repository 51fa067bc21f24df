// The photo mat record: emptiness, the ready-made styles, the names, the colour texts, the stored keys and
// their clamps, and the default mat paper on the program's archive and on one without papers.

#include "card/mats/HolidayPhotoMat.h"
#include "core/archive/ContentArchive.h"
#include "core/archive/ContentArchiveFormat.h"
#include "core/archive/ScopedContentArchiveOverride.h"
#include "core/propertyset/SxPropertySet.h"
#include "tests/core/archive/ContentArchiveTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using HolidayPhotoMat::Spec;

    /** Every field, so two Specs can be compared in one line and a difference shows which field. */
    juce::String describeMat (const Spec& s)
    {
        // Numbers go through the property set's own float formatter, so the float 0.11f reads
        // "0.11" and the expected texts can be typed by hand. Two values that format alike count
        // as equal here.
        const auto f = [] (float v) { return SxPropertySet::formatFloat (v); };

        juce::StringArray parts;
        // The four choices are written as plain whole numbers, so an expected text shows the value
        // itself and a wrong one is not hidden behind a name.
        parts.add ("window " + juce::String (s.window) + " edge " + juce::String (s.edge)
                   + " trim " + juce::String (s.trim) + " extra " + juce::String (s.extra));

        // One part for each of the three mats, index 0 to 2. Colours are printed without leading
        // zeros, so 0x00003E reads "3e", and the paper stands in quotes so that an empty name
        // shows as ''.
        for (int i = 0; i < 3; ++i)
            parts.add ("mat" + juce::String (i) + " " + f (s.width[i]) + " "
                       + juce::String::toHexString ((int) s.colour[i]) + " '" + s.paper[i] + "'");

        parts.add ("trimColour " + juce::String::toHexString ((int) s.trimColour) + " bevel " + f (s.bevel)
                   + " lift " + f (s.lift) + " caption " + f (s.caption)
                   + " emboss " + f (s.emboss));
        return parts.joinIntoString ("; ");
    }

    // Joins the keys as the set lists them, so one comparison catches a missing key, an additional
    // key and a changed order.
    juce::String keysOf (SxPropertySet& set)
    {
        return set.getAllProperties().getAllKeys().joinIntoString (",");
    }

    //==============================================================================
    TEST (HolidayPhotoMat, DefaultSpecHasTheRecordsDefaults)
    {
        // A default record already carries colours for all three mats, a trim colour, bevel and
        // lift, while its widths are 0. That is why emptiness cannot be judged by comparing fields
        // with zero.
        const Spec s;
        EXPECT_EQ (describeMat (s), "window 0 edge 0 trim 0 extra 0; mat0 0 f7ebd5 ''; mat1 0 c69e4e ''; "
                                 "mat2 0 26543e ''; trimColour c69e4e bevel 0.5 lift 0.5 caption 0 emboss 0");
        EXPECT_TRUE (s.isEmpty());
    }

    // A record is empty when it has no width above 0, no emboss, and window, edge and extra at 0.
    // Trim, colours, papers, bevel, lift and caption do not count, whatever they hold. Saving
    // relies on this: an empty record writes no keys.
    TEST (HolidayPhotoMat, EmptinessLooksOnlyAtWidthsEmbossWindowEdgeAndExtra)
    {
        // The change is a plain function pointer, so the lambdas in the table must not capture
        // anything.
        struct Case { const char* what; void (*change) (Spec&); bool empty; };

        // The width rows mark the border: -0.1 on one mat still leaves the record empty, while
        // 0.001 on the last mat is enough to fill it. The test for a width is therefore "above 0",
        // not "different from 0", and it has to look at all three mats.
        const Case cases[] =
        {
            { "default",             [] (Spec&) {},                               true  },
            { "trim only",           [] (Spec& s) { s.trim = 2; },                true  },
            { "colours and papers",  [] (Spec& s) { s.colour[0] = 1; s.paper[2] = "01_t"; s.trimColour = 0; }, true },
            { "bevel, lift, caption",[] (Spec& s) { s.bevel = 1; s.lift = 0; s.caption = 0.3f; }, true },
            { "negative width",      [] (Spec& s) { s.width[1] = -0.1f; },        true  },
            { "width of mat 3",      [] (Spec& s) { s.width[2] = 0.001f; },       false },
            { "emboss",              [] (Spec& s) { s.emboss = 0.7f; },           false },
            { "window",              [] (Spec& s) { s.window = 1; },              false },
            { "edge",                [] (Spec& s) { s.edge = 5; },                false },
            { "extra",               [] (Spec& s) { s.extra = 3; },               false },
        };

        for (const auto& c : cases)
        {
            // Each case starts from a fresh default record, so the changes do not add up from row
            // to row.
            Spec s;
            c.change (s);
            EXPECT_EQ (s.isEmpty(), c.empty) << c.what;
        }
    }

    //==============================================================================
    TEST (HolidayPhotoMat, ReadyMadeStylesMatchTheirTable)
    {
        // name, tilt, and the whole record as describeMat writes it.
        struct Row { const char* name; float tilt; const char* spec; };

        // The row position is the style number passed to makePresetSpec, so the order matters. The
        // save test below uses 12 for "Paper Stack" and 13 for "Embossed Panel". Adding a style
        // means adding its row at the same position here and raising the first number in the list
        // of outside indexes.
        const Row rows[] =
        {
            { "Classic Mat", 0.0f, "window 0 edge 0 trim 0 extra 0; mat0 0.11 f7ebd5 ''; mat1 0 c69e4e ''; mat2 0 26543e ''; trimColour c69e4e bevel 0.5 lift 0.5 caption 0 emboss 0" },
            { "Gold Reveal", 0.0f, "window 0 edge 0 trim 0 extra 0; mat0 0.02 c69e4e ''; mat1 0.095 f7ebd5 ''; mat2 0 26543e ''; trimColour c69e4e bevel 0.35 lift 0.5 caption 0 emboss 0" },
            { "Paper Mat", 0.0f, "window 0 edge 0 trim 0 extra 0; mat0 0.022 f7ebd5 ''; mat1 0.095 26543e '56_evergreen-herringbone_t'; mat2 0 26543e ''; trimColour c69e4e bevel 0.35 lift 0.5 caption 0 emboss 0" },
            { "Foil Corners", 0.0f, "window 0 edge 0 trim 3 extra 0; mat0 0.12 f7ebd5 ''; mat1 0 c69e4e ''; mat2 0 26543e ''; trimColour c69e4e bevel 0.35 lift 0.5 caption 0 emboss 0" },
            { "Scalloped", 0.0f, "window 0 edge 2 trim 0 extra 0; mat0 0.018 962832 ''; mat1 0.09 fcfaf5 ''; mat2 0 26543e ''; trimColour c69e4e bevel 0 lift 0.3 caption 0 emboss 0" },
            { "Postage Stamp", 0.0f, "window 0 edge 3 trim 0 extra 0; mat0 0.085 fcfaf5 ''; mat1 0 c69e4e ''; mat2 0 26543e ''; trimColour c69e4e bevel 0 lift 0 caption 0 emboss 0" },
            { "Deckled Print", 3.5f, "window 0 edge 4 trim 0 extra 0; mat0 0.07 fcfaf5 ''; mat1 0 c69e4e ''; mat2 0 26543e ''; trimColour c69e4e bevel 0 lift 0 caption 0 emboss 0" },
            { "Arch Window", 0.0f, "window 2 edge 0 trim 1 extra 0; mat0 0.11 f7ebd5 ''; mat1 0 c69e4e ''; mat2 0 26543e ''; trimColour c69e4e bevel 0.5 lift 0.5 caption 0 emboss 0" },
            { "Oval Portrait", 0.0f, "window 3 edge 0 trim 0 extra 0; mat0 0.022 f7ebd5 ''; mat1 0.1 26543e ''; mat2 0 26543e ''; trimColour c69e4e bevel 0.35 lift 0.5 caption 0 emboss 0" },
            { "Instant Photo", -4.0f, "window 0 edge 0 trim 0 extra 2; mat0 0.05 fcfaf5 ''; mat1 0 c69e4e ''; mat2 0 26543e ''; trimColour e2c478 bevel 0 lift 0 caption 0.13 emboss 0" },
            { "Stitched Kraft", 0.0f, "window 1 edge 1 trim 4 extra 0; mat0 0.115 b28c62 ''; mat1 0 c69e4e ''; mat2 0 26543e ''; trimColour fcfaf5 bevel 0 lift 0.5 caption 0 emboss 0" },
            { "Photo Corners", 0.0f, "window 0 edge 5 trim 2 extra 1; mat0 0.11 f7ebd5 ''; mat1 0 c69e4e ''; mat2 0 26543e ''; trimColour c69e4e bevel 0 lift 0 caption 0 emboss 0" },
            { "Paper Stack", 0.0f, "window 0 edge 0 trim 0 extra 3; mat0 0.03 fcfaf5 ''; mat1 0 9db8c4 '59_powder-blue-linen_t'; mat2 0 26543e '56_evergreen-herringbone_t'; trimColour c69e4e bevel 0 lift 0.6 caption 0 emboss 0" },
            { "Embossed Panel", 0.0f, "window 0 edge 0 trim 0 extra 0; mat0 0 f7ebd5 ''; mat1 0 c69e4e ''; mat2 0 26543e ''; trimColour c69e4e bevel 0 lift 0.5 caption 0 emboss 0.7" },
        };

        // This must stop the test on a mismatch, because the loop below runs to numPresetStyles
        // and would read past the end of a shorter table.
        ASSERT_EQ ((int) std::size (rows), HolidayPhotoMat::numPresetStyles);

        for (int i = 0; i < HolidayPhotoMat::numPresetStyles; ++i)
        {
            SCOPED_TRACE (rows[i].name);
            EXPECT_STREQ (HolidayPhotoMat::presetStyles[i].name, rows[i].name);
            // Exact comparison is fine for the tilts in use: 0, 3.5 and -4 have exact float
            // values.
            EXPECT_EQ (HolidayPhotoMat::presetStyles[i].tilt, rows[i].tilt);

            const auto spec = HolidayPhotoMat::makePresetSpec (i);
            EXPECT_EQ (describeMat (spec), rows[i].spec);
            // "Embossed Panel" is the tight case: its three widths are 0, as are window, edge and
            // extra, so the emboss of 0.7 alone keeps it from being empty. Were it empty, saving
            // it would write nothing.
            EXPECT_FALSE (spec.isEmpty()) << "every style is a mat";
        }

        // The valid numbers run from 0 to 13, so 14 is the first one past the end. A number
        // outside the range gives the default record, which is empty, rather than the nearest
        // style.
        for (int outside : { 14, -1, 1000 })
            EXPECT_EQ (describeMat (HolidayPhotoMat::makePresetSpec (outside)), describeMat (Spec())) << outside;
    }

    // A name's position is the number held in the record: edge 3 is "Postage Stamp" and extra 3 is
    // "Paper Stack", as in the style table above. Moving a name would give saved cards another
    // meaning. The last positions, 3, 5, 4 and 4, are also the limits that loading clamps to.
    TEST (HolidayPhotoMat, EnumerationNamesInValueOrder)
    {
        // The parameter is generic because the name arrays differ in length, and taking them by
        // reference keeps them arrays that a range loop can walk.
        const auto join = [] (const auto& names) { juce::StringArray a; for (auto* n : names) a.add (n); return a.joinIntoString ("|"); };

        EXPECT_EQ (join (HolidayPhotoMat::windowNames), "Rectangle|Rounded|Arch|Oval");
        EXPECT_EQ (join (HolidayPhotoMat::edgeNames), "Straight|Rounded|Scalloped|Postage Stamp|Deckled|Ticket");
        EXPECT_EQ (join (HolidayPhotoMat::trimNames), "None|Foil Line|Double Line|Lines and Corners|Stitching");
        EXPECT_EQ (join (HolidayPhotoMat::extraNames), "None|Photo Corners|Tape|Paper Stack|Clear Tape");
    }

    //==============================================================================
    TEST (HolidayPhotoMat, ColourTexts)
    {
        // These pairs hold in both directions. The written text is lower case hex without leading
        // zeros, and 0 is written as "0", not as an empty text.
        struct Written { std::uint32_t colour; const char* text; };

        for (const auto& w : { Written { 0x00003E, "3e" }, Written { 0, "0" }, Written { 0xF7EBD5, "f7ebd5" },
                               Written { 0x000001, "1" } })
        {
            EXPECT_EQ (HolidayPhotoMat::colourToText (w.colour), w.text);
            EXPECT_EQ (HolidayPhotoMat::colourFromText (w.text), w.colour);
        }

        // These texts can be read but would not be written this way, so they are checked in one
        // direction.
        struct Read { const char* text; std::uint32_t colour; };

        // Characters that are not hex digits are skipped, so "#26-54-3E" reads as 26543E and "xyz"
        // as 0. Just the last six digits count: "ff26543e" loses its leading ff, and "123456789"
        // gives 456789.
        for (const auto& r : { Read { "ff26543e", 0x26543E }, Read { "#26-54-3E", 0x26543E }, Read { "xyz", 0 },
                               Read { "", 0 }, Read { "123456789", 0x456789 } })
            EXPECT_EQ (HolidayPhotoMat::colourFromText (r.text), r.colour) << r.text;
    }

    TEST (HolidayPhotoMat, PickerColoursAreOpaqueAndLoseTheirAlphaOnTheWayBack)
    {
        // Colour to shown and reported to stored are separate conversions. The reported pixel has
        // its own alpha to prove that it leaves no trace in the stored value.
        struct Row { std::uint32_t colour; SxPixel shown; SxPixel reported; std::uint32_t stored; };

        // The arguments of makeSxPixel are alpha, red, green, blue: 0x26, 0x54, 0x3E are 38, 84,
        // 62. With a reported alpha of 40 the channels still come back as 38, 84, 62, so they are
        // not scaled by the alpha. The last row has bits set above the 24 colour bits, and they
        // are dropped in both directions.
        for (const auto& r : { Row { 0x26543E, makeSxPixel (255, 38, 84, 62), makeSxPixel (40, 38, 84, 62), 0x26543E },
                               Row { 0, makeSxPixel (255, 0, 0, 0), makeSxPixel (0, 0, 0, 0), 0 },
                               Row { 0xFFFFFF, makeSxPixel (255, 255, 255, 255), makeSxPixel (255, 255, 255, 255), 0xFFFFFF },
                               Row { 0xFF010203, makeSxPixel (255, 1, 2, 3), makeSxPixel (128, 1, 2, 3), 0x010203 } })
        {
            // The wider type keeps 0xFF010203 a positive number in the trace.
            SCOPED_TRACE (juce::String::toHexString ((juce::int64) r.colour));
            EXPECT_EQ (HolidayPhotoMat::colourToPixel (r.colour), r.shown) << "bits above the colour are not shown";
            EXPECT_EQ (HolidayPhotoMat::pixelToColour (r.reported), r.stored);
        }
    }

    TEST (HolidayPhotoMat, EmptySpecWritesNoKeyAndOnlyTrimIsLost)
    {
        // A trim without a width, emboss, window, edge or extra leaves the record empty, so the 2
        // is not stored.
        Spec trimOnly;
        trimOnly.trim = 2;

        SxPropertySet set;
        HolidayPhotoMat::saveToPropertySet (trimOnly, set);
        EXPECT_EQ (set.getAllProperties().size(), 0);
        // With no matWindow key to read, loading answers with the default record, and the trim is
        // 0 again.
        EXPECT_EQ (describeMat (HolidayPhotoMat::loadFromPropertySet (set)), describeMat (Spec()));
    }

    // The keys come in a fixed order: the four choices, then width, colour and paper of each mat,
    // then the trim colour and the four remaining numbers. A paper key is left out when its name
    // is empty, while a width of 0 is still written.
    TEST (HolidayPhotoMat, SavesEveryKeyInOrderPapersOnlyWhenSet)
    {
        const juce::String head = "matWindow,matEdge,matTrim,matExtra,";
        const juce::String tail = "matTrimColour,matBevel,matLift,matCaption,matEmboss";

        SxPropertySet embossed;
        // Style 13 has no width and no paper, which shows that emboss alone makes the whole group
        // of keys appear.
        HolidayPhotoMat::saveToPropertySet (HolidayPhotoMat::makePresetSpec (13), embossed);
        EXPECT_EQ (keysOf (embossed), head + "matWidth0,matColour0,matWidth1,matColour1,matWidth2,matColour2," + tail);
        EXPECT_EQ (embossed.getValue ("matWidth0", {}), "0");
        EXPECT_EQ (embossed.getValue ("matWidth2", {}), "0");
        EXPECT_EQ (embossed.getValue ("matColour2", {}), "26543e");
        EXPECT_EQ (embossed.getValue ("matEmboss", {}), "0.7");

        SxPropertySet stack;
        // Style 12 names papers for mats 1 and 2 although their widths are 0, so a paper key
        // depends on the name and not on the width.
        HolidayPhotoMat::saveToPropertySet (HolidayPhotoMat::makePresetSpec (12), stack);
        EXPECT_EQ (keysOf (stack), head + "matWidth0,matColour0,matWidth1,matColour1,matPaper1,"
                                          "matWidth2,matColour2,matPaper2," + tail);
        EXPECT_EQ (stack.getValue ("matPaper2", {}), "56_evergreen-herringbone_t");
    }

    TEST (HolidayPhotoMat, EveryStyleSurvivesSaveAndLoad)
    {
        for (int i = 0; i < HolidayPhotoMat::numPresetStyles; ++i)
        {
            const auto spec = HolidayPhotoMat::makePresetSpec (i);
            // A new set for each style, so that a paper key from an earlier one cannot be read
            // back by mistake.
            SxPropertySet set;
            HolidayPhotoMat::saveToPropertySet (spec, set);
            // Equality is checked on the formatted text, so it holds to the precision that the
            // float formatter writes.
            EXPECT_EQ (describeMat (HolidayPhotoMat::loadFromPropertySet (set)), describeMat (spec)) << i;
        }
    }

    // There are two kinds of missing key. Without matWindow the whole default record comes back
    // and other keys are ignored. With matWindow present, a missing key reads as 0 or an empty
    // paper and not as the record's default: mat 0 becomes colour 0 instead of f7ebd5, and bevel 0
    // instead of 0.5.
    TEST (HolidayPhotoMat, LoadingClampsAndDefaults)
    {
        struct Case { const char* what; std::vector<std::pair<const char*, const char*>> keys; const char* expected; };

        // Choices are cut to whole numbers, so 0.9 becomes 0, and clamped to their last name, so
        // window 7 becomes 3. Mat widths stop at 0.4, the caption at 0.3 and the bevel at 1, and
        // negative values become 0. A lift of "1e400" is too large for a double and reads as 0
        // rather than as the upper limit, and "nan" also gives 0.
        const Case cases[] =
        {
            { "no matWindow: default even with other keys",
              { { "matEdge", "3" }, { "matWidth0", "0.2" }, { "matEmboss", "1" } },
              "window 0 edge 0 trim 0 extra 0; mat0 0 f7ebd5 ''; mat1 0 c69e4e ''; mat2 0 26543e ''; trimColour c69e4e bevel 0.5 lift 0.5 caption 0 emboss 0" },
            { "matWindow alone: every other key missing reads as 0",
              { { "matWindow", "1" } },
              "window 1 edge 0 trim 0 extra 0; mat0 0 0 ''; mat1 0 0 ''; mat2 0 0 ''; trimColour 0 bevel 0 lift 0 caption 0 emboss 0" },
            { "out of range",
              { { "matWindow", "7" }, { "matEdge", "9" }, { "matTrim", "-3" }, { "matExtra", "5" }, { "matWidth1", "0.5" },
                { "matWidth2", "-1" }, { "matCaption", "-1" }, { "matBevel", "2" }, { "matLift", "1e400" }, { "matEmboss", "nan" },
                { "matColour0", "ff26543e" }, { "matPaper0", "01_t" }, { "matTrimColour", "3e" } },
              "window 3 edge 5 trim 0 extra 4; mat0 0 26543e '01_t'; mat1 0.4 0 ''; mat2 0 0 ''; trimColour 3e bevel 1 lift 0 caption 0 emboss 0" },
            { "fractions below one count as 0",
              { { "matWindow", "0.9" }, { "matEdge", "2" }, { "matCaption", "0.5" } },
              "window 0 edge 2 trim 0 extra 0; mat0 0 0 ''; mat1 0 0 ''; mat2 0 0 ''; trimColour 0 bevel 0 lift 0 caption 0.3 emboss 0" },
        };

        for (const auto& c : cases)
        {
            SxPropertySet set;

            // The keys are set as raw text because saving a record would not produce values such
            // as "nan" or "1e400".
            for (const auto& [key, value] : c.keys)
                set.setString (key, value);

            EXPECT_EQ (describeMat (HolidayPhotoMat::loadFromPropertySet (set)), c.expected) << c.what;
        }
    }

    //==============================================================================
    TEST (HolidayPhotoMat, FirstMatPaperNameComesFromThePapers)
    {
        // This has to run before the override below takes effect, while lookups still go to the
        // program's archive.
        EXPECT_EQ (HolidayPhotoMat::firstMatPaperName(), "01_t") << "the program's archive";

        ContentArchiveFixture fixture (1, ContentArchiveFormat::scrambleByte);
        // The archive holds a single category and it is not one of papers. The entry's bytes are
        // no real picture, which is enough for a lookup that asks for names.
        fixture.addCategory ("SnowContent", { { "1.png", ContentArchiveFixture::bytesOf ("not read") } });
        // Declared before the override so that it is destroyed after it, since the override refers
        // to this archive.
        const ContentArchive withoutPapers (memorySource (fixture.build (true)));
        const ScopedContentArchiveOverride scope (withoutPapers);

        // Having no papers is an ordinary result: the name is empty, the same value a mat without
        // paper holds.
        EXPECT_EQ (HolidayPhotoMat::firstMatPaperName(), juce::String());
    }
}
