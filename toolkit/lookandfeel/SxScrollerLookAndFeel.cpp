/*
 * Draws a scroll bar as a background and a rounded thumb, and answers the sizes JUCE uses to lay
 * the bar out. The vertical and horizontal branches only build the thumb, the gradient and its
 * clip; the painting after them is common to both. The order matters: fill, then shading, then
 * outline, each over the last.
 */
#include "toolkit/lookandfeel/SxScrollerLookAndFeel.h"

// Empty on purpose of the override: it replaces the base look's arrows with nothing.
void SxScrollerLookAndFeel::drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int, int, int, bool, bool, bool)
{
}

void SxScrollerLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                           bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                           bool, bool)
{
    g.fillAll (bar.findColour (juce::ScrollBar::backgroundColourId));

    // Thick bars (over 15 px) keep one more pixel clear around the thumb.
    const int indent = juce::jmin (width, height) > 15 ? 1 : 0;
    // A bar 15 px thick gets an indent of 1, one of 16 px gets 2.
    const auto thumbIndent = (float) (indent + 1);

    // The background is already filled, so a bar without a thumb shows just that.
    if (thumbSize <= 0)
        return;

    juce::Path thumb;
    juce::ColourGradient shine;
    juce::Rectangle<float> shineClip;
    // Black at 16 of 255, so the shine is a slight darkening that fades to nothing at the far
    // edge.
    const auto shineStart = juce::Colour ((juce::uint8) 0, (juce::uint8) 0, (juce::uint8) 0, (juce::uint8) 16);

    if (isScrollbarVertical)
    {
        // A bar 10 px wide gives a thumb of 8 px with corners of radius 4, which makes its ends
        // half circles.
        const auto thumbWidth = (float) width - 2.0f * thumbIndent;
        thumb.addRoundedRectangle ((float) x + thumbIndent, (float) thumbStartPosition + thumbIndent,
                                   thumbWidth, (float) thumbSize - 2.0f * thumbIndent, thumbWidth * 0.5f);

        // The gradient holds its start colour before 60 % of the width. At 10 px wide the clip
        // begins at 5, the shade is even up to 6 and is gone at 10.
        shine = juce::ColourGradient (shineStart, (float) x + (float) width * 0.6f, 0.0f,
                                      juce::Colours::transparentBlack, (float) (x + width), 0.0f, false);
        shineClip = { (float) x + (float) width * 0.5f, (float) y, (float) width * 0.5f, (float) height };
    }
    else
    {
        const auto thumbHeight = (float) height - 2.0f * thumbIndent;
        thumb.addRoundedRectangle ((float) thumbStartPosition + thumbIndent, (float) y + thumbIndent,
                                   (float) thumbSize - 2.0f * thumbIndent, thumbHeight, thumbHeight * 0.5f);

        shine = juce::ColourGradient (shineStart, 0.0f, (float) y + (float) height * 0.6f,
                                      juce::Colours::transparentBlack, 0.0f, (float) (y + height), false);
        shineClip = { (float) x, (float) y + (float) height * 0.5f, (float) width, (float) height * 0.5f };
    }

    g.setColour (bar.findColour (juce::ScrollBar::thumbColourId));
    g.fillPath (thumb);

    {
        // Restores the clip at the end of the block; otherwise the outline below would be cut to
        // the shaded half.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (shineClip.getSmallestIntegerContainer());
        g.setGradientFill (shine);
        g.fillPath (thumb);
    }

    g.setColour (juce::Colour ((juce::uint8) 0, (juce::uint8) 0, (juce::uint8) 0, (juce::uint8) 76));
    g.strokePath (thumb, juce::PathStrokeType (0.4f));
}

int SxScrollerLookAndFeel::getMinimumScrollbarThumbSize (juce::ScrollBar& bar)
{
    // A bar of 10 x 200 gives 20, so the thumb stays longer than it is thick.
    return 2 * juce::jmin (bar.getWidth(), bar.getHeight());
}

int SxScrollerLookAndFeel::getDefaultScrollbarWidth()
{
    return 0;
}

int SxScrollerLookAndFeel::getScrollbarButtonSize (juce::ScrollBar& bar)
{
    // A vertical bar 10 px wide reserves 12 px for each button, although drawScrollbarButton
    // leaves that space blank.
    return 2 + (bar.isVertical() ? bar.getWidth() : bar.getHeight());
}
