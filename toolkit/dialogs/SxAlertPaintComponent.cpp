/*
 * Lays the message out anew at each paint and draws the resulting glyphs. layOutText leaves text
 * without line breaks to JUCE's fitted layout and sends other text to layOutBrokenText. That
 * function wraps the text, finds where its lines start, replaces the last line that fits when
 * lines are left over, and finally centres the block.
 */
#include "toolkit/dialogs/SxAlertPaintComponent.h"

namespace
{
    /** Glyph index where each line of a laid-out text starts (a new baseline starts a line). */
    juce::Array<int> findLineStarts (juce::GlyphArrangement& glyphs)
    {
        juce::Array<int> starts;
        float baseline = 0.0f;

        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        {
            const auto y = glyphs.getGlyph (i).getBaselineY();

            // The first glyph is tested by index because its baseline could equal the initial 0.
            // Baselines 20, 20, 37 give the starts 0 and 2.
            if (i == 0 || y != baseline)
            {
                starts.add (i);
                baseline = y;
            }
        }

        return starts;
    }

    // Rebuilds the characters of the glyphs from start up to, but not including, end.
    juce::String textOfGlyphs (juce::GlyphArrangement& glyphs, int start, int end)
    {
        juce::String text;

        for (int i = start; i < end; ++i)
            text << juce::String::charToString (glyphs.getGlyph (i).getCharacter());

        return text;
    }

    /** Text with line breaks: wrapped at the width, cut to the lines that fit (at most maxLines), the last
        one shown ending in an ellipsis when something was cut, centred vertically.
    */
    juce::GlyphArrangement layOutBrokenText (const juce::Font& font, const juce::String& text, float width,
                                             float height, int maxLines)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addJustifiedText (font, text, 0.0f, font.getAscent(), width, juce::Justification::left);

        const auto starts = findLineStarts (glyphs);
        // The cast drops a partly visible line: a box 90 high with a 17 px font gives 5 lines. The
        // lower limit of 1 keeps the index fitting - 1 valid in a very low box.
        const auto fitting = juce::jlimit (1, maxLines, (int) (height / font.getHeight()));
        auto lineCount = starts.size();

        if (lineCount > fitting)
        {
            const auto lastStart = starts[fitting - 1];
            // starts[fitting] exists because there are more lines than fit, and it marks the end
            // of the last line kept. Trimming puts the dots straight after the last word.
            const auto lastText = textOfGlyphs (glyphs, lastStart, starts[fitting]).trimEnd();
            const auto baseline = glyphs.getGlyph (lastStart).getBaselineY();

            // The baseline was read before this, since the glyph it came from goes now. The line
            // is then added again with its dots, and shortened if they make it wider than the box.
            glyphs.removeRangeOfGlyphs (lastStart, -1);
            glyphs.addCurtailedLineOfText (font, lastText + "...", 0.0f, baseline, width, true);
            lineCount = fitting;
        }

        // Three lines of 17 px in a height of 90 move down by (90 - 51) / 2 = 19.5. Text taller
        // than the box stays at the top.
        glyphs.moveRangeOfGlyphs (0, -1, 0.0f, juce::jmax (0.0f, (height - (float) lineCount * font.getHeight()) * 0.5f));
        return glyphs;
    }
}

SxAlertPaintComponent::SxAlertPaintComponent()
    : SxComponent (juce::String())
{
}

SxAlertPaintComponent::~SxAlertPaintComponent()
{
    deleteAllChildren();
}

juce::GlyphArrangement SxAlertPaintComponent::layOutText (const juce::String& text, float width, float height)
{
    const juce::Font font (fontHeight, juce::Font::plain);

    if (text.containsAnyOf ("\r\n"))
        return layOutBrokenText (font, text, width, height, maxLines);

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, 0.0f, 0.0f, width, height, juce::Justification::left, maxLines, 1.0f);
    return glyphs;
}

void SxAlertPaintComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (250, 250, 250));
    layOutText (text, (float) getWidth(), (float) getHeight()).draw (g);
}
