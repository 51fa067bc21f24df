#include "textart/fonts/QuilTextArtFonts.h"

#include "textart/fonts/QuilFontStandIns.h"

#include <atomic>
#include <cmath>
#include <map>
#include <set>

namespace QuilTextArt
{

const char* const defaultFamilyName = "DejaVu Sans";

namespace
{
    // Not owned: it points into a living ScopedInstalledFontFamiliesOverride, and null means the
    // system's own list.
    std::atomic<const juce::StringArray*> installedFamiliesOverride { nullptr };

    juce::StringArray sortedFamilies (juce::StringArray families)
    {
        families.removeDuplicates (false);

        // Runs backwards so that a removal does not shift entries still to be visited.
        for (int i = families.size(); --i >= 0;)
            if (families[i].startsWithChar ('.') || families[i].isEmpty())
                families.remove (i);

        families.sort (true);
        return families;
    }

    // The face names JUCE's fonts can hold, most wanted first. JUCE itself only asks for "Regular",
    // "Bold", "Italic" and "Bold Italic", which misses DejaVu's "Oblique" or URW Gothic's "Demi".
    const juce::StringArray& plainFaces()       { static const juce::StringArray n { "Regular", "Book", "Roman", "Medium", "Standard", "Light" }; return n; }
    const juce::StringArray& boldFaces()        { static const juce::StringArray n { "Bold", "Demi", "SemiBold", "ExtraBold", "Black" }; return n; }
    const juce::StringArray& italicFaces()      { static const juce::StringArray n { "Italic", "Oblique", "Book Oblique", "Medium Italic" }; return n; }
    const juce::StringArray& boldItalicFaces()  { static const juce::StringArray n { "Bold Italic", "Bold Oblique", "Demi Italic", "Demi Oblique" }; return n; }

    juce::String findFace (const juce::StringArray& available, const juce::StringArray& wanted)
    {
        // The wanted list is the outer loop, so its order decides, not the system's: "Light" and
        // "Book" on offer give "Book". The result keeps the installed spelling.
        for (const auto& face : wanted)
            for (const auto& have : available)
                if (have.equalsIgnoreCase (face))
                    return have;

        return {};
    }

    // Bold italic falls to bold, then italic; bold and italic to plain; plain to the first face.
    // No bold is ever made up from a plain face.
    juce::String chooseFace (const juce::StringArray& available, bool bold, bool italic)
    {
        juce::String face;

        // Each step runs only while no face is found. A family with just "Book" and "Demi" asked
        // for bold italic gives "Demi".
        if (bold && italic)
            face = findFace (available, boldItalicFaces());

        if (face.isEmpty() && bold)
            face = findFace (available, boldFaces());

        if (face.isEmpty() && italic)
            face = findFace (available, italicFaces());

        if (face.isEmpty())
            face = findFace (available, plainFaces());

        return face.isNotEmpty() ? face : available[0];
    }

    // Typefaces of the engine's own, one per family and face, kept for the process. Caller holds the
    // font lock.
    juce::Typeface::Ptr getEngineTypeface (const juce::String& family, bool bold, bool italic)
    {
        // Never deleted, so no typeface is destroyed by static clean-up at exit.
        static auto* typefaces = new std::map<juce::String, juce::Typeface::Ptr>();

        auto drawnFamily = family;
        auto faces = juce::Font::findAllTypefaceStyles (drawnFamily);

        if (faces.isEmpty() && drawnFamily != defaultFamilyName)
        {
            drawnFamily = defaultFamilyName;
            faces = juce::Font::findAllTypefaceStyles (drawnFamily);
        }

        if (faces.isEmpty())
        {
            // Not even DejaVu Sans: JUCE's own choice of sans-serif face.
            const juce::Font fallback (juce::Font::getDefaultSansSerifFontName(), 1.0f, juce::Font::plain);
            return juce::Font::getDefaultTypefaceForFont (fallback);
        }

        const auto face = chooseFace (faces, bold, italic);
        // Keyed by what is really drawn, so a bold italic request that falls to bold shares the
        // bold typeface. A null entry, new or left by a failed creation, is tried again on the
        // next call.
        auto& typeface = (*typefaces)[drawnFamily + "\n" + face];

        if (typeface == nullptr)
            typeface = juce::Typeface::createSystemTypefaceFor (juce::Font (drawnFamily, face, 1.0f));

        return typeface;
    }

    // A missing family is told once per family and process, not on every layout.
    void logMissingFamilyOnce (const juce::String& family)
    {
        // Has its own mutex because makeFont calls this before it takes the font lock.
        static std::mutex mutex;
        static std::set<juce::String> told;

        {
            const std::lock_guard<std::mutex> lock (mutex);

            if (! told.insert (family).second)
                return;
        }

        juce::Logger::writeToLog ("Font \"" + family + "\" is not installed; using " + defaultFamilyName);
    }

    float clampTracking (float tracking)
    {
        // The test comes first because a NaN would pass through jlimit; infinity gives 0, not 2.
        return std::isfinite (tracking) ? juce::jlimit (-0.2f, 2.0f, tracking) : 0.0f;
    }
}

//==============================================================================
std::recursive_mutex& getFontLock()
{
    // Recursive, so a thread that already holds the lock can still call makeFont.
    static std::recursive_mutex lock;
    return lock;
}

const juce::StringArray& getInstalledFontFamilies()
{
    if (auto* replaced = installedFamiliesOverride.load())
        return *replaced;

    static const juce::StringArray* families = nullptr;
    static std::once_flag once;

    // Callers must not hold the font lock here the first time (see makeFont), or a second thread inside
    // this one-time build could wait for it while they wait for the build.
    std::call_once (once, []
    {
        const ScopedFontLock lock (getFontLock());
        // Never freed or refreshed: references stay good, and fonts installed later are not seen
        // by this process.
        families = new juce::StringArray (sortedFamilies (juce::Font::findAllTypefaceNames()));
    });

    return *families;
}

bool isFontInstalled (const juce::String& family)
{
    // Case-sensitive. An empty name is never installed, because sortedFamilies drops empty
    // entries.
    return getInstalledFontFamilies().contains (family, false);
}

juce::StringArray getFallbackList (int kind)
{
    switch (kind)
    {
        case 1: return { "SignPainter", "Brush Script MT", "Snell Roundhand", "Segoe Script", "Script MT Bold",
                         "Lucida Handwriting", "Apple Chancery" };
        case 2: return { "Rockwell", "Cooper Black", "American Typewriter", "Georgia", "Times New Roman" };
        case 3: return { "Arial Rounded MT Bold", "Cooper Black", "Chalkboard SE", "Comic Sans MS", "Verdana" };
        case 4: return { "Impact", "Arial Black", "Futura", "Haettenschweiler", "Helvetica Neue", "Arial" };
        case 5: return { "Marker Felt", "Chalkboard SE", "Comic Sans MS", "Segoe Print" };
        case 6: return { "Copperplate", "Rockwell", "Gill Sans", "Futura", "Century Gothic", "Georgia", "Arial" };
        case 7: return { "Snell Roundhand", "Savoye LET", "Apple Chancery", "Lucida Calligraphy", "Segoe Script",
                         "Brush Script MT" };
        default: return {};
    }
}

juce::String getFallbackFamily (int kind)
{
    for (const auto& family : getFallbackList (kind))
    {
        if (isFontInstalled (family))
            return family;

        const auto standIn = getStandInFamily (family);

        if (standIn.isNotEmpty() && isFontInstalled (standIn))
            return standIn;
    }

    return {};
}

juce::String resolveFontFamily (const juce::String& family, int kind)
{
    if (isFontInstalled (family))
        return family;

    const auto standIn = getStandInFamily (family);

    if (standIn.isNotEmpty() && isFontInstalled (standIn))
        return standIn;

    const auto fallback = getFallbackFamily (kind);
    // May hand back a name that is empty or not installed; makeFont deals with both.
    return fallback.isNotEmpty() ? fallback : family;
}

int getFontKindOfFamily (const juce::String& family)
{
    for (int kind = 1; kind <= 7; ++kind)
        if (getFallbackList (kind).contains (family, false))
            return kind;

    const auto storedFamilies = getFamiliesStoodInFor (family);

    for (int kind = 1; kind <= 7; ++kind)
        for (const auto& stored : getFallbackList (kind))
            if (storedFamilies.contains (stored, false))
                return kind;

    return 0;
}

juce::Font makeFont (const Spec& settings, float height)
{
    auto family = resolveFontFamily (settings.font, settings.fontKind);

    // No name was asked for and the kind offered none, so nothing is logged as missing.
    if (family.isEmpty())
    {
        family = defaultFamilyName;
    }
    else if (! isFontInstalled (family))
    {
        logMissingFamilyOnce (family);
        family = defaultFamilyName;
    }

    const ScopedFontLock lock (getFontLock());
    juce::Font font (getEngineTypeface (family, settings.bold, settings.italic));
    font.setHeight (height);
    font.setExtraKerningFactor (clampTracking (settings.tracking));
    return font;
}

//==============================================================================
ScopedInstalledFontFamiliesOverride::ScopedInstalledFontFamiliesOverride (const juce::StringArray& list)
    : families (sortedFamilies (list))
{
    // Keeps the pointer it replaces, so overrides can be nested but must end in reverse order.
    // References from getInstalledFontFamilies taken meanwhile point into this object and must not
    // outlive it.
    previous = installedFamiliesOverride.exchange (&families);
}

ScopedInstalledFontFamiliesOverride::~ScopedInstalledFontFamiliesOverride()
{
    // Puts back the outer override, or null for the system's list.
    installedFamiliesOverride.store (previous);
}

} // namespace QuilTextArt
