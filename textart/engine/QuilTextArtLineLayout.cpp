#include "textart/engine/QuilTextArtLayout.h"

#include "textart/engine/QuilTextArtFlourishes.h"

#include "textart/fonts/QuilTextArtFonts.h"

namespace QuilTextArt
{

namespace
{
    // The main font is set this high; every size of the layout is in these units.
    constexpr float mainFontHeight = 100.0f;

    // An accent line in capitals gets this much more tracking than a mixed-case one.
    constexpr float capitalsTracking = 0.16f;

    // A small word is raised by this fraction of the line's ascent, times what the accent scale takes away,
    // and followed by this fraction of a space.
    constexpr float smallWordRaise = 0.36f;
    constexpr float smallWordSpace = 0.7f;

    // A line's pitch from the previous line mixes the two lines' scales in this proportion.
    constexpr float previousLineShare = 0.22f;
    constexpr float thisLineShare = 0.78f;

    struct WordPiece
    {
        juce::String text;
        juce::Font font;
        float x = 0.0f;
        float raise = 0.0f;
        bool accent = false;
    };

    // Fonts are never default-constructed here: JUCE's default font comes from the typeface cache its
    // painting fills, which the engine stays out of.
    struct Line
    {
        explicit Line (const juce::Font& mainFont) : font (mainFont) {}

        std::vector<WordPiece> words;
        juce::Font font;
        float width = 0.0f;
        float scale = 1.0f;
        float baseline = 0.0f;
        float shift = 0.0f;
        bool isAccent = false;
    };

    bool isSmallWord (const juce::String& word)
    {
        static const juce::StringArray smallWords { "and", "the", "of", "to", "for", "a", "an", "in", "on", "at",
                                                    "by", "with", "from", "&", "y", "de", "et", "und", "n" };
        return smallWords.contains (word, true);
    }

    // Every single space splits: two spaces leave an empty word between them.
    juce::StringArray splitWords (const juce::String& line)
    {
        juce::StringArray words;
        auto wordStart = line.getCharPointer();

        for (auto p = wordStart; ! p.isEmpty();)
        {
            const auto here = p;

            if (p.getAndAdvance() == ' ')
            {
                words.add (juce::String (wordStart, here));
                wordStart = p;
            }
        }

        words.add (juce::String (wordStart));
        return words;
    }

    bool isAllCapitals (const juce::String& line)
    {
        return line == line.toUpperCase() && line != line.toLowerCase();
    }

    // Which lines are set small, by the lockup and the lines that hold something.
    std::vector<bool> findAccentLines (const juce::StringArray& lines, int lockup)
    {
        std::vector<bool> accent ((size_t) lines.size(), false);
        std::vector<int> counting;

        for (int i = 0; i < lines.size(); ++i)
            if (isCountingLine (lines[i]))
                counting.push_back (i);

        if (counting.size() < 2)
            return accent;

        if (lockup == 1 || lockup == 3)
            accent[(size_t) counting.front()] = true;

        // Two lines under "Small First + Last" keep the last one large: one line must stay the main one.
        if (lockup == 2 || (lockup == 3 && counting.size() > 2))
            accent[(size_t) counting.back()] = true;

        return accent;
    }

    void placeWords (Line& line, const juce::String& text, const Spec& spec, const juce::Font& accentFont,
                     float accentScale)
    {
        const auto words = splitWords (text);

        int nonEmptyWords = 0;

        for (const auto& word : words)
            if (word.isNotEmpty())
                ++nonEmptyWords;

        const bool mayShrink = ! line.isAccent && spec.shrinkSmallWords && nonEmptyWords > 1;
        const auto spaceWidth = line.font.getStringWidthFloat (" ");
        const auto raise = accentScale < 1.0f ? line.font.getAscent() * smallWordRaise * (1.0f - accentScale)
                                              : 0.0f;
        float x = 0.0f;

        for (int i = 0; i < words.size(); ++i)
        {
            const auto& word = words[i];
            bool small = false;

            if (word.isNotEmpty())
            {
                small = mayShrink && isSmallWord (word);
                const auto& font = small ? accentFont : line.font;
                line.words.push_back ({ word, font, x, small ? raise : 0.0f, small || line.isAccent });
                x += font.getStringWidthFloat (word);
            }

            if (i < words.size() - 1)
                x += spaceWidth * (small ? smallWordSpace : 1.0f);
        }

        line.width = x;
    }

    // The outline of every visible glyph of the line; returns how many there were.
    int addGlyphs (const Line& line, float offset, std::vector<GlyphPiece>& pieces)
    {
        int glyphCount = 0;

        for (const auto& word : line.words)
        {
            juce::GlyphArrangement arrangement;
            arrangement.addLineOfText (word.font, word.text, offset + word.x, line.baseline - word.raise);

            for (const auto& glyph : arrangement)
            {
                if (glyph.isWhitespace())
                    continue;

                GlyphPiece piece;
                glyph.createPath (piece.outline);

                if (piece.outline.isEmpty())
                    continue;

                piece.centreX = glyph.getLeft() + (glyph.getRight() - glyph.getLeft()) / 2.0f;
                piece.index = (int) pieces.size();
                piece.group = GlyphPiece::glyph;
                piece.style = word.accent ? GlyphPiece::accentStyle : GlyphPiece::mainStyle;
                pieces.push_back (std::move (piece));
                ++glyphCount;
            }
        }

        return glyphCount;
    }

    void centreOnOrigin (std::vector<GlyphPiece>& pieces)
    {
        const auto bounds = getPiecesBounds (pieces);
        const auto centreX = bounds.getX() + (bounds.getRight() - bounds.getX()) / 2.0f;
        const auto centreY = bounds.getY() + (bounds.getBottom() - bounds.getY()) / 2.0f;
        const auto move = juce::AffineTransform::translation (-centreX, -centreY);

        for (auto& piece : pieces)
        {
            piece.outline.applyTransform (move);
            piece.centreX -= centreX;
        }
    }

    // Everything of the layout that asks a font: the caller holds the font lock.
    LineLayout layoutGlyphs (const Spec& spec)
    {
        const auto mainFont = makeFont (spec, mainFontHeight);
        const auto accentScale = juce::jlimit (0.15f, 1.0f, spec.accentSize);

        auto accentSettings = spec;

        if (spec.accentFont.isNotEmpty())
        {
            accentSettings.font = spec.accentFont;
            accentSettings.fontKind = spec.accentFontKind;
        }

        const auto accentFont = makeFont (accentSettings, mainFontHeight * accentScale);

        const auto texts = splitTextLines (spec.text);
        const auto accentLines = findAccentLines (texts, spec.lockup);
        const auto pitch = juce::jlimit (0.2f, 3.0f, spec.lineSpacing) * mainFontHeight;

        std::vector<Line> lines;
        lines.reserve ((size_t) texts.size());

        for (size_t i = 0; i < (size_t) texts.size(); ++i)
        {
            auto& line = lines.emplace_back (mainFont);
            const auto& text = texts[(int) i];

            if (accentLines[i])
            {
                auto lineSettings = accentSettings;

                if (isAllCapitals (text))
                    lineSettings.tracking += capitalsTracking;

                line.isAccent = true;
                line.font = makeFont (lineSettings, mainFontHeight * accentScale);
                line.scale = accentScale;
                line.shift = juce::jlimit (-3.0f, 3.0f, spec.accentShift) * mainFontHeight;
            }

            placeWords (line, text, spec, accentFont, accentScale);

            if (i > 0)
                line.baseline = lines[i - 1].baseline
                              + (previousLineShare * lines[i - 1].scale + thisLineShare * line.scale) * pitch;
        }

        float widest = 0.0f;

        for (const auto& line : lines)
            widest = juce::jmax (widest, line.width);

        LineLayout result;

        for (const auto& line : lines)
        {
            const auto room = widest - line.width;
            const auto offset = (spec.alignment == 0 ? 0.0f : spec.alignment == 1 ? room / 2.0f : room) + line.shift;
            result.maxLineGlyphs = juce::jmax (result.maxLineGlyphs, addGlyphs (line, offset, result.pieces));
        }

        return result;
    }
}

//==============================================================================
LineLayout layoutLines (const Spec& spec)
{
    // Built before the font lock is taken (see getInstalledFontFamilies).
    getInstalledFontFamilies();
    LineLayout result;

    {
        const ScopedFontLock lock (getFontLock());
        result = layoutGlyphs (spec);
    }

    // Path work needs no lock.
    for (auto& piece : result.pieces)
        orientOutline (piece.outline);

    // The flourish joins the glyphs before the block is centred, so that it counts in the block's size.
    addFlourishPieces (result.pieces, spec.flourish);

    if (! result.pieces.empty())
        centreOnOrigin (result.pieces);

    return result;
}

} // namespace QuilTextArt
