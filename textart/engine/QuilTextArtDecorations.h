#pragma once

#include "textart/engine/QuilTextArtLayout.h"
#include "textart/engine/QuilTextArtWarps.h"

// Decorations around the lettering: the backdrop, the ribbon with its own words and curve, and the
// region that takes the second fill colour. Layout units, text block centred on the origin, y down.
// Thread: any (the ribbon's words take the font lock).

namespace QuilTextArt
{

/** Backdrop numbers, as stored in a record's `backdrop`. */
enum Backdrop
{
    backdropNone = 0,
    backdropRibbon,
    backdropPlaque,
    backdropPill,
    backdropTicket,
    backdropEmblem,
    backdropOval,
    backdropBurst
};

/** Ribbon ends, as stored in a record's `ribbonEnds`. */
enum RibbonEnds
{
    ribbonSwallowtail = 0,
    ribbonFolded,
    ribbonPlain
};

/** Ribbon curves, as stored in a record's `ribbonCurve`. */
enum RibbonCurve
{
    ribbonStraight = 0,
    ribbonArch,
    ribbonWave,
    ribbonFlag
};

/** Fill styles, as stored in a record's `fillStyle`. */
enum FillStyle
{
    fillSolid = 0,
    fillFade,
    fillSplit,
    fillStripes,
    fillDots
};

/** The joined bounds of the pieces; an empty piece adds nothing, and no pieces give an empty rectangle. */
juce::Rectangle<float> getShadedPathsBounds (const std::vector<ShadedPath>& pieces);

/** Appends the pieces of a ribbon band for the rectangle: with ends 0 or 1 the left tail, left fold, right
    tail and right fold, then always the band itself.
*/
void addRibbonBand (std::vector<ShadedPath>& pieces, juce::Rectangle<float> band, int ends);

/** Appends nine points of a circular arc, at the start angle and then eight equal steps to the end angle
    (radians, measured from +x towards +y), each joined with a line.
*/
void addArcPoints (juce::Path& path, juce::Point<float> centre, float radius, float startAngle, float endAngle);

/** The backdrop's pieces. Values 1-5 are built around the unshaped text block of the given size and bent
    with the text; 6 and 7 are built around the shaped text's bounds and are not bent.
*/
std::vector<ShadedPath> makeBackdropPieces (int backdrop, float textWidth, float textHeight,
                                            juce::Rectangle<float> textBounds, const WarpParams& textWarp);

/** How a ribbon is bent: first the centring move, then its curve. */
struct RibbonParams
{
    juce::AffineTransform centring;
    int curve = ribbonStraight;
    float bend = 0.0f;      // -1..1
    float width = 1.0f;     // the band's joined size, at least 1
    float height = 1.0f;
};

/** The path moved by the ribbon's centring transform and bent by its curve. */
juce::Path warpRibbon (const juce::Path& path, const RibbonParams&);

/** The ribbon band and its words, made and placed under textPath; nothing when the ribbon text holds only
    white space. The style record is the engine's working copy.
*/
void buildRibbon (const Spec& spec, Layout& layout);

/** The region of the text block that takes the second fill colour, bent with the text; empty for Solid. */
juce::Path makeFillPattern (int fillStyle, float textWidth, float textHeight, const WarpParams& textWarp);

} // namespace QuilTextArt
