#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The thin scroll bars of SxScroller: a rounded thumb with a faint shine on its far half and a hairline
    outline, no track and no arrow buttons (they keep their space but draw nothing). Message thread.

    Each scroller owns one; owners choose the thickness (getDefaultScrollbarWidth answers 0).
*/
class SxScrollerLookAndFeel : public juce::LookAndFeel_V2
{
public:
    SxScrollerLookAndFeel() = default;

    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;

    /** Twice the smaller side of the bar. */
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override;

    /** 0: owners set the thickness they want. */
    int getDefaultScrollbarWidth() override;

    /** 2 + the bar's width when vertical, else 2 + its height. */
    int getScrollbarButtonSize (juce::ScrollBar&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxScrollerLookAndFeel)
};
