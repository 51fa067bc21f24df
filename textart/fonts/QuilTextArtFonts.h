#pragma once

#include "textart/engine/QuilTextArtStyle.h"

#include <mutex>

/**
    Font families of the text art: the installed families, the seven font kinds with their fallback lists,
    the resolution of a stored family name into one that can be drawn, and the making of fonts.

    A stored family may come from another desktop system (older files, the built-in styles). Such a family
    that is missing here is drawn in its Debian stand-in (QuilFontStandIns.h); one with neither is drawn in
    the named default, DejaVu Sans.

    Thread: any. The installed list is built once; every other call that touches a font holds the font lock.
*/
namespace QuilTextArt
{

/** The family that stands for "the framework's default font" (an empty family), and that a missing family
    is drawn in.
*/
extern const char* const defaultFamilyName;

/** The installed families, sorted ignoring case, without names beginning with a full stop. Built on the
    first call and kept for the life of the process.
*/
const juce::StringArray& getInstalledFontFamilies();

/** The family is in the installed list, compared exactly (case matters). */
bool isFontInstalled (const juce::String& family);

/** The first family of the kind's list that is installed or has an installed stand-in, answered as the
    installed name; empty for kind 0, a kind outside 1-7, or when nothing of the list can be drawn.
*/
juce::String getFallbackFamily (int kind);

/** The family to draw: an installed family as it is; else its installed stand-in; else the kind's fallback;
    else the name itself (empty stays empty).
*/
juce::String resolveFontFamily (const juce::String& family, int kind);

/** The kind 1-7 of the first list (in kind order) that holds the family exactly; for a stand-in the first
    kind whose list holds a family it stands in for; else 0.
*/
int getFontKindOfFamily (const juce::String& family);

/** The names of the seven kinds' fallback lists, in order of preference; empty outside 1-7. */
juce::StringArray getFallbackList (int kind);

/** The font of the settings' font, fontKind, bold, italic and tracking (clamped to -0.2..2) at the height.
    It is drawn from a typeface of the engine's own, never from the caches JUCE's painting fills, and it
    always has glyphs: a family that cannot be found is drawn in DejaVu Sans (logged once per family), and
    without DejaVu Sans in JUCE's default sans-serif face.

    Every use of the font (widths, ascent, glyph positions, outlines) must hold the font lock.
*/
juce::Font makeFont (const Spec& settings, float height);

/** The process-wide lock held around everything that touches a font: JUCE's FreeType typefaces load
    glyphs lazily without a lock of their own, and its font list is created unguarded. Recursive, so
    helpers that take it may call each other.
*/
std::recursive_mutex& getFontLock();

using ScopedFontLock = std::lock_guard<std::recursive_mutex>;

//==============================================================================
/**
    For tests: while alive, getInstalledFontFamilies answers the given list (sorted as the real one)
    instead of the machine's. Only one may be alive at a time; no other thread may ask for the list meanwhile.
*/
class ScopedInstalledFontFamiliesOverride
{
public:
    explicit ScopedInstalledFontFamiliesOverride (const juce::StringArray& families);
    ~ScopedInstalledFontFamiliesOverride();

private:
    juce::StringArray families;
    const juce::StringArray* previous = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ScopedInstalledFontFamiliesOverride)
};

} // namespace QuilTextArt
