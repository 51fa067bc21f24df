/*
 * Paints pop-up menus, the menu bar and tooltips, and decides whether an alert may be heard. The
 * menu methods look up their colours first and then hand the drawing to shared helpers, so the
 * menu layout itself is decided there. For a tooltip, getTooltipBounds asks getTooltipSize for the
 * size and drawTooltip later lays the same text out again; both go through layoutTooltip, and the
 * text fits its window only while they do. The alert player is one pointer for the whole process,
 * not one per look.
 */
#include "toolkit/lookandfeel/SxMainLookAndFeel.h"

#include "core/app/AppServices.h"
#include "toolkit/lookandfeel/MenuDrawing.h"

namespace
{
    // Null means JUCE's own beep. The setter is static, so a player set once applies to every
    // instance, derived looks included.
    SxMainLookAndFeel::AlertSoundPlayer alertSoundPlayer = nullptr;

    /** The tip as both tooltip operations lay it out: 13 px bold, left-aligned, balanced lines at most
        300 px wide.
    */
    juce::TextLayout layoutTooltip (const juce::String& text, juce::Colour colour)
    {
        juce::AttributedString attributed;
        attributed.setJustification (juce::Justification::left);
        attributed.append (text, juce::Font (13.0f, juce::Font::bold), colour);

        juce::TextLayout layout;
        // 300 px is an upper limit: text that wraps may get a narrower layout so that its lines
        // come out similar in length. Callers therefore read the width back from the layout.
        layout.createLayoutWithBalancedLineLengths (attributed, 300.0f);
        return layout;
    }
}

SxMainLookAndFeel::SxMainLookAndFeel() = default;
SxMainLookAndFeel::~SxMainLookAndFeel() = default;

void SxMainLookAndFeel::setAlertSoundPlayer (AlertSoundPlayer player)
{
    alertSoundPlayer = player;
}

void SxMainLookAndFeel::playAlertSound()
{
    auto* app = getAppServices();

    // This test comes before the choice of player, so an installed player is not called either
    // while there are no application services or they forbid the sound.
    if (app == nullptr || ! app->isAlertSoundAllowed())
        return;

    // The fallback names the base class explicitly; an unqualified call would come back into this
    // override without end.
    if (alertSoundPlayer != nullptr)
        alertSoundPlayer();
    else
        juce::LookAndFeel_V2::playAlertSound();
}

void SxMainLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto background = findColour (juce::PopupMenu::backgroundColourId);
    g.fillAll (background);

    // A faint blue line on every third row.
    g.setColour (background.overlaidWith (juce::Colour (0x2badd8e6)));

    // Lines fall on rows 0, 3, 6 and so on: a height of 10 gives four, the last on row 9.
    for (int y = 0; y < height; y += 3)
        g.fillRect (0, y, width, 1);
}

void SxMainLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                           bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                           bool hasSubMenu, const juce::String& text,
                                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                           const juce::Colour* textColour)
{
    // Only these three colours are filled in; fixedText keeps its default here, unlike in the main
    // window's look.
    MenuItemColours colours;
    colours.text = findColour (juce::PopupMenu::textColourId);
    colours.highlightFill = findColour (juce::PopupMenu::highlightedBackgroundColourId);
    colours.highlightText = findColour (juce::PopupMenu::highlightedTextColourId);

    drawApplicationMenuItem (*this, g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                             shortcutKeyText, icon, textColour, colours);
}

void SxMainLookAndFeel::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    drawMenuScrollArrow (*this, g, width, height, isScrollUpArrow);
}

void SxMainLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int width, int height, bool,
                                               juce::MenuBarComponent& menuBar)
{
    // Asking the component rather than this look lets a colour set on one menu bar take
    // precedence.
    const auto base = menuBar.findColour (juce::PopupMenu::backgroundColourId).withMultipliedSaturation (0.9f);

    if (! menuBar.isEnabled())
    {
        g.fillAll (base);
        return;
    }

    // A shaded bar wider than the component, so its flat sides and outline show only at top and bottom.
    const auto bar = juce::Rectangle<float> (-4.0f, 0.0f, (float) width + 8.0f, (float) height);

    // The height comes from an int, so this returns only for zero or less; a bar 1 px high is
    // still drawn.
    if (bar.getHeight() <= 0.4f * 1.1f)
        return;

    // The gradient runs straight down, from the lighter shade at the top edge to the darker one at
    // the bottom.
    g.setGradientFill (juce::ColourGradient (base.brighter (0.1f), 0.0f, bar.getY(),
                                             base.darker (0.1f), 0.0f, bar.getBottom(), false));
    g.fillRect (bar);

    // With a width of 200 the bar spans -4 to 204, which puts the side strokes of this outline
    // outside the component, where they are clipped.
    g.setColour (juce::Colour (0x80000000));
    g.drawRect (bar, 0.4f);
}

void SxMainLookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int itemIndex,
                                         const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen,
                                         bool, juce::MenuBarComponent& menuBar)
{
    const auto font = getMenuBarFont (menuBar, itemIndex, itemText);
    const auto text = menuBar.findColour (juce::PopupMenu::textColourId);

    // The disabled case is tested first, so a disabled bar shows no highlight even under the
    // pointer. The empty colour passed as the fill is fully transparent.
    if (! menuBar.isEnabled())
        drawMenuBarEntry (g, width, height, itemText, font, {}, text.withMultipliedAlpha (0.5f));
    else if (isMenuOpen || isMouseOverItem)
        drawMenuBarEntry (g, width, height, itemText, font,
                          menuBar.findColour (juce::PopupMenu::highlightedBackgroundColourId),
                          menuBar.findColour (juce::PopupMenu::highlightedTextColourId));
    else
        drawMenuBarEntry (g, width, height, itemText, font, {}, text);
}

juce::Point<int> SxMainLookAndFeel::getTooltipSize (const juce::String& tipText)
{
    // Measured in black: the colour does not change the size.
    const auto layout = layoutTooltip (tipText, juce::Colours::black);
    // The padding is 4 px on each side, and the cast drops the fraction: a layout 120.7 px wide
    // gives a window of 128.
    return { (int) (layout.getWidth() + 8.0f), (int) (layout.getHeight() + 8.0f) };
}

juce::Rectangle<int> SxMainLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    const auto size = getTooltipSize (tipText);
    const auto w = size.x;
    const auto h = size.y;

    // With a parent area of 1000 x 800 at the origin, a pointer at (900, 100) and a 100 x 30 tip,
    // x is 900 - 112 = 788 and y is 106: left of the pointer and below it. A pointer exactly on a
    // centre line counts as the left or upper half, so the tip goes right or below.
    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6,
                                 w, h)
               .constrainedWithin (parentArea);
}

void SxMainLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setOpacity (1.0f);
    g.fillAll (juce::Colour (0xff424242));

    g.setColour (juce::Colours::white);
    g.drawRect (0, 0, width, height, 1);

    // The lines are already broken, so the rectangle does not wrap them again; with left
    // justification it only fixes where the text starts, 4 px in and 3 px down.
    layoutTooltip (text, juce::Colours::white).draw (g, { 4.0f, 3.0f, (float) width, (float) height });
}
