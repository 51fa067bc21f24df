#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

class SxPropertySet;

/**
    The text-art engine: plain value records and free functions over them. It keeps no state between calls
    except the installed font families, reports no failures and throws nothing.

    Thread: any. Everything that touches a font takes the engine's font lock (see QuilTextArtFonts.h).
*/
namespace QuilTextArt
{

//==============================================================================
/**
    The style record of one piece of text art: words, fonts, lockup, ribbon, line shape, fill, outline,
    block depth, backdrop, flourish and three paper layers.

    Sizes are in units of the main font height unless a field says otherwise. Integer fields are clamped
    into their ranges on load; float fields are clamped where the engine uses them.
*/
struct Spec
{
    juce::String text { "Happy Holidays" };     ///< lines separated by LF
    juce::String font;                          ///< family of the main lines; empty: resolved by fontKind
    int fontKind = 0;                           ///< 0-7, 0 no kind
    bool bold = false;
    bool italic = false;
    int alignment = 1;                          ///< 0 left, 1 centre, 2 right
    float tracking = 0.0f;                      ///< extra letter spacing; used within -0.2..2
    float lineSpacing = 1.0f;                   ///< line pitch factor; used within 0.2..3
    bool shrinkSmallWords = false;
    int lockup = 0;                             ///< 0-5; 4 and 5 are legacy, converted on load
    juce::String accentFont;                    ///< empty: the main font
    int accentFontKind = 0;
    float accentSize = 0.4f;                    ///< used within 0.15..1
    float accentShift = 0.0f;                   ///< used within -3..3
    juce::Colour accentColour { 0xfff6ebcb };
    juce::String ribbonText;                    ///< empty: no ribbon
    juce::String ribbonFont;
    int ribbonFontKind = 0;
    float ribbonSize = 0.3f;                    ///< used within 0.12..1
    juce::Colour ribbonTextColour { 0xfff6ebcb };
    juce::Colour ribbonColour { 0xffb8232f };
    int ribbonCurve = 0;                        ///< 0-3
    float ribbonBend = 0.4f;                    ///< used within -1..1
    int ribbonEnds = 0;                         ///< 0-2
    int shape = 0;                              ///< 0-9
    float bend = 0.4f;                          ///< used within -1..1
    float detail = 0.2f;                        ///< used within 0..1
    int fillStyle = 0;                          ///< 0-4
    juce::Colour fill { 0xff2e9ca6 };
    juce::Colour fill2 { 0xfff6ebcb };
    float outline = 0.0f;                       ///< none at 0 or below
    juce::Colour outlineColour { 0xfff6ebcb };
    float depth = 0.0f;                         ///< none at 0 or below
    float depthAngle = 45.0f;                   ///< degrees: 0 right, 90 down
    juce::Colour depthColour { 0xff17365d };
    int backdrop = 0;                           ///< 0-7
    juce::Colour backdropColour { 0xffe8704a };
    int flourish = 0;                           ///< 0-11
    std::array<float, 3> layerWidth { { 0.0f, 0.0f, 0.0f } };  ///< paper layers 1-3; absent at 0 or below
    std::array<juce::Colour, 3> layerColour { { juce::Colour (0xffd9b77e), juce::Colour (0xfff6ebcb),
                                                juce::Colour (0xff17365d) } };
    float paperDepth = 0.5f;                    ///< used within 0..1

    /** Every field equal: strings case-sensitively, colours by value, floats exactly (a NaN never equals). */
    bool operator== (const Spec& other) const noexcept;
    bool operator!= (const Spec& other) const noexcept     { return ! operator== (other); }

    /** Writes the record's 45 keys, replacing existing values. */
    void saveToPropertySet (SxPropertySet& set) const;

    /** Replaces every field from the set: a missing key keeps the default, integers are clamped into their
        ranges, a float that is not finite gives the field's default, and legacy lockups are converted.
    */
    void loadFromPropertySet (const SxPropertySet& set);

    /** Turns the legacy lockups 4 ("Ribbon Last") and 5 ("Small First, Ribbon Last") into 0 and 1,
        moving the last counting line onto the ribbon when there are enough lines.
    */
    static void convertRibbonLockup (Spec& spec);

    /** Replaces each float field that is not finite by its default, so that nothing downstream meets an
        infinite size or a NaN.
    */
    static void replaceNonFiniteFloats (Spec& spec);
};

//==============================================================================
// Display names of the record's enumerations; a value outside the list gives an empty string.

juce::String getShapeName (int shape);
juce::String getBackdropName (int backdrop);
juce::String getFlourishName (int flourish);
juce::String getFillStyleName (int fillStyle);
juce::String getLockupName (int lockup);
juce::String getRibbonCurveName (int ribbonCurve);
juce::String getRibbonEndsName (int ribbonEnds);

//==============================================================================
/** The stored form of a multi-line text: backslashes doubled, CR LF made LF, LF written as backslash n.
    A lone CR is kept as it is.
*/
juce::String escapeText (const juce::String& text);

/** Reads escapeText's form back: backslash n gives LF, a backslash before any other character gives that
    character, a trailing backslash stays.
*/
juce::String unescapeText (const juce::String& stored);

/** The text split into lines at LF, CR LF or CR. Every break ends a line and the text after the last break
    is one more line, even when empty: "A\nB\n" gives "A", "B" and "".
*/
juce::StringArray splitTextLines (const juce::String& text);

/** True when the line holds something besides white space. */
bool isCountingLine (const juce::String& line);

} // namespace QuilTextArt
