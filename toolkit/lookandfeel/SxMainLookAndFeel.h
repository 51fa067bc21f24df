#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The application-wide look: pop-up menus in the application's own layout on a faintly lined background,
    a flat menu bar, a dark tooltip, and an alert beep that sounds only while the application allows it.
    Everything else is JUCE's LookAndFeel_V2. Message thread.
*/
class SxMainLookAndFeel : public juce::LookAndFeel_V2
{
public:
    SxMainLookAndFeel();
    ~SxMainLookAndFeel() override;

    /** Beeps (through the alert sound player) only while an application component exists and its
        alertSoundAllowed is true; JUCE's beep for a click outside a modal component is thereby silent while
        the application shows its own overlays.
    */
    void playAlertSound() override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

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

    /** The tooltip window's size (getTooltipSize) placed as JUCE places its own: beside the pointer, on
        the side away from the centre of parentArea, kept inside it.
    */
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;

    /** The tooltip window's size: the laid-out tip plus 4 px on every side. */
    juce::Point<int> getTooltipSize (const juce::String& tipText);

    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    //==============================================================================
    /** What plays the alert sound; JUCE's system beep by default. */
    using AlertSoundPlayer = void (*)();

    /** Replaces the player (tests count calls with it); null restores JUCE's beep. */
    static void setAlertSoundPlayer (AlertSoundPlayer player);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxMainLookAndFeel)
};
