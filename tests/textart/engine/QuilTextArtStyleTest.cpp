/*
 * Checks the text-art record Spec: how it is written to a property set, read back, compared,
 * mended and described by name. In the round trip tests a record goes through saved, the set's own
 * stream and loaded, and the result is compared with what went in. The random helpers feed that
 * trip with records held to values that loading should give back unchanged. Other tests put stored
 * strings straight into a set, to see how loading treats numbers that are out of range, not finite
 * or absent. The last test covers lockups 4 and 5, which loading turns into lockups 0 and 1, with
 * a ribbon if there are enough lines.
 */
#include "textart/engine/QuilTextArtStyle.h"

#include "core/propertyset/SxPropertySet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using QuilTextArt::Spec;

namespace
{
    Spec loaded (const SxPropertySet& set)
    {
        Spec spec;
        // A text that no test expects, so a load that leaves the field alone is noticed: an empty
        // set has to bring back the default text, not this one.
        spec.text = "not loaded";
        spec.loadFromPropertySet (set);
        return spec;
    }

    // Starts from an empty set, so the keys found in the result are those that saving wrote.
    SxPropertySet saved (const Spec& spec)
    {
        SxPropertySet set;
        spec.saveToPropertySet (set);
        return set;
    }

    // Through the set's plain stream as well, the form presets and documents are written in.
    Spec roundTrip (const Spec& spec)
    {
        juce::MemoryOutputStream out;
        // EXPECT and not ASSERT, because ASSERT leaves through a plain return and this helper has
        // to return a Spec.
        EXPECT_TRUE (saved (spec).writeToStream (out));
        // The false asks for no copy: the input reads straight from out's buffer, so out has to
        // stay alive and unchanged until the set is read.
        juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
        SxPropertySet read;
        read.readFromStream (in);
        return loaded (read);
    }

    // Takes 32 random bits as a float, so huge, tiny, denormal and negative numbers turn up, not
    // just those of a handy range. About one pattern in 256 has all its exponent bits set, which
    // makes it an infinity or a NaN, and is drawn again.
    float randomFloat (juce::Random& random)
    {
        for (;;)
        {
            const auto bits = (std::uint32_t) random.nextInt();
            float value;
            // Copying the bytes is the defined way to see an integer's bits as a float; a pointer
            // cast would break the aliasing rules.
            std::memcpy (&value, &bits, sizeof (value));

            // An infinity would load as the field's default and a NaN is unequal to itself, so
            // either would make a good round trip look like a failure.
            if (std::isfinite (value))
                return value;
        }
    }

    // Gives 0 to 11 characters from a short list, so that awkward neighbours come up often: a
    // backslash before an n, which looks like an escaped line break, or a CR before an LF.
    juce::String randomText (juce::Random& random)
    {
        static const juce::juce_wchar pieces[] = { 'a', 'Z', ' ', '\\', 'n', '\n', '\r', 0xe9, 0x2603, '&', '<' };
        juce::String text;
        const auto length = random.nextInt (12);

        for (int i = 0; i < length; ++i)
            text += pieces[random.nextInt ((int) std::size (pieces))];

        return text;
    }

    // A text without CR LF pairs, which the stored form turns into LF.
    juce::String randomLines (juce::Random& random)
    {
        auto text = randomText (random);

        // One pass is not enough, since a replacement can make a new pair: CR CR LF becomes CR LF,
        // and the second pass turns that into LF.
        while (text.contains ("\r\n"))
            text = text.replace ("\r\n", "\n");

        return text;
    }

    // The bounds given to nextInt keep the integers inside the ranges that loading accepts, so
    // clamping changes none of them: nextInt (8) gives font kinds 0 to 7. A wider range here would
    // make records come back different.
    Spec randomSpec (juce::Random& random)
    {
        auto colour = [&random] { return juce::Colour ((juce::uint32) random.nextInt()); };
        auto number = [&random] { return randomFloat (random); };

        Spec s;
        s.text = randomLines (random);
        // Font names may hold CR LF pairs, unlike text and ribbonText. They have to come back as
        // they were, so the line break rule of those two texts does not apply to them.
        s.font = randomText (random);
        s.fontKind = random.nextInt (8);
        s.bold = random.nextBool();
        s.italic = random.nextBool();
        s.alignment = random.nextInt (3);
        s.tracking = number();
        s.lineSpacing = number();
        s.shrinkSmallWords = random.nextBool();
        // Stops at lockup 3, because 4 and 5 are converted on load and would not come back equal.
        s.lockup = random.nextInt (4);
        s.accentFont = randomText (random);
        s.accentFontKind = random.nextInt (8);
        s.accentSize = number();
        s.accentShift = number();
        s.accentColour = colour();
        s.ribbonText = randomLines (random);
        s.ribbonFont = randomText (random);
        s.ribbonFontKind = random.nextInt (8);
        s.ribbonSize = number();
        s.ribbonTextColour = colour();
        s.ribbonColour = colour();
        s.ribbonCurve = random.nextInt (4);
        s.ribbonBend = number();
        s.ribbonEnds = random.nextInt (3);
        s.shape = random.nextInt (10);
        s.bend = number();
        s.detail = number();
        s.fillStyle = random.nextInt (5);
        s.fill = colour();
        s.fill2 = colour();
        s.outline = number();
        s.outlineColour = colour();
        s.depth = number();
        s.depthAngle = number();
        s.depthColour = colour();
        s.backdrop = random.nextInt (8);
        s.backdropColour = colour();
        s.flourish = random.nextInt (12);

        for (size_t i = 0; i < 3; ++i)
        {
            s.layerWidth[i] = number();
            s.layerColour[i] = colour();
        }

        s.paperDepth = number();
        return s;
    }
}

//==============================================================================
TEST (QuilTextArtStyleKeys, SavingWritesTheKeysInTheirOrder)
{
    // The order is tested too, as two string arrays are equal only if the same strings stand at
    // the same places. A new field needs its key at the right place here and a new count below.
    const juce::StringArray expected {
        "textString", "textFont", "textFontKind", "textAccentFontKind", "textBold", "textItalic",
        "textAlignment", "textTracking", "textLineSpacing", "textShrinkSmallWords", "textLockup",
        "textAccentFont", "textAccentSize", "textAccentColour", "textAccentShift", "textRibbonText",
        "textRibbonFont", "textRibbonFontKind", "textRibbonSize", "textRibbonTextColour", "textRibbonColour",
        "textRibbonCurve", "textRibbonBend", "textRibbonEnds", "textShape", "textBend", "textDetail",
        "textFillStyle", "textFill", "textFill2", "textOutline", "textOutlineColour", "textDepth",
        "textDepthAngle", "textDepthColour", "textBackdrop", "textBackdropColour", "textFlourish",
        "textLayerWidth0", "textLayerColour0", "textLayerWidth1", "textLayerColour1", "textLayerWidth2",
        "textLayerColour2", "textPaperDepth" };
    // Guards the list itself: a forgotten comma would join two neighbouring literals into one key
    // and leave 44.
    ASSERT_EQ (expected.size(), 45);

    auto set = saved (Spec());
    EXPECT_EQ (set.getAllProperties().getAllKeys(), expected);

    // Samples of the stored forms: colours as lower-case hex digits with alpha first, a bool as 0
    // or 1, an enumeration as its plain integer.
    EXPECT_EQ (set.getValue ("textString"), "Happy Holidays");
    EXPECT_EQ (set.getValue ("textAccentColour"), "fff6ebcb");
    EXPECT_EQ (set.getValue ("textLayerColour2"), "ff17365d");
    EXPECT_EQ (set.getValue ("textBold"), "0");
    EXPECT_EQ (set.getValue ("textAlignment"), "1");
    // The number expected is 0.4f widened to double, about 0.40000000596, and not 0.4. A stored
    // text rounded to 0.4 would fail here.
    EXPECT_EQ (set.getDoubleValue ("textAccentSize"), (double) 0.4f);
}

TEST (QuilTextArtStyleKeys, ColoursAreAlwaysEightDigits)
{
    Spec spec;
    // Both colours start with zero digits, which a plain hex conversion would drop: 0x0a0b0c0d
    // would become seven digits and 0 a single one.
    spec.fill = juce::Colour (0x00000000);
    spec.fill2 = juce::Colour (0x0a0b0c0d);
    auto set = saved (spec);

    EXPECT_EQ (set.getValue ("textFill"), "00000000");
    EXPECT_EQ (set.getValue ("textFill2"), "0a0b0c0d");
    EXPECT_EQ (loaded (set), spec);
}

// Saves into a set that is already in use: textShape goes from 7 to 3, while a key that is no part
// of the record stays as it was.
TEST (QuilTextArtStyleKeys, SavingReplacesValuesAndKeepsOtherKeys)
{
    SxPropertySet set;
    set.setValue ("layerOpacity", "0.5");
    set.setValue ("textShape", "7");

    Spec spec;
    spec.shape = 3;
    spec.saveToPropertySet (set);

    EXPECT_EQ (set.getValue ("textShape"), "3");
    EXPECT_EQ (set.getValue ("layerOpacity"), "0.5");
    EXPECT_EQ (loaded (set), spec);
}

TEST (QuilTextArtStyleKeys, AnEmptySetLoadsTheDefaultRecord)
{
    EXPECT_EQ (loaded (SxPropertySet()), Spec());
}

// A stored number moves to the nearer end of its range: shape 12 becomes 9 and alignment -1
// becomes 0. A text that is no number counts as 0, and shape 4, being in range, passes through.
// Lockup 6 takes two steps, first to 5 and then to 1; the default text has a single line, so
// nothing moves to the ribbon.
TEST (QuilTextArtStyleKeys, IntegersAreClampedIntoTheirRanges)
{
    // The pointer to member names the field that a row checks, so one loop can serve rows about
    // different fields.
    struct Case { const char* key; const char* stored; int Spec::* field; int expected; };
    const Case cases[] = {
        { "textShape",          "12",   &Spec::shape,           9 },
        { "textAlignment",      "-1",   &Spec::alignment,       0 },
        { "textFontKind",       "8",    &Spec::fontKind,        7 },
        { "textAccentFontKind", "-3",   &Spec::accentFontKind,  0 },
        { "textRibbonFontKind", "99",   &Spec::ribbonFontKind,  7 },
        { "textLockup",         "6",    &Spec::lockup,          1 },   // 5, then converted
        { "textRibbonCurve",    "4",    &Spec::ribbonCurve,     3 },
        { "textRibbonEnds",     "3",    &Spec::ribbonEnds,      2 },
        { "textFillStyle",      "5",    &Spec::fillStyle,       4 },
        { "textBackdrop",       "8",    &Spec::backdrop,        7 },
        { "textFlourish",       "12",   &Spec::flourish,        11 },
        { "textFlourish",       "x",    &Spec::flourish,        0 },
        { "textShape",          "4",    &Spec::shape,           4 },
    };

    for (const auto& c : cases)
    {
        SxPropertySet set;
        set.setValue (c.key, c.stored);
        EXPECT_EQ (loaded (set).*c.field, c.expected) << c.key << " = " << c.stored;
    }
}

TEST (QuilTextArtStyleKeys, RandomRecordsComeBackEqual)
{
    // The fixed seed gives the same records on each run, so a record number in a failure message
    // can be looked up again.
    juce::Random random (4141);

    for (int i = 0; i < 300; ++i)
    {
        const auto spec = randomSpec (random);
        const auto back = roundTrip (spec);

        if (back != spec)
        {
            // Name the first key whose stored text differs.
            auto expected = saved (spec), got = saved (back);

            // ASSERT leaves the test at the first key that differs. FAIL below is reached when the
            // stored texts agree but the records do not, as with a field that saving leaves out.
            for (const auto& key : expected.getAllProperties().getAllKeys())
                ASSERT_EQ (got.getValue (key), expected.getValue (key)) << "record " << i << ", key " << key;

            FAIL() << "record " << i << " differs";
        }
    }
}

TEST (QuilTextArtStyleKeys, FloatsKeepEveryBitThroughTheirText)
{
    // Runs from the largest float to the smallest denormal, with numbers such as 0.1f and 1/3 that
    // have no short exact decimal form. A float can need nine significant digits of text to come
    // back bit for bit, so a shorter form would fail for some of these.
    const float values[] = { 0.1f, 0.4f, 1.0f / 3.0f, 1.0e-5f, 1.0e-6f, 123456.78f, 1.0e6f, 3.0e38f,
                             std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                             std::numeric_limits<float>::denorm_min(), -0.0f, -2.5e-7f };

    for (auto value : values)
    {
        Spec spec;
        spec.tracking = value;
        const auto back = roundTrip (spec).tracking;
        // The bytes are compared because -0.0f == 0.0f is true, so EXPECT_EQ would miss a lost
        // sign.
        EXPECT_EQ (std::memcmp (&back, &value, sizeof (float)), 0) << value;
    }
}

TEST (QuilTextArtStyleKeys, TextsKeepBackslashesAndLoneCarriageReturns)
{
    // The second text holds a backslash followed by an n, which must not come back as a line
    // break. The third ends in a backslash with nothing after it to escape.
    const juce::String texts[] = { "C:\\path\\", "a literal \\n stays", "ends in \\", "lone\rCR", "\\\\n",
                                   "two\nlines", "\n", "\\" };

    for (const auto& text : texts)
    {
        Spec spec;
        spec.text = text;
        // The two texts are stored under separate keys, so each needs the escaping for itself.
        spec.ribbonText = text;
        const auto back = roundTrip (spec);
        EXPECT_EQ (back.text, text);
        EXPECT_EQ (back.ribbonText, text);
    }
}

TEST (QuilTextArtStyleKeys, CrLfComesBackAsLf)
{
    // The stored form has one line break; a CR LF of pasted text is not kept.
    Spec spec;
    // One pair lies between the lines and one at the end. Each becomes a single LF, so the break
    // at the end is kept as well.
    spec.text = "Merry\r\nChristmas\r\n";
    EXPECT_EQ (roundTrip (spec).text, "Merry\nChristmas\n");
}

TEST (QuilTextArtStyleKeys, NonFiniteNumbersLoadAsDefaults)
{
    // 1e999 is too large for a double, but 1e39 is too large only for a float, whose limit is
    // about 3.4e38. It becomes infinite when narrowed, so a check made on the double alone would
    // let it through.
    const char* stored[] = { "nan", "inf", "-inf", "1e999", "-1e999", "1e39" };

    for (auto text : stored)
    {
        SxPropertySet set;
        set.setValue ("textDepth", text);
        set.setValue ("textOutline", text);
        set.setValue ("textLayerWidth1", text);
        // A good number among the bad ones still has to load: defaults replace single values, not
        // the whole record.
        set.setValue ("textTracking", "0.25");

        const auto spec = loaded (set);
        EXPECT_EQ (spec.depth, 0.0f) << text;
        EXPECT_EQ (spec.outline, 0.0f) << text;
        EXPECT_EQ (spec.layerWidth[1], 0.0f) << text;
        EXPECT_EQ (spec.tracking, 0.25f) << text;
    }
}

TEST (QuilTextArtStyleKeys, ColoursAreReadOnlyWhenPresent)
{
    SxPropertySet set;
    // The first digits are the alpha, so this is red at about half opacity. The absent textFill2
    // has to leave the default colour alone instead of being read as an empty text.
    set.setValue ("textFill", "80ff0000");
    const auto spec = loaded (set);

    EXPECT_EQ (spec.fill, juce::Colour (0x80ff0000));
    EXPECT_EQ (spec.fill2, Spec().fill2);
}

//==============================================================================
TEST (QuilTextArtStyleRecord, EqualityComparesEveryField)
{
    EXPECT_EQ (Spec(), Spec());

    // The last element of an array, so a comparison that skipped the array or stopped early would
    // fail here.
    Spec a;
    a.layerColour[2] = juce::Colours::red;
    EXPECT_NE (a, Spec());

    Spec b;
    b.text = "happy holidays";
    EXPECT_NE (b, Spec());

    Spec c;
    // Compared as a number, a NaN is unequal even to itself, so a record that holds one does not
    // equal itself. A comparison of raw bytes would call the two sides equal.
    c.paperDepth = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE (c, c);
}

TEST (QuilTextArtStyleRecord, NonFiniteFloatsAreMendedToDefaults)
{
    Spec spec;
    spec.depth = std::numeric_limits<float>::infinity();
    spec.layerWidth[2] = std::numeric_limits<float>::quiet_NaN();
    spec.bend = -0.75f;

    // Changes the record in place. The infinity and the NaN give way to their fields' defaults,
    // inside the array too, while the bend of -0.75 is finite and stays.
    Spec::replaceNonFiniteFloats (spec);

    Spec expected;
    expected.bend = -0.75f;
    EXPECT_EQ (spec, expected);
}

// For each enumeration the first index past the last name gives an empty string, and so do the
// negative ones tried here. Lockup 5 still has its name, though loading converts that lockup to 1.
TEST (QuilTextArtStyleRecord, NamesOfEveryEnumeration)
{
    EXPECT_EQ (QuilTextArt::getShapeName (0), "Straight");
    EXPECT_EQ (QuilTextArt::getShapeName (9), "Bounce");
    EXPECT_EQ (QuilTextArt::getShapeName (10), "");
    EXPECT_EQ (QuilTextArt::getShapeName (-1), "");
    EXPECT_EQ (QuilTextArt::getFlourishName (8), "Scattered Hearts");
    EXPECT_EQ (QuilTextArt::getFlourishName (11), "Divider");
    EXPECT_EQ (QuilTextArt::getFlourishName (12), "");
    EXPECT_EQ (QuilTextArt::getBackdropName (7), "Burst");
    EXPECT_EQ (QuilTextArt::getBackdropName (8), "");
    EXPECT_EQ (QuilTextArt::getFillStyleName (4), "Dots");
    EXPECT_EQ (QuilTextArt::getFillStyleName (5), "");
    EXPECT_EQ (QuilTextArt::getLockupName (3), "Small First + Last");
    EXPECT_EQ (QuilTextArt::getLockupName (5), "Small First, Ribbon Last");
    EXPECT_EQ (QuilTextArt::getLockupName (6), "");
    EXPECT_EQ (QuilTextArt::getRibbonCurveName (3), "Flag");
    EXPECT_EQ (QuilTextArt::getRibbonCurveName (4), "");
    EXPECT_EQ (QuilTextArt::getRibbonEndsName (0), "Swallowtail");
    EXPECT_EQ (QuilTextArt::getRibbonEndsName (3), "");
    EXPECT_EQ (QuilTextArt::getRibbonEndsName (std::numeric_limits<int>::min()), "");
}

// A backslash is doubled and a line break becomes a backslash and an n. The doubling keeps the two
// apart: a text that really holds backslash n is stored with two backslashes. A CR LF pair is
// stored as one break, but a lone CR stays a raw character.
TEST (QuilTextArtStyleRecord, EscapedForms)
{
    struct Case { const char* text; const char* stored; };
    const Case cases[] = {
        { "a\nb",       "a\\nb" },
        { "a\r\nb",     "a\\nb" },
        { "a\rb",       "a\rb" },
        { "C:\\x",      "C:\\\\x" },
        { "\\n",        "\\\\n" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (QuilTextArt::escapeText (c.text), c.stored) << c.text;

    // Reads three cases in one string: an unknown escape loses its backslash, so \q gives q, a
    // double backslash gives one, and a lone backslash at the end is kept.
    EXPECT_EQ (QuilTextArt::unescapeText ("a\\qb\\\\c\\"), "aqb\\c\\");
}

// A break separates lines and does not end them, so a text with one break has two lines and an
// empty text has one empty line. CR LF counts as one break: CR CR LF is a CR and then a pair,
// which makes three empty lines.
TEST (QuilTextArtStyleRecord, LinesSplitAtEveryKindOfBreak)
{
    EXPECT_EQ (QuilTextArt::splitTextLines ("a\nb\r\nc\rd"), juce::StringArray ({ "a", "b", "c", "d" }));
    EXPECT_EQ (QuilTextArt::splitTextLines ("a\n"), juce::StringArray ({ "a", "" }));
    EXPECT_EQ (QuilTextArt::splitTextLines (""), juce::StringArray ({ "" }));
    EXPECT_EQ (QuilTextArt::splitTextLines ("\r\r\n"), juce::StringArray ({ "", "", "" }));
}

//==============================================================================
TEST (QuilTextArtStyleLockups, LegacyLockupsAreConvertedOnLoad)
{
    struct Case
    {
        int lockup;
        const char* text;
        int expectedLockup;
        const char* expectedText;
        const char* expectedRibbon;
    };

    // The last line that is not blank goes to the ribbon, trimmed, and blank lines after it are
    // dropped. Blank lines before it stay, so Merry, an empty line and Christmas leave Merry with
    // a break. Lockup 4 needs two lines with content and lockup 5 three, else the text stays
    // whole, yet the lockup number changes all the same. Lockup 3 is not converted.
    const Case cases[] = {
        { 4, "Merry\nChristmas",                0, "Merry",                 "Christmas" },
        { 4, "Merry",                           0, "Merry",                 "" },
        { 5, "Happy\nHolidays",                 1, "Happy\nHolidays",       "" },
        { 5, "A\nMerry\nChristmas",             1, "A\nMerry",              "Christmas" },
        { 4, "Merry\n  Christmas  \n\n \n",     0, "Merry",                 "Christmas" },
        { 4, "Merry\r\n\r\nChristmas\r\n",      0, "Merry\n",               "Christmas" },
        { 4, "\n\nMerry\n",                     0, "\n\nMerry\n",           "" },
        { 3, "Merry\nChristmas",                3, "Merry\nChristmas",      "" },
    };

    for (const auto& c : cases)
    {
        Spec spec;
        spec.lockup = c.lockup;
        spec.text = c.text;
        spec.accentFont = "Georgia";
        spec.accentFontKind = 2;
        spec.accentSize = 0.55f;
        spec.accentColour = juce::Colour (0xff112233);
        spec.backdropColour = juce::Colour (0xff445566);
        // Curve and ends are set to something other than 0, so that their reset to 0 shows when a
        // line moves to the ribbon.
        spec.ribbonCurve = 2;
        spec.ribbonEnds = 1;

        const auto back = roundTrip (spec);
        EXPECT_EQ (back.lockup, c.expectedLockup) << c.text;
        EXPECT_EQ (back.text, c.expectedText) << c.text;
        EXPECT_EQ (back.ribbonText, c.expectedRibbon) << c.text;

        // A moved line takes its look along: the accent's font, kind, size and colour become the
        // ribbon's, and the backdrop colour becomes the ribbon colour. If no line moved, these
        // ribbon fields keep their defaults and the curve and ends that were set above.
        const bool moved = juce::String (c.expectedRibbon).isNotEmpty();
        const Spec untouched;
        EXPECT_EQ (back.ribbonFont, moved ? "Georgia" : untouched.ribbonFont) << c.text;
        EXPECT_EQ (back.ribbonFontKind, moved ? 2 : untouched.ribbonFontKind) << c.text;
        EXPECT_EQ (back.ribbonSize, moved ? 0.55f : untouched.ribbonSize) << c.text;
        EXPECT_EQ (back.ribbonTextColour, moved ? juce::Colour (0xff112233) : untouched.ribbonTextColour);
        EXPECT_EQ (back.ribbonColour, moved ? juce::Colour (0xff445566) : untouched.ribbonColour);
        EXPECT_EQ (back.ribbonCurve, moved ? 0 : 2) << c.text;
        EXPECT_EQ (back.ribbonEnds, moved ? 0 : 1) << c.text;
    }
}
