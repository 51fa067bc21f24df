/*
 * Draws an image button's picture at 65 % of the area it would otherwise fill. paintButton picks
 * the picture for the current state, getDrawnArea calculates where it lands, and the result stays
 * in imageBounds for later queries.
 */
#include "toolkit/controls/SxCheckboxImageButton.h"

#include <cmath>

namespace
{
    constexpr double drawnShare = 0.65;

    /** Nearest integer with ties to even (the default rounding mode), as the drawing expects. */
    int roundHalfEven (double value)
    {
        return (int) std::lrint (value);
    }
}

SxCheckboxImageButton::SxCheckboxImageButton (const juce::String& componentName)
    : SxImageButton (componentName)
{
}

SxCheckboxImageButton::~SxCheckboxImageButton() = default;

juce::Rectangle<int> SxCheckboxImageButton::getDrawnArea (int iw, int ih, int w, int h, bool rescale,
                                                          bool keepProportions)
{
    juce::Rectangle<int> fitted;

    if (! rescale)
    {
        fitted = { (w - iw) / 2, (h - ih) / 2, iw, ih };
    }
    else if (! keepProportions)
    {
        fitted = { 0, 0, w, h };
    }
    else
    {
        const auto imageRatio = (double) ih / (double) iw;

        // Anchored left: the checkbox's caption follows the box, so the box must not drift to the middle.
        if (imageRatio > (double) h / (double) w)
            fitted.setSize (roundHalfEven ((double) h / imageRatio), h);
        else
            fitted.setSize (w, roundHalfEven ((double) w * imageRatio));

        fitted.setPosition (0, (h - fitted.getHeight()) / 2);
    }

    // A square picture fitted with its proportions into a 190 x 31 button gets a 31 x 31 area at
    // (0, 0). 0.65 * 31 = 20.15 rounds to 20, and the offset 11 * 0.5 = 5.5 rounds to 6, giving
    // (6, 6, 20, 20).
    const auto drawnWidth = roundHalfEven (drawnShare * fitted.getWidth());
    const auto drawnHeight = roundHalfEven (drawnShare * fitted.getHeight());

    return { fitted.getX() + roundHalfEven ((fitted.getWidth() - drawnWidth) * 0.5),
             fitted.getY() + roundHalfEven ((fitted.getHeight() - drawnHeight) * 0.5),
             drawnWidth, drawnHeight };
}

void SxCheckboxImageButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                         bool shouldDrawButtonAsDown)
{
    if (! isEnabled())
    {
        shouldDrawButtonAsHighlighted = false;
        shouldDrawButtonAsDown = false;
    }

    // A toggled button keeps its down picture even when disabled, because only hover and press are
    // cleared above.
    const bool useDown = shouldDrawButtonAsDown || getToggleState();
    auto picture = useDown ? getDownImage() : (shouldDrawButtonAsHighlighted ? getOverImage() : getNormalImage());

    // Leaving here keeps imageBounds at the area of the last real drawing.
    if (! picture.isValid())
        return;

    imageBounds = getDrawnArea (picture.getWidth(), picture.getHeight(), getWidth(), getHeight(),
                                rescalesImages, preservesImageProportions);

    // Asked with useDown rather than the raw press flag, so that overlay and opacity belong to the
    // picture chosen above.
    const auto& look = getImageLook (shouldDrawButtonAsHighlighted, useDown);

    getLookAndFeel().drawImageButton (g, &picture, imageBounds.getX(), imageBounds.getY(), imageBounds.getWidth(),
                                      imageBounds.getHeight(), look.overlay, look.opacity, *this);
}
