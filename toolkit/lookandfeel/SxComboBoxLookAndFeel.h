#pragma once

#include "framework/juce-additions/ComboBoxTextColourLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The look of one combo box, owned by it: a flat box with a pair of arrows, 13 px text and flat pop-up
    menus. With fontPreview set, every entry of the pop-up menu is drawn in the installed typeface it names
    (the text-art font choosers). Message thread.

    The owning combo box stores its menu and arrow colours in the look right after making it.
*/
class SxComboBoxLookAndFeel : public juce::LookAndFeel_V2,
                              public ComboBoxTextColourLook
{
public:
    SxComboBoxLookAndFeel();
    ~SxComboBoxLookAndFeel() override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    juce::Font getPopupMenuFont() override;

    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;

    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    /** The box's background, and while enabled an up and a down arrow in the box's arrow colour. */
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    juce::Colour getComboBoxTextColour (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    /** The font an entry's text is drawn in: in preview mode the installed typeface its text names (any
        letter case) at JUCE's default height, or JUCE's default font when none does; otherwise
        getPopupMenuFont. Never taller than entryHeight / 1.3.
    */
    juce::Font getEntryFont (const juce::String& text, int entryHeight);

    /** Set by the owning combo box; false after construction. */
    bool fontPreview = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxComboBoxLookAndFeel)
};

/** The installed typeface whose name equals name ignoring case, in its installed spelling, or empty. The
    installed names are gathered once per process: enumerating them is slow. Message thread.
*/
juce::String findInstalledTypeface (const juce::String& name);
