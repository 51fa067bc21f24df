#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The main window's dark menu look: pop-up menus on FF404040 with light grey text, a FF282828 menu bar
    and dark speech bubbles with a light outline. Everything else is JUCE's LookAndFeel_V2. Message thread.
*/
class SxMainWindowLookAndFeel : public juce::LookAndFeel_V2
{
public:
    SxMainWindowLookAndFeel();
    ~SxMainWindowLookAndFeel() override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    /** The main look's entry, except that a highlighted entry fills all of it with FF5E5E5E and every
        entry draws in FFF5F5F5, whatever colour it brings.
    */
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;

    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;

    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                          bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar,
                          juce::MenuBarComponent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxMainWindowLookAndFeel)
};
