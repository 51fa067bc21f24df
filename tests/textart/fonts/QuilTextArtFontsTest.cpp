#include "textart/fonts/QuilFontStandIns.h"
#include "textart/fonts/QuilTextArtFonts.h"
#include "TestPaths.h"   // generated: this clone's folders and programs

#include <gtest/gtest.h>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace QuilTextArtFontsTestFile
{

using namespace QuilTextArt;

namespace
{
    // A machine with a few of the stored families, one stand-in and DejaVu Sans.
    const juce::StringArray someInstalledFamilies { "Georgia", "Futura", "Comic Neue", "DejaVu Sans", ".Hidden",
                                                    "Verdana", "Impact" };

    // The kind only matters when the family has to be replaced; 0 and other values outside 1 to 7
    // have no fallback list.
    Spec withFont (const juce::String& family, int kind)
    {
        Spec spec;
        spec.font = family;
        spec.fontKind = kind;
        return spec;
    }

    // Collects what is logged while alive.
    struct CapturingLogger : juce::Logger
    {
        // The logger is global and the destructor sets it to null rather than to the previous one,
        // so two of these must not be alive at once.
        CapturingLogger()   { juce::Logger::setCurrentLogger (this); }
        ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }

        void logMessage (const juce::String& message) override { messages.add (message); }

        juce::StringArray messages;
    };

    juce::String typefaceNameOf (const juce::Font& font)
    {
        const ScopedFontLock lock (getFontLock());
        return font.getTypefacePtr()->getName();
    }

    // Answers the style name of the chosen face, such as "Bold Oblique". The kind is 0, so a
    // missing family cannot slip to a fallback of its kind.
    juce::String faceOf (const juce::String& family, bool bold, bool italic)
    {
        auto spec = withFont (family, 0);
        spec.bold = bold;
        spec.italic = italic;
        const auto font = makeFont (spec, 100.0f);

        const ScopedFontLock lock (getFontLock());
        return font.getTypefacePtr()->getStyle();
    }
}

//==============================================================================
TEST (QuilTextArtFontKinds, KindOfEachFamily)
{
    // Names are matched with their case: "Georgia" is kind 2, but "georgia" is as unknown as the
    // empty name and gives 0.
    struct Case { const char* family; int kind; };
    const Case cases[] = {
        { "Cooper Black", 2 }, { "Georgia", 2 }, { "Chalkboard SE", 3 }, { "Comic Sans MS", 3 }, { "Futura", 4 },
        { "Arial", 4 }, { "Segoe Script", 1 }, { "Brush Script MT", 1 }, { "Marker Felt", 5 }, { "Copperplate", 6 },
        { "Savoye LET", 7 },
        // Stand-ins take the first kind whose list holds a family they stand in for.
        { "Kaushan Script", 1 }, { "Comic Neue", 3 }, { "Quattrocento", 6 }, { "Dancing Script", 1 },
        { "Z003", 1 }, { "Yusei Magic", 5 }, { "URW Gothic", 6 }, { "FreeSans", 4 },
        { "Unknown Family", 0 }, { "", 0 }, { "georgia", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getFontKindOfFamily (c.family), c.kind) << c.family;
}

TEST (QuilTextArtFontKinds, TheStandInTableCoversEveryStoredFamilyOnce)
{
    juce::StringArray stored;

    for (int kind = 1; kind <= 7; ++kind)
        stored.addArray (getFallbackList (kind));

    // A family may be listed under more than one kind but has a single row in the table, so
    // repeats are dropped before the comparison, with case respected.
    stored.removeDuplicates (false);

    juce::StringArray inTable;

    for (const auto& row : getFontStandIns())
    {
        // Checked before the row's own name is added, otherwise every row would count as its own
        // duplicate.
        EXPECT_FALSE (inTable.contains (row.family, false)) << row.family << " has two rows";
        EXPECT_TRUE (stored.contains (row.family, false)) << row.family << " is in no kind's list";
        inTable.add (row.family);
    }

    // The loop above shows that no row is superfluous; this one shows that no listed family lacks
    // a row.
    for (const auto& family : stored)
        EXPECT_TRUE (inTable.contains (family, false)) << family << " has no stand-in";

    // The valid kinds are 1 to 7, and the neighbours on both sides answer an empty list instead of
    // failing.
    EXPECT_TRUE (getFallbackList (0).isEmpty());
    EXPECT_TRUE (getFallbackList (8).isEmpty());
}

//==============================================================================
TEST (QuilTextArtFontResolution, WithAnInjectedList)
{
    // The override holds until the end of the test. Its list is unsorted and has a name starting
    // with a dot, so the seven names given come back as six in order.
    const ScopedInstalledFontFamiliesOverride installed (someInstalledFamilies);

    EXPECT_EQ (getInstalledFontFamilies(),
               juce::StringArray ({ "Comic Neue", "DejaVu Sans", "Futura", "Georgia", "Impact", "Verdana" }));
    EXPECT_TRUE (isFontInstalled ("Georgia"));
    EXPECT_FALSE (isFontInstalled ("georgia"));
    EXPECT_FALSE (isFontInstalled (".Hidden"));

    struct Case { const char* family; int kind; const char* expected; };
    const Case cases[] = {
        { "Georgia",         4, "Georgia" },        // installed: kept whatever the kind says
        { "Chalkboard SE",   5, "Comic Neue" },     // missing, its stand-in is installed
        { "Rockwell",        2, "Georgia" },        // missing, no stand-in installed: the kind's fallback
        { "Rockwell",        4, "Impact" },
        { "Missing Family",  0, "Missing Family" }, // nothing to fall back on: the name is kept
        { "Missing Family",  1, "Missing Family" },
        { "",                0, "" },
        { "",                6, "Futura" },
        { "georgia",         0, "georgia" },        // a case difference is missing
        { "",                9, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (resolveFontFamily (c.family, c.kind), c.expected) << c.family << " / " << c.kind;

    // A family counts for its kind when it or its stand-in is installed; the installed name is answered.
    struct Fallback { int kind; const char* expected; };
    // The order of a kind's list decides, not that of the installed families: kind 4 answers
    // Impact although Futura is installed too and sorts before it.
    const Fallback fallbacks[] = { { 0, "" }, { 1, "" }, { 2, "Georgia" }, { 3, "Comic Neue" }, { 4, "Impact" },
                                   { 5, "Comic Neue" }, { 6, "Futura" }, { 7, "" }, { -1, "" }, { 8, "" } };

    for (const auto& f : fallbacks)
        EXPECT_EQ (getFallbackFamily (f.kind), f.expected) << f.kind;
}

TEST (QuilTextArtFontResolution, TrackingIsLimited)
{
    // Tracking is held between -0.2 and 2.0 when the font is made, so 3.0 is used as 2.0 and -0.5
    // as -0.2, while 0.25 passes unchanged. The spec keeps the value it was given.
    struct Case { float tracking; float used; };
    const Case cases[] = { { 3.0f, 2.0f }, { -0.5f, -0.2f }, { 0.25f, 0.25f }, { 0.0f, 0.0f } };

    for (const auto& c : cases)
    {
        auto spec = withFont ("DejaVu Sans", 0);
        spec.tracking = c.tracking;
        EXPECT_FLOAT_EQ (makeFont (spec, 100.0f).getExtraKerningFactor(), c.used) << c.tracking;
    }
}

//==============================================================================
TEST (QuilTextArtFontsInstalled, EveryStandInIsInstalledAndDrawnInItsOwnFamily)
{
    for (const auto& row : getFontStandIns())
    {
        EXPECT_TRUE (isFontInstalled (row.standIn)) << row.standIn << " (" << row.package << ")";
        // The typeface name is compared as well, because a font can be made under a name and still
        // be drawn with another family's glyphs.
        EXPECT_EQ (typefaceNameOf (makeFont (withFont (row.standIn, 0), 100.0f)), row.standIn);

        // A stored family that is missing here draws in its stand-in.
        if (! isFontInstalled (row.family))
        {
            // Only asked when the stored family is missing, since an installed one is kept and
            // would answer its own name.
            EXPECT_EQ (typefaceNameOf (makeFont (withFont (row.family, 0), 100.0f)), row.standIn) << row.family;
        }
    }
}

TEST (QuilTextArtFontsInstalled, EachKindFallsBackToADebianFamily)
{
    // Indexed by kind, so the place in the array matters; entry 0 is empty because kind 0 has no
    // list.
    const char* expected[] = { "", "Kaushan Script", "Roboto Slab", "Comfortaa", "Yanone Kaffeesatz", "Yusei Magic",
                               "Quattrocento", "Dancing Script" };

    for (int kind = 0; kind <= 7; ++kind)
        EXPECT_EQ (getFallbackFamily (kind), expected[kind]) << kind;
}

TEST (QuilTextArtFontsInstalled, TheListIsSortedWithoutHiddenNames)
{
    const auto& families = getInstalledFontFamilies();
    ASSERT_FALSE (families.isEmpty());

    for (int i = 0; i < families.size(); ++i)
    {
        EXPECT_FALSE (families[i].startsWithChar ('.'));

        if (i > 0)
        {
            // Neighbours may compare as equal, since names that differ only in case have no order
            // here.
            EXPECT_LE (families[i - 1].compareIgnoreCase (families[i]), 0);
        }
    }

    // The addresses are compared, not the contents: a second call must hand out the same list
    // object, not a fresh copy.
    EXPECT_EQ (&getInstalledFontFamilies(), &families);
}

TEST (QuilTextArtFontsInstalled, FacesAreChosenByTheirNames)
{
    struct Case { const char* family; const char* plain; const char* bold; const char* italic; const char* boldItalic; };
    // Bold and italic have to be found by the names a family uses: URW Gothic calls its bold
    // "Demi". A face that does not exist is replaced by the nearest one, so Dancing Script, which
    // has no italic, answers "Bold" for bold italic, and Z003 answers its one face four times.
    const Case cases[] = {
        { "DejaVu Sans",  "Book",        "Bold",        "Oblique",       "Bold Oblique" },
        { "URW Gothic",   "Book",        "Demi",        "Book Oblique",  "Demi Oblique" },
        { "Z003",         "Medium Italic", "Medium Italic", "Medium Italic", "Medium Italic" },
        { "Dancing Script", "Regular",   "Bold",        "Regular",       "Bold" },
        { "Comic Neue",   "Regular",     "Bold",        "Italic",        "Bold Italic" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (faceOf (c.family, false, false), c.plain) << c.family;
        EXPECT_EQ (faceOf (c.family, true, false), c.bold) << c.family;
        EXPECT_EQ (faceOf (c.family, false, true), c.italic) << c.family;
        EXPECT_EQ (faceOf (c.family, true, true), c.boldItalic) << c.family;
    }

    // Lobster Two is one face, whatever is asked.
    const auto lobster = faceOf ("Lobster Two", false, false);
    // Compared with the plain answer rather than a fixed name, so only the sameness of the faces
    // counts, not what the style is called.
    EXPECT_EQ (faceOf ("Lobster Two", true, true), lobster);
    EXPECT_EQ (juce::Font::findAllTypefaceStyles ("Lobster Two").size(), 1);
}

TEST (QuilTextArtFontsInstalled, AnEmptyFamilyDrawsInDejaVuSans)
{
    CapturingLogger log;
    EXPECT_EQ (typefaceNameOf (makeFont (withFont ("", 0), 100.0f)), "DejaVu Sans");
    // An empty family is a normal case and not a missing font, so DejaVu Sans is used without a
    // message.
    EXPECT_TRUE (log.messages.isEmpty());
}

TEST (QuilTextArtFontsInstalled, AMissingFamilyDrawsInDejaVuSansAndIsLoggedOnce)
{
    CapturingLogger log;
    const auto spec = withFont ("Nowhere Grotesk", 0);

    // Resolving keeps the unknown name; the change to DejaVu Sans happens only in makeFont, which
    // is why the message can still name the family that was asked for.
    EXPECT_EQ (resolveFontFamily (spec.font, spec.fontKind), "Nowhere Grotesk");

    for (int i = 0; i < 2; ++i)
    {
        const auto font = makeFont (spec, 100.0f);
        EXPECT_EQ (typefaceNameOf (font), "DejaVu Sans");

        const ScopedFontLock lock (getFontLock());
        // At a height of 100 the word must be wider than 100, which shows that real glyphs are
        // being measured.
        EXPECT_GT (font.getStringWidthFloat ("Hello"), 100.0f);
    }

    // Two fonts were made from the same spec above, yet only one message may be in the list.
    EXPECT_EQ (log.messages, juce::StringArray ("Font \"Nowhere Grotesk\" is not installed; using DejaVu Sans"));
}

TEST (QuilTextArtFontsInstalled, TheSetupScriptInstallsEveryPackageOfTheTable)
{
    const auto script = juce::File (GLINTWOOD_TEST_DATA_DIR).getParentDirectory().getParentDirectory()
                            .getChildFile ("scripts/setup-deps.sh");
    ASSERT_TRUE (script.existsAsFile()) << script.getFullPathName();

    juce::StringArray words;
    // The script is cut at white space and parentheses, with no quote characters, so a package
    // counts only as a whole, unquoted word. "fonts-dejavu" alone would not satisfy a search for
    // "fonts-dejavu-extra".
    words.addTokens (script.loadFileAsString(), " \t\r\n()", "");

    for (const auto& row : getFontStandIns())
        EXPECT_TRUE (words.contains (row.package)) << row.package;

    // Not taken from the table: this package holds the oblique faces of DejaVu Sans that
    // FacesAreChosenByTheirNames expects.
    EXPECT_TRUE (words.contains ("fonts-dejavu-extra"));
}

} // namespace QuilTextArtFontsTestFile
