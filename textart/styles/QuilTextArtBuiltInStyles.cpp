/*
 * Holds the table of ready-made text art styles and the palette they draw on, and turns an index
 * into a filled style record. A row pairs a name and an optional sample text with a builder
 * function, which writes through a small chain of setters into the record it is given. Applying a
 * style runs the builder on a fresh record, carries over the user's words, and then replaces the
 * caller's record in one assignment. Both tables are built on first use and stay constant; a style
 * is known only by its position in the table, so the order of the rows matters to callers.
 */
#include "textart/styles/QuilTextArtBuiltInStyles.h"

#include "textart/engine/QuilTextArtDecorations.h"
#include "textart/engine/QuilTextArtFlourishes.h"
#include "textart/engine/QuilTextArtWarps.h"
#include "textart/fonts/QuilTextArtFonts.h"

#include <initializer_list>
#include <utility>

namespace QuilTextArt
{

namespace
{
    // Lockups, as stored in a record's `lockup`.
    enum Lockup
    {
        // No row names this value; a row that wants it leaves lockup() out and takes whatever a
        // fresh record holds. The four values are plain ints in the record, so reordering them
        // would change the meaning of records already filled.
        allAlike = 0,
        // The rows that use this have two-line samples with the lesser words on top, such as "Let
        // It" over "SNOW".
        smallFirst,
        smallLast,
        // Used by one row, whose sample has three lines: "HAPPY", "Valentine's", "DAY".
        smallFirstAndLast
    };

    // The index is not checked, so it must lie in 0 to 28. For example P (8) is 0xffb8232f, a red,
    // and P (10) is opaque white.
    juce::Colour P (int paletteIndex)           { return getStylePalette()[(size_t) paletteIndex]; }
    // The value is alpha, red, green, blue from the top byte down. The leading ff makes a colour
    // opaque; a literal written without it would have alpha 0 and be invisible.
    juce::Colour C (juce::uint32 argb)          { return juce::Colour (argb); }

    // Sets the fields a style names, one phrase of the style table each; the rest keep the fresh record's
    // defaults. A font is a kind: the first family of the kind that can be drawn here, asked when the
    // builder runs.
    struct Style
    {
        // A reference, so each setter writes straight into the caller's record. The temporary
        // Style at the head of a chain lives until the end of that statement, which is long enough
        // for the returned references, and nothing is lost when it goes.
        Spec& s;

        // Family and kind are stored together: the family is what was found on this machine, while
        // the kind keeps the request itself. The same style can therefore give different family
        // names on two machines but the same fontKind.
        Style& font (int kind)                  { s.font = getFallbackFamily (kind); s.fontKind = kind; return *this; }
        Style& bold()                           { s.bold = true; return *this; }
        Style& italic()                         { s.italic = true; return *this; }
        Style& smallWords()                     { s.shrinkSmallWords = true; return *this; }
        Style& tracking (float t)               { s.tracking = t; return *this; }
        Style& lineSpacing (float l)            { s.lineSpacing = l; return *this; }
        Style& lockup (int l)                   { s.lockup = l; return *this; }
        // Shape and bend are set as a pair so that a bend is not left over from another shape. The
        // finer detail value is separate, and only the rows that need it call detail().
        Style& shape (int shape, float bend)    { s.shape = shape; s.bend = bend; return *this; }
        Style& detail (float d)                 { s.detail = d; return *this; }

        // Works like font() for the accent words. A row that leaves it out keeps the fresh
        // record's accent font, even when it sets an accent size or colour.
        Style& accentFont (int kind)            { s.accentFont = getFallbackFamily (kind); s.accentFontKind = kind; return *this; }
        Style& accentSize (float size)          { s.accentSize = size; return *this; }
        Style& accentShift (float shift)        { s.accentShift = shift; return *this; }
        Style& accentColour (juce::Colour c)    { s.accentColour = c; return *this; }

        // Sets the ribbon's words, font and size only. Colours, curve and ends have setters of
        // their own and stay at the record's defaults unless a row calls them. Having words here
        // is also what lets applyBuiltInStyle() keep a ribbon text the user already has.
        Style& ribbon (const char* text, int fontKind, float size)
        {
            s.ribbonText = juce::String::fromUTF8 (text);
            s.ribbonFont = getFallbackFamily (fontKind);
            s.ribbonFontKind = fontKind;
            s.ribbonSize = size;
            return *this;
        }

        Style& ribbonTextColour (juce::Colour c) { s.ribbonTextColour = c; return *this; }
        Style& ribbonColour (juce::Colour c)    { s.ribbonColour = c; return *this; }
        Style& ribbonCurve (int curve, float bend) { s.ribbonCurve = curve; s.ribbonBend = bend; return *this; }
        Style& ribbonEnds (int ends)            { s.ribbonEnds = ends; return *this; }

        // Leaves fill2 untouched, because a solid fill is described by the first colour. Calling
        // it after the three-argument form would switch the style back to solid.
        Style& fill (juce::Colour c)            { s.fillStyle = fillSolid; s.fill = c; return *this; }
        // For the fills made of two colours. Candy Cane passes fillStripes, P (8) and P (10), so
        // fillStyle becomes fillStripes, fill the red and fill2 the white.
        Style& fill (int style, juce::Colour c1, juce::Colour c2) { s.fillStyle = style; s.fill = c1; s.fill2 = c2; return *this; }
        Style& outline (float w, juce::Colour c) { s.outline = w; s.outlineColour = c; return *this; }
        Style& depth (float d, juce::Colour c)  { s.depth = d; s.depthColour = c; return *this; }
        Style& backdrop (int b, juce::Colour c) { s.backdrop = b; s.backdropColour = c; return *this; }
        Style& flourish (int f)                 { s.flourish = f; return *this; }
        Style& paperDepth (float d)             { s.paperDepth = d; return *this; }

        /** The paper layers from the innermost out; layers not listed keep width 0. */
        Style& layers (std::initializer_list<std::pair<float, juce::Colour>> list)
        {
            // The position in the list is the layer's index, starting with the innermost. Retro
            // Stack's list gives layerWidth[0] = 0.05, layerWidth[1] = 0.05 and layerWidth[2] =
            // 0.055. There is no bounds check: a list must not be longer than the record's layer
            // arrays, and the longest lists in the table have three entries.
            size_t i = 0;

            for (const auto& layer : list)
            {
                s.layerWidth[i] = layer.first;
                s.layerColour[i] = layer.second;
                ++i;
            }

            return *this;
        }
    };

    // The builder is a plain function pointer, so a row's lambda cannot capture anything and must
    // take all it needs from the record and the palette. It must not be null, since
    // applyBuiltInStyle() calls it without a test.
    struct StyleRow
    {
        const char* name;
        const char* sampleText;     // null: the tile shows the name
        void (*build) (Spec&);
    };

    using Rows = std::array<StyleRow, 48>;

    // Made on first use, so nothing depends on the order in which statics are set up before main.
    const Rows& getRows()
    {
        // Only names, samples and function pointers are stored; fonts and palette colours are
        // looked up each time a builder runs. The size in Rows must match the number of rows: too
        // many fail to compile, but too few compile and leave trailing rows with a null builder.
        // Add new rows at the end if indices must keep their meaning, as an insertion shifts those
        // after it.
        static const Rows rows { {
            { "Plain", nullptr, [] (Spec& s) { Style { s }.font (3).bold().fill (P (10)).paperDepth (0.0f); } },
            { "Paper Script", nullptr, [] (Spec& s) {
                Style { s }.font (1).fill (P (1)).outline (0.035f, P (0)).layers ({ { 0.05f, P (7) }, { 0.1f, P (0) } }); } },
            { "Coastal Arch", nullptr, [] (Spec& s) {
                Style { s }.font (1).shape (shapeArc, 0.32f).fill (P (2)).layers ({ { 0.05f, P (3) }, { 0.1f, P (0) } }); } },
            { "Ribbon", nullptr, [] (Spec& s) {
                Style { s }.font (2).bold().shape (shapeArc, 0.18f).fill (P (0)).backdrop (backdropRibbon, P (4))
                           .layers ({ { 0.04f, P (1) }, { 0.09f, P (0) } }); } },
            { "Block Shadow", nullptr, [] (Spec& s) {
                Style { s }.font (1).shape (shapeArc, 0.25f).fill (P (1)).outline (0.045f, P (0)).depth (0.07f, P (5))
                           .layers ({ { 0.1f, P (0) } }); } },
            { "Retro Stack", nullptr, [] (Spec& s) {
                // The outline and the outermost layer both take P (6), so a change to that palette
                // entry recolours the two together. The same holds wherever a row repeats an
                // index.
                Style { s }.font (1).shape (shapeArc, 0.3f).fill (P (0)).outline (0.024f, P (6))
                           .layers ({ { 0.05f, P (4) }, { 0.05f, P (0) }, { 0.055f, P (6) } }); } },
            { "Varsity", nullptr, [] (Spec& s) {
                Style { s }.font (2).bold().fill (P (0)).depth (0.06f, P (8)).backdrop (backdropTicket, P (5))
                           .layers ({ { 0.03f, P (0) }, { 0.05f, P (8) } }); } },
            { "Emblem", nullptr, [] (Spec& s) {
                Style { s }.font (1).fill (P (0)).backdrop (backdropEmblem, P (5)).flourish (flourishRules)
                           .layers ({ { 0.03f, P (0) }, { 0.045f, P (8) }, { 0.07f, P (0) } }); } },
            { "Candy Cane", nullptr, [] (Spec& s) {
                // Red and white alternate from the inside out: striped fill, white outline, red
                // layer, white layer. Swapping one colour would make two neighbouring bands merge.
                Style { s }.font (3).bold().shape (shapeWave, 0.25f).fill (fillStripes, P (8), P (10)).outline (0.035f, P (10))
                           .layers ({ { 0.045f, P (8) }, { 0.09f, P (10) } }); } },
            { "Sticker", nullptr, [] (Spec& s) {
                Style { s }.font (3).bold().shape (shapeRise, 0.2f).fill (P (4)).layers ({ { 0.11f, P (10) } }).paperDepth (0.35f); } },
            { "Seal", nullptr, [] (Spec& s) {
                Style { s }.font (2).bold().fill (P (0)).backdrop (backdropBurst, P (8))
                           .layers ({ { 0.035f, P (0) }, { 0.04f, P (7) } }); } },
            { "Party Bounce", nullptr, [] (Spec& s) {
                Style { s }.font (5).bold().shape (shapeBounce, 0.6f).detail (0.4f).fill (fillDots, P (1), P (0))
                           .outline (0.03f, P (5)).layers ({ { 0.09f, P (0) } }); } },
            { "Sunrise", nullptr, [] (Spec& s) {
                Style { s }.font (4).shape (shapeDome, 0.5f).fill (fillFade, P (7), P (4)).outline (0.03f, P (0)).depth (0.06f, P (5)); } },
            { "Round Badge", nullptr, [] (Spec& s) {
                Style { s }.font (2).bold().tracking (0.05f).shape (shapeCircle, 0.8f).fill (P (0))
                           .layers ({ { 0.13f, P (5) }, { 0.04f, P (0) } }); } },
            { "Pill Tag", nullptr, [] (Spec& s) {
                Style { s }.font (3).bold().fill (P (10)).backdrop (backdropPill, P (9)).layers ({ { 0.045f, P (0) } }); } },
            { "Megaphone", nullptr, [] (Spec& s) {
                Style { s }.font (4).italic().shape (shapeMegaphone, 0.6f).fill (P (7)).depth (0.08f, P (5))
                           .layers ({ { 0.06f, P (0) } }); } },
            { "Two Tone", nullptr, [] (Spec& s) {
                Style { s }.font (4).shape (shapeBridge, 0.45f).fill (fillSplit, P (8), P (5)).outline (0.04f, P (10))
                           .layers ({ { 0.05f, P (5) } }); } },
            { "Swoosh Script", nullptr, [] (Spec& s) {
                Style { s }.font (1).shape (shapeRise, 0.22f).fill (P (8)).outline (0.04f, P (0)).flourish (flourishSwoosh)
                           .layers ({ { 0.05f, P (9) } }); } },
            { "New Year", nullptr, [] (Spec& s) {
                Style { s }.font (2).bold().fill (fillFade, P (26), P (7)).backdrop (backdropPlaque, P (17))
                           .flourish (flourishSparkles).layers ({ { 0.03f, P (7) }, { 0.05f, P (17) } }); } },
            { "Valentine", nullptr, [] (Spec& s) {
                Style { s }.font (1).shape (shapeRise, 0.15f).fill (P (8)).outline (0.04f, P (10)).flourish (flourishHearts)
                           .layers ({ { 0.05f, P (28) }, { 0.09f, P (10) } }); } },
            { "Shamrock", nullptr, [] (Spec& s) {
                Style { s }.font (1).shape (shapeArc, 0.25f).fill (fillFade, P (22), P (23)).outline (0.03f, P (7))
                           .layers ({ { 0.05f, P (23) }, { 0.08f, P (0) } }); } },
            { "Easter", nullptr, [] (Spec& s) {
                Style { s }.font (3).bold().shape (shapeBounce, 0.4f).detail (0.2f).fill (fillDots, P (24), P (26))
                           .outline (0.035f, P (10)).layers ({ { 0.05f, P (25) }, { 0.05f, P (27) }, { 0.06f, P (10) } }); } },
            { "Fourth of July", nullptr, [] (Spec& s) {
                Style { s }.font (4).shape (shapeRise, 0.18f).fill (fillStripes, P (8), P (10)).outline (0.04f, P (5))
                           .flourish (flourishStars).layers ({ { 0.07f, P (10) }, { 0.03f, P (5) } }); } },
            { "Halloween", nullptr, [] (Spec& s) {
                Style { s }.font (5).bold().shape (shapeWave, 0.3f).detail (0.5f).fill (P (16)).outline (0.035f, P (17))
                           .depth (0.07f, P (18)).layers ({ { 0.04f, P (19) }, { 0.05f, P (17) } }); } },
            { "Harvest", nullptr, [] (Spec& s) {
                Style { s }.font (2).bold().fill (P (0)).backdrop (backdropTicket, P (21)).flourish (flourishRules)
                           .layers ({ { 0.035f, P (20) }, { 0.05f, P (15) } }); } },
            { "Hanukkah", nullptr, [] (Spec& s) {
                Style { s }.font (2).bold().shape (shapeArc, 0.16f).fill (P (10)).backdrop (backdropPill, P (12))
                           .flourish (flourishSparkles).layers ({ { 0.035f, P (13) }, { 0.06f, P (10) } }); } },
            { "Christmas Script", nullptr, [] (Spec& s) {
                Style { s }.font (1).shape (shapeArc, 0.22f).fill (P (8)).outline (0.04f, P (0))
                           .layers ({ { 0.05f, P (9) }, { 0.025f, P (7) }, { 0.08f, P (0) } }); } },
            { "Holly Jolly", nullptr, [] (Spec& s) {
                Style { s }.font (3).bold().shape (shapeBounce, 0.45f).detail (0.3f).fill (fillDots, P (9), P (8))
                           .outline (0.035f, P (10)).layers ({ { 0.045f, P (8) }, { 0.09f, P (10) } }); } },
            { "Let It Snow", "Let It\nSNOW", [] (Spec& s) {
                // From this row on, many styles use their own literal colours rather than the
                // palette, so editing the palette does not reach those parts. This one mixes both:
                // the fade comes from P (10) and P (11), while accent and depth are literals.
                Style { s }.font (2).bold().lockup (smallFirst).accentFont (1).accentSize (0.55f).accentColour (C (0xffa9d8ee))
                           .fill (fillFade, P (10), P (11)).depth (0.05f, C (0xff3f7fa8)).flourish (flourishSnowflakes)
                           .paperDepth (0.3f); } },
            { "Gingerbread", nullptr, [] (Spec& s) {
                Style { s }.font (3).bold().shape (shapeWave, 0.18f).fill (P (14)).outline (0.028f, P (10))
                           .layers ({ { 0.05f, P (15) }, { 0.09f, P (0) } }); } },
            { "Happy New Year", "Happy\nNew Year", [] (Spec& s) {
                // Sets an accent size and colour but no accent font, so accentFont and
                // accentFontKind stay as a fresh record has them.
                Style { s }.font (1).lockup (smallFirst).accentSize (0.6f).accentColour (C (0xfff3c878))
                           .fill (fillFade, C (0xfffbe2a0), C (0xffe0a040)).depth (0.03f, C (0xff8a5a1e))
                           .flourish (flourishFireworks).paperDepth (0.3f); } },
            { "Cheers", "Cheers", [] (Spec& s) {
                Style { s }.font (1).accentColour (C (0xfff3d68a)).ribbon ("TO THE NEW YEAR", 6, 0.26f)
                           .ribbonTextColour (C (0xfff3d68a)).ribbonColour (C (0xff1d5a86))
                           .fill (fillFade, C (0xffffffff), C (0xff9fd9cf)).depth (0.045f, C (0xff12324f))
                           .flourish (flourishTwinkles).paperDepth (0.3f); } },
            { "Valentine's Day", "HAPPY\nValentine's\nDAY", [] (Spec& s) {
                Style { s }.font (1).lockup (smallFirstAndLast).accentFont (6).accentSize (0.26f).accentColour (C (0xfff4a3b8))
                           .fill (fillFade, C (0xfff06a8c), C (0xffc73763)).outline (0.018f, C (0xffffffff))
                           .depth (0.03f, C (0xff8f2247)).flourish (flourishScatteredHearts).paperDepth (0.3f); } },
            { "Happy Easter", "HAPPY\nEaster", [] (Spec& s) {
                Style { s }.font (1).lockup (smallFirst).accentFont (6).accentSize (0.28f).accentColour (C (0xff5fae84))
                           .fill (fillFade, C (0xffe3b1e0), C (0xffb86bb5)).outline (0.018f, C (0xffffffff))
                           .depth (0.035f, C (0xff7d3f7c)).flourish (flourishDivider).paperDepth (0.3f); } },
            { "Happy 4th of July", "HAPPY\n4th", [] (Spec& s) {
                // The sample covers only "HAPPY" and "4th"; the rest of the phrase, "OF JULY", is
                // the ribbon's text. The ribbon's text colour is not named here and stays at the
                // default.
                Style { s }.font (2).bold().lockup (smallFirst).accentFont (6).accentSize (0.3f).accentColour (C (0xff2f5f95))
                           .ribbon ("OF JULY", 6, 0.3f).ribbonColour (C (0xffa3233a))
                           .fill (fillFade, C (0xfff9ecd2), C (0xfff0cfa0)).outline (0.03f, C (0xff17365d))
                           .depth (0.05f, C (0xffa3233a)).flourish (flourishScatteredStars).paperDepth (0.3f); } },
            { "Independence Day", "Independence\nDAY", [] (Spec& s) {
                Style { s }.font (1).lockup (smallLast).accentFont (6).accentSize (0.3f).accentColour (C (0xffd9485c))
                           .fill (fillFade, C (0xff6fa3d4), C (0xff2f5f95)).outline (0.018f, C (0xfff6ebcb))
                           .depth (0.03f, C (0xff17365d)).flourish (flourishScatteredStars).paperDepth (0.3f); } },
            { "Happy Halloween", "Happy\nHALLOWEEN", [] (Spec& s) {
                Style { s }.font (4).shape (shapeDome, 0.25f).lockup (smallFirst).accentFont (1).accentSize (0.5f)
                           .accentColour (C (0xfff0a040)).fill (fillFade, C (0xffffc24d), C (0xfff07c1e))
                           .depth (0.05f, C (0xff4a2a5e)).flourish (flourishTwinkles).paperDepth (0.3f); } },
            { "Happy Thanksgiving", "HAPPY\nThanksgiving", [] (Spec& s) {
                Style { s }.font (1).lockup (smallFirst).accentFont (6).accentSize (0.26f).accentColour (C (0xffe2a25a))
                           .fill (fillFade, C (0xffe8a04e), C (0xffb5622a)).outline (0.018f, C (0xfff6ebcb))
                           .depth (0.03f, C (0xff6b3a1c)).flourish (flourishDivider).paperDepth (0.3f); } },
            { "Happy Hanukkah", "Happy\nHANUKKAH", [] (Spec& s) {
                Style { s }.font (4).lockup (smallFirst).accentFont (1).accentSize (0.5f).accentColour (C (0xffd9c27a))
                           .fill (fillFade, C (0xff8fbdf0), C (0xff3f6fb8)).outline (0.02f, C (0xffffffff))
                           .depth (0.04f, C (0xff2a4a80)).flourish (flourishTwinkles).paperDepth (0.3f); } },
            { "Believe", "Believe", [] (Spec& s) {
                Style { s }.font (1).accentColour (C (0xfff3d68a)).ribbon ("IN THE MAGIC", 6, 0.26f).ribbonColour (C (0xff1f6b5a))
                           .fill (fillFade, C (0xffe2586a), C (0xffb5263d)).outline (0.02f, C (0xfff6ebcb))
                           .depth (0.04f, C (0xff7a1528)).flourish (flourishTwinkles).paperDepth (0.3f); } },
            { "Christmas Ribbon", "Merry Christmas", [] (Spec& s) {
                // The kinds are crossed on purpose of contrast in the data: 7 for the main words
                // and 1 for the ribbon. The ribbon follows ribbonWave with a bend of 0.3, and its
                // ends keep the default.
                Style { s }.font (7).bold().ribbon ("and Happy New Year!", 1, 0.3f).ribbonTextColour (C (0xff1d4a6b))
                           .ribbonColour (C (0xff9fd6ee)).ribbonCurve (ribbonWave, 0.3f).fill (C (0xffffffff)).paperDepth (0.3f); } },
            { "Peace on Earth", "Peace\nON EARTH", [] (Spec& s) {
                Style { s }.font (7).bold().lockup (smallLast).accentFont (6).accentSize (0.24f)
                           .fill (fillFade, C (0xffecc884), C (0xffb8843a)).depth (0.025f, C (0xff6b4a1e))
                           .flourish (flourishTwinkles).paperDepth (0.3f); } },
            { "Happy Birthday", "Happy\nBirthday", [] (Spec& s) {
                Style { s }.font (1).lockup (smallFirst).accentSize (0.6f).accentColour (C (0xfff06a8c))
                           .fill (fillFade, C (0xff8fe0c4), C (0xff2fae8f)).outline (0.018f, C (0xffffffff))
                           .depth (0.035f, C (0xff1f7a66)).flourish (flourishTwinkles).paperDepth (0.3f); } },
            { "Holiday Ribbon", "Merry\nChristmas", [] (Spec& s) {
                // The fullest use of the ribbon setters, and the only row to call accentShift()
                // and ribbonEnds(). Accent and ribbon share the literal 0xffc8141c, written twice,
                // so both places must change together to stay matched.
                Style { s }.font (2).bold().italic().lineSpacing (0.7f).lockup (smallFirst).accentFont (7).accentSize (0.85f)
                           .accentShift (0.7f).accentColour (C (0xffc8141c)).ribbon ("Happy Holidays!", 1, 0.42f)
                           .ribbonTextColour (C (0xffffffff)).ribbonColour (C (0xffc8141c)).ribbonCurve (ribbonFlag, 0.45f)
                           .ribbonEnds (ribbonFolded).fill (C (0xff93b535)).paperDepth (0.3f); } },
            { "Stars and Stripes", "STARS and STRIPES", [] (Spec& s) {
                // Uses smallWords() where other rows use lockup(): the sample is a single line, so
                // there is no first or last line to set apart. The accent font, size and colour
                // are given all the same.
                Style { s }.font (2).bold().smallWords().accentFont (1).accentSize (0.5f).accentColour (C (0xffd9485c))
                           .fill (fillFade, C (0xff6fa3d4), C (0xff2f5f95)).outline (0.02f, C (0xfff6ebcb))
                           .depth (0.035f, C (0xff17365d)).flourish (flourishScatteredStars).paperDepth (0.3f); } },
            { "Trick or Treat", "Trick or Treat", [] (Spec& s) {
                Style { s }.font (5).bold().smallWords().shape (shapeWave, 0.2f).accentFont (1).accentSize (0.5f)
                           .accentColour (C (0xffb48ae0)).fill (fillFade, C (0xffffc24d), C (0xfff07c1e))
                           .depth (0.05f, C (0xff4a2a5e)).flourish (flourishTwinkles).paperDepth (0.3f); } },
            { "White Script", "Merry\nChristmas", [] (Spec& s) {
                // The zero depth is written out because leaving the call away would mean the fresh
                // record's default, not necessarily zero.
                Style { s }.font (7).bold().lineSpacing (0.85f).fill (C (0xffffffff)).paperDepth (0.0f); } },
            { "Outline Script", "Joyful", [] (Spec& s) {
                Style { s }.font (7).bold().fill (C (0xffffffff)).outline (0.02f, C (0xffb8232f)).paperDepth (0.0f); } },
        } };

        return rows;
    }

    // The cast turns a negative index into a very large number, so one comparison rejects both
    // ends: -1 becomes 4294967295, which is not below 48. The pointer leads into the static table
    // and stays valid; callers must test it for null.
    const StyleRow* findRow (int index)
    {
        return (unsigned) index < (unsigned) getRows().size() ? &getRows()[(size_t) index] : nullptr;
    }
}

//==============================================================================
const std::array<juce::Colour, 29>& getStylePalette()
{
    // Builders address these colours by position, so inserting or reordering entries recolours
    // every style that uses a later index. With fewer than 29 entries the code would still
    // compile, and the remaining ones would be default, transparent colours.
    static const std::array<juce::Colour, 29> palette { {
        C (0xfff6ebcb), C (0xff2e9ca6), C (0xff4a9dae), C (0xffd9b77e), C (0xffe8704a), C (0xff17365d),
        C (0xff1d6f80), C (0xffc99a2e), C (0xffb8232f), C (0xff1f6b45), C (0xffffffff), C (0xff9fd6ee),
        C (0xff1f4fb0), C (0xffd5dbe3), C (0xff9c5a2c), C (0xff5b3320), C (0xfff07c1e), C (0xff1b1420),
        C (0xff6a3fa0), C (0xff9bd13a), C (0xffd9a441), C (0xffc4622d), C (0xff2f9e52), C (0xff14532d),
        C (0xffc9b6ea), C (0xffbfe8d2), C (0xfffbe9a6), C (0xfff7c6d0), C (0xfff08aa5),
    } };

    return palette;
}

// Valid indices run from 0 to this value minus one, at present 0 to 47.
int getNumBuiltInStyles()
{
    return (int) getRows().size();
}

// An index outside the table gives an empty string rather than a failure.
juce::String getBuiltInStyleName (int index)
{
    const auto* row = findRow (index);
    return row != nullptr ? juce::String::fromUTF8 (row->name) : juce::String();
}

// Empty has two causes: an index outside the table, or a row with no sample of its own, for which
// the name serves. The row is tested before its sampleText is read, so an index outside the table
// never leads to a null dereference.
juce::String getBuiltInStyleSampleText (int index)
{
    const auto* row = findRow (index);
    return row != nullptr && row->sampleText != nullptr ? juce::String::fromUTF8 (row->sampleText) : juce::String();
}

// Replaces the look of a record but keeps its words. An index outside the table leaves the record
// exactly as it was. The row's sample text is not used here, so applying a style to an empty text
// leaves it empty.
void applyBuiltInStyle (Spec& spec, int index)
{
    const auto* row = findRow (index);

    if (row == nullptr)
        return;

    // Starting from a fresh record stops the previous style from showing through. Applied over
    // Retro Stack, for instance, Plain names no layers, and the three old widths must not remain.
    Spec styled;
    styled.text = spec.text;
    row->build (styled);

    // Runs after the builder, since only then is it known whether the style has a ribbon. A record
    // whose ribbon says "SALE" still says "SALE" after Cheers is applied; with an empty one it
    // gets "TO THE NEW YEAR". A style that names no ribbon does not take the old words over.
    if (styled.ribbonText.isNotEmpty() && spec.ribbonText.isNotEmpty())
        styled.ribbonText = spec.ribbonText;

    // The caller's record is written only here, so its old ribbon text could still be read above.
    // Everything except the words and a kept ribbon text is overwritten, including settings the
    // user had adjusted by hand.
    spec = styled;
}

} // namespace QuilTextArt
