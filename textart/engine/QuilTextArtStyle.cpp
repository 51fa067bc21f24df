/*
 * Holds the style record's key list and the text helpers behind it. forEachKey hands every listed
 * key to a visitor with that field of one or two records; writing, reading, comparing and mending
 * differ only in the visitor. Loading resets the record, reads the keys and then turns the two
 * lockups that place a line on a ribbon into separate ribbon fields, using the line splitter. Text
 * that may hold line breaks is escaped on the way out and unescaped on the way in. The name tables
 * are indexed by the same numbers the records store.
 */
#include "textart/engine/QuilTextArtStyle.h"

#include "core/propertyset/SxPropertySet.h"

#include <cmath>

namespace QuilTextArt
{

namespace
{
    // One walk over the stored keys, in the order they are written, serves saving, loading, comparing and
    // mending alike. The visitor gets each key with its form and the same field of every record passed.
    template <typename Visitor, typename... Specs>
    void forEachKey (Visitor& v, Specs&... s)
    {
        // A field missing from this list is neither saved, loaded, compared nor mended. The key
        // strings are the stored format, so renaming one makes records saved earlier load that
        // field's default.
        v.escaped ("textString", s.text...);
        v.text    ("textFont", s.font...);
        // The pack expands before the limits: two records a and b give integer (key, a.fontKind,
        // b.fontKind, 0, 7). A visitor therefore takes one field parameter per record walked, then
        // the lowest and highest value.
        v.integer ("textFontKind", s.fontKind..., 0, 7);
        v.integer ("textAccentFontKind", s.accentFontKind..., 0, 7);
        v.flag    ("textBold", s.bold...);
        v.flag    ("textItalic", s.italic...);
        v.integer ("textAlignment", s.alignment..., 0, 2);
        v.number  ("textTracking", s.tracking...);
        v.number  ("textLineSpacing", s.lineSpacing...);
        v.flag    ("textShrinkSmallWords", s.shrinkSmallWords...);
        v.integer ("textLockup", s.lockup..., 0, 5);
        v.text    ("textAccentFont", s.accentFont...);
        v.number  ("textAccentSize", s.accentSize...);
        v.colour  ("textAccentColour", s.accentColour...);
        v.number  ("textAccentShift", s.accentShift...);
        v.escaped ("textRibbonText", s.ribbonText...);
        v.text    ("textRibbonFont", s.ribbonFont...);
        v.integer ("textRibbonFontKind", s.ribbonFontKind..., 0, 7);
        v.number  ("textRibbonSize", s.ribbonSize...);
        v.colour  ("textRibbonTextColour", s.ribbonTextColour...);
        v.colour  ("textRibbonColour", s.ribbonColour...);
        v.integer ("textRibbonCurve", s.ribbonCurve..., 0, 3);
        v.number  ("textRibbonBend", s.ribbonBend...);
        v.integer ("textRibbonEnds", s.ribbonEnds..., 0, 2);
        v.integer ("textShape", s.shape..., 0, 9);
        v.number  ("textBend", s.bend...);
        v.number  ("textDetail", s.detail...);
        v.integer ("textFillStyle", s.fillStyle..., 0, 4);
        v.colour  ("textFill", s.fill...);
        v.colour  ("textFill2", s.fill2...);
        v.number  ("textOutline", s.outline...);
        v.colour  ("textOutlineColour", s.outlineColour...);
        v.number  ("textDepth", s.depth...);
        v.number  ("textDepthAngle", s.depthAngle...);
        v.colour  ("textDepthColour", s.depthColour...);
        v.integer ("textBackdrop", s.backdrop..., 0, 7);
        v.colour  ("textBackdropColour", s.backdropColour...);
        v.integer ("textFlourish", s.flourish..., 0, 11);

        // The index is part of the key, giving textLayerWidth0, textLayerColour0, textLayerWidth1
        // and so on.
        for (int i = 0; i < 3; ++i)
        {
            v.number ("textLayerWidth" + juce::String (i), s.layerWidth[(size_t) i]...);
            v.colour ("textLayerColour" + juce::String (i), s.layerColour[(size_t) i]...);
        }

        v.number ("textPaperDepth", s.paperDepth...);
    }

    struct KeyWriter
    {
        SxPropertySet& set;

        void escaped (const juce::String& key, const juce::String& value)   { set.setString (key, escapeText (value)); }
        void text (const juce::String& key, const juce::String& value)      { set.setString (key, value); }
        // The limits are ignored here: an out-of-range value is stored as it stands and only
        // clamped when read back.
        void integer (const juce::String& key, int value, int, int)         { set.setInt (key, value); }
        void flag (const juce::String& key, bool value)                     { set.setBool (key, value); }

        // Through a double: the set's text of a double reads back to the same float for every float,
        // where setFloat's six digits would not.
        void number (const juce::String& key, float value)                  { set.setValue (key, (double) value); }

        // Always eight digits: the colour's own text drops leading zeros of a transparent colour.
        void colour (const juce::String& key, juce::Colour value)
        {
            // For example 0x00ff0000 comes as "ff0000" and is stored as "00ff0000".
            set.setString (key, value.toString().paddedLeft ('0', 8));
        }
    };

    // Reads into a record that holds the defaults, so each field's current value is its default.
    struct KeyReader
    {
        const SxPropertySet& set;

        void escaped (const juce::String& key, juce::String& value) const
        {
            // The key is tested first so that a missing one keeps the default, while a stored
            // empty text still replaces it.
            if (set.containsKey (key))
                value = unescapeText (set.getValue (key));
        }

        void text (const juce::String& key, juce::String& value) const
        {
            value = set.getValue (key, value);
        }

        void integer (const juce::String& key, int& value, int low, int high) const
        {
            // A stored lockup of 9 becomes 5, and -1 becomes 0, so later code can rely on the
            // ranges in forEachKey.
            value = juce::jlimit (low, high, set.getIntValue (key, value));
        }

        void flag (const juce::String& key, bool& value) const
        {
            value = set.getBoolValue (key, value);
        }

        // A number that is not finite, or too large for a float, keeps the default: an infinite width or
        // depth would give infinite bounds and endless sweeps later.
        void number (const juce::String& key, float& value) const
        {
            const auto read = (float) set.getDoubleValue (key, (double) value);

            if (std::isfinite (read))
                value = read;
        }

        void colour (const juce::String& key, juce::Colour& value) const
        {
            if (set.containsKey (key))
                value = juce::Colour::fromString (set.getValue (key));
        }
    };

    // Compares field by field, stopping at the first difference.
    struct FieldComparer
    {
        bool equal = true;

        template <typename Field>
        void same (const Field& a, const Field& b)
        {
            // After a difference the walk still visits the remaining keys, but && skips their
            // comparison. A NaN is unequal even to itself, so a record holding one does not equal
            // its own copy.
            equal = equal && a == b;
        }

        template <typename Field>
        void escaped (const juce::String&, const Field& a, const Field& b)          { same (a, b); }
        template <typename Field>
        void text (const juce::String&, const Field& a, const Field& b)             { same (a, b); }
        template <typename Field>
        void integer (const juce::String&, const Field& a, const Field& b, int, int) { same (a, b); }
        template <typename Field>
        void flag (const juce::String&, const Field& a, const Field& b)             { same (a, b); }
        template <typename Field>
        void number (const juce::String&, const Field& a, const Field& b)           { same (a, b); }
        template <typename Field>
        void colour (const juce::String&, const Field& a, const Field& b)           { same (a, b); }
    };

    // Replaces each non-finite float by the same field of a default record.
    struct NonFiniteReplacer
    {
        // These empty methods must exist because forEachKey calls all six kinds on whichever
        // visitor it is given.
        template <typename Field>
        void escaped (const juce::String&, Field&, const Field&)           {}
        template <typename Field>
        void text (const juce::String&, Field&, const Field&)              {}
        template <typename Field>
        void integer (const juce::String&, Field&, const Field&, int, int) {}
        template <typename Field>
        void flag (const juce::String&, Field&, const Field&)              {}
        template <typename Field>
        void colour (const juce::String&, Field&, const Field&)            {}

        void number (const juce::String&, float& value, const float& defaultValue)
        {
            if (! std::isfinite (value))
                value = defaultValue;
        }
    };

    juce::String nameAt (std::initializer_list<const char*> names, int value)
    {
        // The cast turns a negative value into a huge one, so one test covers both ends: -1
        // becomes 4294967295 and gives an empty name.
        if ((unsigned int) value >= (unsigned int) names.size())
            return {};

        return names.begin()[value];
    }
}

//==============================================================================
bool Spec::operator== (const Spec& other) const noexcept
{
    FieldComparer comparer;
    forEachKey (comparer, *this, other);
    return comparer.equal;
}

// Writes every listed field, including those that still equal their defaults.
void Spec::saveToPropertySet (SxPropertySet& set) const
{
    KeyWriter writer { set };
    forEachKey (writer, *this);
}

// The reset comes first because the reader falls back on the current values: without it, missing
// keys would keep what the record held before.
void Spec::loadFromPropertySet (const SxPropertySet& set)
{
    *this = Spec();
    KeyReader reader { set };
    forEachKey (reader, *this);
    convertRibbonLockup (*this);
}

// The record to mend must come first in the walk and the defaults second, as the visitor writes to
// its first field only.
void Spec::replaceNonFiniteFloats (Spec& spec)
{
    NonFiniteReplacer replacer;
    const Spec defaults;
    forEachKey (replacer, spec, defaults);
}

// Lockup 4 becomes 0 and 5 becomes 1, with the last non-blank line moved into the ribbon fields.
// The result is never 4 or 5, so a second call changes nothing.
void Spec::convertRibbonLockup (Spec& spec)
{
    if (spec.lockup != 4 && spec.lockup != 5)
        return;

    // One line goes to the ribbon, and the lockup left over needs one line (0) or two (1). The
    // lockup is changed before the lines are counted, so a text too short for a ribbon still ends
    // with 0 or 1.
    const auto linesNeeded = spec.lockup == 4 ? 2 : 3;
    spec.lockup = spec.lockup == 4 ? 0 : 1;

    auto lines = splitTextLines (spec.text);
    // Blank lines make the count and the index differ: "A\n\nB\n" splits into four lines, of which
    // two count, the last at index 2.
    int countingLines = 0, lastCountingLine = -1;

    for (int i = 0; i < lines.size(); ++i)
    {
        if (isCountingLine (lines[i]))
        {
            ++countingLines;
            lastCountingLine = i;
        }
    }

    if (countingLines < linesNeeded)
        return;

    // Must be taken before the range is removed. Blank lines after it go too, those before it
    // stay: "A\n\nB\n" leaves the text "A\n" and the ribbon "B".
    spec.ribbonText = lines[lastCountingLine].trim();
    lines.removeRange (lastCountingLine, lines.size() - lastCountingLine);
    spec.text = lines.joinIntoString ("\n");

    // The moved line keeps its accent look and the ribbon takes the backdrop's colour; the accent
    // and backdrop fields themselves stay as they were, and so does ribbonBend.
    spec.ribbonFont = spec.accentFont;
    spec.ribbonFontKind = spec.accentFontKind;
    spec.ribbonSize = spec.accentSize;
    spec.ribbonTextColour = spec.accentColour;
    spec.ribbonColour = spec.backdropColour;
    spec.ribbonCurve = 0;
    spec.ribbonEnds = 0;
}

//==============================================================================
juce::String getShapeName (int shape)
{
    // A name's position is the stored number, so the order must stay and the count must match the
    // upper limit in forEachKey: ten names for 0 to 9.
    return nameAt ({ "Straight", "Arc", "Circle", "Wave", "Rise", "Dome", "Bridge", "Bulge", "Megaphone",
                     "Bounce" }, shape);
}

juce::String getBackdropName (int backdrop)
{
    return nameAt ({ "None", "Ribbon", "Plaque", "Pill", "Ticket", "Emblem", "Oval", "Burst" }, backdrop);
}

juce::String getFlourishName (int flourish)
{
    return nameAt ({ "None", "Swoosh", "Rules", "Stars", "Hearts", "Snowflakes", "Sparkles", "Twinkles",
                     "Scattered Hearts", "Scattered Stars", "Fireworks", "Divider" }, flourish);
}

juce::String getFillStyleName (int fillStyle)
{
    return nameAt ({ "Solid", "Fade", "Split", "Stripes", "Dots" }, fillStyle);
}

juce::String getLockupName (int lockup)
{
    // The last two names belong to the lockups that convertRibbonLockup replaces, so a freshly
    // loaded record never shows them.
    return nameAt ({ "All Alike", "Small First", "Small Last", "Small First + Last", "Ribbon Last",
                     "Small First, Ribbon Last" }, lockup);
}

juce::String getRibbonCurveName (int ribbonCurve)
{
    return nameAt ({ "Straight", "Arch", "Wave", "Flag" }, ribbonCurve);
}

juce::String getRibbonEndsName (int ribbonEnds)
{
    return nameAt ({ "Swallowtail", "Folded", "Plain" }, ribbonEnds);
}

//==============================================================================
juce::String escapeText (const juce::String& text)
{
    // Backslashes are doubled first; done last, that step would also double the one in each "\\n"
    // just written. A CR LF pair becomes a single break, while a lone CR is kept as it is.
    return text.replace ("\\", "\\\\").replace ("\r\n", "\n").replace ("\n", "\\n");
}

// Reads left to right in one pass, since separate replacements would take an escaped backslash
// followed by the letter n for a line break.
juce::String unescapeText (const juce::String& stored)
{
    juce::String result;
    result.preallocateBytes (stored.getNumBytesAsUTF8());

    for (auto p = stored.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        // A backslash at the very end stays. Before any character other than n the backslash is
        // dropped and the character kept, which also turns a doubled one back into one.
        if (c == '\\' && ! p.isEmpty())
        {
            const auto next = p.getAndAdvance();
            result += next == 'n' ? juce::juce_wchar ('\n') : next;
        }
        else
        {
            result += c;
        }
    }

    return result;
}

// Breaks at LF, CR or CR LF and gives at least one line: an empty text gives one empty line, and
// "A\n" gives "A" and an empty one.
juce::StringArray splitTextLines (const juce::String& text)
{
    juce::StringArray lines;
    auto lineStart = text.getCharPointer();

    for (auto p = lineStart; ! p.isEmpty();)
    {
        // Kept from before the advance, so the line ends ahead of its break character.
        const auto here = p;
        const auto c = p.getAndAdvance();

        if (c == '\r' || c == '\n')
        {
            lines.add (juce::String (lineStart, here));

            // A CR LF pair counts as one break. At the end of the text *p reads the terminating
            // zero, so no end test is needed.
            if (c == '\r' && *p == '\n')
                ++p;

            lineStart = p;
        }
    }

    lines.add (juce::String (lineStart));
    return lines;
}

bool isCountingLine (const juce::String& line)
{
    return line.trim().isNotEmpty();
}

} // namespace QuilTextArt
