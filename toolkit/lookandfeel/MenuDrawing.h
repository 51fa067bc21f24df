#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing shared by the application's looks: the pop-up menu entry of the main and main-window looks, the
// scroll arrows of pop-up menus and the speech bubble. Message thread.

/** How an entry's colours are chosen. */
struct MenuItemColours
{
    /** The text colour of an entry that is not highlighted, unless the entry brings its own. */
    juce::Colour text;

    /** The fill and the text colour of a highlighted entry. */
    juce::Colour highlightFill, highlightText;

    /** True: the highlight covers the whole entry and every entry draws in text, its own colour ignored.
        False: the highlight leaves a 1 px margin and the entry's own colour, when given, replaces text.
    */
    bool fixedText = false;
};

/** A pop-up menu entry in the application's layout: a font no taller than the entry / 1.3, a left border of
    five quarters of the entry's height for the icon or tick, the text fitted after it, the shortcut on the
    right in a smaller font, and a sub-menu triangle. Separators are two 1 px lines, dark then light, across
    the middle. Inactive entries draw at opacity 0.3.
*/
void drawApplicationMenuItem (juce::LookAndFeel& look, juce::Graphics& g, const juce::Rectangle<int>& area,
                              bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                              const juce::String& text, const juce::String& shortcutKeyText,
                              const juce::Drawable* icon, const juce::Colour* textColour,
                              const MenuItemColours& colours);

/** A menu bar entry: the whole entry filled with fill (nothing for a transparent one), then the text in
    textColour, fitted centred on one line at a horizontal scale of at least 0.7.
*/
void drawMenuBarEntry (juce::Graphics& g, int width, int height, const juce::String& text, const juce::Font& font,
                       juce::Colour fill, juce::Colour textColour);

/** The triangle of a pop-up menu's scroll arrow, pointing up or down, filled in the current colour. */
void fillMenuScrollTriangle (juce::Graphics& g, int width, int height, bool isScrollUpArrow);

/** A pop-up menu's scroll arrow in the look's menu colours: the background fading out towards the arrow's
    outer edge over (1, 1, w - 2, h - 2), then the triangle in the text colour at half opacity.
*/
void drawMenuScrollArrow (juce::LookAndFeel& look, juce::Graphics& g, int width, int height, bool isScrollUpArrow);

/** A speech bubble with corner size 5 pointing at tip, filled with fill and outlined 2 px in CCFFFFFF. */
void drawOutlinedBubble (juce::Graphics& g, juce::Point<float> tip, juce::Rectangle<float> body, juce::Colour fill);
