/*
 * Maps the font families named in stored styles to free fonts that can be drawn in their place,
 * and back again. Both lookups walk the same constant table from top to bottom, so a new row
 * serves both directions at once. They work on names alone and do not ask whether a font is
 * installed; that is left to the caller.
 */
#include "textart/fonts/QuilFontStandIns.h"

namespace QuilTextArt
{

const std::vector<FontStandIn>& getFontStandIns()
{
    // Matched by kind and look. Each stand-in is a free font packaged by Debian.
    static const std::vector<FontStandIn> table {
        { "SignPainter",            "Kaushan Script",       "fonts-kaushanscript",      "brush script" },
        { "Brush Script MT",        "Kaushan Script",       "fonts-kaushanscript",      "brush script" },
        { "Snell Roundhand",        "Dancing Script",       "fonts-dancingscript",      "connected script" },
        { "Segoe Script",           "Dancing Script",       "fonts-dancingscript",      "connected script" },
        { "Script MT Bold",         "Lobster Two",          "fonts-lobster",            "heavy script" },
        { "Lucida Handwriting",     "Kristi",               "fonts-kristi",             "felt-pen hand" },
        { "Segoe Print",            "Kristi",               "fonts-kristi",             "felt-pen hand" },
        { "Apple Chancery",         "Z003",                 "fonts-urw-base35",         "chancery calligraphy" },
        { "Savoye LET",             "Z003",                 "fonts-urw-base35",         "chancery calligraphy" },
        { "Lucida Calligraphy",     "Z003",                 "fonts-urw-base35",         "chancery calligraphy" },
        { "Rockwell",               "Roboto Slab",          "fonts-roboto-slab",        "geometric slab" },
        { "Cooper Black",           "Cherry Bomb",          "fonts-cherrybomb",         "heavy soft serif" },
        { "American Typewriter",    "FreeMono",             "fonts-freefont-ttf",       "typewriter" },
        { "Georgia",                "DejaVu Serif",         "fonts-dejavu-core",        "sturdy text serif" },
        { "Times New Roman",        "FreeSerif",            "fonts-freefont-ttf",       "text serif" },
        { "Arial Rounded MT Bold",  "Comfortaa",            "fonts-comfortaa",          "rounded sans" },
        { "Chalkboard SE",          "Comic Neue",           "fonts-comic-neue",         "comic hand" },
        { "Comic Sans MS",          "Comic Neue",           "fonts-comic-neue",         "comic hand" },
        { "Verdana",                "DejaVu Sans",          "fonts-dejavu-core",        "wide humanist sans" },
        { "Impact",                 "Yanone Kaffeesatz",    "fonts-yanone-kaffeesatz",  "condensed display sans" },
        { "Haettenschweiler",       "Yanone Kaffeesatz",    "fonts-yanone-kaffeesatz",  "condensed display sans" },
        { "Arial Black",            "League Spartan",       "fonts-league-spartan",     "geometric heavy sans" },
        { "Futura",                 "League Spartan",       "fonts-league-spartan",     "geometric heavy sans" },
        { "Helvetica Neue",         "FreeSans",             "fonts-freefont-ttf",       "grotesque sans" },
        { "Arial",                  "FreeSans",             "fonts-freefont-ttf",       "grotesque sans" },
        { "Marker Felt",            "Yusei Magic",          "fonts-yusei-magic",        "marker print" },
        { "Copperplate",            "Quattrocento",         "fonts-quattrocento",       "engraved titling" },
        { "Gill Sans",              "Gillius ADF",          "fonts-adf-gillius",        "humanist sans" },
        { "Century Gothic",         "URW Gothic",           "fonts-urw-base35",         "geometric sans" },
    };

    return table;
}

juce::String getStandInFamily (const juce::String& family)
{
    for (const auto& row : getFontStandIns())
        if (family == row.family)
            return row.standIn;

    return {};
}

// The reverse lookup can give several names: "Z003" gives "Apple Chancery", "Savoye LET" and
// "Lucida Calligraphy". A family that stands in for nothing gives an empty list.
juce::StringArray getFamiliesStoodInFor (const juce::String& standIn)
{
    juce::StringArray families;

    for (const auto& row : getFontStandIns())
        if (standIn == row.standIn)
            families.add (row.family);

    return families;
}

} // namespace QuilTextArt
