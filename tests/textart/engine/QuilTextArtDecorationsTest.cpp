/*
 * Checks the geometry of text decorations: the ribbon band with its tails and folds, the backdrop
 * shapes, the fill patterns and the way they bend. The first tests call the piece makers directly,
 * mostly with a 400 x 100 block centred on the origin, and compare corners, bounds, shades and
 * shadow flags with worked-out numbers. The later ones pass a text spec through buildLayout and so
 * see the ribbon where the whole layout puts it. Where a result must equal another path point for
 * point, the two are compared as strings.
 */
#include "textart/engine/QuilTextArtDecorations.h"
#include "textart/fonts/QuilTextArtFonts.h"

#include "TextArtShapeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace QuilTextArtDecorationsTestFile
{

using namespace QuilTextArt;
using namespace TextArtShapeTests;

namespace
{
    int countSubPaths (const juce::Path& path)
    {
        // A rectangle, band or dot starts one sub-path each, so the count gives the number of
        // separate figures in a pattern.
        int n = 0;
        juce::Path::Iterator it (path);

        while (it.next())
            n += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;

        return n;
    }

    void expectRect (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance = 1e-3f)
    {
        EXPECT_NEAR (actual.getX(), expected.getX(), tolerance);
        EXPECT_NEAR (actual.getY(), expected.getY(), tolerance);
        EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance);
        EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance);
    }

    // A text block 400 x 100 centred on the origin, as the backdrops and fill patterns see it.
    const float blockW = 400.0f, blockH = 100.0f;
    const juce::Rectangle<float> blockBounds { -200.0f, -50.0f, 400.0f, 100.0f };
    // The straight shape leaves points where they are, so expected numbers can be read directly in
    // block coordinates.
    const WarpParams straight = makeWarpParams (shapeStraight, 0.4f, 0.2f, blockW, blockH);
}

TEST (QuilTextArtDecorations, RibbonBandPiecesForEachKindOfEnd)
{
    using P = juce::Point<float>;
    const float d = 5.2f;   // 0.26 x 20

    // Each tail starts 6.4 inside the band's end and reaches 19 beyond it, with the notch 6
    // further in at half height. The right side mirrors the left in a band 100 wide: -19 becomes
    // 119 and -13 becomes 113. The fold is the triangle joining the band's edge to the tail's
    // shifted edge.
    const std::vector<P> leftTail  { { 6.4f, d }, { -19, d }, { -13, 10 + d }, { -19, 20 + d }, { 6.4f, 20 + d } };
    const std::vector<P> leftFold  { { 0, 20 }, { 6.4f, 20 }, { 6.4f, 20 + d } };
    const std::vector<P> rightTail { { 93.6f, d }, { 119, d }, { 113, 10 + d }, { 119, 20 + d }, { 93.6f, 20 + d } };
    const std::vector<P> rightFold { { 100, 20 }, { 93.6f, 20 }, { 93.6f, 20 + d } };
    // The folded ribbon's right tail is shifted up by d instead of down, so its fold sits on the
    // band's top edge.
    const std::vector<P> raisedTail { { 93.6f, -d }, { 119, -d }, { 113, 10 - d }, { 119, 20 - d }, { 93.6f, 20 - d } };
    const std::vector<P> topFold   { { 100, 0 }, { 93.6f, 0 }, { 93.6f, -d } };

    // The corners list is one shorter than the other two, because the last piece is the band,
    // which is checked by its bounds. Tails have shade 0.14 and folds 0.4; folds cast no shadow.
    struct Case { int ends; std::vector<std::vector<P>> corners; std::vector<float> shades; std::vector<bool> shadows; };

    const Case cases[] = {
        { ribbonSwallowtail, { leftTail, leftFold, rightTail, rightFold },  { 0.14f, 0.4f, 0.14f, 0.4f, 0 }, { true, false, true, false, true } },
        { ribbonFolded,      { leftTail, leftFold, raisedTail, topFold },   { 0.14f, 0.4f, 0.14f, 0.4f, 0 }, { true, false, true, false, true } },
        { ribbonPlain,       {},                                           { 0 },                           { true } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ends);
        std::vector<ShadedPath> pieces;
        addRibbonBand (pieces, { 0, 0, 100, 20 }, c.ends);
        // Has to stop the test on a mismatch, since the loop below indexes the expected lists by
        // piece.
        ASSERT_EQ (pieces.size(), c.shades.size());

        for (size_t i = 0; i < pieces.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_FLOAT_EQ (pieces[i].shade, c.shades[i]);
            EXPECT_EQ (pieces[i].castsShadow, c.shadows[i]);

            if (i < c.corners.size())
            {
                const auto corners = cornersOf (pieces[i].path);
                ASSERT_EQ (corners.size(), c.corners[i].size());

                for (size_t k = 0; k < corners.size(); ++k)
                {
                    EXPECT_NEAR (corners[k].x, c.corners[i][k].x, 1e-4f);
                    EXPECT_NEAR (corners[k].y, c.corners[i][k].y, 1e-4f);
                }
            }
        }

        // The band itself comes last.
        expectRect (pieces.back().path.getBounds(), { 0, 0, 100, 20 });
    }
}

TEST (QuilTextArtDecorations, ArcPointsAreNineFromStartToEnd)
{
    juce::Path path;
    path.startNewSubPath (0, 0);
    // A quarter turn from pi to pi / 2 in eight steps. Corner 0 is the sub-path's own start, so
    // the arc occupies corners 1 to 9. Corner 5 is the halfway angle, 3 pi / 4, which gives about
    // (6.46, 13.54), and corner 9 lies straight below the centre because y grows downwards.
    addArcPoints (path, { 10, 10 }, 5, juce::MathConstants<float>::pi, juce::MathConstants<float>::halfPi);
    const auto corners = cornersOf (path);
    ASSERT_EQ (corners.size(), 10u);
    EXPECT_NEAR (corners[1].x, 5.0f, 1e-5f);
    EXPECT_NEAR (corners[1].y, 10.0f, 1e-5f);
    EXPECT_NEAR (corners[5].x, 10.0f - 5.0f * std::sqrt (0.5f), 1e-5f);
    EXPECT_NEAR (corners[5].y, 10.0f + 5.0f * std::sqrt (0.5f), 1e-5f);
    EXPECT_NEAR (corners[9].x, 10.0f, 1e-5f);
    EXPECT_NEAR (corners[9].y, 15.0f, 1e-5f);
}

TEST (QuilTextArtDecorations, BackdropPiecesAndRectangles)
{
    struct Case { int backdrop; size_t pieces; juce::Rectangle<float> lastBounds; };

    // 130.8 is the height of the Emblem's band, so v is 98.1 and the ellipse behind it measures
    // about 245.3 x 196.2.
    const float v = 0.75f * (100.0f + 30.8f);
    // The bounds are those of the last piece, the band where there are several. The Plaque adds 34
    // at each side and 22 above and below: 400 + 68 = 468 and 100 + 44 = 144. The Pill adds 46 and
    // 22, the Ticket 42 and 27. The Oval has half axes 276 and 93.5, and the Burst's spikes reach
    // 1.1 times as far. The unknown number 8 yields no pieces.
    const Case cases[] = {
        { backdropNone,   0, {} },
        { backdropRibbon, 5, { -234, -69.8f, 468, 139.6f } },
        { backdropPlaque, 1, { -234, -72, 468, 144 } },
        { backdropPill,   1, { -246, -72, 492, 144 } },
        { backdropTicket, 1, { -242, -77, 484, 154 } },
        { backdropEmblem, 2, { -234, -65.4f, 468, 130.8f } },
        { backdropOval,   1, { -276, -93.5f, 552, 187 } },
        { backdropBurst,  1, { -276 * 1.1f, -93.5f * 1.1f, 552 * 1.1f, 187 * 1.1f } },   // points 0 and 14 are spikes
        { 8,              0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.backdrop);
        const auto pieces = makeBackdropPieces (c.backdrop, blockW, blockH, blockBounds, straight);
        ASSERT_EQ (pieces.size(), c.pieces);

        if (pieces.empty())
            continue;

        expectRect (pieces.back().path.getBounds(), c.lastBounds, 0.05f);

        // The ribbon is left out because its tails and folds are shaded and its folds cast no
        // shadow.
        for (const auto& piece : pieces)
            if (c.backdrop != backdropRibbon)
            {
                EXPECT_TRUE (piece.castsShadow && piece.shade == 0.0f);
            }
    }

    // The Emblem's ellipse comes first, radii 1.25 V and V.
    expectRect (makeBackdropPieces (backdropEmblem, blockW, blockH, blockBounds, straight)[0].path.getBounds(),
                { -1.25f * v, -v, 2.5f * v, 2 * v });

    // Rounded corners: the Plaque's 18, the Pill's half height (a full half circle), the Ticket's cut-in quarter circles.
    const auto plaque = makeBackdropPieces (backdropPlaque, blockW, blockH, blockBounds, straight)[0].path;
    // The corner circle's centre is 18 in from both edges. A point 1 in from both is about 24 away
    // from it and falls outside; the next one is 17 straight above it and falls inside.
    EXPECT_FALSE (plaque.contains (-233, -71));
    EXPECT_TRUE (plaque.contains (-234 + 18, -72 + 1));
    const auto pill = makeBackdropPieces (backdropPill, blockW, blockH, blockBounds, straight)[0].path;
    EXPECT_TRUE (pill.contains (-245, 0));
    // The left half circle has radius 72 and its centre at x = -174. This point is 42 left of it
    // and 62 above, about 74.9 away, so just outside.
    EXPECT_FALSE (pill.contains (-246 + 30, -72 + 10));
    const auto ticket = makeBackdropPieces (backdropTicket, blockW, blockH, blockBounds, straight)[0].path;
    // Here the circle is centred on the corner itself and cut away: 12 in from both edges is about
    // 17 from the corner, inside the cut, while 16 in is about 22.6 and back on the ticket.
    EXPECT_FALSE (ticket.contains (-242 + 12, -77 + 12));   // inside the quarter circle of radius 20 at the corner
    EXPECT_TRUE (ticket.contains (-242 + 16, -77 + 16));
    EXPECT_EQ (cornersOf (ticket).size(), 1u + 4u * 10u);

    // The backdrop's ribbon has swallowtails whatever the ribbon's own ends say.
    const auto band = makeBackdropPieces (backdropRibbon, blockW, blockH, blockBounds, straight);
    EXPECT_FLOAT_EQ (band[0].shade, 0.14f);
    // Piece 2 is the right tail and piece 4 the band. A tail that starts lower than the band is a
    // swallowtail; the folded end would have raised it above.
    EXPECT_GT (band[2].path.getBounds().getY(), band[4].path.getBounds().getY());
}

TEST (QuilTextArtDecorations, BurstAlternatesBetweenTwoRadii)
{
    const auto burst = makeBackdropPieces (backdropBurst, blockW, blockH, blockBounds, straight)[0].path;
    const auto corners = cornersOf (burst);
    ASSERT_EQ (corners.size(), 56u);

    for (size_t i = 0; i < corners.size(); ++i)
    {
        SCOPED_TRACE (i);
        // Dividing by the oval's half axes turns it into a unit circle, so spikes lie at 1.1 and
        // the points between them at 1.
        const float ex = corners[i].x / 276.0f, ey = corners[i].y / 93.5f;
        EXPECT_NEAR (std::sqrt (ex * ex + ey * ey), i % 2 == 0 ? 1.1f : 1.0f, 1e-4f);
        // The 56 corners are pi / 28 apart, measured on that unit circle and not on the stretched
        // oval. Corner 7, at pi / 4, is a valley at about (195.2, 66.1), which seen from the
        // centre of the real shape is only about 19 degrees.
        const float a = (float) i * juce::MathConstants<float>::pi / 28.0f, length = std::hypot (ex, ey);
        EXPECT_NEAR (ex / length, std::cos (a), 1e-4f);
        EXPECT_NEAR (ey / length, std::sin (a), 1e-4f);
    }
}

TEST (QuilTextArtDecorations, BackdropsOneToFiveBendWithTheTextSixAndSevenDoNot)
{
    const auto arc = makeWarpParams (shapeArc, 0.5f, 0.2f, blockW, blockH);

    for (int backdrop = 1; backdrop <= 7; ++backdrop)
    {
        SCOPED_TRACE (backdrop);
        const auto flat = makeBackdropPieces (backdrop, blockW, blockH, blockBounds, straight);
        const auto bent = makeBackdropPieces (backdrop, blockW, blockH, blockBounds, arc);
        ASSERT_EQ (flat.size(), bent.size());

        for (size_t i = 0; i < flat.size(); ++i)
        {
            // Equal strings mean that the arc left the piece untouched, which must hold from the
            // Oval upwards and for no piece below it.
            const bool same = flat[i].path.toString() == bent[i].path.toString();
            EXPECT_EQ (same, backdrop >= backdropOval);
        }

        if (backdrop < backdropOval)
        {
            // Bending has to be one warpPath over the finished flat shape; a backdrop built
            // differently for curved text would fail here.
            EXPECT_TRUE (bent.back().path.toString() == warpPath (flat.back().path, arc).toString());
        }
    }
}

TEST (QuilTextArtDecorations, FillPatterns)
{
    struct Case { int style; int subPaths; juce::Rectangle<float> bounds; };

    // Fade and split cover the lower half from y = 0 and overshoot the block by 100 at the sides
    // and bottom. The last stripe starts at -347 + 21 x 27 = 220, and the right edge adds half a
    // step, 13.5, and a lean of 120. Dots fill three even rows and two odd ones: 3 x 16 + 2 x 15 =
    // 78. The unknown style 9 gives an empty pattern, as solid does.
    const Case cases[] = {
        { fillSolid,   0,  {} },
        { fillFade,    1,  { -300, 0, 600, 150 } },
        { fillSplit,   1,  { -300, 0, 600, 150 } },
        // bands from -347 every 27 while below 227: 22; leaning from y + h + 10 up to y - 10
        { fillStripes, 22, { -347, -60, 220 + 13.5f + 120 + 347, 120 } },
        // rows at -50 + 23.22 j up to 57.5: 5; 16 dots in even rows, 15 in odd ones
        { fillDots,    78, {} },
        { 9,           0,  {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.style);
        const auto pattern = makeFillPattern (c.style, blockW, blockH, straight);
        EXPECT_EQ (countSubPaths (pattern), c.subPaths);

        if (c.subPaths > 0 && c.style != fillDots)
            expectRect (pattern.getBounds(), c.bounds, 0.01f);
    }

    // Dots: the last dot of an even row is the one at x + 27 k <= x + w + 7.5, so the right edge is 205 + 7.5.
    const auto dots = makeFillPattern (fillDots, blockW, blockH, straight).getBounds();
    // A dot's radius is 7.5, so the first one, centred on the block's left edge at -200, reaches
    // -207.5. The fifth row is centred at -50 + 4 x 23.22 = 42.88 and ends at 50.38.
    EXPECT_NEAR (dots.getX(), -207.5f, 0.01f);
    EXPECT_NEAR (dots.getRight(), -200 + 27 * 15 + 7.5f, 0.01f);
    EXPECT_NEAR (dots.getBottom(), -50 + 4 * 23.22f + 7.5f, 0.01f);

    // The pattern bends with the text.
    const auto arc = makeWarpParams (shapeArc, 0.5f, 0.2f, blockW, blockH);
    EXPECT_EQ (makeFillPattern (fillSplit, blockW, blockH, arc).toString(),
               warpPath (makeFillPattern (fillSplit, blockW, blockH, straight), arc).toString());
}

TEST (QuilTextArtDecorations, RibbonCurvesBendTheCentredRibbon)
{
    juce::Path band;
    band.addRectangle (100, 100, 300, 40);

    RibbonParams p;
    // The band's centre is (250, 120), so this moves it onto the origin. Even a straight ribbon is
    // centred this way: its corner goes from (100, 100) to (-150, -20).
    p.centring = juce::AffineTransform::translation (-250, -120);
    p.width = 300;
    p.height = 40;
    p.bend = 0.5f;

    p.curve = ribbonStraight;
    EXPECT_EQ (warpRibbon (band, p).getBounds(), juce::Rectangle<float> (-150, -20, 300, 40));

    p.curve = ribbonArch;
    // An arch is the centred straight band put through the text's arc warp, using the ribbon's own
    // bend, width and height.
    EXPECT_EQ (warpRibbon (band, p).toString(),
               warpPath (warpRibbon (band, { p.centring, ribbonStraight, 0, 300, 40 }), makeWarpParams (shapeArc, 0.5f, 0, 300, 40)).toString());

    p.curve = ribbonFlag;
    const auto flag = warpRibbon (band, p);
    p.curve = ribbonWave;
    const auto wave = warpRibbon (band, p);
    EXPECT_NE (flag.toString(), wave.toString());

    // Flag with no bend stays straight.
    p.curve = ribbonFlag;
    p.bend = 0;
    EXPECT_EQ (warpRibbon (band, p).getBounds(), juce::Rectangle<float> (-150, -20, 300, 40));
}

TEST (QuilTextArtDecorations, RibbonIsPlacedUnderTheText)
{
    auto spec = makeTextSpec ("Merry");
    spec.ribbonText = "Christmas";
    spec.ribbonEnds = ribbonPlain;
    spec.ribbonCurve = ribbonStraight;

    struct Case { float lineSpacing; float gap; };
    // The gap grows by 50 for each unit of line spacing, from 14 at 1: spacing 2 gives 64 and 0.2
    // gives -26, where the ribbon overlaps the text. Spacing 0 would give -36, but spacing is held
    // at 0.2 or more, so it also gives -26.
    const Case cases[] = { { 1.0f, 14.0f }, { 0.2f, -26.0f }, { 0.0f, -26.0f }, { 2.0f, 64.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.lineSpacing);
        spec.lineSpacing = c.lineSpacing;
        const auto layout = buildLayout (spec);
        // Plain ends leave the band as the only piece, so the bounds taken below are the band's
        // own.
        ASSERT_EQ (layout.ribbonPieces.size(), 1u);

        const auto text = layout.textPath.getBounds();
        const auto band = getShadedPathsBounds (layout.ribbonPieces);
        EXPECT_NEAR (band.getY(), text.getBottom() + c.gap, 1e-3f);
        EXPECT_NEAR (band.getCentreX(), text.getCentreX(), 1e-3f);
        EXPECT_FALSE (layout.ribbonTextPath.isEmpty());
        EXPECT_TRUE (band.contains (layout.ribbonTextPath.getBounds()));
    }
}

TEST (QuilTextArtDecorations, RibbonWordsAndTheirSpacing)
{
    auto spec = makeTextSpec ("Merry");

    // Text made only of spaces and line breaks counts as no ribbon, so neither a band nor words
    // may appear.
    for (const auto* blank : { "", "   ", " \n " })
    {
        spec.ribbonText = blank;
        const auto layout = buildLayout (spec);
        EXPECT_TRUE (layout.ribbonPieces.empty());
        EXPECT_TRUE (layout.ribbonTextPath.isEmpty());
    }

    // Capitals are spaced by 0.16 of the ribbon's font height, whatever the main tracking.
    spec.ribbonText = "NOEL";
    spec.ribbonSize = 0.3f;
    spec.tracking = 1.5f;
    const auto wide = buildLayout (spec).ribbonTextPath.getBounds();
    spec.tracking = -0.2f;
    const auto narrow = buildLayout (spec).ribbonTextPath.getBounds();
    EXPECT_NEAR (wide.getWidth(), narrow.getWidth(), 1e-3f);

    // Measures the same word set directly at height 30, which is what a ribbon size of 0.3 comes
    // to here. It copies spec at each call and replaces only the tracking, and it holds the font
    // lock until the outlines have been measured.
    const auto widthAt = [&spec] (float tracking)
    {
        getInstalledFontFamilies();
        const ScopedFontLock lock (getFontLock());
        auto settings = spec;
        settings.tracking = tracking;
        juce::GlyphArrangement arrangement;
        arrangement.addLineOfText (makeFont (settings, 30.0f), "NOEL", 0, 0);
        juce::Path outlines;
        arrangement.createPath (outlines);
        return outlines.getBounds().getWidth();
    };

    // Four letters have three gaps of 0.16 x 30 = 4.8, about 14.4 in all, so 5 is a modest demand.
    // It shows that tracking really widens the word, without which the next check would prove
    // little.
    EXPECT_GT (widthAt (0.16f), widthAt (0.0f) + 5.0f);
    EXPECT_NEAR (wide.getWidth(), widthAt (0.16f), 0.01f);

    // Mixed case gets no extra spacing, and the ribbon size is held within 0.12..1.
    spec.ribbonText = "Noel";
    // A size of 5 must come out as tall as the upper limit of 1.
    spec.ribbonSize = 5.0f;
    const auto big = buildLayout (spec).ribbonTextPath.getBounds();
    spec.ribbonSize = 1.0f;
    EXPECT_NEAR (big.getHeight(), buildLayout (spec).ribbonTextPath.getBounds().getHeight(), 1e-3f);
}

TEST (QuilTextArtDecorations, RibbonKeepsItsOwnShape)
{
    auto spec = makeTextSpec ("Season's Greetings");
    spec.ribbonText = "and a happy new year";
    spec.ribbonCurve = ribbonArch;
    spec.ribbonBend = 0.5f;

    // Only the main text's shape and bend change between the two layouts, so any change in the
    // ribbon's size would come from the text's warp leaking into it.
    const auto flat = buildLayout (spec);
    spec.shape = shapeWave;
    spec.bend = 0.8f;
    const auto waved = buildLayout (spec);

    ASSERT_EQ (flat.ribbonPieces.size(), waved.ribbonPieces.size());

    for (size_t i = 0; i < flat.ribbonPieces.size(); ++i)
    {
        auto a = flat.ribbonPieces[i].path, b = waved.ribbonPieces[i].path;
        // The ribbon is placed by the text's bounds, so it may move when the text waves. The flat
        // piece is shifted onto the waved one before the exact comparison, so that both sizes are
        // taken at the same position.
        const auto shift = b.getBounds().getPosition() - a.getBounds().getPosition();
        a.applyTransform (juce::AffineTransform::translation (shift));
        EXPECT_TRUE (a.getBounds().getWidth() == b.getBounds().getWidth() && a.getBounds().getHeight() == b.getBounds().getHeight());
    }

    // Flag with no bend stays straight: the band is a plain rectangle again.
    spec.ribbonCurve = ribbonFlag;
    spec.ribbonBend = 0.0f;
    spec.ribbonEnds = ribbonPlain;
    const auto band = buildLayout (spec).ribbonPieces.at (0).path;
    // Four corners show that no extra points were put in for a curve.
    EXPECT_EQ (cornersOf (band).size(), 4u);
}

} // namespace QuilTextArtDecorationsTestFile
