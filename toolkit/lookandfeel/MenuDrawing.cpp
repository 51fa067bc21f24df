/*
 * Paints menu entries, menu bar entries, scroll arrows and bubbles from the geometry and colours
 * passed in, and keeps no state between calls. drawApplicationMenuItem works from back to front:
 * highlight, then icon or tick, then text, shortcut and sub-menu triangle, with one current colour
 * carried through. drawMenuScrollArrow prepares background and colour and leaves the shape to
 * fillMenuScrollTriangle, which can also be called alone once a colour is set.
 */
#include "toolkit/lookandfeel/MenuDrawing.h"

void drawApplicationMenuItem (juce::LookAndFeel& look, juce::Graphics& g, const juce::Rectangle<int>& area,
                              bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                              const juce::String& text, const juce::String& shortcutKeyText,
                              const juce::Drawable* icon, const juce::Colour* textColour,
                              const MenuItemColours& colours)
{
    const auto x = (float) area.getX();
    const auto y = (float) area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();
    const auto halfH = (float) h * 0.5f;

    if (isSeparator)
    {
        // Black at 20% with white at 40% just below it gives an engraved line. In an entry 20 high
        // at y 0 the two lie at y 10 and 11. Nothing else is drawn for a separator.
        g.setColour (juce::Colour (0x33000000));
        g.drawLine (x + 5.5f, y + halfH, x + (float) w - 5.5f, y + halfH);
        g.setColour (juce::Colour (0x66ffffff));
        g.drawLine (x + 5.5f, y + halfH + 1.0f, x + (float) w - 5.5f, y + halfH + 1.0f);
        return;
    }

    auto colour = colours.text;

    // An entry's own colour replaces the default only without fixedText, and a highlight further
    // down overrides both.
    if (textColour != nullptr && ! colours.fixedText)
        colour = *textColour;

    if (isHighlighted)
    {
        g.setColour (colours.highlightFill);

        if (colours.fixedText)
            g.fillRect (area);
        else
            g.fillRect (area.reduced (1));

        colour = colours.fixedText ? colours.text : colours.highlightText;
    }

    g.setColour (colour);

    // This has to follow setColour, which would bring the full opacity back. The tick, text,
    // shortcut and triangle then all inherit the faded colour.
    if (! isActive)
        g.setOpacity (0.3f);

    auto font = look.getPopupMenuFont();
    // An entry 20 high allows a font of about 15.4; a smaller font is left as it is, never
    // enlarged.
    const auto maxFontHeight = (float) h / 1.3f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    // Whole-number arithmetic: a height of 20 gives 25. The text starts here whether or not there
    // is an icon or tick, so the entries line up.
    const auto leftBorder = (h * 5) / 4;

    if (icon != nullptr)
    {
        // With h 20 and w 200 this is min (198, 22) - 6 = 16, beside a height of 12. The outer
        // jmax keeps the width from going negative in very small entries.
        const auto iconWidth = juce::jmax (0, juce::jmin (w - 2, (juce::jmax (0, h - 2) * 5) / 4) - 6);
        const auto iconArea = juce::Rectangle<float> (x + 4.0f, y + 4.0f, (float) iconWidth,
                                                      (float) juce::jmax (0, h - 8));
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    }
    else if (isTicked)
    {
        const auto ascent = font.getAscent();
        // The tick's box is as high as the font's ascent and centred on the entry; scaling keeps
        // the tick's proportions inside it.
        const auto tickArea = juce::Rectangle<float> (x + 2.0f, y + halfH - ascent * 0.5f,
                                                      (float) (leftBorder - 4), ascent);
        const auto tick = look.getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (tickArea, true));
    }

    g.drawFittedText (text, area.getX() + leftBorder, area.getY(), w - leftBorder - 4, h,
                      juce::Justification::centredLeft, 1, 0.7f);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        // Uses the same left edge as the text but is right-aligned, ending 8 px before the entry's
        // edge. A shortcut that is too long is cut with an ellipsis.
        g.drawText (shortcutKeyText, area.getX() + leftBorder, area.getY(), w - leftBorder - 8, h,
                    juce::Justification::centredRight, true);
    }

    if (hasSubMenu)
    {
        // Measured from the look's own font and not the reduced copy, so the triangle keeps its
        // size in low entries.
        const auto arrowH = 0.6f * look.getPopupMenuFont().getAscent();
        const auto arrowX = x + (float) w - (float) h * 0.6f;

        juce::Path triangle;
        triangle.addTriangle (arrowX, y + halfH - arrowH * 0.5f,
                              arrowX, y + halfH + arrowH * 0.5f,
                              arrowX + arrowH * 0.6f, y + halfH);
        g.fillPath (triangle);
    }
}

void drawMenuBarEntry (juce::Graphics& g, int width, int height, const juce::String& text, const juce::Font& font,
                       juce::Colour fill, juce::Colour textColour)
{
    if (! fill.isTransparent())
    {
        g.setColour (fill);
        g.fillRect (0, 0, width, height);
    }

    g.setColour (textColour);
    g.setFont (font);
    g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1, 0.7f);
}

void fillMenuScrollTriangle (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    const auto hw = (float) width * 0.5f;
    const auto arrowW = (float) height * 0.3f;
    // The base lies at y1 and the tip at y2. For a height of 10 the up arrow has its base at 6 and
    // its tip at 3; the down arrow swaps the two ratios.
    const auto y1 = (float) height * (isScrollUpArrow ? 0.6f : 0.3f);
    const auto y2 = (float) height * (isScrollUpArrow ? 0.3f : 0.6f);

    juce::Path triangle;
    triangle.addTriangle (hw - arrowW, y1, hw + arrowW, y1, hw, y2);
    g.fillPath (triangle);
}

void drawMenuScrollArrow (juce::LookAndFeel& look, juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    const auto background = look.findColour (juce::PopupMenu::backgroundColourId);

    // The colour is solid up to the gradient's start at mid-height. At height 20 an up arrow is
    // solid from the top to y 10 and clear at 20; a down arrow is clear at 0.
    g.setGradientFill (juce::ColourGradient (background, 0.0f, (float) height * 0.5f,
                                             background.withAlpha (0.0f),
                                             0.0f, isScrollUpArrow ? (float) height : 0.0f, false));
    g.fillRect (1, 1, width - 2, height - 2);

    g.setColour (look.findColour (juce::PopupMenu::textColourId).withAlpha (0.5f));
    fillMenuScrollTriangle (g, width, height, isScrollUpArrow);
}

void drawOutlinedBubble (juce::Graphics& g, juce::Point<float> tip, juce::Rectangle<float> body, juce::Colour fill)
{
    juce::Path bubble;
    // The allowed area is the body joined with a 1 x 1 square at the tip, so the pointer has room
    // to reach it. The pointer's base is capped at a fifth of either side: a 100 x 40 body gives
    // min (15, 20, 8) = 8.
    bubble.addBubble (body.reduced (0.5f), body.getUnion ({ tip.x, tip.y, 1.0f, 1.0f }), tip, 5.0f,
                      juce::jmin (15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f));

    g.setColour (fill);
    g.fillPath (bubble);

    g.setColour (juce::Colour (0xccffffff));
    g.strokePath (bubble, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
