/*
 * Draws the pop-up menus, menu bar and bubbles in a fixed palette, held in constants instead of
 * the look's colour table. Setting colours on the look or on a component therefore changes nothing
 * here, apart from the text of a disabled menu bar. The methods choose colours and leave entries,
 * scroll arrows and bubbles to the same kind of shared helpers as the main look, so a change in a
 * helper reaches both.
 */
#include "toolkit/lookandfeel/SxMainWindowLookAndFeel.h"

#include "toolkit/lookandfeel/MenuDrawing.h"

namespace
{
    const juce::Colour menuBackground (0xff404040);
    const juce::Colour menuText (0xfff5f5f5);
    const juce::Colour menuHighlight (0xff5e5e5e);
    const juce::Colour barBackground (0xff282828);
    const juce::Colour bubbleFill (0xff3a3a3a);
}

SxMainWindowLookAndFeel::SxMainWindowLookAndFeel() = default;
SxMainWindowLookAndFeel::~SxMainWindowLookAndFeel() = default;

void SxMainWindowLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                                          const juce::Rectangle<float>& body)
{
    drawOutlinedBubble (g, tip, body, bubbleFill);
}

void SxMainWindowLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.setOpacity (1.0f);
    g.fillAll (menuBackground);
}

void SxMainWindowLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                 bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                                 bool hasSubMenu, const juce::String& text,
                                                 const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                                 const juce::Colour* textColour)
{
    // The highlight text equals the normal text, so highlighting an entry changes only its fill.
    MenuItemColours colours;
    colours.text = menuText;
    colours.highlightFill = menuHighlight;
    colours.highlightText = menuText;
    // Makes menuText win over the entry's own textColour, which is still passed on below.
    colours.fixedText = true;

    drawApplicationMenuItem (*this, g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                             shortcutKeyText, icon, textColour, colours);
}

void SxMainWindowLookAndFeel::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    drawMenuScrollArrow (*this, g, width, height, isScrollUpArrow);
}

// The fill is the same whether the bar is enabled or not; only the item text shows the difference.
void SxMainWindowLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.setOpacity (1.0f);
    g.fillAll (barBackground);
}

void SxMainWindowLookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int itemIndex,
                                               const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen,
                                               bool, juce::MenuBarComponent& menuBar)
{
    const auto font = getMenuBarFont (menuBar, itemIndex, itemText);

    // A disabled bar takes its text colour from the component, at half opacity, and gets no fill.
    // On an enabled bar an open or hovered title is filled with menuBackground, the colour of the
    // pop-up menu, so the two match; any other title gets a transparent fill and lets the bar show
    // through.
    if (! menuBar.isEnabled())
        drawMenuBarEntry (g, width, height, itemText, font, {},
                          menuBar.findColour (juce::PopupMenu::textColourId).withMultipliedAlpha (0.5f));
    else
        drawMenuBarEntry (g, width, height, itemText, font, isMenuOpen || isMouseOverItem ? menuBackground : juce::Colour(),
                          menuText);
}
