/*
 * Checks the built-in style table through its public calls: names, sample texts, palette, and the
 * record that applyBuiltInStyle leaves behind. The tests that apply a style mostly pass a copy of
 * a starting Spec through styled() and compare the whole record with one written by hand, so a
 * field set by surprise, or not reset, shows up as a difference. The hand-written records take
 * their font families from getFallbackFamily, because the result depends on the fonts installed.
 * The last test sends the styles on to buildLayout, to show that the rows give something that can
 * be laid out.
 */
#include "textart/styles/QuilTextArtBuiltInStyles.h"

#include "textart/engine/QuilTextArtDecorations.h"
#include "textart/engine/QuilTextArtFlourishes.h"
#include "textart/engine/QuilTextArtLayout.h"
#include "textart/engine/QuilTextArtWarps.h"
#include "textart/fonts/QuilTextArtFonts.h"

#include <gtest/gtest.h>

#include <climits>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace QuilTextArtBuiltInStylesTestFile
{

using namespace QuilTextArt;

namespace
{
    // A record far from the defaults in every group of fields, with words and ribbon words of its own.
    Spec makeUsersSpec()
    {
        // These values have to differ from those of a default Spec; otherwise the tests for
        // resetting a record and for leaving it alone would pass without proving anything.
        Spec spec;
        spec.text = "Our\nFamily";
        spec.font = "DejaVu Serif";
        spec.fontKind = 2;
        spec.italic = true;
        spec.lockup = 2;
        spec.ribbonText = "2026";
        spec.shape = shapeWave;
        spec.outline = 0.05f;
        spec.depth = 0.1f;
        spec.backdrop = backdropOval;
        spec.flourish = flourishHearts;
        spec.layerWidth = { { 0.1f, 0.2f, 0.3f } };
        spec.paperDepth = 0.9f;
        return spec;
    }

    Spec styled (const Spec& start, int index)
    {
        // Works on a copy, so one starting record can serve several cases in a loop and still be
        // compared with the result.
        auto spec = start;
        applyBuiltInStyle (spec, index);
        return spec;
    }

    Spec withWords (const char* words)
    {
        // Everything but the words stays at its default, so an expected record built on this
        // states just what the style row sets.
        Spec spec;
        spec.text = words;
        return spec;
    }

    void setFont (juce::String& font, int& kind, int k)
    {
        // Family and kind are set as a pair because a style stores both. The family is looked up
        // at run time, so the expectation follows the fonts of the machine that runs the test.
        font = getFallbackFamily (k);
        kind = k;
    }
}

TEST (QuilTextArtBuiltInStyles, NamesAndSampleTexts)
{
    EXPECT_EQ (getNumBuiltInStyles(), 48);

    struct Case { int index; const char* name; const char* sample; };
    // Valid indexes run from 0 to 47. Row 48 is the first one past the end, and it and the
    // negative indexes must give empty strings for both name and sample. A valid row may have an
    // empty sample too, as "Plain" does, so the name is what tells the two apart.
    const Case cases[] = {
        { 0,  "Plain",            "" },
        { 12, "Sunrise",          "" },
        { 27, "Holly Jolly",      "" },
        { 28, "Let It Snow",      "Let It\nSNOW" },
        { 32, "Valentine's Day",  "HAPPY\nValentine's\nDAY" },
        { 47, "Outline Script",   "Joyful" },
        { 48, "",                 "" },
        { -1, "",                 "" },
        { INT_MIN, "",            "" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (getBuiltInStyleName (c.index), juce::String (c.name)) << c.index;
        EXPECT_EQ (getBuiltInStyleSampleText (c.index), juce::String (c.sample)) << c.index;
    }

    // The "\n" in a sample has to arrive as a real line break: "Let It\nSNOW" splits into two
    // lines.
    EXPECT_EQ (splitTextLines (getBuiltInStyleSampleText (28)).size(), 2);

    juce::StringArray names;

    // addIfNotAlreadyThere skips duplicates, so two rows sharing a name would leave 47 entries
    // instead of 48.
    for (int i = 0; i < 48; ++i)
        names.addIfNotAlreadyThere (getBuiltInStyleName (i));

    EXPECT_EQ (names.size(), 48);
}

TEST (QuilTextArtBuiltInStyles, ThePaletteHoldsTheSharedColours)
{
    const auto& palette = getStylePalette();
    // The count is pinned together with the first entry, one inside and the last. A colour
    // inserted anywhere before the end would change the count and move the one expected at index
    // 28.
    EXPECT_EQ (palette.size(), 29u);
    EXPECT_EQ (palette[0], juce::Colour (0xfff6ebcb));
    EXPECT_EQ (palette[8], juce::Colour (0xffb8232f));
    EXPECT_EQ (palette[28], juce::Colour (0xfff08aa5));
}

TEST (QuilTextArtBuiltInStyles, IndexesOutsideTheTableLeaveTheRecordAlone)
{
    const auto start = makeUsersSpec();

    // -1 and 48 are the nearest indexes outside 0 to 47, and the int limits are the farthest.
    // Comparing whole records also rules out a style that is applied in part.
    for (int index : { -1, 48, 1000, INT_MIN, INT_MAX })
        EXPECT_EQ (styled (start, index), start) << index;
}

TEST (QuilTextArtBuiltInStyles, StylesKeepTheWordsAndTheRibbonWordsWhenTheyHaveARibbon)
{
    const auto users = makeUsersSpec();
    // Differs from the user's record in the ribbon words alone, so the two cases for style 40 can
    // differ for no other reason.
    auto bare = users;
    bare.ribbonText.clear();

    struct Case { const Spec* start; int index; const char* ribbonText; };
    // Three outcomes are covered: a style with a ribbon keeps the user's words, it brings its own
    // when the user has none, and a style without a ribbon clears them.
    const Case cases[] = {
        { &users, 40, "2026" },
        { &bare,  40, "and Happy New Year!" },
        { &users, 43, "2026" },
        { &users, 0,  "" },        // no ribbon in the style: the user's goes
        { &users, 46, "" },
    };

    for (const auto& c : cases)
    {
        const auto spec = styled (*c.start, c.index);
        EXPECT_EQ (spec.text, users.text) << c.index;
        EXPECT_EQ (spec.ribbonText, juce::String (c.ribbonText)) << c.index;
    }
}

TEST (QuilTextArtBuiltInStyles, PlainResetsEverythingItDoesNotSet)
{
    // Apart from the words, five fields are set here; the rest must come back to their defaults.
    // If the style wrote just its own fields, the starting record's italic, wave shape or oval
    // backdrop would survive and the comparison would fail.
    auto expected = withWords ("Our\nFamily");
    setFont (expected.font, expected.fontKind, 3);
    expected.bold = true;
    expected.fill = juce::Colour (0xffffffff);
    expected.paperDepth = 0.0f;

    EXPECT_EQ (styled (makeUsersSpec(), 0), expected);
}

TEST (QuilTextArtBuiltInStyles, RowsSetExactlyTheFieldsOfTheTable)
{
    // Expected records written out from the style table, over a fresh record with the same words.
    auto partyBounce = withWords ("Happy Holidays");
    // This row has neither accent nor ribbon, so those groups are left out here and must come out
    // at their defaults.
    setFont (partyBounce.font, partyBounce.fontKind, 5);
    partyBounce.bold = true;
    partyBounce.shape = shapeBounce;
    partyBounce.bend = 0.6f;
    partyBounce.detail = 0.4f;
    partyBounce.fillStyle = fillDots;
    partyBounce.fill = juce::Colour (0xff2e9ca6);
    partyBounce.fill2 = juce::Colour (0xfff6ebcb);
    partyBounce.outline = 0.03f;
    partyBounce.outlineColour = juce::Colour (0xff17365d);
    // Sets the first of the three layers; the other two must keep the default width and colour.
    partyBounce.layerWidth[0] = 0.09f;
    partyBounce.layerColour[0] = juce::Colour (0xfff6ebcb);

    auto letItSnow = withWords ("Happy Holidays");
    setFont (letItSnow.font, letItSnow.fontKind, 2);
    letItSnow.bold = true;
    letItSnow.lockup = 1;
    // The accent font has kind 1 and the main font kind 2, so a mix-up of the two pairs would be
    // noticed.
    setFont (letItSnow.accentFont, letItSnow.accentFontKind, 1);
    letItSnow.accentSize = 0.55f;
    letItSnow.accentColour = juce::Colour (0xffa9d8ee);
    letItSnow.fillStyle = fillFade;
    letItSnow.fill = juce::Colour (0xffffffff);
    letItSnow.fill2 = juce::Colour (0xff9fd6ee);
    letItSnow.depth = 0.05f;
    letItSnow.depthColour = juce::Colour (0xff3f7fa8);
    letItSnow.flourish = flourishSnowflakes;
    letItSnow.paperDepth = 0.3f;

    auto cheers = withWords ("Happy Holidays");
    setFont (cheers.font, cheers.fontKind, 1);
    // An accent colour without an accent font or size: the row may fill a group in part, and the
    // remaining fields stay at their defaults.
    cheers.accentColour = juce::Colour (0xfff3d68a);
    cheers.ribbonText = "TO THE NEW YEAR";
    setFont (cheers.ribbonFont, cheers.ribbonFontKind, 6);
    cheers.ribbonSize = 0.26f;
    cheers.ribbonTextColour = juce::Colour (0xfff3d68a);
    cheers.ribbonColour = juce::Colour (0xff1d5a86);
    cheers.fillStyle = fillFade;
    cheers.fill = juce::Colour (0xffffffff);
    cheers.fill2 = juce::Colour (0xff9fd9cf);
    cheers.depth = 0.045f;
    cheers.depthColour = juce::Colour (0xff12324f);
    cheers.flourish = flourishTwinkles;
    cheers.paperDepth = 0.3f;

    auto fourth = withWords ("Happy Holidays");
    setFont (fourth.font, fourth.fontKind, 2);
    fourth.bold = true;
    fourth.lockup = 1;
    setFont (fourth.accentFont, fourth.accentFontKind, 6);
    fourth.accentSize = 0.3f;
    fourth.accentColour = juce::Colour (0xff2f5f95);
    fourth.ribbonText = "OF JULY";
    setFont (fourth.ribbonFont, fourth.ribbonFontKind, 6);
    fourth.ribbonSize = 0.3f;
    fourth.ribbonColour = juce::Colour (0xffa3233a);     // the words keep the default colour
    fourth.fillStyle = fillFade;
    fourth.fill = juce::Colour (0xfff9ecd2);
    fourth.fill2 = juce::Colour (0xfff0cfa0);
    fourth.outline = 0.03f;
    fourth.outlineColour = juce::Colour (0xff17365d);
    fourth.depth = 0.05f;
    fourth.depthColour = juce::Colour (0xffa3233a);
    fourth.flourish = flourishScatteredStars;
    fourth.paperDepth = 0.3f;

    auto holidayRibbon = withWords ("Happy Holidays");
    // Reaches fields that the other five records leave alone: italic, line spacing, accent shift,
    // and the curve, bend and ends of the ribbon.
    setFont (holidayRibbon.font, holidayRibbon.fontKind, 2);
    holidayRibbon.bold = true;
    holidayRibbon.italic = true;
    holidayRibbon.lineSpacing = 0.7f;
    holidayRibbon.lockup = 1;
    setFont (holidayRibbon.accentFont, holidayRibbon.accentFontKind, 7);
    holidayRibbon.accentSize = 0.85f;
    holidayRibbon.accentShift = 0.7f;
    holidayRibbon.accentColour = juce::Colour (0xffc8141c);
    holidayRibbon.ribbonText = "Happy Holidays!";
    setFont (holidayRibbon.ribbonFont, holidayRibbon.ribbonFontKind, 1);
    holidayRibbon.ribbonSize = 0.42f;
    holidayRibbon.ribbonTextColour = juce::Colour (0xffffffff);
    holidayRibbon.ribbonColour = juce::Colour (0xffc8141c);
    holidayRibbon.ribbonCurve = ribbonFlag;
    holidayRibbon.ribbonBend = 0.45f;
    holidayRibbon.ribbonEnds = ribbonFolded;
    holidayRibbon.fill = juce::Colour (0xff93b535);
    holidayRibbon.paperDepth = 0.3f;

    auto outlineScript = withWords ("Happy Holidays");
    setFont (outlineScript.font, outlineScript.fontKind, 7);
    outlineScript.bold = true;
    outlineScript.fill = juce::Colour (0xffffffff);
    outlineScript.outline = 0.02f;
    outlineScript.outlineColour = juce::Colour (0xffb8232f);
    outlineScript.paperDepth = 0.0f;

    struct Case { int index; const Spec* expected; };
    // The numbers are positions in the style table, so a style inserted before one of these rows
    // makes its comparison read the wrong row.
    const Case cases[] = { { 11, &partyBounce }, { 28, &letItSnow }, { 31, &cheers }, { 34, &fourth },
                           { 43, &holidayRibbon }, { 47, &outlineScript } };

    // Spec() is passed without setting its words, so these comparisons also rely on the default
    // text being "Happy Holidays" and on the default ribbon words being empty.
    for (const auto& c : cases)
        EXPECT_EQ (styled (Spec(), c.index), *c.expected) << getBuiltInStyleName (c.index);
}

TEST (QuilTextArtBuiltInStyles, AKindWithNothingInstalledGivesAnEmptyFamilyWithTheKind)
{
    // Leaves one installed family, which is not of kind 1. The object has to live until the style
    // is applied, since that is when the family is looked up.
    const ScopedInstalledFontFamiliesOverride nothingOfKindOne ({ "DejaVu Sans" });
    const auto spec = styled (Spec(), 1);

    EXPECT_EQ (spec.font, juce::String());
    EXPECT_EQ (spec.fontKind, 1);
}

TEST (QuilTextArtBuiltInStyles, EveryStyleLaysOutItsSampleOrName)
{
    for (int i = 0; i < getNumBuiltInStyles(); ++i)
    {
        Spec spec;
        // Rows without a sample are laid out with their name, such as "Plain" for row 0, so that
        // no style is tried on empty words.
        spec.text = getBuiltInStyleSampleText (i).isNotEmpty() ? getBuiltInStyleSampleText (i) : getBuiltInStyleName (i);
        applyBuiltInStyle (spec, i);

        // Kinds run from 1 to 7; a row that forgot its font would fall outside that range if its
        // kind stayed 0.
        EXPECT_GE (spec.fontKind, 1) << i;
        EXPECT_LE (spec.fontKind, 7) << i;

        const auto layout = buildLayout (spec);
        EXPECT_FALSE (layout.isEmpty) << i;
        // A rough check of proportions: a layout 100 high must be wider than 50. The comparison is
        // strict, so bounds of zero size fail as well.
        EXPECT_GT (layout.outerBounds.getWidth(), layout.outerBounds.getHeight() * 0.5f) << i;
    }
}

} // namespace QuilTextArtBuiltInStylesTestFile
