/*
 * Checks how a Spec's text becomes placed glyph outlines, how outlines are wound so that overlaps
 * fill, and whether layouts made in parallel agree. layoutLines yields the single pieces with
 * index, style and centre, and buildLayout the finished paths, bounds and glyph count. The main
 * font height is 100 units, and expected distances come from the same font through widthOf and
 * ascentOf or from fixed line steps. Baselines are read off flat-footed letters such as I, whose
 * outline bottoms stand on them.
 */
#include "textart/engine/QuilTextArtLayout.h"
#include "textart/fonts/QuilTextArtFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace QuilTextArtLayoutTestFile
{

using namespace QuilTextArt;

namespace
{
    // Layouts here are set in DejaVu Sans (fonts-dejavu-core); expected sizes come from its own metrics.
    Spec pinned (const juce::String& text)
    {
        // Fields not set here keep Spec's defaults, so a test changes only what it is about.
        Spec spec;
        spec.text = text;
        spec.font = "DejaVu Sans";
        spec.fontKind = 0;
        return spec;
    }

    // Gives the advance width, in which spaces count too. The font lock is held for the measuring
    // call and released on return.
    float widthOf (const Spec& settings, float height, const juce::String& text)
    {
        const auto font = makeFont (settings, height);
        const ScopedFontLock lock (getFontLock());
        return font.getStringWidthFloat (text);
    }

    float ascentOf (const Spec& settings, float height)
    {
        const auto font = makeFont (settings, height);
        const ScopedFontLock lock (getFontLock());
        return font.getAscent();
    }

    juce::Rectangle<float> boundsOf (const GlyphPiece& piece)     { return piece.outline.getBounds(); }

    // "I" stands on the baseline, so the bottoms of its outlines give the baselines.
    float pitchBetweenIs (const Spec& spec)
    {
        const auto lines = layoutLines (spec);
        // GoogleTest's ASSERT macros cannot be used in a function that returns a value. The count
        // is therefore checked with EXPECT, and a wrong count returns 0 instead of reading past
        // the end.
        EXPECT_EQ (lines.pieces.size(), 2u);
        return lines.pieces.size() == 2 ? boundsOf (lines.pieces[1]).getBottom() - boundsOf (lines.pieces[0]).getBottom()
                                        : 0.0f;
    }

    std::vector<int> stylesOf (const LineLayout& lines)
    {
        std::vector<int> styles;

        for (const auto& piece : lines.pieces)
            styles.push_back (piece.style);

        return styles;
    }

    constexpr float tolerance = 0.01f;
}

//==============================================================================
TEST (QuilTextArtLayout, TextsWithNothingToDrawGiveAnEmptyLayout)
{
    // The cases cover no text, spaces alone, and line breaks written as LF, CRLF and a lone CR.
    // Each must give a fixed box of 160 x 80 around the origin, without the margin of 3 that drawn
    // text gets.
    for (auto text : { "", "   ", "\n\n", " \r\n \r " })
    {
        const auto layout = buildLayout (pinned (text));
        EXPECT_TRUE (layout.isEmpty) << text;
        EXPECT_EQ (layout.textBounds, juce::Rectangle<float> (-80.0f, -40.0f, 160.0f, 80.0f));
        EXPECT_EQ (layout.outerBounds, layout.textBounds);
        EXPECT_TRUE (layout.textPath.isEmpty());
        EXPECT_TRUE (layout.handles.empty());
        EXPECT_EQ (layout.maxLineGlyphs, 0);
    }

    EXPECT_TRUE (Layout().isEmpty);
}

TEST (QuilTextArtLayout, TheTextIsCentredOnTheOrigin)
{
    auto spec = pinned ("Happy\nHolidays");
    // Alignment only moves the lines against each other. With two unequal lines set flush left,
    // the block as a whole must still be centred.
    spec.alignment = 0;
    const auto layout = buildLayout (spec);
    const auto bounds = layout.textPath.getBounds();

    ASSERT_FALSE (layout.isEmpty);
    EXPECT_NEAR (bounds.getCentreX(), 0.0f, tolerance);
    EXPECT_NEAR (bounds.getCentreY(), 0.0f, tolerance);
    EXPECT_NEAR (layout.textSize.width, bounds.getWidth(), tolerance);
    EXPECT_NEAR (layout.textSize.height, bounds.getHeight(), tolerance);
    EXPECT_EQ (layout.textBounds, bounds);
    EXPECT_EQ (layout.outerBounds, bounds.expanded (3.0f));     // a plain text: 3 units around the letters
    EXPECT_TRUE (layout.accentPath.isEmpty());
    EXPECT_TRUE (layout.ornamentPath.isEmpty());
    EXPECT_EQ (layout.maxLineGlyphs, 8);
}

TEST (QuilTextArtLayout, LinePitchFollowsTheLineSpacingAndScales)
{
    struct Case { float lineSpacing; int lockup; float accentSize; const char* text; float pitch; };
    // The pitch is 100 x line spacing x a size share, with the spacing held between 0.2 and 3, so
    // 0 gives 20 and 5 gives 300. The share is 0.22 of the upper line's size plus 0.78 of the
    // lower's: a small first line gives 0.088 + 0.78 = 0.868. An accent size of 0.05 is raised to
    // 0.15, for 3.3 + 78 = 81.3. In the last case three steps of 200 make 600.
    const Case cases[] = {
        { 1.0f,  0, 0.4f, "I\nI",       100.0f },
        { 0.0f,  0, 0.4f, "I\nI",       20.0f },
        { 5.0f,  0, 0.4f, "I\nI",       300.0f },
        { 1.0f,  1, 0.4f, "I\nI",       86.8f },    // small first line: 0.22 x 0.4 + 0.78 x 1
        { 1.0f,  2, 0.4f, "I\nI",       53.2f },    // small last line: 0.22 x 1 + 0.78 x 0.4
        { 1.0f,  1, 0.05f, "I\nI",      0.22f * 0.15f * 100.0f + 78.0f },
        { 1.0f,  0, 0.4f, "I\n\nI",     200.0f },   // a blank line keeps its space
        { 2.0f,  0, 0.4f, "I\n \n\nI",  600.0f },
    };

    for (const auto& c : cases)
    {
        auto spec = pinned (c.text);
        spec.lineSpacing = c.lineSpacing;
        spec.lockup = c.lockup;
        spec.accentSize = c.accentSize;
        EXPECT_NEAR (pitchBetweenIs (spec), c.pitch, tolerance) << c.text << " lockup " << c.lockup;
    }
}

TEST (QuilTextArtLayout, LockupsMarkTheCountingLines)
{
    struct Case { int lockup; const char* text; std::vector<int> styles; };
    // A style of 1 marks a glyph of a small line. Lockup 1 shrinks the first line, 2 the last and
    // 3 both, counting only lines with something to draw. Two such lines under lockup 3 keep the
    // last one large, and a single one is never shrunk, so a large line remains in each case.
    const Case cases[] = {
        { 0, "I\nI\nI",         { 0, 0, 0 } },
        { 1, "I\nI\nI",         { 1, 0, 0 } },
        { 2, "I\nI\nI",         { 0, 0, 1 } },
        { 3, "I\nI",            { 1, 0 } },         // two lines: only the first is small
        { 3, "I\nI\nI",         { 1, 0, 1 } },
        { 3, "\n\nI\n \nI\n",   { 1, 0 } },         // blank lines change neither first nor last
        { 3, "\nI\n\nI\nI\n\n", { 1, 0, 1 } },
        { 1, "I",               { 0 } },            // one counting line: nothing is small
        { 2, "I\n  \n",         { 0 } },
    };

    for (const auto& c : cases)
    {
        auto spec = pinned (c.text);
        spec.lockup = c.lockup;
        EXPECT_EQ (stylesOf (layoutLines (spec)), c.styles) << c.text << " lockup " << c.lockup;
    }
}

TEST (QuilTextArtLayout, BlankLinesAroundTheTextKeepTheirSpace)
{
    // Leading and trailing blank lines carry no glyphs, so the centred block is the same.
    const auto plain = buildLayout (pinned ("I\nI"));
    const auto padded = buildLayout (pinned ("\nI\nI\n\n"));
    const auto a = plain.textPath.getBounds(), b = padded.textPath.getBounds();
    EXPECT_NEAR (a.getY(), b.getY(), tolerance);
    EXPECT_NEAR (a.getHeight(), b.getHeight(), tolerance);

    // The two blank lines between the letters make three line steps of 100. The blank line in
    // front does not enter the difference.
    const auto lines = layoutLines (pinned ("\nI\n\n\nI"));
    ASSERT_EQ (lines.pieces.size(), 2u);
    EXPECT_NEAR (boundsOf (lines.pieces[1]).getBottom() - boundsOf (lines.pieces[0]).getBottom(), 300.0f, tolerance);
}

TEST (QuilTextArtLayout, SmallWordsAreSetSmallRaisedAndCloser)
{
    auto spec = pinned ("A Merry Christmas");
    spec.shrinkSmallWords = true;
    spec.accentSize = 0.4f;

    auto accent = spec;
    const auto lines = layoutLines (spec);
    // The words have 1 + 5 + 9 letters, and spaces give no pieces.
    ASSERT_EQ (lines.pieces.size(), 15u);

    // Only the A is small, and it is in accentPath alone.
    const auto styles = stylesOf (lines);
    EXPECT_EQ (styles[0], (int) GlyphPiece::accentStyle);
    EXPECT_EQ (std::count (styles.begin(), styles.end(), (int) GlyphPiece::accentStyle), 1);

    const auto layout = buildLayout (spec);
    // Exact equality can hold because layoutLines already returns its pieces in their final,
    // centred place when the text is not warped.
    EXPECT_EQ (layout.accentPath.getBounds(), boundsOf (lines.pieces[0]));

    // Raised by the line's ascent x 0.36 x (1 - 0.4): A and M both stand on their baselines.
    const auto raise = ascentOf (spec, 100.0f) * 0.36f * 0.6f;
    // y grows downwards, so the raised A has the smaller bottom and the difference is the raise
    // itself, 0.216 of the ascent.
    EXPECT_NEAR (boundsOf (lines.pieces[1]).getBottom() - boundsOf (lines.pieces[0]).getBottom(), raise, tolerance);

    // Then 0.7 of a space of the line's font before Merry.
    const auto smallA = widthOf (accent, 40.0f, "A");
    // centreX is the middle of a glyph's advance, so the distance is half the small A, the
    // shortened space and half the M. The space is measured at the line's height of 100, not at
    // the small word's 40.
    const auto expectedGap = smallA / 2.0f + 0.7f * widthOf (spec, 100.0f, " ") + widthOf (spec, 100.0f, "M") / 2.0f;
    EXPECT_NEAR (lines.pieces[1].centreX - lines.pieces[0].centreX, expectedGap, tolerance);

    // Small height: the A is 0.4 of a large A.
    auto large = spec;
    large.shrinkSmallWords = false;
    const auto largeA = boundsOf (layoutLines (large).pieces[0]);
    EXPECT_NEAR (boundsOf (lines.pieces[0]).getHeight(), largeA.getHeight() * 0.4f, tolerance);
}

TEST (QuilTextArtLayout, SmallWordsNeedSeveralWordsAndAMainLine)
{
    struct Case { const char* text; int lockup; int accentPieces; };
    // The counts are letters, not words. "of" over "the best" gives 2 for the accent line and 3
    // for the small word, and "The Best" over "I" gives 3 for the small word and 1 for the accent
    // line.
    const Case cases[] = {
        { "and",            0, 0 },     // the line's only word stays large
        { "  and  ",        0, 0 },
        { "Rock and Roll",  0, 3 },
        { "ROCK AND ROLL",  0, 3 },     // ignoring case
        { "Merry & Bright", 0, 1 },
        { "of\nthe best",   1, 5 },     // the accent line is small anyway, the main line has small "the"
        { "The Best\nI",    2, 4 },
    };

    for (const auto& c : cases)
    {
        auto spec = pinned (c.text);
        spec.shrinkSmallWords = true;
        spec.lockup = c.lockup;
        const auto styles = stylesOf (layoutLines (spec));
        EXPECT_EQ (std::count (styles.begin(), styles.end(), (int) GlyphPiece::accentStyle), c.accentPieces) << c.text;
    }
}

TEST (QuilTextArtLayout, EverySpaceAdvances)
{
    const auto space = widthOf (pinned (""), 100.0f, " ");
    const auto one = layoutLines (pinned ("I I"));
    const auto two = layoutLines (pinned ("I  I"));
    ASSERT_EQ (two.pieces.size(), 2u);

    const auto gapOne = one.pieces[1].centreX - one.pieces[0].centreX;
    const auto gapTwo = two.pieces[1].centreX - two.pieces[0].centreX;
    EXPECT_NEAR (gapTwo - gapOne, space, tolerance);
    EXPECT_NEAR (gapOne, widthOf (pinned (""), 100.0f, "I") + space, tolerance);
}

TEST (QuilTextArtLayout, AccentLinesInCapitalsAreTrackedWider)
{
    struct Case { const char* accentLine; float extraTracking; };
    // Capitals add 0.16 to the tracking. Lower case does not, and neither do digits, which have no
    // case.
    const Case cases[] = { { "II", 0.16f }, { "ll", 0.0f }, { "HH", 0.16f }, { "11", 0.0f } };

    for (const auto& c : cases)
    {
        auto spec = pinned (juce::String (c.accentLine) + "\nMain");
        spec.lockup = 1;
        spec.tracking = 0.05f;
        const auto lines = layoutLines (spec);
        ASSERT_GE (lines.pieces.size(), 2u);

        // Glyph centres step by the advance plus the tracking, both at the accent's 40 units.
        auto tracked = spec;
        tracked.tracking = 0.0f;
        // Two equal letters are one full advance apart, so measuring a single letter is enough.
        // For II the tracking adds (0.05 + 0.16) x 40 = 8.4 units to it.
        const auto advance = widthOf (tracked, 40.0f, juce::String::charToString (c.accentLine[0]));
        const auto expected = advance + (0.05f + c.extraTracking) * 40.0f;
        EXPECT_NEAR (lines.pieces[1].centreX - lines.pieces[0].centreX, expected, tolerance) << c.accentLine;
    }
}

TEST (QuilTextArtLayout, AlignmentCountsTrailingSpaces)
{
    // Line 1 is "I" and a space, line 2 "II": the right edges of their advances align.
    const auto space = widthOf (pinned (""), 100.0f, " ");
    const auto advance = widthOf (pinned (""), 100.0f, "I");

    for (int alignment = 0; alignment <= 2; ++alignment)
    {
        auto spec = pinned ("I \nII");
        spec.alignment = alignment;
        const auto lines = layoutLines (spec);
        ASSERT_EQ (lines.pieces.size(), 3u);

        const auto share = alignment * 0.5f;
        const auto expected = share * (space - advance) + advance;
        EXPECT_NEAR (lines.pieces[2].centreX - lines.pieces[0].centreX, expected, tolerance) << alignment;
    }
}

TEST (QuilTextArtLayout, AccentShiftMovesAccentLinesSideways)
{
    auto spec = pinned ("I\nI");
    spec.lockup = 1;
    spec.alignment = 0;
    spec.accentShift = 0.3f;
    auto lines = layoutLines (spec);
    const auto shifted = lines.pieces[0].centreX - lines.pieces[1].centreX;

    spec.accentShift = 9.0f;   // limited to 3
    lines = layoutLines (spec);
    const auto limited = lines.pieces[0].centreX - lines.pieces[1].centreX;

    spec.accentShift = 0.0f;
    lines = layoutLines (spec);
    const auto none = lines.pieces[0].centreX - lines.pieces[1].centreX;

    // The shift is counted in the main height of 100, not in the accent line's own 40: 0.3 gives
    // 30, and 9 is cut to 3 and gives 300.
    EXPECT_NEAR (shifted - none, 30.0f, tolerance);
    EXPECT_NEAR (limited - none, 300.0f, tolerance);
}

TEST (QuilTextArtLayout, PiecesAreNumberedAndCountedPerLine)
{
    const auto lines = layoutLines (pinned ("Hi\nHello there\n\na b c"));
    EXPECT_EQ (lines.maxLineGlyphs, 10);
    ASSERT_EQ (lines.pieces.size(), 2u + 10u + 3u);

    for (size_t i = 0; i < lines.pieces.size(); ++i)
    {
        // The index runs on through the whole text and does not start again at a new line.
        EXPECT_EQ (lines.pieces[i].index, (int) i);
        EXPECT_EQ (lines.pieces[i].group, (int) GlyphPiece::glyph);
        EXPECT_GT (getSignedAreaTimesTwo (lines.pieces[i].outline), 0.0);
    }
}

TEST (QuilTextArtLayout, NonFiniteNumbersDrawAsDefaults)
{
    auto spec = pinned ("I\nI");
    spec.lineSpacing = std::numeric_limits<float>::quiet_NaN();
    spec.accentSize = std::numeric_limits<float>::infinity();
    spec.tracking = -std::numeric_limits<float>::infinity();
    // A small first line brings the accent size into play. Without it the infinite value would not
    // show in the path.
    spec.lockup = 1;

    auto expected = pinned ("I\nI");
    expected.lockup = 1;

    const auto layout = buildLayout (spec);
    EXPECT_EQ (layout.textPath, buildLayout (expected).textPath);
    EXPECT_TRUE (layout.textBounds.isFinite());
}

TEST (QuilTextArtLayout, LegacyLockupsAreConvertedBeforeLayingOut)
{
    auto legacy = pinned ("Merry\nChristmas");
    legacy.lockup = 4;

    auto converted = legacy;
    Spec::convertRibbonLockup (converted);

    EXPECT_EQ (buildLayout (legacy).textPath, buildLayout (converted).textPath);
    // Merry has 5 letters and Christmas 9, so a maximum of 5 means that the second line is no
    // longer laid out among the text lines.
    EXPECT_EQ (buildLayout (legacy).maxLineGlyphs, 5);
}

//==============================================================================
TEST (QuilTextArtOutlines, OverlappingPiecesOfOppositeWindingFillTheirOverlap)
{
    juce::Path clockwise;       // on screen, y down
    clockwise.startNewSubPath (0, 0);
    clockwise.lineTo (10, 0);
    clockwise.lineTo (10, 10);
    clockwise.lineTo (0, 10);
    clockwise.closeSubPath();

    juce::Path anticlockwise;
    anticlockwise.startNewSubPath (5, 5);
    anticlockwise.lineTo (5, 15);
    // Quadratic and cubic segments are included besides straight ones, so the reversal has to
    // handle control points as well.
    anticlockwise.quadraticTo (10, 17, 15, 15);
    anticlockwise.cubicTo (16, 12, 16, 8, 15, 5);
    anticlockwise.closeSubPath();

    ASSERT_GT (getSignedAreaTimesTwo (clockwise), 0.0);
    ASSERT_LT (getSignedAreaTimesTwo (anticlockwise), 0.0);

    juce::Path raw (clockwise);
    raw.addPath (anticlockwise);
    // Under the non-zero rule the two windings count +1 and -1 in the shared square from 5 to 10
    // and cancel to 0, which leaves it empty.
    EXPECT_FALSE (raw.contains (7.5f, 7.5f));   // the hole this mends

    auto a = clockwise, b = anticlockwise;
    orientOutline (a);
    orientOutline (b);
    EXPECT_EQ (a, clockwise);
    // Turning an outline round changes the sign of its area but neither its size nor its bounds.
    // The outline that was already positive must come back unchanged.
    EXPECT_NEAR (getSignedAreaTimesTwo (b), -getSignedAreaTimesTwo (anticlockwise), 1.0e-3);
    EXPECT_EQ (b.getBounds(), anticlockwise.getBounds());

    juce::Path joined (a);
    joined.addPath (b);
    // Both shapes now wind the same way, so the shared square counts 2 and fills. The other two
    // probes lie in one shape each.
    EXPECT_TRUE (joined.contains (7.5f, 7.5f));
    EXPECT_TRUE (joined.contains (2.0f, 2.0f));
    EXPECT_TRUE (joined.contains (12.0f, 12.0f));
}

TEST (QuilTextArtOutlines, CountersStayHoles)
{
    // A ring whose outer contour winds the "wrong" way for the sum: reversed whole, the hole remains.
    juce::Path ring;
    ring.addRectangle (0, 0, 20, 20);
    ring.addRectangle (5, 5, 10, 10);
    ring.setUsingNonZeroWinding (true);

    juce::Path reversedRing;
    reversedRing.startNewSubPath (0, 0);
    reversedRing.lineTo (0, 20);
    reversedRing.lineTo (20, 20);
    reversedRing.lineTo (20, 0);
    reversedRing.closeSubPath();
    reversedRing.startNewSubPath (5, 5);
    reversedRing.lineTo (15, 5);
    reversedRing.lineTo (15, 15);
    reversedRing.lineTo (5, 15);
    reversedRing.closeSubPath();

    // Twice the signed area is -800 for the outer contour and +200 for the inner one, so the sum
    // of -600 is negative and calls for a reversal.
    ASSERT_LT (getSignedAreaTimesTwo (reversedRing), 0.0);
    ASSERT_FALSE (reversedRing.contains (10, 10));

    // Both contours are turned round together and still wind against each other, so the middle
    // counts +1 - 1 = 0. Orienting each contour by itself would make both positive and fill the
    // hole.
    orientOutline (reversedRing);
    EXPECT_GT (getSignedAreaTimesTwo (reversedRing), 0.0);
    EXPECT_FALSE (reversedRing.contains (10, 10));
    EXPECT_TRUE (reversedRing.contains (2, 2));
}

TEST (QuilTextArtOutlines, GlyphsOfTrueTypeAndCffFontsFillAlike)
{
    // DejaVu Sans is TrueType, Quattrocento CFF: their raw outlines wind in opposite directions.
    for (auto family : { "DejaVu Sans", "Quattrocento" })
    {
        auto spec = pinned ("O");
        spec.font = family;
        const auto lines = layoutLines (spec);
        ASSERT_EQ (lines.pieces.size(), 1u) << family;

        const auto& o = lines.pieces[0].outline;
        EXPECT_GT (getSignedAreaTimesTwo (o), 0.0) << family;
        EXPECT_FALSE (o.contains (lines.pieces[0].centreX, o.getBounds().getCentreY())) << family << ": counter";
    }
}

//==============================================================================
TEST (QuilTextArtLayoutThreads, FourThreadsAtOnceGiveTheOneThreadResult)
{
    std::vector<Spec> specs;

    for (auto text : { "A Merry Christmas", "HAPPY\nHolidays\nTO ALL", "Season's\nGreetings", "Joy & Peace" })
    {
        auto spec = pinned (text);
        spec.shrinkSmallWords = true;
        spec.lockup = 3;
        specs.push_back (spec);
    }

    specs[0].accentFont = "Cherry Bomb";
    specs[1].accentFont = "Comic Neue";
    specs[2].font = "Kristi";
    specs[3].font = "Rockwell";     // missing: drawn in its stand-in
    specs[3].tracking = 0.1f;

    // The threads go first, so they also meet every typeface for the first time together.
    std::vector<std::vector<Layout>> results (4);
    std::vector<std::thread> threads;

    for (size_t t = 0; t < 4; ++t)
        threads.emplace_back ([&, t]
        {
            // t is captured by value because the loop goes on changing it while the threads run.
            // Each thread appends only to its own slot of results, which has its four slots before
            // the first thread starts, and the specs are only read, so no lock is needed here.
            for (int round = 0; round < 5; ++round)
                for (const auto& spec : specs)
                    results[t].push_back (buildLayout (spec));
        });

    // Joining must come before results is read and before threads is destroyed, since destroying a
    // std::thread that is still joinable ends the program. For that reason no ASSERT may stand
    // between the start and this loop.
    for (auto& thread : threads)
        thread.join();

    std::vector<Layout> expected;

    for (const auto& spec : specs)
        expected.push_back (buildLayout (spec));

    for (const auto& perThread : results)
    {
        ASSERT_EQ (perThread.size(), specs.size() * 5);

        for (size_t i = 0; i < perThread.size(); ++i)
        {
            // A round appends the four specs in order, so result 13 belongs to spec 13 % 4 = 1.
            const auto& one = expected[i % specs.size()];
            EXPECT_EQ (perThread[i].textPath, one.textPath);
            EXPECT_EQ (perThread[i].accentPath, one.accentPath);
            EXPECT_EQ (perThread[i].textBounds, one.textBounds);
            EXPECT_EQ (perThread[i].maxLineGlyphs, one.maxLineGlyphs);
        }
    }
}

} // namespace QuilTextArtLayoutTestFile
