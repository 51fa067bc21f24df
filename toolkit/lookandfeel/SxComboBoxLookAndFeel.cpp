/*
 * Draws combo boxes and their pop-up menus, and can show each menu entry in the typeface it names.
 * Sizing and drawing are separate calls: getIdealPopupMenuItemSize proposes the entry's size, and
 * drawPopupMenuItem later works inside the area it is given. Both start from getPopupMenuFont and
 * limit the font to the height divided by 1.3, so the two have to change together. The preview
 * goes through getEntryFont, which searches a typeface list shared by the whole process.
 */
#include "toolkit/lookandfeel/SxComboBoxLookAndFeel.h"

#include "toolkit/lookandfeel/MenuDrawing.h"

namespace
{
    /** The installed typefaces, gathered once per process: enumerating them is slow. */
    const juce::StringArray& installedTypefaceNames()
    {
        // A function-local static is filled on the first call only, so typefaces installed while
        // the program runs are not found.
        static const juce::StringArray names (juce::Font::findAllTypefaceNames());
        return names;
    }
}

juce::String findInstalledTypeface (const juce::String& name)
{
    for (auto& installed : installedTypefaceNames())
        if (installed.equalsIgnoreCase (name))
            return installed;

    return {};
}

SxComboBoxLookAndFeel::SxComboBoxLookAndFeel() = default;
SxComboBoxLookAndFeel::~SxComboBoxLookAndFeel() = default;

void SxComboBoxLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble,
                                        const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    // The colour is asked of the bubble and not of this look, so a colour set on a single bubble
    // takes effect.
    drawOutlinedBubble (g, tip, body, bubble.findColour (juce::BubbleComponent::backgroundColourId));
}

void SxComboBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

juce::Font SxComboBoxLookAndFeel::getEntryFont (const juce::String& text, int entryHeight)
{
    juce::Font font = getPopupMenuFont();

    if (fontPreview)
    {
        // In preview mode the entry's text is taken as a typeface name. Text that names no
        // installed typeface is drawn in JUCE's default font, and the pop-up menu font is not used
        // at all.
        const auto typeface = findInstalledTypeface (text);
        font = typeface.isNotEmpty() ? juce::Font (typeface, juce::Font().getHeight(), juce::Font::plain)
                                     : juce::Font();
    }

    // The 13 px menu font needs an entry of at least 16.9 px: at 17 it stays as it is, at 16 it
    // shrinks to about 12.3.
    const auto maxHeight = (float) entryHeight / 1.3f;

    if (font.getHeight() > maxHeight)
        font.setHeight (maxHeight);

    return font;
}

void SxComboBoxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                               bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                               bool hasSubMenu, const juce::String& text, const juce::String&,
                                               const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // Leaves the two lines in the middle: with a height of 10, 4 px are dropped and the lines
        // fall on rows 4 and 5.
        r.removeFromTop (r.getHeight() / 2 - 1);

        g.setColour (juce::Colour (0x33000000));
        g.fillRect (r.removeFromTop (1));
        g.setColour (juce::Colour (0x66ffffff));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // The entry's own colour wins over the menu's text colour, but a highlight replaces either
    // one.
    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }

    g.setColour (colour);

    // Placed after setColour, which would reset the opacity, so the text, tick and triangle all
    // fade together.
    if (! isActive)
        g.setOpacity (0.3f);

    g.setFont (getEntryFont (text, area.getHeight()));

    // The strip is cut off even without an icon or tick, which keeps the texts aligned. An entry
    // 22 high leaves r at 20, so the strip is 25 wide and the icon area 19 x 14.
    const auto iconArea = r.removeFromLeft ((r.getHeight() * 5) / 4).reduced (3).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea, true));
    }

    if (hasSubMenu)
    {
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        // The triangle's strip is taken from r before the text is drawn, so the two cannot
        // overlap. jmin keeps the strip within what is left of a narrow entry.
        const auto x = (float) r.removeFromRight (juce::jmin ((int) arrowH, r.getWidth())).getX();
        const auto halfH = (float) (r.getY() + r.getHeight() / 2);

        juce::Path triangle;
        triangle.addTriangle (x, halfH - arrowH * 0.5f, x, halfH + arrowH * 0.5f, x + arrowH * 0.6f, halfH);
        g.fillPath (triangle);
    }

    // Keeps up to 3 px free on the right; the text is then squeezed to no less than 0.7 of its
    // width before it is shortened.
    r.removeFromRight (juce::jmin (3, r.getWidth()));
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1, 0.7f);
}

juce::Font SxComboBoxLookAndFeel::getPopupMenuFont()
{
    return juce::Font (13.0f, juce::Font::plain);
}

void SxComboBoxLookAndFeel::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    g.setColour (juce::Colour (0xff00ffff));
    fillMenuScrollTriangle (g, width, height, isScrollUpArrow);
}

void SxComboBoxLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                       int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        // A separator gets half the standard height, such as 11 for 22, or 10 when no standard
        // height is given.
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    auto font = getPopupMenuFont();

    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.3f)
        font.setHeight ((float) standardMenuItemHeight / 1.3f);

    // Without a standard height the font decides: 13 * 1.3 is 16.9, rounded to 17. The width then
    // adds twice that height, 34 px, for the icon strip and the margins.
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : juce::roundToInt (font.getHeight() * 1.3f);
    idealWidth = font.getStringWidth (text) + idealHeight * 2;
}

void SxComboBoxLookAndFeel::drawComboBox (juce::Graphics& g, int, int, bool, int buttonX, int buttonY, int buttonW,
                                          int buttonH, juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));

    // A disabled box shows its background but no arrows.
    if (! box.isEnabled())
        return;

    const auto bx = (float) buttonX;
    const auto by = (float) buttonY;
    const auto bw = (float) buttonW;
    const auto bh = (float) buttonH;

    juce::Path arrows;
    // Two triangles point away from each other. In a 20 x 20 button at the origin the upper one
    // has its tip at (10, 5) and its base at y 9, the lower one its tip at (10, 15) and its base
    // at y 11.
    arrows.addTriangle (bx + bw * 0.5f, by + bh * 0.25f, bx + bw * 0.7f, by + bh * 0.45f, bx + bw * 0.3f, by + bh * 0.45f);
    arrows.addTriangle (bx + bw * 0.5f, by + bh * 0.75f, bx + bw * 0.7f, by + bh * 0.55f, bx + bw * 0.3f, by + bh * 0.55f);

    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.fillPath (arrows);
}

juce::Font SxComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return juce::Font (13.0f, juce::Font::plain);
}

juce::Label* SxComboBoxLookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    // The combo box takes ownership of the label, so it is created with new and not kept here.
    return new juce::Label (juce::String(), juce::String());
}

juce::Colour SxComboBoxLookAndFeel::getComboBoxTextColour (juce::ComboBox& box)
{
    return box.findColour (juce::ComboBox::textColourId);
}

void SxComboBoxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Leaves room at the right for the arrows, depending on the box's height: a 120 x 20 box gives
    // a label 103 wide and 18 high, ending at x 104.
    label.setBounds (1, 1, box.getWidth() + 3 - box.getHeight(), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}
