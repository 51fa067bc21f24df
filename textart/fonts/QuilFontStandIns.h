#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/**
    The one table where the family names of stored styles meet Debian's fonts: for each family of the
    kinds' fallback lists, a Debian family of the same kind and look, and the package that installs it
    (scripts/setup-deps.sh installs every package of this table).

    Thread: any (constant data).
*/
namespace QuilTextArt
{

struct FontStandIn
{
    const char* family;         ///< as stored in styles and older files
    const char* standIn;        ///< the Debian family drawn in its place
    const char* package;        ///< the Debian package of the stand-in
    const char* look;           ///< what the two have in common
};

/** Every row, one per stored family. */
const std::vector<FontStandIn>& getFontStandIns();

/** The stand-in of a stored family (exact case), or empty when the table has none. */
juce::String getStandInFamily (const juce::String& family);

/** The stored families a Debian family stands in for, in table order. */
juce::StringArray getFamiliesStoodInFor (const juce::String& standIn);

} // namespace QuilTextArt
